// The page's side of the game, run before the program starts: the options
// from the page's address (address.js reads them), the downloads and their
// failures, the console and the canvas' pixel ratio (the save is save.js).
// Under node (the quick check) none of this applies: the options come from
// the command line.
(function () {
  if (typeof window === 'undefined') return;

  // The address holds the desktop's options (address.js); anything but a
  // headless autoplay run is a player's game, saved in the browser.
  var address = cannonfallAddress.read(location.search);
  var args = address.args;
  var headless = address.headless;
  if (address.ignored.length) console.info(cannonfallAddress.ignoredNote(address.ignored));
  if (!headless) args.push('--data-dir', '/data');
  // A player's page talks to the server that serves it: the statistics and
  // the remote configuration come from the page's own origin.
  if (!headless && /^https?:$/.test(location.protocol)) args.push('--set', 'statsServerHost=' + location.origin);
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  Module.headless = headless;

  // The page's files carry their content's hash in their names (./web
  // writes the table into the page, with Module.locateFile).
  var files = window.cannonfallFiles || {};

  // What keeps the game from starting is said on the page, with a retry.
  var notice = document.getElementById('notice');
  var noticeText = document.getElementById('notice-text');
  var noticeDetail = document.getElementById('notice-detail');
  var noticeButton = document.getElementById('notice-button');
  var started = false;
  Module.showNotice = function (text, buttonText, onClick, detail) {
    document.getElementById('loading').style.display = 'none';
    noticeText.textContent = text;
    noticeDetail.textContent = detail || '';
    noticeDetail.style.display = detail ? '' : 'none';
    noticeButton.textContent = buttonText || '';
    noticeButton.style.display = buttonText ? '' : 'none';
    noticeButton.onclick = onClick || null;
    notice.style.display = 'flex';
  };
  Module.hideNotice = function () { notice.style.display = 'none'; };
  var failed = false;
  function fail(why) {
    if (failed) return;
    failed = true;
    Module.startFailure = why;
    document.body.setAttribute('data-failed', why);
    Module.showNotice('Cannonfall could not start.', 'Try again', function () { location.reload(); }, why);
  }
  Module.onStartFailed = function (message) { fail(message || lastError || 'the program ended at once'); };
  Module.onAbort = function (what) { fail(String(what)); };
  window.addEventListener('error', function (event) {
    if (!started) fail(event.message || String(event.error));
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (!started) fail(String(event.reason));
  });

  // Log lines keep their level in the console; the printed lines are the
  // summary of a headless run, which the page shows when the run is over.
  var summary = document.getElementById('summary');
  var lastError = '';
  Module.print = function (text) {
    console.log(text);
    if (headless) summary.textContent += text + '\n';
  };
  Module.printErr = function (text) {
    var level = /^\[(info|warning|error)\] /.exec(text);
    if (!level) {
      if (/^cannonfall: /.test(text)) lastError = text;
      console.error(text);
    } else if (level[1] === 'info') {
      console.info(text);
    } else if (level[1] === 'warning') {
      console.warn(text);
    } else {
      lastError = text;
      console.error(text);
    }
  };
  Module.onRunFinished = function (code) {
    Module.exitCode = code;
    if (headless) summary.style.display = 'block';
    document.body.setAttribute('data-finished', String(code));
  };

  // The loading bar follows the program's and the assets' downloads.
  var bar = document.querySelector('#bar > div');
  var loaded = { wasm: 0, data: 0 };
  var total = { wasm: (files['index.wasm'] || {}).size || 0, data: (files['index.data'] || {}).size || 0 };
  function showProgress() {
    var all = total.wasm + total.data;
    if (all > 0) bar.style.width = Math.min(100, 100 * (loaded.wasm + loaded.data) / all) + '%';
  }
  Module.setStatus = function (text) {
    var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) { loaded.data = +m[1]; total.data = +m[3]; showProgress(); }
  };
  // The program compiles while it downloads; the bar counts the bytes as
  // they come through.
  Module.instantiateWasm = function (imports, receiveInstance) {
    var name = Module.locateFile('index.wasm');
    fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (step) {
            if (step.done) return controller.close();
            loaded.wasm += step.value.length;
            showProgress();
            controller.enqueue(step.value);
          });
        },
      });
      var streamed = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.instantiateStreaming(streamed, imports);
    }).then(function (result) {
      receiveInstance(result.instance, result.module);
    }).catch(function (error) {
      fail(error && error.message ? error.message : String(error));
    });
    return {};
  };
  Module.onRuntimeInitialized = function () {
    started = true;
    document.getElementById('loading').style.display = 'none';
  };

  // A sharp canvas: its backing store is its CSS size times the screen's
  // pixel ratio, up to a budget of pixels a frame can afford (the frame is
  // drawn in software).
  var maxBackingPixels = 3.2e6;
  Module.pixelRatio = function () {
    var ratio = window.devicePixelRatio || 1;
    var box = Module.canvas.getBoundingClientRect();
    var cssPixels = box.width * box.height;
    if (cssPixels > 0 && cssPixels * ratio * ratio > maxBackingPixels) ratio = Math.sqrt(maxBackingPixels / cssPixels);
    return Math.max(1, ratio);
  };

  // No scrolling, zooming or long-press menus by gesture: the canvas has
  // every touch.
  function block(event) { event.preventDefault(); }
  ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(function (name) {
    document.addEventListener(name, block, { passive: false });
  });
  document.addEventListener('touchmove', block, { passive: false });

  // Installed, the game starts without the network (sw.js keeps its files).
  if ('serviceWorker' in navigator && !headless && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('Cannonfall will not start offline: ' + error);
    });
  }
})();
