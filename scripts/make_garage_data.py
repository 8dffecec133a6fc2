#!/usr/bin/env python3
"""The garage: display models ShowBus/car1..8 (the buses' own bodies, dressed by PartyBus), the
wheel models Wheel/wheel_front_0N and wheel_back_0N with their materials, the carousel icons
Icon/CarIcons/1..8 and the wheel icons Icon/Wheel1..5, and the garage screen in the scene
"Garage" (its level panel and screenshot canvas are kept). Run from the repository root."""
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from make_ingame_scene import call, el, image, label_button, rt, scale_tween, text, UI  # noqa: E402

RES = "data/Resources"
SCENE = "data/Scenes/Garage.json"
BUS_COLOURS = ["#f6c026", "#f08a24", "#3c8dde", "#44b05c", "#e0483e", "#8c5cd6", "#2bb3b0", "#ec6fa8"]
WHEEL_TINTS = ["#ffffff", "#f2c84b", "#e25b4b", "#4f8fe6", "#5ccf7a"]
WHEEL_SIZE = [1.0, 1.04, 1.08, 1.0, 1.12]
# The stat bars' empty and full values (the buses' speed and handling in data/Resources/GameData.json).
SPEED_BAR_RANGE = [60, 185]
HANDLE_BAR_RANGE = [24000, 66000]
# Wheel positions of the buses (x, z), as in Bus/carN.
WHEELS = [("FL", 1.05, 1.9, "front"), ("FR", -1.05, 1.9, "front"), ("RL", 1.05, -1.9, "back"), ("RR", -1.05, -1.9, "back")]


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xffffffff)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rgb(hexcol):
    return tuple(int(hexcol[i:i + 2], 16) for i in (1, 3, 5))


def bus_icon(path, colour):
    c = rgb(colour)
    W, H = 96, 64

    def px(x, y):
        inside = 8 <= x <= 88 and 12 <= y <= 46
        corner = (x < 14 and y < 18 and (x - 14) ** 2 + (y - 18) ** 2 > 36) or (x > 82 and y < 18 and (x - 82) ** 2 + (y - 18) ** 2 > 36)
        for wx in (26, 70):
            d = (x - wx) ** 2 + (y - 48) ** 2
            if d <= 25:
                return (230, 230, 230, 255)
            if d <= 81:
                return (40, 40, 48, 255)
        if inside and not corner:
            if 18 <= y <= 28 and (x - 14) % 16 < 11 and 14 <= x <= 80:
                return (200, 235, 255, 255)
            return c + (255,)
        return (0, 0, 0, 0)
    png(path, W, H, px)


def wheel_icon(path, tint):
    t = rgb(tint)
    S = 64

    def px(x, y):
        d = ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5
        if d <= 12:
            return tuple(int(v * 0.9) for v in t) + (255,)
        if d <= 15:
            return (70, 70, 80, 255)
        if d <= 28:
            return (40, 40, 48, 255)
        return (0, 0, 0, 0)
    png(path, S, S, px)


def show_bus(n):
    changers = []
    for tag, x, z, end in WHEELS:
        head = "wheel_%s_" % end
        changers.append({"name": head + "Root" + tag, "transform": {"localPosition": [x, -0.55 + 0.55, z],
                                                                    "localScale": [1 if x > 0 else -1, 1, 1]},
                         "components": [{"type": "PartyBusWheelChanger", "wheelHeadName": head}]})
    return {"name": "car%d" % n, "transform": {"localPosition": [0, 1.2, 0]},
            "components": [{"type": "PartyBus", "CarName": "car%d" % n, "useBodyTex": False,
                            "bodyRenderer": {"$ref": "body", "component": "MeshRenderer"}}],
            "children": [
                {"name": "Body", "id": "body", "transform": {"localPosition": [0, -0.55, 0]},
                 "components": [{"type": "MeshFilter", "mesh": {"$res": "Meshes/Bus%d" % n}},
                                {"type": "MeshRenderer", "materials": [{"$res": "Materials/Toy"}]}]},
                {"name": "Wheels", "children": changers}]}


def wheel_model(end, k):
    s = WHEEL_SIZE[k - 1]
    return {"name": "wheel_%s_%02d" % (end, k), "transform": {"localScale": [0.5 * s, 0.55 * s, 0.55 * s]},
            "components": [{"type": "MeshFilter", "mesh": {"$res": "Meshes/Wheel"}},
                           {"type": "MeshRenderer", "materials": [{"$res": "Materials/Wheel%02d" % k}]}]}


def bar(name, oid_now, oid_target, y, colour):
    return el(name, rt((0, 1), pivot=(0, 1), pos=(0, y), size=(300, 46)), None, [
        el("Label", rt((0, 1), pivot=(0, 1), pos=(0, 0), size=(300, 22)), [text(name, 20, "#ffffff", "MiddleLeft", "Bold")]),
        el("Back", rt((0, 0), pivot=(0, 0), pos=(0, 0), size=(300, 18)), [image(UI + "Rounded", "#1c2440", imageType="Sliced")]),
        el("Target", rt((0, 0), pivot=(0, 0), pos=(0, 0), size=(300, 18)),
           [image("UI/White", "#ffffff60", imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=1)], oid=oid_target),
        el("Now", rt((0, 0), pivot=(0, 0), pos=(0, 0), size=(300, 18)),
           [image("UI/White", colour, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=1)], oid=oid_now),
    ])


def tab(name, label, y, oid, marker):
    return el(name, rt((0, 1), pivot=(0, 1), pos=(24, y), size=(170, 62)),
              [image(UI + "Rounded", "#2a3a66", True, imageType="Sliced"), {"type": "Button"},
               {"type": "ThreeStateButton", "selectedObj": {"$ref": oid + "Sel"}}], [
        el("SelectedImage", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", "#ffb020", imageType="Sliced")], oid=oid + "Sel"),
        el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text(label, 26, "#ffffff", style="Bold")]),
        el("Marker", rt((1, 1), pivot=(0.5, 0.5), pos=(-6, -6), size=(22, 22)), [image(UI + "Round", "#ff3b30")], oid=marker),
    ], oid=oid)


def scroller(name, oid, y, cell_tpl, control, copies, loop=True):
    cells = 5
    view = el(name, rt((0.5, 0), pivot=(0.5, 0), pos=(90, y), size=(113 * cells, 104)),
              [image("UI/White", "#00000030", True), {"type": "RectMask2D"},
               {"type": "ScrollRect", "content": {"$ref": oid + "Content"}, "vertical": False, "movementType": "Clamped",
                "decelerationRate": 0.05},
               {"type": "RecyclingScrollList", "loop": loop, "snapping": True, "centerNumber": 2, "dataNumberMuti": copies,
                "snapVelocityThreshold": 200},
               control], [
        el("Content", rt((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)), None, oid=oid + "Content"),
        el("Centre", rt((0.5, 0.5), size=(113, 104)), [image(UI + "Rounded", "#ffb02060", imageType="Sliced")]),
        cell_tpl,
    ], oid=oid)
    return view


def car_cell():
    return el("CellTemplate", rt(size=(104, 96)), [image(UI + "Rounded", "#2a3a66", True, imageType="Sliced"), {"type": "Button", "onClick": [call("carCell", "OnClick", "BuyCarItemView")]},
                                                   {"type": "BuyCarItemView", "view": {"$ref": "carCellIcon", "component": "Image"},
                                                    "lockObj": {"$ref": "carCellLock"}}], [
        el("Icon", rt(size=(96, 64)), [image("UI/White")], oid="carCellIcon"),
        el("Lock", rt((1, 0), pivot=(1, 0), pos=(-4, 4), size=(30, 30)), [image("UI/Lock")], oid="carCellLock"),
    ], oid="carCell", active=False)


