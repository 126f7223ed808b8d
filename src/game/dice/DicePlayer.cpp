#include "game/dice/DicePlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/core/Tower.h"
#include "game/dice/PhysicsUtil.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/platform/AudioManager.h"
#include "game/platform/JniAndroid.h"
#include "game/units/Enemy.h"

namespace game {

std::function<void(DicePlayer::LessonMoment)> DicePlayer::OnLessonMoment;

namespace {

void Play(const char* sound) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(sound);
}

// The unit a collider belongs to: the collider may sit on the unit's object or below it.
Enemy* UnitOf(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (auto* e = t->gameObject()->GetComponent<Enemy>()) return e;
    return nullptr;
}

// The marker's first grandchild carries what is drawn on the field: a picture (Image)
// or a model (MeshRenderer). Each marker has its own material, so colouring one leaves
// the other dice alone.
void SetMarkerColor(Transform* marker, const Color& c) {
    Transform* child = marker ? marker->GetChild(0) : nullptr;
    Transform* grandchild = child ? child->GetChild(0) : nullptr;
    if (!grandchild) return;
    if (auto* image = grandchild->gameObject()->GetComponent<Image>()) image->color = c;
    if (auto* ring = grandchild->gameObject()->GetComponent<MeshRenderer>())
        if (ring->sharedMaterial) ring->sharedMaterial->color = c;
}

}  // namespace

DicePlayer::DicePlayer() {
    Expose("DelatePlayer", [this] { DelatePlayer(); });
}

void DicePlayer::Awake() {
    if (!lineRender && linePrefab) {
        GameObject* line = linePrefab->Instantiate(Vector3(0), transform()->rotation());
        lineRender = line->GetComponent<LineRenderer>();
        line->SetActive(false);
    }
    if (!endTrans && endPrefab) {
        GameObject* marker = endPrefab->Instantiate(transform()->position(), transform()->rotation());
        endTrans = marker->transform();
        marker->SetActive(false);
    }
    _rigidbody = gameObject()->GetComponent<Rigidbody>();
    if (_rigidbody) {
        flightDrag_ = _rigidbody->drag();
        flightAngularDrag_ = _rigidbody->angularDrag();
    }
    if (!_renderer) _renderer = gameObject()->GetComponent<MeshRenderer>();
    SetEffectDestory(true);
}

void DicePlayer::OnDestroy() {
    // The line, the marker and the burst are the die's own, though not its children.
    if (lineRender) GameObject::Destroy(lineRender->gameObject());
    if (endTrans) GameObject::Destroy(endTrans->gameObject());
    if (effectDestory) GameObject::Destroy(effectDestory.get());
}

void DicePlayer::setInit(bool _isMy, const Vector3& _point) {
    mState = EnumDiceState::Wait;
    isMy = _isMy;
    if (GameManager* gm = GameManager::Instance) gm->Side(isMy)._DiceList.push_back(this);

    const Vector3 at(_point.x, 1, _point.z);
    transform()->SetPositionAndRotation(at, IdentityRotation());
    SetFaceTurn(Random::RangeExclusive(0, kFaceTurns));
    starPoint = at;

    SetVisibleLine(false);
    SetHeld(true);
    SetMaterial();
    isDouble = false;
    isBig = false;

    // It waits hidden in the queue until its side takes it.
    gameObject()->SetActive(false);
}

void DicePlayer::SetHeld(bool held) {
    if (!_rigidbody) return;
    // The tower holds the die at the launch point: nothing pushes it off while it is
    // aimed, and it keeps still however long the player takes.
    _rigidbody->SetVelocity(Vector3(0));
    _rigidbody->SetAngularVelocity(Vector3(0));
    if (_rigidbody->isKinematic() != held) _rigidbody->SetKinematic(held);
}

void DicePlayer::SetKeyDown(const Vector3& _endPosition) {
    if (mState != EnumDiceState::Wait && mState != EnumDiceState::Aim) return;
    if (Distance(transform()->position(), _endPosition) <= downMoveLongMAX) return;
    if (mState == EnumDiceState::Wait) SetVisibleLine(true);
    mState = EnumDiceState::Aim;

    Vector3 point = _endPosition;
    const float limit = GameManager::Instance ? GameManager::Instance->MAP_HIGHT - 1 : scene::kFieldHalfLength - 1;
    if (std::fabs(point.z) > limit) point.z = std::copysign(limit, point.z);
    if (endTrans) endTrans->SetPosition(point);
}

