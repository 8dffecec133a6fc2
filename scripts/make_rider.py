#!/usr/bin/env python3
"""The stunt rider: the clips and the animator graph under data/anim/Rider/, and on every bus
Bus/car1..8 the roof rail with its grips and pegs, the IK targets, the rider (figure, animator,
IK control) and the stunt player with one IK timeline per stunt of the stunt records.

Run it after scripts/make_level_data.py (which rewrites the buses); safe to run again: the rider
parts of a bus are replaced."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_level_data as lv  # noqa: E402

ANIM = os.path.join(lv.ROOT, "anim", "Rider")

# Shirt and helmet per bus, picked to stand out against its paint.
OUTFITS = {1: ("red", "blue"), 2: ("blue", "red"), 3: ("yellow", "red"), 4: ("yellow", "blue"),
           5: ("teal", "yellow"), 6: ("red", "orange"), 7: ("orange", "purple"), 8: ("blue", "lime")}

# The riding pose, in the rider's own space (feet on the roof at y 0, facing +z).
HIPS = (0, 0.78, -0.12)
LEAN = 35
PEG = (0.14, 0.09, -0.12)
GRIP = (0.3, 1.04, 0.55)


def stunts():
    data = json.load(open(os.path.join(lv.RES, "GameData.json")))
    out = [(v["stuntName"], v["tweenTime"]) for v in data.values()
           if isinstance(v, dict) and v.get("$schema") == "Stunt"]
    return sorted(out, key=lambda s: s[1])


def k(*keys):
    return [[round(x, 4) for x in key] for key in keys]


def write_clip(name, length, bones, loop=False, events=None):
    os.makedirs(ANIM, exist_ok=True)
    doc = {"name": name, "length": length, "loop": loop, "bones": bones}
    if events:
        doc["events"] = events
    text = json.dumps(doc, indent=2)
    import re
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + ", ".join(s.strip() for s in m.group(1).split(",")) + "]",
                  text)
    with open(os.path.join(ANIM, name + ".clip.json"), "w") as f:
        f.write(text + "\n")


def torso(L, hips_rot, extra=None):
    """Hips keys plus a slight spine and chest curve and a head that keeps looking ahead."""
    b = {"Hips": {"position": None, "rotation": hips_rot},
         "Spine": {"rotation": k((0, 5, 0, 0), (L, 5, 0, 0))},
         "Chest": {"rotation": k((0, 5, 0, 0), (L, 5, 0, 0))}}
    b.update(extra or {})
    return b


def hold(L, v):
    return k((0,) + tuple(v), (L,) + tuple(v))


def swing(L, a, b, t0=0.25, t1=0.75):
    """From a to b over the first part, held, and back by the end."""
    return k((0,) + tuple(a), (t0 * L,) + tuple(b), (t1 * L,) + tuple(b), (L,) + tuple(a))


def airborne(L, peak, spin_axis, spin, lean_air=LEAN):
    """Off the roof, a turn about one axis, and back down onto the pegs."""
    h = HIPS
    pos = k((0,) + h, (0.15 * L, h[0], h[1] + 0.25, h[2]), (0.5 * L, h[0], peak, h[2] - 0.05),
            (0.85 * L, h[0], h[1] + 0.25, h[2]), (L,) + h)
    rot = [[0, LEAN, 0, 0], [0.15 * L, lean_air, 0, 0]]
    mid = [0.5 * L, lean_air, 0, 0]
    end = [0.85 * L, lean_air, 0, 0]
    idx = {"x": 1, "y": 2, "z": 3}[spin_axis]
    mid[idx] += spin / 2
    end[idx] += spin
    rot += [mid, end, [L, end[1] if spin_axis == "x" else LEAN, end[2], end[3]]]
    return pos, k(*rot)


def clips():
    L = 2.0
    idle = torso(L, hold(L, (LEAN, 0, 0)), {"Head": {"rotation": hold(L, (-LEAN - 10, 0, 0))}})
    idle["Hips"]["position"] = k((0,) + HIPS, (1.0, HIPS[0], HIPS[1] - 0.015, HIPS[2]), (L,) + HIPS)
    write_clip("MotorbikeIdle", L, idle, loop=True)

    for name, L in stunts():
        if name == "Wheelie":
            # Sat back only as far as the left arm still reaches its grip; the right arm waves.
            b = torso(L, swing(L, (LEAN, 0, 0), (LEAN - 10, 0, 0), 0.3, 0.7), {
                "Head": {"rotation": swing(L, (-LEAN - 10, 0, 0), (-LEAN, 0, 0), 0.3, 0.7)},
                "RightUpperArm": {"rotation": swing(L, (0, 0, 0), (0, 0, -150), 0.3, 0.7)},
                "RightForearm": {"rotation": k((0, 0, 0, 0), (0.35 * L, 0, 0, -30), (0.5 * L, 0, 0, 20),
                                               (0.65 * L, 0, 0, -30), (L, 0, 0, 0))}})
            b["Hips"]["position"] = swing(L, HIPS, (0, 0.8, -0.16), 0.3, 0.7)
        elif name == "Stoppie":
            b = torso(L, swing(L, (LEAN, 0, 0), (75, 0, 0), 0.35, 0.7), {
                "Head": {"rotation": swing(L, (-LEAN - 10, 0, 0), (-75, 0, 0), 0.35, 0.7)},
                "LeftThigh": {"rotation": swing(L, (0, 0, 0), (55, 0, 0), 0.35, 0.7)},
                "RightThigh": {"rotation": swing(L, (0, 0, 0), (45, 0, 0), 0.35, 0.7)}})
            b["Hips"]["position"] = swing(L, HIPS, (0, 0.98, 0.12), 0.35, 0.7)
        elif name in ("BackFlip", "FrontFlip"):
            pos, rot = airborne(L, 2.1, "x", -360 if name == "BackFlip" else 360)
            tuck = lambda a: k((0, 0, 0, 0), (0.2 * L,) + a, (0.75 * L,) + a, (0.9 * L, 0, 0, 0), (L, 0, 0, 0))
            b = torso(L, rot, {"Head": {"rotation": hold(L, (-20, 0, 0))},
                               "LeftThigh": {"rotation": tuck((-110, 0, 0))}, "RightThigh": {"rotation": tuck((-110, 0, 0))},
                               "LeftShin": {"rotation": tuck((125, 0, 0))}, "RightShin": {"rotation": tuck((125, 0, 0))},
                               "LeftUpperArm": {"rotation": tuck((-80, 0, 0))}, "RightUpperArm": {"rotation": tuck((-80, 0, 0))},
                               "LeftForearm": {"rotation": tuck((-40, 0, 0))}, "RightForearm": {"rotation": tuck((-40, 0, 0))}})
            b["Hips"]["position"] = pos
        elif name == "BarrelRoll":
            pos, rot = airborne(L, 1.9, "z", 360, lean_air=10)
            out = lambda a: k((0, 0, 0, 0), (0.2 * L,) + a, (0.8 * L,) + a, (L, 0, 0, 0))
            b = torso(L, rot, {"Head": {"rotation": hold(L, (-10, 0, 0))},
                               "LeftUpperArm": {"rotation": out((0, 0, 95))}, "RightUpperArm": {"rotation": out((0, 0, -95))},
                               "LeftThigh": {"rotation": out((-40, 0, 10))}, "RightThigh": {"rotation": out((-40, 0, -10))},
                               "LeftShin": {"rotation": out((60, 0, 0))}, "RightShin": {"rotation": out((60, 0, 0))}})
            b["Hips"]["position"] = pos
        elif name == "Spin360":
            pos, rot = airborne(L, 1.8, "y", 360, lean_air=5)
            out = lambda a: k((0, 0, 0, 0), (0.2 * L,) + a, (0.8 * L,) + a, (L, 0, 0, 0))
            b = torso(L, rot, {"Head": {"rotation": hold(L, (-5, 0, 0))},
                               "LeftUpperArm": {"rotation": out((0, 0, 85))}, "RightUpperArm": {"rotation": out((0, 0, -85))},
                               "LeftThigh": {"rotation": out((-70, 0, 0))}, "LeftShin": {"rotation": out((80, 0, 0))}})
            b["Hips"]["position"] = pos
        elif name == "Superman":
            flutter = lambda s: k((0, 0, 0, 0), (0.3 * L, 12 * s, 0, 0), (0.45 * L, -12 * s, 0, 0),
                                  (0.6 * L, 12 * s, 0, 0), (0.75 * L, -12 * s, 0, 0), (L, 0, 0, 0))
            b = torso(L, swing(L, (LEAN, 0, 0), (92, 0, 0), 0.3, 0.7), {
                "Head": {"rotation": swing(L, (-LEAN - 10, 0, 0), (-85, 0, 0), 0.3, 0.7)},
                "LeftThigh": {"rotation": flutter(1)}, "RightThigh": {"rotation": flutter(-1)}})
            b["Hips"]["position"] = swing(L, HIPS, (0, 1.3, -0.42), 0.3, 0.7)
        elif name == "NoHands":
            b = torso(L, swing(L, (LEAN, 0, 0), (3, 0, 0), 0.25, 0.75), {
                "Head": {"rotation": swing(L, (-LEAN - 10, 0, 0), (-8, 0, 0), 0.25, 0.75)},
                "LeftUpperArm": {"rotation": swing(L, (0, 0, 0), (0, 0, 165))},
                "RightUpperArm": {"rotation": swing(L, (0, 0, 0), (0, 0, -165))},
                "LeftForearm": {"rotation": k((0, 0, 0, 0), (0.35 * L, 0, 0, 25), (0.5 * L, 0, 0, -10),
                                              (0.65 * L, 0, 0, 25), (L, 0, 0, 0))},
                "RightForearm": {"rotation": k((0, 0, 0, 0), (0.35 * L, 0, 0, -25), (0.5 * L, 0, 0, 10),
                                               (0.65 * L, 0, 0, -25), (L, 0, 0, 0))}})
            b["Hips"]["position"] = swing(L, HIPS, (0, 0.9, -0.08))
        else:
            raise SystemExit("no clip for the stunt " + name)
        write_clip(name, round(L, 4), b)

    states = [{"name": "MotorbikeIdle", "clip": "Rider/MotorbikeIdle"}] + [
        {"name": n, "clip": "Rider/" + n} for n, _ in stunts()]
    graph = {"name": "Rider", "parameters": [{"name": "Reset", "type": "Trigger"}], "defaultState": "MotorbikeIdle",
             "states": states,
             "transitions": [{"from": "Any", "to": "MotorbikeIdle", "duration": 0.15,
                              "conditions": [{"parameter": "Reset"}]}]}
    with open(os.path.join(ANIM, "Rider.controller.json"), "w") as f:
        f.write(json.dumps(graph, indent=2) + "\n")


# ---- on the buses ----
GOALS = ["LeftFoot", "RightFoot", "LeftHand", "RightHand"]


def rail_mesh():
    m = lv.Mesh()
    gx, gy, gz = GRIP
    for sx in (1, -1):
        m.box((sx * (gx - 0.02), gy / 2, gz + 0.05), (0.06, gy, 0.06), "hub")
        m.box((sx * (gx + 0.05), gy, gz), (0.1, 0.07, 0.07), "black")  # grip
        m.box((sx * PEG[0], 0.03, PEG[2] + 0.03), (0.14, 0.06, 0.3), "rock")  # peg plate
    m.box((0, gy, gz + 0.05), (2 * gx - 0.04, 0.05, 0.05), "hub")
    return m


def timeline(name, L, child_specs):
    """child_specs: (goal index, target id or None for letting go, windows as fractions)."""
    children = []
    for idx, target, windows in child_specs:
        tgt = {"ikActive": True, "targetIk": GOALS[idx], "weight": 1 if target else 0}
        if target:
            tgt["targetTransform"] = {"$ref": target}
        children.append({"targetIkConfigure": tgt, "configureIndex": idx,
                         "ikConfigureTime": [[round(a * L, 3), round(b * L, 3)] for a, b in windows]})
    return {"ikConfigureStateName": name, "length": L, "ikWeightMoveSpeed": 6, "playInCrossFadeTime": 0.1,
            "playOutCrossFadeTime": 0.15, "ikConfigureList": children}


def timelines():
    out = []
    for name, L in stunts():
        all4 = [(i, None, [(0.12, 0.88)]) for i in range(4)]
        spec = {
            "Wheelie": [(3, "riderWaveR", [(0.25, 0.75)])],
            "Stoppie": [(0, "riderKickL", [(0.3, 0.7)]), (1, "riderKickR", [(0.3, 0.7)])],
            "BackFlip": all4, "FrontFlip": all4, "BarrelRoll": all4, "Spin360": all4,
            "Superman": [(0, "riderFlyL", [(0.2, 0.8)]), (1, "riderFlyR", [(0.2, 0.8)])],
            "NoHands": [(2, "riderHandsUpL", [(0.2, 0.8)]), (3, "riderHandsUpR", [(0.2, 0.8)])],
        }[name]
        out.append(timeline(name, L, spec))
    return out


def rotations():
    """The whole-vehicle spins, played by name ("Moto...Rotation") instead of a rider clip."""
    spin = lambda name, turn: {"rotationName": name, "length": 1.2, "applyTime": 1, "targetRotation": turn,
                               "applyPointAndForceDirection": {"$ref": "body"}, "easeTyp": "OutBack"}
    return [spin("MotoForwardRotation", [360, 0, 0]), spin("MotoBackRotation", [-360, 0, 0])]


def target(name, oid, pos, rot=None):
    return lv.obj(name, pos=pos, rot=rot, oid=oid)


def rider_parts(n, b):
    base = 0.35 if b["kind"] != "monster" else 0.7
    roof = base - b["wheel"] + b["h"]
    z = b["len"] / 2 - 1.3 if b["kind"] == "tour" else 0.5
    shirt, helmet = OUTFITS[n]
    gx, gy, gz = GRIP
    targets = [
        target("PegL", "riderPegL", PEG), target("PegR", "riderPegR", (-PEG[0], PEG[1], PEG[2])),
        target("GripL", "riderGripL", GRIP, rot=(0, 0, 0)), target("GripR", "riderGripR", (-gx, gy, gz)),
        target("KneeL", "riderKneeL", (0.16, 0.6, 0.9)), target("KneeR", "riderKneeR", (-0.16, 0.6, 0.9)),
        target("ElbowL", "riderElbowL", (0.65, 0.95, 0.05)), target("ElbowR", "riderElbowR", (-0.65, 0.95, 0.05)),
        target("WaveR", "riderWaveR", (-0.4, 1.9, -0.3)),
        target("KickL", "riderKickL", (0.14, 1.25, -0.75)), target("KickR", "riderKickR", (-0.14, 1.15, -0.8)),
        target("FlyL", "riderFlyL", (0.13, 1.4, -1.45)), target("FlyR", "riderFlyR", (-0.13, 1.3, -1.45)),
        target("HandsUpL", "riderHandsUpL", (0.32, 1.92, -0.1)), target("HandsUpR", "riderHandsUpR", (-0.32, 1.92, -0.1)),
        # The rider's sway: where the body sits riding, leaning forward and back, and the jolt offset.
        target("RiderNormal", "riderNormal", (0, 0, 0)),
        target("RiderForward", "riderForward", (0, -0.04, 0.12), rot=(8, 0, 0)),
        target("RiderBackward", "riderBackward", (0, 0, -0.12), rot=(-8, 0, 0)),
        target("CollisionForward", "riderJolt", (0, 0, 0)),
    ]
    ik = {"type": "AnimatorIKControl", "animator": {"$ref": "rider", "component": "Animator"},
          "iKConfigures": [{"ikActive": True, "targetIk": g, "targetTransform": {"$ref": t}, "weight": 1}
                           for g, t in zip(GOALS, ["riderPegL", "riderPegR", "riderGripL", "riderGripR"])],
          "iKHintConfigures": [{"ikActive": True, "targetIkHint": h, "targetTransform": {"$ref": t}, "weight": 1}
                               for h, t in zip(["LeftKnee", "RightKnee", "LeftElbow", "RightElbow"],
                                               ["riderKneeL", "riderKneeR", "riderElbowL", "riderElbowR"])]}
    limb = lambda side, a, b_, c: {"upper": side + a, "middle": side + b_, "end": side + c}
    rider = lv.obj("Rider", [
        {"type": "RiderFigure", "shirtColor": lv.col(shirt), "helmetColor": lv.col(helmet)},
        {"type": "Animator", "controller": "Rider/Rider", "defaultState": "MotorbikeIdle", "pelvis": "Hips",
         "leftFoot": limb("Left", "Thigh", "Shin", "Foot"), "rightFoot": limb("Right", "Thigh", "Shin", "Foot"),
         "leftHand": limb("Left", "UpperArm", "Forearm", "Hand"), "rightHand": limb("Right", "UpperArm", "Forearm", "Hand")},
        ik], children=[lv.obj("DollPelvis", pos=HIPS, oid="riderDollPelvis")], oid="rider")
    mount = lv.obj("RiderMount", children=[lv.obj("RiderRail", lv.shape({"$res": "Meshes/RiderRail"}))] + targets + [rider],
                   pos=(0, round(roof, 3), z))
    comps = [
        {"type": "StuntSkillConfigure", "targetAnimator": {"$ref": "rider", "component": "Animator"},
         "targetIkControl": {"$ref": "rider", "component": "AnimatorIKControl"},
         "stuntManControl": {"$ref": "bus", "component": "StuntMan"}, "skillIkconfigureList": timelines(),
         "targetRigidbody": {"$ref": "bus", "component": "Rigidbody"}, "motorRoot": {"$ref": "body"},
         "rotationSkillConfigureList": rotations()},
        {"type": "StuntManPerformanceConfigure"},
        {"type": "StuntMan", "pelvisPosition": {"$ref": "rider"}, "normalPosition": {"$ref": "riderNormal"},
         "forwardPosition": {"$ref": "riderForward"}, "backwardPosition": {"$ref": "riderBackward"},
         "collisionForward": {"$ref": "riderJolt"}, "pelvisTargetBaseRotation": {"$ref": "riderNormal"},
         "backwardPelvisDegree": -8, "targetRigidBody": {"$ref": "bus", "component": "Rigidbody"},
         "collisionConfigure": {"$ref": "bus", "component": "StuntManPerformanceConfigure"},
         "dollPelvis": {"$ref": "riderDollPelvis"}},
    ]
    return mount, comps


def buses():
    rail = rail_mesh().write("RiderRail")
    assert rail
    for n, b in lv.BUSES.items():
        path = os.path.join(lv.RES, "Bus", "car%d.json" % n)
        doc = json.load(open(path))
        doc["id"] = "bus"
        mount, comps = rider_parts(n, b)
        doc["children"] = [c for c in doc.get("children", []) if c["name"] != "RiderMount"] + [mount]
        mine = {c["type"] for c in comps}
        kept = [c for c in doc["components"] if c["type"] not in mine]
        doc["components"] = kept + comps
        lv.write_json("Bus/car%d.json" % n, doc)


if __name__ == "__main__":
    clips()
    buses()