def item_cell(kind, prefix):
    return el("CellTemplate", rt(size=(104, 96)), [image(UI + "Rounded", "#2a3a66", True, imageType="Sliced"), {"type": "Button", "onClick": [call(prefix + "Cell", "OnClick_Jump", "CarItemsView")]},
                                                   {"type": "CarItemsView", "itemType": kind,
                                                    "view": {"$ref": prefix + "Icon", "component": "Image"},
                                                    "lockObj": {"$ref": prefix + "Lock"}}], [
        el("Icon", rt(size=(64, 64)), [image(UI + "Round" if kind == "paint" else "UI/White")], oid=prefix + "Icon"),
        el("Lock", rt((1, 0), pivot=(1, 0), pos=(-4, 4), size=(30, 30)), [image("UI/Lock")], oid=prefix + "Lock"),
    ], oid=prefix + "Cell", active=False)


def banner(name, tween, children):
    return el(name, rt((0, 0), (1, 1), size=(0, 0)), [scale_tween(tween, time=0.2, ease="OutQuad", start=0.9)], children)


def garage_ui():
    blue, green, orange = "#3c7be0", "#39b54a", "#f08a24"
    stats = el("Stats", rt((1, 1), pivot=(1, 1), pos=(-40, -140), size=(300, 200)), None, [
        bar("Speed", "speedNow", "speedTarget", 0, "#ffb020"),
        bar("Handling", "handleNow", "handleTarget", -60, "#4fd1ff"),
        bar("Level", "levelNow", "levelTarget", -120, "#7be36b"),
    ])
    buy = banner("BuyCarBanner", "BuyCarBanner", [
        scroller("CarScroller", "carScroller", 24, car_cell(),
                 {"type": "BuyCarControl", "scroller": {"$ref": "carScroller", "component": "RecyclingScrollList"},
                  "cellViewTemplate": {"$ref": "carCell", "component": "BuyCarItemView"}, "garage": {"$ref": "garage", "component": "Garage"}}, 3),
        el("CarLock", rt((1, 0), pivot=(1, 0), pos=(-40, 150), size=(260, 80)), [scale_tween("CarLock", time=0.2)], [
            label_button("Buy", "Buy", rt((0, 0), (1, 1), size=(0, 0)), [call("garage", "BuyCar", "Garage")], orange),
        ]),
    ])
    paint = banner("PaintBanner", "PaintBanner", [
        scroller("PaintScroller", "paintScroller", 24, item_cell("paint", "paint"),
                 {"type": "PaintItemControl", "scroller": {"$ref": "paintScroller", "component": "RecyclingScrollList"},
                  "cellViewTemplate": {"$ref": "paintCell", "component": "CarItemsView"}, "garage": {"$ref": "garage", "component": "Garage"}}, 3),
    ])
    wheel = banner("WheelBanner", "WheelBanner", [
        scroller("WheelScroller", "wheelScroller", 24, item_cell("wheel", "wheel"),
                 {"type": "WheelItemControl", "scroller": {"$ref": "wheelScroller", "component": "RecyclingScrollList"},
                  "cellViewTemplate": {"$ref": "wheelCell", "component": "CarItemsView"}, "garage": {"$ref": "garage", "component": "Garage"}}, 3),
    ])
    upgrade = banner("UpgardeBanner", "UpgardeBanner", [
        el("UpgradeButton", rt((0.5, 0), pivot=(0.5, 0), pos=(90, 40), size=(300, 80)), [scale_tween("UpgradeButton", time=0.2)], [
            label_button("Upgrade", "", rt((0, 0), (1, 1), size=(0, 0)), [call("garage", "OnClickUpdate", "Garage")], green),
            el("Price", rt((0, 0), (1, 1), size=(0, 0)), [text("0", 30, "#ffffff", style="Bold")], oid="upgradePrice"),
        ]),
    ])
    tabs = el("Tabs", rt((0, 0), (1, 1), size=(0, 0)), None, [
        tab("BuyCarTab", "Buses", -150, "buyTab", "buyMark"),
        tab("PaintTab", "Paint", -222, "paintTab", "paintMark"),
        tab("WheelTab", "Wheels", -294, "wheelTab", "wheelMark"),
        tab("UpgradeTab", "Upgrade", -366, "upgradeTab", "upgradeMark"),
    ])
    dialog = el("UnlockDialog", rt((0.5, 0), pivot=(0.5, 0), pos=(90, 140), size=(560, 130)),
                [image(UI + "Rounded", "#fdfdfd", True, imageType="Sliced"), scale_tween("WatchAdToUnlockItem", time=0.2, ease="OutQuad"),
                 {"type": "WatchAdToUnlockItem", "info": {"$ref": "unlockInfo", "component": "Text"},
                  "itembuyText": {"$ref": "unlockPrice", "component": "Text"}}], [
        el("Info", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(540, 44)), [text("", 26, "#283050", style="Bold")], oid="unlockInfo"),
        el("Buy", rt((0, 0), pivot=(0, 0), pos=(20, 14), size=(200, 62)),
           [image(UI + "Rounded", orange, True, imageType="Sliced"), {"type": "Button", "onClick": [call("unlockDialog", "OnBuy", "WatchAdToUnlockItem")]}], [
            el("Coin", rt((0, 0.5), pos=(34, 0), size=(40, 40)), [image(UI + "Coin")]),
            el("Price", rt((0, 0), (1, 1), pos=(20, 0), size=(-40, 0)), [text("0", 30, "#ffffff", style="Bold")], oid="unlockPrice")]),
        label_button("Watch", "Watch ad", rt((0, 0), pivot=(0, 0), pos=(240, 14), size=(200, 62)),
                     [call("unlockDialog", "OnWatchAd", "WatchAdToUnlockItem")], green, size=26),
        label_button("Close", "X", rt((1, 0), pivot=(1, 0), pos=(-20, 14), size=(70, 62)),
                     [call("unlockDialog", "Close", "WatchAdToUnlockItem")], "#8890a8"),
    ], oid="unlockDialog")
    dialog["transform"]["localScale"] = [0, 0, 1]
    play = label_button("Play", "Play", rt((1, 0), pivot=(1, 0), pos=(-40, 40), size=(200, 84)), [call("garage", "Play", "Garage")], blue,
                        oid="playButton", size=40)
    return el("GarageScreen", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "Garage", "busSpace": {"$ref": "busSpace"}, "upDateNeedMoney": {"$ref": "upgradePrice", "component": "Text"},
         "speed_now": {"$ref": "speedNow", "component": "Image"}, "speed_tartget": {"$ref": "speedTarget", "component": "Image"},
         "handle_now": {"$ref": "handleNow", "component": "Image"}, "handle_tartget": {"$ref": "handleTarget", "component": "Image"},
         "level_now": {"$ref": "levelNow", "component": "Image"},
         # What the buses' stats span: every bus inside the bars, each upgrade a visible step.
         "speedBarRange": SPEED_BAR_RANGE, "handleBarRange": HANDLE_BAR_RANGE, "playButton": {"$ref": "playButton"},
         "buyCarScroller": {"$ref": "carScroller", "component": "RecyclingScrollList"},
         "paintScroller": {"$ref": "paintScroller", "component": "RecyclingScrollList"},
         "wheelScroller": {"$ref": "wheelScroller", "component": "RecyclingScrollList"},
         "paintButton": {"$ref": "paintTab", "component": "ThreeStateButton"},
         "wheelButton": {"$ref": "wheelTab", "component": "ThreeStateButton"},
         "upgredeButton": {"$ref": "upgradeTab", "component": "ThreeStateButton"},
         "buyCarButton": {"$ref": "buyTab", "component": "ThreeStateButton"},
         "CarControl": {"$ref": "carScroller", "component": "BuyCarControl"},
         "paintItemControl": {"$ref": "paintScroller", "component": "PaintItemControl"},
         "wheelControl": {"$ref": "wheelScroller", "component": "WheelItemControl"}},
        {"type": "GarageUnlockCheck", "targetGarage": {"$ref": "garage", "component": "Garage"},
         "paintUnlockAvailable": {"$ref": "paintMark"}, "tyreUnlockAvailable": {"$ref": "wheelMark"},
         "upgradeAvailable": {"$ref": "upgradeMark"}, "buyCarAvailable": {"$ref": "buyMark"}},
    ], [
        el("Title", rt((0, 1), pivot=(0, 1), pos=(104, -30), size=(420, 70)), [text("GARAGE", 52, "#ffffff", "MiddleLeft", "Bold")]),
        stats, tabs, buy, paint, wheel, upgrade, play, dialog,
    ], oid="garage")


