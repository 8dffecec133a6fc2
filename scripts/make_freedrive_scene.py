#!/usr/bin/env python3
"""Writes the free-drive scene "FreeDrive": a walking character who gets into a jeep and a
helicopter, traffic on a waypoint loop, bystanders, a small stand of spectators and birds.

    python3 scripts/make_freedrive_scene.py

Meshes go to data/Resources/Meshes/FreeDrive*, the bird flock and the spectators' outfits to
data/Resources/FreeDrive/, the people's and the flock's clips and graphs to data/anim/FreeDrive/."""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_level_data import Mesh, obj, shape, write_json, col, png, PAL, ROOT, RES  # noqa: E402
from make_ingame_scene import rt, el, text  # noqa: E402


def ground_mesh():
    m = Mesh()
    # wide enough that a helicopter high up still sees grass to the horizon, not the world's edge
    m.box((0, -0.05, 0), (1200, 0.1, 1200), "grass", faces={"+y": col("grass")}, only=["+y"])
    # the traffic loop: a square ring of road
    for (cx, cz, sx, sz) in ((50, 20, 44, 6), (50, 60, 44, 6), (30, 40, 6, 44), (70, 40, 6, 44)):
        m.box((cx, 0.005, cz), (sx, 0.02, sz), "asphalt")
    m.box((0, 0.005, 20), (6, 0.02, 60), "dirt")  # the track out of the yard
    m.box((-14, 0.01, 10), (8, 0.02, 8), "kerb")  # the helipad
    m.box((-14, 0.02, 10), (1.2, 0.02, 5), "yellow")
    return m


SKIN = (1.0, 0.8, 0.62)


def part_mesh(name, centre, size, colour):
    m = Mesh()
    m.box(centre, size, colour)
    return m.write(name)


def person(name, shirt, comps=None, pos=None, rot=None, scale=None, oid=None, active=True):
    """A figure standing on y 0 and facing +z: the torso on the object itself, and head, arms and
    legs as jointed children (pivots at the neck, shoulders and hips) for the clips to turn.
    `shirt` None leaves the torso white for an outfit texture to colour."""
    key = shirt or "white"
    torso = shape(part_mesh("FreeDrivePersonTorso_" + key, (0, 1.2, 0), (0.6, 0.7, 0.35), shirt or "white"))
    arm = part_mesh("FreeDrivePersonArm_" + (shirt or "skin"), (0, -0.3, 0), (0.16, 0.62, 0.18), shirt or SKIN)
    leg = part_mesh("FreeDrivePersonLeg", (0, -0.45, 0), (0.22, 0.9, 0.26), "navy")
    head = part_mesh("FreeDrivePersonHead", (0, 0.2, 0), (0.35, 0.35, 0.35), SKIN)
    parts = [obj("Head", shape(head), pos=(0, 1.55, 0)),
             obj("ArmR", shape(arm), pos=(0.39, 1.5, 0)), obj("ArmL", shape(arm), pos=(-0.39, 1.5, 0)),
             obj("LegR", shape(leg), pos=(0.13, 0.9, 0)), obj("LegL", shape(leg), pos=(-0.13, 0.9, 0))]
    return obj(name, torso + (comps or []), parts, pos=pos, rot=rot, scale=scale, oid=oid, active=active)


# ---- clips: Euler keys [t, x, y, z] per joint; x turns a limb forward-down (negative lifts it) ----
ANIM = os.path.join(ROOT, "anim", "FreeDrive")


def write_anim(name, doc, kind, folder=ANIM):
    os.makedirs(folder, exist_ok=True)
    text = json.dumps(doc, indent=2)
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda mo: "[" + ", ".join(v.strip() for v in mo.group(1).split(",")) + "]",
                  text)
    with open(os.path.join(folder, name + "." + kind + ".json"), "w") as f:
        f.write(text + "\n")


def keys(*ks):
    return [[round(v, 3) for v in k] for k in ks]


def swing(length, joint_keys):
    """Keys spread evenly over the clip: [(x, y, z), ...] with the first repeated at the end."""
    n = len(joint_keys)
    return keys(*[(length * i / n,) + tuple(joint_keys[i % n]) for i in range(n + 1)])


