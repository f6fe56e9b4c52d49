#!/usr/bin/env python3
"""Builds a level scene from a readable course description.

    tools/levels/build_level.py tools/levels/courses/Practice1.json [more.json ...]

writes data/Scenes/<name>.scene.json for each. A course description:

    {
      "name": "Practice1",          scene name (its digits are the level number)
      "code": 0, "chapter": 2,      level category code and chapter
      "limitedTime": 60,            time limit of timed courses (seconds)
      "chapter1EnableFly": false,   lets chapter 1 bodies fly above 4 units (air lifters)
      "flyForce": 30000,            the up and down push of space courses (the fly key lifts, else
                                    it presses down), when the course wants another than the base's
      "start": 0, "end": 180,       z of the start and end lines
      "ground": [[-8, 60, 12], [64, 190, 10, 0.5]],   floor pieces [zFrom, zTo, width, x?]
      "fallout": [[-10, -4], [200, -4]],              fallout points [z, y] (none on timed courses of code 1,
                                                      where a fall respawns the body at its start)
      "obstacles": [                                  obstacles, each standing on the floor at (x, z)
        {"type": "box", "at": [x, z], "size": [w, h, d]},            static deadly box
        {"type": "moving", "at": [x, z], "size": [w, h, d],          box sliding across
         "width": 8, "speed": 0.5, "firstToRight": true},
        {"type": "wheel", "at": [x, z], "height": 5, "speed": 0.25}, spinning cross, centre height
        {"type": "leftHammer" | "rightHammer", "at": [x, z]},        swings down onto (x, z)
        {"type": "dropping", "at": [x, z], "distance": 20},          three crates falling ahead
        {"type": "lifter", "at": [x, z], "force": 450},              air lifter pad
        {"type": "crowd", "at": [x, z], "turn": 0},             cheering crowd beside the course
        {"type": "jumpBuff" | "spinBuff" | "shootBuff", "at": [x, z]},   skill pick-ups
        {"type": "noGravityBuff", "at": [x, z]},                     no-gravity pick-up: after it the
                                                                     player takes no other pick-up
        {"type": "crate", "at": [x, z], "size": [w, h, d]},          deadly loose box, knocked away by
                                                                     bursts and a spinning player
        {"type": "target", "at": [x, z], "size": [w, h, d]}          harmless loose block bullets burst on
      ],
      "spawnDistance": 60,          how far ahead the obstacle registry keeps obstacles
      "scenery": [{"box": [x, y, z], "size": [w, h, d], "material": "Materials/Level/Ground"}],
      "route": "0:0,40:-3,80:2",    lanes (z:x) the autopilot steers along to record the proof run
      "actions": "60:skill,95:j",   where the autopilot presses the skill key or J (z:what)
      "path": [[0, 0.5, -5], [0, 0.5, 200]]   points of the course's path, which curved courses
                                    (codes 2 and 3) must have; straight lines between them; or
      "path": {"from": -10, "to": 700, "amplitude": 9, "periods": 2}   a path swinging sideways as a
                                    sine of whole periods (the path camera needs it point-symmetric)
      "tutorial": {"text": "Normal1Tutorial", "delay": 1}
                                    a tutorial panel a while (seconds of game time, 1 unless given)
                                    after the start, showing the dictionary text of that key
    }

Portal pairs, fog and random-portal courses: see portal_parts.py.

Timed courses (codes 1 and 2) show the caption under their countdown; those of code 1 a start hint
of their own (bursts and the clock).

Space courses (codes 2 and 3, chapter 3) also take, from tools/levels/space_course.py:

      "boundary": {"margin": 6, "top": 12, "warn": [10, 5, 40]},  the six blinking planes around the
                                    course (margin beyond the floor's reach, height of the top plane,
                                    warning distances of the sides, the top and the end) and above
                                    the top one the deadly ceiling it warns of
      "comets": 20,                 comets a second in the sky
      "texts": ["SpaceTitle1", "SpaceHint1"],   language keys shown above the start panel
      "obstacles": [
        {"type": "star", "at": [x, z], "height": 3, "size": [2, 5] or 3, "mass": 10},   gravity star
        {"type": "explodingStar", "at": [x, z], "height": 3, "distance": 40},          bursts when near
        {"type": "blackHole", "at": [x, z], "height": 3, "pull": 30, "reach": 45},     no body, pulls
        {"type": "cannon", "at": [x, z], "height": 0, "aim": [x, y, z], "ball": "CannonBall-1"
         (or "ExplodingCannonBall", "Missile"), "period": 3, "lowest": 1 (a random period from
         lowest up to period), "force": 1200, "band": [10, 160]}
      ]

Deadly to the touch: the stars, the exploding stars' pieces and every projectile by the tag
"Obstacle"; the cannons, the black holes' cores and the ceiling of space by "NonFreezingObstacle".
The space bodies belong to space courses (codes 2 and 3); only the final level (chapter 5) also sets
gravity stars on its floor.
On a course with a path every "at" x (and a cannon's "aim" x) is an offset from the path at that
z, the floor pieces follow the path, and so does the autopilot's route.

A course with a jumping pick-up in chapter 1 must allow flight: the jump climbs far above the height
limit of 4.

The obstacle registry re-makes the boxes, moving boxes, hammers, wheels and skill pick-ups that lie
far ahead from their group's template: unrotated, at their recorded position and local scale, and
with a moving box's width, speed and first direction and a wheel's speed. So these obstacles take no
other setting: the builder refuses anything a re-made copy would drop, naming the course and
obstacle.
"""
import json
import os
import sys

