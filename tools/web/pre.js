// The page's side of the game, run before the program starts: the options
// from the page's address, the save kept in IndexedDB, the loading bar and
// the summary of a headless run. Under node (the quick check) none of this
// applies: the options come from the command line and files stay in memory.
(function () {
  if (typeof window === 'undefined') return;

  // ?autoplay&seconds=60&seed=1 is the desktop's --headless --autoplay
  // --seconds 60 --seed 1: a bot plays on the manual clock, nothing is drawn
  // and the summary is written into the page. ?autoplay alone lets the bot
  // play on screen. Anything else is a player's game, saved in the browser.
  var params = new URLSearchParams(location.search);
  var number = /^[0-9]+(\.[0-9]+)?$/;
  var args = [];
  var headless = params.has('autoplay') && (params.has('seconds') || params.has('frames'));
  if (headless) args.push('--headless');
  if (params.has('autoplay')) args.push('--autoplay');
  ['seconds', 'frames', 'seed'].forEach(function (name) {
    var value = params.get(name);
    if (value !== null && number.test(value)) args.push('--' + name, value);
  });
  var dataDir = '/data';
  if (!headless) args.push('--data-dir', dataDir);
  // A player's page talks to the server that serves it: the statistics and
  // the remote configuration come from the page's own origin.
  if (!headless && /^https?:$/.test(location.protocol)) args.push('--set', 'statsServerHost=' + location.origin);
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  Module.headless = headless;

  // The save: the data directory lives on IndexedDB. It is read before the
  // program starts and written back after every committed change; one copy
  // runs at a time, and changes made meanwhile are copied right after it.
  Module.persistentFlushes = 0;
  var flushing = false;
  var flushAgain = false;
  Module.flushPersistentFiles = function () {
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('The save could not be written to the browser storage: ' + error);
      flushing = false;
      Module.persistentFlushes++;
      if (flushAgain) { flushAgain = false; Module.flushPersistentFiles(); }
    });
  };
  Module.persistentFilesIdle = function () { return !flushing && !flushAgain; };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (headless) return;
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('read-save');
    FS.syncfs(true, function (error) {
      if (error) console.warn('The save could not be read from the browser storage: ' + error);
      removeRunDependency('read-save');
    });
  });

  // The loading bar follows the program's and the assets' downloads.
  var bar = document.querySelector('#bar > div');
  var statusLine = document.getElementById('status');
  var loaded = { wasm: 0, data: 0 }, total = { wasm: 0, data: 0 };
  function showProgress() {
    var all = total.wasm + total.data;
    if (all > 0) bar.style.width = Math.min(100, 100 * (loaded.wasm + loaded.data) / all) + '%';
  }
  Module.setStatus = function (text) {
    var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) { loaded.data = +m[1]; total.data = +m[3]; showProgress(); }
  };
  Module.instantiateWasm = function (imports, receiveInstance) {
    fetch(locateFile('index.wasm')).then(function (response) {
      if (!response.ok) throw new Error('index.wasm: HTTP ' + response.status);
      total.wasm = +response.headers.get('Content-Length') || 0;
      var reader = response.body.getReader();
      var chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          loaded.wasm += step.value.length;
          if (total.wasm < loaded.wasm) total.wasm = loaded.wasm;
          showProgress();
          return pump();
        });
      }
      return pump().then(function () { return new Blob(chunks).arrayBuffer(); });
    }).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    }).then(function (result) {
      receiveInstance(result.instance, result.module);
    }).catch(function (error) {
      statusLine.textContent = 'Cannonfall could not start: ' + error;
    });
    return {};
  };
  Module.onRuntimeInitialized = function () {
    document.getElementById('loading').style.display = 'none';
  };

  // Printed lines are the summary of a headless run; the page shows it
  // when the run is over.
  var summary = document.getElementById('summary');
  Module.print = function (text) {
    console.log(text);
    if (headless) summary.textContent += text + '\n';
  };
  Module.printErr = function (text) { console.warn(text); };
  Module.onRunFinished = function (code) {
    Module.exitCode = code;
    if (headless) summary.style.display = 'block';
    document.body.setAttribute('data-finished', String(code));
  };

  // No scrolling, zooming or long-press menus by gesture: the canvas has
  // every touch.
  function block(event) { event.preventDefault(); }
  ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(function (name) {
    document.addEventListener(name, block, { passive: false });
  });
  document.addEventListener('touchmove', block, { passive: false });
})();
