#!/usr/bin/env python3
"""Builds the bodies of the space courses: their templates, materials and clips.

    tools/space/build_space_prefabs.py

writes (and overwrites)
    data/Prefabs/Space/<name>.template.json   the cannon, its projectiles (each cannon names one
                                              by its CannonBallType), stars, the black hole, the
                                              comet and the boundary plane
    data/Prefabs/Space/Effects/*.template.json  muzzle and burst effects
    data/Materials/Space/*.material.json      their looks (Sky.material.json is written too)
    data/Animations/CannonFire.anim.json, data/Animations/CometFly.anim.json

Deadly to the touch, by tag: "Obstacle" for everything that moves (cannon balls, missiles,
stars, the pieces of an exploding star), which the game manager holds still until the start;
"NonFreezingObstacle" for what stands (the cannon, the black hole's core), which black holes
leave alone. Comets fly far above the course and touch nothing; the boundary planes only warn.

Sizes are in world units against the player's cube of 1; speeds follow from the fields: a cannon
gives its projectile FireForce × 0.02 ÷ mass units per second.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")

MATERIALS = {
    "Sky": {"shader": "SpaceSky"},
    "Ground": {"shader": "Floor", "color": [0.09, 0.11, 0.2, 1], "colors": {"_LineColor": [0.22, 0.5, 0.85, 1]},
               "floats": {"_CellSize": 3}},
    "Edge": {"shader": "Standard", "color": [0.25, 0.6, 0.95, 1], "colors": {"_EmissionColor": [0.1, 0.35, 0.7, 1]}},
    "CannonBase": {"shader": "Standard", "color": [0.34, 0.37, 0.45, 1]},
    "CannonBarrel": {"shader": "Standard", "color": [0.15, 0.16, 0.2, 1],
                     "colors": {"_EmissionColor": [0.05, 0.02, 0.02, 1]}},
    "CannonMuzzle": {"shader": "Standard", "color": [0.95, 0.45, 0.15, 1],
                     "colors": {"_EmissionColor": [0.7, 0.25, 0.05, 1]}},
    "CannonBall": {"shader": "Standard", "color": [0.95, 0.32, 0.14, 1],
                   "colors": {"_EmissionColor": [0.55, 0.12, 0.03, 1]}},
    "ExplodingBall": {"shader": "Standard", "color": [1, 0.82, 0.2, 1],
                      "colors": {"_EmissionColor": [0.85, 0.5, 0.05, 1]}},
    "BallPiece": {"shader": "Standard", "color": [0.95, 0.55, 0.15, 1],
                  "colors": {"_EmissionColor": [0.6, 0.25, 0.02, 1]}},
    "Missile": {"shader": "Standard", "color": [0.86, 0.88, 0.92, 1]},
    "MissileNose": {"shader": "Standard", "color": [0.92, 0.16, 0.12, 1],
                    "colors": {"_EmissionColor": [0.5, 0.05, 0.03, 1]}},
    # Stars burn orange-red, apart from the player's yellow.
    "Star": {"shader": "Standard", "color": [1, 0.42, 0.16, 1], "colors": {"_EmissionColor": [0.85, 0.22, 0.05, 1]}},
    "StarPiece": {"shader": "Standard", "color": [0.55, 0.75, 1, 1], "colors": {"_EmissionColor": [0.25, 0.45, 0.95, 1]}},
    "StarCore": {"shader": "Unlit", "color": [0.8, 0.92, 1, 1]},
    "BlackHoleCore": {"shader": "Unlit", "color": [0, 0, 0, 1]},
    "BlackHoleSwirl": {"shader": "Swirl"},
    "Boundary": {"shader": "Boundary", "color": [0.3, 0.85, 1, 1]},
    "CometHead": {"shader": "Unlit", "color": [0.85, 0.95, 1, 1]},
    "CometTail": {"shader": "ParticleAdditive", "color": [0.55, 0.75, 1, 1]},
    "Flare": {"shader": "ParticleAdditive", "color": [1, 0.75, 0.35, 1]},
    "Infall": {"shader": "ParticleAdditive", "color": [0.7, 0.45, 1, 1]},
}

CLIPS = {
    # The barrel kicks back and returns: the recoil of every shot.
    "CannonFire": {"length": 0.4, "wrapMode": "Once", "curves": [
        {"path": "CannonTube", "property": "localPosition.z", "keys": [[0, 0.3], [0.05, -0.05], [0.4, 0.3]]}]},
    # A comet streaks across the sky, down and to the left, for its 3 s of life.
    "CometFly": {"length": 3, "wrapMode": "Once", "curves": [
        {"path": "Head", "property": "localPosition.x", "keys": [[0, 0], [3, -150]]},
        {"path": "Head", "property": "localPosition.y", "keys": [[0, 0], [3, -45]]},
        {"path": "Head", "property": "localPosition.z", "keys": [[0, 0], [3, -30]]}]},
}


def obj(name, components=(), children=(), tag=None, position=None, rotation=None, scale=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def mesh(shape, material, shadows=True):
    r = {"type": "MeshRenderer", "materials": ["Materials/Space/" + material]}
    if not shadows:
        r["castShadows"] = False
    return [{"type": "MeshFilter", "mesh": shape}, r]


def body(mass, drag=0.0, angular_drag=0.05):
    return {"type": "RigidBody", "mass": mass, "drag": drag, "angularDrag": angular_drag, "useGravity": False}


def particles(material, **fields):
    p = {"type": "ParticleSystem", "material": "Materials/Space/" + material}
    p.update(fields)
    return p


def burst(name, count, speed, lifetime, size, colours, material="Flare", radius=0.4):
    return obj(name, [particles(material, duration=lifetime + 0.2, looping=False, playOnAwake=True,
                                startLifetime=lifetime, startSpeed=speed, startSize=size, startColor=colours[0],
                                emissionRate=0, bursts=[{"time": 0, "count": count}],
                                colorOverLifetime=[{"time": 0, "color": colours[0]}, {"time": 1, "color": colours[1]}],
                                shape="Sphere", shapeRadius=radius, maxParticles=count * 2)])


def templates():
    t = {}
    t["Effects/MuzzleFlash"] = burst("MuzzleFlash", 36, 6, 0.45, 0.45, [[1, 0.85, 0.45, 1], [1, 0.3, 0.05, 0]])
    t["Effects/Burst"] = burst("Burst", 110, 9, 0.9, 0.6, [[1, 0.9, 0.5, 1], [0.9, 0.15, 0.05, 0]], radius=0.6)

    # The cannon: it fires along its Pointer's forward axis, from the tube to the muzzle "Out".
    t["Cannon"] = obj("Cannon", [
        {"type": "SpaceCannon", "ExplodeEffect": {"template": "Prefabs/Space/Effects/MuzzleFlash"},
         "FireForce": 1200, "MaximumDistance": 160}], tag="NonFreezingObstacle", children=[
        obj("Base", mesh("Cylinder", "CannonBase") + [{"type": "BoxCollider", "size": [1, 1, 1]}],
            tag="NonFreezingObstacle", position=[0, 0.25, 0], scale=[1.8, 0.25, 1.8]),
        obj("Pointer", [{"type": "Animation", "clip": "Animations/CannonFire", "playAutomatically": False}],
            position=[0, 1.1, 0], children=[
                obj("Housing", mesh("Sphere", "CannonBase") + [{"type": "SphereCollider", "radius": 0.5}],
                    tag="NonFreezingObstacle", scale=[1.3, 1.3, 1.3]),
                obj("CannonTube", position=[0, 0, 0.3], children=[
                    obj("Barrel", mesh("Cylinder", "CannonBarrel"), position=[0, 0, 0.8], rotation=[90, 0, 0],
                        scale=[0.55, 0.8, 0.55]),
                    obj("Rim", mesh("Cylinder", "CannonMuzzle"), position=[0, 0, 1.55], rotation=[90, 0, 0],
                        scale=[0.68, 0.08, 0.68]),
                    obj("Out", position=[0, 0, 1.9])])])])

    trail = particles("Flare", duration=1, looping=True, startLifetime=0.35, startSpeed=0.2, startSize=0.5,
                      startColor=[1, 0.6, 0.25, 0.8], emissionRate=30,
                      colorOverLifetime=[{"time": 0, "color": [1, 0.7, 0.3, 0.8]}, {"time": 1, "color": [1, 0.2, 0, 0]}],
                      shape="Sphere", shapeRadius=0.15, maxParticles=60)
    # The plain ball: flies straight, gone after clearTime.
    t["CannonBall-1"] = obj("CannonBall-1", mesh("Sphere", "CannonBall") + [
        {"type": "SphereCollider", "radius": 0.5}, body(1), {"type": "NormalCannonBall", "clearTime": 10}],
        tag="Obstacle", scale=[0.9, 0.9, 0.9], children=[obj("Trail", [trail])])

    # The exploding ball: a glowing cube that bursts into pieces near the player; the blast kills
    # within ExplosionRadius, so keeping that far from its line of flight is safe.
    pieces = [obj("Piece%d" % (i + 1), mesh("Cube", "BallPiece", shadows=False) +
                  [{"type": "BoxCollider"}, body(0.1, drag=0.6, angular_drag=0.3)],
                  position=[x * 0.25, y * 0.25, z * 0.25], rotation=[x * 20, y * 30, z * 25], scale=[0.42, 0.42, 0.42])
              for i, (x, y, z) in enumerate([(a, b, c) for a in (-1, 1) for b in (-1, 1) for c in (-1, 1)])]
    t["ExplodingCannonBall"] = obj("ExplodingCannonBall", [
        body(1), {"type": "ExplodingCubeCannonBall", "ExplodeDistance": 12, "IsEnableExplosionForce": True,
                  "ExplosionRadius": 4.5, "ExplosionForce": 40,
                  "ExplodeEffect": {"template": "Prefabs/Space/Effects/Burst"}}], tag="Obstacle", children=[
        obj("CannonBall", mesh("Cube", "ExplodingBall") + [{"type": "BoxCollider"}], tag="Obstacle",
            scale=[1, 1, 1], children=[obj("Trail", [trail])]),
        obj("Explodes", children=pieces, active=False)])

    # The missile: its constant force is a thrust along its heading, which TracingMissile turns
    # towards the player; the drag keeps its flight along that heading, the angular drag stops a
    # knock from spinning it.
    t["Missile"] = obj("Missile", [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "direction": 2},
        body(1, drag=1.3, angular_drag=60), {"type": "ConstantForce", "relativeForce": [0, 0, 14]},
        {"type": "TracingMissile"}], tag="Obstacle", children=[
        obj("Hull", mesh("Cylinder", "Missile"), rotation=[90, 0, 0], scale=[0.5, 0.6, 0.5]),
        obj("Nose", mesh("Sphere", "MissileNose"), position=[0, 0, 0.6], scale=[0.5, 0.5, 0.6]),
        obj("Fins", mesh("Cube", "MissileNose"), position=[0, 0, -0.5], scale=[1.1, 0.08, 0.3]),
        obj("Exhaust", [particles("Flare", duration=1, looping=True, startLifetime=0.4, startSpeed=3, startSize=0.45,
                                  startColor=[1, 0.75, 0.35, 1], emissionRate=40, shape="Cone", shapeAngle=8,
                                  shapeRadius=0.1, maxParticles=60,
                                  colorOverLifetime=[{"time": 0, "color": [1, 0.8, 0.4, 1]},
                                                     {"time": 1, "color": [0.8, 0.2, 0.05, 0]}])],
            position=[0, 0, -0.8], rotation=[0, 180, 0])])

    # A gravity star: its size (and so its density) is drawn on its first frame.
    t["Star"] = obj("Star", mesh("Sphere", "Star") + [
        {"type": "SphereCollider", "radius": 0.5}, body(10, drag=0.2, angular_drag=0.5),
        {"type": "Star", "LowestRandomSize": 2, "Size": 5, "InitialForceFactor": 0.03, "AttractionRadius": 30,
         "ForceFactor": 0.05, "EnableDistance": 60}], tag="Obstacle")

    # An exploding star: crystals around a bright core, held kinematic until the burst releases them.
    shards = [obj("Piece%d" % (i + 1), mesh("Cube", "StarPiece") + [{"type": "BoxCollider"}, body(0.5, drag=0.15, angular_drag=0.2)],
                  tag="Obstacle", position=[x * 0.5, y * 0.5, z * 0.5], rotation=[45, 45 * (i % 3), 30],
                  scale=[1.15, 1.15, 1.15])
              for i, (x, y, z) in enumerate([(a, b, c) for a in (-1, 1) for b in (-1, 1) for c in (-1, 1)])]
    t["ExplodingStar"] = obj("ExplodingStar", [
        body(20, angular_drag=3), {"type": "ConstantForce"},
        {"type": "ExplodingStar", "IsControlEnabled": True, "distance": 40}], tag="Obstacle",
        children=[obj("Core", mesh("Sphere", "StarCore", shadows=False), scale=[1.2, 1.2, 1.2])] + shards)

    # A black hole: no body of its own; a dark core that kills on touch, the swirling disc and
    # matter falling in show its pull.
    t["BlackHole"] = obj("BlackHole", [
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "BlackHole", "AttractionRadius": 45, "RescaleRadius": 5, "DestroyRadius": 0.5, "ForceFactor": 30,
         "TimeScale": 0}], tag="NonFreezingObstacle", children=[
        obj("Core", mesh("Sphere", "BlackHoleCore", shadows=False), scale=[1.7, 1.7, 1.7]),
        obj("Swirl", mesh("Plane", "BlackHoleSwirl", shadows=False), rotation=[62, 0, 12], scale=[1.9, 1, 1.9]),
        obj("Infall", [particles("Infall", duration=1, looping=True, startLifetime=1.6, startSpeed=-5, startSize=0.35,
                                 startColor=[0.75, 0.5, 1, 1], emissionRate=50, shape="Sphere", shapeRadius=8,
                                 maxParticles=100,
                                 colorOverLifetime=[{"time": 0, "color": [0.6, 0.4, 1, 0]},
                                                    {"time": 0.3, "color": [0.8, 0.6, 1, 1]},
                                                    {"time": 1, "color": [1, 0.9, 0.7, 0]}])])])

    # A comet: a bright head with a tail, streaking across the sky for its 3 s.
    t["Comet"] = obj("Comet", [{"type": "Animation", "clip": "Animations/CometFly"}], children=[
        obj("Head", mesh("Sphere", "CometHead", shadows=False) + [
            particles("CometTail", duration=1, looping=True, startLifetime=0.9, startSpeed=0.4, startSize=2.6,
                      startColor=[0.6, 0.8, 1, 0.8], emissionRate=35, shape="Sphere", shapeRadius=0.4, maxParticles=45,
                      colorOverLifetime=[{"time": 0, "color": [0.8, 0.9, 1, 0.9]}, {"time": 1, "color": [0.3, 0.5, 1, 0]}])],
            scale=[1.6, 1.6, 1.6])])

    # A boundary plane (the built-in Plane, 10 by 10): the course turns and sizes it and sets its
    # Location; it stays unseen until the player comes near.
    t["Boundary"] = obj("Boundary", [
        {"type": "MeshFilter", "mesh": "Plane"},
        {"type": "MeshRenderer", "enabled": False, "materials": ["Materials/Space/Boundary"], "castShadows": False,
         "receiveShadows": False},
        {"type": "SpaceBoundary", "BoundaryMaterial": "Materials/Space/Boundary", "WarnDistance": 80}])
    return t


def write(path, value):
    full = os.path.join(DATA, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(full, ROOT))


def main():
    for name, m in MATERIALS.items():
        write("Materials/Space/%s.material.json" % name, m)
    for name, clip in CLIPS.items():
        write("Animations/%s.anim.json" % name, clip)
    for name, root in templates().items():
        write("Prefabs/Space/%s.template.json" % name, {"root": root})


if __name__ == "__main__":
    main()