import portal_parts
import space_course

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def box_object(name, tag, position, size, material, trigger=False, components=None, children=None):
    comps = [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [material]},
             {"type": "BoxCollider", "isTrigger": True} if trigger else {"type": "BoxCollider"}]
    obj = {"name": name, "tag": tag, "transform": {"position": position, "scale": size},
           "components": comps + (components or [])}
    if children:
        obj["children"] = children
    return obj


# Obstacle kinds the registry manages, with the group (a PrefabType member) and template of each.
MANAGED = {
    "box": ("NormalBoxes", "Prefabs/Obstacles/NormalBox"),
    "moving": ("MovingBoxes", "Prefabs/Obstacles/MovingBox"),
    "leftHammer": ("LeftHammers", "Prefabs/Obstacles/LeftHammer"),
    "rightHammer": ("RightHammers", "Prefabs/Obstacles/RightHammer"),
    "wheel": ("SpiralWheels", "Prefabs/Obstacles/SpiralWheel"),
    "spinBuff": ("SpinningBuffs", "Prefabs/Skills/SpinningBuff"),
    "jumpBuff": ("JumpingBuffs", "Prefabs/Skills/JumpingBuff"),
    "shootBuff": ("ShootingBuffs", "Prefabs/Skills/ShootingBuff"),
}
# The registry's template field of each group, in the order of its PrefabType.
PREFAB_FIELDS = [("NormalBoxes", "NormalBoxPrefab"), ("MovingBoxes", "MovingBoxPrefab"),
                 ("LeftHammers", "LeftHammerPrefab"), ("RightHammers", "RightHammerPrefab"),
                 ("SpiralWheels", "SpiralWheelPrefab"), ("SpinningBuffs", "SpinningBuffPrefab"),
                 ("JumpingBuffs", "JumpingBuffprefab"), ("ShootingBuffs", "ShootingBuffPrefab")]
# Groups whose template every course names; the pick-up groups only where a course has them.
ALWAYS_NAMED = {"NormalBoxes", "MovingBoxes", "LeftHammers", "RightHammers", "SpiralWheels"}
GROUPS = {group for group, _ in MANAGED.values()}

# The settings each obstacle kind takes. For managed kinds these are exactly what a copy re-made
# by the registry keeps.
SETTINGS = {
    "box": {"at", "size"},
    "moving": {"at", "size", "width", "speed", "firstToRight"},
    "wheel": {"at", "height", "speed"},
    "leftHammer": {"at"},
    "rightHammer": {"at"},
    "dropping": {"at", "distance"},
    "lifter": {"at", "force"},
    "crowd": {"at", "turn"},
    "spinBuff": {"at"},
    "jumpBuff": {"at"},
    "shootBuff": {"at"},
    "noGravityBuff": {"at"},
    "crate": {"at", "size"},
    "target": {"at", "size"},
    **space_course.SETTINGS,
}

COURSE_KEYS = {"name", "code", "chapter", "limitedTime", "chapter1EnableFly", "flyForce", "start", "end", "ground",
               "fallout", "obstacles", "spawnDistance", "scenery", "route", "actions", "path",
               "tutorial", "portals", "fog", "random"} | space_course.COURSE_KEYS
TUTORIAL_KEYS = {"text", "delay"}


class CourseError(Exception):
    pass


def obstacle_names(course):
    counts = {}
    for o in course.get("obstacles", []):
        kind = o.get("type", "?") if isinstance(o, dict) else "?"
        counts[kind] = counts.get(kind, 0) + 1
        yield o, kind, "%s%d" % (kind[0].upper() + kind[1:], counts[kind])


