/*
 * Owns the GL buffers behind static meshes and per-frame vertex streams. Buffer names are created
 * on first use, so both classes can be constructed before a context exists. A refill keeps the
 * name, so a vertex array that refers to the buffer stays usable.
 */
#include "platform/render/gl/gl_buffers.h"

#include <cstdint>

namespace engine::gl {

GpuMesh::~GpuMesh() {
  if (vertices_) glDeleteBuffers(1, &vertices_);
  if (indices_) glDeleteBuffers(1, &indices_);
}

void GpuMesh::Upload(const MeshData& mesh) {
  if (!vertices_) glGenBuffers(1, &vertices_);
  if (!indices_) glGenBuffers(1, &indices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // The element binding belongs to the bound vertex array: keep none bound while uploading.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  indexCount_ = static_cast<GLsizei>(mesh.indices.size());
}

void GpuMesh::BindAttributes() const {
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // Unlike the GL_ARRAY_BUFFER binding, this one is stored in the bound vertex array, so it must
  // stay bound for as long as that array is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
}

StreamBuffer::~StreamBuffer() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::Bind() {
  if (!buffer_) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

void StreamBuffer::Fill(const void* data, size_t bytes) {
  Bind();
  // A first fill of 1000 bytes reserves 1500; later fills up to 1500 reuse that storage, and 1501
  // reserves 2251.
  if (bytes > capacity_) {
    // Half as much again as needed, so a slowly growing scene does not reallocate every frame.
    capacity_ = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  // Bytes past the new contents are left as they were, so a draw must take its count from the data
  // filled, not from the capacity.
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine::gl
