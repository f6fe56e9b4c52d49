#!/usr/bin/env python3
"""Synthesises the game's sound effects and background music as 16-bit mono WAV files.

Usage: synth.py OUTDIR   (writes OUTDIR/SoundEffect/*.wav, OUTDIR/UIEffect/*.wav, OUTDIR/BGM/*.wav)

Only the standard library is used, and every random choice comes from a fixed seed, so the same
files come out on every machine. Music is rendered into a ring buffer one loop long: a note or
echo that runs past the end wraps round to the start, so each track loops without a seam. Each
track is a sequence of sections (intro, A, B, a break, and back to A) of about a minute and a half.

Loudness follows EBU R128 (ITU-R BS.1770 K-weighting, 400 ms blocks, gated): music is mixed to
MUSIC_LUFS integrated; an effect to EFFECT_LUFS over the whole clip, which is what a short-term
meter reads over the clip played back to back (every effect is shorter than the 3 s window).
"""
import math
import os
import random
import struct
import sys
import wave
from functools import lru_cache
from itertools import repeat
from operator import add, mul

RATE = 44100
TAU = 2 * math.pi
MUSIC_LUFS = -16.0
EFFECT_LUFS = -10.0  # 6 LU above the music: the middle of the 4..8 LU aim
# Peak ceilings, with headroom for the Vorbis encoder's overshoot: up to 2 dB on the noisy bursts.
MUSIC_CEILING = 0.89  # -1 dBFS
EFFECT_CEILING = 0.7  # -3 dBFS


def midi(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


def scaled(samples, gain):
    return samples if gain == 1.0 else list(map(mul, samples, repeat(gain)))


class Buffer:
    """Mono float samples; with ring=True, writes past the end wrap round to the start."""

    def __init__(self, seconds, ring=False):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.ring = ring

    def add(self, start, samples, gain=1.0):
        seg = scaled(samples, gain)
        s, n = self.s, self.n
        i0 = int(round(start * RATE))
        if not self.ring:
            take = min(len(seg), n - i0)
            if take > 0:
                s[i0:i0 + take] = map(add, s[i0:i0 + take], seg[:take])
            return
        i0 %= n
        pos = 0
        while pos < len(seg):
            take = min(len(seg) - pos, n - i0)
            s[i0:i0 + take] = map(add, s[i0:i0 + take], seg[pos:pos + take])
            pos += take
            i0 = 0

    def echo(self, delay, feedback, taps):
        """Adds `taps` delayed copies, each `feedback` times the last (wrapping in a ring)."""
        d = int(round(delay * RATE))
        src = self.s
        out = list(src)
        g = 1.0
        for t in range(1, taps + 1):
            g *= feedback
            off = d * t
            if self.ring:
                off %= self.n
                moved = src[-off:] + src[:-off] if off else src
                out = list(map(add, out, scaled(moved, g)))
            elif off < self.n:
                out[off:] = map(add, out[off:], scaled(src[:self.n - off], g))
        self.s = out

    def saturate(self, drive=1.4):
        """Gentle tanh glue on the mix, at unchanged peak."""
        m = max(1e-9, max(map(abs, self.s)))
        k = drive / m
        self.s = [math.tanh(k * v) for v in self.s]

    def fade_edges(self, ms=4):
        """Short ramps at both ends of a one-shot so it starts and stops at zero."""
        k = min(self.n // 2, int(RATE * ms / 1000))
        for i in range(k):
            g = i / k
            self.s[i] *= g
            self.s[self.n - 1 - i] *= g

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pcm = struct.pack("<%dh" % self.n, *(int(max(-1.0, min(1.0, v)) * 32767) for v in self.s))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm)


# ---- loudness (EBU R128 / ITU-R BS.1770) --------------------------------------------------------

def _biquads():
    # The K-weighting pair at RATE: a high shelf (the head's effect) and the RLB high-pass.
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / RATE)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / RATE)
    a0 = 1 + k / q + k * k
    high = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, high


