#!/usr/bin/env python3
"""Scene dressing and effects: the props, lamps, signs and lights the courses, the garage and the
level scene wear, with their materials, textures and prop templates.

make_level_data.py calls level_dressing() for every course it writes. Run this file after
make_level_data.py (which rewrites data/Scenes/ingame.json) and after make_garage_data.py: it adds
the flip celebration to "ingame" and the backdrop to "Garage", replacing what it added before,
and writes the fixtures of the dressing window tests."""
import json
import math
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "data")
RES = os.path.join(ROOT, "Resources")
FIXTURES = os.path.join(HERE, "..", "tests", "world", "dressing", "fixtures")

# the same toy palette as the courses
PAL = {
    "red": (0.92, 0.26, 0.24), "white": (1, 1, 1), "yellow": (1.0, 0.82, 0.15), "orange": (1.0, 0.55, 0.15),
    "navy": (0.15, 0.22, 0.45), "blue": (0.22, 0.48, 0.92), "trunk": (0.50, 0.33, 0.20), "leaf": (0.30, 0.70, 0.30),
    "leafLight": (0.45, 0.82, 0.35), "cactus": (0.36, 0.66, 0.36), "snow": (0.94, 0.97, 1.0), "lamp": (1.0, 0.95, 0.70),
    "wood": (0.80, 0.58, 0.34), "pink": (1.0, 0.45, 0.70), "teal": (0.15, 0.70, 0.70), "grey": (0.58, 0.60, 0.66),
}


def c4(name, k=1.0, a=1.0):
    c = PAL[name]
    return [round(min(1, c[0] * k), 3), round(min(1, c[1] * k), 3), round(min(1, c[2] * k), 3), a]


def write(path, doc, base=RES):
    """As the scene writers leave files: two-space indents, short number lists on one line."""
    path = os.path.join(base, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, indent=2)
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]",
                  lambda mo: "[" + ", ".join(s.strip() for s in mo.group(1).split(",")) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


