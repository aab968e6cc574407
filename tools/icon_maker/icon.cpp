/*
 * Paints the application icon from signed-distance shapes and writes it out as a PNG. DrawIcon
 * takes 16 samples in each pixel, and Sample answers each one by laying the shapes over one
 * another from back to front, in units where the icon is 1 wide, so the picture is the same at any
 * size. The averaged samples become straight-alpha RGBA bytes in an IconImage, which WritePng
 * encodes in memory before it opens the target.
 */
#include "icon_maker/icon.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/assert.h"

namespace icon_maker {

namespace {

// Channels run from 0 to 1 with straight alpha: the colour is not multiplied by a.
struct Color {
  float r, g, b, a;
};

struct Point {
  float x, y;
};

// Signed distances in icon units (the square is 0..1 on both axes, y down): negative inside.
float RoundedBox(Point p, Point center, Point half, float radius) {
  // Measures from a box shrunk by the radius, then takes the radius off again, which rounds the
  // corners. For the background (half 0.47, radius 0.2) the point (0, 0) has qx = qy = 0.23, so
  // the distance is about 0.325 - 0.2 = 0.125: outside, and the icon's corner stays clear.
  const float qx = std::fabs(p.x - center.x) - half.x + radius;
  const float qy = std::fabs(p.y - center.y) - half.y + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(Point p, Point center, float radius) {
  return std::hypot(p.x - center.x, p.y - center.y) - radius;
}

// Projects p onto the line and clamps t to the ends, which gives round caps. The ends must differ,
// as equal ones would divide by zero.
float Segment(Point p, Point a, Point b, float halfWidth) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) - halfWidth;
}

// t is not clamped here; the caller keeps it within 0 to 1.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Straight-alpha "over".
Color Over(Color top, Color under) {
  const float a = top.a + under.a * (1.0f - top.a);
  // Two fully clear colours would otherwise divide by zero below.
  if (a <= 0.0f) return {0, 0, 0, 0};
  const auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

// The edge is hard, with distance 0 counted as inside; smooth edges come from DrawIcon's
// averaging.
Color Paint(Color under, Color color, float distance) {
  if (distance > 0.0f) return under;
  return Over(color, under);
}

const Color kSkyTop{0.36f, 0.78f, 0.98f, 1};
const Color kSkyBottom{0.13f, 0.44f, 0.86f, 1};
const Color kOutline{0.09f, 0.13f, 0.24f, 1};
const Color kCoil{0.93f, 0.95f, 0.97f, 1};
const Color kPad{0.93f, 0.27f, 0.24f, 1};
const Color kBase{0.22f, 0.26f, 0.36f, 1};
const Color kRunner{1.0f, 0.82f, 0.22f, 1};
const Color kTrail{1, 1, 1, 0.9f};

// The coil: a zigzag between the base and the pad.
constexpr int kCoilTurns = 5;
constexpr float kCoilTop = 0.56f, kCoilBottom = 0.80f, kCoilLeft = 0.35f, kCoilRight = 0.65f;

// Takes i from 0 at the base to kCoilTurns at the pad. The ends are centred and the points between
// alternate, odd ones left: i = 1 is (0.35, 0.752), i = 2 is (0.65, 0.704).
Point CoilPoint(int i) {
  const float y = kCoilBottom + (kCoilTop - kCoilBottom) * static_cast<float>(i) / kCoilTurns;
  if (i == 0 || i == kCoilTurns) return {0.5f, y};
  return {i % 2 ? kCoilLeft : kCoilRight, y};
}

// The flight: a parabola from above the pad, rising to the runner.
constexpr Point kLaunch{0.47f, 0.44f};
constexpr Point kRunnerAt{0.72f, 0.25f};

// Later calls cover earlier ones, so their order is the depth order. Taking the max of two
// distances keeps only their overlap, which holds the ground inside the rounded square.
Color Sample(Point p) {
  Color c{0, 0, 0, 0};
  c = Paint(c, Mix(kSkyTop, kSkyBottom, std::clamp(p.y, 0.0f, 1.0f)),
            RoundedBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.2f));
  // Ground under the spring.
  c = Paint(c, Color{0.30f, 0.72f, 0.38f, 1},
            std::max(RoundedBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.2f), 0.84f - p.y));
  // Coil, outline under the white wire.
  for (int i = 0; i < kCoilTurns; ++i)
    c = Paint(c, kOutline, Segment(p, CoilPoint(i), CoilPoint(i + 1), 0.042f));
  // A second loop, because drawing wire and outline together would let each segment's outline cut
  // across the wire of the one before at their joint.
  for (int i = 0; i < kCoilTurns; ++i)
    c = Paint(c, kCoil, Segment(p, CoilPoint(i), CoilPoint(i + 1), 0.026f));
  c = Paint(c, kOutline, RoundedBox(p, {0.5f, 0.82f}, {0.22f, 0.045f}, 0.03f));
  c = Paint(c, kBase, RoundedBox(p, {0.5f, 0.82f}, {0.205f, 0.03f}, 0.02f));
  c = Paint(c, kOutline, RoundedBox(p, {0.5f, 0.54f}, {0.25f, 0.045f}, 0.03f));
  c = Paint(c, kPad, RoundedBox(p, {0.5f, 0.54f}, {0.235f, 0.03f}, 0.02f));
  // Dotted arc from the pad to the runner.
  for (int i = 0; i < 5; ++i) {
    const float t = 0.08f + 0.16f * static_cast<float>(i);
    const float x = kLaunch.x + (kRunnerAt.x - kLaunch.x) * t;
    // x moves evenly while 2t - t * t flattens out towards t = 1, which puts the runner at the top
    // of the arc. At t = 0.4 the dot is at (0.57, 0.318).
    const float y = kLaunch.y + (kRunnerAt.y - kLaunch.y) * (2.0f * t - t * t);
    c = Paint(c, kTrail, Circle(p, {x, y}, 0.022f));
  }
  c = Paint(c, kOutline, Circle(p, kRunnerAt, 0.105f));
  c = Paint(c, kRunner, Circle(p, kRunnerAt, 0.085f));
  c = Paint(c, Color{1, 1, 1, 0.55f}, Circle(p, {kRunnerAt.x - 0.03f, kRunnerAt.y - 0.03f}, 0.025f));
  return c;
}

