// The roster: skin-table sort, list order and removal, and its fast indexes checked
// against the plain rules (walking the lists) over randomised crowds.
#include "UnitFixture.h"

using namespace game;
using namespace game::testing;

namespace {

using EnemyManagerTest = UnitFixture;
using Action = Enemy::EnumAction;

// Checks the roster of both sides' units, first with small fixed cases for the skin table, the
// lists and the wall speed, then by comparison. The Plain functions work out answers by walking
// the lists, and FastVersusPlain sets them beside the roster's own while random operations or a
// running match change the crowd. Table builds input for the sort and names material i "scene" +
// i, so that an entry's original place can be read back.
std::vector<EnemySprit> Table(const std::vector<int>& orders) {
    std::vector<EnemySprit> t;
    for (size_t i = 0; i < orders.size(); ++i) {
        EnemySprit s;
        s._order = orders[i];
        s._mater = Material::Create("scene" + std::to_string(i), Color::White());
        t.push_back(s);
    }
    return t;
}

// For orders 2, 1, 2, 1 the result must read scene1, scene3, scene0, scene2. Checking the names as
// well as the orders is what tells a stable sort from an unstable one.
TEST_F(EnemyManagerTest, BubbleSortByOrderKeepsEqualOrdersInSceneOrder) {
    struct Case {
        std::vector<int> orders;
        std::vector<int> sortedOrders;
        std::vector<int> sceneIndex;  // where each sorted entry stood in the scene
    };
    const Case cases[] = {
        {{5, 1, 3}, {1, 3, 5}, {1, 2, 0}},
        {{2, 1, 2, 1}, {1, 1, 2, 2}, {1, 3, 0, 2}},
        {{1, 2, 3}, {1, 2, 3}, {0, 1, 2}},
        {{4, 4, 4}, {4, 4, 4}, {0, 1, 2}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        EnemyManager m;
        m._enemySprits = Table(c.orders);
        m.BubbleSort();
        ASSERT_EQ(m._enemySprits.size(), c.sortedOrders.size());
        for (size_t i = 0; i < c.sortedOrders.size(); ++i) {
            EXPECT_EQ(m._enemySprits[i]._order, c.sortedOrders[i]);
            EXPECT_EQ(m._enemySprits[i]._mater->name, "scene" + std::to_string(c.sceneIndex[i]));
        }
    }
}

TEST_F(EnemyManagerTest, CreationSortsTheSceneTable) {
    // The fixture's table is laid out as orders 30, 0, 20, 10.
    const int expected[] = {0, 10, 20, 30};
    ASSERT_EQ(roster->_enemySprits.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(roster->_enemySprits[i]._order, expected[i]);
    EXPECT_EQ(EnemyManager::Instance, roster);
}

TEST_F(EnemyManagerTest, ListsKeepSetUpOrderAndRemovalIsIdempotent) {
    std::vector<Enemy*> mine;
    for (int i = 0; i < 5; ++i) mine.push_back(Spawn(true, Vector3(i - 2.0f, 0, -5)));
    Enemy* theirs = Spawn(false, Vector3(0, 0, 5));
    EXPECT_EQ(roster->MyEnemyList, mine);

    roster->RemoveEnemy(mine[2]);
    roster->RemoveEnemy(mine[2]);
    const std::vector<Enemy*> expected{mine[0], mine[1], mine[3], mine[4]};
    EXPECT_EQ(roster->MyEnemyList, expected);
    EXPECT_EQ(roster->ThenEnemyList, std::vector<Enemy*>{theirs});

    // A display-only unit is in no list: removing it changes nothing.
    Enemy* preview = ObjectPool::Current().Spawn<Enemy>(prefab, Vector3(0, 0, -8), IdentityRotation());
    preview->SetIsMy(true, false, 0);
    roster->RemoveEnemy(preview);
    roster->RemoveEnemy(nullptr);
    EXPECT_EQ(roster->MyEnemyList, expected);

    // Set up again while listed: it moves to the end of its new side's list, once.
    mine[0]->SetIsMy(false, false, -1);
    EXPECT_EQ(roster->MyEnemyList, (std::vector<Enemy*>{mine[1], mine[3], mine[4]}));
    EXPECT_EQ(roster->ThenEnemyList, (std::vector<Enemy*>{theirs, mine[0]}));
    // Same side this time: the unit is already last, so the list must look unchanged, with no
    // second entry for it.
    mine[4]->SetIsMy(true, false, -1);
    EXPECT_EQ(roster->MyEnemyList, (std::vector<Enemy*>{mine[1], mine[3], mine[4]}));
}

TEST_F(EnemyManagerTest, WallSpeedIsTheBalanceOfThePushers) {
    struct Case {
        int myPushers, thenPushers, myRunners;
        float speed;
    };
    // Each unit here has power 1, counted as -1 for the opponent. Three against one gives 3 - 1 =
    // 2.0 and the two runners add nothing; four unopposed would give 4 but stop at the limit of
    // 2.2, in either direction.
    const Case cases[] = {{3, 1, 2, 2.0f}, {4, 0, 0, 2.2f}, {0, 4, 1, -2.2f}, {1, 1, 3, 0.0f}};
    for (const Case& c : cases) {
        std::vector<Enemy*> units;
        auto add = [&](bool isMy, Action a) {
            Enemy* e = Spawn(isMy, Vector3(static_cast<float>(units.size()) * 0.6f - 4, 0, isMy ? -3.0f : 3.0f));
            // A fresh unit is idle and ignores SetActionState, so it has to be released before it
            // can push.
            Release(e);
            e->SetActionState(a);
            units.push_back(e);
        };
        for (int i = 0; i < c.myPushers; ++i) add(true, Action::Push);
        for (int i = 0; i < c.thenPushers; ++i) add(false, Action::Push);
        for (int i = 0; i < c.myRunners; ++i) add(true, Action::Run);
        EXPECT_FLOAT_EQ(wall->moveSpeed, c.speed);
        for (Enemy* e : units) e->DestroyPut(false);
        EXPECT_FLOAT_EQ(wall->moveSpeed, 0);
        EXPECT_EQ(roster->PushingPowerSum(), 0.0f) << "exactly 0 once nobody pushes";
    }
}

// The plain rules, walking the lists as written.
float PlainPushSum(const EnemyManager& r) {
    // mPower carries its side's sign, negative for the opponent, so adding both lists gives the
    // balance of forces.
    float s = 0;
    for (const Enemy* e : r.MyEnemyList)
        if (e->mActionState == Action::Push) s += e->mPower;
    for (const Enemy* e : r.ThenEnemyList)
        if (e->mActionState == Action::Push) s += e->mPower;
    return s;
}
// isMyCamp is relative to the unit's own side, so two opponents with different values stand in the
// same half of the field. A running candidate wins over an earlier standing one, hence the first
// pass over runners alone. The zero vector stands for no target.
Vector3 PlainTarget(EnemyManager& r, const Enemy* u) {
    const auto& list = u->isMy ? r.ThenEnemyList : r.MyEnemyList;
    for (const Enemy* e : list)
        if (e->isMyCamp != u->isMyCamp && e->mActionState == Action::Run) return e->transform()->position();
    for (const Enemy* e : list)
        if (e->isMyCamp != u->isMyCamp) return e->transform()->position();
    return Vector3(0);
}
// The count includes the unit itself, at distance 0, and a distance of exactly 0.5 is outside. A
// big unit with three neighbours gets 4 * 2 = 8. For the opponent's units the present value is the
// expected one.
int PlainAround(EnemyManager& r, const Enemy* u) {
    if (!u->isMy) return u->mAround;
    int n = 0;
    for (const Enemy* e : r.MyEnemyList)
        if (Distance(e->transform()->position(), u->transform()->position()) < 0.5f) n += u->isBig ? 2 : 1;
    return n;
}
bool PlainAnyInCamp(EnemyManager& r, bool isMy, bool camp) {
    for (const Enemy* e : r.List(isMy))
        if (e->isMyCamp == camp) return true;
    return false;
}

class FastVersusPlain : public UnitFixture {
protected:
    void Compare(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NEAR(roster->PushingPowerSum(), PlainPushSum(*roster), 1e-3f);
        for (bool isMy : {true, false})
            for (bool camp : {true, false})
                EXPECT_EQ(roster->AnyInCamp(isMy, camp), PlainAnyInCamp(*roster, isMy, camp));
        int mismatches = 0;
        for (bool isMy : {true, false}) {
            for (Enemy* u : std::vector<Enemy*>(roster->List(isMy))) {
                const Vector3 plain = PlainTarget(*roster, u);
                u->SeekEnemyTag();
                if (u->_targetPosition != plain) ++mismatches;
                // This has to be read before SetAround: for an opponent's unit PlainAround returns
                // the stored mAround, so reading it afterwards would compare the value with
                // itself.
                const int around = PlainAround(*roster, u);
                u->SetAround();
                if (u->mAround != around) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    Vector3 Anywhere() {
        // Clusters so that crowd counts above 1 come up often.
        const float cx = static_cast<float>(Random::RangeInclusive(-4, 4));
        const float cz = static_cast<float>(Random::RangeInclusive(-9, 9));
        return Vector3(cx + Random::Range(-0.6f, 0.6f), Random::Value() < 0.2f ? 0.3f : 0.0f,
                       cz + Random::Range(-0.6f, 0.6f));
    }
};

TEST_F(FastVersusPlain, RandomOperationsOnAStandingCrowd) {
    // A fixed seed makes a failing sequence repeat exactly. No step runs in this test, so units
    // change solely through the operations below.
    Random::Seed(20240611);
    gm->isPause = true;
    gm->P_My.mPower = 1.3f;
    gm->P_Then.mPower = 0.7f;
    // This keeps removed units too, and since the pool reuses objects one unit may appear twice.
    // Operations thus also reach units that are in no list, and the roster's answers must stay
    // right after them.
    std::vector<Enemy*> units;
    auto spawn = [&] { units.push_back(Spawn(Random::Value() < 0.5f, Anywhere(), Random::Value() < 0.25f)); };
    for (int i = 0; i < 400; ++i) spawn();
    auto pick = [&]() -> Enemy* { return units[static_cast<size_t>(Random::RangeExclusive(0, static_cast<int>(units.size())))]; };

    for (int round = 0; round < 25; ++round) {
        for (int op = 0; op < 150; ++op) {
            Enemy* e = pick();
            switch (Random::RangeInclusive(0, 7)) {
                case 0: Release(e); break;
                case 1:
                case 2: e->SetActionState(static_cast<Action>(Random::RangeInclusive(1, 2))); break;
                case 3: e->SetActionState(Action::Win); break;
                case 4:
                    e->transform()->SetPosition(Anywhere());
                    // The position was set straight on the transform, so the roster is told of it;
                    // SetIsSideUP then works out the unit's half from the new place.
                    roster->MarkUnitsMoved();
                    e->SetIsSideUP();
                    break;
                case 5: e->DestroyPut(false); break;
                case 6: spawn(); break;
                case 7:
                    if (e->listed()) e->SetIsMy(Random::Value() < 0.5f, Random::Value() < 0.5f, -1);
                    break;
            }
        }
        // The wall moves; every unit looks at where it stands now.
        wall->transform()->SetPosition(Vector3(0, 0.55f, Random::Range(-3.0f, 3.0f)));
        // Roughly three units in ten are left out and keep the half worked out for the old wall
        // position. The plain rules read that stored half, and the roster must give the same
        // answer.
        for (Enemy* e : units)
            if (e->listed() && Random::Value() < 0.7f) e->SetIsSideUP();
        Compare(("round " + std::to_string(round)).c_str());
    }

    // Peel the crowd: remove the unit each index answers with, one after another, so the
    // whole order behind the first answer is checked too.
    int removals = 0;
    while (!roster->MyEnemyList.empty() || !roster->ThenEnemyList.empty()) {
        for (bool isMy : {true, false}) {
            for (bool camp : {true, false}) {
                // Two passes give the expected unit: the first accepts runners alone, the second
                // anyone in that camp. It stays null when the camp is empty, and FindTarget must
                // then return null too.
                const Enemy* plain = nullptr;
                for (bool wantRun : {true, false}) {
                    for (const Enemy* e : roster->List(isMy)) {
                        if (e->isMyCamp == camp && (!wantRun || e->mActionState == Action::Run)) {
                            plain = e;
                            break;
                        }
                    }
                    if (plain) break;
                }
                Enemy* fast = roster->FindTarget(isMy, camp);
                ASSERT_EQ(fast, plain) << "after " << removals << " removals";
                if (fast) {
                    fast->DestroyPut(false);
                    ++removals;
                    EXPECT_NEAR(roster->PushingPowerSum(), PlainPushSum(*roster), 1e-3f);
                }
            }
        }
    }
    EXPECT_GT(removals, 300);
}

// Here units move, fight and push through real steps instead of being placed by hand. Sides
// alternate and each seventh unit is big; comparing on steps 9, 19 and so on up to 149 makes
// fifteen comparisons.
TEST_F(FastVersusPlain, AMatchInMotion) {
    Random::Seed(77);
    gm->P_My.mPower = 1.2f;
    for (int i = 0; i < 160; ++i) {
        const bool isMy = i % 2 == 0;
        Spawn(isMy, Vector3(Random::Range(-4.5f, 4.5f), 0, (isMy ? -1.0f : 1.0f) * Random::Range(1.0f, 9.0f)),
              i % 7 == 0);
    }
    for (int step = 0; step < 150; ++step) {
        Step();
        if (step % 10 == 9) Compare(("step " + std::to_string(step)).c_str());
    }
    EXPECT_FALSE(roster->MyEnemyList.empty() && roster->ThenEnemyList.empty());
}

}  // namespace
