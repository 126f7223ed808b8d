#include "game/ai/AutoPilot.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/platform/Input.h"
#include "engine/core/SceneManager.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/dice/DicePlayer.h"
#include "game/scenes/Scenes.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {
// Where the finger goes down: low on the screen, over the touch surface.
const Vector2 kPressAt{540, 420};
constexpr float kPixelsPerUnit = 25;
constexpr int kDragSteps = 4;
}  // namespace

AutoPilot* AutoPilot::Install(int matches, bool printSummary, bool throwsDice) {
    auto* g = GameObject::Create("AutoPilot");
    g->DontDestroyOnLoad();
    auto* p = g->AddComponent<AutoPilot>();
    p->matches_ = std::max(1, matches);
    p->printSummary_ = printSummary;
    p->throwsDice_ = throwsDice;
    return p;
}

void AutoPilot::FixedUpdate() {
    if (finished_) return;
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (scene_.get() != gm) {
        scene_ = gm;
        reloading_ = false;
        phase_ = Phase::Menu;
        gesture_.clear();
    }
    const float now = Time::time();
    switch (phase_) {
        case Phase::Menu:
            SetUpMatch(gm);
            pairingEnds_ = now + 3.0f;
            phase_ = Phase::Pairing;
            break;
        case Phase::Pairing:
            if (now >= pairingEnds_) {
                // A fresh save starts with the guided lessons, in which touches are ignored.
                // The pilot closes the lesson at once, as a player may with its close button.
                if (gm->mHelp > 0) {
                    gm->mHelp = 0;
                    LogInfo("the guided tutorial is closed; a regular match starts");
                }
                gm->isPause = false;
                matchStart_ = now;
                nextThrowAt_ = now;
                phase_ = Phase::Playing;
            }
            break;
        case Phase::Playing: {
            CenterWall* wall = CenterWall::Instance;
            if (wall && wall->outcome() != 0) {
                matchEnd_ = now;
                phase_ = Phase::Ended;
                break;
            }
            if (throwsDice_) DriveFinger(gm);
            break;
        }
        case Phase::Ended: {
            if (reloading_) break;
            CenterWall* wall = CenterWall::Instance;
            if (wall && wall->resultShown()) Finish(gm, wall->outcome());
            break;
        }
    }
}

// What the main menu and the start button do before a match.
void AutoPilot::SetUpMatch(GameManager* gm) {
    OnceData* data = OnceData::Instance();
    const ReqData& save = data->_SaveData;
    const auto& rows = data->_enemyUpdates;
    if (!rows.empty()) {
        const int last = static_cast<int>(rows.size()) - 1;
        const int numLv = std::clamp(save.myStarNumLv, 0, last);
        const int powLv = std::clamp(save.myStarPowerLv, 0, last);
        gm->P_My.mNumber = rows[static_cast<size_t>(numLv)].Number;
        gm->P_My.mPower = rows[static_cast<size_t>(powLv)].Power;
        gm->P_Then.mPower = save.mPowerWave <= 0 ? gm->P_My.mPower
                                                 : rows[static_cast<size_t>(std::max(powLv - 1, 0))].Power;
    }
    gm->StartEnemy(true);
    gm->OnGameCamera(true);
}

Vector3 AutoPilot::ChooseTarget(GameManager* gm) const {
    const float wallZ = CenterWall::Instance ? CenterWall::Instance->transform()->position().z : 0.0f;
    // Intruders first: the one nearest the own end line is the most dangerous.
    const Enemy* worst = nullptr;
    if (EnemyManager::Instance) {
        for (const Enemy* e : EnemyManager::Instance->ThenEnemyList) {
            const Vector3 p = e->transform()->position();
            if (p.z >= wallZ || !e->gameObject()->activeInHierarchy()) continue;
            if (!worst || p.z < worst->transform()->position().z) worst = e;
        }
    }
    if (worst) {
        Vector3 p = worst->transform()->position();
        return Vector3(p.x, 0, p.z);
    }
    // Otherwise land in front of the wall, so the new units push at once.
    const float z = std::max(wallZ - 1.8f, -(gm->MAP_HIGHT - 1) + 2.8f);
    return Vector3(Random::Range(-3.5f, 3.5f), 0, z);
}

