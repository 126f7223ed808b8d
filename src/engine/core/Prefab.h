#pragma once
// A template object: a named builder that makes a fresh object tree. Game fields that
// hold a template hold a Prefab pointer; the object pool is keyed by it.
//
// Instantiate runs the builder inside a build scope, so the behaviours it creates get
// Awake/OnEnable only after the builder has filled every field, the way a loaded
// template would arrive.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;
class Material;

class Prefab {
public:
    using Builder = std::function<GameObject*()>;

    Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }

    // Builds a copy at the root of the scene, at the template's own local placement.
    GameObject* Instantiate() const;
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;

    // Facts about the template that can be read without building it.
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};
    std::shared_ptr<Material> sharedMaterial;  // first material of the template's renderer

private:
    GameObject* Build() const;
    std::string name_;
    Builder builder_;
};

// Templates by resource name ("Quillmar/Prefab/EffectGold"); they live for the whole run.
class PrefabLibrary {
public:
    static Prefab* Register(const std::string& name, Prefab::Builder builder);
    static Prefab* Get(const std::string& name);  // nullptr when unknown
    // The template of that name, registering `builder` under it on first use. Builders of
    // templates call this rather than keep pointers, so a library cleared between tests
    // is filled again.
    static Prefab* GetOrRegister(const std::string& name, Prefab::Builder builder);
    static void Clear();
};

}  // namespace engine
