#pragma once
// The one texture every unlit batch samples: the font atlas's glyphs and white block, and the
// named sprites packed into the rows the glyphs leave free, each loaded the first time something
// draws it.
//
// The texture is RGBA: glyph texels are white with the glyph's coverage as alpha, the white block
// opaque white, sprites as their pictures. So a batch fragment is its vertex colour times the
// texel, which for glyphs and untextured geometry is exactly what the coverage texture gave.
//
// Sprites are packed in shelves left to right, top to bottom, two clear texels apart so that
// filtering never mixes neighbours. A sprite that is not registered, cannot be loaded or no longer
// fits is logged once (with the reason) and has no region: it draws as the plain colour.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/result.h"
#include "platform/math/math.h"
#include "platform/render/gl/gl_api.h"

namespace engine {
class SpriteLibrary;
}

namespace engine::gl {

class FontAtlas;

class SpriteSheet {
 public:
  // Where a sprite sits in the texture.
  struct Region {
    Vector2 uvMin{0, 0};   // its top-left texel corner
    Vector2 uvMax{0, 0};   // its bottom-right one
    Vector2 pixels{0, 0};  // its size in source pixels
    float border = 0;      // sliced corners, source pixels (0: not sliced)
  };

  SpriteSheet() = default;
  ~SpriteSheet();
  SpriteSheet(const SpriteSheet&) = delete;
  SpriteSheet& operator=(const SpriteSheet&) = delete;

  // Makes the texture from the atlas's image (needs a current GL context).
  Status Init(const FontAtlas& atlas);
  GLuint Texture() const { return texture_; }

  // The sprite's region, loading and uploading it on first use; nullptr when it cannot be drawn
  // (see above) or without a library.
  const Region* Find(const SpriteLibrary* library, std::string_view name);

 private:
  struct Entry {
    bool ok = false;
    Region region;
  };
  Entry Load(const SpriteLibrary& library, const std::string& name);

  GLuint texture_ = 0;
  int width_ = 0;
  int height_ = 0;
  int limitRow_ = 0;  // first row sprites may not reach (the white block)
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  // Looked up by the draws' string views without making a string: a steady frame allocates nothing.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace engine::gl
