#pragma once
// GameStateFixture: what every test of the game's state starts from — the
// player's preferences in memory, installed as PlayerPrefs' store for the
// test's whole life (its world's shutdown included), and a capture of the
// log — so a test reads exactly what the game saved and wrote, and nothing
// reaches the player's own save. The economy, play-field and scene fixtures
// build their world on top of it.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"

class GameStateFixture : public ::testing::Test {
 protected:
  GameStateFixture() { PlayerPrefs::SetStore(prefs.get()); }
  ~GameStateFixture() override { PlayerPrefs::SetStore(nullptr); }

  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
  LogCapture log;
};
