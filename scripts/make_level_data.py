#!/usr/bin/env python3
"""Writes the level scene's data: the "ingame" scene with its HUD and panels, the side-view
backgrounds View/1..4, the buses Bus/car1..8, their flat-shaded meshes (vertex colours in one toy
palette), the HUD's pictures and the road and scenery helpers the courses are built with (the
courses themselves come from the course plan in apps/tools/make_missions.py). The courses' houses,
trees and lamps are shared pieces, kept once in Meshes/DecorPieces.bin and placed by each course's
scenery file; the road's strips have no points inside its level runs.

Run it after changing a bus; the files it writes are committed. It rewrites the buses
and the level scene, so run after it, in this order: scripts/make_rider.py (the riders),
scripts/make_sky_effects.py (the cloud puffs and birds of the views), scripts/make_stunt_panel.py
and scripts/make_dressing.py (both add to the scene it rewrites)."""
import json
import math
import os
import struct
import zlib

import glb
import make_dressing

ROOT = os.path.join(os.path.dirname(__file__), "..", "data")
RES = os.path.join(ROOT, "Resources")

# ---- palette: bright, clean, flat ----
PAL = {
    "grass": (0.46, 0.80, 0.33), "grassDark": (0.33, 0.64, 0.25), "dirt": (0.72, 0.50, 0.30),
    "dirtDark": (0.55, 0.36, 0.22), "rock": (0.58, 0.56, 0.60), "asphalt": (0.30, 0.31, 0.36),
    "kerb": (0.95, 0.95, 0.92), "kerbRed": (0.90, 0.25, 0.22), "white": (1, 1, 1),
    "black": (0.12, 0.12, 0.14), "tyre": (0.16, 0.16, 0.18), "hub": (0.85, 0.86, 0.88),
    "glass": (0.55, 0.80, 0.95), "yellow": (1.0, 0.82, 0.15), "gold": (1.0, 0.72, 0.10),
    "cash": (0.30, 0.78, 0.40), "cashLight": (0.70, 0.95, 0.70), "nitro": (0.20, 0.55, 1.0),
    "trunk": (0.50, 0.33, 0.20), "leaf": (0.30, 0.70, 0.30), "leafLight": (0.45, 0.82, 0.35),
    "red": (0.92, 0.26, 0.24), "orange": (1.0, 0.55, 0.15), "blue": (0.22, 0.48, 0.92),
    "purple": (0.62, 0.35, 0.85), "pink": (1.0, 0.45, 0.70), "teal": (0.15, 0.70, 0.70),
    "lime": (0.65, 0.88, 0.20), "navy": (0.15, 0.22, 0.45), "lamp": (1.0, 0.95, 0.70),
}


def col(c, k=1.0):
    c = PAL[c] if isinstance(c, str) else c
    return [round(min(1, c[0] * k), 3), round(min(1, c[1] * k), 3), round(min(1, c[2] * k), 3), 1]


