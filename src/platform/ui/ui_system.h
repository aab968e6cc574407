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
// shape (anchors, pivot, size); otherwise it places again only a root canvas whose screen, scale
// settings or Transform changed, lays out the elements whose Transform was moved elsewhere since
// the last pass, and refreshes the buttons the last walk reached when a canvas group above them
// was switched (see Button). An interface that stands still costs a few comparisons per pass, so
// the render phase's pass after an input phase that changed nothing does nothing.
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
class CanvasGroup;
class GameObject;
class Pointer;
class RectTransform;
class RenderWorld;
class Screen;
class Transform;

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

  // Enabled canvases on active objects (the render world's) that are roots, bottom to top. Kept
  // between calls and made again when the tree, the listed canvases or their sorting orders
  // changed.
  const std::vector<Canvas*>& RootCanvases() const;

  // Walks of the whole tree made so far by the passes, and the elements (root canvases
  // included) they laid out, walking or not (diagnostics: a still interface adds to neither).
  uint64_t LayoutWalks() const { return walks_; }
  uint64_t ElementsLaidOut() const { return laidOut_; }

  // Told by RectTransform: its Transform was moved elsewhere; the next pass lays it out.
  void QueueMoved(RectTransform& rect);
  // Told by RectTransform: its rect changed shape; the next pass walks the whole tree.
  void RequestWalk() { walkRequested_ = true; }
  // Told by Canvas: one joined or left the render world, or went.
  void CanvasesChanged() { rootsCurrent_ = false; }

 private:
  // What a root canvas's place on the screen was last worked out from: its screen and scale
  // settings (public fields, so compared rather than told), the size they gave, and its
  // Transform's change count once placed. `stale`: to be placed again by this pass.
  struct SeenCanvas {
    const Canvas* canvas;
    const Transform* transform;
    Vector2 screen;
    Vector2 reference;
    float match;
    Vector2 size;
    uint32_t changes;
    bool stale;
  };
  // A canvas group met by the last walk, with what of it a button's look depends on.
  struct SeenGroup {
    const CanvasGroup* group;
    bool enabled;
    bool interactable;
  };
  bool RootsCurrent() const;
  // Places a root canvas and notes what it was placed for.
  void PlaceCanvas(const Canvas& canvas, SeenCanvas& seen);
  bool FitChanged(const Canvas& canvas, const SeenCanvas& seen) const;
  // Lays out the active subtree below `object`, which is in step already.
  void LayOutChildren(const GameObject& object);
  void NoteGroups(const GameObject& object);
  // Whether the tree, the canvases or a shape changed since the last walk; if not, marks the
  // canvases to be placed again.
  bool WalkNeeded(const std::vector<Canvas*>& roots);
  void Walk(const std::vector<Canvas*>& roots);
  // Whether a group the last walk met was switched since it was last looked at.
  bool GroupsChanged();
  void RefreshButtons();
  void Press(Vector2 position);
  void Release(Vector2 position);

  Engine& engine_;
  Pointer& pointer_;
  const RenderWorld& world_;
  const Screen& screen_;
  int inputHook_ = 0;
  int renderHook_ = 0;
  Handle<Button> pressed_;
  // The root canvases, the structure version they were found at and their sorting orders then.
  mutable std::vector<Canvas*> rootCanvases_;
  mutable std::vector<int> rootOrders_;
  mutable uint64_t rootsVersion_ = 0;
  mutable bool rootsCurrent_ = false;
  // What the last walk saw: the structure version, the root canvases, and the buttons and
  // canvas groups it reached. Those stay valid until the structure changes, which forces a walk.
  uint64_t walks_ = 0;
  uint64_t laidOut_ = 0;
  uint64_t walkedVersion_ = 0;
  bool walkRequested_ = true;
  std::vector<SeenCanvas> walkedCanvases_;
  std::vector<Button*> walkedButtons_;
  std::vector<SeenGroup> walkedGroups_;
  std::vector<Handle<RectTransform>> moved_;
};

}  // namespace engine
