/*
 * Draws one frame by running the mesh, particle and batch passes in a fixed order over shared GL
 * state. Init checks the context and builds the passes, then the font atlas and the sprite sheet
 * made from it. Draw clears the framebuffer, hands the camera's view to DrawScene, and finishes
 * with DrawCanvases, which needs no camera. Shadows, ribbons, sprites, gizmos and canvases all
 * append vertices to the one batch, and untextured ones point at the atlas's white block. Each
 * stage relies on the blend, depth and culling state set before it, so reordering stages means
 * checking that state too.
 */
#include "platform/render/gl/gl_render_backend.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gizmos.h"
#include "platform/render/gl/batch_renderer.h"
#include "platform/render/gl/canvas_batch.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/line_ribbons.h"
#include "platform/render/gl/mesh_pass.h"
#include "platform/render/gl/particle_pass.h"
#include "platform/render/gl/sprite_sheet.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

// How much of a gizmo line shows where the scene hides it.
constexpr float kHiddenGizmoAlpha = 0.4f;

// A gizmo's solid box as twelve triangles, each face a shade of the box's colour (the top
// brightest, the bottom darkest) so its shape reads without lighting.
void AppendSolidCube(const Gizmos::Cube& cube, Vector2 white, std::vector<gl::BatchVertex>& out) {
  // The face's centre lies half a unit along normal; u and v run along its edges.
  struct Face {
    Vector3 normal, u, v;
    float shade;
  };
  static constexpr Face kFaces[] = {
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0.55f},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.8f},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.8f},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.68f}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.68f},
  };
  for (const Face& f : kFaces) {
    const Color c{cube.color.r * f.shade, cube.color.g * f.shade, cube.color.b * f.shade, cube.color.a};
    // The box is a unit cube around the origin before toWorld: for the top face, corner(0.5, 0.5)
    // is (0, 0.5, 0) + (0.5, 0, 0) + (0, 0, 0.5) = (0.5, 0.5, 0.5).
    const auto corner = [&](float a, float b) {
      return TransformPoint(cube.toWorld, f.normal * 0.5f + f.u * a + f.v * b);
    };
    const Vector3 p00 = corner(-0.5f, -0.5f), p10 = corner(0.5f, -0.5f);
    const Vector3 p11 = corner(0.5f, 0.5f), p01 = corner(-0.5f, 0.5f);
    // Two triangles sharing the p00 to p11 diagonal. Opposite faces use the same u and v, so their
    // windings disagree and the boxes must be drawn with culling off.
    for (const Vector3& p : {p00, p10, p11, p00, p11, p01})
      out.push_back({p, white, c});
  }
}

class GlRenderBackend final : public RenderBackend {
 public:
  GlRenderBackend() = default;
  ~GlRenderBackend() override = default;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  // Must succeed before the first Draw; the passes have no programs or meshes until then.
  Status Init(const std::string& fontPath);
  void Draw(Engine& engine, int width, int height) override;

 private:
  void DrawScene(Engine& engine, const RenderWorld& world, const Camera& camera, int width, int height);
  void AppendWorldSprites(Engine& engine, const RenderWorld& world, const gl::FrameView& view);
  void DrawCanvases(Engine& engine, int width, int height);

  gl::MeshPass meshes_;
  gl::ParticlePass particles_;
  gl::BatchRenderer batch_;
  gl::FontAtlas atlas_;
  gl::CanvasBatch canvases_;
  std::vector<gl::BatchRun> canvasRuns_;  // kept between frames
  gl::SpriteSheet sheet_;
  // Set at the first size mismatch, so a lasting one does not log every frame.
  bool warnedPixelSize_ = false;
};

Status GlRenderBackend::Init(const std::string& fontPath) {
  // Asked before any other GL call: a null version string is taken as having no current context.
  if (!glGetString(GL_VERSION)) return Status::Fail("the GL backend needs a current GL context");
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Desktop GL from 3.3 on, GL ES from 3.0 on.
  const bool es = gl::IsEsContext();
  // The minor version matters only for major 3: desktop 3.2 is refused, while ES 3.0 and desktop
  // 4.0 pass.
  const int needMinor = es ? 0 : 3;
  if (major < 3 || (major == 3 && minor < needMinor)) {
    return Status::Fail(std::string("the GL backend needs ") + (es ? "GL ES 3.0" : "GL 3.3") +
                        ", the context has " + std::to_string(major) + "." + std::to_string(minor));
  }
  // The mesh pass comes before the particles, which borrow its quad and box meshes.
  if (Status made = meshes_.Init(); !made) return made;
  if (Status made = batch_.Init(); !made) return made;
  if (Status made = particles_.Init(meshes_.Mesh(PrimitiveMesh::Quad), meshes_.Mesh(PrimitiveMesh::Box));
      !made)
    return made;

  // A missing font is not fatal: the atlas still has its white block, which the sheet and all
  // untextured geometry need. The sheet is made from the atlas, so it must come second.
  if (Status font = atlas_.Build(fontPath); !font) Log::Error("Text is not drawn: " + font.error());
  return sheet_.Init(atlas_);
}

