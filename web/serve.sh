#!/usr/bin/env bash
# Builds the browser page and serves it on this machine:
#   ./web/serve.sh [PORT]     then open http://localhost:PORT/ (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
for tool in em++ python3; do
  command -v "$tool" >/dev/null || { echo "serve.sh: $tool is missing: apt-get install -y emscripten node-acorn brotli python3"; exit 1; }
done
cmake --preset web >/dev/null
cmake --build --preset web
echo "The page is in build/web/page: that folder alone can go onto any static web server."
echo "Open http://localhost:$port/ (add ?model=HOVER for another model, ?replay=demo for the demo)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
