#!/usr/bin/env python3
"""Writes the whole campaign from one course plan: the courses Level/Level1..Level40 with their
meshes, the parking bar template "ParkInfo", the mission list Level/Missions.json that the bot
test plays from, each level's clock and cup scores in GameData.json, and docs/levels.md.

The courses reuse the toy look and mesh helpers of scripts/make_level_data.py and the stunt
pieces of scripts/make_stunt_course.py. Run it after changing the plan:
    python3 apps/tools/make_missions.py
The files it writes are committed; a test checks they are current (--check). The bot's times,
cups and flips in the table come from apps/tools/mission_bot_runs.json, which the bot test checks
against its own runs (MISSION_BOT_RECORD=<file> makes it write a fresh one)."""
import hashlib
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "scripts"))
import make_level_data as L  # noqa: E402
import make_ingame_scene as S  # noqa: E402
import make_map_looks  # noqa: E402
import mission_pieces as P  # noqa: E402
import make_dressing  # noqa: E402
import make_stunt_course as ST  # noqa: E402

BOT_RUNS = os.path.join(HERE, "mission_bot_runs.json")
DOCS = os.path.join(REPO, "docs")
BUS_LEN_MAX = 6.6   # the longest bus

GOALS = {"finish": "Reach the finish", "park": "Park in the bay", "bus": "Pick up the passengers at %d stops",
         "cargo": "Push %d crates into the yard", "stunt": "Land %d stunts"}

# The campaign. Per level: mission, hills (count, height in m), stunt ramps, pit widths (m) behind
# jump kickers, bus stops, parking bay length (m), crates. Every level has at least one stunt
# ramp, so every level pays a cup for a good stunt; the stunt courses have three or four.
# Levels 1 and 6 keep their hand-made roads (ROADS below).
PLAN = [
    # lvl  mission   hills        ramps pits          stops bay   crates
    (1,  "finish", (0, 0.0),   1, [],             0, None, 0),
    (2,  "stunt",  (2, 2.0),   2, [],             0, None, 0),
    (3,  "finish", (3, 2.2),   1, [4.5],          0, None, 0),
    (4,  "park",   (3, 2.4),   1, [],             0, 11.0, 0),
    (5,  "bus",    (3, 2.4),   1, [],             1, None, 0),
    (6,  "stunt",  (0, 0.0),   1, [],             0, None, 0),
    (7,  "stunt",  (4, 2.2),   3, [5.0],          0, None, 0),
    (8,  "bus",    (4, 2.3),   1, [],             2, None, 0),
    (9,  "park",   (4, 2.4),   1, [5.0],          0, 10.5, 0),
    (10, "cargo",  (4, 2.5),   1, [],             0, None, 3),
    (11, "park",   (5, 2.6),   1, [5.5],          0, 10.3, 0),
    (12, "bus",    (5, 2.7),   1, [],             2, None, 0),
    (13, "stunt",  (5, 2.8),   3, [5.5],          0, None, 0),
    (14, "park",   (5, 2.9),   1, [5.5],          0, 10.0, 0),
    (15, "bus",    (5, 3.0),   1, [5.5],          2, None, 0),
    (16, "cargo",  (5, 3.0),   1, [6.0],          0, None, 3),
    (17, "stunt",  (6, 3.1),   3, [6.0],          0, None, 0),
    (18, "bus",    (6, 3.2),   1, [6.0],          3, None, 0),
    (19, "park",   (6, 3.3),   1, [6.0],          0, 9.6, 0),
    (20, "finish", (6, 3.4),   1, [6.0, 6.0],     0, None, 0),
    (21, "park",   (6, 3.4),   1, [6.5],          0, 9.4, 0),
    (22, "bus",    (6, 3.5),   1, [6.5],          3, None, 0),
    (23, "stunt",  (6, 3.6),   3, [6.5],          0, None, 0),
    (24, "park",   (7, 3.6),   1, [6.5],          0, 9.2, 0),
    (25, "bus",    (7, 3.7),   1, [6.5, 6.5],     3, None, 0),
    (26, "cargo",  (7, 3.8),   1, [6.5],          0, None, 4),
    (27, "stunt",  (7, 3.9),   4, [7.0],          0, None, 0),
    (28, "bus",    (7, 4.0),   1, [7.0],          3, None, 0),
    (29, "park",   (7, 4.0),   1, [7.0, 7.0],     0, 8.9, 0),
    (30, "finish", (8, 4.1),   1, [7.0, 7.0],     0, None, 0),
    (31, "park",   (8, 4.2),   1, [7.5],          0, 8.7, 0),
    (32, "bus",    (8, 4.2),   1, [7.5],          4, None, 0),
    (33, "stunt",  (8, 4.3),   4, [7.5],          0, None, 0),
    (34, "park",   (8, 4.4),   1, [7.5, 7.5],     0, 8.5, 0),
    (35, "bus",    (8, 4.4),   1, [7.5, 7.5],     4, None, 0),
    (36, "cargo",  (8, 4.5),   1, [7.5, 7.5],     0, None, 5),
    (37, "stunt",  (9, 4.5),   4, [8.0],          0, None, 0),
    (38, "bus",    (9, 4.5),   1, [8.0, 8.0],     4, None, 0),
    (39, "park",   (9, 4.5),   1, [8.0, 8.0],     0, 8.2, 0),
    (40, "finish", (9, 4.5),   1, [8.0, 8.0, 8.0], 0, None, 0),
]
FIRST, LAST = PLAN[0][0], PLAN[-1][0]
# The hand-made roads, their pickups and where their ramps stand.
ROADS = {
    1: {"profile": L.road(70, (36, 2), 20, (36, -2), 60, (40, 3), 30, (40, -3), 80, (30, 1.5), (30, -1.5), 60, 60),
        "stars": L.along(20, 40, 10), "cash": L.along(40, 60, 6), "nitro": [], "finish": 420, "ramps": [296]},
    6: {"profile": L.road(150, 560), "stars": L.along(20, 40, 3) + L.along(180, 40, 8), "cash": [60, 240, 360],
        "nitro": [80], "finish": 520, "ramps": [110], "safe": [6.0, 16.0, 200.0, 290.0, 380.0, 470.0]},
}
# A flip jump before the finish of every stunt course, with no stunt area over it: a run-up, the
# kicker (a stunt ramp's face) and a flat landing past the longest throw, about 3 s in the air.
FLIP_RUNUP = 40.0
FLIP_KICKER = ST.curve(ST.RAMP_LENGTH * math.sin(math.radians(ST.RAMP_ANGLE)))[-1][0]
FLIP_FLIGHT = 75.0   # from the lip to past the touch-down
FLIP_LANDING = FLIP_FLIGHT + 30.0
# Seconds the first two levels give whatever the bot needs: time to learn the bus and the stunts.
LEARNING_CLOCKS = {1: 120.0, 2: 123.0}


def row(n):
    lvl, kind, (hills, height), ramps, pits, stops, bay, crates = PLAN[n - FIRST]
    assert lvl == n
    return {"level": n, "kind": kind, "hills": hills, "height": height, "ramps": ramps, "pits": pits, "stops": stops,
            "bay": bay, "crates": crates}


def goal_text(r):
    if r["kind"] == "bus" and r["stops"] == 1:
        return "Pick up the passengers at the stop"
    if r["kind"] == "stunt" and r["ramps"] == 1:
        return "Land the stunt"
    g = GOALS[r["kind"]]
    count = {"bus": r["stops"], "cargo": r["crates"], "stunt": r["ramps"]}.get(r["kind"])
    return g % count if count is not None else g


