#pragma once
// Bullet's discrete world with one pass left out when it would do nothing: the search
// for predictive contacts. Bullet walks every moving body before each step to predict
// where it goes, but only a body with continuous collision detection (a motion
// threshold) can get a predictive contact from it. No body of the game's world asks for
// that, so the pass is skipped and only its side effect is kept (every body's hit
// fraction back to 1). Should a body ever carry a motion threshold, the step falls back
// to Bullet's own pass, so the results never differ.
#include <btBulletDynamicsCommon.h>

namespace engine {

class CrowdDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine
