"""Binary glTF (.glb) for the generators' meshes: one node, one mesh, one primitive per sub-mesh,
indexed. Corners that share position, normal, uv and colour become one vertex.

Positions are 32-bit floats (the courses' colliders need them exact), normals signed bytes
(KHR_mesh_quantization), uvs 32-bit floats, colours unsigned bytes. The game's meshes are
left-handed with clockwise front faces; the file is glTF's right-handed space, so x is mirrored,
which turns the winding too. The bytes depend only on the mesh, so a run again writes the same file.

A scene of placed pieces (`Pieces`, `encode_placed`) keeps the pieces once in a shared .bin beside
the files that place them: each file holds only its own geometry and a node per placement."""
import json
import struct

GENERATOR = "game data generators"
_FLOAT, _BYTE, _UBYTE, _USHORT, _UINT = 5126, 5120, 5121, 5123, 5125
_ARRAY_BUFFER, _ELEMENT_ARRAY_BUFFER = 34962, 34963


def _pad(data, fill=b"\x00"):
    return data + fill * (-len(data) % 4)


def _snorm8(x):
    return max(-127, min(127, int(round(x * 127))))


def _unorm8(x):
    return max(0, min(255, int(round(x * 255))))


def _index(positions, normals, colours, uvs, submeshes):
    """The distinct corners (in the file's space) and each sub-mesh's triangles over them."""
    keys, verts, parts = {}, [], []
    for tris in submeshes:
        out = []
        for i in tris:
            p = positions[i]
            n = normals[i]
            c = colours[i] if colours else None
            t = uvs[i] if uvs else None
            key = (-p[0], p[1], p[2], -n[0], n[1], n[2],
                   tuple(c) if c is not None else None, tuple(t) if t is not None else None)
            k = keys.get(key)
            if k is None:
                k = keys[key] = len(verts)
                verts.append(key)
            out.append(k)
        parts.append(out)
    return verts, parts


def _columns(verts):
    """The vertex attributes as packed bytes: positions (with their float32 bounds), normals,
    uvs, colours; the last two None when the mesh has none."""
    count = len(verts)
    flat = struct.pack("<%df" % (3 * count), *(x for v in verts for x in v[0:3]))
    pos = struct.unpack("<%df" % (3 * count), flat)  # the float32 values, for the bounds
    lo = [min(pos[a::3]) for a in range(3)]
    hi = [max(pos[a::3]) for a in range(3)]
    normals = struct.pack("<%db" % (4 * count), *(q for v in verts for q in (_snorm8(v[3]), _snorm8(v[4]), _snorm8(v[5]), 0)))
    uvs = struct.pack("<%df" % (2 * count), *(x for v in verts for x in v[7][0:2])) if verts[0][7] is not None else None
    colours = (struct.pack("<%dB" % (4 * count), *(_unorm8(x) for v in verts for x in (tuple(v[6]) + (1.0,))[:4]))
               if verts[0][6] is not None else None)
    return flat, lo, hi, normals, uvs, colours


