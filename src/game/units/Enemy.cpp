#include "game/units/Enemy.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <string>

#include "engine/render/ParticleBurst.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/platform/AudioManager.h"
#include "game/units/EnemyManager.h"

namespace game {

namespace {

const std::string kActionState = "ActionState";

constexpr float kIdleDelay = 0.1f;        // outside the tutorial a unit starts running this long after set-up / a touch
constexpr float kHelpLifetime = 1.0f;     // a tutorial unit is removed this long after set-up / a touch
constexpr float kFallSpeed = 9.0f;        // a unit off the field sinks this fast
constexpr float kFallDepth = -1.0f;       // and is removed below this height
constexpr float kWallBand = 0.2f;         // a unit this close to the wall's z ...
constexpr float kWallShove = 1.0f;        // ... is put back this far along z
constexpr float kVelocityCap = 0.5f;      // an over-fast velocity component becomes this x moveSpeed
constexpr float kLookDistance = 100.0f;
constexpr float kScaleNormal = 1.2f;
constexpr float kScaleBig = 1.75f;
constexpr float kHelpHideTime = 2.0f;

bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The unit on the other side of a contact. Searched from the last component: the unit
// template adds Enemy last, and contacts between units come by the thousand every step.
Enemy* EnemyOf(GameObject* g) {
    if (!g) return nullptr;
    const auto& components = g->components();
    // Enemy is final, so comparing the exact type finds the same component as
    // a cast would, without walking the class hierarchy.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (Component* c = it->get(); typeid(*c) == typeid(Enemy)) return static_cast<Enemy*>(c);
    return nullptr;
}

}  // namespace

Enemy::Enemy() { Expose("HelpDisplay", [this] { HelpDisplay(); }); }

float Enemy::WallZ() {
    CenterWall* wall = CenterWall::Instance;
    return wall ? wall->transform()->position().z : 0.0f;
}

void Enemy::Awake() {
    // A fresh unit does nothing until it is set up for play.
    isInGameUI = true;
    SetEffectDestory(true);
    if (!_animator) _animator = gameObject()->GetComponent<Animator>();
    if (!_rigidbody) _rigidbody = gameObject()->GetComponent<Rigidbody>();
}

void Enemy::OnDestroy() {
    // A unit destroyed outright (not released to the pool) must not stay listed.
    EnemyManager* roster = EnemyManager::Instance;
    if (roster && listed_) {
        const bool wasPushing = indexedState_ == EnumAction::Push;
        roster->Unlist(this);
        if (wasPushing && CenterWall::Instance) CenterWall::Instance->SetMoveSpeed();
    }
    if (GameObject* fx = effectDestory.get()) GameObject::Destroy(fx);
}

void Enemy::WriteActionState(EnumAction _action) {
    mActionState = _action;
    if (listed_ && indexedState_ != _action)
        if (EnemyManager* roster = EnemyManager::Instance) roster->Reindex(this);
}

void Enemy::MoveTo(const Vector3& position) {
    transform()->SetPosition(position);
    // The crowd grid holds the player's positions; steering them makes it stale.
    if (isMy && listed_)
        if (EnemyManager* roster = EnemyManager::Instance) roster->MarkUnitsMoved();
}

void Enemy::SetIsMy(bool _isMy, bool _isBig, int _EnemyType) {
    EnemyManager* roster = EnemyManager::Instance;
    GameManager* gm = GameManager::Instance;

    // A hidden tutorial unit's comeback belongs to its old use.
    CancelInvoke("HelpDisplay");
    removed_ = false;

    mAround = 0;
    _enemyList = nullptr;
    // A reused unit must not run at its previous life's target before it has looked for one.
    _targetPosition = Vector3(0);
    isMy = _isMy;
    isBig = _isBig;
    moveSpeed = roster ? roster->speedMax : 3.0f;
    WriteActionState(EnumAction::Idle);  // the animation parameter is left as it is
    _idelTime = Time::time();

    int skinId = _EnemyType;
    if (_EnemyType < 0) {
        isInGameUI = false;
        _HelpID = 0;  // the die release sets it afterwards during the tutorial
        SetEffectDestory(true);
        SetIsSideUP();
        if (roster) roster->AddEnemy(this);
        skinId = gm ? gm->Side(isMy).mEnemyID : 0;
        SetLookAtWall();
    } else {
        // Display only: no list, no effect, never moves. A reused unit hides the effect of
        // its last removal, as a fresh one has none on show.
        isInGameUI = true;
        if (roster && listed_) roster->Unlist(this);
        if (GameObject* fx = effectDestory.get()) fx->SetActive(false);
    }

    const float scale = isBig ? kScaleBig : kScaleNormal;
    transform()->SetLocalScale(Vector3(scale));
    if (_EnemyType < 0) {
        // The template's magnitude times the side's power (the unit-power upgrade),
        // doubled when big; the sign says which way the unit pushes the wall.
        const float sidePower = gm ? gm->Side(isMy).mPower : 1.0f;
        const float magnitude = std::fabs(powerMagnitude * sidePower) * (isBig ? 2.0f : 1.0f);
        mPower = isMy ? magnitude : -magnitude;
    }

    // Skin: the body colour and the extra part of the skin-table entry.
    if (_addObj) {
        GameObject::Destroy(_addObj);
        _addObj = nullptr;
    }
    if (!roster || roster->_enemySprits.empty()) return;
    const auto& skins = roster->_enemySprits;
    // Callers keep skin ids inside the table; an id outside it takes the nearest entry
    // rather than reading past the table.
    const size_t index = static_cast<size_t>(std::clamp(skinId, 0, static_cast<int>(skins.size()) - 1));
    const EnemySprit& skin = skins[index];
    if (_renderer) _renderer->SetMaterial(skin._mater);
    for (MeshRenderer* limb : _limbRenderers) limb->SetMaterial(skin._mater);
    if (skin._bip == EnemySprit::EnumBip::Empty || !skin._bodyObj) return;
    GameObject* anchor = skin._bip == EnemySprit::EnumBip::Arm ? _armObj : _headObj;
    if (!anchor) return;
    GameObject* part = skin._bodyObj->Instantiate(Vector3(0), IdentityRotation(), nullptr);
    if (!part) return;
    part->transform()->SetParent(anchor->transform(), false);
    part->transform()->SetLocalPosition(skin._bodyObj->localPosition);
    part->transform()->SetLocalRotation(skin._bodyObj->localRotation);
    part->transform()->SetLocalScale(skin._bodyObj->localScale);
    _addObj = part;
}

void Enemy::SetIsSideUP() {
    const float wz = WallZ();
    const float z = transform()->position().z;
    isSideUP = z > wz;
    // The player's half is the one with the smaller z; a unit level with the wall counts
    // as standing in the player's half.
    const bool camp = isMy ? (z <= wz) : (z > wz);
    isMyCamp = camp;
    if (listed_ && indexedCamp_ != camp)
        if (EnemyManager* roster = EnemyManager::Instance) roster->Reindex(this);
}

void Enemy::SetLookAtWall() {
    const Vector3 p = transform()->position();
    const float dz = isSideUP ? -kLookDistance : kLookDistance;
    transform()->LookAt(Vector3(0, 0, p.z + dz));
}

void Enemy::SetActionState(EnumAction _action) {
    // An idle unit leaves Idle only through its idle timer; a winner stays a winner
    // until its next set-up.
    if (mActionState == EnumAction::Idle || mActionState == EnumAction::Win) return;
    WriteActionState(_action);
    switch (_action) {
        case EnumAction::Idle: SetActionInt(0); break;
        case EnumAction::Run: SetActionInt(1); break;
        // Pushing from its own half looks different from pushing in the enemy's half.
        case EnumAction::Push: SetActionInt(isSideUP != isMy ? 2 : 3); break;
        case EnumAction::Win: SetActionInt(4); break;
    }
    if (CenterWall::Instance) CenterWall::Instance->SetMoveSpeed();
}

void Enemy::SetActionInt(int _id) {
    if (!_animator) return;
    // Pushers ask for Push again every step they touch the wall or a pushing teammate;
    // writing the value it already holds would change nothing.
    if (writtenAction_ == _id) return;
    _animator->SetInteger(kActionState, _id);
    writtenAction_ = _id;
}

void Enemy::SetEffectDestory(bool _isInit) {
    if (_isInit) {
        if (!effectDestory && effectDestoryPrefab)
            effectDestory = effectDestoryPrefab->Instantiate(transform()->position(), IdentityRotation());
        if (GameObject* fx = effectDestory.get()) fx->SetActive(false);
        return;
    }
    GameObject* fx = effectDestory.get();
    if (!fx) return;
    fx->transform()->SetPosition(transform()->position());
    auto* burst = fx->GetComponentInChildren<ParticleBurst>();
    if (burst) {
        if (GameManager* gm = GameManager::Instance) burst->color = gm->GetPlayerColor(isMy);
    }
    // Showing the effect plays its burst; one still on show (a tutorial unit hidden and
    // back, then removed) plays again from the start. It stays shown until the unit's
    // next set-up hides it.
    if (fx->activeSelf()) {
        if (burst) burst->Play();
    } else {
        fx->SetActive(true);
    }
}

void Enemy::ShowRemoval() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("EnemyOver");
    if (GameManager* gm = GameManager::Instance)
        gm->AddEffectScore("-1", transform()->position(), gm->GetPlayerColor(isMy));
    SetEffectDestory(false);
}

