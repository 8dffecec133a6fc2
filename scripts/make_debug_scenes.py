#!/usr/bin/env python3
"""Writes the debugging and test scenes, reached only through the debug key chords or --scene:

    DebugTools    the debugging screen: settings, the older daily window (the garage's resource
                  "DailyBonusCanvas"), the help window, and
                  buttons into every other test scene
    DebugOverlay  laid over a level (additively): frame rate, the vehicle's speed readout and the
                  stunt test panel
    AdsTest       the advertising hub's test panel with its log console
    BannerTest    drop-downs for a banner's size, position and house-banner option
    SDKDemo       interstitials, rate-me, analytics, scene loads and the time scale
    AppPaths      the application's folders, copying shipped files into the promotion cache
    InfoViewers   the info viewers (layout, colours, frame rate) and the idle auto-pager
    VideoTest     the promotion video player over the video files of a folder
    PromotTest    the promotion manager's platform, id and filter, the more-games list and a banner

    python3 scripts/make_debug_scenes.py

It also adds the scenes to data/build.json (after the game's own scenes)."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_level_data import write_json  # noqa: E402
from make_ingame_scene import rt, el, text, image, call, scale_tween, UI  # noqa: E402

SCENES = ["DebugTools", "DebugOverlay", "AdsTest", "BannerTest", "SDKDemo", "AppPaths", "InfoViewers", "VideoTest",
          "PromotTest"]
INK = "#2b3a67"
PANEL = "#fdfdfd"
BG = "#eaf3fb"
COLOURS = {"blue": "#3a7be8", "green": "#38b26a", "orange": "#ff8c26", "purple": "#9e59d9", "red": "#eb4a40",
           "teal": "#26b3b3", "navy": INK, "grey": "#8a94a6"}


def hexc(name):
    return COLOURS.get(name, name)


def button(name, label, pos, calls, colour="blue", size=(300, 56), anchor=(0.5, 0.5), font=26, oid=None):
    return el(name, rt(anchor, pos=pos, size=size),
              [image(UI + "Rounded", hexc(colour), True, imageType="Sliced"), {"type": "Button", "onClick": calls}],
              [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text(label, font, "#ffffff", style="Bold")])], oid=oid)


def label(name, s, pos, size, font=24, colour=INK, anchor=(0.5, 0.5), align="MiddleCenter", oid=None):
    return el(name, rt(anchor, pos=pos, size=size), [text(s, font, colour, align)], oid=oid)


def card(name, pos, size, colour=PANEL, children=None, oid=None, comps=None, active=True, anchor=(0.5, 0.5)):
    return el(name, rt(anchor, pos=pos, size=size),
              [image(UI + "Rounded", colour, True, imageType="Sliced")] + (comps or []), children, oid=oid,
              active=active)


def header(title, colour="navy"):
    return el("Header", rt((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, 84)), [image("UI/White", hexc(colour))],
              [el("Title", rt((0, 0), (1, 1), size=(0, 0)), [text(title, 40, "#ffffff", style="Bold")])])


def back_button():
    # Every test scene goes back to the debugging screen.
    return button("Back", "< Debug", (110, -42), [call("debugEntry", "OpenDebugScreen", "DebugEntry")], "orange",
                  (180, 56), anchor=(0, 1))


def camera(colour=(0.92, 0.95, 0.98, 1)):
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"localPosition": [0, 1, -10]},
            "components": [{"type": "Camera", "backgroundColor": list(colour)}]}


def canvas(children, name="Canvas", order=0):
    comps = [{"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                  "referenceResolution": [1280, 720]}]
    if order:
        comps[0]["sortingOrder"] = order
    return {"name": name, "transform": {"type": "RectTransform"}, "components": comps, "children": children}


def entry():
    return {"name": "DebugEntry", "id": "debugEntry", "components": [{"type": "DebugEntry"}]}


def background():
    return el("Background", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", BG)])


def input_field(name, value, pos, size=(200, 48), oid=None, end_edit=None, anchor=(0.5, 0.5)):
    tid = (oid or name) + "Text"
    comps = [image(UI + "Rounded", "#eef2f8", True, imageType="Sliced"),
             {"type": "InputField", "textComponent": {"$ref": tid, "component": "Text"}, "text": value}]
    if end_edit:
        comps[1]["onEndEdit"] = end_edit
    return el(name, rt(anchor, pos=pos, size=size), comps,
              [el("Text", rt((0, 0), (1, 1), size=(-24, 0)), [text(value, 22, INK, "MiddleLeft")], oid=tid)], oid=oid)


def toggle(name, caption, pos, calls, oid=None, on=True):
    mark = (oid or name) + "Mark"
    return el(name, rt(pos=pos, size=(340, 48)),
              [image("UI/White", "#00000000", True),
               {"type": "Toggle", "isOn": on, "graphic": {"$ref": mark, "component": "Image"}, "onValueChanged": calls}],
              [el("Box", rt((0, 0.5), pivot=(0, 0.5), pos=(6, 0), size=(36, 36)), [image(UI + "Rounded", INK, imageType="Sliced")],
                  [el("Mark", rt(size=(22, 22)), [image(UI + "Rounded", "#38b26a", imageType="Sliced")], oid=mark)]),
               el("Caption", rt((0, 0), (1, 1), size=(-56, 0), pos=(28, 0)), [text(caption, 22, INK, "MiddleLeft")])],
              oid=oid)


def dropdown(name, pos, oid):
    """A drop-down laid out as the widget expects: a box with an arrow that lifts on top while
    open, a list panel holding the element template, and a background mask."""
    box, tmpl = oid + "Box", oid + "Tmpl"

    def element(eid, check):
        ch = [el("Label", rt((0, 0), (1, 1), size=(-20, 0)), [text("", 22, INK)], oid=eid + "Label")]
        comp = {"type": "DropDownItemElement", "elementText": {"$ref": eid + "Label", "component": "Text"}}
        if check:
            ch.append(el("Check", rt((0, 0.5), pos=(14, 0), size=(12, 12)), [image(UI + "Round", "#38b26a")], oid=eid + "Check"))
            comp["checkImage"] = {"$ref": eid + "Check", "component": "Image"}
        return ch, comp

    box_children, box_comp = element(box, False)
    tmpl_children, tmpl_comp = element(tmpl, True)
    tmpl_comp["toggleEvent"] = [{"target": {"$ref": oid}, "component": "DropDownItem", "method": "OnElementToggle",
                                 "arg": {"$ref": tmpl, "component": "DropDownItemElement"}}]
    return el(name, rt(pos=pos, size=(240, 48)), [{"type": "DropDownItem", "selectValue": {"$ref": box, "component": "DropDownItemElement"},
                                                   "itemPrefab": {"$ref": tmpl, "component": "DropDownItemElement"},
                                                   "itemButtonRoot": {"$ref": oid + "List", "component": "RectTransform"},
                                                   "menuBgMask": {"$ref": oid + "Mask", "component": "RectTransform"},
                                                   "foldArrowFlag": {"$ref": oid + "Arrow", "component": "RectTransform"},
                                                   "_menuRoot": {"$ref": oid + "Menu", "component": "Transform"}}], [
        el("Mask", rt((0, 0), (1, 1), size=(0, 0)), [image("UI/White", "#10183040", True)], oid=oid + "Mask"),
        # named per drop-down: while open it is lifted onto the canvas beside the others
        el(name.replace("DropDown", "") + "Menu", rt(size=(240, 48)), None, [
            el("Box", rt((0, 0), (1, 1), size=(0, 0)),
               [image(UI + "Rounded", "#ffffff", True, imageType="Sliced"),
                {"type": "Button", "onClick": [call(oid, "ToggleFold", "DropDownItem")]}, box_comp], box_children, oid=box),
            el("Arrow", rt((1, 0.5), pos=(-18, 0), size=(18, 18)), [image(UI + "ArrowRight", INK)], oid=oid + "Arrow"),
            el("List", rt((0.5, 0), pivot=(0.5, 1), size=(240, 100)), [{"type": "CanvasGroup"}], [
                el("Template", rt(size=(240, 44)),
                   [image(UI + "Rounded", "#f2f5fa", True, imageType="Sliced"),
                    {"type": "Button", "onClick": [call(tmpl, "Toggle", "DropDownItemElement", True)]}, tmpl_comp],
                   tmpl_children, oid=tmpl)], oid=oid + "List"),
        ], oid=oid + "Menu"),
    ], oid=oid)


# ---- the debugging screen ----
def debug_tools():
    scenes = [("Level + overlay", "LoadWithOverlay", "ingame", "green"), ("Ads test", "LoadScene", "AdsTest", "blue"),
              ("Banner test", "LoadScene", "BannerTest", "blue"), ("SDK demo", "LoadScene", "SDKDemo", "blue"),
              ("Promotion test", "LoadScene", "PromotTest", "blue"), ("Video test", "LoadScene", "VideoTest", "purple"),
              ("App paths", "LoadScene", "AppPaths", "teal"), ("Info viewers", "LoadScene", "InfoViewers", "teal"),
              ("Title screen", "LoadScene", "Cover", "grey")]
    scene_buttons = []
    for i, (caption, method, scene, colour) in enumerate(scenes):
        target = ("debugEntry", "DebugEntry") if method == "LoadWithOverlay" else ("switch", "SceneLoading")
        scene_buttons.append(button(caption.replace(" ", "").replace("+", ""), caption, (0, 170 - 50 * i),
                                    [call(target[0], method, target[1], scene)], colour, (320, 44), font=22))
    window = card("TestWindow", (-300, -20), (440, 520), PANEL, [
        label("Caption", "Test window", (0, 222), (400, 50), 32, INK),
        button("SettingsButton", "Settings", (0, 140), [call("testWindow", "OpenHelp", "TestWindow")], "purple", oid="settingsButton"),
        button("DailyButton", "Older daily bonus", (0, 66), [call("testWindow", "OpenDaily", "TestWindow")], "orange"),
        button("HelpButton", "Help window", (0, -8), [call("debugEntry", "OpenHelpWindow", "DebugEntry")], "teal"),
        button("CloseHelpButton", "Close help window", (0, -82), [call("testWindow", "OpenGarage", "TestWindow")], "grey"),
        button("OverlayButton", "Overlay on / off", (-136, -156), [call("debugEntry", "ToggleOverlay", "DebugEntry")], "navy",
               (128, 56), font=16),
        button("ShopButton", "Item shop", (0, -156), [call("itemShop", "SetActive", arg=True)], "green", (128, 56), font=20),
        button("RewardsButton", "Rewards", (136, -156), [call("rewardTest", "SetActive", arg=True)], "orange", (128, 56), font=20),
        label("Chords", "Ctrl+Shift+D: this screen, Ctrl+Shift+O: overlay", (0, -222), (420, 40), 16, "#5a6478"),
    ], oid="testWindowCard",
        comps=[{"type": "TestWindow", "settingobj": {"$ref": "settingsPanel"}},
               # the daily window is the garage's resource, placed beside this canvas
               {"type": "DebugOverlay", "viewerType": "",
                "links": [{"component": "TestWindow", "field": "dailyobj", "source": "DailyBonusCanvas/DailyBonusWindow",
                           "sourceComponent": "DailyBonusCtrl"}]}])
    window["id"] = "testWindow"
    settings = card("SettingsPanel", (300, -20), (440, 520), "#f4ecfb", [
        label("Caption", "Settings", (0, 222), (400, 50), 32, INK),
        label("Info", "Debug settings: the overlay shows the frame rate, the bus's speed and the stunt test panel.",
              (0, 120), (400, 140), 22, INK),
        button("CloseSettings", "Close", (0, -200), [call("testWindow", "OpenHelp", "TestWindow")], "purple", (200, 56)),
    ], oid="settingsPanel", active=False)
    scenes_card = card("Scenes", (300, -20), (440, 520), PANEL, [label("Caption", "Test scenes", (0, 226), (400, 44), 30, INK)]
                       + scene_buttons, oid="scenesCard", comps=[{"type": "SceneLoading"}])
    scenes_card["id"] = "switch"
    objects = [camera(), entry(),
               canvas([background(), header("DEBUGGING"), window, scenes_card, settings, item_shop(), reward_test()]),
               {"$template": "DailyBonusCanvas"}]
    write_json("Scenes/DebugTools.json", {"objects": objects})


def item_shop():
    """The older item shop over the test scenes: the chosen bus's paints as swatch buttons (a
    locked one greyed with its lock and price, bought through the unlock dialog below them) and a
    new-unlock item that buys the next locked paint or unlocks it for a video."""
    lock = el("Lock", rt((0.5, 0), pivot=(0.5, 0), pos=(0, -4), size=(64, 26)), [image(UI + "Rounded", INK, imageType="Sliced")], [
        el("Icon", rt((0, 0.5), pos=(12, 0), size=(18, 18)), [image("UI/Lock")]),
        el("Price", rt((0, 0), (1, 1), pos=(10, 0), size=(-22, 0)), [text("0", 16, "#ffffff", style="Bold")], oid="shopItemPrice")],
        oid="shopItemLock")
    item = el("ItemButton", rt(pos=(-168, 0), size=(76, 76)), [
        image(UI + "Rounded", "#ffffff", True, imageType="Sliced"),
        {"type": "Button", "onClick": [call("shopItem", "OnClick", "ItemBuyButton")]},
        {"type": "ItemBuyButton", "paintColor": {"$ref": "shopItemSwatch", "component": "Image"},
         "button": {"$ref": "shopItem", "component": "Image"}, "carlock": {"$ref": "shopItemLock", "component": "Image"},
         "needmoney": {"$ref": "shopItemPrice", "component": "Text"}}], [
        # the rim shows a white paint on the white button
        el("Rim", rt(size=(62, 62)), [image(UI + "Round", INK)]),
        el("Swatch", rt(size=(54, 54)), [image(UI + "Round", "#ffffff")], oid="shopItemSwatch"), lock], oid="shopItem")
    item_list = el("List", rt(pos=(0, 120), size=(420, 96)), [
        {"type": "ItemListCtrl", "plane": {"$ref": "shopList", "component": "RectTransform"}, "copyobj": {"$ref": "shopItem"},
         "offectDistance": [84, 0], "itemType": "paint"}], [item], oid="shopList")
    new_unlock = card("NewUnlock", (0, -6), (400, 124), "#eef2fb", [
        label("Caption", "Next locked paint", (0, 34), (380, 36), 22, INK),
        button("Buy", "Buy 300", (-96, -20), [call("shopNew", "BuyItem", "NewUnlockItem")], "orange", (170, 52), font=22),
        el("Video", rt(pos=(96, -20), size=(170, 52)), [
            image(UI + "Rounded", hexc("purple"), True, imageType="Sliced"), {"type": "Button", "onClick": []},
            {"type": "RewardWatchAdButton"}],
           [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("Free: video", 22, "#ffffff", style="Bold")])], oid="shopNewVideo"),
    ], oid="shopNew", comps=[{"type": "NewUnlockItem", "watchbutton": {"$ref": "shopNewVideo", "component": "RewardWatchAdButton"}}])
    dialog = card("UnlockDialog", (0, 0), (400, 128), "#fff6e0", [
        label("Info", "", (0, 36), (380, 36), 20, INK, oid="shopDialogInfo"),
        button("Buy", "0", (-110, -20), [call("shopDialog", "OnBuy", "WatchAdToUnlockItem")], "orange", (150, 50), font=22),
        button("Watch", "Watch ad", (50, -20), [call("shopDialog", "OnWatchAd", "WatchAdToUnlockItem")], "purple", (150, 50), font=20),
        button("Close", "X", (160, -20), [call("shopDialog", "Close", "WatchAdToUnlockItem")], "grey", (50, 50), font=22),
    ], oid="shopDialog", comps=[scale_tween("WatchAdToUnlockItem", time=0.2, ease="OutQuad"),
                                {"type": "WatchAdToUnlockItem", "info": {"$ref": "shopDialogInfo", "component": "Text"},
                                 "itembuyText": {"$ref": "shopDialogPrice", "component": "Text"}}])
    dialog["children"][1]["children"][0]["id"] = "shopDialogPrice"
    dialog["transform"]["localScale"] = [0, 0, 1]
    # the dialog opens at its holder's centre
    spot = el("DialogSpot", rt(pos=(0, -146), size=(0, 0)), children=[dialog])
    return card("ItemShop", (300, -20), (440, 520), PANEL, [
        label("Caption", "Item shop", (0, 222), (400, 50), 32, INK),
        label("Info", "Your bus's paints: tap to wear or unlock", (0, 178), (420, 30), 18, "#5a6478"),
        item_list, new_unlock, spot,
        button("CloseShop", "Close", (0, -234), [call("itemShop", "SetActive", arg=False)], "green", (160, 40), font=22),
    ], oid="itemShop", active=False,
        comps=[{"type": "ItemShopTestPanel", "list": {"$ref": "shopList", "component": "ItemListCtrl"},
                "newUnlock": {"$ref": "shopNew", "component": "NewUnlockItem"}}])


def reward_test():
    """Reward doubling over a shown reward, a total and a multiplier: a video pays the reward
    again, or half of it more; the "+" amount flies to the coin counter, the numbers count up and
    the used video button goes."""
    def figure(name, caption, value, y, oid):
        return el(name, rt(pos=(0, y), size=(360, 40)), children=[
            label("Caption", caption, (-90, 0), (180, 40), 24, "#5a6478", align="MiddleLeft"),
            label("Value", value, (90, 0), (180, 40), 30, INK, align="MiddleRight", oid=oid)])

    def video_button(name, caption, pos, method, arg, oid):
        look = el("Available", rt((0, 0), (1, 1), size=(0, 0)), [image(UI + "Rounded", hexc("purple"), imageType="Sliced")],
                  [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text(caption, 20, "#ffffff", style="Bold")])], oid=oid + "Look")
        return el(name, rt(pos=pos, size=(180, 56)), [
            image(UI + "Rounded", hexc("grey"), True, imageType="Sliced"),
            {"type": "Button", "onClick": [call(oid, "OnClickWatchVideo", "WatchAdButtonWithTwoStates")]},
            {"type": "WatchAdButtonWithTwoStates", "availableObject": {"$ref": oid + "Look"},
             "onNoAvailable": [call(oid, "NoAd", "WatchAdButtonWithTwoStates")],
             "OnReward": [call(oid, method, "RewardResponses", arg)]},
            {"type": "RewardResponses", "cashAnim": {"$ref": "rewardFly"}, "cashAnimText": {"$ref": "rewardFly", "component": "Text"},
             "TargetText": {"$ref": "rewardShown", "component": "Text"},
             "TargetTotalText": {"$ref": "rewardTotal", "component": "Text"},
             "TargetMultiText": {"$ref": "rewardMulti", "component": "Text"}}],
                  [el("Label", rt((0, 0), (1, 1), size=(0, 0)), [text("Not now", 20, "#ffffff", style="Bold")]), look], oid=oid)

    counter = el("Coins", rt(pos=(120, 170), size=(170, 50)), [image(UI + "Rounded", INK, imageType="Sliced")], [
        el("Coin", rt((0, 0.5), pos=(28, 0), size=(40, 40)), [image(UI + "Coin"), {"type": "FinalPosition", "positionType": "Money"}]),
        el("Amount", rt((0, 0.5), pivot=(0, 0.5), pos=(54, 0), size=(104, 44)), [text("0", 28, "#ffffff", "MiddleLeft", "Bold"), {"type": "moneyShow"}]),
    ])
    fly = el("Fly", rt(pos=(0, 20), size=(200, 50)), [text("+0", 34, "#e09a00", style="Bold"),
                                                     {"type": "GetRewardAnim", "targetText": {"$ref": "rewardFly"}, "animTime": 1.2}],
             oid="rewardFly")
    return card("RewardTest", (300, -20), (440, 520), PANEL, [
        label("Caption", "Rewards", (-80, 222), (240, 50), 32, INK), counter,
        figure("Reward", "Reward", "100", 110, "rewardShown"),
        figure("Total", "Total", "250", 64, "rewardTotal"),
        figure("Multiplier", "Multiplier", "x2", 18, "rewardMulti"),
        fly,
        video_button("Again", "Video: again", (-98, -90), "CoinRewardCountWithAnim", 100, "rewardAgain"),
        video_button("HalfMore", "Video: +50%", (98, -90), "CoinRewardWithAnim", 0.5, "rewardHalf"),
        label("Hint", "A video pays the shown reward once more", (0, -150), (420, 30), 18, "#5a6478"),
        button("CloseRewards", "Close", (0, -234), [call("rewardTest", "SetActive", arg=False)], "orange", (160, 40), font=22),
    ], oid="rewardTest", active=False)


# ---- the overlay laid over a level ----
def overlay():
    fields = [("Count", "buttonCountText", "3"), ("Response time", "buttonResponseTimeText", "3"),
              ("Random distance", "randomDistance", "120"), ("Centre distance", "centerMaxDistance", "200")]
    rows = []
    test = {"type": "StuntButtonActionTest", "pannelTween": "StuntTestPanel"}
    for i, (caption, field, value) in enumerate(fields):
        fid = "stuntTest" + field
        rows.append(label(caption + "Label", caption, (-90, 110 - 60 * i), (200, 48), 22, INK, align="MiddleRight"))
        rows.append(input_field(caption.replace(" ", ""), value, (90, 110 - 60 * i), (150, 48), oid=fid))
        test[field] = {"$ref": fid, "component": "InputField"}
    panel = card("StuntTestPanel", (0, 0), (460, 420), PANEL, [
        label("Caption", "Stunt test", (0, 170), (400, 50), 30, INK),
    ] + rows + [
        button("Submit", "Submit", (-110, -150), [call("stuntTest", "OnSubMit", "StuntButtonActionTest")], "green", (180, 52)),
        button("Test", "Test stunt", (100, -150), [call("stuntTest", "TestStuntAction", "StuntButtonActionTest")], "blue", (180, 52)),
        button("Close", "X", (-30, -30), [call("stuntTest", "CloseTestPannel", "StuntButtonActionTest")], "red", (48, 48), anchor=(1, 1)),
    ], oid="stuntTest", comps=[test, scale_tween("StuntTestPanel")])
    panel["transform"]["localScale"] = [0, 0, 1]
    # right of the middle, clear of the level's own top bar and pedals
    hud = el("DebugHUD", rt((1, 0.5), pivot=(1, 0.5), pos=(-20, 60), size=(250, 210)),
             [image(UI + "Rounded", "#10183099", True, imageType="Sliced")], [
        label("Title", "DEBUG", (0, 80), (230, 36), 24, "#ffe14d"),
        el("Fps", rt(pos=(0, 44), size=(230, 36)), [text("-- FPS", 26, "#ffffff"), {"type": "ShowTestInfo", "info": {"$ref": "fpsText", "component": "Text"}}],
           oid="fpsText"),
        button("StuntTest", "Stunt test", (0, -6), [call("stuntTest", "ShowTestPannel", "StuntButtonActionTest")], "purple", (220, 48), font=22),
        button("DebugMenu", "Debug menu", (0, -62), [call("debugEntry", "OpenDebugScreen", "DebugEntry")], "orange", (220, 48), font=22),
    ], oid="debugHud")
    root = {"name": "DebugOverlay", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "sortingOrder": 50},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]},
                           {"type": "DebugOverlay", "links": [{"component": "StuntButtonActionTest", "field": "stuntUiControl",
                                                               "source": "StuntControl"}]}],
            "children": [hud, panel]}
    write_json("Scenes/DebugOverlay.json", {"objects": [entry(), root]})


# ---- advertising ----
def ads_test():
    demo = "adsDemo"
    left = [("Fetch ads", "FetchAds"), ("Validate", "ValidateIntegration"), ("Show banner", "ShowBannerAd"),
            ("Banner, no load", "DisplayBanenrWithoutLoad"), ("Hide banner", "HideBannerAd"), ("Destroy banner", "DestoryBanner")]
    right = [("Interstitial", "ShowInterstitialAd"), ("House interstitial", "ShowInterstitialHouseAd"),
             ("Rewarded video", "ShowRewardVideo")]
    buttons = [button(m, c, (-460, 200 - 64 * i), [call(demo, m, "AdsTestDemo")], "blue", (280, 54), font=22)
               for i, (c, m) in enumerate(left)]
    buttons.append(button("LoadBannerHidden", "Load banner hidden", (-460, 200 - 64 * len(left)),
                          [call(demo, "LoadBannerAd", "AdsTestDemo", True)], "blue", (280, 54), font=22))
    buttons += [button(m, c, (-160, 200 - 64 * i), [call(demo, m, "AdsTestDemo")], "orange", (280, 54), font=22)
                for i, (c, m) in enumerate(right)]
    toggles = [toggle("DebugLog", "Ad network debug log", (-150, -20), [call(demo, "ToggleAdNetworkDebug", "AdsTestDemo")], "adsDebug"),
               toggle("AutoRefetch", "Refetch after a failure", (-150, -76), [call(demo, "ToggleAutoFetch", "AdsTestDemo")], "adsRefetch"),
               toggle("HouseAds", "House ad when none", (-150, -132),
                      [call(demo, "ToggleShowHouseAdsWhileNoInterstitialAd", "AdsTestDemo")], "adsHouse")]
    console = card("Console", (330, -30), (560, 500), "#1d2440", [
        el("Log", rt((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -12), size=(-24, 470)), [text("", 18, "#d8f0d8", "UpperLeft"),
                                                                                    {"type": "ScrollableText", "pageCount": 22,
                                                                                     "textCompoment": {"$ref": "adsLog", "component": "Text"}}],
           oid="adsLog")])
    root = el("AdsTest", rt((0, 0), (1, 1), size=(0, 0)),
              [{"type": "AdsTestDemo", "console": {"$ref": "adsLog", "component": "ScrollableText"},
                "adNetworkDebugLog": {"$ref": "adsDebug", "component": "Toggle"},
                "autoRefetch": {"$ref": "adsRefetch", "component": "Toggle"},
                "showHouseadWhileNoAds": {"$ref": "adsHouse", "component": "Toggle"}}],
              buttons + toggles + [console], oid=demo)
    write_json("Scenes/AdsTest.json", {"objects": [camera(), entry(), canvas([background(), header("ADS TEST"), back_button(), root])]})


def banner_test():
    rows = [("Size", "bannerSize"), ("Position", "bannerPosition"), ("House banner", "bannerOption")]
    children = []
    for i, (caption, oid) in enumerate(reversed(rows)):
        # built bottom-up so an open list lies over the rows below it
        y = -100 + 110 * i
        children.append(label(caption + "Label", caption, (-200, y), (220, 48), 26, INK, align="MiddleRight"))
        children.append(dropdown(caption.replace(" ", "") + "DropDown", (60, y), oid))
    children += [button("Show", "Show banner", (-130, -220), [call("bannerTest", "ShowBannerAd", "SDKBannarTest")], "green", (240, 56)),
                 button("Close", "Close banner", (130, -220), [call("bannerTest", "CloseBannerAd", "SDKBannarTest")], "red", (240, 56))]
    root = el("BannerTest", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "SDKBannerAdComponent", "ShowOption": {"Position": "BOTTOM", "Size": "SmartBanner"}},
        {"type": "SDKBannarTest", "bannerLoader": {"$ref": "bannerTest", "component": "SDKBannerAdComponent"},
         "bannerSizeTypeItemList": [{"$ref": "bannerSize", "component": "DropDownItem"}],
         "positionTypeItemList": [{"$ref": "bannerPosition", "component": "DropDownItem"}],
         "bannerPromotOptionTypeItemList": [{"$ref": "bannerOption", "component": "DropDownItem"}]}], children, oid="bannerTest")
    write_json("Scenes/BannerTest.json", {"objects": [camera(), entry(), canvas([background(), header("BANNER TEST"), back_button(), root])]})


def sdk_demo():
    d = "sdkDemo"
    ops = [("Interstitial", "ShowAd"), ("Level done (rate-me)", "TriggerComplete"), ("Rate-me dialog", "ShowRateme"),
           ("Reset rate-me", "ResetShowRateme"), ("Analytics event", "TestAnalytics"), ("Freeze time", "SetTimeScaleFreeze"),
           ("Normal time", "SetTimeScaleNormal"), ("Reload", "Reload"), ("Title scene", "LoadCoverScene"),
           ("Level scene", "LoadGameScene"), ("Delete all prefs", "DeleteAllStoredPrefs"), ("Quit", "QuitGame")]
    buttons = [button(m, c, (-420 + 290 * (i % 3), 180 - 66 * (i // 3)), [call(d, m, "SDKDemoScene")],
                      "red" if m in ("DeleteAllStoredPrefs", "QuitGame") else "blue", (270, 54), font=22)
               for i, (c, m) in enumerate(ops)]
    fields = [label("LevelLabel", "Level / event", (-380, -110), (200, 48), 22, INK, align="MiddleRight"),
              input_field("Level", "1", (-170, -110), oid="sdkLevel"),
              label("CountLabel", "Count", (0, -110), (120, 48), 22, INK, align="MiddleRight"),
              input_field("Count", "0", (170, -110), oid="sdkCount",
                          end_edit=[call(d, "LevelIndexChange", "SDKDemoScene")]),
              label("ScaleLabel", "Time scale", (-380, -180), (200, 48), 22, INK, align="MiddleRight"),
              label("Scale", "1", (-220, -180), (100, 48), 26, INK, oid="sdkScale"),
              label("Hint", "Click anywhere: the dot follows", (200, -250), (500, 40), 20, "#5a6478"),
              el("Dot", rt((0, 0), pos=(640, 120), size=(28, 28)), [image(UI + "Round", "#eb4a40")], oid="sdkDot")]
    root = el("SDKDemo", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "SDKDemoScene", "coverSceneName": "Cover", "gameScenName": "ingame", "speed": 400,
         "dot": {"$ref": "sdkDot", "component": "RectTransform"},
         "levelInputField": {"$ref": "sdkLevel", "component": "InputField"},
         "levelIndexInputField": {"$ref": "sdkCount", "component": "InputField"},
         "timeScaleText": {"$ref": "sdkScale", "component": "Text"}}], buttons + fields, oid=d)
    write_json("Scenes/SDKDemo.json", {"objects": [camera(), entry(), canvas([background(), header("SDK DEMO"), back_button(), root])]})


def app_paths():
    d = "appPaths"
    ops = [("List folders", "LogApplicationPathInfo"), ("Copy into cache", "TryToCacheItem"),
           ("Open cache folder", "OpenCacheFolder"), ("Reload", "Reload"), ("Quit", "Quit")]
    buttons = [button(m, c, (-460, 180 - 70 * i), [call(d, m, "LogApplicationPath")], "red" if m == "Quit" else "teal",
                      (280, 56), font=22) for i, (c, m) in enumerate(ops)]
    info = card("Info", (150, -40), (860, 500), "#1d2440", [
        el("Log", rt((0, 0), (1, 1), size=(-24, -24)),
           [{"type": "InputField", "textComponent": {"$ref": "appPathsLogText", "component": "Text"}, "readOnly": True,
             "lineType": "MultiLineNewline"}],
           [el("Text", rt((0, 0), (1, 1), size=(0, 0)), [text("", 16, "#d8f0d8", "UpperLeft")], oid="appPathsLogText")],
           oid="appPathsLog"),
    ])
    clock = label("Clock", "", (-460, -200), (280, 40), 22, INK, oid="appPathsClock")
    root = el("AppPaths", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "LogApplicationPath", "timeFormat": "Running {0} s",
         "timeText": {"$ref": "appPathsClock", "component": "Text"},
         "infoText": {"$ref": "appPathsLog", "component": "InputField"},
         "ItemPaths": ["1_sample.png", "../secrets.json"]}], buttons + [info, clock], oid=d)
    write_json("Scenes/AppPaths.json", {"objects": [camera(), entry(), canvas([background(), header("APP PATHS"), back_button(), root])]})


def info_viewers():
    cards = []
    palette = ["#3a7be8", "#38b26a", "#ff8c26", "#9e59d9", "#eb4a40", "#26b3b3", "#ffd23f", "#2b3a67"]
    for i, c in enumerate(palette):
        cards.append(el("Card%d" % i, rt((0, 0.5), pivot=(0, 0.5), pos=(20 + 260 * i, 0), size=(240, 180)),
                        [image(UI + "Rounded", c, True, imageType="Sliced")],
                        [label("Label", "Card %d" % (i + 1), (0, 0), (200, 60), 34, "#ffffff")]))
    pager = card("Pager", (-200, 130), (780, 220), PANEL, [
        el("View", rt((0, 0), (1, 1), size=(-20, -20)), [image("UI/White", "#f2f5fa", True), {"type": "RectMask2D"},
                                                         {"type": "ScrollRect", "content": {"$ref": "pagerContent", "component": "RectTransform"},
                                                          "vertical": False}],
           [el("Content", rt((0, 0.5), pivot=(0, 0.5), size=(20 + 260 * len(palette), 180)), None, cards, oid="pagerContent")],
           oid="pagerView"),
    ], comps=[{"type": "EmptyTouchAutoActionDeal", "scrollRect": {"$ref": "pagerView", "component": "ScrollRect"},
               "elementOffset": 260, "moveLoopType": "Yoyo", "testInfo": {"$ref": "pagerInfo", "component": "Text"}}], oid="pager")
    layout = card("Layout", (-400, -160), (380, 300), PANEL, [
        label("Caption", "Layout viewer", (0, 120), (340, 40), 26, INK),
        el("Target", rt((0.5, 0.5), pos=(60, -10), size=(120, 80)), [image(UI + "Rounded", "#ff8c26", imageType="Sliced"),
                                                                     {"type": "RectTransformInfoViewer",
                                                                      "targetRect": {"$ref": "layoutTarget", "component": "RectTransform"}}],
           oid="layoutTarget"),
        label("Anchor", "", (0, -110), (360, 40), 20, INK, oid="layoutAnchor"),
        button("Reanchor", "Re-anchor", (-90, 60), [call("layoutTarget", "Reset", "RectTransformInfoViewer"),
                                                   call("layoutTarget", "SetAllAnchorToParentAnchor", "RectTransformInfoViewer")],
               "purple", (160, 44), font=20),
    ])
    colours = card("Colours", (0, -160), (380, 300), PANEL, [
        label("Caption", "Colour reader", (0, 120), (340, 40), 26, INK),
        label("Sample", "Sample text", (0, 40), (340, 50), 34, "#eb4a40", oid="colourSample"),
        el("Reader", rt(size=(10, 10)), [{"type": "ColorShow", "targetText": {"$ref": "colourSample", "component": "Text"}},
                                         {"type": "GetColorData", "nowColor": [0.92, 0.29, 0.25, 1]}], oid="colourReader"),
        label("Bytes", "", (0, -40), (340, 40), 22, INK, oid="colourBytes"),
    ])
    fps = card("Frames", (400, -160), (380, 300), PANEL, [
        label("Caption", "Frame rate", (0, 120), (340, 40), 26, INK),
        el("Fps", rt(pos=(0, 20), size=(340, 80)), [text("-- FPS", 48, INK, style="Bold"),
                                                    {"type": "ShowTestInfo", "info": {"$ref": "ivFps", "component": "Text"}}], oid="ivFps"),
        label("Pager", "", (0, -90), (360, 90), 14, "#5a6478", oid="pagerInfo"),
    ])
    pointer = card("Pointer", (410, 130), (400, 220), PANEL, [
        label("Caption", "Pointer data", (0, 84), (360, 40), 26, INK),
        el("Pad", rt(pos=(0, 20), size=(360, 70)), [image(UI + "Rounded", "#d9e6f7", True, imageType="Sliced"),
                                                    {"type": "PointerPad", "infoText": {"$ref": "pointerInfo", "component": "Text"}}],
           [label("Hint", "press or drag here", (0, 0), (340, 60), 20, "#5a6478")]),
        label("Info", "", (0, -62), (380, 70), 16, INK, oid="pointerInfo"),
    ])
    readout = el("Readout", rt(size=(0, 0)), [{"type": "InfoViewerReadout",
                                                "layout": {"$ref": "layoutTarget", "component": "RectTransformInfoViewer"},
                                                "layoutText": {"$ref": "layoutAnchor", "component": "Text"},
                                                "colour": {"$ref": "colourReader", "component": "ColorShow"},
                                                "colourText": {"$ref": "colourBytes", "component": "Text"}}])
    objects = [camera(), entry(),
               canvas([background(), header("INFO VIEWERS"), back_button(), pager, pointer, layout, colours, fps, readout])]
    write_json("Scenes/InfoViewers.json", {"objects": objects})


def video_test():
    d = "videoDemo"
    files = [button("File%d" % i, str(i), (-470, 170 - 58 * i), [], "purple", (240, 48), font=18, oid="videoFile%d" % i)
             for i in range(4)]
    ops = [("Stream folder", "ChangeToStreamFolder"), ("Cache folder", "ChangeToCacheDir"), ("Play", "Play"),
           ("Pause", "Pause"), ("Stop", "Stop"), ("Loop on/off", "ToggleInverseLoop"), ("Next speed", "NextSpeed"),
           ("Normal speed", "NormalSpeed")]
    buttons = [button(m, c, (-200 + 200 * (i % 2), 170 - 58 * (i // 2)), [call(d, m, "MedaiPlayerTestDemo")], "blue",
                      (180, 48), font=18) for i, (c, m) in enumerate(ops)]
    fields = [input_field("Folder", "", (-220, -120), (500, 44), oid="videoFolder"),
              input_field("File", "", (-220, -176), (500, 44), oid="videoFileName"),
              toggle("Mute", "Mute", (-360, -236), [], "videoMute", on=False),
              label("MuteLine", "", (-120, -236), (300, 40), 18, INK, oid="videoMuteLine"),
              label("State", "", (0, -300), (1200, 60), 16, INK, oid="videoState")]
    # The loading face pulses from the start of each new video.
    face = el("LoadFace", rt((1, 1), pivot=(1, 1), pos=(-14, -14), size=(36, 36)),
              [image(UI + "Round", "#ffffff"),
               {"type": "ColorAniamtion", "item": {"$ref": "videoLoadFace", "component": "Image"}, "duration": 0.5,
                "loopType": "Yoyo", "colorGradient": {"colorKeys": [[0.55, 0.75, 1, 0], [1, 1, 1, 1]],
                                                      "alphaKeys": [[0.25, 0], [1, 1]]}}], oid="videoLoadFace")
    screen = card("Screen", (360, 60), (480, 300), "#1d2440", [
        el("Picture", rt((0, 0), (1, 1), size=(-16, -16)),
           [{"type": "RawImage", "color": "#ffffff"}, {"type": "VideoPlayer", "playOnAwake": False, "isLooping": True},
            {"type": "PromotSystem.PromotVideoPlayer", "videoRawImage": {"$ref": "videoPicture", "component": "RawImage"},
             "videoCtrl": {"$ref": "videoPicture", "component": "VideoPlayer"},
             "loadFaceAnimation": {"$ref": "videoLoadFace", "component": "ColorAniamtion"}}], oid="videoPicture"),
        face])
    root = el("VideoTest", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "MedaiPlayerTestDemo", "folderInputField": {"$ref": "videoFolder", "component": "InputField"},
         "videoFileInputField": {"$ref": "videoFileName", "component": "InputField"},
         "infoText": {"$ref": "videoMuteLine", "component": "Text"},
         "videoSoundMute": {"$ref": "videoMute", "component": "Toggle"},
         "buttons": [{"$ref": "videoFile%d" % i, "component": "Button"} for i in range(4)],
         "videoPlayer": {"$ref": "videoPicture", "component": "PromotSystem.PromotVideoPlayer"},
         "scrMedia": {"$ref": "videoPicture", "component": "VideoPlayer"},
         "stateInfoText": {"$ref": "videoState", "component": "Text"}}], files + buttons + fields + [screen], oid=d)
    write_json("Scenes/VideoTest.json", {"objects": [camera(), entry(), canvas([background(), header("VIDEO TEST"), back_button(), root])]})


def promot_test():
    d = "promotDemo"
    rows = [("Platform", "promotPlatform"), ("Application id", "promotBundle"), ("Banner size", "promotBannerType"),
            ("Banner position", "promotBannerPosition")]
    children = []
    for i, (caption, oid) in enumerate(reversed(rows)):
        y = -110 + 80 * i
        children.append(label(caption.replace(" ", "") + "Label", caption, (-420, y), (220, 44), 22, INK, align="MiddleRight"))
        children.append(dropdown(caption.replace(" ", "") + "DropDown", (-180, y), oid))
    ops = [("Restart manager", "Init"), ("Reload banner", "CheckReload"), ("More games (wait)", "MoreGameList_ShowWithDelay"),
           ("House interstitial", "ShowInterstitialAds"), ("Mail link", "SendEmail")]
    children += [button(m, c, (360, 190 - 62 * i), [call(d, m, "PromotSystem.PromotSystemDemo")], "blue", (300, 50), font=20)
                 for i, (c, m) in enumerate(ops)]
    children += [button("MoreGamesNow", "More games (now)", (360, 190 - 62 * len(ops)),
                        [call(d, "MoreGameList_ShowAndCheck", "PromotSystem.PromotSystemDemo", True)], "orange", (300, 50), font=20),
                 input_field("NewId", "com.studio.other", (60, 150), (260, 44), oid="promotNewId"),
                 button("AddId", "Add id", (60, 96), [call(d, "AddBundle", "PromotSystem.PromotSystemDemo")], "teal", (160, 44), font=20),
                 toggle("Cull", "Hide installed games", (60, -190), [], "promotCull"),
                 input_field("MailHead", "mailto:", (-330, -250), (180, 44), oid="promotMailHead"),
                 input_field("MailTo", "support@example.com", (-60, -250), (340, 44), oid="promotMailTo")]
    root = el("PromotTest", rt((0, 0), (1, 1), size=(0, 0)), [
        {"type": "SDKBannerAdComponent", "ShowOption": {"Position": "BOTTOM", "Size": "Banner"}},
        {"type": "PromotSystem.PromotSystemDemo", "startHead": {"$ref": "promotMailHead", "component": "InputField"},
         "targetEmail": {"$ref": "promotMailTo", "component": "InputField"},
         "bundleDrowDown": {"$ref": "promotBundle", "component": "DropDownItem"},
         "bundleInput": {"$ref": "promotNewId", "component": "InputField"},
         "platform": {"$ref": "promotPlatform", "component": "DropDownItem"},
         "bannerType": {"$ref": "promotBannerType", "component": "DropDownItem"},
         "bannerPosition": {"$ref": "promotBannerPosition", "component": "DropDownItem"},
         "bannerAdItem": {"$ref": d, "component": "SDKBannerAdComponent"},
         "CullInstallFlagToggle": {"$ref": "promotCull", "component": "Toggle"}}], children, oid=d)
    write_json("Scenes/PromotTest.json", {"objects": [camera(), entry(), canvas([background(), header("PROMOTION TEST"), back_button(), root])]})


def build_list():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "build.json")
    with open(path) as f:
        doc = json.load(f)
    doc["scenes"] = [s for s in doc["scenes"] if s not in SCENES] + SCENES
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=2) + "\n")


def main():
    debug_tools()
    overlay()
    ads_test()
    banner_test()
    sdk_demo()
    app_paths()
    info_viewers()
    video_test()
    promot_test()
    build_list()


if __name__ == "__main__":
    main()
