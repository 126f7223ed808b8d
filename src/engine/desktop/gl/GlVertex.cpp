/*
 * Fills GL buffers and describes their bytes to the vertex shader. Per-vertex data goes to
 * attributes 0-3 and per-copy data to 4-11. The attribute pointers capture whichever array buffer
 * is bound when they are set, so the right buffer must be bound before SetVertexLayout, while
 * PointInstances binds its own.
 */
#include "engine/desktop/gl/GlVertex.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace engine::gl {

void WriteStreamBuffer(unsigned buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // With capacity 1000, a write of 1200 bytes allocates 2000 and one of 5000 allocates
        // exactly 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void SetVertexLayout() {
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, c)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

void EnableInstanceArrays() {
    for (int loc = 4; loc <= 11; ++loc) {
        glEnableVertexAttribArray(loc);
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
}

void PointInstances(unsigned buffer, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The starting instance is baked into the pointers, so a batch starting elsewhere needs
    // another call. An Instance is 29 floats, 116 bytes, so first = 10 starts at byte 1160.
    const size_t base = first * sizeof(Instance);
    constexpr GLsizei stride = sizeof(Instance);
    // An attribute holds at most four floats, so the matrix goes in as one column per location.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + sizeof(float) * 4 * c));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + sizeof(float) * 3 * c));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
}

void SetIdentityInstance() {
    // These values are context state, not part of the vertex array.
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib3f(8, 1, 0, 0);
    glVertexAttrib3f(9, 0, 1, 0);
    glVertexAttrib3f(10, 0, 0, 1);
    glVertexAttrib4f(11, 1, 1, 1, 1);
}

}  // namespace engine::gl
