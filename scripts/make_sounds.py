#!/usr/bin/env python3
"""Writes the game's placeholder sounds: short tones and noises, two music loops and the
playlists that play them (Audio/Playlists.json).

Every file is 22050 Hz, mono, 16-bit PCM, under data/Resources/Audio/. The output is
deterministic, so running it again gives the same bytes.

    python3 scripts/make_sounds.py [--out DIR]
"""
import json
import math
import os
import struct
import sys
import wave

RATE = 22050


def note(name):
    """Frequency of a note name such as "A4" or "C#5"."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(i, n, attack, release):
    t = i / RATE
    left = (n - i) / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r


def tone(freq, seconds, amp=0.5, decay=0.0, attack=0.004, release=0.02, harmonics=((1, 1.0),), glide=0.0):
    """A sine voice with optional overtones, an exponential decay and a pitch glide (Hz per second)."""
    n = int(seconds * RATE)
    out = []
    phase = [0.0] * len(harmonics)
    norm = sum(w for _, w in harmonics)
    for i in range(n):
        t = i / RATE
        f = freq + glide * t
        v = 0.0
        for k, (mult, weight) in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += weight * math.sin(phase[k])
        level = amp * envelope(i, n, attack, release) * (math.exp(-decay * t) if decay else 1.0)
        out.append(level * v / norm)
    return out


class Noise:
    """A small linear congruential generator: repeatable noise without extra modules."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def noise(seconds, amp=0.5, decay=4.0, smooth=0.5, seed=1, attack=0.002, release=0.03):
    """Decaying noise; smooth (0..0.99) is a one-pole low-pass, higher is darker."""
    n = int(seconds * RATE)
    gen = Noise(seed)
    out = []
    last = 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * gen.next()
        t = i / RATE
        out.append(amp * last * math.exp(-decay * t) * envelope(i, n, attack, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def at(seconds, part):
    return silence(seconds) + part


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SOFT = ((1, 1.0), (2, 0.2))
REED = ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15))


def effects():
    s = {}
    s["Buy"] = seq(tone(note("B5"), 0.07, 0.45, decay=10, harmonics=BELL),
                   tone(note("E6"), 0.28, 0.45, decay=9, harmonics=BELL))
    s["upgrade"] = seq(*[tone(note(n), 0.08, 0.4, decay=6, harmonics=SOFT) for n in ("C5", "E5", "G5")],
                       tone(note("C6"), 0.3, 0.4, decay=6, harmonics=SOFT))
    # "ready" (the count-down) and "Ready" (the start light) are different groups; their files get
    # names that do not collide on case-insensitive file systems.
    s["CountdownReady"] = tone(note("A5"), 0.3, 0.4, decay=5, harmonics=SOFT)
    s["go"] = tone(note("A6"), 0.6, 0.45, decay=3, harmonics=REED)
    s["LightReady"] = tone(note("E5"), 0.22, 0.4, decay=7, harmonics=SOFT)
    s["Menu_Click01"] = mix(tone(1900, 0.04, 0.35, decay=80, attack=0.001, release=0.005),
                            noise(0.02, 0.15, decay=150, smooth=0.2, seed=7, attack=0.0005, release=0.005))
    s["GetReward"] = mix(tone(note("E5"), 0.45, 0.3, decay=4, harmonics=BELL, glide=900),
                         at(0.12, tone(note("B5"), 0.3, 0.25, decay=6, harmonics=BELL)))
    s["LevelComplete"] = mix(*[at(0.11 * i, tone(note(n), 1.1 - 0.11 * i, 0.22, decay=2.5, harmonics=BELL))
                               for i, n in enumerate(("C5", "E5", "G5", "C6"))])
    for k, n in enumerate(("G5", "B5", "D6"), start=1):
        s["level_star%d" % k] = tone(note(n), 0.4, 0.42, decay=6, harmonics=BELL)
    s["Fail"] = seq(*[tone(note(n), 0.28, 0.38, decay=3, harmonics=REED) for n in ("G4", "E4")],
                    tone(note("C4"), 0.45, 0.38, decay=3, harmonics=REED))
    s["TimeOut"] = seq(tone(220, 0.22, 0.35, harmonics=REED), silence(0.08), tone(196, 0.32, 0.35, harmonics=REED))
    s["Crash"] = mix(noise(0.45, 0.6, decay=9, smooth=0.35, seed=11), tone(70, 0.3, 0.4, decay=12))
    s["EatStar"] = seq(tone(note("E6"), 0.06, 0.35, decay=12, harmonics=BELL),
                       tone(note("B6"), 0.16, 0.35, decay=12, harmonics=BELL))
    s["Explo_Small"] = mix(noise(0.6, 0.7, decay=6, smooth=0.8, seed=23), tone(55, 0.5, 0.45, decay=7))
    s["RockStartBreak"] = mix(noise(0.8, 0.5, decay=2.5, smooth=0.93, seed=31), tone(48, 0.8, 0.3, decay=3))
    s["RockBreaked"] = seq(noise(0.12, 0.6, decay=14, smooth=0.5, seed=41),
                           noise(0.5, 0.55, decay=6, smooth=0.75, seed=43))
    s["Fireball"] = mix(noise(0.7, 0.5, decay=2.0, smooth=0.9, seed=53, attack=0.15, release=0.2),
                        tone(90, 0.7, 0.2, glide=120, attack=0.1, release=0.2))
    s["Ride"] = tone(75, 0.55, 0.35, harmonics=REED, glide=80, attack=0.05, release=0.1)
    s["good"] = seq(tone(note("C6"), 0.09, 0.38, decay=8, harmonics=BELL),
                    tone(note("G6"), 0.26, 0.38, decay=8, harmonics=BELL))
    s["Paint"] = noise(0.32, 0.35, decay=3, smooth=0.05, seed=61, attack=0.03, release=0.08)
    s["WheelUpdate"] = seq(*[noise(0.05, 0.45, decay=60, smooth=0.3, seed=71 + i) + silence(0.03) for i in range(4)],
                           tone(note("G5"), 0.12, 0.3, decay=10, harmonics=SOFT))
    return s


