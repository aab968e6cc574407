#pragma once
// A set of the 32 object layers, as physics queries and ground checks take it.

#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
  uint32_t bits = 0;

  static constexpr LayerMask None() { return {0}; }
  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  // Layers outside 0..31 are ignored.
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) {
      if (l >= 0 && l < 32) m.bits |= 1u << l;
    }
    return m;
  }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
