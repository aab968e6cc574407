#pragma once
// A number as a person reads it in an error line: the shortest text that reads
// back as the same value of its own type, so 4.9f prints "4.9" rather than
// "4.900000095" and 10000.0 prints "10000".

#include <charconv>
#include <string>
#include <system_error>

namespace engine {

template <typename Number>
std::string NumberText(Number value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

}  // namespace engine
