// The operator dashboard in headless Chromium, after fixed-seed autoplays
// of the game against the server: the page shows what the server counted.
//
//   node --test dashboard_test.js    (test.sh sets the environment below)
//   SERVER_PROGRAM  cannonfall-server
//   NATIVE_GAME     the desktop executable
//   CHROMIUM        the browser (default /usr/bin/chromium)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const serverProgram = process.env.SERVER_PROGRAM;
const nativeGame = process.env.NATIVE_GAME;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!serverProgram || !nativeGame) {
  console.error('dashboard_test: set SERVER_PROGRAM and NATIVE_GAME (test.sh does)');
  process.exit(2);
}

const token = 'dashboard-test-4f1c9a';
const seeds = [1, 2, 3];
// An event name as a hostile device could send it: the page must show it as text.
const hostileName = '<img src=x onerror="window.__injected=1">';

let folder;
let server;
let serverOrigin;
let browser;

function run(program, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (data) => (output += data));
    child.stderr.on('data', (data) => (output += data));
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve(output) : reject(new Error(`${program} ${code}: ${output}`))));
  });
}

async function getJson(url, headers = {}) {
  const answer = await fetch(url, { headers });
  assert.equal(answer.status, 200, `${url}: ${answer.status}`);
  return answer.json();
}

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cannonfall-dashboard-'));
  const tokenFile = path.join(folder, 'token');
  fs.writeFileSync(tokenFile, `${token}\n`, { mode: 0o600 });
  server = spawn(serverProgram, ['--port', '0', '--db', path.join(folder, 'stats.db'), '--admin-token-file', tokenFile], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  serverOrigin = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`cannonfall-server stopped (${code})`)));
    server.stdout.on('data', (data) => {
      const match = /listening on (\S+)/.exec(String(data));
      if (match) resolve(`http://${match[1]}`);
    });
  });

  await Promise.all(
    seeds.map((seed) =>
      run(nativeGame, ['--headless', '--autoplay', '--seconds', '600', '--seed', String(seed), '--set', `statsServerHost=${serverOrigin}`]),
    ),
  );
  const consent = ['consent_accepted', 'consent_accepted', 'consent_accepted', 'consent_declined', hostileName];
  const batch = consent.map((name) => JSON.stringify({ name, parameters: {}, source: 'game', time: '2027-01-02T10:00:00Z' }));
  const posted = await fetch(`${serverOrigin}/analytics`, { method: 'POST', body: `${batch.join('\n')}\n` });
  assert.equal(posted.status, 200);

  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  // Chromium's sandbox refuses to run as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: path.join(folder, 'profile'), args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

const textOf = (page, selector) => page.$eval(selector, (element) => element.textContent);
const rowsOf = (page, selector) =>
  page.$$eval(`${selector} tr`, (rows) => Object.fromEntries(rows.map((row) => [row.dataset.key, Number(row.cells[1].textContent)])));

test('the page asks for the token, keeps it out of the address and shows the summary the server counted', { timeout: 300000 }, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${serverOrigin}/dashboard?refresh=1`);

  await page.waitForSelector('#token-panel:not([hidden])');
  await page.type('#token-input', 'not-the-token');
  await page.click('#token-form button');
  await page.waitForFunction(() => document.getElementById('token-why').textContent.includes('refused'));
  assert.equal(await textOf(page, '#reports'), '–');

  await page.type('#token-input', token);
  await page.click('#token-form button');
  await page.waitForSelector('#token-panel[hidden]');
  await page.waitForFunction(() => document.getElementById('reports').textContent !== '–');
  assert.ok(!page.url().includes(token), page.url());
  assert.equal(await page.evaluate(() => sessionStorage.getItem('cannonfall.operatorToken')), token);

  const summary = await getJson(`${serverOrigin}/games/summary`);
  const data = await getJson(`${serverOrigin}/games/dashboard`, { Authorization: `Bearer ${token}` });
  assert.deepEqual(data.summary, summary);
  assert.equal(summary.players, seeds.length, 'every autoplay is a player of its own');
  assert.ok(summary.max_level >= 2, `the autoplays levelled up: ${JSON.stringify(summary)}`);

  assert.equal(Number(await textOf(page, '#players')), summary.players);
  assert.equal(Number(await textOf(page, '#reports')), summary.reports);
  assert.equal(Number(await textOf(page, '#max-level')), summary.max_level);
  const analytics = typeof summary.analytics_events === 'number'
    ? summary.analytics_events
    : Object.values(summary.analytics_events).reduce((a, b) => a + b, 0);
  assert.equal(Number(await textOf(page, '#analytics-events')), analytics);
  assert.deepEqual(await rowsOf(page, '#levels'), summary.levels);

  assert.deepEqual(await rowsOf(page, '#events'), data.analytics_events);
  assert.equal(Number(await textOf(page, '#rewarded-videos')), data.rewarded_videos);
  assert.equal(Number(await textOf(page, '#interstitials')), data.interstitials);
  assert.ok(data.rewarded_videos > 0, 'the autoplays asked for rewarded videos');
  assert.equal(await textOf(page, '#consent-rate'), '75.0 %');
  const funnel = await page.$$eval('#level-funnel g', (groups) =>
    groups.map((g) => ({ level: Number(g.dataset.level), players: Number(g.querySelector('.players-count').textContent) })));
  assert.deepEqual(funnel, data.level_funnel);
  assert.equal(await page.$$eval('#per-hour rect', (bars) => bars.length), 2 * data.per_hour.length);
  assert.equal(await page.$$eval('#per-day rect', (bars) => bars.length), 2 * data.per_day.length);

  // The hostile name is a row of text; nothing of it ran.
  const names = await page.$$eval('#events tr td:first-child', (cells) => cells.map((cell) => cell.textContent));
  assert.ok(names.includes(hostileName), names.join(', '));
  assert.equal(await page.$$eval('main img', (images) => images.length), 0);
  assert.equal(await page.evaluate(() => window.__injected), undefined);

  // It refreshes itself: a new report shows without a reload.
  const stored = await fetch(`${serverOrigin}/games/progress?game_id=com.cannonfall.game&gaid=late-player&score=1&is_new_record=True`);
  assert.equal(stored.status, 200);
  await page.waitForFunction(
    (reports) => document.getElementById('reports').textContent === String(reports),
    { timeout: 60000 },
    summary.reports + 1,
  );
  assert.equal(Number(await textOf(page, '#players')), summary.players + 1);
  assert.deepEqual(errors, []);
  await page.screenshot({ path: process.env.DASHBOARD_SCREENSHOT || path.join(folder, 'dashboard.png'), fullPage: true });
});
