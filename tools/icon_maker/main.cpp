/*
 * Checks the size, then draws and writes the PNG, exiting 2 on bad arguments and 1 on a failed
 * write.
 */
#include <iostream>
#include <string>

#include "icon_maker/icon.h"

// icon_maker SIZE OUT.png: the game's icon at SIZE pixels a side.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: icon_maker SIZE OUT.png\n";
    return 2;
  }
  int size = 0;
  try {
    size_t used = 0;
    size = std::stoi(argv[1], &used);
    // stoi reads "64px" as 64 with `used` at 2, so leftover text turns the size into the refused
    // 0.
    if (argv[1][used] != '\0') size = 0;
  } catch (const std::exception&) {
    size = 0;
  }
  if (size < 16 || size > 1024) {
    std::cerr << "icon_maker: SIZE is a whole number of pixels from 16 to 1024, not '" << argv[1] << "'\n";
    return 2;
  }
  const engine::Status written = icon_maker::WritePng(argv[2], icon_maker::DrawIcon(size));
  if (!written) {
    std::cerr << "icon_maker: " << written.error() << "\n";
    return 1;
  }
  return 0;
}
