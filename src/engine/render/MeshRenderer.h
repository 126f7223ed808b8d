#pragma once
// Draws a mesh at its object's transform with a material.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    MaterialPtr sharedMaterial;
    bool castShadows = true;
    // Floor shadows show on this renderer where it lies at the light's floor height;
    // off for things under the floor that shadows must not float over (a backdrop).
    bool receiveShadows = true;
    bool enabled = true;
    // A plainer stand-in for small sights: while the mesh's bounds span fewer than
    // farBelowPixels on screen, farMesh is drawn instead (nothing, if it is empty). A
    // crowd seen from afar costs a fraction of its triangles; close up it keeps them.
    MeshPtr farMesh;
    float farBelowPixels = 0;
    // The mesh to draw when the bounds span `pixels` on screen (may be empty).
    const MeshPtr& MeshFor(float pixels) const { return pixels < farBelowPixels ? farMesh : mesh; }
    // The material this renderer draws with (shared: see Material).
    const MaterialPtr& material() const { return sharedMaterial; }
    void SetMaterial(const MaterialPtr& m) { sharedMaterial = m; }

    // Adds a renderer that draws `mesh` with `material` to an object.
    static MeshRenderer* Add(GameObject* g, MeshPtr mesh, MaterialPtr material) {
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterial = std::move(material);
        return r;
    }
};

}  // namespace engine
