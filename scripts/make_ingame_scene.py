"""The level scene "ingame": camera rig, light, the level rules, the HUD with its pause, win, fail
and save-me panels, the count-down and the on-screen controls of the three schemes.
Written by make_level_data.py."""

UI = "UI/Level/"


def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), scale=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if scale is not None:
        r["localScale"] = [scale, scale, 1]
    return r


def el(name, r, comps=None, children=None, oid=None, active=True):
    o = {"name": name, "transform": r}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def text(s, size, colour="#ffffff", align="MiddleCenter", style=None):
    t = {"type": "Text", "text": s, "fontSize": size, "color": colour, "alignment": align, "raycastTarget": False}
    if style:
        t["fontStyle"] = style
    return t


def image(sprite="UI/White", colour="#ffffff", raycast=False, **kw):
    d = {"type": "Image", "sprite": {"$res": sprite}, "color": colour, "raycastTarget": raycast}
    d.update(kw)
    return d


def call(target, method, component=None, arg=None):
    c = {"target": {"$ref": target}, "method": method}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def scale_tween(name, time=0.35, ease="OutBack", start=0.0, loops=1, extra=None):
    t = {"type": "UITween", "tweenName": name, "tweenType": "uiScale", "showTime": time, "hideTime": 0.25,
         "showEase": ease, "hideEase": "InQuad", "ignoreTimeScale": True, "showLoopTime": loops,
         "showStartScale": [start, start, 1], "showTargetScale": [1, 1, 1], "hideScale": [0, 0, 1]}
    if extra:
        t.update(extra)
    return t


def label_button(name, label, r, calls, colour, oid=None, size=30, extra=None):
    comps = [image(UI + "Rounded", colour, True, imageType="Sliced"), {"type": "Button", "onClick": calls}]
    if extra:
        comps += extra
    return el(name, r, comps, [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text(label, size, "#ffffff", style="Bold")])],
              oid=oid)


def panel_card(title, colour, children, name, oid, tween, size=(640, 470)):
    return el(name, rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", "#10183080", True)], [
        el("Card", rt(size=size), [image(UI + "Rounded", "#fdfdfd", True, imageType="Sliced"),
                                         scale_tween(tween)], [
            el("Header", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -18), size=(600, 80)),
               [image(UI + "Rounded", colour, imageType="Sliced")],
               [el("Title", rt((0, 0), (1, 1), size=(0, 0)), [text(title, 44, "#ffffff", style="Bold")])]),
        ] + children)], oid=oid, active=False)


