#pragma once
// What one engine has to draw, and what it draws through: its cameras, mesh renderers, line
// renderers, sprite renderers, particle systems and canvases. The renderer's passes, the particle stepping,
// the interface's layout and hit tests and Camera::Main read these lists; none of them searches the scene.
//
// Membership. A component is listed while it is enabled on an object active in the hierarchy:
// it joins in its OnEnable and leaves in its OnDisable, so disabling it, deactivating it or any
// parent, and destroying it (at the end of that frame) take it out. Until then a component
// marked for destruction is still listed; readers that must not draw it test IsDestroyed. A
// subclass of a listed component that overrides OnEnable or OnDisable calls the base's.
// Canvases are an interface type: the ui layer joins them here from its own code.
//
// Order. Every list is in creation order (the order the components were made, which for a
// template is its build order), whatever order they joined in: re-enabling a component puts it
// back where it was. So the main camera is the first enabled camera on an active object tagged
// MainCamera in creation order, particle systems step (and draw their random numbers) in a
// fixed order, and equal canvases and equal-depth translucent meshes keep their places.
//
// Costs. Joining and leaving are linear in the list's length and allocate only while a list
// grows past its largest size so far; reading allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Camera;
class Canvas;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

class RenderWorld final : public EngineSystem {
 public:
  // Held by each component the world lists: when it was made, which fixes its place in its list,
  // and whether it is in. Made with its component and not copied.
  class Membership {
   public:
    Membership();
    Membership(const Membership&) = delete;
    Membership& operator=(const Membership&) = delete;

    bool Joined() const { return joined_; }

   private:
    friend class RenderWorld;
    uint64_t stamp_;
    bool joined_ = false;
  };

  explicit RenderWorld(Engine& /*engine*/) {}
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;
  static RenderWorld& Of(Engine& engine) { return engine.System<RenderWorld>(); }

  std::span<Camera* const> Cameras() const { return cameras_.items; }
  std::span<MeshRenderer* const> MeshRenderers() const { return meshes_.items; }
  std::span<LineRenderer* const> LineRenderers() const { return lines_.items; }
  std::span<SpriteRenderer* const> SpriteRenderers() const { return sprites_.items; }
  std::span<ParticleSystem* const> ParticleSystems() const { return particles_.items; }
  std::span<Canvas* const> Canvases() const { return canvases_.items; }

  // The first listed camera whose object is tagged Camera::kMainCameraTag, or nullptr.
  Camera* MainCamera() const;

  // Called by the members themselves (OnEnable, OnDisable, and their destructors for a member
  // torn down without OnDisable). Joining twice or leaving when not in does nothing.
  void Join(Camera& camera, Membership& membership) { cameras_.Join(camera, membership); }
  void Leave(Camera& camera, Membership& membership) { cameras_.Leave(camera, membership); }
  void Join(MeshRenderer& renderer, Membership& membership) { meshes_.Join(renderer, membership); }
  void Leave(MeshRenderer& renderer, Membership& membership) { meshes_.Leave(renderer, membership); }
  void Join(LineRenderer& renderer, Membership& membership) { lines_.Join(renderer, membership); }
  void Leave(LineRenderer& renderer, Membership& membership) { lines_.Leave(renderer, membership); }
  void Join(SpriteRenderer& renderer, Membership& membership) { sprites_.Join(renderer, membership); }
  void Leave(SpriteRenderer& renderer, Membership& membership) { sprites_.Leave(renderer, membership); }
  void Join(ParticleSystem& system, Membership& membership) { particles_.Join(system, membership); }
  void Leave(ParticleSystem& system, Membership& membership) { particles_.Leave(system, membership); }
  void Join(Canvas& canvas, Membership& membership) { canvases_.Join(canvas, membership); }
  void Leave(Canvas& canvas, Membership& membership) { canvases_.Leave(canvas, membership); }

 private:
  template <class T>
  struct List {
    std::vector<T*> items;
    std::vector<uint64_t> stamps;  // items' creation stamps, ascending

    void Join(T& item, Membership& membership);
    void Leave(T& item, Membership& membership);
  };

  List<Camera> cameras_;
  List<MeshRenderer> meshes_;
  List<LineRenderer> lines_;
  List<SpriteRenderer> sprites_;
  List<ParticleSystem> particles_;
  List<Canvas> canvases_;
};

// Joins `member` to its engine's render world, or takes it out; for the members' OnEnable and
// OnDisable. Leaving makes no render world where there is none.
template <class T>
void JoinRenderWorld(T& member, RenderWorld::Membership& membership) {
  RenderWorld::Of(member.engine()).Join(member, membership);
}
template <class T>
void LeaveRenderWorld(T& member, RenderWorld::Membership& membership) {
  if (!membership.Joined()) return;
  if (RenderWorld* world = member.engine().template FindSystem<RenderWorld>())
    world->Leave(member, membership);
}

}  // namespace engine
