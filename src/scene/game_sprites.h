#pragma once
// The game's named sprites: the interface art drawn by tools/sprite_art (PNG files in
// assets/sprites) and the gesture icons of Font Awesome 4.7 (fonts-font-awesome).
//
//   circle, stick_ring, stick_knob   the on-screen stick
//   button, panel                    sliced backings of buttons and panels
//   arrow_down                       the arrow over the launch tutorial's spring
//   hand                             the prompt panel's hand (hand-pointer-o, U+F25A)
//   settings                         the settings button (cog, U+F013)
//   sound_on, sound_off              the sound switch (volume-up U+F028, volume-off U+F026)
//   vibration_on, vibration_off      the vibration switch (bell U+F0F3, bell-slash U+F1F6)

#include <filesystem>

#include "platform/render/sprite_library.h"

// Registers every sprite above into `library`, the PNG files from `spritesDir`.
void RegisterGameSprites(engine::SpriteLibrary& library, const std::filesystem::path& spritesDir);
