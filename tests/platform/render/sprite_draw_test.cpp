// Sprites on the canvas and in the world, drawn by the GL backend from named assets: PNG files and
// icon glyphs, whole, cut to a region, sliced, kept to shape, tinted and faded.

#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "gl_render_fixture.h"
#include "platform/core/log.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Writes a PNG whose pixel (x, y) (y down) is paint(x, y).
void WritePng(const fs::path& path, int w, int h, const std::function<Rgba(int, int)>& paint) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba c = paint(x, y);
      uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
      p[3] = static_cast<uint8_t>(c.a);
    }
  }
  ASSERT_TRUE(stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4));
}

class SpriteDrawTest : public GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dir = fs::temp_directory_path() / ("sprung-sprites-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 16 x 8: the left half opaque white, the right half clear.
    WritePng(dir / "half.png", 16, 8, [](int x, int) { return x < 8 ? Rgba{255, 255, 255, 255} : Rgba{}; });
    // 30 x 30 with 10-pixel corners: red corners, green edges, a blue middle.
    WritePng(dir / "nine.png", 30, 30, [](int x, int y) {
      const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
      if (edgeX && edgeY) return Rgba{255, 0, 0, 255};
      if (edgeX || edgeY) return Rgba{0, 255, 0, 255};
      return Rgba{0, 0, 255, 255};
    });
    SpriteLibrary& sprites = SpriteLibrary::Of(engine);
    sprites.Add("half", SpriteAsset::Png((dir / "half.png").string()));
    SpriteAsset left = SpriteAsset::Png((dir / "half.png").string());
    left.region = SpriteAsset::Region{0, 0, 8, 8};
    sprites.Add("left", left);
    SpriteAsset right = left;
    right.region = SpriteAsset::Region{8, 0, 8, 8};
    sprites.Add("right", right);
    sprites.Add("nine", SpriteAsset::Png((dir / "nine.png").string(), 10));
    sprites.Add("hand", SpriteAsset::Glyph(kIconFontPath, 0xF25A, 96));
    canvas = &CreateCanvas(scene(), "canvas");
    canvas->referenceResolution = {kWidth, kHeight};  // one canvas unit is one pixel
  }
  void TearDown() override {
    GlRenderTest::TearDown();
    fs::remove_all(dir);
  }

  Image& ImageAt(Vector2 position, Vector2 size, const std::string& sprite, Color colour) {
    RectTransform& rect = CreateUiObject(canvas->gameObject(), sprite);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = sprite;
    image.color = colour;
    return image;
  }

  fs::path dir;
  Canvas* canvas = nullptr;
};

TEST_F(SpriteDrawTest, APngSpriteIsTintedWhereItIsOpaqueAndFadesWithItsAlpha) {
  Image& image = ImageAt({10, 20}, {80, 40}, "half", {1, 0, 0, 1});
  Render();
  // Stretched over 80 x 40: the left 40 columns red, the right ones the cleared background (away
  // from the seam, where filtering blends the two).
  EXPECT_EQ(Count(10, 20, 46, 60, IsRed), 36 * 40);
  EXPECT_EQ(Count(54, 20, 90, 60, [&](Rgba c) { return IsBackground(c); }), 36 * 40);

  image.color.a = 0.5f;
  Render();
  const Rgba half = At(20, 30);
  EXPECT_NEAR(half.r, (255 + Background().r) / 2, 3) << half;
  EXPECT_NEAR(half.g, Background().g / 2, 3) << half;
}

TEST_F(SpriteDrawTest, ARegionCutsThePicture) {
  ImageAt({10, 20}, {40, 40}, "left", {0, 0, 1, 1});
  ImageAt({80, 20}, {40, 40}, "right", {0, 0, 1, 1});
  Render();
  EXPECT_EQ(Count(10, 20, 50, 60, IsBlue), 40 * 40);  // the opaque half, over the whole rect
  EXPECT_EQ(Count(80, 20, 120, 60, IsBlue), 0);       // the clear half
}

