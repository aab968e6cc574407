#include "scene/settings_menu.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/input/pointer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scene/game_assets.h"
#include "widgets/auto_menu_close_behaviour.h"
#include "widgets/button_pressed_displacement.h"

using Velmora::Widgets::AutoMenuCloseBehaviour;
using Velmora::Widgets::CollapsableMenuBehaviour;
using Velmora::Widgets::ToggleButtonBehaviour;

void InterfacePressGate::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("menu", menu);
}

void InterfacePressGate::Awake() {
  hook_ = engine().AddPhaseHook(engine::FramePhase::Input, [this](float) { Sample(); });
}

void InterfacePressGate::OnDestroy() {
  engine().RemovePhaseHook(hook_);
  Hold(false);
}

bool InterfacePressGate::TakesPressAt(engine::Vector2 screenPoint) const {
  const CollapsableMenuBehaviour* m = menu.Get();
  if (m && (m->opened || m->animating)) return true;
  const engine::GameObject* root = area.Get();
  const engine::UiSystem* ui = engine().FindSystem<engine::UiSystem>();
  if (!root || !ui) return false;
  const engine::GameObject* hit = ui->Raycast(screenPoint);
  return hit && (hit == root || hit->transform().IsChildOf(root->transform()));
}

void InterfacePressGate::Sample() {
  const engine::Pointer& pointer = engine::Pointer::Of(engine());
  releaseFrame_ = false;
  if (pointer.GetButtonDown() && !owned_) owned_ = TakesPressAt(pointer.Position());
  if (owned_ && pointer.GetButtonUp()) {
    // The release frame is the press's too: the prompt is dismissed on a release.
    owned_ = pointer.GetButton() && TakesPressAt(pointer.Position());
    releaseFrame_ = true;
  }
  Hold(Holding());
}

void InterfacePressGate::Hold(bool hold) {
  if (hold) {
    for (const auto& handle : held) {
      engine::Component* c = handle.Get();
      if (!c || !c->enabled()) continue;
      c->SetEnabled(false);
      disabled_.push_back(handle);
    }
    return;
  }
  for (const auto& handle : disabled_) {
    if (engine::Component* c = handle.Get()) c->SetEnabled(true);
  }
  disabled_.clear();
}

