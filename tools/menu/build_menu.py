#!/usr/bin/env python3
"""Builds the front end: the logo and menu scenes, the level-page templates, their animation clips,
materials and sprites.

    tools/menu/build_menu.py

writes (and overwrites)
    data/Scenes/Logo.scene.json, data/Scenes/new_welcome.scene.json, data/Scenes/TheEnd.scene.json
    data/UI/LevelSectionPage.template.json, data/UI/FinalLevelPage.template.json
    data/Animations/<clip>.anim.json for the clips below, data/Materials/Menu/*.material.json
    data/UI/Sprites/*.png

Layout: every canvas lays out on a 1920 x 1080 reference that scales with the window, matched
halfway between width and height, so a phone held upright sees a canvas about 1080 wide and 1920
tall. Everything is anchored to an edge or the centre and fits into 1000 units of width, which
keeps every page whole from 4:3 to 16:9 and on upright phones. Texts are English here (from
data/Language/PC/english.txt); the dictionary rewrites them in the player's language.

The settings pages (settings, controls, video, the hidden test page) are built by
settings_pages.py with the helpers here.

Change the look in STYLE and the sizes in the page functions; run the script; commit its output.
"""
import json
import math
import os
import struct
import sys
import zlib

import settings_pages

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")

# ---- one palette, one type scale, one spacing unit -------------------------------------------

def rgb(hex_colour, alpha=1.0):
    v = int(hex_colour.lstrip("#"), 16)
    return [round(((v >> 16) & 255) / 255, 3), round(((v >> 8) & 255) / 255, 3), round((v & 255) / 255, 3), alpha]


STYLE = {
    "backdrop": rgb("#0E1220", 0.9),      # full-page panels over the 3D scene
    "scrim": rgb("#05070D", 0.6),         # behind a question
    "panel": rgb("#1B2134", 0.97),        # a question's box
    "face": rgb("#283152"),               # ordinary button face
    "tile": rgb("#262E4A"),               # level tile face
    "primary": rgb("#F2A93B"),            # the one main action per page
    "danger": rgb("#D9534F"),             # destructive actions
    "accent": rgb("#3DD4F2"),             # progress, headings' underline, slider fill
    "text": rgb("#F4F6FB"),               # texts on dark faces
    "muted": rgb("#9AA3B8"),              # secondary texts
    "on_primary": rgb("#141826"),         # texts on the primary face
    "lock": rgb("#080B14", 0.86),         # a locked tile's cover
    "track": rgb("#0A0D18"),              # slider track
    "field": rgb("#F4F6FB"),              # key fields
    "field_text": rgb("#141826"),
}
TYPE = {"title": 112, "heading": 64, "large": 48, "button": 40, "body": 36, "small": 30, "tile": 64}
UNIT = 8
BUTTON_H = 11 * UNIT           # 88
WIDE_BUTTON = (560, BUTTON_H)
BACK_BUTTON = (360, 12 * UNIT)

REFERENCE = [1920, 1080]


