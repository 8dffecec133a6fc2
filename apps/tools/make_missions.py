#!/usr/bin/env python3
"""Writes the mission courses Level/Level6..Level40 (with their meshes), the parking bar
template "ParkInfo" and the mission list Level/Missions.json that the bot test plays from.

The courses reuse the toy look of scripts/make_level_data.py. Run it after changing a mission:
    python3 apps/tools/make_missions.py
The files it writes are committed; a test checks they are current (--check)."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import make_level_data as L  # noqa: E402
import make_ingame_scene as S  # noqa: E402
import make_map_looks  # noqa: E402
import mission_pieces as P  # noqa: E402

FIRST, LAST = 6, 40
STUNT_COURSE = 6
BUS_LEN_MAX = 6.6   # the longest bus


def kind_of(n):
    """Each map plays all four missions, in a turn that starts over every ten levels."""
    return ["finish", "park", "bus", "stunt", "park", "bus", "finish", "stunt", "bus", "park"][n % 10]


def plan(n):
    """The level's course and mission, harder with the level number: longer, hillier, tighter
    bays, more stops, and (on stunt levels) more and taller kickers."""
    d = (n - FIRST) / float(LAST - FIRST)  # 0 .. 1
    kind = kind_of(n)
    moves = [60]
    hill = 2.0 + 2.5 * d
    stretches = 4 + int(5 * d)
    ramps = []
    z = 20.0
    for k in range(stretches):
        rise = round(hill * (0.7 + 0.3 * ((k * 7 + n) % 3) / 2), 2)
        run = round(max(12 * rise, 30), 1)
        flat = 24 + (k * 5 + n) % 20
        moves += [(run, rise), flat, (run, -rise), 30 + (k * 3 + n) % 15]
        if kind == "stunt" and k < 2 + int(3 * d):
            kick = round(1.0 + 0.5 * d, 2)
            moves += [(14, kick), (22, -kick), 34]
    moves += [80, 70]
    profile = L.road(*moves)
    prof = L.smooth(profile)
    end = prof[-1][0]
    finish = round(end - 60, 1)
    # Flat stretches long enough for a bay, away from slopes.
    flats = []
    for (z0, y0), (z1, y1) in zip(profile, profile[1:]):
        if abs(y1 - y0) < 1e-6 and z1 - z0 >= 24 and z0 > 60:
            flats.append(((z0 + z1) / 2, y0, z1 - z0))
    stops = []
    if kind == "bus":
        count = 1 + int(3 * d + 0.5)
        usable = [f for f in flats if f[0] < finish - 40]
        step = max(1, len(usable) // count)
        stops = [round(usable[i][0], 1) for i in range(0, len(usable), step)][:count]
    bay = None
    if kind == "park":
        # The last flat before the end walls: the bay is the finish.
        last = [f for f in flats if f[0] > finish - 80]
        finish = round(last[-1][0] if last else finish, 1)
        bay = round(10.5 - 2.5 * d, 2)  # 10.5 m down to 8 m for a bus of up to 6.6 m
    stars = [z for z in L.along(30, 30 - 6 * d, 200) if z < finish - 10 and all(abs(z - s) > 12 for s in stops)]
    cash = [z for z in L.along(45, 45, 200) if z < finish - 10 and all(abs(z - s) > 12 for s in stops)]
    cash = [c + 8 if any(abs(c - s) < 6 for s in stars) else c for c in cash]
    nitro = [z for z in L.along(150, 200, 10) if z < finish - 20 and all(abs(z - s) > 12 for s in stops)]
    return {"level": n, "kind": kind, "profile": profile, "stars": stars, "cash": cash, "nitro": nitro,
            "finish": finish, "stops": stops, "bay": bay, "end": end}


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


def bus_stop(k, z, y):
    """Stop k: its bay with the stop's paint, and beside it the shelter, the sign and the waiting
    passengers (a stop shrinks away once the bus stands in it, so they must not be its children)."""
    oid = "stop%d" % (k + 1)
    stop = bay("BusStop%d" % (k + 1), oid, z, y, 12.0, "ParkComplete")
    colours = ["red", "orange", "purple", "teal", "pink"]
    people = [person_mesh(j, colours[j % len(colours)], "%s_p%d" % (oid, j)) for j in range(5)]
    stop["components"].append({"type": "BusParkMission",
                               "list": [{"$ref": "%s_p%d" % (oid, j), "component": "DancePeople"} for j in range(5)]})
    return [stop, L.obj("BusStop%dShelter" % (k + 1), L.shape(stop_mesh().write("BusStop")), people, pos=(0, y, z))]


plan_now = [None]


def course(p):
    plan_now[0] = p
    n = p["level"]
    prof = L.smooth(p["profile"])
    h = L.ROAD_HALF
    pieces = []
    ground = L.ground_mesh(prof).write("Level%d_Ground" % n)
    solid = L.collider_mesh(prof).write("Level%d_Road" % n)
    decor = L.decor_mesh(n, p).write("Level%d_Decor" % n)
    pieces.append(L.obj("Ground", L.shape(ground) + [{"type": "MeshCollider", "sharedMesh": solid}]))
    pieces.append(L.obj("Scenery", L.shape(decor)))
    start, end = prof[0][0] + 20, prof[-1][0] - 6
    wall = {"$res": "Meshes/Wall"}
    for name, zz in (("StartWall", start), ("EndWall", end)):
        pieces.append(L.obj(name, L.shape(wall) + [{"type": "BoxCollider", "size": [2 * h + 2, 18, 2], "center": [0, 5, 0]}],
                            pos=(0, L.height_at(prof, zz), zz)))
    # The area: out beyond the walls, a death zone under the whole course.
    pieces.append(trigger_box("OutSideBack", (2 * h + 6, 40, 4), (0, 10, start - 4), [{"type": "OutSideTriger"}]))
    pieces.append(trigger_box("OutSideAhead", (2 * h + 6, 40, 4), (0, 10, end + 4), [{"type": "OutSideTriger"}]))
    mid = (prof[0][0] + prof[-1][0]) / 2
    pieces.append(trigger_box("DeadZone", (2 * h + 20, 4, prof[-1][0] - prof[0][0] + 40), (0, L.GROUND_BOTTOM - 6, mid),
                              [{"type": "DeadZone"}]))
    # Safe points every 90 m for the continue.
    safe = []
    zz = 40.0
    while zz < p["finish"] - 20:
        safe.append(trigger_box("safePoint", (2 * h, 6, 1.0), (0, L.height_at(prof, zz) + 2.0, zz), [{"type": "safePoint"}]))
        zz += 90
    pieces.append(L.obj("SafePoints", children=safe))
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
            pos=(0, L.height_at(prof, z) + 1.6, z)))
    pieces.append(L.obj("Pickups", children=items))
    # Bus stops: a bay with waiting passengers on the near kerb.
    for k, z in enumerate(p["stops"]):
        pieces += bus_stop(k, z, L.height_at(prof, z))
    fz = p["finish"]
    fy = L.height_at(prof, fz)
    if p["kind"] == "park":
        pieces.append(bay("ParkFinish", "park", fz, fy, p["bay"], "MissionComplete"))
    else:
        pieces.append(L.obj("Finish", L.shape({"$res": "Meshes/Finish"}) + [
            {"type": "BoxCollider", "isTrigger": True, "size": [2 * h, 8, 1.0], "center": [0, 4, 0]},
            {"type": "EndTriger"},
            marker("StarBig", "#ffc21a", 20, p)], pos=(0, fy, fz), tag="MissionPoint"))
    pieces.append(L.obj("CarStartPoint", pos=(0, 1.5, 0)))
    pieces.append(minimap(p))
    return L.obj("Level%d" % n, children=pieces)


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


def outputs():
    capture = L.write_json
    missions = []
    for n in range(FIRST, LAST + 1):
        p = plan(n)
        # The first stunt course is laid by hand (scripts/make_stunt_course.py) around its stunt area.
        if n != STUNT_COURSE:
            capture("Level/Level%d.json" % n, course(p))
        missions.append({"level": n, "kind": p["kind"], "finish": p["finish"], "stops": p["stops"], "bay": p["bay"]})
    capture("ParkInfo.json", park_info())
    capture("Level/Missions.json", {"levels": missions})


def main():
    if "--check" not in sys.argv:
        outputs()
        P.passenger_graph()  # under data/anim/, which scripts/make-data --check compares
        return 0
    # Write into a scratch folder and compare with the committed files.
    import filecmp
    import tempfile
    real = L.RES
    with tempfile.TemporaryDirectory() as tmp:
        L.RES = tmp
        outputs()
        make_map_looks.dress_courses()  # as the data pipeline leaves them
        stale = []
        for folder, _, names in os.walk(tmp):
            for name in names:
                rel = os.path.relpath(os.path.join(folder, name), tmp)
                mine = os.path.join(real, rel)
                if not os.path.exists(mine) or not filecmp.cmp(os.path.join(folder, name), mine, shallow=False):
                    stale.append(rel)
        L.RES = real
    for rel in sorted(stale):
        print("out of date: " + rel)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