void DicePlayer::SetMove() {
    if (mState != EnumDiceState::Aim || !endTrans) return;
    if (Distance(starPoint, endTrans->position()) <= downMoveLongMAX) return;
    Play("DiceFire");
    mState = EnumDiceState::Fire;
}

void DicePlayer::SetVisibleLine(bool _isVisible) {
    if (lineRender) {
        lineRender->gameObject()->SetActive(_isVisible);
        if (!_isVisible) {
            lineRender->SetPositionCount(2);
            lineRender->SetPosition(0, Vector3(0));
            lineRender->SetPosition(1, Vector3(0));
        }
    }
    if (endTrans) endTrans->gameObject()->SetActive(_isVisible);
}

void DicePlayer::SetMaterial() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (_renderer) {
        if (MaterialPtr m = gm->GetPlayerMaterial(isMy)) _renderer->SetMaterial(m);
    }
    const Color c = gm->GetPlayerColor(isMy);
    if (lineRender) {
        lineRender->startColor = c;
        lineRender->endColor = c;
    }
    SetMarkerColor(endTrans.get(), c);
}

void DicePlayer::SetHelpMaterial() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->mHelp <= 0 || !isMy || !gm->_HelpMaterial) return;
    Color c = gm->GetPlayerColor(true);
    c.a = 0.4f;
    gm->_HelpMaterial->color = c;
    if (_renderer) _renderer->SetMaterial(gm->_HelpMaterial);
    if (lineRender) {
        lineRender->startColor = c;
        lineRender->endColor = c;
    }
    SetMarkerColor(endTrans.get(), c);
}

void DicePlayer::SetEffectDestory(bool _isInit) {
    if (_isInit) {
        if (!effectDestory && effectDestoryPrefab)
            effectDestory = effectDestoryPrefab->Instantiate(transform()->position(), IdentityRotation());
        if (effectDestory) effectDestory->SetActive(false);
        return;
    }
    if (!effectDestory) return;
    // Off and on again, so a burst still playing from the last throw starts afresh.
    effectDestory->SetActive(false);
    effectDestory->transform()->SetPosition(transform()->position());
    effectDestory->transform()->SetLocalScale(Vector3(3, 3, 3));
    effectDestory->SetActive(true);
}

void DicePlayer::DelatePlayer() {
    GameManager* gm = GameManager::Instance;
    // The slot belongs to the side that threw: by now the pool may have handed this die
    // to the other side.
    const bool side = delatePending_ ? delateIsMy_ : isMy;
    delatePending_ = false;
    if (!gm) return;
    PlayerManager& p = gm->Side(side);
    if (p._Dice == this) p._Dice = nullptr;
}

void DicePlayer::DestroyPut() {
    SetVisibleLine(false);
    ObjectPool::Current().Release(gameObject());
}

Vector3 DicePlayer::GetBezierPoint(float t, const Vector3& start, const Vector3& center, const Vector3& end) {
    const float u = 1 - t;
    return u * u * start + 2 * t * u * center + t * t * end;
}

void DicePlayer::SetFaceTurn(int turn) {
    // Six faces up, each at four quarter turns about the upright axis.
    static const Vector3 kUp[6] = {{0, 0, 0}, {90, 0, 0}, {180, 0, 0}, {-90, 0, 0}, {0, 0, 90}, {0, 0, -90}};
    turn = ((turn % kFaceTurns) + kFaceTurns) % kFaceTurns;
    const Quaternion q = Euler(0, 90.0f * static_cast<float>(turn % 4), 0) * Euler(kUp[turn / 4].x, 0, kUp[turn / 4].z);
    for (int i = 0; i < transform()->childCount(); ++i) {
        Transform* c = transform()->GetChild(i);
        const std::string& name = c->gameObject()->name();
        if (name == "Faces" || name == "Model") c->SetLocalRotation(q);
    }
}

int DicePlayer::GetNum() const {
    Transform* faces = transform()->GetChild(0);
    if (!faces || faces->childCount() == 0) return 0;
    Transform* best = faces->GetChild(0);
    float bestY = best->position().y;
    for (int i = 1; i < faces->childCount(); ++i) {
        Transform* f = faces->GetChild(i);
        const float y = f->position().y;
        if (y > bestY) {
            best = f;
            bestY = y;
        }
    }
    const std::string& name = best->gameObject()->name();
    int value = 0;
    std::from_chars(name.data(), name.data() + name.size(), value);
    return value;
}

