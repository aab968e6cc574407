/*
 * Builds the primitive meshes on the CPU and checks their geometry without a GL context. The
 * parameterized test runs once per shape and compares bounds, normal lengths and winding; a second
 * test pins the direction of the two flat shapes, which the first cannot decide.
 */
#include "platform/render/gl/primitive_meshes.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

struct Shape {
  const char* name;
  PrimitiveMesh mesh;
  Vector3 extents;  // half sizes of the bounding box
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

// The backend culls by winding and lights by normal: a triangle turned the wrong way vanishes
// and a wrong normal shades a face as if it looked away.
TEST_P(PrimitiveMeshTest, TrianglesFaceOutwardsWithUnitNormalsWithinTheUnitSize) {
  const Shape& shape = GetParam();
  const MeshData mesh = BuildPrimitiveMesh(shape.mesh);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);

  // The bounds start inverted, so the first vertex sets both.
  Vector3 low(1e9f), high(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
    ASSERT_NEAR(Magnitude(v.normal), 1, 1e-4f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(high[axis], shape.extents[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(low[axis], -shape.extents[axis], 1e-4f) << "axis " << axis;
  }

  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product's length is twice the triangle's area, and it points to the side from
    // which the corners run counter-clockwise.
    const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(Magnitude(face), 0) << "triangle " << i / 3 << " has no area";
    const Vector3 normal = Normalized(a.normal + b.normal + c.normal);
    // Counter-clockwise about the outward normal, and that normal points away from the centre.
    ASSERT_GT(glm::dot(Normalized(face), normal), 0.5f) << "triangle " << i / 3;
    // The plane and the quad pass through the centre, so the product below would be 0 for them and
    // the strict check would fail.
    if (shape.extents.y > 0 && shape.extents.z > 0) {
      const Vector3 middle = (a.position + b.position + c.position) / 3.0f;
      ASSERT_GT(glm::dot(middle, normal), 0) << "triangle " << i / 3 << " faces inwards";
    }
  }
}

// The last argument turns each shape's name into the test's suffix, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(Shape{"Box", PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}},
                                           Shape{"Sphere", PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}},
                                           Shape{"Capsule", PrimitiveMesh::Capsule, {0.5f, 1, 0.5f}},
                                           Shape{"Cylinder", PrimitiveMesh::Cylinder, {0.5f, 0.5f, 0.5f}},
                                           Shape{"Plane", PrimitiveMesh::Plane, {0.5f, 0, 0.5f}},
                                           Shape{"Quad", PrimitiveMesh::Quad, {0.5f, 0.5f, 0}}),
                         [](const auto& shape) { return std::string(shape.param.name); });

// A flat shape with both winding and normals flipped would still pass the test above, so its side
// is checked here.
TEST(PrimitiveMeshFacing, ThePlaneFacesUpAndTheQuadFacesBack) {
  for (const MeshVertex& v : BuildPrimitiveMesh(PrimitiveMesh::Plane).vertices)
    EXPECT_EQ(v.normal, Vector3Up);
  for (const MeshVertex& v : BuildPrimitiveMesh(PrimitiveMesh::Quad).vertices)
    EXPECT_EQ(v.normal, Vector3Back);
}

}  // namespace
}  // namespace engine::gl