def hold(length, a):
    return keys((0,) + a, (length,) + a)


def clip(name, length, bones, loop=True):
    write_anim(name, {"name": name, "length": length, "loop": loop,
                      "bones": {b: {"rotation": r} for b, r in bones.items()}}, "clip")
    return {"name": name, "clip": "FreeDrive/" + name}


def graph(name, default, states, transitions, parameters=()):
    write_anim(name, {"name": name, "parameters": [{"name": p, "type": "Trigger"} for p in parameters],
                      "defaultState": default, "states": states, "transitions": transitions}, "controller")
    return "FreeDrive/" + name


def people_graphs():
    """The walker, the driver, the bystanders and the spectators; returns the graph paths."""
    still = (0, 0, 0)
    walk = graph("Walker", "Stand", [
        clip("Stand", 2.4, {"ArmR": swing(2.4, [(0, 0, 3), (0, 0, 5)]), "ArmL": swing(2.4, [(0, 0, -3), (0, 0, -5)])}),
        clip("Walk", 0.8, {"LegR": swing(0.8, [(-30, 0, 0), (30, 0, 0)]), "LegL": swing(0.8, [(30, 0, 0), (-30, 0, 0)]),
                           "ArmR": swing(0.8, [(25, 0, 4), (-25, 0, 4)]), "ArmL": swing(0.8, [(-25, 0, -4), (25, 0, -4)])})],
        [{"from": "Any", "to": "Walk", "duration": 0.15, "conditions": [{"parameter": "Walk"}]},
         {"from": "Any", "to": "Stand", "duration": 0.2, "conditions": [{"parameter": "Stand"}]}], ("Walk", "Stand"))
    seated = {"LegR": hold(1, (-85, 0, 0)), "LegL": hold(1, (-85, 0, 0))}

    def drive(turn):
        b = dict(seated)
        b["ArmR"] = hold(1, (-60, 0, turn * 12))
        b["ArmL"] = hold(1, (-60, 0, turn * 12))
        b["Head"] = hold(1, (0, turn * 20, 0))
        return b
    driver = graph("Driver", "IdleDrive", [clip("IdleDrive", 1, drive(0)), clip("DriveTurnLeft", 1, drive(-1)),
                                           clip("DriveTurnRight", 1, drive(1))], [])
    guy = graph("Guy", "IdleStand", [
        clip("IdleStand", 3, {"Head": swing(3, [(0, 0, 0), (4, 0, 0)]), "ArmR": swing(3, [(0, 0, 3), (0, 0, 6)]),
                              "ArmL": swing(3, [(0, 0, -3), (0, 0, -6)])}),
        clip("Yawn", 2.4, {"ArmR": keys((0, 0, 0, 3), (0.8, -170, 0, 20), (1.6, -170, 0, 20), (2.4, 0, 0, 3)),
                           "ArmL": keys((0, 0, 0, -3), (0.8, -170, 0, -20), (1.6, -170, 0, -20), (2.4, 0, 0, -3)),
                           "Head": keys((0, 0, 0, 0), (0.8, -25, 0, 0), (1.6, -25, 0, 0), (2.4, 0, 0, 0))}, loop=False),
        clip("ilde1", 3, {"Head": keys((0, 0, 0, 0), (0.8, 0, 55, 0), (1.6, 0, 55, 0), (2.2, 0, -45, 0), (3, 0, 0, 0))},
             loop=False),
        clip("idle2", 2.6, {"ArmR": keys((0, 0, 0, 3), (0.6, -40, 0, 40), (2, -40, 0, 40), (2.6, 0, 0, 3)),
                            "ArmL": keys((0, 0, 0, -3), (0.6, -40, 0, -40), (2, -40, 0, -40), (2.6, 0, 0, -3)),
                            "LegR": keys((0, 0, 0, 0), (0.6, 0, 0, 8), (2, 0, 0, 8), (2.6, 0, 0, 0))}, loop=False)],
        [{"from": s, "to": "IdleStand", "exitTime": 1, "duration": 0.3} for s in ("Yawn", "ilde1", "idle2")])
    up = (-165, 0, 0)
    fan = graph("Fan", "0", [
        clip("0", 1.0, {"ArmR": swing(1.0, [up, (-165, 0, 25)]), "ArmL": swing(1.0, [up, (-165, 0, -25)])}),
        clip("1", 0.5, {"ArmR": swing(0.5, [(-70, 0, -30), (-70, 0, -5)]), "ArmL": swing(0.5, [(-70, 0, 30), (-70, 0, 5)])}),
        clip("2", 1.2, {"ArmR": swing(1.2, [(-150, 0, 30), (-150, 0, -10)]), "Head": hold(1.2, (0, 15, 0))}),
        clip("3", 2.0, {"ArmR": hold(2, (-20, 0, 30)), "ArmL": hold(2, (-20, 0, -30)), "Head": swing(2, [still, (10, 0, 0)])}),
        clip("4", 0.7, {"ArmR": swing(0.7, [up, (-60, 0, 10)]), "ArmL": swing(0.7, [(-60, 0, -10), up])})], [])
    return walk, driver, guy, fan


