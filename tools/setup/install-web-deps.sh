#!/usr/bin/env bash
# What the browser build needs beyond Debian's binary packages, fetched once into a cache
# folder (VELMORA_CACHE_DIR, else $XDG_CACHE_HOME/velmora, else ~/.cache/velmora) and
# reused by every later build:
#  - Bullet's source, the same Debian release the desktop game links, from Debian's source
#    package (adds a deb-src entry beside the deb entry when there is none);
#  - playwright-core from npm, which the browser test drives Chromium with.
# Safe to run again: it does only what is missing.
set -euo pipefail

cache="${VELMORA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora}"
playwright_version=1.65.1
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

# Bullet: <cache>/bullet/<debian version>/src holds the unpacked source.
bullet_version="$(dpkg-query -W -f='${Version}' libbullet-dev)"
bullet_dir="$cache/bullet/$bullet_version"
if [ ! -f "$bullet_dir/src/src/btBulletDynamicsCommon.h" ]; then
  if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${as_root[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        "${as_root[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
  fi
  "${as_root[@]}" apt-get update -qq
  rm -rf "$bullet_dir.part"
  mkdir -p "$bullet_dir.part"
  (cd "$bullet_dir.part" && apt-get source -qq "bullet=$bullet_version" >/dev/null)
  unpacked="$(find "$bullet_dir.part" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*' | head -n1)"
  [ -f "$unpacked/src/btBulletDynamicsCommon.h" ] || { echo "apt-get source bullet gave no Bullet source in $bullet_dir.part" >&2; exit 1; }
  mkdir -p "$bullet_dir"
  rm -rf "$bullet_dir/src"
  mv "$unpacked" "$bullet_dir/src"
  rm -rf "$bullet_dir.part"
  echo "Bullet $bullet_version source in $bullet_dir/src"
fi

# playwright-core, pinned, in <cache>/web-test/node_modules.
web_test="$cache/web-test"
installed="$(node -p "require('$web_test/node_modules/playwright-core/package.json').version" 2>/dev/null || true)"
if [ "$installed" != "$playwright_version" ]; then
  mkdir -p "$web_test"
  npm install --prefix "$web_test" --no-audit --no-fund --no-save --silent "playwright-core@$playwright_version"
  echo "playwright-core $playwright_version in $web_test/node_modules"
fi
