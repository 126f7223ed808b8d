#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
double g_fixedTime = 0;
double g_frameTime = 0;
}  // namespace

Engine& Engine::Get() {
    if (!g_engine) g_engine = new Engine();
    return *g_engine;
}

void Engine::Reset() {
    if (g_engine) {
        Engine* old = g_engine;  // stays reachable through Get() while it tears down
        delete old;
        g_engine = new Engine();
    }
    Time::time_ = 0;
    Time::deltaTime_ = 0;
    Time::frameDeltaTime_ = 0;
    Time::frameCount_ = 0;
    g_fixedTime = 0;
    g_frameTime = 0;
}

Engine::Engine()
    : tweens_(std::make_unique<TweenRunner>()),
      pool_(std::make_unique<ObjectPool>()) {}

Engine::~Engine() {
    // Objects go first: their colliders leave the physics world, which must still exist.
    // Index loops: an OnDestroy may create objects.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        if (!g->destroyed() && !g->transform()->parent()) MarkDestroyed(g);
    }
    pool_->Clear();
    byExactType_.clear();
    objects_.clear();
    behaviours_.clear();
}

TweenRunner& Engine::tweens() { return *tweens_; }
ObjectPool& Engine::pool() { return *pool_; }

GameObject* Engine::NewObject(const std::string& name) {
    auto g = std::unique_ptr<GameObject>(new GameObject(name));
    g->id_ = nextId_++;
    GameObject* raw = g.get();
    objects_.push_back(std::move(g));
    StructureChanged();
    return raw;
}

void Engine::RegisterBehaviour(Behaviour* b) {
    b->order_ = nextOrder_++;
    behaviours_.push_back(b);
}

void Engine::Activated(Behaviour* b) {
    if (buildDepth_ > 0) {
        pendingWake_.emplace_back(b);
        return;
    }
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
    }
    if (!b->isActiveAndEnabled() || b->enabledHooked_) return;
    b->enabledHooked_ = true;
    b->OnEnable();
    if (!b->started_) pendingStart_.emplace_back(b);
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    // Awake every new behaviour first (a scene's managers set their Instance there), then
    // enable them, both in creation order.
    auto pending = std::move(pendingWake_);
    pendingWake_.clear();
    std::stable_sort(pending.begin(), pending.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        const Behaviour* pa = a.get();
        const Behaviour* pb = b.get();
        return (pa ? pa->order_ : 0) < (pb ? pb->order_ : 0);
    });
    for (auto& r : pending) {
        Behaviour* b = r.get();
        if (!b || b->awoken_) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;  // wakes at its first activation
        b->awoken_ = true;
        b->Awake();
    }
    for (auto& r : pending) {
        Behaviour* b = r.get();
        if (!b || !b->awoken_) continue;
        if (!b->isActiveAndEnabled() || b->enabledHooked_) continue;
        b->enabledHooked_ = true;
        b->OnEnable();
        if (!b->started_) pendingStart_.emplace_back(b);
    }
}

void Engine::MarkDestroyed(GameObject* g) {
    if (g->destroyed_) return;
    // Children first, so a parent's OnDestroy still sees a consistent (empty) subtree.
    while (g->transform()->childCount() > 0) {
        Transform* c = g->transform()->GetChild(g->transform()->childCount() - 1);
        MarkDestroyed(c->gameObject());
        c->DetachFromParent();
    }
    for (auto& c : g->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->enabledHooked_) {
                b->enabledHooked_ = false;
                b->OnDisable();
            }
        }
    }
    g->destroyed_ = true;
    g->activeInHierarchy_ = false;
    StructureChanged();
    for (auto& c : g->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->awoken_ && !b->destroyedHooked_) {
                b->destroyedHooked_ = true;
                b->OnDestroy();
            }
        }
    }
    for (auto& c : g->components_) c->OnObjectDestroyed();
    g->transform()->DetachFromParent();
    g->life_->alive = false;
    behavioursDirty_ = true;
    destroyedThisFrame_.push_back(g);
}

