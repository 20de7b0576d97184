#include "play/sound_manager.h"

void SoundManager::Awake() { _instance = this; }
void SoundManager::Start() {}
void SoundManager::TurnOnOffSound() {}