def check(course):
    """Refuses what the game could not play as described; every message names the course."""
    name = course.get("name", "?")

    def fail(message):
        raise CourseError("%s: %s" % (name, message))

    for key in ("name",) if "random" in course else ("name", "start", "end", "ground"):
        if key not in course:
            fail("no \"%s\"" % key)
    unknown = sorted(set(course) - COURSE_KEYS)
    if unknown:
        fail("unknown course setting%s %s" % ("s" if len(unknown) > 1 else "", ", ".join(unknown)))
    portal_parts.check(course, fail)
    if "random" in course:
        random = course["random"]
        for seg in [random["start"]] + random["pool"] + [random["end"]]:
            check({"name": "%s segment %s" % (name, seg["name"]), "chapter": course.get("chapter", 1),
                   "start": 0, "end": seg["length"], "ground": seg["ground"], "obstacles": seg.get("obstacles", [])})
    code = course.get("code", 0)
    fallout = course.get("fallout", [])
    if code == 1 and fallout:
        fail("a timed course of code 1 respawns the body at its start when it falls; fallout points would "
             "reload the level instead, so it takes none (remove \"fallout\")")
    tutorial = course.get("tutorial")
    if tutorial is not None:
        if not isinstance(tutorial, dict) or not isinstance(tutorial.get("text"), str) or not tutorial["text"]:
            fail("\"tutorial\" takes the key of its text (\"text\": \"Normal1Tutorial\") and a \"delay\"")
        extra = sorted(set(tutorial) - TUTORIAL_KEYS)
        if extra:
            fail("unknown tutorial setting%s %s" % ("s" if len(extra) > 1 else "", ", ".join(extra)))
    path = course.get("path")
    if code in (2, 3) and not path:
        fail("a curved course (code %d) follows its path; give it one (\"path\": points [x, y, z])" % code)
    if isinstance(path, list) and (len(path) < 2 or any(len(p) != 3 for p in path)):
        fail("\"path\" takes two points [x, y, z] or more")
    space_course.check(course, fail, obstacle_names(course))
    zs = sorted(p[0] for p in fallout)
    for a, b in zip(zs, zs[1:]):
        if a == b:
            fail("two fallout points at z = %s: neighbouring points must differ in z" % a)
    if course.get("chapter", 1) == 1 and not course.get("chapter1EnableFly", False) and any(
            isinstance(o, dict) and o.get("type") == "jumpBuff" for o in course.get("obstacles", [])):
        fail("a jump climbs far above the chapter-1 height limit of 4, which would end the run: a course with a "
             "jumpBuff sets \"chapter1EnableFly\"")
    for o, kind, label in obstacle_names(course):
        if not isinstance(o, dict) or kind not in SETTINGS:
            fail("obstacle %s: unknown obstacle type '%s'" % (label, kind))
        if "at" not in o:
            fail("obstacle %s: no \"at\"" % label)
        extra = sorted(set(o) - SETTINGS[kind] - {"type"})
        if not extra:
            continue
        if kind in MANAGED:
            fail("obstacle %s: the obstacle registry re-makes %s obstacles from their template, unrotated and "
                 "with only %s, so %s would be lost" % (label, kind, ", ".join(sorted(SETTINGS[kind])),
                                                       ", ".join("\"%s\"" % k for k in extra)))
        fail("obstacle %s: unknown setting%s %s for %s obstacles (they take %s)" % (
            label, "s" if len(extra) > 1 else "", ", ".join("\"%s\"" % k for k in extra), kind,
            ", ".join(sorted(SETTINGS[kind]))))


def load_template(path):
    with open(os.path.join(ROOT, "data", path + ".template.json")) as f:
        return json.load(f)["root"]


def discarded_obstacles(objects, parent=None):
    """Counts the active objects tagged "Obstacle" that the registry will not manage: those whose
    parent is not one of its groups. Template instances count with their template's objects."""
    count = 0
    for o in objects:
        if "template" in o:
            root = load_template(o["template"])
            node = dict(root, **{k: v for k, v in o.items() if k in ("name", "tag", "active")})
            node["children"] = root.get("children", []) + o.get("children", [])
        else:
            node = o
        if not node.get("active", True):
            continue
        if node.get("tag") == "Obstacle" and parent not in GROUPS:
            count += 1
        count += discarded_obstacles(node.get("children", []), node.get("name"))
    return count