def plan(n):
    """Where everything of level n lies along its road."""
    r = row(n)
    if n in ROADS:
        road = ROADS[n]
        p = dict(r, profile=road["profile"], ramp_at=list(road["ramps"]), pit_at=[], finish=road["finish"],
                 stars=list(road["stars"]), cash=list(road["cash"]), nitro=list(road["nitro"]), stop_at=[], crate_at=None,
                 safe=road.get("safe"), stop_places={}, layout=None, flip_at=[])
        return finish_plan(p)
    # The road: a run-up, then hills; after hill k a flat, a stunt stretch or a jump over a pit.
    moves = [60]
    z = 20.0
    flats, ramp_at, pit_at = [], [], []
    slots = r["hills"] + 1
    ramp_slots = [int(round((k + 0.5) * slots / r["ramps"])) for k in range(r["ramps"])]
    pit_slots = [int(round((k + 0.25) * slots / max(1, len(r["pits"])))) % slots for k in range(len(r["pits"]))]
    for k in range(slots):
        if k > 0:
            rise = round(r["height"] * (0.7 + 0.3 * ((k * 7 + n) % 3) / 2), 2)
            run = round(max(12 * rise, 30), 1)
            top = 18 + (k * 5 + n) % 16
            moves += [(run, rise), top, (run, -rise)]
            z += 2 * run + top
        flat = 34 + (k * 3 + n) % 15
        moves.append(flat)
        flats.append((z + flat / 2, flat))
        z += flat
        for _ in range(ramp_slots.count(k)):
            moves.append(ST.CURVED_SPAN + 14)
            ramp_at.append(z + 6)
            z += ST.CURVED_SPAN + 14
        for j in [j for j, s in enumerate(pit_slots) if s == k]:
            # a run-up, the kicker, the pit and a landing run
            span = 24 + r["pits"][j] + 40
            moves.append(span)
            pit_at.append((z + 24, r["pits"][j]))
            z += span
    if r["kind"] == "cargo":
        moves.append(70)
        crate_at = z + 10
        z += 70
    else:
        crate_at = None
    flip_at = []
    if r["kind"] == "stunt":
        # the flip jump on the way to the finish
        flip_at.append(z + FLIP_RUNUP)
        moves += [FLIP_RUNUP + FLIP_KICKER + FLIP_LANDING, 70]
    else:
        moves += [80, 70]
    profile = L.road(*moves)
    end = profile[-1][0]
    finish = round(end - 60, 1)
    stop_at, stop_places, layout = [], {}, None
    if r["stops"]:
        usable = [f for f in flats if f[1] >= 24 and 60 < f[0] < finish - 40]
        step = max(1, len(usable) // r["stops"])
        stop_at = [round(usable[i][0], 1) for i in range(0, len(usable), step)][:r["stops"]]
        spare = [round(f[0], 1) for f in usable if round(f[0], 1) not in stop_at]
        if n in STOP_PLACES:
            # the last stop stands at one of these, drawn when the level is made
            last = stop_at[-1]
            near = sorted(spare, key=lambda z: abs(z - last))[:STOP_PLACES[n] - 1]
            stop_places = {len(stop_at) - 1: sorted([last] + near)}
        if n in LAYOUTS:
            # a drawn layout: so many of these stops, one of two finishes, a start spot
            places = [round(f[0], 1) for f in usable if f[0] < finish - 60][:LAYOUTS[n]]
            layout = {"stops": places, "keep": r["stops"], "finishes": [round(finish - 40, 1), finish],
                      "starts": [-8.0 + 6 * k for k in range(len(places))]}
            stop_at = places
    if r["bay"]:
        finish = round(end - 100, 1)  # on the last flat, away from the end wall
    d = (n - FIRST) / float(LAST - FIRST)
    p = dict(r, profile=profile, ramp_at=ramp_at, pit_at=pit_at, finish=finish, stop_at=stop_at, crate_at=crate_at,
             stop_places=stop_places, layout=layout,
             stars=L.along(30, 30 - 6 * d, 200), cash=L.along(45, 45, 200), nitro=L.along(150, 200, 10), safe=None,
             flats=[z for z, _ in flats], flip_at=flip_at)
    return finish_plan(p)


def blocked(p):
    """Stretches no pickup, stop or safe point may take: ramps and their flights, pits, crates."""
    span = ST.RAMP_SPAN if p["level"] in ROADS else ST.CURVED_SPAN
    out = [(z - 2, z + span - 8) for z in p["ramp_at"]]
    out += [(z - 2, z + 12 + w + 8) for z, w in p["pit_at"]]
    out += [(z - 2, z + FLIP_KICKER + FLIP_FLIGHT) for z in p["flip_at"]]
    if p["crate_at"] is not None:
        out.append((p["crate_at"] - 6, p["finish"]))
    out += [(z - BRIDGE_GAP / 2 - 10, z + BRIDGE_GAP / 2 + 10) for z in p.get("bridges", [])]
    return out


def stop_spots(p):
    """Every place a stop may stand, drawn or not."""
    return p["stop_at"] + [z for zs in p["stop_places"].values() for z in zs]


def finish_plan(p):
    fin = p["finish"]
    p["bridges"] = []
    if p["level"] in BRIDGE_LEVELS:
        # A bridge over a gap on the last flat it fits, clear of everything else and well before
        # the finish (and a cargo level's crates).
        first_bad = blocked(p)
        until = min(fin, p["crate_at"] if p["crate_at"] is not None else fin) - 80
        room = BRIDGE_GAP / 2 + 14
        fits = [z for z in p.get("flats", []) if 150 < z < until and all(not (a - room <= z <= b + room) for a, b in first_bad)]
        p["bridges"] = [round(fits[-1], 1)] if fits else []
    bad = blocked(p)

    def free(z, margin=0):
        return all(not (a - margin <= z <= b + margin) for a, b in bad)

    def clear(zs, room):
        return [z for z in zs if z < fin - room and free(z) and all(abs(z - s) > 12 for s in stop_spots(p))]
    # Pickups over a ramp move on past its touch-down, so a level keeps its count.
    def moved(zs):
        out = []
        for z in zs:
            while not free(z):
                z = next(b for a, b in bad if a <= z <= b) + 2
            while any(abs(z - o) < 3 for o in out):
                z += 3
            out.append(z)
        return out
    if p["level"] in ROADS:
        p["stars"], p["cash"] = moved(p["stars"]), moved(p["cash"])
    else:
        p["stars"], p["cash"], p["nitro"] = clear(p["stars"], 10), clear(p["cash"], 10), clear(p["nitro"], 20)
    p["cash"] = [c + 8 if any(abs(c - s) < 6 for s in p["stars"]) else c for c in p["cash"]]
    # A stunt ramp carries only a vehicle with nitro left: a can on its run-up.
    for z in p["ramp_at"]:
        if not any(z - 60 <= c < z for c in p["nitro"]):
            p["nitro"] = sorted(p["nitro"] + [z - 40])
    if p["safe"] is None:
        # Safe points every 90 m for the continue, never on a ramp or over a pit; one on the
        # run-up of each, so a continue there keeps room to gather speed.
        safe, zz = [], 40.0
        while zz < fin - 20:
            if free(zz, 4):
                safe.append(zz)
            zz += 90
        safe += [z - 30 for z in p["ramp_at"] if z - 30 > 20] + [z - 45 for z, _ in p["pit_at"]]
        p["safe"] = sorted(set(round(z, 1) for z in safe if free(z, 4)))
    # Breakable boards across the road on the first flats clear of everything else.
    p["boards"] = []
    if p["kind"] == "finish" and p["level"] >= BOARDS_FROM:
        p["boards"] = [round(z, 1) for z in p.get("flats", []) if 80 < z < fin - 40 and free(z, 6)][:BOARDS]
    p["end"] = p["profile"][-1][0]
    p["goal"] = goal_text(p)
    return p


# ---- pieces ----
def trigger_box(name, size, pos, comps, oid=None, tag=None):
    return L.obj(name, [{"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": [0, 0, 0]}] + comps,
                 pos=pos, oid=oid, tag=tag)


def bay_mesh(length):
    return P.bay_mesh(length)


def stop_mesh():
    return P.stop_mesh()


def person_mesh(index, colour, oid):
    """A waiting passenger: a jointed figure with its animator (not one mesh any more)."""
    return P.passenger(index, colour, oid)


def spectator_mesh(colour):
    """A stand's fan or a bystander: one still block figure."""
    m = L.Mesh()
    m.box((0, 0.45, 0), (0.3, 0.9, 0.3), "navy")
    m.box((0, 1.15, 0), (0.42, 0.6, 0.3), colour)
    m.box((0, 1.62, 0), (0.28, 0.28, 0.28), (1.0, 0.80, 0.62))
    return m


def bay(name, oid, z, y, length, message):
    """A parking bay: centre trigger, four edge triggers (ahead, behind, and the two road sides).
    A bay that ends the level is painted as a parking bay; a bus stop paints its own box."""
    h = L.ROAD_HALF
    ids = ["%s_%s" % (oid, s) for s in ("front", "back", "left", "right", "centre")]
    edge = 0.6
    children = [
        trigger_box("Front", (2 * h, 3, edge), (0, 1.5, length / 2 + edge / 2), [{"type": "ParkTriger"}], ids[0]),
        trigger_box("Back", (2 * h, 3, edge), (0, 1.5, -length / 2 - edge / 2), [{"type": "ParkTriger"}], ids[1]),
        trigger_box("Left", (edge, 3, length), (-h - 1.5, 1.5, 0), [{"type": "ParkTriger"}], ids[2]),
        trigger_box("Right", (edge, 3, length), (h + 1.5, 1.5, 0), [{"type": "ParkTriger"}], ids[3]),
        trigger_box("Centre", (2 * h, 3, 1.0), (0, 1.5, 0), [{"type": "ParkTriger"}], ids[4]),
    ]
    if message == "ParkComplete":
        art = P.stop_box_mesh(length).write("BusStopBox%d" % int(round(length * 10)))
    else:
        art = bay_mesh(length).write("ParkBay%d" % int(round(length * 10)))
    comps = L.shape(art) + [{"type": "ParkArea", "ParkCompleteSendMessge": message,
                             "Sides": [{"$ref": i, "component": "ParkTriger"} for i in ids[:4]],
                             "center": {"$ref": ids[4], "component": "ParkTriger"}},
                            marker("Round", "#2f7bf0", 14, plan_now[0])]
    return L.obj(name, comps, children, pos=(0, y, z), tag="MissionPoint", oid=oid)


def bus_stop(k, z, y, oid=None):
    """Stop k: its bay with the stop's paint, and beside it the shelter, the sign and the waiting
    passengers (a stop shrinks away once the bus stands in it, so they must not be its children)."""
    oid = oid or "stop%d" % (k + 1)
    stop = bay("BusStop%d" % (k + 1), oid, z, y, 12.0, "ParkComplete")
    colours = ["red", "orange", "purple", "teal", "pink"]
    people = [person_mesh(j, colours[j % len(colours)], "%s_p%d" % (oid, j)) for j in range(5)]
    stop["components"].append({"type": "BusParkMission",
                               "list": [{"$ref": "%s_p%d" % (oid, j), "component": "DancePeople"} for j in range(5)]})
    shelter = people + ([station_doors(oid)] if plan_now[0]["level"] >= DOORS_FROM else [])
    return [stop, L.obj("BusStop%dShelter" % (k + 1), L.shape(stop_mesh().write("BusStop")), shelter, pos=(0, y, z))]


def stop_places(k, zs, prof):
    """Stop k at one of several places: each waits switched off until one is kept."""
    ids = ["stop%d_at%d" % (k + 1, j + 1) for j in range(len(zs))]
    places = [L.obj("BusStop%dPlace%d" % (k + 1, j + 1), children=bus_stop(k, z, L.height_at(prof, z), ids[j] + "_s"),
                    active=False, oid=ids[j]) for j, z in enumerate(zs)]
    return L.obj("BusStop%dPlaces" % (k + 1), [{"type": "RandomStopPosition", "stopPoints": [{"$ref": i} for i in ids]}], places)


def finish_line(name, z, y, p, oid=None):
    return L.obj(name, L.shape({"$res": "Meshes/Finish"}) + [
        {"type": "BoxCollider", "isTrigger": True, "size": [2 * L.ROAD_HALF, 8, 1.0], "center": [0, 4, 0]},
        {"type": "EndTriger"},
        marker("StarBig", "#ffc21a", 20, p)], pos=(0, y, z), tag="MissionPoint", oid=oid)


def drawn_layout(p, prof):
    """A layout drawn when the level starts: each candidate is a start spot near the start wall
    with its stop down the road; so many stops are kept, a spot of one that is not gives the
    bus its start, and one of the finishes stays. The scene's clip calls the draw, then moves
    the bus to its spot, while the count-down runs."""
    lay = p["layout"]
    cands = []
    for j, (start, z) in enumerate(zip(lay["starts"], lay["stops"])):
        y0 = L.height_at(prof, start) - LIFT_BELOW
        cands.append(L.obj("Place%d" % (j + 1), children=bus_stop(j, z, L.height_at(prof, z), "lay%d" % (j + 1)),
                           pos=(0, y0, start), oid="place%d" % (j + 1)))
        # the stop's own pieces stand where the road is, not where the spot is
        for c in cands[-1]["children"]:
            c["transform"]["localPosition"] = [0, L.height_at(prof, z) - y0, z - start]
    finals = [finish_line("Finish%d" % (j + 1), z, L.height_at(prof, z), p, "final%d" % (j + 1))
              for j, z in enumerate(lay["finishes"])]
    start = L.obj("LayoutStart", pos=(0, 1.2, 0), oid="layoutStart")
    flag = L.obj("Flag", L.shape(flag_mesh().write("DrawFlag")), pos=(-L.ROAD_HALF - 1.0, L.height_at(prof, -14), -14))
    return L.obj("Layout", [
        {"type": "LevelCreator", "missionlist": [{"$ref": "place%d" % (j + 1)} for j in range(len(cands))],
         "finallist": [{"$ref": "final%d" % (j + 1)} for j in range(len(finals))],
         "startpoint": {"$ref": "layoutStart", "component": "Transform"}, "number": lay["keep"]},
        {"type": "BackPostion", "vPostion": {"$ref": "layoutStart"}},
        {"type": "Animator", "controller": LAYOUT_GRAPH, "defaultState": "Draw"}], cands + finals + [start, flag])


def flag_mesh():
    """The starter's flag on its pole beside the start wall, its cloth hung from the top."""
    m = L.Mesh()
    m.box((0, 2.2, 0), (0.12, 4.4, 0.12), "navy")
    for r in range(3):
        for c in range(4):
            m.box((0, 3.95 - r * 0.5, 0.3 + c * 0.5), (0.04, 0.5, 0.5), "white" if (r + c) % 2 == 0 else "black")
    return m


# A spot lies this far under the bus's resting height: the draw lifts the start 2.5 above it.
LIFT_BELOW = 2.5 - 1.2
LAYOUT_GRAPH = "Course/Layout"


def layout_graph():
    """The clip that plays once as a drawn layout's level starts: the draw, then the bus moved."""
    # the starter's flag dips once as the places are drawn
    wave = [[0.0, 0, 0, 0], [0.1, -35, 0, 0], [0.2, 0, 0, 0]]
    clip = {"name": "Draw", "length": 0.2, "loop": False, "bones": {"Flag": {"rotation": wave}},
            "events": [{"time": 0.0, "function": "CreartLevel"}, {"time": 0.1, "function": "Back"}]}
    P.write_course_anim("Draw", clip, "clip")
    P.write_course_anim("Layout", {"name": "Layout", "parameters": [], "defaultState": "Draw",
                                   "states": [{"name": "Draw", "clip": "Course/Draw"}], "transitions": []}, "controller")


def door_mesh():
    m = L.Mesh()
    m.box((0, 1.1, 0), (0.12, 2.2, 1.4), "teal", faces={"+x": L.col("teal", 0.8)})
    m.box((0.07, 1.1, 0), (0.02, 1.2, 0.9), "white")
    return m


def station_doors(oid):
    """The shelter's two sliding doors, shut until something drives into the stop: they fold back
    to a sliver on their hinges. The door trigger sits under a frame and lifts itself to the shelter."""
    door = door_mesh().write("StationDoor")
    doors = []
    for j, zz in enumerate((-0.7, 0.7)):
        did = "%s_door%d" % (oid, j)
        leaf = L.obj("Leaf", L.shape(door), pos=(0, 0, zz))
        doors.append(L.obj("Door%d" % (j + 1), [
            {"type": "UITween", "tweenType": "uiScale", "showTime": 0.5, "hideTime": 0.5,
             "showStartScale": [1, 1, 1], "showTargetScale": [1, 1, 0.12], "hideScale": [1, 1, 1]}],
            [leaf], pos=(-L.ROAD_HALF - 0.9, 0, -1.4 if j == 0 else 1.4), oid=did))
    trigger = trigger_box("DoorTrigger", (2 * L.ROAD_HALF, 3, 10.0), (0, 1.5, 0), [
        {"type": "StationDoor", "doors": [{"$ref": "%s_door%d" % (oid, j), "component": "UITween"} for j in range(2)]}])
    return L.obj("Doors", children=doors + [L.obj("DoorFrame", children=[trigger])])


plan_now = [None]
DOORS_FROM = 8        # bus stops with station doors
DANGER_FROM = 4       # pits marked as dangerous stretches
FIRE_FROM = 13        # fire bursts over the pits
RAMP_FIRE_FROM = 7    # flame jets beside the stunt ramps' run-ups
BOARDS_FROM, BOARDS = 20, 3  # breakable boards on the later race levels
CRASH_FROM = 9        # parking levels whose road ends in a crash past the bay
BOARD_LENGTH = 6.0    # long enough that a bus at speed stands on it the half second it takes
BRIDGE_LEVELS = (16, 30, 40)  # a plank bridge over a gap that gives way two seconds after it is touched
BRIDGE_GAP = 9.0      # a bus at speed is across before it breaks; a crawling one falls in
STOP_PLACES = {15: 3, 22: 2}  # levels whose last stop stands at one of so many places, drawn at the start
LAYOUTS = {28: 6}     # levels whose stops are drawn from so many places, with the finish and the start
DRAW_MARGIN = 3.0     # seconds over the slowest draw the bot has played of such a level


def segments(prof, pits, gaps=()):
    """The road's pieces between the pits and the bridges' gaps, each a profile of its own."""
    cuts = sorted([(z + ST.KICKER_LENGTH + 0.8, z + ST.KICKER_LENGTH + 0.8 + w) for z, w in pits] +
                  [(z - BRIDGE_GAP / 2, z + BRIDGE_GAP / 2) for z in gaps])
    out, start = [], prof[0][0]
    for a, b in cuts + [(prof[-1][0], None)]:
        seg = [(start, L.height_at(prof, start))] + [pt for pt in prof if start < pt[0] < a] + [(a, L.height_at(prof, a))]
        out.append(seg)
        start = b
    return out


def road_meshes(prof, pits, gaps=()):
    ground, solid = L.Mesh(), L.Mesh()
    for seg in segments(prof, pits, gaps):
        ground.merge(L.ground_mesh(seg))
        solid.merge(L.collider_mesh(seg))
    return ground, solid


def pit_mesh(width):
    m = L.Mesh()
    h = L.ROAD_HALF
    # the far wall and floor of the pit, dark, with a warning stripe on each lip
    m.box((0, -6, 0), (2 * h, 0.2, width), "dirtDark")
    m.box((-h - 0.2, -3, 0), (0.2, 6, width), "dirtDark")
    for zz in (-width / 2 - 0.3, width / 2 + 0.3):
        m.box((0, 0.03, zz), (2 * h, 0.04, 0.5), "yellow")
    return m


def pit(k, z, width, prof, road):
    """A jump: the kicker at z, then a pit as wide as the level asks, a death zone at its floor."""
    y = L.height_at(prof, z)
    kick, lip = ST.kicker(k, z, y, road)
    mid = lip + width / 2
    mesh = pit_mesh(width).write("Pit%d" % int(round(width * 10)))
    inside = [trigger_box("DeadZone", (2 * L.ROAD_HALF + 6, 4, width + 0.4), (0, -5, 0), [{"type": "DeadZone"}])]
    n = plan_now[0]["level"]
    if n >= DANGER_FROM:
        inside.append(trigger_box("Danger", (2 * L.ROAD_HALF, 12, width + 4), (0, 0, 0), [{"type": "DangerTriger"}]))
    if n >= FIRE_FROM:
        inside.append(pit_fire(k, width))
    hole = L.obj("Pit%d" % k, L.shape(mesh), inside, pos=(0, L.height_at(prof, mid), mid))
    return [kick, hole]


def flame(name, oid, pos, burst):
    """Flames rising from a nozzle: one short burst, or a steady jet while switched on."""
    main = {"playOnAwake": not burst, "loop": not burst, "duration": 0.6, "startLifetime": 0.7, "startSpeed": 5.0,
            "startSize": 0.7, "startColor": [1.0, 0.55, 0.1, 1.0]}
    shape = {"boxSize": [2 * L.ROAD_HALF + 1.6 if burst else 0.3, 0.2, 0.3], "direction": [0, 1, 0], "randomDirection": 0.15}
    return L.obj(name, [{"type": "ParticleSystem", "main": main, "emission": {"rateOverTime": 80 if burst else 40},
                        "shape": shape}], pos=pos, oid=oid, active=burst)


def nozzle_mesh():
    m = L.Mesh()
    m.box((0, 0.3, 0), (0.5, 0.6, 0.5), "navy")
    m.box((0, 0.65, 0), (0.36, 0.1, 0.36), "orange")
    return m


def board_mesh(broken):
    """A deck of loose boards across the road, whole or snapped and sagging in two halves."""
    m = L.Mesh()
    w = 2 * L.ROAD_HALF
    if not broken:
        for j in range(5):
            zz = -BOARD_LENGTH / 2 + (j + 0.5) * BOARD_LENGTH / 5
            m.box((0, 0.08, zz), (w, 0.16, BOARD_LENGTH / 5 - 0.08), "dirt" if j % 2 == 0 else "trunk")
        m.box((0, 0.17, -BOARD_LENGTH / 2 + 0.3), (w, 0.02, 0.2), "yellow")
        return m
    for sx in (-1, 1):
        m.box((sx * w / 4, 0.05, 0), (w / 2 - 0.3, 0.1, BOARD_LENGTH), "dirtDark")
    return m


def board(k, z, prof):
    """Boards that give way once the wheels have been on them half a second: they sink into the road."""
    oid = "board%d" % k
    whole = L.obj("Whole", L.shape(board_mesh(False).write("Board")), oid=oid + "_whole")
    broken = L.obj("Broken", L.shape(board_mesh(True).write("BoardBroken")), oid=oid + "_broken")
    chips = L.obj("Splinters", [{"type": "ParticleSystem", "main": {"playOnAwake": False, "loop": False, "duration": 0.3,
                                                                    "startLifetime": 0.8, "startSpeed": 4.0, "startSize": 0.3,
                                                                    "startColor": [0.75, 0.5, 0.25, 1.0]},
                                 "emission": {"rateOverTime": 120},
                                 "shape": {"boxSize": [2 * L.ROAD_HALF, 0.2, BOARD_LENGTH], "direction": [0, 1, 0], "randomDirection": 0.5}}],
                  pos=(0, 0.6, 0), oid=oid + "_chips")
    return L.obj("Board%d" % k, [{"type": "BoxCollider", "size": [2 * L.ROAD_HALF, 0.16, BOARD_LENGTH], "center": [0, 0.08, 0]},
                                 {"type": "CarItem", "normalState": {"$ref": oid + "_whole"},
                                  "breakState": {"$ref": oid + "_broken"},
                                  "par": {"$ref": oid + "_chips", "component": "ParticleSystem"}}],
                 [whole, broken, chips], pos=(0, L.height_at(prof, z), z))


PLANKS = 6


def plank_mesh(j):
    """One plank of a bridge deck, its ends on rope rails' posts."""
    m = L.Mesh()
    w, length = 2 * L.ROAD_HALF, (BRIDGE_GAP + 2) / PLANKS
    m.box((0, -0.12, 0), (w, 0.24, length - 0.1), "trunk" if j % 2 == 0 else "dirt")
    for sx in (-1, 1):
        m.box((sx * (L.ROAD_HALF - 0.15), 0.5, 0), (0.14, 1.0, 0.14), "trunk")
        m.box((sx * (L.ROAD_HALF - 0.15), 0.95, 0), (0.06, 0.06, length), "yellow")
    return m


def bridge(k, z, prof):
    """Planks across a gap: the first touch of the vehicle sets them trembling, and two seconds
    later they fall loose into the pit, whose floor is a death zone."""
    y = L.height_at(prof, z)
    oid = "bridge%d" % k
    length = BRIDGE_GAP + 2
    planks = []
    for j in range(PLANKS):
        zz = -length / 2 + (j + 0.5) * length / PLANKS
        planks.append(L.obj("Plank%d" % (j + 1), L.shape(plank_mesh(j).write("BridgePlank%d" % (j % 2))) + [
            {"type": "BoxCollider", "size": [2 * L.ROAD_HALF, 0.24, length / PLANKS - 0.1], "center": [0, -0.12, 0]},
            {"type": "Rigidbody", "mass": 40, "isKinematic": True}], pos=(0, 0, zz), oid="%s_plank%d" % (oid, j)))
    deck = L.obj("Bridge%d" % k, [
        {"type": "BoxCollider", "isTrigger": True, "size": [2 * L.ROAD_HALF, 3, length], "center": [0, 1.5, 0]},
        {"type": "BreakBridge", "breakTime": 2.0,
         "bodys": [{"$ref": "%s_plank%d" % (oid, j), "component": "Transform"} for j in range(PLANKS)]}], planks, pos=(0, y, z))
    hole = L.obj("Gap%d" % k, L.shape(pit_mesh(BRIDGE_GAP).write("Pit%d" % int(round(BRIDGE_GAP * 10)))), [
        trigger_box("DeadZone", (2 * L.ROAD_HALF + 6, 4, BRIDGE_GAP + 0.4), (0, -5, 0), [{"type": "DeadZone"}])],
        pos=(0, y, z))
    return [hole, deck]


def pit_fire(k, width):
    """Fire leaps from both lips as the vehicle flies over the pit."""
    oid = "pitFire%d" % k
    nozzle = nozzle_mesh().write("FireNozzle")
    x = L.ROAD_HALF + 0.8
    out = [L.obj("Nozzle%d" % j, L.shape(nozzle), pos=(sx * x, 0, 0)) for j, sx in enumerate((-1, 1))]
    out.append(flame("Burst", oid, (0, 0.7, 0), True))
    out.append(trigger_box("FireTrigger", (2 * L.ROAD_HALF, 8, width), (0, 4, 0), [
        {"type": "FireTriger", "par": {"$ref": oid, "component": "ParticleSystem"}}]))
    return L.obj("PitFire", children=out, pos=(0, 0, 0))


def ramp_fire(k, z, prof):
    """Flame jets beside a stunt ramp's run-up, burning while the vehicle is on it."""
    oid = "rampFire%d" % k
    y = L.height_at(prof, z - 15)
    nozzle = nozzle_mesh().write("FireNozzle")
    x = -L.ROAD_HALF - 1.2
    return L.obj("RampFire%d" % k, [{"type": "BoxCollider", "isTrigger": True, "size": [2 * L.ROAD_HALF, 6, 20],
                                     "center": [0, 3, 0]},
                                    {"type": "AccelerateFireTriger", "fire": {"$ref": oid, "component": "ParticleSystem"}}], [
        L.obj("Nozzle", L.shape(nozzle), pos=(x, 0, 0)), flame("Jet", oid, (x, 0.7, 0), False)], pos=(0, y, z - 15))


def people(prefix, count, pos, spacing, comp):
    colours = ["red", "orange", "purple", "teal", "pink", "lime", "yellow", "blue"]
    out = []
    for j in range(count):
        c = colours[(j * 3 + len(prefix)) % len(colours)]
        mesh = spectator_mesh(c).write("Spectator_%s" % c)
        out.append(L.obj("%s%d" % (prefix, j + 1), L.shape(mesh) + [dict(comp)],
                         pos=(pos[0] - 0.6 * (j % 2), pos[1] + 0.5 * (j % 2), pos[2] + spacing * j), rot=(0, 90, 0)))
    return out


def stand_mesh(length):
    m = L.Mesh()
    # two tiers of benches behind the road, facing it
    m.box((-L.ROAD_HALF - 2.4, 0.25, 0), (1.4, 0.5, length), "navy")
    m.box((-L.ROAD_HALF - 3.0, 0.75, 0), (1.2, 1.5, length), L.col("navy", 0.8))
    return m


def crowds(p, prof):
    """Spectators on a stand beside every ramp, a bystander at the start, birds over the course."""
    out = []
    stand = stand_mesh(12).write("Stand")
    for k, z in enumerate(p["ramp_at"]):
        zs = z + 30
        y = L.height_at(prof, zs)
        fans = people("Fan", 6, (-L.ROAD_HALF - 2.4, 0.5, -5), 2.0, {"type": "Audience"})
        out.append(L.obj("Stand%d" % (k + 1), L.shape(stand), fans, pos=(0, y, zs)))
    out.append(L.obj("Bystander", L.shape(spectator_mesh("teal").write("Spectator_teal")) + [{"type": "GuyAI", "thinkTime": 6}],
                     pos=(-L.ROAD_HALF - 1.6, L.height_at(prof, 8), 8), rot=(0, 90, 0)))
    out.append(L.obj("Birds", [{"type": "BirdsBehaviour", "birdsTemplate": {"$res": "FreeDrive/Birds"}}],
                     pos=(-30, 18, p["finish"] / 2)))
    return L.obj("Crowds", children=out)


def cargo(p, prof):
    """Crates standing on the road, as tall as a bus's bumper, and the yard before the finish
    they are pushed into."""
    z0 = p["crate_at"]
    y = L.height_at(prof, z0)
    crates = []
    for j in range(p["crates"]):
        crates.append(L.obj("Crate%d" % (j + 1), L.shape({"$res": "Primitive/Cube"}, "Materials/Wood") + [
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "Rigidbody", "mass": 60, "constraints": 2 | 32 | 64},
            {"type": "HitedBox", "soundName": "Crash"}], pos=(0, y + 0.9, z0 + 2.4 * j),
            scale=1.8, oid="crate%d" % (j + 1)))
    yard0, yard1 = z0 + 8, p["finish"] - 2
    ym = L.height_at(prof, (yard0 + yard1) / 2)
    yard = trigger_box("Yard", (2 * L.ROAD_HALF + 2, 8, yard1 - yard0), (0, ym + 4, (yard0 + yard1) / 2), [
        {"type": "GoodTriger", "goods": [{"$ref": "crate%d" % (j + 1), "component": "Transform"} for j in range(p["crates"])]}])
    marks = L.obj("YardMarks", L.shape(yard_mesh(yard1 - yard0).write("Yard%d" % int(round(yard1 - yard0)))),
                  pos=(0, L.height_at(prof, yard0), yard0))
    return L.obj("Cargo", children=[yard, marks] + crates)