void AutoPilot::DriveFinger(GameManager* gm) {
    if (gestureStep_ < gesture_.size()) {
        PointerEvent e;
        e.position = gesture_[gestureStep_];
        e.type = gestureStep_ == 0                      ? PointerEvent::Type::Down
                 : gestureStep_ + 1 == gesture_.size() ? PointerEvent::Type::Up
                                                       : PointerEvent::Type::Move;
        Input::QueuePointer(e);
        ++gestureStep_;
        return;
    }
    DicePlayer* die = gm->P_My._Dice;
    if (!die || die->mState != DicePlayer::EnumDiceState::Wait || Time::time() < nextThrowAt_) return;
    const Vector3 start = die->transform()->position();
    const Vector3 target = ChooseTarget(gm);
    const Vector2 end = kPressAt + Vector2(target.x - start.x, target.z - start.z) * kPixelsPerUnit;
    gesture_.clear();
    gesture_.push_back(kPressAt);
    for (int i = 1; i <= kDragSteps; ++i)
        gesture_.push_back(kPressAt + (end - kPressAt) * (static_cast<float>(i) / kDragSteps));
    gesture_.push_back(end);
    gestureStep_ = 0;
    // A person takes a moment between throws.
    nextThrowAt_ = Time::time() + Random::Range(0.3f, 0.9f);
}

std::string AutoPilot::ToJson(const Result& r, int index) {
    nlohmann::ordered_json j;
    j["match"] = index;
    j["outcome"] = r.outcome > 0 ? "win" : r.outcome < 0 ? "loss" : "unfinished";
    j["seconds"] = std::round(r.seconds * 100.0) / 100.0;
    j["dice"] = {{"my", r.diceMy}, {"then", r.diceThen}};
    j["units"] = {{"my", r.unitsMy}, {"then", r.unitsThen}};
    return j.dump();
}

void AutoPilot::Finish(GameManager* gm, int outcome) {
    Result r;
    r.outcome = outcome;
    r.seconds = (outcome != 0 ? matchEnd_ : Time::time()) - matchStart_;
    r.diceMy = gm->statsMy.diceThrown;
    r.diceThen = gm->statsThen.diceThrown;
    r.unitsMy = gm->statsMy.unitsReleased;
    r.unitsThen = gm->statsThen.unitsReleased;
    results_.push_back(r);
    // The wall has logged the outcome already; only autoplay reports on standard output.
    if (throwsDice_) std::cout << ToJson(r, static_cast<int>(results_.size())) << std::endl;

    if (static_cast<int>(results_.size()) < matches_ && outcome != 0) {
        // What the result screen does before the next match: count it and reload.
        OnceData* data = OnceData::Instance();
        data->_SaveData.Level = SaturatingAdd(data->_SaveData.Level, 1);
        data->_SaveData.mPowerWave = std::max(0, SaturatingAdd(data->_SaveData.mPowerWave, -1));
        data->Save();
        SceneManager::LoadScene(kGameScene);
        reloading_ = true;  // until the fresh scene's match manager appears
        return;
    }
    finished_ = true;
    if (printSummary_) {
        int wins = 0, losses = 0;
        double total = 0;
        for (const Result& x : results_) {
            wins += x.outcome > 0;
            losses += x.outcome < 0;
            total += x.seconds;
        }
        nlohmann::ordered_json j;
        j["summary"] = true;
        j["matches"] = results_.size();
        j["wins"] = wins;
        j["losses"] = losses;
        j["meanSeconds"] = std::round(total / std::max<size_t>(1, results_.size()) * 100.0) / 100.0;
        std::cout << j.dump() << std::endl;
    }
}

void AutoPilot::ReportUnfinished() {
    if (finished_) return;
    if (GameManager* gm = GameManager::Instance) Finish(gm, 0);
}

}  // namespace game
