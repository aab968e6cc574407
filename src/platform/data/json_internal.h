#pragma once
// Internal to platform/data; not part of the public API. The JSON library
// stays behind this header: the rest of the engine and the game see only
// JsonReader and JsonValue.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::data_internal {

// Ordered, so that "the first problem" is the first one in the file as the
// author wrote it.
using Json = nlohmann::ordered_json;

// What a reader and every value taken from it share: the document, and the
// first problem found in it.
struct JsonState {
  std::filesystem::path file;
  Json document;
  std::string error;
};

// A JsonValue keeps its node as an opaque pointer, so its header needs no
// library type.
inline const Json& NodeOf(const void* node) {
  return *static_cast<const Json*>(node);
}

}  // namespace engine::data_internal