def yard_mesh(length):
    """The yard's paint, from its gate on: hatched stripes across the road and a sign post."""
    m = L.Mesh()
    h = L.ROAD_HALF
    for k in range(6):
        m.box((0, 0.03, 0.5 + k * 0.8), (2 * h, 0.04, 0.4), "yellow" if k % 2 == 0 else "navy")
    m.box((h - 0.25, 0.03, length / 2), (0.3, 0.04, length), "yellow")
    m.box((-h - 0.6, 2.0, 1.0), (0.15, 4.0, 0.15), "navy")
    m.box((-h - 0.6, 4.0, 1.0), (0.12, 1.2, 2.0), "orange", faces={"+x": L.col("yellow")})
    return m


def course(p):
    plan_now[0] = p
    n = p["level"]
    prof = L.smooth(p["profile"])
    h = L.ROAD_HALF
    pieces = []
    ground, road = road_meshes(prof, p["pit_at"], p["bridges"])
    # the hand-made roads keep the ramp they were timed on, its slope a body of its own
    laid = []
    for k, z in enumerate(p["ramp_at"]):
        laid += ST.stunt_ramp(k + 1, z, L.height_at(prof, z), None if n in ROADS else road)
    for k, (z, w) in enumerate(p["pit_at"]):
        laid += pit(k + 1, z, w, prof, road)
    for k, z in enumerate(p["flip_at"]):
        laid.append(ST.curved_ramp("FlipKicker%d" % (k + 1), z, L.height_at(prof, z), road)[0])
    if n >= RAMP_FIRE_FROM and p["kind"] == "stunt":
        laid += [ramp_fire(k + 1, z, prof) for k, z in enumerate(p["ramp_at"])]
    road.c = []  # the collider is never drawn: the ramps' and kickers' faces added to it keep no colour
    ground, solid = ground.write("Level%d_Ground" % n), road.write("Level%d_Road" % n)
    lamps = []
    decor = L.decor_mesh(n, p, lamps).write("Level%d_Decor" % n)
    pieces.append(L.obj("Ground", L.shape(ground) + [{"type": "MeshCollider", "sharedMesh": solid}]))
    pieces.append(L.obj("Scenery", L.shape(decor)))
    start, end = prof[0][0] + 20, prof[-1][0] - 6
    wall = L.wall_mesh(14).write("Wall")
    for name, zz in (("StartWall", start), ("EndWall", end)):
        pieces.append(L.obj(name, L.shape(wall) + [{"type": "BoxCollider", "size": [2 * h + 2, 18, 2], "center": [0, 5, 0]}],
                            pos=(0, L.height_at(prof, zz), zz)))
    # The area: out beyond the walls, a death zone under the whole course.
    pieces.append(trigger_box("OutSideBack", (2 * h + 6, 40, 4), (0, 10, start - 4), [{"type": "OutSideTriger"}]))
    pieces.append(trigger_box("OutSideAhead", (2 * h + 6, 40, 4), (0, 10, end + 4), [{"type": "OutSideTriger"}]))
    if p["kind"] == "park" and n >= CRASH_FROM:
        # Past the bay the bus runs into the end wall: the camera lets it go as it crashes.
        pieces.append(trigger_box("CrashAhead", (2 * h + 6, 12, 12), (0, L.height_at(prof, end - 8) + 4, end - 8),
                                  [{"type": "FinishToDeath"}]))
    mid = (prof[0][0] + prof[-1][0]) / 2
    pieces.append(trigger_box("DeadZone", (2 * h + 20, 4, prof[-1][0] - prof[0][0] + 40), (0, L.GROUND_BOTTOM - 6, mid),
                              [{"type": "DeadZone"}]))
    pieces.append(L.obj("SafePoints", children=[
        trigger_box("safePoint", (2 * h, 6, 1.0), (0, L.height_at(prof, z) + 2.0, z), [{"type": "safePoint"}])
        for z in p["safe"]]))
    items = []
    for k, z in enumerate(p["stars"]):
        items.append(L.obj("Star%d" % (k + 1), L.shape({"$res": "Meshes/Star"}) + [
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.9}, {"type": "EatStar"}],
            pos=(0, L.height_at(prof, z) + 1.8, z), scale=1.6))
    for k, z in enumerate(p["cash"]):
        items.append(L.obj("Cash%d" % (k + 1), L.shape({"$res": "Meshes/Cash"}) + [
            {"type": "SphereCollider", "isTrigger": True, "radius": 1.2},
            {"type": "EatItem", "postMessage": "EatCash", "eatSound": "good", "itemType": "Cash"}],
            pos=(0, L.height_at(prof, z) + 1.6, z)))
    for k, z in enumerate(p["nitro"]):
        items.append(L.obj("Nitro%d" % (k + 1), L.shape({"$res": "Meshes/Nitro"}) + [
            {"type": "SphereCollider", "isTrigger": True, "radius": 1.2},
            {"type": "EatItem", "postMessage": "EatNos", "eatSound": "good", "itemType": "Nos"}],
            pos=(0, L.height_at(prof, z) + 1.6, z), oid=TIPPED_CAN if n == 1 and k == 0 else None))
    pieces.append(L.obj("Pickups", children=items))
    pieces += laid
    pieces += [board(k + 1, z, prof) for k, z in enumerate(p["boards"])]
    for k, z in enumerate(p["bridges"]):
        pieces += bridge(k + 1, z, prof)
    # Bus stops: a bay with waiting passengers on the near kerb.
    if p["layout"] is None:
        for k, z in enumerate(p["stop_at"]):
            if k in p["stop_places"]:
                pieces.append(stop_places(k, p["stop_places"][k], prof))
            else:
                pieces += bus_stop(k, z, L.height_at(prof, z))
    if p["crate_at"] is not None:
        pieces.append(cargo(p, prof))
    fz = p["finish"]
    fy = L.height_at(prof, fz)
    if p["kind"] == "park":
        pieces.append(bay("ParkFinish", "park", fz, fy, p["bay"], "MissionComplete"))
    elif p["layout"] is None:
        pieces.append(finish_line("Finish", fz, fy, p))
    else:
        pieces.append(drawn_layout(p, prof))
    pieces.append(L.obj("CarStartPoint", pos=(0, 1.5, 0)))
    pieces += tips(p, prof)
    pieces.append(crowds(p, prof))
    pieces.append(minimap(p))
    pieces.append(make_dressing.level_dressing(n, prof, L.height_at, lamps, fz, h))
    # What the count-down states as the level's goal.
    pieces.append(L.obj("Goal", [{"type": "LevelGoal", "text": p["goal"]}]))
    return L.obj("Level%d" % n, children=pieces)


