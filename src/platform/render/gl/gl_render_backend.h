#pragma once
// The GL backend: draws an engine's frame into whatever framebuffer is bound when Draw runs (a
// window's default framebuffer, or an OffscreenContext's).
//
// Needs a current GL 3.3 core context when it is made, at every Draw and when it is destroyed
// (it owns GL objects of that context). Creation fails, with the reason, when there is no current
// context or it is older than 3.3.
//
// One Draw, with width x height the framebuffer's size in pixels:
//   1. the viewport covers the framebuffer, which is cleared to backgroundColor;
//   2. through the main camera (Camera::Main), if there is one: the mesh renderers (lit by one
//      directional light, opaque first, then the translucent far to near), blob shadows under
//      the shadow casters, line renderers as camera-facing ribbons, sprite renderers as
//      billboards, particles, and, while
//      debugOverlay is on, the gizmos (OnDrawGizmos of every enabled component on an active
//      object, then the lines collected);
//   3. the canvases over everything (they do not look through a camera, so they draw without
//      one too).
// What is drawn comes from the engine's RenderWorld; only the gizmos, while the overlay is on,
// are asked of every live component (any component may draw them, and none registers for it).
// The host keeps the engine's Screen size equal to the framebuffer's, so the camera's aspect,
// its world-to-screen mapping and the canvases' scale match what is drawn; a camera whose pixel
// size differs is drawn stretched, with one warning logged.
//
// Images and sprite renderers draw the engine's named sprites (SpriteLibrary), loaded on first
// use into the one sheet texture every batch samples (gl/sprite_sheet.h).
// Text uses DejaVu Sans (kDefaultFontPath) unless another font file is given. A font that cannot
// be read logs one error at creation; text then draws nothing and everything else still draws.
// Buffers are kept between frames: a steady scene draws without allocating.

#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/render/render_backend.h"

namespace engine {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The backend (never null on success), or why it could not be made.
Result<std::unique_ptr<RenderBackend>> MakeGlRenderBackend(const std::string& fontPath = kDefaultFontPath);

}  // namespace engine
