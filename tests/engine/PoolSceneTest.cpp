#include "EngineFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct Marker : Behaviour {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

Prefab g_thing("thing", [] {
    auto* g = GameObject::Create("thing");
    g->AddComponent<Marker>();
    return g;
});

using PoolTest = EngineTest;

TEST_F(PoolTest, WarmSpawnReleaseReuse) {
    ObjectPool& pool = ObjectPool::Current();
    pool.Warm(&g_thing, 2);
    EXPECT_EQ(pool.CountFree(&g_thing), 2);
    GameObject* a = pool.Spawn(&g_thing, Vector3(1, 0, 0), IdentityRotation());
    GameObject* b = pool.Spawn(&g_thing, Vector3(2, 0, 0), IdentityRotation());
    GameObject* c = pool.Spawn(&g_thing, Vector3(3, 0, 0), IdentityRotation());  // never refused
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(pool.CountInUse(&g_thing), 3);

    // Taken but hidden (a die waiting in its queue) is still taken.
    b->SetActive(false);
    GameObject* d = pool.Spawn(&g_thing, Vector3(0), IdentityRotation());
    EXPECT_NE(d, b);

    pool.Release(a);
    pool.Release(a);  // twice is harmless
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.Spawn(&g_thing, Vector3(0), IdentityRotation()), a);
}

TEST_F(PoolTest, SceneLoadEmptiesThePoolAndKeepsSurvivors) {
    int builds = 0;
    SceneManager::Register("S", [&] {
        ++builds;
        GameObject::Create("scenery");
    });
    SceneManager::LoadSceneNow("S");
    auto* keeper = GameObject::Create("keeper");
    keeper->DontDestroyOnLoad();
    ObjectPool::Current().Warm(&g_thing, 3);
    Ref<GameObject> scenery(GameObject::Find("scenery"));
    Marker::destroyed = 0;
    FrameLoop::RunFor(1.0f);
    const float before = Time::time();

    SceneManager::LoadScene("S");  // deferred to the end of the frame
    EXPECT_TRUE(scenery);
    Frame();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(scenery);
    EXPECT_EQ(Marker::destroyed, 3);
    EXPECT_EQ(ObjectPool::Current().CountFree(&g_thing), 0);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("scenery"), nullptr);
    EXPECT_GT(Time::time(), before);  // the clock is never reset by a load
    EXPECT_EQ(SceneManager::activeSceneName(), "S");
}

TEST_F(PoolTest, FindByTypeAndTag) {
    auto* a = GameObject::Create("a");
    a->SetTag("Wall");
    a->AddComponent<Marker>();
    auto* b = GameObject::Create("b");
    b->AddComponent<Marker>();
    b->SetActive(false);
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Wall"), a);
    EXPECT_EQ(GameObject::Find("b"), nullptr);  // inactive
}

// A search by type finds subclasses, in the order of the objects and then of their
// components, including a component added later to an older object; and a type whose
// every component is gone is found again once a new one comes.
TEST_F(PoolTest, FindByTypeKeepsTheOrderOfObjectsAndSeesATypeComeBack) {
    struct Special : Marker {};
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    Marker* mb = b->AddComponent<Marker>();
    Marker* sa = a->AddComponent<Special>();
    Marker* ma = a->AddComponent<Marker>();
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Marker>(), (std::vector<Marker*>{sa, ma, mb}));
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Special>().size(), 1u);

    // A kind of marker that comes and goes before anyone looks for markers again.
    struct Passing : Marker {};
    GameObject::Destroy(a);
    GameObject::Destroy(b);
    GameObject::Create("d")->AddComponent<Passing>();
    GameObject::Destroy(GameObject::Find("d"));
    Frame();
    EXPECT_TRUE(Engine::Get().FindObjectsOfType<Marker>().empty());
    auto* c = GameObject::Create("c");
    Marker* pc = c->AddComponent<Passing>();
    Marker* sc = c->AddComponent<Special>();
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Marker>(), (std::vector<Marker*>{pc, sc}));
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Special>(), (std::vector<Special*>{static_cast<Special*>(sc)}));
}

TEST_F(PoolTest, RefReadsNullAfterDestroy) {
    auto* g = GameObject::Create("g");
    auto* m = g->AddComponent<Marker>();
    Ref<Marker> rm(m);
    Ref<GameObject> rg(g);
    EXPECT_EQ(rm.get(), m);
    GameObject::Destroy(g);
    EXPECT_FALSE(rm);
    EXPECT_FALSE(rg);
    Frame();  // freed here; the refs must stay safe
    EXPECT_EQ(rm.get(), nullptr);
}

}  // namespace