def jeep_mesh():
    m = Mesh()
    # open-topped, so the driver shows: the tub, seats, a windscreen and a roll bar
    m.box((0, 0.35, 0), (1.8, 0.6, 3.8), "orange", faces={"+y": col("orange", 0.8)})
    for sx in (0.4, -0.4):
        m.box((sx, 0.75, -0.75), (0.55, 0.2, 0.5), "black")
        m.box((sx, 0.95, -1.0), (0.55, 0.5, 0.12), "black")
    m.box((0, 0.9, 0.6), (1.6, 0.5, 0.05), "glass")
    for sx in (0.78, -0.78):
        m.box((sx, 0.9, 0.6), (0.06, 0.5, 0.08), "orange")
        m.box((sx, 0.95, -1.3), (0.08, 0.6, 0.08), "black")
    m.box((0, 1.25, -1.3), (1.64, 0.08, 0.08), "black")
    for sx in (0.6, -0.6):
        m.box((sx, 0.45, 1.91), (0.3, 0.16, 0.04), "lamp")
        m.box((sx, 0.45, -1.91), (0.3, 0.16, 0.04), "red")
    return m


def heli_mesh():
    m = Mesh()
    m.box((0, 1.3, 0.3), (1.8, 1.5, 3.0), "blue", faces={"+y": col("blue", 0.9)})
    m.box((0, 1.5, 1.85), (1.5, 0.9, 0.2), "glass")
    m.box((0, 1.5, -2.6), (0.35, 0.35, 3.2), "blue")
    m.box((0, 1.9, -4.1), (0.1, 0.9, 0.5), "white")
    for sx in (0.8, -0.8):
        m.box((sx, 0.08, 0.3), (0.12, 0.12, 3.2), "black")  # skids, their soles at y 0.02
        m.box((sx, 0.37, 0.3), (0.08, 0.5, 0.1), "black")
    return m


def rotor_mesh():
    m = Mesh()
    # two crossed blades in the local x-y plane; the rotor turns about its own z, the mast
    m.box((0, 0, 0), (7.0, 0.3, 0.06), "black")
    m.box((0, 0, 0), (0.3, 7.0, 0.06), "black")
    m.box((0, 0, -0.15), (0.3, 0.3, 0.3), "rock")
    return m


def car_mesh(colour):
    m = Mesh()
    m.box((0, 0.45, 0), (1.7, 0.6, 3.8), colour)
    m.box((0, 0.95, -0.2), (1.5, 0.5, 2.0), col(colour, 0.9))
    m.box((0, 0.95, 0.81), (1.35, 0.4, 0.04), "glass")
    for sx, sz in ((0.85, 1.2), (-0.85, 1.2), (0.85, -1.2), (-0.85, -1.2)):
        m.box((sx, 0.3, sz), (0.2, 0.6, 0.6), "tyre")
    return m


def stand_mesh():
    m = Mesh()
    for k in range(3):
        m.box((0, 0.25 + 0.5 * k, -k * 0.8), (10, 0.5, 0.8), col("white", 0.9 - 0.08 * k))
    return m