# ---- meshes: every triangle has its own vertices, so faces shade flat ----
def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    l = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2) or 1
    return (a[0] / l, a[1] / l, a[2] / l)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Mesh:
    def __init__(self):
        self.v, self.n, self.c, self.t = [], [], [], []

    def tri(self, a, b, c, colour, out=None):
        """A triangle; with `out` it is turned to face that way. Front faces wind clockwise."""
        nrm = norm(cross(sub(b, a), sub(c, a)))
        if out is not None and dot(nrm, out) < 0:
            b, c = c, b
            nrm = (-nrm[0], -nrm[1], -nrm[2])
        base = len(self.v)
        for p in (a, b, c):
            self.v.append([round(p[0], 2), round(p[1], 2), round(p[2], 2)])
            self.n.append([round(nrm[0], 3), round(nrm[1], 3), round(nrm[2], 3)])
            self.c.append((col(colour) if not isinstance(colour, list) else colour)[:3])
        self.t += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, colour, out=None):
        self.tri(a, b, c, colour, out)
        self.tri(a, c, d, colour, out)

    def box(self, centre, size, colour, faces=None, only=None):
        """An axis-aligned box; `faces` overrides the colour per side: +x -x +y -y +z -z; `only`
        keeps just the listed sides (what the camera can see)."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        faces = faces or {}
        for axis, sign, key in ((0, 1, "+x"), (0, -1, "-x"), (1, 1, "+y"), (1, -1, "-y"), (2, 1, "+z"), (2, -1, "-z")):
            if only and key not in only:
                continue
            out = [0, 0, 0]
            out[axis] = sign
            u, w = [a for a in range(3) if a != axis]
            pts = []
            for du, dw in ((-1, -1), (-1, 1), (1, 1), (1, -1)):
                p = [cx, cy, cz]
                p[axis] += sign * (hx, hy, hz)[axis]
                p[u] += du * (hx, hy, hz)[u]
                p[w] += dw * (hx, hy, hz)[w]
                pts.append(tuple(p))
            self.quad(*pts, faces.get(key, colour), out=tuple(out))

    def prism_x(self, outline, x0, x1, colour, side=None):
        """A shape drawn in the (z, y) plane and extruded along x from x0 to x1 (a convex outline)."""
        side = side or colour
        cz = sum(p[0] for p in outline) / len(outline)
        cy = sum(p[1] for p in outline) / len(outline)
        for x, sgn in ((x1, 1), (x0, -1)):
            for i in range(len(outline)):
                a, b = outline[i], outline[(i + 1) % len(outline)]
                self.tri((x, cy, cz), (x, a[1], a[0]), (x, b[1], b[0]), colour, out=(sgn, 0, 0))
        for i in range(len(outline)):
            a, b = outline[i], outline[(i + 1) % len(outline)]
            mid = ((a[0] + b[0]) / 2 - cz, (a[1] + b[1]) / 2 - cy)
            self.quad((x0, a[1], a[0]), (x1, a[1], a[0]), (x1, b[1], b[0]), (x0, b[1], b[0]), side,
                      out=(0, mid[1], mid[0]))

    def cylinder_x(self, centre, radius, x0, x1, colour, sides=16, side=None):
        pts = [(centre[1] + radius * math.cos(2 * math.pi * i / sides), centre[0] + radius * math.sin(2 * math.pi * i / sides))
               for i in range(sides)]
        self.prism_x([(p[0], p[1]) for p in pts], x0, x1, colour, side)

    def cone_y(self, base_centre, radius, height, colour, sides=8):
        bx, by, bz = base_centre
        top = (bx, by + height, bz)
        for i in range(sides):
            a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
            p0 = (bx + radius * math.cos(a0), by, bz + radius * math.sin(a0))
            p1 = (bx + radius * math.cos(a1), by, bz + radius * math.sin(a1))
            mid = (math.cos((a0 + a1) / 2), 0.5, math.sin((a0 + a1) / 2))
            self.tri(p0, top, p1, colour, out=mid)
            self.tri(p0, p1, (bx, by, bz), colour, out=(0, -1, 0))

    def merge(self, other, offset=(0, 0, 0)):
        base = len(self.v)
        self.v += [[round(p[0] + offset[0], 3), round(p[1] + offset[1], 3), round(p[2] + offset[2], 3)] for p in other.v]
        self.n += other.n
        self.c += other.c
        self.t += [i + base for i in other.t]

    def write(self, name):
        path = os.path.join(RES, "Meshes", name + ".glb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        glb.write(path, name, self.v, self.n, self.c, submeshes=[self.t])
        return {"$res": "Meshes/" + name}


# ---- pictures for the HUD, drawn by distance functions and anti-aliased at the edge ----
def png(path, w, h, pixel):
    raw = b""
    for y in range(h):
        raw += b"\x00"
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, h - y - 0.5)
            raw += bytes((int(r * 255), int(g * 255), int(b * 255), int(max(0, min(1, a)) * 255)))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def pictures():
    ui = os.path.join(RES, "UI", "Level")
    S = 128

    def circle(x, y):
        return math.hypot(x - S / 2, y - S / 2) - (S / 2 - 2)

    def rrect(x, y, hw, hh, r, cx=S / 2, cy=S / 2):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r

    def tri(x, y, pts):
        d = -1e9
        for i in range(3):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 3]
            nx, ny = by - ay, ax - bx
            l = math.hypot(nx, ny)
            d = max(d, ((x - ax) * nx + (y - ay) * ny) / l)
        return d

    png(os.path.join(ui, "Round.png"), S, S, lambda x, y: (1, 1, 1, cover(circle(x, y))))
    png(os.path.join(ui, "Rounded.png"), S, S, lambda x, y: (1, 1, 1, cover(rrect(x, y, 62, 62, 22))))
    with open(os.path.join(ui, "Rounded.sprite.json"), "w") as f:
        f.write('{"border": [32, 32, 32, 32]}\n')
    png(os.path.join(ui, "Ring.png"), S, S, lambda x, y: (1, 1, 1, cover(abs(circle(x, y) + 8) - 8)))

    def arrow(flip):
        def f(x, y):
            if flip:
                x = S - x
            d = min(tri(x, y, [(40, 24), (100, 64), (40, 104)]), rrect(x, y, 14, 14, 3, 30, 64) + 100)
            return (1, 1, 1, cover(d))
        return f

    png(os.path.join(ui, "ArrowRight.png"), S, S, arrow(False))
    png(os.path.join(ui, "ArrowLeft.png"), S, S, arrow(True))

    def pause(x, y):
        d = min(rrect(x, y, 12, 40, 5, 44, 64), rrect(x, y, 12, 40, 5, 84, 64))
        return (1, 1, 1, cover(d))

    png(os.path.join(ui, "Pause.png"), S, S, pause)

    def pedal(x, y):
        d = rrect(x, y, 34, 56, 14)
        ribs = min(abs((y - 64) % 22 - 11) - 3, 0)
        inside = cover(d)
        shade = 0.8 if abs(x - 64) < 24 and ribs < 0 and abs(y - 64) < 44 else 1.0
        return (shade, shade, shade, inside)

    png(os.path.join(ui, "Pedal.png"), S, S, pedal)

    def coin(x, y):
        r = math.hypot(x - S / 2, y - S / 2)
        a = cover(r - 60)
        if r < 44:
            c = (1.0, 0.86, 0.25)
        elif r < 50:
            c = (0.90, 0.62, 0.05)
        else:
            c = (1.0, 0.75, 0.10)
        # a "$" made of two arcs and a bar
        if r < 40 and (abs(x - 64) < 4 and abs(y - 64) < 30 or abs(math.hypot(x - 64, y - 76) - 12) < 4 and x < 76 or
                       abs(math.hypot(x - 64, y - 52) - 12) < 4 and x > 52):
            c = (0.85, 0.55, 0.02)
        return (c[0], c[1], c[2], a)

    png(os.path.join(ui, "Coin.png"), S, S, coin)

    def cup(x, y):
        d = min(rrect(x, y, 34, 26, 14, 64, 78), rrect(x, y, 8, 16, 2, 64, 44), rrect(x, y, 28, 7, 3, 64, 24))
        handles = abs(math.hypot(x - 30, y - 82) - 14) - 5
        handles = min(handles, abs(math.hypot(x - 98, y - 82) - 14) - 5)
        return (1, 1, 1, cover(min(d, handles)))

    png(os.path.join(ui, "Cup.png"), S, S, cup)

    star_pts = []
    for k in range(10):
        r = 60 if k % 2 == 0 else 25
        ang = math.pi / 2 + k * math.pi / 5
        star_pts.append((64 + r * math.cos(ang), 64 + r * math.sin(ang)))

    def star(x, y):
        # signed distance to the star polygon: edge distance, negative inside (even-odd test)
        inside = False
        d = 1e9
        for i in range(10):
            (ax, ay), (bx, by) = star_pts[i], star_pts[(i + 1) % 10]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(x - ax - t * ex, y - ay - t * ey))
        return (1, 1, 1, cover(-d if inside else d))

    png(os.path.join(ui, "StarBig.png"), S, S, star)

    def wheel(x, y):
        r = math.hypot(x - 64, y - 64)
        ring = abs(r - 50) - 9
        spokes = min(abs((x - 64) * math.cos(a) + (y - 64) * math.sin(a)) - 5 for a in (0, math.pi / 3, 2 * math.pi / 3))
        d = min(ring, max(spokes, r - 48), r - 14)
        return (1, 1, 1, cover(d))

    png(os.path.join(ui, "Wheel.png"), S, S, wheel)

    def tilt(x, y):
        cx, cy = x - 64, y - 64
        a = math.radians(-18)
        rx, ry = cx * math.cos(a) - cy * math.sin(a), cx * math.sin(a) + cy * math.cos(a)
        d = rrect(rx + 64, ry + 64, 24, 46, 8)
        return (1, 1, 1, cover(abs(d + 4) - 4))

    png(os.path.join(ui, "Tilt.png"), S, S, tilt)

    def grad(x, y):
        t = y / 64.0
        return (1, 1, 1, 0.15 + 0.55 * t)

    png(os.path.join(ui, "Shade.png"), 8, 64, grad)


# ---- courses ----
def road(*moves):
    """Corner points of a road from moves: a number is a flat run, (length, rise) a slope.
    Slopes are eased in and out later; keep length >= 12 x rise so a bus at full speed keeps
    its wheels on the road over the crests."""
    z, y = -40.0, 0.0
    pts = [(z, y)]
    for m in moves:
        if isinstance(m, tuple):
            z, y = z + m[0], y + m[1]
        else:
            z += m
        pts.append((round(z, 2), round(y, 2)))
    return pts


def along(start, step, count):
    return [start + step * i for i in range(count)]


ROAD_HALF = 3.0
GROUND_BOTTOM = -14.0


def smooth(profile, step=2.0):
    """The road through the course's corner points, eased in and out of every slope."""
    out = [profile[0]]
    for (z0, y0), (z1, y1) in zip(profile, profile[1:]):
        n = max(1, int(round((z1 - z0) / step)))
        for k in range(1, n + 1):
            t = k / n
            out.append((z0 + (z1 - z0) * t, y0 + (y1 - y0) * (1 - math.cos(math.pi * t)) / 2))
    return out


