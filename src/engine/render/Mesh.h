#pragma once
// Triangle meshes built in code (the game's models are low-poly and made at start-up).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;  // per vertex, multiplied with the material's colour; may be empty
    std::vector<unsigned> indices;
    // Renderer-owned GPU handle; bumped `revision` tells it to upload again.
    unsigned revision = 1;
    mutable unsigned gpuHandle = 0;
    mutable unsigned gpuRevision = 0;

    // Common shapes, centred on the origin.
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    static std::shared_ptr<Mesh> Sphere(float radius, int slices = 16, int stacks = 10);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int slices = 16);
    static std::shared_ptr<Mesh> Cone(float radius, float height, int slices = 16);
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int slices = 12);
    static std::shared_ptr<Mesh> Quad(const Vector2& size);  // in the XZ plane, facing +y
    // Adds another mesh transformed by `m` (for combining parts into one model).
    void Append(const Mesh& other, const glm::mat4& m, const Color& tint = Color::White());
    void RecalculateBounds();
    Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
