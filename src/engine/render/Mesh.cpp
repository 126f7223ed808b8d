#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends one vertex and returns its index.
unsigned AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<unsigned>(m.positions.size() - 1);
}

// Triangles are wound counter-clockwise seen from the side the normal points to.
void AddTriangle(Mesh& m, unsigned a, unsigned b, unsigned c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad a-b-c-d given counter-clockwise seen from its front.
void AddQuad(Mesh& m, unsigned a, unsigned b, unsigned c, unsigned d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// A disc of `slices` segments at height y facing up (+1) or down (-1).
void AddCap(Mesh& m, float radius, float y, float facing, int slices) {
    const Vector3 n(0, facing, 0);
    const unsigned centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const unsigned first = static_cast<unsigned>(m.positions.size());
    for (int i = 0; i <= slices; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
        const float c = std::cos(a), s = std::sin(a);
        AddVertex(m, {c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < slices; ++i) {
        const unsigned a = first + static_cast<unsigned>(i), b = a + 1;
        // A growing angle runs from +x towards +z, which is clockwise seen from above.
        if (facing > 0)
            AddTriangle(m, centre, b, a);
        else
            AddTriangle(m, centre, a, b);
    }
}

// A band of latitude rings on a sphere of `radius`, from polar angle t0 to t1 (0 = top),
// with its centre shifted up by yOffset (capsules use two half spheres).
void AddSphereBand(Mesh& m, float radius, float yOffset, float t0, float t1, int slices, int stacks, float v0,
                   float v1) {
    const unsigned first = static_cast<unsigned>(m.positions.size());
    for (int j = 0; j <= stacks; ++j) {
        const float fj = static_cast<float>(j) / static_cast<float>(stacks);
        const float theta = t0 + (t1 - t0) * fj;
        const float st = std::sin(theta), ct = std::cos(theta);
        for (int i = 0; i <= slices; ++i) {
            const float fi = static_cast<float>(i) / static_cast<float>(slices);
            const float phi = 2 * kPi * fi;
            const Vector3 n(st * std::cos(phi), ct, st * std::sin(phi));
            AddVertex(m, n * radius + Vector3(0, yOffset, 0), n, {fi, v0 + (v1 - v0) * fj});
        }
    }
    const unsigned row = static_cast<unsigned>(slices + 1);
    // A ring at a pole is a single point: the quads next to it are triangles, and their
    // other half (of no area) is left out rather than sent to be drawn for nothing.
    auto atPole = [&](int j) {
        const float theta = t0 + (t1 - t0) * static_cast<float>(j) / static_cast<float>(stacks);
        return std::abs(std::sin(theta)) < 1e-4f;
    };
    for (int j = 0; j < stacks; ++j) {
        const bool upperPole = atPole(j), lowerPole = atPole(j + 1);
        for (int i = 0; i < slices; ++i) {
            const unsigned a = first + static_cast<unsigned>(j) * row + static_cast<unsigned>(i);
            const unsigned b = a + 1, c = a + row, d = c + 1;
            // Upper ring a-b, lower ring c-d; outward counter-clockwise is a, b, d, c seen
            // from outside with phi running from +x towards +z.
            if (!upperPole) AddTriangle(m, a, b, d);
            if (!lowerPole) AddTriangle(m, a, d, c);
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const Vector3 h = size * 0.5f;
    // Each face: normal, and two axes u, v with u x v = normal (so corners run counter-clockwise).
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const Vector3 c = f.n * h;
        const Vector3 du = f.u * h, dv = f.v * h;
        const unsigned a = AddVertex(*m, c - du - dv, f.n, {0, 0});
        const unsigned b = AddVertex(*m, c + du - dv, f.n, {1, 0});
        const unsigned cc = AddVertex(*m, c + du + dv, f.n, {1, 1});
        const unsigned d = AddVertex(*m, c - du + dv, f.n, {0, 1});
        AddQuad(*m, a, b, cc, d);
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int slices, int stacks) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    AddSphereBand(*m, radius, 0, 0, kPi, slices, stacks, 1, 0);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int slices) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    slices = std::max(slices, 3);
    const float h = height * 0.5f;
    const unsigned first = static_cast<unsigned>(m->positions.size());
    for (int i = 0; i <= slices; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(slices);
        const float a = 2 * kPi * f;
        const Vector3 n(std::cos(a), 0, std::sin(a));
        AddVertex(*m, n * radius + Vector3(0, h, 0), n, {f, 1});
        AddVertex(*m, n * radius - Vector3(0, h, 0), n, {f, 0});
    }
    for (int i = 0; i < slices; ++i) {
        const unsigned top0 = first + 2 * static_cast<unsigned>(i), bot0 = top0 + 1;
        const unsigned top1 = top0 + 2, bot1 = top0 + 3;
        AddQuad(*m, top0, top1, bot1, bot0);
    }
    AddCap(*m, radius, h, 1, slices);
    AddCap(*m, radius, -h, -1, slices);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int slices) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cone";
    slices = std::max(slices, 3);
    const float h = height * 0.5f;
    // The side normal leans up by the slope so the cone shades as one smooth surface.
    const float slope = height > 0 ? radius / height : 0;
    for (int i = 0; i < slices; ++i) {
        const float f0 = static_cast<float>(i) / static_cast<float>(slices);
        const float f1 = static_cast<float>(i + 1) / static_cast<float>(slices);
        const float a0 = 2 * kPi * f0, a1 = 2 * kPi * f1, am = 0.5f * (a0 + a1);
        const Vector3 n0 = glm::normalize(Vector3(std::cos(a0), slope, std::sin(a0)));
        const Vector3 n1 = glm::normalize(Vector3(std::cos(a1), slope, std::sin(a1)));
        const Vector3 nm = glm::normalize(Vector3(std::cos(am), slope, std::sin(am)));
        const unsigned apex = AddVertex(*m, {0, h, 0}, nm, {0.5f * (f0 + f1), 1});
        const unsigned b0 = AddVertex(*m, {std::cos(a0) * radius, -h, std::sin(a0) * radius}, n0, {f0, 0});
        const unsigned b1 = AddVertex(*m, {std::cos(a1) * radius, -h, std::sin(a1) * radius}, n1, {f1, 0});
        AddTriangle(*m, apex, b1, b0);
    }
    AddCap(*m, radius, -h, -1, slices);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int slices) {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    slices = std::max(slices, 3);
    // `height` is the whole length, caps included; a capsule never gets shorter than a ball.
    const float body = std::max(0.0f, height - 2 * radius) * 0.5f;
    const int capStacks = std::max(2, slices / 3);
    AddSphereBand(*m, radius, body, 0, kPi * 0.5f, slices, capStacks, 1, 0.75f);
    // The straight part, if any: an equator ring at each end.
    const unsigned first = static_cast<unsigned>(m->positions.size());
    for (int i = 0; i <= slices && body > 0; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(slices);
        const float a = 2 * kPi * f;
        const Vector3 n(std::cos(a), 0, std::sin(a));
        AddVertex(*m, n * radius + Vector3(0, body, 0), n, {f, 0.75f});
        AddVertex(*m, n * radius - Vector3(0, body, 0), n, {f, 0.25f});
    }
    for (int i = 0; i < slices && body > 0; ++i) {
        const unsigned top0 = first + 2 * static_cast<unsigned>(i), bot0 = top0 + 1;
        AddQuad(*m, top0, top0 + 2, top0 + 3, bot0);
    }
    AddSphereBand(*m, radius, -body, kPi * 0.5f, kPi, slices, capStacks, 0.25f, 0);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(const Vector2& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const Vector3 n(0, 1, 0);
    const unsigned a = AddVertex(*m, {-hx, 0, hz}, n, {0, 1});
    const unsigned b = AddVertex(*m, {hx, 0, hz}, n, {1, 1});
    const unsigned c = AddVertex(*m, {hx, 0, -hz}, n, {1, 0});
    const unsigned d = AddVertex(*m, {-hx, 0, -hz}, n, {0, 0});
    // Counter-clockwise seen from above.
    AddQuad(*m, a, b, c, d);
    m->RecalculateBounds();
    return m;
}

void Mesh::Append(const Mesh& other, const glm::mat4& mat, const Color& tint) {
    const unsigned base = static_cast<unsigned>(positions.size());
    // Keep the colour list the same length as the positions once any part has colours.
    const bool anyColours = !colors.empty() || !other.colors.empty() || tint != Color::White();
    if (anyColours) colors.resize(positions.size(), Color::White());
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(mat)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vector3(mat * glm::vec4(other.positions[i], 1)));
        Vector3 n = i < other.normals.size() ? normalMat * other.normals[i] : Vector3(0, 1, 0);
        const float len = glm::length(n);
        normals.push_back(len > 1e-8f ? n / len : Vector3(0, 1, 0));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2(0));
        if (anyColours) {
            const Color c = i < other.colors.size() ? other.colors[i] : Color::White();
            colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        }
    }
    // A mirroring matrix turns the triangles inside out; swap two corners to keep them
    // facing outwards.
    const bool mirrored = glm::determinant(glm::mat3(mat)) < 0;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const unsigned a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
    ++revision;
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vector3(0);
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (const Vector3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}  // namespace engine
