// Clips and the controller that plays them: keys blend in time, loops wrap, parameters
// pick the clip, a change of clip blends over, and parts go back to rest with no clip.
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "TestMath.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

TEST(AnimationClipTest, KeysBlendHoldAtTheEndsAndLoopsWrap) {
    AnimationClip once("Once", 1, false);
    once.Track("Arm").Key(1.0f, {2, 0, 0}).Key(0.0f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});  // keys sorted on entry
    AnimationClip loop("Loop", 1, true);
    loop.Track("Arm").Key(0, {0, 0, 0}).Key(1, {2, 0, 0});
    struct Case {
        const AnimationClip* clip;
        float time;
        float x;
    };
    const Case cases[] = {
        {&once, -1, 0}, {&once, 0.25f, 0.5f}, {&once, 0.5f, 1}, {&once, 3, 2},  // holds past the ends
        {&loop, 0.25f, 0.5f}, {&loop, 1.25f, 0.5f}, {&loop, -0.25f, 1.5f},     // wraps round its length
    };
    for (const Case& c : cases) EXPECT_NEAR(c.clip->Sample(0, c.time).position.x, c.x, 1e-5f) << c.clip->name() << " " << c.time;
    // A rotation key is an angle after the rest pose; no such track: no offset.
    AnimationClip turn("Turn", 1, false);
    turn.Track("Arm").Key(0, {}, {0, 0, 0}).Key(1, {}, {0, 0, 90});
    ExpectNear(turn.Sample(0, 0.5f).rotation * Vector3(1, 0, 0), glm::normalize(Vector3(1, 1, 0)));
    EXPECT_EQ(turn.Sample(5, 0.5f).position, Vector3(0));
}

class AnimatorTest : public EngineTest {};

TEST_F(AnimatorTest, ParametersPickTheClipChangesBlendAndNoClipIsTheRestPose) {
    GameObject* root = GameObject::Create("Unit");
    GameObject* body = GameObject::Create("Body", root);
    GameObject* arm = GameObject::Create("Arm", body);
    arm->transform()->SetLocalPosition({1, 2, 0});
    arm->transform()->SetLocalScale({2, 2, 2});
    auto* animator = root->AddComponent<Animator>();
    auto raise = std::make_shared<AnimationClip>("Raise", 1, false);
    raise->Track("Body/Arm").Key(0, {0, 1, 0}, {}, {1.5f, 1, 1});
    raise->Track("Body/Missing").Key(0, {5, 5, 5});  // a part the model lacks is left out
    auto wave = std::make_shared<AnimationClip>("Wave", 1, false);
    wave->Track("Body/Arm").Key(0, {0, 3, 0});
    animator->AddState("State", 1, raise);
    animator->AddState("Cheer", true, wave);
    animator->crossFade = 0.2f;

    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentClip(), nullptr);
    ExpectNear(arm->transform()->localPosition(), {1, 2, 0});

    animator->SetInteger("State", 1);
    animator->Advance(0.1f);  // the change starts blending from the rest pose
    EXPECT_EQ(animator->currentClip(), raise.get());
    animator->Advance(0.1f);  // halfway
    ExpectNear(arm->transform()->localPosition(), {1, 2.5f, 0});
    animator->Advance(0.2f);
    ExpectNear(arm->transform()->localPosition(), {1, 3, 0});  // offset added to the rest position
    ExpectNear(arm->transform()->localScale(), {3, 2, 2});      // and multiplied into the rest scale

    // The first state that holds wins: both hold, the int state was added first.
    animator->SetBool("Cheer", true);
    animator->Advance(0.5f);
    EXPECT_EQ(animator->currentClip(), raise.get());
    animator->SetInteger("State", 0);
    animator->Advance(0.5f);
    EXPECT_EQ(animator->currentClip(), wave.get());
    animator->Advance(0.3f);
    ExpectNear(arm->transform()->localPosition(), {1, 5, 0});

    // Nothing selected: back to exactly the rest pose once the blend is over.
    animator->SetBool("Cheer", false);
    animator->Advance(0.5f);
    animator->Advance(0.3f);
    EXPECT_EQ(animator->currentClip(), nullptr);
    ExpectNear(arm->transform()->localPosition(), {1, 2, 0});
    ExpectNear(arm->transform()->localScale(), {2, 2, 2});
}

// The engine's frame moves every animator on by the frame time, after the tweens, with
// or without a window: the clip follows a parameter set in the same frame. The parts are
// posed only in frames that are drawn; a drawn frame after many undrawn ones shows the
// pose at the clock, as if every frame had been drawn.
TEST_F(AnimatorTest, EveryFrameAdvancesTheAnimatorsAndDrawnFramesPoseTheParts) {
    // A platform that draws (the window's), without a window.
    struct DrawingPlatform : HeadlessPlatform {
        bool headless() const override { return false; }
    };
    struct Case {
        const char* platform;
        bool drawn;
    };
    for (const Case c : {Case{"none", false}, Case{"headless", false}, Case{"drawing", true}}) {
        SCOPED_TRACE(c.platform);
        HeadlessPlatform headless;
        DrawingPlatform drawing;
        FrameLoop::SetPlatform(std::string(c.platform) == "none" ? nullptr
                                  : c.drawn ? static_cast<Platform*>(&drawing)
                                            : &headless);
        GameObject* root = GameObject::Create("Unit");
        GameObject* arm = GameObject::Create("Arm", root);
        auto* animator = root->AddComponent<Animator>();
        auto raise = std::make_shared<AnimationClip>("Raise", 1, false);
        raise->Track("Arm").Key(0, {0, 0, 0}).Key(1, {0, 2, 0});
        animator->AddState("State", 1, raise);
        animator->crossFade = 0;
        animator->SetInteger("State", 1);
        Frame(0.02f);
        EXPECT_NEAR(animator->clock(), 0.02f, 1e-6f);
        EXPECT_EQ(animator->currentClip(), raise.get());
        for (int i = 0; i < 24; ++i) Frame(0.02f);
        EXPECT_NEAR(animator->clock(), 0.5f, 1e-4f);
        // The clip began in the first frame.
        ExpectNear(arm->transform()->localPosition(), c.drawn ? Vector3(0, 0.96f, 0) : Vector3(0), 1e-3f);
        animator->Pose();
        ExpectNear(arm->transform()->localPosition(), {0, 0.96f, 0}, 1e-3f);
        FrameLoop::SetPlatform(nullptr);
        GameObject::Destroy(root);
        Frame(0.02f);
    }
}

}  // namespace
