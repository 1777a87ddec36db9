#!/usr/bin/env bash
# Fails when a file of a module folder includes a header of a layer above its own. The layers,
# ground up: core <- tactics <- render <- ui <- editor. tests/, tools/, bench/ and fuzz/ may
# include anything.
set -euo pipefail
# The tree to check: the repository, or the folder given as the first argument.
top=$(cd "${1:-$(dirname "$0")/..}" && pwd)
layers=(core tactics render ui editor)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [[ ${layers[$i]} == "$1" ]] && echo "$i" && return
    done
    echo -1
}
found=0
for layer in "${layers[@]}"; do
    [[ -d $top/$layer ]] || continue
    own=$(rank "$layer")
    while IFS= read -r line; do
        file=${line%%:*}
        rest=${line#*:}
        rest=${rest#*:}
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$rest")
        if [[ $(rank "${header%%/*}") -gt $own ]]; then
            echo "${file#"$top"/}: includes $header, a layer above $layer" >&2
            found=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$top/$layer" \
        --include='*.h' --include='*.cpp' || true)
done
if [[ $found == 1 ]]; then
    echo "Includes run up the layers (core <- tactics <- render <- ui <- editor)." >&2
    exit 1
fi
