"""The mission markers of the courses, in the toy look of scripts/make_level_data.py: the parking
bay's painted outline and its "P" board, the bus stop with its shelter and "BUS STOP" sign, and
the waiting passengers, jointed figures whose clips and state graph go to data/anim/Passenger/.

Used by apps/tools/make_missions.py; the camera looks at the courses from +x, so every sign reads
on its +x face, left to right along +z."""
import os

import make_freedrive_scene as F
import make_level_data as L

# Blocky capitals, 3 wide and 5 high, top row first.
GLYPHS = {
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "S": ["###", "#..", "###", "..#", "###"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "P": ["###", "#.#", "###", "#..", "#.."],
}


def lettering(m, lines, x, centre_y, centre_z, px, colour):
    """Raised capitals on a board whose face is the plane x, each line centred; each row of a
    letter is laid as runs of pixels."""
    gap = 1  # pixels between letters and between lines
    height = len(lines) * 5 + (len(lines) - 1) * gap
    for row_of_lines, line in enumerate(lines):
        width = len(line) * 3 + (len(line) - 1) * gap
        top = centre_y + height * px / 2 - row_of_lines * (5 + gap) * px
        for k, ch in enumerate(line):
            left = centre_z - width * px / 2 + k * (3 + gap) * px
            for r, bits in enumerate(GLYPHS[ch]):
                c = 0
                while c < 3:
                    if bits[c] != "#":
                        c += 1
                        continue
                    run = 1
                    while c + run < 3 and bits[c + run] == "#":
                        run += 1
                    m.box((x + 0.015, top - (r + 0.5) * px, left + (c + run / 2.0) * px), (0.03, px, run * px), colour,
                          only=("+x", "+y", "-y", "+z", "-z"))
                    c += run


def board(m, x, centre_y, centre_z, h, w, face, rim):
    """A sign board on the plane x (its face toward +x) with a rim in `rim`."""
    m.box((x - 0.06, centre_y, centre_z), (0.1, h + 0.16, w + 0.16), rim)
    m.box((x - 0.005, centre_y, centre_z), (0.02, h, w), face, only=("+x",))


def outline(m, length, h, colour, fill=None):
    """Painted lines round a bay on the road top: both ends and both road edges."""
    y = 0.035
    for zz in (-length / 2 + 0.15, length / 2 - 0.15):
        m.box((0, y, zz), (2 * h - 0.2, 0.03, 0.3), colour, only=("+y",))
    for xx in (h - 0.35, -h + 0.35):
        m.box((xx, y, 0), (0.3, 0.03, length), colour, only=("+y",))
    if fill:
        m.box((0, 0.025, 0), (2 * h - 1.0, 0.02, length - 0.6), fill, only=("+y",))


def bay_mesh(length):
    """A parking bay: a white frame with a blue floor painted on the road, and a blue "P" board
    on a post behind the road."""
    m = L.Mesh()
    h = L.ROAD_HALF
    outline(m, length, h, "white", L.col("blue", 0.85))
    post_x, post_z = -h - 0.6, -length / 2 + 0.8
    m.box((post_x, 2.4, post_z), (0.16, 4.8, 0.16), "navy")
    board(m, post_x + 0.12, 4.6, post_z, 1.3, 1.3, "blue", "white")
    lettering(m, ["P"], post_x + 0.12, 4.6, post_z, 0.2, "white")
    return m


def stop_box_mesh(length):
    """The yellow box painted on the road where the bus stands at a stop."""
    m = L.Mesh()
    outline(m, length, L.ROAD_HALF, "yellow")
    return m


def stop_mesh():
    """A bus stop's furniture: a shelter behind the road and a tall yellow "BUS STOP" sign that
    reads over a parked bus."""
    m = L.Mesh()
    h = L.ROAD_HALF
    # the shelter: back wall of glass, posts, a teal roof
    sx = -h - 1.6
    m.box((sx, 2.35, 0), (1.8, 0.12, 4.4), "teal")
    m.box((sx - 0.8, 1.2, 0), (0.08, 2.2, 4.2), L.col("glass", 1.0))
    for zz in (-2.1, 2.1):
        m.box((sx + 0.8, 1.15, zz), (0.12, 2.3, 0.12), "navy")
        m.box((sx - 0.8, 1.15, zz), (0.12, 2.3, 0.12), "navy")
    m.box((sx, 0.45, 0), (0.9, 0.1, 3.0), "orange")  # the bench
    # the sign on its post at the stop's front end
    post_x, post_z = -h - 0.5, 3.2
    m.box((post_x, 2.6, post_z), (0.16, 5.2, 0.16), "navy")
    board(m, post_x + 0.12, 4.6, post_z, 1.8, 2.4, "yellow", "navy")
    lettering(m, ["BUS", "STOP"], post_x + 0.12, 4.6, post_z, 0.15, "navy")
    return m


# ---- passengers ----
ANIM = os.path.join(L.ROOT, "anim", "Passenger")
GRAPH = "Passenger/Passenger"
SKIN = (1.0, 0.80, 0.62)


def write_anim(name, doc, kind):
    F.write_anim(name, doc, kind, ANIM)


def write_course_anim(name, doc, kind):
    F.write_anim(name, doc, kind, os.path.join(L.ROOT, "anim", "Course"))


def cycle(length, poses):
    """Rotation keys [t, x, y, z] spread evenly over a looping clip, the first pose again at the end."""
    n = len(poses)
    return [[round(length * i / n, 3)] + list(poses[i % n]) for i in range(n + 1)]


def passenger_graph():
    """The three states the bus stop plays: standing about, walking to the bus, and climbing its
    steps (knees up, leaning in). Joints turn about x: negative swings a limb forward."""
    clips = {
        "stand": (2.6, {"ArmR": cycle(2.6, [(0, 0, 4), (4, 0, 7)]), "ArmL": cycle(2.6, [(0, 0, -4), (-3, 0, -7)]),
                        "Head": cycle(2.6, [(0, 0, 0), (0, 12, 0), (0, 0, 0), (3, -10, 0)])}),
        "IdleWalk": (0.8, {"LegR": cycle(0.8, [(-28, 0, 0), (28, 0, 0)]), "LegL": cycle(0.8, [(28, 0, 0), (-28, 0, 0)]),
                           "ArmR": cycle(0.8, [(24, 0, 5), (-24, 0, 5)]), "ArmL": cycle(0.8, [(-24, 0, -5), (24, 0, -5)])}),
        "UphillWalk": (0.9, {"LegR": cycle(0.9, [(-55, 0, 0), (10, 0, 0)]), "LegL": cycle(0.9, [(10, 0, 0), (-55, 0, 0)]),
                             "ArmR": cycle(0.9, [(20, 0, 6), (-35, 0, 6)]), "ArmL": cycle(0.9, [(-35, 0, -6), (20, 0, -6)]),
                             "Head": cycle(0.9, [(12, 0, 0), (16, 0, 0)])}),
    }
    states = []
    for name, (length, bones) in clips.items():
        write_anim(name, {"name": name, "length": length, "loop": True,
                          "bones": {b: {"rotation": r} for b, r in bones.items()}}, "clip")
        states.append({"name": name, "clip": "Passenger/" + name})
    write_anim("Passenger", {"name": "Passenger", "parameters": [], "defaultState": "stand", "states": states,
                             "transitions": []}, "controller")


def part(name, centre, size, colour, extra=None):
    m = L.Mesh()
    m.box(centre, size, colour)
    for c, s, k in extra or []:
        m.box(c, s, k)
    return m.write(name)


def passenger(index, shirt, oid):
    """Waiting passenger `index` on the near kerb of a stop, facing the road: the torso on the
    object, head, arms and legs jointed (neck, shoulders, hips) for the clips."""
    torso = L.shape(part("PassengerTorso_" + shirt, (0, 1.2, 0), (0.56, 0.66, 0.34), shirt))
    arm = part("PassengerArm_" + shirt, (0, -0.3, 0), (0.15, 0.6, 0.17), shirt, [((0, -0.64, 0), (0.13, 0.1, 0.13), SKIN)])
    leg = part("PassengerLeg", (0, -0.44, 0), (0.2, 0.88, 0.24), "navy", [((0, -0.86, 0.05), (0.22, 0.1, 0.34), "black")])
    head = part("PassengerHead", (0, 0.19, 0), (0.33, 0.33, 0.33), SKIN,
                [((0, 0.38, -0.02), (0.36, 0.08, 0.37), "trunk")] +
                [((sx, 0.22, 0.17), (0.05, 0.06, 0.02), "black") for sx in (0.08, -0.08)])
    limbs = [L.obj("Head", L.shape(head), pos=(0, 1.53, 0)),
             L.obj("ArmR", L.shape(arm), pos=(0.36, 1.49, 0)), L.obj("ArmL", L.shape(arm), pos=(-0.36, 1.49, 0)),
             L.obj("LegR", L.shape(leg), pos=(0.12, 0.88, 0)), L.obj("LegL", L.shape(leg), pos=(-0.12, 0.88, 0))]
    comps = torso + [{"type": "Animator", "controller": GRAPH, "defaultState": "stand"}, {"type": "DancePeople"}]
    # a loose queue along the kerb stripe
    pos = (L.ROAD_HALF - 0.3 - 0.15 * (index % 2), 0, -3 + 1.3 * index)
    return L.obj("Passenger%d" % (index + 1), comps, limbs, pos=pos, rot=(0, -90, 0), oid=oid)
