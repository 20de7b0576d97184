/*
 * Builds the rating alert from the general dialog type and leaves showing it to the backend.
 */
#include "platform/services/native_dialogs.h"

#include <utility>

void NativeDialogs::ShowRating(const std::string& title, const std::string& message, const std::string& rate,
                               const std::string& cancel, const std::string& later, const std::string& storeUrl,
                               std::function<void()> onRate, std::function<void()> onCancel,
                               std::function<void()> onLater, std::function<void()> onDismiss) {
  NativeDialog dialog{title, message, {}, std::move(onDismiss), rate};
  // The closure holds a plain this, so this object must still exist when the button is chosen. The
  // address is captured by copy, as the caller's string may be gone by then.
  dialog.buttons.push_back({rate, [this, storeUrl, onRate = std::move(onRate)] {
                              OpenStore(storeUrl);
                              if (onRate) onRate();
                            }});
  dialog.buttons.push_back({cancel, std::move(onCancel)});
  dialog.buttons.push_back({later, std::move(onLater)});
  Show(std::move(dialog));
}
