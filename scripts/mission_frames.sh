#!/usr/bin/env bash
# Writes the stored whole frames of the first mission (tests/ui/frames/) afresh from the game as
# it now draws: the real program's screenshots of the resumed mission under Xvfb and the frames
# composed in the test process. Run it only when a change is meant to alter the picture (a
# layer, a sprite of the data set, an option's default), then look at every changed image before
# committing it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
build="$top/build-test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_ui derelict data_set
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp}
cd "$build"
DERELICT_WRITE_FRAMES=1 ./test_ui --gtest_filter='MissionFrames.*:ResumedMissionFrames.*'
git -C "$top" status --short -- tests/ui/frames
