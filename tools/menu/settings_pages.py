"""The settings pages of the menu scene, built with the helpers of build_menu.py (passed in as `m`):

    SettingsPage   difficulty, steering sensitivity, the three volumes, the language list, the
                   tutorial switch; buttons to the two pages below and the hidden test page's
                   button
    ControlsPage   the key bindings on a desktop, touch or gyroscope steering on a phone
    VideoPage      fullscreen, vertical sync, render quality, reduce motion, the ghost and death
                   marks
    CheatingSettings/CheatingPage   the hidden test page (immortal, all levels, gyroscope mode)
    CheatCube0, CheatCube1          the hidden objects tapped in order on a phone

Every row is a label on the left and its control on the right, in one column 1000 units wide, so a
page fits from 4:3 to 16:9 and on upright phones.
"""

ROW_W = 1000
ROW_H = 84
LABEL_W = 460
CONTROL_W = 500

# The hidden test page's phrase: a setting of this scene only (the code knows none).
ACTIVATION_CODE = "marble glow rides far ahead"
# Taps on the hidden objects that open the test page on a phone, in order.
CHEAT_CUBES = 2


def settings_path(m, *parts):
    return "/".join((m.CANVAS,) + parts)


def row(m, name, y, label_key, control, extra=(), children=()):
    """A row centred at height `y` (from the middle of the page): its label, then its control."""
    return m.node(name, [m.rect((0.5, 0.5), (0, y), (ROW_W, ROW_H))] + list(extra), [
        m.label(label_key, m.TYPE["body"], m.STYLE["text"], m.rect((0, 0.5), (0, 0), (LABEL_W, ROW_H), (0, 0.5)),
                "MiddleLeft"),
        control] + list(children))


def slider(m, name, lo, hi, whole, value, calls=(), extra=(), width=CONTROL_W - 140):
    at = (value - lo) / (hi - lo) if hi > lo else 0
    return m.node(name, [
        m.rect((1, 0.5), (-140, 0), (width, 20), (1, 0.5)), m.image(m.STYLE["track"]),
        {"type": "Slider", "minValue": lo, "maxValue": hi, "wholeNumbers": whole, "value": value,
         "fillRect": {"ref": "./Fill", "component": "RectTransform"},
         "handleRect": {"ref": "./HandleArea/Handle", "component": "RectTransform"},
         "onValueChanged": list(calls)}] + list(extra), [
        m.node("Fill", [m.rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (at, 1)), m.image(m.STYLE["accent"], raycast=False)]),
        m.node("HandleArea", [m.fill()], [
            m.node("Handle", [m.rect((at, 0), (0, 0), (40, 40), (0.5, 0.5), (at, 1)),
                              m.image(m.STYLE["text"], raycast=False)])])])


def value_text(m, name, content):
    """The figure at the right end of a slider row."""
    return m.plain_text(name, content, m.TYPE["body"], m.STYLE["text"], m.rect((1, 0.5), (0, 0), (120, ROW_H), (1, 0.5)),
                        "MiddleRight")


def toggle(m, name, on=False, children=(), calls=()):
    """A switch; most settings wire their switches themselves, others bind `calls`."""
    component = {"type": "Toggle", "isOn": on, "graphic": {"ref": "./Check", "component": "Image"}}
    if calls:
        component["onValueChanged"] = list(calls)
    return m.node(name, [
        m.rect((1, 0.5), (0, 0), (64, 64), (1, 0.5)), m.image(m.STYLE["face"]), component], [
        m.node("Check", [m.rect((0.5, 0.5), (0, 0), (36, 36)), m.image(m.STYLE["accent"], raycast=False)], active=on)]
        + list(children))


def back_to_settings(m):
    return m.button("Back", m.rect((0.5, 0), (0, 72), m.BACK_BUTTON, (0.5, 0)), "BACK",
                    extra=[m.page_button(settings_path(m, "SettingsPage"))])


def difficulty_row(m, y):
    """The difficulty slider of Difficulty_Setting, which finds its slider and text by name."""
    text = value_text(m, "DifficultyText", m.TEXTS.get("normaldisplay", "Normal"))
    bar = slider(m, "DifficultySlider", 0, 3, True, 1, calls=[m.call("./..", "UpdateDifficulty", "Difficulty_Setting")])
    return row(m, "DifficultySetting", y, "DifficultyLabel", bar, extra=[{"type": "Difficulty_Setting"}], children=[text])


