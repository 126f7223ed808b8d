// A game plays thousands of matches in one process, each in a freshly loaded scene: the
// room that one large crowd made the world keep (the physics world's lists, the solver's
// rows, the records of the bodies, the pool's and the engine's lists) must go with its
// scene, or the heap ends up holding the largest crowd of the evening for the rest of it.
#include <malloc.h>

#include <cstddef>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts what it hands out (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "EngineFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Bytes the program holds on the heap.
long long HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

// Something a crowd's member does besides colliding: a delayed call, as units have.
struct Ticker : Behaviour {
    int ticks = 0;
    void Awake() override { Expose("Tick", [this] { ++ticks; }); }
    void Start() override { Invoke("Tick", 0.1f); }
};

Prefab g_box("box", [] {
    auto* g = GameObject::Create("box");
    g->AddComponent<BoxCollider>()->SetSize(Vector3(1));
    g->AddComponent<Rigidbody>();
    g->AddComponent<Ticker>();
    return g;
});

void Floor() {
    auto* g = GameObject::Create("Floor");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
}

// A block of boxes side by side and on top of each other: every box touches its
// neighbours from the first step on.
void Crowd(int across, int high) {
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < across; ++x)
            for (int z = 0; z < across; ++z)
                ObjectPool::Current().Spawn(&g_box, Vector3(x - across / 2, 0.5f + y, z - across / 2), IdentityRotation());
}

using SceneLoadMemoryTest = EngineTest;

TEST_F(SceneLoadMemoryTest, ALoadGivesBackTheRoomOfTheLastScenesCrowd) {
    SceneManager::Register("Menu", [] {
        Floor();
        Crowd(2, 1);
    });
    SceneManager::Register("Battle", [] {
        Floor();
        Crowd(12, 5);
    });
    auto play = [](const char* scene) {
        SceneManager::LoadSceneNow(scene);
        FrameLoop::RunFor(0.4f);
    };
    // Once round first: what any first load makes once (the scenes' tables, the types'
    // lists) is not the crowd's.
    play("Menu");
    play("Menu");
    const long long menu = HeapInUse();
    play("Battle");
    ASSERT_EQ(Engine::Get().physics().bodyCount(), 1 + 12 * 12 * 5);
    ASSERT_GT(Engine::Get().physics().touchingPairCount(), 1000);
    const long long battle = HeapInUse();
    play("Menu");
    const long long after = HeapInUse();

    // The battle held megabytes; the menu after it holds what the menu held before it.
    EXPECT_GT(battle - menu, 2'000'000);
    EXPECT_LT(after - menu, 64 * 1024) << "menu " << menu << " B, battle " << battle << " B, menu again " << after << " B";
}

}  // namespace
