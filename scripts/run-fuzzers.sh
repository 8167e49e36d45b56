#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, one after the
# other, each starting from its seed folders: its committed corpus
# (fuzz/<Name>/corpus) and the test fixtures fuzz/CMakeLists.txt names.
# Inputs that reach new code are kept in the build folder, never added to
# the seed folders; an input that breaks a reader is saved in
# <build>/fuzz-findings/<Name>/ and ends the run with a failure: make it a test.
#
#   scripts/run-fuzzers.sh BUILD_FOLDER SECONDS_PER_TARGET
set -euo pipefail

build=$(realpath "$1")
seconds=$2
cd "$(dirname "$0")/.."
source=$(pwd)

# The fuzzers are instrumented as `make sanitize` builds are: the same leak
# suppressions for Qt's own memory, and undefined behaviour is a finding.
export LSAN_OPTIONS="suppressions=$source/scripts/lsan-qt.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
for list in "$build"/fuzz/fuzz_*.seeds; do
  name=$(basename "$list" .seeds)
  name=${name#fuzz_}
  mapfile -t seeds < "$list"
  work="$build/fuzz-work/$name"
  findings="$build/fuzz-findings/$name"
  mkdir -p "$work" "$findings"
  echo "== fuzz_$name: $seconds s from $(find "${seeds[@]}" -type f | wc -l) seed inputs"
  started=$(date +%s)
  # libFuzzer writes the inputs it finds into the first folder only.
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "${seeds[@]}"; then
    failed+=("$name")
  fi
  echo "== fuzz_$name ran $(( $(date +%s) - started )) s"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings of ${failed[*]} are in $build/fuzz-findings/" >&2
  exit 1
fi
