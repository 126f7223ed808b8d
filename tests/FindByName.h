#pragma once
// The first object named `name` below `g`, depth first in child order; nullptr if none.
// Tests reach a screen's parts by the names the scene gives them.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace testing_support {

inline engine::GameObject* FindByName(engine::GameObject* g, const std::string& name) {
    for (int i = 0; i < g->transform()->childCount(); ++i) {
        engine::GameObject* c = g->transform()->GetChild(i)->gameObject();
        if (c->name() == name) return c;
        if (engine::GameObject* f = FindByName(c, name)) return f;
    }
    return nullptr;
}

}  // namespace testing_support