def height_at(profile, z):
    for (z0, y0), (z1, y1) in zip(profile, profile[1:]):
        if z0 <= z <= z1:
            return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
    return profile[-1][1]


def _flat_inside(profile):
    """For each point, whether it lies inside a level run (its neighbours at its height): such
    points add nothing to a strip along the road."""
    out = [False] * len(profile)
    for k in range(1, len(profile) - 1):
        out[k] = abs(profile[k - 1][1] - profile[k][1]) < 1e-9 and abs(profile[k + 1][1] - profile[k][1]) < 1e-9
    return out


def _strip(m, profile, edges, colour, normal=None):
    """A band along the road between two edges, each a function (z, y) -> (x, y): one vertex per
    corner point (none inside level runs), so neighbouring faces share them. Without `normal` it
    is the mean of the faces at each point, which keeps a slope's shading as its faces had it."""
    keep = [p for p, flat in zip(profile, _flat_inside(profile)) if not flat]
    rows = [[edge(z, y) for edge in edges] for z, y in keep]
    pts = [[(a[0], a[1], z) for a in row] for (z, _), row in zip(keep, rows)]
    faces = []
    for k in range(len(pts) - 1):
        a, b, c = pts[k][0], pts[k + 1][0], pts[k][1]
        faces.append(norm(cross(sub(b, a), sub(c, a))))
    base = len(m.v)
    colour = col(colour)[:3]
    for k, row in enumerate(pts):
        if normal is not None:
            nrm = normal
        else:
            around = [f for f in (faces[k - 1] if k > 0 else None, faces[k] if k < len(faces) else None) if f]
            nrm = norm(tuple(sum(f[a] for f in around) for a in range(3)))
            if dot(nrm, (0, 1, 0)) < 0:
                nrm = (-nrm[0], -nrm[1], -nrm[2])
        for p in row:
            m.v.append([round(p[0], 2), round(p[1], 2), round(p[2], 2)])
            m.n.append([round(nrm[0], 3), round(nrm[1], 3), round(nrm[2], 3)])
            m.c.append(colour)
    up = normal if normal is not None else (0, 1, 0)
    for k in range(len(pts) - 1):
        i0, i1 = base + 2 * k, base + 2 * k + 2
        a, b, c = pts[k][0], pts[k + 1][0], pts[k][1]
        # the winding that shows the front to `up`: clockwise seen from there
        front = dot(cross(sub(b, a), sub(c, a)), up) > 0
        quad = [(i0, i1, i1 + 1), (i0, i1 + 1, i0 + 1)] if front else [(i0, i0 + 1, i1 + 1), (i0, i1 + 1, i1)]
        for t in quad:
            m.t += list(t)


def ground_mesh(profile):
    m = Mesh()
    # road top: asphalt, kerb stripes along the front edge
    _strip(m, profile, (lambda z, y: (-ROAD_HALF, y), lambda z, y: (ROAD_HALF - 0.5, y)), "asphalt")
    # the face toward the camera: a grass band, then earth
    _strip(m, profile, (lambda z, y: (ROAD_HALF, y), lambda z, y: (ROAD_HALF, y - 0.7)), "grass", normal=(1, 0, 0))
    _strip(m, profile, (lambda z, y: (ROAD_HALF, y - 0.7), lambda z, y: (ROAD_HALF, GROUND_BOTTOM)), "dirt",
           normal=(1, 0, 0))
    for (z0, y0), (z1, y1) in zip(profile, profile[1:]):
        steps = max(1, int(round((z1 - z0) / 2.0)))
        if z1 - z0 <= 2.01:
            steps = 1
        for s in range(steps):
            za, zb = z0 + (z1 - z0) * s / steps, z0 + (z1 - z0) * (s + 1) / steps
            ya, yb = height_at(profile, za), height_at(profile, zb)
            m.quad((ROAD_HALF - 0.5, ya, za), (ROAD_HALF - 0.5, yb, zb), (ROAD_HALF, yb, zb), (ROAD_HALF, ya, za),
                   "kerb" if int(round(za / 2)) % 2 == 0 else "kerbRed", out=(0, 1, 0))
            # pebbles in the earth
            k = int(round(za / 2))
            if (k * 7) % 5 == 0 and k % 3 != 1:
                py = min(ya, yb) - 2.2 - (k % 3) * 2.5
                m.quad((ROAD_HALF + 0.01, py, za + 0.4), (ROAD_HALF + 0.01, py + 0.5, za + 0.7),
                       (ROAD_HALF + 0.01, py + 0.3, za + 1.3), (ROAD_HALF + 0.01, py - 0.2, za + 1.0), "dirtDark",
                       out=(1, 0, 0))
    return m


def collider_mesh(profile):
    """What the wheels roll on: the road's top, a little wider than it looks."""
    m = Mesh()
    _strip(m, profile, (lambda z, y: (-ROAD_HALF - 2, y), lambda z, y: (ROAD_HALF + 2, y)), "white", normal=(0, 1, 0))
    m.c = []  # never drawn
    return m


