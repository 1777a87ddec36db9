#!/usr/bin/env bash
# Fuzzes one file reader: scripts/fuzz.sh <reader> [seconds] [more libFuzzer options].
# Builds the clang fuzz targets in build-fuzz, fuzzes a working copy of fuzz/corpus/<reader>
# (for the map reader also the data set's maps) in a temporary folder that is removed at the end,
# keeps crashes and failed checks in build-fuzz/artifacts/<reader>/ and the inputs that found
# something new in build-fuzz/found/<reader>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
reader=${1:?which reader: $(cd "$top/fuzz/corpus" && echo *)}
seconds=${2:-600}
shift $(($# < 2 ? $# : 2))
build="$top/build-fuzz"
target="$build/${reader}_fuzz"
if [ ! -d "$top/fuzz/corpus/$reader" ]; then
    echo "no reader $reader; readers: $(cd "$top/fuzz/corpus" && echo *)" >&2
    exit 1
fi
cmake -S "$top" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${reader}_fuzz" >/dev/null

# In memory when it can: every input is written, read and saved (and saves sync to the disk).
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
# The targets' game folders go inside it, so a crash leaves nothing behind either.
export TMPDIR="$work"
mkdir "$work/corpus"
cp "$top/fuzz/corpus/$reader/"* "$work/corpus/"
if [ "$reader" = map_file ]; then
    # Both campaigns have a 0.map: seeds are named by their contents, as libFuzzer names its own.
    for map in "$top"/build/game/missions/*/*.map; do
        [ -f "$map" ] && cp "$map" "$work/corpus/$(sha1sum <"$map" | cut -c1-40)"
    done
fi
artifacts="$build/artifacts/$reader"
found="$build/found/$reader"
mkdir -p "$artifacts" "$found"

# The target works in a game folder of its own, so every path it is given is absolute.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
"$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$@" "$work/corpus" || status=$?
"$target" -merge=1 "$found" "$work/corpus" >/dev/null 2>&1 || true
echo "crashes and failed checks: $artifacts; new inputs: $found"
exit $status
