// The game's version text, shown in the headless summary and the log.
#include "game/game_version.h"

const char* GameVersion() { return "0.1.0"; }
