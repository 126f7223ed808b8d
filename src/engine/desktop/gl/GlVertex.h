#pragma once
// The vertex and instance layouts the lit program reads (see GlShaders.h), shared by
// the GPU copies of meshes and the scene's per-frame geometry. Needs a current GL
// context.
#include <cstddef>
#include <cstring>

#include "engine/core/Math.h"

namespace engine::gl {

// Interleaved vertex of every 3D mesh: position, normal, colour, uv (attributes 0-3).
struct Vertex {
    float p[3];
    float n[3];
    float c[4];
    float uv[2];
};

inline Vertex MakeVertex(const Vector3& p, const Vector3& n, const Color& c, const Vector2& uv = {0, 0}) {
    return Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
}

// What one drawn copy of a mesh carries (attributes 4-11): meshes that share a mesh and
// a look are drawn in one instanced call, which matters most on software renderers,
// where every call costs as much as thousands of triangles.
struct Instance {
    float model[16];
    float normal[9];
    float color[4];
};

// Inline: the scene builds one per drawn copy, every frame.
inline Instance MakeInstance(const glm::mat4& model, const Color& c) {
    Instance in;
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(in.model, &model[0][0], sizeof in.model);
    std::memcpy(in.normal, &n[0][0], sizeof in.normal);
    in.color[0] = c.r;
    in.color[1] = c.g;
    in.color[2] = c.b;
    in.color[3] = c.a;
    return in;
}

// Binds `buffer` as the array buffer and writes `bytes` of `data` at its start; a
// buffer too small for them (its size in `capacity`) grows to at least twice its size
// first, so a stream buffer settles at its largest frame's size.
void WriteStreamBuffer(unsigned buffer, size_t& capacity, const void* data, size_t bytes);

// Points attributes 0-3 of the bound vertex array at the bound array buffer of Vertex.
void SetVertexLayout();
// Turns attributes 4-11 of the bound vertex array into per-instance arrays.
void EnableInstanceArrays();
// Points the per-instance attributes of the bound vertex array at `first` in `buffer`.
void PointInstances(unsigned buffer, size_t first);
// Lines and particles carry world positions: identity placement, white (the constant
// attribute values, read where the instance arrays are off).
void SetIdentityInstance();

}  // namespace engine::gl
