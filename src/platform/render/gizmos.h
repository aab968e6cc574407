#pragma once
// Debug drawing: lines that components add while the debug overlay is on, drawn over the scene
// for one frame.
//
// The render backend, while its debugOverlay flag is set, calls OnDrawGizmos on every enabled
// component of an active object, then draws the lines collected and clears them; with the
// overlay off it draws nothing and only clears. Before each component's OnDrawGizmos it resets
// the colour to white and the matrix to identity, so one component's settings never leak into
// the next one's drawing.
//
// Points are in world units after `matrix`: set it to a transform's LocalToWorldMatrix to draw in
// that object's space (a wire sphere then follows the object's scale, becoming an ellipsoid
// under an uneven one). Colour is taken per call. Lines drawn outside OnDrawGizmos still show in
// the next drawn frame while the overlay is on. The buffer keeps its capacity, so a steady
// overlay does not allocate once grown.

#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace engine {

class Gizmos final : public EngineSystem {
 public:
  struct Line {
    Vector3 from;
    Vector3 to;
    Color color;
  };

  // Segments a wire sphere's circles are drawn with.
  static constexpr int kCircleSegments = 32;

  explicit Gizmos(Engine& /*engine*/) {}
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

  // The lines collected since the last Clear, in world space, in the order drawn.
  std::span<const Line> Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // White and the identity matrix: what each component's drawing starts from.
  void ResetState();

 private:
  std::vector<Line> lines_;
};

}  // namespace engine
