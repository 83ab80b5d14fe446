#!/usr/bin/env bash
# Runs the fuzzers of a fuzz build, one after the other, each for a given
# time:   fuzz/run_fuzzers.sh BUILD_DIR SECONDS [TARGET...]
# (every fuzzer of BUILD_DIR when no target is named). Each target's corpus grows in
# BUILD_DIR/corpus/<target> across runs; it starts from the kept inputs in
# tests/data/fuzz/<target>/ and from the recorded sessions. An input that
# crashes, hangs (10 s), runs out of memory or trips a sanitizer or a check of
# the target ends that fuzzer; it is saved under BUILD_DIR/artifacts/<target>/
# and the script fails after running the remaining targets.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$1
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for fuzzer in "$build"/*_fuzzer; do
    [ -x "$fuzzer" ] && targets+=("$(basename "$fuzzer" _fuzzer)")
  done
  if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no fuzzers in $build (build the target velmora_fuzzers of a -DVELMORA_FUZZ=ON build)" >&2
    exit 1
  fi
fi

# The whole-program target saves data files and a result file on every run,
# each flushed to disk: a scratch folder in memory keeps that fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

sessions=tests/data/sessions
separator=$'\034'

# Seeds from the recorded sessions: for the whole program the keyboard input
# and the data files joined by the file separator; for a file reader each data
# file a session starts with or saves; for the free-form reader the keyboard
# input and the data files behind an item byte (one integer, eight reals).
make_seeds() {
  local target=$1 seeds=$2 session name file
  rm -rf "$seeds"
  mkdir -p "$seeds"
  for session in "$sessions"/*/; do
    name=$(basename "$session")
    [ -f "$session/input/stdin" ] || continue
    case $target in
      whole_program)
        {
          cat "$session/input/stdin"
          for file in PROPERTY FSTRS.DAT LAMINATE; do
            printf '%s' "$separator"
            [ -f "$session/input/$file" ] && cat "$session/input/$file"
          done
        } >"$seeds/session-$name"
        ;;
      property_file_reader | strength_file_reader | laminate_file_reader)
        case $target in
          property_file_reader) file=PROPERTY ;;
          strength_file_reader) file=FSTRS.DAT ;;
          *) file=LAMINATE ;;
        esac
        [ -f "$session/input/$file" ] && cp "$session/input/$file" "$seeds/session-$name-read"
        [ -f "$session/expected/files/$file" ] && cp "$session/expected/files/$file" "$seeds/session-$name-saved"
        ;;
      case_file_reader | load_case_table_reader) ;;
      free_form_reader)
        { printf '\000'; cat "$session/input/stdin"; } >"$seeds/session-$name-keyboard"
        for file in PROPERTY FSTRS.DAT LAMINATE; do
          [ -f "$session/input/$file" ] && { printf '\377'; cat "$session/input/$file"; } >"$seeds/session-$name-$file"
        done
        ;;
    esac
  done
}

failed=()
for target in "${targets[@]}"; do
  fuzzer=$build/${target}_fuzzer
  if [ ! -x "$fuzzer" ]; then
    echo "fuzz: no fuzzer $fuzzer (build the target velmora_fuzzers of a -DVELMORA_FUZZ=ON build)" >&2
    failed+=("$target")
    continue
  fi
  corpus=$build/corpus/$target
  seeds=$build/seeds/$target
  artifacts=$build/artifacts/$target
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  make_seeds "$target" "$seeds"
  options=(-max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=2048
           -artifact_prefix="$artifacts/" -print_final_stats=1)
  [ "$target" != free_form_round_trip ] && options+=(-dict=fuzz/velmora.dict)

  echo "fuzz: $target for $seconds s (log $log)"
  # New inputs go to the first folder only; the kept inputs and seeds are read.
  if "$fuzzer" "${options[@]}" "$corpus" "tests/data/fuzz/$target" "$seeds" >"$log" 2>&1; then
    grep -E '^Done [0-9]+ runs' "$log" | sed "s/^/fuzz: $target: /"
  else
    echo "fuzz: $target FAILED; the end of its log:" >&2
    tail -n 40 "$log" >&2
    echo "fuzz: the input is in $artifacts/" >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings"
