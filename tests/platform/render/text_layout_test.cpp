/*
 * Checks LayOutText by what it produces: glyph quads as vertices, and lines as ranges of the text.
 * The fixture builds a real font atlas and reduces the quads to a bounding box, which the tests
 * compare with the rect, with another layout or with a transformed one. In these coordinates y
 * grows upwards, so the first line has the largest y. A last test runs with no font at all, where
 * layout must simply yield nothing.
 */
#include "platform/render/gl/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/gl_render_backend.h"

namespace engine::gl {
namespace {

constexpr float kLine = 20;  // line height, local units
// Lies away from the origin, so a layout that ignored the rect's position would be caught.
const UiRect kRect{100, 200, 300, 120};

// Starts inside out, so the first vertex sets both corners. With no vertices it stays that way and
// means nothing.
struct Box {
  Vector2 min{1e9f, 1e9f};
  Vector2 max{-1e9f, -1e9f};
};

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A machine without this font skips the tests instead of failing them.
    if (const Status built = atlas.Build(kDefaultFontPath); !built) GTEST_SKIP() << built.error();
  }

  // Lays out and returns the bounding box of the glyph quads.
  Box LayOut(std::string_view text, TextAnchor alignment, UiRect rect = kRect,
             const Matrix4& toScreen = Matrix4(1.0f)) {
    // Makes the box cover this call's quads only. The lines are not cleared here: LayOutText has
    // to start them afresh, since the wrapping test compares them whole after several calls.
    vertices.clear();
    LayOutText(atlas, text, kLine, alignment, rect, toScreen, {1, 1, 1, 1}, vertices, lines);
    Box box;
    for (const BatchVertex& v : vertices) {
      box.min = glm::min(box.min, Vector2(v.position));
      box.max = glm::max(box.max, Vector2(v.position));
    }
    return box;
  }

  FontAtlas atlas;
  std::vector<BatchVertex> vertices;
  std::vector<TextLine> lines;
};

TEST_F(TextLayoutTest, EachAnchorPutsTheTextAtItsSideOfTheRect) {
  // Glyph ink sits a little inside the line box (bearings, ascent above the capitals), so sides
  // are matched within a fraction of the line height, and centres within a few units.
  const float slack = kLine * 0.3f;
  // The nine anchors run row by row from the top left: anchor % 3 is the column and anchor / 3 the
  // row. For example, 5 is column 2 and row 1, the right side at middle height.
  for (int anchor = 0; anchor < 9; ++anchor) {
    SCOPED_TRACE(anchor);
    const Box box = LayOut("Ready", static_cast<TextAnchor>(anchor));
    // Stops here if nothing was drawn, because the box would then be inside out.
    ASSERT_FALSE(vertices.empty());
    const Vector2 centre = (box.min + box.max) * 0.5f;
    switch (anchor % 3) {
      case 0:
        EXPECT_NEAR(box.min.x, kRect.XMin(), slack);
        break;
      case 1:
        EXPECT_NEAR(centre.x, kRect.Center().x, 2);
        break;
      default:
        EXPECT_NEAR(box.max.x, kRect.XMax(), slack);
        break;
    }
    switch (anchor / 3) {
      case 0:
        EXPECT_LE(box.max.y, kRect.YMax());
        EXPECT_NEAR(box.max.y, kRect.YMax(), slack);
        break;
      case 1:
        EXPECT_NEAR(centre.y, kRect.Center().y, slack);
        break;
      default:
        EXPECT_GE(box.min.y, kRect.YMin());
        EXPECT_NEAR(box.min.y, kRect.YMin(), slack);
        break;
    }
  }
}