TIPPED_CAN = "tipNitro"
# Metres before the can and the ramp: the can is on screen ahead of the bus when its tip shows.
NITRO_TIP_AHEAD, RAMP_TIP_AHEAD = 14.0, 20.0


def tips(p, prof):
    """Level 1 teaches as it goes: a tip pinned over the first nitro can (once per save) and one
    before the ramp. The volumes span the road, so the bus meets them whatever it does."""
    if p["level"] != 1:
        return []
    h = L.ROAD_HALF
    can, ramp = p["nitro"][0], p["ramp_at"][0]

    def volume(name, z, comp):
        return trigger_box(name, (2 * h, 8, 1.0), (0, L.height_at(prof, z) + 4, z), [comp])
    return [
        volume("NitroTip", can - NITRO_TIP_AHEAD, {"type": "WorldItemTipTrigger", "onlyFirstTimeShowTip": True,
                                                   "worldItem": {"$ref": TIPPED_CAN}, "tipName": "TipNitro",
                                                   "alwaysTrack": True}),
        volume("RampTip", ramp - RAMP_TIP_AHEAD, {"type": "TipTrigrt", "tip": "TipRamp"}),
    ]


def map_scale(p):
    return round(220.0 / (p["end"] + 40), 5)


def marker(sprite, colour, size, p):
    s = map_scale(p)
    return {"type": "MiniMapPoint", "pointSptite": {"$res": S.UI + sprite}, "uiColor": colour,
            "width": round(size / s, 1), "height": round(size / s, 1)}


