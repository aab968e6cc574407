#pragma once
// A camera rig as the race scene builds it: a pivot object carrying the rig's components, pitched to
// the Run framing, with the camera on a child behind it. Built from a template so OnValidate and Awake
// run as they do in a level. Frames are 0.02 s, one physics step each, so a blend's progress and the
// follow steps can be counted exactly.

#include <gtest/gtest.h>

#include <functional>

#include "camera/camera_manager.h"
#include "camera_helpers_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/tween/ease.h"

namespace camera_test {

class CameraRigTest : public CameraHelpersTest {
 protected:
  static constexpr float kStep = 0.02f;  // one frame, one physics step

  // The rig at `position`, pitched 45 degrees with its camera at local z -7 (the Run framing of the
  // defaults). `setup` configures the pivot (add components, set fields) before the rig wakes.
  engine::GameObject& Rig(engine::Vector3 position, std::function<void(engine::GameObject&)> setup = {}) {
    engine::Template source("rig", [&](engine::GameObject& pivot) {
      engine::GameObject& camera = pivot.CreateChild("camera");
      camera.transform().SetLocalPosition({0, 0, -7});
      camera.AddComponent<engine::Camera>();
      if (setup) setup(pivot);
    });
    return scene().Instantiate(source, position, Pitch(45));
  }

  // A rig carrying a CameraManager whose FOVs tell the modes apart.
  CameraManager& Manager(engine::Vector3 position = {0, 5, 0},
                         std::function<void(CameraManager&)> setup = {}) {
    engine::GameObject& rig = Rig(position, [&](engine::GameObject& pivot) {
      CameraManager& m = pivot.AddComponent<CameraManager>();
      m.StartFov = 40;
      m.RunFov = 50;
      m.SpringFov = 55;
      m.EndingFov = 65;
      if (setup) setup(m);
    });
    return *rig.GetComponent<CameraManager>();
  }

  void Steps(int count) { engine.StepFrames(count, kStep); }

  static engine::Quaternion Pitch(float degrees) { return AxisTurn(degrees, {1, 0, 0}); }
  // The rig's pitch, degrees, from its local rotation (the library's Euler convention).
  static float PitchOf(const engine::Transform& rig) { return rig.LocalEulerAngles().x; }
  static float ZoomOf(const CameraManager& m) { return m.cam->transform().LocalPosition().z; }

  // Where a blend from `from` to `to` stands after `fraction` of its duration, with the tweening
  // library's default ease.
  static float Blend(float from, float to, float fraction) {
    return from + (to - from) * engine::Evaluate(engine::kDefaultEase, fraction);
  }
};

}  // namespace camera_test
