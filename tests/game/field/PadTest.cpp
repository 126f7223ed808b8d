#include "game/field/FieldFixture.h"

#include <utility>

#include "engine/io/Resources.h"

using namespace game;
using namespace game::testing;
using engine::Vector3;

namespace {

class PadTest : public FieldFixture {};

TEST_F(PadTest, PadsDrawnPastAnEdgeArePulledOntoTheField) {
    LoadScene();
    struct Case {
        Vector3 at, expected;
    };
    // The template's scale is 1: half a pad, 0.5, stays inside MAP_WIDE 5 and MAP_HIGHT 10.
    const Case cases[] = {
        {{5.8f, 0, 3}, {4.5f, 0, 3}},
        {{-5.8f, 0, 3}, {-4.5f, 0, 3}},
        {{2, 0, -9.8f}, {2, 0, -9.5f}},
        {{6, 0, 10}, {4.5f, 0, 9.5f}},
        {{4.5f, 0, 9.5f}, {4.5f, 0, 9.5f}},  // touching the edge is inside
        {{1, 0, -2}, {1, 0, -2}},
    };
    for (const Case& c : cases) {
        DJ* pad = Pad(c.at, DJ::EnumDJType::toBig);
        const Vector3 p = pad->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.at.x << "," << c.at.z;
        EXPECT_EQ(DJManager::Instance->DJList.back(), pad);
    }
    // Pop-in: from nothing to the template's size within 0.2 s.
    DJ* pad = DJManager::Instance->DJList.back();
    EXPECT_EQ(pad->transform()->localScale(), Vector3(0));
    Step(15);
    EXPECT_EQ(pad->transform()->localScale(), Vector3(1));
    // Its face lies just above the grass: level with it, its texts would flicker in and out
    // of sight with the grass's depth.
    EXPECT_GT(pad->ImageBig->transform()->position().y, 0.01f);
    EXPECT_TRUE(pad->ImageBig->activeSelf());
    EXPECT_FALSE(pad->Imagex2->activeSelf());
}

TEST_F(PadTest, EachPowerShowsItsOwnPictureAndThePadBreathes) {
    LoadScene();
    DJ* big = Pad({1, 0, -2}, DJ::EnumDJType::toBig);
    DJ* twice = Pad({-1, 0, -2}, DJ::EnumDJType::toDouble);
    for (auto [pad, shown] : {std::pair{big, big->ImageBig}, std::pair{twice, twice->Imagex2}}) {
        auto* picture = shown->GetComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy());
        EXPECT_TRUE(engine::Resources::FindFile(picture->sprite, {".png"}).has_value()) << picture->sprite;
        EXPECT_TRUE(engine::Resources::FindFile(pad->ImBg->sprite, {".png"}).has_value()) << pad->ImBg->sprite;
    }
    EXPECT_NE(big->ImageBig->GetComponent<engine::Image>()->sprite, twice->Imagex2->GetComponent<engine::Image>()->sprite);
    // The tile swells and settles within a breath; the pad itself keeps its size.
    Step(15);
    Transform* tile = big->ImageBig->transform()->parent();
    float least = 10, most = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        least = std::min(least, tile->localScale().x);
        most = std::max(most, tile->localScale().x);
        EXPECT_EQ(big->transform()->localScale(), Vector3(1));
    }
    EXPECT_LT(least, 1.01f);
    EXPECT_GT(most, 1.04f);
}

TEST_F(PadTest, PadTakesTheColourOfTheLatestDieAndGivesItBackWhenItLeaves) {
    LoadScene();
    gm->P_Then.mEnemyID = 1;
    DJ* pad = Pad(Vector3(0, 0, -3), DJ::EnumDJType::toDouble);
    DicePlayer* mine = FlyingDie(true, Vector3(3, 4, -5));
    DicePlayer* theirs = FlyingDie(false, Vector3(-3, 4, -5));
    auto* wall = GameObject::Find("CenterWall")->GetComponent<Collider>();
    const Color myColour = gm->GetPlayerColor(true), theirColour = gm->GetPlayerColor(false);
    ASSERT_NE(myColour, theirColour);

    pad->OnTriggerEnter(wall);  // not a die: ignored
    EXPECT_EQ(pad->GetTriggerObject(), nullptr);
    EXPECT_FALSE(pad->ImEffect->gameObject()->activeSelf());

    pad->OnTriggerEnter(mine->gameObject()->GetComponent<Collider>());
    pad->OnTriggerEnter(theirs->gameObject()->GetComponent<Collider>());
    EXPECT_EQ(pad->GetTriggerObject(), theirs);
    EXPECT_EQ(pad->ImBg->color, theirColour);
    EXPECT_EQ(pad->ImEffect->color, theirColour);
    EXPECT_TRUE(pad->ImEffect->gameObject()->activeSelf());

    pad->OnTriggerExit(theirs->gameObject()->GetComponent<Collider>());
    EXPECT_EQ(pad->GetTriggerObject(), mine);
    EXPECT_EQ(pad->ImBg->color, myColour);

    pad->OnTriggerExit(mine->gameObject()->GetComponent<Collider>());
    EXPECT_EQ(pad->GetTriggerObject(), nullptr);
    EXPECT_EQ(pad->ImBg->color, Color::White());
    EXPECT_FALSE(pad->ImEffect->gameObject()->activeSelf());
}

