/*
 * Builds sprite assets and keeps them by name without opening their files, so a wrong path goes
 * unnoticed here.
 */
#include "platform/render/sprite_library.h"

#include <utility>

namespace engine {

SpriteAsset SpriteAsset::Png(std::string path, int border) {
  SpriteAsset a;
  a.source = Source::Png;
  a.path = std::move(path);
  a.border = border;
  return a;
}

SpriteAsset SpriteAsset::Glyph(std::string fontPath, uint32_t codepoint, int glyphPixels) {
  SpriteAsset a;
  a.source = Source::Glyph;
  a.path = std::move(fontPath);
  a.codepoint = codepoint;
  a.glyphPixels = glyphPixels;
  return a;
}

void SpriteLibrary::Add(std::string name, SpriteAsset asset) {
  sprites_.insert_or_assign(std::move(name), std::move(asset));
}

// The pointer is to the library's own entry: adding other names leaves it valid, and replacing
// this name changes what it shows.
const SpriteAsset* SpriteLibrary::Find(std::string_view name) const {
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace engine
