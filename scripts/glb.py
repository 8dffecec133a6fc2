"""Binary glTF (.glb) for the generators' meshes: one node, one mesh, one primitive per sub-mesh,
indexed. Corners that share position, normal, uv and colour become one vertex.

Positions are 32-bit floats (the courses' colliders need them exact), normals signed bytes
(KHR_mesh_quantization), uvs 32-bit floats, colours unsigned bytes. The game's meshes are
left-handed with clockwise front faces; the file is glTF's right-handed space, so x is mirrored,
which turns the winding too. The bytes depend only on the mesh, so a run again writes the same file."""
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


def encode(name, positions, normals, colours=None, uvs=None, submeshes=(), materials=None):
    """The .glb bytes of a mesh: per-corner lists are indexed by the triangle lists in `submeshes`;
    `materials` names each sub-mesh's material (kept in the file for the generators, which read
    them back with `read`)."""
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

    views, accessors, blob = [], [], bytearray()

    def view(data, target, stride=None):
        blob.extend(b"\x00" * (-len(blob) % 4))
        v = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target}
        if stride:
            v["byteStride"] = stride
        views.append(v)
        blob.extend(data)
        return len(views) - 1

    def accessor(view_index, component, kind, count, normalized=False, lo=None, hi=None):
        a = {"bufferView": view_index, "componentType": component, "count": count, "type": kind}
        if normalized:
            a["normalized"] = True
        if lo is not None:
            a["min"], a["max"] = lo, hi
        accessors.append(a)
        return len(accessors) - 1

    count = len(verts)
    attributes = {}
    if count:
        flat = struct.pack("<%df" % (3 * count), *(x for v in verts for x in v[0:3]))
        pos = struct.unpack("<%df" % (3 * count), flat)  # the float32 values, for the bounds
        lo = [min(pos[a::3]) for a in range(3)]
        hi = [max(pos[a::3]) for a in range(3)]
        attributes["POSITION"] = accessor(view(flat, _ARRAY_BUFFER), _FLOAT, "VEC3", count, lo=lo, hi=hi)
        data = struct.pack("<%db" % (4 * count), *(q for v in verts for q in (_snorm8(v[3]), _snorm8(v[4]), _snorm8(v[5]), 0)))
        attributes["NORMAL"] = accessor(view(data, _ARRAY_BUFFER, 4), _BYTE, "VEC3", count, normalized=True)
        if verts[0][7] is not None:
            data = struct.pack("<%df" % (2 * count), *(x for v in verts for x in v[7][0:2]))
            attributes["TEXCOORD_0"] = accessor(view(data, _ARRAY_BUFFER), _FLOAT, "VEC2", count)
        if verts[0][6] is not None:
            data = struct.pack("<%dB" % (4 * count),
                               *(_unorm8(x) for v in verts for x in (tuple(v[6]) + (1.0,))[:4]))
            attributes["COLOR_0"] = accessor(view(data, _ARRAY_BUFFER), _UBYTE, "VEC4", count, normalized=True)

    primitives = []
    wide = count > 65535
    for k, out in enumerate(parts):
        data = struct.pack("<%d%s" % (len(out), "I" if wide else "H"), *out)
        idx = accessor(view(data, _ELEMENT_ARRAY_BUFFER), _UINT if wide else _USHORT, "SCALAR", len(out))
        primitives.append({"attributes": attributes, "indices": idx, "mode": 4})
        if materials:
            primitives[-1]["material"] = k

    doc = {
        "asset": {"version": "2.0", "generator": GENERATOR},
        "extensionsUsed": ["KHR_mesh_quantization"],
        "extensionsRequired": ["KHR_mesh_quantization"],
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": primitives}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    if materials:
        doc["materials"] = [{"name": m} for m in materials]
    text = _pad(json.dumps(doc, separators=(",", ":"), sort_keys=True).encode(), b" ")
    body = _pad(bytes(blob))
    total = 12 + 8 + len(text) + 8 + len(body)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
            struct.pack("<I4s", len(body), b"BIN\x00") + body)


def write(path, name, positions, normals, colours=None, uvs=None, submeshes=(), materials=None):
    with open(path, "wb") as f:
        f.write(encode(name, positions, normals, colours, uvs, submeshes, materials))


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
