#!/usr/bin/env python3
"""Writes the stunt course Level/Level6: a flat run-up, a kicker ramp that throws the vehicle
into a stunt area (the air above and past the lip, where the quick-time stunts are played), a
long landing run and the finish. Uses the level writer's road and mesh helpers."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_level_data as L  # noqa: E402

LEVEL = 6
RAMP_START = 110.0   # where the ramp leaves the road
RAMP_LENGTH = 16.0   # along its slope
RAMP_ANGLE = 28.0    # degrees
AREA_LENGTH = 25.0   # stunt area past the lip: left just before the flight touches down
# The flight the ramp carries the vehicle along (in the stunt area's space): up over the lip, a
# long slow arc while the stunts play, and down to just above the landing run.
FLIGHT = [(0, 0.5, 2), (0, 4, 9), (0, 5, 14.5), (0, 4, 20), (0, 1, 25), (0, -3, 28), (0, -6.3, 30)]
SAFE_POINTS = [6.0, 16.0, 200.0, 290.0, 380.0, 470.0]
SPEC = {"profile": L.road(150, 560), "stars": L.along(20, 40, 3) + L.along(180, 40, 8), "cash": [60, 240, 360],
        "nitro": [80], "finish": 520}


def safe_points(zs):
    return L.obj("SafePoints", children=[
        L.obj("safePoint", [{"type": "BoxCollider", "isTrigger": True, "size": [2 * L.ROAD_HALF, 6, 1.0], "center": [0, 0, 0]},
                            {"type": "safePoint"}], pos=(0, 2.0, z)) for z in zs])


def ramp_mesh(rise, run):
    m = L.Mesh()
    # the kicker: a wedge in the (z, y) plane, the slope striped like a kerb
    m.prism_x([(0, 0), (run, 0), (run, rise)], -L.ROAD_HALF, L.ROAD_HALF, L.col("orange"), side=L.col("yellow"))
    m.box((0, rise / 2 - 0.5, run + 0.4), (2 * L.ROAD_HALF, rise + 1, 0.8), L.col("kerbRed"))
    return m


def main():
    L.course(LEVEL, SPEC)
    path = os.path.join(L.RES, "Level", "Level%d.json" % LEVEL)
    with open(path) as f:
        level = json.load(f)
    a = math.radians(RAMP_ANGLE)
    run, rise = RAMP_LENGTH * math.cos(a), RAMP_LENGTH * math.sin(a)
    mesh = ramp_mesh(rise, run).write("StuntRamp")
    plank = 0.6
    # the slope as a box turned nose-up, its top face on the wedge's slope
    cz = RAMP_START + run / 2 + math.sin(a) * plank / 2
    cy = rise / 2 - math.cos(a) * plank / 2
    ramp = L.obj("StuntRamp", L.shape(mesh), pos=(0, 0, RAMP_START), children=[
        L.obj("Slope", [{"type": "BoxCollider", "size": [2 * L.ROAD_HALF, plank, RAMP_LENGTH]}],
              pos=(0, cy, cz - RAMP_START), rot=(-RAMP_ANGLE, 0, 0)),
        L.obj("Back", [{"type": "BoxCollider", "size": [2 * L.ROAD_HALF, rise, 0.8], "center": [0, rise / 2, 0]}],
              pos=(0, 0, run + 0.4)),
    ])
    lip = RAMP_START + run
    # The area reaches down to 2 m above the landing run, so stunt time lasts through the descent.
    bottom = -(rise + 0.5) + 2
    area = L.obj("StuntArea1", [
        {"type": "BoxCollider", "isTrigger": True, "size": [2 * L.ROAD_HALF + 4, 40 - bottom, AREA_LENGTH],
         "center": [0, (40 + bottom) / 2, AREA_LENGTH / 2]},
        {"type": "StuntTrigger", "usePhysicControls": False,
         "paths": [{"points": [[round(c, 3) for c in p] for p in FLIGHT]}]}], pos=(0, rise + 0.5, lip - 1.5), tag="StuntArea")
    # Safe points: two on the run-up, so a continue before the ramp keeps room to gather speed
    # for the jump, then the course's own after the landing.
    level["children"] = [c for c in level["children"] if c.get("name") != "SafePoints"]
    level["children"].append(safe_points(SAFE_POINTS))
    level["children"].extend([ramp, area])
    L.write_json("Level/Level%d.json" % LEVEL, level)


if __name__ == "__main__":
    main()
