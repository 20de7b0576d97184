#include "platform/engine/persistent_files.h"

#include <emscripten.h>

// The page mounts the data directory on IndexedDB before the game starts
// and offers flushPersistentFiles, which copies the files there (one copy at
// a time, another one after it when writes came in meanwhile). Without the
// page (a check under node) the files simply stay in memory.
void PersistentFiles::Flush() {
  EM_ASM({
    if (Module.flushPersistentFiles) Module.flushPersistentFiles();
  });
}

bool PersistentFiles::SupportsWriteAheadLog() { return false; }