def hud():
    top = []
    # pause, clock, coins
    top.append(el("PauseButton", rt((0, 1), pivot=(0, 1), pos=(24, -20), size=(72, 72)),
                  [image(UI + "Round", "#2b3a67", True), {"type": "Button", "onClick": [call("rules", "ShowPause", "CarParkGameRule")]}],
                  [el("Icon", rt(size=(44, 44)), [image(UI + "Pause", "#ffffff")])], oid="pauseButton"))
    top.append(el("TimePlate", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -18), size=(300, 64)),
                  [image(UI + "Rounded", "#2b3a67d0", imageType="Sliced")],
                  [el("Time", rt((0, 0), (1, 1), size=(0, 0)), [text("Time: 00:00", 34, "#ffffff", style="Bold")], oid="timeText")]))
    top.append(el("CoinPlate", rt((1, 1), pivot=(1, 1), pos=(-24, -18), size=(210, 64)),
                  [image(UI + "Rounded", "#2b3a67d0", imageType="Sliced")], [
                      el("Coin", rt((0, 0.5), pivot=(0, 0.5), pos=(8, 0), size=(52, 52)),
                         [image(UI + "Coin"), scale_tween("AddScoreAnimation", 0.18, "OutQuad", 1.0, -1,
                                                          {"showTargetScale": [1.25, 1.25, 1], "showLoopType": "Yoyo"})]),
                      el("Coins", rt((0, 0), (1, 1), pivot=(0, 0.5), pos=(30, 0), size=(-70, 0)),
                         [text("0", 36, "#ffd94a", "MiddleCenter", "Bold"),
                          {"type": "TextChangeAnimation", "changeTime": 0.4, "ignoreTimeScale": True}], oid="goodText"),
                  ]))
    # gauges: fuel, nitro, health
    def bar(name, label, y, colour, oid, extra=None):
        return el(name, rt((0, 1), pivot=(0, 1), pos=(24, y), size=(260, 30)), [image(UI + "Rounded", "#2b3a67c0", imageType="Sliced")], [
            el("Label", rt((0, 0), (0, 1), pivot=(0, 0.5), pos=(10, 0), size=(80, 0)), [text(label, 18, "#ffffff", "MiddleLeft", "Bold")]),
            el("Fill", rt((0, 0.5), pivot=(0, 0.5), pos=(90, 0), size=(160, 16)),
               [image("UI/White", colour, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=1)] + (extra or []),
               oid=oid),
        ])
    top.append(bar("Fuel", "FUEL", -104, "#ffb020", "gasBar"))
    top.append(bar("Health", "HP", -140, "#ff5a4e", "hpBar"))
    top.append(el("Nitro", rt((0, 1), pivot=(0, 1), pos=(24, -176), size=(260, 30)),
                  [image(UI + "Rounded", "#2b3a67c0", imageType="Sliced")], [
                      el("Label", rt((0, 0), (0, 1), pivot=(0, 0.5), pos=(10, 0), size=(80, 0)), [text("NITRO", 18, "#ffffff", "MiddleLeft", "Bold")]),
                      el("Target", rt((0, 0.5), pivot=(0, 0.5), pos=(90, 0), size=(160, 16)),
                         [image("UI/White", "#8fc4ff70", imageType="Filled", fillMethod="Horizontal", fillAmount=0)], oid="nosTarget"),
                      el("Shown", rt((0, 0.5), pivot=(0, 0.5), pos=(90, 0), size=(160, 16)),
                         [image("UI/White", "#3d8bff", imageType="Filled", fillMethod="Horizontal", fillAmount=0)], oid="nosShown"),
                  ], oid="nos"))
    # stunt score and cups
    cups = []
    for i in range(3):
        cups.append(el("Cup%d" % (i + 1), rt((0, 0.5), pivot=(0.5, 0.5), pos=(28 + 46 * i, -4), size=(40, 40)),
                       [image(UI + "Cup", "#ffc83d"), scale_tween("Cup%d" % (i + 1), 0.45)]))
        cups.append(el("CupSlot%d" % (i + 1), rt((0, 0.5), pivot=(0.5, 0.5), pos=(28 + 46 * i, -4), size=(40, 40)),
                       [image(UI + "Cup", "#ffffff40")]))
    top.append(el("Stunts", rt((1, 1), pivot=(1, 1), pos=(-24, -94), size=(210, 96)), [image(UI + "Rounded", "#2b3a67a0", imageType="Sliced")], [
        el("ScoreLabel", rt((0, 1), pivot=(0, 1), pos=(12, -6), size=(120, 24)), [text("STUNTS", 16, "#c9d6ff", "MiddleLeft", "Bold")]),
        el("Score", rt((1, 1), pivot=(1, 1), pos=(-12, -4), size=(90, 28)), [text("0", 22, "#ffffff", "MiddleRight", "Bold")], oid="scoreText"),
        el("Target", rt((1, 1), pivot=(1, 1), pos=(-12, -30), size=(120, 20)), [text("100", 14, "#c9d6ff", "MiddleRight")], oid="targetText"),
        el("Combo", rt((0, 1), pivot=(0, 1), pos=(12, -30), size=(80, 20)), [text("0", 14, "#c9d6ff", "MiddleLeft")], oid="comboText"),
        el("Cups", rt((0, 0), (1, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(0, 0)), children=cups[1::2] + cups[0::2]),
    ]))
    info = el("Info", rt((0.5, 0.62), size=(900, 80), scale=0), [text("", 44, "#ffffff", style="Bold"),
                                                                 {"type": "Shadow", "effectColor": "#00000080", "effectDistance": [3, -3]},
                                                                 scale_tween("ShowInfo", 0.4)], oid="infoText")
    # The course's goal under the digits: it comes and goes with them, and the rules hide it (and
    # show it only for a course that states one).
    goal = el("Goal", rt((0.5, 0), pivot=(0.5, 1), pos=(0, -6), size=(900, 60)), [
        text("", 40, "#ffffff", style="Bold"), {"type": "Outline", "effectColor": "#2b3a67", "effectDistance": [2, -2]},
        {"type": "Shadow", "effectColor": "#2b3a67a0", "effectDistance": [3, -4]}], oid="goalText", active=False)
    count = el("CountDown", rt((0.5, 0.55), size=(300, 240), scale=0), [
        text("3", 200, "#ffffff", style="Bold"), {"type": "Shadow", "effectColor": "#2b3a67", "effectDistance": [6, -6]},
        scale_tween("StartAnim", 0.35)], [goal], oid="timeCount")
    return top + [info, count]


def pedal_button(name, axis, value, r, icon, colour, extra_events=None):
    comp = {"type": "AxisTouchButton", "axisName": axis, "axisValue": value}
    if extra_events:
        comp.update(extra_events)
    return el(name, r, [image(UI + "Round", colour, True), comp],
              [el("Icon", rt(size=(r["sizeDelta"][0] * 0.6, r["sizeDelta"][1] * 0.6)), [image(UI + icon, "#ffffff")])])


def controls():
    lean = lambda: [
        pedal_button("LeanBack", "Horizontal", -1, rt((0, 0), pivot=(0, 0), pos=(30, 30), size=(130, 130)), "ArrowLeft", "#2b3a67b0"),
        pedal_button("LeanForward", "Horizontal", 1, rt((0, 0), pivot=(0, 0), pos=(180, 30), size=(130, 130)), "ArrowRight", "#2b3a67b0"),
    ]
    brake = lambda: pedal_button("Brake", "Vertical", -1, rt((1, 0), pivot=(1, 0), pos=(-200, 30), size=(120, 120)), "ArrowLeft", "#e0483eb0")
    buttons = el("ButtonsScheme", rt((0, 0), (1, 1), size=(0, 0)), children=lean() + [
        brake(),
        pedal_button("Gas", "Vertical", 1, rt((1, 0), pivot=(1, 0), pos=(-30, 30), size=(150, 150)), "Pedal", "#2fb55ab0"),
    ], oid="schemeButtons", active=False)
    wheel = el("SteeringWheelScheme", rt((0, 0), (1, 1), size=(0, 0)), [{"type": "DirCtrl", "button": {"$ref": "throttle", "component": "AxisTouchButton"},
                                                                          "dButton": {"$ref": "dirForward", "component": "Image"},
                                                                          "rButton": {"$ref": "dirReverse", "component": "Image"}}],
               children=lean() + [
                   pedal_button("Throttle", "Vertical", 1, rt((1, 0), pivot=(1, 0), pos=(-30, 30), size=(150, 150)), "Pedal", "#2fb55ab0"),
                   el("DirForward", rt((1, 0), pivot=(1, 0), pos=(-200, 100), size=(90, 60)),
                      [image(UI + "Rounded", "#ffffff", True, imageType="Sliced"), {"type": "Button", "onClick": [call("schemeWheel", "OnUp", "DirCtrl")]}],
                      [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("D", 32, "#2b3a67", style="Bold")])], oid="dirForward"),
                   el("DirReverse", rt((1, 0), pivot=(1, 0), pos=(-200, 30), size=(90, 60)),
                      [image(UI + "Rounded", "#ffffff", True, imageType="Sliced"), {"type": "Button", "onClick": [call("schemeWheel", "OnDown", "DirCtrl")]}],
                      [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("R", 32, "#2b3a67", style="Bold")])], oid="dirReverse"),
               ], oid="schemeWheel", active=False)
    # the throttle of the wheel scheme writes the value the switch sets
    wheel["children"][2]["id"] = "throttle"
    tilt = el("TiltScheme", rt((0, 0), (1, 1), size=(0, 0)), [{"type": "AccelerometerAxis", "axisName": "Horizontal", "gyroTiltMultiplier": 2},
                                                               {"type": "ThrottleCtrl1", "gears": {"$ref": "gears", "component": "Toggle"}, "Name": "Vertical"}],
              children=[
                  el("TiltIcon", rt((0, 0), pivot=(0, 0), pos=(40, 40), size=(90, 90)), [image(UI + "Tilt", "#ffffffa0")]),
                  brake(),
                  pedal_button("Pedal", "", 1, rt((1, 0), pivot=(1, 0), pos=(-30, 30), size=(150, 150)), "Pedal", "#2fb55ab0",
                               {"onPress": [call("schemeTilt", "OnThrottleDown", "ThrottleCtrl1")],
                                "onRelease": [call("schemeTilt", "OnThrottleUp", "ThrottleCtrl1")]}),
                  el("Gear", rt((1, 0), pivot=(1, 0), pos=(-340, 40), size=(110, 56)),
                     [image(UI + "Rounded", "#ffffff", True, imageType="Sliced"),
                      {"type": "Toggle", "isOn": True, "graphic": {"$ref": "gearOn", "component": "Image"}}],
                     [el("Forward", rt((0, 0), (1, 1), size=(-8, -8)), [image(UI + "Rounded", "#2fb55a", imageType="Sliced")], oid="gearOn"),
                      el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("GEAR", 22, "#2b3a67", style="Bold")])], oid="gears"),
              ], oid="schemeTilt", active=False)
    root = el("Controls", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "ControlType", "contrlButtons": [{"$ref": "ctrlButtons", "component": "ControlTypeButtons"},
                                                  {"$ref": "ctrlWheel", "component": "ControlTypeButtons"},
                                                  {"$ref": "ctrlTilt", "component": "ControlTypeButtons"}]}],
        [buttons, wheel, tilt,
         el("Schemes", rt(size=(0, 0)), [], [
             el("Buttons", rt(size=(0, 0)), [{"type": "ControlTypeButtons", "controlType": "Buttons", "showButtons": [{"$ref": "schemeButtons"}, {"$ref": "ctrlButtonsChosen"}]}], oid="ctrlButtons"),
             el("SteeringWheel", rt(size=(0, 0)), [{"type": "ControlTypeButtons", "controlType": "SteeringWheel", "showButtons": [{"$ref": "schemeWheel"}, {"$ref": "ctrlWheelChosen"}]}], oid="ctrlWheel"),
             el("Tilt", rt(size=(0, 0)), [{"type": "ControlTypeButtons", "controlType": "Tilt", "showButtons": [{"$ref": "schemeTilt"}, {"$ref": "ctrlTiltChosen"}]}], oid="ctrlTilt"),
         ])], oid="controls")
    return root


