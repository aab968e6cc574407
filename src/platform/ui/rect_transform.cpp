/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle, and keeps the
 * Transform's local x and y in agreement with them. Sizes are not cached: they are worked out on
 * demand up the chain of direct parents. Adopt reads an outside move of the Transform back into
 * the anchored position, and Place writes the anchored position out, so Adopt has to run before
 * Place or the outside move is lost. Both compare or record the last placed position and parent,
 * which LocalPositionSet also uses to tell this element's own writes from others.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace engine {

// --- Stored values ----------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 anchor) {
  SetAnchors(anchor, anchorMax_);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  SetAnchors(anchorMin_, anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  // Must precede the assignments: a pending outside move is converted with AnchorReference(),
  // which depends on the old anchors and pivot.
  Adopt();
  if (min != anchorMin_ || max != anchorMax_) ShapeChanged();
  anchorMin_ = min;
  anchorMax_ = max;
  Place();
}

void RectTransform::SetPivot(Vector2 pivot) {
  Adopt();
  if (pivot != pivot_) ShapeChanged();
  pivot_ = pivot;
  Place();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  Adopt();
  if (sizeDelta != sizeDelta_) ShapeChanged();
  sizeDelta_ = sizeDelta;
  Place();
}

Vector2 RectTransform::AnchoredPosition() const {
  Adopt();
  return anchoredPosition_;
}

// No Adopt here, since the new position replaces any pending outside move, and no ShapeChanged,
// since the size stays the same.
void RectTransform::SetAnchoredPosition(Vector2 position) {
  anchoredPosition_ = position;
  Place();
}

Vector2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 change = offset - OffsetMin();
  if (change != Vector2(0, 0)) ShapeChanged();
  // With pivot 0.5, size delta 100 and anchored position 0, raising the min offset from -50 to -30
  // gives size delta 80 and position 10, so the max offset stays 10 + 40 = 50.
  sizeDelta_ -= change;
  anchoredPosition_ += change * (Vector2(1, 1) - pivot_);
  Place();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 change = offset - OffsetMax();
  if (change != Vector2(0, 0)) ShapeChanged();
  sizeDelta_ += change;
  anchoredPosition_ += change * pivot_;
  Place();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const RectTransform* parent = ParentRect();
  const float parentSize = parent ? parent->Size()[i] : 0.0f;
  Vector2 delta = sizeDelta_;
  // In a parent 800 wide with anchors 0.25 and 0.75, the anchors already span 400, so a size of
  // 500 needs a delta of 100.
  delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

// --- Geometry ---------------------------------------------------------------------------------

