/*
 * Feeds a Pointer the events a host would send and checks what its readers see. Events only queue
 * up; the next Engine::Step samples them, and the button, position and touch queries then give the
 * same answers until the following step. The table tests therefore repeat one cycle per frame:
 * feed, step, compare. Button and position follow a single primary contact, mouse or finger, while
 * the touch list shows every contact with its phase.
 */
#include "platform/input/pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine::testing {
namespace {

// No expected value depends on this length; the step only has to happen for events to be sampled.
constexpr float kFrame = 1.0f / 60.0f;

class PointerTest : public ::testing::Test {
 protected:
  void Frame() { engine.Step(kFrame); }

  Engine engine;
  // Declared after engine, because its initialiser needs the engine to be built already.
  Pointer& pointer = Pointer::Of(engine);
};

// ---------------------------------------------------------------------------------------------
// The primary pointer's button

struct ButtonFrame {
  std::function<void(Pointer&)> feed;  // what happens before the frame
  // The three flags are what the queries must give after the step. They do not exclude each other:
  // a release followed by a new press within one frame sets all of them.
  bool down;
  bool held;
  bool up;
};

struct ButtonCase {
  const char* name;
  std::vector<ButtonFrame> frames;
};

TEST_F(PointerTest, ButtonStatesFollowTheEventsOfEachFrame) {
  const auto nothing = [](Pointer&) {};
  const ButtonCase cases[] = {
      {"mouse press, hold, release",
       {{[](Pointer& p) { p.PressAt(10, 10); }, true, true, false},
        {nothing, false, true, false},
        {[](Pointer& p) { p.Release(); }, false, false, true},
        {nothing, false, false, false}}},
      {"press and release between two frames: down and held, then up in the next frame",
       {{[](Pointer& p) {
           // The release is held back for a frame. If it took effect at once, a tap shorter than a
           // frame would never be seen as held.
           p.PressAt(10, 10);
           p.Release();
         },
         true, true, false},
        {nothing, false, false, true},
        {nothing, false, false, false}}},
      {"two taps between two frames: one press and release per frame",
       {{[](Pointer& p) {
           // Frame 0 shows the first press, frame 1 the first release together with the second
           // press, and frame 2 the second release. A press is thus followed by its own release no
           // sooner than one frame later.
           p.PressAt(10, 10);
           p.Release();
           p.PressAt(20, 20);
           p.Release();
         },
         true, true, false},
        {nothing, true, true, true},
        {nothing, false, false, true},
        {nothing, false, false, false}}},
      {"a tap between frames and a new press next frame: the deferred release comes first",
       {{[](Pointer& p) {
           // This release is still waiting when frame 1 brings a new press. It is applied first,
           // so that frame reports up, down and held, and the new press is not lost.
           p.PressAt(10, 10);
           p.Release();
         },
         true, true, false},
        {[](Pointer& p) { p.PressAt(20, 20); }, true, true, true},
        {nothing, false, true, false}}},
      {"release and press again between two frames: down, up and held",
       {{[](Pointer& p) { p.PressAt(10, 10); }, true, true, false},
        {[](Pointer& p) {
           // The press being released was already shown in the frame before, so nothing has to
           // wait and both events land in one frame.
           p.Release();
           p.PressAt(20, 20);
         },
         true, true, true},
        {nothing, false, true, false}}},
      {"a finger is the primary pointer",
       {{[](Pointer& p) {
           p.BeginTouch(5, {1, 1});
         },
         true, true, false},
        {[](Pointer& p) {
           p.MoveTouch(5, {2, 2});
         },
         false, true, false},
        {[](Pointer& p) { p.EndTouch(5); }, false, false, true}}},
      {"a second finger does not press again or release",
       {{[](Pointer& p) {
           p.BeginTouch(1, {1, 1});
         },
         true, true, false},
        {[](Pointer& p) {
           p.BeginTouch(2, {5, 5});
         },
         false, true, false},
        {[](Pointer& p) { p.EndTouch(2); }, false, true, false},
        {[](Pointer& p) { p.EndTouch(1); }, false, false, true}}},
      {"the primary lifting releases; remaining fingers never become primary",
       {{[](Pointer& p) {
           // Finger 1 is primary because it went down when nothing else was. After it lifts,
           // finger 2 stays on the screen without pressing the button.
           p.BeginTouch(1, {1, 1});
           p.BeginTouch(2, {5, 5});
         },
         true, true, false},
        {[](Pointer& p) { p.EndTouch(1); }, false, false, true},
        {[](Pointer& p) {
           p.MoveTouch(2, {6, 6});
         },
         false, false, false},
        {[](Pointer& p) {
           // Finger 3 goes down while finger 2 is still held, so it does not become primary
           // either.
           p.BeginTouch(3, {7, 7});
         },
         false, false, false},
        {[](Pointer& p) {
           p.EndTouch(2);
           p.EndTouch(3);
         },
         false, false, false},
        {[](Pointer& p) {
           // With all fingers up again, the next one to go down is primary and presses the button.
           p.BeginTouch(4, {8, 8});
         },
         true, true, false}}},
      {"a cancelled primary touch is a release",
       {{[](Pointer& p) {
           p.BeginTouch(1, {1, 1});
         },
         true, true, false},
        {[](Pointer& p) { p.CancelTouch(1); }, false, false, true}}},
      {"a second press while down is only a move",
       {{[](Pointer& p) { p.PressAt(1, 1); }, true, true, false},
        {[](Pointer& p) { p.PressAt(2, 2); }, false, true, false}}},
      {"a release without a press, or of an unknown finger, does nothing",
       {{[](Pointer& p) {
           // Neither the mouse nor finger 9 is down, so these events must not produce a button-up.
           p.Release();
           p.EndTouch(9);
           p.CancelTouch(9);
         },
         false, false, false}}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per row, since some rows end with a contact still held that would otherwise
    // block the next row's press.
    Engine fresh;
    Pointer& p = Pointer::Of(fresh);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      c.frames[i].feed(p);
      fresh.Step(kFrame);
      EXPECT_EQ(p.GetButtonDown(), c.frames[i].down);
      EXPECT_EQ(p.GetButton(), c.frames[i].held);
      EXPECT_EQ(p.GetButtonUp(), c.frames[i].up);
    }
  }
}

TEST_F(PointerTest, OnlyButtonZeroExists) {
  pointer.PressAt(1, 1);
  Frame();
  EXPECT_TRUE(pointer.GetButtonDown(0));
  // Other buttons simply read as not pressed, even in the frame where button 0 goes down; asking
  // for them is no error.
  EXPECT_FALSE(pointer.GetButtonDown(1));
  EXPECT_FALSE(pointer.GetButton(1));
  pointer.Release();
  Frame();
  EXPECT_TRUE(pointer.GetButtonUp(0));
  EXPECT_FALSE(pointer.GetButtonUp(2));
}

TEST_F(PointerTest, PositionFollowsThePrimaryPointerAndStaysWhereItWasReleased) {
  pointer.PressAt(10, 20);
  Frame();
  EXPECT_EQ(pointer.Position(), Vector2(10, 20));
  pointer.MoveTo(30, 45);
  Frame();
  EXPECT_EQ(pointer.Position(), Vector2(30, 45));
  pointer.Release();
  Frame();
  // Lifting does not reset the position, so code that reacts to the release can still read where
  // it happened.
  EXPECT_EQ(pointer.Position(), Vector2(30, 45));
  pointer.MoveTo(100, 200);  // hovering
  Frame();
  EXPECT_EQ(pointer.Position(), Vector2(100, 200));
}

TEST_F(PointerTest, OnlyThePrimaryFingerMovesThePosition) {
  pointer.BeginTouch(1, {10, 10});
  pointer.BeginTouch(2, {500, 500});
  Frame();
  pointer.MoveTouch(2, {600, 600});
  pointer.MoveTo(700, 700);  // a hovering mouse does not take over a held finger either
  Frame();
  EXPECT_EQ(pointer.Position(), Vector2(10, 10));
  // The end of a touch can bring a last position of its own. It counts for the frame of the
  // release although no move was sent for it.
  pointer.EndTouch(1, {15, 12});
  Frame();
  EXPECT_EQ(pointer.Position(), Vector2(15, 12));
}

// A component that notes in Update what the pointer reports and feeds the next events itself,
// as a host's event pump would between frames.
class Reader : public Component {
 public:
  std::vector<bool> downs;
  std::function<void(Pointer&)> feedInUpdate;
  void Update() override {
    Pointer& p = Pointer::Of(engine());
    // Noted before the feed below, so an entry shows what the frame began with.
    downs.push_back(p.GetButtonDown());
    // The exchange empties the member before the call, so the events are fed in one Update only
    // and not again in each later frame.
    if (feedInUpdate) std::exchange(feedInUpdate, nullptr)(p);
  }
};

TEST_F(PointerTest, EventsShowFromTheNextInputPhaseForTheWholeFrame) {
  Reader& reader = engine.GetScene().CreateObject("reader").AddComponent<Reader>();
  Frame();  // the reader starts
  reader.feedInUpdate = [](Pointer& p) { p.PressAt(1, 1); };
  Frame();  // the press arrives during this frame's Update: not seen in it
  EXPECT_FALSE(pointer.GetButtonDown());
  Frame();
  Frame();
  // One entry per Update: the reader's first frame, the frame in which the press is fed, the next
  // one, which samples it, and a last one in which the button is held but no longer newly down.
  EXPECT_EQ(reader.downs, (std::vector<bool>{false, false, true, false}));
}

// ---------------------------------------------------------------------------------------------
// Touches

struct Seen {
  int id;
  TouchPhase phase;
  Vector2 position;
  // Movement since the previous frame's sample, not since the touch began.
  Vector2 delta;
};

struct TouchCase {
  const char* name;
  std::vector<std::function<void(Pointer&)>> feeds;  // one per frame
  std::vector<std::vector<Seen>> frames;             // expected touches per frame
};

void ExpectTouches(const Pointer& p, const std::vector<Seen>& expected) {
  // GetTouch throws for an index past the end, so a wrong count has to stop this helper before the
  // loop.
  ASSERT_EQ(p.TouchCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("touch " + std::to_string(i));
    const Touch& t = p.GetTouch(static_cast<int>(i));
    EXPECT_EQ(t.fingerId, expected[i].id);
    EXPECT_EQ(t.phase, expected[i].phase);
    EXPECT_EQ(t.position, expected[i].position);
    EXPECT_EQ(t.deltaPosition, expected[i].delta);
  }
}

TEST(TouchTest, TouchesGoThroughTheirPhasesFrameByFrame) {
  using P = TouchPhase;
  const auto nothing = [](Pointer&) {};
  const Vector2 zero(0, 0);
  const TouchCase cases[] = {
      {"one finger's life",
       {[](Pointer& p) {
          p.BeginTouch(1, {10, 10});
        },
        [](Pointer& p) {
          p.MoveTouch(1, {15, 10});
        },
        nothing,
        [](Pointer& p) {
          // The final position arrives with the end: from {15, 10} to {20, 12} gives a delta of
          // {5, 2}. The touch is listed once more as Ended and is gone in the frame after.
          p.EndTouch(1, {20, 12});
        },
        nothing},
       {{{1, P::Began, {10, 10}, zero}},
        {{1, P::Moved, {15, 10}, {5, 0}}},
        {{1, P::Stationary, {15, 10}, zero}},
        {{1, P::Ended, {20, 12}, {5, 2}}},
        {}}},
      {"a tap between two frames is Began, then Ended",
       {[](Pointer& p) {
          // One touch cannot be Began and Ended in the same frame, so the end waits for the next
          // step even though it was fed together with the begin.
          p.BeginTouch(3, {5, 5});
          p.EndTouch(3);
        },
        nothing, nothing},
       {{{3, P::Began, {5, 5}, zero}}, {{3, P::Ended, {5, 5}, zero}}, {}}},
      {"moved before its first frame: Began at the latest position, no delta",
       {[](Pointer& p) {
         p.BeginTouch(1, {0, 0});
         // A move before the first sample is folded into the begin. There is no earlier frame to
         // measure from, so the delta is zero and not {4, 3}.
         p.MoveTouch(1, {4, 3});
       }},
       {{{1, P::Began, {4, 3}, zero}}}},
      {"cancelled",
       {[](Pointer& p) {
          p.BeginTouch(2, {1, 1});
        },
        [](Pointer& p) { p.CancelTouch(2); }, nothing},
       {{{2, P::Began, {1, 1}, zero}}, {{2, P::Canceled, {1, 1}, zero}}, {}}},
      {"listed in the order they went down",
       {[](Pointer& p) {
          // The order is that of going down, not of the ids. Once finger 7 is gone, finger 3 moves
          // from index 1 to index 0, so a reader must follow a touch by fingerId and not by index.
          p.BeginTouch(7, {1, 1});
          p.BeginTouch(3, {2, 2});
        },
        [](Pointer& p) { p.EndTouch(7); }, nothing},
       {{{7, P::Began, {1, 1}, zero}, {3, P::Began, {2, 2}, zero}},
        {{7, P::Ended, {1, 1}, zero}, {3, P::Stationary, {2, 2}, zero}},
        {{3, P::Stationary, {2, 2}, zero}}}},
      {"a finger id reused at once waits until the old touch has ended",
       {[](Pointer& p) {
          p.BeginTouch(1, {1, 1});
          p.EndTouch(1);
          // The new touch appears only in frame 2, after Began in frame 0 and Ended in frame 1, so
          // the id is never listed twice in a frame. The mouse button rows differ: there a release
          // and the next press can share a frame.
          p.BeginTouch(1, {9, 9});
        },
        nothing, nothing},
       {{{1, P::Began, {1, 1}, zero}}, {{1, P::Ended, {1, 1}, zero}}, {{1, P::Began, {9, 9}, zero}}}},
      {"the mouse is touch 0 while its button is down",
       {[](Pointer& p) { p.MoveTo(3, 3); }, [](Pointer& p) { p.PressAt(5, 5); },
        [](Pointer& p) { p.MoveTo(8, 9); }, [](Pointer& p) { p.Release(); }, nothing},
       {{},
        {{Pointer::kMouseFingerId, P::Began, {5, 5}, zero}},
        {{Pointer::kMouseFingerId, P::Moved, {8, 9}, {3, 4}}},
        {{Pointer::kMouseFingerId, P::Ended, {8, 9}, zero}},
        {}}},
      {"a begin for a finger already down is a move",
       {[](Pointer& p) {
          p.BeginTouch(1, {1, 1});
        },
        [](Pointer& p) {
          // No second touch and no new Began come of this; the one already listed moves from {1,
          // 1} to {2, 1}.
          p.BeginTouch(1, {2, 1});
        }},
       {{{1, P::Began, {1, 1}, zero}}, {{1, P::Moved, {2, 1}, {1, 0}}}}},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop uses one index for both lists, so a row with unequal lengths would read past the
    // end of one.
    ASSERT_EQ(c.feeds.size(), c.frames.size());
    Engine engine;
    Pointer& p = Pointer::Of(engine);
    for (size_t i = 0; i < c.feeds.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      c.feeds[i](p);
      engine.Step(kFrame);
      ExpectTouches(p, c.frames[i]);
    }
  }
}

// The frame in view must stay as sampled even when a move, an end and a new finger are already
// queued, so that readers running at different times within a frame agree.
TEST(TouchTest, NothingChangesBetweenSamples) {
  Engine engine;
  Pointer& p = Pointer::Of(engine);
  p.BeginTouch(1, {1, 1});
  engine.Step(kFrame);
  p.MoveTouch(1, {50, 50});
  p.EndTouch(1);
  p.BeginTouch(2, {3, 3});
  // Fed but not yet sampled: readers still see the frame as it was.
  ExpectTouches(p, {{1, TouchPhase::Began, {1, 1}, {0, 0}}});
  EXPECT_TRUE(p.GetButtonDown());
  EXPECT_EQ(p.Position(), Vector2(1, 1));
}

TEST(TouchTest, GetTouchOutOfRangeIsRefused) {
  Engine engine;
  Pointer& p = Pointer::Of(engine);
  // No touch has been sampled yet, so even index 0 is out of range.
  EXPECT_THROW(p.GetTouch(0), std::out_of_range);
  p.BeginTouch(1, {1, 1});
  engine.Step(kFrame);
  EXPECT_NO_THROW(p.GetTouch(0));
  // A negative index is refused in the same way as one past the end.
  EXPECT_THROW(p.GetTouch(-1), std::out_of_range);
}

}  // namespace
}  // namespace engine::testing
