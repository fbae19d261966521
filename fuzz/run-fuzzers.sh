#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the fuzz targets built in BUILD_DIR (by `make fuzz`) side by side, each for SECONDS, and then
# makes fuzz/corpus/<target> a minimal set again (-merge=1 on edge coverage): its seeds (seed-*) and
# regression inputs (regress-*) stay, and of everything else, committed or new, only the inputs
# that reach code those do not. Findings are written to BUILD_DIR/findings; the script fails when
# there are any.
#   usage: fuzz/run-fuzzers.sh BUILD_DIR SECONDS [target ...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(category_index recipe_index category_export recipe_export recipe_text mealmaster
                                     exchange_text mastercook_text mastercook_xml mastercook_zip jsonld)

# Every input is written to files; a memory file system keeps that from dominating the run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

max_len() {
  # The text file reader looks at up to 25603 bytes; the other formats' files are read whole, and a
  # few recipes of them fit in 64 KiB; the others' inputs are a few small files.
  case $1 in
    recipe_text | mealmaster | exchange_text) echo 32768 ;;
    mastercook_text | mastercook_xml | mastercook_zip | jsonld) echo 65536 ;;
    *) echo 16384 ;;
  esac
}

mkdir -p "$build/findings"
pids=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  # New inputs go to the first directory, the build's own; the committed corpus is only read.
  "$build/fuzz/${t}_fuzzer" "$work" "$root/fuzz/corpus/$t" \
    -dict="$root/fuzz/zestory.dict" -max_len="$(max_len "$t")" -timeout=10 \
    -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" >"$build/findings/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "${targets[$i]}: finding, see $build/findings/${targets[$i]}.log" >&2
    status=1
  fi
done

for t in "${targets[@]}"; do
  corpus="$root/fuzz/corpus/$t"
  fresh="$build/merge/$t"
  rm -rf "$fresh"
  mkdir -p "$fresh"
  find "$corpus" -maxdepth 1 -type f \( -name 'seed-*' -o -name 'regress-*' \) -exec cp {} "$fresh" \;
  if "$build/fuzz/${t}_fuzzer" -merge=1 -use_counters=0 -max_len="$(max_len "$t")" \
       "$fresh" "$corpus" "$build/corpus/$t" >"$build/findings/$t-merge.log" 2>&1; then
    find "$corpus" -maxdepth 1 -type f ! -name 'seed-*' ! -name 'regress-*' -delete
    find "$fresh" -maxdepth 1 -type f ! -name 'seed-*' ! -name 'regress-*' -exec cp {} "$corpus" \;
  else
    echo "$t: merge failed, corpus left as it was (see $build/findings/$t-merge.log)" >&2
    status=1
  fi
  grep -h -E '^stat::number_of_executed_units' "$build/findings/$t.log" | sed "s/^/$t: /" || true
  grep -h -E '#[0-9]+.*DONE' "$build/findings/$t.log" | tail -1 | sed "s/^/$t: /" || true
  echo "$t: corpus $(find "$corpus" -type f | wc -l) files"
done
shopt -s nullglob
found=("$build"/findings/*-crash-* "$build"/findings/*-leak-* "$build"/findings/*-timeout-* "$build"/findings/*-oom-*)
if [ ${#found[@]} -gt 0 ]; then
  printf 'finding: %s\n' "${found[@]}" >&2
  status=1
fi
exit $status
