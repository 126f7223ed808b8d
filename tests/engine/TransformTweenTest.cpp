/*
 * Builds small hierarchies of objects and compares their world and local placement with values
 * worked out by hand, then starts tweens and sequences and looks at their targets after set
 * stretches of frame time. The transform tests read results straight after each setter, with no
 * frame run between. The tween tests depend on FrameLoop to move time on, so each check belongs to
 * the total time run so far. Callbacks write to the test's local variables by reference, which
 * must outlive the tween.
 */
#include <glm/gtc/epsilon.hpp>

#include "TestMath.h"
#include "EngineFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {


using TransformTest = EngineTest;

TEST_F(TransformTest, WorldFromParentChain) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition(Vector3(10, 0, 0));
    p->transform()->SetRotation(Euler(0, 90, 0));
    p->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto* c = GameObject::Create("c", p);
    c->transform()->SetLocalPosition(Vector3(0, 0, 1));
    // +z turned 90 degrees about y is +x; scaled by 2.
    ExpectNear(c->transform()->position(), Vector3(12, 0, 0));
    ExpectNear(c->transform()->forward(), Vector3(1, 0, 0));
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    // An index past the last child gives null.
    EXPECT_EQ(p->transform()->GetChild(1), nullptr);
    EXPECT_EQ(p->transform()->Find("c"), c->transform());
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition(Vector3(5, 1, 0));
    p->transform()->SetRotation(Euler(0, 180, 0));
    auto* c = GameObject::Create("c");
    c->transform()->SetPosition(Vector3(1, 2, 3));
    c->transform()->SetParent(p->transform(), true);
    ExpectNear(c->transform()->position(), Vector3(1, 2, 3));
    // The world offset from the parent is (-4, 1, 3); undoing the half turn about y flips x and z,
    // giving (4, 1, -3).
    ExpectNear(c->transform()->localPosition(), Vector3(4, 1, -3));

    auto* d = GameObject::Create("d");
    d->transform()->SetLocalPosition(Vector3(1, 0, 0));
    // With false the local values stay and the world place changes: (1, 0, 0) turns to (-1, 0, 0),
    // and added to (5, 1, 0) gives (4, 1, 0).
    d->transform()->SetParent(p->transform(), false);
    ExpectNear(d->transform()->localPosition(), Vector3(1, 0, 0));
    ExpectNear(d->transform()->position(), Vector3(4, 1, 0));
    EXPECT_EQ(p->transform()->GetChild(1), d->transform());
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    auto* g = GameObject::Create("g");
    g->transform()->LookAt(Vector3(0, 0, -5));
    ExpectNear(g->transform()->forward(), Vector3(0, 0, -1));
    ExpectNear(g->transform()->eulerAngles(), Vector3(0, 180, 0), 1e-3f);

    g->transform()->SetPosition(Vector3(1, 0, 0));
    // The turn left by LookAt must go first, or the forward check below would start from -z.
    g->transform()->SetRotation(IdentityRotation());
    g->transform()->RotateAround(Vector3(0), Vector3(0, 1, 0), 90);
    ExpectNear(g->transform()->position(), Vector3(0, 0, -1));
    ExpectNear(g->transform()->forward(), Vector3(1, 0, 0));
}

TEST_F(TransformTest, EulerRoundTrip) {
    for (Vector3 e : {Vector3(40, 0, 0), Vector3(0, 180, 0), Vector3(10, 20, 30), Vector3(350, 90.5f, 5)}) {
        const Vector3 back = EulerAngles(Euler(e));
        // Different angle triples can describe one rotation, so a turned vector is compared
        // instead of the angles. It has no zero component, so a wrong turn about any single axis
        // shows.
        ExpectNear(Euler(back) * Vector3(0.3f, 0.5f, 0.7f), Euler(e) * Vector3(0.3f, 0.5f, 0.7f));
    }
}

using TweenTest = EngineTest;

TEST_F(TweenTest, MoveWithEasingAndCompletion) {
    auto* g = GameObject::Create("g");
    int done = 0;
    DOLocalMove(g->transform(), Vector3(0, 3, 0), 0.6f)->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    FrameLoop::RunFor(0.3f);
    ExpectNear(g->transform()->localPosition(), Vector3(0, 1.5f, 0), 1e-3f);
    FrameLoop::RunFor(0.3f);
    ExpectNear(g->transform()->localPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(done, 1);
    FrameLoop::RunFor(0.2f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EasingCurves) {
    // OutQuad gives 1 - (1 - 0.5)^2 = 0.75; InOutSine gives (1 - cos(pi * 0.25)) / 2 = 0.146447.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.25f), 0.146447f, 1e-5);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutSine, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCallback) {
    auto* g = GameObject::Create("g");
    int done = 0;
    DOScale(g->transform(), Vector3(2), 0.5f)->OnComplete([&] { ++done; });
    Frame();
    GameObject::Destroy(g);
    // Twice the tween's length, so a callback that outlived the target would have fired by now.
    FrameLoop::RunFor(1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Engine::Get().tweens().count(), 0u);
}

TEST_F(TweenTest, SequenceRunsInOrder) {
    auto* g = GameObject::Create("g");
    std::vector<int> order;
    auto seq = DOSequence();
    seq->Append(DOLocalMove(g->transform(), Vector3(1, 0, 0), 0.2f));
    seq->AppendCallback([&] { order.push_back(1); });
    seq->Append(DOLocalMove(g->transform(), Vector3(1, 1, 0), 0.2f));
    seq->OnComplete([&] { order.push_back(2); });
    // Ends where the first move does; the second runs from 0.2 s to 0.4 s, inside the next 0.3 s.
    FrameLoop::RunFor(0.2f);
    ExpectNear(g->transform()->localPosition(), Vector3(1, 0, 0));
    FrameLoop::RunFor(0.3f);
    ExpectNear(g->transform()->localPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The flying coins of the result screen: a random burst, a 1 s flight home, then a
// callback at the very end. A sequence that ends within a hair of its length must still
// run what falls due at that end, and once; a lost callback left a coin in flight for good.
TEST_F(TweenTest, SequenceEndingWithinAHairRunsItsLastCallbackOnce) {
    int lost = 0;
    // 41 lengths from 0.30 to 0.70 s vary how the float times round at the end.
    for (int k = 0; k <= 40; ++k) {
        auto* g = GameObject::Create("coin");
        const float spread = 0.3f + 0.01f * static_cast<float>(k);
        int calls = 0;
        auto seq = DOSequence();
        seq->Append(DOLocalMove(g->transform(), Vector3(1, 2, 0), spread));
        seq->Append(DOLocalMove(g->transform(), Vector3(0), 1.0f));
        seq->AppendCallback([&] { ++calls; });
        // Runs 0.2 s past the end: a spread of 0.4 makes a 1.4 s sequence and a 1.6 s run.
        FrameLoop::RunFor(spread + 1.2f);
        EXPECT_FALSE(seq->isActive()) << "spread " << spread;
        // Adds 1 for a missing callback; the total is checked after the loop, so every spread gets
        // its run.
        lost += calls == 0;
        EXPECT_LE(calls, 1) << "spread " << spread;
        ExpectNear(g->transform()->localPosition(), Vector3(0));
        GameObject::Destroy(g);
    }
    EXPECT_EQ(lost, 0);
}

}  // namespace
