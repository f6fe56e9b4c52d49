#!/usr/bin/env python3
"""Synthesises the game's sound effects and background loops as 16-bit mono WAV files.

Usage: synth.py OUTDIR   (writes OUTDIR/SoundEffect/*.wav, OUTDIR/UIEffect/*.wav, OUTDIR/BGM/*.wav)

Only the standard library is used, and every random choice comes from a fixed seed, so the same
files come out on every machine. Music is rendered into a ring buffer one loop long: a note or
echo that runs past the end wraps round to the start, so each track loops without a seam.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
TAU = 2 * math.pi


def midi(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Buffer:
    """Mono float samples; with ring=True, writes past the end wrap round to the start."""

    def __init__(self, seconds, ring=False):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.ring = ring

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        s, n = self.s, self.n
        for k, v in enumerate(samples):
            i = i0 + k
            if self.ring:
                i %= n
            elif i >= n:
                break
            s[i] += v * gain

    def echo(self, delay, feedback, taps):
        """Adds `taps` delayed copies, each `feedback` times the last (wrapping in a ring)."""
        d = int(round(delay * RATE))
        src = list(self.s)
        g = 1.0
        for t in range(1, taps + 1):
            g *= feedback
            off = d * t
            for i, v in enumerate(src):
                j = i + off
                if self.ring:
                    j %= self.n
                elif j >= self.n:
                    break
                self.s[j] += v * g

    def master(self, peak):
        """Soft-clips and scales to the given peak."""
        m = max(1e-9, max(abs(v) for v in self.s))
        drive = 1.4
        shaped = [math.tanh(drive * v / m) for v in self.s]
        m2 = max(1e-9, max(abs(v) for v in shaped))
        self.s = [v / m2 * peak for v in shaped]

    def fade_edges(self, ms=4):
        """Short ramps at both ends of a one-shot so it starts and stops at zero."""
        k = min(self.n // 2, int(RATE * ms / 1000))
        for i in range(k):
            g = i / k
            self.s[i] *= g
            self.s[self.n - 1 - i] *= g

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in self.s))


# ---- building blocks ---------------------------------------------------------------------------

def env_adsr(n, a, d, s, r):
    """Attack, decay, sustain level and release (seconds); ends at exactly zero."""
    na, nd, nr = int(a * RATE), int(d * RATE), int(r * RATE)
    out = []
    for i in range(n):
        if i < na:
            e = i / max(1, na)
        elif i < na + nd:
            e = 1 - (1 - s) * (i - na) / max(1, nd)
        else:
            e = s
        left = n - i
        if left < nr:
            e *= left / max(1, nr)
        out.append(e)
    return out


def tone(dur, freq, harmonics=(1.0,), a=0.005, d=0.1, s=0.6, r=0.05, decay=0.0, detune=0.0, freq_end=None):
    """Additive tone; `decay` adds an exponential fade (per second), `freq_end` a glide."""
    n = int(dur * RATE)
    env = env_adsr(n, a, d, s, r)
    out = []
    ph = [0.0] * len(harmonics)
    ph2 = 0.0
    for i in range(n):
        f = freq if freq_end is None else freq * (freq_end / freq) ** (i / n)
        v = 0.0
        for h, amp in enumerate(harmonics):
            ph[h] += TAU * f * (h + 1) / RATE
            v += amp * math.sin(ph[h])
        if detune:
            ph2 += TAU * f * (1 + detune) / RATE
            v = 0.6 * v + 0.4 * harmonics[0] * math.sin(ph2)
        g = env[i] * (math.exp(-decay * i / RATE) if decay else 1.0)
        out.append(v * g)
    return out


def noise(dur, rng, lp=1.0, hp=0.0, decay=8.0, a=0.001, lp_end=None):
    """Filtered noise burst: one-pole low-pass coefficient `lp` (1 = open), optional high-pass."""
    n = int(dur * RATE)
    out = []
    y = 0.0
    low = 0.0
    na = max(1, int(a * RATE))
    for i in range(n):
        c = lp if lp_end is None else lp * (lp_end / lp) ** (i / n)
        y += c * (rng.uniform(-1, 1) - y)
        v = y
        if hp:
            low += hp * (v - low)
            v = v - low
        e = min(1.0, i / na) * math.exp(-decay * i / RATE)
        left = n - i
        if left < 200:
            e *= left / 200
        out.append(v * e)
    return out


def kick(rng, dur=0.35, f0=130, f1=45):
    n = int(dur * RATE)
    out, ph = [], 0.0
    for i in range(n):
        f = f1 + (f0 - f1) * math.exp(-i / RATE * 28)
        ph += TAU * f / RATE
        e = math.exp(-i / RATE * 9) * min(1.0, (n - i) / 200)
        out.append(math.sin(ph) * e)
    click = noise(0.01, rng, lp=0.6, decay=300)
    for i, v in enumerate(click):
        out[i] += 0.3 * v
    return out


def snare(rng, dur=0.22):
    body = tone(dur, 185, (1.0, 0.3), a=0.001, d=0.05, s=0.2, r=0.05, decay=25)
    hiss = noise(dur, rng, lp=0.7, hp=0.08, decay=16)
    return [0.5 * b + 0.8 * h for b, h in zip(body, hiss)]


def hat(rng, dur=0.06):
    return noise(dur, rng, lp=1.0, hp=0.5, decay=70)


def pluck(dur, freq, bright=1.0):
    h = (1.0, 0.5 * bright, 0.3 * bright, 0.15 * bright, 0.08 * bright)
    return tone(dur, freq, h, a=0.003, d=0.05, s=1.0, r=0.04, decay=5.0)


def bell(dur, freq):
    # Inharmonic partials give the glassy ring of a bell or glockenspiel.
    n = int(dur * RATE)
    parts = ((1.0, 1.0, 3.0), (2.76, 0.4, 5.0), (5.4, 0.2, 8.0), (8.93, 0.1, 12.0))
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(a * math.sin(TAU * freq * r * t) * math.exp(-k * t) for r, a, k in parts)
        left = n - i
        out.append(v * min(1.0, i / 60) * min(1.0, left / 400))
    return out


def pad(dur, freq):
    return tone(dur, freq, (1.0, 0.25, 0.1), a=dur * 0.35, d=0.1, s=1.0, r=dur * 0.4, detune=0.004)


def bass(dur, freq, grit=0.3):
    return tone(dur, freq, (1.0, grit, grit * 0.4), a=0.004, d=0.08, s=0.7, r=0.03)


def mix(*parts):
    n = max(len(p) for p, _, _ in parts)
    out = [0.0] * n
    for p, off, g in parts:
        o = int(off * RATE)
        for i, v in enumerate(p):
            if o + i < n:
                out[o + i] += v * g
    return out


# ---- effects -----------------------------------------------------------------------------------

def fx(name, seconds, build, peak=0.9):
    b = Buffer(seconds)
    build(b)
    b.master(peak)
    b.fade_edges()
    return name, b


def effects(rng):
    out = []

    # Crash of the player's cube breaking apart: a thump, a wide burst and crumbling debris.
    def collapse(b):
        b.add(0, kick(rng, 0.5, 110, 35), 1.0)
        b.add(0, noise(0.9, rng, lp=0.9, lp_end=0.05, decay=4.5), 0.9)
        for _ in range(14):
            b.add(rng.uniform(0.08, 0.7), noise(0.05, rng, lp=rng.uniform(0.2, 0.6), decay=60), rng.uniform(0.2, 0.5))
    out.append(fx("SoundEffect/PlayerCollapse", 1.0, collapse))

    # A dull punch: a low pitch-dropping body and a short slap.
    def punch(b):
        b.add(0, kick(rng, 0.3, 170, 55), 1.0)
        b.add(0, noise(0.06, rng, lp=0.5, decay=60), 0.6)
    out.append(fx("SoundEffect/PlayerPunch", 0.32, punch))

    # A hammer strike: punch plus a metallic ring.
    def hammer(b):
        b.add(0, kick(rng, 0.35, 150, 45), 1.0)
        b.add(0, noise(0.05, rng, lp=0.9, decay=80), 0.5)
        b.add(0.002, bell(0.6, 420), 0.35)
    out.append(fx("SoundEffect/HammerPunch", 0.65, hammer))

    # A cannon shot: a deep boom with a rumbling tail.
    def cannon(b):
        b.add(0, kick(rng, 0.6, 90, 30), 1.0)
        b.add(0, noise(0.8, rng, lp=0.5, lp_end=0.03, decay=5), 0.9)
    out.append(fx("SoundEffect/CannonFire2", 0.85, cannon))

    # A spinning whoosh: noise swept up and down with a whirring tone.
    def spin(b):
        n = int(0.6 * RATE)
        y, s = 0.0, []
        ph = 0.0
        for i in range(n):
            x = i / n
            c = 0.05 + 0.5 * math.sin(math.pi * x) ** 2
            y += c * (rng.uniform(-1, 1) - y)
            ph += TAU * (200 + 500 * math.sin(math.pi * x)) / RATE
            wob = 0.6 + 0.4 * math.sin(TAU * 14 * x * 0.6)
            s.append((0.7 * y + 0.25 * math.sin(ph)) * math.sin(math.pi * x) * wob)
        b.add(0, s)
    out.append(fx("SoundEffect/Spin", 0.62, spin))

    # A springy rising jump chirp.
    def jump(b):
        b.add(0, tone(0.24, 300, (1.0, 0.0, 0.33, 0.0, 0.2), a=0.002, d=0.05, s=0.8, r=0.06, freq_end=950))
    out.append(fx("SoundEffect/Jump", 0.26, jump))

    # A short laser shot.
    def fire(b):
        b.add(0, tone(0.2, 1600, (1.0, 0.0, 0.3), a=0.001, d=0.05, s=0.6, r=0.05, freq_end=180))
        b.add(0, noise(0.05, rng, lp=1.0, hp=0.3, decay=60), 0.4)
    out.append(fx("SoundEffect/FireBullet", 0.22, fire))

    # Win sting: a fast rising major arpeggio landing on a bright held chord.
    def win(b):
        notes = (72, 76, 79, 84)
        for k, m in enumerate(notes):
            b.add(k * 0.11, pluck(0.45, midi(m)), 0.7)
        for m in (72, 76, 79, 84, 88):
            b.add(0.44, tone(1.3, midi(m), (1.0, 0.4, 0.2, 0.1), a=0.01, d=0.2, s=0.6, r=0.6, detune=0.003), 0.35)
        b.add(0.44, bell(1.2, midi(96)), 0.2)
    out.append(fx("SoundEffect/win", 1.8, win))

    # Start signal: a short "ready" beep and a long high "go" beep, like a race start.
    def start(b):
        b.add(0.0, tone(0.14, 880, (1.0, 0.0, 0.2), a=0.003, d=0.02, s=0.9, r=0.02), 0.6)
        b.add(0.22, tone(0.42, 1760, (1.0, 0.0, 0.2), a=0.003, d=0.05, s=0.85, r=0.12), 0.7)
    out.append(fx("SoundEffect/PlayerStart", 0.66, start))

    # The cube powering up as the level loads: a rising sweep with a shimmer on top.
    def initiate(b):
        b.add(0, tone(0.8, 110, (1.0, 0.5, 0.25), a=0.2, d=0.1, s=0.9, r=0.2, freq_end=440), 0.7)
        for k, m in enumerate((76, 83, 88)):
            b.add(0.35 + k * 0.12, bell(0.45, midi(m)), 0.25)
    out.append(fx("SoundEffect/PlayerInitiate", 0.9, initiate))

    # A button click: a tick and a tiny tone.
    def click(b):
        b.add(0, noise(0.012, rng, lp=1.0, hp=0.4, decay=400), 0.8)
        b.add(0, tone(0.05, 1400, (1.0,), a=0.001, d=0.01, s=0.5, r=0.02, decay=60), 0.5)
    out.append(fx("UIEffect/ClickUI", 0.06, click))

    # Language change: two quick rising blips.
    def lang(b):
        b.add(0.0, tone(0.08, midi(79), (1.0, 0.2), a=0.002, d=0.02, s=0.8, r=0.02), 0.7)
        b.add(0.09, tone(0.12, midi(86), (1.0, 0.2), a=0.002, d=0.02, s=0.8, r=0.04), 0.7)
    out.append(fx("UIEffect/ChangeLanguage", 0.23, lang))
    return out


# ---- music -------------------------------------------------------------------------------------

def track(bpm, bars, compose, peak=0.6, echo=None):
    beat = 60.0 / bpm
    b = Buffer(bars * 4 * beat, ring=True)
    compose(b, beat)
    if echo:
        b.echo(*echo)
    b.master(peak)
    return b


def chord_notes(root, kind):
    shapes = {"maj": (0, 4, 7), "min": (0, 3, 7), "sus": (0, 5, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10),
              "dom7": (0, 4, 7, 10), "aug": (0, 4, 8)}
    return [root + i for i in shapes[kind]]


def music(rng):
    out = []

    # Front page: calm, F major, bells over soft pads, no drums.
    def welcome(b, beat):
        prog = [(53, "maj"), (50, "min"), (46, "maj"), (48, "sus")] * 2
        for bar, (r, k) in enumerate(prog):
            t0 = bar * 4 * beat
            for m in chord_notes(r + 12, k):
                b.add(t0, pad(4 * beat, midi(m)), 0.16)
            b.add(t0, bass(4 * beat * 0.95, midi(r - 12), 0.1), 0.35)
            arp = chord_notes(r + 24, k) + [r + 36]
            for q in range(4):
                b.add(t0 + q * beat, bell(beat * 1.8, midi(arp[(q + bar) % len(arp)])), 0.2)
            b.add(t0 + 2 * beat, hat(rng, 0.04), 0.05)
    out.append(("BGM/BGM-Welcome", track(90, 8, welcome, echo=(60.0 / 90 * 0.75, 0.35, 3))))

    # Ordinary courses: bright and bouncy, C major, four-on-the-floor light drums.
    def normal(b, beat):
        prog = [(48, "maj"), (45, "min"), (41, "maj"), (43, "maj")] * 2
        for bar, (r, k) in enumerate(prog):
            t0 = bar * 4 * beat
            notes = chord_notes(r + 24, k)
            for e in range(8):
                b.add(t0 + e * beat / 2, pluck(beat * 0.5, midi(notes[(e * 2 + bar) % 3] + (12 if e % 4 == 3 else 0))), 0.22)
            for q in range(4):
                b.add(t0 + q * beat, bass(beat * 0.85, midi(r - 12 + (7 if q == 2 else 0))), 0.4)
                b.add(t0 + q * beat, kick(rng), 0.55 if q in (0, 2) else 0.35)
                if q in (1, 3):
                    b.add(t0 + q * beat, snare(rng), 0.25)
            for e in range(8):
                b.add(t0 + e * beat / 2 + beat / 4 * 0, hat(rng), 0.12 if e % 2 else 0.07)
    out.append(("BGM/BGM-Normal", track(120, 8, normal)))

    # Boss and final chapters: driving A minor, pumping bass eighths, stabs and hard drums.
    def boss(b, beat):
        prog = [(45, "min"), (41, "maj"), (43, "maj"), (40, "maj")] * 2
        for bar, (r, k) in enumerate(prog):
            t0 = bar * 4 * beat
            for e in range(8):
                b.add(t0 + e * beat / 2, bass(beat * 0.45, midi(r - 12 + (12 if e % 2 else 0)), 0.6), 0.38)
                b.add(t0 + e * beat / 2, hat(rng, 0.04), 0.1)
            for q in range(4):
                b.add(t0 + q * beat, kick(rng, 0.3, 150, 40), 0.6)
                if q in (1, 3):
                    b.add(t0 + q * beat, snare(rng), 0.35)
            for st in (0, 1.5, 3):
                for m in chord_notes(r + 12, k):
                    b.add(t0 + st * beat, tone(beat * 0.4, midi(m), (1.0, 0.6, 0.4, 0.3, 0.2), a=0.003, d=0.05, s=0.6, r=0.05), 0.12)
            lead = chord_notes(r + 24, k)
            b.add(t0 + 2.5 * beat, pluck(beat * 1.2, midi(lead[bar % 3] + 12)), 0.2)
    out.append(("BGM/BGM-Boss", track(140, 8, boss)))

    # Space courses: slow, wide pads, a deep sub and sparse star-like bells with long echoes.
    def universe(b, beat):
        prog = [(52, "min7"), (48, "maj7"), (45, "min7"), (47, "sus")] * 2
        scale = [64, 66, 67, 71, 74, 76, 78, 79, 83]
        for bar, (r, k) in enumerate(prog):
            t0 = bar * 4 * beat
            for m in chord_notes(r, k):
                b.add(t0, pad(4 * beat * 1.1, midi(m)), 0.15)
            b.add(t0, tone(4 * beat, midi(r - 24), (1.0,), a=0.5, d=0.1, s=1.0, r=1.0), 0.3)
            for _ in range(3):
                b.add(t0 + rng.choice((0, 1, 1.5, 2, 2.5, 3)) * beat, bell(1.5, midi(rng.choice(scale) + 12)), 0.12)
    out.append(("BGM/BGM-Universe-new", track(80, 8, universe, echo=(60.0 / 80 * 1.5, 0.45, 4))))

    # Portal courses: mysterious whole-tone arpeggios over a pulsing bass and ticking hats.
    def portal(b, beat):
        roots = [50, 52, 50, 48] * 2
        for bar, r in enumerate(roots):
            t0 = bar * 4 * beat
            notes = [r + 24 + 2 * i for i in range(6)]
            for s16 in range(16):
                step = s16 if bar % 2 == 0 else 15 - s16
                b.add(t0 + s16 * beat / 4, pluck(beat * 0.3, midi(notes[step % 6]), 0.5), 0.14)
                b.add(t0 + s16 * beat / 4, hat(rng, 0.03), 0.05 if s16 % 2 else 0.08)
            for q in range(4):
                b.add(t0 + q * beat, bass(beat * 0.9, midi(r - 12)), 0.35)
                if q == 0 or q == 2:
                    b.add(t0 + q * beat, kick(rng, 0.3, 110, 40), 0.45)
            for m in chord_notes(r + 12, "aug"):
                b.add(t0, pad(4 * beat, midi(m)), 0.1)
    out.append(("BGM/BGM-Portal", track(110, 8, portal, echo=(60.0 / 110 * 0.75, 0.3, 3))))
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    outdir = sys.argv[1]
    rng = random.Random(5)
    for name, buf in effects(rng) + music(rng):
        path = os.path.join(outdir, name + ".wav")
        buf.write(path)
        print("%-28s %6.2f s" % (name, buf.n / RATE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
