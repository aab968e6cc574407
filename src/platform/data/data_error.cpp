#include "platform/data/data_error.h"

#include <algorithm>

namespace engine {
namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string DataErrorLine(const std::filesystem::path& file, std::string_view field,
                          std::string_view reason) {
  std::string line = file.string();
  line += ": ";
  line += field.empty() ? kWholeFileField : field;
  line += ": ";
  line += reason;
  std::replace_if(line.begin(), line.end(), IsControl, '?');
  return line;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControl);
}

}  // namespace engine
