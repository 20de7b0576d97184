#include "platform/engine/persistent_files.h"

// A committed SQLite transaction is on disk already.
void PersistentFiles::Flush() {}

bool PersistentFiles::SupportsWriteAheadLog() { return true; }
