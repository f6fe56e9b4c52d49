#!/usr/bin/env python3
"""Builds the portal templates and their looks.

    tools/portals/build_portal_prefabs.py

writes (and overwrites)
    data/Prefabs/Portals/PortalPair.template.json   a pair of portals, "PortalIn" and "PortalOut",
                                                    under one object tagged "PortalPairs"
    data/Prefabs/Portals/RandomGate.template.json   the single portal of a random-portal course
    data/Prefabs/Portals/Segment.template.json      a segment of a random-portal course: its "END"
                                                    marker, its own "Player" and its own camera rig
    data/Materials/Portals/*.material.json

Each portal of a pair stands on the floor at its object's place, its opening OPENING_WIDTH wide and
OPENING_HEIGHT high, framed by deadly posts and a lintel. Its "GFX" holds the render plane (which
shows the image of the camera at the other portal) and a glowing rim; an invisible box the size of
the whole portal, outside "GFX", carries the camera saver, so the graphics come on once the portal
is seen. The way through runs along +z: the player enters "PortalIn" from its near side (-z) and
comes out of "PortalOut" going on. PortalOut's plane faces away from the approach, so the camera
at PortalOut, which stands where the player's camera would, looks through it; its trigger is
turned half a turn against PortalIn's, so a crossing keeps the player's heading and offset.

The segment kit copies the level base's "Player" and "CameraHolder" (run this again when they
change; a data test compares them). References from them to objects outside the segment (the
game manager's sound source) are left out here; the level builder sets them on each instance.
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")

OPENING_WIDTH = 6.0
OPENING_HEIGHT = 5.0
POST = 0.7            # thickness of the posts and the lintel
DEPTH = 0.8           # of the frame along z
TRIGGER_DEPTH = 1.5   # of the teleporter's trigger along z; a body dropped 2 beyond the receiver lies outside it
END_MARKER_HEIGHT = 18  # a random portal goes to its segment's "END" marker lowered by this much

MATERIALS = {
    "Frame": {"shader": "Standard", "color": [0.2, 0.17, 0.32, 1], "colors": {"_EmissionColor": [0.22, 0.08, 0.42, 1]}},
    "Rim": {"shader": "Unlit", "color": [0.55, 0.95, 1, 1]},
    "Gate": {"shader": "Transparent", "color": [0.8, 0.6, 1, 0.55]},
    "GateRim": {"shader": "Unlit", "color": [1, 0.75, 0.35, 1]},
}


def box(name, position, scale, material, collider=True, tag=None, extra=None):
    comps = [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [material]}]
    if collider:
        comps.append({"type": "BoxCollider"})
    o = {"name": name, "transform": {"position": position, "scale": scale}, "components": comps + (extra or [])}
    if tag:
        o["tag"] = tag
    return o


def frame(material, tag="Obstacle"):
    """Posts and lintel around the opening, standing on the floor at the object's place."""
    half = OPENING_WIDTH / 2 + POST / 2
    return [
        box("PostLeft", [-half, OPENING_HEIGHT / 2, 0], [POST, OPENING_HEIGHT, DEPTH], material, tag=tag),
        box("PostRight", [half, OPENING_HEIGHT / 2, 0], [POST, OPENING_HEIGHT, DEPTH], material, tag=tag),
        box("Lintel", [0, OPENING_HEIGHT + POST / 2, 0], [OPENING_WIDTH + 2 * POST, POST, DEPTH], material, tag=tag),
    ]


def rim(material):
    """Thin glowing strips lining the opening, just in front of the plane."""
    t = 0.12
    return [
        box("RimLeft", [-OPENING_WIDTH / 2 + t / 2, OPENING_HEIGHT / 2, -DEPTH / 2], [t, OPENING_HEIGHT, 0.05], material,
            collider=False),
        box("RimRight", [OPENING_WIDTH / 2 - t / 2, OPENING_HEIGHT / 2, -DEPTH / 2], [t, OPENING_HEIGHT, 0.05], material,
            collider=False),
        box("RimTop", [0, OPENING_HEIGHT - t / 2, -DEPTH / 2], [OPENING_WIDTH, t, 0.05], material, collider=False),
    ]


def level_base():
    with open(os.path.join(DATA, "Prefabs", "LevelBase.template.json")) as f:
        return json.load(f)["root"]


def main_camera(node):
    """The level base's player camera: the camera object tagged MainCamera under its rig."""
    for c in node.get("children", []):
        if c.get("tag") == "MainCamera":
            return c
        found = main_camera(c)
        if found:
            return found
    return None


