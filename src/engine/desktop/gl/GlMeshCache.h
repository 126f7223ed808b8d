#pragma once
// The GPU copies of meshes: a mesh is uploaded on first use and again only when its
// `revision` changes; copies of meshes nobody holds any more are freed by Sweep. Needs a
// current GL context.
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class GlMeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;  // indices
        unsigned revision = 0;
        std::weak_ptr<Mesh> owner;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's GPU copy, uploaded now if it is new or changed. Triangles with an index
    // past the vertices are left out.
    GpuMesh* Upload(const MeshPtr& mesh);
    // Forgets the copies of meshes nobody holds any more.
    void Sweep();

private:
    static void Free(GpuMesh& g);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace engine