// Clamping first keeps the rounded value within a byte; 0.5 gives 127.5, which rounds to 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

IconImage DrawIcon(int size) {
  SPRUNG_ASSERT(size >= 16 && size <= 1024, "an icon is 16 to 1024 pixels a side");
  // 4 x 4 samples a pixel, averaged with premultiplied colour so edges do not darken.
  constexpr int kSamples = 4;
  // The bytes start at zero, so a pixel that no shape touches stays 0 in all four channels.
  IconImage image{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid: in pixel 0 of a 16-pixel icon the first is
          // at 0.125 / 16.
          const Point p{
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                  static_cast<float>(size)};
          const Color c = Sample(p);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      uint8_t* px = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (a > 0.0f) {
        // Dividing by the summed alpha turns the colour back to straight alpha. If 8 of 16 samples
        // hit an opaque shape, the pixel keeps that shape's full colour and gets alpha 0.5.
        px[0] = Byte(r / a);
        px[1] = Byte(g / a);
        px[2] = Byte(b / a);
      }
      px[3] = Byte(a / (kSamples * kSamples));
    }
  }
  return image;
}

// Encoding comes first, so a failed encode leaves an existing file at path untouched. A failed
// write can leave a partial one.
engine::Status WritePng(const std::string& path, const IconImage& image) {
  std::vector<uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, image.size, image.size, 4, image.rgba.data(), image.size * 4) == 0)
    return engine::Status::Fail(path + ": could not encode the PNG");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return engine::Status::Fail(path + ": " + std::strerror(errno));
  // A full disk shows at the write or only at the close: both are checked.
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Saved at once, because fclose may overwrite errno; the close still runs after a failed write,
  // so the handle is released.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) return engine::Status::Fail(path + ": " + std::strerror(writeError));
  if (!closed) return engine::Status::Fail(path + ": " + std::strerror(errno));
  return engine::Status::Ok();
}

}  // namespace icon_maker
