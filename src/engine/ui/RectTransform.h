#pragma once
// The layout of a UI element: a rectangle placed inside its parent's rectangle.
//
// Units are pixels of the reference layout (1080 x 1920, portrait, origin bottom-left,
// y up). A RectTransform lives next to the object's Transform:
//   - anchorMin / anchorMax: where the element's corners are pinned in the parent's
//     rectangle, as fractions (0,0) = parent's lower-left, (1,1) = upper-right. Equal
//     anchors pin a point; different anchors stretch the element with its parent.
//   - sizeDelta: the element's size minus the size of the anchor span; with equal
//     anchors simply its size.
//   - pivot: the point of the element, as a fraction of its own size, that sits at
//     anchoredPosition and about which it scales and turns.
//   - anchoredPosition: the pivot's offset from the anchor reference point (the point
//     between the anchors weighted by the pivot).
//
// The object's Transform local position (x, y) is kept equal to the pivot's offset from
// the parent's pivot, so the scene graph stays usable as it is: SetParent keeping the
// world position keeps the element's place on screen, DOLocalMove moves it, and under a
// screen overlay canvas Transform::position() is the pivot's screen pixel. A move made
// through the Transform is taken into anchoredPosition the next time the layout is read.
// z, rotation and scale stay the Transform's own; rotation and scale are applied to the
// rectangle (WorldRect is then the bounding box).
//
// A RectTransform whose parent has none is a root: its size is sizeDelta (the screen,
// for a screen overlay canvas) and its Transform is left where it is, except that a
// root screen overlay canvas is held with its pivot on the same screen point.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* g);
    // Adds (or reuses) the object's RectTransform and lays it out in one call.
    static RectTransform* Add(GameObject* g, const Vector2& anchorMin, const Vector2& anchorMax,
                              const Vector2& sizeDelta, const Vector2& anchoredPosition,
                              const Vector2& pivot = {0.5f, 0.5f});
    // A fixed-size element pinned at one anchor point (the common case).
    static RectTransform* AddAt(GameObject* g, const Vector2& anchor, const Vector2& size,
                                const Vector2& anchoredPosition, const Vector2& pivot = {0.5f, 0.5f}) {
        return Add(g, anchor, anchor, size, anchoredPosition, pivot);
    }
    // An element filling its parent (insets 0).
    static RectTransform* AddStretch(GameObject* g) { return Add(g, {0, 0}, {1, 1}, {0, 0}, {0, 0}); }

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    // Also picks up a move made through the Transform since the last read.
    Vector2 anchoredPosition() const;

    // Setters keep anchoredPosition and sizeDelta (the element moves with its new
    // anchors), as layout editors do, and re-place the children.
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    // Sets sizeDelta so that the element's size becomes `size` with the current anchors.
    void SetSize(const Vector2& size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle relative to the element's own pivot (pivot at the origin, unscaled).
    Rect rect() const;
    Vector2 size() const;
    // The rectangle in the pixel space of the root canvas (origin at its lower-left).
    // For a screen overlay canvas that is the reference screen.
    Rect WorldRect() const;
    // The rectangle on the reference screen: WorldRect for a screen overlay canvas; for a
    // world-space canvas the bounding box of the corners projected through the main
    // camera (empty without a camera, or when a corner is behind it).
    Rect ScreenRect() const;
    // The four corners, lower-left, upper-left, upper-right, lower-right: in the 3D field
    // for a world-space canvas; as (x, y, 0) screen pixels otherwise.
    void GetWorldCorners(Vector3 out[4]) const;
    // Maps a point relative to this element's pivot into root-canvas pixels (origin
    // lower-left): the whole parent chain's positions, rotations and scales.
    glm::mat4 CanvasMatrix() const;

    RectTransform* parentRect() const;
    // The nearest Canvas on this object or an ancestor, and the outermost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

private:
    friend class Canvas;  // a new safe area lays the screens out again
    void OnAttached() override;
    bool IsScreenRoot() const;
    Vector2 ResolvedSize() const;
    Vector2 AnchorReference() const;  // in the parent's pivot-relative space
    // Reconciles anchoredPosition with the Transform (see the note at the top).
    void Sync() const;
    void SyncSubtree();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    mutable Vector2 written_{0, 0};  // the local (x, y) last written into the Transform
};

}  // namespace engine
