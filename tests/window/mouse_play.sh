#!/usr/bin/env bash
# Plays the first level in a real window with the mouse, as a person would:
# tap Fire, drag to steer the missile down into the battlefield, let go to
# speed it up, watch the blast, tap Fight, then tap the win screen's button.
# The game stops once that level's result has been left (--levels 1).
#   mouse_play.sh GAME_BINARY DIR     (DISPLAY must name a running X server)
# Positions are the shipped canvas's, in the 720 × 1280 window, from the top left.
set -u
game=$1
dir=$2
events=$dir/play.jsonl

"$game" --levels 1 --prefs "$dir/play.json" --analytics "$events" --screenshot "$dir/play.png" &
pid=$!

lines() { [ -f "$events" ] && wc -l <"$events" || echo 0; }
# Waits up to $2 tenths of a second for at least $1 analytics lines.
wait_lines() {
  for _ in $(seq 1 "$2"); do
    [ "$(lines)" -ge "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
tap() { xdotool mousemove --window "$w" "$1" "$2" click 1; }

w=""
for _ in $(seq 1 150); do
  w=$(xdotool search --name Volley 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.1
done
[ -n "$w" ] || { echo "mouse_play: no window"; kill "$pid"; exit 1; }
wait_lines 1 300 || { echo "mouse_play: the level never started"; kill "$pid"; exit 1; }
sleep 1.5  # the camera settles on the start view and the buttons show

tap 530 1130  # Fire
sleep 0.3
# Steer: drag down to bring the nose down, hold a moment, let go to speed up.
xdotool mousemove --window "$w" 360 500 mousedown 1
for i in $(seq 1 30); do
  xdotool mousemove --window "$w" 360 $((500 + i * 10))
  sleep 0.03
done
sleep 0.4
xdotool mouseup 1

# Impact, four seconds of slow motion, then the buttons again: tap Fight
# until the level is decided.
sleep 6
for _ in $(seq 1 30); do
  tap 190 1130  # Fight
  wait_lines 3 20 && break
done
[ "$(lines)" -ge 3 ] || { echo "mouse_play: the level was not decided"; kill "$pid"; exit 1; }

sleep 1  # the win screen pops in
for _ in $(seq 1 20); do
  tap 360 940  # the win screen's button
  wait_lines 4 10 && break
done
wait "$pid"
