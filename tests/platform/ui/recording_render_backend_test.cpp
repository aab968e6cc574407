/*
 * Builds a small scene by hand, then steps and draws it twice to see what the recording backend
 * keeps. The step comes before each Draw, so that the frame is laid out and up to date when it is
 * recorded. Canvas elements and world sprites land in separate lists.
 */
#include "platform/ui/recording_render_backend.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine::testing {
namespace {

// The recording twin sees what the GL backend would draw: visible images with their sprites and
// screen rectangles, labels with their texts, in drawing order; nothing hidden or transparent.
TEST(RecordingRenderBackend, RecordsTheFramesSpritesAndTextsInDrawingOrder) {
  Engine engine;
  Screen::Of(engine).SetSize(200, 100);
  Canvas& canvas = CreateCanvas(engine.GetScene(), "canvas");
  // The reference equals the screen, so the scale is 1 and units are pixels.
  canvas.referenceResolution = {200, 100};
  RectTransform& panel = CreateUiObject(canvas.gameObject(), "panel");
  panel.SetSizeDelta({100, 50});  // centred
  Image& backing = panel.gameObject().AddComponent<Image>();
  backing.sprite = "panel";
  RectTransform& hand = CreateUiObject(panel.gameObject(), "hand");
  hand.gameObject().AddComponent<Image>().sprite = "hand";
  RectTransform& label = CreateUiObject(panel.gameObject(), "label");
  label.gameObject().AddComponent<Text>().text = "SLIDE";
  RectTransform& clear = CreateUiObject(canvas.gameObject(), "clear");
  // Fully transparent, so it must be missing from the record.
  clear.gameObject().AddComponent<Image>().color.a = 0;
  GameObject& marker = engine.GetScene().CreateObject("marker");
  marker.transform().SetPosition({1, 2, 3});
  marker.AddComponent<SpriteRenderer>("arrow_down", Vector2(1, 1));

  RecordingRenderBackend recording;
  engine.Step(1.0f / 60);
  recording.Draw(engine, 200, 100);
  // The panel, the hand and the label; the clear image is not among them.
  ASSERT_EQ(recording.Canvas().size(), 3u);
  EXPECT_EQ(recording.Canvas()[0].sprite, "panel");
  // The 100 x 50 panel is centred on (100, 50), which puts its corners at (50, 25) and (150, 75).
  EXPECT_EQ(recording.Canvas()[0].min, Vector2(50, 25));
  EXPECT_EQ(recording.Canvas()[0].max, Vector2(150, 75));
  EXPECT_EQ(recording.Canvas()[1].object, "hand");
  ASSERT_NE(recording.FindText("SLIDE"), nullptr);
  EXPECT_EQ(recording.FindText("SLIDE")->object, "label");
  EXPECT_EQ(recording.FindSprite("nothing"), nullptr);
  ASSERT_EQ(recording.WorldSprites().size(), 1u);
  EXPECT_EQ(recording.WorldSprites()[0].sprite, "arrow_down");
  EXPECT_EQ(recording.WorldSprites()[0].position, Vector3(1, 2, 3));

  // A faded group takes its branch out; the next frame's record replaces the last.
  panel.gameObject().AddComponent<CanvasGroup>().alpha = 0;
  marker.SetActive(false);
  engine.Step(1.0f / 60);
  recording.Draw(engine, 200, 100);
  EXPECT_TRUE(recording.Canvas().empty());
  EXPECT_TRUE(recording.WorldSprites().empty());
  // The count runs over both Draw calls, although the lists hold just the last one.
  EXPECT_EQ(recording.Frames(), 2);
}

}  // namespace
}  // namespace engine::testing