def minimap(p):
    """The corner map: the road as blocks, the stops and the finish as markers (world z runs up
    the strip), inside a frame that keeps far markers on its edge."""
    w, hgt = 90.0, 220.0
    scale = map_scale(p)
    blocks = []
    step = 40.0
    zz = -20.0
    k = 0
    while zz < p["end"]:
        blocks.append(L.obj("Road%d" % k, [{"type": "MiniMapKuai", "size": step + 2, "uiColor": "#4f5360e0",
                                             "mapSprite": {"$res": "UI/White"}}], pos=(0, -30, zz)))
        zz += step
        k += 1
    limits = [S.el(name, S.rt(pos=pos, size=(1, 1)), oid="mm_" + name) for name, pos in
              (("Top", (0, hgt / 2 - 8)), ("Bottom", (0, -hgt / 2 + 8)), ("Left", (-w / 2 + 8, 0)), ("Right", (w / 2 - 8, 0)))]
    # under the HUD's STUNTS plate, above the pedals
    frame = S.el("Frame", S.rt((1, 1), pivot=(1, 1), pos=(-24, -202), size=(w, hgt)),
                 [S.image(S.UI + "Rounded", "#ffffffa0", imageType="Sliced")], [
        S.el("Center", S.rt(size=(w, hgt)), oid="mm_center", children=[
            # Blocks are drawn in world units, so the panel itself carries the map's scale.
            S.el("Map", S.rt(pos=(0, -hgt / 2), size=(0, 0), scale=scale), oid="mm_map")]),
    ] + limits)
    canvas = {"name": "MiniMapCanvas", "transform": {"type": "RectTransform"},
              "components": [{"type": "Canvas", "sortingOrder": 2},
                             {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]},
                             {"type": "MiniMap", "map": {"$ref": "mm_map", "component": "RectTransform"},
                              "center": {"$ref": "mm_center", "component": "RectTransform"}, "scale": 1,
                              "limits": [{"$ref": "mm_" + n} for n in ("Top", "Bottom", "Left", "Right")]}],
              "children": [frame]}
    return L.obj("MiniMap", children=[canvas] + blocks)


