#!/usr/bin/env python3
"""Adds the stunt panel to the level scene "ingame": six numbered quick-time buttons with their
rings, the base points they are scattered from, the rating picture, the stunt score and the
tap prompt, and wires them to the scene's stunt controller. Safe to run again after the scene
is rewritten: an existing stunt panel is replaced."""
import json
import os
import re

SCENE = os.path.join(os.path.dirname(__file__), "..", "data", "Scenes", "ingame.json")
BUTTONS = 6
BASES = [(0, 0), (190, 40), (-190, -40), (60, -190), (-60, 190), (360, -150), (-360, 150), (380, 200),
         (-380, -200)]


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), stretch=False, scale=None):
    t = {"type": "RectTransform", "anchorMin": [0, 0] if stretch else list(anchor),
         "anchorMax": [1, 1] if stretch else list(anchor), "pivot": [0.5, 0.5],
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if scale:
        t["localScale"] = list(scale)
    return t


def text(value, size, colour="#ffffff"):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": "MiddleCenter",
            "raycastTarget": False, "fontStyle": "Bold"}


def pop_tween(name, stay=None):
    t = {"type": "UITween", "tweenName": name, "tweenType": "uiScale", "showTime": 0.25, "hideTime": 0.2,
         "showEase": "OutBack", "hideEase": "InQuad", "ignoreTimeScale": True, "showLoopTime": 1,
         "showStartScale": [0, 0, 1], "showTargetScale": [1, 1, 1], "hideScale": [0, 0, 1]}
    if stay:
        # shown for `stay` seconds of real time, then it hides itself
        t.update({"useTweenOverCall": True, "ShowOverNextIDToPlayer": name, "ShowOverNextIDToPlayerDelay": stay,
                  "showOverIsUseShow": False})
    return t


def button(n):
    bid = "stuntBtn%d" % n
    return {
        "name": "StuntButton%d" % n, "id": bid, "transform": rect(size=(150, 150)),
        "components": [
            {"type": "Image", "sprite": {"$res": "UI/Level/Round"}, "color": "#ff8a26", "raycastTarget": True},
            {"type": "Button", "onClick": [{"target": {"$ref": bid}, "method": "OnClick", "component": "StuntButton"}]},
            {"type": "ImageSlot", "currentImage": {"$ref": bid + "Ring", "component": "Image"}, "head": "",
             "middle": "", "trail": "", "onlyShowTotal": True, "maxDelataSpeed": 100,
             "button": {"$ref": bid, "component": "StuntButton"}},
            {"type": "StuntButtonSlot", "slot": {"$ref": bid, "component": "ImageSlot"},
             "leftWarning": {"$ref": bid, "component": "Image"}, "normalColor": "#ff8a26",
             "warningColor": "#e8403a"},
            {"type": "StuntButton", "buttonIndexText": {"$ref": bid + "Label", "component": "Text"},
             "buttonSlot": {"$ref": bid, "component": "StuntButtonSlot"}},
        ],
        "children": [
            {"name": "Image", "id": bid + "Ring", "transform": rect(size=(186, 186)),
             "components": [{"type": "Image", "sprite": {"$res": "UI/Level/Ring"}, "color": "#ffffff",
                             "raycastTarget": False, "imageType": "Filled", "fillMethod": "Radial360",
                             "fillAmount": 1}]},
            {"name": "Label", "id": bid + "Label", "transform": rect(stretch=True), "components": [text(str(n), 64)]},
        ],
    }


def lesson():
    """The level-2 stunt lesson: shown by the stunt controller over the first button, which it
    places on the pointer; the first tap on the button ends it."""
    return {
        "name": "Lesson", "id": "stuntLesson", "active": False, "transform": rect(stretch=True),
        "components": [{"type": "Tip", "tipRoot": {"$ref": "stuntLessonPointer"}}],
        "children": [
            {"name": "Card", "transform": rect(pos=(0, 200), size=(620, 110)),
             "components": [{"type": "Image", "sprite": {"$res": "UI/Level/Rounded"}, "color": "#2b3a67e0",
                             "raycastTarget": False, "imageType": "Sliced"}],
             "children": [
                 {"name": "Title", "transform": rect(pos=(0, 20), size=(600, 50)), "components": [text("Stunt time!", 38, "#ffc83d")]},
                 {"name": "What", "transform": rect(pos=(0, -26), size=(600, 40)),
                  "components": [text("Tap the numbers in order, as each ring closes", 24)]},
             ]},
            {"name": "Pointer", "id": "stuntLessonPointer", "transform": rect(pos=(0, -20), size=(0, 0)), "children": [
                {"name": "Halo", "transform": rect(size=(210, 210)),
                 "components": [{"type": "Image", "sprite": {"$res": "UI/Level/Ring"}, "color": "#ffc83d",
                                 "raycastTarget": False}]},
            ]},
        ],
    }


