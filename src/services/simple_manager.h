#pragma once
// One on/off setting of the player (the sound switch, the vibration switch), live in a
// SharedBool and kept in the preference store under `settingsLabel`, 1 for on.
//
// The frame after its start the stored value replaces the SharedBool's: a missing key reads as
// on, and anything stored other than 1 as off. Until then the SharedBool keeps what it held.
// SaveStatus writes the SharedBool's current value back; the interface's switches flip the
// SharedBool and bind SaveStatus to its change. The manager's object survives scene loads.

#include <string>

#include "platform/core/component.h"
#include "platform/shared/shared.h"

namespace Velmora::Managers {

class SimpleManager : public engine::Component {
 public:
  std::string settingsLabel;                    // the preference key; one per switch
  engine::SharedBool* managerStatus = nullptr;  // the live value, true = on

  void Awake() override;
  void Start() override;

  // Stores managerStatus's current value (1 or 0). The argument is not consulted: a change
  // listener of the switch passes the new value, but the stored one follows the SharedBool.
  void SaveStatus(bool value);

  // Marked when created: the object is kept when another scene loads.
  bool SurvivesSceneLoads() const { return survivesSceneLoads_; }

  // managerStatus.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  engine::Routine LoadSettings();

  bool survivesSceneLoads_ = false;
};

}  // namespace Velmora::Managers
