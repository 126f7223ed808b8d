#pragma once
// Instances of templates kept for reuse. Warm creates inactive instances ahead of time;
// Spawn places and activates a free one, creating a new one when all are in use, so a
// spawn is never refused; Release deactivates an instance and keeps it for reuse.
// "In use" is the pool's own mark, not the active flag: a die waiting hidden in its
// side's queue is inactive but still taken.
//
// One pool per scene: a scene load destroys the instances and empties the pool.
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Prefab;
class GameObject;

class ObjectPool {
public:
    static ObjectPool& Current();

    void Warm(const Prefab* prefab, int count);
    GameObject* Spawn(const Prefab* prefab, const Vector3& position, const Quaternion& rotation);
    template <class T>
    T* Spawn(const Prefab* prefab, const Vector3& position, const Quaternion& rotation) {
        GameObject* g = Spawn(prefab, position, rotation);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // Deactivates the instance and frees it for reuse. An object that did not come from
    // this pool is deactivated only. Releasing twice is harmless.
    void Release(GameObject* instance);
    bool IsInUse(const GameObject* instance) const;

    int CountFree(const Prefab* prefab) const;
    int CountInUse(const Prefab* prefab) const;
    // Forgets every instance (their objects go with the scene).
    void Clear();

private:
    struct Entry {
        Ref<GameObject> object;
        const Prefab* prefab = nullptr;
        bool inUse = false;
    };
    GameObject* Create(const Prefab* prefab);
    std::unordered_map<const Prefab*, std::vector<size_t>> byPrefab_;
    std::unordered_map<unsigned long long, size_t> byObject_;
    std::vector<Entry> entries_;
};

}  // namespace engine
