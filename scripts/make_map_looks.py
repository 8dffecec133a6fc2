#!/usr/bin/env python3
"""The four map looks of the level scene (City, Desert, Snow, Forest): the textures the map records
name (Texture/Road1..4, Cliff, Two, Ground, Bottom), the five shared scenery materials the courses
draw with (Materials/MapRoad, MapCliff, MapTwo, MapGround, MapBottom), and in the "ingame" scene the
`SceneChanger` with each look's sun, terrain strip, weather props and sky.

The courses' ground, scenery and end walls are drawn in vertex colours; this script moves the
triangles of the road, kerb, grass and earth colours into sub-meshes of the shared materials (whose
textures are laid by world position), so that the chosen map's textures dress every course. Run it after every step that
writes the courses or the level scene (scripts/make_level_data.py, apps/tools/make_missions.py,
scripts/make_dressing.py); safe to run again."""
import glob
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import glb  # noqa: E402
import make_level_data as L  # noqa: E402

SCENE = os.path.join(L.ROOT, "Scenes", "ingame.json")
DATA_RES = L.RES
LOOKS = ["City", "Desert", "Snow", "Forest"]  # map records scene1..scene4, their `sceneName`s
SLOTS = ["Road", "Cliff", "Two", "Ground", "Bottom"]

# Which vertex colour of the courses goes to which shared material; "keep" scales the texture
# (the earth's pebbles stay a shade darker on every look).
SURFACES = {
    "asphalt": ("Road", 1.0), "kerb": ("Two", 1.0), "kerbRed": ("Two", 1.0), "grass": ("Ground", 1.0),
    "grassDark": ("Ground", 0.86), "dirt": ("Bottom", 1.0), "dirtDark": ("Bottom", 0.74), "rock": ("Cliff", 1.0),
}
TILE = {"Road": 4.0, "Cliff": 4.0, "Two": 4.0, "Ground": 4.0, "Bottom": 6.0}


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def hexc(h):
    return tuple(int(h[k:k + 2], 16) / 255 for k in (1, 3, 5))


# ---- textures: flat toy tones, soft round spots, every one tiling ----
S = 64

# Per look: the tones of each surface.
TONES = {
    "City": {"road": "#4c4f5c", "roadDot": "#5d616e", "kerbA": "#e8443a", "kerbB": "#f4f4ee", "ground": "#75cc54",
             "groundDot": "#5aae3f", "bottom": "#b8804c", "bottomDot": "#9a6638", "cliff": "#9490a0"},
    "Desert": {"road": "#8a7560", "roadDot": "#a08a70", "kerbA": "#f08a2a", "kerbB": "#fbe8c0", "ground": "#f2cf86",
               "groundDot": "#e0b468", "bottom": "#d98a4e", "bottomDot": "#c06a38", "cliff": "#c88a5a"},
    "Snow": {"road": "#c4ccd8", "roadDot": "#aab4c4", "kerbA": "#3a78d8", "kerbB": "#f6f9ff", "ground": "#f4f8ff",
             "groundDot": "#d4e2f6", "bottom": "#8292ac", "bottomDot": "#6e7e9a", "cliff": "#aab6c8"},
    "Forest": {"road": "#6a5a48", "roadDot": "#7c6a56", "kerbA": "#f2c230", "kerbB": "#3c6e34", "ground": "#3f8e3a",
               "groundDot": "#2f7030", "bottom": "#6e4a2e", "bottomDot": "#56381f", "cliff": "#7a7468"},
}


def spots(x, y, seed, count, radius):
    """0..1 cover of `count` round spots placed by `seed`, wrapping at the tile's edges."""
    best = 0.0
    for k in range(count):
        cx = (seed * 37 + k * 23.7) % S
        cy = (seed * 11 + k * 41.3) % S
        r = radius * (0.7 + 0.6 * ((k * 7 + seed) % 5) / 4)
        dx = min(abs(x - cx), S - abs(x - cx))
        dy = min(abs(y - cy), S - abs(y - cy))
        best = max(best, L.cover(math.hypot(dx, dy) - r))
    return best


