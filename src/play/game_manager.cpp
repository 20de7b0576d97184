#include "play/game_manager.h"

void GameManager::Awake() { _instance = this; }
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::ChangeBg() {}
void GameManager::DestroyAllBlocks() {}
void GameManager::Pause(bool pause) { isPaused = pause; }
void GameManager::StartNewWave() {}
void GameManager::Spawn() {}
void GameManager::BossWave() {}
Vector3 GameManager::GetBlockPosition(std::vector<Vector2>&) { return {}; }
Routine GameManager::FirstLaunch() { co_return; }
Routine GameManager::FadeBg() { co_return; }
