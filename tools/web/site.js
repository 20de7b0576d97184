// Puts the page together from the program's build:
//   node site.js GAME_DIR OUT_DIR
// The program (index.js, index.wasm, index.data) is copied under names that
// carry the hash of its content ("index.0123abcd89ef4567.wasm"), so a
// browser keeps it for a year and a new build is a new name; the page,
// the manifest, the icons and the service worker keep their names and are
// revalidated. The page gets the table of the hashed names (and the sizes,
// for its loading bar), the service worker the list of files to keep, and
// files.json the same table for the check under node. ./web compresses
// the files afterwards.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [gameDir, outDir] = process.argv.slice(2);
if (!gameDir || !outDir) {
  console.error('usage: node site.js GAME_DIR OUT_DIR');
  process.exit(2);
}
const tools = __dirname;
const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

const files = {};
for (const name of ['index.js', 'index.wasm', 'index.data']) {
  const bytes = fs.readFileSync(path.join(gameDir, name));
  const dot = name.lastIndexOf('.');
  const hashed = `${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}`;
  fs.writeFileSync(path.join(outDir, hashed), bytes);
  files[name] = { name: hashed, size: bytes.length };
}
fs.writeFileSync(path.join(outDir, 'files.json'), JSON.stringify(files, null, 2) + '\n');

// The page: the table inline (no extra request), the hashed script.
let page = fs.readFileSync(path.join(tools, 'index.html'), 'utf8');
const table = 'var cannonfallFiles = {};';
const script = '<script async src="index.js"></script>';
if (!page.includes(table) || !page.includes(script)) throw new Error('index.html: the file table or the script tag is missing');
page = page.replace(table, `var cannonfallFiles = ${JSON.stringify(files)};`);
page = page.replace(script, `<script async src="${files['index.js'].name}"></script>`);
fs.writeFileSync(path.join(outDir, 'index.html'), page);

fs.copyFileSync(path.join(tools, 'manifest.webmanifest'), path.join(outDir, 'manifest.webmanifest'));
fs.copyFileSync(path.join(tools, 'icon.svg'), path.join(outDir, 'icon.svg'));

// The service worker keeps every file of the page (the icons are already
// there); its version changes with any of them, so a new build replaces the
// old cache.
const kept = fs.readdirSync(outDir).filter((name) => name !== 'files.json' && name !== 'index.html').sort();
const version = hashOf(
  [...kept, 'index.html'].map((name) => name + ':' + hashOf(fs.readFileSync(path.join(outDir, name)))).join('\n'),
);
let worker = fs.readFileSync(path.join(tools, 'sw.js'), 'utf8');
const versionLine = "const VERSION = 'development';";
const filesLine = "const FILES = ['./'];";
if (!worker.includes(versionLine) || !worker.includes(filesLine)) throw new Error('sw.js: the version or file list line is missing');
worker = worker.replace(versionLine, `const VERSION = '${version}';`);
worker = worker.replace(filesLine, `const FILES = ${JSON.stringify(['./', ...kept])};`);
fs.writeFileSync(path.join(outDir, 'sw.js'), worker);
