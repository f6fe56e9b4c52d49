#!/usr/bin/env python3
"""Holds the courses' palette: the player is yellow, whatever kills (objects tagged "Obstacle" or
"NonFreezingObstacle" in the scenes and templates) is red to orange and never near the player's
hue, the floors are cool and muted, and skill pick-ups glow green to cyan.

Usage: palette_test.py DATA_DIR
"""
import colorsys
import json
import pathlib
import sys

DEADLY_TAGS = {"Obstacle", "NonFreezingObstacle"}
PLAYER_HUE = (40, 55)
DEADLY_HUE = (-20, 32)  # degrees, red wraps through 0
PICKUP_HUE = (75, 195)
FLOOR_HUE = (180, 260)
# Deadly pieces that keep a colour of their own on purpose.
OWN_COLOUR = {
    "Materials/Portals/Frame": "a portal's frame is drawn in the portal's colour",
}


def hue_sat(rgb):
    h, s, _ = colorsys.rgb_to_hsv(*rgb[:3])
    h *= 360
    return (h - 360 if h > 180 + 90 else h), s


def materials_by_tag(data):
    found = {}

    def walk(node):
        if isinstance(node, list):
            for x in node:
                walk(x)
        elif isinstance(node, dict):
            comps = node.get("components")
            if isinstance(comps, list):
                for c in comps:
                    for m in c.get("materials") or []:
                        if isinstance(m, str):
                            found.setdefault(m, set()).add(node.get("tag", "Untagged"))
            for k, v in node.items():
                if k != "components":
                    walk(v)

    for f in sorted(data.glob("Scenes/*.scene.json")) + sorted(data.glob("Prefabs/**/*.template.json")):
        walk(json.loads(f.read_text()))
    return found


def main():
    data = pathlib.Path(sys.argv[1])
    faults = []

    def load(name):
        return json.loads((data / (name + ".material.json")).read_text())

    def check(name, rule, lo_hi, min_sat=0.0, max_sat=1.0):
        m = load(name)
        h, s = hue_sat(m["color"])
        if not (lo_hi[0] <= h <= lo_hi[1] and min_sat <= s <= max_sat):
            faults.append(f"{name}: {rule} (hue {h:.0f}, saturation {s:.2f})")
        return m

    tags = materials_by_tag(data)
    check("Materials/Level/Player", "the player is yellow", PLAYER_HUE, min_sat=0.6)
    deadly = sorted(m for m, t in tags.items() if t & DEADLY_TAGS and m not in OWN_COLOUR)
    if len(deadly) < 5:
        faults.append(f"only {len(deadly)} deadly materials found: is the tag still {sorted(DEADLY_TAGS)}?")
    for name in deadly:
        check(name, "deadly pieces are red to orange, apart from the player's yellow", DEADLY_HUE, min_sat=0.45)
    for name in sorted(m for m, t in tags.items() if "Ground" in t):
        check(name, "floors are cool and muted", FLOOR_HUE, max_sat=0.6)
    for skill in ("Jumping", "NonGravity", "Spinning", "Shooting"):
        m = check(f"Materials/Skills/Pickup{skill}", "pick-ups are green to cyan", PICKUP_HUE, min_sat=0.5)
        if max(m.get("colors", {}).get("_EmissionColor", [0, 0, 0])[:3]) < 0.3:
            faults.append(f"Materials/Skills/Pickup{skill}: pick-ups glow (emission of 0.3 or more)")
    for f in faults:
        print("FAIL", f)
    print(f"{len(deadly)} deadly materials checked; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