void DicePlayer::FixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->isPause) return;

    // A die that left the field goes back to the pool and releases nothing.
    const bool fell = transform()->position().y < -2;
    if (fell) DestroyPut();

    switch (mState) {
        case EnumDiceState::Wait: break;
        case EnumDiceState::Aim: AimStep(); break;
        case EnumDiceState::Fire: FireStep(); break;
        case EnumDiceState::Move: MoveStep(); break;
        case EnumDiceState::Stop:
            if (!fell) StopStep();
            break;
    }
}

void DicePlayer::AimStep() {
    if (!endTrans) return;
    GameManager* gm = GameManager::Instance;
    const Vector3 p = transform()->position();
    const Vector3 e = endTrans->position();

    Tower* tower = gm->Side(isMy)._Tower;
    if (tower && tower->towerTran) {
        Transform* top = tower->towerTran;
        top->LookAt(Vector3(e.x, top->position().y, e.z));
    }
    transform()->LookAt(Vector3(e.x, p.y, e.z));

    height = std::clamp(Distance(p, e) * 0.5f, 4.0f, 11.0f);
    const Vector3 control = (p + e) * 0.5f + kUp * height;

    _path.resize(static_cast<size_t>(std::max(resolution, 0)));
    for (int i = 0; i < resolution; ++i) {
        // The line starts one step away from the die and ends exactly on the marker.
        const float t = static_cast<float>(i + 1) / static_cast<float>(resolution);
        _path[static_cast<size_t>(i)] = GetBezierPoint(t, p, control, e);
    }
    if (lineRender) {
        lineRender->SetPositionCount(resolution);
        lineRender->SetPositions(_path);
    }
}

void DicePlayer::FireStep() {
    GameManager* gm = GameManager::Instance;
    _lastTime = 0;
    SetHeld(false);
    if (_rigidbody) {
        _rigidbody->SetDrag(flightDrag_);
        _rigidbody->SetAngularDrag(flightAngularDrag_);
    }

    if (_rigidbody && endTrans) {
        const Vector3 v = PhysicsUtil::findInitialVelocity(starPoint, endTrans->position(), height * 0.5f, 0.11f);
        _rigidbody->AddForce(v * _rigidbody->mass(), Rigidbody::ForceMode::Impulse);
        // The third lesson shows a clean throw: no spin.
        if (gm->GetHelpID() != 3) {
            const int a = Random::RangeInclusive(-1, 1);
            const int b = Random::RangeInclusive(-1, 1);
            const int s = Random::RangeInclusive(2, 19);
            _rigidbody->SetAngularVelocity(Vector3(a * s, s, b * s));
        }
    }

    if (Tower* tower = gm->Side(isMy)._Tower) tower->SetFire(true);
    gm->Stats(isMy).diceThrown += 1;

    // 1 s after the throw the tower may hand out the next die while this one still rolls.
    delatePending_ = true;
    delateIsMy_ = isMy;
    Invoke("DelatePlayer", 1.0f);
    mState = EnumDiceState::Move;
}

void DicePlayer::MoveStep() {
    const float now = Time::time();
    const Quaternion rotation = transform()->rotation();

    // Until the die first touches the floor or the wall it is in the air: nothing settles.
    if (endTrans && endTrans->gameObject()->activeSelf()) {
        _lastTime = now;
        _diceNumlastTime = now;
        _lastRotation = rotation;
        _diceNumlastNum = 0;
        return;
    }

    const int n = GetNum();
    if (static_cast<float>(n) != _diceNumlastNum) {
        // The player feels every change of the top face, the landing included.
        if (isMy && JniAndroid::Instance) JniAndroid::Instance->CreateVibrator(20);
        _diceNumlastNum = static_cast<float>(n);
        _diceNumlastTime = now;
    }

    // q and -q are the same turn; the physics may hand back either, so compare like with like.
    const Quaternion turned = glm::dot(rotation, _lastRotation) < 0 ? -rotation : rotation;
    if (std::fabs(turned.x - _lastRotation.x) > _subDiff || std::fabs(turned.z - _lastRotation.z) > _subDiff) {
        _lastTime = now;
        _lastRotation = turned;
    }

    // At rest once it has lain still for 0.5 s, or its top face has held for 1.3 s.
    if (now - _lastTime > 0.5f || now - _diceNumlastTime > 1.3f) {
        _lastRotation = IdentityRotation();
        _lastTime = now;
        mState = EnumDiceState::Stop;
        if (GameManager* gm = GameManager::Instance) gm->P_My.mAimVector = Vector3(0);
    }
}