def write_plain(path, doc, base=RES):
    """As make_garage_data.py writes the garage scene."""
    path = os.path.join(base, path)
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def png(path, w, h, pixel):
    raw = b""
    for y in range(h):
        raw += b"\x00"
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, h - y - 0.5)
            raw += bytes((int(r * 255), int(g * 255), int(b * 255), int(a * 255)))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def obj(name, comps=None, children=None, pos=None, rot=None, scale=None, oid=None, tag=None, active=True):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["localPosition"] = [round(v, 3) for v in pos]
    if rot is not None:
        t["localEulerAngles"] = list(rot)
    if scale is not None:
        t["localScale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def prim(kind, material):
    return [{"type": "MeshFilter", "mesh": {"$res": "Primitive/" + kind}},
            {"type": "MeshRenderer", "materials": [{"$res": "Materials/" + material}]}]


def part(name, kind, material, pos, scale, rot=None, comps=None, oid=None):
    return obj(name, prim(kind, material) + (comps or []), pos=pos, scale=scale, rot=rot, oid=oid)


# ---- materials, textures, prop templates ----
MATERIALS = {
    "LampGlow": {"shader": "Unlit/Color", "color": c4("lamp")},
    "LampPool": {"shader": "Projector/Light", "color": [1.0, 0.86, 0.55, 0.9]},
    "SignBoard": {"shader": "Standard", "color": c4("orange"), "colors": {"_EmissionColor": [0.30, 0.12, 0.0, 1]}},
    "SignPost": {"shader": "Standard", "color": c4("navy")},
    "FinishBulb": {"shader": "Standard", "color": c4("white"), "colors": {"_EmissionColor": [1, 0.8, 0.1, 1]}},
    "ArrowBelt": {"shader": "Unlit/Texture", "color": [1, 1, 1, 1], "mainTexture": "Textures/Chevron"},
    "BollardRed": {"shader": "Standard", "color": c4("red")},
    "BollardWhite": {"shader": "Standard", "color": c4("white")},
    "Trunk": {"shader": "Standard", "color": c4("trunk")},
    "Leaf": {"shader": "Standard", "color": c4("leaf")},
    "LeafLight": {"shader": "Standard", "color": c4("leafLight")},
    "Cactus": {"shader": "Standard", "color": c4("cactus")},
    "Snow": {"shader": "Standard", "color": c4("snow")},
    "Wood": {"shader": "Standard", "color": c4("wood")},
    "ConeOrange": {"shader": "Standard", "color": c4("orange")},
    "BarrelBlue": {"shader": "Standard", "color": c4("blue")},
    "GarageSign": {"shader": "Standard", "color": c4("pink"), "colors": {"_EmissionColor": [0.35, 0.10, 0.22, 1]}},
    "FlameOuter": {"shader": "Unlit/Color", "color": [1.0, 0.55, 0.12, 1]},
    "FlameInner": {"shader": "Unlit/Color", "color": [1.0, 0.92, 0.45, 1]},
    "SpeedPaint": {"shader": "Unlit/Texture", "color": [1, 1, 1, 1], "mainTexture": "Textures/Chevron"},
    "BoostLamp": {"shader": "Unlit/Color", "color": [1, 1, 1, 1]},
}


def chevron(x, y):
    # yellow chevrons pointing along +u on navy, two per tile
    u = (x / 64.0 * 2) % 1.0
    v = abs(y / 32.0 - 0.5)
    on = 0 <= (u - v * 0.8) % 1.0 < 0.35
    c = PAL["yellow"] if on else PAL["navy"]
    return (c[0], c[1], c[2], 1)


def props():
    """Templates the random props and the garage's map skins pick from, and the repeated pieces
    of the courses."""
    write("Props/Lamp.json", obj("Lamp", prim("Sphere", "LampGlow") + [
        {"type": "LampCull", "light": {"$ref": "pool", "component": "Projector"}}], scale=0.42, children=[
            obj("Pool", [{"type": "Projector", "fieldOfView": 64, "farClipPlane": 9,
                          "material": {"$res": "Materials/LampPool"}}], rot=(90, 0, 0), oid="pool")]))
    for colour in ("Red", "White"):
        write("Props/Bollard%s.json" % colour, part("Bollard", "Cube", "Bollard" + colour, None, (0.3, 0.9, 0.3)))
    write("Props/Barrel.json", obj("Barrel", children=[
        part("Body", "Cylinder", "BarrelBlue", (0, 0.6, 0), (0.8, 0.6, 0.8)),
        part("Band", "Cylinder", "BollardWhite", (0, 0.75, 0), (0.84, 0.06, 0.84))]))
    write("Props/Cone.json", obj("Cone", children=[
        part("Base", "Cube", "ConeOrange", (0, 0.05, 0), (0.8, 0.1, 0.8)),
        part("Body", "Cylinder", "ConeOrange", (0, 0.5, 0), (0.4, 0.4, 0.4)),
        part("Stripe", "Cylinder", "BollardWhite", (0, 0.55, 0), (0.42, 0.08, 0.42))]))
    write("Props/Crate.json", obj("Crate", children=[
        part("Box", "Cube", "Wood", (0, 0.5, 0), (1, 1, 1), rot=(0, 15, 0))]))
    write("Props/RoundTree.json", obj("RoundTree", children=[
        part("Trunk", "Cylinder", "Trunk", (0, 1.0, 0), (0.4, 1.0, 0.4)),
        part("Crown", "Sphere", "Leaf", (0, 2.6, 0), (2.2, 2.0, 2.2)),
        part("Top", "Sphere", "LeafLight", (0.3, 3.3, -0.2), (1.2, 1.1, 1.2))]))
    write("Props/Pine.json", obj("Pine", children=[
        part("Trunk", "Cylinder", "Trunk", (0, 0.8, 0), (0.35, 0.8, 0.35))] + [
        part("Tier%d" % k, "Cube", "Leaf", (0, 1.6 + 0.8 * k, 0), (1.8 - 0.45 * k, 0.8, 1.8 - 0.45 * k), rot=(0, 45, 0))
        for k in range(3)]))
    write("Props/SnowPine.json", obj("SnowPine", children=[
        part("Trunk", "Cylinder", "Trunk", (0, 0.8, 0), (0.35, 0.8, 0.35))] + [
        part("Tier%d" % k, "Cube", "Leaf" if k < 2 else "Snow", (0, 1.6 + 0.8 * k, 0),
             (1.8 - 0.45 * k, 0.8, 1.8 - 0.45 * k), rot=(0, 45, 0)) for k in range(3)] + [
        part("Cap", "Cube", "Snow", (0, 2.05, 0), (1.85, 0.12, 1.85), rot=(0, 45, 0))]))
    write("Props/Cactus.json", obj("Cactus", children=[
        part("Stem", "Capsule", "Cactus", (0, 1.4, 0), (0.6, 1.4, 0.6)),
        part("ArmL", "Capsule", "Cactus", (-0.55, 1.6, 0), (0.35, 0.5, 0.35)),
        part("ArmR", "Capsule", "Cactus", (0.55, 2.0, 0), (0.35, 0.45, 0.35))]))
    # the garage's backdrop placeholders by map skin: City, Desert, Snow, Forest
    write("Skin/Tree.json", obj("TreeSkins", [{"type": "ItemSkin", "skinType": "Tree", "skinList": [
        {"skinName": "City", "density": 0.7, "skinList": [{"$res": "Props/RoundTree"}]},
        {"skinName": "Desert", "density": 0.5, "skinList": [{"$res": "Props/Cactus"}, {"$res": "Props/Crate"}]},
        {"skinName": "Snow", "density": 1, "skinList": [{"$res": "Props/SnowPine"}]},
        {"skinName": "Forest", "density": 1, "skinList": [{"$res": "Props/Pine"}, {"$res": "Props/RoundTree"}]},
    ]}]))


def resources():
    for name, doc in MATERIALS.items():
        write("Materials/%s.mat.json" % name, doc)
    png(os.path.join(RES, "Textures", "Chevron.png"), 64, 32, chevron)
    props()


# ---- the courses ----
def level_dressing(level, prof, height_at, lamps, finish, road_half):
    """A course's dressing: lamps that light the road while seen, a blinking sign and a scrolling
    arrow belt at the start, a batched row of bollards, random props, flashing finish lights and
    a turning star over the finish."""
    kids = []
    def placed(template, name, pos):
        return {"$template": template, "name": name, "transform": {"localPosition": [round(v, 3) for v in pos]}}

    kids.append(obj("Lamps", children=[placed("Props/Lamp", "Lamp%d" % (n + 1), (x + 1.0, y + 4.0, z))
                                       for n, (x, y, z) in enumerate(lamps)]))

    zs = 16.0
    hs = height_at(prof, zs)
    kids.append(obj("StartSign", children=[
        part("Post", "Cylinder", "SignPost", (-6.0, hs + 2.4, zs), (0.25, 2.4, 0.25)),
        part("Board", "Cube", "SignBoard", (-6.0, hs + 5.4, zs), (0.25, 1.4, 4.2), comps=[{"type": "Pai"}]),
    ]))
    zb = 34.0
    hb = height_at(prof, zb)
    kids.append(obj("ArrowBelt", children=[
        part("Post", "Cylinder", "SignPost", (-6.2, hb + 1.0, zb - 2.2), (0.2, 1.0, 0.2)),
        part("Post2", "Cylinder", "SignPost", (-6.2, hb + 1.0, zb + 2.2), (0.2, 1.0, 0.2)),
        part("Belt", "Cube", "ArrowBelt", (-6.2, hb + 2.4, zb), (0.12, 0.9, 5.0), oid="belt%d" % level,
             comps=[{"type": "Cartest", "speed": 0.35}]),
    ]))
    # Cartest scrolls the material it is given: the belt's own.
    kids[-1]["children"][-1]["components"][-1]["material"] = {"$res": "Materials/ArrowBelt"}

    bollards = []
    for k in range(24):
        z = 6 + k * 4.0
        h = height_at(prof, z)
        bollards.append(placed("Props/Bollard" + ("Red" if k % 2 else "White"), "Bollard%d" % (k + 1),
                               (-road_half - 0.5, h + 0.45, z)))
    kids.append(obj("Bollards", [{"type": "BatchScene"}], bollards))

    markers = []
    z = 60.0
    k = 0
    while z < finish - 20:
        markers.append(obj("PropMarker%d" % (k + 1), [{"type": "ItemCreator", "itemList": [
            {"$res": "Props/Barrel"}, {"$res": "Props/Cone"}, {"$res": "Props/Crate"}]}],
            pos=(-road_half - 1.6, height_at(prof, z), z), rot=(0, (k * 37) % 90, 0)))
        z += 70
        k += 1
    kids.append(obj("RandomProps", children=markers))

    hf = height_at(prof, finish)
    bulbs = []
    lights = []
    flares = []
    for side, dz in (("Left", -3.2), ("Right", 3.2)):
        lid = "finishLight%s" % side
        bulbs.append(part("Bulb" + side, "Sphere", "FinishBulb", (-road_half - 0.6, hf + 6.2, finish + dz), 0.6,
                          comps=[{"type": "Light", "lightType": "Point", "range": 9, "intensity": 1.4},
                                 {"type": "LensFlare", "brightness": 2.4}], oid=lid))
        lights.append({"$ref": lid, "component": "Light"})
        flares.append({"$ref": lid, "component": "LensFlare"})
    kids.append(obj("FinishLights", [{"type": "FlashColor", "changeSpeed": 2, "colorLerps": [{
        "start": [0.9, 0.2, 0.1, 1], "end": [1, 0.9, 0.2, 1], "colorPropertyNames": ["_EmissionColor"],
        "materialList": [{"$res": "Materials/FinishBulb"}], "lights": lights, "lens": flares}]}], bulbs))
    if len(prof) > 1 and finish > 200:
        kids.append(speed_strip(prof, height_at, 150, 175, road_half))
    kids.append(obj("FinishStar", [{"type": "CarRotate", "autoRotationSpeed": 90}], [
        obj("Star", [{"type": "MeshFilter", "mesh": {"$res": "Meshes/Star"}},
                     {"type": "MeshRenderer", "materials": [{"$res": "Materials/Toy"}]}], scale=2.2)],
        pos=(-road_half - 2.5, hf + 9.0, finish)))
    return obj("Dressing", children=kids)


# ---- the buses: a boost flame for speed strips, exhaust smoke that stops at speed ----
def bus_effects(length, base, lift):
    """Children and components every bus gets."""
    rear = -length / 2 - 0.25
    children = [
        obj("BoostFlame", children=[
            part("Outer", "Capsule", "FlameOuter", (0, 0, -0.8), (0.7, 0.9, 0.7), rot=(90, 0, 0)),
            part("Inner", "Capsule", "FlameInner", (0, 0, -0.6), (0.4, 0.6, 0.4), rot=(90, 0, 0))],
            pos=(0, base - lift + 0.5, rear), oid="boostFlame", active=False),
        obj("Exhaust", [{"type": "ParticleSystem", "main": {"startLifetime": 1.2, "startSpeed": 1.5, "startSize": 0.4},
                         "emission": {"rateOverTime": 12}},
                        {"type": "SmokePar", "smoke": {"$ref": "exhaust", "component": "ParticleSystem"}}],
            pos=(0.6, base - lift + 0.2, rear), oid="exhaust"),
    ]
    comps = [{"type": "boostEffect", "boostEffect1": {"$ref": "boostFlame"}}]
    return children, comps


def speed_strip(prof, height_at, z0, z1, road_half):
    """A stretch of road tagged "AccelerateSpead": a painted, scrolling strip and its zone."""
    zm = (z0 + z1) / 2
    h = height_at(prof, zm)
    slope = math.degrees(math.atan2(height_at(prof, z1) - height_at(prof, z0), z1 - z0))
    return obj("SpeedStrip", [{"type": "BoxCollider", "isTrigger": True, "size": [road_half * 2, 4, z1 - z0],
                               "center": [0, 2, 0]}], [
        part("Paint", "Cube", "SpeedPaint", (0, 0.03, 0), (z1 - z0, 0.02, road_half * 1.6), rot=(0, -90, 0),
             comps=[{"type": "Cartest", "speed": 0.8, "material": {"$res": "Materials/SpeedPaint"}}]),
        boost_beacons(z1 - z0, road_half)],
        pos=(0, h, zm), rot=(-slope, 0, 0), tag="AccelerateSpead")


def boost_beacons(length, road_half):
    """A post on the far side of the road at each end of the strip; its lamp cycles red, green and yellow."""
    x = -road_half - 0.8
    posts = []
    for name, z in (("Start", -length / 2), ("End", length / 2)):
        posts.append(obj("Beacon" + name, children=[
            part("Post", "Cylinder", "SignPost", (x, 1.8, z), (0.2, 1.8, 0.2)),
            part("Lamp", "Sphere", "BoostLamp", (x, 3.9, z), 0.8, comps=[{"type": "ColorDoor"}])]))
    return obj("BoostBeacons", children=posts)


# ---- the level scene: the flip celebration ----
def rt(amin=(0.5, 0.5), pos=(0, 0), size=(100, 100), scale=None, pivot=(0.5, 0.5)):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amin), "pivot": list(pivot),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if scale is not None:
        r["localScale"] = list(scale)
    return r


