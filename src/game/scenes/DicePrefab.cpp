#include "game/scenes/DicePrefab.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ParticleBurst.h"
#include "game/dice/DicePlayer.h"
#include "game/core/SceneValues.h"

namespace game {

namespace {

// The die's physical values. In the air only a little damping, so the die flies the
// computed arc and its spin dies down on the way; once down on the grass, strong damping
// and a slippery body, so it slides and tumbles briefly near where it came down instead
// of rolling on across the field (a grippy body turns its spin into long rolls).
constexpr float kSize = 1.0f;    // edge length
constexpr float kRound = 0.1f;   // radius of the rounded edges (the model only)
constexpr float kMass = 1.0f;
constexpr float kDrag = 0.05f;
constexpr float kAngularDrag = 0.6f;
constexpr float kGroundDrag = 0.8f;
constexpr float kGroundAngularDrag = 0.8f;
constexpr float kFriction = 0.2f;
constexpr float kBounciness = 0.0f;
constexpr float kRollingFriction = 0.02f;

constexpr float kPipRadius = 0.085f;
constexpr float kPipSpacing = 0.25f;
const Color kPipColor{0.07f, 0.07f, 0.09f, 1};

// A face: its value, its outward normal and two axes in its plane.
struct Face {
    int value;
    Vector3 normal, u, v;
};
// Opposite faces add up to 7; 1, 2 and 3 meet at one corner, counter-clockwise seen from
// outside, as on a real die.
const std::array<Face, 6> kFaces{{
    {1, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {2, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    {3, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {4, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {5, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {6, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
}};

// Pip places on a 3 x 3 grid (-1, 0, 1 along u and v) for each value.
std::vector<Vector2> PipGrid(int value) {
    switch (value) {
        case 1: return {{0, 0}};
        case 2: return {{-1, -1}, {1, 1}};
        case 3: return {{-1, -1}, {0, 0}, {1, 1}};
        case 4: return {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        case 5: return {{-1, -1}, {-1, 1}, {0, 0}, {1, -1}, {1, 1}};
        default: return {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
    }
}

// Rotation matrix that takes the local y axis onto `axis` (for cylinders and flat pips).
glm::mat4 AlignY(const Vector3& axis) {
    const Quaternion q = glm::rotation(Vector3(0, 1, 0), glm::normalize(axis));
    return glm::mat4_cast(q);
}

// A cube with rounded edges and dark pips, in one mesh shared by every die. Low-poly
// rounding (six slices) reads the same at the size a die is seen, and it is drawn twice
// (itself and its shadow).
MeshPtr DiceMesh() {
    static MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Dice";
        const float h = kSize * 0.5f;
        const float inner = kSize - 2 * kRound;
        const glm::mat4 id(1.0f);
        // Three crossed slabs make the flat faces; spheres and cylinders round the rest.
        m->Append(*Mesh::Box(Vector3(kSize, inner, inner)), id);
        m->Append(*Mesh::Box(Vector3(inner, kSize, inner)), id);
        m->Append(*Mesh::Box(Vector3(inner, inner, kSize)), id);
        const float c = h - kRound;
        auto corner = Mesh::Sphere(kRound, 6, 3);
        for (int i = 0; i < 8; ++i) {
            const Vector3 p((i & 1) ? c : -c, (i & 2) ? c : -c, (i & 4) ? c : -c);
            m->Append(*corner, glm::translate(id, p));
        }
        auto edge = Mesh::Cylinder(kRound, inner, 6);
        const std::array<Vector3, 3> axes{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
        for (int a = 0; a < 3; ++a) {
            const Vector3 along = axes[a];
            const Vector3 s = axes[(a + 1) % 3];
            const Vector3 t = axes[(a + 2) % 3];
            for (int k = 0; k < 4; ++k) {
                const Vector3 p = s * ((k & 1) ? c : -c) + t * ((k & 2) ? c : -c);
                m->Append(*edge, glm::translate(id, p) * AlignY(along));
            }
        }
        // Pips: flattened spheres half sunk into their face.
        auto pip = Mesh::Sphere(kPipRadius, 6, 3);
        for (const Face& f : kFaces) {
            for (const Vector2& g : PipGrid(f.value)) {
                const Vector3 p = f.normal * h + f.u * (g.x * kPipSpacing) + f.v * (g.y * kPipSpacing);
                const glm::mat4 place =
                    glm::translate(id, p) * AlignY(f.normal) * glm::scale(id, Vector3(1, 0.35f, 1));
                m->Append(*pip, place, kPipColor);
            }
        }
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// A flat ring lying on the field, drawn where the die will land.
MeshPtr RingMesh() {
    static MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "DiceAimRing";
        constexpr int kSegments = 28;
        constexpr float kRadius = 0.6f;
        const float pi = std::acos(-1.0f);
        const float seg = 2 * pi * kRadius / kSegments * 1.15f;
        auto piece = Mesh::Box(Vector3(seg, 0.02f, 0.12f));
        const glm::mat4 id(1.0f);
        for (int i = 0; i < kSegments; ++i) {
            const float a = 2 * pi * static_cast<float>(i) / kSegments;
            const glm::mat4 place = glm::rotate(id, a, Vector3(0, 1, 0)) * glm::translate(id, Vector3(0, 0, kRadius));
            m->Append(*piece, place);
        }
        m->Append(*Mesh::Cylinder(0.12f, 0.02f, 12), id);  // the dot in the middle
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

GameObject* BuildLine() {
    GameObject* g = GameObject::Create("DiceLine");
    auto* line = g->AddComponent<LineRenderer>();
    line->startWidth = 0.18f;
    line->endWidth = 0.08f;
    line->SetPositionCount(2);
    return g;
}

GameObject* BuildMarker() {
    GameObject* g = GameObject::Create("DiceEnd");
    GameObject* holder = GameObject::Create("Ring", g);
    GameObject* ring = GameObject::Create("Image", holder);
    ring->transform()->SetLocalPosition(Vector3(0, 0.03f, 0));
    auto* r = ring->AddComponent<MeshRenderer>();
    r->mesh = RingMesh();
    // Its own material: the die colours it for its side.
    auto mat = Material::Create("DiceAimRing", Color::White());
    mat->unlit = true;
    r->sharedMaterial = mat;
    r->castShadows = false;
    return g;
}

// A puff of pale cubes where the die ends. The die shows it at scale 3, so the sizes
// here are a third of what the player sees.
GameObject* BuildBurst() {
    GameObject* g = GameObject::Create("DiceEffect");
    ParticleBurst::Add(g, {.color = Color(1, 0.97f, 0.85f, 1),
                           .endColor = Color(1, 1, 1, 0),
                           .count = 16,
                           .speed = 1.3f,
                           .lifetime = 0.6f,
                           .size = 0.07f,
                           .gravity = 2,
                           .upward = 0.6f});
    return g;
}

const Prefab* LinePrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/DiceLine", BuildLine); }
const Prefab* MarkerPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/DiceEnd", BuildMarker); }
const Prefab* BurstPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/DiceEffect", BuildBurst); }

GameObject* BuildDice() {
    GameObject* g = GameObject::Create("DicePlayer");
    g->SetTag(scene::kTagPlayer);

    // The face markers sit on the faces; the highest one is the top face. The markers
    // and the model turn together (DicePlayer::SetFaceTurn); the cube's collider looks
    // the same either way.
    GameObject* faces = GameObject::Create("Faces", g);
    for (const Face& f : kFaces) {
        GameObject* marker = GameObject::Create(std::to_string(f.value), faces);
        marker->transform()->SetLocalPosition(f.normal * (kSize * 0.5f));
    }
    GameObject* model = GameObject::Create("Model", g);
    auto* renderer = MeshRenderer::Add(model, DiceMesh(), Material::Create("Dice", Color::White()));

    auto* body = g->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetDrag(kDrag);
    body->SetAngularDrag(kAngularDrag);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(Vector3(kSize));
    box->SetFriction(kFriction);
    box->SetBounciness(kBounciness);
    box->SetRollingFriction(kRollingFriction);

    auto* die = g->AddComponent<DicePlayer>();
    die->_renderer = renderer;
    die->groundDrag = kGroundDrag;
    die->groundAngularDrag = kGroundAngularDrag;
    die->linePrefab = LinePrefab();
    die->endPrefab = MarkerPrefab();
    die->effectDestoryPrefab = BurstPrefab();
    return g;
}

}  // namespace

const Prefab* BuildDicePrefab() {
    constexpr const char* kName = "Quillmar/Prefab/DicePlayer";
    if (const Prefab* p = PrefabLibrary::Get(kName)) return p;
    Prefab* p = PrefabLibrary::Register(kName, BuildDice);
    p->sharedMaterial = Material::Create("Dice", Color::White());
    return p;
}

}  // namespace game
