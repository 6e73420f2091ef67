#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loop into assets/sounds/.

Every clip is 48 kHz mono 16-bit PCM WAV, made from sines, simple waveforms and
filtered noise; the output is the same on every run (fixed random seeds), so the
committed files can be rebuilt and compared. Standard library only.

    python3 scripts/make_sounds.py            # writes assets/sounds/*.wav
    python3 scripts/make_sounds.py --out DIR  # somewhere else
"""

import argparse
import math
import random
import struct
import wave
from pathlib import Path

RATE = 48000
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def envelope(n, attack, decay_rate):
    """Linear attack of `attack` seconds, then exponential decay (1/e per 1/decay_rate s)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-(i - a) / RATE * decay_rate))
    return out


def fade_tail(samples, seconds=0.01):
    """Short linear fade at the end so no clip stops on a click."""
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - n + i] *= 1.0 - (i + 1) / n
    return samples


def tone(freq, seconds, attack=0.004, decay=8.0, partials=((1, 1.0),), vibrato=0.0):
    """Additive tone: partials are (ratio, amplitude); higher partials decay faster."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = [0.0] * n
    for ratio, amp in partials:
        phase = 0.0
        partial_decay = decay * (1.0 + 0.5 * (ratio - 1.0))
        for i in range(n):
            f = freq * ratio * (1.0 + vibrato * math.sin(TAU * 5.5 * i / RATE))
            phase += TAU * f / RATE
            out[i] += amp * math.sin(phase) * math.exp(-i / RATE * (partial_decay - decay))
    return fade_tail([s * e for s, e in zip(out, env)], 0.005)


def bell(freq, seconds, decay=5.0):
    return tone(freq, seconds, attack=0.002, decay=decay,
                partials=((1, 1.0), (2.0, 0.45), (3.01, 0.25), (4.2, 0.12)))


def sweep(f0, f1, seconds, shape="sine", attack=0.01, decay=4.0, curve=1.0):
    """A tone gliding from f0 to f1 (exponential glide; curve bends its timing)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    phase = 0.0
    for i in range(n):
        t = (i / max(1, n - 1)) ** curve
        f = f0 * (f1 / f0) ** t
        phase += TAU * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "triangle":
            v = 2.0 / math.pi * math.asin(math.sin(phase))
        else:  # soft square
            v = math.tanh(3.0 * math.sin(phase))
        out.append(v * env[i])
    return fade_tail(out, 0.005)


