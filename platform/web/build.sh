#!/usr/bin/env bash
# Builds the browser version into build/web/site (index.html, soulward.js, .wasm, .data).
# Exits 77 when the emscripten toolchain cannot be had on this machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${SW_WEB_BUILD:-build/web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

missing=()
for p in emscripten node-acorn cmake ninja-build nlohmann-json3-dev fonts-dejavu-core fonttools terser; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null; }; then
    echo "web build skipped: cannot install ${missing[*]}" >&2
    exit 77
  fi
fi

# A changed initial cache means other flags for everything: configure afresh.
if [ -f "$BUILD/CMakeCache.txt" ] && [ platform/web/cache.cmake -nt "$BUILD/CMakeCache.txt" ]; then
  rm -f "$BUILD/CMakeCache.txt"
fi
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$BUILD" -G Ninja -C platform/web/cache.cmake >/dev/null
fi
# SW_JOBS sets the number of compile jobs (all processors by default).
cmake --build "$BUILD" --target soulward_web -j "${SW_JOBS:-$(nproc 2>/dev/null || echo 2)}"

site="$BUILD/site"
# The glue script is plain JavaScript; terser squeezes it further when it is there.
if command -v terser >/dev/null 2>&1 && [ "$site/soulward.js" -nt "$site/.terser-stamp" ]; then
  terser "$site/soulward.js" -c -m -o "$site/soulward.min.js" && mv "$site/soulward.min.js" "$site/soulward.js"
  touch "$site/.terser-stamp"
fi

total=0
for f in soulward.wasm soulward.js soulward.data; do
  n=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + n))
  printf '%-16s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$site/$f")" "$n"
done
printf 'download         %9d bytes gzipped\n' "$total"
