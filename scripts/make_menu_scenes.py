#!/usr/bin/env python3
"""The menus around the garage and the levels, in the garage's look: the scenes "Splash",
"StartGate", "Cover", "Help", "Loading" and "SceneSelect", the exit dialog, the shared backdrop
(sky, hills, the road and the buses) Menu/Backdrop, the level panel's tile LevelPanel/LevelTile,
and the pictures they show (scripts/art/menu_art.py). In "Garage" it only dresses the level panel
(tile, page dots, arrows) and adds the menu music; run it after make_garage_data.py.
Run from the repository root; the output is the same on every run."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "art"))
import menu_art  # noqa: E402
from make_garage_data import find  # noqa: E402
from make_ingame_scene import call, el, image, label_button, rt, scale_tween, text, UI  # noqa: E402

ROOT = os.path.join(HERE, "..", "data")
RES = os.path.join(ROOT, "Resources")
MENU = "UI/Menu/"

# The garage's palette.
NAVY, PANEL, CARD, INK = "#1c2440", "#2a3a66", "#fdfdfd", "#283050"
BLUE, GREEN, ORANGE, PURPLE, GREY = "#3c7be0", "#39b54a", "#f08a24", "#8c5cd6", "#8890a8"
BUS_COLOURS = ["#f6c026", "#3c8dde", "#e0483e"]
# The level tiles of each map: the city, the desert, the snow and the forest.
MAP_COLOURS = [("scene1", BLUE), ("scene2", "#d98a2b"), ("scene3", "#4aa3d8"), ("scene4", "#3a9a4e")]


def write_json(path, data):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def fill():
    return rt((0, 0), (1, 1), size=(0, 0))


def canvas(children, tag=None, order=None):
    c = {"name": "Canvas", "transform": {"type": "RectTransform"},
         "components": [{"type": "Canvas"} if order is None else {"type": "Canvas", "sortingOrder": order},
                        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]}],
         "children": children}
    if tag:
        c["tag"] = tag
    return c


def camera(colour="#4fa8ec"):
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"localPosition": [0, 1, -10]},
            "components": [{"type": "Camera", "backgroundColor": colour}]}


def exit_check():
    return {"name": "CheckExitGame", "components": [{"type": "CheckExitGame", "exitGamePrefab": {"$res": "ExitGame"}}]}


def music(playlist="Cover"):
    return {"name": "Music", "components": [{"type": "BGMStayCtrl", "MusicName": playlist}]}


def button(name, label, r, calls, colour, size=34, extra=None, oid=None):
    """The garage's button: a rounded plate with a bold label and a darker lip under it."""
    b = label_button(name, label, r, calls, colour, oid=oid, size=size, extra=extra)
    b["children"].insert(0, el("Lip", rt((0, 0), (1, 0), pivot=(0.5, 1), pos=(0, 6), size=(0, 10)),
                               [image(UI + "Rounded", "#00000030", imageType="Sliced")]))
    return b


def shadow_title(name, s, size, r, colour="#ffffff"):
    return el(name, r, None, [
        el("Shadow", rt((0, 0), (1, 1), pos=(4, -5), size=(0, 0)), [text(s, size, INK + "a0", style="Bold")]),
        el("Text", rt((0, 0), (1, 1), size=(0, 0)), [text(s, size, colour, style="Bold")])])


def card(name, size, pos=(0, 0), colour=CARD, children=None, oid=None):
    return el(name, rt(pos=pos, size=size), [image(UI + "Rounded", colour, True, imageType="Sliced")], children, oid=oid)


def header(title, colour, width, size=40):
    return el("Header", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(width - 40, 70)),
              [image(UI + "Rounded", colour, imageType="Sliced")],
              [el("Title", rt((0, 0), (1, 1), size=(0, 0)), [text(title, size, "#ffffff", style="Bold")])])


# --- the backdrop --------------------------------------------------------------------------------