def k_weighted_power(samples, warm=()):
    """Squares of the K-weighted signal; `warm` runs through the filters first (a loop's tail)."""
    (b0, b1, b2, a1, a2), (c1, c2) = _biquads()
    x1 = x2 = y1 = y2 = z1 = z2 = 0.0
    out = []
    push = out.append
    for part, keep in ((warm, False), (samples, True)):
        for v in part:
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            z = y - 2 * y1 + y2 - c1 * z1 - c2 * z2
            x2, x1, y2, y1, z2, z1 = x1, v, y1, y, z1, z
            if keep:
                push(z * z)
    return out


def lufs(power):
    return -0.691 + 10 * math.log10(power) if power > 0 else -math.inf


def integrated_loudness(samples, ring=False):
    """Gated integrated loudness in LUFS: 400 ms blocks every 100 ms, -70 LUFS and -10 LU gates."""
    warm = samples[-RATE:] if ring else ()
    sq = k_weighted_power(samples, warm)
    step = RATE // 10
    sums = [sum(sq[i:i + step]) for i in range(0, len(sq) - step + 1, step)]
    blocks = [(sums[j] + sums[j + 1] + sums[j + 2] + sums[j + 3]) / (4 * step) for j in range(len(sums) - 3)]
    blocks = [p for p in blocks if lufs(p) > -70]
    if not blocks:
        return -math.inf
    gate = lufs(sum(blocks) / len(blocks)) - 10
    gated = [p for p in blocks if lufs(p) > gate]
    return lufs(sum(gated) / len(gated))


def clip_loudness(samples):
    """Loudness over the whole clip, as if it played back to back (the filters in steady state)."""
    sq = k_weighted_power(samples, samples)
    return lufs(sum(sq) / len(sq))


def limit(samples, ceiling, attack=0.003, release=0.08):
    """Look-ahead peak limiter: the gain eases down just before a peak above the ceiling and
    recovers after it, so loud hits are held down without the buzz of clipping."""
    need = [ceiling / abs(v) if abs(v) > ceiling else 1.0 for v in samples]
    atk, rel = 1.0 / max(1, attack * RATE), 1.0 / max(1, release * RATE)
    gain = [1.0] * len(samples)
    g = 1.0
    for i in range(len(samples) - 1, -1, -1):
        g = min(need[i], g + (1.0 - g) * atk)
        gain[i] = g
    g = 1.0
    for i, a in enumerate(gain):
        g = min(a, g + (1.0 - g) * rel)
        gain[i] = g
    # Whatever the eased gain lets through is rounded off.
    return [ceiling * math.tanh(v / ceiling) if abs(v) > 0.9 * ceiling else v for v in map(mul, samples, gain)]


def fit_loudness(buf, target, measure, ceiling):
    """Scales the buffer to `target` LUFS; peaks above the ceiling go through the limiter, which
    costs loudness, so gain and limiter alternate until both hold."""
    s = buf.s
    level = measure(s)
    for _ in range(20):
        if not math.isfinite(level):
            break
        s = scaled(s, 10 ** ((target - level) / 20))
        if max(map(abs, s)) <= ceiling:
            level = target
            break
        s = limit(s, ceiling)
        level = measure(s)
        if abs(level - target) < 0.05:
            break
    buf.s = s
    return level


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


# Pitched notes depend only on their arguments, so each distinct note is rendered once and reused.
@lru_cache(maxsize=None)
def tone(dur, freq, harmonics=(1.0,), a=0.005, d=0.1, s=0.6, r=0.05, decay=0.0, detune=0.0, freq_end=None,
         vibrato=0.0):
    """Additive tone; `decay` adds an exponential fade (per second), `freq_end` a glide,
    `vibrato` a 5 Hz pitch wobble of that fraction."""
    n = int(dur * RATE)
    env = env_adsr(n, a, d, s, r)
    out = []
    ph = [0.0] * len(harmonics)
    ph2 = 0.0
    for i in range(n):
        f = freq if freq_end is None else freq * (freq_end / freq) ** (i / n)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5 * i / RATE) * min(1.0, i / (0.3 * RATE))
        v = 0.0
        for h, amp in enumerate(harmonics):
            ph[h] += TAU * f * (h + 1) / RATE
            v += amp * math.sin(ph[h])
        if detune:
            ph2 += TAU * f * (1 + detune) / RATE
            v = 0.6 * v + 0.4 * harmonics[0] * math.sin(ph2)
        g = env[i] * (math.exp(-decay * i / RATE) if decay else 1.0)
        out.append(v * g)
    return tuple(out)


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


