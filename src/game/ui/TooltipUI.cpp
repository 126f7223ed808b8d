/*
 * Connects ByteManager's toast hooks to this component and drives the toast's text, opacity and
 * position. Awake caches the parts and starts hidden. Show fills and reveals the box, then
 * schedules Close, which only resets the opacity.
 */
#include "game/ui/TooltipUI.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/ByteManager.h"

namespace game {

void TooltipUI::ConnectToWrapper() {
    ByteManager::Screens& s = ByteManager::screens();
    s.lookUpTip = [](Ref<TooltipUI>& tip) { tip = Engine::Get().FindObjectOfType<TooltipUI>(); };
    s.showTip = [](TooltipUI& tip, const std::string& text) { tip.Show(text); };
    s.closeTip = [](TooltipUI& tip) { tip.Close(); };
}

void TooltipUI::Awake() {
    ConnectToWrapper();
    // Show's Invoke asks for Close by this name, so the two strings must match.
    Expose("Close", [this] { Close(); });
    textUI = gameObject()->GetComponent<Text>();
    csFitter = gameObject()->GetComponent<ContentSizeFitter>();
    if (transform()->childCount() > 0) bgRect = transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    Close();
}

CanvasGroup* TooltipUI::Group() const { return gameObject()->GetComponent<CanvasGroup>(); }

// Without a canvas group the toast counts as hidden.
bool TooltipUI::shown() const {
    const CanvasGroup* g = Group();
    return g && g->alpha > 0;
}

void TooltipUI::Show(const std::string& text) {
    if (textUI) textUI->text = text;
    if (CanvasGroup* g = Group()) g->alpha = 1;
    // The box fits the new text in this frame, not the next.
    if (csFitter) {
        csFitter->SetLayoutHorizontal();
        csFitter->SetLayoutVertical();
    }
    Invoke("Close", 2.0f);
}

void TooltipUI::Close() {
    if (CanvasGroup* g = Group()) g->alpha = 0;
}

void TooltipUI::SetPosition(const Vector2& p) {
    const Vector2 screen = Canvas::ReferenceSize();
    const Vector2 size = bgRect ? bgRect->size() : Vector2(0);
    const float w = size.x, h = size.y;
    // With a 1000-wide screen and a 200-wide box, x 300 gives 400, while x 800 or more gives 900,
    // which keeps the right edge on screen.
    const float x = p.x < screen.x - w ? p.x + w / 2 : screen.x - w / 2;
    const float y = p.y < screen.y - h ? p.y + h / 2 : screen.y - h / 2;
    transform()->SetPosition(Vector3(x, y, 0));
}

}  // namespace game
