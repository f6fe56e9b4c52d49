"""The space parts of the level builder: curved paths, floors that follow them, the space bodies,
the boundary and the space look. build_level.py calls into this module; the course format is in
its docstring.

On a course with a path every "at" [x, z] (and a cannon's "aim") gives x as an offset from the
path at that z, so the course bends without its obstacles being moved by hand.
"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The settings each space body takes (the builder refuses any other, naming it).
SETTINGS = {
    "star": {"at", "height", "size", "mass"},
    "explodingStar": {"at", "height", "distance"},
    "blackHole": {"at", "height", "pull", "reach"},
    "cannon": {"at", "height", "aim", "ball", "period", "lowest", "force", "band"},
}
KINDS = set(SETTINGS)
FINAL_CHAPTER = 5  # the final level combines what came before, gravity stars on the floor too

COURSE_KEYS = {"boundary", "comets", "texts"}

# Cannon balls a cannon may name, by their template under Prefabs/Space/.
BALLS = ("CannonBall-1", "ExplodingCannonBall", "Missile")

PATH_HEIGHT = 0.5  # the path runs at the height of the player's centre on the floor
SEGMENT = 6.0      # length along z of one floor box of a curved floor (its chord strays a few hundredths)


# ---- the path --------------------------------------------------------------------------------

def wave_points(wave):
    """Anchors of a path that swings sideways as a sine of whole periods: x = amplitude ×
    sin(2π periods (z - from) / (to - from)), with exact tangents, eight anchors a period."""
    z0, z1 = wave["from"], wave["to"]
    amplitude, periods = wave["amplitude"], wave["periods"]
    count = max(1, 8 * periods)
    dz = (z1 - z0) / count
    k = 2 * math.pi * periods / (z1 - z0)
    anchors = []
    for i in range(count + 1):
        z = z0 + i * dz
        x = amplitude * math.sin(k * (z - z0))
        slope = amplitude * k * math.cos(k * (z - z0))
        handle = [round(slope * dz / 3, 4), 0, round(dz / 3, 4)]
        anchors.append({"position": [round(x, 4), PATH_HEIGHT, round(z, 4)],
                        "handleIn": [-handle[0], 0, -handle[2]] if i > 0 else [0, 0, 0],
                        "handleOut": handle if i < count else [0, 0, 0]})
    return anchors


def straight_points(points):
    """Anchors straight between the points: each handle a third of the way to its neighbour."""
    anchors = []
    for i, p in enumerate(points):
        prev = points[i - 1] if i > 0 else None
        nxt = points[i + 1] if i + 1 < len(points) else None
        third = lambda q: [round((q[k] - p[k]) / 3, 4) for k in range(3)]
        anchors.append({"position": p, "handleIn": third(prev) if prev else [0, 0, 0],
                        "handleOut": third(nxt) if nxt else [0, 0, 0]})
    return anchors


def anchors_of(path):
    return wave_points(path) if isinstance(path, dict) else straight_points(path)


def _cubic(a, b, t):
    p0 = a["position"]
    p1 = [p0[k] + a["handleOut"][k] for k in range(3)]
    p3 = b["position"]
    p2 = [p3[k] + b["handleIn"][k] for k in range(3)]
    u = 1 - t
    return [u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] + t * t * t * p3[k] for k in range(3)]


def path_point(anchors, z):
    """The point of the path at world z (z grows along every course path); the ends hold beyond."""
    if z <= anchors[0]["position"][2]:
        return list(anchors[0]["position"])
    for a, b in zip(anchors, anchors[1:]):
        if z <= b["position"][2]:
            lo, hi = 0.0, 1.0
            for _ in range(40):
                mid = (lo + hi) / 2
                if _cubic(a, b, mid)[2] < z:
                    lo = mid
                else:
                    hi = mid
            return _cubic(a, b, (lo + hi) / 2)
    return list(anchors[-1]["position"])


def path_x(course, z):
    path = course.get("path")
    return path_point(anchors_of(path), z)[0] if path else 0.0


def symmetric(anchors, tolerance=1e-3):
    """Whether the path turns the same way at each point as at its mirror from the other end: it is
    point-symmetric about its middle (positions mirrored, handles swapped)."""
    n = len(anchors)
    first, last = anchors[0]["position"], anchors[-1]["position"]
    mid = [(first[k] + last[k]) / 2 for k in range(3)]
    for i in range(n):
        a, b = anchors[i], anchors[n - 1 - i]
        for k in range(3):
            if abs(a["position"][k] + b["position"][k] - 2 * mid[k]) > tolerance:
                return False
            if abs(a["handleOut"][k] - b["handleIn"][k] * -1) > tolerance and i < n - 1:
                return False
    return True


def path_object(course):
    return {"name": "CoursePath", "components": [{"type": "BezierPath", "anchors": anchors_of(course["path"])}]}


# ---- checks ----------------------------------------------------------------------------------

def english_keys():
    keys = set()
    with open(os.path.join(ROOT, "data", "Language", "PC", "english.txt"), encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line and not line.startswith("#") and "|" in line:
                keys.add(line.split("|")[0])
    return keys


def check(course, fail, labelled):
    """Refusals for the space parts; `labelled` yields (obstacle, kind, label)."""
    path = course.get("path")
    code = course.get("code", 0)
    if isinstance(path, dict):
        missing = sorted({"from", "to", "amplitude", "periods"} - set(path))
        if missing:
            fail("a wave \"path\" takes from, to, amplitude and periods (missing %s)" % ", ".join(missing))
        if not isinstance(path["periods"], int) or path["periods"] < 1:
            fail("a wave \"path\" swings a whole number of periods (1 or more), so it is point-symmetric")
        if path["to"] <= path["from"]:
            fail("a wave \"path\" runs forward along z: \"to\" after \"from\"")
    if code in (2, 3) and path and not symmetric(anchors_of(path)):
        fail("the path camera turns by the path at the point as far from its end as the player is from its "
             "start, so a curved course's path must be point-symmetric about its middle (a wave of whole periods "
             "is)")
    if course.get("chapter") == 3 and code not in (2, 3):
        fail("chapter 3 holds the space courses: code 2 or 3")
    for key in course.get("texts", []):
        if key not in english_keys():
            fail("text \"%s\" is no key of the language files, so the player would read the key itself" % key)
    balls = {b for b in BALLS if os.path.exists(os.path.join(ROOT, "data", "Prefabs", "Space", b + ".template.json"))}
    for o, kind, label in labelled:
        if kind not in KINDS:
            continue
        if code not in (2, 3) and not (kind == "star" and course.get("chapter") == FINAL_CHAPTER):
            fail("obstacle %s: %s bodies fly in space courses (code 2 or 3); only the final level (chapter %d) "
                 "sets gravity stars on its floor" % (label, kind, FINAL_CHAPTER))
        if kind == "star":
            size = o.get("size", [2, 5])
            sizes = size if isinstance(size, list) else [size]
            if o.get("mass", 10) <= 0 or any(s <= 0 for s in sizes):
                fail("obstacle %s: a star needs a mass and a size above 0, or its density means nothing" % label)
        if kind == "cannon":
            ball = o.get("ball", "CannonBall-1")
            if ball not in balls:
                fail("obstacle %s: the cannon would have nothing to fire: no Prefabs/Space/%s (it fires %s)" % (
                    label, ball, ", ".join(sorted(balls))))
            period = o.get("period", 3)
            if period <= 0:
                fail("obstacle %s: a cannon's \"period\" must be above 0" % label)
            if "lowest" in o and not 0 < o["lowest"] <= period:
                fail("obstacle %s: a random period lies between \"lowest\" and \"period\": lowest must be above 0 and "
                     "no more than the period" % label)


# ---- objects ---------------------------------------------------------------------------------

def _yaw(dx, dz):
    return round(math.degrees(math.atan2(dx, dz)), 3)


def ground_pieces(course, piece, index, box_object):
    """A floor piece [zFrom, zTo, width, offset?] bent along the path in boxes of SEGMENT along z."""
    z0, z1, width = piece[0], piece[1], piece[2]
    offset = piece[3] if len(piece) > 3 else 0
    anchors = anchors_of(course["path"])
    count = max(1, int(math.ceil((z1 - z0) / SEGMENT)))
    out = []
    for i in range(count):
        za, zb = z0 + (z1 - z0) * i / count, z0 + (z1 - z0) * (i + 1) / count
        a, b = path_point(anchors, za), path_point(anchors, zb)
        dx, dz = b[0] - a[0], zb - za
        length = math.hypot(dx, dz)
        o = box_object("Ground%d_%d" % (index, i + 1), "Ground",
                       [round((a[0] + b[0]) / 2 + offset, 4), -0.5, round((za + zb) / 2, 4)],
                       [width, 1, round(length + 0.12, 4)], "Materials/Space/Ground")
        o["transform"]["rotation"] = [0, _yaw(dx, dz), 0]
        out.append(o)
    return out


def world_at(course, at, height=0.0):
    x, z = at
    return [round(path_x(course, z) + x, 4), height, z]


def body(o, kind, name, course):
    """The scene object of a space body."""
    height = o.get("height", 0 if kind == "cannon" else 3)
    position = world_at(course, o["at"], height)
    if kind == "star":
        size = o.get("size", [2, 5])
        star = {"IsRandomSize": isinstance(size, list)}
        if isinstance(size, list):
            star["LowestRandomSize"], star["Size"] = size
        else:
            star["Size"] = size
        inst = {"template": "Prefabs/Space/Star", "name": name, "transform": {"position": position},
                "overrides": {".": {"components": {"Star": star}}}}
        if "mass" in o:
            inst["overrides"]["."]["components"]["RigidBody"] = {"mass": o["mass"]}
        return inst
    if kind == "explodingStar":
        return {"template": "Prefabs/Space/ExplodingStar", "name": name, "transform": {"position": position},
                "overrides": {".": {"components": {"ExplodingStar": {"distance": o.get("distance", 40)}}}}}
    if kind == "blackHole":
        hole = {}
        if "pull" in o:
            hole["ForceFactor"] = o["pull"]
        if "reach" in o:
            hole["AttractionRadius"] = o["reach"]
        inst = {"template": "Prefabs/Space/BlackHole", "name": name, "transform": {"position": position}}
        if hole:
            inst["overrides"] = {".": {"components": {"BlackHole": hole}}}
        return inst
    # A cannon turns and tilts as a whole so that its barrel points at "aim".
    aim = o.get("aim", [o["at"][0], 1, o["at"][1] - 30])
    target = world_at(course, [aim[0], aim[2]], aim[1])
    pivot = [position[0], position[1] + 1.1, position[2]]
    dx, dy, dz = target[0] - pivot[0], target[1] - pivot[1], target[2] - pivot[2]
    pitch = round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 3)
    cannon = {"CannonBallType": o.get("ball", "CannonBall-1"), "PeriodTime": o.get("period", 3)}
    if "lowest" in o:
        cannon["IsRegularTimePeriod"] = False
        cannon["LowestPeriodTime"] = o["lowest"]
    if "force" in o:
        cannon["FireForce"] = o["force"]
    if "band" in o:
        cannon["MinimumDistance"], cannon["MaximumDistance"] = o["band"]
    return {"template": "Prefabs/Space/Cannon", "name": name,
            "transform": {"position": position, "rotation": [pitch, _yaw(dx, dz), 0]},
            "overrides": {".": {"components": {"SpaceCannon": cannon}}}}


def extent(course):
    """The sideways reach of the floor: the lowest and highest x any floor piece covers."""
    lo, hi = 0.0, 0.0
    for piece in course["ground"]:
        z0, z1, width = piece[0], piece[1], piece[2]
        offset = piece[3] if len(piece) > 3 else 0
        for i in range(41):
            x = path_x(course, z0 + (z1 - z0) * i / 40) + offset
            lo, hi = min(lo, x - width / 2), max(hi, x + width / 2)
    return lo, hi


def boundary(course):
    """Six boundary planes around the course and, above the top one, the deadly ceiling
    ("NonFreezingObstacle") that it warns of."""
    settings = course["boundary"]
    margin, top = settings.get("margin", 6), settings.get("top", 12)
    side_warn, top_warn, end_warn = settings.get("warn", [10, 5, 40])
    lo, hi = extent(course)
    left, right = lo - margin, hi + margin
    z0, z1 = course["start"] - 30, course["end"] + 30
    cx, cz = (left + right) / 2, (z0 + z1) / 2
    width, length = right - left, z1 - z0
    planes = [
        ("Right", [right, top / 2, cz], [0, 0, 90], [top / 10, 1, length / 10], side_warn),
        ("Left", [left, top / 2, cz], [0, 0, -90], [top / 10, 1, length / 10], side_warn),
        ("Top", [cx, top, cz], [0, 0, 0], [width / 10, 1, length / 10], top_warn),
        ("Bottom", [cx, -2, cz], [0, 0, 0], [width / 10, 1, length / 10], 1.5),
        ("Back", [cx, top / 2, z0], [90, 0, 0], [width / 10, 1, top / 10], 10),
        ("End", [cx, top / 2, z1], [90, 0, 0], [width / 10, 1, top / 10], end_warn),
    ]
    children = [{"template": "Prefabs/Space/Boundary", "name": name + "Boundary",
                 "transform": {"position": [round(v, 3) for v in pos], "rotation": rot,
                               "scale": [round(v, 3) for v in scale]},
                 "overrides": {".": {"components": {"SpaceBoundary": {"Location": name, "WarnDistance": warn}}}}}
                for name, pos, rot, scale, warn in planes]
    # A little above the top plane, the deadly ceiling it warns of: flying over everything is no way
    # through. The sides stay open, so what the cannons fire flies off into space.
    children.append({"name": "Ceiling", "tag": "NonFreezingObstacle",
                     "transform": {"position": [round(cx, 3), top + 2, round(cz, 3)],
                                   "scale": [round(width + 40, 3), 1, round(length, 3)]},
                     "components": [{"type": "BoxCollider"}]})
    return {"name": "SpaceBoundary", "children": children}


def comets(course):
    lo, hi = extent(course)
    return {"name": "Comets", "components": [{
        "type": "Commet", "CommetPrefab": {"template": "Prefabs/Space/Comet"},
        "UpperBound": {"ref": "Comets/UpperBound", "component": "Transform"},
        "RightBound": {"ref": "Comets/RightBound", "component": "Transform"},
        "EndBound": {"ref": "Comets/EndBound", "component": "Transform"}, "Rate": course["comets"]}],
        "children": [{"name": "UpperBound", "transform": {"position": [0, 30, 0]}},
                     {"name": "RightBound", "transform": {"position": [round(hi, 3), 0, 0]}},
                     {"name": "EndBound", "transform": {"position": [0, 0, course["end"]]}}]}


def text_object(key, y, size):
    """A line of the start panel, above it, rewritten by the dictionary (its name is its key)."""
    return {"name": key, "tag": "NormalUIText", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 0],
         "anchoredPosition": [0, y], "sizeDelta": [0, size + 16]},
        {"type": "Text", "text": key, "fontSize": size, "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
         "raycastTarget": False}]}


# The camera rig turns with the path and faces back along it: the cameras sit behind and above
# the player in its frame, looking forward and down.
CAMERA_POSE = {"position": [0, 4, 9], "rotation": [16, 180, 0]}


def base_overrides(course, overrides):
    """The level base as space courses have it: the path camera, the dark starry sky, white HUD
    texts and the course's lines of text on the start panel."""
    overrides["CameraHolder"] = {"components": {
        "CameraFollow": {"enabled": False},
        "CameraPivot": {"enabled": True, "path": {"ref": "Course/CoursePath", "component": "BezierPath"}}}}
    for cam in ("MainCameraOrigin", "Main Camera"):
        overrides["CameraHolder/" + cam] = {"transform": CAMERA_POSE, "components": {
            "Camera": {"farClipPlane": 1500}, "Skybox": {"material": "Materials/Space/Sky"}}}
    overrides["CameraHolder/PSRenderingCamera"] = {"transform": CAMERA_POSE, "components": {
        "Camera": {"farClipPlane": 1500}}}
    for text in ("Score", "LevelText"):
        overrides["Canvas/" + text] = {"components": {"Text": {"color": [0.92, 0.95, 1, 1]}}}
    texts = course.get("texts", [])
    if texts:
        lines = []
        for i, key in enumerate(reversed(texts)):
            lines.append(text_object(key, 12 + i * 64, 44 if i == len(texts) - 1 and len(texts) > 1 else 36))
        overrides["Canvas/StartingPanel"] = {"children": list(reversed(lines))}


def end_line(course, box_object):
    """The end line of a space course: across the whole space between the side boundaries and up to
    the ceiling, so no way of flying misses it."""
    settings = course["boundary"]
    lo, hi = extent(course)
    margin, top = settings.get("margin", 6), settings.get("top", 12)
    left, right = lo - margin, hi + margin
    return box_object("EndLine", "Untagged", [round((left + right) / 2, 3), top / 2, course["end"]],
                      [round(right - left, 3), top, 1], "Materials/Level/EndLine", trigger=True,
                      components=[{"type": "EndLine"}])
