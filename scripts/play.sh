#!/usr/bin/env bash
# Sets everything up, builds the game and its default data set, and starts the game in its folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"
mkdir -p "$top/build/game"
cd "$top/build/game"
exec "$top/build/derelict" "$@"
