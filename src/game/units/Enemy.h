#pragma once
// One small soldier of a side. Set up for play it waits 0.1 s, then runs at an opposing
// unit in its half of the field or straight at the wall, and pushes the wall; two
// opposing units that touch destroy each other. Units come from the object pool and go
// back to it, so every set-up (SetIsMy) leaves a unit in the same state whether the
// object is new or reused.
//
// The roster (EnemyManager) keeps indexes of the units by side, half and action state so
// that targeting, the wall's speed and the crowd count cost about the same per unit
// however many units are on the field. Those indexes follow mActionState and isMyCamp:
// change them through SetActionState / SetIsSideUP (never by writing the fields), and
// enlist or remove units only through SetIsMy / DestroyPut / EnemyManager::RemoveEnemy.
#include <vector>

#include "game/Engine.h"

namespace game {

class EnemyManager;

class Enemy final : public Behaviour {
public:
    enum class EnumAction { Idle, Run, Push, Win };

    // What the fixed step and a contact read, of this unit and of the one it touches,
    // first: a crowd steps thousands of units and hands out thousands of contacts a step,
    // and these then lie in one or two cache lines.
    bool isMy = true;
    bool isSideUP = false;    // above the wall: z greater than the wall's z
    bool isMyCamp = false;    // standing in its own side's half
    bool isInGameUI = true;   // display-only (menu lobby, shop preview): takes no part in the match
    EnumAction mActionState = EnumAction::Idle;
    float moveSpeed = 3;      // running and pushing speed, from the roster's speedMax
    float _idelTime = 0;      // game time of the set-up or of the last touch with a unit
    Rigidbody* _rigidbody = nullptr;
    Vector3 _targetPosition{0, 0, 0};  // the point the unit runs to; zero: no target
    float mPower = 0;                  // push power; positive for the player, negative for the opponent
    std::vector<Enemy*>* _enemyList = nullptr;  // the opposing side's roster list
    int _HelpID = 0;          // tutorial stage of a unit released during the tutorial, else 0

private:
    // Roster and animation bookkeeping that the fixed step and a change of action state read.
    bool listed_ = false;
    bool indexedCamp_ = false;
    EnumAction indexedState_ = EnumAction::Idle;
    int writtenAction_ = -1;  // the "ActionState" this unit last wrote

public:
    Animator* _animator = nullptr;
    MeshRenderer* _renderer = nullptr;           // body renderer that shows the skin (template)
    std::vector<MeshRenderer*> _limbRenderers;   // arms and feet, in the skin's colour too (template)
    const Prefab* effectDestoryPrefab = nullptr;  // destroy-effect template (template)
    GameObject* _headObj = nullptr;              // attachment point on the head (template)
    GameObject* _armObj = nullptr;               // attachment point on the arm (template)
    Ref<GameObject> effectDestory;               // this unit's own destroy effect, made once
    int mAround = 0;         // crowd count, read by the computer players
    GameObject* _addObj = nullptr;  // the skin's extra part currently attached
    bool isBig = false;

    // Power magnitude of the template; a unit set up for play pushes with this times its
    // side's power (PlayerManager::mPower), doubled when big.
    float powerMagnitude = 1;

    Enemy();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    // Full set-up for a side, a size and a skin. _EnemyType < 0: a unit for play, enlisted
    // in its side's roster list with the side's skin; >= 0: display only, with that skin.
    void SetIsMy(bool _isMy, bool _isBig, int _EnemyType);
    // Turns the unit to face the wall along the field's length.
    void SetLookAtWall();
    // Changes the action state, the animation and the wall's speed. A unit in Idle or Win
    // ignores the request entirely.
    void SetActionState(EnumAction _action);
    // Writes the animation parameter "ActionState".
    void SetActionInt(int _id);
    // true: makes (once) and hides the destroy effect; false: shows it where the unit is.
    void SetEffectDestory(bool _isInit);
    // Removes the unit: back to the pool, out of its roster list; with the effect, the
    // "-1" text and the sound when _isEffer. A unit already removed is left alone.
    void DestroyPut(bool _isEffer);
    // Tutorial only: shows the removal, hides the unit for 2 s, then shows it again. It
    // stays in its roster list while hidden.
    void HelpHid();
    void HelpDisplay();
    // Recomputes isSideUP and isMyCamp from the unit's and the wall's z.
    void SetIsSideUP();
    // Acts by action state; called by the fixed-step handling.
    void EnemyAI();
    // Chooses _targetPosition: the first running opposing unit (list order) in this unit's
    // half, else the first opposing unit there, else none (zero).
    void SeekEnemyTag();
    // Cap the rigid body's velocity along z / x at 0.5 x moveSpeed once it exceeds moveSpeed.
    void SetVelocityZ();
    void SetVelocityX();
    // Crowd count of a player's unit: teammates within 0.5 (itself included), twice as
    // many for a big unit. An opponent's unit is left unchanged.
    void SetAround();

    // The roster's bookkeeping (read-only for others): set-up order and listed side.
    unsigned long long rosterSeq() const { return rosterSeq_; }
    bool listed() const { return listed_; }

private:
    friend class EnemyManager;

    void WriteActionState(EnumAction _action);  // the field, with the roster's indexes
    void AdvanceToWall(float step);
    void MoveTo(const Vector3& position);       // moves the unit by code
    void ShowRemoval();                         // sound, "-1" text and effect
    static float WallZ();

    // Roster bookkeeping: the values the indexes hold for this unit.
    unsigned long long rosterSeq_ = 0;
    bool listedIsMy_ = false;
    float indexedPower_ = 0;
    bool removed_ = false;  // released by DestroyPut since the last set-up
};

}  // namespace game