def backdrop():
    dashes = [el("Dash%d" % i, rt((i / 8, 0), pivot=(0.5, 0.5), pos=(40, 66), size=(70, 8)),
                 [image(UI + "Rounded", "#f2f2f2", imageType="Sliced")]) for i in range(8)]
    buses = []
    for i, (anchor, x, colour) in enumerate(((0, 40, BUS_COLOURS[0]), (1, -330, BUS_COLOURS[1]), (0.5, -60, BUS_COLOURS[2]))):
        size = (288, 138) if i < 2 else (192, 92)
        y = 26 if i < 2 else 96
        buses.append(el("Bus%d" % (i + 1), rt((anchor, 0), pivot=(0, 0), pos=(x, y), size=size), None, [
            el("Body", fill(), [image(MENU + "BusBody", colour)]),
            el("Details", fill(), [image(MENU + "BusDetails")])]))
    # the far bus drives on the far lane, behind the near ones
    buses = [buses[2], buses[0], buses[1]]
    return {"name": "Backdrop", "transform": fill(), "children": [
        el("Sky", fill(), [image(MENU + "Sky")]),
        el("Sun", rt((1, 1), pos=(-190, -110), size=(150, 150)), [image(UI + "Round", "#ffe27a")], [
            el("Glow", rt(size=(210, 210)), [image(UI + "Round", "#fff4c060")])]),
        el("Cloud1", rt((0, 1), pos=(220, -120), size=(256, 128)), [image(MENU + "Cloud")]),
        el("Cloud2", rt((0.5, 1), pos=(200, -200), size=(192, 96)), [image(MENU + "Cloud", "#ffffffd0")]),
        el("Hills", rt((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 120), size=(0, 300)), [image(MENU + "Hills")]),
        el("Road", rt((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 150)), [image("UI/White", "#454a5c")], [
            el("Curb", rt((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 10)), [image("UI/White", "#e8e8e8")]),
            el("Edge", rt((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -10), size=(0, 6)), [image("UI/White", "#353a4a")]),
        ] + dashes),
    ] + buses}


def placed_backdrop():
    return {"$template": "Menu/Backdrop"}


# --- scenes ---------------------------------------------------------------------------------------

def splash():
    logo = el("Logo", rt(pos=(0, 40), size=(256, 256)), [image(MENU + "Logo", "#ffffff00")], [
        el("Name", rt((0.5, 0), pos=(0, -50), size=(600, 60)), [text("TOY BUS STUDIO", 40, "#ffffff", style="Bold")])], oid="logo")
    splash_screen = el("Splash", rt(), [{"type": "SplashScreen", "splashImage": {"$ref": "logo", "component": "Image"},
                                         "showSplashLoadingAd": True,
                                         "splashAnims": [{"splashSprite": {"$res": MENU + "Logo"}, "initColor": [1, 1, 1, 0],
                                                          "showColor": [1, 1, 1, 1], "showDuration": 0.5, "keepDuration": 0.5,
                                                          "hideDuration": 0.5, "useScale": True}]}])
    return {"objects": [camera(NAVY), {"name": "ScreenSleepManager", "components": [{"type": "ScreenSleepManager"}]},
                        canvas([el("Background", fill(), [image("UI/White", NAVY)]), logo, splash_screen])]}


def start_gate():
    body = card("Card", (620, 380), (0, 20), children=[
        header("DRIVING GAME", ORANGE, 620, 44),
        el("Info", rt(pos=(0, 30), size=(560, 60)), [text("More games from our studio", 28, INK, style="Bold")]),
        button("GooglePlay", "GOOGLE PLAY", rt((0.5, 0), pivot=(0.5, 0), pos=(-140, 40), size=(250, 76)),
               [call("gate", "OnGooglePlay", "Suoqu")], GREEN, 28),
        button("Velmor", "OUR GAMES", rt((0.5, 0), pivot=(0.5, 0), pos=(140, 40), size=(250, 76)),
               [call("gate", "OnVelmor", "Suoqu")], BLUE, 28),
    ])
    conver = el("Conver", fill(), None, [placed_backdrop(), el("Shade", fill(), [image("UI/White", "#10183060", True)]), body],
                oid="conver", active=False)
    # the card's title answers to the page's own name
    body["children"][0]["children"][0]["name"] = "Title"
    return {"objects": [camera(), canvas([conver]), {"name": "Gate", "id": "gate", "components": [{"type": "Suoqu", "conver": {"$ref": "conver"}}]}]}


