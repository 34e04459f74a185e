#!/usr/bin/env bash
# The fuzzers' figures: per target, its executions per second in a run of
# scripts/fuzz (every target for SECONDS at once, default 600, merging what
# they find into tests/corpus), and the line coverage of the files it tests
# over its corpus after that run (llvm-cov, from a build of the fuzzers with
# clang's source coverage in build/fuzz-coverage). Not a test: it prints a
# table for the README.
#   bench/fuzz/figures.sh [SECONDS]     (0: only the coverage of the corpora)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}

# The files each target tests (what its harness calls, not what sets it up;
# song_check_fuzz's file also holds the composer's writer, which it does not
# call).
declare -A tested=(
  [ansi_fuzz]="src/content/ansi.cpp"
  [explode_fuzz]="src/embedded/explode.cpp"
  [issue_files_fuzz]="src/content/issue_files.cpp src/content/group_totals.cpp
                      src/content/number_texts.cpp src/content/statistics.cpp
                      src/menu/release_lists.cpp"
  [issuec_fuzz]="tools/issuec/issue_source.cpp"
  [keys_fuzz]="src/host/keys.cpp src/host/cp437.cpp"
  [module_fuzz]="src/music/module.cpp src/music/sequencer.cpp src/music/render.cpp"
  [options_fuzz]="src/host/options.cpp src/host/quoted.cpp"
  [output_stage_fuzz]="src/host/output_stage.cpp"
  [script_fuzz]="src/host/script.cpp src/host/keys.cpp"
  [song_check_fuzz]="tools/composer/module.cpp"
  [vga_text_fuzz]="src/vga/font.cpp src/vga/shaded_line.cpp src/vga/button.cpp"
)
targets=$(printf '%s\n' "${!tested[@]}" | sort)

declare -A rate runs
if [ "$seconds" != 0 ]; then
  scripts/fuzz "$seconds" | tee build/asan/fuzz/figures-run.txt
  while read -r t n r _; do runs[$t]=$n; rate[$t]=$r; done < <(tail -n +2 build/asan/fuzz/figures-run.txt)
fi

cov=build/fuzz-coverage
flags="-O1 -fprofile-instr-generate -fcoverage-mapping"
cmake -S . -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_DEBUG="$flags" -DCMAKE_CXX_FLAGS_DEBUG="$flags" \
  -DVOK_TEST_FLAGS=-O1 -DVOK_FUZZ=ON -DVOK_BENCH=OFF -DVOK_WERROR=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$cov" --target $targets >/dev/null

printf '| target | executions | exec/s | corpus | lines of the files it tests | line coverage |\n'
printf '|---|---|---|---|---|---|\n'
for t in $targets; do
  binary=$(find "$cov/tests" -name "$t" -type f -perm -u+x | head -1)
  profile=$cov/profiles/$t
  rm -rf "$profile"
  mkdir -p "$profile"
  # Every input of the corpus once, nothing new.
  (cd "$profile" && LLVM_PROFILE_FILE="$PWD/run.profraw" "$OLDPWD/$binary" -runs=0 \
     "$OLDPWD/tests/corpus/$t" >log.txt 2>&1)
  llvm-profdata merge -o "$profile/run.profdata" "$profile/run.profraw"
  # shellcheck disable=SC2086
  summary=$(llvm-cov export -summary-only -instr-profile="$profile/run.profdata" "$binary" \
              ${tested[$t]})
  read -r count covered percent < <(python3 -c '
import json, sys
lines = json.load(sys.stdin)["data"][0]["totals"]["lines"]
print(lines["count"], lines["covered"], "%.1f" % lines["percent"])' <<<"$summary")
  inputs=$(ls "tests/corpus/$t" | wc -l)
  printf '| `%s` | %s | %s | %s inputs | %s | %s %% (%s) |\n' "$t" "${runs[$t]:--}" \
    "${rate[$t]:--}" "$inputs" "$count" "$percent" "$covered"
done
