#pragma once
// Builds the stage's obstacle layout when its object (the match manager's ObstacObj) is
// activated at match start: a ring of obstacles turning around this object, or a column
// sliding across the field from here. Glass layouts warm 30 debris pieces per obstacle.
#include "game/Engine.h"

namespace game {

struct ObstacSprit;

class ObstacManager : public Behaviour, public SceneInstance<ObstacManager> {
public:
    const Prefab* EffectFargPrefab = nullptr;
    const Prefab* glassPrefab = nullptr;
    const Prefab* woodPrefab = nullptr;
    const Prefab* _prefab = nullptr;  // the template of the current layout

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Lays a layout out around this object (what activation does with the stage's layout).
    void BuildLayout(const ObstacSprit& layout);
};

}  // namespace game
