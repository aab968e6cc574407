// Renders the game's interface sprites into a folder as PNG files:
//   sprite_art OUTPUT_DIR
// The output is committed under assets/sprites; a test checks that it matches this tool.

#include <stb_image_write.h>

#include <filesystem>
#include <iostream>

#include "sprite_art/sprite_art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sprite_art OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const sprite_art::Picture& p : sprite_art::RenderAll()) {
    const std::string path = (dir / (p.name + ".png")).string();
    if (!stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
      std::cerr << "sprite_art: cannot write " << path << "\n";
      return 1;
    }
    std::cout << path << "\n";
  }
  return 0;
}
