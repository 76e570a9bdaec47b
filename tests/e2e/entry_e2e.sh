#!/usr/bin/env bash
# A date, a solar flux and a transmitter typed into the real program in a terminal, then
# (P)lot answered with Y draws the graph; Esc returns to the menu and (Q)uit hands over to
# VT. Runs in a private tmux server that is always killed.
# Usage: entry_e2e.sh <zedoraze binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
server="zz-entry-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

tm() { tmux -L "$server" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The data files: the bundled samples when there are any, else a small pair of our own.
if [[ -f "$source_dir/sample/TEMP.DAT" && -f "$source_dir/sample/COM.DAT" ]]; then
  cp "$source_dir/sample/TEMP.DAT" "$source_dir/sample/COM.DAT" "$work/"
else
  { head -c 22 /dev/zero; printf '%-25s%-3s  ' '001 7;1?   14.23000' '150'; } >"$work/TEMP.DAT"
  printf '%-14s%-10s%-10s%-64s' "suite" " 39  06  N" " 94  38  W" "" >"$work/COM.DAT"
fi
cp "$work/TEMP.DAT" "$work/TEMP.DAT.before"
cp "$work/COM.DAT" "$work/COM.DAT.before"

# A stand-in for the suite's main program, found on PATH when the program quits.
mkdir "$work/bin"
printf '#!/bin/sh\necho "VT STARTED"\n' >"$work/bin/VT"
chmod +x "$work/bin/VT"

pane() { tm capture-pane -p -t e2e; }
fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  pane >&2 || true
  exit 1
}
# Waits until the screen shows text matching the extended regular expression.
wait_for() {
  local pattern=$1 what=$2
  for _ in $(seq 1 200); do
    if pane | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "$what: no match for /$pattern/ within 10 s"
}
# Waits until the screen no longer shows the text.
wait_gone() {
  local pattern=$1 what=$2
  for _ in $(seq 1 200); do
    if ! pane | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "$what: /$pattern/ still shown after 10 s"
}
keys() { tm send-keys -t e2e -l -- "$1"; }
key() { tm send-keys -t e2e "$1"; }

tm new-session -d -s e2e -x 80 -y 25 \
  "cd '$work' && env TERM=xterm-256color PATH='$work/bin':\"\$PATH\" '$bin'; echo \"EXIT STATUS \$?\"; sleep 60"

wait_for 'PROPAGATION MENU' "start-up"
wait_for 'Enter Command:' "command prompt"

# Date: four digits end the entry by themselves; the next prompt shows the new date.
keys d
wait_for 'Enter New Date \(MM-DD\):' "date prompt"
keys 1220
wait_for '^Enter Command:' "back from the date"
keys d
wait_for 'Enter New Date \(MM-DD\):12-20' "date kept as 12-20"
key Enter
wait_for '^Enter Command:' "back from the second date prompt"

# Solar flux 150.
keys f
wait_for 'Enter Solar Flux #:' "flux prompt"
keys 150
wait_for 'Enter Solar Flux #:150' "flux digits shown"
key Enter
wait_for '^Enter Command:' "back from the flux"

# Transmitter 39 06 N, 094 38 W.
keys t
wait_for 'Transmitter Lat\.  =' "latitude prompt"
keys 3906N
wait_for 'Transmitter Long\. =' "longitude prompt after the pause"
keys 09438W
wait_for '^Enter Command:' "back from the transmitter"

# The confirmation shows what was entered; Y plots it.
keys p
wait_for 'Data OK \(Y/n\)\?' "plot confirmation"
wait_for "Transmitter Longitude = 094° 38' W" "entered longitude shown"
wait_for "Transmitter Latitude  =  39° 06' N" "entered latitude shown"
keys y
# The graph's 40-column text shows spaced out in the 80-column terminal, its lines as
# braille dots.
wait_for 'M ?i ?l ?e ?s ?=' "the graph's figures"
wait_for '⣀|⡇|⣤' "the graph's lines"
wait_gone 'Data OK' "the text screen replaced by the graph"

# Esc leaves the graph; the menu is drawn again.
key Escape
wait_for 'PROPAGATION MENU' "menu after the graph"
wait_for '^Enter Command:' "command prompt after the graph"

keys q
wait_for 'VT STARTED' "hand-over to VT"
wait_for 'EXIT STATUS 0' "clean exit"

cmp -s "$work/TEMP.DAT" "$work/TEMP.DAT.before" || fail "TEMP.DAT was changed"
cmp -s "$work/COM.DAT" "$work/COM.DAT.before" || fail "COM.DAT was changed"
echo "entry e2e: ok"
