// InstalledApplications::Current and SetCurrent: the desktop backend is the
// one in use unless a test or the executable installs another. Kept beside
// the backend so that the interface names none of its backends.

#include <memory>

#include "platform/engine/settings.h"
#include "platform/services/desktop/desktop_installed_applications.h"
#include "platform/services/installed_applications.h"

namespace {
std::unique_ptr<InstalledApplications>& Slot() {
  static std::unique_ptr<InstalledApplications> current;
  return current;
}
}  // namespace

InstalledApplications& InstalledApplications::Current() {
  auto& slot = Slot();
  if (!slot) slot = DesktopInstalledApplications::FromSettings(Settings::Current());
  return *slot;
}

void InstalledApplications::SetCurrent(std::unique_ptr<InstalledApplications> backend) {
  Slot() = std::move(backend);
}
