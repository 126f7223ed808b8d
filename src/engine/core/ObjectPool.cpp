/*
 * Keeps prefab instances in one growing table and hands them out again instead of rebuilding them.
 * Two maps hold indices into that table, one by prefab for spawning and counting, one by object id
 * for releasing. Entries are not erased singly, so an index stays valid until the whole pool is
 * cleared.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {

ObjectPool& ObjectPool::Current() { return Engine::Get().pool(); }

GameObject* ObjectPool::Create(const Prefab* prefab) {
    GameObject* g = prefab->Instantiate();
    if (!g) return nullptr;
    // The size before the push is the new entry's index: with two entries stored, both maps record
    // 2.
    byObject_[g->id()] = entries_.size();
    byPrefab_[prefab].push_back(entries_.size());
    entries_.push_back(Entry{Ref<GameObject>(g), prefab, false});
    return g;
}

// Adds to what is there rather than topping up: two calls with 3 build six instances.
void ObjectPool::Warm(const Prefab* prefab, int count) {
    if (!prefab) return;
    for (int i = 0; i < count; ++i) {
        GameObject* g = Create(prefab);
        if (g) g->SetActive(false);
    }
}

GameObject* ObjectPool::Spawn(const Prefab* prefab, const Vector3& position, const Quaternion& rotation) {
    if (!prefab) return nullptr;
    Entry* chosen = nullptr;
    auto it = byPrefab_.find(prefab);
    if (it != byPrefab_.end()) {
        for (size_t idx : it->second) {
            Entry& e = entries_[idx];
            if (!e.inUse && e.object) {
                chosen = &e;
                break;
            }
        }
    }
    GameObject* g = nullptr;
    if (chosen) {
        g = chosen->object.get();
    } else {
        g = Create(prefab);
        if (!g) return nullptr;
        g->SetActive(false);
        // Looked up only now, since Create may have reallocated the table.
        chosen = &entries_[byObject_[g->id()]];
    }
    // Marked before activation, whose hooks may spawn the same prefab: they must not pick this
    // instance, and a growing table would leave `chosen` dangling.
    chosen->inUse = true;
    // Under an inactive parent the instance would stay inactive in the hierarchy.
    if (g->transform()->parent()) g->transform()->SetParent(nullptr, false);
    g->transform()->SetPositionAndRotation(position, rotation);
    g->SetActive(true);
    return g;
}

void ObjectPool::Release(GameObject* instance) {
    if (!instance || instance->destroyed()) return;
    auto it = byObject_.find(instance->id());
    if (it != byObject_.end()) entries_[it->second].inUse = false;
    instance->SetActive(false);
}

// Needs a non-null instance; an unknown one reads as not in use.
bool ObjectPool::IsInUse(const GameObject* instance) const {
    auto it = byObject_.find(instance->id());
    return it != byObject_.end() && entries_[it->second].inUse;
}

int ObjectPool::CountFree(const Prefab* prefab) const {
    int n = 0;
    auto it = byPrefab_.find(prefab);
    if (it == byPrefab_.end()) return 0;
    for (size_t idx : it->second)
        if (!entries_[idx].inUse && entries_[idx].object) ++n;
    return n;
}

int ObjectPool::CountInUse(const Prefab* prefab) const {
    int n = 0;
    auto it = byPrefab_.find(prefab);
    if (it == byPrefab_.end()) return 0;
    for (size_t idx : it->second)
        if (entries_[idx].inUse && entries_[idx].object) ++n;
    return n;
}

// Destroys no objects; releasing an old instance afterwards only deactivates it.
void ObjectPool::Clear() {
    // Swapped for empty ones: clear() would keep the room of the largest army so far.
    decltype(byPrefab_)().swap(byPrefab_);
    decltype(byObject_)().swap(byObject_);
    decltype(entries_)().swap(entries_);
}

}  // namespace engine