def stand():
    return [
        {"name": "Sun", "transform": {"localEulerAngles": [35, 20, 0]},
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.0, "color": "#fff4e0"}]},
        {"name": "Stand", "transform": {"localPosition": [1.2, -2.2, 4], "localEulerAngles": [0, 90, 0]},
         "components": [{"type": "GarageStand", "degreesPerSecond": 18}],
         "children": [
             {"name": "Disc", "transform": {"localPosition": [0, -0.1, 0], "localScale": [8, 0.1, 8]},
              "components": [{"type": "MeshFilter", "mesh": {"$res": "Primitive/Cylinder"}},
                             {"type": "MeshRenderer", "materials": [{"$res": "Materials/Stand"}]}]},
             {"name": "BusSpace", "id": "busSpace", "transform": {}},
         ]},
    ]


# --- daily bonus, shop and top bar -------------------------------------------------------------

DAILY_COINS = [100, 150, 200, 300, 400, 500, 800]
WIDGET = f"{RES}/Widget"


def gift_icon(path):
    def px(x, y):
        if 26 <= x <= 37 or 28 <= y <= 35:
            return (255, 214, 64, 255) if 14 <= y <= 56 and 8 <= x <= 55 else (0, 0, 0, 0)
        if 8 <= x <= 55 and 20 <= y <= 56:
            return (236, 72, 90, 255)
        if 12 <= y <= 19 and 4 <= x <= 59:
            return (246, 98, 110, 255)
        if 4 <= y <= 12 and ((x - 24) ** 2 + (y - 8) ** 2 < 40 or (x - 40) ** 2 + (y - 8) ** 2 < 40):
            return (255, 214, 64, 255)
        return (0, 0, 0, 0)
    png(path, 64, 64, px)


def gear_icon(path):
    import math

    def px(x, y):
        dx, dy = x - 31.5, y - 31.5
        r = (dx * dx + dy * dy) ** 0.5
        a = math.atan2(dy, dx)
        outer = 27 if math.cos(a * 8) > 0.2 else 21
        if r <= 8:
            return (0, 0, 0, 0)
        return (236, 240, 248, 255) if r <= outer else (0, 0, 0, 0)
    png(path, 64, 64, px)


def check_icon(path):
    def near(x, y, a, b):
        (ax, ay), (bx, by) = a, b
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return ((x - ax - t * (bx - ax)) ** 2 + (y - ay - t * (by - ay)) ** 2) ** 0.5 <= 5

    def px(x, y):
        on = near(x, y, (12, 34), (26, 48)) or near(x, y, (26, 48), (52, 18))
        return (60, 190, 90, 255) if on else (0, 0, 0, 0)
    png(path, 64, 64, px)


def play_icon(path):
    def px(x, y):
        inside = 18 <= x <= 50 and abs(y - 31.5) <= (50 - x) * 0.55
        return (255, 255, 255, 255) if inside else (0, 0, 0, 0)
    png(path, 64, 64, px)


def back_icon(path):
    def px(x, y):
        head = x >= 12 and abs(y - 31.5) <= (x - 12) * 0.9 and x <= 34
        shaft = 30 <= x <= 52 and abs(y - 31.5) <= 6
        return (236, 240, 248, 255) if head or shaft else (0, 0, 0, 0)
    png(path, 64, 64, px)


def alpha_tween():
    return {"type": "Tolvane.Widget.UITween", "tweenType": "CanvasGroupAlpha", "startAlpha": 0, "showTargetAlpha": 1,
            "hideAlpha": 0, "showTime": 0.25, "hideTime": 0.2}


def widget_root(name, widget, card, extra=None, modal=True):
    """A panel over a dimmed screen; a modal one also keeps the screen's buttons from the player.
    The shop is not modal: the map selection's own back button beside it closes it."""
    comps = [{"type": "CanvasGroup"}, alpha_tween(), widget] + (extra or [])
    return {"name": name, "id": "panel", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": comps,
            "children": [el("Dim", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", "#10183099", modal)]), card]}


def card(title, colour, size, children):
    return el("Card", rt(pos=(0, -20), size=size), [image(UI + "Rounded", "#fdfdfd", True, imageType="Sliced")], [
        el("Header", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(size[0] - 40, 70)), [image(UI + "Rounded", colour, imageType="Sliced")],
           [el("Title", rt((0, 0), (1, 1), size=(0, 0)), [text(title, 40, "#ffffff", style="Bold")])]),
    ] + children)


def back_button(pos):
    return el("Back", rt((1, 1), pivot=(1, 1), pos=pos, size=(64, 64)),
              [image(UI + "Rounded", "#8890a8", True, imageType="Sliced"), {"type": "Button"}, {"type": "MainBackButton", "backSceneName": "Cover"}],
              [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("X", 34, "#ffffff", style="Bold")])])


def claim_rings(k):
    """Three rings that burst out of the check mark as the day is claimed."""
    rings = [el("Ring%d" % n, rt(size=(90, 90)), [image(UI + "Ring", "#f0b020")], oid="%sRing%d" % (k, n)) for n in (1, 2, 3)]
    return el("Rings", rt(size=(0, 0)), [
        {"type": "EffectAnimate", "circleImage1": {"$ref": k + "Ring1", "component": "Image"},
         "circleImage2": {"$ref": k + "Ring2", "component": "Image"}, "circleImage3": {"$ref": k + "Ring3", "component": "Image"},
         "animateTime": 0.12, "targetVector3": [2.2, 2.2, 1]}], rings)