def panels():
    blue, green, red = "#3d6cff", "#2fb55a", "#e0483e"
    def scheme(name, label, r, ctrl):
        b = label_button(name, label, r, [call("controls", "ChangeCtrl", "ControlType", {"$ref": ctrl, "component": "ControlTypeButtons"})],
                         "#6c7a9c", size=24)
        # lit while its scheme is the chosen one (the scheme's ControlTypeButtons shows it)
        b["children"].insert(0, el("Chosen", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", "#f08a24", imageType="Sliced")],
                                   oid=ctrl + "Chosen", active=False))
        return b
    scheme_row = el("Schemes", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 150), size=(560, 56)), children=[
        el("Caption", rt((0.5, 1), pivot=(0.5, 0), pos=(0, 4), size=(560, 30)), [text("Controls", 22, "#2b3a67", style="Bold")]),
        scheme("Buttons", "Buttons", rt((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(176, 56)), "ctrlButtons"),
        scheme("Wheel", "Pedal + D/R", rt((0.5, 0.5), size=(176, 56)), "ctrlWheel"),
        scheme("Tilt", "Tilt", rt((1, 0.5), pivot=(1, 0.5), size=(176, 56)), "ctrlTilt"),
    ])
    pause = panel_card("PAUSED", blue, [
        label_button("Resume", "Resume", rt(pos=(0, 70), size=(360, 76)), [call("rules", "HidePause", "CarParkGameRule")], green, size=34),
        scheme_row,
        label_button("Retry", "Retry", rt((0.5, 0), pivot=(0.5, 0), pos=(-190, 40), size=(170, 64)), [call("rules", "OnReset", "CarParkGameRule")], blue),
        label_button("Garage", "Garage", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(170, 64)), [call("rules", "OnLevelSelect", "CarParkGameRule")], blue),
        label_button("Menu", "Menu", rt((0.5, 0), pivot=(0.5, 0), pos=(190, 40), size=(170, 64)), [call("rules", "OnMenu", "CarParkGameRule")], blue),
    ], "Pause", "pause", "Pause")
    stars = []
    for i in range(3):
        stars.append(el("StarSlot%d" % (i + 1), rt((0.5, 1), pos=(-110 + 110 * i, -150 - (10 if i != 1 else 0)), size=(96, 96)),
                        [image(UI + "StarBig", "#e2e6ef")]))
    for i in range(3):
        stars.append(el("Star%d" % (i + 1), rt((0.5, 1), pos=(-110 + 110 * i, -150 - (10 if i != 1 else 0)), size=(96, 96)),
                        [image(UI + "StarBig", "#ffc83d"), scale_tween("Star%d" % (i + 1), 0.5, "OutBack", 0, 1,
                                                                      {"showDelayTime": 0.2 + 0.5 * i})]))
    rows = [
        el("StarsRow", rt((0.5, 1), pos=(0, -226), size=(520, 40)), children=[
            el("Icon", rt((0, 0.5), pivot=(0, 0.5), size=(36, 36)), [image(UI + "StarBig", "#ffc83d")]),
            el("Info", rt((0, 0.5), pivot=(0, 0.5), pos=(44, 0), size=(300, 40)), [text("x0        x0", 26, "#2b3a67", "MiddleLeft")], oid="starInfo"),
            el("Bonus", rt((1, 0.5), pivot=(1, 0.5), size=(140, 40)), [text("0", 28, "#e09a00", "MiddleRight", "Bold")], oid="starBonus"),
        ]),
        el("CoinsRow", rt((0.5, 1), pos=(0, -270), size=(520, 40)), children=[
            el("Icon", rt((0, 0.5), pivot=(0, 0.5), size=(36, 36)), [image(UI + "Coin")]),
            el("Info", rt((0, 0.5), pivot=(0, 0.5), pos=(44, 0), size=(300, 40)), [text("x0        x0", 26, "#2b3a67", "MiddleLeft")], oid="timeInfo"),
            el("Bonus", rt((1, 0.5), pivot=(1, 0.5), size=(140, 40)), [text("0", 28, "#e09a00", "MiddleRight", "Bold"), count_roll()], oid="timeBonus"),
        ]),
        el("TotalRow", rt((0.5, 1), pos=(0, -322), size=(520, 50)), [image(UI + "Rounded", "#fff2c8", imageType="Sliced"), scale_tween("winOver", 0.4)], [
            el("Label", rt((0, 0.5), pivot=(0, 0.5), pos=(16, 0), size=(200, 50)), [text("TOTAL", 28, "#2b3a67", "MiddleLeft", "Bold")]),
            el("Total", rt((1, 0.5), pivot=(1, 0.5), pos=(-16, 0), size=(200, 50)),
               [text("0", 34, "#e09a00", "MiddleRight", "Bold"), count_roll()], oid="totalBonus"),
            # the doubled coins, popped in by the double-coins button
            el("Doubled", rt(pos=(20, 0), size=(160, 50)), [text("+0", 34, "#2fb55a", style="Bold"), scale_tween("winDoubled", 0.4)],
               oid="winDoubled", active=False),
        ]),
        buycar_hint(),
        double_offer(),
        el("Buttons", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(560, 70)), [scale_tween("winButton", 0.35)], [
            label_button("Retry", "Retry", rt((0, 0.5), pivot=(0, 0.5), size=(170, 64)), [call("rules", "OnReset", "CarParkGameRule")], blue),
            label_button("Garage", "Garage", rt((0.5, 0.5), size=(170, 64)), [call("rules", "OnLevelSelect", "CarParkGameRule")], blue),
            label_button("Next", "Next", rt((1, 0.5), pivot=(1, 0.5), size=(170, 64)), [call("rules", "OnNextLevel", "CarParkGameRule")], green),
        ]),
    ]
    # tall enough that the double-coins offer and the buy-car line sit between the TOTAL row and the buttons
    win = panel_card("LEVEL COMPLETE", green, stars + rows, "Win", "win", "win", size=(640, 600))
    reasons = [
        el("Crashed", rt(pos=(0, 60), size=(560, 60)), [text("Your run is over.", 34, "#2b3a67", style="Bold")], oid="failGeneral", active=False),
        el("TimeUp", rt(pos=(0, 60), size=(560, 60)), [text("Time is up!", 40, "#e0483e", style="Bold")], oid="failTime", active=False),
        el("NoFuel", rt(pos=(0, 60), size=(560, 60)), [text("Out of fuel!", 40, "#e09a00", style="Bold")], oid="failFuel", active=False),
    ]
    fail = panel_card("LEVEL FAILED", red, reasons + [
        label_button("Retry", "Retry", rt(pos=(0, -40), size=(360, 76)), [call("rules", "OnReset", "CarParkGameRule")], green, size=34),
        label_button("Garage", "Garage", rt((0.5, 0), pivot=(0.5, 0), pos=(-100, 40), size=(180, 64)), [call("rules", "OnLevelSelect", "CarParkGameRule")], blue),
        label_button("Skip", "Skip level", rt((0.5, 0), pivot=(0.5, 0), pos=(100, 40), size=(180, 64)), [], "#8a5cf0",
                     oid="skipButton", size=26, extra=[{"type": "RewardWatchAdButton"}]),
    ], "Fail", "fail", "Fail")
    saveme = saveme_panel(green)
    mask = el("BlackMask", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", "#000000")], oid="blackmask")
    return [pause, win, fail, saveme, mask]


def count_roll():
    return {"type": "TextChangeAnimation", "changeTime": 1, "ignoreTimeScale": True, "soundName": "GetReward"}


def buycar_hint():
    line = "A new bus is within reach in the garage!"
    return el("BuyHint", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 121), size=(520, 30)), [
        text(line, 20, "#2fb55a", style="Bold"),
        # typed out as it appears
        {"type": "TextAnimation", "item": {"$ref": "buycarHint", "component": "Text"}, "tipInfo": line, "startValue": 0,
         "endValue": len(line), "duration": 1.2, "loopCount": 1}], oid="buycarHint", active=False)