def switch_row(name, oid, icon, y):
    """A toggle row: the icon, the label and a switch whose lit half is the toggle's graphic."""
    return el(name, rt(pos=(0, y), size=(440, 84)),
              [image(UI + "Rounded", "#eef2fb", True, imageType="Sliced"),
               {"type": "Toggle", "isOn": True, "graphic": {"$ref": oid + "On", "component": "Image"}}], [
        el("IconPlate", rt((0, 0.5), pos=(46, 0), size=(60, 60)), [image(UI + "Round", PURPLE)], [
            el("Icon", rt(size=(40, 40)), [image(MENU + icon)])]),
        el("Label", rt((0, 0.5), pivot=(0, 0.5), pos=(92, 0), size=(200, 60)), [text(name.upper(), 32, INK, "MiddleLeft", "Bold")]),
        el("Off", rt((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(112, 56)), [image(MENU + "SwitchOff")]),
        el("On", rt((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(112, 56)), [image(MENU + "SwitchOn")], oid=oid + "On"),
    ], oid=oid)


def cover():
    title = shadow_title("Title", "DRIVING GAME", 84, rt((0.5, 1), pos=(0, -120), size=(900, 110)))
    play = button("PlayButton", "PLAY", rt(pos=(0, 10), size=(340, 110)), [call("cover", "OnPlayer", "Cover")], ORANGE, 56)
    play["children"].append(el("Icon", rt((0, 0.5), pos=(62, 0), size=(52, 52)), [image("UI/Daily/Play")]))
    play["children"][1]["transform"] = rt((0, 0), (1, 1), pos=(24, 0), size=(-48, 0))
    help_b = button("HelpButton", "HELP", rt(pos=(-140, -112), size=(240, 76)), [call("cover", "OnHelp", "Cover")], BLUE, 34)
    setting_b = button("SettingButton", "SETTINGS", rt(pos=(140, -112), size=(240, 76)), [call("cover", "OnSetting", "Cover")], PURPLE, 34)
    cover_root = el("Cover", fill(), [{"type": "Cover", "music": {"$ref": "music", "component": "Toggle"},
                                       "sound": {"$ref": "sound", "component": "Toggle"}},
                                      scale_tween("Cover", 0.4, "OutBack", 0.0)], [title, play, help_b, setting_b], oid="cover")
    # The settings panel: an opaque card over a shade that keeps the title's buttons from the player.
    setting = el("Setting", fill(), [image("UI/White", "#101830b0", True), scale_tween("Setting", 0.3, "OutBack", 0.6),
                                     {"type": "SoundSetting", "music": {"$ref": "music", "component": "Toggle"},
                                      "sound": {"$ref": "sound", "component": "Toggle"}}], [
        card("Card", (560, 440), (0, -10), children=[header("SETTINGS", PURPLE, 560)]),
        switch_row("Music", "music", "Music", 50),
        switch_row("Sound", "sound", "Sound", -52),
        button("CloseButton", "CLOSE", rt(pos=(0, -160), size=(240, 72)), [call("cover", "OnCloseSetting", "Cover")], GREEN, 32),
    ])
    setting["transform"]["localScale"] = [0, 0, 1]
    return {"objects": [camera(), exit_check(), music(), canvas([placed_backdrop(), cover_root, setting])]}


HELP_LINES = [("Drive", "Up / W to drive, Down / S to brake"), ("Lean", "Left / A, Right / D turn it in the air"),
              ("Park", "Come to rest inside the marked bay"), ("Watch", "your fuel, your damage and the clock"),
              ("Stunts", "Tap the numbered buttons in order")]


def help_scene():
    rows = []
    for i, (key, what) in enumerate(HELP_LINES):
        y = -100 - 52 * i
        rows.append(el("Row%d" % i, rt((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(660, 46)), None, [
            el("Key", rt((0, 0.5), pivot=(0, 0.5), size=(130, 42)), [image(UI + "Rounded", BLUE, imageType="Sliced")],
               [el("Label", fill(), [text(key.upper(), 22, "#ffffff", style="Bold")])]),
            el("What", rt((0, 0.5), pivot=(0, 0.5), pos=(146, 0), size=(514, 46)), [text(what, 24, INK, "MiddleLeft")])]))
    panel = el("Panel", rt(pos=(0, 20), size=(720, 400)), [image(UI + "Rounded", CARD, True, imageType="Sliced")],
               [header("HOW TO PLAY", BLUE, 720)] + rows +
               [el("Text", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(660, 30)),
                   [text("Stars and coins won in the levels buy buses, paint and stunts.", 20, GREY)])])
    help_root = el("Help", fill(), [{"type": "HelpCtrl"}, scale_tween("Help", 0.3, "OutBack", 0.0)], [
        panel,
        button("PlayButton", "PLAY", rt((0.5, 0), pivot=(0.5, 0), pos=(150, 40), size=(260, 84)), [call("help", "OnPlay", "HelpCtrl")], ORANGE, 40),
        button("BackButton", "BACK", rt((0.5, 0), pivot=(0.5, 0), pos=(-150, 40), size=(260, 84)), [call("help", "OnBack", "HelpCtrl")], GREY, 40),
    ], oid="help")
    return {"objects": [camera(), exit_check(), music(), canvas([placed_backdrop(), el("Shade", fill(), [image("UI/White", "#10183040")]), help_root])]}


def loading():
    bus = el("Marker", rt(pos=(-300, 40), size=(104, 50)), None, [
        el("Body", fill(), [image(MENU + "BusBody", BUS_COLOURS[0])]),
        el("Details", fill(), [image(MENU + "BusDetails")])], oid="marker")
    bar = el("BarBack", rt(pos=(0, 0), size=(640, 30)), [image(UI + "Rounded", PANEL, imageType="Sliced")], [
        el("BarFill", rt((0, 0), (1, 1), size=(-10, -10)),
           [image("UI/BarFill", "#ffffff", imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)], oid="fill")])
    return {"objects": [camera(NAVY), canvas([
        el("Background", fill(), [image("UI/White", NAVY)]),
        el("Loading", rt(), [{"type": "Loading", "isAsync": True, "keepTime": 2}], oid="loading"),
        el("Title", rt(pos=(0, 140), size=(700, 80)), [text("LOADING", 56, "#ffffff", style="Bold")]),
        el("Tip", rt(pos=(0, -110), size=(900, 40)), [text("Tip: land on your wheels after a stunt to keep the bus whole.", 24, "#a8b4d8")]),
        bar, bus,
        el("Bar", rt(), [{"type": "LoadingPos", "loadvulae": {"$ref": "loading"}, "MinPos": -300, "MaxPos": 300,
                          "schledule": {"$ref": "fill"}, "rectpos": {"$ref": "marker"}}]),
    ])]}


def map_tile():
    kids = [
        el("OutLine", rt((0, 0), (1, 1), size=(16, 16)), [image(UI + "Rounded", "#ffb020", imageType="Sliced")], oid="outline"),
        el("Card", fill(), [image(UI + "Rounded", CARD, imageType="Sliced")]),
        el("View", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(226, 141)), [image("Icon/Scene1")], oid="view"),
        el("ViewMask", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(226, 141)), [image("Icon/Scene1", "#1c244099")], oid="mask"),
        el("Lock", rt((0.5, 1), pos=(0, -84), size=(72, 72)), [image("UI/Lock"),
                                                              {"type": "UnlockAnimate", "list": [{"$ref": "lock"}, {"$ref": "price"}]}], oid="lock"),
        el("Name", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 86), size=(226, 44)), [text("", 30, INK, style="Bold")], oid="mapName"),
        el("NameLocked", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 86), size=(226, 44)), [text("", 30, GREY, style="Bold")], oid="mapName1"),
        el("Price", rt((0.5, 0), pivot=(0.5, 0), pos=(-58, 18), size=(124, 56)),
           [image(UI + "Rounded", ORANGE, True, imageType="Sliced"), {"type": "Button", "onClick": [call("tile", "UnLockByCashBuy", "UnlockTypePanel")]}], [
            el("Coin", rt((0, 0.5), pos=(20, 0), size=(28, 28)), [image(UI + "Coin")]),
            el("Value", rt((0, 0), (1, 1), pos=(16, 0), size=(-36, 0)), [text("", 24, "#ffffff", style="Bold")], oid="coin")], oid="price"),
        el("Watch", rt((0.5, 0), pivot=(0.5, 0), pos=(66, 18), size=(104, 56)),
           [image(UI + "Rounded", GREEN, True, imageType="Sliced"), {"type": "Button", "onClick": [call("tile", "UnLockByWatchAd", "UnlockTypePanel")]}], [
            el("Play", rt((0, 0.5), pos=(20, 0), size=(24, 24)), [image("UI/Daily/Play")]),
            el("Label", rt((0, 0), (1, 1), pos=(14, 0), size=(-30, 0)), [text("Video", 22, "#ffffff", style="Bold")])], oid="watch"),
    ]
    return el("Map", rt(size=(254, 300)), [
        image("UI/White", "#00000000", True), {"type": "Button", "onClick": [call("lock", "shake", "UnlockAnimate")]},
        {"type": "SceneButton", "sceneName": {"$ref": "mapName", "component": "Text"}, "sceneName1": {"$ref": "mapName1", "component": "Text"},
         "needCoin": {"$ref": "coin", "component": "Text"}, "view": {"$ref": "view", "component": "Image"},
         "viewmask": {"$ref": "mask", "component": "Image"}, "lockImage": {"$ref": "lock", "component": "Image"},
         "outLine": {"$ref": "outline", "component": "Image"}, "levelSelct": {"$ref": "pages", "component": "SelectType1"},
         "unlockPanel": {"$ref": "tile", "component": "UnlockTypePanel"}},
        {"type": "UnlockTypePanel", "analyticsKeyWord": "Map", "coinUnlockRoot": {"$ref": "price"}, "watchUnlockRoot": {"$ref": "watch"}},
    ], kids, oid="tile")


