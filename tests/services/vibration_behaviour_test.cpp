/*
 * Compares what VibrationBehaviour does with the recorded haptics events. Single impacts obey the
 * shared switch and log a line each, while the continuous effect ignores the switch. The fixture
 * turns the switch on and steps one frame, so every test begins with one "switched on" event
 * already in the list.
 */
#include "services/vibration_behaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/log.h"
#include "services_fixture.h"

namespace {

using engine::HapticPreset;
using engine::HapticsEvent;
using Velmora::Managers::VibrationBehaviour;

class VibrationBehaviourTest : public services_test::ServicesTest {
 protected:
  // The component exists by now, since members are initialised before this body. The switch must
  // be attached and on before the step, because start reads it.
  VibrationBehaviourTest() {
    vibration.vibrationStatus = &vibrationOn;
    vibrationOn.SetValue(true);
    Step();  // start switches the service on
  }
  engine::SharedBool vibrationOn{"vibrationOn"};
  VibrationBehaviour& vibration = Create("Vibration").AddComponent<VibrationBehaviour>();
};

struct Impact {
  const char* name;
  // Holds a member function pointer or a lambda alike; Custom needs the lambda to supply its
  // preset.
  std::function<void(VibrationBehaviour&)> play;
  HapticPreset kind;
};
const Impact kImpacts[] = {
    {"Soft", &VibrationBehaviour::Soft, HapticPreset::SoftImpact},
    {"Medium", &VibrationBehaviour::Medium, HapticPreset::MediumImpact},
    {"Heavy", &VibrationBehaviour::Heavy, HapticPreset::HeavyImpact},
    {"Light", &VibrationBehaviour::Light, HapticPreset::LightImpact},
    {"Custom", [](VibrationBehaviour& v) { v.Custom(HapticPreset::Success); }, HapticPreset::Success},
};

TEST_F(VibrationBehaviourTest, EachImpactPlaysItsPresetAndLogsOneLine) {
  EXPECT_EQ(haptics.Events(), (std::vector<HapticsEvent>{HapticsEvent::Switched(true)}));
  for (const Impact& impact : kImpacts) {
    SCOPED_TRACE(impact.name);
    // A new capture for each impact, so exactly one line is expected. It names the preset, not the
    // method that was called.
    engine::LogCapture log;
    impact.play(vibration);
    EXPECT_EQ(haptics.Events().back(), HapticsEvent::Played(impact.kind));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "Vibration " + std::string(engine::HapticPresetName(impact.kind)));
  }
}

TEST_F(VibrationBehaviourTest, SwitchedOffTheImpactsDoNothingButTheContinuousEffectStillPlays) {
  vibrationOn.SetValue(false);
  // Counted after switching off, so an event caused by the switch itself would not be mistaken for
  // an impact.
  const size_t before = haptics.Events().size();
  engine::LogCapture log;
  for (const Impact& impact : kImpacts)
    impact.play(vibration);
  EXPECT_EQ(haptics.Events().size(), before);
  EXPECT_TRUE(log.Entries().empty());

  // StartLoop brings its own values, 0.2, 0.75 and 1, while CustomLoop hands its three arguments
  // on in the same order.
  vibration.StartLoop();
  vibration.CustomLoop(0.9f, 0.1f, 3);
  vibration.StopLoop();
  EXPECT_EQ(
      std::vector<HapticsEvent>(haptics.Events().begin() + static_cast<long>(before), haptics.Events().end()),
      (std::vector<HapticsEvent>{HapticsEvent::Started(0.2f, 0.75f, 1), HapticsEvent::Started(0.9f, 0.1f, 3),
                                 HapticsEvent::Stopped()}));
}

}  // namespace
