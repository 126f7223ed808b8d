#pragma once
// The matching screen, which then stays as the match display. It stages a search for an
// opponent (the name and trophies change several times a second), starts the match 3 s
// after it was shown, and shows the tug-of-war bar that follows the wall, both players'
// plates and portraits, and who leads and who lost. It also carries the tutorial's hint
// layer (hand, waiting hint, mask with the lesson text and close button), which the
// assist player and the die drive through SetHelpState.
#include <string>

#include "game/Engine.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class UIReady : public Behaviour {
public:
    enum class EnumHelpState { Waiting = 0, TochDown = 1, TouchMove = 2, TouchUp = 3, HideHead = 4, OverOnce = 5 };

    static UIReady* Instance;

    int mLoadingIndex = 0;
    Slider* _slider = nullptr;
    Image* myLoading = nullptr;
    Image* thenLoading = nullptr;
    Transform* myName = nullptr;
    Transform* thenName = nullptr;
    Image* myImage = nullptr;
    Image* thenImage = nullptr;
    Transform* _SliderTransform = nullptr;
    Transform* _HelpLayer = nullptr;
    Image* _HelpHand = nullptr;
    GameObject* _HelpWaiting = nullptr;
    CanvasGroup* _HelpMask = nullptr;
    Button* _HelpCloseButton = nullptr;
    Vector3 _HelpHandDefaultVec{0, 0, 0};
    Text* _HelpText = nullptr;
    Animator* animator = nullptr;  // its "isStar" turns the search into the match display

    // Scene parts of the pairing show and of the "isStar" change (set by the scene).
    CanvasGroup* _PairingGroup = nullptr;  // backdrop, "VS" and the searching caption
    Image* _PairingMyPortrait = nullptr;    // the big portraits of the search, in side colours
    Image* _PairingThenPortrait = nullptr;
    Vector2 _MyPlateMatchAt{0, 0};         // where the plates go once the match runs
    Vector2 _ThenPlateMatchAt{0, 0};
    Transform* _HudLayer = nullptr;         // the layer the plates join on the way up (both places are its)

    UIReady();
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // One tick of the staged search (every 0.2 s from 1.0 s after the panel shows).
    void Pairing();
    // A random opponent name in the game's language.
    static std::string GetChinessName();
    // The tutorial hint operation; does nothing outside a tutorial (mHelp below 1).
    void SetHelpState(EnumHelpState state, float moveLong);
    void CloseHelpClick();

    // The lesson of a tutorial step in the game's language ("" for any other step).
    static std::string LessonText(int step);

private:
    void PlayStarAnimation();
    void OnHelpClosed();
    // Fits the hint layer to the field as the match camera shows it now.
    void FrameHelp();
    bool firstEnabled_ = false;
};

}  // namespace game
