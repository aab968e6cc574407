#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/pointer.h"
#include "platform/render/render_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

// Calls fn on every live component of type T on `object`, in place (the per-frame walks must not
// allocate, as GetComponents would).
template <class T, class Fn>
void ForEach(const GameObject& object, Fn&& fn) {
  object.ForEachComponent<T>([&](T& t) {
    if (!t.IsDestroyed()) fn(t);
  });
}

template <class T, class Pred>
bool Any(const GameObject& object, Pred&& pred) {
  bool found = false;
  ForEach<T>(object, [&](T& t) { found = found || pred(t); });
  return found;
}

// The element on `object` that takes hits, if any, and its area.
const RectTransform* HitArea(const GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return nullptr;
  if (const Image* image = object.GetComponent<Image>()) {
    if (image->enabled() && image->raycastTarget) return rect;
  }
  if (const Text* text = object.GetComponent<Text>()) {
    if (text->enabled() && text->raycastTarget) return rect;
  }
  if (!object.GetComponent<Image>() && Any<Button>(object, [](const Button& b) { return b.enabled(); })) {
    return rect;
  }
  return nullptr;
}

// Depth first, in hierarchy order, so the last hit found is the topmost.
void FindTopmost(GameObject& object, Vector2 point, GameObject*& topmost) {
  if (!object.ActiveInHierarchy()) return;
  if (Any<CanvasGroup>(object, [](const CanvasGroup& g) { return g.enabled() && !g.blocksRaycasts; })) return;
  if (const RectTransform* area = HitArea(object)) {
    if (area->ContainsScreenPoint(point)) topmost = &object;
  }
  for (Transform* child : object.transform().Children())
    FindTopmost(child->gameObject(), point, topmost);
}

}  // namespace

UiSystem::UiSystem(Engine& engine)
    : engine_(engine), pointer_(Pointer::Of(engine)), world_(RenderWorld::Of(engine)) {
  // The pointer exists first, so its input hook runs before this one.
  inputHook_ = engine_.AddPhaseHook(FramePhase::Input, [this](float) {
    UpdateLayout();
    RoutePointer();
  });
  renderHook_ = engine_.AddPhaseHook(FramePhase::Render, [this](float) { UpdateLayout(); });
}

UiSystem::~UiSystem() {
  engine_.RemovePhaseHook(inputHook_);
  engine_.RemovePhaseHook(renderHook_);
}

const std::vector<Canvas*>& UiSystem::RootCanvases() const {
  // Kept between frames: the layout and the hit test run every frame and must
  // not allocate once the list has grown.
  rootCanvases_.clear();
  for (Canvas* canvas : world_.Canvases()) {
    if (canvas->IsRootCanvas()) rootCanvases_.push_back(canvas);
  }
  // Creation order breaks ties, and the render world lists in creation order.
  // An insertion sort: stable, in place (std::stable_sort takes a buffer),
  // and there are only ever a few canvases.
  for (size_t i = 1; i < rootCanvases_.size(); ++i) {
    for (size_t j = i; j > 0 && rootCanvases_[j]->sortingOrder < rootCanvases_[j - 1]->sortingOrder; --j) {
      std::swap(rootCanvases_[j], rootCanvases_[j - 1]);
    }
  }
  return rootCanvases_;
}

void UiSystem::LayOutChildren(const GameObject& object) {
  for (const Transform* child : object.transform().Children()) {
    GameObject& go = child->gameObject();
    if (!go.ActiveInHierarchy()) continue;
    // Top-down, so the parents are in step already.
    if (RectTransform* rect = go.GetComponent<RectTransform>()) {
      rect->walk_ = walks_;
      rect->LayOutSelf();
    }
    ForEach<Button>(go, [this](Button& button) {
      walkedButtons_.push_back(&button);
      if (button.IsActiveAndEnabled()) button.RefreshVisual();
    });
    LayOutChildren(go);
  }
}

void UiSystem::QueueMoved(RectTransform& rect) {
  moved_.emplace_back(&rect);
}

bool UiSystem::WalkNeeded(const std::vector<Canvas*>& roots) const {
  if (walkRequested_ || engine_.GetScene().StructureVersion() != walkedVersion_) return true;
  if (roots.size() != walkedCanvases_.size()) return true;
  for (size_t i = 0; i < roots.size(); ++i) {
    if (roots[i] != walkedCanvases_[i].canvas || roots[i]->Size() != walkedCanvases_[i].size) return true;
  }
  return false;
}

void UiSystem::Walk(const std::vector<Canvas*>& roots) {
  ++walks_;
  walkRequested_ = false;
  walkedButtons_.clear();
  walkedCanvases_.clear();
  for (Canvas* canvas : roots) {
    if (const RectTransform* rect = canvas->rectTransform()) rect->UpdateLayout();
    LayOutChildren(canvas->gameObject());
    walkedCanvases_.push_back({canvas, canvas->Size()});
  }
  walkedVersion_ = engine_.GetScene().StructureVersion();
}

void UiSystem::UpdateLayout() {
  const std::vector<Canvas*>& roots = RootCanvases();
  if (WalkNeeded(roots)) {
    Walk(roots);
  } else {
    for (Canvas* canvas : roots) {
      if (const RectTransform* rect = canvas->rectTransform()) rect->UpdateLayout();
    }
    // By index: laying one out may queue another (a canvas driving its own Transform).
    for (size_t i = 0; i < moved_.size(); ++i) {
      RectTransform* rect = moved_[i].Get();
      if (!rect) continue;
      rect->queued_ = false;
      // Only what the walk would reach: an element below a root canvas, on an active object.
      if (rect->walk_ == walks_) rect->LayOutSelf();
    }
    for (Button* button : walkedButtons_) {
      if (!button->IsDestroyed() && button->IsActiveAndEnabled()) button->RefreshVisual();
    }
  }
  for (const Handle<RectTransform>& handle : moved_) {
    if (RectTransform* rect = handle.Get()) rect->queued_ = false;
  }
  moved_.clear();
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) const {
  GameObject* topmost = nullptr;
  for (Canvas* canvas : RootCanvases())
    FindTopmost(canvas->gameObject(), screenPoint, topmost);
  return topmost;
}

Button* UiSystem::ButtonAt(Vector2 screenPoint) const {
  GameObject* hit = Raycast(screenPoint);
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
    Button* found = nullptr;
    ForEach<Button>(t->gameObject(), [&found](Button& button) {
      if (!found && button.enabled()) found = &button;
    });
    if (found) return found;
  }
  return nullptr;
}

Button* UiSystem::PressedButton() const {
  return pressed_.Get();
}

void UiSystem::Press(Vector2 position) {
  Button* button = ButtonAt(position);
  pressed_ = button;
  if (button) button->PointerDown();
}

void UiSystem::Release(Vector2 position) {
  Button* button = pressed_.Get();
  pressed_.Reset();
  if (!button || !button->IsActiveAndEnabled() || !button->IsPressed()) return;
  button->PointerUp(ButtonAt(position) == button);
}

void UiSystem::RoutePointer() {
  const bool down = pointer_.GetButtonDown();
  const bool up = pointer_.GetButtonUp();
  const Vector2 position = pointer_.Position();
  if (down && up && pointer_.GetButton()) {
    Release(position);
    Press(position);
  } else {
    if (down) Press(position);
    if (up) Release(position);
  }
}

}  // namespace engine
