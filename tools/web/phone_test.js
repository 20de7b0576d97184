// The browser build as a phone meets it: 390x844 at device scale 3, touch,
// a phone's user agent, the page opened by a name that is not the loopback
// and through a network that counts its bytes and can go away.
//
//   node --test phone_test.js     (./web test sets the environment below)
//   WEB_SITE, SERVER_PROGRAM, NATIVE_GAME   as for page_test.js
//   WEB_SHOTS       where the screenshots at device scale 3 go
//   CHROMIUM        the browser (default /usr/bin/chromium)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, startServer, startProxy, launchBrowser, saveInMemory, saveInStorage } = require('./harness');

const site = process.env.WEB_SITE;
const serverProgram = process.env.SERVER_PROGRAM;
const nativeGame = process.env.NATIVE_GAME;
const shots = process.env.WEB_SHOTS;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!site || !serverProgram || !nativeGame || !shots) {
  console.error('phone_test: set WEB_SITE, SERVER_PROGRAM, NATIVE_GAME and WEB_SHOTS (./web test does)');
  process.exit(2);
}

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Mobile Safari/537.36';
const lanName = 'phone-lan.test';

let scratch;
let server;
let browser;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'cannonfall-phone-'));
  server = await startServer(serverProgram, ['--db', path.join(scratch, 'stats.db'), '--site', site]);
  browser = await launchBrowser(chromium, path.join(scratch, 'profile'), [
    `--host-resolver-rules=MAP ${lanName} 127.0.0.1`,
  ]);
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.process.kill();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// A phone's tab at `url`; `frames` waits until the game runs. `context` is
// the browser's own profile unless a test asks for a fresh one.
async function openPhone(url, { frames = true, context = browser } = {}) {
  const page = await context.newPage();
  await page.setViewport(phone);
  await page.setUserAgent(phoneAgent);
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push({ type: message.type(), text: message.text() }));
  await page.goto(url);
  if (frames) await waitForFrames(page);
  return page;
}

async function waitForFrames(page) {
  await page.waitForFunction(
    () => (typeof Module !== 'undefined' && Module.framesRun > 0) || document.body.hasAttribute('data-failed'),
    { timeout: 90000 },
  );
  const failure = await page.evaluate(() => document.body.getAttribute('data-failed'));
  assert.equal(failure, null, `the page did not start: ${failure}`);
}

async function framesAdvance(page) {
  const before = await page.evaluate(() => Module.framesRun);
  await sleep(1000);
  const after = await page.evaluate(() => Module.framesRun);
  assert.ok(after > before + 5, `frames went from ${before} to ${after} in a second`);
  return after - before;
}

const notice = (page) => page.$eval('#notice', (element) =>
  getComputedStyle(element).display === 'none' ? '' : element.textContent);

test('opened by a name on the network, the page plays, sharp at device scale 3', async () => {
  const page = await openPhone(`http://${lanName}:${server.port}/`);
  const rate = await framesAdvance(page);
  const canvas = await page.$eval('#canvas', (element) => ({
    backing: [element.width, element.height],
    css: [element.clientWidth, element.clientHeight],
  }));
  assert.deepEqual(canvas.css, [390, 844]);
  assert.deepEqual(canvas.backing, [3 * canvas.css[0], 3 * canvas.css[1]]);
  // The statistics go to the server the page came from.
  await sleep(4000);
  const log = page.consoleLines;
  assert.doesNotMatch(log.map((line) => line.text).join('\n'), /plain http is allowed only/);
  // Each log line keeps its level in the console.
  const levels = { info: 'info', warning: 'warn', error: 'error' };
  const logged = log.filter((line) => /^\[(info|warning|error)\] /.test(line.text));
  assert.ok(logged.some((line) => /^\[info\] Cannonfall .* starting/.test(line.text) && line.type === 'info'));
  for (const line of logged) assert.equal(line.type, levels[/^\[(\w+)\]/.exec(line.text)[1]], line.text);
  await page.screenshot({ path: path.join(shots, 'phone-390x844-scale3.png') });
  console.log(`# ${lanName}: ${rate} frames a second, canvas ${canvas.css.join('x')} CSS, ${canvas.backing.join('x')} pixels`);
  await page.close();
});

