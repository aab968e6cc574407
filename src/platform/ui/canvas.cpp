#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

Canvas::~Canvas() {
  LeaveRenderWorld(*this, membership_);
  // The interface keeps its list of root canvases between frames: none may outlive its canvas.
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->CanvasesChanged();
}

Vector2 Canvas::ScreenSize() const {
  if (!IsRootCanvas()) return RootCanvas().ScreenSize();
  if (screenOverride_) return *screenOverride_;
  return Screen::Of(engine()).Size();
}

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) return RootCanvas().ScaleFactor();
  const Vector2 screen = ScreenSize();
  const Vector2 reference = referenceResolution;
  // Written as a negated test so that a NaN size also falls back to 1. This also keeps zero out of
  // the divisions and logarithms below.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  const float match = Clamp01(matchWidthOrHeight);
  // The ends are plain ratios, exact where the blend through logarithms might round.
  if (match == 0.0f) return screen.x / reference.x;
  if (match == 1.0f) return screen.y / reference.y;
  // With reference 1080 x 1920, screen 2160 x 1920 and match 0.5 the logarithms are 1 and 0, so
  // the factor is 2 ^ 0.5, about 1.41.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(Lerp(logWidth, logHeight, match));
}

Vector2 Canvas::Size() const {
  return ScreenSize() / ScaleFactor();
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screenPoint) const {
  return (screenPoint - ScreenSize() * 0.5f) / ScaleFactor();
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
  return canvasPoint * ScaleFactor() + ScreenSize() * 0.5f;
}

bool Canvas::IsRootCanvas() const {
  // Only the tree decides (the parents, and which of them hold a canvas), and every change of it
  // moves the structure version.
  const uint64_t version = scene().StructureVersion();
  if (rootFoundAt_ != version) {
    const Transform* parent = transform().Parent();
    root_ = !parent || !parent->gameObject().GetComponentInParent<Canvas>();
    rootFoundAt_ = version;
  }
  return root_;
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
    // The walk goes on past the first canvas found, so the outermost one wins.
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return *root;
}

RectTransform* Canvas::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

void Canvas::Awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
  // In place at once, so that children parented with their world pose kept land on the screen.
  if (IsRootCanvas()) DriveTransform();
  // Pointer routing and the per-frame layout come with the first canvas.
  UiSystem::Of(engine());
}

void Canvas::OnEnable() {
  JoinRenderWorld(*this, membership_);
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->CanvasesChanged();
}

void Canvas::OnDisable() {
  LeaveRenderWorld(*this, membership_);
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->CanvasesChanged();
}

void Canvas::DriveTransform() const {
  Transform& t = transform();
  const float s = ScaleFactor();
  const Vector3 position(ScreenSize() * 0.5f, 0.0f);
  const Quaternion identity = QuaternionIdentity();
  if (const Transform* parent = t.Parent()) {
    // Solved against the parents so the world pose is the same as for a root object.
    if (t.Position() != position) t.SetPosition(position);
    if (t.Rotation() != identity) t.SetRotation(identity);
    const Vector3 parentScale = parent->LossyScale();
    Vector3 local(s);
    for (int i = 0; i < 3; ++i) {
      // The local scale cancels the parent's: s = 3 under a parent scale of 2 gives 1.5. An axis
      // the parent flattens to 0 cannot be cancelled and keeps s, which avoids dividing by zero.
      if (parentScale[i] != 0.0f) local[i] = s / parentScale[i];
    }
    if (t.LocalScale() != local) t.SetLocalScale(local);
    return;
  }
  if (t.LocalPosition() != position) t.SetLocalPosition(position);
  if (t.LocalRotation() != identity) t.SetLocalRotation(identity);
  if (t.LocalScale() != Vector3(s)) t.SetLocalScale(Vector3(s));
}

Canvas& CreateCanvas(Scene& scene, std::string_view name) {
  GameObject& object = scene.CreateObject(name);
  object.AddComponent<RectTransform>();
  return object.AddComponent<Canvas>();
}

}  // namespace engine