BEAT = 0.5  # 120 beats a minute: eight beats make a four-second loop


def bar_chords(chords, voice, amp):
    out = []
    for chord in chords:
        for rep in range(2):  # two beats per chord
            out.extend(mix(*[tone(note(n), BEAT, amp, decay=1.5, harmonics=voice, release=0.05) for n in chord]))
    return out


def menu_loop():
    """Two passes of the four chords; the second carries a tune over the arpeggio."""
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
    pad = bar_chords(chords, SOFT, 0.09) * 2
    arp = []
    for chord in chords * 2:
        for n in chord + (chord[1],):
            arp.extend(tone(note(n[0] + str(int(n[-1]) + 1)), BEAT / 2, 0.12, decay=6, harmonics=BELL))
    bass = []
    for root in ("C3", "A2", "F2", "G2") * 2:
        bass.extend(tone(note(root), BEAT * 2, 0.22, decay=1.2, harmonics=SOFT, release=0.06))
    tune = silence(8 * BEAT)
    for n, beats in (("E5", 1), ("G5", 1), ("C6", 2), ("A5", 1), ("G5", 1), ("F5", 1), ("D5", 1)):
        tune.extend(tone(note(n), BEAT * beats, 0.13, decay=1.8, harmonics=SOFT, release=0.05))
    return mix(pad, arp, bass, tune)


def drive_loop():
    """Two passes of the riff; the lead answers itself an octave down the second time."""
    bass = []
    for root in ("A2", "A2", "C3", "G2") * 2:
        for k in range(4):  # eighth notes
            bass.extend(tone(note(root) * (2 if k == 3 else 1), BEAT / 2, 0.25, decay=5, harmonics=REED, release=0.02))
    kick = []
    for b in range(16):
        kick.extend(tone(60, BEAT, 0.5, decay=18, glide=-60, attack=0.001, release=0.02))
    hats = []
    for k in range(32):
        hats.extend(silence(BEAT / 4) + noise(BEAT / 4, 0.12, decay=40, smooth=0.0, seed=100 + k % 16))
    lead = []
    for n in ("E5", "G5", "A5", "C6", "A5", "G5", "E5", "D5", "E4", "G4", "A4", "C5", "D5", "C5", "A4", "A4"):
        lead.extend(tone(note(n), BEAT, 0.1, decay=3, harmonics=SOFT))
    return mix(bass, kick, hats, lead)


def engine_loop(base, roughness, seed):
    """One second of engine hum: whole-hertz harmonics and a looped noise grain, so it repeats without a seam."""
    n = RATE
    grain = noise(0.05, roughness, decay=0, smooth=0.6, seed=seed, attack=0, release=0)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, w in ((1, 1.0), (2, 0.6), (3, 0.35), (5, 0.15)):
            v += w * math.sin(2 * math.pi * base * k * t)
        # firing pulses at the base rate
        v *= 0.7 + 0.3 * math.sin(2 * math.pi * base * t) ** 2
        out.append(0.3 * v + grain[i % len(grain)])
    return out


def rotor_loop():
    """One second of rotor: twelve blade passes of filtered noise over a low drone."""
    n = RATE
    whoosh = noise(1.0, 0.6, decay=0, smooth=0.85, seed=91, attack=0, release=0)
    out = []
    for i in range(n):
        t = i / RATE
        chop = math.sin(math.pi * 12 * t) ** 8
        out.append(whoosh[i] * (0.25 + chop) + 0.2 * math.sin(2 * math.pi * 55 * t))
    return out


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = min(1.0, 0.89 / peak)  # leave headroom for sounds that overlap
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v * scale)) * 32767))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# The menus share "Cover" (the title, help, map choice and garage keep it going across their
# changes); the level scene plays "ingame".
PLAYLISTS = {"Cover": [("Audio/Music/MenuLoop", 0.7)], "ingame": [("Audio/Music/DriveLoop", 0.6)]}


def write_playlists(path):
    doc = {"playlists": {name: {"loop": True, "songs": [{"clip": c, "volume": v} for c, v in songs]}
                         for name, songs in PLAYLISTS.items()}}
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def main(argv):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Resources", "Audio")
    if len(argv) == 3 and argv[1] == "--out":
        root = argv[2]
    elif len(argv) != 1:
        print(__doc__.strip())
        return 2
    for name, samples in effects().items():
        write(os.path.join(root, name + ".wav"), samples)
    write(os.path.join(root, "EngineIdle.wav"), engine_loop(30, 0.12, 81))
    write(os.path.join(root, "EngineRun.wav"), engine_loop(60, 0.2, 83))
    write(os.path.join(root, "Rotor.wav"), rotor_loop())
    # Loops must be exactly sixteen beats long to repeat without a seam.
    n = int(16 * BEAT * RATE)
    write(os.path.join(root, "Music", "MenuLoop.wav"), (menu_loop() + silence(1))[:n])
    write(os.path.join(root, "Music", "DriveLoop.wav"), (drive_loop() + silence(1))[:n])
    write_playlists(os.path.join(root, "Playlists.json"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
