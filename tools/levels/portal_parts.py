"""The parts of a course description that belong to portals and image effects, for build_level.py:

      "portals": [{"at": [x, z], "to": [x, z]}],
                                    portal pairs: the way in stands on the floor at "at", the way
                                    out at "to", further along z (progress, the obstacle registry
                                    and the fallout check all go by world z)
      "fog": {"color": [r, g, b, a], "density": 1, "start": 25, "end": 160}
                                    depth fog on the player's camera (and the portals' cameras, so
                                    the far side is fogged as the near one)
      "random": {                   a random-portal course instead of "start", "end", "ground" and
        "repeat": 3,                "obstacles": how many segments of the pool are played, each
        "start": SEGMENT,           drawn at random among those not played yet, between the start
        "pool": [SEGMENT, ...],     segment and the end segment; each segment has its own body and
        "end": SEGMENT              camera, and a single portal moves from the end of one to the next
      }
      SEGMENT: {"name": "Pillars", "length": 120, "ground": [[zFrom, zTo, width, x?]],
                "obstacles": [...], "route": "z:x,..."}
                                    laid side by side across x, each from z = 0 to its length
                                    (x in its own ground, obstacles and route is from its middle);
                                    its obstacles are never removed by the registry (a random course
                                    has none), so any kind but the skill pick-ups may stand there
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

PORTAL_KEYS = {"at", "to"}
FOG_KEYS = {"color", "density", "start", "end"}
RANDOM_KEYS = {"repeat", "start", "pool", "end"}
SEGMENT_KEYS = {"name", "length", "ground", "obstacles", "route"}
SEGMENT_SPACING = 80      # between the middles of neighbouring segments along x
END_MARKER_HEIGHT = 18    # the random portal goes to a segment's "END" marker lowered by this much
PLAYER_START = 2          # the body starts this far before z = 0 of its segment (or the start line)


def level_base_root():
    with open(os.path.join(ROOT, "data", "Prefabs", "LevelBase.template.json")) as f:
        return json.load(f)["root"]


def rig_cameras():
    """Paths, under the level base's CameraHolder, of its cameras tagged MainCamera."""
    rig = next(c for c in level_base_root()["children"] if c["name"] == "CameraHolder")
    found = []

    def walk(node, path):
        for c in node.get("children", []):
            p = path + [c["name"]]
            if c.get("tag") == "MainCamera":
                found.append("/".join(p))
            walk(c, p)
    walk(rig, [])
    return found


def check(course, fail):
    portals = course.get("portals", [])
    if not isinstance(portals, list):
        fail("\"portals\" takes a list of pairs {\"at\": [x, z], \"to\": [x, z]}")
    for i, p in enumerate(portals):
        label = "portal pair %d" % (i + 1)
        if not isinstance(p, dict) or set(p) != PORTAL_KEYS or any(len(p[k]) != 2 for k in PORTAL_KEYS):
            fail("%s takes \"at\": [x, z] and \"to\": [x, z]" % label)
        if p["to"][1] <= p["at"][1]:
            fail("%s: its way out (z = %s) must lie further along z than its way in (z = %s): progress, the "
                 "obstacle registry and the fallout check go by world z" % (label, p["to"][1], p["at"][1]))
    fog = course.get("fog")
    if fog is not None:
        if not isinstance(fog, dict) or set(fog) - FOG_KEYS:
            fail("\"fog\" takes %s" % ", ".join(sorted(FOG_KEYS)))
        if fog.get("end", 2) <= fog.get("start", 0):
            fail("the fog must end further away than it starts")
    random = course.get("random")
    if random is not None:
        if not isinstance(random, dict) or set(random) != RANDOM_KEYS:
            fail("\"random\" takes %s" % ", ".join(sorted(RANDOM_KEYS)))
        if random["repeat"] < 1 or len(random["pool"]) < random["repeat"]:
            fail("a random course plays \"repeat\" (at least 1) segments of its pool, so the pool needs as many")
        if portals:
            fail("a random course has its one portal; it takes no portal pairs")
        segments = [random["start"]] + random["pool"] + [random["end"]]
        names = [s.get("name") for s in segments]
        if len(set(names)) != len(names) or not all(isinstance(n, str) and n for n in names):
            fail("every segment of a random course needs a name of its own")
        for s in segments:
            extra = sorted(set(s) - SEGMENT_KEYS)
            if extra or "length" not in s or "ground" not in s:
                fail("segment %s takes %s (\"length\" and \"ground\" at least)" % (s.get("name"),
                                                                                  ", ".join(sorted(SEGMENT_KEYS))))
            for o in s.get("obstacles", []):
                if o.get("type") in ("spinBuff", "jumpBuff", "shootBuff"):
                    fail("segment %s: skill pick-ups are kept by the obstacle registry, which a random course "
                         "does not have" % s["name"])


