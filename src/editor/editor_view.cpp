#include "editor/editor_view.h"

#include <algorithm>
#include <cmath>

#include "leveltool/level_checks.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/gizmos.h"
#include "scene/level_geometry.h"
#include "scene/level_template.h"
#include "scene/spring_pad.h"

namespace {

// From above the track's right side, tilted down: the track runs along the
// screen's x, its left edge further up the screen.
constexpr float kPitch = 55;
constexpr float kYaw = -90;

constexpr engine::Color kSelected{1, 0.85f, 0.1f, 1};
constexpr engine::Color kLands{0.2f, 0.9f, 0.3f, 1};
constexpr engine::Color kOff{1, 0.15f, 0.1f, 1};
constexpr engine::Color kMarker{0.3f, 0.7f, 1, 1};

// The arc of a throw at `yaw` from a spring, as a polyline on the gizmos:
// launched from the pad's stand height, landing at that height, as the
// geometry rules take it.
void DrawThrow(engine::Gizmos& g, const LevelSpring& s, float yaw) {
  const LaunchRange launch = s.IsEndingSpring ? kEndingLaunch : kMidTrackLaunch;
  const float v = launch.speed * kThrowShare;
  const float up = v * std::sin(launch.angleDegrees * engine::kDeg2Rad);
  const float along = v * std::cos(launch.angleDegrees * engine::kDeg2Rad);
  const float flight = 2 * up / 9.81f;
  const engine::Vector3 dir{std::sin(yaw * engine::kDeg2Rad), 0, std::cos(yaw * engine::kDeg2Rad)};
  engine::Vector3 last = s.position + engine::Vector3(0, kSpringPadStandHeight, 0);
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = flight * static_cast<float>(i) / kSteps;
    const engine::Vector3 p = s.position + dir * (along * t) +
                              engine::Vector3(0, kSpringPadStandHeight + up * t - 0.5f * 9.81f * t * t, 0);
    g.DrawLine(last, p);
    last = p;
  }
}

}  // namespace

EditorView::EditorView()
    : assets_(std::make_unique<GameAssets>()),
      templates_(std::make_unique<RaceTemplates>(*assets_)),
      engine_(std::make_unique<engine::Engine>()) {
  engine::GameObject& camera = engine_->GetScene().CreateObject("Editor Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera_ = &camera.AddComponent<engine::Camera>();
  camera_->fieldOfView = 50;
  PlaceCamera();
}

EditorView::~EditorView() {
  // The scene's components point at the templates and assets: the engine goes first.
  engine_.reset();
}

void EditorView::Update(const LevelEditing& editing) {
  if (builtVersion_ == editing.Version()) return;
  if (builtVersion_ == 0) Frame(editing.Level());
  builtVersion_ = editing.Version();
  // A level the file's checks refuse may hold values the builder was never
  // meant to see (a negative width): the last good build stays on screen.
  if (!editing.Buildable()) return;
  if (engine::GameObject* old = level_.Get()) engine_->GetScene().Destroy(*old);
  // The old instance goes at the end of the next step and may still reach
  // what its template shares among instances: that template lives until then.
  previousTemplate_ = std::move(levelTemplate_);
  levelTemplate_ = MakeLevelTemplate(editing.Level(), *assets_, *templates_);
  level_ = &engine_->GetScene().Instantiate(*levelTemplate_);
}

void EditorView::Draw(const LevelEditing& editing, engine::RenderBackend& renderer, int width, int height,
                      float seconds) {
  engine::Screen::Of(*engine_).SetSize(width, height);
  engine_->Step(seconds);
  renderer.debugOverlay = true;
  DrawGizmos(editing);
  renderer.Draw(*engine_, width, height);
}

void EditorView::DrawGizmos(const LevelEditing& editing) {
  engine::Gizmos& g = engine::Gizmos::Of(*engine_);
  g.ResetState();
  const LevelDescription& level = editing.Level();
  const std::vector<bool>& off = editing.ThrowsOff();
  for (size_t i = 0; i < level.springs.size(); ++i) {
    const LevelSpring& s = level.springs[i];
    g.color = i < off.size() && off[i] ? kOff : kLands;
    for (float yaw : {-s.MaxJumpAngle, 0.0f, s.MaxJumpAngle})
      DrawThrow(g, s, yaw);
  }
  g.color = kMarker;
  g.DrawWireCube(level.midSpawnPos + engine::Vector3(0, 0.5f, 0), {1, 1, 1});
  g.DrawWireCube(level.endingSpawnPos + engine::Vector3(0, 0.5f, 0), {1, 1, 1});
  if (const auto selected = editing.Selected()) {
    g.color = kSelected;
    const engine::Vector3 at = editing.Position(*selected);
    if (selected->kind == ElementKind::FinishLine) {
      g.DrawWireCube({0, level.finishLine.size.y / 2, level.finishLine.z}, level.finishLine.size);
    } else if (selected->kind == ElementKind::Spring || selected->kind == ElementKind::TutorialSpring) {
      g.DrawWireCube(at + engine::Vector3(0, 0.6f, 0), {2.2f, 1.2f, 2.2f});
      g.DrawWireSphere(at + engine::Vector3(0, 0.6f, 0), 1.4f);
    } else {
      g.DrawWireCube(at + engine::Vector3(0, 0.5f, 0), {1.4f, 1.4f, 1.4f});
      g.DrawWireSphere(at + engine::Vector3(0, 0.5f, 0), 1.0f);
    }
  }
}

std::optional<engine::Vector3> EditorView::GroundPoint(engine::Vector2 screen) const {
  const engine::ViewRay ray = camera_->ScreenPointToRay(screen);
  if (ray.direction.y > -1e-4f) return std::nullopt;
  const float t = -ray.origin.y / ray.direction.y;
  return ray.GetPoint(t);
}

void EditorView::Frame(const LevelDescription& level) {
  const TrackExtents e(level.track);
  focus_ = {0, 0, (e.startingBack + e.endingEnd) / 2};
  // The track's whole length across the view between the panels, about half the window's width.
  distance_ = std::clamp((e.endingEnd - e.startingBack) * 1.45f, 15.0f, 500.0f);
  PlaceCamera();
}

void EditorView::Pan(engine::Vector3 offset) {
  focus_ += engine::Vector3(offset.x, 0, offset.z);
  PlaceCamera();
}

void EditorView::Zoom(float factor) {
  distance_ = std::clamp(distance_ / factor, 5.0f, 600.0f);
  PlaceCamera();
}

void EditorView::PlaceCamera() {
  engine::Transform& t = camera_->gameObject().transform();
  t.SetEulerAngles({kPitch, kYaw, 0});
  t.SetPosition(focus_ - t.Forward() * distance_);
}
