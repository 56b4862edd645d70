#!/usr/bin/env bash
# Runs the fuzz targets, one after the other, each for a given time.
#
#   fuzz/run.sh [--build DIR] [--seconds N] [--nice N] [target...]
#
# Targets: decoder, pipeline (default: both). DIR is the fuzz build
# (default build-fuzz, configured with -DQUARN_FUZZ=ON; see fuzz/README.md).
# Each target starts from its seed corpus in fuzz/corpus/<target> plus what
# earlier runs found (kept in DIR/fuzz-corpus/<target>; the seeds in the tree
# are never written), reads the dictionary fuzz/ast.dict, and gives up on an
# input after 10 seconds (a hang). A crash, hang, leak or sanitizer report
# leaves the input in DIR/fuzz-artifacts/<target>/ and makes the script exit
# non-zero; the run's log is DIR/fuzz-logs/<target>.log, and its last lines
# (executions, coverage) are printed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../build-fuzz"
seconds=60
nice_level=19
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --nice) nice_level="$2"; shift 2 ;;
    -h | --help) sed -n '2,15p' "$0"; exit 0 ;;
    -*) echo "run.sh: unknown flag $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(decoder pipeline)

status=0
for t in "${targets[@]}"; do
  bin="$build/fuzz/${t}_fuzz"
  if [ ! -x "$bin" ]; then
    echo "run.sh: $bin not found: build it with" \
      "cmake -S . -B build-fuzz -G Ninja -DQUARN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++" \
      "&& cmake --build build-fuzz --target ${t}_fuzz" >&2
    exit 2
  fi
  work="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t"
  log="$build/fuzz-logs/$t.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  echo "== $t: ${seconds}s"
  # UBSan reports stop the run like ASan's; leaks are checked at each input.
  if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      nice -n "$nice_level" "$bin" "$work" "$here/corpus/$t" \
      -dict="$here/ast.dict" -max_total_time="$seconds" -timeout=10 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1; then
    grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
  else
    status=1
    echo "== $t FAILED; the input is in $artifacts/ and the report in $log:"
    grep -E -A30 'ERROR|WARNING|runtime error|deadly signal|timeout|leak' "$log" | head -60
  fi
done
exit $status
