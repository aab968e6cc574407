#include "platform/prefs/preference_codec.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::prefs_internal {
namespace {

bool FitsInt32(const nlohmann::json& value) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Large positive literals arrive as unsigned; reading them as int64 would wrap.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
  if (value.is_number_integer()) {
    const std::int64_t v = value.get<std::int64_t>();
    return v >= kMin && v <= kMax;
  }
  // Floats (even 2.0), booleans, strings, null and containers are all rejected:
  // accepting near-misses would hide a file someone else wrote or mangled.
  return false;
}

}  // namespace

std::optional<std::string> ParsePreferences(std::string_view text, PreferenceMap& values) {
  if (text.empty()) return "the file is empty";
  nlohmann::json doc;
  // The file is one flat object: a container inside it is refused as soon as it opens,
  // so a deeply nested file is never built (or torn down) as a deep tree.
  struct Nested {};
  const auto flat = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    using Event = nlohmann::json::parse_event_t;
    if (depth >= 1 && (event == Event::object_start || event == Event::array_start)) throw Nested{};
    return true;
  };
  try {
    doc = nlohmann::json::parse(text.begin(), text.end(), flat);
  } catch (const nlohmann::json::parse_error& e) {
    // The byte offset is enough to find the fault; the library's message would
    // echo raw file bytes into the log.
    return "not valid JSON (error at byte " + std::to_string(e.byte) + ")";
  } catch (const nlohmann::json::out_of_range&) {
    // A number too large for any type, such as 1e999.
    return "a value is not a 32-bit integer (a number is out of range)";
  } catch (const Nested&) {
    return "a value is not a 32-bit integer (the file holds a nested object or array)";
  }
  if (!doc.is_object()) return "the top level is not a JSON object";
  PreferenceMap parsed;
  for (const auto& [key, value] : doc.items()) {
    if (!FitsInt32(value)) return "the value of \"" + key + "\" is not a 32-bit integer";
    parsed.emplace(key, static_cast<int>(value.get<std::int64_t>()));
  }
  values = std::move(parsed);
  return std::nullopt;
}

std::string SerializePreferences(const PreferenceMap& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values)
    doc[key] = value;
  return doc.dump(2) + "\n";
}

bool IsSavableKey(std::string_view key) {
  try {
    static_cast<void>(nlohmann::json(key).dump());
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace engine::prefs_internal
