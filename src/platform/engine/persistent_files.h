#pragma once
// PersistentFiles: what the machine's file system needs for files that must
// outlive the program. On the desktop files are on disk once written and
// several processes may share one (SQLite's WAL, with shared memory). In the
// browser the files live in memory and are copied to the browser's
// persistent storage (IndexedDB) on Flush; there is no shared memory.

class PersistentFiles {
 public:
  /// After a committed write: makes the files outlive the page. Nothing to
  /// do on the desktop. Main thread.
  static void Flush();
  /// True when a database may use a write-ahead log (it needs shared memory).
  static bool SupportsWriteAheadLog();
};