@lru_cache(maxsize=None)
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
    return tuple(out)


def pad(dur, freq):
    return tone(dur, freq, (1.0, 0.25, 0.1), a=dur * 0.35, d=0.1, s=1.0, r=dur * 0.4, detune=0.004)


def bass(dur, freq, grit=0.3):
    return tone(dur, freq, (1.0, grit, grit * 0.4), a=0.004, d=0.08, s=0.7, r=0.03)


# ---- effects -----------------------------------------------------------------------------------

def fx(name, seconds, build):
    b = Buffer(seconds)
    build(b)
    b.fade_edges()
    fit_loudness(b, EFFECT_LUFS, clip_loudness, EFFECT_CEILING)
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

    # A button click: a tick and a tiny tone, long enough to carry its loudness without a buzz.
    def click(b):
        b.add(0, noise(0.012, rng, lp=1.0, hp=0.4, decay=400), 0.8)
        b.add(0, tone(0.07, 1400, (1.0, 0.0, 0.15), a=0.001, d=0.01, s=0.6, r=0.03, decay=25), 0.5)
    out.append(fx("UIEffect/ClickUI", 0.08, click))

    # Language change: two quick rising blips.
    def lang(b):
        b.add(0.0, tone(0.08, midi(79), (1.0, 0.2), a=0.002, d=0.02, s=0.8, r=0.02), 0.7)
        b.add(0.09, tone(0.12, midi(86), (1.0, 0.2), a=0.002, d=0.02, s=0.8, r=0.04), 0.7)
    out.append(fx("UIEffect/ChangeLanguage", 0.23, lang))

    # Skill pick-up: a quick glittering run up to a high bell.
    def pickup(b):
        for k, m in enumerate((79, 84, 88, 91)):
            b.add(k * 0.045, tone(0.3, midi(m), (1.0, 0.0, 0.25), a=0.002, d=0.04, s=0.5, r=0.15, decay=6), 0.5)
        b.add(0.14, bell(0.36, midi(96)), 0.3)
    out.append(fx("SoundEffect/PickUp", 0.5, pickup))

    # New record: a brassy "ta-ta-taa" onto a held D major chord, with sparkles on top; set apart
    # from the win sting by its key and its horn-like tone, and over within a second, before a
    # quick retry reloads the level.
    def record(b):
        brass = (1.0, 0.7, 0.5, 0.35, 0.2, 0.1)
        for t in (0.0, 0.12):
            b.add(t, tone(0.1, midi(69), brass, a=0.008, d=0.03, s=0.8, r=0.03), 0.45)
        for m in (62, 66, 69, 74):
            b.add(0.24, tone(0.76, midi(m), brass, a=0.02, d=0.15, s=0.7, r=0.35, vibrato=0.005), 0.22)
        for k, m in enumerate((86, 90, 93, 98)):
            b.add(0.26 + k * 0.06, bell(0.55, midi(m)), 0.12)
    out.append(fx("SoundEffect/NewRecord", 1.0, record))
    return out


# ---- music -------------------------------------------------------------------------------------

MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
WHOLE_TONE = (0, 2, 4, 6, 8, 10)


def chord_notes(root, kind):
    shapes = {"maj": (0, 4, 7), "min": (0, 3, 7), "sus": (0, 5, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10),
              "dom7": (0, 4, 7, 10), "aug": (0, 4, 8)}
    return [root + i for i in shapes[kind]]


def scale_notes(key, steps, low, high):
    """The notes of a scale between two MIDI notes."""
    return [n for n in range(low, high + 1) if (n - key) % 12 in steps]


def melody(rng, prog, notes, rhythm, start):
    """A line over one chord per bar: chord tones on the strong beats, small steps between.
    `rhythm` lists per bar (cycling) the (beat, length in beats) of each note."""
    line, prev = [], start
    for bar, (root, kind) in enumerate(prog):
        tones = {n % 12 for n in chord_notes(root, kind)}
        for beat, length in rhythm[bar % len(rhythm)]:
            near = [n for n in notes if abs(n - prev) <= 7]
            if beat % 2 == 0:
                pool = [n for n in near if n % 12 in tones] or near
            else:
                pool = [n for n in near if 0 < abs(n - prev) <= 4] or near
            prev = rng.choices(pool, [1.0 / (1 + abs(n - prev)) for n in pool])[0]
            line.append((bar, beat, length, prev))
    return line