def road_pixel(look, t):
    base, dot = hexc(t["road"]), hexc(t["roadDot"])

    def f(x, y):
        c = mix(base, dot, spots(x, y, 3, 9, 2.2))
        if look == "Snow":
            # two packed tyre tracks along the road
            for v in (S * 0.3, S * 0.72):
                c = mix(c, hexc("#98a2b4"), 0.6 * L.cover(abs(y - v) - 3.5))
        return c + (1,)
    return f


def two_pixel(look, t):
    a, b = hexc(t["kerbA"]), hexc(t["kerbB"])

    def f(x, y):
        # half a tile of each colour, a soft seam between them
        return mix(a, b, L.cover(abs(x - S * 0.75) - S / 4)) + (1,)
    return f


def ground_pixel(look, t):
    base, dot = hexc(t["ground"]), hexc(t["groundDot"])

    def f(x, y):
        if look == "Desert":
            # wind ripples in the sand
            w = (y + 4 * math.sin(2 * math.pi * x / S)) % 16
            return mix(base, dot, 0.8 * L.cover(abs(w - 8) - 1.6)) + (1,)
        c = mix(base, dot, spots(x, y, 5, 10, 3.0))
        if look == "Forest":
            c = mix(c, hexc("#f4e060"), spots(x, y, 9, 3, 1.4))
        if look == "Snow":
            c = mix(c, (1, 1, 1), spots(x, y, 13, 5, 1.2))
        return c + (1,)
    return f


