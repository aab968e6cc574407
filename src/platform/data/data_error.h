#pragma once
// The one-line error of a data file: "<file>: <field>: <reason>".
//
// The field is a path into the file's JSON, such as "track.floorLength" or
// "springs[2].position[0]", or "(file)" when the file as a whole cannot be
// used (missing, unreadable, not JSON...). Whatever the path, the field or
// the reason holds, the line never breaks: control characters become '?', so
// a caller can join several errors with '\n' and still read one per line.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The field an error names when it is about the whole file.
inline constexpr std::string_view kWholeFileField = "(file)";

// "<file>: <field>: <reason>" on one line; an empty `field` names the whole
// file.
std::string DataErrorLine(const std::filesystem::path& file, std::string_view field, std::string_view reason);

// True when `text` holds a byte below 0x20 or DEL: such a text would break the
// line it is shown on, or hide part of itself in a terminal.
bool HasControlCharacter(std::string_view text);

}  // namespace engine
