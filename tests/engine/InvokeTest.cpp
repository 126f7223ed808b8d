/*
 * Tests calls made by name, either after a delay or through a message sent to a named object. A
 * small behaviour registers its handlers in its constructor, the tests schedule or send to them,
 * and stepping frames from a clock at 0 brings the calls due.
 */
#include "EngineFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Caller : public Behaviour {
public:
    int pings = 0;
    std::vector<float> times;
    Caller() {
        // The handlers capture this, so they are valid only while the behaviour lives.
        Expose("Ping", [this] {
            ++pings;
            times.push_back(Time::time());
        });
        ExposeMessage("Hello", [this](const std::string& s) { messages.push_back(s); });
    }
    std::vector<std::string> messages;
};

using InvokeTest = EngineTest;

TEST_F(InvokeTest, InvokeRunsOnceWhenDue) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    c->Invoke("Ping", 0.1f);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    // Four frames of 0.02 s reach 0.08, short of the 0.1 delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(c->pings, 0);
    Frame();  // t = 0.10
    EXPECT_EQ(c->pings, 1);
    EXPECT_FALSE(c->IsInvoking("Ping"));
    FrameLoop::RunFor(1.0f);
    EXPECT_EQ(c->pings, 1);
}

TEST_F(InvokeTest, RepeatingUntilCancelled) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    // First call after 0.2 s, then one every 0.1 s.
    c->InvokeRepeating("Ping", 0.2f, 0.1f);
    FrameLoop::RunFor(0.5f);
    EXPECT_EQ(c->pings, 4);  // 0.2, 0.3, 0.4, 0.5
    c->CancelInvoke("Ping");
    EXPECT_FALSE(c->IsInvoking());
    FrameLoop::RunFor(0.5f);
    EXPECT_EQ(c->pings, 4);
}

TEST_F(InvokeTest, RunsOnInactiveObjectsAndDiesWithTheBehaviour) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    c->Invoke("Ping", 0.1f);
    // Deactivated after scheduling, so the pending call has to outlast the change.
    c->gameObject()->SetActive(false);
    FrameLoop::RunFor(0.2f);
    EXPECT_EQ(c->pings, 1);

    auto* d = GameObject::Create("d")->AddComponent<Caller>();
    d->Invoke("Ping", 0.1f);
    GameObject::Destroy(d->gameObject());
    FrameLoop::RunFor(0.3f);  // must not touch the freed behaviour (ASan would tell)
}

TEST_F(InvokeTest, UnknownMethodIsRefused) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    c->Invoke("Nope", 0.0f);
    // Checked before any frame runs, so false means the call was never queued, not that it already
    // ran.
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(InvokeTest, SendMessageIsQueuedAndDeliveredByName) {
    auto* c = GameObject::Create("TorvelAdsManager")->AddComponent<Caller>();
    Engine::Get().SendMessage("TorvelAdsManager", "Hello", "reward");
    EXPECT_TRUE(c->messages.empty());
    Frame();
    EXPECT_EQ(c->messages, std::vector<std::string>{"reward"});
    Engine::Get().SendMessage("Nobody", "Hello", "x");  // logged, not fatal
    Frame();
}

}  // namespace
