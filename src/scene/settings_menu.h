#pragma once
// The settings menu in the screen's top-right corner: a cog button that drops a panel down from
// behind the screen's top edge, with the sound and vibration switches on it. A press anywhere
// outside the open panel closes it.
//
// The panel spans the cog's corner too, so a press on the cog while the menu is open counts as
// inside: the cog's click closes the menu, not the press outside followed by a click that opens it
// again.
//
// Presses on the menu belong to the menu: an InterfacePressGate keeps them from the race's
// readers of the pointer (the start prompt's dismissal, the launch tutorial) and tells the
// on-screen stick where not to start.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/ui/button.h"
#include "widgets/collapsable_menu_behaviour.h"
#include "widgets/toggle_button_behaviour.h"

struct GameAssets;

// Holds race components out of a press that belongs to the menu: from the frame the press goes
// down on the menu (or anywhere while the menu shows) to the frame after its release, the
// components in `held` are disabled, and enabled again afterwards (only those it disabled).
// Runs in the input phase, after the pointer and the interface have taken the frame's events.
class InterfacePressGate : public engine::Component {
 public:
  engine::Handle<Velmora::Widgets::CollapsableMenuBehaviour> menu;  // required
  engine::Handle<engine::GameObject> area;                          // the menu's root: presses on it
  std::vector<engine::Handle<engine::Component>> held;              // the race's pointer readers

  // Whether a press going down at `screenPoint` (pixels, y up) is the menu's: the menu is open or
  // sliding, or the point is on an element of the menu that takes hits.
  bool TakesPressAt(engine::Vector2 screenPoint) const;
  // A press of the menu's is down, or was released in the previous frame.
  bool Holding() const { return owned_ || releaseFrame_; }

  void Awake() override;
  void OnDestroy() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  void Sample();
  void Hold(bool hold);

  int hook_ = 0;
  bool owned_ = false;
  bool releaseFrame_ = false;
  std::vector<engine::Handle<engine::Component>> disabled_;
};

struct SettingsMenu {
  engine::Button* settingsButton = nullptr;
  Velmora::Widgets::CollapsableMenuBehaviour* menu = nullptr;
  Velmora::Widgets::ToggleButtonBehaviour* sound = nullptr;
  Velmora::Widgets::ToggleButtonBehaviour* vibration = nullptr;
  engine::Button* soundButton = nullptr;
  engine::Button* vibrationButton = nullptr;
  InterfacePressGate* gate = nullptr;
};

// Builds the menu as the canvas's next child; the switches are bound to the assets' soundOn and
// vibrationOn. Clicks and redraws are bound by the scene.
SettingsMenu BuildSettingsMenu(engine::GameObject& canvas, GameAssets& a);