test('installable: a manifest with an id and PNG icons, a maskable one among them; sideways, a hint to turn', async () => {
  const origin = `http://127.0.0.1:${server.port}/`;
  const manifest = await (await fetch(origin + 'manifest.webmanifest')).json();
  assert.ok(manifest.id);
  const pngSize = async (name) => {
    const bytes = Buffer.from(await (await fetch(origin + name)).arrayBuffer());
    assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', name);
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
  };
  const icons = {};
  for (const icon of manifest.icons.filter((entry) => entry.type === 'image/png')) {
    assert.equal(await pngSize(icon.src), icon.sizes, icon.src);
    icons[icon.purpose] = [...(icons[icon.purpose] || []), icon.sizes];
  }
  assert.deepEqual(icons, { any: ['192x192', '512x512'], maskable: ['512x512'] });
  const page = await openPhone(origin, { frames: false });
  const touchIcon = await page.$eval('link[rel="apple-touch-icon"]', (link) => link.getAttribute('href'));
  assert.equal(await pngSize(touchIcon), '180x180');
  const turnHint = () => page.$eval('#turn', (element) => getComputedStyle(element).display);
  assert.equal(await turnHint(), 'none');
  await page.setViewport({ ...phone, width: phone.height, height: phone.width });
  assert.equal(await turnHint(), 'flex');
  await page.close();
});

test('the address options are read as the command line is, with its messages', async () => {
  const cases = [
    { query: 'seed=-3', args: ['--seed', '-3'] },
    { query: 'seconds=2000000&autoplay', args: ['--seconds', '2000000', '--autoplay'] },
    { query: 'autoplay&frames=ten', args: ['--autoplay', '--frames', 'ten'] },
    { query: 'size=10x10', args: ['--size', '10x10'] },
    { query: 'colour=red', args: ['--colour', 'red'] },
    // Beside a tracking parameter, a name that only looks like one is still an option.
    { query: 'fbclid=IwAR0abc&utmsource=x', args: ['--utmsource', 'x'] },
  ];
  for (const { query, args } of cases) {
    const desktop = spawnSync(nativeGame, ['--headless', ...args], { encoding: 'utf8' });
    assert.notEqual(desktop.status, 0, `the desktop took ${args.join(' ')}`);
    const message = desktop.stderr.split('\n')[0];
    const page = await openPhone(`http://127.0.0.1:${server.port}/?${query}`, { frames: false });
    await page.waitForSelector('body[data-failed]', { timeout: 60000 });
    const shown = await notice(page);
    assert.ok(shown.includes(message), `?${query}: the page says "${shown}", the desktop "${message}"`);
    assert.match(shown, /Try again/);
    await page.close();
  }
  // A number the desktop reads is read here too: 1e3 seconds is a run, not an error.
  const page = await openPhone(`http://127.0.0.1:${server.port}/?autoplay&seconds=1e3&seed=2`);
  await page.close();
});

test('a link shared on a social site starts the game, its tracking parameters left out and said once', async () => {
  const page = await openPhone(`http://${lanName}:${server.port}/?fbclid=IwAR0abc&utm_source=facebook&utm_medium=social&fbclid=again`);
  await framesAdvance(page);
  assert.equal(await notice(page), '');
  const notes = page.consoleLines.filter((line) => /tracking parameters/.test(line.text));
  assert.deepEqual(notes, [{ type: 'info', text: "Cannonfall ignores the link's tracking parameters: fbclid, utm_source, utm_medium" }]);
  await page.close();
});

test('a missing index.data is said on the page, with a retry', async () => {
  const broken = path.join(scratch, 'broken-site');
  fs.cpSync(site, broken, { recursive: true });
  for (const name of fs.readdirSync(broken)) if (/^index\.[0-9a-f]+\.data/.test(name)) fs.rmSync(path.join(broken, name));
  const other = await startServer(serverProgram, ['--db', path.join(scratch, 'broken.db'), '--site', broken]);
  try {
    const page = await openPhone(`http://127.0.0.1:${other.port}/`, { frames: false });
    await page.waitForSelector('body[data-failed]', { timeout: 60000 });
    const shown = await notice(page);
    assert.match(shown, /could not start/);
    assert.match(shown, /index\.[0-9a-f]+\.data/);
    assert.match(shown, /Try again/);
    const loading = await page.$eval('#loading', (element) => getComputedStyle(element).display);
    assert.equal(loading, 'none');
    await page.close();
  } finally {
    other.process.kill();
  }
});

// A first start asks for consent over the field, which holds the waves
// until it is answered; the player taps Accept until the answer is stored
// (the form comes up after the splash; a tap before it lands on the field).
async function acceptConsent(page, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  await sleep(3000);
  for (;;) {
    await page.touchscreen.tap(270, 522);
    await sleep(500);
    const stored = await page.evaluate(() => {
      try {
        Module.FS.stat('/data/consent.json');
        return true;
      } catch (error) {
        return false;
      }
    });
    if (stored) return;
    assert.ok(Date.now() < end, `the consent form took no answer in ${timeoutMs / 1000} s`);
    await sleep(1000);
  }
}

// Waits until the money the game has written (in memory) passes `above`.
async function moneyWritten(page, above, timeoutMs = 120000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const money = (await saveInMemory(page, scratch)).MONEY;
    if (money !== undefined && Number(money) > above) return Number(money);
    assert.ok(Date.now() < end, `the money written stayed at ${money} for ${timeoutMs / 1000} s`);
    await sleep(250);
  }
}

