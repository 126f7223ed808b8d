/*
 * Drives one frame through input, fixed steps, updates, animation, layout and drawing, each stage
 * working on what the earlier ones left. Frame sets the order, with FixedStep and AdvanceAnimators
 * as inner stages, and RunFor repeats it until the engine's clock has moved far enough. The
 * platform pointer may be null: the frame then still runs, but poses and draws nothing.
 */
#include "engine/loop/FrameLoop.h"

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSink.h"
#include "engine/platform/Platform.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

Platform* g_platform = nullptr;

// The input's events go to the UI's event system.
class EventSystemSink : public InputSink {
public:
    void OnPointer(const PointerEvent& e) override { EventSystem::HandlePointer(e); }
    void OnText(const std::string& utf8) override { EventSystem::HandleText(utf8); }
    void OnComposition(const std::string& utf8, int cursor) override { EventSystem::HandleComposition(utf8, cursor); }
    void OnKey(KeyCode key, bool shift) override { EventSystem::HandleKey(key, shift); }
};
EventSystemSink g_sink;

// Transforms are pushed after the fixed updates so that the step simulates what those just moved;
// events go out last because they are gathered from the contacts the step leaves.
void FixedStep(Engine& engine) {
    engine.RunFixedUpdates();
    PhysicsWorld& physics = engine.physics();
    physics.PushTransforms();
    physics.Step(Time::kFixedDeltaTime);
    engine.BeginCallbacks();
    physics.DispatchEvents();
    engine.EndCallbacks();
    engine.EndFixedStep();
}

void AdvanceAnimators(Engine& engine, float dt) {
    // Only a frame that is drawn needs the parts posed.
    const bool drawn = g_platform && !g_platform->headless();
    // A crowd's animators lie all over memory: each is asked for a few ahead of its turn.
    constexpr size_t kFieldsAhead = 8, kSelectionAhead = 3;
    const std::vector<Animator*> animators = engine.FindObjectsOfType<Animator>();
    for (size_t i = 0; i < animators.size(); ++i) {
        // Animator 10 has its fields fetched at i = 2 and its selection at i = 7, ready for its
        // turn at i = 10.
        if (i + kFieldsAhead < animators.size()) animators[i + kFieldsAhead]->FetchFields();
        if (i + kSelectionAhead < animators.size()) animators[i + kSelectionAhead]->FetchSelection();
        animators[i]->AdvanceClock(dt);
        if (drawn) animators[i]->Pose();
    }
}

}  // namespace

void FrameLoop::Frame(float dt) {
    Engine& engine = Engine::Get();
    // From here on dt is the value the engine returned, so tweens and animators advance by the
    // same amount.
    dt = engine.BeginFrame(dt);
    Input::SetSink(&g_sink);
    Input::BeginFrame();
    HostActivity::Current()->TakeAnswers();
    engine.DeliverMessages();

    while (engine.BeginFixedStep()) FixedStep(engine);
    engine.ResumeFrameClock();

    engine.RunUpdates();
    engine.RunInvokes();
    engine.tweens().Advance(dt);
    engine.CompactBehaviours();

    AdvanceAnimators(engine, dt);
    Canvas::ForceUpdateCanvases();

    if (g_platform) g_platform->Render();

    engine.LoadPendingScene();
    engine.FreeDestroyed();
}

void FrameLoop::RunFor(float seconds, float dt) {
    // The small slack absorbs rounding: five steps of 0.02f add up to slightly less than 0.1f,
    // which would otherwise cost a sixth frame. The clock must advance for the loop to end, so dt
    // must be positive.
    const double end = Engine::Get().frameClock() + seconds - 1e-6;
    while (Engine::Get().frameClock() < end) Frame(dt);
}

void FrameLoop::Reset() {
    Engine::Reset();
    Input::Reset();
}

// Pass null before destroying the platform, since its address and that of its audio device are
// kept here without ownership.
void FrameLoop::SetPlatform(Platform* platform) {
    g_platform = platform;
    SetCurrentAudioDevice(platform ? &platform->audio() : nullptr);
}

Platform* FrameLoop::platform() { return g_platform; }

}  // namespace engine