def english_texts():
    texts = {}
    path = os.path.join(DATA, "Language", "PC", "english.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f.read().replace("\r", "").split("\n"):
                if not line or line in (" ", "  ") or line.startswith("#") or "|" not in line:
                    continue
                key, value = line.split("|")[:2]
                texts[key] = value
    return texts


TEXTS = english_texts()
MISSING_KEYS = []


def scene_index(name):
    with open(os.path.join(DATA, "LevelNames", "scenes.txt"), encoding="utf-8") as f:
        names = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    if name not in names:
        print("warning: %s is not in data/LevelNames/scenes.txt; the final page's button loads nothing" % name)
        return -1
    return names.index(name)


# ---- objects and components ------------------------------------------------------------------

def node(name, components=(), children=(), tag=None, active=True, transform=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot if pivot is not None else anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


def fill(inset=0):
    return rect((0, 0), (0, 0), (-2 * inset, -2 * inset), (0.5, 0.5), (1, 1))


def image(colour, sprite=None, raycast=True):
    c = {"type": "Image", "color": colour}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text_component(content, size, colour, align="MiddleCenter"):
    return {"type": "Text", "text": content, "fontSize": size, "color": colour, "alignment": align,
            "raycastTarget": False}


def label(key, size, colour, rect_component=None, align="MiddleCenter"):
    """A text object tagged for the dictionary: its name is the key."""
    if key not in TEXTS:
        MISSING_KEYS.append(key)
    return node(key, [rect_component or fill(), text_component(TEXTS.get(key, key), size, colour, align)],
                tag="NormalUIText")


def spaced(text_node, spacing=1.35):
    """A text of several lines, with air between them."""
    for c in text_node["components"]:
        if c["type"] == "Text":
            c["lineSpacing"] = spacing
    return text_node


def plain_text(name, content, size, colour, rect_component=None, align="MiddleCenter"):
    return node(name, [rect_component or fill(), text_component(content, size, colour, align)])


def call(target, method, component=None, argument=None, event_value=False):
    b = {"target": {"ref": target}, "method": method}
    if component:
        b["target"]["component"] = component
    if argument is not None:
        b["argument"] = argument
    if event_value:
        b["useEventValue"] = True
    return b


def button(name, rect_component, caption_key, calls=(), face="face", caption_colour="text", size=None,
           extra=(), children=(), active=True):
    """A button with one dictionary caption; `calls` run on click after any code listeners."""
    comps = [rect_component, image(STYLE[face]), {"type": "Button", "onClick": list(calls)}] + list(extra)
    kids = []
    if caption_key:
        kids.append(label(caption_key, size or TYPE["button"], STYLE[caption_colour]))
    return node(name, comps, kids + list(children), active=active)


def page_button(next_page):
    """A UI_individual_button to `next_page` (a scene path)."""
    return {"type": "UI_individual_button", "NextPage": {"ref": next_page, "component": "UI_individual_page"}}


def heading(key, y=-110):
    """A page's heading with the accent underline below it."""
    return [label(key, TYPE["heading"], STYLE["text"], rect((0.5, 1), (0, y), (1000, 96), (0.5, 1))),
            node("Underline", [rect((0.5, 1), (0, y - 104), (120, 6), (0.5, 1)), image(STYLE["accent"], raycast=False)])]


def anim_component(clip, clips=(), auto=True):
    c = {"type": "Animation", "clip": "Animations/" + clip, "playAutomatically": auto}
    if clips:
        c["clips"] = ["Animations/" + n for n in clips]
    return c


# ---- sprites ---------------------------------------------------------------------------------

def write_png(path, width, height, pixel, samples=4):
    """Writes an RGBA PNG; pixel(x, y) gives coverage 0..1 of white, sampled samples x samples per
    pixel."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            cover = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    cover += pixel(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
            a = int(round(255 * min(1.0, cover / samples ** 2)))
            row += bytes([255, 255, 255, a])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def sprites():
    out = os.path.join(DATA, "UI", "Sprites")

    def padlock(x, y):  # 64 x 80: a shackle over a body with a keyhole
        body = 4 <= x <= 60 and 36 <= y <= 78 and not (math.hypot(x - 32, y - 53) < 6 or (29 <= x <= 35 and 53 <= y <= 67))
        r = math.hypot(x - 32, y - 26)
        shackle = y <= 26 and 13 <= r <= 23
        legs = 26 <= y <= 37 and (9 <= x <= 19 or 45 <= x <= 55)
        return 1.0 if body or shackle or legs else 0.0

    def chevron(direction):  # 48 x 64: a thick chevron pointing left or right
        def f(x, y):
            u = 48 - x if direction > 0 else x
            d = abs(y - 32)
            return 1.0 if 10 <= u - d * 0.75 + 6 <= 26 and u <= 40 and d <= 28 else 0.0
        return f

    def flag(x, y):  # 96 x 96: a chequered finish flag on a pole
        if 14 <= x <= 20 and 8 <= y <= 90:
            return 1.0
        if 20 < x <= 86 and 10 <= y <= 56:
            cx, cy = int((x - 20) // 11), int((y - 10) // 11.5)
            return 1.0 if (cx + cy) % 2 == 0 else 0.35
        return 0.0

    write_png(os.path.join(out, "Lock.png"), 64, 80, padlock)
    write_png(os.path.join(out, "ArrowLeft.png"), 48, 64, chevron(-1))
    write_png(os.path.join(out, "ArrowRight.png"), 48, 64, chevron(1))
    write_png(os.path.join(out, "Flag.png"), 96, 96, flag)

    def caret(x, y):  # 32 x 20: a chevron pointing down
        d = abs(x - 16)
        return 1.0 if 0 <= y - (2 + 0.6 * (16 - d)) + 8 <= 7 and d <= 15 else 0.0
    write_png(os.path.join(out, "ChevronDown.png"), 32, 20, caret)

    # The game's name in blocks, as the logo builds its cube from blocks.
    cells = set()
    for i, letter in enumerate(WORDMARK):
        for row, line in enumerate(letter):
            for col, c in enumerate(line):
                if c == "X":
                    cells.add((i * 6 + col, row))

    def blocks(x, y):
        cx, cy = int(x // WORDMARK_PITCH), int(y // WORDMARK_PITCH)
        inside = x - cx * WORDMARK_PITCH < WORDMARK_PITCH - WORDMARK_GAP and y - cy * WORDMARK_PITCH < WORDMARK_PITCH - WORDMARK_GAP
        return 1.0 if inside and (cx, cy) in cells else 0.0
    write_png(os.path.join(out, "Wordmark.png"), WORDMARK_SIZE[0], WORDMARK_SIZE[1], blocks, samples=1)


# "RUNCUBE" in a 5 x 7 block font: letters five blocks wide with one block between them.
WORDMARK = [
    ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
    ["X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    ["X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"],
    [".XXXX", "X....", "X....", "X....", "X....", "X....", ".XXXX"],
    ["X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    ["XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."],
    ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
]
WORDMARK_PITCH = 20    # pixels per block, gap included
WORDMARK_GAP = 2
WORDMARK_SIZE = (len(WORDMARK) * 6 * WORDMARK_PITCH - WORDMARK_PITCH, 7 * WORDMARK_PITCH)


# ---- animation clips -------------------------------------------------------------------------

def curve(path, prop, keys, component=None):
    c = {"path": path, "property": prop, "keys": keys}
    if component:
        c["component"] = component
    return c


def clip(length, curves, events=(), wrap="Once"):
    return {"length": length, "wrapMode": wrap, "curves": curves, "events": list(events)}


def ease_keys(a, b, length, steps=6):
    """Ease-out keys from a to b (straight lines between close keys)."""
    return [[round(length * i / steps, 4), round(a + (b - a) * (1 - (1 - i / steps) ** 3), 3)] for i in range(steps + 1)]


CUBE_OPEN = 0.6
CUBE_Y = 2.2           # the menu cube's height above the floor, a little above the screen's middle


def clips():
    out = {}
    # The menu cube: it turns and flies up past the camera, and the level pages open behind it.
    rise = [[0, CUBE_Y], [CUBE_OPEN, CUBE_Y + 3.0]]
    near = [[0, 0], [CUBE_OPEN, -5.0]]
    turn = [[0, 0], [CUBE_OPEN, 180]]

    def moves(keys_of):
        return [curve("", "localPosition.y", keys_of(rise)), curve("", "localPosition.z", keys_of(near)),
                curve("", "localEulerAngles.y", keys_of(turn))]

    def reverse(keys):
        return [[round(CUBE_OPEN - t, 4), v] for t, v in reversed(keys)]

    out["LevelCubeOpen"] = clip(CUBE_OPEN, moves(lambda k: k) + [
        curve("LevelSelection", "m_IsActive", [[0, 0], [CUBE_OPEN * 0.5, 1]]),
    ], [{"time": 0, "function": "HideLinkedPage"}, {"time": 0, "function": "SetCurserVisible"},
        {"time": CUBE_OPEN, "function": "ProcessDone"}])
    out["LevelCubeOpen_reversed"] = clip(CUBE_OPEN, moves(reverse) + [
        curve("LevelSelection", "m_IsActive", [[0, 0], [CUBE_OPEN, 0]]),
    ], [{"time": CUBE_OPEN, "function": "ShowLinkedPage"}, {"time": CUBE_OPEN, "function": "ProcessDone"}])
    # The front page on the first visit of a run: the heading drops in, the buttons rise into place.
    out["FrontPageIntro"] = clip(0.9, [
        curve("Title", "anchoredPosition.y", ease_keys(120, -130, 0.7), "RectTransform"),
        curve("TaglineText", "color.a", [[0, 0], [0.4, 0], [0.9, 1]], "Text"),
        curve("Actions", "anchoredPosition.y", ease_keys(-520, 0, 0.9), "RectTransform"),
    ], [{"time": 0.9, "function": "SetCurserVisible"}])
    # The menu opens on its front page, out of the logo's black, which fades and then hides itself.
    out["MenuOpen"] = clip(0.1, [], [{"time": 0, "function": "GoToFrontPage"}])
    out["BlackFadeOut"] = clip(0.5, [curve("", "color.a", [[0, 1], [0.5, 0]], "Image")],
                               [{"time": 0.5, "function": "Unenable"}])
    # The logo scene: the video fades up from black as it starts; later the screen fades to black.
    out["LogoIntro"] = clip(0.6, [curve("LogoVideo", "color", [[0, [0, 0, 0, 1]], [0.6, [1, 1, 1, 1]]], "RawImage")],
                            [{"time": 0.1, "function": "playVideo"}])
    out["BlackFadeIn"] = clip(0.8, [curve("BlackFade", "color.a", [[0, 0], [0.8, 1]], "Image")],
                              [{"time": 0.8, "function": "GoToWelcomeScene"}])
    for name, doc in out.items():
        write_json(os.path.join(DATA, "Animations", name + ".anim.json"), doc)


# ---- level pages -----------------------------------------------------------------------------

TILE = (168, 184)
TILE_GAP = (32, 40)
COLUMNS = 5
LEVEL_SLOTS = 10       # the largest category: 10 "Normal" levels


def tile_position(n):
    col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
    rows = (LEVEL_SLOTS + COLUMNS - 1) // COLUMNS
    x = (col - (COLUMNS - 1) / 2) * (TILE[0] + TILE_GAP[0])
    y = ((rows - 1) / 2 - row) * (TILE[1] + TILE_GAP[1])
    return x, y


def grid_size():
    rows = (LEVEL_SLOTS + COLUMNS - 1) // COLUMNS
    return [COLUMNS * TILE[0] + (COLUMNS - 1) * TILE_GAP[0], rows * TILE[1] + (rows - 1) * TILE_GAP[1]]


def level_tile(n, pos, size, caption, level=0, locked=True, active=False, icon=None):
    """Button "Level<n>": the tile with its number (or icon) and the "Lock" cover over it."""
    cover = node("Lock", [fill(), image(STYLE["lock"], raycast=False)], [
        node("Padlock", [rect((0.5, 0.5), (0, 18), (48, 60)), image(STYLE["muted"], "UI/Sprites/Lock", raycast=False)])],
        active=locked)
    face = [plain_text("Number", caption, TYPE["tile"], STYLE["text"], rect((0.5, 1), (0, -24), (size[0], 88), (0.5, 1)))]
    if icon:
        face = [node("Icon", [rect((0.5, 0.5), (0, 28), (120, 120)), image(STYLE["text"], icon, raycast=False)])]
    # "Watch the proof run", in the gap under the tile; shown by WatchProofRun for courses that have one.
    watch = button("Watch", rect((0.5, 0), (0, -4), (size[0], 32), (0.5, 1)), "WatchProofRun", face="face",
                   size=18, active=False)
    return node("Level%d" % n, [rect((0.5, 0.5), pos, size), image(STYLE["tile"]), {"type": "Button"},
                                {"type": "LevelButton", "Level": level},
                                {"type": "WatchProofRun", "Watch": {"ref": "./Watch"}}],
                face + [cover, watch], active=active)


def percent_text(n, pos, size):
    """Text "Level<n>Percent": the best progress, along the foot of tile n."""
    x, y = pos
    return node("Level%dPercent" % n, [rect((0.5, 0.5), (x, y - size[1] / 2 + 34), (size[0], 52)),
                                       text_component("0%", TYPE["small"] + 4, STYLE["accent"])], active=False)


def arrow(name, sprite, x, active=True):
    return node(name, [rect((0.5, 0), (x, 72), (128, BACK_BUTTON[1]), (0.5, 0)), image(STYLE["face"]),
                       {"type": "Button"}, {"type": "UI_individual_button"}],
                [node("Arrow", [rect((0.5, 0.5), (0, 0), (36, 48)), image(STYLE["text"], sprite, raycast=False)])],
                active=active)


def back_button(x=0):
    """"Back": its first child is the caption the level pages write "BACK" into."""
    return node("Back", [rect((0.5, 0), (x, 72), BACK_BUTTON, (0.5, 0)), image(STYLE["face"]), {"type": "Button"}],
                [plain_text("BackText", TEXTS.get("BACK", "BACK"), TYPE["button"], STYLE["text"])])


def page_root(name, children, extra=()):
    return {"root": node(name, [fill(), image(STYLE["backdrop"]), {"type": "UI_individual_page"}] + list(extra), children)}


def level_section_page():
    grid = grid_size()
    tiles = [level_tile(n, tile_position(n), TILE, str(n)) for n in range(1, LEVEL_SLOTS + 1)]
    percents = [percent_text(n, tile_position(n), TILE) for n in range(1, LEVEL_SLOTS + 1)]
    return page_root("LevelSectionPage", [
        node("Levels", [rect((0.5, 1), (0, -110), (1000, 96), (0.5, 1))],
             [plain_text("Title", "Levels", TYPE["heading"], STYLE["text"])]),
        node("Underline", [rect((0.5, 1), (0, -214), (120, 6), (0.5, 1)), image(STYLE["accent"], raycast=False)]),
        node("SelectionPanel", [rect((0.5, 0.5), (0, 10), grid)], tiles),
        node("LevelPercent", [rect((0.5, 0.5), (0, 10), grid)], percents),
        arrow("LeftButton", "UI/Sprites/ArrowLeft", -300),
        arrow("RightButton", "UI/Sprites/ArrowRight", 300),
        back_button(),
    ], [{"type": "LevelPage", "page": 1}])


def final_level_page():
    size = (300, 320)
    return page_root("FinalLevelPage", [
        node("Levels", [rect((0.5, 1), (0, -110), (1000, 96), (0.5, 1))],
             [plain_text("Title", TEXTS.get("FinalLevelTitle", "Final level"), TYPE["heading"], STYLE["text"])]),
        node("Underline", [rect((0.5, 1), (0, -214), (120, 6), (0.5, 1)), image(STYLE["primary"], raycast=False)]),
        node("SelectionPanel", [rect((0.5, 0.5), (0, 10), size)],
             [level_tile(1, (0, 0), size, "", level=scene_index("FinalLevel1"), locked=False, icon="UI/Sprites/Flag")]),
        node("LevelPercent", [rect((0.5, 0.5), (0, 10), size)], [percent_text(1, (0, 0), size)]),
        arrow("LeftButton", "UI/Sprites/ArrowLeft", -300),
        arrow("RightButton", "UI/Sprites/ArrowRight", 300, active=False),
        back_button(),
    ])


# ---- the menu scene --------------------------------------------------------------------------

CANVAS = "LevelCanvas"
FRONT = CANVAS + "/FrontPage"
NEW_LEVEL = {"ref": CANVAS, "component": "NewLevel"}


def canvas_components(order=0, match=0.5):
    return [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
             "matchWidthOrHeight": match, "sortingOrder": order}, fill()]


def to_front_page():
    """A back button's calls: hand over to the front page (a UI_individual_button) and show it."""
    return dict(extra=[page_button(FRONT)], calls=[call(CANVAS, "GoToFrontPage", "NewLevel")])


def page_back():
    return button("Back", rect((0.5, 0), (0, 72), BACK_BUTTON, (0.5, 0)), "BACK", **to_front_page())


def full_page(name, children, extra=(), active=False):
    return node(name, [fill(), image(STYLE["backdrop"]), {"type": "UI_individual_page"}] + list(extra), children,
                active=active)


def language_dropdown():
    """The language list of the settings page."""
    return node("LanguageSelectDropDown", [
        rect((1, 1), (-40, -32), (300, 72), (1, 1)), image(STYLE["face"]),
        {"type": "Dropdown", "options": ["English", "中文", "日本語"], "value": 0,
         "captionText": {"ref": "./Label", "component": "Text"},
         "itemHeight": 72, "itemFontSize": TYPE["body"], "itemColor": STYLE["face"],
         "selectedItemColor": rgb("#3A4670"), "itemTextColor": STYLE["text"],
         "onValueChanged": [call("./", "OnValueChange", "LanguageSetting")]},
        {"type": "LanguageSetting"}],
        [plain_text("Label", "English", TYPE["body"], STYLE["text"]),
         node("Caret", [rect((1, 0.5), (-24, 0), (24, 15), (1, 0.5)), image(STYLE["muted"], "UI/Sprites/ChevronDown", raycast=False)])])


def front_page():
    title_size = (WORDMARK_SIZE[0] * 0.75, WORDMARK_SIZE[1] * 0.75)
    cols = 3
    w, h, gap = 320, 84, 20
    secondary = [
        ("HowToPlayButton", "HowToPlayButtonText", [page_button(CANVAS + "/HowToPlayPage")], [call(CANVAS, "HowToPlayPanel", "NewLevel")]),
        ("StatisticsButton", "StatisticsButtonText", [page_button(CANVAS + "/StatisticsPage")], []),
        ("SettingsButton", "SettingsButtonText", [page_button(CANVAS + "/SettingsPage")], []),
        ("KeysButton", "KeysButtonText", [page_button(CANVAS + "/OptionPage")], [call(CANVAS, "GoToOptionPage", "NewLevel")]),
        ("ClearHistoryButton", "ClearHistoryButtonText", [page_button(CANVAS + "/ClearHistoryWarning")],
         [call(CANVAS, "ClearingWarning", "NewLevel")]),
        ("QuitButton", "QuitButtonText", [], [call("WelcomeManager", "AskToQuit", "MenuBackKey")]),
    ]
    play_y = 2 * (h + gap) + 24
    # The main action comes first, so Tab reaches it first.
    # The intro hides the cursor until its end; leaving the page cuts it short, so every way off
    # the page shows the cursor again.
    cursor = call(FRONT, "SetCurserVisible", "CurserVisible")
    buttons = [button("PlayButton", rect((0.5, 0), (0, play_y), (WIDE_BUTTON[0], 112), (0.5, 0)), "PlayButtonText",
                      calls=[call("LevelCube", "Action", "Level_cube"), cursor], face="primary",
                      caption_colour="on_primary", size=TYPE["large"])]
    for i, (name, key, extra, calls) in enumerate(secondary):
        calls = calls + [cursor]
        col, row = i % cols, i // cols
        x = (col - (cols - 1) / 2) * (w + gap)
        y = (1 - row) * (h + gap)
        buttons.append(button(name, rect((0.5, 0), (x, y), (w, h), (0.5, 0)), key, calls=calls, extra=extra,
                              size=TYPE["body"]))
    # A rewarded video, for whoever wants to watch one: it only says thanks.
    video = button("RewardedVideoButton", rect((1, 1), (-40, -40), (340, 84), (1, 1)), "RewardedVideoButtonText",
                   calls=[cursor], extra=[{"type": "VideoAdvertisment"}], size=TYPE["small"])
    return node("FrontPage", [fill(), {"type": "UI_individual_page"},
                              anim_component("FrontPageIntro", auto=False), {"type": "CurserVisible"}], [
        node("Title", [rect((0.5, 1), (0, -130), (1000, 140), (0.5, 1))], [
            node("Wordmark", [rect((0.5, 0.5), (0, 0), title_size), image(STYLE["text"], "UI/Sprites/Wordmark", raycast=False)])]),
        label("TaglineText", TYPE["body"], STYLE["muted"], rect((0.5, 1), (0, -286), (1000, 52), (0.5, 1))),
        node("Actions", [rect((0.5, 0), (0, 0), (1000, play_y + 112 + 60), (0.5, 0))],
             [node("Buttons", [rect((0.5, 0), (0, 60), (1000, play_y + 112), (0.5, 0))], buttons)]),
        video,
    ])


def how_to_play_page():
    return full_page("HowToPlayPage", heading("HowToPlayTitle") + [
        spaced(label("HowToPlayBody", TYPE["body"], STYLE["text"], rect((0.5, 0.5), (0, 60), (1000, 420)), "MiddleCenter")),
        button("WarmUpButton", rect((0.5, 0), (-250, 216), (460, BUTTON_H), (0.5, 0)), "WarmUpButtonText",
               calls=[call(CANVAS, "GoToTimingMode", "NewLevel", argument="Practice1")]),
        button("FirstCourseButton", rect((0.5, 0), (250, 216), (460, BUTTON_H), (0.5, 0)), "FirstCourseButtonText",
               calls=[call(CANVAS, "StartNewLevel", "NewLevel")], face="primary", caption_colour="on_primary"),
        page_back(),
    ])


def statistics_page():
    rows = [("TotalDeathsLabel", "DeathNumDisplay", True), ("easydisplay", "DeathNumDisplayEasy", False),
            ("normaldisplay", "DeathNumDisplayNormal", False), ("harddisplay", "DeathNumDisplayHard", False),
            ("helldisplay", "DeathNumDisplayHell", False)]
    lines = []
    y = 210
    for key, value, total in rows:
        size = TYPE["large"] if total else TYPE["body"]
        colour = STYLE["text"] if total else STYLE["muted"]
        lines.append(node(key + "Row", [rect((0.5, 0.5), (0, y), (760, 80 if total else 64))], [
            label(key, size, colour, rect((0, 0.5), (0, 0), (540, 64), (0, 0.5)), "MiddleLeft"),
            plain_text(value, "0", size, STYLE["accent"] if total else STYLE["text"],
                       rect((1, 0.5), (0, 0), (220, 64), (1, 0.5)), "MiddleRight")]))
        if total:
            lines.append(node("Rule", [rect((0.5, 0.5), (0, y - 64), (760, 2)), image(rgb("#3A4670"), raycast=False)]))
            y -= 40
        y -= 84
    return full_page("StatisticsPage", heading("StatisticsTitle") + lines + [page_back()],
                     extra=[{"type": "StatisticsDisplay"}])


def settings_page():
    return settings_pages.settings_page(sys.modules[__name__], language_dropdown())


def key_field(name, label_key, y, on_end):
    return node(name + "Row", [rect((0.5, 0.5), (0, y), (760, 88))], [
        label(label_key, TYPE["body"], STYLE["text"], rect((0, 0.5), (0, 0), (520, 72), (0, 0.5)), "MiddleLeft"),
        node(name, [rect((1, 0.5), (0, 0), (160, 88), (1, 0.5)), image(STYLE["field"]),
                    {"type": "InputField", "characterLimit": 1,
                     "textComponent": {"ref": "./Text", "component": "Text"},
                     "onEndEdit": [call(CANVAS, on_end, "NewLevel", event_value=True)]}],
             [plain_text("Text", "", TYPE["large"], STYLE["field_text"])]),
    ])


def option_page():
    return full_page("OptionPage", heading("OptionTitle") + [
        label("OptionHint", TYPE["small"], STYLE["muted"], rect((0.5, 1), (0, -244), (1000, 52), (0.5, 1))),
        key_field("LeftKeyInputField", "LeftKeyLabel", 180, "OnLeftKeyPrefChanged"),
        key_field("RightKeyInputField", "RightKeyLabel", 70, "OnRightKeyPrefChanged"),
        key_field("SkillReleasingInputField", "SkillKeyLabel", -40, "OnSkillReleasingKeyPrefChanged"),
        button("ResetButton", rect((0.5, 0.5), (0, -170), (560, BUTTON_H)), "ResetButtonText",
               calls=[call(CANVAS, "ResetToDefault", "NewLevel")]),
        page_back(),
    ])


def question(name, title_key, body_key, confirm_name, confirm_key, confirm_calls, back_extra):
    """A question over the page below: a box with a title, a text, a red action and a way back."""
    box = node("Box", [rect((0.5, 0.5), (0, 0), (920, 440 if body_key else 280)), image(STYLE["panel"])], [
        label(title_key, TYPE["heading"] - 8, STYLE["text"], rect((0.5, 1), (0, -40), (840, 80), (0.5, 1))),
        spaced(label(body_key, TYPE["body"], STYLE["muted"], rect((0.5, 0.5), (0, 20), (840, 150)))) if body_key else
        node("Spacer", [rect((0.5, 0.5), (0, 20), (840, 10))]),
        # The way back comes first, so the keyboard's first focus is the safe answer.
        button("Back", rect((0.5, 0), (-210, 40), (380, BUTTON_H), (0.5, 0)), "CancelButtonText", **back_extra),
        button(confirm_name, rect((0.5, 0), (210, 40), (380, BUTTON_H), (0.5, 0)), confirm_key, calls=confirm_calls,
               face="danger"),
    ])
    return node(name, [fill(), image(STYLE["scrim"]), {"type": "UI_individual_page"}], [box], active=False)


def menu_canvas():
    clear = question("ClearHistoryWarning", "ClearHistoryTitle", "ClearHistoryBody", "ClearButton", "ClearButtonText",
                     [call(CANVAS, "ClearHistory", "NewLevel")], to_front_page())
    quit_box = question("QuitConfirm", "QuitTitle", None, "QuitConfirmButton", "QuitConfirmText",
                        [call(CANVAS, "QuitApplication", "NewLevel")],
                        dict(extra=[page_button(FRONT)]))
    fade = node("Fade", [fill(), image([0, 0, 0, 1], raycast=False), anim_component("BlackFadeOut"),
                         {"type": "UnenableImage"}])
    return node(CANVAS, canvas_components(0) + [
        {"type": "NewLevel",
         "FrontPage": {"ref": FRONT}, "LevelSelection": {"ref": "LevelCube/LevelSelection"},
         "OptionPage": {"ref": CANVAS + "/OptionPage"}, "HowToPlayPage": {"ref": CANVAS + "/HowToPlayPage"},
         "LeftKeyInputField": {"ref": CANVAS + "/OptionPage/LeftKeyInputFieldRow/LeftKeyInputField", "component": "InputField"},
         "RightKeyInputField": {"ref": CANVAS + "/OptionPage/RightKeyInputFieldRow/RightKeyInputField", "component": "InputField"},
         "SkillReleasingInputField": {"ref": CANVAS + "/OptionPage/SkillReleasingInputFieldRow/SkillReleasingInputField",
                                      "component": "InputField"},
         "ClearHistoryWarning": {"ref": CANVAS + "/ClearHistoryWarning"},
         "Model": {"ref": "Model"},
         "FirstDisplayed": {"ref": FRONT, "component": "UI_individual_page"}},
        anim_component("MenuOpen")],
        [front_page(), how_to_play_page(), statistics_page(), settings_page(),
         settings_pages.controls_page(sys.modules[__name__]), settings_pages.video_page(sys.modules[__name__]),
         settings_pages.cheating_page(sys.modules[__name__]), option_page(), clear, quit_box, fade],
        tag="ChangableUI")


def material(name, shader, colour, extra=None):
    doc = {"shader": shader, "color": colour}
    doc.update(extra or {})
    write_json(os.path.join(DATA, "Materials", "Menu", name + ".material.json"), doc)
    return "Materials/Menu/" + name


def box(name, pos, size, mat, rotation=None, collider=False, components=(), children=()):
    t = {"position": list(pos), "scale": list(size)}
    if rotation:
        t["rotation"] = list(rotation)
    comps = [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [mat]}]
    if collider:
        comps.append({"type": "BoxCollider"})
    return node(name, comps + list(components), children, transform=t)


def model():
    """The front page's model: a stretch of course beyond the cube, with a few obstacles on it."""
    track = material("Track", "Floor", rgb("#34406A"), {"colors": {"_LineColor": rgb("#46558A")}, "floats": {"_CellSize": 1}})
    obstacle = material("Obstacle", "Standard", rgb("#E0584F"))
    finish = material("Finish", "Transparent", rgb("#F2A93B", 0.55))
    parts = [box("Track", (0, -0.25, 14), (6, 0.5, 56), track)]
    for i, (x, z, h) in enumerate([(-1.6, 8, 1.0), (1.5, 13, 1.8), (-0.4, 19, 1.2), (1.9, 25, 2.4), (-1.9, 31, 1.6)]):
        parts.append(box("Obstacle%d" % (i + 1), (x, h / 2, z), (1.2, h, 1.2), obstacle))
    parts.append(box("Finish", (0, 1.0, 38), (6.4, 2.0, 0.4), finish))
    return node("Model", [], parts)


def menu_scene():
    floor = material("Floor", "Floor", rgb("#161B2E"), {"colors": {"_LineColor": rgb("#232B48")}, "floats": {"_CellSize": 2}})
    cube = material("LevelCube", "Standard", rgb("#F7C23A"), {"colors": {"_EmissionColor": rgb("#2A1E05")}})
    level_selection = node("LevelSelection", canvas_components(10), active=False)
    objects = [
        node("WelcomeManager", [
            {"type": "ReadSceneNames"},
            {"type": "DeviceManager", "ForceDebugMode": True},
            {"type": "AudioManager", "VolumePage": {"ref": CANVAS + "/SettingsPage"}},
            {"type": "LanguageManagement"},
            # Phones: the banner at the bottom of the front page.
            {"type": "AdvertiseManager"},
            settings_pages.cheating_component(sys.modules[__name__]),
            {"type": "MenuBackKey", "FrontPage": {"ref": FRONT, "component": "UI_individual_page"},
             "QuitConfirm": {"ref": CANVAS + "/QuitConfirm", "component": "UI_individual_page"}}]),
        node("Main Camera", [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 120,
                              "clearFlags": "SolidColor", "backgroundColor": rgb("#0E1220")},
                             {"type": "InputManager"}], tag="MainCamera",
             transform={"position": [0, 3.0, -9.0], "rotation": [9, 0, 0]}),
        node("Directional Light", [{"type": "Light", "intensity": 1.1, "shadows": "Soft", "shadowStrength": 0.6}],
             transform={"rotation": [48, -35, 0]}),
        box("Floor", (0, -0.6, 20), (80, 0.2, 90), floor),
        model(),
    ] + settings_pages.cheat_cubes(sys.modules[__name__]) + [
        node("LevelCube", [
            {"type": "BoxCollider", "size": [1.3, 1.3, 1.3]},
            anim_component("LevelCubeOpen", ["LevelCubeOpen_reversed"], auto=False),
            {"type": "Level_cube"},
            {"type": "LinkedPage", "page": {"ref": FRONT}},
            {"type": "CurserVisible"}],
            [node("Body", [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [cube]}],
                  transform={"scale": [1.2, 1.2, 1.2], "rotation": [0, 30, 0]}),
             level_selection],
            transform={"position": [0, CUBE_Y, 0]}),
        menu_canvas(),
    ]
    return {"objects": objects}


