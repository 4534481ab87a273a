#!/usr/bin/env bash
# The built program on a private X server with the openbox window manager,
# driven as a user would: a fresh start on an empty settings folder shows the
# 1093 x 659 window (captured to a PNG to look at), a maximised window closed
# with Alt+F4 comes back maximised and returns to its windowed place when
# un-maximised, the program started on the sample case (written afresh by
# make_sample_case.py and orvel_samplecase) shows it and closes; each run ends
# with exit code 0 and prints nothing at all. The window's title names the
# build's version, and with the sample case open the case and its folder.
#   check_orvel_window.sh ORVEL OUTPUT_DIR VERSION SAMPLECASE_TOOL MAKE_SAMPLE_CASE_PY
# ORVEL_WINDOW_PRELOAD, when set, names a library the program (only) loads
# first.
set -euo pipefail
ORVEL=$1
OUT=$2
PROGRAM="^Orvel ${3//./\\.}"
TITLE="$PROGRAM\$"
SAMPLE_TOOL=$4
MAKE_SAMPLE=$5
mkdir -p "$OUT"
for tool in Xvfb openbox xdotool import identify; do
  if ! command -v "$tool" >/dev/null; then
    if [ "${ORVEL_ALLOW_SKIP:-}" = 1 ]; then echo "SKIP: $tool is missing"; exit 0; fi
    echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1
  fi
done

fail() { echo "FAIL: $*"; exit 1; }

WORK=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT

# A private X server. It picks a free display itself and writes its number
# when it is ready (-displayfd), so servers that other tests or test runs
# start at the same moment cannot take the same display. Clients can be
# refused for a moment on a busy machine: it is ready once one gets in. A
# server that no client reaches (one that stopped after naming its display
# has been seen while other servers came and went) is replaced by a fresh
# one, up to three times.
xserver_up() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB=$!
  for _ in $(seq 300); do [ -s "$WORK/display" ] && break; kill -0 "$XVFB" 2>/dev/null || break; sleep 0.1; done
  [ -s "$WORK/display" ] || return 1
  export DISPLAY=":$(head -1 "$WORK/display")"
  for _ in $(seq 200); do
    xprop -root >/dev/null 2>&1 && return 0
    kill -0 "$XVFB" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
for attempt in 1 2 3; do
  xserver_up && break
  kill "$XVFB" 2>/dev/null || true
  wait "$XVFB" 2>/dev/null || true
  cp "$WORK/xvfb.log" "$WORK/xvfb-$attempt.log"
  if [ "$attempt" = 3 ]; then
    cat "$WORK"/xvfb-*.log
    fail "no client could reach a private Xvfb (three servers tried, the last on ${DISPLAY:-no display})"
  fi
done
export XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Openbox with two keys of its own: Alt+F4 closes, Super+Up toggles maximised.
cat >"$WORK/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="W-Up"><action name="ToggleMaximize"/></keybind>
  </keyboard>
</openbox_config>
XML

# Ready once it announces window activation, which xdotool asks for; on a
# busy machine that can take many seconds. An openbox that could not reach
# the display is started again, up to three times.
wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
for _attempt in 1 2 3; do
  openbox --sm-disable --config-file "$WORK/rc.xml" >"$WORK/openbox.log" 2>&1 &
  WM=$!
  for _ in $(seq 300); do
    wm_ready && break
    kill -0 "$WM" 2>/dev/null || break
    sleep 0.1
  done
  wm_ready && break
done
wm_ready || { cat "$WORK/openbox.log" "$WORK/xvfb.log"; fail "openbox did not start"; }

# Client geometry of a window as "X Y W H".
geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

start() {
  if [ -n "${ORVEL_WINDOW_PRELOAD:-}" ]; then
    LD_PRELOAD="$ORVEL_WINDOW_PRELOAD" "$ORVEL" "$@" >"$WORK/orvel.out" 2>&1 &
  else
    "$ORVEL" "$@" >"$WORK/orvel.out" 2>&1 &
  fi
  PID=$!
  # Polled rather than --sync: a window the program makes and drops while
  # starting can vanish under a running search, which then ends in BadWindow.
  WID=""
  for _ in $(seq 120); do
    WID=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -1) || true
    [ -n "$WID" ] && break
    sleep 0.5
  done
  [ -n "$WID" ] || fail "no window"
  sleep 1.5
}

is_maximised() { xprop -id "$WID" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }

