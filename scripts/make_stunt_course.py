#!/usr/bin/env python3
"""The stunt pieces the course plan (apps/tools/make_missions.py) lays on a flat stretch of road:
a kicker ramp that throws the vehicle into a stunt area (the air above and past the lip, where
the quick-time stunts are played) with the flight it carries the vehicle along, and the small
jump kicker in front of a pit. Uses the level writer's mesh helpers."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_level_data as L  # noqa: E402

RAMP_LENGTH = 16.0   # along its slope
RAMP_ANGLE = 28.0    # degrees
AREA_LENGTH = 25.0   # stunt area past the lip: left just before the flight touches down
# The flight the ramp carries the vehicle along (in the stunt area's space): up over the lip, a
# long slow arc while the stunts play, and down to just above the landing run.
FLIGHT = [(0, 0.5, 2), (0, 4, 9), (0, 5, 14.5), (0, 4, 20), (0, 1, 25), (0, -3, 28), (0, -6.3, 30)]
# Road the ramp needs from its foot: the ramp itself, the flight and the touch-down.
RAMP_SPAN = 50.0
CURVE_RADIUS = 40.0  # of the bend from the road into a ramp's face
CURVED_SPAN = 62.0   # the same for a ramp with that bend
KICKER_LENGTH = 6.0  # the jump kicker in front of a pit, along its slope
KICKER_ANGLE = 9.0


def wedge_mesh(rise, run, colour="orange", side="yellow"):
    m = L.Mesh()
    # a wedge in the (z, y) plane, the slope striped like a kerb
    m.prism_x([(0, 0), (run, 0), (run, rise)], -L.ROAD_HALF, L.ROAD_HALF, L.col(colour), side=L.col(side))
    m.box((0, rise / 2 - 0.5, run + 0.4), (2 * L.ROAD_HALF, rise + 1, 0.8), L.col("kerbRed"))
    return m


def wedge(name, mesh, length, angle, z, y, road=None):
    """A wedge at the road's height y, its foot at z, and its back face. Its slope is a box turned
    nose-up (its top face on the wedge's slope), or, given the road's collider mesh, part of the
    road: the wheels roll onto it instead of striking a new body, which the bus feels as a hit."""
    a = math.radians(angle)
    run, rise = length * math.cos(a), length * math.sin(a)
    plank = 0.6
    cz = run / 2 + math.sin(a) * plank / 2
    cy = rise / 2 - math.cos(a) * plank / 2
    kids = [L.obj("Back", [{"type": "BoxCollider", "size": [2 * L.ROAD_HALF, rise, 0.8], "center": [0, rise / 2, 0]}],
                  pos=(0, 0, run + 0.4))]
    if road is None:
        kids.insert(0, L.obj("Slope", [{"type": "BoxCollider", "size": [2 * L.ROAD_HALF, plank, length]}], pos=(0, cy, cz),
                             rot=(-angle, 0, 0)))
    else:
        w = L.ROAD_HALF + 2
        road.quad((-w, y, z), (-w, y + rise, z + run), (w, y + rise, z + run), (w, y, z), "white", out=(0, 1, 0))
    return L.obj(name, L.shape(mesh), pos=(0, y, z), children=kids), run, rise


def curve(rise):
    """A ramp's face that bends up from the road into the ramp's angle along an arc wide enough
    for a bus at full speed, then runs straight to the lip at `rise`: (run, height) points."""
    a = math.radians(RAMP_ANGLE)
    pts = [(0.0, 0.0)]
    for i in range(1, 13):
        t = a * i / 12
        pts.append((CURVE_RADIUS * math.sin(t), CURVE_RADIUS * (1 - math.cos(t))))
    z1, y1 = pts[-1]
    pts.append((z1 + (rise - y1) / math.tan(a), rise))
    return pts


def curved_ramp(name, z, y, road):
    a = math.radians(RAMP_ANGLE)
    rise = RAMP_LENGTH * math.sin(a)
    pts = curve(rise)
    run = pts[-1][0]
    m = L.Mesh()
    w = L.ROAD_HALF
    for (z0, y0), (z1, y1) in zip(pts, pts[1:]):
        m.quad((-w, y0, z0), (-w, y1, z1), (w, y1, z1), (w, y0, z0), L.col("orange"), out=(0, 1, 0))
        m.quad((w, y0, z0), (w, y1, z1), (w, 0, z1), (w, 0, z0), L.col("yellow"), out=(1, 0, 0))
        road.quad((-w - 2, y + y0, z + z0), (-w - 2, y + y1, z + z1), (w + 2, y + y1, z + z1), (w + 2, y + y0, z + z0),
                  "white", out=(0, 1, 0))
    m.box((0, rise / 2 - 0.5, run + 0.4), (2 * w, rise + 1, 0.8), L.col("kerbRed"))
    piece = L.obj(name, L.shape(m.write("StuntRampCurved")), pos=(0, y, z), children=[
        L.obj("Back", [{"type": "BoxCollider", "size": [2 * w, rise, 0.8], "center": [0, rise / 2, 0]}], pos=(0, 0, run + 0.4))])
    return piece, run, rise


def stunt_ramp(k, z, y, road=None):
    """Stunt ramp number k (from 1) with its foot at z on road of height y: the ramp and its
    stunt area, whose flight ends just above the road about 30 m past the lip. Given the road's
    collider mesh, the ramp's face is part of it and bends up from the road: the wheels roll onto
    it instead of the body striking a new one, which the bus feels as a hit."""
    a = math.radians(RAMP_ANGLE)
    name = "StuntRamp" if k == 1 else "StuntRamp%d" % k
    if road is None:
        run, rise = RAMP_LENGTH * math.cos(a), RAMP_LENGTH * math.sin(a)
        ramp, run, rise = wedge(name, wedge_mesh(rise, run).write("StuntRamp"), RAMP_LENGTH, RAMP_ANGLE, z, y)
    else:
        ramp, run, rise = curved_ramp(name, z, y, road)
    lip = z + run
    # The area reaches down to 2 m above the landing run, so stunt time lasts through the descent.
    bottom = -(rise + 0.5) + 2
    area = L.obj("StuntArea%d" % k, [
        {"type": "BoxCollider", "isTrigger": True, "size": [2 * L.ROAD_HALF + 4, 40 - bottom, AREA_LENGTH],
         "center": [0, (40 + bottom) / 2, AREA_LENGTH / 2]},
        {"type": "StuntTrigger", "usePhysicControls": False,
         "paths": [{"points": [[round(c, 3) for c in p] for p in FLIGHT]}]}], pos=(0, y + rise + 0.5, lip - 1.5),
        tag="StuntArea")
    return [ramp, area]


def kicker(k, z, y, road=None):
    """Jump kicker number k with its foot at z; returns the piece and where its lip is."""
    a = math.radians(KICKER_ANGLE)
    run, rise = KICKER_LENGTH * math.cos(a), KICKER_LENGTH * math.sin(a)
    mesh = wedge_mesh(rise, run, "yellow", "orange").write("JumpKicker")
    piece, run, rise = wedge("Kicker%d" % k, mesh, KICKER_LENGTH, KICKER_ANGLE, z, y, road)
    return piece, z + run + 0.8


if __name__ == "__main__":
    print("make_stunt_course.py holds the stunt pieces; apps/tools/make_missions.py lays them")
