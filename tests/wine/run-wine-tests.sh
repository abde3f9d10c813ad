#!/usr/bin/env bash
# Smoke tests of the Windows build under Wine, in a private Xvfb screen and a fresh Wine prefix.
# Usage: tests/wine/run-wine-tests.sh WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]
#   WINDOWS_BUILD_DIR  made by scripts/build-windows.sh
#   LINUX_BUILD_DIR    a Linux build holding tests/wine/wine_probe; without it the script makes
#                      one of its own inside WINDOWS_BUILD_DIR
# Ends with "N passed, M failed" and a non-zero status when anything failed. KEEP=1 keeps the
# work folder (screenshots, logs). On success it writes WINDOWS_BUILD_DIR/wine-tested.sha256,
# the hash of the Kelvadrin.scr it ran.
set -u

if [[ $# -lt 1 || ! -d $1 ]]; then
  echo "usage: $0 WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]" >&2
  exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "$1" && pwd)
scr=$build/platform/win32/Kelvadrin.scr
helper=$build/tests/wine/helper.exe
checks=$build/tests/wine/port_checks.exe
probe=$build/tests/wine/wine_probe.exe
for program in "$scr" "$helper" "$checks" "$probe"; do
  if [[ ! -f $program ]]; then
    echo "missing $program: run scripts/build-windows.sh $1 first" >&2
    exit 2
  fi
done
for tool in wine wineserver Xvfb xdotool import compare convert sox; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: install the packages of scripts/packages-test.txt" >&2
    exit 2
  fi
done

work=$(mktemp -d /tmp/kelvadrin-wine.XXXXXX)
source "$root/scripts/checks.sh"
background=()
xvfb_pid=

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer dialogs in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Our own home: fontconfig cache and the ALSA configuration of the sound tests.
export HOME=$work/home
mkdir -p "$HOME"

cleanup() {
  local pid
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
  wineserver -k 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  if [[ ${KEEP:-0} == 1 ]]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT


# Runs a Windows program in the background; its pid goes to $last_pid, its status to FILE.status.
start() {
  local output=$1
  shift
  (timeout 120 wine "$@" >"$output" 2>"$output.err"; echo $? >"$output.status") &
  last_pid=$!
  background+=("$last_pid")
}

# Waits up to SECONDS for a background program started with `start`; prints its status.
finish() {
  local output=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    [[ -s $output.status ]] && break
    sleep 0.1
  done
  cat "$output.status" 2>/dev/null || echo "running"
}

# Waits until a line shows up in FILE (a background program's first output).
await_output() {
  local file=$1 i
  for ((i = 0; i < 200; i++)); do
    [[ -s $file ]] && return 0
    sleep 0.1
  done
  return 1
}

# After a failed display test: ends whatever still runs, so the next test starts clean.
settle() {
  if timeout 30 wine "$helper" wait Form1 0; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
}

windows_path() { echo "Z:${1//\//\\}"; }
pixels_differing() { compare -metric AE "$@" null: 2>&1 | cut -d' ' -f1; }
# The size of the smallest box holding every pixel where two pictures differ, as "WxH" (a black
# border first, so that the box is found around what differs, whatever the corners hold).
box_differing() {
  convert "$1" "$2" -compose difference -composite -threshold 0 -bordercolor black -border 1 \
    -format %@ info: 2>/dev/null | cut -d+ -f1
}
screenshot() { import -window root "$@"; }

# The settings file of the program's folder, written the way the program writes it: code page
# 932 key names, numbers with their sign character.
write_settings() {
  local folder=$1 back_kind=$2 bgm_kind=$3 bgm_file=$4
  {
    printf '[Section]\r\n'
    printf '\x94\x77\x8C\x69\x8B\xE6\x95\xAA= %s\r\n' "$back_kind"
    printf '\x94\x77\x8C\x69\x90\x46= 0\r\n'
    printf '\x8D\x73\x90\x69\x8A\xD4\x8A\x75= 75\r\n'
    printf 'BGM\x8B\xE6\x95\xAA= %s\r\n' "$bgm_kind"
    printf 'BGM\xD8\xCB\xDF\xB0\xC4= 0\r\n'
    printf 'BGM\xCC\xA7\xB2\xD9=%s\r\n' "$bgm_file"
  } >"$folder/Kelvadrin.ini"
}

echo "== setting up Xvfb and a fresh Wine prefix in $work"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! await_output "$work/display"; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$(head -1 "$work/display")
wineboot -i >"$work/wineboot.log" 2>&1
# Without a window manager, managed windows hide slowly and lose keys.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w

run=$work/run
mkdir -p "$run"
cp "$scr" "$run/Kelvadrin.scr"
sox -n -r 44100 -c 2 "$work/tone.mp3" synth 4 sine 440 2>/dev/null
sox -n -r 44100 -c 2 "$work/tone.wav" synth 2 sine 440 2>/dev/null

use_audio_driver() {
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "$1" /f >/dev/null 2>&1
}
# No sound device unless a test asks for one.
use_audio_driver ""

echo "== the executable"
resources=$(timeout 60 wine "$helper" resources "$(windows_path "$run/Kelvadrin.scr")" | tr -d '\r')
version=$(sed -n 's/^#define KELVADRIN_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/kelvadrin_version.h")
expected_manifest="manifest: per-monitor-v2 PerMonitorV2 dpiAware common-controls-6 windows-7 windows-8 windows-8.1 windows-10-11 asInvoker"
expected_resources=$'name: Kelvadrin (Screen Saver)\nicon 16: 16x16\nicon 32: 32x32\nicon 48: 48x48\nicon 256: 256x256\nversion: '"$version"$'\n'"$expected_manifest"
if [[ -n $version && $resources == "$expected_resources" ]]; then
  pass "resources: name string 1, icons 16/32/48/256, version $version, the manifest"
else
  fail "resources" "$resources"
fi
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  imports=$(x86_64-w64-mingw32-objdump -p "$scr" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
  system_dlls="advapi32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll user32.dll winmm.dll"
  strangers=$(for dll in $imports; do [[ " $system_dlls " == *" $dll "* ]] || echo "$dll"; done)
  if [[ -z $strangers ]]; then
    pass "imports only system DLLs: $(echo $imports)"
  else
    fail "imports" "not system DLLs: $strangers"
  fi
fi

out=$(timeout 60 wine "$checks" arguments | tr -d '\r')
[[ $out == "arguments ok" ]] && pass "argument text from command lines" || fail "arguments" "$out"

echo "== code page 932 and the settings file against the Linux build"
native_probe=
if [[ $# -ge 2 && -x $2/tests/wine/wine_probe ]]; then
  native_probe=$(cd "$2" && pwd)/tests/wine/wine_probe
else
  native_build=$build/linux-probe
  if cmake -S "$root" -B "$native_build" -DKELVADRIN_NATIVE=OFF -DKELVADRIN_BENCH=OFF \
      >"$work/native-build.log" 2>&1 &&
    cmake --build "$native_build" -j2 --target wine_probe >>"$work/native-build.log" 2>&1; then
    native_probe=$native_build/tests/wine/wine_probe
  fi
fi
if [[ -z $native_probe ]]; then
  fail "Linux probe" "could not build it (see $work/native-build.log)"
else
  "$native_probe" codepage-dump "$work/codepage-linux.txt"
  timeout 120 wine "$probe" codepage-dump "$(windows_path "$work/codepage-windows.txt")"
  if [[ -s $work/codepage-linux.txt ]] && cmp -s "$work/codepage-linux.txt" "$work/codepage-windows.txt"; then
    pass "code page 932: every character and byte pair converts alike on both builds"
  else
    fail "code page 932" "$(diff "$work/codepage-linux.txt" "$work/codepage-windows.txt" | head -5)"
  fi

  settings=$work/settings
  mkdir -p "$settings"
  # The record names this file relatively, so it exists for both builds.
  touch "$settings/音楽 ﾃｽﾄ.mp3"
  (cd "$settings" && "$native_probe" settings-write linux.ini)
  (cd "$settings" && timeout 60 wine "$probe" settings-write windows.ini)
  if [[ -s $settings/linux.ini ]] && cmp -s "$settings/linux.ini" "$settings/windows.ini"; then
    pass "settings file: Windows bytes equal Linux bytes"
  else
    fail "settings file bytes" "$(cmp "$settings/linux.ini" "$settings/windows.ini" 2>&1)"
  fi
  # The keys stand in code page 932, "BGMﾘﾋﾟｰﾄ" and the path's "音楽" included.
  if xxd -p "$settings/windows.ini" | tr -d '\n' | grep -q '42474dd8cbdfb0c4' &&
    xxd -p "$settings/windows.ini" | tr -d '\n' | grep -q '89b98a79'; then
    pass "settings file: Japanese keys and values in code page 932"
  else
    fail "settings file encoding" "$(xxd "$settings/windows.ini" | head -8)"
  fi
  (cd "$settings" && "$native_probe" settings-read windows.ini read-by-linux.txt)
  (cd "$settings" && timeout 60 wine "$probe" settings-read linux.ini read-by-windows.txt)
  if grep -q '^BgmFile 音楽 ﾃｽﾄ.mp3$' "$settings/read-by-linux.txt" 2>/dev/null &&
    cmp -s "$settings/read-by-linux.txt" "$settings/read-by-windows.txt"; then
    pass "settings file: each build reads the other's file to the same record"
  else
    fail "settings file reading" "$(diff "$settings/read-by-linux.txt" "$settings/read-by-windows.txt" 2>&1 | head -8)"
  fi
fi

echo "== two programs saving the settings at once"
storm=$work/storm
mkdir -p "$storm"
(cd "$storm" && timeout 300 wine "$probe" settings-saves Kelvadrin.ini 300 >/dev/null 2>&1; echo $? >first.status) &
first_saver=$!
(cd "$storm" && timeout 300 wine "$probe" settings-saves Kelvadrin.ini 300 >/dev/null 2>&1; echo $? >second.status) &
wait "$first_saver" $!
lines=$(tr -d '\r' <"$storm/Kelvadrin.ini" | grep -c .)
leftovers=$(find "$storm" -name 'Kelvadrin.ini.tmp-*' | wc -l)
if [[ $(cat "$storm/first.status" "$storm/second.status") == $'0\n0' && $lines == 7 && $leftovers == 0 ]] &&
  cmp -s "$storm/Kelvadrin.ini" "$settings/windows.ini"; then
  pass "2 x 300 saves at once under LockFileEx: every save stored, the file whole"
else
  fail "saves at once" "statuses $(cat "$storm"/*.status | tr '\n' ' '), $lines lines, $leftovers left over"
fi

echo "== /s over a known desktop"
rm -f "$run/Kelvadrin.ini"
start "$work/desktop.out" "$helper" desktop Form1
await_output "$work/desktop.out"
sleep 0.5
screenshot "$work/desktop.png"
start "$work/display.out" "$run/Kelvadrin.scr" /s
display_pid=$last_pid
if timeout 60 wine "$helper" wait Form1 20000; then
  # The known desktop goes half a second after the display shows; what stays is the copy.
  sleep 1.5
  screenshot "$work/display-1.png"
  sleep 1.5
  screenshot "$work/display-2.png"
  total=$((1024 * 768))
  copy_diff=$(pixels_differing "$work/desktop.png" "$work/display-1.png")
  march_diff=$(pixels_differing "$work/display-1.png" "$work/display-2.png")
  convert -size 1024x768 xc:black "$work/black.png"
  not_black=$(pixels_differing "$work/black.png" "$work/display-1.png")
  if [[ $copy_diff -lt $((total / 5)) && $not_black -gt $((total * 3 / 4)) ]]; then
    pass "the display shows the desktop as it was ($copy_diff pixels differ from it)"
  else
    fail "desktop copy" "$copy_diff pixels differ from the desktop, $not_black not black"
  fi
  # A picture shown only in part leaves stale or black areas beside the marchers.
  for shot in display-1 display-2; do
    box=$(box_differing "$work/desktop.png" "$work/$shot.png")
    if [[ $box == *x* && $((${box%x*} * ${box#*x})) -le $((total / 8)) ]]; then
      pass "$shot differs from the desktop only around the marchers (in a box of $box)"
    else
      fail "$shot whole" "it differs from the desktop in a box of $box"
    fi
  done
  if [[ $march_diff -gt 500 && $march_diff -lt $((total / 5)) ]]; then
    pass "skeletons march ($march_diff pixels changed in 1.5 s)"
  else
    fail "march" "$march_diff pixels changed in 1.5 s"
  fi
  # Any key, a lone modifier included, ends the run.
  xdotool key shift
  if timeout 30 wine "$helper" gone Form1 1000; then
    pass "a key closes the display within a second"
  else
    fail "key" "the display was still there a second after the key"
  fi
  status=$(finish "$work/display.out" 20)
  [[ $status == 0 ]] && pass "the program ends after the key" || fail "end after key" "status $status"
else
  fail "display" "no window titled Form1 appeared"
fi
settle

start "$work/click.out" "$run/Kelvadrin.scr" /s
if timeout 60 wine "$helper" wait Form1 20000; then
  sleep 0.5
  xdotool mousemove 100 100
  sleep 0.3
  xdotool mousemove 700 500
  sleep 0.5
  if timeout 30 wine "$helper" wait Form1 0; then
    pass "moving the mouse does not end the run"
  else
    fail "mouse move" "the display went when the mouse moved"
  fi
  xdotool click 1
  if timeout 30 wine "$helper" gone Form1 3000; then pass "a click closes the display"; else fail "click" "display still there"; fi
  status=$(finish "$work/click.out" 20)
  [[ $status == 0 ]] && pass "the program ends after the click" || fail "end after click" "status $status"
else
  fail "display for the click" "no window titled Form1 appeared"
fi
settle

echo "== keys pressed while the display starts"
# Wine's own start-up of a program may take longer than these delays; a key pressed before the
# program runs goes to whatever had the keyboard, as it would on Windows, and is only noted.
for when in 50 100 150 200 held map; do
  timeout 60 wine "$helper" key-at-start "$(windows_path "$run/Kelvadrin.scr")" "$when" \
    >"$work/key-$when.out" 2>/dev/null
  status=$?
  out=$(tr -d '\r' <"$work/key-$when.out")
  case $when in
    map) label="right after the display shows" ;;
    held) label="as soon as the program holds the keyboard" ;;
    *) label="$when ms after the start" ;;
  esac
  if [[ $status == 3 ]]; then
    echo "NOTE a key $label: $out"
  elif [[ $status == 0 ]]; then
    pass "a key $label ends the run: $out"
  else
    fail "key $label" "$out"
  fi
  settle
done

echo "== /p HWND"
start "$work/host.out" "$helper" host 100 100 152 112 4000
if await_output "$work/host.out"; then
  host=$(head -1 "$work/host.out" | tr -d '\r')
  start "$work/preview.out" "$run/Kelvadrin.scr" /p "$host"
  host_status=$(finish "$work/host.out" 30)
  children=$(tail -n +2 "$work/host.out" | tr -d '\r')
  if [[ $host_status == 0 && $children == 'child "Preview Window" 0 0 152 112 visible' ]]; then
    pass "the preview is a visible child filling the host"
  else
    fail "preview child" "host status $host_status, children: $children"
  fi
  status=$(finish "$work/preview.out" 10)
  [[ $status == 0 ]] && pass "destroying the host ends the preview" ||
    fail "preview end" "status $status after the host went"
else
  fail "preview host" "the helper gave no handle"
fi
for arguments in "/p 99999" "/p 0" "/p" "/p:abc"; do
  # shellcheck disable=SC2086 # the arguments are separate words
  timeout 20 wine "$run/Kelvadrin.scr" $arguments >/dev/null 2>&1
  status=$?
  [[ $status == 0 ]] && pass "preview without a usable host ($arguments) ends at once" ||
    fail "preview with $arguments" "status $status (124: it kept running)"
done
# Wine draws a child window only when its host lives in the same process, so the picture is
# checked with a host of the checking program's own.
# The picture is looked at until it is whole (a loaded machine draws it late), for as long as
# the host lives.
start "$work/preview-picture.out" "$checks" preview 300 300 152 112 8000
for _ in $(seq 24); do
  sleep 0.25
  screenshot -crop 152x112+300+300 "$work/preview.png"
  picture_diff=$(pixels_differing -fuzz 2% "$work/preview.png" "$root/assets/preview.png")
  [[ $picture_diff == 0 ]] && break
done
[[ $picture_diff == 0 ]] && pass "the preview picture fills its host, pixel for pixel" ||
  fail "preview picture" "$picture_diff pixels differ from assets/preview.png"
status=$(finish "$work/preview-picture.out" 10)
out=$(tr -d '\r' <"$work/preview-picture.out")
[[ $status == 0 && $out == "preview ended 0, host gone" ]] &&
  pass "the preview ends with its host" || fail "preview end (same process)" "$status: $out"

echo "== dialog support"
# Runs a mode of the port checks and counts its "ok WHAT" and "FAIL WHAT: DETAIL" lines; the
# whole output stays in the work folder (the rendered text is drawn there).
run_port_checks() {
  local label=$1 output=$work/checks-$1.txt status line failures=0
  shift
  timeout 120 wine "$checks" "$@" 2>/dev/null | tr -d '\r' >"$output"
  status=${PIPESTATUS[0]}
  while IFS= read -r line; do
    case $line in
      "ok "*) pass "$label: ${line#ok }" ;;
      "FAIL "*) fail "$label" "${line#FAIL }"; failures=$((failures + 1)) ;;
    esac
  done <"$output"
  if [[ $status != 0 && $failures == 0 ]]; then
    fail "$label" "ended with status $status ($(tail -1 "$output"))"
  fi
}

# A Japanese system has the dialog's face; here the IPA font stands in for it, so a face name
# garbled on its way to the system finds some other font.
LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
  /d IPAPGothic /f >/dev/null 2>&1
wineserver -w
run_port_checks font font
face=$(sed -n 's/^face //p' "$work/checks-font.txt")
font=$(sed -n 's/^font //p' "$work/checks-font.txt")
[[ $face == "ＭＳ Ｐゴシック" && $font == IPAPGothic* ]] &&
  pass "font: \"ＭＳ Ｐゴシック\" selects the font that stands for it ($font)" ||
  fail "font face" "face \"$face\", font \"$font\""
run_port_checks dialog dialog
run_port_checks present present
start "$work/cover.out" "$helper" cover 250 250 100 100 12000
cover_pid=$last_pid
if timeout 30 wine "$helper" wait "Kelvadrin Test Cover" 20000; then
  run_port_checks pointer pointer 250 250 100 100
else
  fail "pointer" "the helper's cover window did not appear"
fi
kill "$cover_pid" 2>/dev/null
timeout 30 wine "$helper" gone "Kelvadrin Test Cover" 20000 >/dev/null
mkdir -p "$work/songs"
run_port_checks choosers choosers "$(windows_path "$work/songs")"

# The text on the screen: black ink on the grey of the sample's client area.
start "$work/sample.out" "$checks" sample 300 200 8000
if await_output "$work/sample.out"; then
  sleep 1
  read -r _ client_x client_y client_w client_h < <(tr -d '\r' <"$work/sample.out")
  screenshot -crop "${client_w}x${client_h}+${client_x}+${client_y}" "$work/dialog-text.png"
  inked=$(convert "$work/dialog-text.png" -fill white -opaque '#D4D0C8' -threshold 50% \
    -negate -format '%[fx:round(mean*w*h)]' info:)
  [[ $inked -gt 300 && $inked -lt 5000 ]] &&
    pass "a dialog-role window shows Japanese text ($inked inked pixels)" ||
    fail "dialog text on the screen" "$inked inked pixels in ${client_w}x${client_h}"
else
  fail "dialog text on the screen" "the sample window did not show"
fi
finish "$work/sample.out" 15 >/dev/null

echo "== the settings dialog (/c)"
# The dialog runs from a folder of its own, beside its help page, with the probe's settings file:
# a colour, an interval outside the scroll bar's range, a music file named with Japanese text
# (relative, so it exists for both builds).
dialog_dir=$work/dialog
linux_dialog_dir=$work/dialog-linux
# Where its parts are, in client pixels.
mark_desktop=60,180     # the mark of デスクトップ画面
label_colour=90,200     # the label 色の指定
mark_cd=56,56           # the mark of 音楽CD
label_none=76,76        # the label 無し
arrow_up=364,150        # the scroll bar's upper arrow
repeat_box=144,56       # the text of RepeatTrackBox
button_file=150,96      # MusicFileButton "..."
button_colour=150,204   # ColourButton "..."
button_save=288,250     # 設定
button_cancel=390,250   # ｷｬﾝｾﾙ
link=50,252             # HelpLink

# A fresh program folder: the program, its help page, the settings file and the music file.
fresh_dialog_folder() {
  local folder=$1
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$run/Kelvadrin.scr" "$build/platform/win32/help.html" "$folder/"
  if [[ -n $native_probe ]]; then
    (cd "$folder" && "$native_probe" settings-write Kelvadrin.ini)
  else
    (cd "$folder" && timeout 60 wine "$probe" settings-write Kelvadrin.ini >/dev/null 2>&1)
  fi
  touch "$folder/音楽 ﾃｽﾄ.mp3"
  cp "$folder/Kelvadrin.ini" "$work/dialog-start.ini"
}

# Starts the program from the dialog folder with ARGUMENTS, waits for the dialog and reads where
# it is: outer_*, client_*, close_* (a point of its close box).
open_dialog() {
  local output=$1 where
  shift
  pushd "$dialog_dir" >/dev/null || return 1
  start "$output" "$dialog_dir/Kelvadrin.scr" "$@"
  popd >/dev/null || return 1
  timeout 60 wine "$helper" wait "<Kelvadrin>" 20000 || return 1
  where=$(timeout 30 wine "$helper" where "<Kelvadrin>" | tr -d '\r')
  read -r _ outer_x outer_y outer_w outer_h < <(grep '^outer' <<<"$where")
  read -r _ client_x client_y client_w client_h < <(grep '^client' <<<"$where")
  read -r _ close_x close_y < <(grep '^close' <<<"$where")
  # Painted once the gradient's dark first row shows in the client area.
  local i
  for ((i = 0; i < 40; i++)); do
    screenshot -crop "1x1+$((client_x + 6))+$((client_y + 2))" "$work/corner.png" 2>/dev/null
    [[ $(pixel_of "$work/corner.png" 0 0) == "0,0,30" ]] && break
    sleep 0.25
  done
  sleep 0.5  # the rest of the first paint
}

# A click at X,Y[,BUTTON] of the client area, BUTTON as xdotool numbers them.
click_dialog() {
  local x y button
  IFS=, read -r x y button <<<"$1"
  xdotool mousemove $((client_x + x)) $((client_y + y))
  sleep 0.3  # the skinned buttons' pointer poll sees the pointer arrive
  xdotool click "${button:-1}"
  sleep 0.3
}

# After a failed dialog test: ends whatever still runs, so the next test starts clean.
settle_dialog() {
  if timeout 30 wine "$helper" wait "<Kelvadrin>" 0; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
}

# Waits for the dialog to go and prints the program's status.
dialog_end_status() {
  timeout 30 wine "$helper" gone "<Kelvadrin>" 10000 >/dev/null
  finish "$1" 20
}

# "R,G,B" of a pixel of a picture.
pixel_of() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# Pixels of a client-area rectangle of a screenshot that differ from a picture of that size.
client_differs_from() {
  local shot=$1 x=$2 y=$3 width=$4 height=$5 picture=$6
  convert "$shot" -crop "${width}x${height}+$((client_x + x))+$((client_y + y))" +repage \
    "$work/crop.png"
  pixels_differing "$work/crop.png" "$picture"
}

# Waits up to five seconds for the marks to show EXPECTED; prints what they show.
await_marks() {
  local expected=$1 shot=$work/marks.png marks i
  for ((i = 0; i < 20; i++)); do
    screenshot "$shot"
    marks=$(marks_shown "$shot")
    [[ $marks == "$expected" ]] && break
    sleep 0.25
  done
  echo "$marks"
}

# Which option marks of a screenshot show the selected picture.
marks_shown() {
  local shot=$1 group index mark x y selected
  for mark in "back 0 54 174" "back 1 54 194" "bgm 1 50 50" "bgm 0 50 70" "bgm 2 50 90"; do
    read -r group index x y <<<"$mark"
    selected=unselected
    [[ $(client_differs_from "$shot" "$x" "$y" 13 13 "$root/assets/dialog/option-selected.png") == 0 ]] &&
      selected=selected
    printf '%s(%s) %s; ' "$group" "$index" "$selected"
  done
}

# The stand-in browser: the address a link click hands to the desktop.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/xdg-open.log" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
# A prefix without the HTML engine has no program for .html; Wine's browser bridge, which hands
# the page to the desktop's xdg-open, stands in for the user's browser.
wine reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
wineserver -w

# /c: the window, its pictures, two option clicks and the scroll bar, then 設定.
fresh_dialog_folder "$dialog_dir"
if open_dialog "$work/dialog-c.out" /c; then
  corner="$(((1024 - 459) / 2)) $(((768 - 310) / 3))"
  [[ "$outer_x $outer_y" == "$corner" && "$client_w $client_h" == "453 285" ]] &&
    pass "/c opens \"<Kelvadrin>\": client 453x285, outer corner at $corner (outer ${outer_w}x$outer_h)" ||
    fail "/c window" "outer $outer_x $outer_y ${outer_w}x$outer_h, client ${client_w}x$client_h"
  screenshot "$work/dialog-shot.png"
  convert "$work/dialog-shot.png" -crop "${outer_w}x${outer_h}+$outer_x+$outer_y" +repage \
    "$work/dialog.png"
  # The gradient inside ClientPanel's 2-pixel border, a 281-pixel area, left of the panels.
  gradient=""
  for row in "0 0,0,30" "50 117,117,147" "140 220,220,250" "280 2,2,32"; do
    read -r y expected <<<"$row"
    got=$(pixel_of "$work/dialog-shot.png" $((client_x + 6)) $((client_y + 2 + y)))
    [[ $got == "$expected" ]] || gradient+="row $y is $got, not $expected; "
  done
  [[ -z $gradient ]] && pass "the gradient rows 0, 50, 140 and 280 of Pic_C" ||
    fail "gradient" "$gradient"
  # Bands of the panels that no control covers show the strip, tiled from each panel's corner.
  texture=""
  for panel in "Pic_1 14 14 425 117 0 8" "Pic_2 14 138 212 100 90 10" "Pic_3 234 138 205 49 38 11"; do
    read -r name x y width height band_y band_height <<<"$panel"
    convert -size "${width}x${height}" "tile:$root/assets/dialog/brushed-strip.png" \
      -crop "${width}x${band_height}+0+$band_y" +repage "$work/tiled.png"
    differing=$(client_differs_from "$work/dialog-shot.png" "$x" $((y + band_y)) "$width" \
      "$band_height" "$work/tiled.png")
    [[ $differing == 0 ]] || texture+="$name: $differing pixels differ; "
  done
  [[ -z $texture ]] && pass "the three panels show the brushed strip, pixel for pixel" ||
    fail "texture" "$texture"
  marks=$(marks_shown "$work/dialog-shot.png")
  [[ $marks == "back(0) unselected; back(1) selected; bgm(1) unselected; bgm(0) unselected; bgm(2) selected; " ]] &&
    pass "the marks show the stored 色の指定 and MP3、WAV" || fail "marks at load" "$marks"

  clicks=("$mark_desktop" "$mark_cd,3" "$arrow_up")
  for point in "${clicks[@]}"; do click_dialog "$point"; done
  expected="back(0) selected; back(1) unselected; bgm(1) selected; bgm(0) unselected; bgm(2) unselected; "
  marks=$(await_marks "$expected")
  cp "$work/marks.png" "$work/dialog-clicked.png"
  [[ $marks == "$expected" ]] &&
    pass "a click on the mark of デスクトップ画面 and a right click on 音楽CD's move the marks" ||
    fail "marks after the clicks" "$marks"
  click_dialog "$button_save"
  status=$(dialog_end_status "$work/dialog-c.out")
  [[ $status == 0 ]] && pass "設定 closes the dialog and the program ends" ||
    fail "end after 設定" "status $status"
  if [[ -n $native_probe ]]; then
    fresh_dialog_folder "$linux_dialog_dir"
    (cd "$linux_dialog_dir" && "$native_probe" dialog-clicks . "${clicks[@]}" "$button_save")
    if ! cmp -s "$dialog_dir/Kelvadrin.ini" "$work/dialog-start.ini" &&
      cmp -s "$dialog_dir/Kelvadrin.ini" "$linux_dialog_dir/Kelvadrin.ini"; then
      pass "設定 after the same clicks writes the Linux build's bytes"
    else
      fail "設定 bytes" "Windows: $(iconv -f cp932 -t utf-8 "$dialog_dir/Kelvadrin.ini" | tr '\r\n' ' ') Linux: $(iconv -f cp932 -t utf-8 "$linux_dialog_dir/Kelvadrin.ini" | tr '\r\n' ' ')"
    fi
  fi
else
  fail "/c" "no window titled <Kelvadrin> appeared"
fi
settle_dialog

# /c:HWND, as the screen-saver settings start it: a second start is refused while it is open,
# and ｷｬﾝｾﾙ after two clicks writes nothing.
fresh_dialog_folder "$dialog_dir"
ls -A "$dialog_dir" >"$work/dialog-files-before.txt"
if open_dialog "$work/dialog-colon.out" /c:1234; then
  pass "/c:1234 opens the dialog"
  for arguments in "/s" "/p 1234" "/c"; do
    # shellcheck disable=SC2086 # the arguments are separate words
    timeout 20 wine "$dialog_dir/Kelvadrin.scr" $arguments >/dev/null 2>&1
    status=$?
    [[ $status == 0 ]] && timeout 30 wine "$helper" wait "<Kelvadrin>" 0 &&
      pass "a start with $arguments while the dialog is open ends at once" ||
      fail "refused start with $arguments" "status $status (124: it kept running)"
  done
  click_dialog "$label_colour"
  click_dialog "$label_none,2"
  click_dialog "$button_cancel"
  status=$(dialog_end_status "$work/dialog-colon.out")
  ls -A "$dialog_dir" >"$work/dialog-files-after.txt"
  [[ $status == 0 ]] && cmp -s "$dialog_dir/Kelvadrin.ini" "$work/dialog-start.ini" &&
    cmp -s "$work/dialog-files-before.txt" "$work/dialog-files-after.txt" &&
    pass "ｷｬﾝｾﾙ after two clicks closes the dialog and writes nothing" ||
    fail "ｷｬﾝｾﾙ" "status $status; files: $(ls -A "$dialog_dir" | tr '\n' ' ')"
else
  fail "/c:1234" "no window titled <Kelvadrin> appeared"
fi
settle_dialog

# Two dialogs started at the same moment: each time one opens and the other ends at once.
fresh_dialog_folder "$dialog_dir"
outcomes=""
for try in 1 2 3 4 5; do
  pushd "$dialog_dir" >/dev/null || break
  start "$work/together-$try-a.out" "$dialog_dir/Kelvadrin.scr" /c
  start "$work/together-$try-b.out" "$dialog_dir/Kelvadrin.scr" /c
  popd >/dev/null || break
  timeout 60 wine "$helper" wait "<Kelvadrin>" 20000 >/dev/null
  for ((i = 0; i < 200; i++)); do
    compgen -G "$work/together-$try-?.out.status" >/dev/null && break
    sleep 0.1
  done
  sleep 2 # a second dialog, had it opened too, would still run now
  outcomes+="$(cat "$work/together-$try"-?.out.status 2>/dev/null | tr '\n' ,) "
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
done
[[ $outcomes == "0, 0, 0, 0, 0, " ]] &&
  pass "of two dialogs started together one opens and the other ends, five times out of five" ||
  fail "two dialogs started together" "statuses of the ended starts: $outcomes"

# /c HWND, and the close box.
if open_dialog "$work/dialog-blank.out" /c 1234; then
  pass "/c 1234 opens the dialog"
  click_dialog "$label_colour"
  xdotool mousemove "$close_x" "$close_y"
  sleep 0.3
  xdotool click 1
  status=$(dialog_end_status "$work/dialog-blank.out")
  [[ $close_x -ge 0 && $status == 0 ]] && cmp -s "$dialog_dir/Kelvadrin.ini" "$work/dialog-start.ini" &&
    pass "the close box closes the dialog and writes nothing" ||
    fail "close box" "at $close_x,$close_y; status $status"
else
  fail "/c 1234" "no window titled <Kelvadrin> appeared"
fi
settle_dialog

# /C: the two choosers, the link and the repeat box, as a user works them.
mkdir -p "$dialog_dir/songs"
touch "$dialog_dir/songs/tune.mp3"
song=$(windows_path "$dialog_dir/songs/tune.mp3")
rm -f "$work/xdg-open.log"
if open_dialog "$work/dialog-upper.out" /C; then
  pass "/C opens the dialog"
  click_dialog "$button_file"
  if LC_ALL=C.UTF-8 timeout 30 wine "$helper" wait "ﾌｧｲﾙを開く" 10000; then
    sleep 0.5
    xdotool type --delay 20 "$song"
    xdotool key Return
    LC_ALL=C.UTF-8 timeout 30 wine "$helper" gone "ﾌｧｲﾙを開く" 5000 &&
      pass "\"...\" opens the file chooser \"ﾌｧｲﾙを開く\"; a typed path and Enter close it" ||
      fail "file chooser" "still open after the typed path and Enter"
  else
    fail "file chooser" "no window titled ﾌｧｲﾙを開く appeared"
  fi
  click_dialog "$button_colour"
  if timeout 30 wine "$helper" wait Color 10000; then
    # The cells are read from the screen, so they are read again until the chooser is painted.
    for ((i = 0; i < 10; i++)); do
      sleep 0.5
      presets=$(timeout 30 wine "$helper" presets Color | tr -d '\r')
      wrong=$(awk '$4 != $6' <<<"$presets")
      [[ -z $wrong ]] && break
    done
    [[ $(wc -l <<<"$presets") == 16 && -z $wrong ]] &&
      pass "the colour chooser offers the 16 system colours as its custom colours" ||
      fail "colour presets" "$wrong"
    xdotool key Escape
    timeout 30 wine "$helper" gone Color 5000 && pass "Escape cancels the colour chooser" ||
      fail "colour chooser" "still open after Escape"
  else
    fail "colour chooser" "no window titled Color appeared"
  fi
  click_dialog "$link"
  # The browser bridge starts as a program of its own.
  for ((i = 0; i < 60; i++)); do
    [[ -s $work/xdg-open.log ]] && break
    sleep 0.25
  done
  sleep 0.5
  opened=$(cat "$work/xdg-open.log" 2>/dev/null)
  [[ $opened == "file://$dialog_dir/help.html" ]] && timeout 30 wine "$helper" wait "<Kelvadrin>" 0 &&
    pass "the link opens the help page beside the program; the dialog stays" ||
    fail "link" "the browser got [$opened]"
  # Typed text reaches the box through the window's characters, and rounds half to even.
  click_dialog "$repeat_box"
  xdotool type --delay 50 "3.5"
  sleep 0.3
  click_dialog "$button_save"
  status=$(dialog_end_status "$work/dialog-upper.out")
  saved=$(iconv -f cp932 -t utf-8 "$dialog_dir/Kelvadrin.ini" | tr -d '\r')
  [[ $status == 0 && $saved == *"背景色= 16711680"* && $saved == *"BGMﾌｧｲﾙ=$song" ]] &&
    pass "設定 keeps the colour the chooser left alone and saves the chosen file" ||
    fail "chosen file saved" "status $status: $(tr '\n' ' ' <<<"$saved")"
  [[ $saved == *"BGMﾘﾋﾟｰﾄ= 4"* ]] && pass "3.5 typed into the repeat box is saved as 4" ||
    fail "typed repeat" "$(tr '\n' ' ' <<<"$saved")"
else
  fail "/C" "no window titled <Kelvadrin> appeared"
fi
settle_dialog

echo "== the settings dialog on other desktops"
# The density Wine tells its programs; the server starts again to take it.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null
  wineserver -w
}
# At 192 dots per inch the dialog opens twice as large, and a click lands where it is drawn.
set_dpi 192
fresh_dialog_folder "$dialog_dir"
if open_dialog "$work/dense.out" /c; then
  sleep 1
  screenshot -crop "${client_w}x${client_h}+${client_x}+${client_y}" "$work/dialog-192dpi.png"
  [[ ${client_w}x${client_h} == 906x570 ]] &&
    pass "at 192 dpi the dialog's client area is 906 x 570" ||
    fail "192 dpi size" "client area ${client_w}x${client_h}"
  IFS=, read -r x y <<<"$button_cancel"
  click_dialog "$((x * 2)),$((y * 2))"
  status=$(dialog_end_status "$work/dense.out")
  [[ $status == 0 ]] && pass "at 192 dpi ｷｬﾝｾﾙ, clicked where it is drawn, closes the dialog" ||
    fail "192 dpi click" "status $status"
else
  fail "192 dpi" "no window titled <Kelvadrin> appeared"
fi
settle_dialog
set_dpi 96

# Without a font standing in for "ＭＳ Ｐゴシック", as on a system without the dialog's face: the
# dialog's letters, digits and dots draw as letters, from a face that holds them and the Japanese.
# A dialog drawn with that face standing in for the missing one must look the same.
dialog_text_shots() {
  local name=$1 area
  screenshot "$work/$name.png"
  for area in "bgm 26 26 101 13" "interval 382 154 21 13" "dots 134 86 33 21"; do
    read -r label x y width height <<<"$area"
    convert "$work/$name.png" -crop "${width}x${height}+$((client_x + x))+$((client_y + y))" \
      +repage "$work/$name-$label.png"
  done
}
LC_ALL=C.UTF-8 wine reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /f \
  >/dev/null 2>&1
wineserver -k 2>/dev/null
wineserver -w
run_port_checks font-plain font
plain_font=$(sed -n 's/^face //p' "$work/checks-font-plain.txt")
fresh_dialog_folder "$dialog_dir"
if [[ -n $plain_font ]] && open_dialog "$work/plain.out" /c; then
  dialog_text_shots plain-font
  click_dialog "$button_cancel"
  dialog_end_status "$work/plain.out" >/dev/null
  LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
    /d "$plain_font" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null
  wineserver -w
  if open_dialog "$work/stand-in.out" /c; then
    dialog_text_shots stand-in-font
    click_dialog "$button_cancel"
    dialog_end_status "$work/stand-in.out" >/dev/null
    differing=""
    for label in bgm interval dots; do
      [[ $(pixels_differing "$work/plain-font-$label.png" "$work/stand-in-font-$label.png") == 0 ]] ||
        differing+=" $label"
    done
    [[ -z $differing ]] &&
      pass "without the dialog's face, \"BGM\", the interval and \"...\" draw in $plain_font as letters" ||
      fail "text without the dialog's face" "differs from $plain_font in:$differing"
  else
    fail "text without the dialog's face" "the second dialog did not show"
  fi
else
  fail "text without the dialog's face" "no face was chosen or the dialog did not show"
fi
settle_dialog
LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
  /d IPAPGothic /f >/dev/null 2>&1
wineserver -k 2>/dev/null
wineserver -w

echo "== --desktop pictures: the system's decoders against libpng and libjpeg-turbo"
if [[ -n $native_probe ]]; then
  pictures=$root/tests/fuzz/corpus/desktop_picture
  "$native_probe" desktop-pictures "$pictures" "$work/pictures-linux"
  timeout 120 wine "$probe" desktop-pictures "$(windows_path "$pictures")" \
    "$(windows_path "$work/pictures-windows")" >/dev/null 2>&1
  differing=()
  for decoded in "$work/pictures-linux"/*; do
    name=${decoded##*/}
    windows=$work/pictures-windows/$name
    if [[ $name == *.refused ]]; then
      [[ -f $windows ]] || differing+=("${name%.refused} decodes on Windows only")
    elif [[ ! -f $windows ]]; then
      differing+=("${name%.png} is refused on Windows only")
    elif [[ $(pixels_differing -fuzz 3% "$decoded" "$windows") != 0 ]]; then
      differing+=("${name%.png} decodes to other pixels")
    fi
  done
  [[ ${#differing[@]} == 0 ]] &&
    pass "each desktop picture decodes (to the same pixels) or is refused as on Linux" ||
    fail "desktop pictures" "$(IFS=,; echo "${differing[*]}")"
fi

echo "== --record on the headless port"
record=$work/record-windows
timeout 120 wine "$run/Kelvadrin.scr" --record "$(windows_path "$record")" --steps 6 --size 320x240 \
  --seed 7 >/dev/null 2>&1
frames=$(ls "$record"/frame-*.png 2>/dev/null | wc -l)
sizes=$(identify -format '%wx%h\n' "$record"/frame-*.png 2>/dev/null | sort -u)
[[ $frames -gt 0 && $sizes == 320x240 ]] && pass "--record writes $frames frames of 320x240" ||
  fail "--record" "$frames frames, sizes: $sizes"
linux_program=${2:+$2/platform/linux/kelvadrin}
if [[ -n $linux_program && -x $linux_program && $frames -gt 0 ]]; then
  "$linux_program" --record "$work/record-linux" --steps 6 --size 320x240 --seed 7 >/dev/null 2>&1
  differing=0
  for frame in "$record"/frame-*.png; do
    [[ $(pixels_differing "$frame" "$work/record-linux/${frame##*/}") == 0 ]] ||
      differing=$((differing + 1))
  done
  [[ $differing == 0 ]] && pass "--record frames equal the Linux build's" ||
    fail "--record against Linux" "$differing frames differ"
fi

echo "== music without a sound device"
mp3=$(windows_path "$work/tone.mp3")
wav=$(windows_path "$work/tone.wav")
out=$(timeout 60 wine "$checks" music "$mp3" 2>/dev/null | tr -d '\r')
[[ $out == $'wave-devices 0\nmp3 not-playing'* ]] && pass "no device: the MP3 does not play" ||
  fail "no device MP3" "$out"
out=$(timeout 60 wine "$checks" music "$wav" 2>/dev/null | tr -d '\r')
[[ $out == $'wave-devices 0\nwav stopped' ]] && pass "no device: no WAV is started" ||
  fail "no device WAV" "$out"
out=$(timeout 60 wine "$checks" cd 2>/dev/null | tr -d '\r')
[[ $out == "cd poll stopped" ]] && pass "no CD drive: the CD poll stops" || fail "no CD" "$out"
run_number=0
for setting in "2 $mp3" "2 $wav" "1 "; do
  read -r kind file <<<"$setting"
  write_settings "$run" 1 "$kind" "$file"
  run_number=$((run_number + 1))
  start "$work/music-$run_number.out" "$run/Kelvadrin.scr" /s
  if timeout 60 wine "$helper" wait Form1 20000; then
    sleep 1.5  # past the first music poll
    pressed=$(date +%s%N)
    xdotool key Escape
    # The whole process, not only its window, is gone soon after the key, even while Wine's
    # media layer takes many seconds to close an MP3 without a sound device.
    status=$(finish "$work/music-$run_number.out" 2)
    ended_after=$((($(date +%s%N) - pressed) / 1000000))
    if [[ $status == running ]]; then
      status=$(finish "$work/music-$run_number.out" 60)
      status="$status, but only ${ended_after}+ ms after the key"
    fi
  else
    status="no display"
  fi
  label="BgmKind $kind${file:+ ${file##*\\}}"
  [[ $status == 0 ]] && pass "no device: $label ends within 2 s of the key" ||
    fail "no device: $label" "$status"
  settle
done
rm -f "$run/Kelvadrin.ini"

echo "== music on ALSA's null device"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
use_audio_driver alsa
out=$(timeout 60 wine "$checks" music "$mp3" 2>/dev/null | tr -d '\r')
[[ $out == $'wave-devices 1\nmp3 playing'* ]] && pass "null device: the MP3 reports playing" ||
  fail "null device MP3" "$out"
[[ $out == *$'\nmp3 closed' ]] && pass "null device: the MP3 device closes" ||
  fail "null device MP3 close" "$out"
out=$(timeout 60 wine "$checks" music "$wav" 2>/dev/null | tr -d '\r')
[[ $out == $'wave-devices 1\nsound player takes the file\nwav stopped' ]] &&
  pass "null device: the WAV loops and stops" ||
  fail "null device WAV" "$out"
use_audio_driver ""

echo "$passed passed, $failed failed"
# The download is checked against this: the zip must carry the very program tested here.
stamp=$build/wine-tested.sha256
rm -f "$stamp"
[[ $failed == 0 ]] && sha256sum <"$run/Kelvadrin.scr" | cut -d' ' -f1 >"$stamp"
[[ $failed == 0 ]]