def bird_meshes():
    body, wing = Mesh(), Mesh()
    body.box((0, 0, 0), (0.14, 0.12, 0.5), "black")
    wing.box((0.25, 0, 0), (0.5, 0.03, 0.22), "black")  # hinged at the body; mirrored for the left
    return body.write("FreeDriveBird"), wing.write("FreeDriveBirdWing")


def wheel(prefix, name, x, z, r):
    collider = obj(prefix + "Collider" + name, [{
        "type": "WheelCollider", "radius": r, "mass": 20, "suspensionDistance": 0.25,
        "suspensionSpring": {"spring": 35000, "damper": 3500, "targetPosition": 0.5}}],
        pos=(x, -0.1, z), oid="jc" + name)
    model = obj(prefix + "Wheel" + name, shape({"$res": "Meshes/Wheel"}), pos=(x, -0.1, z),
                scale=(0.4 * (1 if x > 0 else -1), r, r), oid="jm" + name)
    return collider, model


def jeep(driver_graph):
    wheels, controls = [], []
    for name, x, z in (("FL", -0.85, 1.3), ("FR", 0.85, 1.3), ("RL", -0.85, -1.3), ("RR", 0.85, -1.3)):
        c, m = wheel("", name, x, z, 0.38)
        wheels += [c, m]
        front = name[0] == "F"
        controls.append({"Collider": {"$ref": "jc" + name, "component": "WheelCollider"}, "Transform": {"$ref": "jm" + name},
                         "SteerAngle": 30 if front else 0, "Torque": 0 if front else 700, "HasSteering": front,
                         "HasTorque": not front, "HasEBrake": not front})
    # seated on the left; shown only while someone drives
    driver = person("Driver", "yellow", [{"type": "Animator", "controller": driver_graph, "defaultState": "IdleDrive"},
                                         {"type": "DriverMan"}], pos=(-0.4, -0.32, -0.85), scale=0.8, active=False)
    body = obj("Body", shape(jeep_mesh().write("FreeDriveJeep")), pos=(0, -0.45, 0))
    return obj("Jeep", [
        {"type": "BoxCollider", "size": [1.8, 0.7, 3.8], "center": [0, 0.0, 0]},
        {"type": "Rigidbody", "mass": 1200, "drag": 0.1, "angularDrag": 0.5},
        {"type": "VehicleController", "NumWheels": 4, "Wheels": controls, "EBrakePower": 4000, "NotCtrlGrag": 0.6,
         "CenterOfMass": [0, -0.35, 0], "LimitHorizontalVelocity": True, "MaxHorizontalVelocity": 18},
        {"type": "AudioCtrl", "lowClip": {"$res": "Audio/EngineIdle"}, "hightClip": {"$res": "Audio/EngineRun"}},
        {"type": "GoUpTriger", "car": {"$ref": "jeep"}, "enabled": False},
    ], [body, driver] + wheels, pos=(2.8, 0.9, 7), oid="jeep")


def helicopter():
    rotor = obj("Rotor", shape(rotor_mesh().write("FreeDriveRotor")) + [{"type": "Airscrew"}],
                pos=(0, 2.25, 0.3), rot=(-90, 0, 0))
    body = obj("Body", shape(heli_mesh().write("FreeDriveHeli")), children=[rotor], oid="heliBody")
    return obj("Helicopter", [
        {"type": "BoxCollider", "size": [1.8, 2.03, 3.2], "center": [0, 1.035, 0.3]},  # from the skids' soles up
        {"type": "Rigidbody", "mass": 900, "drag": 1, "angularDrag": 3},
        {"type": "Helicopter", "body": {"$ref": "heliBody"}, "powerSpeed": 0.25},
        {"type": "HelicopterAudioCtrl", "audioClip": {"$res": "Audio/Rotor"}, "effect3D": 0.9},
        {"type": "GoUpTriger", "car": {"$ref": "heli"}, "enabled": False},
    ], [body], pos=(-14, 0.05, 10), oid="heli")


