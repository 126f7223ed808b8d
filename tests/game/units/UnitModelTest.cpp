// What a unit costs to draw. Two hundred of them share the screen at phone size, where
// each is a few dozen pixels tall, so every skin keeps the whole soldier (body, face and
// extra part) within a triangle budget that a software renderer holds at 60 frames per
// second.
#include <functional>

#include "engine/render/MeshRenderer.h"
#include "engine/core/ObjectPool.h"
#include "TestMath.h"
#include "game/SceneFixture.h"
#include "game/units/Enemy.h"

using namespace game;
using namespace game::testing;

namespace {

class UnitModelTest : public SceneFixture {};

int Triangles(Transform* t) {
    int n = 0;
    if (auto* mr = t->gameObject()->GetComponent<MeshRenderer>(); mr && mr->mesh && mr->enabled)
        n += static_cast<int>(mr->mesh->indices.size() / 3);
    for (int i = 0; i < t->childCount(); ++i) n += Triangles(t->GetChild(i));
    return n;
}

TEST_F(UnitModelTest, EverySkinStaysWithinTheUnitTriangleBudget) {
    // The bare soldier is 136; no extra part may add more than 56.
    constexpr int kBudget = 192;
    LoadScene();
    EnemyManager* roster = EnemyManager::Instance;
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->_enemySprits.size(), 27u);
    Enemy* e = ObjectPool::Current().Spawn<Enemy>(gm->enemyPrefab, Vector3(0, 0, -4), IdentityRotation());
    int plain = 0;
    std::vector<int> withPart;
    for (int skin = 0; skin < 27; ++skin) {
        e->SetIsMy(true, false, skin);
        const int n = Triangles(e->transform());
        if (e->_addObj)
            withPart.push_back(n);
        else
            plain = n;
        EXPECT_LE(n, kBudget) << "skin " << skin;
    }
    // Three plain soldiers; every other skin shows its part on top of the bare body.
    EXPECT_EQ(withPart.size(), 24u);
    for (int n : withPart) EXPECT_GT(n, plain);
}

// The moves by "ActionState", as the renderer plays them: arms out in front when
// pushing, reaching the wall's face but not into it (the collider keeps the unit's
// centre its radius, 0.25 in its own space, from the wall), above the shoulders when
// winning; the held
// part goes with the hand.
TEST_F(UnitModelTest, EachActionStateHasItsOwnMoveAndTheHandCarriesTheArmPart) {
    LoadScene();
    Enemy* e = ObjectPool::Current().Spawn<Enemy>(gm->enemyPrefab, Vector3(0, 0, -4), IdentityRotation());
    e->SetIsMy(true, false, 0);
    Transform* root = e->transform();
    Transform* hand = e->_armObj->transform();
    // At rest the hand is low at the right side, a little in front.
    ExpectNear(root->InverseTransformPoint(hand->position()), Vector3(0.30f, 0.30f, 0.05f), 1e-3f);

    struct Case {
        int state;
        float minHandHeight, minHandForward, maxHandForward;  // in the unit's own space
    };
    const Case cases[] = {
        {0, 0.2f, -0.2f, 0.2f}, {1, 0.1f, -0.4f, 0.4f}, {2, 0.3f, 0.15f, 0.25f}, {3, 0.3f, 0.05f, 0.25f}, {4, 0.6f, -0.4f, 0.4f},
    };
    std::vector<Vector3> hands;
    for (const Case& c : cases) {
        e->_animator->SetInteger("ActionState", c.state);
        for (int i = 0; i < 12; ++i) {
            e->_animator->Advance(0.05f);
            const Vector3 h = root->InverseTransformPoint(hand->position());
            if (i < 4) continue;  // the blend from the last move
            EXPECT_GT(h.y, c.minHandHeight) << "state " << c.state << " hand " << h.x << "," << h.y << "," << h.z;
            EXPECT_GT(h.z, c.minHandForward) << "state " << c.state << " hand " << h.x << "," << h.y << "," << h.z;
            EXPECT_LT(h.z, c.maxHandForward) << "state " << c.state << " hand " << h.x << "," << h.y << "," << h.z;
        }
        ASSERT_NE(e->_animator->currentClip(), nullptr) << c.state;
        const Vector3 h = root->InverseTransformPoint(hand->position());
        for (const Vector3& other : hands) EXPECT_GT(glm::length(other - h), 0.02f) << "state " << c.state;
        hands.push_back(h);
    }
}

}  // namespace
