#pragma once
// Sizes its object's rectangle to the preferred size of what it holds, per axis.
//
// The preferred size is a Text's on the same object (Text::PreferredSize), or else the
// bounds of the active children: each child's rectangle around its anchored position,
// as if all children were anchored at one point; a child stretched along an axis by
// its anchors is left out on that axis, since its size follows the parent's.
//
// Fitting happens in Canvas::ForceUpdateCanvases (before every hit test and once in
// every frame, headless too, after the tweens), or at once through SetLayoutHorizontal / SetLayoutVertical when code
// needs the new size in the same frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    bool enabled = true;

    void SetLayoutHorizontal();
    void SetLayoutVertical();

    static Vector2 PreferredSizeOf(const GameObject* g);

private:
    void OnAttached() override;  // adds the RectTransform when missing
};

}  // namespace engine