def traffic():
    # the loop's corners cut by a point either side, so the cars round them on the asphalt
    corners = [(30, 26), (30, 54), (36, 60), (64, 60), (70, 54), (70, 26), (64, 20), (36, 20)]
    points = []
    for i, (x, z) in enumerate(corners):
        points.append(obj("Point%d" % i, [
            {"type": "RoadPoint", "next": {"$ref": "pt%d" % ((i + 1) % len(corners)), "component": "RoadPoint"}},
            {"type": "SphereCollider", "radius": 0.5, "isTrigger": True}], pos=(x, 0.5, z), oid="pt%d" % i))
    cars = []
    for i, (colour, at, first, yaw) in enumerate((("red", (30, 0.1, 30), 1, 0), ("teal", (70, 0.1, 40), 5, 180))):
        cars.append(obj("Traffic%d" % (i + 1), shape(car_mesh(colour).write("FreeDriveCar%d" % (i + 1))) + [
            {"type": "BoxCollider", "size": [1.7, 1.1, 3.8], "center": [0, 0.55, 0],
             "material": {"dynamicFriction": 0, "staticFriction": 0, "frictionCombine": "Minimum"}},
            {"type": "Rigidbody", "mass": 1000, "constraints": 16 | 32 | 64},  # the car steers itself
            {"type": "AICar", "point": {"$ref": "pt%d" % first, "component": "RoadPoint"}}],
            pos=at, rot=(0, yaw, 0)))
    return obj("Traffic", children=points + cars)


OUTFITS = ["blue", "yellow", "pink", "teal", "orange", "purple"]


def outfits():
    """One shirt texture per colour for the spectators' torsos."""
    refs = []
    for k, c in enumerate(OUTFITS):
        r, g, b = PAL[c]
        png(os.path.join(RES, "FreeDrive", "Outfit%d.png" % (k + 1)), 4, 4, lambda x, y: (r, g, b, 1))
        refs.append({"$res": "FreeDrive/Outfit%d" % (k + 1)})
    return refs


def crowd(guy_graph, fan_graph):
    people = []
    for i, (x, z, shirt, think) in enumerate(((-4, 4, "red", 6), (8, -3, "lime", 9), (22, 14, "pink", 12))):
        oid = "guy%d" % (i + 1)
        people.append(person("Guy%d" % (i + 1), shirt, [
            {"type": "Animator", "controller": guy_graph, "defaultState": "IdleStand"},
            {"type": "GuyAI", "animator": {"$ref": oid, "component": "Animator"}, "thinkTime": think}],
            pos=(x, 0, z), rot=(0, 40 * i, 0), oid=oid))
    stand = [obj("Seats", shape(stand_mesh().write("FreeDriveStand")))]
    shirts = outfits()
    for k in range(5):
        oid = "fan%d" % (k + 1)
        stand.append(person("Fan%d" % (k + 1), None, [
            {"type": "Animator", "controller": fan_graph, "defaultState": "0"},
            {"type": "Audience", "animator": {"$ref": oid, "component": "Animator"}, "list": shirts}],
            pos=(-4 + 2 * k, 0.5 + 0.5 * (k % 3), -0.8 * (k % 3)), rot=(0, 180, 0), scale=0.9, oid=oid))
    people.append(obj("Stand", children=stand, pos=(50, 0, 75)))
    people.append(obj("Birds", [{"type": "BirdsBehaviour", "birdsTemplate": {"$res": "FreeDrive/Birds"}}],
                      pos=(-40, 12, 40), rot=(0, 90, 0)))
    return obj("Crowd", children=people)


