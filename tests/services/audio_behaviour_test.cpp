/*
 * Follows a sound from a SoundSet through an AudioBehaviour to an AudioSource, and reads from the
 * recording backend which file was played on which source number. The source is either the one on
 * the behaviour's own object or the one on a manager object published through a SharedObject. A
 * frame is stepped before the first PlaySound of a behaviour so that its start has run.
 * SoundNearCamera sits in front of a behaviour and passes a play on only when the camera is close
 * enough.
 */
#include "services/audio_behaviour.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "services/sound_near_camera.h"
#include "services/sound_set.h"
#include "services_fixture.h"

namespace {

using engine::AudioEvent;
using Velmora::Managers::AudioBehaviour;
using Velmora::Managers::SoundNearCamera;
using Velmora::Managers::SoundSet;

class AudioBehaviourTest : public services_test::ServicesTest {
 protected:
  // A set of one clip makes the played file known in advance; the set of three is for the tests
  // where the draw may vary.
  AudioBehaviourTest() {
    jingle.soundsElements = {{"jingle", "sounds/jingle.wav"}};
    clicks.soundsElements = {{"click_1", "sounds/click_1.wav"},
                             {"click_2", "sounds/click_2.wav"},
                             {"click_3", "sounds/click_3.wav"}};
    soundOn.SetValue(true);
  }

  // The behaviour holds pointers to the set and the switch, so both must stay alive while it can
  // play. Leaving audioManager unset is what makes it use the source on its own object.
  AudioBehaviour& Behaviour(engine::GameObject& object, const SoundSet& set, bool throughManager) {
    auto& sound = object.AddComponent<AudioBehaviour>();
    sound.sound = &set;
    sound.audioStatus = &soundOn;
    if (throughManager) sound.audioManager = &audioManager;
    return sound;
  }
  // The manager object with its one source, published as a ManagerInstance would.
  engine::GameObject& PublishManager() {
    engine::GameObject& manager = Create("Audio Manager");
    // The source goes on before the object is published, so that a behaviour reacting to the
    // publish finds it in place.
    manager.AddComponent<engine::AudioSource>();
    audioManager.SetValue(&manager);
    return manager;
  }
  std::string PlayedFile(const AudioEvent& e) const { return audio.ClipFile(e.clip).filename().string(); }