void Enemy::DestroyPut(bool _isEffer) {
    // Removed once: a unit that sinks and is touched in the same step, or is hit by two
    // things at once, shows one "-1", not two.
    if (removed_) return;
    removed_ = true;
    if (_isEffer) ShowRemoval();
    CancelInvoke("HelpDisplay");
    ObjectPool::Current().Release(gameObject());
    if (EnemyManager* roster = EnemyManager::Instance) roster->RemoveEnemy(this);
    if (CenterWall::Instance) CenterWall::Instance->SetMoveSpeed();
}

void Enemy::HelpHid() {
    if (removed_) return;
    ShowRemoval();
    gameObject()->SetActive(false);
    Invoke("HelpDisplay", kHelpHideTime);
}

void Enemy::HelpDisplay() {
    // Back where it was, unless it was removed in the meantime.
    if (removed_) return;
    gameObject()->SetActive(true);
}

void Enemy::FixedUpdate() {
    if (isInGameUI) return;
    GameManager* gm = GameManager::Instance;
    const float step = Time::deltaTime();
    const float wide = gm ? gm->MAP_WIDE : scene::kFieldHalfWidth;
    const float hight = gm ? gm->MAP_HIGHT : scene::kFieldHalfLength;

    Vector3 p = transform()->position();
    if (std::fabs(p.x) > wide || std::fabs(p.z) > hight) {
        // Off the field: it sinks out of sight.
        p.y -= kFallSpeed * step;
        MoveTo(p);
    }
    if (p.y < kFallDepth) {
        DestroyPut(true);
        return;
    }
    if (!gm || gm->isPause) return;

    SetIsSideUP();
    const float wz = WallZ();
    if (std::fabs(wz - p.z) < kWallBand) {
        // Never inside the wall: the player's units step back toward their end, the
        // opponent's toward theirs, whichever side of the wall they are on.
        p.z += isMy ? -kWallShove : kWallShove;
        MoveTo(p);
    }
    SetVelocityZ();
    EnemyAI();
}

