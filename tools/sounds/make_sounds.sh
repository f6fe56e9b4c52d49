#!/bin/sh
# Makes every sound the game loads: effects under data/SoundEffect and data/UIEffect, looping
# background tracks of a minute and a half under data/BGM. synth.py renders WAV (standard-library
# Python, fixed seed) already mixed to its loudness: music at -16 LUFS integrated, effects at
# -10 LUFS; sox turns each into a small mono OGG Vorbis file. With ffmpeg at hand, the data test
# then measures what came out. (sox gives each file a random Ogg serial number: a file made again
# differs in those bytes only.)
# Usage: tools/sounds/make_sounds.sh [data-folder]   (default data/)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-"$root/data"}
command -v python3 >/dev/null || { echo "python3 not found" >&2; exit 1; }
command -v sox >/dev/null || { echo "sox not found" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$here/synth.py" "$tmp"

cd "$tmp"
for wav in SoundEffect/*.wav UIEffect/*.wav BGM/*.wav; do
  name=${wav%.wav}
  mkdir -p "$out/$(dirname "$name")"
  # Effects at quality 4, music at 3: clear enough, and the whole set stays small.
  case $name in
    BGM/*) q=3 ;;
    *) q=4 ;;
  esac
  sox "$wav" -C "$q" "$out/$name.ogg"
done

cd "$out"
ls -l SoundEffect/*.ogg UIEffect/*.ogg BGM/*.ogg | awk '{ printf "%8d  %s\n", $5, $9 }'
du -ch SoundEffect UIEffect BGM | tail -1
if command -v ffmpeg >/dev/null; then
  python3 "$root/tests/data/sound_loudness_test.py" "$out"
fi
