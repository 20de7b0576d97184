#pragma once
// ScriptedNativeDialogs: the native dialogs of tests. Dialogs stay open
// until the test chooses a button or dismisses them; store addresses opened
// are recorded.

#include <string>
#include <utility>
#include <vector>

#include "platform/services/native_dialogs.h"

class ScriptedNativeDialogs : public NativeDialogs {
 public:
  void Show(NativeDialog dialog) override {
    shown.push_back(dialog);
    open.push_back(std::move(dialog));
  }
  void OpenStore(const std::string& url) override { storeOpened.push_back(url); }

  /// The captions of the newest open dialog, in order.
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    if (!open.empty())
      for (const NativeDialogButton& button : open.back().buttons) captions.push_back(button.caption);
    return captions;
  }
  /// Chooses button `index` of the newest open dialog; false when there is none.
  bool Choose(size_t index) {
    if (open.empty() || index >= open.back().buttons.size()) return false;
    NativeDialog dialog = std::move(open.back());
    open.pop_back();
    if (dialog.buttons[index].onChosen) dialog.buttons[index].onChosen();
    return true;
  }
  /// Dismisses the newest open dialog; false when there is none.
  bool Dismiss() {
    if (open.empty()) return false;
    NativeDialog dialog = std::move(open.back());
    open.pop_back();
    if (dialog.onDismiss) dialog.onDismiss();
    return true;
  }

  std::vector<NativeDialog> shown;
  std::vector<NativeDialog> open;
  std::vector<std::string> storeOpened;
};
