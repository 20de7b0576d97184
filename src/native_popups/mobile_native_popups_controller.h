#pragma once
// MobileNativePopupsController: the game's way to the system's own alert
// dialogs — a message with one button, a dialog with two, one with any
// number, and the store-rating dialog. Callers pass texts and plain
// callbacks; any callback may be empty and is then skipped. Each call shows
// one dialog at once; nothing is queued or remembered. Without a dialog
// service in the world the calls do nothing. Main thread.

#include <functional>
#include <string>
#include <vector>

#include "kit/singleton_mono.h"

class MobileNativePopupsController : public WexaKit::SingletonMono<MobileNativePopupsController> {
 public:
  using Action = std::function<void()>;

  /// One button of a custom dialog.
  struct NativePopupAction {
    std::string buttonText;
    Action action;  ///< may be empty
  };

  /// The store's page of this game: the setting "storeLinkPrefix" followed
  /// by "details?id=" and the application identifier.
  static std::string appLink();

  /// The one button is the suggested one.
  void ShowMessage(const std::string& title, const std::string& message, const std::string& btText,
                   Action onAction, Action onDismiss);
  /// `suggested` names the positive action's caption (drawn as the
  /// suggested button); empty suggests none.
  void ShowDialog(const std::string& title, const std::string& message, const std::string& btOne,
                  const std::string& btTwo, Action onActionFirst, Action onActionSecond, Action onDismiss,
                  const std::string& suggested = "");
  void ShowCustom(const std::string& title, const std::string& message,
                  const std::vector<NativePopupAction>& actions, Action onDismiss, const std::string& suggested = "");
  /// The rate button opens appLink() in the store, then runs onRate.
  void ShowRate(const std::string& title, const std::string& message, const std::string& btRate,
                const std::string& btCancell, const std::string& btLater, Action onRate, Action onCancelled,
                Action onLater);

  /// Sample dialogs 1 (message) to 4 (rating); each answer writes a "##" debug line.
  void Test(int32_t cnt);
};