def double_offer():
    """The double-coins button: a rewarded video pays the level's coins once more (the coins row
    and the total roll up, "+" the coins pops on the TOTAL row) and the button goes. It comes in
    with the panel's buttons and breathes while it waits."""
    video = "#8a5cf0"
    look = el("Video", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", video, imageType="Sliced")], [
        el("Coin", rt((0, 0.5), pivot=(0, 0.5), pos=(16, 0), size=(48, 48)), [
            image(UI + "Coin"),
            {"type": "SpriteAnimationData", "fpsCountPerSecond": 12, "sheet": {"$res": UI + "CoinSpin"}, "sheetColumns": 8},
            {"type": "SpriteAnimation", "targetGraphic": {"$ref": "winDoubleCoin", "component": "Image"},
             "spriteDatas": {"$ref": "winDoubleCoin", "component": "SpriteAnimationData"}}], oid="winDoubleCoin"),
        el("Label", rt((0, 0), (1, 1), pos=(28, 0), size=(-70, 0)), [text("x2 COINS", 30, "#ffffff", style="Bold")]),
        el("Play", rt((1, 0.5), pivot=(1, 0.5), pos=(-14, 0), size=(30, 30)), [image(UI + "ArrowRight", "#ffffff")]),
    ], oid="winDoubleVideo")
    none = el("NoVideo", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", "#9aa3b8", imageType="Sliced")], [
        el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("No video now", 26, "#ffffff", style="Bold")]),
    ], oid="winDoubleNone", active=False)
    button = el("DoubleButton", rt(size=(340, 68)), [
        image(UI + "Rounded", "#00000000", True, imageType="Sliced"),
        {"type": "Button", "onClick": [call("winDouble", "OnClickWatchVideo", "WatchAdButtonWithTwoStates")]},
        {"type": "WatchAdButtonWithTwoStates", "analyticsKeyWord": "win_double",
         "availableObject": {"$ref": "winDoubleVideo"}, "noAvailableObject": {"$ref": "winDoubleNone"},
         "onNoAvailable": [call("winDouble", "NoAd", "WatchAdButtonWithTwoStates")],
         "OnReward": [call("winDouble", "LevelRewardMultiply", "RewardMoneyScript")]},
        {"type": "RewardMoneyScript", "showMoney": {"$ref": "winDoubled", "component": "Text"},
         "Oextrat": {"$ref": "timeBonus", "component": "TextChangeAnimation"},
         "Totaltext": {"$ref": "totalBonus", "component": "TextChangeAnimation"}},
    ], [el("Pulse", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "ScaleAnimation", "item": {"$ref": "winDoublePulse", "component": "RectTransform"}, "startValue": [1, 1, 1],
         "endValue": [1.06, 1.06, 1], "duration": 0.6, "easeType": "InOutSine", "loopType": "Yoyo"}], [look, none], oid="winDoublePulse")],
        oid="winDouble")
    # the wrapper comes in with the buttons, so the button's own scale is left to the doubling
    return el("DoubleOffer", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 166), size=(340, 68)), [scale_tween("winButton", 0.35)], [button])


