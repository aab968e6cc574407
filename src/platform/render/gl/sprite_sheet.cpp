/*
 * Turns the font atlas's coverage into an RGBA texture and packs sprite pictures into its spare
 * rows on demand. Init has to run first, since it sets the bounds and the shelf cursor that
 * packing relies on. Find answers from the entry map and calls Load only for names not yet in it.
 * Load places the picture at the cursor, uploads it and moves the cursor on.
 */
#include "platform/render/gl/sprite_sheet.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/render/sprite_image.h"
#include "platform/render/sprite_library.h"

namespace engine::gl {
namespace {
constexpr int kGap = 2;  // clear texels between packed pictures
}

SpriteSheet::~SpriteSheet() {
  if (texture_) glDeleteTextures(1, &texture_);
}

Status SpriteSheet::Init(const FontAtlas& atlas) {
  width_ = atlas.Width();
  height_ = atlas.Height();
  limitRow_ = atlas.WhiteBlockRow() - kGap;
  shelfX_ = kGap;
  shelfY_ = atlas.UsedRows() + kGap;
  shelfHeight_ = 0;
  // The new image replaces any sprites uploaded before, so their regions go too; pointers Find
  // gave out earlier are dead after this.
  entries_.clear();
  const std::vector<uint8_t>& coverage = atlas.Pixels();
  std::vector<uint8_t> rgba(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = coverage[i];
  }
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) return Status::Fail("the sprite sheet texture could not be made");
  return Status::Ok();
}

const SpriteSheet::Region* SpriteSheet::Find(const SpriteLibrary* library, std::string_view name) {
  if (!library || name.empty()) return nullptr;
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    const std::string key(name);
    // A failed load is stored as well, so a bad name is tried and logged once, not at each draw.
    // Map nodes stay put when the table grows, so returned pointers hold until the next Init.
    it = entries_.emplace(key, Load(*library, key)).first;
  }
  return it->second.ok ? &it->second.region : nullptr;
}

SpriteSheet::Entry SpriteSheet::Load(const SpriteLibrary& library, const std::string& name) {
  const SpriteAsset* asset = library.Find(name);
  if (!asset) {
    Log::Warning("The sprite \"" + name + "\" is not registered: it draws as its plain colour");
    return {};
  }
  Result<SpriteImage> image = LoadSpriteImage(*asset);
  if (!image) {
    Log::Warning("The sprite \"" + name + "\" draws as its plain colour: " + image.error());
    return {};
  }
  const int w = image->width;
  const int h = image->height;
  // In a sheet 256 wide with the cursor at 200, a picture 60 wide needs 262 and moves on.
  if (shelfX_ + w + kGap > width_) {  // next shelf
    shelfY_ += shelfHeight_ + kGap;
    shelfX_ = kGap;
    shelfHeight_ = 0;
  }
  if (w + 2 * kGap > width_ || shelfY_ + h > limitRow_) {
    Log::Warning("The sprite \"" + name + "\" (" + std::to_string(w) + "x" + std::to_string(h) +
                 ") no longer fits the sprite sheet: it draws as its plain colour");
    return {};
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  Entry entry;
  entry.ok = true;
  const auto fw = static_cast<float>(width_);
  const auto fh = static_cast<float>(height_);
  // Half a texel in from the picture's edges: filtering there would mix in the clear gap around
  // it, fading a stretched sprite's outer rows.
  entry.region.uvMin = {(static_cast<float>(shelfX_) + 0.5f) / fw, (static_cast<float>(shelfY_) + 0.5f) / fh};
  // A picture 32 wide at column 2 of a sheet 256 wide spans 2.5/256 to 33.5/256.
  entry.region.uvMax = {(static_cast<float>(shelfX_ + w) - 0.5f) / fw,
                        (static_cast<float>(shelfY_ + h) - 0.5f) / fh};
  entry.region.pixels = {static_cast<float>(w), static_cast<float>(h)};
  entry.region.border = static_cast<float>(asset->border);
  shelfX_ += w + kGap;
  // The tallest picture sets the step down: after ones 16 and 40 high, the next shelf starts 42
  // rows lower.
  shelfHeight_ = std::max(shelfHeight_, h);
  return entry;
}

}  // namespace engine::gl
