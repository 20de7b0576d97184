#!/usr/bin/env bash
# ./web test: the page in headless Chromium and the same build under node,
# both against the desktop executable's summary for the same seed.
# ./web check (--node-only): the node part alone. Expects ./web to have
# built the page into build/web/site.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web=$root/build/web
cd "$root"
node_only=false
[[ ${1:-} == --node-only ]] && node_only=true

# The desktop executable, built as ./play builds it, and the server.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANNONFALL_TESTS=OFF >/dev/null
cmake --build build/release -j "${WEB_JOBS:-3}" --target cannonfall cannonfall-server >/dev/null

# The browser driver from npm, kept under build/ (the browser is Debian's).
install_driver() {
  mkdir -p "$web/node"
  if ! cmp -s tools/web/package.json "$web/node/package.json" || [[ ! -d $web/node/node_modules/puppeteer-core ]]; then
    cp tools/web/package.json "$web/node/package.json"
    (cd "$web/node" && npm install --no-audit --no-fund --loglevel=error)
  fi
}

status=0
passed=0
failed=0
echo "web: the same seeds under node and on the desktop"
for seed in 1 2 3; do
  native=$(build/release/cannonfall --headless --autoplay --seconds 60 --seed "$seed" | grep -Ev '^(wall time|speed):')
  browser=$(node tools/web/headless.js "$web/site" --headless --autoplay --seconds 60 --seed "$seed" |
    grep -Ev '^(wall time|speed):')
  if [[ $native == "$browser" ]]; then
    echo "ok: seed $seed, a minute of autoplay, same summary"
    passed=$((passed + 1))
  else
    echo "FAILED: seed $seed differs between node and the desktop:"
    diff <(echo "$native") <(echo "$browser") || true
    failed=$((failed + 1))
    status=1
  fi
done

echo "web: the page's address under node (tracking parameters, unknown options)"
if WEB_SITE="$web/site" NATIVE_GAME="$root/build/release/cannonfall" node --test --test-reporter=tap tools/web/address_test.js; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  status=1
fi

echo "node: $passed passed, $failed failed"
$node_only && exit $status

install_driver
echo "web: the page in headless Chromium, on a desktop-sized screen and on a phone"
WEB_SITE="$web/site" SERVER_PROGRAM="$root/build/release/tools/server/cannonfall-server" NATIVE_GAME="$root/build/release/cannonfall" \
  WEB_SCREENSHOT="$web/screenshot.png" WEB_SHOTS="$web/shots" NODE_PATH="$web/node/node_modules" \
  node --test --test-reporter=tap tools/web/page_test.js tools/web/phone_test.js "$@" || status=1
[[ $status -eq 0 ]] && echo "web: every check passed, screenshots in build/web/screenshot.png and build/web/shots"
exit $status