class _File:
    """The JSON document and the binary chunk of one .glb, filled in order."""

    def __init__(self):
        self.views, self.accessors, self.blob = [], [], bytearray()

    def view(self, data, target, stride=None, buffer=0, offset=None):
        v = {"buffer": buffer, "byteLength": len(data), "target": target}
        if buffer == 0:
            self.blob.extend(b"\x00" * (-len(self.blob) % 4))
            v["byteOffset"] = len(self.blob)
            self.blob.extend(data)
        else:
            v["byteOffset"] = offset
        if stride:
            v["byteStride"] = stride
        self.views.append(v)
        return len(self.views) - 1

    def accessor(self, view_index, component, kind, count, normalized=False, lo=None, hi=None, offset=0):
        a = {"bufferView": view_index, "componentType": component, "count": count, "type": kind}
        if offset:
            a["byteOffset"] = offset
        if normalized:
            a["normalized"] = True
        if lo is not None:
            a["min"], a["max"] = lo, hi
        self.accessors.append(a)
        return len(self.accessors) - 1

    def primitives(self, verts, parts, material=None):
        """The vertex lists and each part's indices, written here; the mesh's primitives."""
        count = len(verts)
        attributes = {}
        if count:
            flat, lo, hi, normals, uvs, colours = _columns(verts)
            attributes["POSITION"] = self.accessor(self.view(flat, _ARRAY_BUFFER), _FLOAT, "VEC3", count, lo=lo, hi=hi)
            attributes["NORMAL"] = self.accessor(self.view(normals, _ARRAY_BUFFER, 4), _BYTE, "VEC3", count, normalized=True)
            if uvs is not None:
                attributes["TEXCOORD_0"] = self.accessor(self.view(uvs, _ARRAY_BUFFER), _FLOAT, "VEC2", count)
            if colours is not None:
                attributes["COLOR_0"] = self.accessor(self.view(colours, _ARRAY_BUFFER), _UBYTE, "VEC4", count,
                                                      normalized=True)
        out = []
        wide = count > 65535
        for tris in parts:
            data = struct.pack("<%d%s" % (len(tris), "I" if wide else "H"), *tris)
            idx = self.accessor(self.view(data, _ELEMENT_ARRAY_BUFFER), _UINT if wide else _USHORT, "SCALAR", len(tris))
            p = {"attributes": attributes, "indices": idx, "mode": 4}
            if material is not None:
                p["material"] = material
            out.append(p)
        return out

    def bytes(self, doc):
        doc.update({"asset": {"version": "2.0", "generator": GENERATOR},
                    "extensionsUsed": ["KHR_mesh_quantization"], "extensionsRequired": ["KHR_mesh_quantization"],
                    "scene": 0, "accessors": self.accessors, "bufferViews": self.views})
        doc.setdefault("buffers", []).insert(0, {"byteLength": len(self.blob)})
        text = _pad(json.dumps(doc, separators=(",", ":"), sort_keys=True).encode(), b" ")
        body = _pad(bytes(self.blob))
        total = 12 + 8 + len(text) + 8 + len(body)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
                struct.pack("<I4s", len(body), b"BIN\x00") + body)


def encode(name, positions, normals, colours=None, uvs=None, submeshes=(), materials=None):
    """The .glb bytes of a mesh: per-corner lists are indexed by the triangle lists in `submeshes`;
    `materials` names each sub-mesh's material (kept in the file for the generators, which read
    them back with `read`)."""
    f = _File()
    verts, parts = _index(positions, normals, colours, uvs, submeshes)
    prims = f.primitives(verts, parts)
    doc = {"scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
           "meshes": [{"name": name, "primitives": prims}]}
    if materials:
        for k, p in enumerate(prims):
            p["material"] = k
        doc["materials"] = [{"name": m} for m in materials]
    return f.bytes(doc)


def write(path, name, positions, normals, colours=None, uvs=None, submeshes=(), materials=None, placed=None):
    """With `placed` ((Pieces, what `placements` read from the file)), the pieces it places are
    kept."""
    with open(path, "wb") as f:
        if placed:
            f.write(encode_placed(name, placed[0], placed[1], positions, normals, colours, submeshes, materials))
        else:
            f.write(encode(name, positions, normals, colours, uvs, submeshes, materials))