def scene_select():
    pages = el("Pages", rt(pos=(0, 0), size=(0, 0)), [
        {"type": "LevelListMaker", "copyLevel": {"$ref": "tile"}, "tileX": 4, "tileY": 1, "tileXDistance": 290,
         "pageDistance": 1280, "positionOffset": [-435, 0]},
        {"type": "SelectType1"}], [map_tile()], oid="pages")
    top = el("TopBar", rt((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 110)), [image("UI/White", NAVY + "d0")], [
        el("Title", rt((0.5, 0.5), size=(700, 80)), [text("CHOOSE A MAP", 52, "#ffffff", style="Bold")])])
    back = button("BackButton", "BACK", rt((0, 1), pivot=(0, 1), pos=(24, -20), size=(170, 68)), [], GREY, 30,
                  extra=[{"type": "MainBackButton", "backSceneName": "Cover"}])
    shop = button("ShopButton", "SHOP", rt((1, 1), pivot=(1, 1), pos=(-24, -20), size=(190, 68)), [], ORANGE, 30,
                  extra=[{"type": "WidgetButton", "widgetData": {"id": "ShopPanle"}}])
    shop["children"].append(el("Coin", rt((0, 0.5), pos=(34, 0), size=(40, 40)), [image(UI + "Coin")]))
    shop["children"][1]["transform"] = rt((0, 0), (1, 1), pos=(20, 0), size=(-40, 0))
    nxt = button("NextButton", "NEXT", rt((1, 0), pivot=(1, 0), pos=(-40, 36), size=(230, 84)), [call("select", "OnNext", "SceneSelect")], GREEN, 40)
    objs = [camera(), exit_check(), music(),
            canvas([placed_backdrop(), el("Shade", fill(), [image("UI/White", "#10183040")]), top, pages,
                    el("SceneSelect", rt(), [{"type": "SceneSelect", "sceneCreator": {"$ref": "pages", "component": "LevelListMaker"}}], oid="select"),
                    back, shop, nxt], tag="Parent"),
            {"name": "Widgets", "components": [{"type": "Tolvane.Widget.WidgetManager"}]}]
    return {"objects": objs}


