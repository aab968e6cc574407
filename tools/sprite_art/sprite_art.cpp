#include "sprite_art/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sprite_art {
namespace {

// Signed distance in pixels from a point to a shape: negative inside.
using Shape = std::function<float(float x, float y)>;
// The grey level, or an opacity, of a point inside.
using Shade = std::function<float(float x, float y)>;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float Box(float x, float y, float x0, float y0, float x1, float y1) {
  const float dx = std::max(x0 - x, x - x1);
  const float dy = std::max(y0 - y, y - y1);
  const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
  return outside + std::min(std::max(dx, dy), 0.0f);
}

float RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  return Box(x, y, x0 + radius, y0 + radius, x1 - radius, y1 - radius) - radius;
}

// Distance to the segment a-b.
float Segment(float x, float y, float ax, float ay, float bx, float by) {
  const float px = x - ax, py = y - ay, ux = bx - ax, uy = by - ay;
  const float t = Clamp01((px * ux + py * uy) / (ux * ux + uy * uy));
  return std::hypot(px - ux * t, py - uy * t);
}

// A convex polygon given clockwise or anticlockwise: distance, negative inside.
float Triangle(float x, float y, const float (&p)[6]) {
  float d = 1e9f;
  bool inside = true;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    const float ax = p[i * 2], ay = p[i * 2 + 1];
    const float bx = p[(i * 2 + 2) % 6], by = p[(i * 2 + 3) % 6];
    d = std::min(d, Segment(x, y, ax, ay, bx, by));
    const float cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    if (sign == 0) sign = cross > 0 ? 1.0f : -1.0f;
    if (cross * sign < 0) inside = false;
  }
  return inside ? -d : d;
}

// Pixel centres sample the shape; coverage is the distance across half a pixel either side.
Picture Draw(std::string name, int width, int height, const Shape& shape, const Shade& shade,
             const Shade& opacity = nullptr) {
  Picture p{std::move(name), width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const float x = static_cast<float>(col) + 0.5f;
      const float y = static_cast<float>(row) + 0.5f;
      const float coverage = Clamp01(0.5f - shape(x, y)) * (opacity ? Clamp01(opacity(x, y)) : 1.0f);
      const float grey = Clamp01(shade(x, y));
      uint8_t* px = &p.rgba[static_cast<size_t>((row * width + col) * 4)];
      px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(grey * 255));
      px[3] = static_cast<uint8_t>(std::lround(coverage * 255));
    }
  }
  return p;
}

Shade Flat(float grey = 1) {
  return [grey](float, float) { return grey; };
}

}  // namespace

std::vector<Picture> RenderAll() {
  std::vector<Picture> out;
  out.push_back(Draw(
      "circle", 128, 128, [](float x, float y) { return Circle(x, y, 64, 64, 62); }, Flat()));

  // The stick's ring: a rim the thumb can feel for, around a faint disc.
  out.push_back(Draw(
      "stick_ring", 256, 256, [](float x, float y) { return Circle(x, y, 128, 128, 126); }, Flat(),
      [](float x, float y) {
        const float inside = -Circle(x, y, 128, 128, 126);
        return 0.3f + 0.7f * Clamp01(13 - inside);
      }));

  // The knob: a disc lit from above, with a darker rim.
  out.push_back(Draw(
      "stick_knob", 128, 128, [](float x, float y) { return Circle(x, y, 64, 64, 62); },
      [](float x, float y) {
        const float d = -Circle(x, y, 64, 64, 62);
        if (d < 5) return 0.7f;
        return 1.0f - 0.2f * Clamp01(y / 128.0f);
      }));

  // A button: a rounded slab, a shade darker towards its foot, with a lip along the bottom. The
  // corners (36 pixels) are kept whole when it is stretched.
  out.push_back(Draw(
      "button", 96, 96, [](float x, float y) { return RoundedBox(x, y, 2, 2, 94, 94, 30); },
      [](float x, float y) {
        if (RoundedBox(x, y, 2, 2, 94, 86, 30) > 0) return 0.62f;
        return 1.0f - 0.12f * Clamp01(y / 96.0f);
      }));

  // A panel's backing: a plain rounded slab, corners 28 pixels.
  out.push_back(Draw(
      "panel", 64, 64, [](float x, float y) { return RoundedBox(x, y, 1, 1, 63, 63, 24); }, Flat()));

  // The arrow over the tutorial's spring: a fat arrow pointing down with a dark outline, so it reads
  // against the sky and the track alike.
  out.push_back(Draw(
      "arrow_down", 128, 160,
      [](float x, float y) {
        const float shaft = Box(x, y, 40, 4, 88, 84);
        const float head[6] = {6, 76, 122, 76, 64, 156};
        return std::min(shaft, Triangle(x, y, head));
      },
      [](float x, float y) {
        const float shaft = Box(x, y, 40, 4, 88, 84);
        const float head[6] = {6, 76, 122, 76, 64, 156};
        const float d = std::min(shaft, Triangle(x, y, head));
        return d < -7 ? 1.0f : 0.18f;
      }));
  return out;
}

}  // namespace sprite_art
