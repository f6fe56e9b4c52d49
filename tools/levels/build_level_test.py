#!/usr/bin/env python3
"""Tests of the level builder: what it refuses, what it counts, and that the shipped scenes are
what it builds from the shipped course descriptions."""
import glob
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_level  # noqa: E402
import space_course  # noqa: E402


def course(**extra):
    c = {"name": "Test1", "code": 0, "chapter": 1, "start": 0, "end": 100, "ground": [[-10, 110, 12]],
         "fallout": [[-10, -3], [120, -3]], "obstacles": []}
    c.update(extra)
    return c


def segment(name):
    return {"name": name, "length": 60, "ground": [[-5, 65, 12]], "route": "0:0"}


def random_course(repeat=2, pool=None, **extra):
    c = {"name": "Test1", "code": 0, "chapter": 4,
         "random": {"repeat": repeat, "start": segment("First"), "pool": pool or [segment("A"), segment("B")],
                    "end": segment("Last")}}
    c.update(extra)
    return c


def WAVE(**extra):
    w = {"from": -10, "to": 110, "amplitude": 6, "periods": 1}
    w.update(extra)
    return w


def space(**extra):
    c = course(code=3, chapter=3, path=WAVE(), boundary={"margin": 6, "top": 12})
    c.update(extra)
    return c


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        hit = find(o.get("children", []), name)
        if hit:
            return hit
    return None


class Refusals(unittest.TestCase):
    def test_refused_courses_name_the_course_and_the_obstacle(self):
        cases = [
            (course(code=1), ["Test1", "code 1", "fallout"]),
            (course(code=3), ["Test1", "code 3", "path"]),
            (course(code=3, path=[[0, 0, 0]]), ["Test1", "two points"]),
            (course(obstacles=[{"type": "box", "at": [0, 50], "size": [2, 1, 1], "rotation": [0, 45, 0]}]),
             ["Test1", "Box1", "\"rotation\"", "unrotated"]),
            (course(obstacles=[{"type": "wheel", "at": [0, 40]}, {"type": "wheel", "at": [0, 60], "turn": 30}]),
             ["Test1", "Wheel2", "\"turn\""]),
            (course(obstacles=[{"type": "leftHammer", "at": [3, 50], "distance": 30}]),
             ["Test1", "LeftHammer1", "\"distance\""]),
            (course(obstacles=[{"type": "moving", "at": [0, 50], "colour": "red"}]), ["Moving1", "\"colour\""]),
            (course(obstacles=[{"type": "lifter", "at": [0, 50], "forse": 900}]),
             ["Lifter1", "unknown setting", "\"forse\""]),
            (course(obstacles=[{"type": "spikes", "at": [0, 50]}]), ["Spikes1", "unknown obstacle type"]),
            (course(obstacles=[{"type": "box", "size": [1, 1, 1]}]), ["Box1", "\"at\""]),
            (course(fallout=[[0, -3], [50, -2], [50, -4]]), ["Test1", "z = 50"]),
            (course(lanes=3), ["Test1", "lanes"]),
            (course(tutorial={"delay": 2}), ["Test1", "tutorial", "\"text\""]),
            (course(tutorial={"text": "Test1Tutorial", "dealy": 2}), ["Test1", "tutorial", "dealy"]),
            (course(chapter1EnableFly=True, obstacles=[{"type": "jumpBuff", "at": [0, 50], "turn": 90}]),
             ["Test1", "JumpBuff1", "\"turn\"", "unrotated"]),
            (course(obstacles=[{"type": "shootBuff", "at": [0, 50], "size": [2, 2, 2]}]), ["ShootBuff1", "\"size\""]),
            (course(obstacles=[{"type": "jumpBuff", "at": [0, 50]}]), ["Test1", "chapter1EnableFly", "height limit"]),
            (course(portals=[{"at": [0, 60], "to": [0, 40]}]), ["Test1", "portal pair 1", "further along z"]),
            (course(portals=[{"at": [0, 60]}]), ["Test1", "portal pair 1", "\"to\""]),
            (course(fog={"start": 50, "end": 20}), ["Test1", "fog"]),
            (random_course(repeat=3), ["Test1", "pool"]),
            (random_course(portals=[{"at": [0, 20], "to": [0, 40]}]), ["Test1", "no portal pairs"]),
            (random_course(pool=[segment("A"), segment("A")]), ["Test1", "name of its own"]),
            (random_course(pool=[dict(segment("A"), obstacles=[{"type": "spinBuff", "at": [0, 20]}]), segment("B")]),
             ["Test1", "segment A", "skill pick-ups"]),
            (course(code=3, path=[[0, 0.5, -6], [0, 0.5, 30], [3, 0.5, 120]]), ["Test1", "point-symmetric"]),
            (course(code=3, path=WAVE(periods=1.5)), ["Test1", "whole number of periods"]),
            (course(code=3, path=WAVE(to=-50)), ["Test1", "\"to\" after \"from\""]),
            (space(obstacles=[{"type": "cannon", "at": [9, 50], "ball": "Rocket"}]),
             ["Test1", "Cannon1", "nothing to fire", "Prefabs/Space/Rocket"]),
            (space(obstacles=[{"type": "cannon", "at": [9, 50], "period": 1, "lowest": 2}]), ["Cannon1", "lowest"]),
            (space(obstacles=[{"type": "star", "at": [0, 50], "size": 0}]), ["Star1", "mass and a size above 0"]),
            (space(obstacles=[{"type": "star", "at": [0, 50], "mass": 0}]), ["Star1", "density"]),
            (space(obstacles=[{"type": "blackHole", "at": [0, 50], "mass": 3}]), ["BlackHole1", "\"mass\""]),
            (course(obstacles=[{"type": "star", "at": [0, 50]}]), ["Star1", "space courses"]),
            (course(chapter=5, obstacles=[{"type": "cannon", "at": [9, 50]}]), ["Cannon1", "space courses"]),
            (space(texts=["NoSuchText"]), ["Test1", "NoSuchText", "language files"]),
            (course(chapter=3), ["Test1", "chapter 3", "code 2 or 3"]),
        ]
        for c, words in cases:
            with self.subTest(words=words):
                with self.assertRaises(build_level.CourseError) as e:
                    build_level.build(c)
                for w in words:
                    self.assertIn(w, str(e.exception))

    def test_managed_obstacles_take_what_a_copy_keeps(self):
        scene = build_level.build(course(obstacles=[
            {"type": "box", "at": [-3, 30], "size": [4, 1.5, 1]},
            {"type": "moving", "at": [2, 50], "size": [2, 1.5, 1], "width": 5, "speed": 0.6, "firstToRight": False},
            {"type": "wheel", "at": [0, 70], "height": 5, "speed": 0.3},
            {"type": "rightHammer", "at": [-3, 90]}]))
        for name in ("Box1", "Moving1", "Wheel1", "RightHammer1"):
            with self.subTest(name=name):
                o = find(scene["objects"], name)
                self.assertNotIn("rotation", o["transform"])
        moving = find(scene["objects"], "Moving1")["overrides"]["."]["components"]["MovingBox"]
        self.assertEqual(moving, {"MovingWidth": 5, "MovingSpeed": 0.6, "FirstToRight": False})


