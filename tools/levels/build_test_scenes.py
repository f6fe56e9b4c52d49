#!/usr/bin/env python3
"""Builds the two scenes that stand apart from the courses:

    tools/levels/build_test_scenes.py

writes (and overwrites)
    data/Prefabs/Skills/SandboxBullet.template.json  the sandbox's bullet
    data/Scenes/Sandbox.scene.json         the mouse-look sandbox: a body walked with W A S D the
                                           way the mouse turns it, a mouse-look camera holder
                                           trailed by a smoothed follower, J fires where the
                                           camera looks, Space hops; targets to shoot at
    data/Scenes/ManagerTestbed.scene.json  the velocity-driven body held still until J is pressed,
                                           steered with A and D, under the reduced game manager and
                                           the empty one, on a long floor with walls to dodge

Neither has a category word in its name, so the level pages leave them out; run them with
`runcube --scene Sandbox` or `--scene ManagerTestbed`.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def level_base_child(name):
    with open(os.path.join(ROOT, "data", "Prefabs", "LevelBase.template.json")) as f:
        root = json.load(f)["root"]
    return next(c for c in root["children"] if c["name"] == name)


def box(name, position, scale, material, tag=None, components=()):
    o = {"name": name, "transform": {"position": position, "scale": scale},
         "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [material]},
                        {"type": "BoxCollider"}, *components]}
    if tag:
        o["tag"] = tag
    return o


def white_image_canvas(extra_children=()):
    canvas = level_base_child("Canvas")
    white = next(c for c in canvas["children"] if c["name"] == "WhiteImage")
    return {"name": "Canvas", "components": [c for c in canvas["components"] if c["type"] in ("Canvas", "RectTransform")],
            "children": [*extra_children, white]}


def sandbox_bullet():
    """The sandbox's shot: pushed once by the gun, flying straight, gone a second after it hits."""
    return {"root": {"name": "SandboxBullet", "tag": "Bullet", "transform": {"scale": [0.4, 0.4, 0.4]},
                     "components": [{"type": "MeshFilter", "mesh": "Sphere"},
                                    {"type": "MeshRenderer", "materials": ["Materials/Skills/Bullet"]},
                                    {"type": "SphereCollider", "radius": 0.5},
                                    {"type": "RigidBody", "mass": 0.02, "useGravity": False, "drag": 0},
                                    {"type": "M_bullet"}]}}


def sandbox():
    body = box("Player", [0, 0.5, 0], [1, 1, 1], "Materials/Level/Player", tag="Player", components=[
        {"type": "RigidBody", "mass": 1, "drag": 0},
        {"type": "LookAtCursor", "MouseSensitivity": 10, "RotateX": False},
        {"type": "M_Shooting", "Bullet": {"template": "Prefabs/Skills/SandboxBullet"}, "ShootingForce": 40},
        {"type": "MultiplayerMovement", "Force": 500, "JumpForce": 100},
        {"type": "MultiPlayerCollision"}])
    holder = {"name": "CameraHolder", "transform": {"position": [0, 2, 0]},
              "components": [{"type": "LookAtCursor", "MouseSensitivity": 10, "RotateX": True},
                             {"type": "M_CameraFollow", "Roughness": 0.9, "offset": [0, 1.5, 0]}],
              "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0.5, -7]},
                            "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                                            "farClipPlane": 400, "clearFlags": "Skybox"}]}]}
    objects = [
        level_base_child("Directional Light"),
        box("Floor", [0, -0.5, 0], [80, 1, 80], "Materials/Level/Ground", tag="Ground"),
        {"name": "Players", "children": [body, holder]},
        {"name": "UI", "components": [{"type": "MultiPlayerUI"}]},
    ]
    # Blocks a bullet bursts on, in a ring around the start, and walls to walk against.
    for i, (x, z) in enumerate([(0, 14), (10, 10), (14, 0), (10, -10), (0, -14), (-10, -10), (-14, 0), (-10, 10)]):
        objects.append({"template": "Prefabs/Skills/Target", "name": "Target%d" % (i + 1),
                        "transform": {"position": [x, 0.75, z], "scale": [1.5, 1.5, 1.5]}})
    for name, pos, scale in (("WallNorth", [0, 1.5, 40.5], [82, 3, 1]), ("WallSouth", [0, 1.5, -40.5], [82, 3, 1]),
                             ("WallEast", [40.5, 1.5, 0], [1, 3, 80]), ("WallWest", [-40.5, 1.5, 0], [1, 3, 80])):
        objects.append(box(name, pos, scale, "Materials/Level/Stand"))
    return {"objects": objects}


def manager_testbed():
    curve = [[0, 0.3, 0, 1.4], [0.5, 1, 1.4, 0]]
    body = box("Player", [0, 0.5, 0], [1, 1, 1], "Materials/Level/Player", tag="Player", components=[
        {"type": "RigidBody", "mass": 1, "drag": 6},
        {"type": "PlayerMovement_New", "ForwardVelocity": 100, "SideVelocity": 50, "SideVelocityCurve": curve}])
    objects = [
        {"name": "GameManager", "components": [
            {"type": "LevelManager", "LevelCategoryCode": 0, "LevelChapter": 1},
            {"type": "GameManagrer_new", "WhiteImage": {"ref": "Canvas/WhiteImage"}},
            {"type": "GameManager_Ver2"},
            {"type": "M_GameManager"}]},
        level_base_child("Directional Light"),
        box("Floor", [0, -0.5, 245], [14, 1, 520], "Materials/Level/Ground", tag="Ground"),
        body,
        {"name": "CameraHolder", "transform": {"position": [0, 4, -9]},
         "components": [{"type": "M_CameraFollow", "Roughness": 0.5, "offset": [0, 3.5, -9]}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"rotation": [14, 0, 0]},
                       "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                                       "farClipPlane": 600, "clearFlags": "Skybox"}]}]},
        white_image_canvas(),
    ]
    for i in range(12):
        x = -3.5 if i % 2 == 0 else 3.5
        objects.append(box("Wall%d" % (i + 1), [x, 0.75, 40 + 36 * i], [6, 1.5, 1], "Materials/Level/Obstacle"))
    return {"objects": objects}


def main():
    for path, doc in (("Prefabs/Skills/SandboxBullet.template.json", sandbox_bullet()),
                      ("Scenes/Sandbox.scene.json", sandbox()), ("Scenes/ManagerTestbed.scene.json", manager_testbed())):
        path = os.path.join(ROOT, "data", path)
        scene = doc
        with open(path, "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print("built", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
