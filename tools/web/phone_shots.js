// Takes the phone pictures of docs/screenshots: the page as a phone shows
// it (390x844 CSS pixels at device scale 3, touch), ?autoplay&seed=2 with
// consent accepted, about fifteen seconds in; then the same phone turned
// sideways.
//
//   NODE_PATH=build/web/node/node_modules node tools/web/phone_shots.js \
//     build/web/site build/release/tools/server/cannonfall-server docs/screenshots
//   CHROMIUM   the browser (default /usr/bin/chromium)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, startServer, launchBrowser } = require('./harness');

const [site, serverProgram, outDir] = process.argv.slice(2);
if (!site || !serverProgram || !outDir) {
  console.error('usage: node phone_shots.js SITE_DIR SERVER_PROGRAM OUT_DIR');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Mobile Safari/537.36';

(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'cannonfall-shots-'));
  let server;
  let browser;
  try {
    server = await startServer(serverProgram, ['--db', path.join(scratch, 'stats.db'), '--site', site]);
    browser = await launchBrowser(chromium, path.join(scratch, 'profile'));
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.setUserAgent(phoneAgent);
    await page.goto(`http://127.0.0.1:${server.port}/?autoplay&seed=2`);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.framesRun > 0, { timeout: 90000 });
    // A first start asks for consent over the field; the player accepts
    // (the button where tools/web/phone_test.js taps it).
    await sleep(3000);
    await page.touchscreen.tap(270, 522);
    await sleep(15000);
    await page.screenshot({ path: path.join(outDir, 'phone_390x844_scale3.png') });
    await page.setViewport({ ...phone, width: phone.height, height: phone.width });
    await sleep(1500);
    await page.screenshot({ path: path.join(outDir, 'phone_landscape_844x390_scale3.png') });
    console.log(`phone_shots: two pictures in ${outDir}`);
  } finally {
    if (browser) await browser.close();
    if (server) server.process.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(`phone_shots: ${error.message}`);
  process.exitCode = 1;
});