TEST_F(SpriteDrawTest, ASlicedSpriteKeepsItsCornersWhenStretched) {
  ImageAt({10, 20}, {120, 90}, "nine", {1, 1, 1, 1});
  Render();
  // Corners 10 units square at any size; edges stretch along themselves, the middle both ways.
  for (Vector2 corner : {Vector2{14, 24}, Vector2{126, 24}, Vector2{14, 106}, Vector2{126, 106}})
    EXPECT_TRUE(IsRed(At(corner.x, corner.y)))
        << corner.x << "," << corner.y << " " << At(corner.x, corner.y);
  for (Vector2 edge : {Vector2{70, 24}, Vector2{14, 65}, Vector2{126, 65}, Vector2{70, 106}})
    EXPECT_TRUE(IsGreen(At(edge.x, edge.y))) << edge.x << "," << edge.y << " " << At(edge.x, edge.y);
  EXPECT_TRUE(IsBlue(At(70, 65))) << At(70, 65);
  EXPECT_TRUE(IsBlue(At(25, 40))) << At(25, 40);  // a plain stretch would put green here
}

TEST_F(SpriteDrawTest, AnIconGlyphDrawsItsInkKeptToItsShape) {
  Image& hand = ImageAt({0, 40}, {160, 100}, "hand", {1, 1, 0, 1});
  hand.preserveAspect = true;
  const auto yellow = [](Rgba c) { return c.r > 200 && c.g > 200 && c.b < 60; };
  Render();
  const int ink = Count(0, 40, 160, 140, yellow);
  EXPECT_GT(ink, 400) << "the glyph is not drawn";
  EXPECT_LT(ink, 160 * 100 / 2) << "a block, not a glyph";
  // Kept to the glyph's shape (taller than wide) and centred: nothing at the rect's far sides.
  EXPECT_EQ(Count(0, 40, 30, 140, yellow), 0);
  EXPECT_EQ(Count(130, 40, 160, 140, yellow), 0);
}

TEST_F(SpriteDrawTest, AnUnknownOrUnreadableSpriteDrawsThePlainColourAndWarnsOnce) {
  SpriteLibrary::Of(engine).Add("gone", SpriteAsset::Png((dir / "missing.png").string()));
  ImageAt({10, 20}, {30, 30}, "nobody", {1, 0, 0, 1});
  ImageAt({60, 20}, {30, 30}, "gone", {0, 1, 0, 1});
  LogCapture log;
  Render();
  Render();
  EXPECT_EQ(Count(10, 20, 40, 50, IsRed), 30 * 30);
  EXPECT_EQ(Count(60, 20, 90, 50, IsGreen), 30 * 30);
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"nobody\" is not registered"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "missing.png"), 1);
}

TEST_F(SpriteDrawTest, AWorldSpriteFacesTheCameraWhereItStands) {
  const Camera& camera = MakeCamera();
  GameObject& marker = scene().CreateObject("marker");
  marker.transform().SetPosition({0, 1, 0});
  auto& sprite = marker.AddComponent<SpriteRenderer>("left", Vector2(1, 1), Color{0, 0, 1, 1});
  Render();
  EXPECT_TRUE(IsBlue(AtWorld(camera, {0, 1, 0}))) << AtWorld(camera, {0, 1, 0});
  // A billboard: seen from the side it still covers its point.
  GameObject& eye = const_cast<GameObject&>(camera.gameObject());
  eye.transform().SetPosition({8, 4, 0});
  eye.transform().LookAt({0, 1, 0});
  Render();
  EXPECT_TRUE(IsBlue(AtWorld(camera, {0, 1, 0}))) << AtWorld(camera, {0, 1, 0});
  sprite.SetEnabled(false);
  Render();
  EXPECT_FALSE(IsBlue(AtWorld(camera, {0, 1, 0})));
}

}  // namespace
}  // namespace engine::testing
