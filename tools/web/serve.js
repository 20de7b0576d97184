// Serves the browser build's page: static files from --root, with the right
// types, compressed when the browser accepts it, nothing outside the root.
//   node serve.js --root DIR [--host H] [--port P]
// Listens on the loopback unless --host names another address (0.0.0.0 to
// reach it from a phone on the same network); --port 0 takes a free port.
// Prints "Cannonfall is served at http://HOST:PORT/" once it listens.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

function parseArguments(argv) {
  const options = { root: null, host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const value = argv[i + 1];
    if (!['--root', '--host', '--port'].includes(name) || value === undefined) {
      throw new Error(`unknown or incomplete option '${name}' (options: --root DIR --host H --port P)`);
    }
    options[name.slice(2)] = value;
    i++;
  }
  if (!options.root) throw new Error('--root DIR is required');
  const port = Number(options.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`bad --port '${options.port}'`);
  options.port = port;
  options.root = path.resolve(options.root);
  if (!fs.existsSync(path.join(options.root, 'index.html'))) {
    throw new Error(`no page in ${options.root}: build it with ./web first`);
  }
  return options;
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

// The file under root that the request's path names, or null.
function resolveFile(root, requestUrl) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(requestUrl, 'http://page').pathname);
  } catch (error) {
    return null;
  }
  if (pathname.includes('\0')) return null;
  if (pathname.endsWith('/')) pathname += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize(pathname));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

function serve(options) {
  const compressed = new Map();  // file -> { mtime, body }
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' });
      response.end();
      return;
    }
    const file = resolveFile(options.root, request.url);
    let stat = null;
    try {
      stat = file ? fs.statSync(file) : null;
    } catch (error) {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && body.length > 1024) {
      let entry = compressed.get(file);
      if (!entry || entry.mtime !== stat.mtimeMs) {
        entry = { mtime: stat.mtimeMs, body: zlib.gzipSync(body, { level: 9 }) };
        compressed.set(file, entry);
      }
      body = entry.body;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  server.listen(options.port, options.host, () => {
    const address = server.address();
    const host = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    console.log(`Cannonfall is served at http://${host}:${address.port}/`);
  });
  return server;
}

if (require.main === module) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(2);
  }
  serve(options);
}

module.exports = { serve, resolveFile, parseArguments };
