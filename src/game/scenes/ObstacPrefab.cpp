#include "game/scenes/ObstacPrefab.h"

#include <string>

#include "game/field/EffectFarg.h"
#include "game/field/Obstac.h"

namespace game {

namespace {

// The panels stand on the field with their origin at the field's surface, as wide as a
// die is long twice over: a die landing on one hits it, one flying high passes over.
// They stand across the field's length (their face toward the ends), so a ring turns
// them with it and a sliding column sweeps across the dice's path.
const Vector3 kGlassSize{1.6f, 1.3f, 0.18f};
const Vector3 kWoodSize{1.4f, 1.1f, 0.45f};
const Color kGlassColour{0.72f, 0.90f, 1.0f, 0.45f};
const Color kWoodColour{0.62f, 0.42f, 0.24f, 1};
const Color kWoodGrain{0.52f, 0.34f, 0.18f, 1};
// A die that strikes a panel slides off it rather than sticking.
constexpr float kPanelFriction = 0.4f;

// Debris: a unit cube scaled down by each launch (0.09 to 0.16), light enough that it
// never moves a die or a unit it strikes.
constexpr float kPieceMass = 0.02f;

GameObject* Panel(const std::string& name, const Vector3& size, float bounciness) {
    GameObject* g = GameObject::Create(name);
    // Moved by the obstacle code only: gravity and dice never move it.
    auto* body = g->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(Vector3(0, size.y / 2, 0));
    box->SetFriction(kPanelFriction);
    box->SetBounciness(bounciness);
    return g;
}

GameObject* BuildGlass() {
    GameObject* g = Panel("ObstacGlass", kGlassSize, 0.1f);
    auto* r = g->AddComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->Append(*Mesh::Box(kGlassSize), glm::translate(glm::mat4(1), Vector3(0, kGlassSize.y / 2, 0)));
    // A frame-coloured sill so the pane reads against the grass.
    mesh->Append(*Mesh::Box(Vector3(kGlassSize.x, 0.08f, kGlassSize.z + 0.04f)),
                 glm::translate(glm::mat4(1), Vector3(0, 0.04f, 0)), Color(0.85f, 0.9f, 0.95f, 1));
    mesh->RecalculateBounds();
    r->mesh = mesh;
    auto mat = Material::Create("Glass", kGlassColour);
    mat->glossiness = 0.9f;
    r->sharedMaterial = mat;
    g->AddComponent<Obstac>()->mType = Obstac::EnumObsType::obGlass;
    return g;
}

GameObject* BuildWood() {
    GameObject* g = Panel("ObstacWood", kWoodSize, 0.5f);
    auto* r = g->AddComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    // Three planks with darker gaps.
    const float plank = kWoodSize.y / 3;
    for (int i = 0; i < 3; ++i) {
        const Vector3 size(kWoodSize.x, plank * 0.94f, kWoodSize.z);
        mesh->Append(*Mesh::Box(size), glm::translate(glm::mat4(1), Vector3(0, plank * (i + 0.5f), 0)),
                     i % 2 ? kWoodGrain : Color::White());
    }
    mesh->RecalculateBounds();
    r->mesh = mesh;
    r->sharedMaterial = Material::Create("Wood", kWoodColour);
    g->AddComponent<Obstac>()->mType = Obstac::EnumObsType::obWood;
    return g;
}

GameObject* BuildPiece() {
    GameObject* g = GameObject::Create("EffectFarg");
    auto* body = g->AddComponent<Rigidbody>();
    body->SetMass(kPieceMass);
    body->SetAngularDrag(0.2f);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(Vector3(1));
    box->SetBounciness(0.3f);
    static MeshPtr cube = Mesh::Box(Vector3(1));
    auto* r = MeshRenderer::Add(g, cube, Material::Create("GlassPiece", Color(0.78f, 0.93f, 1.0f, 0.7f)));
    r->castShadows = false;
    g->AddComponent<EffectFarg>();
    return g;
}

}  // namespace

const Prefab* BuildGlassPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/ObstacGlass", BuildGlass); }
const Prefab* BuildWoodPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/ObstacWood", BuildWood); }
const Prefab* BuildEffectFargPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/EffectFarg", BuildPiece); }

}  // namespace game