def day_cell(i, coins):
    k = "day%d" % i
    video = coins // 2
    return el("Day%d" % (i + 1), rt((0, 1), pivot=(0, 1), size=(150, 210)), [
        image(UI + "Rounded", "#eef2fb", imageType="Sliced"),
        {"type": "CoinItem", "nomalReward": {"$ref": k + "Normal", "component": "Text"}, "ADReward": {"$ref": k + "Video", "component": "Text"},
         "dayText": {"$ref": k + "Text", "component": "Text"}, "icon": {"$ref": k + "Icon", "component": "Image"},
         "hasGotRewardShow": {"$ref": k + "Got"}, "ADRewardShow": {"$ref": k + "Offer"},
         "dailybg": {"$ref": k, "component": "Image"}, "normalbg": {"$res": UI + "Rounded"}, "todaybg": {"$res": UI + "Rounded"},
         "todayReward": [call("panel", "CoinReward", "RewardResponses", coins)],
         "watchADsReward": [call("panel", "CoinReward", "RewardResponses", video)]},
    ], [
        el("DayText", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(140, 34)), [text("DAY%d" % (i + 1), 24, "#283050", style="Bold")], oid=k + "Text"),
        el("Icon", rt(pos=(0, 18), size=(64, 64)), [image(UI + "Coin")], oid=k + "Icon"),
        el("Normal", rt(pos=(0, -36), size=(140, 36)), [text("+%d" % coins, 30, "#f08a24", style="Bold"),
                                                      {"type": "GetRewardAnim", "targetText": {"$ref": k + "Normal"}}], oid=k + "Normal"),
        el("Offer", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(136, 34)), [image(UI + "Rounded", "#39b54a", imageType="Sliced")], [
            el("Play", rt((0, 0.5), pos=(20, 0), size=(24, 24)), [image("UI/Daily/Play")]),
            el("Video", rt(pos=(14, 0), size=(90, 30)), [text("+%d" % video, 22, "#ffffff", style="Bold"),
                                                       {"type": "GetRewardAnim", "targetText": {"$ref": k + "Video"}}], oid=k + "Video"),
        ], oid=k + "Offer"),
        el("Got", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", "#ffffffb0")],
           [claim_rings(k), el("Check", rt(size=(80, 80)), [image("UI/Daily/Check")])], oid=k + "Got"),
    ], oid=k)


def daily_panel():
    cells = [day_cell(i, c) for i, c in enumerate(DAILY_COINS)]
    row = el("Row", rt((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(160 * len(cells) + 10, 210)),
             [{"type": "HorizontalLayoutGroup", "spacing": 10, "padding": {"left": 10}, "childForceExpandWidth": False,
               "childForceExpandHeight": False, "childControlWidth": False, "childControlHeight": False}], cells, oid="row")
    view = el("Days", rt(pos=(0, 20), size=(810, 220)), [{"type": "RectMask2D"}], [row])
    claim = label_button("Claim", "CLAIM", rt((0.5, 0), pivot=(0.5, 0), pos=(-130, 24), size=(220, 70)), [], "#f08a24", oid="claim", size=32)
    watch = el("Watch", rt((0.5, 0), pivot=(0.5, 0), pos=(130, 24), size=(220, 70)),
               [image(UI + "Rounded", "#39b54a", True, imageType="Sliced"), {"type": "Button"},
                {"type": "RewardWatchAdButtonItem", "button": {"$ref": "watch", "component": "Button"}}], [
        el("Play", rt((0, 0.5), pos=(36, 0), size=(34, 34)), [image("UI/Daily/Play")]),
        el("Label", rt((0, 0), (1, 1), pos=(20, 0), size=(-40, 0)), [text("MORE", 30, "#ffffff", style="Bold")]),
    ], oid="watch")
    body = card("DAILY BONUS", "#ec6fa8", (900, 460), [view, claim, watch])
    return widget_root("DailyPanel", {"type": "DailyPanelW"}, body, [
        {"type": "RewardResponses"},
        {"type": "DailyBonusControl", "dayLoop": "restart",
         "dayList": [{"$ref": "day%d" % i, "component": "CoinItem"} for i in range(len(cells))],
         "watchAdToGetMoreReward": {"$ref": "watch", "component": "RewardWatchAdButtonItem"},
         "getRewardButton": {"$ref": "claim", "component": "Button"}},
        {"type": "DayLayoutMove", "LayoutRoot": {"$ref": "row", "component": "RectTransform"}, "showNumber": 5, "offset_XX": 320},
    ])


def shop_panel():
    state = lambda name, label, colour, extra=None: el(name, rt((0, 0), (1, 1), size=(0, 0)),
                                                       [image(UI + "Rounded", colour, True, imageType="Sliced"),
                                                        scale_tween(name, time=0.2)] + (extra or []),
                                                       [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text(label, 30, "#ffffff", style="Bold")])])
    watch = el("WatchForCoins", rt(pos=(0, -70), size=(360, 84)),
               [{"type": "ShopWacthAd", "text": {"$ref": "minutes", "component": "Text"}, "coinCount": 1000}], [
        state("WatchAd", "WATCH  +1000", "#39b54a", [{"type": "Button", "onClick": [call("shopWatch", "OnWatchVideo", "ShopWacthAd")]}]),
        state("NoAdToWatch", "NO VIDEO NOW", "#8890a8"),
        el("Wait", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", "#3c7be0", True, imageType="Sliced"), scale_tween("Wait", time=0.2)], [
            el("Label", rt((0, 0), (1, 1), pos=(-40, 0), size=(-80, 0)), [text("NEXT IN", 28, "#ffffff", style="Bold")]),
            el("Minutes", rt((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(110, 60)), [text("10", 30, "#ffffff", style="Bold")], oid="minutes"),
        ]),
    ], oid="shopWatch")
    balance = el("Balance", rt(pos=(0, 40), size=(360, 90)), None, [
        el("Coin", rt((0, 0.5), pos=(90, 0), size=(72, 72)), [image(UI + "Coin")]),
        el("Amount", rt((0, 0.5), pivot=(0, 0.5), pos=(140, 0), size=(200, 70)), [text("0", 44, "#283050", "MiddleLeft", "Bold"), {"type": "Coins"}]),
    ])
    body = card("SHOP", "#3c7be0", (620, 420), [balance, watch, back_button((-24, -20))])
    return widget_root("ShopPanle", {"type": "ShopW"}, body, modal=False)


def setting_panel():
    def switch(name, oid, y):
        return el(name, rt(pos=(0, y), size=(300, 74)), [image(UI + "Rounded", "#39b54a", True, imageType="Sliced"),
                                                          {"type": "Toggle", "isOn": True, "graphic": {"$ref": oid + "On", "component": "Image"}}], [
            el("Off", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", "#8890a8", imageType="Sliced")]),
            el("On", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", "#39b54a", imageType="Sliced")], oid=oid + "On"),
            el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text(name.upper(), 30, "#ffffff", style="Bold")]),
        ], oid=oid)
    body = card("SETTINGS", "#8c5cd6", (560, 400), [switch("Music", "music", 20), switch("Sound", "sound", -80), back_button((-24, -20))])
    return widget_root("SettingPanel", {"type": "SettingPanelW"}, body, [
        {"type": "SoundSetting", "music": {"$ref": "music", "component": "Toggle"}, "sound": {"$ref": "sound", "component": "Toggle"}}])


