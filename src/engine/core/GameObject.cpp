#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), life_(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() {
    if (life_) life_->alive = false;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    GameObject* g = Engine::Get().NewObject(name);
    // The transform is the first component of every object.
    auto t = std::unique_ptr<Transform>(new Transform());
    g->transform_ = t.get();
    t->gameObject_ = g;
    g->components_.push_back(std::move(t));
    Engine::Get().RegisterComponent(g->transform_);
    if (parent) {
        g->transform_->SetParent(parent->transform(), false);
        g->activeInHierarchy_ = parent->activeInHierarchy();
    } else {
        g->activeInHierarchy_ = true;
    }
    return g;
}

GameObject* GameObject::Find(const std::string& name) {
    for (GameObject* g : Engine::Get().Objects())
        if (g->activeInHierarchy() && g->name() == name) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* g : Engine::Get().Objects())
        if (g->activeInHierarchy() && g->tag() == tag) return g;
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    Engine::Get().MarkDestroyed(object);
}

void GameObject::DontDestroyOnLoad() {
    // Only a root survives on its own; a child goes to the root first, as it would in a
    // scene graph where only whole trees are kept.
    if (transform_->parent()) transform_->SetParent(nullptr, true);
    dontDestroyOnLoad_ = true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine::Get().RegisterComponent(raw);
    Engine::Get().StructureChanged();
    raw->OnAttached();
    if (activeInHierarchy_) raw->OnActiveChanged(true);
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        Engine::Get().RegisterBehaviour(b);
        if (activeInHierarchy_) Engine::Get().Activated(b);
    }
}

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    Engine::Get().StructureChanged();
    // A copy of the children: a child may destroy or re-parent itself in its hooks. Those
    // that left this parent meanwhile are none of its business any more.
    auto refreshChildren = [this](bool active) {
        const std::vector<Transform*> kids = transform_->children_;
        for (Transform* t : kids)
            if (t->parent() == transform_ && !t->gameObject()->destroyed()) t->gameObject()->RefreshActive(active);
    };
    // Parents before children on enable; children first on disable, so a child never
    // sees an enabled state under a disabled parent.
    if (!now) refreshChildren(false);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->OnActiveChanged(now);
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (now) {
                Engine::Get().Activated(b);
            } else if (b->enabledHooked_) {
                b->enabledHooked_ = false;
                b->OnDisable();
            }
        }
        // A hook switched this object again (or destroyed it): that call did the rest.
        if (destroyed_ || activeInHierarchy_ != now) return;
    }
    if (now) refreshChildren(true);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::tag() const { return gameObject_->tag(); }

}  // namespace engine
