#!/usr/bin/env python3
"""The sky in stunt time: soft cloud puffs on the cloud root View/CloudRoot and a flock of birds
on each background View/1..4, both particle systems drawn as billboards, with their two pictures
and materials. Run it after scripts/make_level_data.py (which rewrites the views); safe to run
again: the puffs and birds are replaced."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_level_data as lv  # noqa: E402


def pictures():
    tex = os.path.join(lv.RES, "Textures")
    os.makedirs(tex, exist_ok=True)
    S = 64

    def puff(x, y):
        d = math.hypot(x - S / 2, y - S / 2) / (S / 2)
        return (1, 1, 1, max(0.0, min(1.0, (1 - d) * 2.5)))

    def bird(x, y):
        # Two wings in a shallow V, dark against the sky.
        u, v = (x - S / 2) / (S / 2), (y - S / 2) / (S / 2)
        wing = abs(-v - (abs(u) * 0.55 - 0.15))
        a = 1.0 if wing < 0.14 and abs(u) < 0.9 else 0.0
        return (0.12, 0.12, 0.16, a)

    lv.png(os.path.join(tex, "Puff.png"), S, S, puff)
    lv.png(os.path.join(tex, "Bird.png"), S, S, bird)
    for name in ("Puff", "Bird"):
        lv.write_json("Materials/Sky%s.mat.json" % name, {"shader": "Unlit/Transparent", "color": [1, 1, 1, 1],
                                                         "mainTexture": "Textures/" + name, "renderQueue": 3000})


def system(name, oid, pos, main, rate, box, direction, spread, material, fade):
    return lv.obj(name, [
        {"type": "ParticleSystem", "main": dict(main, playOnAwake=False, loop=True, maxParticles=80),
         "emission": {"rateOverTime": rate},
         "shape": {"boxSize": box, "direction": direction, "randomDirection": spread},
         "sizeOverLifetime": {"enabled": True, "size": {"keys": [[0, 0.6, 0.8, 0.8], [0.5, 1.0, 0.6, 0.6], [1, 1.2, 0.4, 0.4]]}},
         "colorOverLifetime": {"enabled": True, "color": fade}},
        {"type": "ParticleSystemRenderer"},
        {"type": "MeshFilter"},
        {"type": "MeshRenderer", "materials": [{"$res": material}]}], pos=pos, oid=oid)


FADE = {"colorKeys": [[1, 1, 1, 0], [1, 1, 1, 1]], "alphaKeys": [[0, 0], [0.9, 0.2], [0.9, 0.8], [0, 1]]}


def cloud_root():
    path = os.path.join(lv.RES, "View", "CloudRoot.json")
    doc = json.load(open(path))
    # The root only passes Play and Stop on to the puffs.
    doc["components"] = [{"type": "ParticleSystem", "main": {"playOnAwake": False}, "emission": {"enabled": False}}]
    puffs = system("Puffs", "puffs", (0, 16, 110), {"startLifetime": 7, "startSpeed": 22, "startSize": 14,
                                                     "startColor": [1, 1, 1, 1]},
                   6, [140, 20, 20], [-1, 0.05, 0], 0.1, "Materials/SkyPuff", FADE)
    doc["children"] = [c for c in doc.get("children", []) if c["name"] != "Puffs"] + [puffs]
    lv.write_json("View/CloudRoot.json", doc)


def views():
    for vid in range(1, 5):
        path = os.path.join(lv.RES, "View", "%d.json" % vid)
        doc = json.load(open(path))
        birds = system("Birds", "birds", (10, 9, 90), {"startLifetime": 9, "startSpeed": 12, "startSize": 4,
                                                          "startColor": [1, 1, 1, 1]},
                       4, [80, 16, 10], [-1, 0.12, 0], 0.15, "Materials/SkyBird", FADE)
        doc["children"] = [c for c in doc.get("children", []) if c["name"] != "Birds"] + [birds]
        bg = next(c for c in doc["components"] if c["type"] == "StuntAreaBg")
        bg["birdParticleEmitters"] = [{"$ref": "birds", "component": "ParticleSystem"}]
        lv.write_json("View/%d.json" % vid, doc)


if __name__ == "__main__":
    pictures()
    cloud_root()
    views()
