#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Records what the physics layer hands to an object, by the other object's name.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> contacts;
    std::vector<std::string> triggers;
    std::vector<std::string>* contactsOut = &contacts;  // a test may keep them beyond the object
    float enterSpeed = -1;
    Collider* enterCollider = nullptr;

    void OnCollisionEnter(const Collision& c) override {
        contactsOut->push_back("enter " + c.gameObject->name());
        enterSpeed = c.relativeSpeed;
        enterCollider = c.collider;
    }
    void OnCollisionStay(const Collision& c) override { contactsOut->push_back("stay " + c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { contactsOut->push_back("exit " + c.gameObject->name()); }
    void OnTriggerEnter(Collider* c) override { triggers.push_back("enter " + c->gameObject()->name()); }
    void OnTriggerExit(Collider* c) override { triggers.push_back("exit " + c->gameObject()->name()); }
};

// Runs of the same entry (a contact that stays for many steps) read as one.
std::vector<std::string> Collapsed(std::vector<std::string> v) {
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

long Count(const std::vector<std::string>& v, const std::string& s) { return std::count(v.begin(), v.end(), s); }

float TiltDegrees(const Transform* t) {
    return glm::degrees(std::acos(std::clamp(glm::dot(t->up(), kUp), -1.0f, 1.0f)));
}

class PhysicsTest : public EngineTest {
protected:
    // A static floor whose top is at y = 0.
    static GameObject* MakeFloor() {
        auto* g = GameObject::Create("Floor");
        g->SetTag("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return g;
    }
    static GameObject* MakeBox(const std::string& name, const Vector3& pos, float size = 1) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(Vector3(size));
        g->AddComponent<Rigidbody>();
        return g;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void RunFor(float s) { FrameLoop::RunFor(s); }
};

TEST_F(PhysicsTest, ABoxFallsUnderGravityAndComesToRestOnTheFloor) {
    EXPECT_EQ(Engine::Get().physics().gravity(), Vector3(0, -9.81f, 0));
    MakeFloor();
    GameObject* box = MakeBox("Box", {0, 5, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    // Filtered out of the floor's group: it falls through.
    GameObject* ghost = MakeBox("Ghost", {3, 1, 0});
    ghost->GetComponent<Collider>()->SetCollisionFilter(2, 2);

    Frames(10);  // free fall, one step per frame: v = g t, y = y0 + g dt^2 (1 + ... + 10)
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_NEAR(box->transform()->position().y, 5 - 9.81f * 0.02f * 0.02f * 55, 1e-3f);

    RunFor(5);
    EXPECT_LT(ghost->transform()->position().y, -10.0f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_LT(TiltDegrees(box->transform()), 1.0f);
    EXPECT_TRUE(rb->IsSleeping());

    // Setting a velocity wakes a sleeping body.
    rb->SetVelocity({0, 4, 0});
    Frame();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(box->transform()->position().y, 0.55f);
}

TEST_F(PhysicsTest, ContactBeginContinueEndReachBothObjectsInOrder) {
    GameObject* floor = MakeFloor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* box = MakeBox("Box", {0, 1, 0});
    auto* boxLog = box->AddComponent<ContactLog>();

    RunFor(1);
    // Dropped from 0.5 m above the floor: it hits at about sqrt(2 g h) = 3.1 m/s.
    EXPECT_NEAR(boxLog->enterSpeed, 3.1f, 0.4f);
    EXPECT_EQ(boxLog->enterCollider, floor->GetComponent<Collider>());
    EXPECT_EQ(floorLog->enterCollider, box->GetComponent<Collider>());

    box->transform()->SetPosition({0, 3, 0});  // lifted by code
    Frames(2);
    EXPECT_EQ(Collapsed(boxLog->contacts), (std::vector<std::string>{"enter Floor", "stay Floor", "exit Floor"}));
    EXPECT_EQ(Collapsed(floorLog->contacts), (std::vector<std::string>{"enter Box", "stay Box", "exit Box"}));
    EXPECT_EQ(Count(boxLog->contacts, "enter Floor"), 1);
    EXPECT_EQ(Count(floorLog->contacts, "exit Box"), 1);
    EXPECT_TRUE(boxLog->triggers.empty());

    // Deactivated while touching: the pair is dropped without an exit, and the contact
    // begins afresh once the object is back.
    RunFor(2);
    boxLog->contacts.clear();
    floorLog->contacts.clear();
    box->SetActive(false);
    Frame();
    EXPECT_TRUE(boxLog->contacts.empty());
    EXPECT_TRUE(floorLog->contacts.empty());
    EXPECT_EQ(Engine::Get().physics().touchingPairCount(), 0);
    box->SetActive(true);
    Frame();
    EXPECT_EQ(boxLog->contacts, (std::vector<std::string>{"enter Floor"}));
    EXPECT_EQ(floorLog->contacts, (std::vector<std::string>{"enter Box"}));
}

// Bullet keeps a manifold's points out to its contact breaking threshold, which grows
// with the bodies: under a large ball it lies beyond the distance at which two colliders
// count as touching. A ball hovering between the two has a point but no contact; lowered
// within the touch margin, it begins one.
TEST_F(PhysicsTest, ALargeBallHoveringJustAboveTheFloorDoesNotTouchIt) {
    MakeFloor();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 2.035f, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(2);
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* log = ball->AddComponent<ContactLog>();
    RunFor(0.5f);
    EXPECT_TRUE(log->contacts.empty());
    EXPECT_EQ(Engine::Get().physics().touchingPairCount(), 0);
    // The ball's manifold does hold the point 3.5 cm below it.
    btCollisionDispatcher& dispatcher = Engine::Get().physics().impl().dispatcher;
    ASSERT_EQ(dispatcher.getNumManifolds(), 1);
    const btPersistentManifold* m = dispatcher.getInternalManifoldPointer()[0];
    ASSERT_EQ(m->getNumContacts(), 1);
    EXPECT_NEAR(m->getContactPoint(0).getDistance(), 0.035f, 1e-3f);

    ball->transform()->SetPosition({0, 2.01f, 0});
    Frames(2);
    EXPECT_EQ(Collapsed(log->contacts), (std::vector<std::string>{"enter Floor", "stay Floor"}));
}

// What every object of a crowd hears, step by step, by the names of both sides.
struct CrowdEvent {
    std::string self, other;
    char type;  // 'e'nter, 's'tay, 'x' exit
};
class CrowdLog : public Behaviour {
public:
    std::vector<CrowdEvent>* out = nullptr;
    void OnCollisionEnter(const Collision& c) override { Note(c, 'e'); }
    void OnCollisionStay(const Collision& c) override { Note(c, 's'); }
    void OnCollisionExit(const Collision& c) override { Note(c, 'x'); }

private:
    void Note(const Collision& c, char type) { out->push_back({gameObject()->name(), c.gameObject->name(), type}); }
};

// Balls crowd a pen and keep bumping into each other while, every few steps, some leave
// play and come back, and some are moved by code: their manifolds are made, dropped and
// shuffled about in Bullet's list all the time. Whatever happens, each side of a touch
// hears of it once a step and in the right order: begun only when it was not going on,
// going on or ended only when it was, and both sides alike.
TEST_F(PhysicsTest, ACrowdHearsEachTouchOnceAStepWhileCollidersComeAndGo) {
    GameObject* floor = MakeFloor();
    std::vector<CrowdEvent> events;
    floor->AddComponent<CrowdLog>()->out = &events;
    for (int side = 0; side < 4; ++side) {  // the pen's walls
        auto* wall = GameObject::Create("Wall" + std::to_string(side));
        const float at = side % 2 ? 3.2f : -3.2f;
        wall->transform()->SetPosition(side < 2 ? Vector3(at, 1, 0) : Vector3(0, 1, at));
        wall->AddComponent<BoxCollider>()->SetSize(side < 2 ? Vector3(0.4f, 2, 7) : Vector3(7, 2, 0.4f));
        wall->AddComponent<CrowdLog>()->out = &events;
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < 60; ++i) {
        auto* g = GameObject::Create("Ball" + std::to_string(i));
        g->transform()->SetPosition({0.55f * static_cast<float>(i % 10) - 2.5f, 0.3f, 0.55f * static_cast<float>(i / 10) - 1.5f});
        g->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetVelocity({i % 3 ? 2.0f : -2.5f, 0, i % 2 ? 1.5f : -2.0f});
        g->AddComponent<CrowdLog>()->out = &events;
        balls.push_back(g);
    }

    std::set<std::pair<std::string, std::string>> touching;  // (receiver, other)
    int begun = 0, stayed = 0, ended = 0;
    for (int step = 0; step < 240; ++step) {
        std::set<std::string> left;  // out of play since the last step: their touches end unheard
        if (step % 7 == 3) {
            for (int i = step % 5; i < 60; i += 9) {
                GameObject* g = balls[static_cast<size_t>(i)];
                g->SetActive(!g->activeSelf());
                if (!g->activeSelf()) left.insert(g->name());
            }
        }
        if (step % 11 == 5)
            for (int i = step % 4; i < 60; i += 13) balls[static_cast<size_t>(i)]->transform()->SetPosition({0, 0.3f, 0});
        std::erase_if(touching, [&](const auto& t) { return left.count(t.first) || left.count(t.second); });

        events.clear();
        Frame();
        std::set<std::pair<std::string, std::string>> heard;
        for (const CrowdEvent& ev : events) {
            const auto key = std::make_pair(ev.self, ev.other);
            SCOPED_TRACE("step " + std::to_string(step) + ": " + ev.self + " " + ev.type + " " + ev.other);
            EXPECT_TRUE(heard.insert(key).second) << "heard twice in one step";
            const bool was = touching.count(key) > 0;
            if (ev.type == 'e') {
                EXPECT_FALSE(was) << "begun while going on";
                touching.insert(key);
                ++begun;
            } else {
                EXPECT_TRUE(was) << "went on or ended without having begun";
                if (ev.type == 'x') {
                    touching.erase(key);
                    ++ended;
                } else {
                    ++stayed;
                }
            }
            // The other side hears the same, the same step.
            const bool mirrored = std::any_of(events.begin(), events.end(), [&](const CrowdEvent& o) {
                return o.self == ev.other && o.other == ev.self && o.type == ev.type;
            });
            EXPECT_TRUE(mirrored);
        }
        // A touch going on and not heard of in this step was lost.
        for (const auto& t : touching) EXPECT_TRUE(heard.count(t)) << "step " << step << ": " << t.first << " lost " << t.second;
    }
    // The crowd did bump about: many touches began, went on and ended.
    EXPECT_GT(begun, 1000);
    EXPECT_GT(ended, 800);
    EXPECT_GT(stayed, 10000);
}

// A static trigger volume and a kinematic trigger pad behave alike for a dynamic die.
TEST_F(PhysicsTest, TriggersReportEnterAndLeaveWithoutBlocking) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic trigger" : "static trigger");
        FrameLoop::Reset();
        auto makePad = [&](const std::string& name, const Vector3& pos, const Vector3& size) {
            auto* g = GameObject::Create(name);
            g->transform()->SetPosition(pos);
            auto* c = g->AddComponent<BoxCollider>();
            c->SetSize(size);
            c->SetTrigger(true);
            if (kinematic) g->AddComponent<Rigidbody>()->SetKinematic(true);
            return g->AddComponent<ContactLog>();
        };

        // A die falling through a volume.
        ContactLog* volume = makePad("Volume", {0, 3, 0}, {2, 1, 2});
        GameObject* die = MakeBox("Die", {0, 6, 0}, 0.5f);
        auto* dieLog = die->AddComponent<ContactLog>();
        RunFor(1.5f);
        EXPECT_LT(die->transform()->position().y, 0.0f);  // not held up by the volume
        EXPECT_EQ(dieLog->triggers, (std::vector<std::string>{"enter Volume", "exit Volume"}));
        EXPECT_EQ(volume->triggers, (std::vector<std::string>{"enter Die", "exit Die"}));
        EXPECT_TRUE(dieLog->contacts.empty());
        EXPECT_TRUE(volume->contacts.empty());

        // A pad moved by code onto a die that lies asleep on the floor, then away again.
        FrameLoop::Reset();
        GameObject* floor = MakeFloor();
        auto* floorLog = floor->AddComponent<ContactLog>();
        die = MakeBox("Die", {0, 0.5f, 0});
        dieLog = die->AddComponent<ContactLog>();
        ContactLog* pad = makePad("Pad", {6, 0.25f, 0}, {2, 0.2f, 2});
        // Sunk into the floor: a static trigger and the static floor never report; a
        // kinematic pad does.
        ContactLog* sunk = makePad("Sunk", {-6, 0, 0}, {2, 0.2f, 2});
        RunFor(4);
        ASSERT_TRUE(die->GetComponent<Rigidbody>()->IsSleeping());
        EXPECT_TRUE(dieLog->triggers.empty());
        pad->transform()->SetPosition({0, 0.25f, 0});
        Frame();
        EXPECT_EQ(dieLog->triggers, (std::vector<std::string>{"enter Pad"}));
        EXPECT_EQ(pad->triggers, (std::vector<std::string>{"enter Die"}));
        RunFor(1);
        pad->transform()->SetPosition({6, 0.25f, 0});
        Frame();
        EXPECT_EQ(dieLog->triggers, (std::vector<std::string>{"enter Pad", "exit Pad"}));
        EXPECT_EQ(pad->triggers, (std::vector<std::string>{"enter Die", "exit Die"}));
        EXPECT_NEAR(die->transform()->position().x, 0.0f, 1e-3f);  // the pad pushed nothing
        const auto floorTriggers = kinematic ? std::vector<std::string>{"enter Sunk"} : std::vector<std::string>{};
        EXPECT_EQ(floorLog->triggers, floorTriggers);
        EXPECT_EQ(sunk->triggers.empty(), !kinematic);
    }
}

TEST_F(PhysicsTest, AKinematicBodyMovedByCodePushesADynamicOne) {
    MakeFloor();
    GameObject* box = MakeBox("Box", {0, 0.5f, 0});
    GameObject* pusher = MakeBox("Pusher", {-1.5f, 0.5f, 0});
    auto* rb = pusher->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    for (int i = 1; i <= 50; ++i) {
        rb->MovePosition({-1.5f + 0.04f * i, 0.5f, 0});  // 2 m/s
        Frame();
    }
    EXPECT_FLOAT_EQ(pusher->transform()->position().x, 0.5f);  // physics never moves it
    EXPECT_GT(box->transform()->position().x, 1.3f);
    EXPECT_GT(box->transform()->position().x - pusher->transform()->position().x, 0.95f);
}

// An awake kinematic body wakes whatever touches it every step, so a box resting against
// one never sleeps. Settling lets the unmoved kinematic body sleep and with it what rests
// there; what still moves keeps moving, and moving the kinematic body again wakes and
// pushes what it meets.
TEST_F(PhysicsTest, WhileSettlingWhatRestsAgainstAStillKinematicBodySleepsAndNothingMovingFreezes) {
    PhysicsWorld& physics = Engine::Get().physics();
    MakeFloor();
    GameObject* wall = MakeBox("Wall", {0, 0.5f, 0});
    auto* wallBody = wall->GetComponent<Rigidbody>();
    wallBody->SetKinematic(true);
    GameObject* box = MakeBox("Box", {0.99f, 0.5f, 0});
    GameObject* faller = MakeBox("Faller", {10, 400, 0});
    auto* boxBody = box->GetComponent<Rigidbody>();
    auto* fallerBody = faller->GetComponent<Rigidbody>();

    RunFor(3.0f);
    EXPECT_FALSE(boxBody->IsSleeping()) << "the awake kinematic body keeps it awake";
    ASSERT_FALSE(physics.settling());

    physics.SetSettling(true);
    EXPECT_TRUE(physics.settling());
    const Vector3 rest = box->transform()->position();
    const float fallFrom = faller->transform()->position().y;
    RunFor(0.2f);
    EXPECT_TRUE(boxBody->IsSleeping());
    EXPECT_TRUE(wallBody->IsSleeping());
    EXPECT_LT(glm::length(box->transform()->position() - rest), 1e-4f);
    EXPECT_FALSE(fallerBody->IsSleeping());
    EXPECT_LT(faller->transform()->position().y, fallFrom - 1.0f);

    // Moved by code again, the kinematic body is awake and pushes the box along.
    for (int i = 1; i <= 25; ++i) {
        wallBody->MovePosition({0.04f * i, 0.5f, 0});  // 2 m/s
        Frame();
    }
    EXPECT_FALSE(boxBody->IsSleeping());
    EXPECT_GT(box->transform()->position().x, rest.x + 0.8f);

    // Settling off: a still kinematic body stays awake, as it is made.
    RunFor(0.2f);
    EXPECT_TRUE(wallBody->IsSleeping());
    physics.SetSettling(false);
    RunFor(3.0f);
    EXPECT_FALSE(wallBody->IsSleeping());
}

TEST_F(PhysicsTest, FrozenRotationKeepsABodyUprightWhenStruckHigh) {
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        FrameLoop::Reset();
        MakeFloor();
        // Built like a unit: the object stands at its feet, the capsule above them.
        auto* unit = GameObject::Create("Unit");
        auto* capsule = unit->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(2);
        capsule->SetCenter({0, 1, 0});
        auto* rb = unit->AddComponent<Rigidbody>();
        if (frozen) rb->SetConstraints(Rigidbody::FreezeRotation);

        auto* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({-2, 1.7f, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
        auto* ballBody = ball->AddComponent<Rigidbody>();
        ballBody->SetMass(2);
        ballBody->SetUseGravity(false);
        ballBody->SetVelocity({8, 0, 0});

        RunFor(1);
        if (frozen) {
            EXPECT_LT(TiltDegrees(unit->transform()), 0.5f);
            EXPECT_GT(unit->transform()->position().x, 0.05f);  // it was pushed, upright
            EXPECT_NEAR(unit->transform()->position().y, 0.0f, 0.02f);  // still on its feet
        } else {
            EXPECT_GT(TiltDegrees(unit->transform()), 10.0f);
        }
    }
}

TEST_F(PhysicsTest, VelocitySetBeforeTheBodyEntersTheSimulationIsApplied) {
    const Vector3 v{3, 0, 1};
    const std::vector<std::pair<const char*, std::function<GameObject*()>>> cases = {
        {"set while the object is inactive",
         [&] {
             GameObject* g = MakeBox("Box", {0, 2, 0});
             g->GetComponent<Rigidbody>()->SetUseGravity(false);
             g->SetActive(false);
             g->GetComponent<Rigidbody>()->SetVelocity(v);
             EXPECT_EQ(g->GetComponent<Rigidbody>()->velocity(), v);
             g->SetActive(true);
             return g;
         }},
        {"set before the collider arrives",
         [&] {
             auto* g = GameObject::Create("Box");
             g->transform()->SetPosition({0, 2, 0});
             auto* rb = g->AddComponent<Rigidbody>();
             rb->SetUseGravity(false);
             rb->AddForce(v, Rigidbody::ForceMode::VelocityChange);
             g->AddComponent<BoxCollider>();
             return g;
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        FrameLoop::Reset();
        GameObject* g = make();
        Frame();
        EXPECT_NEAR(glm::length(g->GetComponent<Rigidbody>()->velocity() - v), 0.0f, 1e-4f);
        EXPECT_NEAR(g->transform()->position().x, 3 * 0.02f, 1e-4f);
        EXPECT_NEAR(g->transform()->position().z, 1 * 0.02f, 1e-4f);
    }
}

// What a pooled die or unit does in its contact handler: takes itself or the other object
// out of play. Nothing further of that contact may reach either side.
class Remover : public Behaviour {
public:
    std::function<void(GameObject* self, GameObject* other)> action;
    int* enters = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        ++*enters;
        action(gameObject(), c.gameObject);
    }
};

// A callback that takes an object out of play ends that object's callbacks; the touch
// itself still happened, so the side left in play hears of it once, and nothing more.
TEST_F(PhysicsTest, ACallbackThatRemovesAnObjectEndsItsCallbacks) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, GameObject*)> action;
        std::vector<std::string> die, floor;  // what each side's log hears
    };
    const std::vector<Case> cases = {
        {"deactivates the other", [](GameObject*, GameObject* o) { o->SetActive(false); }, {"enter Floor"}, {}},
        {"destroys the other", [](GameObject*, GameObject* o) { GameObject::Destroy(o); }, {"enter Floor"}, {}},
        {"deactivates itself", [](GameObject* s, GameObject*) { s->SetActive(false); }, {}, {"enter Die"}},
        {"destroys itself", [](GameObject* s, GameObject*) { GameObject::Destroy(s); }, {}, {"enter Die"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::Reset();
        // The die is older than the floor, so its behaviours hear of the contact first.
        // Kept here: the object that holds a log may be gone by the end.
        int enters = 0;
        std::vector<std::string> dieContacts, floorContacts;
        GameObject* die = MakeBox("Die", {0, 1, 0});
        auto* remover = die->AddComponent<Remover>();
        remover->action = c.action;
        remover->enters = &enters;
        die->AddComponent<ContactLog>()->contactsOut = &dieContacts;
        MakeFloor()->AddComponent<ContactLog>()->contactsOut = &floorContacts;
        RunFor(1.5f);
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(dieContacts, c.die);
        EXPECT_EQ(floorContacts, c.floor);
    }
}

// A manifold's tag says where its pair stood in the last step's list, and lets a pair
// that goes on touching skip the search. A tag that points at another pair's place, or
// past the list's end, must not be believed: the pair is looked up instead, and two
// boxes resting on the floor go on touching it, with no end and no new beginning.
TEST_F(PhysicsTest, AManifoldTagThatSpeaksOfAnotherPairIsLookedUpInstead) {
    struct Case {
        const char* name;
        std::function<void(CrowdDispatcher::Tag* tags, std::uint32_t list)> spoil;
    };
    const std::vector<Case> cases = {
        {"tags swapped", [](CrowdDispatcher::Tag* tags, std::uint32_t) { std::swap(tags[0], tags[1]); }},
        {"tags past the end", [](CrowdDispatcher::Tag* tags, std::uint32_t list) {
             tags[0] = {list, 7};
             tags[1] = {list, 8};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::Reset();
        auto* floorLog = MakeFloor()->AddComponent<ContactLog>();
        auto* aLog = MakeBox("A", {-3, 0.6f, 0})->AddComponent<ContactLog>();
        auto* bLog = MakeBox("B", {3, 0.6f, 0})->AddComponent<ContactLog>();
        RunFor(0.5f);
        PhysicsWorld::Impl& m = Engine::Get().physics().impl();
        ASSERT_EQ(m.dispatcher.getNumManifolds(), 2);
        ASSERT_EQ(m.touching.size(), 2u);
        ASSERT_EQ(m.dispatcher.tags()[0].list, m.tagList);
        ASSERT_EQ(m.dispatcher.tags()[1].list, m.tagList);
        c.spoil(m.dispatcher.tags(), m.tagList);
        for (ContactLog* log : {floorLog, aLog, bLog}) log->contacts.clear();

        Frames(3);
        EXPECT_EQ(aLog->contacts, (std::vector<std::string>(3, "stay Floor")));
        EXPECT_EQ(bLog->contacts, (std::vector<std::string>(3, "stay Floor")));
        EXPECT_EQ(floorLog->contacts, (std::vector<std::string>{"stay A", "stay B", "stay A", "stay B", "stay A", "stay B"}));
        EXPECT_EQ(Engine::Get().physics().touchingPairCount(), 2);
    }
}

TEST_F(PhysicsTest, RaycastHitsTheScaledFloorThroughTriggers) {
    // A floor built as a scaled child, as scenes do: 10 x 10, top at y = 0.
    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetLocalScale({10, 1, 10});
    auto* slab = GameObject::Create("Slab", ground);
    slab->transform()->SetLocalPosition({0, -0.5f, 0});
    auto* slabCollider = slab->AddComponent<BoxCollider>();
    auto* volume = GameObject::Create("Volume");
    volume->transform()->SetPosition({4, 2, 0});
    volume->AddComponent<BoxCollider>()->SetTrigger(true);

    PhysicsWorld& physics = Engine::Get().physics();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({4, 5, 0}, {0, -2, 0}, 10, &hit));
    EXPECT_EQ(hit.collider, slabCollider);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(physics.Raycast({6, 5, 0}, {0, -1, 0}, 10, &hit));  // beyond the edge
    EXPECT_FALSE(physics.Raycast({4, 5, 0}, {0, -1, 0}, 4, &hit));   // too short

    // A body dropped near the edge lands on it; shrinking the parent shrinks the floor.
    GameObject* box = MakeBox("Box", {4, 2, 0});
    RunFor(4);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(physics.Raycast({-4, 5, -4}, {0, -1, 0}, 10, &hit));
    ground->transform()->SetLocalScale({1, 1, 1});
    Frame();
    EXPECT_FALSE(physics.Raycast({-4, 5, -4}, {0, -1, 0}, 10, &hit));
    RunFor(1);
    EXPECT_LT(box->transform()->position().y, 0.0f);  // woken when its floor went away
}

// A pile of boxes and balls thrown onto the floor; the state it ends in.
std::vector<float> RunPile() {
    FrameLoop::Reset();
    auto* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        auto* g = GameObject::Create("Body" + std::to_string(i));
        g->transform()->SetPosition({0.3f * (i % 5) - 0.6f, 1.0f + 0.8f * i, 0.25f * (i % 3)});
        g->transform()->SetEulerAngles({17.0f * i, 31.0f * i, 7.0f * i});
        if (i % 3 == 0) {
            g->AddComponent<SphereCollider>()->SetRadius(0.3f);
        } else {
            auto* c = g->AddComponent<BoxCollider>();
            c->SetSize({0.6f, 0.6f, 0.6f});
            c->SetBounciness(0.3f);
        }
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetAngularVelocity({0.5f * i, 0, 1});
        bodies.push_back(rb);
    }
    FrameLoop::RunFor(3);
    std::vector<float> state;
    for (Rigidbody* rb : bodies) {
        const Vector3 p = rb->transform()->position();
        const Quaternion q = rb->transform()->rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return state;
}

TEST_F(PhysicsTest, TheSameSceneRunsToTheSameStateTwice) {
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    EXPECT_EQ(first, second);
    // The pile really fell and spread: no body is where it started.
    EXPECT_LT(first[7 * 23 + 1], 1.0f + 0.8f * 23 - 5);
}

}  // namespace

// Capsules meet boxes all the time (units on the floor, at the wall and the rails): the
// pair has contacts of its own, which must hold a capsule as any convex pair would.
TEST_F(PhysicsTest, CapsulesRestOnAndAgainstBoxesInEveryPose) {
    struct Case {
        const char* name;
        int direction;
        Vector3 euler;  // the capsule object's turn, degrees
        bool frozen;
        float lowest;   // the capsule's lowest point above its centre once it rests
    };
    // Radius 0.25, height 1: a segment of 0.5 between the caps.
    const Case cases[] = {
        {"upright", 1, {0, 0, 0}, true, -0.5f},
        {"lying along x", 0, {0, 0, 0}, false, -0.25f},
        {"lying along z, turned", 2, {0, 30, 0}, false, -0.25f},
        {"tilted, held", 1, {0, 0, 45}, true, -(0.25f + 0.25f * std::sqrt(0.5f))},
    };
    for (const Case& c : cases)
    for (bool floorFirst : {true, false}) {  // the pair comes either way round
        SCOPED_TRACE(std::string(c.name) + (floorFirst ? ", floor first" : ", capsule first"));
        FrameLoop::Reset();
        if (floorFirst) MakeFloor();
        auto* g = GameObject::Create("Capsule");
        g->transform()->SetPosition({0, 1.5f, 0});
        g->transform()->SetRotation(Euler(c.euler));
        auto* capsule = g->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.25f);
        capsule->SetHeight(1);
        capsule->SetDirection(c.direction);
        auto* rb = g->AddComponent<Rigidbody>();
        if (c.frozen) rb->SetConstraints(Rigidbody::FreezeRotation);
        if (!floorFirst) MakeFloor();
        RunFor(3);
        EXPECT_NEAR(g->transform()->position().y + c.lowest, 0.0f, 0.02f);
        EXPECT_LT(glm::length(rb->velocity()), 0.05f);
        EXPECT_NEAR(g->transform()->position().x, 0.0f, 0.05f);  // it did not slide or roll away
    }
}

TEST_F(PhysicsTest, ACapsuleIsStoppedByABoxWallAndPushedOutOfOne) {
    MakeFloor();
    auto* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({2, 1, 0});
    wall->transform()->SetRotation(Euler(Vector3(0, 20, 0)));
    wall->AddComponent<BoxCollider>()->SetSize({1, 2, 6});
    auto makeUnit = [](const char* name, const Vector3& at) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* capsule = g->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1);
        capsule->SetCenter({0, 0.5f, 0});
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetConstraints(Rigidbody::FreezeRotation);
        return g;
    };
    // Runs at the wall's face (turned 20 degrees about y) and stays in front of it.
    GameObject* runner = makeUnit("Runner", {0, 0, 0});
    auto* rb = runner->GetComponent<Rigidbody>();
    for (int i = 0; i < 120; ++i) {
        rb->SetVelocity({3, rb->velocity().y, 0});
        Frame();
    }
    const Vector3 normal = Euler(Vector3(0, 20, 0)) * Vector3(-1, 0, 0);  // the face toward the runner
    const Vector3 face = Vector3(2, 0, 0) + normal * 0.5f;
    const float gap = glm::dot(runner->transform()->position() - face, normal);
    EXPECT_NEAR(gap, 0.3f, 0.03f);
    EXPECT_NEAR(runner->transform()->position().y, 0.0f, 0.03f);

    // Placed with its middle inside the wall, deeper than its radius: it is pushed out.
    GameObject* stuck = makeUnit("Stuck", {1.8f, 0.1f, -1});
    RunFor(1);
    const Vector3 local = glm::inverse(Euler(Vector3(0, 20, 0))) * (stuck->transform()->position() - Vector3(2, 0, 0));
    EXPECT_GT(std::fabs(local.x), 0.5f + 0.25f);
}

// A body's velocity reads back what was last set or stepped, at once, whichever way it
// was changed.
TEST_F(PhysicsTest, VelocityReadsFollowEveryChangeAtOnce) {
    auto* g = GameObject::Create("Body");
    g->transform()->SetPosition({0, 10, 0});
    g->AddComponent<SphereCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    Frame();  // in the simulation

    rb->SetVelocity({1, 2, 3});
    EXPECT_EQ(rb->velocity(), Vector3(1, 2, 3));
    rb->AddForce({1, 0, 0}, Rigidbody::ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity(), Vector3(2, 2, 3));
    rb->AddForce({0, 0, 2}, Rigidbody::ForceMode::Impulse);  // mass 2
    EXPECT_EQ(rb->velocity(), Vector3(2, 2, 4));
    rb->SetConstraints(Rigidbody::FreezePositionY);
    EXPECT_EQ(rb->velocity(), Vector3(2, 0, 4));
    // A force acts in the step.
    rb->AddForce({0, 0, 120}, Rigidbody::ForceMode::Force);
    EXPECT_EQ(rb->velocity(), Vector3(2, 0, 4));
    Frame();
    EXPECT_NEAR(rb->velocity().z, 4 + 120 / 2.0f * Time::kFixedDeltaTime, 1e-3f);
    // Rebuilt (the shape changed), it keeps its velocity.
    g->GetComponent<SphereCollider>()->SetRadius(0.7f);
    EXPECT_NEAR(rb->velocity().z, 4 + 120 / 2.0f * Time::kFixedDeltaTime, 1e-3f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
}
