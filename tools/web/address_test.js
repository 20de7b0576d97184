// The page's address as options (address.js), under node: which names are
// options and which tracking parameters are left out; then the build itself
// started from an address, as headless.js starts it.
//
//   node --test address_test.js     (./web test and ./web check set these)
//   WEB_SITE      the page's folder (build/web/site)
//   NATIVE_GAME   the desktop executable, for the summary to compare with
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const address = require('./address');

const site = process.env.WEB_SITE;
const nativeGame = process.env.NATIVE_GAME;
if (!site || !nativeGame) {
  console.error('address_test: set WEB_SITE and NATIVE_GAME (./web test does)');
  process.exit(2);
}

test('tracking parameters are left out and said once; every other name is an option', () => {
  const cases = [
    { search: '', args: [], ignored: [] },
    { search: '?seed=-3', args: ['--seed', '-3'], ignored: [] },
    { search: '?fbclid=IwAR0abc', args: [], ignored: ['fbclid'] },
    {
      search: '?utm_source=facebook&utm_medium=social&utm_campaign=launch&utm_content=x&utm_term=y&utm_id=7',
      args: [],
      ignored: ['utm_source', 'utm_medium', 'utm_campaign', 'utm_content', 'utm_term', 'utm_id'],
    },
    {
      search: '?gclid=a&gbraid=b&wbraid=c&dclid=d&gclsrc=e&_ga=f&_gl=g&msclkid=h&twclid=i&ttclid=j',
      args: [],
      ignored: ['gclid', 'gbraid', 'wbraid', 'dclid', 'gclsrc', '_ga', '_gl', 'msclkid', 'twclid', 'ttclid'],
    },
    { search: '?li_fat_id=a&igshid=b&yclid=c&mc_cid=d&mc_eid=e', args: [], ignored: ['li_fat_id', 'igshid', 'yclid', 'mc_cid', 'mc_eid'] },
    // The same parameter twice is named once.
    { search: '?fbclid=a&fbclid=b', args: [], ignored: ['fbclid'] },
    // Options keep their order around the tracking parameters.
    { search: '?autoplay&fbclid=x&seconds=60&utm_source=y&seed=1', args: ['--headless', '--autoplay', '--seconds', '60', '--seed', '1'], ignored: ['fbclid', 'utm_source'] },
    // Near misses are options, so they still stop with "unknown option".
    { search: '?utm=x', args: ['--utm', 'x'], ignored: [] },
    { search: '?fbclidx=1&FBCLID=2&xutm_source=3', args: ['--fbclidx', '1', '--FBCLID', '2', '--xutm_source', '3'], ignored: [] },
  ];
  for (const { search, args, ignored } of cases) {
    const read = address.read(search);
    assert.deepEqual(read.args, args, search);
    assert.deepEqual(read.ignored, ignored, search);
  }
  assert.equal(address.ignoredNote([]), '');
  assert.equal(address.ignoredNote(['fbclid', 'utm_source']), "Cannonfall ignores the link's tracking parameters: fbclid, utm_source");
});

const headless = (...args) =>
  spawnSync('node', [path.join(__dirname, 'headless.js'), site, ...args], { encoding: 'utf8' });
const summary = (text) => text.split('\n').filter((line) => !/^(wall time|speed):/.test(line)).join('\n');

test('a shared link starts the game: the build runs the same minute with tracking parameters in its address', () => {
  const native = spawnSync(nativeGame, ['--headless', '--autoplay', '--seconds', '60', '--seed', '1'], { encoding: 'utf8' });
  assert.equal(native.status, 0, native.stderr);
  const run = headless('--address', '?autoplay&seconds=60&seed=1&fbclid=IwAR0abc&utm_source=facebook&utm_medium=social');
  assert.equal(run.status, 0, run.stderr);
  assert.equal(summary(run.stdout), summary(native.stdout));
  const notes = run.stderr.split('\n').filter((line) => /tracking parameters/.test(line));
  assert.deepEqual(notes, ["Cannonfall ignores the link's tracking parameters: fbclid, utm_source, utm_medium"]);
});

test('an unknown option in the address still stops the build with the desktop message', () => {
  const desktop = spawnSync(nativeGame, ['--headless', '--autoplay', '--seconds', '1', '--utm', 'x'], { encoding: 'utf8' });
  assert.notEqual(desktop.status, 0);
  const run = headless('--address', '?autoplay&seconds=1&fbclid=a&utm=x');
  assert.notEqual(run.status, 0, 'the build took ?utm=x');
  assert.match(run.stderr, /unknown option '--utm'/);
  assert.ok(run.stderr.includes(desktop.stderr.split('\n')[0]), run.stderr);
});
