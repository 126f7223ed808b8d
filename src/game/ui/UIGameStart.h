#pragma once
// The main menu, the panel the game scene opens with. It shows the gold, the trophies and
// the trophy rank, sells the two upgrades (more starting units, stronger units) and the
// one-match big-unit bonus, each after a rewarded video, starts a match, opens the shop
// and the settings, and takes the player's name. Behind it the preview army stands.
//
// GetTrophyLv names the trophy level here as the design does; the rule itself is the
// data's (RankRule), which the match, the AI and the field read.
#include <string>

#include "game/Engine.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class UIGameStart : public Behaviour {
public:
    static UIGameStart* Instance;

    InputField* _inputName = nullptr;
    Image* myIcon = nullptr;
    Button* _ButtonEnemyNum = nullptr;
    Button* _ButtonEnemyPower = nullptr;
    Button* _ButtonShop = nullptr;
    Button* _ButtonBigEnemy = nullptr;
    Button* _ButtonStart = nullptr;
    Button* _ButtonSetting = nullptr;
    Button* _ButtonMore = nullptr;
    Text* goleText = nullptr;
    Text* trophyText = nullptr;
    Transform* _TrophyTrans = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // The highest stage row whose threshold the trophies reach, at most the row before
    // the last; 0 below the first threshold.
    static int GetTrophyLv();
    // Fills a trophy panel: child 0 the progress slider, child 1 the current rank and
    // child 2 the next one (each: threshold text 0, picture 1, name text 3).
    static void SetTrophyData(Transform* _trans);
    // Applies the upgrade levels to the sides, rebuilds the preview army (saving the
    // record) and refreshes both upgrade buttons.
    void SetButtonData();
    // Tints the player's badge with the player's side colour.
    void SetColor();

    // Button handlers.
    void SetAddPlayerNum();
    void SetAddLiLiang();
    void SetBianDa();
    void ShopClick();
    void StarClick();
    void SetSettingClick();
    void SetHuiTui();
    void End_Value(const std::string& text);
    // Rewards of the rewarded videos, paid whenever the host answers, exactly once. The
    // menu is refreshed only while it is what the player sees: a reward that arrives
    // after the match was started would rebuild the preview army on the field.
    static void AddEnemyNumClick();
    static void AddEnemyPowerClick();
    static void BigEnemyClick();

    bool IsShowing() const;

private:
    bool firstEnabled_ = false;
    std::string shownName_;  // the field's text as the menu filled it or the player left it
    void RefreshUpgrade(Button* button, int level, int price);
    static UIGameStart* ShowingMenu();
    static void BuyUpgrade(bool power);
};

}  // namespace game
