#include "game/driver/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/KeyValueStore.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/dice/DicePlayer.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGameStart.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReady.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {
// Where the finger goes down: low on the screen, over the touch surface.
const Vector2 kPressAt{540, 420};
constexpr float kPixelsPerUnit = 25;
constexpr int kDragSteps = 4;
// A person looks at a screen for a moment before pressing.
constexpr float kLookTime = 0.6f;
// How long it waits for a rewarded video's coins before it takes plain continue.
constexpr float kVideoWait = 7.0f;

bool Usable(const Button* b) { return b && b->IsInteractable() && b->gameObject()->activeInHierarchy(); }

// Host calls by name made between two counts.
std::map<std::string, int> Since(const std::map<std::string, int>& now, const std::map<std::string, int>& before) {
    std::map<std::string, int> out;
    for (const auto& [name, n] : now) {
        auto it = before.find(name);
        const int d = n - (it == before.end() ? 0 : it->second);
        if (d > 0) out[name] = d;
    }
    return out;
}

// The record as the save file holds it, what a restart would read. The lines report its
// figures, not the live record's: while the result screen counts, the live trophies and
// Level run ahead of the file.
ReqData StoredRecord(const OnceData& data) {
    if (!data.isInit) return data._SaveData;  // nothing read yet: the line says null
    try {
        if (std::optional<std::string> text = OnceData::Store().Get(data.SAVEADDRESS))
            return ReqData::Salvage(*text, nullptr);
    } catch (const std::exception& e) {
        LogWarning(std::string("autoplay: the stored save cannot be read, reporting the live record: ") + e.what());
    }
    return data._SaveData;
}
}  // namespace

AutoPilot* AutoPilot::Install(int matches, bool printSummary) {
    auto* g = GameObject::Create("AutoPilot");
    g->DontDestroyOnLoad();
    auto* p = g->AddComponent<AutoPilot>();
    p->matches_ = std::max(1, matches);
    p->printSummary_ = printSummary;
    return p;
}

// A click: the finger goes down on the button's middle and comes up there next step.
void AutoPilot::Press(Button* button) {
    const Rect r = button->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
    gesture_ = {at, at};
    gestureStep_ = 0;
}

// Sends the next pointer event of the gesture in progress; false when there is none.
bool AutoPilot::Pressing() {
    if (gestureStep_ >= gesture_.size()) return false;
    PointerEvent e;
    e.position = gesture_[gestureStep_];
    e.type = gestureStep_ == 0                      ? PointerEvent::Type::Down
             : gestureStep_ + 1 == gesture_.size() ? PointerEvent::Type::Up
                                                   : PointerEvent::Type::Move;
    Input::QueuePointer(e);
    ++gestureStep_;
    return true;
}

