/*
 * Turns popup requests into calls on the current World's NativeDialogs system. The message and
 * two-button forms are thin wrappers that pack their captions and callbacks into a button list for
 * ShowCustom, which builds the NativeDialog and hands it over. The rating form goes straight to
 * ShowRating with the store link.
 */
#include "native_popups/mobile_native_popups_controller.h"

#include <utility>

#include "kit/wexa_debug.h"
#include "platform/engine/application.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/services/native_dialogs.h"

namespace {

// Looked up anew on every call rather than cached, so a popup goes to whichever World is current
// at that moment; may be null.
NativeDialogs* Dialogs() { return World::Current().GetSystem<NativeDialogs>(); }

/// A sample's answer: its debug line.
MobileNativePopupsController::Action Say(std::string line) {
  // The closure owns its text, because it runs long after the caller's string is gone.
  return [line = std::move(line)] { WexaKit::WexaDebug::Log(line); };
}

}  // namespace

// No separator is inserted: "store/apps/" becomes "store/apps/details?id=" plus the identifier, so
// the setting must bring its own trailing slash.
std::string MobileNativePopupsController::appLink() {
  std::string address = Settings::Current().GetString("storeLinkPrefix");
  // The setting may already hold the whole app-details address.
  if (!address.ends_with("details?id=")) address += "details?id=";
  return address + Application::identifier();
}

void MobileNativePopupsController::ShowMessage(const std::string& title, const std::string& message,
                                               const std::string& btText, Action onAction, Action onDismiss) {
  // The suggested button is picked by caption, hence btText is passed twice.
  ShowCustom(title, message, {{btText, std::move(onAction)}}, std::move(onDismiss), btText);
}

void MobileNativePopupsController::ShowDialog(const std::string& title, const std::string& message,
                                              const std::string& btOne, const std::string& btTwo,
                                              Action onActionFirst, Action onActionSecond, Action onDismiss,
                                              const std::string& suggested) {
  ShowCustom(title, message, {{btOne, std::move(onActionFirst)}, {btTwo, std::move(onActionSecond)}},
             std::move(onDismiss), suggested);
}

void MobileNativePopupsController::ShowCustom(const std::string& title, const std::string& message,
                                              const std::vector<NativePopupAction>& actions, Action onDismiss,
                                              const std::string& suggested) {
  NativeDialogs* dialogs = Dialogs();
  // Without the service no callback runs, not even onDismiss, so callers can't count on an answer.
  if (!dialogs) return;
  NativeDialog dialog{title, message, {}, std::move(onDismiss), suggested};
  // Captions and callbacks are copied, so the caller's list need not outlive this call.
  for (const NativePopupAction& action : actions) dialog.buttons.push_back({action.buttonText, action.action});
  dialogs->Show(std::move(dialog));
}

void MobileNativePopupsController::ShowRate(const std::string& title, const std::string& message,
                                            const std::string& btRate, const std::string& btCancell,
                                            const std::string& btLater, Action onRate, Action onCancelled,
                                            Action onLater) {
  NativeDialogs* dialogs = Dialogs();
  if (!dialogs) return;
  // Callers get no dismiss callback here; a dismissal only writes a debug line.
  dialogs->ShowRating(title, message, btRate, btCancell, btLater, appLink(), std::move(onRate),
                      std::move(onCancelled), std::move(onLater), Say("rate us dialog dismissed!"));
}

// Values outside 1 to 4 show nothing.
void MobileNativePopupsController::Test(int32_t cnt) {
  switch (cnt) {
    case 1:
      ShowMessage("MessagePopup", "It's message", "Ok", Say("##MESSAGE OK"), Say("##MESSAGE DISMISS"));
      break;
    case 2:
      ShowDialog("DialogPopup", "It's Dialog", "Yup", "Nope", Say("##DIALOG YUP"), Say("##DIALOG NOPE"),
                 Say("##DIALOG DISMISS"));
      break;
    case 3:
      ShowCustom("CustomPopup", "It's custom message",
                 {{"First", Say("##CUSTOM 1")}, {"Second", Say("##CUSTOM 2")}, {"Third", Say("##CUSTOM 3")}},
                 Say("##CUSTOM DISMISS"));
      break;
    case 4:
      ShowRate("Rate us", "Rate us please", "Rate", "Nope", "Later", Say("##RATE RATE"), Say("##RATE NOPE"),
               Say("##RATE LATER"));
      break;
    default:
      break;
  }
}
