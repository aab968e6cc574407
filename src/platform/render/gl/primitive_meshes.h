#pragma once
// The primitive meshes, built once on the CPU and uploaded by the backend.
//
// Sizes (local units, centred on the origin): the box, sphere and cylinder fit the unit cube
// (edges 1, diameter 1, the cylinder 1 tall along y); the capsule is 1 wide and 2 tall along y,
// as the default capsule collider, so a capsule body and its mesh match; the plane is 1 x 1 in
// the xz plane facing +y; the quad is 1 x 1 in the xy plane facing -z (towards a camera that
// looks along +z). The plane and the quad are one-sided.
//
// Winding: every triangle turns counter-clockwise about its outward normal in the mathematical,
// right-handed sense, dot(cross(b - a, c - a), normal) > 0. The engine's axes (x right, y up,
// z forward) are left-handed on screen, so such a triangle shows clockwise from outside: the
// backend culls with glFrontFace(GL_CW). Curved surfaces have smooth per-vertex normals, flat
// faces their own vertices.

#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh_renderer.h"

namespace engine::gl {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;  // unit length
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

MeshData BuildPrimitiveMesh(PrimitiveMesh shape);

}  // namespace engine::gl