class Building(unittest.TestCase):
    def registry(self, scene):
        return find(scene["objects"], "ObstacleRegistry")["components"][0]

    def test_discard_count_is_every_tagged_obstacle_outside_the_groups(self):
        cases = [
            ([], 0),
            ([{"type": "box", "at": [0, 30]}, {"type": "wheel", "at": [0, 50]}, {"type": "lifter", "at": [0, 60]},
              {"type": "crowd", "at": [-9, 60]}], 0),
            ([{"type": "dropping", "at": [0, 30]}, {"type": "box", "at": [0, 40]}, {"type": "dropping", "at": [2, 70]}],
             6),
            ([{"type": "crate", "at": [0, 30]}, {"type": "crate", "at": [1, 31], "size": [1, 2, 1]},
              {"type": "target", "at": [0, 40]}, {"type": "shootBuff", "at": [0, 20]}], 2),
        ]
        for obstacles, expected in cases:
            with self.subTest(obstacles=len(obstacles), expected=expected):
                scene = build_level.build(course(obstacles=obstacles))
                self.assertEqual(self.registry(scene)["DiscardObjectCount"], expected)
        # A star is one tagged obstacle, an exploding star its body and eight pieces; cannons and
        # black holes are tagged "NonFreezingObstacle" and projectiles come later.
        scene = build_level.build(space(obstacles=[
            {"type": "star", "at": [0, 30]}, {"type": "explodingStar", "at": [0, 50]},
            {"type": "blackHole", "at": [12, 60]}, {"type": "cannon", "at": [9, 70]}, {"type": "box", "at": [0, 80]}]))
        self.assertEqual(self.registry(scene)["DiscardObjectCount"], 10)

    def test_pick_ups_join_their_registry_groups_and_the_no_gravity_one_stays_outside(self):
        scene = build_level.build(course(chapter=2, obstacles=[
            {"type": "jumpBuff", "at": [-2, 30]}, {"type": "spinBuff", "at": [2, 60]},
            {"type": "noGravityBuff", "at": [0, 90]}]))
        objects = scene["objects"]
        self.assertEqual(find(objects, "JumpingBuffs")["children"][0]["template"], "Prefabs/Skills/JumpingBuff")
        self.assertEqual(find(objects, "SpinningBuffs")["children"][0]["name"], "SpinBuff1")
        self.assertIsNone(find(objects, "ShootingBuffs"))
        registry = self.registry(scene)
        self.assertEqual(registry["JumpingBuffprefab"], {"template": "Prefabs/Skills/JumpingBuff"})
        self.assertEqual(registry["SpinningBuffPrefab"], {"template": "Prefabs/Skills/SpinningBuff"})
        self.assertNotIn("ShootingBuffPrefab", registry)
        loose = [o for o in objects if o.get("name") == "NoGravityBuff1"]
        self.assertEqual(len(loose), 1, "at the top level, in no group")
        self.assertEqual(registry["DiscardObjectCount"], 0)

    def test_a_timed_course_of_code_one_has_no_fallout_detector(self):
        timed = course(code=1)
        del timed["fallout"]
        self.assertIsNone(find(build_level.build(timed)["objects"], "FalloutDetector"))
        self.assertIsNotNone(find(build_level.build(course())["objects"], "FalloutDetector"))

    def test_a_curved_course_carries_its_path_straight_through_its_points(self):
        scene = build_level.build(course(code=3, path=[[0, 0.5, -6], [1.5, 0.5, 57], [3, 0.5, 120]]))
        anchors = find(scene["objects"], "CoursePath")["components"][0]["anchors"]
        self.assertEqual([a["position"] for a in anchors], [[0, 0.5, -6], [1.5, 0.5, 57], [3, 0.5, 120]])
        self.assertEqual(anchors[0]["handleOut"], [0.5, 0, 21])
        self.assertEqual(anchors[1]["handleIn"], [-0.5, 0, -21])
        self.assertEqual(anchors[1]["handleOut"], [0.5, 0, 21])
        self.assertEqual(anchors[2]["handleOut"], [0, 0, 0])

    def test_a_random_course_lays_its_segments_apart_with_only_the_first_on_and_the_gate_knowing_them_all(self):
        objects = build_level.build(random_course())["objects"]
        segments = find(objects, "Segments")["children"]
        self.assertEqual([s["name"] for s in segments], ["First", "A", "B", "Last"])
        self.assertEqual([s["active"] for s in segments], [True, False, False, False])
        xs = [s["transform"]["position"][0] for s in segments]
        self.assertEqual(len(set(xs)), 4, "side by side, never on top of one another")
        self.assertIsNotNone(find(segments[0]["children"], "StartLine"))
        self.assertIsNotNone(find(segments[3]["children"], "EndLine"))
        portal = find(objects, "RandomGate")["overrides"]["Trigger"]["components"]["RandomPortal"]
        self.assertEqual(portal["RepeatScene"], 2)
        self.assertEqual(portal["GameScenes"], [{"ref": "Segments/A"}, {"ref": "Segments/B"}])
        self.assertEqual(portal["EndScene"], {"ref": "Segments/Last"})

    def test_the_final_level_sets_gravity_stars_on_its_floor_as_deadly_bodies_the_registry_leaves_alone(self):
        objects = build_level.build(course(chapter=5, obstacles=[{"type": "star", "at": [2, 50], "height": 1.5}]))["objects"]
        star = find(objects, "Star1")
        self.assertEqual(star["template"], "Prefabs/Space/Star")
        self.assertEqual(star["transform"]["position"], [2, 1.5, 50])
        self.assertEqual(find(objects, "ObstacleRegistry")["components"][0]["DiscardObjectCount"], 1)

    def test_portal_pairs_stand_where_the_course_puts_them_and_share_the_level_camera(self):
        objects = build_level.build(course(portals=[{"at": [2, 30], "to": [-3, 70]}], fog={"end": 90}))["objects"]
        pair = find(objects, "PortalPair1")
        self.assertEqual(pair["transform"]["position"], [2, 0, 30])
        self.assertEqual(pair["overrides"]["PortalOut"]["transform"]["position"], [-5, 0, 40])
        cam = pair["overrides"]["PortalIn/Camera"]
        self.assertTrue(cam["components"]["PortalCamera"]["playerCamera"]["ref"].startswith("LevelBase/CameraHolder/"))
        self.assertEqual(cam["addComponents"][0]["type"], "CameraFog")
        self.assertIsNotNone(find(objects, "PortalViews"))
        registry = find(objects, "ObstacleRegistry")["components"][0]
        self.assertEqual(registry["DiscardObjectCount"], 6, "both portals' posts and lintels are deadly")
    def test_a_wave_path_is_point_symmetric_and_the_floor_and_bodies_follow_it(self):
        scene = build_level.build(space(ground=[[-10, 110, 12]], obstacles=[
            {"type": "star", "at": [2, 25], "height": 4, "size": [1, 3]},
            {"type": "cannon", "at": [9, 40], "aim": [-9, 1.1, 40], "ball": "ExplodingCannonBall", "period": 2,
             "lowest": 1},
            {"type": "box", "at": [0, 60], "size": [4, 1, 1]}]))
        anchors = find(scene["objects"], "CoursePath")["components"][0]["anchors"]
        self.assertEqual(len(anchors), 9)
        self.assertTrue(space_course.symmetric(anchors))
        c = space()
        # At a quarter period the path is at its widest: 6 to the right.
        self.assertAlmostEqual(space_course.path_x(c, 20), 6, places=2)
        self.assertAlmostEqual(space_course.path_x(c, 50), 0, places=2)
        floor = [o for o in find(scene["objects"], "Course")["children"] if o["name"].startswith("Ground1_")]
        self.assertEqual(len(floor), 20)
        for piece in floor:
            x, _, z = piece["transform"]["position"]
            self.assertAlmostEqual(x, space_course.path_x(c, z), delta=0.1)  # a chord of the curve
        star = find(scene["objects"], "Star1")
        self.assertAlmostEqual(star["transform"]["position"][0], 2 + space_course.path_x(c, 25), places=3)
        self.assertEqual(star["overrides"]["."]["components"]["Star"],
                         {"IsRandomSize": True, "LowestRandomSize": 1, "Size": 3})
        cannon = find(scene["objects"], "Cannon1")
        self.assertEqual(cannon["transform"]["rotation"], [0.0, -90.0, 0])
        self.assertEqual(cannon["overrides"]["."]["components"]["SpaceCannon"],
                         {"CannonBallType": "ExplodingCannonBall", "PeriodTime": 2, "IsRegularTimePeriod": False,
                          "LowestPeriodTime": 1})
        box = find(scene["objects"], "Box1")
        self.assertAlmostEqual(box["transform"]["position"][0], space_course.path_x(c, 60), places=3)

    def test_a_space_course_turns_its_camera_with_the_path_and_closes_its_space(self):
        scene = build_level.build(space(comets=20, texts=["SpaceTitle1", "SpaceHint1"]))
        base = scene["objects"][0]["overrides"]
        rig = base["CameraHolder"]["components"]
        self.assertEqual(rig["CameraFollow"], {"enabled": False})
        self.assertEqual(rig["CameraPivot"]["path"], {"ref": "Course/CoursePath", "component": "BezierPath"})
        self.assertEqual(base["CameraHolder/MainCameraOrigin"]["components"]["Skybox"],
                         {"material": "Materials/Space/Sky"})
        self.assertEqual([t["name"] for t in base["Canvas/StartingPanel"]["children"]], ["SpaceTitle1", "SpaceHint1"])
        planes = find(scene["objects"], "SpaceBoundary")["children"]
        locations = [p["overrides"]["."]["components"]["SpaceBoundary"]["Location"] for p in planes if "template" in p]
        self.assertEqual(locations, ["Right", "Left", "Top", "Bottom", "Back", "End"])
        ceiling = find(scene["objects"], "Ceiling")
        self.assertEqual(ceiling["tag"], "NonFreezingObstacle")
        self.assertGreater(ceiling["transform"]["position"][1], 12)
        end = find(scene["objects"], "EndLine")
        self.assertEqual(end["transform"]["scale"][1], 12, "up to the top of the space")
        self.assertEqual(find(scene["objects"], "Comets")["components"][0]["Rate"], 20)

    def test_shipped_scenes_are_what_the_builder_makes_of_the_courses(self):
        paths = sorted(glob.glob(os.path.join(build_level.ROOT, "tools", "levels", "courses", "*.json")))
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(course=os.path.basename(path)):
                with open(path) as f:
                    c = json.load(f)
                with open(os.path.join(build_level.ROOT, "data", "Scenes", c["name"] + ".scene.json")) as f:
                    shipped = json.load(f)
                self.assertEqual(build_level.build(c), shipped,
                                 "rebuild it: tools/levels/build_level.py " + os.path.relpath(path, build_level.ROOT))


if __name__ == "__main__":
    unittest.main()
