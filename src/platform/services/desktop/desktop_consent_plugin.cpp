/*
 * Answers consent requests from the stored choice, a fixed answer, the form or a plain refusal,
 * tried in that order. The constructor loads the stored choice and Install ties the plugin to the
 * bridge. Requests that need the form collect in waiting_ until its answer is remembered and
 * delivered to them; the other answers go through the main-thread queue.
 */
#include "platform/services/desktop/desktop_consent_plugin.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/owner_only_file.h"
#include "platform/engine/message_registry.h"
#include "platform/engine/world.h"
#include "platform/services/desktop/desktop_plugin_bridge.h"

namespace {

constexpr const char* kAnswerKey = "consent";
constexpr const char* kAccepted = "accepted";
constexpr const char* kDeclined = "declined";

}  // namespace

DesktopConsentPlugin::DesktopConsentPlugin(Options options) : options_(std::move(options)) {
  if (options_.storagePath.empty()) return;
  std::ifstream in(options_.storagePath, std::ios::binary);
  // A file that cannot be opened means no answer yet, so the warning below is skipped.
  if (!in) return;
  std::ostringstream text;  // read whole, not a character at a time
  text << in.rdbuf();
  // Without exceptions, broken JSON gives a discarded value that is not an object, so stored_
  // stays empty and the user is asked again.
  nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (stored.is_object() && stored.contains(kAnswerKey) && stored[kAnswerKey].is_string()) {
    const std::string answer = stored[kAnswerKey].get<std::string>();
    if (answer == kAccepted)
      stored_ = true;
    else if (answer == kDeclined)
      stored_ = false;
  }
  if (!stored_)
    Log::Warning("The stored consent in " + options_.storagePath + " is unreadable; asking again");
}

void DesktopConsentPlugin::Install(DesktopPluginBridge& bridge, const std::string& className,
                                   Options options) {
  // The registered lambda shares ownership of the plugin, which the form's callback relies on
  // because it captures this.
  auto plugin = std::make_shared<DesktopConsentPlugin>(std::move(options));
  bridge.Define(className, "GetUserConsent",
                [plugin](const std::vector<std::string>& arguments) { plugin->GetUserConsent(arguments); });
}

void DesktopConsentPlugin::GetUserConsent(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) {
    Log::Error("GetUserConsent needs a publisher identifier and an object name");
    return;
  }
  const std::string& objectName = arguments[1];
  if (stored_) return DeliverLater(objectName, *stored_);
  if (options_.fixedAnswer) return DeliverLater(objectName, *options_.fixedAnswer);
  if (!options_.showForm) return DeliverLater(objectName, false);
  // Two requests during one form both wait here and get the same answer.
  waiting_.push_back(objectName);
  if (formShown_) return;
  // Set before the form is shown, so a form that answers within the call can clear it again.
  formShown_ = true;
  options_.showForm([this](bool accepted) {
    formShown_ = false;
    // Remembered before delivery, so a receiver that asks again meanwhile gets the stored answer
    // and no second form.
    Remember(accepted);
    std::vector<std::string> receivers = std::move(waiting_);
    waiting_.clear();
    for (const std::string& name : receivers) Deliver(name, accepted);
  });
}

void DesktopConsentPlugin::Remember(bool accepted) {
  // Set before the write, so the choice holds for this run even if storing it fails.
  stored_ = accepted;
  if (options_.storagePath.empty()) return;
  // Written beside and renamed over, so a crash leaves the old answer or the new one.
  std::string error;
  const std::string text = nlohmann::json{{kAnswerKey, accepted ? kAccepted : kDeclined}}.dump() + "\n";
  if (!OwnerOnlyFile::Replace(options_.storagePath, text, error))
    Log::Warning("The consent could not be stored in " + options_.storagePath + ": " + error);
}

void DesktopConsentPlugin::Deliver(const std::string& objectName, bool accepted) {
  const std::string value = accepted ? "true" : "false";
  SendMessage(objectName, "submitUserConsentAds", value);
  SendMessage(objectName, "submitUserConsentAnalytics", value);
}

void DesktopConsentPlugin::DeliverLater(const std::string& objectName, bool accepted) {
  // The name is captured by copy, since the caller's string may be gone when the task runs.
  World::Current().mainThreadQueue()->Post([objectName, accepted] { Deliver(objectName, accepted); });
}