// The save tests start from empty storage, as a new player does: what the
// earlier tests left on this origin (their consent, save and tab lock) stays
// out of them.
test('a reload right after earning keeps the money earned since it was last written', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPhone(`http://127.0.0.1:${server.port}/?autoplay&seed=3`, { context });
  try {
    await acceptConsent(page);
    // The game writes its money at a purchase or a level's end; between
    // them the bot earns coins that only the page's leaving saves.
    let written = await moneyWritten(page, -1);
    for (let attempt = 0; ; attempt++) {
      await sleep(8000);
      const now = Number((await saveInMemory(page, scratch)).MONEY);
      if (now === written) break;
      assert.ok(attempt < 5, 'the game wrote its money every few seconds: nothing was left to lose');
      written = now;
    }
    await page.reload();
    await waitForFrames(page);
    const reloaded = Number((await saveInMemory(page, scratch)).MONEY);
    assert.ok(reloaded > written, `after the reload the money is ${reloaded}, the game had last written ${written}`);
  } finally {
    await context.close();
  }
});

test('a second tab does not write over the first one and takes over only when asked', async () => {
  const context = await browser.createBrowserContext();
  const first = await openPhone(`http://127.0.0.1:${server.port}/?autoplay&seed=4`, { context });
  const second = await openPhone(`http://127.0.0.1:${server.port}/`, { frames: false, context });
  try {
    await second.waitForFunction(() => Module.openElsewhere === true, { timeout: 30000 });
    assert.match(await notice(second), /open in another tab/);
    assert.equal(await second.evaluate(() => Boolean(Module.calledRun)), false);

    // The first tab comes back to the front, earns and saves; the second is
    // in the background meanwhile, and frozen once.
    await first.bringToFront();
    await acceptConsent(first);
    const earned = await moneyWritten(first, -1);
    await first.waitForFunction(() => Module.persistentFilesIdle(), { timeout: 10000 });
    const lifecycle = await second.createCDPSession();
    await lifecycle.send('Page.setWebLifecycleState', { state: 'frozen' });
    await lifecycle.send('Page.setWebLifecycleState', { state: 'active' });
    await sleep(1000);
    const stored = Number((await saveInStorage(first, scratch)).MONEY);
    assert.ok(stored >= earned, `the storage holds ${stored}, the first tab saved ${earned}`);

    // Asked, the second tab takes over with what the first one earned.
    await second.bringToFront();
    await second.click('#notice-button');
    await waitForFrames(second);
    await first.waitForFunction(() => Module.tookOver === true, { timeout: 10000 });
    assert.match(await notice(first), /no longer saves/);
    const taken = Number((await saveInMemory(second, scratch)).MONEY);
    assert.ok(taken >= earned, `the second tab started with ${taken}, the first had saved ${earned}`);
    await second.screenshot({ path: path.join(shots, 'phone-second-tab-took-over.png') });
    await first.screenshot({ path: path.join(shots, 'phone-first-tab-handed-over.png') });
  } finally {
    await context.close();
  }
});

// The bytes a visit moves until the game's first frames.
async function visit(proxy, page, url) {
  const before = proxy.down + proxy.up;
  await page.goto(url);
  await waitForFrames(page);
  return proxy.down + proxy.up - before;
}

test('a first visit is small, a repeat visit tiny, and the game then starts offline', async () => {
  const proxy = await startProxy(server.port);
  const url = `http://127.0.0.1:${proxy.port}/`;
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.setUserAgent(phoneAgent);
    const encodings = {};
    page.on('response', (response) => {
      const name = new URL(response.url()).pathname;
      if (/^\/index\.[0-9a-f]+\./.test(name) && !response.fromServiceWorker()) {
        encodings[name] = response.headers()['content-encoding'] || 'none';
      }
    });
    const firstVisit = await visit(proxy, page, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(new Set(Object.values(encodings)), new Set(['br']), JSON.stringify(encodings));
    assert.equal(Object.keys(encodings).length, 3, JSON.stringify(encodings));

    const repeatVisit = await visit(proxy, page, url);
    console.log(`# bytes on the wire: first visit ${firstVisit}, repeat visit ${repeatVisit}`);
    assert.ok(firstVisit <= 2.2e6, `the first visit moved ${firstVisit} bytes`);
    assert.ok(repeatVisit < 20 * 1024, `the repeat visit moved ${repeatVisit} bytes`);

    proxy.offline(true);
    await page.reload();
    await waitForFrames(page);
    await framesAdvance(page);
    await page.screenshot({ path: path.join(shots, 'phone-offline-reload.png') });
    await page.close();
  } finally {
    proxy.close();
  }
});
