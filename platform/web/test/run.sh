#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium. Exits 77 (skipped) when
# emscripten, Chromium or the test's one npm package cannot be had on this machine.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../../.."

if ! command -v chromium >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: chromium"
  { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq chromium >/dev/null; } ||
    { echo "web test skipped: chromium cannot be installed"; exit 77; }
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
  command -v npm >/dev/null 2>&1 || { echo "web test skipped: no npm"; exit 77; }
  (cd "$here" && npm install --no-audit --no-fund --silent) || { echo "web test skipped: playwright-core cannot be installed"; exit 77; }
fi
platform/web/build.sh
rc=$?
if [ $rc -eq 77 ]; then echo "web test skipped: the emscripten toolchain cannot be installed"; exit 77; fi
[ $rc -eq 0 ] || exit $rc
exec node "$here/web_test.mjs" "${SW_WEB_BUILD:-build/web}/site" "${SW_WEB_BUILD:-build/web}/screenshot.png"