def top_bar():
    """The top bar's canvas over the garage and the panel canvas the widget stack fills."""
    def round_button(name, oid, x, icon, extra_children=None, red_point=False):
        tsb = {"type": "ThreeStateButton", "_button": {"$ref": oid, "component": "Button"}, "selectedObj": {"$ref": oid + "Sel"}}
        kids = [el("SelectedImage", rt((0, 0), (1, 1), size=(8, 8)), [image(UI + "Round", "#ffb020")], oid=oid + "Sel", active=False),
                el("Icon", rt(size=(44, 44)), [image(icon)])]
        if red_point:
            tsb["redPoint"] = {"$ref": oid + "Red", "component": "Image"}
            kids.append(el("RedPoint", rt((1, 1), pos=(-8, -8), size=(22, 22)), [image(UI + "Round", "#ff3b30")], oid=oid + "Red"))
        return el(name, rt((0.5, 1), pos=(x, -60), size=(70, 70)),
                  [image(UI + "Round", "#2a3a66", True), {"type": "Button"}, tsb], kids + (extra_children or []), oid=oid)
    coin = el("Coins", rt((0.5, 1), pos=(120, -60), size=(220, 62)), [image(UI + "Rounded", "#1c2440", True, imageType="Sliced"), {"type": "Button"}], [
        el("Coin", rt((0, 0.5), pos=(30, 0), size=(48, 48)), [image(UI + "Coin"), {"type": "FinalPosition", "positionType": "Money"}]),
        el("Amount", rt((0, 0.5), pivot=(0, 0.5), pos=(62, 0), size=(110, 50)), [text("0", 32, "#ffffff", "MiddleLeft", "Bold"), {"type": "moneyShow"}]),
        el("Plus", rt((1, 0.5), pos=(-26, 0), size=(40, 40)), [image(UI + "Round", "#39b54a"), scale_tween("CoinAdder", time=0.2)],
           [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("+", 32, "#ffffff", style="Bold")])]),
    ], oid="coinButton")
    settings_open = el("Open", rt((0, 0), (1, 1), size=(14, 14)), [image(UI + "Ring", "#ffb020"), scale_tween("SettingButton", time=0.2)])
    settings_open["transform"]["localScale"] = [0, 0, 1]
    # The menu's back button over every panel; Escape presses it too. It closes the open panel,
    # then the buy dialog, then the level panel, then goes back to the title.
    back = el("Back", rt((0, 1), pos=(58, -62), size=(70, 70)),
              [image(UI + "Round", "#2a3a66", True), {"type": "Button"},
               {"type": "MainBackButton", "backSceneName": "Cover", "backKey": True, "screenPanels": [{"$ref": "unlockDialog"}]}],
              [el("Icon", rt(size=(44, 44)), [image("UI/Daily/Back")])])
    bar = el("TopBar", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "TopBarW", "dailyButton": {"$ref": "dailyButton", "component": "ThreeStateButton"},
         "settingButton": {"$ref": "settingButton", "component": "ThreeStateButton"},
         "cashButton": {"$ref": "coinButton", "component": "Button"}}], [
        back,
        coin,
        round_button("Daily", "dailyButton", 300, "UI/Daily/Gift", red_point=True),
        round_button("Settings", "settingButton", 385, "UI/Daily/Gear", [settings_open]),
    ])
    scaler = {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]}
    return [
        {"name": "PanelCanvas", "tag": "Parent", "components": [{"type": "Canvas", "sortingOrder": 20}, scaler]},
        {"name": "TopBarCanvas", "components": [{"type": "Canvas", "sortingOrder": 30}, scaler], "children": [bar]},
        {"name": "Widgets", "components": [{"type": "Tolvane.Widget.WidgetManager"}]},
    ]


OLD_DAILY_COINS = [100, 200, 300, 400, 800]


def older_daily_window():
    """The older five-day window as the resource "DailyBonusCanvas", opened by the debugging screen."""
    cells = []
    for i, coins in enumerate(OLD_DAILY_COINS):
        k = "old%d" % i
        cells.append(el("Day%d" % (i + 1), rt((0, 0.5), pos=(95 + i * 150, 10), size=(140, 190)),
                        [image(UI + "Rounded", "#eef2fb", imageType="Sliced"),
                         {"type": "DayItem", "coins": coins, "day": {"$ref": k + "Day", "component": "Text"},
                          "money": {"$ref": k + "Money", "component": "Text"}, "image": {"$ref": k + "Coin", "component": "Image"},
                          "hasImage": {"$ref": k + "Got", "component": "Image"}, "todayColor": "#f08a24", "todayMoneyColor": "#f08a24",
                          "hideMoney": i == len(OLD_DAILY_COINS) - 1, "dailyManage": {"$ref": "oldWindow", "component": "DailyBonusCtrl"}}], [
            el("Day", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(130, 34)), [text("DAY %d" % (i + 1), 24, "#283050", style="Bold")], oid=k + "Day"),
            el("Coin", rt(pos=(0, 14), size=(64, 64)), [image(UI + "Coin")], oid=k + "Coin"),
            el("Got", rt(pos=(0, 14), size=(72, 72)), [image("UI/Daily/Check", enabled=False)], oid=k + "Got"),
            el("Money", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(130, 36)), [text("+ %d" % coins, 26, "#283050", style="Bold")], oid=k + "Money"),
        ], oid=k))
    states = [
        label_button("Claim", "CLAIM", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(240, 66)), [call("oldWindow", "FirstGetReward", "DailyBonusCtrl")],
                     "#f08a24", oid="oldClaim"),
        el("Video", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(240, 66)),
           [image(UI + "Rounded", "#39b54a", True, imageType="Sliced"), {"type": "Button"},
            {"type": "RewardWatchAdButton", "button": {"$ref": "oldVideo", "component": "Button"}}],
           [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("WATCH  AGAIN", 28, "#ffffff", style="Bold")])], oid="oldVideo"),
        el("Done", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(300, 66)), None,
           [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("SEE YOU TOMORROW", 28, "#283050", style="Bold")])], oid="oldDone"),
    ]
    window = el("DailyBonusWindow", rt(size=(860, 440)), [
        image(UI + "Rounded", "#fdfdfd", True, imageType="Sliced"),
        {"type": "DailyBonusCtrl", "list": [{"$ref": "old%d" % i, "component": "DayItem"} for i in range(len(OLD_DAILY_COINS))],
         "addCoins": OLD_DAILY_COINS, "days": len(OLD_DAILY_COINS), "closeButton": {"$ref": "oldClose"},
         "todayRewardState": {"$ref": "oldClaim"}, "watchADState": {"$ref": "oldVideo"}, "hasState": {"$ref": "oldDone"},
         "WatchADsReward": {"$ref": "oldVideo", "component": "RewardWatchAdButton"}},
        {"type": "DailyBonusExample"},
    ], [
        el("Header", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(820, 64)), [image(UI + "Rounded", "#f08a24", imageType="Sliced")],
           [el("Title", rt((0, 0), (1, 1), size=(0, 0)), [text("DAILY REWARD", 36, "#ffffff", style="Bold")])]),
        el("Days", rt((0, 0), (1, 1), size=(0, 0)), None, cells),
        label_button("Close", "X", rt((1, 1), pivot=(1, 1), pos=(-24, -18), size=(60, 60)), [call("oldWindow", "ShowWindow", "DailyBonusCtrl")],
                     "#8890a8", oid="oldClose"),
        label_button("Later", "+1 DAY", rt((0, 0), pivot=(0, 0), pos=(20, 20), size=(130, 50)), [call("oldWindow", "OneDayLater", "DailyBonusExample")],
                     "#8890a8", size=22),
    ] + states, oid="oldWindow")
    return {"name": "DailyBonusCanvas", "components": [
        {"type": "Canvas", "sortingOrder": 40}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]}],
        "children": [window]}


def daily_shop_assets():
    gift_icon(f"{RES}/UI/Daily/Gift.png")
    gear_icon(f"{RES}/UI/Daily/Gear.png")
    check_icon(f"{RES}/UI/Daily/Check.png")
    play_icon(f"{RES}/UI/Daily/Play.png")
    back_icon(f"{RES}/UI/Daily/Back.png")
    write_json(f"{WIDGET}/DailyPanel.json", daily_panel())
    write_json(f"{WIDGET}/ShopPanle.json", shop_panel())
    write_json(f"{WIDGET}/SettingPanel.json", setting_panel())
    write_json(f"{RES}/DailyBonusCanvas.json", older_daily_window())


