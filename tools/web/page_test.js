// The browser build in headless Chromium, as a player on a phone meets it:
// the page served by cannonfall-server, touches through the DevTools
// protocol, the save in the browser's own storage.
//
//   node page_test.js     (./web test sets the environment below)
//   WEB_SITE        the page's files (build/web/site)
//   SERVER_PROGRAM  cannonfall-server, which serves them
//   NATIVE_GAME     the desktop executable, for the same-seed comparison
//   WEB_SCREENSHOT  where the screenshot of the running game goes
//   CHROMIUM        the browser (default /usr/bin/chromium)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { decodePng } = require('./png');

const site = process.env.WEB_SITE;
const serverProgram = process.env.SERVER_PROGRAM;
const nativeGame = process.env.NATIVE_GAME;
const screenshotPath = process.env.WEB_SCREENSHOT;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!site || !serverProgram || !nativeGame || !screenshotPath) {
  console.error('page_test: set WEB_SITE, SERVER_PROGRAM, NATIVE_GAME and WEB_SCREENSHOT (./web test does)');
  process.exit(2);
}

// The layout the page gets on a phone-sized screen; the game lays itself
// out for it, so the interface sits where it does in the desktop window.
const viewport = { width: 540, height: 960, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const ballsUpgradeButton = { x: 142, y: 808 };
const ballsUpgradePrice = 30;
const consentAccept = { x: 375, y: 620 };
// The barrel stands on the cannon's base; blocks are looked for above it.
const cannon = { x: 270, top: 660, bottom: 740 };

// What the server hands out as remote configuration.
const remoteValues = { rewarded_count_1: '7' };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let server;
let address;
let browser;
let profile;

before(async () => {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cannonfall-chromium-'));
  const remoteConfig = path.join(profile, 'remote_config.json');
  fs.writeFileSync(remoteConfig, JSON.stringify(remoteValues));
  const serverArgs = ['--port', '0', '--db', path.join(profile, 'stats.db'), '--site', site];
  server = spawn(serverProgram, [...serverArgs, '--remote-config', remoteConfig], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  address = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`cannonfall-server stopped (${code})`)));
    server.stdout.on('data', (data) => {
      const match = /listening on (\S+)/.exec(String(data));
      if (match) resolve(`http://${match[1]}/`);
    });
  });
  const args = ['--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'];
  // Chromium's sandbox refuses to run as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

async function openPage(query = '') {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(address + query);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.framesRun > 0, { timeout: 60000 });
  return page;
}

// Every line the page writes to its console, as it comes.
function collectConsole(page) {
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  return lines;
}

async function screenshot(page) {
  return decodePng(await page.screenshot({ type: 'png' }));
}

// The saved game as the page holds it: the store file read back through
// the sqlite3 program, key by key.
async function readSave(page) {
  const bytes = await page.evaluate(() => {
    try {
      return Array.from(Module.FS.readFile('/data/prefs.sqlite'));
    } catch (error) {
      return null;
    }
  });
  if (!bytes) return {};
  const file = path.join(profile, 'save.sqlite');
  fs.writeFileSync(file, Buffer.from(bytes));
  const rows = execFileSync('sqlite3', ['-separator', '\t', file, 'SELECT key, value FROM prefs'], {
    encoding: 'utf8',
  });
  const save = {};
  for (const line of rows.split('\n').filter(Boolean)) {
    const [key, value] = line.split('\t');
    save[key] = value;
  }
  return save;
}

async function waitForSave(page, accept, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  let save = {};
  while (Date.now() < end) {
    save = await readSave(page);
    if (accept(save)) return save;
    await sleep(500);
  }
  assert.fail(`${what} not saved in ${timeoutMs / 1000} s; the save holds ${JSON.stringify(save)}`);
}

async function waitForFlush(page) {
  await page.waitForFunction(() => Module.persistentFilesIdle(), { timeout: 10000 });
}

