/*
 * Pins down when the engine calls the hooks of a Behaviour, and that scene loads and changes made
 * from inside hooks leave the object tree consistent. Recorder components append "id.Hook" to the
 * shared g_log, a test advances the engine with Frame or FrameLoop::RunFor, and the log or a
 * counter is then compared. Objects are often made between BeginBuild and EndBuild, which holds
 * Awake back until their fields are set. Creation order matters throughout, because passes visit
 * behaviours in that order.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {
// Shared by all recorders and outlives each test, so SetUp has to clear it.
std::vector<std::string> g_log;

// Each hook logs the id as it stands at the moment of the call, so the log also shows whether the
// fields were filled before the hook ran.
class Recorder : public Behaviour {
public:
    std::string id = "?";
    int fixedSteps = 0;
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        g_log.push_back(id + ".Fixed");
    }
    void Update() override { g_log.push_back(id + ".Update"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Inside a build scope the log begins with "a.Awake"; outside one it begins with "?.Awake", since
// AddComponent wakes the component before the id is assigned. Tests that compare Awake entries
// therefore need the scope.
Recorder* MakeRecorder(const std::string& id, GameObject* parent = nullptr) {
    auto* g = GameObject::Create(id, parent);
    auto* r = g->AddComponent<Recorder>();
    r->id = id;  // Awake ran with the default id outside a build scope
    return r;
}

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

TEST_F(LifecycleTest, FullOrderForOneBehaviour) {
    Engine::Get().BeginBuild();
    Recorder* r = MakeRecorder("a");
    Engine::Get().EndBuild();  // in a build scope Awake waits until the fields are filled
    Frame();
    // Switching off and on without a frame between still calls both hooks at once. Start is not
    // repeated: the second frame logs only Fixed and Update.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Frame();
    // No frame follows, so OnDisable and OnDestroy have to be logged before Destroy returns.
    GameObject::Destroy(r->gameObject());
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Fixed", "a.Update",
                                               "a.OnDisable", "a.OnEnable", "a.Fixed", "a.Update", "a.OnDisable",
                                               "a.OnDestroy"}));
}

TEST_F(LifecycleTest, BehavioursStepInCreationOrderAndNewOnesJoinTheNextPass) {
    Engine::Get().BeginBuild();
    MakeRecorder("a");
    MakeRecorder("b");
    Engine::Get().EndBuild();
    struct Spawner : Behaviour {
        // Limits the spawning to one object, however many fixed steps a frame runs.
        bool done = false;
        void FixedUpdate() override {
            if (done) return;
            done = true;
            Engine::Get().BeginBuild();
            MakeRecorder("late");
            Engine::Get().EndBuild();
        }
    };
    // Created after a and b, so its FixedUpdate comes after theirs, which is why "late.Awake"
    // follows "b.Fixed" in the log. The expected order also shows that EndBuild wakes all objects
    // of a scope before it enables the first.
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frame();
    // "late" was made during the fixed pass: it misses that pass and joins the Update pass.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start", "b.Start", "a.Fixed", "b.Fixed", "late.Awake",
                                               "late.OnEnable", "late.Start", "a.Update", "b.Update",
                                               "late.Update"}));
}

TEST_F(LifecycleTest, InactiveParentDeactivatesSubtree) {
    Engine::Get().BeginBuild();
    Recorder* parent = MakeRecorder("p");
    Recorder* child = MakeRecorder("c", parent->gameObject());
    Engine::Get().EndBuild();
    Frame();
    // Drops the entries of waking up and the first frame, so that only the switching below is
    // compared.
    g_log.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // activeSelf is the object's own switch and is not changed by its parent; activeInHierarchy
    // also takes the parents into account.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    Frame();
    // Still 1, from the frame before the parent was switched off.
    EXPECT_EQ(child->fixedSteps, 1);
    // A child switched off on its own stays off when the parent comes back.
    child->gameObject()->SetActive(false);
    parent->gameObject()->SetActive(true);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child is disabled before its parent. Switching the child off while it was already
    // inactive through the parent logs nothing.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesAtFirstActivationAndStartsOnce) {
    Engine::Get().BeginBuild();
    Recorder* r = MakeRecorder("a");
    // Switched off while the build scope is still open, so EndBuild finds nothing to wake and the
    // log stays empty.
    r->gameObject()->SetActive(false);
    Engine::Get().EndBuild();
    EXPECT_TRUE(g_log.empty());
    r->gameObject()->SetActive(true);
    Frame();
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Awake"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Start"), 1);
    // Once for each of the two activations, whereas Awake and Start belong to the first one only.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.OnEnable"), 2);
}

TEST_F(LifecycleTest, DestroyDuringPassSkipsTheDeadAndFreesAfterwards) {
    Engine::Get().BeginBuild();
    Recorder* victim = nullptr;
    struct Killer : Behaviour {
        // A Ref turns false once its object is destroyed, as the check on ref below shows, where a
        // raw pointer would dangle.
        Ref<GameObject> target;
        void FixedUpdate() override { GameObject::Destroy(target.get()); }
    };
    // The killer has to be created before its victim: its FixedUpdate then runs first, and the
    // victim dies while its own turn in the same pass is still to come.
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    victim = MakeRecorder("v");
    killer->target = victim->gameObject();
    Engine::Get().EndBuild();
    Ref<GameObject> ref(victim->gameObject());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "v.Fixed"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "v.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("v"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowTheClockWithACap) {
    auto* r = MakeRecorder("a");
    Frame(0.05f);  // owes 2 steps, 0.01 carried
    EXPECT_EQ(r->fixedSteps, 2);
    // The 0.01 carried over and this 0.01 make one full step of 0.02, the third.
    Frame(0.01f);
    EXPECT_EQ(r->fixedSteps, 3);
    Frame(5.0f);  // a stall: at most a third of a second is simulated
    // A third of a second holds 16 whole steps of 0.02 (0.32), with the rest carried on.
    EXPECT_EQ(r->fixedSteps, 3 + 16);
    // The clock moves by the capped amount as well: 0.05 + 0.01 + 0.333 gives about 0.393, not
    // 5.06.
    EXPECT_NEAR(Time::time(), 0.06f + 1.0f / 3.0f, 1e-4);
}

TEST_F(LifecycleTest, TemplateBuildersFillFieldsBeforeAwake) {
    struct Needy : Behaviour {
        int value = 0;
        // -1 means that Awake never ran, and 0 would mean that it ran before the builder set the
        // value.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Prefab prefab("needy", [] {
        auto* g = GameObject::Create("needy");
        g->AddComponent<Needy>()->value = 42;
        return g;
    });
    // The builder passed to Prefab opens no build scope of its own, so Instantiate has to hold
    // Awake back until it has returned.
    GameObject* g = prefab.Instantiate(Vector3(1, 2, 3), IdentityRotation());
    EXPECT_EQ(g->GetComponent<Needy>()->seenInAwake, 42);
    EXPECT_EQ(g->transform()->position(), Vector3(1, 2, 3));
}

}  // namespace

namespace {

// Switches its own object off from within the activation that is still being carried out.
struct HidesItself : Behaviour {
    void OnEnable() override { gameObject()->SetActive(false); }
};
// Removes its own object from the parent's children while the parent is still activating them.
struct DestroysItself : Behaviour {
    void OnEnable() override { GameObject::Destroy(gameObject()); }
};

using HookTest = EngineTest;

// Hooks that switch or remove objects while a subtree is being switched on.
TEST_F(HookTest, ActivationSurvivesHooksThatChangeTheTree) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    // Added while the parent is inactive, so OnEnable waits for the SetActive(true) below and
    // fires in the middle of that call.
    parent->AddComponent<HidesItself>();
    auto* child = GameObject::Create("c", parent);
    parent->SetActive(true);
    EXPECT_FALSE(parent->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());

    auto* holder = GameObject::Create("h");
    holder->SetActive(false);
    GameObject::Create("a", holder)->AddComponent<DestroysItself>();
    auto* b = GameObject::Create("b", holder);
    holder->SetActive(true);
    // The first child destroyed itself during the walk; its sibling must not be skipped because
    // the list of children shrank.
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(holder->transform()->childCount(), 1);
}

TEST_F(HookTest, SurvivorMadeInTheFrameOfALoadStillStarts) {
    struct Counter : Behaviour {
        int starts = 0, updates = 0;
        void Start() override { ++starts; }
        void Update() override { ++updates; }
    };
    SceneManager::Register("S", [] { GameObject::Create("scenery"); });
    SceneManager::LoadSceneNow("S");
    auto* keeper = GameObject::Create("keeper");
    keeper->DontDestroyOnLoad();
    // Its Start is still due when the load is requested, and must not be lost with the objects of
    // the old scene.
    auto* c = keeper->AddComponent<Counter>();
    SceneManager::LoadScene("S");
    FrameLoop::RunFor(0.1f);
    EXPECT_EQ(c->starts, 1);
    EXPECT_GT(c->updates, 0);
}

TEST_F(HookTest, SceneLoadDropsTargetlessSequences) {
    SceneManager::Register("S", [] {});
    int fired = 0;
    // The sequence is tied to no object, so no object's destruction can end it; the scene load
    // itself has to drop it.
    auto seq = DOSequence();
    seq->AppendInterval(0.5f);
    seq->AppendCallback([&] { ++fired; });
    SceneManager::LoadScene("S");
    FrameLoop::RunFor(1.0f);
    // The callback was due after 0.5 of the 1.0 seconds run, so a surviving sequence would have
    // raised this to 1.
    EXPECT_EQ(fired, 0);
}

}  // namespace
