#!/usr/bin/env bash
# Makes the music the real-audio checks play: sine tones by sox, a three-track BIN/CUE image
# and a set of broken music files. Usage: make_fixtures.sh <folder>
set -euo pipefail
folder=$1
mkdir -p "$folder"
cd "$folder"

tone() {  # tone <file> <seconds> <hz> [output options...]
  local file=$1 seconds=$2 hz=$3
  shift 3
  sox -n -r 44100 -c 2 "$@" "$file" synth "$seconds" sine "$hz" vol 0.5
}

tone "tone 440.mp3" 1 440
tone tone880.wav 0.3 880 -b 16  # a whole number of cycles, so the loop joins smoothly

# Audio CD: one second (75 sectors) per track, little-endian 16-bit stereo.
for hz in 330 660 990; do tone "track$hz.raw" 1 "$hz" -b 16 -e signed-integer -L -t raw; done
cat track330.raw track660.raw track990.raw > disc.bin
cat > disc.cue <<'CUE'
FILE "disc.bin" BINARY
  TRACK 01 AUDIO
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    INDEX 01 00:01:00
  TRACK 03 AUDIO
    INDEX 01 00:02:00
CUE

# Broken music files, each kind as .mp3 and as .wav.
for ext in mp3 wav; do
  : > "empty.$ext"
  head -c 65536 /dev/urandom > "random.$ext"
  printf 'This is a text file, not music.\n%.0s' {1..200} > "text.$ext"
  rm -rf "missing.$ext" "folder.$ext" "pipe.$ext"
  mkdir "folder.$ext"
  # A pipe no one writes: opening it to read would wait for ever.
  mkfifo "pipe.$ext"
done
head -c 40 "tone 440.mp3" > truncated.mp3
head -c 40 tone880.wav > truncated.wav
