#pragma once
// The game's interface art, drawn from shapes so it can be re-rendered and checked: each sprite is
// a white picture (tinted by whoever draws it) with soft, antialiased edges.

#include <cstdint>
#include <string>
#include <vector>

namespace sprite_art {

struct Picture {
  std::string name;  // the sprite's name; its file is <name>.png
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// Every sprite the game ships, in a fixed order.
std::vector<Picture> RenderAll();

}  // namespace sprite_art
