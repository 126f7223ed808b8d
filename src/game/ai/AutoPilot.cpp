/*
 * Plays by turning game state into finger input, with one decision per fixed step. FixedUpdate
 * first sends what is left of a gesture, one pointer event a step, and only with none pending
 * looks at the current menu: shop and start, throw, or report and continue. Press and DriveFinger
 * both fill gesture_, set gestureStep_ back to 0 and send the first event at once. Report closes a
 * match and, after the last one, sets finished_, which stops all further steps.
 */
#include "game/ai/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/platform/HostActivity.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/dice/DicePlayer.h"
#include "game/ui/UIManager.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {
// Where the finger goes down: low on the screen, over the touch surface.
const Vector2 kPressAt{540, 420};
// Scales the die-to-target offset to the drag: a target 2 units along x and 4 along z from the die
// ends the drag at (540 + 50, 420 + 100) = (590, 520).
constexpr float kPixelsPerUnit = 25;
constexpr int kDragSteps = 4;
// A person looks at a screen for a moment before pressing on it.
constexpr float kPressDelay = 0.5f;

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// an earlier child wins over a later direct child. The root's own name is not tested.
GameObject* FindChild(GameObject* g, const char* name) {
    if (!g) return nullptr;
    for (int i = 0; i < g->transform()->childCount(); ++i) {
        GameObject* c = g->transform()->GetChild(i)->gameObject();
        if (c->name() == name) return c;
        if (GameObject* found = FindChild(c, name)) return found;
    }
    return nullptr;
}

// Keeps only the names whose count grew: now {a: 5, b: 2} against before {a: 3, b: 2} gives {a:
// 2}. A name missing from `before` counts from 0.
std::map<std::string, int> Since(const std::map<std::string, int>& now, const std::map<std::string, int>& before) {
    std::map<std::string, int> out;
    for (const auto& [name, n] : now) {
        auto it = before.find(name);
        const int d = n - (it == before.end() ? 0 : it->second);
        if (d > 0) out[name] = d;
    }
    return out;
}
}  // namespace

AutoPilot* AutoPilot::Install(int matches, bool printSummary) {
    auto* g = GameObject::Create("AutoPilot");
    g->DontDestroyOnLoad();
    auto* p = g->AddComponent<AutoPilot>();
    p->matches_ = std::max(1, matches);
    p->printSummary_ = printSummary;
    // The baseline for the first result line, so host calls made before the pilot existed are not
    // counted in it.
    p->hostSeen_ = HostActivity::Current()->callCounts();
    return p;
}

void AutoPilot::FixedUpdate() {
    if (finished_) return;
    GameManager* gm = GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    if (!gm || !ui) return;
    const float now = Time::time();
    // A different GameManager means a new scene. The rest of an old gesture is dropped, as its
    // positions belonged to the previous screen; with gesture_ empty, the leftover gestureStep_
    // cannot pass the size test below.
    if (scene_.get() != gm) {
        scene_ = gm;
        playing_ = false;
        reported_ = false;
        gesture_.clear();
        nextPressAt_ = now + kPressDelay;
        shopper_.NewMenu();
    }
    if (gestureStep_ < gesture_.size()) {
        SendGesture();
        return;
    }
    switch (ui->mMenuIndex) {
        case UIManager::EnumMenu::Start:
            // The shopper is not stepped until the press delay is over, and BtnStart waits for as
            // long as its Step returns true.
            if (now < nextPressAt_ || shopper_.Step()) break;
            Press(ui->menuStar, "BtnStart");
            break;
        case UIManager::EnumMenu::Ready: {
            if (gm->isPause) break;  // still pairing, or the wall has reached an end
            // The first unpaused step in Ready starts the clock, so time spent waiting before it
            // is not part of the match's seconds.
            if (!playing_) {
                playing_ = true;
                matchStart_ = now;
                nextThrowAt_ = now;
            }
            CenterWall* wall = CenterWall::Instance;
            // Once the wall has an outcome, matchEnd_ stays where it was; the wait for the result
            // screen does not lengthen the match.
            if (wall && wall->outcome() != 0) break;
            matchEnd_ = now;
            DriveFinger(gm);
            break;
        }
        case UIManager::EnumMenu::Win:
        case UIManager::EnumMenu::Failed:
            if (!reported_) {
                reported_ = true;
                Report(gm, ui->mMenuIndex == UIManager::EnumMenu::Win ? 1 : -1);
                nextPressAt_ = now + kPressDelay;
                break;
            }
            if (!finished_) Press(ui->menuResult, "BtnContinue");
            break;
        default:
            break;
    }
}

// Taps a button of a panel: down and up on its middle, as a finger would.
void AutoPilot::Press(GameObject* panel, const char* buttonName) {
    // Callers may ask on every step: until the panel is active, the time has come and the button
    // is interactable, the request simply has no effect.
    if (!panel || !panel->activeInHierarchy() || Time::time() < nextPressAt_) return;
    GameObject* g = FindChild(panel, buttonName);
    auto* button = g ? g->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable()) return;
    const Vector2 at = RectTransform::Of(g)->ScreenRect().center();
    // Two equal points make a tap: Down goes out now, Up on the next fixed step.
    gesture_ = {at, at};
    gestureStep_ = 0;
    SendGesture();
    // Pressed again a while later should this press not have taken.
    nextPressAt_ = Time::time() + 1.0f;
}

