#pragma once
// The base of everything a canvas draws (Image, RawImage, Text). A graphic needs a
// RectTransform (added with it when missing) and a Canvas above it; it is drawn over
// its rectangle, tinted by `color`.
//
// Presses: a graphic with raycastTarget set is hit anywhere inside its screen
// rectangle (an Image also where its fill leaves it empty), whatever its alpha.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    bool enabled = true;  // a disabled graphic is neither drawn nor hit

    RectTransform* rectTransform() const { return rect_; }
    // The nearest Canvas above (or on) this object; nullptr: not drawn.
    Canvas* canvas() const;
    // What the renderer draws with: `color`, times the colour tint of a control on the
    // same object (a pressed or disabled button), with alpha times the CanvasGroups above.
    Color DrawColor() const;
    // True when the reference-screen point lies on this graphic's rectangle. Says nothing
    // of raycastTarget, groups or what lies on top; see EventSystem::RaycastAll.
    virtual bool Raycast(const Vector2& screenPoint) const;

protected:
    Graphic() = default;

private:
    void OnAttached() override;
    RectTransform* rect_ = nullptr;
};

}  // namespace engine