void AutoPilot::FixedUpdate() {
    if (finished_) return;
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const float now = Time::time();
    // The last coin has saved the result and asked for the menu again. The host calls of
    // this cycle end with the last step of its scene: the new menu's belong to the next.
    if (phase_ == Phase::Reloading && UIGameOver::resultsDone() > resultsSeen_) {
        Report();
        phase_ = Phase::Reloaded;
        if (finished_) return;
    }
    hostEnd_ = HostActivity::Current()->callCounts();
    if (scene_.get() != gm) {
        // A freshly loaded game scene: the main menu is up.
        scene_ = gm;
        phase_ = Phase::Menu;
        phaseSince_ = now;
        gesture_.clear();
        gestureStep_ = 0;
        tripleAsked_ = false;
        shopper_.NewMenu();
        closeSeenAt_ = -1;
    }
    if (Pressing()) return;
    UIManager* screens = UIManager::Instance;
    switch (phase_) {
        case Phase::Menu: {
            UIGameStart* menu = UIGameStart::Instance;
            if (!screens || screens->mMenuIndex != UIManager::EnumMenu::Start || !menu || now - phaseSince_ < kLookTime)
                break;
            if (!Usable(menu->_ButtonStart) || shopper_.Step()) break;
            TakeBaseline();
            resultsSeen_ = UIGameOver::resultsDone();
            Press(menu->_ButtonStart);
            phase_ = Phase::Pairing;
            phaseSince_ = now;
            break;
        }
        case Phase::Pairing:
            if (gm->isPause) break;
            matchStart_ = now;
            nextThrowAt_ = now;
            pending_ = Result();
            pending_.tutorial = gm->mHelp > 0;
            pending_.opponentTrophies = gm->P_Then.mTrophy;
            phase_ = Phase::Playing;
            break;
        case Phase::Playing: {
            CenterWall* wall = CenterWall::Instance;
            if (wall && wall->outcome() != 0) {
                matchEnd_ = now;
                phase_ = Phase::Result;
                phaseSince_ = now;
                break;
            }
            if (gm->mHelp > 0) {
                // The lesson runs until its close button is pressed, once it has faded in
                // and been read.
                UIReady* ready = UIReady::Instance;
                if (!ready || !Usable(ready->_HelpCloseButton)) break;
                if (closeSeenAt_ < 0) closeSeenAt_ = now;
                if (now - closeSeenAt_ >= 0.5f + kLookTime) Press(ready->_HelpCloseButton);
                break;
            }
            DriveFinger(gm);
            break;
        }
        case Phase::Result: {
            UIGameOver* over = UIGameOver::Instance;
            if (!over || !over->countSaved() || over->reloadRequested() || now - phaseSince_ < kLookTime) break;
            if (pending_.outcome == 0) Record(gm, wallOutcome());
            if (tripleGold_ && pending_.outcome > 0 && !tripleAsked_ && Usable(over->BtnContinueX3)) {
                tripleAsked_ = true;
                Press(over->BtnContinueX3);
                phaseSince_ = now;
                break;
            }
            // The video's coins fly once the host has rewarded it (a window's video runs
            // 5 s); a host that stays silent gets continue after a while.
            if (over->coinsInFlight() > 0) {
                phase_ = Phase::Reloading;
                break;
            }
            if (tripleAsked_ && now - phaseSince_ < kVideoWait) break;
            if (Usable(over->BtnContinue)) {
                Press(over->BtnContinue);
                phase_ = Phase::Reloading;
            }
            break;
        }
        case Phase::Reloading:
        case Phase::Reloaded: break;
    }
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
    DicePlayer* die = gm->P_My._Dice;
    // A die the assist player was aiming when the lesson closed stays armed: take it too.
    const bool ready = die && (die->mState == DicePlayer::EnumDiceState::Wait || die->mState == DicePlayer::EnumDiceState::Aim);
    if (!ready || Time::time() < nextThrowAt_) return;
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

int AutoPilot::wallOutcome() { return CenterWall::Instance ? CenterWall::Instance->outcome() : 0; }

// What the match did; the save's side is filled in once the result has been stored.
void AutoPilot::Record(GameManager* gm, int outcome) {
    pending_.outcome = outcome;
    pending_.seconds = outcome != 0 ? matchEnd_ - matchStart_ : matchBegun() ? Time::time() - matchStart_ : 0.0f;
    pending_.diceMy = gm->statsMy.diceThrown;
    pending_.diceThen = gm->statsThen.diceThrown;
    pending_.unitsMy = gm->statsMy.unitsReleased;
    pending_.unitsThen = gm->statsThen.unitsReleased;
    pending_.skin = gm->P_My.mEnemyID;
    pending_.shopSpent = shopper_.spent();
}

std::map<std::string, int> AutoPilot::HostCallsSinceMark() {
    std::map<std::string, int> out = Since(hostEnd_, hostMark_);
    hostMark_ = hostEnd_;
    return out;
}

void AutoPilot::TakeBaseline() {
    const ReqData save = StoredRecord(*OnceData::Instance());
    trophiesBefore_ = save.mTrophy;
    goldBefore_ = save.mGold;
}

void AutoPilot::Report() {
    const OnceData* data = OnceData::Instance();
    const ReqData save = StoredRecord(*data);
    Result r = pending_;
    r.saveRead = data->isInit;
    r.trophies = save.mTrophy;
    r.gold = save.mGold;
    r.trophyChange = save.mTrophy - trophiesBefore_;
    r.goldChange = save.mGold - goldBefore_;
    r.level = save.Level;
    r.hostCalls = HostCallsSinceMark();
    ++reported_;
    wins_ += r.outcome > 0;
    losses_ += r.outcome < 0;
    secondsTotal_ += r.seconds;
    std::cout << ToJson(r, reported_) << std::endl;
    if (listener_) listener_(r);
    if (reported_ < matches_ && r.outcome != 0) return;
    finished_ = true;
    if (!printSummary_) return;
    nlohmann::ordered_json j;
    j["summary"] = true;
    j["matches"] = reported_;
    j["wins"] = wins_;
    j["losses"] = losses_;
    j["meanSeconds"] = std::round(secondsTotal_ / std::max(1, reported_) * 100.0) / 100.0;
    j["trophies"] = data->isInit ? nlohmann::ordered_json(save.mTrophy) : nullptr;
    j["gold"] = data->isInit ? nlohmann::ordered_json(save.mGold) : nullptr;
    std::cout << j.dump() << std::endl;
}

std::string AutoPilot::ToJson(const Result& r, int index) {
    nlohmann::ordered_json j;
    j["match"] = index;
    j["outcome"] = r.outcome > 0 ? "win" : r.outcome < 0 ? "loss" : "unfinished";
    j["seconds"] = std::round(r.seconds * 100.0) / 100.0;
    j["tutorial"] = r.tutorial;
    j["dice"] = {{"my", r.diceMy}, {"then", r.diceThen}};
    j["units"] = {{"my", r.unitsMy}, {"then", r.unitsThen}};
    j["skin"] = r.skin;
    j["shopSpent"] = r.shopSpent;
    j["opponentTrophies"] = r.opponentTrophies;
    // A run stopped before the start-up scene read the save knows nothing of it.
    auto fromSave = [&](auto value) { return r.saveRead ? nlohmann::ordered_json(value) : nullptr; };
    j["trophies"] = fromSave(r.trophies);
    j["trophyChange"] = fromSave(r.trophyChange);
    j["gold"] = fromSave(r.gold);
    j["goldChange"] = fromSave(r.goldChange);
    j["Level"] = fromSave(r.level);
    nlohmann::ordered_json host = nlohmann::ordered_json::object();
    for (const auto& [name, n] : r.hostCalls) host[name] = n;
    j["host"] = host;
    return j.dump();
}

void AutoPilot::ReportUnfinished() {
    if (finished_) return;
    hostEnd_ = HostActivity::Current()->callCounts();
    if (!matchBegun()) {
        // Stopped on a menu or in the search: this cycle has no match yet, and nothing of
        // the last one's (already reported) carries over; the save has not changed since
        // the last result or the start press.
        pending_ = Result();
        TakeBaseline();
    }
    // Stopped on the result screen: the match has its outcome, whatever is stored yet. A
    // triple-gold extra still in flight is stored as the screen goes with the run; that
    // happens first, so the line says what the file will hold.
    const bool ended = phase_ == Phase::Result || phase_ == Phase::Reloading;
    if (UIGameOver* over = UIGameOver::Instance) over->StoreOwedGold();
    if (GameManager* gm = GameManager::Instance; gm && pending_.outcome == 0) Record(gm, ended ? wallOutcome() : 0);
    Report();
    finished_ = true;
}

}  // namespace game