def riser(rng, dur):
    """A swell of noise that grows towards its end, leading into the next section."""
    return list(reversed(noise(dur, rng, lp=0.3, hp=0.02, decay=4.0)))


class Kit:
    """A few takes of each drum, rendered once; every hit picks one, as a sampled kit would."""

    def __init__(self, rng, kick_shape=(0.35, 130, 45)):
        self.rng = rng
        self.kicks = [kick(rng, *kick_shape) for _ in range(3)]
        self.snares = [snare(rng) for _ in range(4)]
        self.hats = [hat(rng, 0.05) for _ in range(6)]
        self.open_hats = [noise(0.3, rng, lp=1.0, hp=0.5, decay=12) for _ in range(2)]
        self.toms = [tone(0.3, f, (1.0, 0.2), a=0.001, d=0.05, s=0.3, r=0.1, decay=12, freq_end=f * 0.7)
                     for f in (196, 147, 110)]

    def kick(self):
        return self.rng.choice(self.kicks)

    def snare(self):
        return self.rng.choice(self.snares)

    def hat(self):
        return self.rng.choice(self.hats)

    def open_hat(self):
        return self.rng.choice(self.open_hats)


class Song:
    """A track of named sections of whole bars, rendered into one seamless loop."""

    def __init__(self, bpm, sections):
        self.beat = 60.0 / bpm
        self.bar = 4 * self.beat
        self.sections = sections
        self.buf = Buffer(sum(n for _, n in sections) * self.bar, ring=True)

    def bars(self):
        """(section, bar within the section, bars in the section, start time) of every bar."""
        i = 0
        for name, count in self.sections:
            for k in range(count):
                yield name, k, count, i * self.bar
                i += 1

    def add(self, t, samples, gain=1.0):
        self.buf.add(t, samples, gain)

    def fill(self, kit, t0, gain=0.3):
        """A snare-and-tom run over the last two beats of a bar, into the next section."""
        for e in range(4):
            self.add(t0 + (2 + e * 0.5) * self.beat, kit.snare(), gain * (0.6 + 0.15 * e))
        for e, tom in enumerate(kit.toms):
            self.add(t0 + (2.25 + e * 0.5) * self.beat, tom, gain * 1.2)

    def finish(self, echo=None):
        if echo:
            self.buf.echo(*echo)
        self.buf.saturate()
        fit_loudness(self.buf, MUSIC_LUFS, lambda s: integrated_loudness(s, ring=True), MUSIC_CEILING)
        return self.buf


def play_line(song, t_section, line, voice, gain, transpose=0, bars=None):
    """Plays a melody from melody() at the section's start, `bars` bars of it (cycling)."""
    length = max(b for b, _, _, _ in line) + 1
    for rep in range(0, bars or length, length):
        for bar, beat, dur, note in line:
            if rep + bar < (bars or length):
                song.add(t_section + ((rep + bar) * 4 + beat) * song.beat, voice(dur * song.beat, midi(note + transpose)),
                         gain)


def piano(dur, freq):
    return tone(round(dur * 1.3 + 0.2, 3), freq, (1.0, 0.45, 0.2, 0.1, 0.05), a=0.004, d=0.2, s=0.5, r=0.2,
                decay=2.2)


def square_lead(dur, freq):
    return tone(round(dur * 0.9, 3), freq, (1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14), a=0.005, d=0.08, s=0.6, r=0.05,
                decay=1.5)


def saw_lead(dur, freq):
    return tone(round(dur * 0.95, 3), freq, (1.0, 0.5, 0.33, 0.25, 0.2, 0.16), a=0.006, d=0.1, s=0.7, r=0.05,
                vibrato=0.004)


def soft_lead(dur, freq):
    return tone(round(dur, 3), freq, (1.0, 0.15, 0.05), a=0.25, d=0.2, s=0.8, r=dur * 0.4, vibrato=0.006)