namespace {

constexpr engine::Color kBacking{0.08f, 0.1f, 0.16f, 0.85f};
constexpr engine::Color kCogColour{1.0f, 0.72f, 0.15f, 1};
constexpr engine::Color kRowColour{1, 1, 1, 0.12f};
constexpr float kCog = 150;    // the cog button's side, canvas units
constexpr float kMargin = 30;  // from the screen's edges
constexpr float kRow = 150;    // one switch's row
constexpr float kWidth = 440;  // the panel's

engine::RectTransform& At(engine::GameObject& parent, const char* name, engine::Vector2 anchorMin,
                          engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                          engine::Vector2 size) {
  engine::RectTransform& rect = engine::CreateUiObject(parent, name);
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

engine::Image& Icon(engine::GameObject& parent, const char* name, const char* sprite, engine::Color colour) {
  engine::RectTransform& rect = At(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-36, -36});
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.sprite = sprite;
  image.color = colour;
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// One switch: a row with the icon at its left and the caption beside it; the whole row presses.
ToggleButtonBehaviour& Switch(engine::GameObject& panel, const char* name, float top, const char* caption,
                              const char* on, const char* off, engine::SharedBool& value,
                              engine::Button*& buttonOut) {
  engine::RectTransform& row =
      At(panel, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * kMargin, kRow - 20});
  auto& backing = row.gameObject().AddComponent<engine::Image>();
  backing.sprite = "button";
  backing.color = kRowColour;
  auto& button = row.gameObject().AddComponent<engine::Button>();
  button.targetGraphic = &backing;
  buttonOut = &button;

  // The icon is the switch's image; the toggle and its button sit on the icon's object, the
  // button taking hits over the whole row through the row's backing.
  engine::RectTransform& slot = At(row.gameObject(), "Icon", {0, 0}, {0, 1}, {0, 0.5f}, {24, 0}, {96, -30});
  auto& icon = slot.gameObject().AddComponent<engine::Image>();
  icon.color = {1, 1, 1, 1};
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  auto& iconButton = slot.gameObject().AddComponent<engine::Button>();
  iconButton.targetGraphic = &icon;
  iconButton.SetEnabled(false);  // the row's button takes the presses; this one only holds the looks
  auto& toggle = slot.gameObject().AddComponent<ToggleButtonBehaviour>();
  toggle.onSprite = on;
  toggle.offSprite = off;
  toggle.toggleVariable = &value;

  engine::RectTransform& label =
      At(row.gameObject(), "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {70, 0}, {-160, 0});
  auto& text = label.gameObject().AddComponent<engine::Text>();
  text.text = caption;
  text.fontSize = 54;
  text.color = {1, 1, 1, 1};
  text.alignment = engine::TextAnchor::MiddleLeft;
  text.raycastTarget = false;
  auto& pressed = row.gameObject().AddComponent<Velmora::ButtonPressedDisplacement>();
  pressed.textRect = &label;
  button.onPointerDown.Add(&pressed, &Velmora::ButtonPressedDisplacement::Down);
  button.onPointerUp.Add(&pressed, &Velmora::ButtonPressedDisplacement::Up);
  return toggle;
}

}  // namespace

SettingsMenu BuildSettingsMenu(engine::GameObject& canvas, GameAssets& a) {
  SettingsMenu m;
  engine::RectTransform& root = At(canvas, "Settings", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

  // The mask is the strip under the screen's top edge: the hidden panel waits above the screen.
  engine::RectTransform& mask =
      At(root.gameObject(), "Menu Mask", {1, 1}, {1, 1}, {1, 1}, {-kMargin, 0}, {kWidth, 10});
  const float height = kMargin + kCog + 20 + 2 * kRow + 10;
  engine::RectTransform& panel =
      At(mask.gameObject(), "Menu Panel", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kWidth, height});
  auto& backing = panel.gameObject().AddComponent<engine::Image>();
  backing.sprite = "panel";
  backing.color = kBacking;
  // Transparent until the first open, so the panel does not show where it was built for a frame.
  panel.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0;
  const float firstRow = kMargin + kCog + 20;
  m.sound = &Switch(panel.gameObject(), "Sound", firstRow, "Sound", "sound_on", "sound_off", a.soundOn,
                    m.soundButton);
  m.vibration = &Switch(panel.gameObject(), "Vibration", firstRow + kRow, "Vibration", "vibration_on",
                        "vibration_off", a.vibrationOn, m.vibrationButton);

  m.menu = &mask.gameObject().AddComponent<CollapsableMenuBehaviour>();
  m.menu->menu = &panel;
  m.menu->mask = &mask;
  mask.gameObject().AddComponent<AutoMenuCloseBehaviour>();

  // In the panel's top-right corner, drawn after the panel: the panel slides out from behind it.
  engine::RectTransform& cog = At(root.gameObject(), "Settings Button", {1, 1}, {1, 1}, {1, 1},
                                  {-kMargin - 20, -kMargin}, {kCog, kCog});
  auto& cogBacking = cog.gameObject().AddComponent<engine::Image>();
  cogBacking.sprite = "button";
  cogBacking.color = kBacking;
  m.settingsButton = &cog.gameObject().AddComponent<engine::Button>();
  m.settingsButton->targetGraphic = &cogBacking;
  Icon(cog.gameObject(), "Cog", "settings", kCogColour);

  m.gate = &root.gameObject().AddComponent<InterfacePressGate>();
  m.gate->menu = m.menu;
  m.gate->area = &root.gameObject();
  return m;
}