def exit_dialog():
    panel = el("Panel", rt(size=(600, 330)), [image(UI + "Rounded", CARD, True, imageType="Sliced")], [
        header("QUIT", ORANGE, 600),
        el("Question", rt(pos=(0, 30), size=(560, 60)), [text("QUIT THE GAME?", 36, INK, style="Bold")]),
        button("Yes", "YES", rt((0.5, 0), pivot=(0.5, 0), pos=(-190, 36), size=(170, 70)), [call("dialog", "Yes", "ExitGame")], "#e0483e", 30),
        button("No", "NO", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(170, 70)), [call("dialog", "No", "ExitGame")], GREEN, 30),
        button("MoreGames", "MORE", rt((0.5, 0), pivot=(0.5, 0), pos=(190, 36), size=(170, 70)), [call("dialog", "ShowMoreGame", "ExitGame")], BLUE, 30),
    ])
    return {"name": "ExitGame", "id": "dialog", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "sortingOrder": 50},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]},
                           {"type": "ExitGame"}],
            "children": [el("Shade", fill(), [image("UI/White", "#101830b0", True)]), panel]}


# --- the level panel of the garage --------------------------------------------------------------

def level_tile():
    """One level: its number once, three star slots the won stars fill, and a lock."""
    slots, stars = [], []
    for i in range(3):
        x, y = -44 + 44 * i, (6 if i == 1 else 0)
        slots.append(el("Slot%d" % (i + 1), rt(pos=(x, y), size=(40, 40)), [image("UI/StarEmpty")]))
        stars.append(el("Star%d" % (i + 1), rt(pos=(x, y), size=(40, 40)), [image("UI/Star")], oid="star%d" % (i + 1)))
    return el("Level", rt(size=(170, 150)), [
        image(UI + "Rounded", BLUE, True, imageType="Sliced"),
        {"type": "Button", "onClick": [call("levelEntry", "OnClick", "LevelIcon")]},
        {"type": "LevelIcon", "levelText": {"$ref": "levelText"}, "lockimage": {"$ref": "lock"}, "star": {"$ref": "starGroup"},
         "stars": [{"$ref": "star%d" % (i + 1)} for i in range(3)],
         "intImage": {"placeImage": [], "nums": []}},
    ], [
        el("Lip", rt((0, 0), (1, 0), pivot=(0.5, 1), pos=(0, 6), size=(0, 10)), [image(UI + "Rounded", "#00000030", imageType="Sliced")]),
        el("Shine", rt((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -6), size=(-12, 60)), [image(UI + "Rounded", "#ffffff26", imageType="Sliced")]),
        el("Number", rt(pos=(0, 22), size=(160, 70)), [text("", 56, "#ffffff", style="Bold")], oid="levelText"),
        el("Stars", rt(pos=(0, -40), size=(140, 46)), [image("UI/White", "#ffffff00")], slots + stars, oid="starGroup"),
        el("Lock", rt(pos=(0, -38), size=(60, 60)), [image(UI + "Round", NAVY + "a0")],
           [el("Icon", rt(size=(44, 44)), [image("UI/Lock")])], oid="lock"),
    ], oid="levelEntry")


