#!/usr/bin/env bash
# Start-up and idle cost of zedoraze in a real (tmux) terminal. Not a test: it reports.
#   start-up: from the moment the command is sent to the pane until the pane shows the
#             whole first screen ("Enter Command:"), best and median of several runs;
#   idle:     CPU used (user + system, from /proc/<pid>/stat) over a few seconds while
#             the program waits at the command prompt, as a share of one core.
# Usage: bench/startup_bench.sh [zedoraze binary] [runs] [idle seconds]
# Use an optimised build for figures: the sanitizer build is several times slower.
set -u

bin=$(readlink -f "${1:-build/src/zedoraze}")
runs=${2:-5}
idle_s=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
sock="zz-bench-$$"
work=$(mktemp -d)
tm() { tmux -L "$sock" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

[[ -x $bin ]] || { echo "no binary at $bin" >&2; exit 1; }
cp "$here/../sample/TEMP.DAT" "$here/../sample/COM.DAT" "$work/"
if infocmp tmux-256color >/dev/null 2>&1; then term=tmux-256color; else term=xterm-256color; fi
tm new-session -d -s b -x 80 -y 25 -c "$work" \
  env -i HOME="$work" HISTFILE=/dev/null TERM="$term" LANG=C.UTF-8 PATH=/usr/bin:/bin PS1='READY$ ' \
  bash --norc --noprofile
until tm capture-pane -p -t b | grep -qF 'READY$'; do sleep 0.01; done

shows() { tm capture-pane -p -t b | grep -qF -- "$1"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
times=()
for ((i = 0; i < runs; i++)); do
  tm send-keys -t b "clear" Enter
  until ! shows "Enter Command:"; do sleep 0.005; done
  start=$(now_ms)
  tm send-keys -t b "\"$bin\"" Enter
  until shows "Enter Command:"; do sleep 0.002; done
  times+=($(($(now_ms) - start)))
  if ((i < runs - 1)); then
    tm send-keys -t b C-c
    until shows 'READY$'; do sleep 0.01; done
  fi
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to first full screen: best ${sorted[0]} ms, median ${sorted[$((runs / 2))]} ms" \
  "over $runs runs (${times[*]} ms)"

pid=$(pgrep -P "$(tm display -p -t b '#{pane_pid}')" | head -1)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
t0=$(now_ms)
sleep "$idle_s"
after=$(ticks)
t1=$(now_ms)
awk -v d=$((after - before)) -v hz="$hz" -v ms=$((t1 - t0)) 'BEGIN {
  cpu = d / hz; printf "idle at the prompt: %.2f s of CPU in %.1f s = %.2f%% of one core\n",
  cpu, ms / 1000, 100 * cpu / (ms / 1000) }'
tm send-keys -t b C-c
