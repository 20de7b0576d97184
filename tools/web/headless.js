// Runs the browser build under node, as the desktop runs --headless:
//   node headless.js DIR [game options...]
// DIR is the page's folder (build/web/site): files.json names the hashed
// index.js, index.wasm and index.data. The program prints its summary to
// stdout; the exit code is the program's.
'use strict';
const fs = require('fs');
const path = require('path');

const [dir, ...args] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node headless.js DIR [--headless --autoplay --seconds N --seed S ...]');
  process.exit(2);
}
const root = path.resolve(dir);
const files = JSON.parse(fs.readFileSync(path.join(root, 'files.json'), 'utf8'));
const named = (file) => path.join(root, files[file] ? files[file].name : file);
const Module = {
  arguments: args,
  locateFile: named,
  onRunFinished(code) {
    process.exitCode = code;
  },
};
// The program's loader prefers fetch, which cannot read a file path; without
// it, it reads the files from disk.
globalThis.fetch = undefined;
// The script declares its own Module from one it finds in scope.
const script = fs.readFileSync(named('index.js'), 'utf8');
new Function('Module', 'require', '__dirname', 'module', script)(Module, require, root, { exports: {} });
