#!/usr/bin/env bash
# Soak: many short headless runs of every scene under the sanitizer build, with and without the
# scene's input scripts, each with its own seed, length and frame time, several at once. Prints the
# runs, the crashes, the sanitizer reports and the peak memory of each run; fails when any run did.
#   platform/headless/soak.sh EXE [--runs N] [--jobs J] [--seed BASE]
set -euo pipefail
cd "$(dirname "$0")/../.."

exe=$1
shift
runs=100 jobs=4 base=1
usage() {
  echo "usage: ./soulward soak [--runs N] [--jobs J] [--seed BASE]" >&2
  exit 2
}
whole() { [[ $1 =~ ^[0-9]{1,9}$ ]]; }
while (($#)); do
  case "$1" in
    --runs | --jobs | --seed)
      (($# >= 2)) && whole "$2" || {
        echo "soak: $1 needs a whole number" >&2
        usage
      }
      case "$1" in --runs) runs=$2 ;; --jobs) jobs=$2 ;; --seed) base=$2 ;; esac
      shift 2
      ;;
    *)
      echo "soak: unknown option $(printf %q "$1")" >&2
      usage
      ;;
  esac
done
((runs >= 1 && jobs >= 1)) || {
  echo "soak: --runs and --jobs must be at least 1" >&2
  exit 2
}

dir=build/soak
rm -rf "$dir"
mkdir -p "$dir/runs"
# A copy of its own, so that a build during the soak cannot pull the program from under the runs.
cp "$exe" "$dir/soulward_headless"
exe=$PWD/$dir/soulward_headless

# The plan: one line per run, "scene|script|seed|seconds|dt".
scenes=()
for f in content/scenes/*.json; do scenes+=("$(basename "$f" .json)"); done
dts=(0.0166666667 0.0333333333 0.01)
: >"$dir/plan"
for ((i = 0; i < runs; i++)); do
  scene=${scenes[i % ${#scenes[@]}]}
  choices=("")
  for s in content/input/"$scene"-*.txt; do [ -f "$s" ] && choices+=("$s"); done
  script=${choices[(i / ${#scenes[@]}) % ${#choices[@]}]}
  echo "$scene|$script|$((base + i))|$((20 + (i * 37) % 100))|${dts[i % ${#dts[@]}]}" >>"$dir/plan"
done

run_one() {
  local i=$1 exe=$2 dir=$3
  local line scene script seed seconds dt
  line=$(sed -n "$((i + 1))p" "$dir/plan")
  IFS='|' read -r scene script seed seconds dt <<<"$line"
  local args=(sim "$scene" --seconds "$seconds" --dt "$dt" --seed "$seed" --quiet)
  [ -n "$script" ] && args+=(--input "$script")
  echo "${args[*]}" >"$dir/runs/$i.cmd"
  local rc=0
  # A run gets ten times what the slowest should need before it counts as hung.
  /usr/bin/time -f '%M %e' -o "$dir/runs/$i.time" \
    env ASAN_OPTIONS=detect_leaks=1:print_summary=1 UBSAN_OPTIONS=print_stacktrace=1 \
    timeout -k 5 120 "$exe" "${args[@]}" >"$dir/runs/$i.out" 2>"$dir/runs/$i.err" || rc=$?
  echo "$rc" >"$dir/runs/$i.rc"
}
export -f run_one

echo "soak: $runs runs of ${scenes[*]}, $jobs at once, seeds $base to $((base + runs - 1)), logs in $dir"
start=$SECONDS
seq 0 $((runs - 1)) | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$exe" "$dir"
wall=$((SECONDS - start))

passed=0 crashes=0 sanitizer=0 hung=0 failed=0 scripted=0 gametime=0
: >"$dir/memory"
bad=()
for ((i = 0; i < runs; i++)); do
  r=$dir/runs/$i
  rc=$(cat "$r.rc")
  IFS='|' read -r _ script _ seconds _ <<<"$(sed -n "$((i + 1))p" "$dir/plan")"
  [ -n "$script" ] && scripted=$((scripted + 1))
  gametime=$((gametime + seconds))
  # /usr/bin/time writes a note before its figures when the command was killed.
  kb=$(tail -n 1 "$r.time" | cut -d' ' -f1)
  echo "$kb $i" >>"$dir/memory"
  what=""
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$r.err"; then
    sanitizer=$((sanitizer + 1)) what="sanitizer report"
  fi
  if ((rc == 124 || rc == 137)); then
    hung=$((hung + 1)) what=${what:-"hung (killed after 120 s)"}
  elif ((rc > 128)) || [ -n "$what" ]; then
    crashes=$((crashes + 1)) what=${what:-"killed by signal $((rc - 128))"}
  elif ((rc != 0)); then
    failed=$((failed + 1)) what="exit code $rc"
  elif ! tail -n 1 "$r.out" | grep -q '"frames":'; then
    failed=$((failed + 1)) what="no report"
  else
    passed=$((passed + 1))
  fi
  [ -n "$what" ] && bad+=("run $i: $what: soulward_headless $(cat "$r.cmd") (see $r.err)")
done

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
sort -n "$dir/memory" -o "$dir/memory"
median=$(awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }' "$dir/memory")
p95=$(awk '{ a[NR] = $1 } END { i = int(NR * 0.95 + 0.999); if (i < 1) i = 1; print a[i] }' "$dir/memory")
read -r top topRun <<<"$(tail -n 1 "$dir/memory")"

echo "runs: $runs ($scripted scripted, $((runs - scripted)) without a script), $gametime s of game time in $wall s"
echo "passed: $passed"
echo "crashes: $crashes"
echo "sanitizer reports: $sanitizer"
echo "hung: $hung"
echo "other failures: $failed"
echo "max RSS per run (sanitizer build): median $(mib "$median"), 95th percentile $(mib "$p95"), largest $(mib "$top")"
echo "peak memory overall: $(mib "$top") (run $topRun: soulward_headless $(cat "$dir/runs/$topRun.cmd"))"
if ((${#bad[@]})); then
  printf '  %s\n' "${bad[@]:0:20}"
  ((${#bad[@]} > 20)) && echo "  ... and $((${#bad[@]} - 20)) more"
  exit 1
fi