def sensitivity_row(m, y):
    percent = value_text(m, "SensitivityPercent", "29.2%")
    bar = slider(m, "SensitivitySlider", 0, 2.4, False, 0.7)
    return row(m, "SensitivitySetting", y, "SensitivityLabel", bar,
               extra=[{"type": "SensitivitySetting", "PercentageText": {"ref": "./SensitivityPercent", "component": "Text"}}],
               children=[percent])


def volume_row(m, y, kind, label_key):
    bar = slider(m, kind + "Slider", 0, 10, True, 7, extra=[{"type": "VolumeSlider", "SliderType": kind}])
    return row(m, kind + "Row", y, label_key, bar)


def language_row(m, y, dropdown):
    """The language list moved here from the front page, placed as a row's control."""
    dropdown["components"][0] = m.rect((1, 0.5), (0, 0), (CONTROL_W - 140, 64), (1, 0.5))
    return row(m, "LanguageRow", y, "LanguageLabel", dropdown)


def tutorial_row(m, y):
    """The switch of every level's tutorials; its setting finds the toggle by the child's name."""
    switch = toggle(m, "TutorialToggle-new", True, calls=[m.call("./..", "SetConfig", "SetGlobalTutorialConfig")])
    # In line with the sliders' ends above, so down from it reaches the page buttons below.
    switch["components"][0] = m.rect((1, 0.5), (-140, 0), (64, 64), (1, 0.5))
    return row(m, "TutorialRow", y, "TutorialLabel", switch, extra=[{"type": "SetGlobalTutorialConfig"}])


def page_buttons(m, y):
    """The ways on to the other settings pages, and the test page's button, hidden till unlocked."""
    w, gap = 320, 30
    buttons = [m.button(name, m.rect((0.5, 0.5), (x, 0), (w, m.BUTTON_H)), key, size=m.TYPE["body"],
                        extra=[m.page_button(settings_path(m, page))])
               for name, key, page, x in [("ControlsButton", "ControlsButtonText", "ControlsPage", -(w + gap) / 2),
                                          ("VideoButton", "VideoButtonText", "VideoPage", (w + gap) / 2)]]
    buttons.append(m.button("CheatingButton", m.rect((1, 0.5), (0, 0), (200, m.BUTTON_H), (0, 0.5)),
                            "CheatingButtonText", size=m.TYPE["small"], active=False,
                            extra=[m.page_button(settings_path(m, "CheatingSettings", "CheatingPage"))]))
    return m.node("PageButtons", [m.rect((0.5, 0.5), (0, y), (ROW_W - 260, m.BUTTON_H))], buttons)


def settings_page(m, dropdown):
    top, step = 300, 84
    rows = [difficulty_row(m, top), sensitivity_row(m, top - step),
            volume_row(m, top - 2 * step, "GeneralVolume", "GeneralVolumeLabel"),
            volume_row(m, top - 3 * step, "BackgroundVolume", "BackgroundVolumeLabel"),
            volume_row(m, top - 4 * step, "EffectVolume", "EffectVolumeLabel"),
            language_row(m, top - 5 * step, dropdown), tutorial_row(m, top - 6 * step),
            page_buttons(m, top - 7 * step - 12)]
    return m.full_page("SettingsPage", m.heading("SettingsTitle", y=-60) + rows + [m.page_back()])


def key_row(m, action, y):
    """One action of the key page: its name, the letter bound to it, the toggle that waits for one."""
    letter = m.plain_text(action + "KeyText", "", m.TYPE["large"], m.STYLE["accent"],
                          m.rect((1, 0.5), (-100, 0), (120, ROW_H), (1, 0.5)), "MiddleCenter")
    return row(m, action + "KeyRow", y, "Bind%sLabel" % action, toggle(m, action + "KeyToggle"), children=[letter])


