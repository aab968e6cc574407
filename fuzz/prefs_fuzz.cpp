// The progress file's reader on arbitrary bytes: it either refuses them with a reason or
// gives values that survive a save and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/preference_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::PreferenceMap values;
  if (engine::prefs_internal::ParsePreferences(text, values)) return 0;
  for (const auto& [key, value] : values)
    if (!engine::prefs_internal::IsSavableKey(key)) std::abort();
  engine::PreferenceMap again;
  if (engine::prefs_internal::ParsePreferences(engine::prefs_internal::SerializePreferences(values), again))
    std::abort();
  if (again != values) std::abort();
  return 0;
}