def coin_spin(png, res):
    """UI/Level/CoinSpin: eight frames of the HUD coin turning about its upright axis, side by side."""
    import math
    import os
    S, N = 128, 8

    def pixel(x, y):
        k = int(x // S)
        lx = x - k * S
        w = abs(math.cos(math.pi * k / N)) * 0.9 + 0.1
        dx, dy = (lx - S / 2) / w, y - S / 2
        r = math.hypot(dx, dy)
        a = max(0.0, min(1.0, (60 - r) * w + 0.5)) if r < 61 else 0.0
        c = (1.0, 0.86, 0.25) if r < 44 else (0.90, 0.62, 0.05) if r < 50 else (1.0, 0.75, 0.10)
        if w < 0.35 and r < 60:
            c = (0.90, 0.62, 0.05)  # the rim, seen edge on
        return (c[0], c[1], c[2], a)

    png(os.path.join(res, "UI", "Level", "CoinSpin.png"), S * N, S, pixel)


def saveme_panel(green):
    """The save-me offer: a card over a dim screen, scaled in by tween "Saveme"; the dial counts
    5 down, the coin button pays the price, the video button plays a rewarded video."""
    video = "#8a5cf0"
    coin = el("CoinButton", rt((0.5, 0), pivot=(0.5, 0), pos=(-120, 34), size=(210, 76)),
              [image(UI + "Rounded", green, True, imageType="Sliced"),
               {"type": "Button", "onClick": [call("cashSave", "OnCashSave", "cashSaveme")]},
               {"type": "cashSaveme", "priceNumber": 200, "price": {"$ref": "savePrice", "component": "Text"},
                "saveme": {"$ref": "saveme", "component": "Savemebutton"},
                "panel": {"$ref": "saveme", "component": "SavemePanel"}}], [
        el("Coin", rt((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(46, 46)), [image(UI + "Coin")]),
        el("Price", rt((0, 0), (1, 1), pivot=(0, 0.5), pos=(34, 0), size=(-70, 0)),
           [text("200", 34, "#ffffff", style="Bold")], oid="savePrice"),
    ], oid="cashSave")
    watch = el("VideoButton", rt((0.5, 0), pivot=(0.5, 0), pos=(120, 34), size=(210, 76)),
               [image(UI + "Rounded", video, True, imageType="Sliced"), {"type": "Button", "onClick": []},
                {"type": "RewardWatchAdButton"},
                {"type": "watchAdToSaveMe", "saveButton": {"$ref": "saveVideo", "component": "RewardWatchAdButton"},
                 "saveFunction": {"$ref": "saveme", "component": "Savemebutton"},
                 "panel": {"$ref": "saveme", "component": "SavemePanel"}}], [
        el("Play", rt((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(40, 40)), [image(UI + "ArrowRight", "#ffffff")]),
        el("Label", rt((0, 0), (1, 1), pivot=(0, 0.5), pos=(30, 0), size=(-64, 0)), [text("Free", 34, "#ffffff", style="Bold")]),
    ], oid="saveVideo")
    dial = el("Dial", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -132), size=(96, 96)), children=[
        el("Back", rt(size=(96, 96)), [image(UI + "Round", "#2b3a67")]),
        # the dial spins a second round each tick; the notch shows it turning
        el("Ring", rt(size=(106, 106)), [image(UI + "Ring", "#ffc83d", imageType="Filled", fillMethod="Radial360", fillAmount=1)],
           [el("Notch", rt((0.5, 1), pos=(0, -6), size=(20, 20)), [image(UI + "Round", "#e0483e")])], oid="saveDial"),
        el("Left", rt(size=(96, 96)), [text("5", 54, "#ffffff", style="Bold")], oid="saveLeft"),
    ])
    card = el("Card", rt(size=(520, 330)), [image(UI + "Rounded", "#fdfdfd", True, imageType="Sliced")], [
        el("Title", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(480, 60)), [text("Continue?", 40, "#2b3a67", style="Bold")]),
        dial,
        el("Hint", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 118), size=(480, 30)),
           [text("Drive on from the last safe point with 30 s more", 20, "#6c7a9c")]),
        coin, watch,
    ])
    return el("Saveme", rt(size=(520, 330), scale=0), [
        scale_tween("Saveme"),
        {"type": "SavemePanel", "cashSaveItem": {"$ref": "cashSave", "component": "cashSaveme"},
         "savemebutton": {"$ref": "saveme", "component": "Savemebutton"},
         "countImage": {"$ref": "saveDial", "component": "Image"},
         "SavemeLeft": {"$ref": "saveLeft", "component": "Text"}},
        {"type": "Savemebutton"}], [
        el("Shade", rt(size=(4000, 4000)), [image("UI/White", "#10183080", True)]),
        card,
    ], oid="saveme")