void GlRenderBackend::Draw(Engine& engine, int width, int height) {
  // At least one pixel each way, which also keeps DrawCanvases from dividing by zero.
  width = std::max(width, 1);
  height = std::max(height, 1);
  glViewport(0, 0, width, height);
  // The scissor test and the write masks limit glClear as well, so whatever the host left is
  // undone before clearing.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a);
  glClearDepthf(1.0f);  // the form GL ES has too
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Collected before the scene is drawn, since DrawScene reads the gizmo lists near its end.
  if (debugOverlay) Gizmos::Of(engine).Collect();
  const RenderWorld& world = RenderWorld::Of(engine);
  if (const Camera* camera = world.MainCamera()) DrawScene(engine, world, *camera, width, height);
  // Whatever was drawn into the gizmo buffer is for this frame only, shown or not.
  if (Gizmos* gizmos = engine.FindSystem<Gizmos>()) gizmos->Clear();
  DrawCanvases(engine, width, height);

  // Leave the state a host most likely expects.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
  glBindVertexArray(0);
}

void GlRenderBackend::DrawScene(Engine& engine, const RenderWorld& world, const Camera& camera, int width,
                                int height) {
  if (!warnedPixelSize_ && (camera.PixelWidth() != width || camera.PixelHeight() != height)) {
    warnedPixelSize_ = true;
    Log::Warning("The main camera sees " + std::to_string(camera.PixelWidth()) + " x " +
                 std::to_string(camera.PixelHeight()) + " pixels but the framebuffer has " +
                 std::to_string(width) + " x " + std::to_string(height) +
                 ": set the screen size (Screen::SetSize) to the framebuffer's");
  }
  const Transform& eye = camera.transform();
  gl::FrameView view;
  // Applied right to left: world to view space first, then to clip space.
  view.viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  view.cameraPosition = eye.Position();
  view.cameraForward = eye.Forward();
  view.cameraRight = eye.Right();
  view.cameraUp = eye.Up();
  const Vector2 white = atlas_.WhiteUv();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see primitive_meshes.h
  glDisable(GL_BLEND);
  // Fills the lists that DrawOpaque, AppendShadows and DrawTransparent read, so it must run before
  // all three.
  meshes_.Collect(world, view);
  meshes_.DrawOpaque(view);

  // Everything from here on blends and leaves the depth buffer as the opaque scene made it.
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 1 stays 0.5 + 1 * 0.5 = 1.
  // With the colour factors it would drop to 0.75 and leave the framebuffer partly see-through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);

  // Shadows go down before the translucent meshes, which then blend over them.
  meshes_.AppendShadows(engine, white, batch_.Vertices());
  glDisable(GL_CULL_FACE);
  // The negative offset pulls the shadow discs slightly towards the viewer in depth, so they do
  // not flicker against the surface they lie on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  batch_.Draw(GL_TRIANGLES, view.viewProjection, sheet_.Texture());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);

  meshes_.DrawTransparent(view);

  // Ribbons and sprites share one batch and one draw. With depth writes off they do not hide each
  // other: ribbons come first, then sprites in the order the world lists them.
  for (const LineRenderer* line : world.LineRenderers()) {
    if (!line->IsDestroyed()) gl::AppendRibbon(*line, view.cameraPosition, white, batch_.Vertices());
  }
  AppendWorldSprites(engine, world, view);
  glDisable(GL_CULL_FACE);
  batch_.Draw(GL_TRIANGLES, view.viewProjection, sheet_.Texture());
  glEnable(GL_CULL_FACE);

  particles_.Draw(world, view);

  if (debugOverlay) {
    if (const Gizmos* gizmos = engine.FindSystem<Gizmos>()) {
      for (const Gizmos::Cube& cube : gizmos->Cubes())
        AppendSolidCube(cube, white, batch_.Vertices());
      glDisable(GL_CULL_FACE);
      batch_.Draw(GL_TRIANGLES, view.viewProjection, sheet_.Texture());
      glEnable(GL_CULL_FACE);
      // Lines show through what hides them, faintly: a ray cast from inside a runner's body is
      // the point of the debug view, and a wall must not hide where a rival is heading.
      const auto appendLines = [&](float alpha) {
        for (const Gizmos::Line& line : gizmos->Lines()) {
          const Color c{line.color.r, line.color.g, line.color.b, line.color.a * alpha};
          batch_.Vertices().push_back({line.from, white, c});
          batch_.Vertices().push_back({line.to, white, c});
        }
      };
      glDepthMask(GL_FALSE);
      // The first pass keeps only the parts behind the scene, at 0.4 of their alpha; the second
      // draws the rest at full strength. GL_GREATER and GL_LEQUAL split the depths between them,
      // so no part of a line is drawn by both passes.
      appendLines(kHiddenGizmoAlpha);
      glDepthFunc(GL_GREATER);
      batch_.Draw(GL_LINES, view.viewProjection, sheet_.Texture());
      appendLines(1);
      glDepthFunc(GL_LEQUAL);
      batch_.Draw(GL_LINES, view.viewProjection, sheet_.Texture());
      glDepthFunc(GL_LESS);
    }
  }
  // Depth writes were off since the shadows; a depth clear has no effect while they are.
  glDepthMask(GL_TRUE);
}