def obstacle_instance(o, kind, name, path_x=0):
    """The object of one obstacle, and the registry group it belongs to (None for loose ones); x is
    measured from the course's path (`path_x` across at the obstacle's z) on curved courses."""
    x, z = o["at"]
    x += path_x
    if kind in ("box", "moving"):
        w, h, d = o.get("size", [1, 1, 1])
        inst = {"template": MANAGED[kind][1], "name": name,
                "transform": {"position": [x, h / 2, z], "scale": [w, h, d]}}
        if kind == "moving":
            inst["overrides"] = {".": {"components": {"MovingBox": {
                "MovingWidth": o.get("width", 8), "MovingSpeed": o.get("speed", 0.5),
                "FirstToRight": o.get("firstToRight", True)}}}}
    elif kind == "wheel":
        inst = {"template": MANAGED[kind][1], "name": name,
                "transform": {"position": [x, o.get("height", 5), z]},
                "overrides": {".": {"components": {"SpiralSpinning": {"speed": o.get("speed", 0.25)}}}}}
    elif kind in ("leftHammer", "rightHammer", "spinBuff", "jumpBuff", "shootBuff"):
        inst = {"template": MANAGED[kind][1], "name": name, "transform": {"position": [x, 0, z]}}
    elif kind == "noGravityBuff":
        return None, {"template": "Prefabs/Skills/NonGravityBuff", "name": name, "transform": {"position": [x, 0, z]}}
    elif kind in ("crate", "target"):
        w, h, d = o.get("size", [1, 1, 1])
        return None, {"template": "Prefabs/Obstacles/Crate" if kind == "crate" else "Prefabs/Skills/Target",
                      "name": name, "transform": {"position": [x, h / 2, z], "scale": [w, h, d]}}
    elif kind == "dropping":
        # The game manager leaves the crates of an object named "droppingBox..." to it.
        return None, {"template": "Prefabs/Obstacles/DroppingBox", "name": "droppingBox" + name[len("Dropping"):],
                      "transform": {"position": [x, 0, z]},
                      "overrides": {".": {"components": {"DroppingBox": {"distance": o.get("distance", 20)}}}}}
    elif kind == "lifter":
        return None, {"template": "Prefabs/Obstacles/AirLifter", "name": name, "transform": {"position": [x, 0, z]},
                      "overrides": {".": {"components": {"AirLifter": {"UpwardForce": o.get("force", 450)}}}}}
    elif kind == "crowd":
        return None, {"template": "Prefabs/Obstacles/Crowd", "name": name,
                      "transform": {"position": [x, 0, z], "rotation": [0, o.get("turn", 0), 0]}}
    return MANAGED[kind][0], inst


def add_obstacles(course, objects):
    groups = {}
    loose = []
    for o, kind, name in obstacle_names(course):
        if kind in space_course.KINDS:
            loose.append(space_course.body(o, kind, name, course))
            continue
        group, inst = obstacle_instance(o, kind, name, space_course.path_x(course, o["at"][1]))
        if group is None:
            loose.append(inst)
        else:
            groups.setdefault(group, []).append(inst)
    ordered = [{"name": g, "children": groups[g]} for g, _ in PREFAB_FIELDS if g in groups]
    # The registry keeps long courses small; it is told how many tagged obstacles it leaves alone.
    template_of = {group: path for group, path in MANAGED.values()}
    registry = {"type": "Instantiatingobstacles"}
    for group, field in PREFAB_FIELDS:
        if group in ALWAYS_NAMED or group in groups:
            registry[field] = {"template": template_of[group]}
    registry["SpawnDistance"] = course.get("spawnDistance", 60)
    registry["DiscardObjectCount"] = discarded_obstacles(objects + ordered + loose)
    objects.append({"name": "ObstacleRegistry", "components": [registry]})
    objects.extend(ordered)
    objects.extend(loose)


def ground_object(name, piece):
    z0, z1, width = piece[0], piece[1], piece[2]
    x = piece[3] if len(piece) > 3 else 0
    return box_object(name, "Ground", [x, -0.5, (z0 + z1) / 2], [width, 1, z1 - z0], "Materials/Level/Ground")


def line_object(kind, z, width, x=0):
    if kind == "StartLine":
        return box_object("StartLine", "Untagged", [x, 1, z], [width, 2.5, 0.6], "Materials/Level/StartLine",
                          trigger=True, components=[{"type": "StartLine"}])
    return box_object("EndLine", "Untagged", [0, 1.5, z], [width, 3, 1], "Materials/Level/EndLine", trigger=True,
                      components=[{"type": "EndLine"}])