def banner(name, label, tween, colour, y):
    """A banner that pops in and out; its label sweeps a rainbow, its star wobbles."""
    return {"name": name, "transform": rt((0.5, 0.5), (0, y), (520, 120), scale=(0, 0, 1)), "components": [
        {"type": "Image", "color": colour, "raycastTarget": False},
        {"type": "UITween", "tweenName": tween, "tweenType": "uiScale", "showTime": 0.35, "hideTime": 0.3,
         "showStartScale": [0.2, 0.2, 1], "showTargetScale": [1, 1, 1], "hideScale": [0, 0, 1],
         "showEase": "OutBack", "ignoreTimeScale": True, "useTweenOverCall": True,
         "ShowOverNextIDToPlayer": tween, "showOverIsUseShow": False, "ShowOverNextIDToPlayerDelay": 1.0}],
        "children": [
            {"name": "Label", "id": "label" + tween, "transform": rt((0.5, 0.5), (20, 0), (440, 100)), "components": [
                {"type": "Text", "text": label, "fontSize": 56, "fontStyle": "Bold", "alignment": "MiddleCenter",
                 "color": "#ffffff", "raycastTarget": False},
                {"type": "ColorAniamtion", "item": {"$ref": "label" + tween, "component": "Text"}, "duration": 0.6,
                 "loopType": "Yoyo", "colorGradient": {"colorKeys": [[1, 1, 1, 0], [1, 0.88, 0.3, 0.5], [1, 1, 1, 1]]}}]},
            {"name": "Star", "id": "star" + tween, "transform": rt((0, 0.5), (56, 0), (70, 70)), "components": [
                {"type": "Image", "sprite": {"$res": "UI/Level/StarBig"}, "color": "#ffd21f", "raycastTarget": False},
                {"type": "RotationAnimation", "item": {"$ref": "star" + tween, "component": "RectTransform"},
                 "startValue": [0, 0, -18], "endValue": [0, 0, 18], "duration": 0.4, "loopType": "Yoyo",
                 "easeType": "InOutSine"}]},
        ]}