def welcome_track(rng):
    """Front page: calm, F major at 80 bpm, no drums. Intro of pads and bells; A adds bass and a
    piano tune; B turns to sevenths with a lower tune; the break thins to pads and high bells;
    then A again, which flows back into the intro."""
    song = Song(80, [("intro", 4), ("A", 8), ("B", 8), ("break", 4), ("A2", 8)])
    beat = song.beat
    progs = {"A": [(53, "maj"), (50, "min"), (46, "maj"), (48, "sus")],
             "B": [(46, "maj7"), (45, "min7"), (43, "min7"), (48, "dom7")],
             "break": [(50, "min7"), (50, "min7"), (46, "maj7"), (48, "sus")]}
    progs["intro"] = progs["A2"] = progs["A"]
    keys = scale_notes(53, MAJOR, 65, 84)
    tune_a = melody(rng, progs["A"] * 2, keys, [[(0, 1.5), (1.5, 0.5), (2, 2)], [(0, 1), (1, 1), (2, 1), (3, 1)]], 72)
    tune_b = melody(rng, progs["B"] * 2, scale_notes(53, MAJOR, 60, 77),
                    [[(0, 2), (2, 1), (3, 1)], [(0, 3), (3, 1)]], 69)
    for name, k, count, t0 in song.bars():
        r, kind = progs[name][k % 4]
        for m in chord_notes(r + 12, kind):
            song.add(t0, pad(4 * beat, midi(m)), 0.16 if name == "break" else 0.13)
        if name != "break" and not (name == "intro" and k < 2):
            song.add(t0, bass(2 * beat * 0.95, midi(r - 12), 0.1), 0.3)
            song.add(t0 + 2 * beat, bass(2 * beat * 0.95, midi(r - 12 + 7), 0.1), 0.22)
        arp = chord_notes(r + 24, kind) + [r + 36]
        if name in ("intro", "A", "A2"):
            for q in range(4):
                song.add(t0 + q * beat, bell(beat * 1.8, midi(arp[(q + k) % len(arp)])), 0.16)
        elif name == "B":
            for e in range(8):
                song.add(t0 + e * beat / 2, bell(beat * 1.2, midi(arp[(e * 2 + k) % len(arp)])),
                         0.08 if e % 2 else 0.11)
        else:
            for q in (0, 2.5):
                song.add(t0 + q * beat, bell(beat * 3, midi(arp[-1] + 12 - 5 * (q > 0))), 0.1)
        if name in ("A", "B", "A2"):
            for off in (1.5, 3.5):
                song.add(t0 + off * beat, hat(rng, 0.04), 0.04)
        if k == 0 and name in ("A", "A2"):
            play_line(song, t0, tune_a, piano, 0.22, bars=count)
        if k == 0 and name == "B":
            play_line(song, t0, tune_b, piano, 0.22)
        if name == "break" and k == count - 1:
            song.add(t0 + 2 * beat, riser(rng, 2 * beat), 0.08)
    return song.finish(echo=(beat * 0.75, 0.35, 3))


