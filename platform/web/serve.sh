#!/usr/bin/env bash
# Serves the browser build on this machine only: ./platform/web/serve.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/../.."
site=${SW_WEB_BUILD:-build/web}/site
port=${1:-8080}
[ -f "$site/index.html" ] || { echo "no web build in $site: run platform/web/build.sh first" >&2; exit 1; }
echo "Soulward at http://localhost:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
