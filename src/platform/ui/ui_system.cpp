#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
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
    : engine_(engine),
      pointer_(Pointer::Of(engine)),
      world_(RenderWorld::Of(engine)),
      screen_(Screen::Of(engine)) {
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

bool UiSystem::RootsCurrent() const {
  // Which canvases are roots follows from the tree alone; the order also from their sorting
  // orders, which are plain fields.
  if (!rootsCurrent_ || rootsVersion_ != engine_.GetScene().StructureVersion()) return false;
  for (size_t i = 0; i < rootCanvases_.size(); ++i) {
    if (rootCanvases_[i]->sortingOrder != rootOrders_[i]) return false;
  }
  return true;
}

const std::vector<Canvas*>& UiSystem::RootCanvases() const {
  if (RootsCurrent()) return rootCanvases_;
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
  rootOrders_.clear();
  for (const Canvas* canvas : rootCanvases_)
    rootOrders_.push_back(canvas->sortingOrder);
  rootsVersion_ = engine_.GetScene().StructureVersion();
  rootsCurrent_ = true;
  return rootCanvases_;
}

bool UiSystem::FitChanged(const Canvas& canvas, const SeenCanvas& seen) const {
  // A root canvas's screen size, read without the lookups of Canvas::ScreenSize.
  const Vector2 screen = canvas.screenOverride_ ? *canvas.screenOverride_ : screen_.Size();
  return screen != seen.screen || canvas.referenceResolution != seen.reference ||
         canvas.matchWidthOrHeight != seen.match;
}

void UiSystem::PlaceCanvas(const Canvas& canvas, SeenCanvas& seen) {
  ++laidOut_;
  if (const RectTransform* rect = canvas.rectTransform()) rect->UpdateLayout();
  const Transform& t = canvas.transform();
  seen.canvas = &canvas;
  seen.transform = &t;
  seen.screen = canvas.ScreenSize();
  seen.reference = canvas.referenceResolution;
  seen.match = canvas.matchWidthOrHeight;
  seen.size = canvas.Size();
  // Read once placed: the count moves only when world values that were read go stale, so
  // reading them now makes any later move of the canvas or of an object above it count.
  t.LocalToWorldMatrix();
  seen.changes = t.Changes();
  seen.stale = false;
}

void UiSystem::NoteGroups(const GameObject& object) {
  ForEach<CanvasGroup>(object, [this](const CanvasGroup& group) {
    walkedGroups_.push_back({&group, group.enabled(), group.interactable});
  });
}

void UiSystem::LayOutChildren(const GameObject& object) {
  for (const Transform* child : object.transform().Children()) {
    GameObject& go = child->gameObject();
    if (!go.ActiveInHierarchy()) continue;
    // Top-down, so the parents are in step already.
    if (RectTransform* rect = go.GetComponent<RectTransform>()) {
      rect->walk_ = walks_;
      rect->LayOutSelf();
      ++laidOut_;
    }
    NoteGroups(go);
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

bool UiSystem::WalkNeeded(const std::vector<Canvas*>& roots) {
  if (walkRequested_ || engine_.GetScene().StructureVersion() != walkedVersion_) return true;
  if (roots.size() != walkedCanvases_.size()) return true;
  for (size_t i = 0; i < roots.size(); ++i) {
    SeenCanvas& seen = walkedCanvases_[i];
    const Canvas& canvas = *roots[i];
    if (&canvas != seen.canvas) return true;
    if (FitChanged(canvas, seen)) {
      // The size follows from the fit alone; the same size moves only the canvas itself.
      if (canvas.Size() != seen.size) return true;
      seen.stale = true;
    } else if (seen.transform->Changes() != seen.changes) {
      seen.stale = true;
    }
  }
  return false;
}

void UiSystem::Walk(const std::vector<Canvas*>& roots) {
  ++walks_;
  walkRequested_ = false;
  walkedButtons_.clear();
  walkedGroups_.clear();
  walkedCanvases_.resize(roots.size());
  for (size_t i = 0; i < roots.size(); ++i) {
    const Canvas& canvas = *roots[i];
    PlaceCanvas(canvas, walkedCanvases_[i]);
    // The groups above the canvas count for its buttons as well.
    for (const Transform* t = &canvas.transform(); t; t = t->Parent())
      NoteGroups(t->gameObject());
    LayOutChildren(canvas.gameObject());
  }
  walkedVersion_ = engine_.GetScene().StructureVersion();
}

bool UiSystem::GroupsChanged() {
  bool changed = false;
  for (SeenGroup& seen : walkedGroups_) {
    const bool enabled = seen.group->enabled();
    const bool interactable = seen.group->interactable;
    if (enabled == seen.enabled && interactable == seen.interactable) continue;
    seen.enabled = enabled;
    seen.interactable = interactable;
    changed = true;
  }
  return changed;
}

void UiSystem::RefreshButtons() {
  for (Button* button : walkedButtons_) {
    if (!button->IsDestroyed() && button->IsActiveAndEnabled()) button->RefreshVisual();
  }
}

void UiSystem::UpdateLayout() {
  const std::vector<Canvas*>& roots = RootCanvases();
  if (WalkNeeded(roots)) {
    Walk(roots);
  } else {
    // A canvas is placed again when its screen or scale settings changed or something moved it
    // or an object above it.
    for (size_t i = 0; i < roots.size(); ++i) {
      if (walkedCanvases_[i].stale) PlaceCanvas(*roots[i], walkedCanvases_[i]);
    }
    // By index: laying one out may queue another (a canvas driving its own Transform).
    for (size_t i = 0; i < moved_.size(); ++i) {
      RectTransform* rect = moved_[i].Get();
      if (!rect) continue;
      rect->queued_ = false;
      // Only what the walk would reach: an element below a root canvas, on an active object.
      if (rect->walk_ == walks_) {
        rect->LayOutSelf();
        ++laidOut_;
      }
    }
    // A button's own changes refresh its look at once (see Button); a group's are plain fields.
    if (GroupsChanged()) RefreshButtons();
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
