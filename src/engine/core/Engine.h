#pragma once
// The owner of every object: objects, components and behaviours, the lifecycle hooks,
// delayed calls, queued messages, scene loads and the game clock. The frame loop
// (loop/FrameLoop.h) sits above the parts it drives and runs the steps below in the
// frame's order; this room knows nothing of physics, drawing, input or the UI.
//
// Objects created during a pass join the next pass; objects destroyed during a pass are
// removed once the pass ends. The game clock (Time::time) counts from program start and
// is never reset by a scene load.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class GameObject;
class PhysicsWorld;
class TweenRunner;
class ObjectPool;

class Engine {
public:
    static Engine& Get();
    // Tears everything down and starts a fresh world (FrameLoop::Reset, which tests use
    // between cases, forgets the input's state too).
    static void Reset();

    // The physics world of this world of objects, made on first use. The physics room
    // defines this (PhysicsWorld.cpp), so the core needs nothing of it.
    PhysicsWorld& physics();
    TweenRunner& tweens();
    ObjectPool& pool();

    // SendMessage(object name, method name, string argument): queued and delivered on the
    // main thread at the start of the next frame. The phone host's callbacks arrive this way.
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);
    // The same, held back until the next scene load has finished: delivered at the start
    // of the first frame after it (a host that answers late, after the game moved on).
    void SendMessageAfterLoad(const std::string& objectName, const std::string& method, const std::string& argument);
    // Sees each message as it is delivered, before its handlers run (a recording writes
    // the host's answers down at the frame they arrive in); an empty function: none.
    using MessageTap = std::function<void(const std::string& object, const std::string& method,
                                          const std::string& argument)>;
    void SetMessageTap(MessageTap tap) { messageTap_ = std::move(tap); }

    // Build scopes defer Awake/OnEnable of new behaviours until the outermost scope ends.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // All live (not destroyed) objects in creation order.
    std::vector<GameObject*> Objects() const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto v = FindObjectsOfType<T>(includeInactive);
        return v.empty() ? nullptr : v.front();
    }

    // Scene loading (see SceneManager).
    void RequestSceneLoad(const std::string& name) { pendingScene_ = name; }
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }

    // Delayed calls (see Behaviour::Invoke).
    void AddInvoke(Behaviour* b, const std::string& method, double due, float repeat);
    void CancelInvokes(Behaviour* b, const std::string* method);
    bool HasInvoke(const Behaviour* b, const std::string* method) const;

    // The number of fixed steps run so far, and whether one is running.
    unsigned long long fixedStepCount() const { return fixedSteps_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Internal: called by GameObject and Behaviour.
    GameObject* NewObject(const std::string& name);
    // An object or component came or went, or an object's active state changed.
    void StructureChanged() { ++structureVersion_; }
    // A component was attached to an object (GameObject).
    void RegisterComponent(Component* c);
    void RegisterBehaviour(Behaviour* b);
    void MarkDestroyed(GameObject* g);
    void Activated(Behaviour* b);  // wake/enable now, or at the end of the build scope

    // The frame's steps, for the frame loop that runs them in order.
    //
    // Starts a frame that advances the clock by `dt` seconds of real time (clamped to
    // Time::kMaximumDeltaTime) and returns the clamped time; the clock reads the frame's.
    float BeginFrame(float dt);
    // Queued SendMessage deliveries.
    void DeliverMessages();
    // Whether the clock owes another fixed step; if so the clock moves to it (Time reads
    // the step's time and length) and the step begins. EndFixedStep closes it.
    bool BeginFixedStep();
    void EndFixedStep();
    // Back to the frame's time after the fixed steps.
    void ResumeFrameClock();
    // Pending Starts, then FixedUpdate / Update of every active behaviour.
    void RunFixedUpdates();
    void RunUpdates();
    // Callbacks from outside a behaviour pass (contacts, triggers) run inside one of
    // these brackets, so a behaviour destroyed by them is compacted away only after.
    void BeginCallbacks() { ++passDepth_; }
    void EndCallbacks() { --passDepth_; }
    // Delayed calls (Invoke) that are due.
    void RunInvokes();
    // Drops the destroyed from the behaviour list, outside any pass.
    void CompactBehaviours();
    // A scene load requested during the frame.
    void LoadPendingScene();
    // Frees the objects destroyed during the frame.
    void FreeDestroyed();
    // The frame clock: the sum of the frames' (clamped) times.
    double frameClock() const;

    ~Engine();

private:
    Engine();
    // Pending Starts, then `hook` of every started, active behaviour in creation order.
    void RunBehaviourPass(void (Behaviour::*hook)());
    void RunStarts();
    void DestroyAllForLoad();
    // The physics world's part of a load's clean-up (defined beside physics()).
    void ReleasePhysicsSpare();

    struct InvokeEntry {
        Ref<Behaviour> behaviour;
        std::string method;
        double due = 0;
        float repeat = -1;  // < 0: once
        unsigned long long seq = 0;
    };
    struct Message {
        std::string object, method, argument;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; nulls compacted after a pass
    bool behavioursDirty_ = false;
    std::vector<Ref<Behaviour>> pendingWake_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<GameObject*> destroyedThisFrame_;
    std::vector<InvokeEntry> invokes_;
    std::deque<Message> messages_;
    std::vector<Message> messagesAfterLoad_;
    MessageTap messageTap_;
    // Shared for its deleter only: the core can free a world whose type it never sees.
    std::shared_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<ObjectPool> pool_;
    std::string pendingScene_;
    std::string activeScene_;
    double accumulator_ = 0;
    int buildDepth_ = 0;
    unsigned long long nextId_ = 1;
    unsigned long long nextOrder_ = 1;
    unsigned long long invokeSeq_ = 0;
    unsigned long long fixedSteps_ = 0;
    bool inFixedStep_ = false;
    int passDepth_ = 0;

    // Every attached component by its exact type, each list in the order a walk over the
    // objects (in creation order) and their components would meet them. A search for a
    // type then reads only the lists of the types that are one, with no type check of
    // each component: a match holds tens of thousands of components.
    std::unordered_map<std::type_index, std::vector<Component*>> byExactType_;
    unsigned long long exactTypesVersion_ = 0;  // counts lists that were empty and are not
    unsigned long long nextAttachSeq_ = 1;
    // Drops the components of the objects destroyed this frame from their lists.
    void ForgetDestroyedComponents();

    // What FindObjectsOfType found for a type ([0] active only, [1] with inactive ones)
    // as of a structure version, and which exact types are one, as of the lists made.
    struct TypeScan {
        unsigned long long version = ~0ull;
        std::vector<void*> found;
        unsigned long long typesVersion = ~0ull;
        std::vector<const std::vector<Component*>*> lists;
    };
    unsigned long long structureVersion_ = 0;
    mutable std::unordered_map<std::type_index, TypeScan> typeScans_[2];
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    // The renderer asks for several types every frame, so the answer is kept until an
    // object or component comes, goes or changes its active state.
    TypeScan& scan = typeScans_[includeInactive ? 1 : 0][std::type_index(typeid(T))];
    if (scan.version != structureVersion_) {
        if (scan.typesVersion != exactTypesVersion_) {
            scan.lists.clear();
            for (const auto& [type, list] : byExactType_)
                if (!list.empty() && dynamic_cast<T*>(list.front())) scan.lists.push_back(&list);
            scan.typesVersion = exactTypesVersion_;
        }
        auto keep = [includeInactive](const Component* c) {
            const GameObject* g = c->gameObject();
            return !g->destroyed() && (includeInactive || g->activeInHierarchy());
        };
        auto as = [](Component* c) -> void* {
            if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
            else return dynamic_cast<T*>(c);
        };
        scan.found.clear();
        if (scan.lists.size() == 1) {
            for (Component* c : *scan.lists.front())
                if (keep(c)) scan.found.push_back(as(c));
        } else if (!scan.lists.empty()) {
            // Several exact types: merged back into the order of the walk.
            std::vector<Component*> all;
            for (const auto* list : scan.lists)
                for (Component* c : *list)
                    if (keep(c)) all.push_back(c);
            std::sort(all.begin(), all.end(), [](const Component* a, const Component* b) {
                const auto ia = a->gameObject()->id(), ib = b->gameObject()->id();
                return ia != ib ? ia < ib : a->attachSeq_ < b->attachSeq_;
            });
            for (Component* c : all) scan.found.push_back(as(c));
        }
        scan.version = structureVersion_;
    }
    std::vector<T*> out;
    out.reserve(scan.found.size());
    for (void* p : scan.found) out.push_back(static_cast<T*>(p));
    return out;
}
}  // namespace engine