void DicePlayer::StopStep() {
    GameManager* gm = GameManager::Instance;

    // Collect the pads it rests on: those it entered last. Taking a pad shortens the
    // list, so walk it again until a walk takes nothing.
    if (DJManager* pads = DJManager::Instance) {
        for (bool took = true; took;) {
            took = false;
            const std::vector<DJ*> walk = pads->DJList;
            for (DJ* pad : walk) {
                if (pad->GetTriggerObject() != this) continue;
                if (pad->mDjType == DJ::EnumDJType::toBig) isBig = true;
                if (pad->mDjType == DJ::EnumDJType::toDouble) isDouble = true;
                pad->DestroyPut();
                took = true;
            }
        }
    }

    Play("DiceEnd");
    SetEffectDestory(false);
    gameObject()->SetActive(false);

    const int n = GetNum() * (isDouble ? 2 : 1);
    gm->Stats(isMy).unitsReleased += n;
    const Vector3 at = transform()->position();
    std::string text = "+";
    text += std::to_string(n);
    text += gm->isChinese ? " 单位!" : " units!";
    gm->AddEffectScore(text, at, gm->GetPlayerColor(isMy));

    for (int i = 0; i < n; ++i) {
        // The spread leans toward +x and +z: the units never form a perfect stack.
        const float dx = Random::Range(-0.2f, 0.3f);
        const float dz = Random::Range(-0.2f, 0.3f);
        auto* unit = ObjectPool::Current().Spawn<Enemy>(gm->enemyPrefab, Vector3(at.x + dx, 0, at.z + dz),
                                                        IdentityRotation());
        if (!unit) continue;
        unit->SetIsMy(isMy, isBig, -1);
        if (gm->mHelp > 0) {
            unit->_HelpID = gm->GetHelpID();
            if (unit->_renderer) unit->_renderer->SetMaterial(gm->_HelpMaterial);
            // Every unit of a lesson's die marks the throw done (the screen acts on the first).
            if (OnLessonMoment) OnLessonMoment(LessonMoment::UnitsReleased);
        }
    }

    DestroyPut();
}

void DicePlayer::OnCollisionEnter(const Collision& collision) {
    if (mState != EnumDiceState::Move || !collision.gameObject) return;
    GameObject* other = collision.gameObject;

    if (other->CompareTag(scene::kTagGround) || other->CompareTag(scene::kTagWall)) {
        Play("DiceMove");
        if (OnLessonMoment) OnLessonMoment(LessonMoment::Landed);
        // Hiding the marker starts the settling.
        SetVisibleLine(false);
    }
    // Down on the field the die bites: it stops within a short tumble. Against the wall it
    // only loses its spin, so the bounce still carries it back into its half.
    if (other->CompareTag(scene::kTagGround) && _rigidbody) _rigidbody->SetDrag(groundDrag);
    if ((other->CompareTag(scene::kTagGround) || other->CompareTag(scene::kTagWall)) && _rigidbody)
        _rigidbody->SetAngularDrag(groundAngularDrag);

    if (other->CompareTag(scene::kTagWall) && _rigidbody) {
        // Bounce back toward the half the die is in.
        const float wallZ = CenterWall::Instance ? CenterWall::Instance->transform()->position().z
                                                 : other->transform()->position().z;
        _rigidbody->SetVelocity(transform()->position().z < wallZ ? Vector3(0, 2, -2) : Vector3(0, 2, 2));
    }

    if (other->CompareTag(scene::kTagEnemy)) {
        Enemy* unit = UnitOf(other);
        if (!unit || unit->isMy == isMy) return;
        GameManager* gm = GameManager::Instance;
        // In the tutorial the struck unit only hides for a while.
        if (gm && gm->mHelp > 0) {
            unit->HelpHid();
        } else {
            unit->DestroyPut(true);
        }
    }
}

}  // namespace game
