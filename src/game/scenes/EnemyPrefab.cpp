#include "game/scenes/EnemyPrefab.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/BlobShadow.h"
#include "engine/ParticleBurst.h"
#include "game/scenes/SceneValues.h"
#include "game/units/Enemy.h"

namespace game {

namespace {

// Sizes at scale 1; a unit's set-up scales it to 1.2 (normal) or 1.75 (big). The origin
// is at the feet.
constexpr float kRadius = 0.25f;
constexpr float kHeight = 0.9f;
// A light body that code steers directly: some drag so shoves die out, little friction so
// a crowd slides past itself instead of jittering, no bounce.
constexpr float kMass = 1.0f;
constexpr float kDrag = 0.6f;
constexpr float kFriction = 0.08f;
constexpr float kBounciness = 0.0f;
// One unit's push on the wall, before the side's power and the big-unit doubling.
constexpr float kPowerMagnitude = 1.0f;

const Vector3 kHeadPoint{0, 0.86f, 0};    // top of the head
const Vector3 kArmPoint{0.30f, 0.30f, 0.05f};  // the right hand

const Color kEyeColor{0.08f, 0.08f, 0.1f, 1};
const Color kCheekTint{1.0f, 0.86f, 0.86f, 1};

glm::mat4 At(const Vector3& p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 At(const Vector3& p, const Vector3& scale) { return glm::scale(At(p), scale); }

// One mesh for the whole soldier: a rounded body, a round head, two stubby arms and feet.
// It takes the skin's material; the renderer's poses bend it by "ActionState".
MeshPtr BodyMesh() {
    static MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "EnemyBody";
        m->Append(*Mesh::Capsule(0.21f, 0.56f, 6), At({0, 0.34f, 0}));
        m->Append(*Mesh::Sphere(0.19f, 6, 4), At({0, 0.68f, 0}));
        auto arm = Mesh::Box(Vector3(0.11f, 0.28f, 0.11f));
        m->Append(*arm, glm::rotate(At({0.25f, 0.38f, 0}), 0.35f, Vector3(0, 0, 1)));
        m->Append(*arm, glm::rotate(At({-0.25f, 0.38f, 0}), -0.35f, Vector3(0, 0, 1)));
        auto foot = Mesh::Box(Vector3(0.12f, 0.07f, 0.17f));
        m->Append(*foot, At({0.09f, 0.035f, 0.02f}));
        m->Append(*foot, At({-0.09f, 0.035f, 0.02f}));
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// Two dark eyes and a light belly patch on the front (+z), which the skin does not colour.
MeshPtr FaceMesh() {
    static MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "EnemyFace";
        auto eye = Mesh::Box(Vector3(0.05f, 0.06f, 0.03f));
        m->Append(*eye, At({0.07f, 0.71f, 0.165f}, {1, 1.3f, 0.6f}), kEyeColor);
        m->Append(*eye, At({-0.07f, 0.71f, 0.165f}, {1, 1.3f, 0.6f}), kEyeColor);
        m->Append(*Mesh::Sphere(0.13f, 5, 3), At({0, 0.32f, 0.12f}, {1, 1.2f, 0.55f}), kCheekTint);
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// The destroy effect: a puff of small cubes, in the unit's side colour when it plays.
GameObject* BuildEffect() {
    GameObject* g = GameObject::Create("EffectDestory");
    g->transform()->SetLocalPosition(Vector3(0));
    GameObject* puff = GameObject::Create("Puff", g);
    puff->transform()->SetLocalPosition(Vector3(0, 0.45f, 0));
    auto* burst = puff->AddComponent<ParticleBurst>();
    burst->count = 14;
    burst->speed = 3.5f;
    burst->lifetime = 0.6f;
    burst->size = 0.14f;
    burst->gravity = 7;
    burst->upward = 0.4f;
    burst->endColor = Color(1, 1, 1, 0);
    return g;
}

const Prefab* EffectPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/EffectEnemyDestory", BuildEffect); }

GameObject* BuildEnemy() {
    GameObject* g = GameObject::Create("Enemy");
    g->SetTag("Enemy");

    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->SetRadius(kRadius);
    capsule->SetHeight(kHeight);
    capsule->SetDirection(1);
    capsule->SetCenter(Vector3(0, kHeight * 0.5f, 0));
    capsule->SetFriction(kFriction);
    capsule->SetBounciness(kBounciness);
    // Units meet everything, and the side rails that only units meet.
    capsule->SetCollisionFilter(scene::kGroupDefault | scene::kGroupUnit, 0xffffffffu);

    auto* body = g->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetDrag(kDrag);
    // Upright always: units slide and get shoved, they never fall over.
    body->SetConstraints(Rigidbody::FreezeRotation);

    auto* animator = g->AddComponent<Animator>();
    animator->SetInteger("ActionState", 0);

    GameObject* model = GameObject::Create("Body", g);
    auto* renderer = MeshRenderer::Add(model, BodyMesh(), Material::Create("EnemyBody", Color::White()));  // the skin replaces it
    // A soft disc under each unit stands in for its shadow: hundreds of units in the
    // shadow map would cost a phone (or a software renderer) a frame's worth of time.
    renderer->castShadows = false;
    g->AddComponent<BlobShadow>()->radius = 0.38f;
    GameObject* face = GameObject::Create("Face", model);
    auto* faceRenderer = MeshRenderer::Add(face, FaceMesh(), Material::Create("EnemyFace", Color::White()));
    faceRenderer->castShadows = false;

    GameObject* head = GameObject::Create("Head", model);
    head->transform()->SetLocalPosition(kHeadPoint);
    GameObject* arm = GameObject::Create("Arm", model);
    arm->transform()->SetLocalPosition(kArmPoint);

    auto* unit = g->AddComponent<Enemy>();
    unit->_renderer = renderer;
    unit->effectDestoryPrefab = EffectPrefab();
    unit->_headObj = head;
    unit->_armObj = arm;
    unit->_animator = animator;
    unit->_rigidbody = body;
    unit->powerMagnitude = kPowerMagnitude;
    return g;
}

}  // namespace

const Prefab* BuildEnemyPrefab() {
    EffectPrefab();
    return PrefabLibrary::GetOrRegister("Quillmar/Prefab/Enemy", BuildEnemy);
}

}  // namespace game