def normal_track(rng):
    """Ordinary courses: bright and bouncy, C major at 120 bpm. The intro builds from plucks and
    hats to the full beat; A has the lead tune over four-on-the-floor; B lifts to the subdominant
    with a pad, driving bass eighths and open hats; the break drops the drums for pads and a riser;
    then A again."""
    song = Song(120, [("intro", 8), ("A", 16), ("B", 8), ("break", 4), ("A2", 12)])
    beat = song.beat
    kit = Kit(rng)
    progs = {"A": [(48, "maj"), (45, "min"), (41, "maj"), (43, "maj")],
             "B": [(41, "maj"), (43, "maj"), (40, "min"), (45, "min")],
             "break": [(41, "maj"), (43, "maj"), (45, "min"), (43, "sus")]}
    progs["intro"] = progs["A2"] = progs["A"]
    tune_a = melody(rng, progs["A"] * 2, scale_notes(48, MAJOR, 67, 86),
                    [[(0, 1), (1, 0.5), (1.5, 1), (2.5, 0.5), (3, 1)], [(0, 1.5), (1.5, 0.5), (2, 2)]], 76)
    tune_b = melody(rng, progs["B"] * 2, scale_notes(48, MAJOR, 62, 81),
                    [[(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 1.5)], [(0, 3), (3, 1)]], 72)
    for name, k, count, t0 in song.bars():
        r, kind = progs[name][k % 4]
        notes = chord_notes(r + 24, kind)
        drums = name in ("A", "B", "A2") or (name == "intro" and k >= 4)
        arp_gain = 0.1 if name == "break" else 0.18
        for e in range(8):
            song.add(t0 + e * beat / 2, pluck(beat * 0.5, midi(notes[(e * 2 + k) % 3] + (12 if e % 4 == 3 else 0)),
                                              0.3 if name == "break" else 1.0), arp_gain)
        if drums:
            for q in range(4):
                song.add(t0 + q * beat, kit.kick(), 0.5 if q in (0, 2) else 0.35)
                if q in (1, 3) and name != "intro":
                    song.add(t0 + q * beat, kit.snare(), 0.25)
        if name == "B":
            for e in range(8):
                song.add(t0 + e * beat / 2, bass(beat * 0.45, midi(r - 12 + (12 if e % 2 else 0))), 0.32)
            for m in chord_notes(r + 12, kind):
                song.add(t0, pad(4 * beat, midi(m)), 0.07)
        elif drums:
            for q in range(4):
                song.add(t0 + q * beat, bass(beat * 0.85, midi(r - 12 + (7 if q == 2 else 0))), 0.38)
        if name != "break":
            for s16 in range(16 if name == "B" else 8):
                step = 4 if name == "B" else 2
                song.add(t0 + s16 * beat / step, kit.hat(), (0.1 if s16 % 2 else 0.06) * (0.8 if step == 4 else 1))
            if name in ("B", "A2"):
                song.add(t0 + 3.5 * beat, kit.open_hat(), 0.06)
        else:
            for m in chord_notes(r + 12, kind):
                song.add(t0, pad(4 * beat, midi(m)), 0.12)
        if k == 0 and name in ("A", "A2"):
            play_line(song, t0, tune_a, square_lead, 0.16, bars=count)
        if k == 0 and name == "B":
            play_line(song, t0, tune_b, square_lead, 0.14)
        if k == count - 1 and name in ("intro", "B", "break"):
            song.fill(kit, t0, 0.28)
        if name == "break" and k == count - 1:
            song.add(t0, riser(rng, 4 * beat), 0.12)
    return song.finish()