// Billboards: each sprite's quad spans the camera's right and up, so it always faces the viewer.
void GlRenderBackend::AppendWorldSprites(Engine& engine, const RenderWorld& world,
                                         const gl::FrameView& view) {
  const SpriteLibrary* library = engine.FindSystem<SpriteLibrary>();
  for (const SpriteRenderer* sprite : world.SpriteRenderers()) {
    // Written as a negation so that a NaN alpha is skipped too.
    if (sprite->IsDestroyed() || !(sprite->color.a > 0)) continue;
    const Transform& t = sprite->transform();
    const Vector3 scale = t.LossyScale();
    // Half extents: a size of 2 at scale 3 reaches 3 units either side of the centre. The object's
    // own rotation plays no part, as the axes are the camera's.
    const Vector3 right = view.cameraRight * (sprite->size.x * scale.x * 0.5f);
    const Vector3 up = view.cameraUp * (sprite->size.y * scale.y * 0.5f);
    const Vector3 centre = t.Position();
    // Without a region, all four corners sample the same white point, so the sprite shows as a
    // plain rectangle in its colour.
    Vector2 uvMin = atlas_.WhiteUv();
    Vector2 uvMax = uvMin;
    if (const gl::SpriteSheet::Region* region = sheet_.Find(library, sprite->sprite)) {
      uvMin = region->uvMin;
      uvMax = region->uvMax;
    }
    // v grows downwards in the sheet, so the lower corners take uvMax.y and the upper ones
    // uvMin.y.
    const gl::BatchVertex ll{centre - right - up, {uvMin.x, uvMax.y}, sprite->color};
    const gl::BatchVertex ul{centre - right + up, {uvMin.x, uvMin.y}, sprite->color};
    const gl::BatchVertex ur{centre + right + up, {uvMax.x, uvMin.y}, sprite->color};
    const gl::BatchVertex lr{centre + right - up, {uvMax.x, uvMax.y}, sprite->color};
    batch_.Vertices().insert(batch_.Vertices().end(), {ll, ul, ur, ll, ur, lr});
  }
}

void GlRenderBackend::DrawCanvases(Engine& engine, int width, int height) {
  UiSystem* ui = engine.FindSystem<UiSystem>();
  if (!ui) return;  // no canvas ever woke
  // Layout is brought up to date first, so the elements appended below have this frame's
  // positions.
  ui->UpdateLayout();
  canvases_.Append(*ui, atlas_, sheet_, engine.FindSystem<SpriteLibrary>(), batch_.Vertices(), canvasRuns_);
  // Screen pixels (origin lower-left) onto clip space; z is flattened, so tilted elements are
  // never clipped by depth.
  Matrix4 screen(0.0f);
  // Matrices are indexed by column, so screen[3] is the translation. At width 800, x = 0 maps to
  // -1, 400 to 0 and 800 to 1.
  screen[0][0] = 2.0f / static_cast<float>(width);
  screen[1][1] = 2.0f / static_cast<float>(height);
  screen[3][0] = -1;
  screen[3][1] = -1;
  screen[3][3] = 1;
  // Without a depth test, later vertices cover earlier ones, so the append order decides what is
  // on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_.Draw(GL_TRIANGLES, screen, sheet_.Texture(), canvasRuns_);
}

}  // namespace

Result<std::unique_ptr<RenderBackend>> MakeGlRenderBackend(const std::string& fontPath) {
  auto backend = std::make_unique<GlRenderBackend>();
  // On failure the half-made backend is destroyed on return, while the context is still needed for
  // its GL objects.
  if (Status made = backend->Init(fontPath); !made)
    return Result<std::unique_ptr<RenderBackend>>::Fail(made.error());
  return Result<std::unique_ptr<RenderBackend>>::Ok(std::move(backend));
}

}  // namespace engine
