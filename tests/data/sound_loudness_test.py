#!/usr/bin/env python3
"""Measures the game's sounds with FFmpeg's EBU R128 filter and fails when one is off its aim:
every track in BGM/ runs at least 90 s before it repeats at -16 LUFS integrated (within 1 LU),
and every effect in SoundEffect/ and UIEffect/ peaks at -12 to -8 LUFS short-term (4 to 8 LU
above the music).

Short-term loudness is read over a 3 s window, longer than any effect, so an effect shorter than
that is measured played back to back: its short-term loudness is then its loudness over the whole
clip.

Usage: sound_loudness_test.py DATA_DIR
"""
import concurrent.futures
import pathlib
import re
import shutil
import subprocess
import sys

MUSIC_MIN_SECONDS = 90.0
MUSIC_LUFS, MUSIC_TOLERANCE = -16.0, 1.0
EFFECT_LOW, EFFECT_HIGH = -12.0, -8.0
WINDOW = 3.0  # short-term window, seconds

NUMBER = r"(-?(?:\d+(?:\.\d*)?|inf))"
SHORT_TERM = re.compile(r"\bS:\s*" + NUMBER)
INTEGRATED = re.compile(r"^\s+I:\s+" + NUMBER + r" LUFS", re.MULTILINE)


def probe(path):
    """(seconds, sample rate) of the file's first audio stream."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                          "stream=sample_rate:format=duration", "-of", "default=noprint_wrappers=1", str(path)],
                         capture_output=True, text=True, check=True).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    return float(fields["duration"]), int(fields["sample_rate"])


def ebur128(path, loop=None):
    """FFmpeg's R128 log of the file; with loop=(samples, seconds), of its decoded samples played
    back to back for that long (the decoder's own looping would add a gap at each seam)."""
    chain = "ebur128=framelog=info"
    if loop:
        chain = "aloop=loop=-1:size=%d,atrim=duration=%.3f,%s" % (loop[0], loop[1], chain)
    cmd = ["ffmpeg", "-nostdin", "-nostats", "-hide_banner", "-i", str(path), "-af", chain, "-f", "null", "-"]
    return subprocess.run(cmd, capture_output=True, text=True, check=True).stderr


def measure(kind, path):
    """(path, description of the figures, failure or None)."""
    seconds, rate = probe(path)
    if kind == "music":
        found = INTEGRATED.findall(ebur128(path))
        loudness = float(found[-1]) if found else float("-inf")
        figures = "%6.2f s  %6.1f LUFS integrated" % (seconds, loudness)
        faults = []
        if seconds < MUSIC_MIN_SECONDS:
            faults.append("runs %.2f s, under %.0f s" % (seconds, MUSIC_MIN_SECONDS))
        if abs(loudness - MUSIC_LUFS) > MUSIC_TOLERANCE:
            faults.append("%.1f LUFS integrated, outside %.0f +-%.0f" % (loudness, MUSIC_LUFS, MUSIC_TOLERANCE))
        return path, figures, "; ".join(faults) or None
    looped = seconds < WINDOW
    # Two clip lengths past the first full window: every phase of the loop has been read.
    log = ebur128(path, (int(seconds * rate) + 1024, WINDOW + 2 * seconds + 0.5) if looped else None)
    values = [float(v) for v in SHORT_TERM.findall(log)]
    values = [v for v in values if v > -120]  # the meter reads -120.7 until its window is full
    loudness = max(values) if values else float("-inf")
    figures = "%6.2f s  %6.1f LUFS short-term max%s" % (seconds, loudness, " (whole clip)" if looped else "")
    fault = None
    if not EFFECT_LOW <= loudness <= EFFECT_HIGH:
        fault = "%.1f LUFS short-term max, outside %.0f..%.0f" % (loudness, EFFECT_LOW, EFFECT_HIGH)
    return path, figures, fault


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("ffmpeg", "ffprobe"):
        if shutil.which(tool) is None:
            print("%s not found: install the packages in scripts/packages.txt" % tool, file=sys.stderr)
            return 1
    data = pathlib.Path(sys.argv[1])
    jobs = [("music", p) for p in sorted((data / "BGM").glob("*.ogg"))]
    jobs += [("effect", p) for d in ("SoundEffect", "UIEffect") for p in sorted((data / d).glob("*.ogg"))]
    if not any(kind == "music" for kind, _ in jobs) or not any(kind == "effect" for kind, _ in jobs):
        print("no music or no effects under %s" % data, file=sys.stderr)
        return 1
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for path, figures, fault in pool.map(lambda job: measure(*job), jobs):
            name = path.relative_to(data)
            print("%-30s %s%s" % (name, figures, "  FAIL: " + fault if fault else ""))
            if fault:
                print("%s: %s" % (name, fault), file=sys.stderr)
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
