/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and runs them. Each
 * test builds its sequences through chained calls, steps the engine with Frames, then reads the
 * transforms, the completion counts and the journal, whose entries carry the game time. Building
 * has to be finished before the first frame, because a started sequence refuses further items.
 * Frame times of 0.25 s are exact in binary, which keeps the expected times and positions simple.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Uses linear moves along x so that expected positions are plain proportions: 0.25 s into a 0.5 s
// move from 0 to 1, x is 0.5.
class SequenceTest : public TweenTest {
 protected:
  // Takes only the end value. The start is read from the object when the tween begins, so it
  // depends on what ran before.
  Tween LinearX(GameObject& object, float to, float seconds) {
    return tweens.MoveX(object.transform(), to, seconds).SetEase(Ease::Linear);
  }
  float X(const GameObject& object) const { return object.transform().Position().x; }
};

TEST_F(SequenceTest, ItemsRunInOrderWithExactTimingAndEachTweenReadsItsStartWhenReached) {
  GameObject& box = Create("box");
  Sequence sequence = tweens.CreateSequence()
                          .Append(LinearX(box, 1.0f, 0.5f).OnComplete(Note("a")))
                          .AppendInterval(0.25f)
                          .AppendCallback([&] {
                            // Note returns a callback, so the second pair of parentheses runs it
                            // here.
                            Note("callback")();
                            box.transform().SetPosition({2, 0, 0});
                          })
                          .Append(LinearX(box, 3.0f, 0.5f).OnComplete(Note("b")))
                          .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);
  EXPECT_EQ(tweens.Count(), 1);  // its tweens do not run on their own

  // One value per 0.25 s frame: 0.5 and 1 from the first tween, 2 when the interval ends and the
  // callback moves the box, then 2.5 and 3 from the second tween.
  const float expected[] = {0.5f, 1.0f, 2.0f, 2.5f, 3.0f};  // the second tween goes from 2, not 1
  for (float x : expected) {
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(X(box), x) << "at " << Now();
  }
  // The last item and the sequence complete at the same time, and the item's callback comes first.
  EXPECT_THAT(journal, ElementsAre("a@0.5", "callback@0.75", "b@1.25", "sequence@1.25"));
  EXPECT_FALSE(sequence.IsAlive());
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(SequenceTest, TimePastTheEndOfAnItemCarriesIntoTheNext) {
  struct Case {
    float frame;
    bool unscaled;  // frames longer than the engine's longest scaled frame need unscaled time
  };
  // Two halves of 0.5 s: x runs 0 -> 1, then 1 -> 3. With 0.3 s frames the sequence ends in the
  // fourth frame (1.2 s), the first at or past 1 s; the second half already has 0.1 s at 0.6 s.
  for (Case c : {Case{0.3f, false}, Case{0.25f, false}, Case{1.0f / 60.0f, false}, Case{0.7f, true},
                 Case{1.5f, true}}) {
    SCOPED_TRACE(::testing::Message() << "frames of " << c.frame << " s");
    GameObject& box = Create("box");
    int completions = 0;
    tweens.CreateSequence()
        .Append(LinearX(box, 1.0f, 0.5f))
        .Append(LinearX(box, 3.0f, 0.5f))
        .SetUnscaled(c.unscaled)
        .OnComplete(Count(completions));
    // Ends with the frame that completes the sequence. The cap stops a sequence that never
    // completes from looping forever, and the check after the loop then fails.
    for (int frame = 1; completions == 0 && frame < 200; ++frame) {
      Frames(1, c.frame);
      const double t = static_cast<double>(c.frame) * frame;
      // The slack forgives rounding in the frame time, so a frame meant to land on 1 s counts as
      // done even if the product falls just short.
      const bool done = t + 1e-6 >= 1.0;
      // With 0.7 s frames, the first gives 1 + 4 * 0.2 = 1.8 and the second, at 1.4 s, gives 3.
      const double x = t < 0.5 ? 2 * t : done ? 3.0 : 1 + 4 * (t - 0.5);
      EXPECT_NEAR(X(box), x, 1e-4) << "frame " << frame;
      EXPECT_EQ(completions, done ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(SequenceTest, JoinAndInsertPlaceTweensAlongsideOthers) {
  GameObject& box = Create("box");
  int completions = 0;
  Sequence sequence = tweens.CreateSequence()
                          .Append(LinearX(box, 2.0f, 1.0f))
                          .Join(tweens.MoveY(box.transform(), 4.0f, 0.5f).SetEase(Ease::Linear))
                          .Insert(0.25f, tweens.MoveZ(box.transform(), 1.0f, 0.25f).SetEase(Ease::Linear))
                          .Append(tweens.Scale(box.transform(), 3.0f, 0.5f).SetEase(Ease::Linear))
                          .OnComplete(Count(completions));
  // Join starts with the tween before it, at 0 s, and Insert at the given 0.25 s. Both end at 0.5
  // s, inside the first tween, so they add no length. The last Append starts at 1 s and makes the
  // total 1.5 s.
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
  Frames(2, 0.25f);
  // At 0.5 s x is halfway to 2 while y and z have just arrived. The scale waits for 1 s.
  EXPECT_EQ(box.transform().Position(), Vector3(1, 4, 1));
  EXPECT_EQ(box.transform().LocalScale(), Vector3(1, 1, 1));
  Frames(2, 0.25f);
  EXPECT_EQ(X(box), 2.0f);
  EXPECT_EQ(completions, 0);
  Frames(2, 0.25f);
  EXPECT_EQ(box.transform().LocalScale(), Vector3(3, 3, 3));
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, TheSequenceOwnsTheClockAndPauseOfItsTweens) {
  GameObject& scaled = Create("scaled");
  GameObject& unscaled = Create("unscaled");
  GameObject& paused = Create("paused");
  Tween inner = LinearX(scaled, 1.0f, 0.5f).SetUnscaled();  // ignored inside a sequence
  tweens.CreateSequence().Append(inner);
  tweens.CreateSequence().SetUnscaled().Append(LinearX(unscaled, 1.0f, 0.5f));
  Tween held = LinearX(paused, 1.0f, 0.5f);
  Sequence holder = tweens.CreateSequence().Append(held);
  holder.Pause();
  held.Play();  // no effect: the sequence decides

  // With game time frozen, only the sequence on unscaled time advances, and two frames finish its
  // 0.5 s tween.
  engine.SetTimeScale(0.0f);
  Frames(2, 0.25f);
  EXPECT_EQ(X(scaled), 0.0f);
  EXPECT_EQ(X(unscaled), 1.0f);
  // inner counts as playing although its clock stands still, because its sequence is not paused.
  // held reports the pause of its holder.
  EXPECT_TRUE(inner.IsPlaying());
  EXPECT_FALSE(held.IsPlaying());

  engine.SetTimeScale(1.0f);
  Frames(1, 0.25f);
  // One frame's worth of movement: the time that passed at scale 0 is not made up.
  EXPECT_FLOAT_EQ(X(scaled), 0.5f);
  EXPECT_EQ(X(paused), 0.0f);
  holder.Play();
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(X(paused), 0.5f);
}

TEST_F(SequenceTest, KillWithCompleteRunsEveryRemainingItemInOrder) {
  GameObject& box = Create("box");
  GameObject& other = Create("other");
  Sequence finished = tweens.CreateSequence()
                          .Append(LinearX(box, 1.0f, 0.5f).OnComplete(Note("a")))
                          .AppendCallback(Note("callback"))
                          .Append(LinearX(box, 3.0f, 0.5f).OnComplete(Note("b")))
                          .OnComplete(Note("sequence"));
  Sequence stopped = tweens.CreateSequence()
                         .Append(LinearX(other, 1.0f, 1.0f).OnComplete(Note("other")))
                         .OnComplete(Note("other"));
  Frames(1, 0.25f);
  finished.Kill(/*complete=*/true);
  stopped.Kill();
  // The remaining items run inside Kill, so they are stamped with its time, 0.25, not with the
  // times they were planned for. The plain Kill adds no entry.
  EXPECT_THAT(journal, ElementsAre("a@0.25", "callback@0.25", "b@0.25", "sequence@0.25"));
  EXPECT_EQ(X(box), 3.0f);
  Frames(4, 0.25f);
  // The plain Kill leaves the object where it was, 0.25 s into a 1 s move, and the later frames do
  // not move it.
  EXPECT_FLOAT_EQ(X(other), 0.25f);
  EXPECT_EQ(journal.size(), 4u);
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(SequenceTest, RestartRewindsToTheFirstStartValuesAndReplaysEverything) {
  GameObject& box = Create("box");
  Tween first = LinearX(box, 1.0f, 0.5f).OnComplete(Note("a"));
  Sequence sequence = tweens.CreateSequence()
                          .Append(first)
                          .AppendCallback(Note("callback"))
                          .Append(LinearX(box, 3.0f, 0.5f))
                          .OnComplete(Note("sequence"));
  Frames(3, 0.25f);
  // At 0.75 s the second tween is halfway from 1 to 3.
  EXPECT_FLOAT_EQ(X(box), 2.0f);

  {
    LogCapture log;
    first.Restart();  // a part of a sequence does not restart alone
    EXPECT_EQ(log.Count(LogLevel::Error, "restart the sequence"), 1);
    EXPECT_FLOAT_EQ(X(box), 2.0f);
  }

  journal.clear();
  sequence.Restart();
  // Read before any frame has run, so Restart itself must have written the start value back.
  EXPECT_EQ(X(box), 0.0f);
  Frames(2, 0.25f);
  // Game time does not rewind. The restart came at 0.75 s, so items due at 0.5 s are stamped 1.25.
  EXPECT_THAT(journal, ElementsAre("a@1.25", "callback@1.25"));
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(X(box), 2.0f);
  Frames(1, 0.25f);
  EXPECT_THAT(journal, ElementsAre("a@1.25", "callback@1.25", "sequence@1.75"));
}

TEST_F(SequenceTest, ATweenWhoseTargetGoesLeavesTheRestOfTheSequenceOnTime) {
  GameObject& a = Create("a");
  GameObject& b = Create("b");
  GameObject& c = Create("c");
  GameObject& d = Create("d");
  Tween forC = LinearX(c, 1.0f, 0.5f).OnComplete(Note("c"));
  // Each tween has a slot of 0.5 s: a from 0, b from 0.5, c from 1 and d from 1.5.
  tweens.CreateSequence()
      .Append(LinearX(a, 1.0f, 0.5f).OnComplete(Note("a")))
      .Append(LinearX(b, 1.0f, 0.5f).OnComplete(Note("b")))
      .Append(forC)
      .Append(LinearX(d, 1.0f, 0.5f).OnComplete(Note("d")))
      .OnComplete(Note("sequence"));
  Frames(1, 0.25f);
  scene().Destroy(b);  // gone at the end of the next frame, in which b's tween starts
  Frames(4, 0.25f);    // 1.25 s: c's tween is halfway
  EXPECT_FLOAT_EQ(X(c), 0.5f);
  // Reaches a tween inside a sequence and ends that one alone.
  EXPECT_EQ(tweens.KillTweensOf(c), 1);
  EXPECT_FALSE(forC.IsAlive());
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(X(d), 0.5f);  // d kept its slot from 1.5 s
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(X(c), 0.5f);
  // b and c never complete and so leave no entry, yet the sequence still ends at its planned 2 s.
  EXPECT_THAT(journal, ElementsAre("a@0.5", "d@2", "sequence@2"));
}

TEST_F(SequenceTest, ADestroyedTargetOfTheSequenceKillsItWhole) {
  GameObject& owner = Create("owner");
  GameObject& box = Create("box");
  int completions = 0;
  // The sequence has a target of its own, apart from the box its tween moves. Losing owner
  // therefore stops a tween whose own target is still alive.
  tweens.CreateSequence()
      .Append(LinearX(box, 1.0f, 1.0f).OnComplete(Count(completions)))
      .SetTarget(owner)
      .OnComplete(Count(completions));
  Frames(1, 0.25f);
  scene().Destroy(owner);
  Frames(5, 0.25f);
  EXPECT_FLOAT_EQ(X(box), 0.5f);  // moved while the owner lived out its last frame, then stopped
  // The item and the sequence share this counter, so 0 means that neither callback ran.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(SequenceTest, EmptyAndDelayedSequences) {
  GameObject& box = Create("box");
  int emptyCompletions = 0;
  tweens.CreateSequence().OnComplete(Count(emptyCompletions));
  // The delay comes before the whole timeline: the move runs from 0.5 s to 1 s.
  tweens.CreateSequence().SetDelay(0.5f).Append(LinearX(box, 1.0f, 0.5f)).OnComplete(Note("delayed"));
  Frames(1, 0.25f);
  EXPECT_EQ(emptyCompletions, 1);
  Frames(1, 0.25f);
  EXPECT_EQ(X(box), 0.0f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(X(box), 0.5f);
  EXPECT_THAT(journal, IsEmpty());
  Frames(1, 0.25f);
  EXPECT_THAT(journal, ElementsAre("delayed@1"));
}

TEST_F(SequenceTest, AddingWhatCannotBeAddedIsRefusedAndLogged) {
  GameObject& box = Create("box");
  Tween running = LinearX(box, 1.0f, 1.0f);
  Sequence started = tweens.CreateSequence().AppendInterval(10.0f);
  Sequence owner = tweens.CreateSequence();
  Tween owned = tweens.MoveY(box.transform(), 1.0f, 1.0f);
  owner.Append(owned);
  Engine elsewhere;
  GameObject& stranger = elsewhere.GetScene().CreateObject("stranger");
  Tween foreign = Tweens::Of(elsewhere).MoveX(stranger.transform(), 1.0f, 1.0f);
  // Starts running, started and owner. The other engine is not stepped, so foreign has not started
  // and is refused only for belonging elsewhere.
  Frames(1, 0.25f);

  LogCapture log;
  // Created after the frame, so late has not started itself and is refused only because its
  // sequence has.
  Tween late = tweens.MoveZ(box.transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
  started.Append(late);  // the sequence has started
  started.AppendInterval(1.0f).AppendCallback([] { FAIL() << "added to a started sequence"; });
  Sequence fresh = tweens.CreateSequence();
  fresh.Append(running);  // the tween has started
  fresh.Append(owned);    // the tween belongs to another sequence
  fresh.Append(foreign);  // the tween belongs to another engine
  fresh.Append(Tween());  // an empty handle
  // Three refusals come from started (the tween, the interval and the callback) and four from
  // fresh.
  EXPECT_EQ(log.Count(LogLevel::Error, "Sequence"), 7);
  EXPECT_FLOAT_EQ(started.Duration(), 10.0f);
  EXPECT_EQ(fresh.Duration(), 0.0f);

  // Refused tweens carry on as before: on their own, or in the sequence that had them.
  Frames(1, 0.25f);
  // running has had two frames of 0.25 s, while late has had one since it was created, hence 0.5
  // against 0.25.
  EXPECT_FLOAT_EQ(X(box), 0.5f);
  EXPECT_FLOAT_EQ(box.transform().Position().z, 0.25f);
  // owned was given no explicit ease, so the test asks only that it has moved.
  EXPECT_GT(box.transform().Position().y, 0.0f);
  EXPECT_TRUE(owned.IsPlaying());
}

}  // namespace
}  // namespace engine::testing