void Enemy::AdvanceToWall(float step) {
    Vector3 p = transform()->position();
    p.z += isSideUP ? -moveSpeed * step : moveSpeed * step;
    MoveTo(p);
    SetLookAtWall();
}

void Enemy::EnemyAI() {
    EnemyManager* roster = EnemyManager::Instance;
    if (!roster) return;
    _enemyList = isMy ? &roster->ThenEnemyList : &roster->MyEnemyList;
    const float step = Time::deltaTime();
    switch (mActionState) {
        case EnumAction::Idle: {
            const float since = Time::time() - _idelTime;
            if (_HelpID <= 0 && since > kIdleDelay) {
                // Out of Idle by the timer, past the guard; the wall has nothing new to count.
                WriteActionState(EnumAction::Run);
                SetActionInt(1);
            } else if (_HelpID >= 1 && since > kHelpLifetime) {
                DestroyPut(true);
            }
            break;
        }
        case EnumAction::Run: {
            SeekEnemyTag();
            if (IsZero(_targetPosition)) {
                AdvanceToWall(step);
                break;
            }
            const Vector3 p = transform()->position();
            const Vector3 d = _targetPosition - p;
            const float dist = glm::length(d);
            const float maxStep = moveSpeed * step;
            MoveTo(dist <= maxStep || dist <= 0 ? _targetPosition : p + d / dist * maxStep);
            transform()->LookAt(_targetPosition);
            break;
        }
        case EnumAction::Push:
            AdvanceToWall(step);
            // In the enemy's half a pusher turns on any enemy standing there.
            if (!isMyCamp && roster->AnyInCamp(!isMy, true)) SetActionState(EnumAction::Run);
            break;
        case EnumAction::Win: break;
    }
}