// Covers breaks at newlines and at spaces, an empty line that is kept, and a word too long for the
// width, which overflows as one line instead of being split.
TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpacesBeforeTheRightEdge) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
    bool fits = true;  // every line within the width
  };
  const Case cases[] = {
      {"one line", 300, {"one line"}},
      {"first\nsecond", 300, {"first", "second"}},
      {"aaa bbb ccc", 50, {"aaa", "bbb", "ccc"}},
      {"aaa bbb ccc", 90, {"aaa bbb", "ccc"}},
      {"unbreakablewordwiderthantherect", 50, {"unbreakablewordwiderthantherect"}, false},
      {"x\n\ny", 300, {"x", "", "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LayOut(c.text, TextAnchor::UpperLeft, {0, 0, c.width, 100});
    std::vector<std::string> got;
    // A line is a byte range of the text, and the space or newline at a break belongs to neither
    // side: "aaa bbb ccc" at width 90 gives 0 to 7 and 8 to 11.
    for (const TextLine& line : lines)
      got.emplace_back(std::string_view(c.text).substr(line.begin, line.end - line.begin));
    EXPECT_EQ(got, c.lines);
    for (const TextLine& line : lines)
      EXPECT_EQ(line.width <= c.width, c.fits) << line.width;
  }
}

TEST_F(TextLayoutTest, LinesStackDownwardsOneLineHeightApart) {
  // Both layouts use the same letters, so their ink has the same extent and the difference is
  // purely the added line.
  const Box one = LayOut("Hg", TextAnchor::UpperLeft);
  const Box two = LayOut("Hg\nHg", TextAnchor::UpperLeft);
  EXPECT_NEAR(two.max.y, one.max.y, 1e-3f);
  EXPECT_NEAR(two.min.y, one.min.y - kLine, 1e-3f);
  // Lower-anchored text grows upwards instead.
  const Box lowOne = LayOut("Hg", TextAnchor::LowerLeft);
  const Box lowTwo = LayOut("Hg\nHg", TextAnchor::LowerLeft);
  EXPECT_NEAR(lowTwo.min.y, lowOne.min.y, 1e-3f);
  EXPECT_NEAR(lowTwo.max.y, lowOne.max.y + kLine, 1e-3f);
}

TEST_F(TextLayoutTest, TheMatrixCarriesTheGlyphsToTheScreen) {
  const Box local = LayOut("Go", TextAnchor::MiddleCenter);
  // Scales by 2 first and then moves by (5, 7), so a local x of 200 would land at 405.
  const Box moved =
      LayOut("Go", TextAnchor::MiddleCenter, kRect, TRS({5, 7, 0}, QuaternionIdentity(), {2, 2, 1}));
  EXPECT_NEAR(moved.min.x, local.min.x * 2 + 5, 1e-3f);
  EXPECT_NEAR(moved.max.y, local.max.y * 2 + 7, 1e-3f);
}

TEST_F(TextLayoutTest, EveryByteSequenceDrawsAGlyphPerCharacter) {
  // Two letters, a two-byte letter, a stray continuation byte and a cut-off lead byte: five
  // glyphs, the broken ones as '?'. Nothing is read past the end.
  LayOut("ab\xc3\xbc\x80\xe2", TextAnchor::UpperLeft);
  // Each glyph is a quad of two triangles, six vertices, so five glyphs make 30.
  EXPECT_EQ(vertices.size(), 5u * 6);
  // Spaces add no quads, so only the vertices are checked and the box is ignored.
  const Box spaces = LayOut("   ", TextAnchor::UpperLeft);
  EXPECT_TRUE(vertices.empty());
  (void)spaces;
}

// Stands outside the fixture, which skips when its font cannot be built, while here the failed
// build is the point.
TEST(FontAtlasMissing, AnUnreadableFontLeavesNoGlyphsAndNoText) {
  FontAtlas atlas;
  const Status built = atlas.Build("/nonexistent/font.ttf");
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.error().find("/nonexistent/font.ttf"), std::string::npos) << built.error();
  EXPECT_FALSE(atlas.HasGlyphs());
  EXPECT_EQ(atlas.Find('A'), nullptr);
  // The white block is still there for untextured drawing.
  const Vector2 uv = atlas.WhiteUv();
  // Turns the texture coordinate, a fraction of the atlas, back into a whole pixel position to
  // look up.
  const int x = static_cast<int>(uv.x * atlas.Width());
  const int y = static_cast<int>(uv.y * atlas.Height());
  EXPECT_EQ(atlas.Pixels()[static_cast<size_t>(y) * atlas.Width() + x], 255);
  std::vector<BatchVertex> out;
  std::vector<TextLine> lines;
  LayOutText(atlas, "Hello", 20, TextAnchor::UpperLeft, kRect, Matrix4(1.0f), {1, 1, 1, 1}, out, lines);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace engine::gl
