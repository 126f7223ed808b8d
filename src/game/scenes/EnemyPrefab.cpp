#include "game/scenes/EnemyPrefab.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleBurst.h"
#include "game/core/SceneValues.h"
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

const Vector3 kHeadPoint{0, 0.86f, 0};  // top of the head
// The arms hang from the shoulders, tilted out; the hand is where an arm part is held.
const Vector3 kShoulder{0.22f, 0.5f, 0};
constexpr float kArmTilt = 20;  // degrees out from the body
const Vector3 kHandInArm{0.007f, -0.215f, 0.05f};  // the hand at (0.30, 0.30, 0.05) on the body at rest
const Vector3 kFoot{0.09f, 0.035f, 0.02f};

const Color kEyeColor{0.08f, 0.08f, 0.1f, 1};

glm::mat4 At(const Vector3& p) { return glm::translate(glm::mat4(1.0f), p); }

// A soldier is seen a few dozen pixels tall, two hundred at a time: every piece is as
// plain as still reads as round (six slices), and the parts that move are separate
// meshes shared by every unit, so the crowd costs one instanced draw per piece.

// The body and the round head, one piece that takes the skin's material, with two eyes
// on the front (+z): flat dark patches just off the head, whose near-black vertex colour
// stays dark whatever the skin's colour multiplies into it.
MeshPtr MakeBody(const char* name, int slices, int headStacks) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->Append(*Mesh::Capsule(0.21f, 0.56f, slices), At({0, 0.34f, 0}));
    m->Append(*Mesh::Sphere(0.19f, slices, headStacks), At({0, 0.68f, 0}));
    auto eye = Mesh::Quad(Vector2(0.05f, 0.078f));
    for (float x : {0.07f, -0.07f})
        m->Append(*eye, glm::rotate(At({x, 0.71f, 0.168f}), glm::radians(90.0f), Vector3(1, 0, 0)), kEyeColor);
    m->RecalculateBounds();
    return m;
}
MeshPtr BodyMesh() {
    static MeshPtr mesh = MakeBody("EnemyBody", 6, 4);
    return mesh;
}
// Seen across the field, where a unit is a few dozen pixels tall, five facets read as
// round as six; the feet are a couple of pixels there and are left out.
MeshPtr FarBodyMesh() {
    static MeshPtr mesh = MakeBody("EnemyBodyFar", 5, 3);
    return mesh;
}
constexpr float kFarBodyBelowPixels = 64;  // the body's bounds on screen (about 1.3 units)
constexpr float kNoFeetBelowPixels = 10;   // a foot's bounds on screen (about 0.25 units)