def portal(name, other, exit_side, camera):
    """One portal of a pair at the pair's origin (the level places PortalOut)."""
    plane = {"name": "RenderPlane",
             "transform": {"position": [0, OPENING_HEIGHT / 2, 0], "rotation": [0, 180 if exit_side else 0, 0],
                           "scale": [OPENING_WIDTH, OPENING_HEIGHT, 1]},
             "components": [{"type": "MeshFilter", "mesh": "Quad"},
                            {"type": "MeshRenderer", "materials": [], "castShadows": False, "receiveShadows": False},
                            {"type": "RendererPlaneEnabler"}]}
    sight = {"name": "Sight",
             "transform": {"position": [0, (OPENING_HEIGHT + POST) / 2, 0],
                           "scale": [OPENING_WIDTH + 2 * POST, OPENING_HEIGHT + POST, DEPTH]},
             "components": [{"type": "MeshFilter", "mesh": "Cube"},
                            {"type": "MeshRenderer", "materials": [], "castShadows": False},
                            {"type": "PortalCameraSaver", "enabler": {"ref": name, "component": "PortalEnabler"}}]}
    cam_components = [dict(c) for c in camera.get("components", []) if c["type"] in ("Camera", "Skybox")]
    cam_components.append({"type": "PortalCamera", "portal": {"ref": name, "component": "Transform"},
                           "otherPortal": {"ref": other, "component": "Transform"}})
    trigger = {"name": "Trigger",
               # Up towards the approach on the way in, away from it on the way out.
               "transform": {"position": [0, OPENING_HEIGHT / 2, 0], "rotation": [-90, 180 if exit_side else 0, 0]},
               "components": [{"type": "BoxCollider", "isTrigger": True,
                               "size": [OPENING_WIDTH, TRIGGER_DEPTH, OPENING_HEIGHT]},
                              {"type": "PortalTeleporter",
                               "reciever": {"ref": other + "/Trigger", "component": "Transform"}}]}
    return {"name": name,
            "components": [{"type": "PortalEnabler", "GFX": {"ref": name + "/GFX"}}],
            "children": [{"name": "GFX", "children": [plane] + rim("Materials/Portals/Rim")},
                         *frame("Materials/Portals/Frame"), sight,
                         {"name": "Camera", "components": cam_components}, trigger]}


def portal_pair(base):
    camera = main_camera(next(c for c in base["children"] if c["name"] == "CameraHolder"))
    if camera is None:
        raise SystemExit("build_portal_prefabs: the level base's CameraHolder has no camera tagged MainCamera")
    return {"name": "PortalPair", "tag": "PortalPairs",
            "children": [portal("PortalIn", "PortalOut", False, camera), portal("PortalOut", "PortalIn", True, camera)]}


def random_gate():
    """The random portal: it is moved from segment to segment, so it shows no view, only a glow."""
    membrane = {"name": "Membrane", "transform": {"position": [0, OPENING_HEIGHT / 2, 0],
                                                  "scale": [OPENING_WIDTH, OPENING_HEIGHT, 1]},
                "components": [{"type": "MeshFilter", "mesh": "Quad"},
                               {"type": "MeshRenderer", "materials": ["Materials/Portals/Gate"], "castShadows": False}]}
    trigger = {"name": "Trigger", "transform": {"position": [0, OPENING_HEIGHT / 2, 0]},
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": [OPENING_WIDTH, OPENING_HEIGHT, 2]},
                              {"type": "RandomPortal"}]}
    return {"name": "RandomGate",
            "children": [{"name": "GFX", "children": [membrane] + rim("Materials/Portals/GateRim")},
                         *frame("Materials/Portals/Frame"), trigger]}


def inside(ref, root_name):
    return ref == root_name or ref.startswith(root_name + "/")


def without_outside_refs(node, own):
    """A copy of the node with the references to objects outside the names in `own` dropped."""
    node = copy.deepcopy(node)

    def walk(o):
        for c in o.get("components", []):
            for key in [k for k, v in c.items() if isinstance(v, dict) and "ref" in v]:
                if not any(inside(c[key]["ref"], n) for n in own):
                    del c[key]
        for ch in o.get("children", []):
            walk(ch)
    walk(node)
    return node


def segment(base):
    parts = {c["name"]: c for c in base["children"]}
    own = ("Player", "CameraHolder")
    return {"name": "Segment",
            "children": [{"name": "END", "transform": {"position": [0, END_MARKER_HEIGHT, 0]}}] +
                        [without_outside_refs(parts[n], own) for n in own]}


def documents():
    """Every file this writes, by path, with its content."""
    base = level_base()
    docs = {os.path.join(DATA, "Materials", "Portals", name + ".material.json"): m for name, m in MATERIALS.items()}
    prefabs = os.path.join(DATA, "Prefabs", "Portals")
    docs[os.path.join(prefabs, "PortalPair.template.json")] = {"root": portal_pair(base)}
    docs[os.path.join(prefabs, "RandomGate.template.json")] = {"root": random_gate()}
    docs[os.path.join(prefabs, "Segment.template.json")] = {"root": segment(base)}
    return docs


def text(doc):
    return json.dumps(doc, indent=1) + "\n"


def main():
    for path, doc in documents().items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text(doc))
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
