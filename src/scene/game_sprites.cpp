#include "scene/game_sprites.h"

void RegisterGameSprites(engine::SpriteLibrary& library, const std::filesystem::path& spritesDir) {
  auto png = [&](const char* name, int border = 0) {
    library.Add(name, engine::SpriteAsset::Png((spritesDir / (std::string(name) + ".png")).string(), border));
  };
  png("circle");
  png("stick_ring");
  png("stick_knob");
  png("button", 36);
  png("panel", 28);
  png("arrow_down");
  library.Add("hand", engine::SpriteAsset::Glyph(engine::kIconFontPath, 0xF25A, 192));
}