// An arm hanging from its shoulder (the origin).
MeshPtr ArmMesh() {
    static MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "EnemyArm";
        m->Append(*Mesh::Box(Vector3(0.11f, 0.28f, 0.11f)), At({0, -0.12f, 0}));
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

MeshPtr FootMesh() {
    static MeshPtr mesh = [] {
        auto m = Mesh::Box(Vector3(0.12f, 0.07f, 0.17f));
        m->name = "EnemyFoot";
        return m;
    }();
    return mesh;
}

// The moves, by "ActionState": 0 idle, 1 run, 2 push from the own half, 3 push from the
// other half (the unit stands beyond the wall and drags it along, leaning back), 4 win.
// Offsets from the rest pose; x turns an arm forward (negative) or back, and the body
// forward (positive) or back.
void AddMoves(Animator* animator) {
    static const std::vector<AnimationClipPtr> clips = [] {
        auto idle = std::make_shared<AnimationClip>("Idle", 1.2f, true);
        idle->Track("Body").Key(0, {}, {}, {1, 1, 1}).Key(0.6f, {}, {}, {1.03f, 0.97f, 1.03f}).Key(1.2f, {}, {}, {1, 1, 1});
        idle->Track("Body/ArmR").Key(0, {}, {0, 0, 4}).Key(0.6f, {}, {0, 0, -2}).Key(1.2f, {}, {0, 0, 4});
        idle->Track("Body/ArmL").Key(0, {}, {0, 0, -4}).Key(0.6f, {}, {0, 0, 2}).Key(1.2f, {}, {0, 0, -4});

        auto run = std::make_shared<AnimationClip>("Run", 0.44f, true);
        run->Track("Body")
            .Key(0, {0, 0, 0}, {10, 0, 0})
            .Key(0.11f, {0, 0.05f, 0}, {10, 0, 0})
            .Key(0.22f, {0, 0, 0}, {10, 0, 0})
            .Key(0.33f, {0, 0.05f, 0}, {10, 0, 0})
            .Key(0.44f, {0, 0, 0}, {10, 0, 0});
        run->Track("Body/ArmR").Key(0, {}, {-55, 0, 0}).Key(0.22f, {}, {45, 0, 0}).Key(0.44f, {}, {-55, 0, 0});
        run->Track("Body/ArmL").Key(0, {}, {45, 0, 0}).Key(0.22f, {}, {-55, 0, 0}).Key(0.44f, {}, {45, 0, 0});
        run->Track("FootR").Key(0, {0, 0, -0.1f}).Key(0.11f, {0, 0.06f, 0}).Key(0.22f, {0, 0, 0.1f}).Key(0.44f, {0, 0, -0.1f});
        run->Track("FootL").Key(0, {0, 0, 0.1f}).Key(0.22f, {0, 0, -0.1f}).Key(0.33f, {0, 0.06f, 0}).Key(0.44f, {0, 0, 0.1f});

        // Pushing: bent into the wall, both arms out in front, short hard steps. The
        // collider keeps the unit's centre its radius (0.25) from the wall, so the hands
        // just reach the wall's face and the body stays clear of it.
        auto push = std::make_shared<AnimationClip>("Push", 0.6f, true);
        push->Track("Body").Key(0, {0, 0, -0.05f}, {5, 0, 0}).Key(0.3f, {0, 0, -0.03f}, {7, 0, 0}).Key(0.6f, {0, 0, -0.05f}, {5, 0, 0});
        push->Track("Body/ArmR").Key(0, {}, {-85, 0, -10}).Key(0.3f, {}, {-78, 0, -10}).Key(0.6f, {}, {-85, 0, -10});
        push->Track("Body/ArmL").Key(0, {}, {-78, 0, 10}).Key(0.3f, {}, {-85, 0, 10}).Key(0.6f, {}, {-78, 0, 10});
        push->Track("FootR").Key(0, {0, 0, -0.08f}).Key(0.15f, {0, 0.04f, -0.02f}).Key(0.3f, {0, 0, 0.04f}).Key(0.6f, {0, 0, -0.08f});
        push->Track("FootL").Key(0, {0, 0, 0.04f}).Key(0.3f, {0, 0, -0.08f}).Key(0.45f, {0, 0.04f, -0.02f}).Key(0.6f, {0, 0, 0.04f});

        // Dragging from beyond the wall: leaning back, arms reaching for it, heels in.
        auto drag = std::make_shared<AnimationClip>("Drag", 0.7f, true);
        drag->Track("Body").Key(0, {0, 0, -0.02f}, {-8, 0, 0}).Key(0.35f, {0, 0, -0.04f}, {-11, 0, 0}).Key(0.7f, {0, 0, -0.02f}, {-8, 0, 0});
        drag->Track("Body/ArmR").Key(0, {}, {-95, 0, -12}).Key(0.35f, {}, {-88, 0, -12}).Key(0.7f, {}, {-95, 0, -12});
        drag->Track("Body/ArmL").Key(0, {}, {-88, 0, 12}).Key(0.35f, {}, {-95, 0, 12}).Key(0.7f, {}, {-88, 0, 12});
        drag->Track("FootR").Key(0, {0, 0, 0.06f}).Key(0.35f, {0, 0.03f, -0.04f}).Key(0.7f, {0, 0, 0.06f});
        drag->Track("FootL").Key(0, {0, 0.03f, -0.04f}).Key(0.35f, {0, 0, 0.06f}).Key(0.7f, {0, 0.03f, -0.04f});

        // Winning: hopping with both arms up, waving.
        auto win = std::make_shared<AnimationClip>("Win", 0.5f, true);
        win->Track("Body").Key(0, {0, 0, 0}, {}, {1.05f, 0.94f, 1.05f}).Key(0.2f, {0, 0.28f, 0}, {}, {0.96f, 1.05f, 0.96f}).Key(0.4f, {0, 0, 0}).Key(0.5f, {0, 0, 0}, {}, {1.05f, 0.94f, 1.05f});
        win->Track("Body/ArmR").Key(0, {}, {-165, 0, 15}).Key(0.25f, {}, {-165, 0, 40}).Key(0.5f, {}, {-165, 0, 15});
        win->Track("Body/ArmL").Key(0, {}, {-165, 0, -15}).Key(0.25f, {}, {-165, 0, -40}).Key(0.5f, {}, {-165, 0, -15});
        win->Track("FootR").Key(0, {}).Key(0.2f, {0, 0.28f, 0}).Key(0.4f, {});
        win->Track("FootL").Key(0, {}).Key(0.2f, {0, 0.28f, 0}).Key(0.4f, {});
        return std::vector<AnimationClipPtr>{idle, run, push, drag, win};
    }();
    for (int state = 0; state < static_cast<int>(clips.size()); ++state)
        animator->AddState("ActionState", state, clips[static_cast<size_t>(state)]);
}

// The destroy effect: a puff of small cubes, in the unit's side colour when it plays.
GameObject* BuildEffect() {
    GameObject* g = GameObject::Create("EffectDestory");
    g->transform()->SetLocalPosition(Vector3(0));
    GameObject* puff = GameObject::Create("Puff", g);
    puff->transform()->SetLocalPosition(Vector3(0, 0.45f, 0));
    ParticleBurst::Add(puff, {.endColor = Color(1, 1, 1, 0),
                              .count = 14,
                              .speed = 3.5f,
                              .lifetime = 0.6f,
                              .size = 0.14f,
                              .gravity = 7,
                              .upward = 0.4f});
    return g;
}

const Prefab* EffectPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/EffectEnemyDestory", BuildEffect); }

GameObject* BuildEnemy() {
    GameObject* g = GameObject::Create("Enemy");
    g->SetTag(scene::kTagEnemy);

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

    // The limbs wear the skin's colour with the body. Units show a soft disc each
    // instead of a cast shadow: hundreds of them in the light's shadows would cost a
    // phone (or a software renderer) a frame's worth of time.
    const MaterialPtr skinMaterial = Material::Create("EnemyBody", Color::White());  // the skin replaces it
    std::vector<MeshRenderer*> limbs;
    auto piece = [&](GameObject* parent, const char* name, const MeshPtr& mesh, const Vector3& at) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->SetLocalPosition(at);
        MeshRenderer* r = MeshRenderer::Add(o, mesh, skinMaterial);
        r->castShadows = false;
        return r;
    };
    MeshRenderer* renderer = piece(g, "Body", BodyMesh(), Vector3(0));
    renderer->farMesh = FarBodyMesh();
    renderer->farBelowPixels = kFarBodyBelowPixels;
    GameObject* model = renderer->gameObject();
    g->AddComponent<BlobShadow>()->radius = 0.38f;
    GameObject* head = GameObject::Create("Head", model);
    head->transform()->SetLocalPosition(kHeadPoint);

    MeshRenderer* armR = piece(model, "ArmR", ArmMesh(), kShoulder);
    armR->transform()->SetLocalRotation(Euler(0, 0, kArmTilt));
    MeshRenderer* armL = piece(model, "ArmL", ArmMesh(), Vector3(-kShoulder.x, kShoulder.y, kShoulder.z));
    armL->transform()->SetLocalRotation(Euler(0, 0, -kArmTilt));
    // The hand: an arm part is held upright on the body at rest and swings with the arm.
    GameObject* arm = GameObject::Create("Arm", armR->gameObject());
    arm->transform()->SetLocalPosition(kHandInArm);
    arm->transform()->SetLocalRotation(Euler(0, 0, -kArmTilt));
    limbs.push_back(armR);
    limbs.push_back(armL);
    for (float side : {1.0f, -1.0f}) {
        MeshRenderer* foot = piece(g, side > 0 ? "FootR" : "FootL", FootMesh(), Vector3(side * kFoot.x, kFoot.y, kFoot.z));
        foot->farBelowPixels = kNoFeetBelowPixels;
        limbs.push_back(foot);
    }
    AddMoves(animator);

    auto* unit = g->AddComponent<Enemy>();
    unit->_renderer = renderer;
    unit->_limbRenderers = limbs;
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