def park_info():
    """The bar over a bay while the bus stands in it."""
    bar = S.el("Fill", S.rt((0, 0), (1, 1), size=(-12, -12)),
               [S.image("UI/White", "#2fb55a", imageType="Filled", fillMethod="Horizontal", fillAmount=0)], oid="fill")
    card = S.el("Card", S.rt((0.5, 1), pivot=(0.5, 1), pos=(0, -140), size=(420, 84)),
                [S.image(S.UI + "Rounded", "#fdfdfd", imageType="Sliced")], [
        S.el("Label", S.rt((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(400, 36)), [S.text("Hold still...", 26, "#2b3a67", style="Bold")]),
        S.el("Track", S.rt((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(380, 30)), [S.image("UI/White", "#d7dcea")], [bar]),
    ])
    return {"name": "ParkInfo", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "sortingOrder": 5},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]},
                           {"type": "ParkInfo", "bar": {"$ref": "fill", "component": "Image"}}],
            "children": [card]}



def bot_runs():
    try:
        with open(BOT_RUNS) as f:
            return {int(k): v for k, v in json.load(f).items()}
    except (OSError, ValueError):
        return {}


def clock(p, runs):
    """Seconds on the clock: the learning levels give plenty; later a clean bot run uses more and
    more of it (half of it on level 3, four fifths on level 40)."""
    n = p["level"]
    if n in LEARNING_CLOCKS:
        return LEARNING_CLOCKS[n]
    run = runs.get(n, {}).get("time")
    if run is None:  # no bot run yet: from the road's length and the stops
        run = p["finish"] / 16.0 + 14 * len(p["stop_at"]) + (12 if p["bay"] else 0) + 3 * len(p["ramp_at"]) + 6
    if p["stop_places"] or p["layout"]:
        # Drawn places: the slowest of the bot's draws, and a margin for a draw it has not met.
        draws = list(runs.get(n, {}).get("draws", {}).values())
        run = max([run] + draws) + (DRAW_MARGIN if draws else 8.0 * (len(p["stop_places"]) + bool(p["layout"])))
    share = 0.5 + 0.3 * (n - 3) / float(LAST - 3)
    return float(math.ceil(run / share))


