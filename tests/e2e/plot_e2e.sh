#!/usr/bin/env bash
# Enter on the first menu line draws the graph in the real terminal (braille dots for the
# picture, the figures and the blinking Esc hint as text); Esc returns to the menu and
# (Q)uit leaves. Runs in a private tmux server that is always killed.
# Usage: plot_e2e.sh <zedoraze binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
server="zz-plot-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

tm() { tmux -L "$server" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -f "$source_dir/sample/TEMP.DAT" && -f "$source_dir/sample/COM.DAT" ]]; then
  cp "$source_dir/sample/TEMP.DAT" "$source_dir/sample/COM.DAT" "$work/"
else
  { head -c 22 /dev/zero; printf '%-25s%-3s  ' '001 7;1?   14.23000' '120'; } >"$work/TEMP.DAT"
  printf '%-14s%-10s%-10s%-64s' "suite" " 51  30  N" " 00  07  W" "" >"$work/COM.DAT"
fi

# A stand-in for the suite's main program, found on PATH when the program quits.
mkdir "$work/bin"
printf '#!/bin/sh\necho "VT STARTED"\n' >"$work/bin/VT"
chmod +x "$work/bin/VT"

pane() { tm capture-pane -p -t plot; }
# The graph's 40-column text layer is shown at every other terminal column, so a text
# of the graph reads with a blank after each character: spaced "Miles=" matches
# "M i l e s =".
spaced() { sed 's/./& ?/g' <<<"$1"; }
fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  pane >&2 || true
  exit 1
}
# Waits until the screen shows text matching the extended regular expression.
wait_for() {
  local pattern=$1 what=$2 tries=${3:-200}
  for _ in $(seq 1 "$tries"); do
    if pane | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "$what: no match for /$pattern/"
}
# Braille patterns are U+2800 to U+28FF: E2 A0 80 to E2 A3 BF in UTF-8.
braille_shown() { pane | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }

tm new-session -d -s plot -x 80 -y 25 \
  "cd '$work' && env TERM=xterm-256color PATH='$work/bin':\"\$PATH\" '$bin'; echo \"EXIT STATUS \$?\"; sleep 60"

wait_for 'PROPAGATION MENU' "start-up"
wait_for 'Enter Command:' "command prompt"

tm send-keys -t plot Enter
miles=$(spaced 'Miles=')
wait_for "$miles" "figures of the graph"
wait_for "$(spaced 'F-Layer Hops=')" "hops of the graph"
for _ in $(seq 1 100); do
  braille_shown && break
  sleep 0.05
done
braille_shown || fail "no braille picture on the graph"
# The hint blinks with a period of about two seconds.
esc=$(spaced 'Esc')
wait_for "$esc" "blinking Esc hint" 100
pane | grep -q 'PROPAGATION MENU' && fail "the menu is still shown under the graph"

# Keys other than Esc leave the graph up: after a full blink, with the keys looked at,
# the figures are still there.
hint_on() { pane | head -n 1 | grep -Eq -- "^$esc"; }
wait_hint() {
  local want=$1
  for _ in $(seq 1 100); do
    if [[ $want == on ]] && hint_on; then return 0; fi
    if [[ $want == off ]] && ! hint_on; then return 0; fi
    sleep 0.05
  done
  fail "the Esc hint did not turn $want"
}
tm send-keys -t plot -l x
tm send-keys -t plot F1
wait_hint on
wait_hint off
wait_hint on
pane | grep -Eq -- "$miles" || fail "a key other than Esc left the graph"

tm send-keys -t plot Escape
wait_for 'PROPAGATION MENU' "menu after Esc" 100
wait_for 'Enter Command:' "command prompt after Esc"
braille_shown && fail "braille left on the menu screen"

tm send-keys -t plot -l q
wait_for 'VT STARTED' "quit hands over to VT"
wait_for 'EXIT STATUS 0' "exit status"
echo "plot e2e: ok"