def dress_level_panel(garage):
    """The level panel keeps its components; its tile, page background, dots and arrows are these."""
    panel = next((hit for hit in (find(o, "LevelPanel") for o in garage["objects"]) if hit), None)
    if panel is None:
        print("make_menu_scenes: Garage has no LevelPanel; left as it is", file=sys.stderr)
        return
    for comp in panel["components"]:
        if comp["type"] == "Image":
            comp["color"] = NAVY
        if comp["type"] == "LevelSelect":
            comp["mapColors"] = [{"scene": k, "color": c} for k, c in MAP_COLOURS]
    pages = next(c for c in panel["children"] if c.get("name") == "Pages")
    for comp in pages["components"]:
        if comp["type"] == "LevelListMaker":
            comp.update({"tileXDistance": 200, "tileYDistance": -190, "positionOffset": [-400, 105]})
    pages["children"] = [
        el("PageBg", rt(pos=(0, 10), size=(1080, 420)), [image(UI + "Rounded", PANEL + "c0", imageType="Sliced")], oid="pageBg"),
        {"$template": "LevelPanel/LevelTile", "id": "levelEntry"},
    ]
    keep = [c for c in panel["children"] if c.get("name") in ("Pages", "Back")]
    back = next((c for c in keep if c.get("name") == "Back"), None)
    if back:
        back["components"][0]["color"] = GREY
    arrow = lambda name, icon, x, anchor, method: el(name, rt((anchor, 0.5), pos=(x, 10), size=(76, 76)),
                                                     [image(UI + "Round", ORANGE, True),
                                                      {"type": "Button", "onClick": [call("levelPanel", method, "SelectType1")]}],
                                                     [el("Icon", rt(size=(46, 46)), [image(UI + icon)])])
    panel["children"] = keep + [
        el("Title", rt((0.5, 1), pos=(0, -54), size=(800, 70)), [text("CHOOSE A LEVEL", 48, "#ffffff", style="Bold")]),
        arrow("Previous", "ArrowLeft", 50, 0, "PreviousPage"),
        arrow("Next", "ArrowRight", -50, 1, "NextPage"),
        el("PageDots", rt((0.5, 0), pos=(-51, 44), size=(0, 0)),
           [{"type": "PagePoint1", "choosePoint": {"$res": MENU + "PageDotOn"}, "noChoosePoint": {"$res": MENU + "PageDotOff"},
             "xDistance": 34, "selector": {"$ref": "levelPanel", "component": "SelectType1"}}]),
    ]


def dress_garage():
    path = os.path.join(ROOT, "Scenes", "Garage.json")
    with open(path) as f:
        garage = json.load(f)
    dress_level_panel(garage)
    objs = garage["objects"]
    garage["objects"] = [o for o in objs if o.get("name") != "Music"] + [music()]
    write_json("Scenes/Garage.json", garage)


def main():
    menu_art.write_all(os.path.join(RES, "UI"))
    write_json("Resources/Menu/Backdrop.json", backdrop())
    write_json("Resources/LevelPanel/LevelTile.json", level_tile())
    write_json("Resources/ExitGame.json", exit_dialog())
    write_json("Scenes/Splash.json", splash())
    write_json("Scenes/StartGate.json", start_gate())
    write_json("Scenes/Cover.json", cover())
    write_json("Scenes/Help.json", help_scene())
    write_json("Scenes/Loading.json", loading())
    write_json("Scenes/SceneSelect.json", scene_select())
    dress_garage()


if __name__ == "__main__":
    main()