CUPS = {2: (120.0, 240.0, 360.0)}  # the lesson level


def cups(p):
    """Stunt scores for the three cups: a perfect stunt scores 1000. A stunt course's third cup
    wants every ramp's stunt nearly perfect; elsewhere one good stunt gives the first."""
    n = p["level"]
    if n in CUPS:
        return CUPS[n]
    if p["kind"] == "stunt":
        top = round(len(p["ramp_at"]) * 800 / 30.0) * 30
        return (top / 3.0, 2 * top / 3.0, float(top))
    first = float(min(300 + 10 * n, 700))
    return (first, 2 * first, 3 * first)


def pieces_of(p):
    out = ["safe points", "pickups", "minimap", "crowds"]
    if p["level"] == 1:
        out.append("driving tips")
    if p["level"] == 2:
        out.append("stunt lesson")
    out.append("%d stunt ramp%s" % (len(p["ramp_at"]), "s" if len(p["ramp_at"]) > 1 else ""))
    if p["flip_at"]:
        out.append("flip jump")
    if p["pit_at"]:
        out.append("%d pit%s" % (len(p["pit_at"]), "s" if len(p["pit_at"]) > 1 else ""))
    if p["layout"]:
        lay = p["layout"]
        out.append("%d of %d bus stops, one of %d finishes and a start spot drawn" % (
            lay["keep"], len(lay["stops"]), len(lay["finishes"])))
    elif p["stop_at"]:
        out.append("%d bus stop%s" % (len(p["stop_at"]), "s" if len(p["stop_at"]) > 1 else ""))
    for k, zs in sorted(p["stop_places"].items()):
        out.append("stop %d at one of %d places" % (k + 1, len(zs)))
    if p["bay"]:
        out.append("bay %.1f m" % p["bay"])
    if p["crate_at"] is not None:
        out.append("%d crates, yard" % p["crates"])
    n = p["level"]
    if p["stop_at"] and n >= DOORS_FROM:
        out.append("station doors")
    if p["pit_at"] and n >= FIRE_FROM:
        out.append("pit fire")
    if p["kind"] == "stunt" and n >= RAMP_FIRE_FROM:
        out.append("ramp flames")
    if p["boards"]:
        out.append("%d breakable boards" % len(p["boards"]))
    if p["bridges"]:
        out.append("breaking bridge")
    if p["kind"] == "park" and n >= CRASH_FROM:
        out.append("crash past the bay")
    return ", ".join(out)


