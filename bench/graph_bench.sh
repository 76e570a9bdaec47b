#!/usr/bin/env bash
# From the Enter key to the finished graph in a real (tmux) terminal. Not a test: it
# reports. Each run sends Enter at the menu and waits until the pane shows the figures
# printed after the last hour ("M i l e s ="), then Esc back to the menu.
# Usage: bench/graph_bench.sh [zedoraze binary] [runs]
# Use an optimised build (make bench, or build/release) for figures. The time includes
# tmux's own capture delay (a few ms), so it is an upper bound.
set -u

bin=$(readlink -f "${1:-build/release/src/zedoraze}")
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
sock="zz-graph-bench-$$"
work=$(mktemp -d)
tm() { tmux -L "$sock" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

[[ -x $bin ]] || { echo "no binary at $bin" >&2; exit 1; }
cp "$here/../sample/TEMP.DAT" "$here/../sample/COM.DAT" "$work/"
if infocmp tmux-256color >/dev/null 2>&1; then term=tmux-256color; else term=xterm-256color; fi
tm new-session -d -s b -x 80 -y 25 -c "$work" env TERM="$term" LANG=C.UTF-8 "$bin"
shows() { tm capture-pane -p -t b | grep -qF -- "$1"; }
now_us() { echo $(($(date +%s%N) / 1000)); }
until shows "Enter Command:"; do sleep 0.01; done

times=()
for ((i = 0; i < runs; i++)); do
  start=$(now_us)
  tm send-keys -t b Enter
  until shows "M i l e s ="; do :; done
  times+=($((($(now_us) - start) / 100)))
  tm send-keys -t b Escape
  until shows "Enter Command:"; do sleep 0.005; done
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
fmt() { printf '%d.%d' $(($1 / 10)) $(($1 % 10)); }
echo "Enter to finished graph: best $(fmt "${sorted[0]}") ms," \
  "median $(fmt "${sorted[$((runs / 2))]}") ms over $runs runs"
