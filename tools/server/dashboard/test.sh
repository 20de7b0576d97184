#!/usr/bin/env bash
# The operator dashboard in headless Chromium: builds the game and the
# server as ./play does, installs Chromium (Debian) and its driver (npm,
# under build/), then runs dashboard_test.js. .ci/run calls it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
cd "$root"
source tools/install-deps.sh
extra=()
command -v node >/dev/null 2>&1 || extra+=(nodejs)
command -v npm >/dev/null 2>&1 || extra+=(npm)
cannonfall_install_missing chromium "${extra[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNONFALL_TESTS=OFF >/dev/null
cmake --build build/release -j "${DASHBOARD_JOBS:-8}" --target cannonfall cannonfall-server >/dev/null

node_dir=$root/build/dashboard/node
mkdir -p "$node_dir"
if ! cmp -s tools/server/dashboard/package.json "$node_dir/package.json" || [[ ! -d $node_dir/node_modules/puppeteer-core ]]; then
  cp tools/server/dashboard/package.json "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error)
fi

echo "dashboard: the page in headless Chromium"
SERVER_PROGRAM="$root/build/release/tools/server/cannonfall-server" NATIVE_GAME="$root/build/release/cannonfall" \
  DASHBOARD_SCREENSHOT="$root/build/dashboard/screenshot.png" NODE_PATH="$node_dir/node_modules" \
  node --test tools/server/dashboard/dashboard_test.js
