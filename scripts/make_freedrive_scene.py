#!/usr/bin/env python3
"""Writes the free-drive scene "FreeDrive": a walking character who gets into a jeep and a
helicopter, traffic on a waypoint loop, bystanders, a small stand of spectators and birds.

    python3 scripts/make_freedrive_scene.py

Meshes go to data/Resources/Meshes/FreeDrive*, the bird flock to data/Resources/FreeDrive/Birds."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_level_data import Mesh, obj, shape, write_json, col  # noqa: E402
from make_ingame_scene import rt, el, text  # noqa: E402


def ground_mesh():
    m = Mesh()
    m.box((0, -0.05, 0), (200, 0.1, 200), "grass", faces={"+y": col("grass")})
    # the traffic loop: a square ring of road
    for (cx, cz, sx, sz) in ((50, 20, 44, 6), (50, 60, 44, 6), (30, 40, 6, 44), (70, 40, 6, 44)):
        m.box((cx, 0.005, cz), (sx, 0.02, sz), "asphalt")
    m.box((0, 0.005, 20), (6, 0.02, 60), "dirt")  # the track out of the yard
    m.box((-14, 0.01, 10), (8, 0.02, 8), "kerb")  # the helipad
    m.box((-14, 0.02, 10), (1.2, 0.02, 5), "yellow")
    return m


def person_mesh(shirt):
    m = Mesh()
    m.box((0, 0.45, 0), (0.5, 0.9, 0.3), "navy")
    m.box((0, 1.2, 0), (0.6, 0.7, 0.35), shirt)
    m.box((0, 1.75, 0), (0.35, 0.35, 0.35), (1.0, 0.8, 0.62))
    return m


def jeep_mesh():
    m = Mesh()
    m.box((0, 0.35, 0), (1.8, 0.6, 3.8), "orange")
    m.box((0, 0.85, -0.4), (1.6, 0.5, 1.8), "orange", faces={"+y": col("orange", 0.9)})
    m.box((0, 0.95, 0.55), (1.5, 0.45, 0.05), "glass")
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
        m.box((sx, 0.15, 0.3), (0.12, 0.12, 3.2), "black")
        m.box((sx, 0.4, 0.3), (0.08, 0.5, 0.1), "black")
    return m


def rotor_mesh():
    m = Mesh()
    m.box((0, 0, 0), (7.0, 0.06, 0.3), "black")
    m.box((0, 0, 0), (0.3, 0.06, 7.0), "black")
    m.box((0, -0.15, 0), (0.3, 0.3, 0.3), "rock")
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


def bird_mesh():
    m = Mesh()
    m.box((0, 0, 0), (0.9, 0.05, 0.25), "black")
    return m


def wheel(prefix, name, x, z, r):
    collider = obj(prefix + "Collider" + name, [{
        "type": "WheelCollider", "radius": r, "mass": 20, "suspensionDistance": 0.25,
        "suspensionSpring": {"spring": 35000, "damper": 3500, "targetPosition": 0.5}}],
        pos=(x, -0.1, z), oid="jc" + name)
    model = obj(prefix + "Wheel" + name, shape({"$res": "Meshes/Wheel"}), pos=(x, -0.1, z),
                scale=(0.4 * (1 if x > 0 else -1), r, r), oid="jm" + name)
    return collider, model


def jeep():
    wheels, controls = [], []
    for name, x, z in (("FL", -0.85, 1.3), ("FR", 0.85, 1.3), ("RL", -0.85, -1.3), ("RR", 0.85, -1.3)):
        c, m = wheel("", name, x, z, 0.38)
        wheels += [c, m]
        front = name[0] == "F"
        controls.append({"Collider": {"$ref": "jc" + name, "component": "WheelCollider"}, "Transform": {"$ref": "jm" + name},
                         "SteerAngle": 30 if front else 0, "Torque": 0 if front else 700, "HasSteering": front,
                         "HasTorque": not front, "HasEBrake": not front})
    driver = obj("Driver", shape(person_mesh("yellow").write("FreeDriveDriver")) + [
        {"type": "Animator", "states": ["IdleDrive", "DriveTurnLeft", "DriveTurnRight"]}, {"type": "DriverMan"}],
        pos=(-0.4, -0.3, -0.2), scale=0.8)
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
        {"type": "BoxCollider", "size": [1.8, 1.6, 3.2], "center": [0, 1.25, 0.3]},
        {"type": "Rigidbody", "mass": 900, "drag": 1, "angularDrag": 3},
        {"type": "Helicopter", "body": {"$ref": "heliBody"}, "powerSpeed": 0.25},
        {"type": "HelicopterAudioCtrl", "audioClip": {"$res": "Audio/Rotor"}},
        {"type": "GoUpTriger", "car": {"$ref": "heli"}, "enabled": False},
    ], [body], pos=(-14, 0.05, 10), oid="heli")


def traffic():
    corners = [(30, 20), (30, 60), (70, 60), (70, 20)]
    points = []
    for i, (x, z) in enumerate(corners):
        points.append(obj("Point%d" % i, [
            {"type": "RoadPoint", "next": {"$ref": "pt%d" % ((i + 1) % 4), "component": "RoadPoint"}},
            {"type": "SphereCollider", "radius": 0.5, "isTrigger": True}], pos=(x, 0.5, z), oid="pt%d" % i))
    cars = []
    for i, (colour, at, first, yaw) in enumerate((("red", (30, 0.1, 30), 1, 0), ("teal", (70, 0.1, 40), 3, 180))):
        cars.append(obj("Traffic%d" % (i + 1), shape(car_mesh(colour).write("FreeDriveCar%d" % (i + 1))) + [
            {"type": "BoxCollider", "size": [1.7, 1.1, 3.8], "center": [0, 0.55, 0]},
            {"type": "Rigidbody", "mass": 1000, "constraints": 16 | 32 | 64},  # the car steers itself
            {"type": "AICar", "point": {"$ref": "pt%d" % first, "component": "RoadPoint"}}],
            pos=at, rot=(0, yaw, 0)))
    return obj("Traffic", children=points + cars)


def crowd():
    people = []
    for i, (x, z, shirt, think) in enumerate(((-4, 4, "red", 6), (8, -3, "lime", 9), (22, 14, "pink", 12))):
        people.append(obj("Guy%d" % (i + 1), shape(person_mesh(shirt).write("FreeDriveGuy%d" % (i + 1))) + [
            {"type": "Animator", "states": ["IdleStand", "Yawn", "ilde1", "idle2"]},
            {"type": "GuyAI", "thinkTime": think}], pos=(x, 0, z), rot=(0, 40 * i, 0)))
    stand = [obj("Seats", shape(stand_mesh().write("FreeDriveStand")))]
    for k in range(5):
        stand.append(obj("Fan%d" % (k + 1), shape(person_mesh(["blue", "yellow", "pink", "teal", "orange"][k]).write(
            "FreeDriveFan%d" % (k + 1))) + [
            {"type": "Animator", "states": ["0", "1", "2", "3", "4"]}, {"type": "Audience"}],
            pos=(-4 + 2 * k, 0.5 + 0.5 * (k % 3), -0.8 * (k % 3)), scale=0.9))
    people.append(obj("Stand", children=stand, pos=(50, 0, 75)))
    people.append(obj("Birds", [{"type": "BirdsBehaviour", "birdsTemplate": {"$res": "FreeDrive/Birds"}}],
                      pos=(-40, 12, 40), rot=(0, 90, 0)))
    return obj("Crowd", children=people)


def birds():
    flock = [obj("Bird%d" % k, shape(bird_mesh().write("FreeDriveBird")), pos=(0, (k % 2) * 0.6, -k * 1.2)) for k in range(5)]
    ps = obj("Wings", [{"type": "ParticleSystem", "main": {"duration": 6, "loop": False, "playOnAwake": False}}])
    write_json("FreeDrive/Birds.json", obj("Birds", children=flock + [ps]))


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
    walker = obj("Walker", [
        {"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Animator", "states": ["Stand", "Walk"], "transitions": [
            {"trigger": "Walk", "state": "Walk"}, {"trigger": "Stand", "state": "Stand"}]},
        {"type": "Player", "animator": {"$ref": "walker", "component": "Animator"}, "body": {"$ref": "walkerBody"}},
    ], [obj("Body", shape(person_mesh("teal").write("FreeDriveWalker")), oid="walkerBody")], pos=(0, 0.05, 0), oid="walker")
    rig = obj("CameraRig", [{"type": "SmoothFollow", "updateType": "LateUpdate", "target": {"$ref": "walker"},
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
            {"type": "BoxCollider", "size": [200, 1, 200], "center": [0, -0.5, 0]}]),
        walker, jeep(), helicopter(), traffic(), crowd(), rig, logic, canvas()]}
    write_json("Scenes/FreeDrive.json", scene)


if __name__ == "__main__":
    main()