def birds():
    """A flock of five that flies 140 m ahead in 20 s, rising a little, wings beating."""
    body, wing = bird_meshes()
    length, beat = 20.0, 0.4
    flock, bones = [], {}
    for k in range(5):
        name = "Bird%d" % k
        flock.append(obj(name, shape(body), [obj("WingR", shape(wing)), obj("WingL", shape(wing), scale=(-1, 1, 1))],
                         pos=(0.9 * (k % 2) - 0.45 * (k // 2), (k % 2) * 0.6, -k * 1.2)))
        phase = k * 0.07
        beats = int(length / beat)
        for side, sign in (("WingR", 1), ("WingL", -1)):
            bones["Flock/%s/%s" % (name, side)] = {"rotation": keys(*[
                (min(length, phase + beat * i / 2), 0, 0, sign * (30 if i % 2 == 0 else -25)) for i in range(2 * beats)])}
    # keys all along the line, so the flock keeps its pace rather than easing in and out
    bones["Flock"] = {"position": keys(*[(t, 0, 6 * t / length, 140 * t / length) for t in range(0, int(length) + 1, 2)])}
    write_anim("BirdsFly", {"name": "BirdsFly", "length": length, "loop": False, "bones": bones}, "clip")
    ps = obj("Wings", [{"type": "ParticleSystem", "main": {"duration": 6, "loop": False, "playOnAwake": False}}])
    write_json("FreeDrive/Birds.json", obj("Birds", [{"type": "Animation", "clip": "FreeDrive/BirdsFly"}],
                                           children=[obj("Flock", children=flock), ps]))


def canvas():
    return el("Canvas", {"type": "RectTransform"},
              [{"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                    "referenceResolution": [1280, 720]}],
              [el("Status", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(600, 48)),
                  [text("Walking", 32, style="Bold")], oid="status"),
               el("Help", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(1200, 36)),
                  [text("W/S walk or drive   A/D turn   V get in   C get out   Q/E helicopter power   Z/X yaw", 20)])])


SUN = obj("Sun", [{"type": "Light", "lightType": "Directional", "intensity": 0.85, "color": "#fff4e0"}], rot=(40, -60, 0))
LIGHTING = obj("Lighting", [{"type": "LightingSettings", "ambientMode": "Trilight", "ambientSkyColor": "#b4c8e8",
                             "ambientEquatorColor": "#a0a8b8", "ambientGroundColor": "#706860"}])


def main():
    birds()
    walk_graph, driver_graph, guy_graph, fan_graph = people_graphs()
    walker = obj("Walker", [
        {"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Animator", "controller": walk_graph, "defaultState": "Stand"},
        {"type": "Player", "animator": {"$ref": "walker", "component": "Animator"}, "body": {"$ref": "walkerBody"}},
    ], [person("Body", "teal", oid="walkerBody")], pos=(0, 0.05, 0), oid="walker")
    views = [{"name": n, "distance": d, "height": h, "rotationDamping": 3, "heightDamping": 2}
             for n, d, h in (("Walker", 9, 4), ("Jeep", 10, 4.5), ("Helicopter", 17, 7))]
    rig = obj("CameraRig", [{"type": "SmoothFollow", "updateType": "LateUpdate", "target": {"$ref": "walker"},
                             "cameraName": "Walker", "cameraList": views,
                             "distance": 9, "height": 4, "rotationDamping": 3, "heightDamping": 2}],
              [obj("AnchorPoint", children=[obj("Camera", [
                  {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#8fc6ff", "fieldOfView": 50,
                   "nearClipPlane": 0.3, "farClipPlane": 600}, {"type": "AudioListener"}], tag="MainCamera")])],
              pos=(0, 4, -9), oid="rig")
    logic = obj("FreeDrive", [{"type": "FreeDrive", "walker": {"$ref": "walker", "component": "Player"},
                               "follow": {"$ref": "rig", "component": "SmoothFollow"},
                               "status": {"$ref": "status", "component": "Text"},
                               "doors": [{"$ref": "jeep", "component": "GoUpTriger"},
                                         {"$ref": "heli", "component": "GoUpTriger"}]}])
    scene = {"objects": [
        LIGHTING, SUN,
        obj("Ground", shape(ground_mesh().write("FreeDriveGround")) + [
            {"type": "BoxCollider", "size": [1200, 1, 1200], "center": [0, -0.5, 0]}]),
        walker, jeep(driver_graph), helicopter(), traffic(), crowd(guy_graph, fan_graph), rig, logic, canvas()]}
    write_json("Scenes/FreeDrive.json", scene)


if __name__ == "__main__":
    main()