def flip_celebration():
    return {"name": "FlipCelebration", "transform": {"type": "RectTransform"}, "components": [
        {"type": "Canvas", "sortingOrder": 6},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]},
        {"type": "FlipEffect", "effectTweenName1": "FrontFlip", "effectTweenName2": "BackFlip", "soundEffect": "good",
         "particleEffect": {"$ref": "flipBurst", "component": "ParticleSystem"}}],
        "children": [
            banner("FrontFlip", "FRONT FLIP!", "FrontFlip", [0.22, 0.48, 0.92, 0.92], 170),
            banner("BackFlip", "BACK FLIP!", "BackFlip", [0.62, 0.35, 0.85, 0.92], 170),
            {"name": "Burst", "id": "flipBurst", "transform": {"type": "RectTransform"},
             "components": [{"type": "ParticleSystem", "main": {"playOnAwake": False, "loop": False, "duration": 0.8,
                                                                "startLifetime": 0.8}}]},
        ]}


def add_or_replace(objects, o, after=None):
    names = [x.get("name") for x in objects]
    if o["name"] in names:
        objects[names.index(o["name"])] = o
    elif after in names:
        objects.insert(names.index(after) + 1, o)
    else:
        objects.append(o)


def patch_ingame():
    path = os.path.join(ROOT, "Scenes", "ingame.json")  # kept in the stunt panel's layout
    scene = json.load(open(path))
    add_or_replace(scene["objects"], flip_celebration(), after="Canvas")
    write("Scenes/ingame.json", scene, ROOT)