void Engine::CompactBehaviours() {
    if (!behavioursDirty_ || passDepth_ > 0) return;
    behavioursDirty_ = false;
    std::erase_if(behaviours_, [](Behaviour* b) { return b->gameObject()->destroyed(); });
}

void Engine::RegisterComponent(Component* c) {
    c->attachSeq_ = nextAttachSeq_++;
    std::vector<Component*>& list = byExactType_[std::type_index(typeid(*c))];
    // Searches tell the types that qualify by a component of each: a list that was empty
    // (new, or emptied by destruction) was passed over and must be looked at again.
    if (list.empty()) ++exactTypesVersion_;
    auto before = [](const Component* a, const Component* b) {
        const auto ia = a->gameObject()->id(), ib = b->gameObject()->id();
        return ia != ib ? ia < ib : a->attachSeq_ < b->attachSeq_;
    };
    // Mostly a new object's: the end. A component added to an older object goes in
    // among those of its time.
    if (list.empty() || before(list.back(), c)) list.push_back(c);
    else list.insert(std::upper_bound(list.begin(), list.end(), c, before), c);
}

void Engine::ForgetDestroyedComponents() {
    std::unordered_set<std::vector<Component*>*> touched;
    for (GameObject* g : destroyedThisFrame_)
        for (auto& c : g->components_)
            if (auto it = byExactType_.find(std::type_index(typeid(*c))); it != byExactType_.end())
                touched.insert(&it->second);
    for (auto* list : touched)
        std::erase_if(*list, [](const Component* c) { return c->gameObject()->destroyed(); });
}

void Engine::FreeDestroyed() {
    if (destroyedThisFrame_.empty()) return;
    ForgetDestroyedComponents();
    CompactBehaviours();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->destroyed(); });
    destroyedThisFrame_.clear();
    StructureChanged();
}

std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& g : objects_)
        if (!g->destroyed()) out.push_back(g.get());
    return out;
}

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b || b->started_ || !b->isActiveAndEnabled()) {
                // Not active now: it is queued again at its next OnEnable.
                continue;
            }
            b->started_ = true;
            b->Start();
        }
    }
}

void Engine::RunBehaviourPass(void (Behaviour::*hook)()) {
    RunStarts();
    // Behaviours added during the pass join the next one; the destroyed are compacted
    // away once it ends.
    ++passDepth_;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->isActiveAndEnabled()) continue;
        (b->*hook)();
    }
    --passDepth_;
    CompactBehaviours();
}

void Engine::RunFixedUpdates() { RunBehaviourPass(&Behaviour::FixedUpdate); }
void Engine::RunUpdates() { RunBehaviourPass(&Behaviour::Update); }

void Engine::AddInvoke(Behaviour* b, const std::string& method, double due, float repeat) {
    invokes_.push_back(InvokeEntry{Ref<Behaviour>(b), method, due, repeat, ++invokeSeq_});
}

void Engine::CancelInvokes(Behaviour* b, const std::string* method) {
    std::erase_if(invokes_, [&](const InvokeEntry& e) {
        return e.behaviour.get() == b && (!method || e.method == *method);
    });
}

bool Engine::HasInvoke(const Behaviour* b, const std::string* method) const {
    for (auto& e : invokes_)
        if (e.behaviour.get() == b && (!method || e.method == *method)) return true;
    return false;
}

void Engine::RunInvokes() {
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.behaviour; });
    // Frame times are sums of float steps; a hair of tolerance keeps a call due "at 0.1 s"
    // from slipping to the next frame.
    const double now = Time::timeAsDouble() + 1e-5;
    // Due calls run in the order they fall due (ties: the order they were made). Calls
    // made while running wait for the next frame.
    std::vector<unsigned long long> due;
    for (auto& e : invokes_)
        if (e.due <= now) due.push_back(e.seq);
    if (due.empty()) return;
    std::vector<InvokeEntry> batch;
    for (auto& e : invokes_)
        if (e.due <= now) batch.push_back(e);
    std::stable_sort(batch.begin(), batch.end(), [](const InvokeEntry& a, const InvokeEntry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& e : batch) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& x) { return x.seq == e.seq; });
        if (it == invokes_.end()) continue;  // cancelled by an earlier call
        Behaviour* b = it->behaviour.get();
        if (it->repeat < 0) {
            invokes_.erase(it);
        } else {
            // Catch up without running a repeating call more than once per frame.
            do {
                it->due += it->repeat;
            } while (it->due <= now);
        }
        if (b) b->CallMethod(e.method);
    }
}