void AutoPilot::SendGesture() {
    PointerEvent e;
    e.position = gesture_[gestureStep_];
    // The event type follows from the index alone: first Down, last Up, Move between. A throw's
    // six points give Down, four Moves and Up. gestureStep_ must be below the size here.
    e.type = gestureStep_ == 0                      ? PointerEvent::Type::Down
             : gestureStep_ + 1 == gesture_.size() ? PointerEvent::Type::Up
                                                   : PointerEvent::Type::Move;
    Input::QueuePointer(e);
    ++gestureStep_;
}

Vector3 AutoPilot::ChooseTarget(GameManager* gm) const {
    const float wallZ = CenterWall::Instance ? CenterWall::Instance->transform()->position().z : 0.0f;
    // Intruders first: the one nearest the own end line is the most dangerous.
    const Enemy* worst = nullptr;
    if (EnemyManager::Instance) {
        for (const Enemy* e : EnemyManager::Instance->ThenEnemyList) {
            const Vector3 p = e->transform()->position();
            // Only active units on the player's side of the wall count as intruders; a smaller z
            // is nearer the player's end.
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
    // The landing point is 1.8 short of the wall but never nearer the own end than the lower
    // limit. With MAP_HIGHT 10 that limit is -9 + 2.8 = -6.2: a wall at 0 gives -1.8, a wall at -6
    // gives -6.2 instead of -7.8.
    return Vector3(Random::Range(-3.5f, 3.5f), 0, z);
}

void AutoPilot::DriveFinger(GameManager* gm) {
    DicePlayer* die = gm->P_My._Dice;
    if (!die || die->mState != DicePlayer::EnumDiceState::Wait || Time::time() < nextThrowAt_) return;
    const Vector3 start = die->transform()->position();
    const Vector3 target = ChooseTarget(gm);
    // The drag copies the offset from die to target, not the target's place on screen, so the
    // finger can start at kPressAt wherever the die stands.
    const Vector2 end = kPressAt + Vector2(target.x - start.x, target.z - start.z) * kPixelsPerUnit;
    gesture_.clear();
    gesture_.push_back(kPressAt);
    for (int i = 1; i <= kDragSteps; ++i)
        gesture_.push_back(kPressAt + (end - kPressAt) * (static_cast<float>(i) / kDragSteps));
    // The last Move already reached `end`; this repeat becomes the Up event, so the finger lifts
    // without a further jump.
    gesture_.push_back(end);
    gestureStep_ = 0;
    SendGesture();
    // A person takes a moment between throws.
    nextThrowAt_ = Time::time() + Random::Range(0.3f, 0.9f);
}

// ordered_json prints the keys in the order they are set here; seconds are rounded to hundredths,
// so 83.456 becomes 83.46.
std::string AutoPilot::ToJson(const Result& r, int index) {
    nlohmann::ordered_json j;
    j["match"] = index;
    j["outcome"] = r.outcome > 0 ? "win" : r.outcome < 0 ? "loss" : "unfinished";
    j["seconds"] = std::round(r.seconds * 100.0) / 100.0;
    j["dice"] = {{"my", r.diceMy}, {"then", r.diceThen}};
    j["units"] = {{"my", r.unitsMy}, {"then", r.unitsThen}};
    j["skin"] = r.skin;
    // Made an object explicitly, because a default json value is null: with no host calls the line
    // shows {} and not null.
    nlohmann::ordered_json host = nlohmann::ordered_json::object();
    for (const auto& [name, n] : r.host) host[name] = n;
    j["host"] = host;
    return j.dump();
}

void AutoPilot::Report(GameManager* gm, int outcome) {
    Result r;
    r.outcome = outcome;
    // A decided match ends at matchEnd_, a cut one at the present time; a match that never got
    // going counts 0 seconds.
    r.seconds = playing_ ? (outcome != 0 ? matchEnd_ : Time::time()) - matchStart_ : 0.0f;
    r.diceMy = gm->statsMy.diceThrown;
    r.diceThen = gm->statsThen.diceThrown;
    r.unitsMy = gm->statsMy.unitsReleased;
    r.unitsThen = gm->statsThen.unitsReleased;
    r.skin = gm->P_My.mEnemyID;
    const auto& counts = HostActivity::Current()->callCounts();
    // The difference must be taken before hostSeen_ moves on to the new counts, or it would be
    // empty.
    r.host = Since(counts, hostSeen_);
    hostSeen_ = counts;
    results_.push_back(r);
    std::cout << ToJson(r, static_cast<int>(results_.size())) << std::endl;

    // An outcome of 0 ends the run whatever the number of matches still to play.
    if (static_cast<int>(results_.size()) < matches_ && outcome != 0) return;  // on to the next match
    finished_ = true;
    if (printSummary_) {
        int wins = 0, losses = 0;
        double total = 0;
        // An unfinished match adds to the match count and the mean time, but to neither wins nor
        // losses.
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

// Ends the run through Report, so the summary follows here too when it was asked for. Without a
// GameManager nothing is printed and finished_ stays false.
void AutoPilot::ReportUnfinished() {
    if (finished_) return;
    if (GameManager* gm = GameManager::Instance) Report(gm, 0);
}

}  // namespace game
