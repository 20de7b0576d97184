#include "kit/app_install_checker.h"

#include "platform/services/installed_applications.h"

namespace WexaKit {

bool AppInstallChecker::CheckAppInstallation(const std::string& bundleId) {
  try {
    return InstalledApplications::Current().IsInstalled(bundleId);
  } catch (const std::exception&) {
    return false;  // a query that fails means "not launchable"
  }
}

}  // namespace WexaKit
