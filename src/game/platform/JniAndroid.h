#pragma once
// The vibration request of the dice and the obstacles. It honours the vibration switch;
// a desktop has no motor, so the request ends here as the pattern a phone would play.
#include <array>

#include "game/Engine.h"

namespace game {

class JniAndroid : public Behaviour {
public:
    static JniAndroid* Instance;

    void Awake() override;
    void OnDestroy() override;

    void CreateVibrator(int times);

    // Requests that got past the switch, and the last pattern (pause, buzz, pause, pause).
    int requests() const { return requests_; }
    const std::array<int, 4>& lastPattern() const { return lastPattern_; }

private:
    int requests_ = 0;
    std::array<int, 4> lastPattern_{0, 0, 0, 0};
};

}  // namespace game
