#pragma once
// The match manager of the game scene: field constants, cameras, templates, the two
// sides, the pause flag and the tutorial code. One per loaded game scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Engine.h"
#include "game/core/PlayerManager.h"
#include "game/core/SceneValues.h"

namespace game {

class Tower;
struct ObstacSprit;

class GameManager : public Behaviour, public SceneInstance<GameManager> {
public:
    float MAP_WIDE = scene::kFieldHalfWidth;
    float MAP_HIGHT = scene::kFieldHalfLength;
    int MAP_EnemyMax = 7;
    float createTimeMax = 5;
    bool isChinese = true;
    Camera* cameraUI = nullptr;
    Camera* cameraGame = nullptr;
    const Prefab* DicePlayerPrefab = nullptr;
    const Prefab* EffectScorePrefab = nullptr;
    const Prefab* enemyPrefab = nullptr;
    Tower* p1Trans = nullptr;
    Tower* p2Trans = nullptr;
    Transform* starLandTrans = nullptr;
    MaterialPtr _HelpMaterial;
    int mHelp = 0;
    GameObject* ObstacObj = nullptr;
    GameObject* _MenuDiceObj = nullptr;
    std::vector<ObstacSprit>* _ObstacSprits = nullptr;  // the scene's obstacle layouts
    bool isPause = true;
    bool Ad_BigEnemy = false;
    // A unit touched the wall in a tutorial match; the assist player wakes on it and
    // clears it.
    bool wallTouchedInLesson = false;
    // Told when the preview army has been dressed in the player's skin: the main menu,
    // a room above, sets it to tint its badge to match.
    static std::function<void()> OnPreviewDressed;
    // Told last as the match is set up (field, pads, tutorial code): the opponent AI, a
    // room above, takes its difficulty then.
    static std::function<void()> OnMatchSetUp;
    PlayerManager P_My;
    PlayerManager P_Then;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void OnGameCamera(bool _isGameCamera);
    void StartEnemy(bool _isInit);
    int GetHelpID() const;
    MaterialPtr GetPlayerMaterial(bool _isMy) const;
    Color GetPlayerColor(bool _isMy) const;
    void AddEffectScore(const std::string& _str, const Vector3& _point, const Color& _color);
    static float SetFloat2(float _num);

    // What a side did this match, for the headless runner's report.
    struct MatchStats {
        int diceThrown = 0;
        int unitsReleased = 0;
    };
    MatchStats statsMy;
    MatchStats statsThen;
    MatchStats& Stats(bool _isMy) { return _isMy ? statsMy : statsThen; }

    // The side record of a side flag.
    PlayerManager& Side(bool _isMy) { return _isMy ? P_My : P_Then; }

private:
    bool firstEnabled_ = false;
    float previewShift_ = 0;  // sideways shift of the preview army, to centre a short row
    static int GetTrophyLv();
};

}  // namespace game
