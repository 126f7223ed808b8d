#pragma once
// The toast: a short message in a box that fits it, shown for two seconds. All game
// code shows it through ByteManager::ShowTip. The object stays active at all times
// (ShowTip finds it by type among the active objects); it is hidden by its canvas
// group's opacity, and it never takes a press.
//
// Layout: the object carries the text, a content size fitter and a canvas group; its
// first child is the background, stretched around the text.
#include <string>

#include "game/Engine.h"

namespace engine {
class Text;
class RectTransform;
class ContentSizeFitter;
class CanvasGroup;
}  // namespace engine

namespace game {

class TooltipUI : public Behaviour {
public:
    Text* textUI = nullptr;
    RectTransform* bgRect = nullptr;
    ContentSizeFitter* csFitter = nullptr;

    void Awake() override;

    // Shows `text` at once (replacing a toast that is up) and hides the toast 2 s later.
    // An earlier Show's hiding is not cancelled: a toast shown 1 s after another goes
    // with the first one's schedule.
    void Show(const std::string& text);
    void Close();
    // Places the toast at a screen point, kept whole on the screen.
    void SetPosition(const Vector2& pointerPos);

    bool shown() const;

    // Hands the short-video wrapper (ByteManager) its way to the toast: found by type
    // among the loaded scene's active objects.
    static void ConnectToWrapper();

private:
    CanvasGroup* Group() const;
};

}  // namespace game
