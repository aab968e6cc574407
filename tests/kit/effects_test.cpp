// Effect components driven by scene bindings: shader-property transitions, material setters and
// particle switches.

#include <gtest/gtest.h>

#include "kit/material_property_setter.h"
#include "kit/particle_system_helper.h"
#include "kit/particles_controller.h"
#include "kit/shader_animator.h"
#include "kit_test_support.h"

namespace kit_test {
namespace {

// Runs the effect components inside a real engine: a test adds them to scene objects, steps whole
// frames and reads the result back from the renderers' materials or the particle system.
class Effects : public KitTest {
 protected:
  // An eighth of a second is exact in binary, so four frames add up to exactly 0.5 and rounding
  // cannot shift the frame on which a transition ends.
  static constexpr float kFrame = 0.125f;

  // Both renderers and the parameter are in place before the single step, because the animator
  // gathers its meshes at start. That step is used up here, so frames stepped by a test count from
  // zero.
  Velmora::ShaderAnimator& Animator(float finalValue) {
    engine::GameObject& pad = Create("pad");
    renderer = &pad.AddComponent<engine::MeshRenderer>();
    child = &Create("glow", &pad).AddComponent<engine::MeshRenderer>();
    auto& animator = pad.AddComponent<Velmora::ShaderAnimator>();
    Velmora::ShaderParamFloat flash;
    flash.param = "_Flash";
    flash.finalValue = finalValue;
    animator.shaderParams.push_back(flash);
    Step(1, kFrame);  // start
    return animator;
  }
  // The fallback of -9 lies outside the values expected here, so a property that was not written
  // cannot pass for a result.
  float Flash(const engine::MeshRenderer& r) const { return r.material.GetFloat("_Flash", -9); }

  engine::MeshRenderer* renderer = nullptr;
  engine::MeshRenderer* child = nullptr;
};

TEST_F(Effects, ATransitionRisesOnePerSecondToItsFinalValueOnEveryRenderer) {
  Velmora::ShaderAnimator& animator = Animator(0.5f);
  ASSERT_EQ(animator.meshes.size(), 2u);  // its own and its child's, found at start
  animator.StartTransition("_Flash");
  EXPECT_TRUE(animator.enabled());
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(Flash(*renderer), 0.125f);
  EXPECT_FLOAT_EQ(Flash(*child), 0.125f);
  Step(3, kFrame);  // 0.5 s
  EXPECT_FLOAT_EQ(Flash(*renderer), 0.5f);
  EXPECT_TRUE(animator.paramsEnabled.empty());
  EXPECT_TRUE(animator.enabled());
  Step(1, kFrame);  // the first frame with nothing running
  EXPECT_FALSE(animator.enabled());

  // The next value is 0.125 and not 0.5 or 0.625, so the second run counts its time from zero
  // again.
  animator.StartTransition("_Flash");  // replays from the start
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(Flash(*renderer), 0.125f);
  EXPECT_EQ(animator.paramDisabled.size(), 1u);
}

TEST_F(Effects, ANegativeFinalValueIsReachedByMagnitude) {
  Velmora::ShaderAnimator& animator = Animator(-0.3f);
  animator.StartTransition("_Flash");
  Step(2, kFrame);
  EXPECT_FLOAT_EQ(Flash(*renderer), 0.25f);  // rising, still under 0.3 in magnitude
  // The third frame brings the rise to 0.375, past the magnitude of 0.3, so the signed final value
  // is written: the property jumps from 0.25 to -0.3.
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(Flash(*renderer), -0.3f);
  EXPECT_TRUE(animator.paramsEnabled.empty());
}

TEST_F(Effects, AnUnknownTransitionDoesNothing) {
  Velmora::ShaderAnimator& animator = Animator(1);
  // Switched off by hand, so that the check below shows whether the unknown name switched it on.
  animator.SetEnabled(false);
  animator.StartTransition("_flash");  // names are case-sensitive
  EXPECT_FALSE(animator.enabled());
  EXPECT_TRUE(animator.paramsEnabled.empty());
}

TEST_F(Effects, SettersWriteTheirRenderersOwnMaterialOrNothing) {
  engine::GameObject& object = Create("setter");
  auto& mesh = object.AddComponent<engine::MeshRenderer>();
  auto& other = Create("other").AddComponent<engine::MeshRenderer>();
  auto& floats = object.AddComponent<MaterialFloatPropertySetter>();
  auto& ints = object.AddComponent<MaterialIntPropertySetter>();
  floats.propertyName = "_Glow";
  ints.propertyName = "_Mode";
  floats.SetFloat(2);  // no renderer yet
  EXPECT_FALSE(mesh.material.HasProperty("_Glow"));
  floats.renderer = &mesh;
  ints.renderer = &mesh;
  floats.SetFloat(2);
  ints.SetInt(3);
  EXPECT_FLOAT_EQ(mesh.material.GetFloat("_Glow"), 2);
  EXPECT_EQ(mesh.material.GetInt("_Mode"), 3);
  EXPECT_FALSE(other.material.HasProperty("_Glow"));
}

TEST_F(Effects, ParticleSwitchesFindTheSystemOnTheirObject) {
  engine::GameObject& object = Create("dust");
  auto& particles = object.AddComponent<engine::ParticleSystem>();
  // With this off, the playing state checked below can only come from the controller or the
  // helper.
  particles.playOnAwake = false;
  particles.looping = true;
  auto& controller = object.AddComponent<Velmora::Effects::ParticlesController>();
  auto& helper = object.AddComponent<ParticleSystemHelper>();
  // Nothing assigns the helper's target: the component has to find the system itself during this
  // frame.
  Step(1, kFrame);
  ASSERT_EQ(helper.particleSystemTarget.Get(), &particles);
  controller.Play();
  EXPECT_TRUE(particles.IsPlaying());
  // Gives Clear something to remove; without live particles a count of zero would prove little.
  particles.Emit(3);
  controller.Stop();
  EXPECT_FALSE(particles.IsPlaying());
  controller.Clear();
  EXPECT_EQ(particles.ParticleCount(), 0);
  helper.PlayIfNotPlaying();
  EXPECT_TRUE(particles.IsPlaying());
}

}  // namespace
}  // namespace kit_test
