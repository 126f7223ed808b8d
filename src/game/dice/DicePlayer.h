#pragma once
// The die a side throws. A tower queues it (setInit), its side activates it, a controller
// (the touch control, the opponent AI or the assist player) aims it with SetKeyDown and
// lets it go with SetMove. It flies on a ballistic arc, lands, settles, and turns its top
// face into units of its side at the resting point, then goes back to the pool. One die
// object serves many throws; its aim line, aim-point marker and burst effect are separate
// scene objects it owns and keeps across its trips through the pool.
//
// Each fixed step, unless the match is paused: the fall check, then the step of the state
// (Aim: turn tower and die, rebuild the line; Fire: launch; Move: settling; Stop: release).
#include <vector>

#include <functional>

#include "game/Engine.h"

namespace game {

class DicePlayer : public Behaviour {
public:
    // The die's moments the tutorial's hand follows: it landed (the hand hides), a
    // lesson's die released a unit (the throw is done). The matching screen, a room
    // above, listens; told at once, in the step they happen.
    enum class LessonMoment { Landed, UnitsReleased };
    static std::function<void(LessonMoment)> OnLessonMoment;

    enum class EnumDiceState { Wait = 0, Aim = 1, Fire = 2, Move = 3, Stop = 4 };

    EnumDiceState mState = EnumDiceState::Wait;
    float downMoveLongMAX = 2.5f;  // minimum distance for aiming and for firing
    Ref<Transform> endTrans;       // the aim-point marker
    Vector3 starPoint{0, 0, 0};    // launch point: where setInit placed the die
    std::vector<Vector3> _path;    // points of the aim line
    int resolution = 13;           // number of points of the aim line
    float height = 10;             // arc height; recomputed at every aiming step
    Ref<LineRenderer> lineRender;  // the aim line
    const Prefab* linePrefab = nullptr;
    const Prefab* endPrefab = nullptr;
    MeshRenderer* _renderer = nullptr;  // the die's body
    const Prefab* effectDestoryPrefab = nullptr;
    Ref<GameObject> effectDestory;  // the burst shown where the die ends
    Rigidbody* _rigidbody = nullptr;
    bool isMy = true;

    // Settling: a rotation component that moves by more than _subDiff counts as movement.
    float _subDiff = 0.05f;
    float _lastTime = 0;          // game-clock time of the last counted movement
    float _diceNumlastTime = 0;   // game-clock time of the last change of the top face
    float _diceNumlastNum = 0;    // the last top face read (0 while in the air)
    Quaternion _lastRotation{1, 0, 0, 0};

    bool isDouble = false;  // a doubling pad was collected: twice the units
    bool isBig = false;     // an enlarging pad was collected: big units

    // Damping of the body once it has come down on the field (the template sets them).
    // In the air the body keeps the template's own damping, so it flies the computed
    // arc; on the grass it bites and stops within a short tumble of where it landed.
    float groundDrag = 0;
    float groundAngularDrag = 0;

    DicePlayer();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Prepares a pooled die for its side: queued, at (_point.x, 1, _point.z), hidden.
    void setInit(bool _isMy, const Vector3& _point);
    // Turns the faces (the model with its markers) into one of the cube's 24 positions
    // (0: 1 up and 2 toward the player, as built). A die comes out of the pool in a
    // random one: the throw's spin is mostly about the upright axis, so a die that always
    // started with 1 up would mostly land with 1 up.
    void SetFaceTurn(int turn);
    static constexpr int kFaceTurns = 24;
    // Aims at a world point; ignored outside Wait and Aim and within downMoveLongMAX of
    // the die. The marker's z is kept inside the field's end lines.
    void SetKeyDown(const Vector3& _endPosition);
    // Lets the die go when it is aimed far enough from its launch point; otherwise it
    // stays in Aim, ready to be aimed again.
    void SetMove();
    // Shows or hides the aim line and the marker; hiding also collapses the line to two
    // points at the origin.
    void SetVisibleLine(bool _isVisible);
    // The side's look on the body, the line and the marker.
    void SetMaterial();
    // The tutorial look (translucent side colour) on the player's die during the tutorial.
    void SetHelpMaterial();
    // true: creates the burst effect if missing and hides it; false: shows it where the
    // die is, at scale 3.
    void SetEffectDestory(bool _isInit);
    // Frees the side's active-die slot so that the side takes its next queued die.
    void DelatePlayer();
    // Hides the aim line and marker and returns the die to the pool.
    void DestroyPut();

    // The point at t (0..1) of the quadratic Bezier curve from start to end with control
    // point center.
    static Vector3 GetBezierPoint(float t, const Vector3& start, const Vector3& center, const Vector3& end);
    // The value of the top face: the name of the highest face marker (on equal heights
    // the earlier marker wins); 0 when the die has no markers.
    int GetNum() const;

private:
    void FallCheck();
    void AimStep();
    void FireStep();
    void MoveStep();
    void StopStep();
    // Held at the tower while waiting and aiming; free under gravity once launched.
    void SetHeld(bool held);

    bool delatePending_ = false;  // a thrown die still has to free its side's slot
    float flightDrag_ = 0;        // the template's damping, for the flight
    float flightAngularDrag_ = 0;
    bool delateIsMy_ = true;      // the side that threw it
};

}  // namespace game