def controls_page(m):
    keys = m.node("ControlSetting", [m.rect((0.5, 0.5), (0, 0), (ROW_W, 700)), {"type": "ControlKeySetting"}], [
        m.label("KeyBindingHint", m.TYPE["small"], m.STYLE["muted"], m.rect((0.5, 1), (0, 0), (ROW_W, 56), (0.5, 1)))]
        + [key_row(m, action, 200 - i * 100) for i, action in enumerate(["Left", "Right", "Skill", "Fly"])] + [
        m.button("KeyResetButton", m.rect((0.5, 0.5), (0, -230), (460, m.BUTTON_H)), "KeyResetButtonText",
                 calls=[m.call("./..", "ResetToDefault", "ControlKeySetting")])])
    # The setting finds its toggles as children of its own object and wires them itself.
    gyro = toggle(m, "UseGyroToggle", True, children=[
        m.plain_text("GyroscopeErrorText", " ", m.TYPE["small"], m.STYLE["danger"],
                     m.rect((1, 1), (0, -72), (ROW_W, 56), (1, 1)), "MiddleRight")])
    gyro["components"][0] = m.rect((1, 0.5), (0, 120), (64, 64), (1, 0.5))
    touch = toggle(m, "UseTouchToggle", False)
    touch["components"][0] = m.rect((1, 0.5), (0, -60), (64, 64), (1, 0.5))
    phone = m.node("PhoneControlSetting", [m.rect((0.5, 0.5), (0, 0), (ROW_W, 500)), {"type": "PhoneControlModeSetting"}], [
        m.label("UseGyroLabel", m.TYPE["body"], m.STYLE["text"], m.rect((0, 0.5), (0, 120), (LABEL_W, ROW_H), (0, 0.5)),
                "MiddleLeft"),
        m.label("UseTouchLabel", m.TYPE["body"], m.STYLE["text"], m.rect((0, 0.5), (0, -60), (LABEL_W, ROW_H), (0, 0.5)),
                "MiddleLeft"),
        gyro, touch])
    # Both panels are shown in the scene, so a language change reaches the texts of both; the
    # setting hides the one the device does not use.
    section = m.node("ControlSection", [m.fill(), {"type": "DeviceControlSetting"}], [keys, phone])
    return m.full_page("ControlsPage", m.heading("ControlsTitle", y=-60) + [section, back_to_settings(m)])


def video_page(m):
    switches = [("FullscreenToggle", "FullscreenLabel", False), ("VSyncToggle", "VSyncLabel", True),
                ("HighQualityToggle", "HighQualityLabel", True), ("ReduceMotionToggle", "ReduceMotionLabel", False),
                ("GhostToggle", "GhostLabel", True)]
    rows = [row(m, name.replace("Toggle", "Row"), 200 - i * 100, key, toggle(m, name, on))
            for i, (name, key, on) in enumerate(switches)]
    return m.full_page("VideoPage", m.heading("VideoTitle", y=-60) + rows + [back_to_settings(m)],
                       extra=[{"type": "VideoSettings"}])


def cheating_page(m):
    # On a desktop the setting hides the gyroscope slider; its label goes with it.
    gyro_mode = slider(m, "GyroModeSlider", 0, 3, True, 1)
    gyro_mode["children"].append(m.label("GyroModeLabel", m.TYPE["body"], m.STYLE["text"],
                                         m.rect((0, 0.5), (-(ROW_W - CONTROL_W), 0), (LABEL_W, ROW_H), (0, 0.5)), "MiddleLeft"))
    page = m.full_page("CheatingPage", m.heading("TestPageTitle", y=-60) + [
        row(m, "ImmortalRow", 200, "ImmortalLabel", toggle(m, "ImToggle")),
        row(m, "UnlockAllRow", 100, "UnlockAllLabel", toggle(m, "UnLockToggle")),
        m.node("GyroModeRow", [m.rect((0.5, 0.5), (0, 0), (ROW_W, ROW_H))], [gyro_mode]),
        # Asks the Android activity for a toast through the Java bridge (a desktop logs the call).
        m.button("ToastTestButton", m.rect((0.5, 0.5), (0, -110), (m.WIDE_BUTTON[0], m.BUTTON_H)), "ToastTestButtonText",
                 calls=[m.call("./", "OnClickButton1", "AndroidJavaClassTest")],
                 extra=[{"type": "AndroidJavaClassTest"}], size=m.TYPE["body"]),
        back_to_settings(m)])
    return m.node("CheatingSettings", [m.fill()], [page])


def cheating_component(m):
    """The hidden test page's keeper, on the menu's hub."""
    return {"type": "CheatingSettings", "CheatingButton": {"ref": settings_path(m, "SettingsPage", "PageButtons", "CheatingButton")},
            "ActivationCode": ACTIVATION_CODE, "MaxCheatCubeTriggered": CHEAT_CUBES}


def cheat_cubes(m):
    """Hidden objects of the 3D menu, tapped in order (0, then 1) on a phone: two small colliders
    without a mesh, beside the track's far end."""
    cubes = []
    for i, (x, z) in enumerate([(-3.6, 30), (3.6, 34)][:CHEAT_CUBES]):
        cubes.append(m.node("CheatCube%d" % i, [{"type": "BoxCollider", "size": [1.2, 1.2, 1.2]},
                                                {"type": "PhoneCheatTrigger", "CheatID": i}],
                            transform={"position": [x, 0.6, z]}))
    return cubes