void Enemy::SeekEnemyTag() {
    EnemyManager* roster = EnemyManager::Instance;
    if (!roster) return;
    if (!_enemyList) _enemyList = isMy ? &roster->ThenEnemyList : &roster->MyEnemyList;
    _targetPosition = Vector3(0);
    if (_enemyList->empty()) return;
    // In its own half a unit hunts intruders (enemies out of their half); in the enemy's
    // half it hunts the enemies at home there. Running ones first, then any, in list order.
    if (Enemy* target = roster->FindTarget(!isMy, !isMyCamp)) _targetPosition = target->transform()->position();
}

void Enemy::SetVelocityZ() {
    if (!_rigidbody) return;
    const Vector3 v = _rigidbody->velocity();
    if (std::fabs(v.z) > moveSpeed)
        _rigidbody->SetVelocity(Vector3(v.x, 0, std::copysign(kVelocityCap * moveSpeed, v.z)));
}

void Enemy::SetVelocityX() {
    if (!_rigidbody) return;
    const Vector3 v = _rigidbody->velocity();
    if (std::fabs(v.x) > moveSpeed)
        _rigidbody->SetVelocity(Vector3(std::copysign(kVelocityCap * moveSpeed, v.x), 0, v.z));
}

void Enemy::SetAround() {
    if (!isMy) return;
    mAround = 0;
    EnemyManager* roster = EnemyManager::Instance;
    if (!roster) return;
    mAround = roster->CountAround(this) * (isBig ? 2 : 1);
}

void Enemy::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(scene::kTagEnemy)) return;
    Enemy* them = EnemyOf(other);
    if (!them) return;
    GameManager* gm = GameManager::Instance;
    const bool tutorial = gm && gm->mHelp > 0;
    const float now = Time::time();
    _idelTime = now;
    if (them->isMy == isMy) return;
    // Each unit of a touch handles it for itself, but the engine hands a contact to the
    // second unit only while the first is still on the field: so the first settles the
    // touch for both. A touch costs each side one unit, whatever their sizes; in the
    // tutorial the opponent's unit is hidden and the player's is unharmed.
    them->_idelTime = now;
    Enemy* theirs = isMy ? them : this;
    if (!tutorial) {
        DestroyPut(true);
        them->DestroyPut(true);
    } else {
        theirs->HelpHid();
    }
}

void Enemy::OnCollisionStay(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag(scene::kTagEnemy)) {
        SetVelocityX();
        Enemy* them = EnemyOf(other);
        // Pushing spreads along a chain of touching teammates.
        if (them && them->isMy == isMy && mActionState == EnumAction::Push) them->SetActionState(EnumAction::Push);
        return;
    }
    if (!other->CompareTag(scene::kTagWall)) return;
    // In the tutorial the first unit at the wall wakes the assist player.
    if (GameManager* gm = GameManager::Instance; gm && gm->mHelp > 0) gm->wallTouchedInLesson = true;
    if (isMyCamp) {
        if (IsZero(_targetPosition)) SetActionState(EnumAction::Push);
        return;
    }
    SeekEnemyTag();
    SetActionState(IsZero(_targetPosition) ? EnumAction::Push : EnumAction::Run);
}

void Enemy::OnCollisionExit(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag(scene::kTagEnemy)) {
        Enemy* them = EnemyOf(other);
        if (!them || them->isMy != isMy) return;
        if (them->mActionState == EnumAction::Push) SetActionState(EnumAction::Run);
        if (them->mActionState == EnumAction::Idle && _rigidbody) _rigidbody->SetVelocity(Vector3(0));
        return;
    }
    if (other->CompareTag(scene::kTagWall)) {
        SetActionState(EnumAction::Run);
        SetVelocityZ();
    }
}

}  // namespace game