def logo_scene():
    dark = rgb("#0F0F19")  # the logo video's own background
    canvas = node("LogoCanvas", canvas_components(0, match=0) + [
        {"type": "LogoDisplay", "BlackFadeInDelay": 3.4},
        anim_component("BlackFadeIn", auto=False),
        anim_component("LogoIntro")], [
        node("Background", [fill(), image(dark, raycast=False)]),
        node("LogoVideo", [rect((0.5, 0.5), (0, 0), (1600, 900)), {"type": "RawImage", "color": [0, 0, 0, 1],
                                                                    "raycastTarget": False},
                           {"type": "VideoPlayer", "url": "Video/Logo", "playOnAwake": False,
                            "targetGraphic": {"ref": "./", "component": "RawImage"}}]),
        node("BlackFade", [fill(), image([0, 0, 0, 0], raycast=False)]),
    ])
    camera = node("Main Camera", [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": dark}], tag="MainCamera")
    return {"objects": [camera, canvas]}


def resolve_refs(obj, path):
    """Turns references written relative to their object ({"ref": "./Fill"}, "./.." for the parent)
    into the loader's paths."""
    def fix(value):
        if isinstance(value, dict):
            if isinstance(value.get("ref"), str) and value["ref"].startswith("./"):
                parts = [p for p in path.split("/") if p]
                for step in value["ref"][2:].split("/"):
                    if step == "..":
                        parts.pop()
                    elif step:
                        parts.append(step)
                value["ref"] = "/".join(parts) if parts else "."
            for v in value.values():
                fix(v)
        elif isinstance(value, list):
            for v in value:
                fix(v)
    fix(obj.get("components", []))
    for child in obj.get("children", []):
        resolve_refs(child, (path + "/" if path else "") + child["name"])


def ending_scene():
    """The closing scene after the final level: the cube on a podium, a word of thanks, and after a
    click or a key the way back to the menu."""
    podium = material("Podium", "Standard", rgb("#283152"))
    cube = "Materials/Menu/LevelCube"
    canvas = node("Canvas", canvas_components(0) + [
        {"type": "EndOfLevel", "ExitButton": {"ref": "./ExitButton"}}], [
        label("EndingTitle", TYPE["title"] - 16, STYLE["primary"], rect((0.5, 1), (0, -120), (1000, 120), (0.5, 1))),
        spaced(label("EndingBody", TYPE["body"] + 4, STYLE["text"], rect((0.5, 1), (0, -260), (1000, 120), (0.5, 1)))),
        label("EndingHint", TYPE["small"], STYLE["muted"], rect((0.5, 0), (0, 220), (1000, 48), (0.5, 0))),
        button("ExitButton", rect((0.5, 0), (0, 80), (WIDE_BUTTON[0], BUTTON_H + 8), (0.5, 0)), "EndingExitText",
               calls=[call("Canvas", "GoToHome", "EndOfLevel")], face="primary", caption_colour="on_primary",
               size=TYPE["large"] - 8),
    ])
    return {"objects": [
        node("EndingManager", [{"type": "DeviceManager", "ForceDebugMode": True}, {"type": "AudioManager"},
                               {"type": "LanguageManagement"}]),
        node("Main Camera", [{"type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor",
                              "backgroundColor": rgb("#0E1220")}], tag="MainCamera",
             transform={"position": [0, 2.4, -10], "rotation": [8, 0, 0]}),
        node("Directional Light", [{"type": "Light", "intensity": 1.1, "shadows": "Soft", "shadowStrength": 0.6}],
             transform={"rotation": [48, -35, 0]}),
        box("Floor", (0, -0.6, 20), (80, 0.2, 90), "Materials/Menu/Floor"),
        box("Podium", (0, -0.1, 0), (2.2, 0.8, 2.2), podium),
        box("Cube", (0, 0.9, 0), (1.2, 1.2, 1.2), cube, rotation=(0, 30, 0)),
        canvas,
    ]}


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("built", os.path.relpath(path, ROOT))


SELECTABLES = ("Button", "Dropdown", "Slider", "InputField", "Toggle")


def focus_rings(obj):
    """Every widget the keyboard can focus draws its focus ring in the accent colour."""
    for c in obj.get("components", []):
        if c["type"] in SELECTABLES:
            c.setdefault("highlightedColor", STYLE["accent"])
    for child in obj.get("children", []):
        focus_rings(child)


def template(doc):
    resolve_refs(doc["root"], "")
    focus_rings(doc["root"])
    return doc


def scene(doc):
    for o in doc["objects"]:
        resolve_refs(o, o["name"])
        focus_rings(o)
    return doc


def main():
    sprites()
    clips()
    write_json(os.path.join(DATA, "UI", "LevelSectionPage.template.json"), template(level_section_page()))
    write_json(os.path.join(DATA, "UI", "FinalLevelPage.template.json"), template(final_level_page()))
    write_json(os.path.join(DATA, "Scenes", "new_welcome.scene.json"), scene(menu_scene()))
    write_json(os.path.join(DATA, "Scenes", "Logo.scene.json"), scene(logo_scene()))
    write_json(os.path.join(DATA, "Scenes", "TheEnd.scene.json"), scene(ending_scene()))
    if MISSING_KEYS:
        print("warning: no English text for", ", ".join(sorted(set(MISSING_KEYS))))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        sys.exit(__doc__)
    main()
