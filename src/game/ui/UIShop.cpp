/*
 * Runs a tap on a skin from label and purchase to the redrawn cells. CellClick calls SetEffect,
 * which buys when it can, then asks OnceData to put the skin in use, then has SetCell redraw the
 * cells. OnEnable takes the same path with the skin already worn, after SetPage has shown its
 * page. The steps share the state vector in the save record, read by reference, so each one sees
 * what the step before it changed there.
 */
#include "game/ui/UIShop.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/GameManager.h"
#include "game/data/OnceData.h"
#include "game/platform/AdManager.h"
#include "game/platform/AudioManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/units/Enemy.h"

namespace game {

namespace {
// With no GameManager the texts are Chinese.
bool Chinese() { return !GameManager::Instance || GameManager::Instance->isChinese; }

GameObject* Child(GameObject* g, int index) {
    // A missing child gives null, which Show and SetChildText accept, so a cell that lacks a part
    // is drawn without it.
    if (!g || index < 0 || index >= g->transform()->childCount()) return nullptr;
    return g->transform()->GetChild(index)->gameObject();
}

void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void SetChildText(GameObject* g, const std::string& text) {
    if (GameObject* c = Child(g, 0))
        if (auto* t = c->GetComponent<engine::Text>()) t->text = text;
}
}  // namespace

// The shipped Chinese game shows the labels "Locked" and "Selected" as they are; in
// English the shortage reads in English too.
std::string UIShop::LockedText() { return "Locked"; }
std::string UIShop::NoGoldText() { return Chinese() ? "金币不足" : "Not enough gold"; }
std::string UIShop::SelectedText() { return "Selected"; }

const std::vector<int>& UIShop::States() const { return OnceData::Instance()->_SaveData.ArrShopEnemy; }

void UIShop::PlayButton() const {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Button");
}

void UIShop::Awake() {
    for (size_t i = 0; i < cellObject.size(); ++i) {
        if (!cellObject[i]) continue;
        if (auto* b = cellObject[i]->GetComponent<engine::Button>()) {
            // The index is the skin id, so an empty slot is skipped without renumbering the cells
            // after it.
            const int id = static_cast<int>(i);
            b->onClick.AddListener([this, id] { CellClick(id); });
        }
    }
    if (EffectPrefab) EffectPrefab->gameObject()->SetActive(false);
}

void UIShop::OnEnable() {
    GameManager* gm = GameManager::Instance;
    // The skin in use comes back below, through its cell.
    const int wearing = OnceData::Instance()->RefreshSkinStates();
    // A negative result leaves the id GameManager already holds.
    if (wearing >= 0 && gm) gm->P_My.mEnemyID = wearing;
    const int inUse = gm ? gm->P_My.mEnemyID : 0;
    // Nine cells to a page: skin 13 gives 13 / 9 = 1, the second page. It must be set before
    // SetPage(0), which shows whatever page mPageIndex names.
    mPageIndex = inUse / 9;
    SetPage(0);
    CellClick(inUse);
}

void UIShop::SetPage(int _arround) {
    PlayButton();
    const int pages = static_cast<int>(pageObject.size());
    if (pages == 0) return;
    mPageIndex += _arround;
    // Overshooting goes to the opposite end: with three pages, 2 + 1 = 3 becomes 0, and 0 - 1 = -1
    // becomes 2.
    if (mPageIndex >= pages) mPageIndex = 0;
    if (mPageIndex < 0) mPageIndex = pages - 1;
    for (int p = 0; p < pages; ++p) Show(pageObject[static_cast<size_t>(p)], p == mPageIndex);
    if (Chinese()) {
        static const char* const kTitles[] = {"平  民", "稀  有", "英  雄"};
        // The bound keeps the index inside the three titles when there are more pages. In English
        // the titles stay as the scene has them.
        for (int p = 0; p < std::min(pages, 3); ++p) SetChildText(pageObject[static_cast<size_t>(p)], kTitles[p]);
    }
}

void UIShop::CellClick(int id) {
    PlayButton();
    const std::vector<int>& states = States();
    // SetEffect indexes the states with this id unchecked, so the test has to come before it.
    if (id < 0 || id >= static_cast<int>(states.size()) || id >= static_cast<int>(cellObject.size())) return;
    // This goes before PutSkinInUse because it makes the purchase: a skin for sale has to be
    // bought before it can be worn. An empty cell passes null, which drops the label but not the
    // purchase.
    SetEffect(cellObject[static_cast<size_t>(id)] ? cellObject[static_cast<size_t>(id)]->transform() : nullptr, id);
    if (!OnceData::Instance()->PutSkinInUse(id)) return;
    // Every other cell shows as owned or as it stands; the chosen one last, as in use
    // (that dresses the preview army once).
    const int cells = static_cast<int>(std::min(states.size(), cellObject.size()));
    // The chosen cell is drawn as owned first because only state 2 loads the icon picture; state 3
    // merely shows the icon.
    for (int i = 0; i < cells; ++i)
        SetCell(cellObject[static_cast<size_t>(i)], i == id ? 2 : states[static_cast<size_t>(i)], i);
    SetCell(cellObject[static_cast<size_t>(id)], 3, id);
}

void UIShop::SetEffect(Transform* _trans, int _id) {
    OnceData* data = OnceData::Instance();
    const std::vector<int>& states = States();
    const size_t id = static_cast<size_t>(_id);
    std::string label;
    switch (states[id]) {
        case 0:
            label = LockedText();
            break;
        case 1:
            // The purchase happens here, and its result picks the label.
            label = data->BuySkin(_id) ? SelectedText() : NoGoldText();
            break;
        case 2:
            label = SelectedText();
            break;
        default:
            return;  // the skin in use: no label
    }
    if (!EffectPrefab || !_trans) return;
    GameObject* effect = EffectPrefab->gameObject();
    Transform* t = effect->transform();
    DOKill(effect);
    EffectPrefab->text = label;
    // The last run may have left the label partly faded.
    EffectPrefab->color.a = 1;
    // The label rises through the cell: for a cell at y 200 it starts at 155 and ends at 245 half
    // a second later.
    const Vector3 start = _trans->position() + Vector3(0, -45, 0);
    t->SetPosition(start);
    effect->SetActive(true);
    // The callbacks hold this reference instead of the shop and test it before use, since they run
    // after this method has returned.
    Ref<engine::Text> text = EffectPrefab;
    DOMove(t, start + Vector3(0, 90, 0), 0.5f)->SetEase(Ease::InOutSine).OnComplete([text] {
        engine::Text* label = text.get();
        if (!label) return;
        DOFade(label, 1, 0.01f)->OnComplete([text] {
            if (engine::Text* l = text.get()) l->gameObject()->SetActive(false);
        });
    });
    DOFade(EffectPrefab, 0.5f, 0.5f);
}

void UIShop::SetCell(GameObject* _cell, int _state, int i) {
    if (!_cell) return;
    OnceData* data = OnceData::Instance();
    // Everything a state can show is hidden first, so a redrawn cell keeps nothing of its old
    // state. Child 2 is left alone.
    for (int c : {3, 0, 1, 4}) Show(Child(_cell, c), false);
    // A cell without a table row shows 0 as its trophies or price.
    const ShopDate* row = i >= 0 && i < static_cast<int>(data->_shopDate.size()) ? &data->_shopDate[static_cast<size_t>(i)] : nullptr;
    switch (_state) {
        case 0:
            Show(Child(_cell, 1), true);
            SetChildText(Child(_cell, 1), std::to_string(row ? row->Trophy : 0));
            break;
        case 1:
            SetChildText(Child(_cell, 4), std::to_string(row ? row->StoreMoney : 0));
            Show(Child(_cell, 4), true);
            break;
        case 2:
            if (GameObject* icon = Child(_cell, 0)) {
                icon->SetActive(true);
                if (auto* raw = icon->GetComponent<engine::RawImage>()) raw->texture = kIconPath + std::to_string(i);
            }
            break;
        case 3:
            Show(Child(_cell, 0), true);
            Show(Child(_cell, 3), true);
            // State 3 does more than draw: it dresses the preview, stores the skin id and restarts
            // the units, so it should be drawn for one cell per tap.
            SetEnemyMater(i);
            if (GameManager* gm = GameManager::Instance) {
                gm->P_My.mEnemyID = i;
                gm->StartEnemy(true);
            }
            break;
        default:
            break;
    }
}

void UIShop::SetEnemyMater(int _enemyID) {
    if (!_Enemy) return;
    // An id of 0 or more makes SetIsMy treat the unit as display only: it joins no list and never
    // moves.
    _Enemy->SetIsMy(true, false, _enemyID);
    _Enemy->transform()->SetLocalRotation(Euler(0, 180, 0));
    // SetIsMy has just set the scale to 1.2, so this must follow it.
    _Enemy->transform()->SetLocalScale(Vector3(1, 1, 1));
}

void UIShop::CloseClick() {
    PlayButton();
    gameObject()->SetActive(false);
}

// The reward belongs to the save record's object, which outlives every scene load: a reward
// that arrives after a reload still pays, and never touches the shop it came from.
void UIShop::SetAds() { TorvelAdsManager::ShowVideo(OnceData::Instance(), &UIShop::SetAddCion); }

void UIShop::SetAddCion() {
    // PlayButton needs a shop object, and this static method has none.
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Button");
    OnceData* data = OnceData::Instance();
    data->AddGold(50);
    data->Save();
}

void UIShop::BuyVideoGold() {
    PlayButton();
    AdManager::Instance()->showVideo([] {
        OnceData* data = OnceData::Instance();
        data->AddGold(50);
        data->Save();
    });
}

}  // namespace game
