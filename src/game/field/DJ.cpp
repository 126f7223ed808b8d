#include "game/field/DJ.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/dice/DicePlayer.h"
#include "game/field/DJManager.h"

namespace game {

DJ::DJ() { Expose("HelpDJ", [this] { HelpDJ(); }); }

void DJ::Awake() {
    // The removal effect is a separate object: it stays where the pad was taken while the
    // pad itself goes back to the pool.
    if (!effDestoryObj && effPrefab) effDestoryObj = effPrefab->Instantiate(transform()->position(), IdentityRotation());
    if (effDestoryObj) effDestoryObj->SetActive(false);
    _defultScale = transform()->localScale();
}

void DJ::OnDestroy() {
    if (effDestoryObj) GameObject::Destroy(effDestoryObj.get());
    if (DJManager* m = DJManager::Instance) {
        auto& list = m->DJList;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void DJ::Init(EnumDJType _mDjType) {
    mDjType = _mDjType;
    if (ImBg) ImBg->color = Color::White();
    if (ImEffect) {
        ImEffect->color = Color::White();
        ImEffect->gameObject()->SetActive(false);
    }
    TriggerList.clear();

    if (Imagex2) Imagex2->SetActive(false);
    if (ImageBig) ImageBig->SetActive(false);
    GameObject* icon = mDjType == EnumDJType::toBig ? ImageBig : Imagex2;
    if (icon) icon->SetActive(true);

    transform()->SetLocalScale(Vector3(0));
    DOScale(transform(), _defultScale, 0.2f);

    // A pad drawn near an edge is pulled in until it lies wholly on the field.
    if (GameManager* gm = GameManager::Instance) {
        Vector3 p = transform()->position();
        const float halfX = 0.5f * _defultScale.x;
        const float halfZ = 0.5f * _defultScale.z;
        if (std::fabs(p.x) + halfX > gm->MAP_WIDE) p.x = std::copysign(gm->MAP_WIDE - halfX, p.x);
        if (std::fabs(p.z) + halfZ > gm->MAP_HIGHT) p.z = std::copysign(gm->MAP_HIGHT - halfZ, p.z);
        transform()->SetPosition(p);
    }

    if (DJManager* m = DJManager::Instance) m->DJList.push_back(this);
}

DicePlayer* DJ::GetTriggerObject() const { return TriggerList.empty() ? nullptr : TriggerList.back(); }

DicePlayer* DJ::DieOf(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(scene::kTagPlayer)) return nullptr;
    return other->gameObject()->GetComponent<DicePlayer>();
}

void DJ::OnTriggerEnter(Collider* other) {
    DicePlayer* die = DieOf(other);
    if (!die) return;
    TriggerList.push_back(die);
    Recolour();
}

void DJ::OnTriggerExit(Collider* other) {
    DicePlayer* die = DieOf(other);
    if (!die) return;
    auto it = std::find(TriggerList.begin(), TriggerList.end(), die);
    if (it != TriggerList.end()) TriggerList.erase(it);
    Recolour();
}

void DJ::FixedUpdate() {
    // A die that leaves the field by going back to the pool (it came to rest beside this
    // pad, or fell off) never reports leaving the volume. Left in the list, it would tint
    // the pad and, thrown again from its tower, collect this pad wherever it lands. Such
    // a die is off the field (inactive) or back at a tower (waiting or aimed) before it
    // can fly again, so it counts as gone then.
    const auto gone = [](DicePlayer* d) {
        return !d->gameObject()->activeInHierarchy() || d->mState == DicePlayer::EnumDiceState::Wait ||
               d->mState == DicePlayer::EnumDiceState::Aim;
    };
    const size_t before = TriggerList.size();
    TriggerList.erase(std::remove_if(TriggerList.begin(), TriggerList.end(), gone), TriggerList.end());
    if (TriggerList.size() != before) Recolour();
}

void DJ::Recolour() {
    if (TriggerList.empty()) {
        if (ImEffect) ImEffect->gameObject()->SetActive(false);
        if (ImBg) ImBg->color = Color::White();
        return;
    }
    const GameManager* gm = GameManager::Instance;
    const Color c = gm ? gm->GetPlayerColor(TriggerList.back()->isMy) : Color::White();
    if (ImEffect) {
        ImEffect->gameObject()->SetActive(true);
        ImEffect->color = c;
    }
    if (ImBg) ImBg->color = c;
}

void DJ::DestroyPut() {
    if (effDestoryObj) {
        // Off and on again, so a burst still playing starts afresh.
        effDestoryObj->SetActive(false);
        effDestoryObj->transform()->SetPosition(transform()->position() + Vector3(0, 0.01f, 0));
        effDestoryObj->SetActive(true);
    }
    TriggerList.clear();
    ObjectPool::Current().Release(gameObject());
    if (DJManager* m = DJManager::Instance) {
        auto& list = m->DJList;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
    }
    // In the pad lesson there is always a pad to aim at: the next one comes 1 s later.
    if (OnceData::Instance()->_SaveData.Level == 2) Invoke("HelpDJ", 1.0f);
}

void DJ::HelpDJ() {
    if (DJManager* m = DJManager::Instance) m->HelpDJ();
}

}  // namespace game
