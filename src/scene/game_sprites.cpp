/*
 * Fills a sprite library with PNG art located by name and with icon font glyphs picked by code
 * point.
 */
#include "scene/game_sprites.h"

void RegisterGameSprites(engine::SpriteLibrary& library, const std::filesystem::path& spritesDir) {
  // The sprite's name doubles as its file name, so "button" is read from button.png; the border
  // stays 0 unless given.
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
  auto icon = [&](const char* name, uint32_t codepoint) {
    library.Add(name, engine::SpriteAsset::Glyph(engine::kIconFontPath, codepoint, 128));
  };
  icon("settings", 0xF013);
  icon("sound_on", 0xF028);
  icon("sound_off", 0xF026);
  icon("vibration_on", 0xF0F3);
  icon("vibration_off", 0xF1F6);
}