// The lowest block on the field: the lowest row of strongly coloured
// pixels between the bar at the top and the cannon (balls and text are
// white or grey, the background dark).
function lowestBlock(image) {
  // Below the bar at the top, whose panel takes touches for itself.
  for (let y = cannon.top - 20; y > 210; y--) {
    let first = -1;
    let last = -1;
    for (let x = 0; x < image.width; x++) {
      const [r, g, b] = image.pixel(x, y);
      const hi = Math.max(r, g, b);
      const lo = Math.min(r, g, b);
      if (hi > 140 && hi - lo > 80) {
        if (first < 0) first = x;
        last = x;
      } else if (first >= 0 && last - first > 30) {
        break;
      } else {
        first = last = -1;
      }
    }
    if (first >= 0 && last - first > 30) return { x: Math.round((first + last) / 2), y: y - 20 };
  }
  return null;
}

// Where the cannon's barrel points: the mean column of its light pixels;
// null before the play field shows (the loading screen has no cannon).
function barrelColumn(image) {
  let sum = 0;
  let count = 0;
  for (let y = cannon.top; y < cannon.bottom; y++) {
    for (let x = cannon.x - 80; x < cannon.x + 80; x++) {
      const [r, g, b] = image.pixel(x, y);
      if (r > 200 && g > 200 && b > 200) {
        sum += x;
        count++;
      }
    }
  }
  return count > 200 ? sum / count : null;
}

async function touchDown(page, x, y) {
  const client = await page.createCDPSession();
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  return client;
}

async function touchUp(client) {
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
}

async function tap(page, x, y) {
  await touchUp(await touchDown(page, x, y));
}

test('the page plays: frames advance, touches aim at and hit blocks, an upgrade is bought and kept over a reload', async () => {
  const page = await openPage();
  const framesBefore = await page.evaluate(() => Module.framesRun);
  await sleep(1000);
  const framesAfter = await page.evaluate(() => Module.framesRun);
  assert.ok(framesAfter > framesBefore + 10, `frames went from ${framesBefore} to ${framesAfter} in a second`);
  console.log(`# frame rate: ${framesAfter - framesBefore} frames in a second`);

  // The loading screen gives way to the play field, and blocks come into view.
  let restingColumn = null;
  // A first start asks for consent in the canvas; the player accepts.
  for (let i = 0; i < 180 && restingColumn === null; i++) {
    const image = await screenshot(page);
    restingColumn = barrelColumn(image);
    if (restingColumn !== null) break;
    const [r, g, b] = image.pixel(consentAccept.x, consentAccept.y);
    if (g > 150 && r < 120 && b < 160) await tap(page, consentAccept.x, consentAccept.y);
    await sleep(500);
  }
  assert.ok(restingColumn !== null, 'the play field did not show');
  let block = null;
  for (let i = 0; i < 60 && !block; i++) {
    block = lowestBlock(await screenshot(page));
    if (!block) await sleep(500);
  }
  assert.ok(block, 'no block came into view');

  // Holding a touch beside a block turns the cannon toward it.
  const side = block.x < cannon.x ? -1 : 1;
  // Below the buttons at the field's top right.
  const aimAt = { x: side < 0 ? 40 : viewport.width - 40, y: Math.max(block.y, 340) };
  const hold = await touchDown(page, aimAt.x, aimAt.y);
  await sleep(600);
  const aimedColumn = barrelColumn(await screenshot(page));
  await touchUp(hold);
  assert.ok((aimedColumn - restingColumn) * side > 4,
    `the barrel stayed at column ${aimedColumn.toFixed(1)} (was ${restingColumn.toFixed(1)}) while held at ${aimAt.x}`);

  // As a player on a phone: one finger holds on the lowest block to aim
  // while another taps it, until the money of the cheapest upgrade is saved.
  const fingers = await page.createCDPSession();
  const end = Date.now() + 180000;
  let save = {};
  let aiming = false;
  while (Date.now() < end) {
    block = lowestBlock(await screenshot(page));
    if (block) {
      const aim = { x: block.x, y: block.y, id: 1 };
      await fingers.send('Input.dispatchTouchEvent', { type: aiming ? 'touchMove' : 'touchStart', touchPoints: [aim] });
      aiming = true;
      await fingers.send('Input.dispatchTouchEvent', {
        type: 'touchStart', touchPoints: [aim, { x: block.x, y: block.y, id: 2 }],
      });
      await fingers.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [aim] });
    }
    await sleep(250);
    save = await readSave(page);
    if (Number(save.MONEY || 0) >= ballsUpgradePrice) break;
  }
  if (aiming) await fingers.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await fingers.detach();
  assert.ok(Number(save.MONEY || 0) >= ballsUpgradePrice, `money saved: ${save.MONEY}`);

  await tap(page, ballsUpgradeButton.x, ballsUpgradeButton.y);
  save = await waitForSave(page, (s) => Number(s.MAXBALLNUM || 0) >= 1, 5000, 'the balls upgrade');
  const levelBought = Number(save.MAXBALLNUM);
  await waitForFlush(page);
  fs.mkdirSync(path.dirname(screenshotPath), { recursive: true });
  await page.screenshot({ path: screenshotPath });

  // After a reload the game starts from the save in the browser's storage.
  await page.reload();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.framesRun > 0, { timeout: 60000 });
  save = await readSave(page);
  assert.equal(Number(save.MAXBALLNUM), levelBought, `after the reload the save holds ${JSON.stringify(save)}`);
  await page.close();
});