def tip_template(name, children):
    """A tip: its own canvas over the HUD, a shade that takes the tap, and the card."""
    return {"name": name, "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "sortingOrder": 10},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]},
                           {"type": "Tip", "tipRoot": {"$ref": "tipRoot"}}],
            "children": children}


def key_rows(lines, top, key_width=220, what_width=240, mid=0):
    """Key and what it does, a line each, either side of `mid`."""
    rows = []
    for i, (key, what) in enumerate(lines):
        rows.append(el("Key%d" % i, rt((0.5, 1), pivot=(0.5, 1), pos=(mid - key_width // 2, top - 46 * i), size=(key_width, 40)),
                       [text(key, 28, "#3d6cff", "MiddleRight", "Bold")]))
        rows.append(el("What%d" % i, rt((0.5, 1), pivot=(0.5, 1), pos=(mid + what_width // 2 + 10, top - 46 * i), size=(what_width, 40)),
                       [text(what, 28, "#2b3a67", "MiddleLeft")]))
    return rows


def tip_card(title, rows, footer, tap, size):
    return el("Card", rt(size=size), [image(UI + "Rounded", "#fdfdfd", imageType="Sliced")], [
        el("Title", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(size[0] - 60, 70)), [text(title, 46, "#2b3a67", style="Bold")]),
    ] + rows + [
        el("Touch", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 64), size=(size[0] - 60, 36)), [text(footer, 22, "#6c7a9c")]),
        el("Tap", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(size[0] - 60, 36)), [text(tap, 26, "#2fb55a", style="Bold")]),
    ], oid="tipRoot")