def loose_obstacles(obstacles):
    """Obstacles as plain objects, which no registry removes."""
    return [obstacle_instance(o, kind, name)[1] for o, kind, name in obstacle_names({"obstacles": obstacles})]


def build(course):
    check(course)
    name = course["name"]
    start, end = course.get("start", 0), course.get("end", 0)
    objects = []
    base = {
        "template": "Prefabs/LevelBase", "name": "LevelBase",
        "overrides": {
            "GameManager": {"components": {"LevelManager": {
                "LevelCategoryCode": course.get("code", 0), "LevelChapter": course.get("chapter", 1)}}},
            "Player": {"transform": {"position": [space_course.path_x(course, start - 2), 0.5, start - 2]},
                       "components": {"PlayerMovement": {"Chapter1EnableFly": course.get("chapter1EnableFly", False)}}},
            "CameraHolder": {"transform": {"position": [0, 3.7, start - 9.5]}},
            "Canvas": {"components": {"GameUI": {
                "StartLine": {"ref": "Course/StartLine", "component": "Transform"},
                "EndLine": {"ref": "Course/EndLine", "component": "Transform"},
                "Limited_Time": course.get("limitedTime", 60)}}},
        },
    }
    if course.get("code", 0) in (1, 2):
        base["overrides"]["Canvas/Score/TimeLeftLabel"] = {"active": True}
    if course.get("code", 0) == 1:
        # Its start hint speaks of bursts and the clock, not of dodging (a tagged text is named
        # after its key).
        base["overrides"]["Canvas/StartingPanel/StartHint"] = {"name": "StartHintTiming"}
    tutorial = course.get("tutorial")
    if tutorial:
        base["overrides"]["GameManager"]["components"]["TutorialManager"] = {
            "IsTutorialRequired": True, "TutorialDelayTime": tutorial.get("delay", 1)}
        # A tagged text is named after its dictionary key.
        base["overrides"]["Canvas/TutorialPanel/TutorialCard/TutorialBody"] = {"name": tutorial["text"]}
    if "flyForce" in course:
        base["overrides"]["Player"]["components"]["PlayerMovement"]["flyForce"] = course["flyForce"]
    portal_parts.add_fog(course, base["overrides"], "CameraHolder/")
    space = course.get("code", 0) in (2, 3)
    if space:
        space_course.base_overrides(course, base["overrides"])
    objects.append(base)
    if "random" in course:
        objects.extend(portal_parts.build_random(course, base, ground_object, line_object, loose_obstacles))
        return {"objects": objects}

    course_children = []
    for i, piece in enumerate(course["ground"]):
        if course.get("path"):
            course_children.extend(space_course.ground_pieces(course, piece, i + 1, box_object))
        else:
            course_children.append(ground_object("Ground%d" % (i + 1), piece))
    width = max(p[2] for p in course["ground"]) + 4
    course_children.append(line_object("StartLine", start, width, space_course.path_x(course, start)))
    if "boundary" in course:
        # Across the whole space inside the boundary, up to the ceiling: no way of flying misses it.
        course_children.append(space_course.end_line(course, box_object))
    else:
        course_children.append(line_object("EndLine", end, width))
    if course.get("fallout"):
        course_children.append({"name": "FalloutDetector", "components": [{"type": "FalloutDetect"}], "children": [
            {"name": "FalloutPoint%d" % (i + 1), "tag": "FalloutPoints", "transform": {"position": [0, p[1], p[0]]}}
            for i, p in enumerate(course["fallout"])]})
    for s in course.get("scenery", []):
        course_children.append(box_object(s.get("name", "Scenery"), "Untagged", s["box"], s["size"],
                                          s.get("material", "Materials/Level/Ground")))
    if course.get("path"):
        course_children.append(space_course.path_object(course))
    objects.append({"name": "Course", "children": course_children})
    if "boundary" in course:
        objects.append(space_course.boundary(course))
    if "comets" in course:
        objects.append(space_course.comets(course))
    # Before the obstacles: the registry is told of the portals' deadly frames too.
    objects.extend(portal_parts.portal_objects(course))

    add_obstacles(course, objects)
    return {"objects": objects}


def main(paths):
    built = []
    for p in paths:
        with open(p) as f:
            course = json.load(f)
        try:
            built.append((course["name"] if isinstance(course, dict) and "name" in course else p, build(course)))
        except CourseError as e:
            sys.exit("build_level: %s: %s" % (p, e))
    # Nothing is written unless every course builds.
    for name, scene in built:
        out = os.path.join(ROOT, "data", "Scenes", name + ".scene.json")
        with open(out, "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print("built", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