def noise(seconds, seed, cutoff_start, cutoff_end, attack=0.005, decay=6.0, highpass=False):
    """White noise through a one-pole filter whose cutoff glides; low-pass or high-pass."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    low = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        cutoff = cutoff_start * (cutoff_end / cutoff_start) ** t
        k = 1.0 - math.exp(-TAU * cutoff / RATE)
        x = rng.uniform(-1.0, 1.0)
        low += k * (x - low)
        out.append(((x - low) if highpass else low) * env[i])
    return fade_tail(out, 0.003)


def mix(length_seconds, *parts):
    """Sums (offset_seconds, samples, gain) parts into one buffer."""
    out = silence(length_seconds)
    for offset, samples, gain in parts:
        start = int(round(offset * RATE))
        for i, s in enumerate(samples):
            if start + i < len(out):
                out[start + i] += s * gain
    return out


def normalise(samples, peak=0.7):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def arpeggio(semitones, step, note_seconds, voice=bell, gain=1.0, base=0.0):
    return [(base + i * step, voice(note_hz(s), note_seconds), gain) for i, s in enumerate(semitones)]


# ---------------------------------------------------------------- the effects

def tile_press(variant):
    # A short woody tick; each material a little brighter or duller.
    pitch = (1900.0, 1500.0, 2400.0)[variant]
    body = tone(pitch, 0.05, attack=0.0005, decay=90.0, partials=((1, 1.0), (1.5, 0.4)))
    tick = noise(0.02, 100 + variant, 6000.0, 3000.0, attack=0.0003, decay=250.0, highpass=True)
    return mix(0.06, (0.0, body, 1.0), (0.0, tick, 0.5))


def tile_land_tray(variant):
    # A soft thud into the tray slot.
    pitch = (180.0, 150.0, 220.0)[variant]
    thump = sweep(pitch * 1.8, pitch, 0.12, shape="sine", attack=0.001, decay=30.0)
    tap = noise(0.04, 200 + variant, 2500.0, 800.0, attack=0.0005, decay=90.0)
    return mix(0.12, (0.0, thump, 1.0), (0.0, tap, 0.35))


def tile_merge(variant):
    # A bright pop with a sparkle on top.
    base = (12.0, 14.0, 10.0)[variant]
    pop = sweep(note_hz(base - 12), note_hz(base + 7), 0.06, shape="sine", attack=0.001, decay=40.0)
    sparkle = bell(note_hz(base + 19), 0.22, decay=14.0)
    return mix(0.25, (0.0, pop, 0.8), (0.03, sparkle, 0.5))


def ui_click():
    return mix(0.05, (0.0, tone(1200.0, 0.04, attack=0.0005, decay=120.0, partials=((1, 1.0), (2, 0.3))), 1.0),
               (0.0, noise(0.015, 3, 8000.0, 5000.0, attack=0.0002, decay=300.0, highpass=True), 0.4))


def ui_show():
    return mix(0.4, *arpeggio([3, 10], 0.08, 0.3, gain=0.6))


def ui_popup_open():
    whoosh = noise(0.2, 4, 400.0, 5000.0, attack=0.12, decay=25.0)
    pop = sweep(300.0, 900.0, 0.08, attack=0.002, decay=35.0)
    return mix(0.25, (0.0, whoosh, 0.7), (0.15, pop, 0.6))


def ui_popup_close():
    whoosh = noise(0.2, 5, 5000.0, 400.0, attack=0.02, decay=14.0)
    drop = sweep(800.0, 250.0, 0.1, attack=0.002, decay=30.0)
    return mix(0.2, (0.0, whoosh, 0.7), (0.02, drop, 0.5))


def game_enter():
    return mix(0.65, *arpeggio([-9, -5, -2, 3], 0.07, 0.45, gain=0.5),
               (0.0, noise(0.3, 6, 300.0, 4000.0, attack=0.2, decay=12.0), 0.25))


def game_leave():
    return mix(0.55, *arpeggio([3, -2, -5, -9], 0.07, 0.35, gain=0.5),
               (0.0, noise(0.3, 7, 4000.0, 300.0, attack=0.02, decay=10.0), 0.25))


def freeze_start():
    shimmer = [(i * 0.05, bell(note_hz(15 + s), 0.35, decay=9.0), 0.35) for i, s in enumerate([0, 5, 7, 12, 17, 19])]
    frost = noise(0.6, 8, 3000.0, 9000.0, attack=0.3, decay=6.0, highpass=True)
    return mix(0.65, *shimmer, (0.0, frost, 0.3))


def freeze_stop():
    shimmer = [(i * 0.05, bell(note_hz(27 - s), 0.3, decay=10.0), 0.35) for i, s in enumerate([0, 5, 7, 12, 17])]
    crack = noise(0.12, 9, 5000.0, 1500.0, attack=0.001, decay=35.0)
    return mix(0.55, (0.0, crack, 0.6), *shimmer)


def hunter_mark():
    ping = tone(note_hz(22), 0.3, attack=0.001, decay=12.0, partials=((1, 1.0), (2.76, 0.3)), vibrato=0.004)
    lock = tone(note_hz(10), 0.08, attack=0.001, decay=50.0)
    return mix(0.32, (0.0, lock, 0.6), (0.04, ping, 0.8))


def bomb_blast():
    boom = sweep(120.0, 40.0, 0.6, shape="sine", attack=0.002, decay=6.0)
    crackle = noise(0.6, 10, 6000.0, 300.0, attack=0.001, decay=7.0)
    return mix(0.65, (0.0, boom, 1.0), (0.0, crackle, 0.8))


def colorbomb_explode(size):
    # A colour bomb sends its trails out: a glassy shimmer that climbs, a sparkle per
    # target, and for the full bomb a soft low thump under it. Smaller bombs are shorter
    # and higher.
    length = (0.9, 0.7, 0.55)[size]
    base = (12, 15, 19)[size]
    sparks = (8, 6, 4)[size]
    shimmer = sweep(note_hz(base), note_hz(base + 12), length * 0.6, shape="triangle",
                    attack=0.01, decay=3.5, curve=0.8)
    hiss = noise(length * 0.7, 20 + size, 9000.0, 3000.0, attack=0.004, decay=6.0, highpass=True)
    notes = [(0.05 + i * 0.06, bell(note_hz(base + 12 + (0, 4, 7, 12)[i % 4]), 0.2, decay=14.0), 0.3)
             for i in range(sparks)]
    parts = [(0.0, shimmer, 0.45), (0.0, hiss, 0.35), *notes]
    if size == 0:
        parts.append((0.0, sweep(110.0, 45.0, 0.45, attack=0.003, decay=7.0), 0.8))
    return mix(length, *parts)


def tray_fill(level):
    # Tension rises with the number of taken slots: higher, then a double warning blip.
    semitone = {0: 0.0, 1: 3.0, 2: 7.0, 3: 10.0}[level]
    blip = sweep(note_hz(semitone) * 0.9, note_hz(semitone), 0.12, shape="triangle", attack=0.003, decay=22.0)
    parts = [(0.0, blip, 1.0)]
    if level >= 2:
        parts.append((0.07, sweep(note_hz(semitone + 1) * 0.9, note_hz(semitone + 1), 0.08, shape="triangle",
                                  attack=0.003, decay=28.0), 0.8))
    return mix(0.16, *parts)


def kind_pair():
    return mix(0.22, *arpeggio([7, 11], 0.06, 0.16, gain=0.6))


def kind_triple():
    return mix(0.32, *arpeggio([7, 11, 14], 0.06, 0.2, gain=0.6))


def level_won():
    fanfare = arpeggio([3, 7, 10, 15], 0.11, 0.5, gain=0.45)
    chord = [(0.44, bell(note_hz(s), 0.6, decay=3.5), 0.3) for s in (3, 7, 10, 15)]
    return mix(1.05, *fanfare, *chord)


def level_lost():
    steps = [(i * 0.22, sweep(note_hz(s), note_hz(s - 0.7), 0.3, shape="triangle", attack=0.01, decay=5.0), 0.6)
             for i, s in enumerate([-2, -3, -4])]
    fall = sweep(note_hz(-5), note_hz(-17), 0.4, shape="triangle", attack=0.01, decay=3.0)
    return mix(1.0, *steps, (0.62, fall, 0.7))


def fever_start():
    rise = sweep(200.0, 1600.0, 0.45, shape="square", attack=0.02, decay=2.0, curve=0.7)
    chord = [(0.42, bell(note_hz(s), 0.4, decay=5.0), 0.35) for s in (15, 19, 22, 27)]
    return mix(0.85, (0.0, rise, 0.35), *chord)


def fever_stop():
    fall = sweep(1400.0, 180.0, 0.5, shape="square", attack=0.005, decay=4.0, curve=1.3)
    return mix(0.52, (0.0, fall, 0.4))


def fever_burst():
    sparks = [(i * 0.03, bell(note_hz(20 + 3 * (i % 4)), 0.15, decay=18.0), 0.3) for i in range(8)]
    hiss = noise(0.35, 11, 8000.0, 2000.0, attack=0.002, decay=9.0, highpass=True)
    return mix(0.42, (0.0, hiss, 0.5), *sparks)


def streak_up():
    ding = bell(note_hz(19), 0.35, decay=7.0)
    lift = sweep(note_hz(7), note_hz(19), 0.08, attack=0.002, decay=20.0)
    return mix(0.38, (0.0, lift, 0.4), (0.05, ding, 0.7))


def streak_lost():
    return mix(0.42, (0.0, sweep(400.0, 110.0, 0.4, shape="triangle", attack=0.01, decay=5.0), 1.0))


# ---------------------------------------------------------------- the music loop

def music_game_loop():
    """Four bars at 120 bpm (8 s) that loop seamlessly: note tails wrap to the start."""
    bpm = 120.0
    beat = 60.0 / bpm
    length = int(round(16 * beat * RATE))
    out = [0.0] * length

    def place(offset_beats, samples, gain):
        start = int(round(offset_beats * beat * RATE))
        for i, s in enumerate(samples):
            out[(start + i) % length] += s * gain

    # Chords per bar (semitones from A4): Am, F, C, G.
    chords = [(-12, -9, -5), (-16, -12, -9), (-21, -17, -14), (-14, -10, -7)]
    roots = [-24, -28, -33, -26]
    pluck = lambda f, s: tone(f, s, attack=0.003, decay=9.0, partials=((1, 1.0), (2, 0.35), (3, 0.12)))
    for bar in range(4):
        b0 = bar * 4
        # Bass: root on every beat, octave on the off-beat.
        for k in range(4):
            place(b0 + k, sweep(note_hz(roots[bar]), note_hz(roots[bar]), beat * 0.9, shape="triangle",
                                attack=0.005, decay=4.0), 0.45)
            place(b0 + k + 0.5, sweep(note_hz(roots[bar] + 12), note_hz(roots[bar] + 12), beat * 0.4,
                                      shape="triangle", attack=0.005, decay=8.0), 0.2)
        # Pad: the chord held across the bar.
        for s in chords[bar]:
            place(b0, tone(note_hz(s), 4 * beat, attack=0.25, decay=0.6, partials=((1, 1.0), (2, 0.2))), 0.12)
        # Arpeggio: eighth notes up and down the chord, an octave up.
        pattern = [0, 1, 2, 1, 0, 2, 1, 2]
        for k, idx in enumerate(pattern):
            place(b0 + k * 0.5, pluck(note_hz(chords[bar][idx] + 12), beat * 0.6), 0.18)
        # Hats on the off-beats, a soft kick on beats 1 and 3.
        for k in range(4):
            place(b0 + k + 0.5, noise(0.05, 1000 + bar * 4 + k, 9000.0, 7000.0, attack=0.001, decay=80.0,
                                      highpass=True), 0.12)
        for k in (0, 2):
            place(b0 + k, sweep(110.0, 45.0, 0.2, attack=0.001, decay=18.0), 0.5)
    return out


# ---------------------------------------------------------------- output

SOUNDS = {
    # file name: (generator, peak, what it is for)
    "ui_show": (ui_show, 0.6, "interface elements appear (1)"),
    "ui_click": (ui_click, 0.6, "a popup or screen button is pressed (3)"),
    "ui_popup_open": (ui_popup_open, 0.6, "a popup opens (4)"),
    "ui_popup_close": (ui_popup_close, 0.6, "a popup closes (5)"),
    "game_enter": (game_enter, 0.6, "the game is entered (6)"),
    "game_leave": (game_leave, 0.6, "the game is left (7)"),
    "freeze_stop": (freeze_stop, 0.6, "the time freeze ends (13)"),
    "freeze_start": (freeze_start, 0.6, "the time freeze starts (14)"),
    "hunter_mark": (hunter_mark, 0.6, "the hunter marks its targets (17)"),
    "bomb_blast": (bomb_blast, 0.8, "a bomb goes off (26)"),
    "colorbomb_explode": (lambda: colorbomb_explode(0), 0.75, "a colour bomb sends out its trails (10)"),
    "mid_colorbomb_explode": (lambda: colorbomb_explode(1), 0.7, "a mid colour bomb sends out its trails (23)"),
    "mini_colorbomb_explode": (lambda: colorbomb_explode(2), 0.65, "a mini colour bomb sends out its trails (20)"),
    "tile_land_tray_1": (lambda: tile_land_tray(0), 0.7, "a piece arrives in the tray (32, default)"),
    "tile_land_tray_2": (lambda: tile_land_tray(1), 0.7, "a piece arrives in the tray, second material (33)"),
    "tile_land_tray_3": (lambda: tile_land_tray(2), 0.7, "a piece arrives in the tray, third material (34)"),
    "tile_merge_1": (lambda: tile_merge(0), 0.6, "a matched piece merges (38, default)"),
    "tile_merge_2": (lambda: tile_merge(1), 0.6, "a matched piece merges, second material (39)"),
    "tile_merge_3": (lambda: tile_merge(2), 0.6, "a matched piece merges, third material (40)"),
    "tile_press_1": (lambda: tile_press(0), 0.6, "a piece is pressed (41, default)"),
    "tile_press_2": (lambda: tile_press(1), 0.6, "a piece is pressed, second material (42)"),
    "tile_press_3": (lambda: tile_press(2), 0.6, "a piece is pressed, third material (47)"),
    "tray_fill_1_3": (lambda: tray_fill(0), 0.5, "1 to 3 tray slots taken (43)"),
    "tray_fill_4_5": (lambda: tray_fill(1), 0.5, "4 or 5 tray slots taken (44)"),
    "tray_fill_6": (lambda: tray_fill(2), 0.55, "6 tray slots taken (45)"),
    "tray_fill_7": (lambda: tray_fill(3), 0.6, "7 tray slots taken (46)"),
    "kind_pair": (kind_pair, 0.55, "a piece joins one of its kind in the tray (48)"),
    "kind_triple": (kind_triple, 0.6, "a piece joins two of its kind in the tray (49)"),
    "level_lost": (level_lost, 0.6, "the lose popup opens (50)"),
    "level_won": (level_won, 0.65, "the level is won (51)"),
    "fever_stop": (fever_stop, 0.55, "fever mode ends (52)"),
    "fever_burst": (fever_burst, 0.6, "a fever collect takes its pieces (53)"),
    "fever_start": (fever_start, 0.6, "fever mode starts (56)"),
    "streak_up": (streak_up, 0.6, "the streak tier rises (58)"),
    "streak_lost": (streak_lost, 0.6, "the streak runs out (59)"),
    "music_game_loop": (music_game_loop, 0.5, "background music while playing; loops seamlessly (8 s)"),
}


def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        frames += struct.pack("<h", max(-32768, min(32767, int(round(s * 32767.0)))))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_out = Path(__file__).resolve().parent.parent / "assets" / "sounds"
    parser.add_argument("--out", type=Path, default=default_out)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    total = 0
    for name, (make, peak, _purpose) in SOUNDS.items():
        samples = normalise(make(), peak)
        if not name.endswith("_loop"):
            fade_tail(samples)
        path = args.out / f"{name}.wav"
        write_wav(path, samples)
        total += path.stat().st_size
        print(f"{path.name:24} {len(samples) / RATE:5.2f} s")
    print(f"total {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
