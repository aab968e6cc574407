#pragma once
// Which GL a context is made for. Phones have GL ES 3.0-class GPUs, desktops GL 3.3 core; the
// renderer draws the same on both, its shaders given the matching version line.

#include <optional>
#include <string_view>

namespace engine {

enum class GraphicsApi {
  OpenGl33,    // desktop GL 3.3 core profile
  OpenGlEs30,  // GL ES 3.0
};

// "core" or "es"; anything else is no API.
inline std::optional<GraphicsApi> ParseGraphicsApi(std::string_view name) {
  if (name == "core") return GraphicsApi::OpenGl33;
  if (name == "es") return GraphicsApi::OpenGlEs30;
  return std::nullopt;
}

inline const char* GraphicsApiName(GraphicsApi api) {
  return api == GraphicsApi::OpenGlEs30 ? "GL ES 3.0" : "GL 3.3 core";
}

}  // namespace engine
