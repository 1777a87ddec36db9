#!/usr/bin/env bash
# Writes the stored trace of the scripted deck mission (tests/tactics/golden/) afresh from the
# game as it now plays. Run it only when a change is meant to alter how that mission plays or
# what its log says (a rule, a roll of the dice, a log text, the scripted player), then read the
# stored file's diff before committing it: every changed line should be one the change explains.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
build="$top/build-test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_tactics data_set
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp}
cd "$build"
DERELICT_WRITE_GOLDEN=1 ./test_tactics --gtest_filter=ScriptedMission.PlaysAsTheStoredTrace
git -C "$top" diff --stat -- tests/tactics/golden
