#pragma once
// GL buffer objects of the backend: static meshes uploaded once, and stream buffers refilled each
// frame that grow to the largest frame seen and are then reused. Every call needs the owning
// context current.

#include <cstddef>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/primitive_meshes.h"

namespace engine::gl {

// A mesh's vertex and index buffers. Attributes: location 0 position, 1 normal (MeshVertex).
class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& mesh);
  // Points locations 0 and 1 of the bound vertex array at this mesh and binds its index buffer
  // to that vertex array.
  void BindAttributes() const;
  GLsizei IndexCount() const { return indexCount_; }

 private:
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  GLsizei indexCount_ = 0;
};

// An array buffer refilled every frame.
class StreamBuffer {
 public:
  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Binds it to GL_ARRAY_BUFFER (creating it on first use) and replaces its contents, growing the
  // storage only when `bytes` exceeds what it has.
  void Fill(const void* data, size_t bytes);
  void Bind();

 private:
  GLuint buffer_ = 0;
  size_t capacity_ = 0;
};

}  // namespace engine::gl
