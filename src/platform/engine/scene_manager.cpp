/*
 * Passes scene registration, loading, the active name and the loaded event to whichever World is
 * current when called, and keeps nothing itself.
 */
#include "platform/engine/scene_manager.h"

#include "platform/engine/world.h"

void SceneManager::RegisterScene(const std::string& name, std::function<void()> builder) {
  World::Current().RegisterScene(name, std::move(builder));
}
void SceneManager::LoadScene(const std::string& name) { World::Current().LoadScene(name); }
const std::string& SceneManager::activeSceneName() { return World::Current().activeSceneName(); }
Event<const std::string&>& SceneManager::sceneLoaded() { return World::Current().sceneLoaded(); }