def panel():
    bases = [{"name": "Base%d" % i, "id": "stuntBase%d" % i, "transform": rect(pos=p)} for i, p in enumerate(BASES)]
    return {
        "name": "StuntPanel", "transform": rect(stretch=True),
        "children": [
            {"name": "Bases", "transform": rect(size=(0, 0)), "children": bases},
            {"name": "Buttons", "transform": rect(size=(0, 0)), "children": [button(n) for n in range(1, BUTTONS + 1)]},
            # below the clock plate; it goes again before the next stunt's rating or the win panel
            {"name": "Rating", "id": "stuntRating", "transform": rect(pos=(0, 215), size=(360, 80), scale=(0, 0, 1)),
             "components": [{"type": "Image", "sprite": {"$res": "UI/Level/Rounded"}, "color": "#7b4fe0",
                             "raycastTarget": False, "imageType": "Sliced"}, pop_tween("StuntRating", 1.2)],
             "children": [{"name": "Label", "transform": rect(stretch=True), "components": [text("", 48)]}]},
            {"name": "Score", "id": "stuntScore", "transform": rect(pos=(0, 150), size=(300, 60), scale=(0, 0, 1)),
             # the quick-time stunts pop their score here, and so does a flip in the air
             "components": [text("", 40, "#ffe14d"), pop_tween("StuntScore"), pop_tween("stuntScoreAdd")]},
            lesson(),
            {"name": "Prompt", "transform": rect(size=(0, 0)),
             "components": [{"type": "stuntimageType", "imageSlot": {"$ref": "stuntBtn1", "component": "ImageSlot"}}]},
        ],
    }


def find(node, name):
    if isinstance(node, dict):
        if node.get("name") == name:
            return node
        for v in node.get("children", []):
            r = find(v, name)
            if r:
                return r
    return None


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    hud = None
    for o in scene["objects"]:
        hud = hud or find(o, "HUD")
    hud["children"] = [c for c in hud["children"] if c.get("name") != "StuntPanel"] + [panel()]
    # the lean buttons also tell the level rules which way the player leans, for the flip counter
    for scheme in ("ButtonsScheme", "SteeringWheelScheme"):
        node = find(hud, scheme)
        for name, num in (("LeanBack", -1), ("LeanForward", 1)):
            lean = find(node, name) if node else None
            if lean:
                lean["components"] = [c for c in lean["components"] if c["type"] != "KeepBalance"]
                lean["components"].append({"type": "KeepBalance", "num": num})
    control = next(o for o in scene["objects"] if o.get("name") == "StuntControl")
    stunt = next(c for c in control["components"] if c["type"] == "StuntUIControl")
    stunt.update({
        "gameRule": {"$ref": "rules", "component": "CarParkGameRule"},
        "stuntButtonList": [{"$ref": "stuntBtn%d" % n, "component": "StuntButton"} for n in range(1, BUTTONS + 1)],
        "stuntButtonBasePositions": [{"$ref": "stuntBase%d" % i, "component": "RectTransform"}
                                     for i in range(len(BASES))],
        "boardLimit": [460, 220],
        "buttonRadiu": 80,
        "evaluateImage": {"$ref": "stuntRating", "component": "Image"},
        "evaluateTweenName": "StuntRating",
        "evaluateSoundName": ["EatStar", "good", "level_star1", "level_star2", "level_star3"],
        "currentStuntScoreText": {"$ref": "stuntScore", "component": "Text"},
        "currentStuntScoreTextTweenName": "StuntScore",
        "stuntButtonTip": {"$ref": "stuntLesson", "component": "Tip"},
    })
    text = json.dumps(scene, indent=2)
    # short number lists on one line, as the scene writer leaves them
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]",
                  lambda mo: "[" + ", ".join(s.strip() for s in mo.group(1).split(",")) + "]", text)
    with open(SCENE, "w") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