# ---- the garage: map-skin backdrop, sign, disco light, reflections ----
def garage_dressing():
    trees = [obj("TreeSpot%d" % (k + 1), [{"type": "ItemSkin", "skinType": "Tree"}],
                 pos=(-13 + k * 3.7, -2.3, 18 + (k % 2) * 3), scale=1.0 + 0.15 * (k % 3)) for k in range(8)]
    return obj("GarageDressing", children=[
        obj("Backdrop", children=trees),
        obj("ShopSign", children=[
            part("Board", "Cube", "GarageSign", (-6.5, 3.2, 10), (3.2, 1.0, 0.2), comps=[{"type": "Pai"}]),
            part("Post", "Cylinder", "SignPost", (-6.5, 0.5, 10.1), (0.2, 2.4, 0.2))]),
        obj("DiscoLight", [{"type": "Light", "lightType": "Point", "range": 6, "intensity": 0.5},
                           {"type": "LightChange"}], pos=(1.2, 2.8, 1.5)),
        obj("ReflectionProbe", [
            {"type": "Camera", "enabled": False, "fieldOfView": 90, "clearFlags": "Skybox", "farClipPlane": 80},
            {"type": "RenderSkyboxCubemap", "useRealtimeReflection": True, "frameCountInterval": 30, "textureSize": 128,
             "renderCamera": {"$ref": "garageProbe", "component": "Camera"},
             "targetMaterials": [{"$res": "Materials/Stand"}], "targetProprotyNames": ["_Cube"]}],
            pos=(1.2, -1.0, 4), oid="garageProbe"),
        obj("SkyTurn", [{"type": "SkyBoxRotationControl", "detectRenderSettingSkybox": True, "speed": 0.5}]),
    ])


