/*
 * Keeps the program's facts in one process-wide record, while quitting is passed on to the current
 * World, which holds that state.
 */
#include "platform/engine/application.h"

#include "platform/engine/world.h"

namespace {
struct AppFacts {
  std::string identifier = "com.cannonfall.game";
  std::string dataPath = ".";
  bool windowed = false;
};
// Built on first use, so a setter may run at any point of start-up. The getters return references
// into it, which show later changes.
AppFacts& Facts() {
  static AppFacts facts;
  return facts;
}
}  // namespace

const std::string& Application::identifier() { return Facts().identifier; }
void Application::SetIdentifier(std::string identifier) { Facts().identifier = std::move(identifier); }
const std::string& Application::persistentDataPath() { return Facts().dataPath; }
void Application::SetPersistentDataPath(std::string path) { Facts().dataPath = std::move(path); }
void Application::Quit() { World::Current().RequestQuit(); }
// With no World there is nothing to quit, so the answer is false.
bool Application::isQuitting() { return World::HasCurrent() && World::Current().isQuitting(); }
bool Application::isWindowed() { return Facts().windowed; }
void Application::SetWindowed(bool windowed) { Facts().windowed = windowed; }