void Engine::SendMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
    messages_.push_back(Message{objectName, method, argument});
}

void Engine::SendMessageAfterLoad(const std::string& objectName, const std::string& method,
                                  const std::string& argument) {
    messagesAfterLoad_.push_back(Message{objectName, method, argument});
}

void Engine::DeliverMessages() {
    while (!messages_.empty()) {
        Message m = std::move(messages_.front());
        messages_.pop_front();
        if (messageTap_) messageTap_(m.object, m.method, m.argument);
        GameObject* target = nullptr;
        for (size_t i = 0; i < objects_.size() && !target; ++i)
            if (!objects_[i]->destroyed() && objects_[i]->name() == m.object) target = objects_[i].get();
        if (!target) {
            LogWarning("SendMessage: no object named \"" + m.object + "\" for " + m.method);
            continue;
        }
        bool handled = false;
        for (Behaviour* b : target->GetComponents<Behaviour>()) handled |= b->CallMessage(m.method, m.argument);
        if (!handled) LogWarning("SendMessage: " + m.object + " has no handler for " + m.method);
    }
}

float Engine::BeginFrame(float dt) {
    dt = std::clamp(dt, 0.0f, Time::kMaximumDeltaTime);
    ++Time::frameCount_;
    Time::frameDeltaTime_ = dt;
    g_frameTime += dt;
    Time::time_ = g_frameTime;
    Time::deltaTime_ = dt;
    return dt;
}

bool Engine::BeginFixedStep() {
    constexpr double step = Time::kFixedDeltaTime;
    if (g_fixedTime + step > g_frameTime + 1e-7) return false;
    g_fixedTime += step;
    Time::time_ = g_fixedTime;
    Time::deltaTime_ = Time::kFixedDeltaTime;
    inFixedStep_ = true;
    return true;
}

void Engine::EndFixedStep() {
    CompactBehaviours();
    ++fixedSteps_;
    inFixedStep_ = false;
}

void Engine::ResumeFrameClock() {
    Time::time_ = g_frameTime;
    Time::deltaTime_ = Time::frameDeltaTime_;
}

void Engine::LoadPendingScene() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
}

double Engine::frameClock() const { return g_frameTime; }

void Engine::DestroyAllForLoad() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        if (!g->destroyed() && !g->transform()->parent() && !g->dontDestroyOnLoad()) MarkDestroyed(g);
    }
    pool_->Clear();
    // Tweens without a target (sequences) belong to the scene that made them: their
    // callbacks may hold pointers into it. Targeted tweens die with their targets anyway.
    tweens_->DropUntargeted();
    // Pending wakes and starts stay: they hold Refs, so the dead drop out by themselves,
    // and a survivor made this frame still gets its Start.
    FreeDestroyed();
    // The lists keep the room of the largest scene so far; the next scene makes its own.
    // (Passes walk them by index, so a list may move under a load made inside one.)
    objects_.shrink_to_fit();
    behaviours_.shrink_to_fit();
    destroyedThisFrame_.shrink_to_fit();
    invokes_.shrink_to_fit();
    for (auto& entry : byExactType_) entry.second.shrink_to_fit();
    // A kept search answer is asked again after a load anyway.
    for (auto& scans : typeScans_)
        for (auto& entry : scans) {
            decltype(entry.second.found)().swap(entry.second.found);
            entry.second.version = ~0ull;
        }
    ReleasePhysicsSpare();
}

}  // namespace engine
