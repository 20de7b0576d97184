#pragma once
/// The game's version text.
const char* GameVersion();
