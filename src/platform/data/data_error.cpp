#include "platform/data/data_error.h"

#include <algorithm>

namespace engine {
namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that starts `text`, or 0.
// Overlong forms, surrogates and code points past U+10FFFF are not
// well-formed: a terminal may show them as something else entirely.
std::size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    // U+0080 to U+009F are control characters too: some terminals take
    // U+009B as the start of a command.
    const bool c1Control = length == 2 && static_cast<unsigned char>(text[0]) == 0xC2 &&
                           static_cast<unsigned char>(text[1]) < 0xA0;
    if (length == 0 || c1Control || (length == 1 && IsControl(text[0]))) {
      const std::size_t escaped = c1Control ? 2 : 1;
      for (std::size_t i = 0; i < escaped; ++i)
        AppendEscaped(out, static_cast<unsigned char>(text[i]));
      text.remove_prefix(escaped);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string DataErrorLine(const std::filesystem::path& file, std::string_view field,
                          std::string_view reason) {
  std::string line = PrintableText(file.native());
  line += ": ";
  line += PrintableText(field.empty() ? kWholeFileField : field);
  line += ": ";
  line += PrintableText(reason);
  return line;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControl);
}

}  // namespace engine