def patch_garage():
    path = os.path.join(ROOT, "Scenes", "Garage.json")
    scene = json.load(open(path))
    add_or_replace(scene["objects"], garage_dressing(), after="Stand")
    write_plain("Scenes/Garage.json", scene, ROOT)


# ---- window-test fixtures ----
def fixture_batching():
    """Two games alike but for batching: 60 bollards of two materials under one root."""
    for scene, batched in (("Batched", True), ("Loose", False)):
        base = os.path.join(FIXTURES, scene.lower())
        write("build.json", {"scenes": [scene]}, base)
        write("settings.json", {"productName": "BatchFixture", "applicationId": "com.studio.batch", "version": "0.0.1"},
              base)
        for name in ("BollardRed", "BollardWhite"):
            write("Resources/Materials/%s.mat.json" % name, MATERIALS[name], base)
        pieces = [part("Bollard%d" % k, "Cube", "BollardRed" if k % 2 else "BollardWhite",
                       ((k % 12) * 1.6 - 8.8, (k // 12) * 1.5 - 3, 0), (0.7, 1.0, 0.7), rot=(0, 20, 0)) for k in range(60)]
        objects = [
            obj("Lighting", [{"type": "LightingSettings", "ambientMode": "Flat", "ambientSkyColor": "#505a6e"}]),
            obj("Main Camera", [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#8fc4ee"}],
                pos=(0, 0, -14), tag="MainCamera"),
            obj("Sun", [{"type": "Light", "lightType": "Directional", "intensity": 1.0}], rot=(40, 30, 0)),
            obj("Bollards", [{"type": "BatchScene"}] if batched else None, pieces),
        ]
        write("Scenes/%s.json" % scene, {"objects": objects}, base)


def fixture_flip():
    """The flip celebration over a plain backdrop, with a button that announces a front flip."""
    base = os.path.join(FIXTURES, "flip")
    write("build.json", {"scenes": ["Flip"]}, base)
    write("settings.json", {"productName": "FlipFixture", "applicationId": "com.studio.flip", "version": "0.0.1"}, base)
    star = os.path.join(RES, "UI", "Level", "StarBig.png")
    os.makedirs(os.path.join(base, "Resources", "UI", "Level"), exist_ok=True)
    with open(star, "rb") as src, open(os.path.join(base, "Resources", "UI", "Level", "StarBig.png"), "wb") as dst:
        dst.write(src.read())
    celebration = flip_celebration()
    celebration["id"] = "celebration"
    objects = [
        obj("Main Camera", [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#2e3a55"}],
            pos=(0, 0, -10), tag="MainCamera"),
        celebration,
        {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [
            {"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                 "referenceResolution": [1280, 720]}],
         "children": [{"name": "Flip", "transform": rt((0.5, 0), (0, 60), (200, 70)), "components": [
             {"type": "Image", "color": "#ffffff"},
             {"type": "Button", "onClick": [{"target": {"$ref": "celebration"}, "component": "FlipEffect",
                                             "method": "forwardFlip"}]}]}]},
    ]
    write("Scenes/Flip.json", {"objects": objects}, base)


def main():
    resources()
    patch_ingame()
    patch_garage()
    fixture_batching()
    fixture_flip()


if __name__ == "__main__":
    main()
