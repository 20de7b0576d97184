// The save in the page: the data directory lives on IndexedDB. It is read
// before the program starts and written back after every committed change
// (one copy at a time, changes made meanwhile copied right after it). When
// the page is hidden, frozen or closed the game saves at once; as a closing
// page may be gone before IndexedDB has written, the files also go to
// localStorage, which keeps them at once, until IndexedDB holds them too.
// So a reload or a closed tab keeps every coin shown. One tab of the browser profile writes the save: another
// one says the game is open elsewhere and offers to take over.
(function () {
  if (typeof window === 'undefined') return;
  var dataDir = '/data';
  var lockName = 'cannonfall-save';
  var writing = true;  // false once another tab took the save over

  Module.persistentFlushes = 0;
  var flushing = false;
  var flushAgain = false;
  Module.flushPersistentFiles = function () {
    if (!writing) return;
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('The save could not be written to the browser storage: ' + error);
      else dropSnapshot();
      flushing = false;
      Module.persistentFlushes++;
      if (flushAgain) { flushAgain = false; Module.flushPersistentFiles(); }
    });
  };
  Module.persistentFilesIdle = function () { return !flushing && !flushAgain; };

  // The files of the data directory (not the log) kept in localStorage:
  // written at once, read back at the next start when IndexedDB missed them.
  var snapshotKey = 'cannonfall-save-snapshot';
  function eachFile(dir, visit) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) eachFile(path, visit);
      else if (FS.isFile(stat.mode)) visit(path, stat);
    });
  }
  function keepSnapshot() {
    var files = {};
    eachFile(dataDir, function (path, stat) {
      if (/\.log$|-journal$|-wal$|-shm$/.test(path)) return;
      var bytes = FS.readFile(path);
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      files[path] = { mode: stat.mode, time: stat.mtime.getTime(), data: btoa(text) };
    });
    try {
      localStorage.setItem(snapshotKey, JSON.stringify(files));
    } catch (error) {
      console.warn('The save could not be kept in localStorage: ' + error);
    }
  }
  function dropSnapshot() {
    try { localStorage.removeItem(snapshotKey); } catch (error) { /* no storage: nothing kept */ }
  }
  function restoreSnapshot() {
    var text = null;
    try { text = localStorage.getItem(snapshotKey); } catch (error) { return false; }
    if (!text) return false;
    var files = JSON.parse(text);
    Object.keys(files).forEach(function (path) {
      var file = files[path];
      var raw = atob(file.data);
      var bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      FS.chmod(path, file.mode);
      FS.utime(path, file.time, file.time);
    });
    return true;
  }

  // Every file of the data directory in one IndexedDB transaction, begun
  // now: a closing page has no time for the reads a sync starts with. The
  // records are the ones the sync itself keeps. Calls `done` once written.
  function writeNow(done) {
    var db = IDBFS.dbs[dataDir];
    if (!db || !writing) return false;
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          store.put({ timestamp: stat.mtime, mode: stat.mode }, path);
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
          // A journal kept from an earlier copy would undo this one.
          ['-journal', '-wal', '-shm'].forEach(function (suffix) {
            if (!FS.analyzePath(path + suffix).exists) store.delete(path + suffix);
          });
        }
      });
    })(dataDir);
    transaction.oncomplete = function () {
      dropSnapshot();
      Module.persistentFlushes++;
      if (done) done();
    };
    transaction.onerror = function () {
      console.warn('The save could not be written to the browser storage: ' + transaction.error);
      if (done) done();
    };
    if (transaction.commit) transaction.commit();
    return true;
  }

  // The game saves what it holds (its "going to the background"), then the
  // files are written.
  var leaving = false;
  function saveNow() {
    if (!Module.calledRun || !writing || leaving) return;
    leaving = true;
    try {
      if (Module._cannonfall_page_leaving) Module._cannonfall_page_leaving();
    } finally {
      leaving = false;
    }
    keepSnapshot();
    writeNow();
  }
  Module.saveNow = saveNow;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveNow();
  });
  window.addEventListener('pagehide', saveNow);
  document.addEventListener('freeze', saveNow);
  function comeBack() {
    if (Module.calledRun && writing && Module._cannonfall_page_back) Module._cannonfall_page_back();
  }
  document.addEventListener('resume', comeBack);

  // One writer per profile: the tab holding the lock (or, without Web
  // Locks, the one that answers on the channel) writes the save.
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(lockName) : null;
  var releaseLock = null;
  var owner = false;
  function handOver() {
    // Another tab takes over: everything goes to storage first, then this
    // tab stops writing and says so.
    saveNow();
    var finish = function () {
      writing = false;
      owner = false;
      Module.tookOver = true;
      Module.showNotice('Cannonfall is now open in another tab. This tab no longer saves.',
        'Play here', function () { location.reload(); });
      if (releaseLock) releaseLock();
      releaseLock = null;
      if (channel) channel.postMessage({ type: 'released' });
    };
    if (!writeNow(finish)) finish();
  }
  if (channel) {
    channel.onmessage = function (event) {
      var message = event.data || {};
      if (message.type === 'take-over' && owner) handOver();
      if (message.type === 'who-writes' && owner) channel.postMessage({ type: 'i-write' });
    };
  }

  function claim(takeOver, owned) {
    var start = function () { owner = true; owned(); };
    if (navigator.locks) {
      // A reload's new page may come a moment before the old one let go.
      var tries = takeOver ? 1 : 6;
      var ask = function () {
        navigator.locks.request(lockName, takeOver ? {} : { ifAvailable: true }, function (lock) {
          if (!lock) {
            if (--tries > 0) setTimeout(ask, 250); else busy(owned);
            return;
          }
          start();
          return new Promise(function (resolve) { releaseLock = resolve; });
        });
      };
      ask();
      if (takeOver && channel) channel.postMessage({ type: 'take-over' });
      return;
    }
    if (!channel) return start();
    // Without Web Locks: a writer that answers within a moment owns the save.
    var answered = false;
    var listen = function (event) {
      var type = (event.data || {}).type;
      if (type === 'i-write') answered = true;
      if (type === 'released' && takeOver) { channel.removeEventListener('message', listen); start(); }
    };
    channel.addEventListener('message', listen);
    channel.postMessage({ type: takeOver ? 'take-over' : 'who-writes' });
    if (!takeOver) {
      setTimeout(function () {
        channel.removeEventListener('message', listen);
        answered ? busy(owned) : start();
      }, 300);
    }
  }
  function busy(owned) {
    Module.openElsewhere = true;
    Module.showNotice('Cannonfall is open in another tab.', 'Play here', function () {
      Module.openElsewhere = false;
      Module.showNotice('Taking over from the other tab…');
      claim(true, function () { Module.hideNotice(); owned(); });
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (Module.headless) return;
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('save');
    claim(false, function () {
      FS.syncfs(true, function (error) {
        if (error) console.warn('The save could not be read from the browser storage: ' + error);
        // What the last page kept as it closed is newer than IndexedDB.
        if (restoreSnapshot()) Module.flushPersistentFiles();
        removeRunDependency('save');
      });
    });
    // The browser may otherwise clear the save when it runs out of room.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        Module.storagePersisted = granted;
      });
    }
  });
})();
