#pragma once
// Named sprites: what an Image or a SpriteRenderer names in its `sprite` field, and where its
// pixels come from. Sprites are assets of one engine, registered before anything draws them:
//
//   SpriteLibrary::Of(engine).Add("hand", SpriteAsset::Glyph(kIconFontPath, 0xF25A));
//   SpriteLibrary::Of(engine).Add("button", SpriteAsset::Png("assets/sprites/button.png", 36));
//
// A sprite is a PNG file (read with stb_image) or one glyph of a font (drawn with stb_truetype at
// glyphPixels pixels per line, white, its coverage as alpha), optionally cut to a region of that
// picture. Its pixels are white where the drawer's tint should show: an Image multiplies them by
// its colour.
//
// Sliced sprites: a `border` above 0 (source pixels) keeps the picture's corners whole when it is
// stretched: the corners draw at their own size (one canvas unit per source pixel, shrunk to fit a
// rectangle smaller than two borders), the edges stretch along one axis, the middle along both.
//
// Loading is the renderer's (on first draw): the library only names. A name that is not here, or
// whose picture cannot be loaded, draws as the plain tint (the GL renderer logs it once).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace engine {

// Font Awesome 4.7 from the Debian package fonts-font-awesome.
inline constexpr const char* kIconFontPath = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

struct SpriteAsset {
  enum class Source { Png, Glyph };
  // A part of the source picture, in its pixels from the top-left corner.
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;
  };

  Source source = Source::Png;
  std::string path;              // the PNG file, or the font file
  uint32_t codepoint = 0;        // Glyph: the character drawn
  int glyphPixels = 128;         // Glyph: pixels per line it is drawn at
  int border = 0;                // sliced corners, source pixels; 0 draws the picture stretched whole
  std::optional<Region> region;  // empty: the whole picture

  static SpriteAsset Png(std::string path, int border = 0);
  static SpriteAsset Glyph(std::string fontPath, uint32_t codepoint, int glyphPixels = 128);
};

class SpriteLibrary final : public EngineSystem {
 public:
  explicit SpriteLibrary(Engine& /*engine*/) {}
  static SpriteLibrary& Of(Engine& engine) { return engine.System<SpriteLibrary>(); }

  // Registers or replaces a sprite. Replacing one a renderer has already loaded keeps what it
  // loaded: register before the first frame is drawn.
  void Add(std::string name, SpriteAsset asset);
  // nullptr for a name not registered (the empty name included).
  const SpriteAsset* Find(std::string_view name) const;
  int Count() const { return static_cast<int>(sprites_.size()); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, SpriteAsset, Hash, std::equal_to<>> sprites_;
};

}  // namespace engine