const Canvas* RectTransform::DrivingCanvas() const {
  const Canvas* canvas = gameObject().GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

// A root canvas counts as centred whatever pivot_ holds; children see this through Rect() in
// AnchorReference.
Vector2 RectTransform::EffectivePivot() const {
  return DrivingCanvas() ? Vector2(0.5f, 0.5f) : pivot_;
}

RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = transform().Parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

// Recurses through direct parents until a root canvas supplies its own size or a parent has no
// RectTransform, which counts as zero.
Vector2 RectTransform::Size() const {
  if (const Canvas* canvas = DrivingCanvas()) return canvas->Size();
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2(0, 0);
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

UiRect RectTransform::Rect() const {
  const Vector2 size = Size();
  const Vector2 min = -EffectivePivot() * size;
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return {0, 0};
  const UiRect p = parent->Rect();
  // For a parent spanning -400 to 400, anchors 0 and 1 and pivot 0.25 give -400 + 800 * 0.25 =
  // -200.
  return p.Min() + p.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

// --- Keeping the Transform in step ------------------------------------------------------------

void RectTransform::Adopt() const {
  if (DrivingCanvas()) return;
  const Transform& t = transform();
  const Vector3 local = t.LocalPosition();
  // Local z is left out, so a change of depth alone is no move. A resized parent doesn't count
  // either, which is why the anchored position survives it.
  const bool movedElsewhere =
      !placed_ || t.Parent() != placedParent_ || local.x != placedLocal_.x || local.y != placedLocal_.y;
  if (!movedElsewhere) return;
  anchoredPosition_ = Vector2(local) - AnchorReference();
  placedLocal_ = Vector2(local);
  placedParent_ = t.Parent();
  placed_ = true;
}

void RectTransform::Place() const {
  if (DrivingCanvas()) return;
  Transform& t = transform();
  const Vector2 target = AnchorReference() + anchoredPosition_;
  const Vector3 local = t.LocalPosition();
  // Noted first, so that the watcher knows the write for this element's own.
  placedLocal_ = target;
  placedParent_ = t.Parent();
  placed_ = true;
  if (local.x != target.x || local.y != target.y) t.SetLocalPosition({target.x, target.y, local.z});
}

// --- Telling the UI system ----------------------------------------------------------------------

RectTransform::~RectTransform() {
  transform().RemoveWatcher(this);
}

void RectTransform::Awake() {
  transform().SetWatcher(this);
}

// queued_ keeps the element in the list once however often it moves; the UI system's pass clears
// it.
void RectTransform::LocalPositionSet() {
  if (queued_) return;
  const Transform& t = transform();
  const Vector3 local = t.LocalPosition();
  if (placed_ && t.Parent() == placedParent_ && local.x == placedLocal_.x && local.y == placedLocal_.y)
    return;
  // Without a UI system there are no passes: the first one walks the whole tree.
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) {
    ui->QueueMoved(*this);
    queued_ = true;
  }
}

// Asks for a whole walk because the descendants' own Transforms haven't moved, so nothing would
// queue them.
void RectTransform::ShapeChanged() const {
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->RequestWalk();
}

void RectTransform::LayOutSelf() const {
  if (const Canvas* canvas = DrivingCanvas()) {
    canvas->DriveTransform();
    return;
  }
  // Adopt first keeps an outside move; Place then follows any change in the parent's rect.
  Adopt();
  Place();
}

void RectTransform::UpdateLayout() const {
  // The nearest laid-out ancestor, usually the direct parent: an object without a RectTransform
  // in between still carries the world pose of the rects above it.
  for (const Transform* above = transform().Parent(); above; above = above->Parent()) {
    if (const RectTransform* rect = above->gameObject().GetComponent<RectTransform>()) {
      // The recursion handles everything higher up, so the loop stops at the first one found, and
      // ancestors are placed before descendants.
      rect->UpdateLayout();
      break;
    }
  }
  LayOutSelf();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  UpdateLayout();
  const UiRect r = Rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
          t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

UiRect RectTransform::ScreenRect() const {
  const std::array<Vector3, 4> corners = WorldCorners();
  Vector2 min(corners[0]);
  Vector2 max(corners[0]);
  for (const Vector3& c : corners) {
    min = glm::min(min, Vector2(c));
    max = glm::max(max, Vector2(c));
  }
  return UiRect::MinMax(min, max);
}

Vector2 RectTransform::ScreenPosition() const {
  UpdateLayout();
  return Vector2(transform().Position());
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
  UpdateLayout();
  const Transform& t = transform();
  // The element's plane: through its pivot, spanned by its local x and y axes.
  const Vector3 normal = glm::cross(t.TransformVector(Vector3Right), t.TransformVector(Vector3Up));
  const Vector3 origin(screenPoint, 0);
  const float facing = normal.z;  // dot(normal, screen depth axis)
  // Measured against the normal's length, so the element's scale doesn't affect the test. The
  // 1e-30 floor makes a zero normal, from a scale of zero, fail here before the division.
  if (std::fabs(facing) <= 1e-6f * std::max(Magnitude(normal), 1e-30f)) return false;
  // For an unrotated element at z = 5 the normal points along z, so this gives 5 and the hit keeps
  // the screen point's x and y.
  const float along = glm::dot(normal, t.Position() - origin) / facing;
  const Vector3 hit = origin + Vector3(0, 0, along);
  localPoint = Vector2(t.InverseTransformPoint(hit));
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && Rect().Contains(local);
}

RectTransform& CreateUiObject(GameObject& parent, std::string_view name) {
  GameObject& child = parent.CreateChild(name);
  RectTransform& rect = child.AddComponent<RectTransform>();
  // Places the child at once, so its initial local position isn't adopted later as an outside
  // move.
  rect.SetAnchoredPosition({0, 0});
  return rect;
}

}  // namespace engine