def fog_component(fog):
    c = {"type": "CameraFog", "fogShader": "DepthFog"}
    for key, field in (("color", "fogColor"), ("density", "fogDensity"), ("start", "fogStart"), ("end", "fogEnd")):
        if key in fog:
            c[field] = fog[key]
    return c


def add_fog(course, overrides, prefix):
    """Fog on the rig's cameras, through template overrides at `prefix` ("CameraHolder/...")."""
    fog = course.get("fog")
    if not fog:
        return
    for cam in rig_cameras():
        overrides.setdefault(prefix + cam, {}).setdefault("addComponents", []).append(fog_component(fog))


def portal_objects(course):
    """The pair instances and the one object that sets up their views."""
    pairs = course.get("portals", [])
    if not pairs:
        return []
    camera = {"ref": "LevelBase/CameraHolder/" + rig_cameras()[0], "component": "Transform"}
    objects = []
    for i, p in enumerate(pairs):
        (x, z), (tx, tz) = p["at"], p["to"]
        overrides = {"PortalOut": {"transform": {"position": [tx - x, 0, tz - z]}}}
        for side in ("PortalIn", "PortalOut"):
            cam = {"components": {"PortalCamera": {"playerCamera": camera}}}
            if course.get("fog"):
                cam["addComponents"] = [fog_component(course["fog"])]
            overrides[side + "/Camera"] = cam
        objects.append({"template": "Prefabs/Portals/PortalPair", "name": "PortalPair%d" % (i + 1),
                        "transform": {"position": [x, 0, z]}, "overrides": overrides})
    objects.append({"name": "PortalViews", "components": [{"type": "PortalTextureSetup",
                                                           "CameraMatShader": "PortalPlane"}]})
    return objects


def segment_x(index):
    return index * SEGMENT_SPACING


def build_random(course, base, ground_object, line_object, obstacle_objects):
    """The objects of a random-portal course: its segments and its moving portal. The level base's
    own body and rig stand aside; each segment brings its own."""
    random = course["random"]
    segments = [random["start"]] + random["pool"] + [random["end"]]
    ov = base["overrides"]
    ov["Player"] = {"active": False}
    ov["CameraHolder"] = {"active": False}
    # The portal writes the progress: the HUD measures none (its start and end lines coincide).
    first_line = {"ref": "Segments/%s/StartLine" % segments[0]["name"], "component": "Transform"}
    ov["Canvas"]["components"]["GameUI"]["StartLine"] = first_line
    ov["Canvas"]["components"]["GameUI"]["EndLine"] = first_line

    built = []
    for i, s in enumerate(segments):
        name, length = s["name"], s["length"]
        children = [ground_object("Ground%d" % (k + 1), piece) for k, piece in enumerate(s["ground"])]
        width = max(piece[2] for piece in s["ground"]) + 4
        if i == 0:
            children.append(line_object("StartLine", 0, width))
        if i == len(segments) - 1:
            children.append(line_object("EndLine", length, width))
        children += obstacle_objects(s.get("obstacles", []))
        overrides = {
            "END": {"transform": {"position": [0, END_MARKER_HEIGHT, length]}},
            "Player": {"transform": {"position": [0, 0.5, -PLAYER_START]},
                       "components": {"PlayerCollision": {"music": {"ref": "LevelBase/GameManager",
                                                                     "component": "AudioSource"}}}},
            "CameraHolder": {"transform": {"position": [0, 3.7, -PLAYER_START - 7.5]}},
        }
        add_fog(course, overrides, "CameraHolder/")
        built.append({"template": "Prefabs/Portals/Segment", "name": name, "active": i == 0,
                      "transform": {"position": [segment_x(i), 0, 0]}, "overrides": overrides, "children": children})

    start = random["start"]
    gate = {"template": "Prefabs/Portals/RandomGate", "name": "RandomGate",
            "transform": {"position": [segment_x(0), 0, start["length"]]},
            "overrides": {"Trigger": {"components": {"RandomPortal": {
                "RepeatScene": random["repeat"],
                "WhiteImage": {"ref": "LevelBase/Canvas/WhiteImage"},
                "PercentageText": {"ref": "LevelBase/Canvas/Score", "component": "Text"},
                "StartScene": {"ref": "Segments/" + start["name"]},
                "EndScene": {"ref": "Segments/" + random["end"]["name"]},
                "GameScenes": [{"ref": "Segments/" + p["name"]} for p in random["pool"]]}}}}}
    return [{"name": "Segments", "children": built}, gate]


def segment_routes(course):
    """For the autopilot: each segment's name, the x of its middle and its route."""
    random = course["random"]
    segments = [random["start"]] + random["pool"] + [random["end"]]
    return [(s["name"], segment_x(i), s.get("route", "0:0")) for i, s in enumerate(segments)]