def tree(m, x, y, z, s):
    m.box((x, y + 1.0 * s, z), (0.5 * s, 2.0 * s, 0.5 * s), "trunk")
    m.cone_y((x, y + 1.6 * s, z), 1.6 * s, 2.6 * s, "leaf", 7)
    m.cone_y((x, y + 3.0 * s, z), 1.2 * s, 2.2 * s, "leafLight", 7)


def building(m, x, y, z, w, h, colour):
    m.box((x, y + h / 2, z), (4, h, w), colour, faces={"+y": col(colour, 0.8)}, only=("+x", "+y", "+z", "-z"))
    rows, cols = int(h // 2.4), max(1, int(w // 2.2))
    for r in range(rows):
        for c in range(cols):
            wy = y + 1.6 + r * 2.4
            wz = z - w / 2 + (c + 0.5) * w / cols
            if wy + 1 < y + h:
                m.box((x + 2.02, wy, wz), (0.05, 1.1, 0.9), "glass", only=("+x",))


def lamp(m, x, y, z):
    m.box((x, y + 2.2, z), (0.18, 4.4, 0.18), "navy")
    m.box((x + 0.5, y + 4.4, z), (1.2, 0.18, 0.18), "navy")
    m.box((x + 1.0, y + 4.2, z), (0.4, 0.3, 0.5), "lamp")


DECOR_PALETTE = ["red", "blue", "orange", "teal", "purple", "yellow", "pink", "lime"]
DECOR_PIECES = "DecorPieces.bin"


def _decor_pieces():
    """Every house, tree and lamp the courses' scenery places, each built once at its origin."""
    pieces = glb.Pieces(DECOR_PIECES)
    for k in range(3):
        for j in range(5):
            for colour in DECOR_PALETTE:
                m = Mesh()
                building(m, 0, 0, 0, 7 + k * 2, 8 + j * 2.4, colour)
                pieces.add(_house(k, j, colour), m.v, m.n, m.c, m.t)
    for k in range(3):
        m = Mesh()
        tree(m, 0, 0, 0, 0.9 + k * 0.2)
        pieces.add("Tree%d" % k, m.v, m.n, m.c, m.t)
    m = Mesh()
    lamp(m, 0, 0, 0)
    pieces.add("Lamp", m.v, m.n, m.c, m.t)
    return pieces


def _house(k, j, colour):
    return "House%d%d%s" % (k, j, colour.capitalize())


_PIECES = []


def decor_pieces():
    if not _PIECES:
        _PIECES.append(_decor_pieces())
    return _PIECES[0]


def write_decor_pieces():
    path = os.path.join(RES, "Meshes", DECOR_PIECES)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(decor_pieces().data())


class Decor(Mesh):
    """A course's scenery: its own triangles plus shared pieces placed by translation."""

    def __init__(self):
        super().__init__()
        self.placed = []

    def write(self, name):
        path = os.path.join(RES, "Meshes", name + ".glb")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(glb.encode_placed(name, decor_pieces(), self.placed, self.v, self.n, self.c, [self.t]))
        return {"$res": "Meshes/" + name}


def decor_mesh(level, spec, lamps=None):
    """Scenery behind the road: houses, trees, lamps (their spots added to `lamps`); a touch of
    grass in front."""
    m = Decor()
    prof = smooth(spec["profile"])
    z = -30.0
    i = level * 3
    end = prof[-1][0]
    while z < end:
        y = min(height_at(prof, z - 3), height_at(prof, z + 3)) - 0.6
        kind = (i * 5 + level) % 7
        if kind in (0, 3):
            m.placed.append((_house(i % 3, i * 7 % 5, DECOR_PALETTE[i % len(DECOR_PALETTE)]),
                             (-14 - (i % 3) * 3, y - 4, z)))
            z += 12
        elif kind in (1, 4, 6):
            m.placed.append(("Tree%d" % (i % 3), (-7 - (i % 2) * 2, y, z)))
            z += 6
        else:
            m.placed.append(("Lamp", (-4.2, y + 0.6, z)))
            if lamps is not None:
                lamps.append((-4.2, y + 0.6, z))
            z += 8
        i += 1
    # the backdrop's ground: a green field behind the road, falling away
    _strip(m, prof, (lambda z, y: (-40, min(y, 0) - 4), lambda z, y: (-ROAD_HALF, y - 0.02)), "grassDark")
    return m


def star_mesh():
    m = Mesh()
    pts = []
    for k in range(10):
        r = 0.55 if k % 2 == 0 else 0.24
        a = math.pi / 2 + k * math.pi / 5
        pts.append((r * math.cos(a), r * math.sin(a)))
    for k in range(10):
        a, b = pts[k], pts[(k + 1) % 10]
        m.tri((0.12, 0, 0), (0, a[1], a[0]), (0, b[1], b[0]), "yellow", out=(1, 0, 0))
        m.tri((-0.12, 0, 0), (0, a[1], a[0]), (0, b[1], b[0]), col("gold"), out=(-1, 0, 0))
    return m


def cash_mesh():
    m = Mesh()
    m.box((0, 0, 0), (0.12, 0.6, 1.0), "cash")
    m.box((0.07, 0, 0), (0.02, 0.34, 0.34), "cashLight")
    m.box((-0.07, 0, 0), (0.02, 0.34, 0.34), "cashLight")
    return m


def nitro_mesh():
    m = Mesh()
    m.cylinder_x((0, 0), 0.3, -0.3, 0.3, "nitro", 10)
    m2 = Mesh()
    m2.box((0, 0, 0), (0.62, 0.9, 0.36), "nitro", faces={"+x": col("white"), "-x": col("white")})
    m2.box((0, 0.55, 0), (0.2, 0.2, 0.2), "black")
    return m2


def finish_mesh():
    m = Mesh()
    for side in (-ROAD_HALF - 0.2, ROAD_HALF + 0.4):
        m.box((side, 3.2, 0), (0.3, 6.4, 0.3), "white")
    cells = 10
    for cx in range(cells):
        for cy in range(2):
            x0 = -ROAD_HALF - 0.2 + cx * (2 * ROAD_HALF + 0.6) / cells
            c = "black" if (cx + cy) % 2 == 0 else "white"
            m.box((x0 + 0.33, 5.6 + cy * 0.6, 0), ((2 * ROAD_HALF + 0.6) / cells, 0.6, 0.12), c)
    # chequered line across the road
    for cz in range(2):
        for cx in range(8):
            c = "black" if (cx + cz) % 2 == 0 else "white"
            m.box((-ROAD_HALF + (cx + 0.5) * 2 * ROAD_HALF / 8, 0.02, -0.25 + cz * 0.5), (2 * ROAD_HALF / 8, 0.02, 0.5), c)
    return m


def wall_mesh(h):
    m = Mesh()
    m.box((0, h / 2 - 2, 0), (2 * ROAD_HALF + 2, h + 4, 2.0), "rock", faces={"+y": col("grass")})
    for k in range(4):
        m.box((ROAD_HALF + 1.02, 0.8 + k * 1.6, 0.0), (0.05, 0.5, 1.6), col("rock", 0.8))
    return m


# ---- objects ----
def obj(name, comps=None, children=None, pos=None, rot=None, scale=None, tag=None, layer=None, active=True, oid=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = {}
    if pos:
        t["localPosition"] = list(pos)
    if rot:
        t["localEulerAngles"] = list(rot)
    if scale:
        t["localScale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def shape(mesh, material="Materials/Toy"):
    return [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [{"$res": material}]}]


def write_json(path, doc):
    path = os.path.join(RES if not path.startswith("Scenes/") else ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.startswith(os.path.join(RES, "Level", "Level")):
        # Forty courses of thousands of pieces: written without indents, which would more than
        # double them (python3 -m json.tool prints one readably).
        with open(path, "w") as f:
            f.write(json.dumps(doc, separators=(",", ":")) + "\n")
        return
    text = json.dumps(doc, indent=2)
    # short number lists on one line
    import re
    text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda mo: "[" + ", ".join(s.strip() for s in mo.group(1).split(",")) + "]",
                  text)
    with open(path, "w") as f:
        f.write(text + "\n")


def materials():
    write_json("Materials/Toy.mat.json", {"shader": "Standard", "color": [1, 1, 1, 1]})
    write_json("Materials/ToyUnlit.mat.json", {"shader": "Unlit/Color", "color": [1, 1, 1, 1]})


# ---- backgrounds: sky, far range (layer 0, wrapped), a middle row of hills ----
VIEWS = {
    1: {"name": "City", "skyTop": (0.33, 0.62, 0.95), "skyLow": (0.78, 0.90, 1.0), "far": (0.55, 0.66, 0.86),
        "mid": (0.52, 0.76, 0.52), "sun": (1.0, 0.95, 0.75), "skyline": True},
    2: {"name": "Desert", "skyTop": (0.98, 0.62, 0.38), "skyLow": (1.0, 0.88, 0.62), "far": (0.85, 0.52, 0.38),
        "mid": (0.93, 0.72, 0.45), "sun": (1.0, 0.97, 0.80), "skyline": False},
    3: {"name": "Snow", "skyTop": (0.55, 0.70, 0.90), "skyLow": (0.90, 0.94, 1.0), "far": (0.92, 0.95, 1.0),
        "mid": (0.75, 0.82, 0.92), "sun": (1.0, 1.0, 0.95), "skyline": False},
    4: {"name": "Forest", "skyTop": (0.40, 0.72, 0.85), "skyLow": (0.85, 0.95, 0.85), "far": (0.38, 0.60, 0.48),
        "mid": (0.30, 0.55, 0.32), "sun": (1.0, 0.96, 0.80), "skyline": False},
}
PERIOD = 160.0


def sky_mesh(v):
    m = Mesh()
    # Only above the far range: below it the range, the town and the road cover the view.
    w, h0, h1 = 320, -30, 110
    # a vertical gradient in bands
    bands = 6
    for b in range(bands):
        t0, t1 = b / bands, (b + 1) / bands
        y0, y1 = h0 + (h1 - h0) * t0, h0 + (h1 - h0) * t1
        c0 = [v["skyLow"][k] + (v["skyTop"][k] - v["skyLow"][k]) * t0 for k in range(3)]
        c1 = [v["skyLow"][k] + (v["skyTop"][k] - v["skyLow"][k]) * t1 for k in range(3)]
        base = len(m.v)
        for p, c in (((-w, y0, 0), c0), ((-w, y1, 0), c1), ((w, y1, 0), c1), ((w, y0, 0), c0)):
            m.v.append(list(p))
            m.n.append([0, 0, -1])
            m.c.append([round(c[0], 3), round(c[1], 3), round(c[2], 3), 1])
        m.t += [base, base + 1, base + 2, base, base + 2, base + 3]
    # the sun
    sun = Mesh()
    for k in range(20):
        a0, a1 = 2 * math.pi * k / 20, 2 * math.pi * (k + 1) / 20
        sun.tri((0, 0, -0.5), (14 * math.cos(a0), 14 * math.sin(a0), -0.5), (14 * math.cos(a1), 14 * math.sin(a1), -0.5),
                list(v["sun"]) + [1], out=(0, 0, -1))
    m.merge(sun, (90, 70, 0))
    return m


def ridge_mesh(colour, heights, period, base, reps, snow=False, skyline=False):
    """A tiling silhouette in the view's (x, y) plane, facing the camera (-z)."""
    m = Mesh()
    n = len(heights)
    for r in range(-reps, reps + 1):
        for k in range(n):
            x0 = r * period + k * period / n
            x1 = x0 + period / n
            h0, h1 = heights[k], heights[(k + 1) % n]
            if skyline:
                m.quad((x0, base, 0), (x0, base + h0, 0), (x1 - 1.5, base + h0, 0), (x1 - 1.5, base, 0), colour, out=(0, 0, -1))
                m.quad((x1 - 1.5, base, 0), (x1 - 1.5, base + h0 * 0.5, 0), (x1, base + h0 * 0.5, 0), (x1, base, 0),
                       colour, out=(0, 0, -1))
                continue
            m.quad((x0, base, 0), (x0, base + h0, 0), (x1, base + h1, 0), (x1, base, 0), colour, out=(0, 0, -1))
            if snow and max(h0, h1) > 0.75 * max(heights):
                top = max(h0, h1)
                xs = x0 if h0 > h1 else x1
                m.tri((xs, base + top, -0.1), (xs + (x1 - x0) * 0.35 * (1 if h0 > h1 else -1), base + top * 0.85, -0.1),
                      (xs - (x1 - x0) * 0.35 * (1 if h0 > h1 else -1), base + top * 0.85, -0.1), "white", out=(0, 0, -1))
    return m


def cloud_mesh():
    m = Mesh()
    for (cx, cy, s) in ((-120, 48, 1.0), (-40, 60, 0.8), (40, 44, 1.2), (130, 58, 0.9), (210, 50, 1.0), (-210, 56, 0.7)):
        for (dx, dy, r) in ((0, 0, 9), (9, 3, 7), (-9, 2, 6), (16, -1, 5), (-15, -1, 5)):
            for k in range(12):
                a0, a1 = 2 * math.pi * k / 12, 2 * math.pi * (k + 1) / 12
                c = (cx + dx * s, cy + dy * s, 0)
                m.tri(c, (c[0] + r * s * math.cos(a0), c[1] + r * s * 0.7 * math.sin(a0), 0),
                      (c[0] + r * s * math.cos(a1), c[1] + r * s * 0.7 * math.sin(a1), 0), "white", out=(0, 0, -1))
    return m


def views():
    for vid, v in VIEWS.items():
        sky = sky_mesh(v).write("View%d_Sky" % vid)
        import random
        rnd = random.Random(vid)
        far_h = [rnd.uniform(18, 42) for _ in range(10)]
        if v["skyline"]:
            far_h = [rnd.uniform(14, 40) for _ in range(18)]
        far = ridge_mesh(v["far"], far_h, PERIOD, -30, 3, snow=(vid == 3), skyline=v["skyline"]).write("View%d_Far" % vid)
        # The view sits under the camera rig turned so that its x runs along the road and its z
        # away from the camera: layer 0 (the far range) wraps in one period as the camera drives.
        layers = [
            obj("Far", shape(far, "Materials/ToyUnlit"), pos=(0, 0, 150), oid="far"),
            obj("Sky", shape(sky, "Materials/ToyUnlit"), pos=(0, 0, 190)),
        ]
        write_json("View/%d.json" % vid, obj("View%d" % vid, [{
            "type": "StuntAreaBg", "bgViews": [{"$ref": "far"}], "bgViewXPositionLimits": [[-PERIOD / 2, PERIOD / 2]],
            "moveScale": -0.35, "moveYScale": 0.2, "adjustPlayerYOffset": -10, "cloudHeight": 12}],
            layers, rot=(0, -90, 0)))
    clouds = cloud_mesh().write("Clouds")
    write_json("View/CloudRoot.json", obj("CloudRoot", [{"type": "ParticleSystem"}],
                                          [obj("Clouds", shape(clouds, "Materials/ToyUnlit"), pos=(0, 0, 140))],
                                          rot=(0, -90, 0)))


# ---- buses ----
BUSES = {
    1: {"name": "City Bus", "body": "yellow", "trim": "navy", "len": 6.0, "h": 2.1, "wheel": 0.55, "kind": "city"},
    2: {"name": "School Bus", "body": "orange", "trim": "black", "len": 5.6, "h": 2.0, "wheel": 0.55, "kind": "school"},
    3: {"name": "Coach", "body": "blue", "trim": "white", "len": 6.6, "h": 2.2, "wheel": 0.55, "kind": "coach"},
    4: {"name": "Double Decker", "body": "red", "trim": "white", "len": 6.0, "h": 3.2, "wheel": 0.6, "kind": "double"},
    5: {"name": "Party Bus", "body": "purple", "trim": "pink", "len": 5.8, "h": 2.1, "wheel": 0.55, "kind": "party"},
    6: {"name": "Tour Bus", "body": "teal", "trim": "yellow", "len": 6.4, "h": 2.3, "wheel": 0.55, "kind": "tour"},
    7: {"name": "Monster Bus", "body": "lime", "trim": "black", "len": 5.4, "h": 2.0, "wheel": 0.95, "kind": "monster"},
    8: {"name": "Rocket Bus", "body": "white", "trim": "red", "len": 6.0, "h": 1.9, "wheel": 0.55, "kind": "rocket"},
}
BUS_HALF_W = 1.15


def bus_mesh(b):
    m = Mesh()
    L, H, W = b["len"], b["h"], BUS_HALF_W * 2
    body, trim = b["body"], b["trim"]
    base = 0.35 if b["kind"] != "monster" else 0.7
    nose = 0.5 if b["kind"] in ("school",) else 0.0
    m.box((0, base + H / 2, -nose / 2), (W, H, L - nose), body, faces={"+y": col(body, 0.9)})
    if nose:
        m.box((0, base + H * 0.3, L / 2 - nose / 2), (W * 0.95, H * 0.6, nose), body)
    # stripe and skirt
    m.box((0, base + 0.25, 0), (W + 0.04, 0.3, L + 0.02), trim)
    # windows along the side the camera sees (+x) and the other
    rows = 2 if b["kind"] == "double" else 1
    for r in range(rows):
        wy = base + H * (0.62 if rows == 1 else (0.36 + 0.42 * r))
        n = int((L - 1.6) // 1.1)
        for k in range(n):
            wz = -L / 2 + 0.7 + (k + 0.5) * (L - 1.9) / n
            for sx in (1, -1):
                m.box((sx * (W / 2 + 0.01), wy, wz - nose / 2), (0.04, H * (0.3 if rows == 1 else 0.22), 0.8), "glass")
    # windscreen and rear window
    m.box((0, base + H * 0.62, L / 2 - nose + 0.01), (W * 0.85, H * 0.42, 0.04), "glass")
    m.box((0, base + H * 0.66, -L / 2 - 0.01), (W * 0.7, H * 0.25, 0.04), "glass")
    # lights
    for sx in (0.75, -0.75):
        m.box((sx, base + 0.55, L / 2 + 0.02), (0.3, 0.2, 0.04), "lamp")
        m.box((sx, base + 0.55, -L / 2 - 0.02), (0.3, 0.2, 0.04), "red")
    # the door on the near side
    m.box((W / 2 + 0.02, base + H * 0.42, L / 2 - 1.0 - nose), (0.04, H * 0.8, 0.9), col(trim, 0.9))
    kind = b["kind"]
    if kind == "party":
        for k in range(6):
            m.box((W / 2 + 0.03, base + 0.6, -L / 2 + 0.6 + k * 0.9), (0.04, 0.35, 0.35), ["yellow", "pink", "teal"][k % 3])
    if kind == "tour":
        m.box((0, base + H + 0.25, -0.4), (W * 0.9, 0.5, L * 0.6), col("glass", 1.05))
    if kind == "coach":
        m.box((0, base + H + 0.08, 0), (W * 0.6, 0.16, L * 0.7), col(body, 0.85))
    if kind == "rocket":
        m.box((0, base + H * 0.5, -L / 2 - 0.4), (0.9, 0.9, 0.8), "rock")
        m.cone_y((0, base + H + 0.0, L / 2 - 0.8), 0.35, 0.9, "red", 6)
        m.box((0, base + H + 0.45, -L / 2 + 0.6), (0.1, 0.9, 0.8), "red")
    if kind == "monster":
        m.box((0, base - 0.15, 0), (W * 0.6, 0.3, L * 0.7), "black")
    if kind == "city":
        m.box((0, base + H + 0.05, L / 2 - 0.9), (W * 0.7, 0.1, 0.5), "navy")
    return m


def wheel_mesh():
    m = Mesh()
    # a tyre with a light hub and a dark spoke that shows the turning; axis along x, radius 1
    m.cylinder_x((0, 0), 1.0, -0.5, 0.5, "tyre", 18)
    m.cylinder_x((0, 0), 0.55, 0.5, 0.56, "hub", 12)
    m.box((0.58, 0, 0), (0.04, 0.16, 1.0), "asphalt")
    m.box((0.58, 0, 0), (0.04, 1.0, 0.16), "asphalt")
    return m


def fan_mesh():
    """Roof fan blades, spinning about y."""
    m = Mesh()
    m.box((0, 0, 0), (1.1, 0.05, 0.18), "hub")
    m.box((0, 0, 0), (0.18, 0.05, 1.1), "hub")
    m.box((0, 0.02, 0), (0.22, 0.08, 0.22), "asphalt")
    return m


def fan_disc_mesh():
    """The blur disc shown instead of the blades at speed."""
    m = Mesh()
    m.cylinder_x((0, 0), 0.55, -0.02, 0.02, col("hub", 0.8), 16)
    return m


def strut_mesh():
    """A suspension strut along +z, a metre long (scaled to reach its wheel)."""
    m = Mesh()
    m.box((0, 0, 0.5), (0.12, 0.12, 1.0), "rock")
    return m


def bus_parts(b, base, lift, H, L):
    """The moving parts on a bus: a roof fan that spins with the wheels ("m_axis"), the two tail
    lights that glow while turning, and on the monster bus the struts that point at the wheels."""
    roof = base - lift + H + (0.5 if b["kind"] == "tour" else 0.18 if b["kind"] == "coach" else 0.03)
    fan = obj("m_axis", [
        {"type": "ScrewGhostEffect", "rotationSpeedLimit": [0, 4000], "rotaitonAxis": "Y"},
        {"type": "ScrewRotationGhostEffect", "sourceRotation": {"$ref": "fanBlades"},
         "screwItem": {"$ref": "fan", "component": "ScrewGhostEffect"}, "rotationSpeedRange": [900, 2000],
         "ghostCount": [0, 3], "speedLimit": 2200,
         "ghostEffectItemRoot": {"$ref": "fanDisc", "component": "ScrewGhostEffect"}},
        {"type": "WheelColliderToScrewRotation", "lightScrew": {"$ref": "fan", "component": "ScrewGhostEffect"},
         "rpmToRoationSpeedRatio": 1},
    ], [obj("Blades", shape({"$res": "Meshes/BusFan"}), oid="fanBlades"),
        obj("Disc", shape({"$res": "Meshes/BusFanDisc"}) + [
            {"type": "ScrewGhostEffect", "rotationSpeedLimit": [2200, 5000], "rotaitonAxis": "Y"}],
            rot=(0, 0, 90), active=False, oid="fanDisc")],
        pos=(0, roof + 0.06, -L / 4), oid="fan")
    lights = [obj("BackLight" + side, [
        {"type": "SpriteRenderer", "sprite": {"$res": "UI/White"}, "color": [1, 0.2, 0.15, 0]},
        {"type": "BackLight", "sprender": {"$ref": "backLight" + side, "component": "SpriteRenderer"},
         "isRight": side == "R"}], pos=(sx, base - lift + 0.55, -L / 2 - 0.05), rot=(0, 180, 0),
        scale=(0.35, 0.25, 1), oid="backLight" + side) for side, sx in (("L", 0.75), ("R", -0.75))]
    return [fan] + lights


def struts(axle_z):
    out = []
    for (wname, sx, sz) in (("FL", 1, 1), ("FR", -1, 1), ("RL", 1, -1), ("RR", -1, -1)):
        out.append(obj("Strut" + wname, shape({"$res": "Meshes/BusStrut"}) + [
            {"type": "AxisForward", "targetTransform": {"$ref": "model" + wname}}],
            pos=(sx * (BUS_HALF_W - 0.35), 0.2, sz * (axle_z - 0.9))))
    return out


def blackboard(n):
    """The shared vehicle graph's variables; fuel and health come from the bus's record."""
    f = lambda v: {"type": "float", "value": v}
    b = lambda v: {"type": "bool", "value": v}
    return {
        "carName": {"type": "string", "value": "car%d" % n},
        "Gas": f(100), "MaxGas": f(100), "Hp": f(100), "MaxHp": f(100), "nosValue": f(0), "MaxNosValue": f(30),
        "finishToDeath": b(False), "myCarState": {"type": "Car.CarState", "value": "Ground"},
        "needToFreshCarState": b(False), "inStuntSkillState": b(False), "isInStuntSpeedRoad": b(False),
        "isInSpeedRoad": b(False), "airTime": f(0), "triggerInStuntAreaCount": {"type": "int", "value": 0},
        "Rotate Force": f(1), "Save ZAs": f(0), "Save XAs": f(0), "StuntSpeedRoadMaxSpeed": f(120),
        "StuntSpeedRoadMaxSpeedInit": f(120), "StuntSpeedRoadMaxSpeedInit2": f(180), "oldSpeed": f(80),
        "boostSpeed": f(140), "boostForce": f(30), "infiniteGas": b(False), "lastImpact": f(0),
        "bodyList": {"type": "list<object>", "value": [{"$ref": "body"}]}, "explosion": {"type": "object", "value": None},
    }


def walk_path(b, base, lift):
    """Where passengers at a stop walk: to the road beside the door, then up its step inside."""
    door_z = b["len"] / 2 - 1.0 - (0.5 if b["kind"] == "school" else 0.0)
    ground = -lift - 0.05
    return [obj("WalkKerb", pos=(BUS_HALF_W + 0.9, ground, door_z), oid="walkKerb"),
            obj("WalkDoor", pos=(BUS_HALF_W - 0.5, ground + base, door_z), oid="walkDoor")]


def bus(n, b):
    mesh = bus_mesh(b).write("Bus%d" % n)
    L, r, H = b["len"], b["wheel"], b["h"]
    base = 0.35 if b["kind"] != "monster" else 0.7
    axle_z = L / 2 - 1.1 if b["kind"] != "monster" else L / 2 - 1.0
    # The body's origin sits at the axles' height; wheels hang below it on their springs.
    lift = r
    mass = 2600 + 150 * n
    # Springs that sag 8 cm under the bus at rest, damped near critical.
    spring = round(mass * 9.5 / 4 / 0.08)
    damper = round(1.2 * math.sqrt(spring * mass / 4))
    wheels, colliders = [], []
    for (wname, sx, sz) in (("FL", 1, 1), ("FR", -1, 1), ("RL", 1, -1), ("RR", -1, -1)):
        x = sx * (BUS_HALF_W - 0.1)
        wheels.append(obj("Wheel" + wname, shape({"$res": "Meshes/Wheel"}),
                          pos=(x, 0, sz * axle_z), scale=(0.5 * (1 if sx > 0 else -1), r, r), oid="model" + wname))
        colliders.append(obj("Collider" + wname, [{
            "type": "WheelCollider", "radius": r, "mass": 40, "suspensionDistance": 0.3,
            "suspensionSpring": {"spring": spring, "damper": damper, "targetPosition": 0.5},
            "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1.2, "asymptoteSlip": 0.8, "asymptoteValue": 0.8,
                                "stiffness": 1.6},
            "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1, "asymptoteSlip": 0.5, "asymptoteValue": 0.75,
                                 "stiffness": 1}}, {"type": "WheelColiiderEnter"}], pos=(x, 0.1, sz * axle_z),
            oid="wheel" + wname))
    children = [
        obj("Body", shape(mesh), pos=(0, -lift, 0), oid="body"),
        obj("Wheels", children=wheels),
        obj("WheelColliders", children=colliders),
        obj("ParkCube", [{"type": "BoxCollider", "isTrigger": True, "size": [BUS_HALF_W * 2, H, L],
                          "center": [0, base - lift + H / 2, 0]},
                         {"type": "BusRoadInfo", "list": [{"$ref": "walkKerb"}, {"$ref": "walkDoor"}]}],
            walk_path(b, base, lift)),
        obj("foot", pos=(0, -lift - 0.05, 0)),
        # A low centre of mass keeps a tall bus on its wheels over the crests.
        obj("COM", pos=(0, -lift - 0.2, 0), oid="com"),
    ] + bus_parts(b, base, lift, H, L) + (struts(axle_z) if b["kind"] == "monster" else [])
    effects, effect_comps = make_dressing.bus_effects(L, base, lift)
    children += effects
    speed = 36 + 4 * n  # controller units (3 x m/s): 13 to 23 m/s
    comps = [
        # The hull stands clear of the road: on a landing the springs take the blow, not the body.
        {"type": "BoxCollider", "size": [BUS_HALF_W * 2, H - 0.5, L - 0.6], "center": [0, base - lift + H / 2 + 0.25, 0]},
        {"type": "Rigidbody", "mass": mass, "drag": 0.05, "angularDrag": 0.5, "maxAngularVelocity": 3,
         # Side view: no sliding out of the road's plane, no yaw or roll.
         "constraints": 2 | 32 | 64, "collisionDetectionMode": "Continuous"},
        {"type": "CarControllerV2", "maxspeed": speed, "engineTorque": 420 * mass / 1200.0, "reverseMaxSpeed": 25,
         "brakeTorque": 6000, "handbrakeTorque": 9000, "steerAngle": 25, "highspeedsteerAngle": 6,
         "_wheelTypeChoise": "AWD" if b["kind"] == "monster" else "RWD",
         "FrontLeftWheelCollider": {"$ref": "wheelFL", "component": "WheelCollider"},
         "FrontRightWheelCollider": {"$ref": "wheelFR", "component": "WheelCollider"},
         "RearLeftWheelCollider": {"$ref": "wheelRL", "component": "WheelCollider"},
         "RearRightWheelCollider": {"$ref": "wheelRR", "component": "WheelCollider"},
         "FrontLeftWheelTransform": {"$ref": "modelFL"}, "FrontRightWheelTransform": {"$ref": "modelFR"},
         "RearLeftWheelTransform": {"$ref": "modelRL"}, "RearRightWheelTransform": {"$ref": "modelRR"},
         "COM": {"$ref": "com"}, "maxDamage": 100 + 25 * (n - 1)},
        {"type": "Blackboard", "variables": blackboard(n)},
        {"type": "GraphOwner", "graph": "Graphs/PlayerCar"},
        {"type": "StuntAreaCheck", "deathHitGroudtargetCarState": "Destroyed"},
        {"type": "StuntSkillConfigure"},
        {"type": "VehicleFlipCounter", "forwardFlipMessage": "forwardFlip", "backwardFlipMessage": "backwardFlip"},
        # Wears the paint chosen in the garage.
        {"type": "PartyBus", "CarName": "car%d" % n, "useBodyTex": False,
         "bodyRenderer": {"$ref": "body", "component": "MeshRenderer"}},
    ] + effect_comps
    write_json("Bus/car%d.json" % n, obj("car%d" % n, comps, children, pos=(0, 1.2, 0), tag="Player"))


def main():
    pictures()
    materials()
    write_decor_pieces()
    star_mesh().write("Star")
    cash_mesh().write("Cash")
    nitro_mesh().write("Nitro")
    finish_mesh().write("Finish")
    wheel_mesh().write("Wheel")
    fan_mesh().write("BusFan")
    fan_disc_mesh().write("BusFanDisc")
    strut_mesh().write("BusStrut")
    views()
    for n, b in BUSES.items():
        bus(n, b)
    import make_ingame_scene
    make_ingame_scene.coin_spin(png, RES)
    make_ingame_scene.main(obj, write_json)


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(__file__))
    main()
