#pragma once
// A power-up pad on the field. A die that comes to rest on it takes its power: a double
// pad doubles the die's units, a big pad makes them big. The pad tints itself in the
// side colour of the latest die inside it; the die that collects it is that latest die.
// Pads come from the object pool (DJManager spawns them) and go back with DestroyPut.
#include <vector>

#include "game/Engine.h"

namespace engine {
class Image;
}

namespace game {

class DicePlayer;

class DJ : public Behaviour {
public:
    enum class EnumDJType { toDouble = 0, toBig = 1 };

    const Prefab* effPrefab = nullptr;  // removal effect (template)
    GameObject* Imagex2 = nullptr;      // icon of a double pad (template)
    GameObject* ImageBig = nullptr;     // icon of a big pad (template)
    engine::Image* ImBg = nullptr;      // white when empty, else the latest die's side colour
    engine::Image* ImEffect = nullptr;  // highlight, shown only while a die is inside
    Ref<GameObject> effDestoryObj;      // this pad's own removal effect, made once
    EnumDJType mDjType = EnumDJType::toDouble;
    std::vector<DicePlayer*> TriggerList;  // dice inside the trigger volume, in order of entry
    Vector3 _defultScale{1, 1, 1};

    DJ();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // Makes a pad fresh from the pool ready: type, look, pop-in, pulled inside the field,
    // listed with the pad manager.
    void Init(EnumDJType _mDjType);
    // The die that entered last among those still inside; nullptr when empty.
    DicePlayer* GetTriggerObject() const;
    // Shows the removal effect, empties the pad, unlists it and gives it back to the pool.
    // In the pad lesson a new guided pad follows 1 s later.
    void DestroyPut();
    void HelpDJ();

private:
    // Tints the pad after the list changed: the latest die's colour, or white when empty.
    void Recolour();
    static DicePlayer* DieOf(Collider* other);
};

}  // namespace game
