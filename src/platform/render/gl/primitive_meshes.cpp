#include "platform/render/gl/primitive_meshes.h"

#include <numbers>

namespace engine::gl {
namespace {

constexpr int kSegments = 32;  // around the y axis
constexpr int kHalfRings = 8;  // from a pole to the equator
constexpr float kPi = std::numbers::pi_v<float>;

// One ring of a surface of revolution about y: its points at angle phi are
// (radius cos phi, y, radius sin phi) with normals (radial cos phi, normalY, radial sin phi).
struct Ring {
  float radius;
  float y;
  float radial;
  float normalY;
};

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
  const Vector3& pa = mesh.vertices[a].position;
  // Poles collapse a ring to one point: leave out the triangles that have no area there.
  if (SqrMagnitude(glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa)) < 1e-12f)
    return;
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Rings listed from the top down, joined in order; the seam repeats its first column.
void AddLathe(MeshData& mesh, const std::vector<Ring>& rings) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (const Ring& ring : rings) {
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const float c = std::cos(phi);
      const float sn = std::sin(phi);
      mesh.vertices.push_back({{ring.radius * c, ring.y, ring.radius * sn},
                               Normalized(Vector3(ring.radial * c, ring.normalY, ring.radial * sn))});
    }
  }
  const uint32_t stride = kSegments + 1;
  for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      const uint32_t a = base + r * stride + s;  // this ring
      const uint32_t d = a + 1;                  // next around (towards +z from +x)
      const uint32_t b = a + stride;             // ring below
      const uint32_t c = b + 1;
      AddTriangle(mesh, a, d, b);
      AddTriangle(mesh, d, c, b);
    }
  }
}

// A hemisphere's rings of radius 0.5 from latitude `from` to `to` (0 at the top pole), lifted by y.
void AddSphereRings(std::vector<Ring>& rings, float from, float to, float lift) {
  for (int r = 0; r <= kHalfRings; ++r) {
    const float theta = from + (to - from) * static_cast<float>(r) / kHalfRings;
    rings.push_back(
        {0.5f * std::sin(theta), 0.5f * std::cos(theta) + lift, std::sin(theta), std::cos(theta)});
  }
}

// A flat quad of edge 1 centred on `center`, facing `normal`, with cross(u, v) == normal.
void AddFace(MeshData& mesh, Vector3 center, Vector3 normal, Vector3 u, Vector3 v) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const auto& k : corners)
    mesh.vertices.push_back({center + u * k[0] + v * k[1], normal});
  AddTriangle(mesh, base, base + 1, base + 2);
  AddTriangle(mesh, base, base + 2, base + 3);
}

// A disc of radius 0.5 at height y facing up (+1) or down (-1).
void AddCap(MeshData& mesh, float y, float facing) {
  const auto centre = static_cast<uint32_t>(mesh.vertices.size());
  const Vector3 normal(0, facing, 0);
  mesh.vertices.push_back({{0, y, 0}, normal});
  for (int s = 0; s <= kSegments; ++s) {
    const float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
    mesh.vertices.push_back({{0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, normal});
  }
  for (uint32_t s = 0; s < kSegments; ++s) {
    const uint32_t here = centre + 1 + s;
    // Going round from +x towards +z turns clockwise about +y.
    if (facing > 0) {
      AddTriangle(mesh, centre, here + 1, here);
    } else {
      AddTriangle(mesh, centre, here, here + 1);
    }
  }
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh shape) {
  MeshData mesh;
  const Vector3 x = Vector3Right;
  const Vector3 y = Vector3Up;
  const Vector3 z = Vector3Forward;
  switch (shape) {
    case PrimitiveMesh::Box:
      AddFace(mesh, x * 0.5f, x, y, z);
      AddFace(mesh, -x * 0.5f, -x, z, y);
      AddFace(mesh, y * 0.5f, y, z, x);
      AddFace(mesh, -y * 0.5f, -y, x, z);
      AddFace(mesh, z * 0.5f, z, x, y);
      AddFace(mesh, -z * 0.5f, -z, y, x);
      break;
    case PrimitiveMesh::Sphere: {
      std::vector<Ring> rings;
      for (int r = 0; r <= 2 * kHalfRings; ++r) {
        const float theta = kPi * static_cast<float>(r) / (2 * kHalfRings);
        rings.push_back({0.5f * std::sin(theta), 0.5f * std::cos(theta), std::sin(theta), std::cos(theta)});
      }
      AddLathe(mesh, rings);
      break;
    }
    case PrimitiveMesh::Capsule: {
      // Two hemispheres 1 apart; the equator rings of the two join as the straight side.
      std::vector<Ring> rings;
      AddSphereRings(rings, 0, kPi / 2, 0.5f);
      AddSphereRings(rings, kPi / 2, kPi, -0.5f);
      AddLathe(mesh, rings);
      break;
    }
    case PrimitiveMesh::Cylinder:
      AddLathe(mesh, {{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}});
      AddCap(mesh, 0.5f, 1);
      AddCap(mesh, -0.5f, -1);
      break;
    case PrimitiveMesh::Plane:
      AddFace(mesh, Vector3Zero, y, z, x);
      break;
    case PrimitiveMesh::Quad:
      AddFace(mesh, Vector3Zero, -z, y, x);
      break;
  }
  return mesh;
}

}  // namespace engine::gl
