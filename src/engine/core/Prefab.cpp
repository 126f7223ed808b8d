/*
 * Builds object trees from named templates and owns those templates in a map. Build opens the
 * engine's build scope and leaves it open on success, so that each Instantiate can set the
 * placement before it calls EndBuild; on failure Build closes the scope itself. A caller of Build
 * must therefore call EndBuild exactly when it got an object.
 */
#include "engine/core/Prefab.h"

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* Prefab::Build() const {
    Engine::Get().BeginBuild();
    GameObject* g = builder_ ? builder_() : nullptr;
    if (!g) {
        Engine::Get().EndBuild();
        LogError("template \"" + name_ + "\" built nothing");
        return nullptr;
    }
    return g;
}

GameObject* Prefab::Instantiate() const {
    GameObject* g = Build();
    if (!g) return nullptr;
    g->transform()->SetLocalPosition(localPosition);
    g->transform()->SetLocalRotation(localRotation);
    g->transform()->SetLocalScale(localScale);
    Engine::Get().EndBuild();
    return g;
}

GameObject* Prefab::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
    GameObject* g = Build();
    if (!g) return nullptr;
    g->transform()->SetLocalScale(localScale);
    // The parent comes first because the position and rotation are world values, which the setter
    // converts through the parent. The scale stays local to that parent.
    if (parent) g->transform()->SetParent(parent, false);
    g->transform()->SetPositionAndRotation(position, rotation);
    Engine::Get().EndBuild();
    return g;
}

namespace {
std::map<std::string, std::unique_ptr<Prefab>>& Library() {
    static std::map<std::string, std::unique_ptr<Prefab>> lib;
    return lib;
}
}  // namespace

Prefab* PrefabLibrary::Register(const std::string& name, Prefab::Builder builder) {
    auto& slot = Library()[name];
    // Registering a name again destroys the earlier Prefab, so pointers to it, including those
    // used as pool keys, must not be used afterwards.
    slot = std::make_unique<Prefab>(name, std::move(builder));
    return slot.get();
}

Prefab* PrefabLibrary::Get(const std::string& name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second.get();
}

Prefab* PrefabLibrary::GetOrRegister(const std::string& name, Prefab::Builder builder) {
    if (Prefab* p = Get(name)) return p;
    return Register(name, std::move(builder));
}

void PrefabLibrary::Clear() { Library().clear(); }

}  // namespace engine