def shade(colour="#10183090"):
    return el("Shade", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", colour, True)])


def world_item_tip(name, title, what):
    """A tip pinned over a world object: the pointer goes to the object's screen point, a ring
    round it and a card above; the light shade keeps the course readable and takes the tap."""
    # The items wait ahead of the bus, on the right: the card hangs up and to the left of them.
    card = el("Card", rt((0.5, 0), pivot=(1, 0), pos=(70, 96), size=(440, 128)),
              [image(UI + "Rounded", "#2b3a67e8", imageType="Sliced")], [
        el("Title", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(410, 46)), [text(title, 36, "#ffc83d", style="Bold")]),
        el("What", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -56), size=(410, 32)), [text(what, 24)]),
        el("Tap", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(410, 28)), [text("Tap to go on", 21, "#7ee89a", style="Bold")]),
    ])
    pointer = el("Pointer", rt(size=(0, 0)), children=[
        el("Halo", rt(size=(120, 120)), [image(UI + "Ring", "#ffc83d")]),
        el("Stem", rt((0.5, 0.5), pivot=(0.5, 0), pos=(0, 56), size=(8, 42)), [image("UI/White", "#ffc83d")]),
        card,
    ], oid="tipRoot")
    return tip_template(name, [shade("#10183040"), pointer])


def tip(write_json):
    drive = [("Up / W", "drive"), ("Down / S", "brake, reverse"), ("Left / A", "lean back"), ("Right / D", "lean forward")]
    write_json("Tip1.json", tip_template("Tip1", [
        shade(), tip_card("How to drive", key_rows(drive, -120), "or hold the pedals and arrows on the screen",
                          "Tap to start", (620, 400))]))
    # Level 1's course tips, at the nitro can and before the ramp.
    write_json("TipNitro.json", world_item_tip("TipNitro", "Nitro!", "Grab the can: stunts need nitro"))
    ramp = [("Gas", "hold it to take off"), ("Left / Right", "lean, land on the wheels"), ("1 2 3", "tap as each ring closes")]
    write_json("TipRamp.json", tip_template("TipRamp", [
        shade(), tip_card("Ramp ahead!", key_rows(ramp, -120, 200, 360, -80), "a clean landing and quick taps score the cups",
                          "Tap to go on", (640, 372))]))


