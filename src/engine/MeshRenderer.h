#pragma once
// Draws a mesh at its object's transform with a material.
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    MaterialPtr sharedMaterial;
    bool castShadows = true;
    bool enabled = true;
    // The material this renderer draws with (shared: see Material).
    const MaterialPtr& material() const { return sharedMaterial; }
    void SetMaterial(const MaterialPtr& m) { sharedMaterial = m; }
};

}  // namespace engine
