#pragma once
// Base of everything attached to a GameObject. A component lives exactly as long as its
// object: there is no way to remove one alone, so a pointer to a component is valid for
// as long as a Ref to its object reads non-null.
#include <string>

namespace engine {

class GameObject;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    // Called by GameObject right after attaching, before any lifecycle hook.
    virtual void OnAttached() {}
    // The object's active-in-hierarchy state changed (physics, cameras, audio use this).
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}
    // The object is being destroyed; runs after every Behaviour's OnDestroy.
    virtual void OnObjectDestroyed() {}

    GameObject* gameObject_ = nullptr;
    unsigned long long attachSeq_ = 0;  // order of attaching, over all objects
};

}  // namespace engine
