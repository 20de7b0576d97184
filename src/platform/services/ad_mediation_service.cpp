/*
 * Finds the current World's ad backend and puts the consent dialog state into words.
 */
#include "platform/services/ad_mediation_service.h"

#include "platform/engine/world.h"

AdMediationService* AdMediationService::Find() {
  // Checked first because there may be no current World to ask.
  if (!World::HasCurrent()) return nullptr;
  return World::Current().GetSystem<AdMediationService>();
}

const char* ConsentDialogStateName(AdMediationService::ConsentDialogState state) {
  switch (state) {
    case AdMediationService::ConsentDialogState::Applies:
      return "Applies";
    case AdMediationService::ConsentDialogState::DoesNotApply:
      return "DoesNotApply";
    case AdMediationService::ConsentDialogState::Unknown:
      break;
  }
  // A value outside the enum ends here too.
  return "Unknown";
}