// Two pads under one resting die: both taken, twice the face in big units.
TEST_F(PadTest, DieAtRestOnADoubleAndABigPadTakesBoth) {
    LoadScene();
    gm->isPause = false;
    DJ* twice = Pad(Vector3(1.2f, 0, -3), DJ::EnumDJType::toDouble);
    DJ* big = Pad(Vector3(1.8f, 0, -3), DJ::EnumDJType::toBig);
    DJ* aside = Pad(Vector3(-3, 0, -3), DJ::EnumDJType::toBig);
    DicePlayer* die = FlyingDie(true, Vector3(1.5f, 1.0f, -3));
    auto& mine = EnemyManager::Instance->MyEnemyList;
    const size_t before = mine.size();
    int face = 0;
    for (int i = 0; i < 200 && die->gameObject()->activeSelf(); ++i) {
        face = die->GetNum();
        Step();
    }
    ASSERT_FALSE(die->gameObject()->activeSelf()) << "the die never came to rest";
    const auto& pads = DJManager::Instance->DJList;
    EXPECT_EQ(std::count(pads.begin(), pads.end(), twice), 0);
    EXPECT_EQ(std::count(pads.begin(), pads.end(), big), 0);
    EXPECT_EQ(std::count(pads.begin(), pads.end(), aside), 1);
    EXPECT_FALSE(twice->gameObject()->activeSelf());
    EXPECT_TRUE(twice->effDestoryObj->activeSelf());
    ASSERT_EQ(mine.size(), before + 2 * static_cast<size_t>(face));
    for (size_t i = before; i < mine.size(); ++i) EXPECT_TRUE(mine[i]->isBig);
}

// A die that came to rest beside a pad it had touched is gone from the pad, so when it
// is thrown again it does not collect the pad from wherever it lands.
TEST_F(PadTest, DieBackInThePoolLeavesThePadsItTouched) {
    LoadScene();
    gm->isPause = false;
    DJ* pad = Pad(Vector3(0, 0, -3), DJ::EnumDJType::toBig);
    DicePlayer* first = FlyingDie(true, Vector3(0, 1.0f, -3));
    Step(10);
    ASSERT_EQ(pad->TriggerList, std::vector<DicePlayer*>{first});
    // A second die rolls onto the pad after it: the first is no longer the pad's latest.
    DicePlayer* second = FlyingDie(false, Vector3(3, 0.5f, 5));
    pad->OnTriggerEnter(second->gameObject()->GetComponent<Collider>());
    first->mState = DicePlayer::EnumDiceState::Stop;
    Step(2);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(pad->TriggerList, std::vector<DicePlayer*>{second});
    EXPECT_EQ(pad->ImBg->color, gm->GetPlayerColor(false));
    EXPECT_EQ(std::count(DJManager::Instance->DJList.begin(), DJManager::Instance->DJList.end(), pad), 1);
}

TEST_F(PadTest, TimedPadsComeEverySleepTimeWhileFewerThanFourAreOut) {
    LoadScene();
    StartMatch();
    Step();  // the manager starts its timer on its first step
    DJManager* m = DJManager::Instance;
    EXPECT_EQ(m->SleepTime, 12.0f);  // the first rank's buff
    m->SleepTime = 1;
    m->_lastTime = engine::Time::time();
    auto& pads = m->DJList;
    Step(49);
    EXPECT_EQ(pads.size(), 0u);
    Step(2);
    ASSERT_EQ(pads.size(), 1u);
    const Vector3 at = pads[0]->transform()->position();
    EXPECT_LE(std::fabs(at.x), gm->MAP_WIDE - 0.5f);
    EXPECT_LE(std::fabs(at.z), gm->MAP_HIGHT - 0.5f);
    for (int i = 0; i < 3; ++i) Pad(Vector3(-4 + 2.5f * i, 0, 5), DJ::EnumDJType::toBig);
    // The next firing finds four pads: nothing is placed and the timer starts over.
    const float fired = m->_lastTime;
    int steps = 0;
    while (m->_lastTime == fired && steps < 100) {
        Step();
        ++steps;
    }
    EXPECT_NEAR(m->_lastTime - fired, 1.0f, 0.03f);
    EXPECT_EQ(pads.size(), 4u);
    pads.front()->DestroyPut();
    Step(45);  // not a full second since the lost firing
    EXPECT_EQ(pads.size(), 3u);
    Step(10);
    EXPECT_EQ(pads.size(), 4u);
}

TEST_F(PadTest, NoTimedPadsWithSleepTimeZero) {
    LoadScene();
    StartMatch();
    DJManager::Instance->SleepTime = 0;
    Step(50 * 20);
    EXPECT_TRUE(DJManager::Instance->DJList.empty());
}

TEST_F(PadTest, PadLessonKeepsAGuidedPadInThePlayersHalf) {
    LoadScene(2);
    StartMatch();
    auto& pads = DJManager::Instance->DJList;
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]->transform()->position(), Vector3(0, 0, -2));
    pads[0]->DestroyPut();
    Step(45);
    EXPECT_TRUE(pads.empty());
    Step(10);
    EXPECT_EQ(pads.size(), 1u);
}

}  // namespace