def main(obj, write_json):
    tip(write_json)
    cams = [obj("Cam%d" % i, pos=p, rot=r, oid="cam%d" % i) for i, (p, r) in enumerate([
        ((24, 4.5, 4), (8, -90, 0)), ((27, 5, 5), (8, -90, 0)), ((30, 5.5, 6), (8, -90, 0)), ((34, 7, 7), (10, -90, 0)),
        ((14, 3, 2), (6, -90, 0)), ((40, 10, 0), (14, -90, 0))])]
    # The rig stands on the bus; its camera body eases between slots out on +x, looking back
    # along -x, so the road runs left to right.
    rig = obj("CameraRig", [{"type": "Camera2d", "ccamera": {"$ref": "ccamera"},
                             "cams": [{"$ref": "cam%d" % i} for i in range(len(cams))],
                             "changeSpeed": 3, "angleSpeed": 3, "bodyDeathCameraIndex": 4, "expoloerCameraIndex": 5}], [
        obj("ccamera", children=[obj("Camera", [
            {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#8fc6ff", "fieldOfView": 40,
             "nearClipPlane": 0.3, "farClipPlane": 600}, {"type": "AudioListener"}], tag="MainCamera")],
            pos=(24, 4.5, 4), rot=(8, -90, 0), oid="ccamera"),
        obj("Cams", children=cams),
    ], oid="rig")
    canvas = {
        "name": "Canvas", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]}],
        "children": [
            {"name": "HUD", "id": "hud", "transform": rt((0, 0), (1, 1), size=(0, 0)), "components": [{
                "type": "CarParkUICtrl", "gameRule": {"$ref": "rules", "component": "CarParkGameRule"},
                "gameTimeText": {"$ref": "timeText", "component": "Text"},
                "goodText": {"$ref": "goodText", "component": "Text"},
                "targetScoreText": {"$ref": "targetText", "component": "Text"},
                "totalScoreText": {"$ref": "scoreText", "component": "Text"},
                "comboIndexText": {"$ref": "comboText", "component": "Text"},
                "nosImageSlot": {"$ref": "nos", "component": "ImageSlot"},
                "infoText": {"$ref": "infoText", "component": "Text"},
                "hpBar": {"$ref": "hpBar", "component": "Image"},
                "gasBar": {"$ref": "gasBar", "component": "Image"},
                "pause": {"$ref": "pause"}, "win": {"$ref": "win"}, "fail": {"$ref": "fail"},
                "failTypes": [{"$ref": "failGeneral"}, {"$ref": "failTime"}, {"$ref": "failFuel"}],
                "starBonue": {"$ref": "starBonus", "component": "Text"},
                "timeBonus": {"$ref": "timeBonus", "component": "Text"},
                "totalBonus": {"$ref": "totalBonus", "component": "Text"},
                "starInfo": {"$ref": "starInfo", "component": "Text"},
                "timeInfo": {"$ref": "timeInfo", "component": "Text"},
                "blackmask": {"$ref": "blackmask"},
                "buycarHint": {"$ref": "buycarHint"},
                "skipLevelRewardAdButtons": [{"$ref": "skipButton", "component": "RewardWatchAdButton"}]}],
             "children": hud() + [controls()] + panels()},
        ]}
    # the nitro gauge
    nos = find(canvas, "nos")
    nos["components"].append({"type": "ImageSlot", "currentImage": {"$ref": "nosShown", "component": "Image"},
                              "currentTargetImage": {"$ref": "nosTarget", "component": "Image"},
                              "onlyShowTotal": False, "head": "",
                              "middle": "/", "trail": "", "strFormat": "f0", "maxDelataSpeed": 1})
    rules = obj("LevelRules", [
        {"type": "CarParkGameRule", "followCamera": {"$ref": "rig", "component": "Camera2d"},
         "uiCtrl": {"$ref": "hud", "component": "CarParkUICtrl"},
         "stuntUIControl": {"$ref": "stunts", "component": "StuntUIControl"},
         "savemePanel": {"$ref": "saveme", "component": "SavemePanel"},
         "TimeCount": {"$ref": "timeCount", "component": "Text"},
         "goalText": {"$ref": "goalText", "component": "Text"},
         "infiniteTime": False, "cameraList": ["Cam0", "Cam1", "Cam2", "Cam3"]}], oid="rules")
    stunts = obj("StuntControl", [{"type": "StuntUIControl"}], oid="stunts")
    doc = {"objects": [
        obj("Lighting", [{"type": "LightingSettings", "ambientMode": "Trilight", "ambientSkyColor": "#b4c8e8",
                          "ambientEquatorColor": "#a0a8b8", "ambientGroundColor": "#706860"}]),
        obj("Sun", [{"type": "Light", "lightType": "Directional", "intensity": 0.85, "color": "#fff4e0"}], rot=(40, -60, 0)),
        rig, rules, stunts, canvas, obj("Music", [{"type": "BGMStayCtrl", "MusicName": "ingame"}]),
    ]}
    write_json("Scenes/ingame.json", doc)


def find(node, oid):
    if isinstance(node, dict):
        if node.get("id") == oid and "components" in node:
            return node
        for v in node.values():
            r = find(v, oid)
            if r:
                return r
    elif isinstance(node, list):
        for v in node:
            r = find(v, oid)
            if r:
                return r
    return None
