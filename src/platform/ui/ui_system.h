#pragma once
// The per-engine service behind the interface: lays out the canvases and routes the primary
// pointer to buttons. The first Canvas to wake creates it.
//
// Every frame, in the input phase right after the Pointer system has sampled the frame, it lays
// out every active canvas (see RectTransform) and then routes the frame's pointer events; in the
// render phase it lays out again, so what is drawn reflects the frame's changes.
//
// A pass does only the work a change calls for, with the same result as laying out every
// element: it walks the whole tree below the canvases when the tree changed (an object created,
// reparented, removed, activated or deactivated, a component added or removed: the scene's
// structure version), when the root canvases or their sizes changed, or when a rect changed its
// shape (anchors, pivot, size); otherwise it lays out only the elements whose Transform was
// moved elsewhere since the last pass, and refreshes the buttons the last walk reached. An
// interface that stands still costs a few comparisons per pass.
//
// Hits. The elements that take hits are, on active objects below an enabled, active canvas:
// enabled Images and Texts whose raycastTarget is set, and enabled Buttons on objects without
// an Image (over their own rect). Anything below a canvas group that does not block raycasts
// takes none. Of the elements whose rect contains the point, the topmost wins: the one in the
// canvas drawn on top (see Canvas for the order), and within it the last in hierarchy order.
// The winner hands the hit to the nearest enabled Button on its object or above it; a winner
// with no button above it swallows the hit (a panel's background stops presses to buttons
// behind it).
//
// Routing of one frame: a press goes to the button hit at the pointer's position, a release to
// the button that took the press (see Button for the callbacks). When a frame holds both a press
// and a release, they are taken in the order they must have come in: release first when the
// pointer is still held at the end of the frame, press first otherwise (a quick tap clicks).

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Pointer;
class RectTransform;
class RenderWorld;

class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;
  static UiSystem& Of(Engine& engine) { return engine.System<UiSystem>(); }

  // Lays out every active canvas and refreshes the buttons' looks.
  void UpdateLayout();
  // Delivers this frame's pointer press and release.
  void RoutePointer();

  // The topmost element taking hits at a screen point, or nullptr.
  GameObject* Raycast(Vector2 screenPoint) const;
  // The button a hit at that point would go to, or nullptr.
  Button* ButtonAt(Vector2 screenPoint) const;
  // The button holding the current press, or nullptr.
  Button* PressedButton() const;

  // Enabled canvases on active objects (the render world's) that are roots, bottom to top.
  const std::vector<Canvas*>& RootCanvases() const;

  // Walks of the whole tree made so far by the passes (diagnostics: a still interface makes
  // none).
  uint64_t LayoutWalks() const { return walks_; }

  // Told by RectTransform: its Transform was moved elsewhere; the next pass lays it out.
  void QueueMoved(RectTransform& rect);
  // Told by RectTransform: its rect changed shape; the next pass walks the whole tree.
  void RequestWalk() { walkRequested_ = true; }

 private:
  struct SeenCanvas {
    const Canvas* canvas;
    Vector2 size;
  };
  // Lays out the active subtree below `object`, which is in step already.
  void LayOutChildren(const GameObject& object);
  // Whether the tree, the canvases or a shape changed since the last walk.
  bool WalkNeeded(const std::vector<Canvas*>& roots) const;
  void Walk(const std::vector<Canvas*>& roots);
  void Press(Vector2 position);
  void Release(Vector2 position);

  Engine& engine_;
  Pointer& pointer_;
  const RenderWorld& world_;
  int inputHook_ = 0;
  int renderHook_ = 0;
  Handle<Button> pressed_;
  mutable std::vector<Canvas*> rootCanvases_;
  // What the last walk saw: the structure version, the root canvases with their sizes, and the
  // buttons it reached. The buttons stay valid until the structure changes, which forces a walk.
  uint64_t walks_ = 0;
  uint64_t walkedVersion_ = 0;
  bool walkRequested_ = true;
  std::vector<SeenCanvas> walkedCanvases_;
  std::vector<Button*> walkedButtons_;
  std::vector<Handle<RectTransform>> moved_;
};

}  // namespace engine
