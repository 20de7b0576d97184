/*
 * Polls the clear-the-field key each frame; with no key function or no GameManager the shortcut
 * does nothing.
 */
#include "content/debug_controls.h"

#include "platform/engine/log.h"
#include "play/game_manager.h"

void DebugControls::Update() {
  if (destroyAllKey && destroyAllKey()) DestroyAllBlocks();
}

void DebugControls::DestroyAllBlocks() {
  if (!GameManager::_instance) return;
  Log::Info("Debug: destroying all blocks");
  GameManager::_instance->DestroyAllBlocks();
}
