"""Pictures of the menus, drawn with signed distances so their edges stay smooth when scaled:
the backdrop's sky, hills, cloud and bus, the switch, page dot and sound icons, the studio logo,
and the star, empty star and lock icons the garage and the level tiles show."""
import math
import os

from make_garage_data import png  # the scripts folder is on the path of the scene writer that calls this


def write_png(path, w, h, rows):
    """rows: h lists of w (r, g, b, a) byte tuples, top row first."""
    png(path, w, h, lambda x, y: rows[y][x])


def rgb(hexcol, a=1.0):
    return (int(hexcol[1:3], 16) / 255, int(hexcol[3:5], 16) / 255, int(hexcol[5:7], 16) / 255, a)


# --- distances (pixels; negative inside) -------------------------------------------------------

def d_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def d_box(x, y, x0, y0, x1, y1, r=0.0):
    """A rectangle with corners rounded by r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def d_ring(x, y, cx, cy, r, width):
    return abs(math.hypot(x - cx, y - cy) - r) - width / 2


def d_polygon(x, y, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(x - ax - t * ex, y - ay - t * ey))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def star_points(cx, cy, outer, inner):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def paint(path, w, h, layers):
    """layers(x, y): a list of (distance, colour) painted in order, each over the last."""
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0
            for d, (cr, cg, cb, ca) in layers(x, y):
                k = cover(d) * ca
                if k <= 0:
                    continue
                r, g, b = cr * k + r * a * (1 - k), cg * k + g * a * (1 - k), cb * k + b * a * (1 - k)
                a = k + a * (1 - k)
                if a > 0:
                    r, g, b = r / a, g / a, b / a
            row.append(tuple(int(round(v * 255)) for v in (r, g, b, a)))
        rows.append(row)
    write_png(path, w, h, rows)


# --- the pictures -------------------------------------------------------------------------------

GOLD, GOLD_DARK = rgb("#ffc83d"), rgb("#e09a00")


def star(path, size=128):
    s = size / 128
    outer, inner = star_points(64 * s, 67 * s, 60 * s, 25 * s), star_points(64 * s, 67 * s, 50 * s, 20 * s)
    shine = star_points(58 * s, 58 * s, 26 * s, 11 * s)
    paint(path, size, size, lambda x, y: [(d_polygon(x, y, outer), GOLD_DARK), (d_polygon(x, y, inner), GOLD),
                                         (d_polygon(x, y, shine), rgb("#ffe48a", 0.8))])


def star_empty(path, size=128):
    s = size / 128
    outer, inner = star_points(64 * s, 67 * s, 60 * s, 25 * s), star_points(64 * s, 67 * s, 50 * s, 20 * s)
    paint(path, size, size, lambda x, y: [(d_polygon(x, y, outer), rgb("#ffffff", 0.55)),
                                         (d_polygon(x, y, inner), rgb("#1c2440", 0.55))])


def lock(path, size=128):
    s = size / 128

    def layers(x, y):
        return [(max(d_ring(x, y, 64 * s, 50 * s, 26 * s, 14 * s), y - 58 * s), rgb("#c9cfdc")),
                (d_box(x, y, 22 * s, 54 * s, 106 * s, 120 * s, 14 * s), rgb("#e09a00")),
                (d_box(x, y, 28 * s, 58 * s, 100 * s, 114 * s, 10 * s), rgb("#ffb020")),
                (min(d_circle(x, y, 64 * s, 80 * s, 9 * s), d_box(x, y, 59 * s, 80 * s, 69 * s, 102 * s, 3 * s)), rgb("#5a3a00"))]
    paint(path, size, size, layers)


def switch(path, on):
    w, h = 128, 64
    track = rgb("#39b54a") if on else rgb("#b8bfd0")
    knob_x = 96 if on else 32
    paint(path, w, h, lambda x, y: [(d_box(x, y, 2, 2, 126, 62, 30), track),
                                   (d_circle(x, y + 2, knob_x, 32, 25), rgb("#000000", 0.18)),
                                   (d_circle(x, y, knob_x, 32, 25), rgb("#ffffff"))])


def dot(path, size, colour, ring=None):
    c = size / 2
    paint(path, size, size, lambda x, y: ([(d_circle(x, y, c, c, c - 1), ring)] if ring else []) +
          [(d_circle(x, y, c, c, c - (4 if ring else 1)), colour)])


def note(path):
    ink = rgb("#ffffff")
    paint(path, 64, 64, lambda x, y: [(d_circle(x, y, 22, 48, 10), ink), (d_circle(x, y, 46, 42, 10), ink),
                                     (d_box(x, y, 28, 12, 33, 48), ink), (d_box(x, y, 52, 8, 57, 42), ink),
                                     (d_polygon(x, y, [(28, 10), (57, 4), (57, 16), (28, 22)]), ink)])


def speaker(path):
    ink = rgb("#ffffff")

    def wave(x, y, r):
        return max(d_ring(x, y, 30, 32, r, 5), 36 - x, abs(y - 32) - r * 0.8)
    paint(path, 64, 64, lambda x, y: [(d_box(x, y, 6, 22, 18, 42, 2), ink),
                                     (d_polygon(x, y, [(16, 22), (32, 8), (32, 56), (16, 42)]), ink),
                                     (wave(x, y, 14), ink), (wave(x, y, 24), ink)])


def logo(path):
    inner = star_points(128, 134, 72, 30)
    paint(path, 256, 256, lambda x, y: [(d_circle(x, y, 128, 128, 124), rgb("#ffffff")),
                                       (d_circle(x, y, 128, 128, 112), rgb("#f08a24")),
                                       (d_polygon(x, y, inner), rgb("#ffffff"))])


def sky(path):
    top, bottom = rgb("#4fa8ec"), rgb("#d6f1ff")
    rows = []
    for py in range(256):
        t = py / 255
        c = tuple(int(round(255 * (top[i] + (bottom[i] - top[i]) * t))) for i in range(3))
        rows.append([c + (255,)] * 4)
    write_png(path, 4, 256, rows)


def hills(path):
    """Two rows of rolling hills, 1024 x 256; the near row is darker."""
    w, h = 1024, 256
    far, near = rgb("#8fd39a"), rgb("#5cb86a")

    def top(x, waves):
        return sum(a * math.sin(2 * math.pi * (x / w) * k + p) for a, k, p in waves)
    far_w = ((26, 2, 0.4), (14, 5, 1.3), (6, 11, 0.2))
    near_w = ((20, 3, 2.1), (10, 7, 0.7), (4, 13, 1.9))
    rows = [[None] * w for _ in range(h)]
    for px in range(w):
        x = px + 0.5
        f = 96 - top(x, far_w)   # distance of the crest from the picture's top
        n = 160 - top(x, near_w)
        for py in range(h):
            y = py + 0.5
            kf, kn = cover(f - y), cover(n - y)
            r = g = b = a = 0.0
            for k, c in ((kf, far), (kn, near)):
                if k <= 0:
                    continue
                r, g, b = c[0] * k + r * a * (1 - k), c[1] * k + g * a * (1 - k), c[2] * k + b * a * (1 - k)
                a = k + a * (1 - k)
                r, g, b = r / a, g / a, b / a
            rows[py][px] = tuple(int(round(v * 255)) for v in (r, g, b, a))
    # clear edge rows: a stretched picture samples across its top and bottom edges
    rows[0] = rows[-1] = [(0, 0, 0, 0)] * w
    write_png(path, w, h, rows)


def cloud(path):
    white = rgb("#ffffff", 0.95)
    paint(path, 256, 128, lambda x, y: [(min(d_circle(x, y, 80, 76, 40), d_circle(x, y, 132, 58, 50),
                                             d_circle(x, y, 184, 80, 36), d_box(x, y, 44, 76, 216, 116, 20)), white)])


BUS_W, BUS_H = 384, 184


def bus_body(path):
    """The body in white and light grey, for a colour to tint."""
    def layers(x, y):
        body = d_box(x, y, 8, 14, 376, 142, 22)
        return [(body, rgb("#ffffff")),
                (max(body, 112 - y), rgb("#d4d8e2")),   # the skirt, shaded by the tint
                (max(body, abs(y - 108) - 5), rgb("#e8ebf2"))]
    paint(path, BUS_W, BUS_H, layers)


def bus_details(path):
    """Windows, door, lights, bumpers and wheels over the tinted body."""
    glass, frame = rgb("#cdeeff"), rgb("#2a3a66")

    def layers(x, y):
        out = []
        for i in range(5):
            x0 = 30 + 58 * i
            out.append((d_box(x, y, x0 - 3, 27, x0 + 49, 79, 9), frame))
            out.append((d_box(x, y, x0, 30, x0 + 46, 76, 7), glass))
            out.append((max(d_box(x, y, x0, 30, x0 + 46, 76, 7), (x - x0) + (y - 30) - 30), rgb("#ffffff", 0.55)))
        out += [(d_box(x, y, 319, 27, 365, 79, 9), frame), (d_box(x, y, 322, 30, 362, 76, 7), glass),
                (d_box(x, y, 322, 84, 348, 138, 4), rgb("#2a3a66", 0.35)),
                (d_circle(x, y, 368, 118, 7), rgb("#fff2a8")), (d_box(x, y, 8, 100, 18, 120, 3), rgb("#ff5a4e")),
                (d_box(x, y, 4, 136, 380, 146, 5), rgb("#3a4258"))]
        for cx in (92, 298):
            out += [(d_circle(x, y, cx, 144, 34), rgb("#1c2440")), (d_circle(x, y, cx, 144, 30), rgb("#2e3548")),
                    (d_circle(x, y, cx, 144, 14), rgb("#d8dce6")), (d_circle(x, y, cx, 144, 5), rgb("#8890a8"))]
        return out
    paint(path, BUS_W, BUS_H, layers)


def write_all(ui):
    """ui: the folder of the UI pictures (data/Resources/UI)."""
    star(os.path.join(ui, "Star.png"))
    star_empty(os.path.join(ui, "StarEmpty.png"))
    lock(os.path.join(ui, "Lock.png"))
    menu = os.path.join(ui, "Menu")
    switch(os.path.join(menu, "SwitchOn.png"), True)
    switch(os.path.join(menu, "SwitchOff.png"), False)
    dot(os.path.join(menu, "PageDotOn.png"), 28, rgb("#ffb020"), rgb("#ffffff"))
    dot(os.path.join(menu, "PageDotOff.png"), 20, rgb("#ffffff", 0.55))
    note(os.path.join(menu, "Music.png"))
    speaker(os.path.join(menu, "Sound.png"))
    logo(os.path.join(menu, "Logo.png"))
    sky(os.path.join(menu, "Sky.png"))
    hills(os.path.join(menu, "Hills.png"))
    cloud(os.path.join(menu, "Cloud.png"))
    bus_body(os.path.join(menu, "BusBody.png"))
    bus_details(os.path.join(menu, "BusDetails.png"))
