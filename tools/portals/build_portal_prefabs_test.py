#!/usr/bin/env python3
"""The shipped portal templates and looks are what the generator makes now: above all the segment
kit, which copies the level base's player and camera rig and must follow their changes."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_portal_prefabs  # noqa: E402


class Shipped(unittest.TestCase):
    def test_shipped_files_are_what_the_generator_writes(self):
        for path, doc in build_portal_prefabs.documents().items():
            with self.subTest(path=os.path.relpath(path, build_portal_prefabs.ROOT)):
                with open(path) as f:
                    self.assertEqual(f.read(), build_portal_prefabs.text(doc),
                                     "run tools/portals/build_portal_prefabs.py again")

    def test_the_kit_leaves_out_only_references_outside_the_segment(self):
        base = {c["name"]: c for c in build_portal_prefabs.level_base()["children"]}
        kit = {c["name"]: c for c in build_portal_prefabs.segment(build_portal_prefabs.level_base())["children"]}
        self.assertEqual(kit["END"]["transform"]["position"][1], 18)
        music = [c for c in kit["Player"]["components"] if c["type"] == "PlayerCollision"][0]
        self.assertNotIn("music", music, "the game manager's source lies outside the segment")
        self.assertEqual(music["playerMovement"]["ref"], "Player")
        self.assertEqual(kit["CameraHolder"], base["CameraHolder"])


if __name__ == "__main__":
    unittest.main()
