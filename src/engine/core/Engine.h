#pragma once
// The frame loop and the owner of every object.
//
// One frame, in this order:
//   1. input events (Input::BeginFrame routes pointer events to the UI), then queued
//      SendMessage deliveries;
//   2. as many fixed steps of 0.02 s as the clock owes, at most 1/3 s worth; each step:
//      pending Starts, every active behaviour's FixedUpdate in creation order, the
//      physics step, then trigger callbacks, then contact callbacks;
//   3. pending Starts, then Update of every active behaviour;
//   4. delayed calls (Invoke) that are due;
//   5. tweens;
//   6. every active Animator advances by the frame time (clock, clip, blend) and, when
//      the frame will be drawn (a platform that is not headless), poses its parts; then
//      the UI lays itself out (Canvas::ForceUpdateCanvases: content size fitters,
//      sliders). Headless runs advance and lay out too, so a clip and a panel's sizes are
//      the same with or without a window;
//   7. drawing, which only reads what the steps above left;
//   8. a pending scene load;
//   9. objects destroyed during the frame are freed.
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
class Platform;
class PhysicsWorld;
class TweenRunner;
class ObjectPool;

class Engine {
public:
    static Engine& Get();
    // Tears everything down and starts a fresh world (tests use this between cases).
    static void Reset();

    // Runs one frame that advances the clock by `dt` seconds of real time.
    void Frame(float dt);
    // Runs frames of `dt` until `seconds` of game time have passed (tests, headless runs).
    void RunFor(float seconds, float dt = 0.02f);

    void SetPlatform(Platform* p) { platform_ = p; }
    Platform* platform() const { return platform_; }

    PhysicsWorld& physics();
    TweenRunner& tweens();
    ObjectPool& pool();

    // SendMessage(object name, method name, string argument): queued and delivered on the
    // main thread at the start of the next frame. The phone host's callbacks arrive this way.
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);
    // The same, held back until the next scene load has finished: delivered at the start
    // of the first frame after it (a host that answers late, after the game moved on).
    void SendMessageAfterLoad(const std::string& objectName, const std::string& method, const std::string& argument);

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

    ~Engine();

private:
    Engine();
    void FixedStep();
    // Pending Starts, then `hook` of every started, active behaviour in creation order.
    void RunBehaviourPass(void (Behaviour::*hook)());
    void AdvanceAnimators(float dt);
    void RunStarts();
    void RunInvokes();
    void DeliverMessages();
    void CompactBehaviours();
    void FreeDestroyed();
    void DestroyAllForLoad();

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

    Platform* platform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; nulls compacted after a pass
    bool behavioursDirty_ = false;
    std::vector<Ref<Behaviour>> pendingWake_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<GameObject*> destroyedThisFrame_;
    std::vector<InvokeEntry> invokes_;
    std::deque<Message> messages_;
    std::vector<Message> messagesAfterLoad_;
    std::unique_ptr<PhysicsWorld> physics_;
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
