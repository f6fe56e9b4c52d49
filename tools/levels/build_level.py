#!/usr/bin/env python3
"""Builds a level scene from a readable course description.

    tools/levels/build_level.py tools/levels/courses/Practice1.json [more.json ...]

writes data/Scenes/<name>.scene.json for each. A course description:

    {
      "name": "Practice1",          scene name (its digits are the level number)
      "code": 0, "chapter": 2,      level category code and chapter
      "limitedTime": 60,            time limit of timed courses (seconds)
      "chapter1EnableFly": false,   lets chapter 1 bodies fly above 4 units (air lifters)
      "start": 0, "end": 180,       z of the start and end lines
      "ground": [[-8, 60, 12], [64, 190, 10, 0.5]],   floor pieces [zFrom, zTo, width, x?]
      "fallout": [[-10, -4], [200, -4]],              fallout points [z, y]
      "groups": [                                     obstacle groups (identity pose, unit scale)
        {"name": "Walls", "obstacles": [
          {"box": [x, z], "size": [w, h, d]},         a static deadly box standing on the floor
          {"template": "Prefabs/Obstacles/MovingBox", "at": [x, y, z],
           "set": {"MovingBox": {"speed": 4}}}         a template instance with field overrides
        ]}
      ],
      "scenery": [{"box": [x, y, z], "size": [w, h, d], "material": "Materials/Level/Ground"}]
    }

Managed obstacles stay unrotated under their group, as the obstacle registry re-creates them
unrotated at their recorded local scale.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def box_object(name, tag, position, size, material, trigger=False, components=None, children=None):
    comps = [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [material]},
             {"type": "BoxCollider", "isTrigger": True} if trigger else {"type": "BoxCollider"}]
    obj = {"name": name, "tag": tag, "transform": {"position": position, "scale": size},
           "components": comps + (components or [])}
    if children:
        obj["children"] = children
    return obj


def build(course):
    name = course["name"]
    start, end = course["start"], course["end"]
    objects = []
    base = {
        "template": "Prefabs/LevelBase", "name": "LevelBase",
        "overrides": {
            "GameManager": {"components": {"LevelManager": {
                "LevelCategoryCode": course.get("code", 0), "LevelChapter": course.get("chapter", 1)}}},
            "Player": {"transform": {"position": [0, 0.5, start - 2]},
                       "components": {"PlayerMovement": {"Chapter1EnableFly": course.get("chapter1EnableFly", False)}}},
            "CameraHolder": {"transform": {"position": [0, 3.7, start - 9.5]}},
            "Canvas": {"components": {"GameUI": {
                "StartLine": {"ref": "Course/StartLine", "component": "Transform"},
                "EndLine": {"ref": "Course/EndLine", "component": "Transform"},
                "Limited_Time": course.get("limitedTime", 60)}}},
        },
    }
    objects.append(base)

    course_children = []
    for i, piece in enumerate(course["ground"]):
        z0, z1, width = piece[0], piece[1], piece[2]
        x = piece[3] if len(piece) > 3 else 0
        course_children.append(box_object("Ground%d" % (i + 1), "Ground", [x, -0.5, (z0 + z1) / 2],
                                          [width, 1, z1 - z0], "Materials/Level/Ground"))
    width = max(p[2] for p in course["ground"]) + 4
    course_children.append(box_object("StartLine", "Untagged", [0, 1, start], [width, 2.5, 0.6],
                                      "Materials/Level/StartLine", trigger=True,
                                      components=[{"type": "StartLine"}]))
    course_children.append(box_object(
        "EndLine", "Untagged", [0, 1.5, end], [width, 3, 1], "Materials/Level/EndLine", trigger=True,
        components=[{"type": "EndLine"}]))
    fallout = {"name": "FalloutDetector", "components": [{"type": "FalloutDetect"}], "children": [
        {"name": "FalloutPoint%d" % (i + 1), "tag": "FalloutPoints", "transform": {"position": [0, p[1], p[0]]}}
        for i, p in enumerate(course.get("fallout", []))]}
    course_children.append(fallout)
    for s in course.get("scenery", []):
        course_children.append(box_object(s.get("name", "Scenery"), "Untagged", s["box"], s["size"],
                                          s.get("material", "Materials/Level/Ground")))
    objects.append({"name": "Course", "children": course_children})

    for g in course.get("groups", []):
        kids = []
        for i, o in enumerate(g["obstacles"]):
            oname = o.get("name", "%s%d" % (g["name"], i + 1))
            if "box" in o:
                w, h, d = o.get("size", [1, 1, 1])
                x, z = o["box"]
                kids.append(box_object(oname, o.get("tag", "Obstacle"), [x, h / 2, z], [w, h, d],
                                       o.get("material", "Materials/Level/Obstacle")))
            else:
                inst = {"template": o["template"], "name": oname, "transform": {"position": o["at"]}}
                if "scale" in o:
                    inst["transform"]["scale"] = o["scale"]
                if "set" in o:
                    inst["overrides"] = {".": {"components": o["set"]}}
                if "children" in o:
                    inst["overrides"] = inst.get("overrides", {})
                    for path, comps in o["children"].items():
                        inst["overrides"][path] = {"components": comps}
                kids.append(inst)
        objects.append({"name": g["name"], "children": kids})
    return {"objects": objects}


def main(paths):
    for p in paths:
        with open(p) as f:
            course = json.load(f)
        out = os.path.join(ROOT, "data", "Scenes", course["name"] + ".scene.json")
        with open(out, "w") as f:
            json.dump(build(course), f, indent=1)
            f.write("\n")
        print("built", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
