#pragma once
// One named shader-property transition of a ShaderAnimator: the value runs from where it is up by
// the frame time each frame (1 per second) until its magnitude would pass finalValue's, then takes
// finalValue and is done. `duration` is kept with the record but the stepping never reads it.

#include <cmath>
#include <string>

namespace Velmora {

template <class T>
class ShaderParamInfo {
 public:
  virtual ~ShaderParamInfo() = default;

  std::string param;  // the shader property's name
  float duration = 1;
  T initialValue{};
  T finalValue{};

  virtual void Start() {}
  virtual void Update(T /*value*/) {}
  virtual bool IsCompleted() const { return false; }
  virtual T CurrentValue() const { return currentValue; }

 protected:
  T currentValue{};
};

class ShaderParamFloat : public ShaderParamInfo<float> {
 public:
  void Start() override { currentValue = initialValue; }
  void Update(float step) override {
    const float v = currentValue + step;
    currentValue = std::abs(v) > std::abs(finalValue) ? finalValue : v;
  }
  bool IsCompleted() const override { return currentValue == finalValue; }
};

}  // namespace Velmora