// The summary lines that do not depend on the machine's speed.
function figures(summary) {
  return summary
    .split('\n')
    .filter((line) => line && !/^(wall time|speed|screenshot):/.test(line))
    .join('\n');
}

async function browserAutoplay(seconds, seed) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${address}?autoplay&seconds=${seconds}&seed=${seed}`);
  await page.waitForSelector('body[data-finished]', { timeout: 300000 });
  const summary = await page.$eval('#summary', (element) => element.textContent);
  const code = await page.evaluate(() => document.body.getAttribute('data-finished'));
  await page.close();
  assert.equal(code, '0', `the run ended with ${code}: ${summary}`);
  return summary;
}

test('a fixed-seed minute of autoplay gives the same summary twice, and the desktop one', async () => {
  const first = await browserAutoplay(60, 7);
  const second = await browserAutoplay(60, 7);
  assert.match(first, /^frames: 3600$/m);
  assert.equal(figures(second), figures(first));
  const native = execFileSync(nativeGame, ['--headless', '--autoplay', '--seconds', '60', '--seed', '7'], {
    encoding: 'utf8',
  });
  assert.equal(figures(first), figures(native));
  console.log(`# browser autoplay, seed 7:\n${first.replace(/^/gm, '#   ')}`);
});

test('the remote configuration the server hands out reaches the game in the page', async () => {
  const page = await browser.newPage();
  const lines = collectConsole(page);
  await page.setViewport(viewport);
  await page.goto(address);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.framesRun > 0, { timeout: 60000 });
  // The answer comes in a later frame; the values it activates are kept in
  // the data directory for the next start.
  const end = Date.now() + 30000;
  while (!lines.some((line) => /Remote data loaded and ready|Fetch failed|Fetch throttled/.test(line))) {
    if (Date.now() > end) assert.fail(`no remote configuration in 30 s; the page logged:\n${lines.join('\n')}`);
    await sleep(200);
  }
  const cache = JSON.parse(
    await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/remote_config.json'))),
  );
  await page.close();
  assert.deepEqual(cache.values, remoteValues);
  const log = lines.join('\n');
  assert.match(log, /Remote data loaded and ready/);
  assert.doesNotMatch(log, /thread constructor failed/);
  assert.doesNotMatch(log, /Remote configuration: no answer/);
});
