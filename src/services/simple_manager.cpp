/*
 * Moves one on/off value between a shared boolean and the preference store, reading it in a
 * routine begun at start and writing it back on each save call.
 */
#include "services/simple_manager.h"

#include "platform/core/engine.h"
#include "platform/core/reference_check.h"
#include "platform/prefs/preferences.h"

namespace Velmora::Managers {

void SimpleManager::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("managerStatus", managerStatus);
}

void SimpleManager::Awake() {
  survivesSceneLoads_ = true;
}

void SimpleManager::Start() {
  StartRoutine(LoadSettings());
}

engine::Routine SimpleManager::LoadSettings() {
  co_await engine::WaitForSeconds{0};
  managerStatus->SetValue(engine::Preferences::Of(engine()).GetInt(settingsLabel, 1) == 1);
}

void SimpleManager::SaveStatus(bool /*value*/) {
  // Writes 1 or 0, which LoadSettings tells apart by testing for 1.
  engine::Preferences::Of(engine()).SetInt(settingsLabel, managerStatus->Value() ? 1 : 0);
}

}  // namespace Velmora::Managers
