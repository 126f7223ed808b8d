#pragma once
// Bullet's discrete world with one pass left out when it would do nothing: the search
// for predictive contacts. Bullet walks every moving body before each step to predict
// where it goes, but only a body with continuous collision detection (a motion
// threshold) can get a predictive contact from it. No body of the game's world asks for
// that, so the pass is skipped and only its side effect is kept (every body's hit
// fraction back to 1). Should a body ever carry a motion threshold, the step falls back
// to Bullet's own pass, so the results never differ.
//
// The pass that hands each moving body's pose to its motion state can give way to the
// owner's own reading of the bodies (`readBack`): the engine's bodies have no motion
// state, and there, right behind Bullet's last pass over them, their memory is still at
// hand, which a read after the whole step no longer finds in a crowd.
#include <btBulletDynamicsCommon.h>

#include <functional>

#include "engine/physics/detail/BulletVersion.h"

namespace engine {

class CrowdDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Runs, once a step, where Bullet would hand the poses to motion states; true when it
    // read the bodies, false to leave that step's pass to Bullet.
    std::function<bool()> readBack;
    void synchronizeMotionStates() override;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine
