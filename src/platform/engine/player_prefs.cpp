/*
 * Forwards each preference call to the store that is current at that moment. Store() makes the
 * choice on every call, so installing another store takes effect with the next access. The state
 * is kept in one function-local static, shared by all callers and built on first use.
 */
#include "platform/engine/player_prefs.h"

#include <memory>

#include "platform/engine/preference_store.h"

namespace {

struct CurrentStore {
  // Not owned, unlike the fallback below, which lives until the program ends.
  PreferenceStore* installed = nullptr;
  std::unique_ptr<PreferenceStore> fallback;
};

CurrentStore& State() {
  static CurrentStore state;
  return state;
}

}  // namespace

// No values move between stores: what was written to the fallback stays there and is seen again
// once null is installed.
void PlayerPrefs::SetStore(PreferenceStore* store) { State().installed = store; }

PreferenceStore& PlayerPrefs::Store() {
  CurrentStore& state = State();
  if (state.installed) return *state.installed;
  // Made once and then kept, so repeated calls without an installed store see the same values.
  if (!state.fallback) state.fallback = PreferenceStore::InMemory();
  return *state.fallback;
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
int32_t PlayerPrefs::LoadInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max) {
  return Store().LoadInt(key, defaultValue, min, max);
}
std::string PlayerPrefs::LoadString(std::string_view key, std::string_view defaultValue) {
  return Store().LoadString(key, defaultValue);
}
bool PlayerPrefs::Save() { return Store().Save(); }
