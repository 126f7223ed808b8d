#pragma once
// The lookup the facade and the wrapper share: the object already known, else any
// among the loaded objects (inactive ones too), else one added to the object of that
// name (created when missing), which is then marked to survive scene loads.
#include "game/Engine.h"

namespace game {

template <class T>
T* FindOrCreate(Ref<T>& known, const char* objectName) {
    if (T* live = known.get()) return live;
    T* found = Engine::Get().FindObjectOfType<T>(true);
    if (!found) {
        GameObject* holder = GameObject::Find(objectName);
        if (!holder) holder = GameObject::Create(objectName);
        found = holder->AddComponent<T>();
        holder->DontDestroyOnLoad();
    }
    known = found;
    return found;
}

}  // namespace game
