// Runs the browser build under node, as the desktop runs --headless:
//   node headless.js DIR [game options...]
//   node headless.js DIR --address '?autoplay&seconds=60&seed=1'
// DIR is the page's folder (build/web/site): files.json names the hashed
// index.js, index.wasm and index.data. The program prints its summary to
// stdout; the exit code is the program's. With --address the options come
// from a page's address, read as the page reads it (address.js).
'use strict';
const fs = require('fs');
const path = require('path');
const address = require('./address');

let [dir, ...args] = process.argv.slice(2);
if (!dir || (args[0] === '--address' && args.length !== 2)) {
  console.error("usage: node headless.js DIR [--headless --autoplay --seconds N --seed S ...] | --address '?QUERY'");
  process.exit(2);
}
if (args[0] === '--address') {
  const read = address.read(args[1]);
  if (read.ignored.length) console.error(address.ignoredNote(read.ignored));
  args = read.args;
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