  SoundSet jingle, clicks;
  engine::SharedBool soundOn{"soundOn"};
  engine::SharedObject audioManager{"audioManager"};
};

// The switch has to be looked at before a clip is put on the source; otherwise the clip would no
// longer be null after the refused play.
TEST_F(AudioBehaviourTest, ASwitchedOffSoundNeitherChangesTheClipNorPlays) {
  engine::GameObject& object = Create("Button");
  auto& source = object.AddComponent<engine::AudioSource>();
  AudioBehaviour& sound = Behaviour(object, jingle, false);
  Step();
  soundOn.SetValue(false);
  sound.PlaySound();
  EXPECT_TRUE(audio.Plays().empty());
  EXPECT_EQ(source.clip, nullptr);

  soundOn.SetValue(true);
  sound.PlaySound();
  ASSERT_EQ(audio.Plays().size(), 1u);
  EXPECT_EQ(PlayedFile(audio.Plays()[0]), "jingle.wav");
  EXPECT_EQ(audio.Plays()[0].source, source.Source());
  // Compares addresses: the source points at the element inside the set, not at a copy.
  EXPECT_EQ(source.clip, &jingle.soundsElements[0]);
}

// Both plays must carry the manager's source number. A source holds one clip at a time, so the
// jingle takes the place of the click.
TEST_F(AudioBehaviourTest, BehavioursOfOneManagerShareItsSourceSoANewSoundCutsTheLastOff) {
  engine::GameObject& manager = PublishManager();
  engine::GameObject& runner = Create("Runner");
  runner.AddComponent<engine::AudioSource>();  // a source of its own, not used: the manager's wins
  AudioBehaviour& landing = Behaviour(runner, clicks, true);
  AudioBehaviour& win = Behaviour(Create("Win"), jingle, true);  // registers after the publish
  Step();
  landing.PlaySound();
  win.PlaySound();
  const int shared = manager.GetComponent<engine::AudioSource>()->Source();
  ASSERT_EQ(audio.Plays().size(), 2u);
  EXPECT_EQ(audio.Plays()[0].source, shared);
  EXPECT_EQ(audio.Plays()[1].source, shared);
  EXPECT_TRUE(audio.IsPlaying(shared));
  EXPECT_EQ(PlayedFile(audio.Plays()[1]), "jingle.wav");
}

// A play without a source is dropped, not kept for later: after the publish and a second call, one
// play is recorded, not two.
TEST_F(AudioBehaviourTest, ABehaviourStartedBeforeTheManagerIsPublishedTakesItsSourceWhenItIs) {
  AudioBehaviour& early = Behaviour(Create("Countdown"), jingle, true);
  Step();
  early.PlaySound();  // nothing to play through yet
  EXPECT_TRUE(audio.Plays().empty());
  engine::GameObject& manager = PublishManager();
  early.PlaySound();
  ASSERT_EQ(audio.Plays().size(), 1u);
  EXPECT_EQ(audio.Plays()[0].source, manager.GetComponent<engine::AudioSource>()->Source());
}

TEST_F(AudioBehaviourTest, EachPlayDrawsAClipOfTheSetAndAOneClipSetAlwaysGivesItsClip) {
  engine::GameObject& object = Create("Runner");
  object.AddComponent<engine::AudioSource>();
  AudioBehaviour& varied = Behaviour(object, clicks, false);
  Step();
  std::set<std::string> heard;
  // With equal chances, 60 draws miss a given clip with probability (2/3)^60, far below one in a
  // billion, so a missing name means a real change in the draw.
  for (int i = 0; i < 60; ++i) {
    varied.PlaySound();
    heard.insert(PlayedFile(audio.Plays().back()));
  }
  EXPECT_EQ(heard, (std::set<std::string>{"click_1.wav", "click_2.wav", "click_3.wav"}));
  // None of it came from the race's random source.
  EXPECT_EQ(engine.GetRandom().NextUInt(), engine::Random(0).NextUInt());
  // GetSound takes its random source from the caller. With one clip the result is the same for
  // every draw, and with no clips it is null.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(jingle.GetSound(engine.GetRandom()), &jingle.soundsElements[0]);
  EXPECT_EQ(SoundSet{}.GetSound(engine.GetRandom()), nullptr);
}

// The set has no clip to give, and the behaviour must cope with that by not playing at all.
TEST_F(AudioBehaviourTest, AnEmptySetPlaysNothing) {
  const SoundSet empty;
  engine::GameObject& object = Create("Quiet");
  object.AddComponent<engine::AudioSource>();
  AudioBehaviour& sound = Behaviour(object, empty, false);
  Step();
  sound.PlaySound();
  EXPECT_TRUE(audio.Plays().empty());
}

TEST_F(AudioBehaviourTest, ADestroyedObjectsSourceFallsSilentAndIsHandedOn) {
  engine::GameObject& first = Create("First");
  auto& source = first.AddComponent<engine::AudioSource>();
  // The number is kept because the component will be gone when the test asks about it. While the
  // first object lives, the second gets a different number.
  const int taken = source.Source();
  engine::GameObject& second = Create("Second");
  EXPECT_NE(second.AddComponent<engine::AudioSource>().Source(), taken);
  source.clip = &jingle.soundsElements[0];
  source.Play();
  EXPECT_TRUE(audio.IsPlaying(taken));
  engine.GetScene().Destroy(first);
  // The destruction is carried out by the next frame, after which the number is free and goes to
  // the next source created.
  Step();
  EXPECT_FALSE(audio.IsPlaying(taken));
  EXPECT_EQ(Create("Third").AddComponent<engine::AudioSource>().Source(), taken);
}

// A rival's sounds are heard only near the camera.
TEST_F(AudioBehaviourTest, ASoundNearTheCameraIsHeardAndOneFarAwayIsNot) {
  engine::GameObject& rival = Create("Rival");
  rival.AddComponent<engine::AudioSource>();
  auto& gate = rival.AddComponent<SoundNearCamera>();
  gate.sound = &Behaviour(rival, clicks, false);
  // The camera will stand at (0, 6, -10). The rival at the origin is about 11.7 away and at (2, 0,
  // 3) about 14.5, both within 16. At z = 20 it is about 30.6 away, and at z = -30, on the other
  // side of the camera, about 20.9, so neither is heard.
  gate.maxDistance = 16;
  Step();
  gate.PlaySound();  // no camera: nothing is near
  EXPECT_TRUE(audio.Plays().empty());

  engine::GameObject& camera = Create("Main Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera.AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 6, -10});
  struct Case {
    engine::Vector3 at;
    bool heard;
  };
  for (const Case& c :
       {Case{{0, 0, 0}, true}, Case{{2, 0, 3}, true}, Case{{0, 0, 20}, false}, Case{{0, 0, -30}, false}}) {
    rival.transform().SetPosition(c.at);
    // Counted anew for each row, and no frame is stepped after the move: the gate must use the
    // positions as they are at the call.
    const size_t before = audio.Plays().size();
    gate.PlaySound();
    EXPECT_EQ(audio.Plays().size(), before + (c.heard ? 1 : 0)) << c.at.z;
  }
}

}  // namespace
