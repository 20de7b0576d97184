#include "kit/world_token.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace WexaKit {

namespace {

struct Entry {
  const World* world;
  std::weak_ptr<const uint64_t> token;
};

}  // namespace

uint64_t WorldToken::Current() {
  static std::vector<Entry> entries;
  static uint64_t lastToken = 0;
  World& world = World::Current();
  // An expired entry belongs to a World that is gone, even if a new one now
  // sits at the same address.
  std::erase_if(entries, [](const Entry& e) { return e.token.expired(); });
  for (const Entry& e : entries)
    if (e.world == &world)
      if (auto token = e.token.lock()) return *token;
  auto token = std::make_shared<const uint64_t>(++lastToken);
  world.sceneLoaded().Add([token](const std::string&) {});
  entries.push_back({&world, token});
  return *token;
}

}  // namespace WexaKit
