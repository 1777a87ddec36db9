#!/usr/bin/env bash
# Installs what the game and its tests need from Debian's packages, without prompting.
set -euo pipefail

packages=(build-essential cmake pkg-config liballegro4-dev libvorbis-dev
          googletest libgtest-dev libbenchmark-dev xvfb xdotool espeak-ng)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
