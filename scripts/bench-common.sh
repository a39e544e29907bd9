# Shared helpers of the benchmark scripts (sourced, not run).
# Needs ffmpeg, gifsicle (corpus), GNU time; installs what is missing.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_setup() {
  local missing=()
  command -v gifsicle >/dev/null || missing+=(gifsicle)
  command -v ffmpeg >/dev/null || missing+=(ffmpeg)
  [ -x /usr/bin/time ] || missing+=(time)
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  "$bench_root/scripts/install-deps"
  cmake -S "$bench_root" -B "$bench_root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$bench_root/build" --target loopconv_cli loopcast >/dev/null
  BENCH_CORPUS=${BENCH_CORPUS:-$bench_root/../bench-corpus}
  if [ ! -f "$BENCH_CORPUS/long.gif" ]; then
    "$bench_root/../shared/bench/make-corpus.sh" "$BENCH_CORPUS" >&2
  fi
  # Outputs on a tmpfs so disk write-back stays out of the timings.
  BENCH_OUT=$(mktemp -d /dev/shm/loopcast-bench.XXXXXX)
  # The desktop program run unattended as a user would start it: no display (it picks Qt's
  # offscreen platform itself) and a scratch home, so nothing of the user's is read or written.
  mkdir -p "$BENCH_OUT/home"
  loopcast=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$BENCH_OUT/home"
    XDG_DATA_HOME="$BENCH_OUT/home/.local/share" XDG_CONFIG_HOME="$BENCH_OUT/home/.config"
    "$bench_root/build/bin/loopcast")
  trap 'rm -rf "$BENCH_OUT"' EXIT
}

# Runs a command under GNU time; prints "seconds kilobytes cpu-seconds" (wall clock, peak
# memory, user + system time: on a shared machine the CPU time is the steadier figure).
bench_measure() {
  /usr/bin/time -f '%e %M %U %S' -o "$BENCH_OUT/time.txt" "$@" >/dev/null 2>"$BENCH_OUT/stderr.txt" || {
    echo "bench: failed: $*" >&2; cat "$BENCH_OUT/stderr.txt" >&2; return 1; }
  awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$BENCH_OUT/time.txt"
}

# Median of the numbers on standard input.
bench_median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bench_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
