#!/usr/bin/env bash
# Fuzzes one target with libFuzzer, from a corpus seeded with the shipped content, on a few cores.
# Crashes land in build/fuzz/crashes/TARGET; keep each as a regression case in
# fuzz/regressions/TARGET (small: libFuzzer's -minimize_crash=1 shrinks one).
#   fuzz/fuzz.sh TARGET [--seconds S] [--jobs J] [--runs N]
# With --runs it stops after N inputs (counted over all processes) or S seconds, whichever comes
# first.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
for f in fuzz/*Fuzz.cpp; do
  t=$(basename "$f" Fuzz.cpp)
  targets+=("${t,,}")
done
usage() {
  echo "usage: ./soulward fuzz TARGET [--seconds S] [--jobs J] [--runs N]   (targets: ${targets[*]})" >&2
  exit 2
}
(($#)) || usage
target=$1
shift
[[ " ${targets[*]} " == *" $target "* ]] || {
  echo "fuzz: unknown target $(printf %q "$target")" >&2
  usage
}
seconds=60 jobs=4 runs=-1
while (($#)); do
  case "$1" in
    --seconds | --jobs | --runs)
      (($# >= 2)) && [[ $2 =~ ^[0-9]{1,10}$ ]] && (($2 >= 1)) || {
        echo "fuzz: $1 needs a whole number from 1" >&2
        usage
      }
      case "$1" in
        --seconds) seconds=$2 ;;
        --jobs) jobs=$2 ;;
        *) runs=$2 ;;
      esac
      shift 2
      ;;
    *)
      echo "fuzz: unknown option $(printf %q "$1")" >&2
      usage
      ;;
  esac
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${SW_JOBS:-6}" --target "fuzz_$target" "replay_$target"

work=$PWD/build/fuzz/work/$target
corpus=$PWD/build/fuzz/corpus/$target
crashes=$PWD/build/fuzz/crashes/$target
mkdir -p "$work" "$corpus" "$crashes"
build/fuzz/replay_"$target" --write-seeds "$corpus"
dict=()
case "$target" in
  script) dict=(-dict="$PWD/fuzz/script.dict") ;;
  *) dict=(-dict="$PWD/fuzz/json.dict") ;;
esac
before=$(find "$crashes" -type f | wc -l)
touch "$work/start"
log=$work/fuzz.log
echo "fuzzing $target for $seconds s$( ((runs > 0)) && echo " or $runs inputs") on $jobs processes; log in $log"
# Fork mode keeps going past a crash, so one run finds as many as it can.
(cd "$work" && "$OLDPWD/build/fuzz/fuzz_$target" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
  -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1) || true

last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)
inputs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
faults=$(sed -nE 's/.*oom\/timeout\/crash: ([0-9\/]+).*/\1/p' <<<"$last")
after=$(find "$crashes" -type f | wc -l)
echo "inputs run: ${inputs:-0}"
echo "ooms/timeouts/crashes seen: ${faults:-0/0/0}"
echo "new inputs kept in $crashes: $((after - before))"
find "$crashes" -type f -newer "$work/start" -printf '  %p\n' | head -n 20
[ -n "$last" ] || {
  echo "fuzz: the fuzzer reported no progress; see $log" >&2
  exit 1
}