def add_top_bar(objects):
    names = {"PanelCanvas", "TopBarCanvas", "Widgets"}
    return [o for o in objects if o.get("name") not in names] + top_bar()
# ---- unlock panel, stunt list, showcase camera and decor ---------------------------------------
STUNT_COLOURS = ["#3c8dde", "#f08a24", "#e0483e", "#8c5cd6", "#44b05c", "#2bb3b0", "#ec6fa8", "#f6c026"]
# The rig turns about the display model; the camera keeps the screen place the garage had.
RIG_POS = [1.2, -1.0, 4]
RIG_ANGLE = [10, 0, 0]
CAMERA_WORLD = [0, 1.2, -12]
CAMERA_PITCH = 6
CLOSE_VIEW = [-1.0, -0.35, -12.2]


def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


def stunt_icon(path, colour, turns):
    """A flat tile with a white arc: the longer the arc, the more the stunt turns."""
    import math
    c = rgb(colour)
    S = 96

    def px(x, y):
        dx, dy = x - 47.5, y - 47.5
        r = (dx * dx + dy * dy) ** 0.5
        if r > 44:
            return (0, 0, 0, 0)
        a = (math.degrees(math.atan2(dy, dx)) + 360 + 90) % 360
        if 22 <= r <= 30 and a <= turns:
            return (255, 255, 255, 255)
        if r <= 9:
            return (255, 255, 255, 255)
        return c + (255,)
    png(path, S, S, px)


def car_lock_panel(screen):
    """The locked vehicle's unlock panel: coins (with the price) or a rewarded video."""
    lock = find(screen, "CarLock")
    lock["id"] = "carLock"
    lock["transform"]["sizeDelta"] = [260, 150]
    lock["components"] = [c for c in lock["components"] if c["type"] != "UnlockTypePanel"] + [
        {"type": "UnlockTypePanel", "analyticsKeyWord": "Vehicle",
         "coinUnlockRoot": {"$ref": "carLockBuy"}, "watchUnlockRoot": {"$ref": "carLockWatch"},
         "coinPriceText": {"$ref": "carLockPrice", "component": "Text"}}]
    buy = label_button("Buy", "", rt((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, 76)),
                       [call("carLock", "UnLockByCashBuy", "UnlockTypePanel")], "#f08a24", oid="carLockBuy")
    buy["children"] = [
        el("Coin", rt((0, 0.5), pos=(36, 0), size=(44, 44)), [image(UI + "Coin")]),
        el("Price", rt((0, 0), (1, 1), pos=(24, 0), size=(-48, 0)), [text("0", 32, "#ffffff", style="Bold")], oid="carLockPrice")]
    watch = label_button("Watch", "Watch ad", rt((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 0), size=(0, 62)),
                         [call("carLock", "UnLockByWatchAd", "UnlockTypePanel")], "#39b54a", oid="carLockWatch", size=26)
    lock["children"] = [buy, watch]
    garage = next(c for c in screen["components"] if c["type"] == "Garage")
    garage["unlockPanel"] = {"$ref": "carLock", "component": "UnlockTypePanel"}
    garage["newStuntUnlockFlag"] = {"$ref": "stuntMark"}


def stunt_button_and_stars(screen):
    stunts = label_button("StuntsButton", "Stunts", rt((0, 1), pivot=(0, 1), pos=(24, -446), size=(170, 62)),
                          [call("garage", "ShowStuntPanel", "Garage")], "#8c5cd6", size=32)
    stunts["children"].append(el("Marker", rt((1, 1), pos=(-6, -6), size=(24, 24)), [image(UI + "Round", "#ff3b30")], oid="stuntMark",
                                 active=False))
    stars = el("Stars", rt((0, 1), pivot=(0, 1), pos=(24, -94), size=(170, 46)),
               [image(UI + "Rounded", "#1c2440c0", imageType="Sliced"),
                {"type": "StarStatistics", "currentText": {"$ref": "starCount", "component": "Text"}}], [
        el("Star", rt((0, 0.5), pos=(26, 0), size=(34, 34)), [image("UI/Star")]),
        el("Count", rt((0, 0), (1, 1), pos=(22, 0), size=(-50, 0)), [text("0/0", 26, "#ffffff", style="Bold")], oid="starCount"),
    ])
    screen["children"] = [c for c in screen["children"] if c.get("name") not in ("StuntsButton", "Stars")] + [stunts, stars]


def stunt_card(name, oid, size, big):
    """A stunt card; the big one is the preview and carries every figure."""
    p = oid
    kids = [
        el("SelectFrame", rt((0, 0), (1, 1), size=(8, 8)), [image(UI + "Rounded", "#ffb020", imageType="Sliced")], oid=p + "Sel"),
        el("Back", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", "#2a3a66", imageType="Sliced")]),
        el("Icon", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(96, 96)), [image("UI/White")], oid=p + "Icon"),
        el("Name", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -112), size=(size[0] - 12, 30)), [text("", 22, "#ffffff", style="Bold")], oid=p + "Name"),
        el("Stars", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(110, 28)), None, [
            el("Star", rt((0, 0.5), pos=(14, 0), size=(24, 24)), [image("UI/Star")]),
            el("Need", rt((0, 0), (1, 1), pos=(14, 0), size=(-28, 0)), [text("0", 22, "#ffe066", style="Bold")], oid=p + "Need")]),
        el("Lock", rt((1, 1), pivot=(1, 1), pos=(-6, -6), size=(34, 34)), [image("UI/Lock")], oid=p + "Lock"),
        el("Dot", rt((0, 1), pos=(14, -14), size=(20, 20)), [image(UI + "Round", "#ff3b30")], oid=p + "Dot"),
        el("New", rt((0, 1), pivot=(0, 1), pos=(6, -6), size=(70, 30)),
           [image(UI + "Rounded", "#39b54a", imageType="Sliced"),
            scale_tween("UnlockTween", time=0.5, ease="OutBack", extra={"ignoreTimeScale": True})], [
            el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("NEW", 20, "#ffffff", style="Bold")])], oid=p + "New"),
    ]
    kids[-1]["transform"]["localScale"] = [0, 0, 1]  # shown only by an announcement
    card = {"type": "GarageStuntItem", "stuntNameText": {"$ref": p + "Name", "component": "Text"},
            "stuntPreviewImage": {"$ref": p + "Icon", "component": "Image"},
            "unlockRequireStarsText": {"$ref": p + "Need", "component": "Text"},
            "lockObject": {"$ref": p + "Lock"}, "fitStarsRequireDot": {"$ref": p + "Dot"},
            "selectFrame": [{"$ref": p + "Sel"}], "unlockTweens": [{"$ref": p + "New", "component": "UITween"}],
            "itemManager": {"$ref": "stuntPanel", "component": "GarageStuntManager"},
            "notEnoughStarInfo": "Win more stars in the levels\nto learn this stunt!"}
    comps = [image("UI/White", "#00000000", True), {"type": "Button", "onClick": [call(oid, "OnClick", "GarageStuntItem")]}, card]
    if big:
        rows = [("Time", "durationText"), ("Coins", "rewardCoinText"), ("Score", "rewardScoreText"),
                ("Keys", "requireButtonCountsKeys"), ("React", "responseTimeText"), ("Price", "purchasePriceText")]
        for i, (label, field) in enumerate(rows):
            y = -150 - 34 * i
            kids.append(el(label, rt((0, 1), pivot=(0, 1), pos=(20, y), size=(size[0] - 40, 30)), None, [
                el("Label", rt((0, 0), (0.5, 1), size=(0, 0)), [text(label.upper(), 20, "#a8b4d8", "MiddleLeft", "Bold")]),
                el("Value", rt((0.5, 0), (1, 1), size=(0, 0)), [text("", 22, "#ffffff", "MiddleRight", "Bold")], oid=p + label)]))
            if field == "requireButtonCountsKeys":
                # The key count in plain text through the number font's text fallback.
                kids[-1]["children"][1]["components"].append({"type": "ImageNumberFont", "normalText": {"$ref": p + label, "component": "Text"}})
                card["requireButtonCountsText"] = {"$ref": p + label, "component": "ImageNumberFont"}
            else:
                card[field] = {"$ref": p + label, "component": "Text"}
        kids.append(el("Info", rt((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 46), size=(-30, 50)), [text("", 20, "#dfe6ff")], oid=p + "Info"))
        card["infoText"] = {"$ref": p + "Info", "component": "Text"}
        card["purchasePriceTextHead"] = ""
        kids[4]["transform"]["anchoredPosition"] = [0, 10]
        kids[3]["transform"]["anchoredPosition"] = [0, -114]
        comps[1]["onClick"] = [call(oid, "OnClick", "GarageStuntItem")]
        # A locked stunt's padlock shakes when its card is picked.
        kids[5]["components"].append({"type": "ShakeItem", "duration": 0.6, "strength": 0.35, "vibrato": 12,
                                      "itemDelayOffset": 0, "items": [{"$ref": p + "Lock"}]})
        kids.append(label_button("Learn", "Learn", rt((1, 0), pivot=(1, 0), pos=(-12, 8), size=(110, 34)),
                                 [call(oid, "OnStarsUnlock", "GarageStuntItem")], "#f08a24", size=20))
    return el(name, rt(size=size), comps, kids, oid=oid)


