#!/usr/bin/env bash
# Installs the Debian packages Velmora builds against. Safe to run again: it only
# installs what is missing, and asks for sudo only when not already root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libglm-dev libbullet-dev libstb-dev
  libsdl2-dev fonts-dejavu-core fonts-font-awesome
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libimgui-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  clang libclang-rt-14-dev llvm
  # The browser game: its compiler, the fonts cut down for its page, the browser its test
  # drives, and what fetches Bullet's source (install-web-deps.sh).
  emscripten fonttools chromium dpkg-dev
)
# npm comes with nodejs from some sources; Debian's own is a package of its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash "$(dirname "$0")/install-web-deps.sh"