def shape_key(p):
    text = json.dumps([p["profile"], p["ramp_at"], p["pit_at"], p["stop_at"], p["finish"]] + (
        [p["bridges"]] if p["bridges"] else []) + ([sorted(p["stop_places"].items())] if p["stop_places"] else []))
    return hashlib.sha1(text.encode()).hexdigest()[:8]


def levels_doc(plans, runs, stunts):
    lines = ["# The campaign", "",
             "Written by `apps/tools/make_missions.py` from its course plan; the bot columns are the mission bot's",
             "runs (`tests/driving/missions/MissionBotTest.cpp`, recorded in `apps/tools/mission_bot_runs.json`).",
             "The bot holds the gas, stops in the bays, taps every stunt button at its best moment and holds the",
             "forward lean button through a flip wherever the air left lasts a whole turn (the back one to land",
             "flat). Every stunt course has a flip jump before its finish. Cups are the stunt",
             "score's cups (a perfect stunt scores 1000, a flip in the air 100); flips are the ones it scored.", "",
             "| Level | Map | Mission | Goal | Pieces | Length (m) | Clock (s) | Bot (s) | Cup scores | Bot's cups | Bot's flips | Course |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for p in plans:
        run = runs.get(p["level"], {})
        t = "%.1f" % run["time"] if "time" in run else "-"
        c = str(run["cups"]) if "cups" in run else "-"
        fl = str(run["flips"]) if "flips" in run else "-"
        g = "/".join("%d" % v for v in p["cups"])
        lines.append("| %d | %s | %s | %s | %s | %.0f | %.0f | %s | %s | %s | %s | %s |" % (
            p["level"], p["map"], p["kind"], p["goal"], pieces_of(p), p["finish"], p["clock"], t, g, c, fl, shape_key(p)))
    # Stars are the cups: where the bot's campaign opens each stunt that stars unlock.
    total, opened = 0, []
    for p in plans:
        total += runs.get(p["level"], {}).get("cups", 0)
        for key, need in stunts:
            if need <= total and key not in [k for k, _ in opened]:
                opened.append((key, p["level"]))
    flips = sum(runs.get(p["level"], {}).get("flips", 0) for p in plans)
    lines += ["", "The bot's campaign collects %d of %d stars and scores %d flips." % (total, 3 * len(plans), flips)]
    if opened:
        lines.append("Stunts its stars unlock, with the level where they are reached: " +
                     ", ".join("%s (level %d)" % (k, n) for k, n in opened) + ".")
    return "\n".join(lines) + "\n"


def game_data(path, plans):
    """The level records with this plan's clocks and cup scores; everything else as it was."""
    with open(path) as f:
        data = json.load(f)
    for p in plans:
        rec = data["level%d" % p["level"]]
        rec["Time"] = p["clock"]
        rec["g1st"], rec["g2st"], rec["g3st"] = [float(round(v)) for v in p["cups"]]
    return json.dumps(data, indent=2) + "\n"


def outputs(res, docs):
    L.RES = res
    runs = bot_runs()
    real_data = os.path.join(REPO, "data", "Resources", "GameData.json")
    with open(real_data) as f:
        records = json.load(f)
    scenes = {k: v.get("belongscene", "") for k, v in records.items() if k.startswith("level")}
    stunts = sorted(((k, v.get("needStars", 0)) for k, v in records.items()
                     if isinstance(v, dict) and v.get("$schema") == "Stunt" and v.get("needStars", 0) > 0),
                    key=lambda kv: kv[1])
    plans, missions, seen = [], [], {}
    for n in range(FIRST, LAST + 1):
        p = plan(n)
        p["clock"] = clock(p, runs)
        p["cups"] = cups(p)
        p["map"] = scenes.get("level%d" % n, "")
        key = shape_key(p)
        assert key not in seen, "levels %d and %d share a course" % (seen[key], n)
        seen[key] = n
        L.write_json("Level/Level%d.json" % n, course(p))
        plans.append(p)
        missions.append({"level": n, "kind": p["kind"], "goal": p["goal"], "finish": p["finish"], "stops": p["stop_at"],
                         "bay": p["bay"], "ramps": p["ramp_at"], "pits": [z for z, _ in p["pit_at"]],
                         "crates": p["crates"], "crates_at": p["crate_at"], "clock": p["clock"], "cups": list(p["cups"])})
        if p["stop_places"] or p["layout"]:
            missions[-1]["drawn"] = True
    L.write_json("ParkInfo.json", park_info())
    L.write_json("Level/Missions.json", {"levels": missions})
    text = game_data(real_data, plans)
    with open(os.path.join(res, "GameData.json"), "w") as f:
        f.write(text)
    os.makedirs(docs, exist_ok=True)
    with open(os.path.join(docs, "levels.md"), "w") as f:
        f.write(levels_doc(plans, runs, stunts))


def record(lines_file):
    """Turns the lines a bot run wrote (level, seconds, cups, flips; or level, seconds, cups, "draw" and
    the draw's number for another draw of a level with drawn places) into the recorded runs."""
    runs, draws = {}, {}
    with open(lines_file) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 4:
                runs[int(parts[0])] = {"time": float(parts[1]), "cups": int(parts[2]), "flips": int(parts[3])}
            elif len(parts) == 5 and parts[3] == "draw":
                draws.setdefault(int(parts[0]), {})[parts[4]] = float(parts[1])
    for n, times in draws.items():
        if n in runs:
            runs[n]["draws"] = {k: times[k] for k in sorted(times)}
    with open(BOT_RUNS, "w") as f:
        f.write(json.dumps({str(k): runs[k] for k in sorted(runs)}, indent=2) + "\n")


def main():
    res = os.path.join(REPO, "data", "Resources")
    if "--record" in sys.argv:
        record(sys.argv[sys.argv.index("--record") + 1])
        return 0
    if "--check" not in sys.argv:
        outputs(res, DOCS)
        P.passenger_graph()  # under data/anim/, which scripts/make-data --check compares
        layout_graph()
        return 0
    # Write into a scratch folder and compare with the committed files.
    import filecmp
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        outputs(os.path.join(tmp, "Resources"), os.path.join(tmp, "docs"))
        make_map_looks.dress_courses()  # as the data pipeline leaves them
        stale = []
        for folder, _, names in os.walk(tmp):
            for name in names:
                rel = os.path.relpath(os.path.join(folder, name), tmp)
                mine = os.path.join(REPO, "data", rel) if rel.startswith("Resources") else os.path.join(REPO, rel)
                if not os.path.exists(mine) or not filecmp.cmp(os.path.join(folder, name), mine, shallow=False):
                    stale.append(rel)
    for rel in sorted(stale):
        print("out of date: " + rel)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