def stunt_panel_widget():
    cards = el("Cards", rt((0, 1), pivot=(0, 1), pos=(60, -150), size=(0, 0)),
               [{"type": "LevelListMaker", "copyLevel": {"$ref": "stuntCard"}, "tileX": 4, "tileY": 2,
                 "tileXDistance": 170, "tileYDistance": -200, "positionOffset": [80, -90]}],
               [stunt_card("Card", "stuntCard", (156, 186), False)])
    preview = stunt_card("Preview", "stuntPreview", (340, 480), True)
    preview["transform"] = rt((1, 0.5), pivot=(1, 0.5), pos=(-60, -40), size=(340, 480))
    # Bottom left: the menu's back button sits in the top left corner over the panel.
    back = label_button("Back", "Back", rt((0, 0), pivot=(0, 0), pos=(24, 24), size=(150, 60)),
                        [call("stuntPanel", "OnPopClick", "WidgetButton")], "#3c7be0")
    return {"name": "StuntPanel", "id": "stuntPanel",
            "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [
                {"type": "CanvasGroup"},
                {"type": "Tolvane.Widget.UITween", "tweenType": "CanvasGroupAlpha", "startAlpha": 0, "showTargetAlpha": 1,
                 "hideAlpha": 0, "showTime": 0.25, "hideTime": 0.2},
                {"type": "WidgetButton", "togglePushAndPopClick": False},
                {"type": "GarageStuntManager", "stuntListMaker": {"$ref": "stuntCards", "component": "LevelListMaker"},
                 "previewStuntItem": {"$ref": "stuntPreview", "component": "GarageStuntItem"},
                 "lockShakeItem": {"$ref": "stuntPreviewLock", "component": "ShakeItem"}, "autoUnlock": True}],
            "children": [
                el("Backdrop", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", "#101830e8", True)]),
                el("Title", rt((0.5, 1), pivot=(0.5, 0.5), pos=(-180, -56), size=(600, 70)), [text("STUNTS", 48, "#ffffff", style="Bold")]),
                dict(cards, id="stuntCards"), preview, back]}


def widgets_and_views(scene):
    """The widget stack the stunt panel opens on, and the camera views the tabs glide to."""
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    if not any(o.get("tag") == "Parent" for o in scene["objects"]):
        canvas.setdefault("tag", "Parent")
    if not any(o.get("name") == "Widgets" for o in scene["objects"]):
        scene["objects"].append({"name": "Widgets", "components": [{"type": "Tolvane.Widget.WidgetManager"}]})
    screen = canvas["children"][0]
    for tab, view in (("BuyCarTab", "defaultView"), ("UpgradeTab", "defaultView"), ("PaintTab", "closeView"), ("WheelTab", "closeView")):
        button = next(c for c in find(screen, tab)["components"] if c["type"] == "Button")
        button["onClick"] = button.get("onClick", []) + [{"target": {"$ref": view}, "method": "SetActive", "arg": False},
                                                         {"target": {"$ref": view}, "method": "SetActive", "arg": True}]


def toy_material(name, colour):
    write_json(f"{RES}/Materials/{name}.mat.json", {"shader": "Standard", "color": [c / 255 for c in rgb(colour)] + [1]})


def mesh(name, shape, material, pos, scale, rot=None):
    t = {"localPosition": pos, "localScale": scale}
    if rot:
        t["localEulerAngles"] = rot
    return {"name": name, "transform": t, "components": [{"type": "MeshFilter", "mesh": {"$res": "Primitive/" + shape}},
                                                          {"type": "MeshRenderer", "materials": [{"$res": "Materials/" + material}]}]}


def bystander(n, pos, shirt):
    arm = lambda side, x: {"name": side + "Arm", "id": f"by{n}{side}", "transform": {"localPosition": [x, 1.62, 0]},
                           "children": [mesh("Sleeve", "Capsule", shirt, [0, -0.38, 0], [0.2, 0.38, 0.2])]}
    return {"name": f"Bystander{n}", "transform": {"localPosition": pos},
            "components": [{"type": "Animator"}, {"type": "GaragePeopleAI", "direction": -1},
                           {"type": "BystanderPose", "leftArm": {"$ref": f"by{n}Left"}, "rightArm": {"$ref": f"by{n}Right"}}],
            "children": [
                mesh("LegL", "Capsule", "ToyTrousers", [0.16, 0.42, 0], [0.24, 0.42, 0.24]),
                mesh("LegR", "Capsule", "ToyTrousers", [-0.16, 0.42, 0], [0.24, 0.42, 0.24]),
                mesh("Body", "Capsule", shirt, [0, 1.25, 0], [0.62, 0.5, 0.46]),
                mesh("Head", "Sphere", "ToySkin", [0, 2.05, 0], [0.5, 0.5, 0.5]),
                mesh("Cap", "Sphere", shirt, [0, 2.2, -0.02], [0.52, 0.3, 0.52]),
                arm("Left", 0.42), arm("Right", -0.42)]}