class Pieces:
    """Shared meshes (one sub-mesh each, with colours) laid one after another in one .bin: all
    positions, then normals, colours and indices, so four buffer views reach every piece."""

    def __init__(self, uri):
        self.uri = uri
        self.table = {}  # name -> (first vertex, vertices, first index, indices, lo, hi)
        self.cols = [bytearray(), bytearray(), bytearray(), bytearray()]

    def add(self, name, positions, normals, colours, tris):
        verts, (out,) = _index(positions, normals, colours, None, [tris])
        flat, lo, hi, nrm, _, col = _columns(verts)
        self.table[name] = (len(self.cols[0]) // 12, len(verts), len(self.cols[3]) // 2, len(out), lo, hi)
        for c, data in zip(self.cols, (flat, nrm, col, struct.pack("<%dH" % len(out), *out))):
            c.extend(data)

    def data(self):
        return b"".join(_pad(bytes(c)) for c in self.cols)

    def offsets(self):
        at, out = 0, []
        for c in self.cols:
            out.append(at)
            at += len(_pad(bytes(c)))
        return out


def encode_placed(name, pieces, placements, positions, normals, colours, submeshes, materials=None):
    """A .glb of its own sub-meshes (one node; `materials` names theirs, all "Toy" without) plus a
    node per (piece name, translation) that names a piece in `pieces`' shared .bin, drawn with
    "Toy". Primitives of one material fold into one sub-mesh when read."""
    f = _File()
    materials = list(materials or ["Toy"] * len(submeshes))
    names = list(dict.fromkeys(materials + ["Toy"]))
    verts, parts = _index(positions, normals, colours, None, submeshes)
    prims = f.primitives(verts, parts)
    for p, m in zip(prims, materials):
        p["material"] = names.index(m)
    toy = names.index("Toy")
    meshes = [{"name": name, "primitives": prims}]
    nodes = [{"name": name, "mesh": 0}]
    shared = {"byteLength": len(pieces.data()), "uri": pieces.uri}
    at = pieces.offsets()
    lens = [len(c) for c in pieces.cols]
    views = [f.view(b"\x00" * lens[0], _ARRAY_BUFFER, 12, 1, at[0]), f.view(b"\x00" * lens[1], _ARRAY_BUFFER, 4, 1, at[1]),
             f.view(b"\x00" * lens[2], _ARRAY_BUFFER, 4, 1, at[2]), f.view(b"\x00" * lens[3], _ELEMENT_ARRAY_BUFFER, None, 1, at[3])]
    used = {}
    for piece, (x, y, z) in placements:
        if piece not in used:
            v0, nv, i0, ni, lo, hi = pieces.table[piece]
            attributes = {"POSITION": f.accessor(views[0], _FLOAT, "VEC3", nv, lo=lo, hi=hi, offset=12 * v0),
                          "NORMAL": f.accessor(views[1], _BYTE, "VEC3", nv, normalized=True, offset=4 * v0),
                          "COLOR_0": f.accessor(views[2], _UBYTE, "VEC4", nv, normalized=True, offset=4 * v0)}
            idx = f.accessor(views[3], _USHORT, "SCALAR", ni, offset=2 * i0)
            used[piece] = len(meshes)
            meshes.append({"name": piece, "primitives": [{"attributes": attributes, "indices": idx, "material": toy,
                                                          "mode": 4}]})
        nodes.append({"mesh": used[piece], "translation": [round(-x, 3), round(y, 3), round(z, 3)]})
    return f.bytes({"scenes": [{"nodes": list(range(len(nodes)))}], "nodes": nodes, "meshes": meshes,
                    "materials": [{"name": m} for m in names], "buffers": [shared]})


def placements(path):
    """The (piece name, translation) list a file of placed pieces holds; empty for a plain mesh."""
    with open(path, "rb") as f:
        data = f.read()
    text_len, _ = struct.unpack_from("<I4s", data, 12)
    doc = json.loads(data[20:20 + text_len])
    if not any("uri" in b for b in doc.get("buffers", [])):
        return []
    out = []
    for node in doc["nodes"][1:]:
        t = node.get("translation", [0, 0, 0])
        out.append((doc["meshes"][node["mesh"]]["name"], (-t[0], t[1], t[2])))
    return out


def read(path):
    """What `write` was given, back from a .glb it wrote: (positions, normals, colours, uvs,
    submeshes, materials), the corners shared as the file shares them; colours, uvs and materials
    None when absent."""
    with open(path, "rb") as f:
        data = f.read()
    magic, _, _ = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF":
        raise ValueError("%s: not a binary glTF" % path)
    text_len, _ = struct.unpack_from("<I4s", data, 12)
    doc = json.loads(data[20:20 + text_len])
    body_at = 20 + text_len + 8
    blob = data[body_at:]
    sizes = {_FLOAT: ("f", 4), _BYTE: ("b", 1), _UBYTE: ("B", 1), _USHORT: ("H", 2), _UINT: ("I", 4)}
    widths = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}

    def values(index):
        a = doc["accessors"][index]
        v = doc["bufferViews"][a["bufferView"]]
        code, size = sizes[a["componentType"]]
        width = widths[a["type"]]
        step = v.get("byteStride", size * width) // size
        flat = struct.unpack_from("<%d%s" % (a["count"] * step, code), blob, v["byteOffset"])
        return [flat[k:k + width] for k in range(0, len(flat), step)]

    prims = doc["meshes"][0]["primitives"]
    attrs = prims[0]["attributes"] if prims else {}
    positions = [[-p[0], p[1], p[2]] for p in values(attrs["POSITION"])] if attrs else []
    normals = [[-n[0] / 127, n[1] / 127, n[2] / 127] for n in values(attrs["NORMAL"])] if attrs else []
    colours = [[c / 255 for c in q] for q in values(attrs["COLOR_0"])] if "COLOR_0" in attrs else None
    uvs = [list(t) for t in values(attrs["TEXCOORD_0"])] if "TEXCOORD_0" in attrs else None
    submeshes = [[i[0] for i in values(p["indices"])] for p in prims]
    materials = [m["name"] for m in doc["materials"]] if "materials" in doc else None
    return positions, normals, colours, uvs, submeshes, materials