def boss_track(rng):
    """Boss and final chapters: driving A minor at 140 bpm. The intro pumps the bass and hats and
    brings the kick in halfway; A adds stabs and a pluck hook; B climbs through D minor with a
    saw lead over sixteenth hats; the break goes half-time under a dark pad and builds back with a
    riser; then A again."""
    song = Song(140, [("intro", 8), ("A", 16), ("B", 12), ("break", 8), ("A2", 12)])
    beat = song.beat
    kit = Kit(rng, (0.3, 150, 40))
    progs = {"A": [(45, "min"), (41, "maj"), (43, "maj"), (40, "maj")],
             "B": [(50, "min"), (45, "min"), (40, "maj"), (45, "min"), (41, "maj"), (43, "maj"), (45, "min"),
                   (40, "maj")],
             "break": [(45, "min")] * 4 + [(41, "maj"), (43, "maj"), (40, "maj"), (40, "maj")]}
    progs["intro"] = progs["A2"] = progs["A"]
    lead_b = melody(rng, progs["B"], scale_notes(45, MINOR, 64, 84),
                    [[(0, 1.5), (1.5, 0.5), (2, 0.5), (2.5, 0.5), (3, 1)], [(0, 0.5), (0.5, 0.5), (1, 2), (3, 1)]], 76)
    for name, k, count, t0 in song.bars():
        prog = progs[name]
        r, kind = prog[k % len(prog)]
        full = name in ("A", "B", "A2")
        half_time = name == "break" and k < 4
        if not half_time:
            pump = 0.25 if name == "intro" and k < 4 else 0.36
            for e in range(8):
                song.add(t0 + e * beat / 2, bass(beat * 0.45, midi(r - 12 + (12 if e % 2 else 0)), 0.6), pump)
        else:
            song.add(t0, tone(4 * beat, midi(r - 24), (1.0, 0.3), a=0.02, d=0.3, s=0.8, r=0.5), 0.3)
        for s16 in range(16 if name == "B" else 8):
            song.add(t0 + s16 * beat * (0.25 if name == "B" else 0.5), kit.hat(),
                     (0.09 if s16 % 2 else 0.05) * (0.7 if half_time else 1))
        if full or (name == "intro" and k >= 4) or (name == "break" and k >= 4):
            for q in range(4):
                song.add(t0 + q * beat, kit.kick(), 0.6)
                if q in (1, 3) and name != "intro":
                    song.add(t0 + q * beat, kit.snare(), 0.35)
        elif half_time:
            song.add(t0, kit.kick(), 0.6)
            song.add(t0 + 2 * beat, kit.snare(), 0.4)
        if name in ("A", "A2"):
            for st in (0, 1.5, 3):
                for m in chord_notes(r + 12, kind):
                    song.add(t0 + st * beat, tone(round(beat * 0.4, 3), midi(m), (1.0, 0.6, 0.4, 0.3, 0.2), a=0.003,
                                                  d=0.05, s=0.6, r=0.05), 0.1)
            hook = chord_notes(r + 24, kind)
            song.add(t0 + 2.5 * beat, pluck(beat * 1.2, midi(hook[k % 3] + 12)), 0.18)
            if name == "A2" and k >= 8:
                song.add(t0 + 0.5 * beat, pluck(beat * 0.8, midi(hook[(k + 1) % 3] + 24), 0.6), 0.12)
        if name == "break":
            for m in chord_notes(r + 12, kind):
                song.add(t0, pad(4 * beat, midi(m)), 0.1)
        if name == "B" and k == 0:
            play_line(song, t0, lead_b, saw_lead, 0.13, bars=count)
        if k == count - 1 and name in ("intro", "A", "B"):
            song.fill(kit, t0, 0.35)
        if name == "break" and k == count - 1:
            song.add(t0, riser(rng, 4 * beat), 0.18)
            song.fill(kit, t0, 0.35)
    return song.finish()


def universe_track(rng):
    """Space courses: wide and slow, E minor at 72 bpm, long echoes. The intro is pads and a deep
    sub; A adds a soft vibrato lead and scattered star bells; B moves to G major sevenths over a
    gentle pulse; the break leaves pads and shimmer; then A again."""
    song = Song(72, [("intro", 4), ("A", 8), ("B", 6), ("break", 4), ("A2", 6)])
    beat = song.beat
    kit = Kit(rng, (0.5, 90, 38))
    progs = {"A": [(52, "min7"), (48, "maj7"), (45, "min7"), (47, "sus")],
             "B": [(43, "maj7"), (50, "maj"), (48, "maj7"), (47, "sus")],
             "break": [(52, "sus"), (52, "sus"), (48, "maj7"), (47, "sus")]}
    progs["intro"] = progs["A2"] = progs["A"]
    stars = [64, 66, 67, 71, 74, 76, 78, 79, 83]
    tune = melody(rng, progs["A"] * 2, scale_notes(52, MINOR, 64, 83), [[(0, 2), (2, 2)], [(0, 3), (3, 1)]], 71)
    for name, k, count, t0 in song.bars():
        r, kind = progs[name][k % 4]
        for m in chord_notes(r, kind):
            song.add(t0, pad(4 * beat * 1.1, midi(m)), 0.15 if name != "break" else 0.17)
        if name != "break":
            song.add(t0, tone(4 * beat, midi(r - 24), (1.0,), a=0.5, d=0.1, s=1.0, r=1.0), 0.3)
        for _ in range(5 if name == "B" else 2 if name == "intro" else 3):
            song.add(t0 + rng.choice((0, 1, 1.5, 2, 2.5, 3)) * beat, bell(1.5, midi(rng.choice(stars) + 12)), 0.1)
        if name == "B":
            for e in range(8):
                song.add(t0 + e * beat / 2, pluck(beat * 0.5, midi(r - 12 + (7 if e % 4 == 2 else 0)), 0.3), 0.2)
            for q in (0, 2):
                song.add(t0 + q * beat, kit.kick(), 0.35)
            song.add(t0 + 3.5 * beat, kit.hat(), 0.05)
        if name == "break":
            song.add(t0 + 2 * beat, bell(2.5, midi(r + 36)), 0.06)
            if k == count - 1:
                song.add(t0, riser(rng, 4 * beat), 0.08)
        if k == 0 and name in ("A", "A2"):
            play_line(song, t0, tune, soft_lead, 0.16, bars=count)
    return song.finish(echo=(beat * 1.5, 0.45, 4))


