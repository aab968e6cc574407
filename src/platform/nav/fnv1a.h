#pragma once
// FNV-1a, 64 bits: a key or checksum of bytes that is the same on every run
// and every build (std::hash promises neither), for naming and checking data
// kept on disk. Not a defence against deliberate tampering.

#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr uint64_t kFnv1aOffsetBasis = 14695981039346656037ull;

// Feed bytes in pieces by passing the previous result as `hash`.
inline uint64_t Fnv1a64(const void* bytes, size_t size, uint64_t hash = kFnv1aOffsetBasis) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace engine
