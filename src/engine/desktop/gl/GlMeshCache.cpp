/*
 * Keeps a vertex array with its vertex and index buffers for each mesh, keyed by the mesh's
 * address. Upload returns the stored copy or refills it, and Sweep and the destructor delete the
 * GL objects. The weak owner tells whether an address still means the same mesh without keeping
 * that mesh alive.
 */
#include "engine/desktop/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/desktop/gl/GlVertex.h"

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [m, g] : meshes_) Free(g);
}

void GlMeshCache::Free(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

GlMeshCache::GpuMesh* GlMeshCache::Upload(const MeshPtr& mesh) {
    // Adds an empty entry for a new address; its expired owner makes it count as stale.
    GpuMesh& g = meshes_[mesh.get()];
    // A freed mesh whose address was reused by a new one is uploaded afresh.
    const bool stale = g.owner.expired() || g.owner.lock() != mesh;
    if (g.vao && !stale && g.revision == mesh->revision) return &g;
    // A changed mesh refills the GL objects it already has.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.revision = mesh->revision;
    std::vector<gl::Vertex> v(mesh->positions.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // Missing normals, colours or texture coordinates get defaults, so these arrays may be
        // shorter than the positions.
        const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
        const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2(0);
        v[i] = gl::MakeVertex(mesh->positions[i], n, c, uv);
    }
    // Indices that point past the vertices would read garbage: drop those triangles.
    std::vector<unsigned> idx;
    idx.reserve(mesh->indices.size());
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const unsigned a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        if (a < v.size() && b < v.size() && c < v.size()) idx.insert(idx.end(), {a, b, c});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(gl::Vertex)), v.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(),
                 GL_STATIC_DRAW);
    gl::SetVertexLayout();
    gl::EnableInstanceArrays();
    glBindVertexArray(0);
    g.count = static_cast<int>(idx.size());
    return &g;
}

void GlMeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Erasing invalidates pointers Upload returned for this mesh.
        if (it->second.owner.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
