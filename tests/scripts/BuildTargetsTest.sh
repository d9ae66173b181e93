#!/usr/bin/env bash
# scripts/run builds only what it starts, the program and the tool that lays out its sample installation;
# scripts/test builds everything. Copies of the real scripts run with cmake, ctest, the package installer, the
# program and samplebank replaced by stand-ins that record how they are called.
# Usage: BuildTargetsTest.sh SOURCE_ROOT
set -euo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/repo
calls=$work/calls
mkdir -p "$root/scripts" "$work/bin" "$root/build/tools/samplebank" "$root/build/src/app"
cp "$source_root/scripts/run" "$source_root/scripts/test" "$source_root/scripts/build" "$root/scripts/"
stand_in() {
    printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$2" "$calls" > "$1"
    chmod +x "$1"
}
stand_in "$root/scripts/install-deps" install-deps
stand_in "$work/bin/cmake" cmake
stand_in "$work/bin/ctest" ctest
stand_in "$root/build/tools/samplebank/samplebank" samplebank
stand_in "$root/build/src/app/quellon" quellon

fail() {
    echo "FAILED: $*" >&2
    echo "calls:" >&2
    cat "$calls" >&2
    exit 1
}

# The targets a `cmake --build` call names, sorted, on one line ("" for a build of everything).
built_targets() {
    grep '^cmake --build ' "$calls" | {
        read -r -a words
        for ((i = 0; i < ${#words[@]}; ++i)); do
            [[ "${words[i]}" == --target ]] && echo "${words[i + 1]}"
        done
    } | sort | tr '\n' ' ' | sed 's/ $//'
}

: > "$calls"
PATH="$work/bin:$PATH" DISPLAY=:0 "$root/scripts/run" > /dev/null
[[ $(grep -c '^cmake --build ' "$calls") == 1 ]] || fail "scripts/run builds once"
[[ $(built_targets) == "quellon samplebank" ]] || fail "scripts/run builds quellon and samplebank only: $(built_targets)"
grep -q "^samplebank --profile sample --keep-existing --out $root/build/src/app$" "$calls" \
    || fail "scripts/run lays the sample installation out"
[[ $(tail -n 1 "$calls") == quellon* ]] || fail "scripts/run starts quellon last"

: > "$calls"
PATH="$work/bin:$PATH" "$root/scripts/test" > /dev/null
[[ $(grep -c '^cmake --build ' "$calls") == 1 ]] || fail "scripts/test builds once"
[[ -z $(built_targets) ]] || fail "scripts/test builds everything, not $(built_targets)"
grep -q -- '-DQUELLON_BUILD_BENCH=ON' "$calls" || fail "scripts/test configures the benchmarks"
grep -q '^ctest ' "$calls" || fail "scripts/test runs the tests"
echo "scripts/run builds: quellon samplebank; scripts/test builds everything"
