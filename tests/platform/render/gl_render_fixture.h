#pragma once
// Shared fixture of the GL renderer tests: an engine whose screen is a small offscreen framebuffer
// (EGL surfaceless), the GL backend drawing into it, and probes of the pixels read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/mesh_renderer.h"

namespace engine::testing {

struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Colour classes loose enough for lighting and blending, tight enough to tell the scene apart.
inline bool IsRed(Rgba c) {
  return c.r > 90 && c.g < 40 && c.b < 40;
}
inline bool IsGreen(Rgba c) {
  return c.g > 90 && c.r < 40 && c.b < 40;
}
inline bool IsBlue(Rgba c) {
  return c.b > 150 && c.r < 40 && c.g < 40;
}
inline bool IsGrey(Rgba c) {
  return c.r > 50 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
}

class GlRenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 240;

  void SetUp() override {
    auto madeContext = OffscreenContext::Create(kWidth, kHeight);
    if (!madeContext) GTEST_SKIP() << "no offscreen GL context: " << madeContext.error();
    context = std::move(*madeContext);
    auto madeBackend = MakeGlRenderBackend();
    ASSERT_TRUE(madeBackend.ok()) << madeBackend.error();
    backend = std::move(*madeBackend);
    screen.SetSize(kWidth, kHeight);
  }

  void TearDown() override {
    // GL objects go while their context is current.
    backend.reset();
    context.reset();
  }

  Scene& scene() { return engine.GetScene(); }

  // A main camera up and back from the origin, looking at a point just above it.
  Camera& MakeCamera(Vector3 position = {0, 4, -8}, Vector3 target = {0, 0.5f, 0}) {
    GameObject& object = scene().CreateObject("camera");
    object.SetTag(Camera::kMainCameraTag);
    object.transform().SetPosition(position);
    object.transform().LookAt(target);
    return object.AddComponent<Camera>();
  }

  MeshRenderer& MakeMesh(std::string_view name, PrimitiveMesh mesh, Color color, Vector3 position,
                         Vector3 scale = {1, 1, 1}) {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    return object.AddComponent<MeshRenderer>(mesh, color);
  }

  // One frame of the engine, then a draw into the framebuffer and a read back.
  void Render() {
    engine.Step(1.0f / 60.0f);
    backend->Draw(engine, kWidth, kHeight);
    context->ReadPixels(pixels);
  }

  // The pixel at screen coordinates (origin lower-left, y up), as Camera and the canvas use.
  Rgba At(float x, float y) const {
    const int column = std::clamp(static_cast<int>(x), 0, kWidth - 1);
    const int row = std::clamp(kHeight - 1 - static_cast<int>(y), 0, kHeight - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(row) * kWidth + static_cast<size_t>(column)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba At(Vector3 point) const { return At(point.x, point.y); }
  Rgba AtWorld(const Camera& camera, Vector3 world) const { return At(camera.WorldToScreenPoint(world)); }

  // How many pixels in the screen rectangle [x0, x1) x [y0, y1) pass `test`.
  template <class Pred>
  int Count(float x0, float y0, float x1, float y1, Pred&& test) const {
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
        n += test(At(static_cast<float>(x), static_cast<float>(y))) ? 1 : 0;
    }
    return n;
  }
  template <class Pred>
  int CountAll(Pred&& test) const {
    return Count(0, 0, kWidth, kHeight, test);
  }

  Rgba Background() const {
    const Color c = backend->backgroundColor;
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  bool IsBackground(Rgba c) const {
    const Rgba bg = Background();
    return std::abs(c.r - bg.r) <= 1 && std::abs(c.g - bg.g) <= 1 && std::abs(c.b - bg.b) <= 1;
  }

  Engine engine;
  Screen& screen = Screen::Of(engine);
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<RenderBackend> backend;
  std::vector<uint8_t> pixels;
};

}  // namespace engine::testing
