#pragma once
// Debug drawing: lines and solid boxes that components add while the debug overlay is on, drawn
// over the scene for one frame.
//
// The render backend, while its debugOverlay flag is set, runs Collect, then draws what was
// collected and clears it; with the overlay off it draws nothing and only clears. Collect runs
// two passes: OnDrawGizmos of every enabled component on an active object (all objects), then
// OnDrawGizmosSelected of the enabled components of the selected object, if one is selected and
// active (an authoring tool's selection; the game's own overlay selects nothing). Before each
// component's call it resets the colour to white and the matrix to identity, so one component's
// settings never leak into the next one's drawing.
//
// Points are in world units after `matrix`: set it to a transform's LocalToWorldMatrix to draw in
// that object's space (a wire sphere then follows the object's scale, becoming an ellipsoid
// under an uneven one). Colour is taken per call. Lines drawn outside OnDrawGizmos still show in
// the next drawn frame while the overlay is on. The buffer keeps its capacity, so a steady
// overlay does not allocate once grown.

#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace engine {

class Gizmos final : public EngineSystem {
 public:
  struct Line {
    Vector3 from;
    Vector3 to;
    Color color;
  };
  // A solid box: the unit cube centred on the origin (edges 1) taken to world space.
  struct Cube {
    Matrix4 toWorld;
    Color color;
  };

  // Segments a wire sphere's circles are drawn with.
  static constexpr int kCircleSegments = 32;

  explicit Gizmos(Engine& engine) : engine_(engine) {}
  static Gizmos& Of(Engine& engine) { return engine.System<Gizmos>(); }

  Color color{1, 1, 1, 1};
  Matrix4 matrix{1.0f};

  void DrawLine(Vector3 from, Vector3 to);
  // From `from` to `from + direction`: the length of the direction is the length drawn.
  void DrawRay(Vector3 from, Vector3 direction);
  // The twelve edges of a box of full edge lengths `size` centred on `center`.
  void DrawWireCube(Vector3 center, Vector3 size);
  // Three circles, one in each axis plane through the centre.
  void DrawWireSphere(Vector3 center, float radius);
  // A solid box of full edge lengths `size` centred on `center`, in the colour's alpha (a colour
  // of alpha 0 draws an invisible box). Drawn after the scene, lit flat per face.
  void DrawCube(Vector3 center, Vector3 size);

  // The object whose components get the selected pass, or none (nullptr).
  void SetSelected(GameObject* object) { selected_ = object; }
  GameObject* Selected() const { return selected_.Get(); }

  // The two passes described above. Walks every live component: for the debug overlay only,
  // never per frame in a run without it.
  void Collect();

  // What was collected since the last Clear, in world space, in the order drawn.
  std::span<const Line> Lines() const { return lines_; }
  std::span<const Cube> Cubes() const { return cubes_; }
  void Clear() {
    lines_.clear();
    cubes_.clear();
  }
  // White and the identity matrix: what each component's drawing starts from.
  void ResetState();

 private:
  Engine& engine_;
  Handle<GameObject> selected_;
  std::vector<Line> lines_;
  std::vector<Cube> cubes_;
};

}  // namespace engine
