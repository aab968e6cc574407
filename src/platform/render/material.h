#pragma once
// A material: a colour and named float and integer properties a shader reads.
// A renderer owns its own instance, so tinting one object never tints another.

#include <map>
#include <string>
#include <string_view>

#include "platform/math/math.h"

namespace engine {

struct Material {
  Color color{1, 1, 1, 1};
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, int, std::less<>> ints;

  void SetFloat(std::string_view name, float value) { floats.insert_or_assign(std::string(name), value); }
  // `fallback` when the property was never set.
  float GetFloat(std::string_view name, float fallback = 0) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
  }
  void SetInt(std::string_view name, int value) { ints.insert_or_assign(std::string(name), value); }
  int GetInt(std::string_view name, int fallback = 0) const {
    auto it = ints.find(name);
    return it == ints.end() ? fallback : it->second;
  }
  bool HasProperty(std::string_view name) const { return floats.contains(name) || ints.contains(name); }
};

}  // namespace engine