def portal_track(rng):
    """Portal courses: mysterious whole-tone arpeggios at 112 bpm over a pulsing D bass and ticking
    hats. The intro starts on the clock and pad alone; A is the full arpeggio; B drifts a semitone
    at a time under a slow bell tune; the break is a low drone, a clock and a swell; then A again."""
    song = Song(112, [("intro", 8), ("A", 12), ("B", 8), ("break", 4), ("A2", 12)])
    beat = song.beat
    kit = Kit(rng, (0.3, 110, 40))
    roots = {"A": [50, 52, 50, 48], "B": [47, 49, 51, 49], "break": [50, 50, 50, 48]}
    roots["intro"] = roots["A2"] = roots["A"]
    tune = melody(rng, [(r, "aug") for r in roots["B"]] * 2, scale_notes(50, WHOLE_TONE, 67, 86),
                  [[(0, 1.5), (1.5, 1.5), (3, 1)], [(0, 4)]], 74)
    for name, k, count, t0 in song.bars():
        r = roots[name][k % 4]
        notes = [r + 24 + 2 * i for i in range(6)]
        if name in ("A", "A2") or (name == "intro" and k >= 2):
            for s16 in range(16):
                step = s16 if k % 2 == 0 else 15 - s16
                song.add(t0 + s16 * beat / 4, pluck(beat * 0.3, midi(notes[step % 6]), 0.5),
                         0.08 if name == "intro" and k < 4 else 0.13)
        elif name == "B":
            for e in range(8):
                song.add(t0 + e * beat / 2, pluck(beat * 0.45, midi(notes[(e * 5 + k) % 6] - 12), 0.4), 0.13)
        if name != "break":
            for s16 in range(16):
                song.add(t0 + s16 * beat / 4, kit.hat(), 0.045 if s16 % 2 else 0.075)
        else:
            for q in range(4):
                song.add(t0 + q * beat, kit.hat(), 0.09)
            song.add(t0, tone(4 * beat, midi(r - 24), (1.0, 0.2), a=0.3, d=0.2, s=0.9, r=0.6, detune=0.003), 0.3)
        if name in ("A", "B", "A2") or (name == "intro" and k >= 4):
            for q in range(4):
                song.add(t0 + q * beat, bass(beat * 0.9, midi(r - 12)), 0.33)
        if name in ("A", "A2"):
            for q in (0, 2):
                song.add(t0 + q * beat, kit.kick(), 0.45)
        elif name == "B":
            song.add(t0, kit.kick(), 0.45)
            song.add(t0 + 3 * beat, kit.snare(), 0.15)
        for m in chord_notes(r + 12, "aug"):
            song.add(t0, pad(4 * beat, midi(m)), 0.1 if name != "break" else 0.13)
        if k == 0 and name == "B":
            play_line(song, t0, tune, bell_voice, 0.2)
        if name == "break" and k == count - 1:
            song.add(t0, riser(rng, 4 * beat), 0.1)
    return song.finish(echo=(beat * 0.75, 0.3, 3))


def bell_voice(dur, freq):
    return bell(round(max(1.0, dur * 1.5), 3), freq)


def music(rng):
    """One track at a time, so only one is held in memory."""
    for name, compose in (("BGM/BGM-Welcome", welcome_track), ("BGM/BGM-Normal", normal_track),
                          ("BGM/BGM-Boss", boss_track), ("BGM/BGM-Universe-new", universe_track),
                          ("BGM/BGM-Portal", portal_track)):
        yield name, compose(rng)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    outdir = sys.argv[1]
    rng = random.Random(5)
    for batch in (effects(rng), music(rng)):
        for name, buf in batch:
            buf.write(os.path.join(outdir, name + ".wav"))
            print("%-28s %6.2f s" % (name, buf.n / RATE), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
