#pragma once
// The one-line error of a data file: "<file>: <field>: <reason>".
//
// The field is a path into the file's JSON, such as "track.floorLength" or
// "springs[2].position[0]", or "(file)" when the file as a whole cannot be
// used (missing, unreadable, not JSON...). Whatever the path, the field or
// the reason holds, the line never breaks and shows as written: it passes
// through PrintableText, so a caller can join several errors with '\n' and
// still read one per line, and a file name that is not UTF-8 cannot garble
// or command the terminal it is shown in.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The field an error names when it is about the whole file.
inline constexpr std::string_view kWholeFileField = "(file)";

// `text` with every byte that is not part of well-formed UTF-8, and every
// control character (below 0x20, DEL, U+0080 to U+009F), written as \xNN
// (two upper-case hex digits per byte); everything else is kept as is. For
// echoing names that come from the file system or a user.
std::string PrintableText(std::string_view text);

// "<file>: <field>: <reason>" on one line, each part as PrintableText shows
// it; an empty `field` names the whole file.
std::string DataErrorLine(const std::filesystem::path& file, std::string_view field, std::string_view reason);

// True when `text` holds a byte below 0x20 or DEL: such a text would break the
// line it is shown on, or hide part of itself in a terminal.
bool HasControlCharacter(std::string_view text);

}  // namespace engine
