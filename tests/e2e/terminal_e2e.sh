#!/usr/bin/env bash
# The real binary in a real (tmux) terminal: the first screen and its colours, the
# highlight moving, the graph in braille and back, a too-small terminal, the hand-over
# to VT (from the program's own directory and from PATH), VT missing, Ctrl-C, and the
# refusal to run without a terminal. After every way out the terminal must be sane.
# Usage: terminal_e2e.sh <zedoraze binary> <build dir>
set -u

bin=$(readlink -f "$1")
sock="zz-term-$$"
work=$(mktemp -d)
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
pass() { echo "ok   $*"; }
fail() {
  echo "FAIL $*"
  echo "---- pane:"
  tm capture-pane -p -t zz 2>/dev/null | sed 's/^/| /'
  failures=$((failures + 1))
}
check() {  # name command...
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# Waits (up to $2 seconds, default 10) until the pane shows the fixed text $1.
wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  while ((SECONDS <= deadline)); do
    tm capture-pane -p -t zz 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  return 1
}
wait_gone() {
  local deadline=$((SECONDS + ${2:-10}))
  while ((SECONDS <= deadline)); do
    tm capture-pane -p -t zz 2>/dev/null | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  return 1
}
# One pane line (0-based) with its colours, as escape sequences from the default state.
line_with_colours() { tm capture-pane -p -e -t zz -S "$1" -E "$1"; }
pane_flag() { tm display -p -t zz "#{$1}"; }
esc=$'\e'
# True when the text $2 on pane line $1 is preceded by colour settings holding every
# SGR parameter given after it (e.g. 37 41 for white on red).
coloured() {
  local line text sgr p
  line=$(line_with_colours "$1")
  text=$2
  shift 2
  [[ $line == *"$text"* ]] || return 1
  sgr=${line%%"$text"*}
  sgr=${sgr##*[^m]"$esc"}  # the run of escape sequences just before the text
  sgr=";${sgr//[^0-9;]/;};"
  for p in "$@"; do [[ $sgr == *";$p;"* ]] || return 1; done
}

not_shown() { ! tm capture-pane -p -t zz | grep -qF -- "$1"; }
not_red() { ! grep -qF "${esc}[41m" <<<"$(line_with_colours "$1")"; }

# --- the places: data directory, the program's own directory, a PATH directory ------
data="$work/data" own="$work/own" pathdir="$work/path"
mkdir -p "$data" "$own" "$pathdir"
sample="$(dirname "$0")/../../sample"
if [[ -f $sample/TEMP.DAT && -f $sample/COM.DAT ]]; then
  cp "$sample/TEMP.DAT" "$sample/COM.DAT" "$data/"
else
  # Sunspot number 100.0 (a little-endian float), the status text, flux 150; the
  # receiver at 39 06 N, 94 38 W.
  { printf '\x00\x00\xc8\x42'; printf '\0%.0s' {1..18}; printf '0120624:800 9580.00000000150\0\0'; } >"$data/TEMP.DAT"
  { printf 'COM1:9600,N,8,'; printf ' 39  06  N 94  38  W'; printf ' %.0s' {1..64}; } >"$data/COM.DAT"
fi
# A copy of the binary, so that its own directory holds exactly what each case needs.
cp "$bin" "$own/zedoraze"
exe="$own/zedoraze"
make_vt() {  # dir label
  printf '#!/bin/sh\necho "%s $0 $*" >"%s"\n' "$2" "$work/vt-ran" >"$1/VT"
  chmod +x "$1/VT"
}
# Run after the program in the same pane: its exit status and the state of the tty.
cat >"$work/after.sh" <<'EOF'
rc=$1
modes=$(stty -a | tr ' ;' '\n\n')
sane=SANE
for m in icanon echo icrnl isig; do printf '%s\n' "$modes" | grep -qx "$m" || sane="BROKEN($m)"; done
echo "EXIT=$rc TTY=$sane"
EOF

if infocmp tmux-256color >/dev/null 2>&1; then term=tmux-256color; else term=xterm-256color; fi
tm new-session -d -s zz -x 80 -y 25 -c "$data" \
  env -i HOME="$work" HISTFILE=/dev/null TERM="$term" LANG=C.UTF-8 PATH="$pathdir:/usr/bin:/bin" PS1='READY$ ' \
  bash --norc --noprofile
tm set -g status off >/dev/null
wait_for 'READY$' || { fail "the shell in tmux did not start"; exit 1; }
size=$(tm display -p -t zz '#{pane_width}x#{pane_height}')

run() {  # starts the program in the pane, the exit check following it
  rm -f "$work/vt-ran"
  tm send-keys -t zz "clear; \"$exe\"; sh \"$work/after.sh\" \$?" Enter
}
after_exit() {  # expected exit status
  wait_for "EXIT=" 10 || return 1
  tm capture-pane -p -t zz | grep -qF "EXIT=$1 TTY=SANE" &&
    [[ $(pane_flag alternate_on) == 0 && $(pane_flag cursor_flag) == 1 ]] &&
    [[ $(pane_flag keypad_cursor_flag) == 0 ]]
}

# --- the first screen ------------------------------------------------------------------
make_vt "$pathdir" path
run
if wait_for "Enter Command:" 15; then pass "first screen shown ($size)"; else fail "first screen shown"; fi
check "title on row 1" test "$(tm capture-pane -p -t zz -S 0 -E 0)" = \
  "                     VORTANE: COMMUNICATIONS RECEIVER"
check "Enter Command: on row 9" grep -q '^Enter Command:' <(tm capture-pane -p -t zz -S 8 -E 8)
check "PROPAGATION MENU on row 13" grep -qF "PROPAGATION MENU" <(tm capture-pane -p -t zz -S 12 -E 12)
check "box and degree glyphs" grep -qF "═══════╦═══" <(tm capture-pane -p -t zz)
check "degree sign and minute mark" grep -qF "94°38'W" <(tm capture-pane -p -t zz)
check "the program runs on the alternate screen" test "$(pane_flag alternate_on)" = 1
check "first menu line highlighted white on red" coloured 15 "N. AMERICA (Kansas)" 37 41
check "second menu line not highlighted" not_red 16

# --- ] moves the highlight -------------------------------------------------------------
tm send-keys -t zz ']'
deadline=$((SECONDS + 5))
until coloured 16 "C. AMERICA (Belize)" 37 41 || ((SECONDS > deadline)); do sleep 0.05; done
check "] moves the highlight to line 2" coloured 16 "C. AMERICA (Belize)" 37 41
check "line 1 no longer highlighted" not_red 15
tm send-keys -t zz '['
deadline=$((SECONDS + 5))
until coloured 15 "N. AMERICA (Kansas)" 37 41 || ((SECONDS > deadline)); do sleep 0.05; done
check "[ moves it back" coloured 15 "N. AMERICA (Kansas)" 37 41

# --- the graph, drawn in braille, and back with Esc --------------------------------------
tm send-keys -t zz Enter
if wait_for "U T C :" 15; then
  pass "graph shown, text layer spread over two columns a character"
  check "graph lines in braille" grep -q $'\u28c0' <(tm capture-pane -p -t zz)
  check "cursor hidden on the graph" test "$(pane_flag cursor_flag)" = 0
  tm send-keys -t zz Escape
  check "Esc returns to the menu" wait_for "PROPAGATION MENU" 8
  check "highlight kept after the graph" coloured 15 "N. AMERICA (Kansas)" 37 41
else
  fail "graph shown after Enter"
fi

# --- a terminal too small, then large enough again -------------------------------------
tm resize-window -t zz -x 70 -y 20
check "notice in a small terminal" wait_for "Please enlarge the terminal to at least 80x25 (now 70x20)." 5
tm resize-window -t zz -x 80 -y 25
check "screen back after resize" wait_for "PROPAGATION MENU" 5
check "title back after resize" wait_for "VORTANE: COMMUNICATIONS RECEIVER" 5

# --- q hands over to VT found on PATH --------------------------------------------------
tm send-keys -t zz q
check "q: program ends" wait_for "EXIT=" 10
check "q: VT from PATH started" grep -qx "path $pathdir/VT " "$work/vt-ran"
check "q: terminal sane after the hand-over" after_exit 0

# --- VT in the program's own directory comes before PATH --------------------------------
make_vt "$own" own
run
wait_for "Enter Command:" 15
tm send-keys -t zz Q
wait_for "EXIT=" 10
check "VT from the program's directory preferred" grep -qx "own $own/VT " "$work/vt-ran"
rm -f "$own/VT" "$pathdir/VT"

# --- no VT anywhere --------------------------------------------------------------------
run
wait_for "Enter Command:" 15
tm send-keys -t zz q
check "no VT: one-line message" wait_for "VT: not found (looked in $own and on PATH)." 10
check "no VT: status 127, terminal sane" after_exit 127
check "no VT: the program's screen is gone" not_shown "VORTANE"

# --- Ctrl-C ends the program at once -----------------------------------------------------
run
wait_for "Enter Command:" 15
tm send-keys -t zz C-c
# The shell drops the rest of a command line whose program died of Ctrl-C, so the
# check of the terminal is typed anew at the prompt.
wait_for 'READY$' 5
tm send-keys -t zz "sh \"$work/after.sh\" \$?" Enter
check "Ctrl-C: ends at once, terminal sane" after_exit 130
tm send-keys -t zz 'echo typed-back' Enter
check "Ctrl-C: the shell echoes typing again" wait_for "typed-back" 5

# --- SIGTERM and SIGHUP ----------------------------------------------------------------
for sig in TERM HUP; do
  run
  wait_for "Enter Command:" 15
  prog=$(pgrep -P "$(tm display -p -t zz '#{pane_pid}')" -x zedoraze | head -1)
  if [[ -n $prog ]]; then
    kill -"$sig" "$prog"
    check "SIG$sig: terminal sane" after_exit $((128 + $(kill -l "$sig")))
  else
    fail "SIG$sig: program not found under the pane's shell"
  fi
done

# --- a terminal that cannot place its cursor ----------------------------------------------
tm send-keys -t zz "clear; TERM=dumb \"$exe\"; sh \"$work/after.sh\" \$?" Enter
check "dumb terminal refused, status 2" after_exit 2
check "dumb terminal: says why" wait_for "this terminal cannot be used" 2

# --- without a terminal -------------------------------------------------------------------
(cd "$data" && "$exe" </dev/null >/dev/null 2>"$work/err")
rc=$?
check "no terminal: status 2" test "$rc" = 2
check "no terminal: one line on stderr" test "$(wc -l <"$work/err")" = 1
check "no terminal: says why" grep -q "must be a terminal" "$work/err"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
