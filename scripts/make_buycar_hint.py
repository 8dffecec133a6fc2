#!/usr/bin/env python3
"""The garage half of the buy-car hint: the template Widget/BuyCarHint (two hands bobbing beside
the vehicle carousel, pointing the way to an affordable locked vehicle) and its placement in the
scene "Garage", wired to the garage screen and the lock's tween. Run it after
scripts/make_garage_data.py and scripts/make_dressing.py; safe to run again: the placement is
replaced."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_ingame_scene import el, image, rt, UI  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "data")
SCENE = os.path.join(ROOT, "Scenes", "Garage.json")
TEMPLATE = "Widget/BuyCarHint"


def bob(dx):
    # a nudge toward where the player should turn the carousel, over and over
    return {"type": "UITween", "tweenName": "BuyCarHand", "tweenType": "uiPosition", "showTime": 0.45,
            "showEase": "InOutQuad", "ignoreTimeScale": True, "showLoopTime": -1, "showLoopType": "Yoyo",
            "autoPlay": True, "showStartPosition": [0, 0, 0], "showTargetPosition": [dx, 0, 0],
            "hidePosition": [0, 0, 0]}


def hand(name, arrow, x, dx):
    # above the carousel's end cells, clear of the Play button
    return el(name, rt((0.5, 0), pos=(x, 178), size=(76, 76)), [image(UI + "Round", "#2fb55a")], [
        el("Arrow", rt(size=(56, 56)), [image(UI + arrow, "#ffffff"), bob(dx)]),
    ], active=False)


def template():
    return {"name": "BuyCarHint", "transform": rt((0, 0), (1, 1), size=(0, 0)),
            "components": [{"type": "BuyCarHint", "LefthandAnimation": {"$ref": "left"},
                            "RighthandAnimation": {"$ref": "right"}}],
            "children": [dict(hand("LeftHand", "ArrowLeft", -160, -16), id="left"),
                         dict(hand("RightHand", "ArrowRight", 340, 16), id="right")]}


def main():
    with open(os.path.join(ROOT, "Resources", TEMPLATE + ".json"), "w") as f:
        json.dump(template(), f, indent=2)
        f.write("\n")
    with open(SCENE) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    canvas["children"] = [c for c in canvas["children"] if c.get("$template") != TEMPLATE] + [{
        "$template": TEMPLATE, "name": "BuyCarHint",
        "components": [{"type": "BuyCarHint", "garage": {"$ref": "garage", "component": "Garage"},
                        "lockAnimation": {"$ref": "carLock", "component": "UITween"}}]}]
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