# Presses Super+Up until the window manager reports the window maximised
# (yes) or not (no). On a busy machine a key press can get lost (a run once
# waited 30 s for a maximised window that openbox never saw the key for), so
# the key is pressed again when the state has not changed after 10 s, up to
# three times; the window's own size is checked after.
set_maximised() {
  local want=$1
  for _try in 1 2 3; do
    xdotool windowactivate --sync "$WID" key --clearmodifiers super+Up
    for _ in $(seq 20); do
      if is_maximised; then [ "$want" = yes ] && return 0; else [ "$want" = no ] && return 0; fi
      sleep 0.5
    done
  done
}

# Waits up to 30 s for the window's width to pass a test ("-gt 1200",
# "= 1093"): on a busy machine the window manager and the program can take
# seconds to settle a new size.
wait_width() {
  local w
  for _ in $(seq 60); do
    read -r _ _ w _ <<<"$(geometry "$WID")"
    # shellcheck disable=SC2086
    [ "$w" $1 ] && break
    sleep 0.5
  done
  sleep 0.5
}

close_and_wait() {
  xdotool windowactivate --sync "$WID" key --clearmodifiers alt+F4
  # A case asks whether its display goes to a file of another name: Tab
  # moves from "Save As..." to "Close", which Return presses.
  if [ -n "${1:-}" ]; then
    local question=""
    for _ in $(seq 60); do
      question=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
      [ -n "$question" ] && break
      sleep 0.5
    done
    [ -n "$question" ] || fail "no \"$1\" question"
    xdotool windowactivate --sync "$question" key --clearmodifiers Tab Return
  fi
  for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  local rc=0
  wait "$PID" || rc=$?
  [ "$rc" = 0 ] || { cat "$WORK/orvel.out"; fail "exit code $rc"; }
  # Normal use is silent: no Qt warning, no debug line, nothing.
  [ ! -s "$WORK/orvel.out" ] || { cat "$WORK/orvel.out"; fail "the program printed the lines above"; }
}

# 1. A fresh start.
start
read -r x0 y0 w h <<<"$(geometry "$WID")"
[ "$w $h" = "1093 659" ] || fail "first window is ${w}x$h, not 1093x659"
# On a busy machine the first frames can come late: capture until the window
# shows more than one colour, for up to 30 s.
for _ in $(seq 60); do
  import -window "$WID" "$OUT/orvel-window.png"
  colours=$(identify -format '%k' "$OUT/orvel-window.png")
  [ "$colours" -gt 200 ] && break
  sleep 0.5
done
size=$(identify -format '%wx%h' "$OUT/orvel-window.png")
[ "$size" = 1093x659 ] || fail "capture is $size"
[ "$colours" -gt 200 ] || fail "capture has only $colours colours"
echo "fresh start: ${w}x$h at $x0,$y0, capture $OUT/orvel-window.png ($colours colours)"

# 2. Maximised, closed, started again: maximised, and back in place when restored.
set_maximised yes
wait_width "-gt 1200"
read -r _ _ mw mh <<<"$(geometry "$WID")"
[ "$mw" -gt 1200 ] || fail "not maximised (${mw}x$mh)"
close_and_wait
grep -q mainwindowwindowedrect "$XDG_CONFIG_HOME/Tamrix/Orvel.conf" || fail "no windowed rectangle stored"

start
wait_width "-gt 1200"
read -r _ _ mw2 _ <<<"$(geometry "$WID")"
[ "$mw2" -gt 1200 ] || fail "second start is not maximised (width $mw2)"
set_maximised no
wait_width "-le 1093"
read -r x1 y1 w1 h1 <<<"$(geometry "$WID")"
[ "$w1 $h1" = "1093 659" ] || fail "restored window is ${w1}x$h1"
[ "$x1 $y1" = "$x0 $y0" ] || fail "restored window at $x1,$y1, first at $x0,$y0"
close_and_wait
echo "maximised window came back maximised and restored to ${w1}x$h1 at $x1,$y1"

# 3. The sample case, opened as the program opens its argument, then closed.
/usr/bin/python3 "$MAKE_SAMPLE" "$WORK/sample" >"$WORK/sample.log" 2>&1 || { cat "$WORK/sample.log"; fail "make_sample_case.py"; }
"$SAMPLE_TOOL" "$WORK/sample" >>"$WORK/sample.log" 2>&1 || { cat "$WORK/sample.log"; fail "orvel_samplecase"; }
TITLE="$PROGRAM - .+ \\(.*/sample\\)\$"
start "$WORK/sample/sample.orvel"
for _ in $(seq 60); do
  import -window "$WID" "$OUT/orvel-sample-window.png"
  [ "$(identify -format '%k' "$OUT/orvel-sample-window.png")" -gt 1000 ] && break
  sleep 0.5
done
# Its display did not change since it was opened: it closes without asking.
close_and_wait
echo "the sample case opened and closed without a line on the console"
echo PASS
