#pragma once
// A named, tagged node of the scene with an ordered list of components. Its Transform
// is always the first component.
//
// Lifetime: objects belong to the Engine. Destroy() marks an object; it leaves every
// list at the end of the current pass and its memory is freed at the end of the frame,
// so pointers taken during a pass stay valid until that pass is over. Use Ref<T> for
// anything that must be held longer.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct LifeToken;
class Transform;
class Scene;

class GameObject {
public:
    // Creates an active object at the root of the current scene (or under `parent`).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Finds the first live, active-in-hierarchy object with this name (creation order).
    static GameObject* Find(const std::string& name);
    // Finds the first live object with this tag that is active in its hierarchy.
    static GameObject* FindWithTag(const std::string& tag);
    // Marks the object and its subtree for destruction (see the lifetime note above).
    static void Destroy(GameObject* object);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& t) { tag_ = t; }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    Transform* transform() const { return transform_; }

    // activeSelf is the object's own flag; activeInHierarchy also needs every ancestor active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool destroyed() const { return destroyed_; }
    // The object survives scene loads (and so does its subtree).
    void DontDestroyOnLoad();
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // Adds a component. Behaviours get Awake/OnEnable at once, or, while a template or a
    // scene is being built, once the build is complete (so builders can fill fields first).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    unsigned long long id() const { return id_; }

private:
    // `c` as a T, or nullptr. A class nothing derives from is told by its exact type: the
    // layout asks for the RectTransforms up the tree every frame, and a cast that fails
    // walks the whole class hierarchy of each component it passes (the Transform first).
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }

    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy for this subtree and fires enable/disable hooks.
    void RefreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool dontDestroyOnLoad_ = false;
    unsigned long long id_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> life_;
};

inline const std::shared_ptr<LifeToken>& LifeTokenOf(const GameObject* g) { return g->lifeToken(); }
inline const std::shared_ptr<LifeToken>& LifeTokenOf(const Component* c) {
    return c->gameObject()->lifeToken();
}

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i) {
        GameObject* child = transform_->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeInHierarchy()) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}
}  // namespace engine
