// What the page tests share: the server with the page, a proxy that counts
// the bytes on the wire and can cut the network, Chromium, and the save
// read back as key -> value.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// cannonfall-server on a free loopback port; resolves to { process, port }.
async function startServer(program, args) {
  const child = spawn(program, ['--port', '0', ...args], { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`cannonfall-server stopped (${code})`)));
    child.stdout.on('data', (data) => {
      const match = /listening on \S+:(\d+)/.exec(String(data));
      if (match) resolve(Number(match[1]));
    });
  });
  return { process: child, port };
}

// A TCP proxy to a loopback port: `down` counts the bytes the browser
// received, `up` those it sent; offline(true) drops every connection and
// refuses new ones, as a phone without a network.
async function startProxy(targetPort) {
  const sockets = new Set();
  const proxy = { down: 0, up: 0, isOffline: false };
  const server = net.createServer((client) => {
    if (proxy.isOffline) return client.destroy();
    const upstream = net.connect(targetPort, '127.0.0.1');
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.on('error', () => {});
      socket.on('close', () => {
        sockets.delete(socket);
        client.destroy();
        upstream.destroy();
      });
    }
    client.on('data', (data) => { proxy.up += data.length; });
    upstream.on('data', (data) => { proxy.down += data.length; });
    client.pipe(upstream);
    upstream.pipe(client);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  proxy.port = server.address().port;
  proxy.offline = (off) => {
    proxy.isOffline = off;
    if (off) for (const socket of sockets) socket.destroy();
  };
  proxy.close = () => {
    proxy.offline(true);
    server.close();
  };
  return proxy;
}

async function launchBrowser(executablePath, userDataDir, extraArgs = []) {
  const args = ['--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader', ...extraArgs];
  // Chromium's sandbox refuses to run as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless: true, userDataDir, args });
}

// The preference store's bytes (an SQLite file) as key -> value.
function decodeSave(bytes, scratchDir) {
  if (!bytes) return {};
  const file = path.join(scratchDir, `save-${process.pid}-${Date.now()}.sqlite`);
  fs.writeFileSync(file, Buffer.from(bytes));
  const rows = execFileSync('sqlite3', ['-separator', '\t', file, 'SELECT key, value FROM prefs'], { encoding: 'utf8' });
  fs.rmSync(file, { force: true });
  const save = {};
  for (const line of rows.split('\n').filter(Boolean)) {
    const [key, value] = line.split('\t');
    save[key] = value;
  }
  return save;
}

// The save as the running game holds it in memory.
async function saveInMemory(page, scratchDir) {
  const bytes = await page.evaluate(() => {
    try {
      return Array.from(Module.FS.readFile('/data/prefs.sqlite'));
    } catch (error) {
      return null;
    }
  });
  return decodeSave(bytes, scratchDir);
}

// The save as the browser's storage holds it (what the next start reads).
async function saveInStorage(page, scratchDir) {
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/data');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const read = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/data/prefs.sqlite');
      read.onsuccess = () => {
        db.close();
        resolve(read.result ? Array.from(read.result.contents) : null);
      };
      read.onerror = () => reject(read.error);
    };
  }));
  return decodeSave(bytes, scratchDir);
}

module.exports = { sleep, startServer, startProxy, launchBrowser, decodeSave, saveInMemory, saveInStorage };