def bottom_pixel(look, t):
    base, dot = hexc(t["bottom"]), hexc(t["bottomDot"])

    def f(x, y):
        if look == "Desert":
            # sandstone in layers
            band = int(y // 8) % 3
            c = mix(base, dot, (0.0, 0.55, 0.25)[band])
            return mix(c, hexc("#e8a868"), spots(x, y, 2, 4, 2.0)) + (1,)
        c = mix(base, dot, spots(x, y, 7, 7, 4.0))
        if look == "Snow":
            c = mix(c, (0.94, 0.97, 1.0), spots(x, y, 4, 6, 1.3))
        return c + (1,)
    return f


def cliff_pixel(look, t):
    base = hexc(t["cliff"])

    def f(x, y):
        # blocks of rock with a darker seam
        row = int(y // 16)
        sx = (x + (8 if row % 2 else 0)) % 32
        seam = max(L.cover(min(sx, 32 - sx) - 1.0), L.cover(min(y % 16, 16 - y % 16) - 1.0))
        return mix(base, tuple(k * 0.78 for k in base), seam) + (1,)
    return f


def textures():
    makers = {"Road": road_pixel, "Cliff": cliff_pixel, "Two": two_pixel, "Ground": ground_pixel, "Bottom": bottom_pixel}
    for n, look in enumerate(LOOKS, 1):
        for slot in SLOTS:
            L.png(os.path.join(L.RES, "Texture", "%s%d.png" % (slot, n)), S, S, makers[slot](look, TONES[look]))


def materials():
    # The city's textures until the level's map dresses them.
    for slot in SLOTS:
        L.write_json("Materials/Map%s.mat.json" % slot, {
            "shader": "Standard", "color": [1, 1, 1, 1], "mainTexture": "Texture/%s1" % slot,
            "mainTextureScale": [1 / TILE[slot], 1 / TILE[slot]], "keywords": ["_UV_WORLD"],
            "floats": {"_Glossiness": 0.1}})
    for look, v in zip(LOOKS, L.VIEWS.values()):
        L.write_json("Materials/Sky%s.mat.json" % look, {"shader": "Skybox/Procedural",
                                                        "colors": {"_Tint": "#%02x%02x%02x" % tuple(
                                                            int(c * 255) for c in v["skyLow"])}})


# ---- the courses: their surfaces onto the shared materials ----
def key(c):
    return tuple(glb._unorm8(x) for x in c[:3])


COLOUR_SLOT = {key(L.col(name)): (slot, keep) for name, (slot, keep) in SURFACES.items()}
COLOUR_SLOT[key(L.col("rock", 0.8))] = ("Cliff", 0.8)  # the end walls' grooves


def split_mesh(path, writable=True, only=None):
    """The mesh's triangles of the surface colours into one sub-mesh per material, in SLOTS order
    after the toy sub-mesh (when anything is left for it); gives the materials of the sub-meshes,
    or None when it holds none of the surface colours. With `only`, every surface goes to that one
    material. A mesh split before gives its materials."""
    positions, normals, colours, uvs, submeshes, named = glb.read(path)
    # A course's scenery names "Toy" for its placed pieces before it is split.
    if named and named != ["Toy"]:
        return named
    placed = glb.placements(path)
    if colours is None or len(submeshes) != 1 or not writable:
        return None
    tris = submeshes[0]
    parts = {slot: [] for slot in SLOTS}
    rest = []
    out_c = list(colours)
    grey = {}
    for k in range(0, len(tris), 3):
        tri = tris[k:k + 3]
        found = COLOUR_SLOT.get(key(colours[tri[0]]))
        if found is None:
            rest += tri
            continue
        slot, keep = found
        slot = only or slot
        # The texture gives the colour; the corner keeps only its shade, on a corner of its own.
        for i in tri:
            if i not in grey:
                grey[i] = len(out_c)
                out_c.append([keep, keep, keep, 1])
        parts[slot] += [grey[i] for i in tri]
    used = [slot for slot in SLOTS if parts[slot]]
    if not used:
        return None
    index = list(range(len(positions))) + list(grey)
    name = os.path.splitext(os.path.basename(path))[0]
    materials = (["Toy"] if rest else []) + ["Map" + slot for slot in used]
    glb.write(path, name, [positions[i] for i in index], [normals[i] for i in index], out_c, None,
              ([rest] if rest else []) + [parts[slot] for slot in used], materials,
              placed=(L.decor_pieces(), placed) if placed else None)
    # The placed pieces draw after the scenery's own sub-meshes, with "Toy".
    return materials + ["Toy"] if placed and "Toy" not in materials else materials


def dress_courses():
    """Every course under L.RES (a course generator's check points it at its scratch copy) onto
    the shared materials; a mesh not there is read from the data."""
    res = L.RES
    done = {}
    for path in sorted(glob.glob(os.path.join(res, "Level", "Level*.json"))):
        doc = json.load(open(path))
        changed = False
        for piece in doc.get("children", []):
            if piece.get("name") not in ("Ground", "Scenery", "StartWall", "EndWall"):
                continue
            comps = piece.get("components", [])
            mf = next((c for c in comps if c["type"] == "MeshFilter"), None)
            mr = next((c for c in comps if c["type"] == "MeshRenderer"), None)
            if not mf or not mr or mr.get("materials") != [{"$res": "Materials/Toy"}]:
                continue
            mesh = mf["mesh"]["$res"]
            if mesh not in done:
                own = os.path.join(res, mesh + ".glb")
                # The end walls are rock through and through: one draw.
                only = "Cliff" if piece["name"].endswith("Wall") else None
                done[mesh] = split_mesh(own, only=only) if os.path.exists(own) else split_mesh(
                    os.path.join(DATA_RES, mesh + ".glb"), writable=False)
            if done[mesh]:
                mr["materials"] = [{"$res": "Materials/" + m} for m in done[mesh]]
                changed = True
        if changed:
            L.write_json(os.path.relpath(path, L.RES), doc)


# ---- the level scene: each look's sun, terrain, props and sky ----
SUNS = {"City": ((40, -60, 0), "#fff4e0", 0.85), "Desert": ((58, -40, 0), "#ffe0a8", 1.0),
        "Snow": ((28, -72, 0), "#e6eeff", 0.8), "Forest": ((46, -50, 0), "#fff0c0", 0.72)}
AMBIENT = {"City": ("#b4c8e8", "#a0a8b8", "#706860"), "Desert": ("#f0d8b0", "#d8b890", "#806850"),
           "Snow": ("#d8e8f8", "#c8d4e4", "#9aa4b4"), "Forest": ("#b0d8c0", "#90b098", "#586850")}
# The terrain strip behind the courses' fields: hill colour, top colour, hill height, bumps per 100 m.
TERRAIN = {"City": ("#62b04c", "#7cc65a", 9, 1.5), "Desert": ("#e8b872", "#f4d098", 7, 1.0),
           "Snow": ("#dfe8f6", "#ffffff", 12, 2.0), "Forest": ("#2f6e34", "#3f8a3e", 11, 2.5)}
TERRAIN_X, TERRAIN_Y, TERRAIN_Z = -46.0, -9.0, (-200.0, 2000.0)


def terrain_mesh(look):
    hill, top, height, bumps = TERRAIN[look]
    m = L.Mesh()
    z0, z1 = TERRAIN_Z
    step = 10.0
    phase = LOOKS.index(look) * 1.7

    def h(z):
        w = 2 * math.pi * bumps * z / 100
        return height * (0.55 + 0.3 * math.sin(w + phase) + 0.15 * math.sin(2.3 * w + 2 * phase))

    z = z0
    while z < z1:
        a, b = h(z), h(z + step)
        # the face toward the camera, a lighter lip along the top
        m.quad((0, 0, z), (0, a - 0.8, z), (0, b - 0.8, z + step), (0, 0, z + step), list(hexc(hill)) + [1], out=(1, 0, 0))
        m.quad((0, a - 0.8, z), (0, a, z), (0, b, z + step), (0, b - 0.8, z + step), list(hexc(top)) + [1], out=(1, 0, 0))
        z += step
    k = 0
    z = z0 + 13
    while z < z1:
        y = h(z) - 0.6
        if look == "Snow" or look == "Forest":
            leaf = "#f4f8ff" if look == "Snow" else "#2a5e2c"
            m.box((0.6, y + 1.0, z), (0.4, 2.0, 0.4), "trunk", only=("+x",))
            m.cone_y((0.8, y + 1.6, z), 1.8, 4.5, list(hexc(leaf)) + [1], 6)
        elif look == "Desert" and k % 2 == 0:
            cactus = list(hexc("#5a9a48")) + [1]
            m.box((0.6, y + 2.0, z), (0.8, 4.0, 0.8), cactus, only=("+x", "+y"))
            m.box((0.6, y + 2.6, z - 1.1), (0.6, 1.8, 0.6), cactus, only=("+x", "+y"))
        elif look == "City":
            L.tree(m, 0.8, y, z, 1.1)
        z += 23 + (k * 17) % 19
        k += 1
    return m


# Weather around the camera: flakes, dust, leaves, and balloons over the city.
WEATHER = {
    "City": {"picture": "Balloon", "colour": [1, 1, 1, 1], "size": 2.4, "speed": 1.2, "life": 14, "rate": 1,
             "dir": [0, 1, 0.2], "at": (0, -4, 60), "box": [90, 2, 20]},
    "Desert": {"picture": "Dust", "colour": [0.98, 0.86, 0.64, 0.5], "size": 1.0, "speed": 7, "life": 7, "rate": 9,
               "dir": [1, 0.08, 0], "at": (-30, -2, 30), "box": [4, 8, 14]},
    "Snow": {"picture": "Flake", "colour": [1, 1, 1, 0.9], "size": 0.22, "speed": 2.5, "life": 9, "rate": 22,
             "dir": [-0.15, -1, 0], "at": (0, 12, 26), "box": [60, 2, 16]},
    "Forest": {"picture": "Leaf", "colour": [1, 1, 1, 1], "size": 0.45, "speed": 1.8, "life": 10, "rate": 5,
               "dir": [0.3, -1, 0], "at": (0, 12, 26), "box": [60, 2, 16]},
}


def weather_pictures():
    def flake(x, y):
        return (1, 1, 1, L.cover(math.hypot(x - S / 2, y - S / 2) - S * 0.4))

    def dust(x, y):
        d = math.hypot(x - S / 2, y - S / 2) / (S / 2)
        return (1, 1, 1, max(0.0, min(1.0, (1 - d) * 1.6)) * 0.7)

    def leaf(x, y):
        u, v = (x - S / 2) / (S / 2), (y - S / 2) / (S / 2)
        r, s = (u + v) * 0.707, (v - u) * 0.707
        inside = (r / 0.85) ** 2 + (s / 0.42) ** 2
        c = (0.95, 0.55, 0.15) if x < S / 2 else (0.55, 0.78, 0.22)
        return c + (L.cover((inside - 1) * S * 0.2),)

    def balloon(x, y):
        u, v = (x - S / 2) / (S / 2), (y - S * 0.6) / (S / 2)
        body = L.cover((math.hypot(u / 0.62, v / 0.78) - 1) * S * 0.3)
        string = L.cover(abs(x - S / 2) - 0.8) * (1 if y < S * 0.22 else 0)
        shine = L.cover(math.hypot(x - S * 0.38, y - S * 0.74) - 4)
        colour = mix((0.92, 0.26, 0.24), (1, 1, 1), shine * 0.7)
        return (colour if body > 0 else (0.9, 0.9, 0.9)) + (max(body, string),)

    for name, f in (("Flake", flake), ("Dust", dust), ("Leaf", leaf), ("Balloon", balloon)):
        L.png(os.path.join(L.RES, "Textures", name + ".png"), S, S, f)
        L.write_json("Materials/Weather%s.mat.json" % name, {"shader": "Unlit/Transparent", "color": [1, 1, 1, 1],
                                                            "mainTexture": "Textures/" + name, "renderQueue": 3000})


def weather(look):
    w = WEATHER[look]
    return L.obj("Weather" + look, [
        {"type": "ParticleSystem", "main": {"playOnAwake": True, "loop": True, "maxParticles": 300,
                                            "startLifetime": w["life"], "startSpeed": w["speed"],
                                            "startSize": w["size"], "startColor": w["colour"]},
         "emission": {"rateOverTime": w["rate"]},
         "shape": {"boxSize": w["box"], "direction": w["dir"], "randomDirection": 0.25}},
        {"type": "ParticleSystemRenderer"},
        {"type": "MeshFilter"},
        {"type": "MeshRenderer", "materials": [{"$res": "Materials/Weather" + w["picture"]}]}],
        pos=w["at"], oid="weather" + look, active=(look == "City"))


def looks_root():
    children = []
    for look in LOOKS:
        rot, colour, intensity = SUNS[look]
        children.append(L.obj("Sun" + look, [{"type": "Light", "lightType": "Directional", "intensity": intensity,
                                               "color": colour}], rot=rot, oid="sun" + look, active=(look == "City")))
        mesh = terrain_mesh(look).write("MapTerrain%s" % look)
        children.append(L.obj("Terrain" + look, L.shape(mesh), pos=(TERRAIN_X, TERRAIN_Y, 0), oid="terrain" + look,
                              active=(look == "City")))
    return L.obj("MapLooks", children=children)


def scene_changer():
    settings = []
    for look in LOOKS:
        sky, eq, ground = AMBIENT[look]
        settings.append({"sceneName": look, "sunDirectionLight": {"$ref": "sun" + look, "component": "Light"},
                         "terrain": {"$ref": "terrain" + look}, "items": [{"$ref": "weather" + look}],
                         "skybox": {"$res": "Materials/Sky" + look}, "ambientMode": "Trilight",
                         "ambientSkyColor": sky, "ambientEquatorColor": eq, "ambientGroundColor": ground})
    changer = {"type": "SceneChanger", "sceneSettings": settings}
    for slot in SLOTS:
        changer[slot.lower()] = {"$res": "Materials/Map" + slot}
    return L.obj("SceneChanger", [changer])


def walk(node):
    yield node
    for c in node.get("children", []):
        yield from walk(c)


def patch_scene():
    scene = json.load(open(SCENE))
    objects = [o for o in scene["objects"] if o.get("name") not in ("Sun", "MapLooks", "SceneChanger")]
    at = next(i for i, o in enumerate(objects) if o.get("name") == "Lighting") + 1
    objects[at:at] = [looks_root(), scene_changer()]
    for o in objects:
        for node in walk(o):
            for comp in node.get("components", []):
                if comp["type"] == "Camera" and node.get("tag") == "MainCamera":
                    # The sky behind the views is the look's.
                    comp["clearFlags"] = "Skybox"
            if node.get("name") == "ccamera":
                node["children"] = [c for c in node.get("children", []) if not c["name"].startswith("Weather")] + [
                    weather(look) for look in LOOKS]
    scene["objects"] = objects
    L.write_json("Scenes/ingame.json", scene)


def main():
    textures()
    materials()
    weather_pictures()
    dress_courses()
    patch_scene()


if __name__ == "__main__":
    main()