def fire_can(n, pos):
    return {"name": f"FireCan{n}", "transform": {"localPosition": pos}, "children": [
        mesh("Can", "Cylinder", "ToyFireCan", [0, 0.55, 0], [0.9, 0.55, 0.9]),
        mesh("Band", "Cylinder", "ToyBand", [0, 0.75, 0], [0.95, 0.06, 0.95]),
        dict(mesh("Flame", "Sphere", "ToyFlame", [0, 1.35, 0], [0.6, 0.9, 0.6]), id=f"flame{n}",
             components=mesh("Flame", "Sphere", "ToyFlame", [0, 0, 0], [1, 1, 1])["components"] + [
                 {"type": "ParticleSystem", "main": {"playOnAwake": False, "loop": False, "duration": 1.2, "startLifetime": 0.8,
                                                     "startSpeed": 3, "startSize": 0.4, "startColor": "#ffb020"},
                  "emission": {"rateOverTime": 40}}])]}


def showcase(scene):
    """The camera rig over the turntable, the views, the touch area, the fire cans and the bystanders."""
    import math
    for name, colour in (("ToySkin", "#f2c7a0"), ("ToyTrousers", "#2a3a66"), ("ToyShirt1", "#3c8dde"), ("ToyShirt2", "#e0483e"),
                         ("ToyShirt3", "#44b05c"), ("ToyFireCan", "#c8322c"), ("ToyBand", "#f6c026"), ("ToyFlame", "#ff9a1f")):
        toy_material(name, colour)
    objs = scene["objects"]
    cam = next(o for o in objs if o.get("name") == "Main Camera")
    # The camera's place seen from the rig, which starts pitched by RIG_ANGLE.
    a = math.radians(RIG_ANGLE[0])
    d = [CAMERA_WORLD[i] - RIG_POS[i] for i in range(3)]
    local = [d[0], d[1] * math.cos(a) + d[2] * math.sin(a), -d[1] * math.sin(a) + d[2] * math.cos(a)]
    local = [round(v, 4) for v in local]
    cam["transform"] = {"localPosition": local, "localEulerAngles": [CAMERA_PITCH - RIG_ANGLE[0], 0, 0]}
    stand = next(o for o in objs if o.get("name") == "Stand")
    stand["id"] = "stand"
    stand["components"] = [c for c in stand.get("components", []) if c["type"] != "GarageStand"]
    rig = {"name": "CameraRig", "transform": {"localPosition": RIG_POS, "localEulerAngles": RIG_ANGLE},
           "components": [{"type": "CameraTouchCtrl", "lunPan": {"$ref": "stand"}, "angle": RIG_ANGLE, "autoRotationSpeed": 18}],
           "children": [cam]}
    views = {"name": "Views", "children": [
        {"name": "DefaultView", "id": "defaultView", "active": False,
         "components": [{"type": "ShowCarCameraInfo", "targetPosition": local, "time": 0.8}]},
        {"name": "CloseView", "id": "closeView", "active": False,
         "components": [{"type": "ShowCarCameraInfo", "targetPosition": CLOSE_VIEW, "time": 0.8}]}]}
    fire = {"name": "FireCans", "id": "fireCans", "components": [{"type": "GarageFireCan", "list": [
        {"$ref": "flame1", "component": "ParticleSystem"}, {"$ref": "flame2", "component": "ParticleSystem"}]}],
            "children": [fire_can(1, [-6.6, -2.3, 5.5]), fire_can(2, [9.6, -2.3, 6.5])]}
    people = {"name": "Bystanders", "children": [
        bystander(1, [-4.6, -2.3, 6.5], "ToyShirt1"), bystander(2, [7.4, -2.3, 5.5], "ToyShirt2"),
        bystander(3, [-1.8, -2.3, 10.5], "ToyShirt3")]}
    objs.remove(cam)
    scene["objects"] = [rig] + objs + [views, fire, people]
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    # A bus bought or unlocked by video is celebrated with the fire cans.
    panel = next(c for c in find(canvas, "CarLock")["components"] if c["type"] == "UnlockTypePanel")
    panel["successAdditionAction"] = [call("fireCans", "PlayFire", "GarageFireCan")]
    canvas["children"] = [el("TouchArea", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", "#00000000", True),
                                                                           {"type": "ShowcaseDragArea"}])] + canvas["children"]


def strip_showcase(scene):
    """Back to the layout the rest of this script expects: the camera at the root, no decor."""
    objs = scene["objects"]
    for o in list(objs):
        if o.get("name") == "CameraRig":
            cam = next(c for c in o.get("children", []) if c.get("name") == "Main Camera")
            objs[objs.index(o)] = cam
    scene["objects"] = [o for o in objs if o.get("name") not in ("Views", "FireCans", "Bystanders")]
    for o in scene["objects"]:
        if o.get("name") == "Canvas":
            o["children"] = [c for c in o["children"] if c.get("name") != "TouchArea"]


def unlock_and_stunts(scene):
    for n, colour in enumerate(STUNT_COLOURS, 1):
        stunt_icon(f"{RES}/Icon/Stunt{n}.png", colour, 90 + 30 * n)
    write_json(f"{RES}/Widget/StuntPanel.json", stunt_panel_widget())
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    screen = canvas["children"][0]
    car_lock_panel(screen)
    stunt_button_and_stars(screen)
    widgets_and_views(scene)


def main():
    for n, colour in enumerate(BUS_COLOURS, 1):
        write_json(f"{RES}/ShowBus/car{n}.json", show_bus(n))
        bus_icon(f"{RES}/Icon/CarIcons/{n}.png", colour)
    for k, tint in enumerate(WHEEL_TINTS, 1):
        write_json(f"{RES}/Materials/Wheel{k:02d}.mat.json", {"shader": "Standard", "color": list(c / 255 for c in rgb(tint)) + [1]})
        for end in ("front", "back"):
            write_json(f"{RES}/Wheel/wheel_{end}_{k:02d}.json", wheel_model(end, k))
        wheel_icon(f"{RES}/Icon/Wheel{k}.png", tint)
    write_json(f"{RES}/Materials/Stand.mat.json", {"shader": "Standard", "color": [0.55, 0.6, 0.72, 1]})

    scene = json.load(open(SCENE))
    strip_showcase(scene)
    objects = [o for o in scene["objects"] if o.get("name") not in ("Sun", "Stand")]
    for o in objects:
        if o.get("name") == "Main Camera":
            o["transform"] = {"localPosition": [0, 1.2, -12], "localEulerAngles": [6, 0, 0]}
        if o.get("name") == "Canvas":
            kids = [c for c in o["children"] if c.get("name") not in ("GarageScreen", "Title")]
            for c in kids:
                if c.get("name") == "LevelPanel":
                    # Opened by Play; drawn over the garage with its own title.
                    c["transform"]["localScale"] = [0, 0, 1]
                    # Its own canvas over the top bar and the panels, so the bar's buttons don't sit on it.
                    if not any(comp["type"] == "Canvas" for comp in c["components"]):
                        c["components"] += [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 35}]
                    for comp in c["components"]:
                        if comp["type"] == "Image":
                            comp["color"] = [0.1, 0.12, 0.2, 0.96]
                    c["children"] = [k for k in c["children"] if k.get("name") not in ("Title", "Back")] + [
                        el("Title", rt((0.5, 1), pivot=(0.5, 0.5), pos=(0, -50), size=(800, 60)), [text("Choose a level", 36)]),
                        label_button("Back", "Back", rt((0, 1), pivot=(0, 1), pos=(24, -24), size=(150, 60)),
                                     [call("levelPanel", "Hide", "LevelAndScenePanelControl")], "#3c7be0"),
                    ]
            o["children"] = [garage_ui()] + kids
    scene["objects"] = add_top_bar(objects[:1] + stand() + objects[1:])
    unlock_and_stunts(scene)
    showcase(scene)
    write_json(SCENE, scene)
    daily_shop_assets()


if __name__ == "__main__":
    main()
