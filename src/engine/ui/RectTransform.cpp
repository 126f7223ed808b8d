/*
 * Turns anchors, pivot, size and offset into the Transform's local position, and answers where an
 * element lies on its canvas or on the screen. Sizes are not stored but resolved up the parent
 * chain on each read. A position lives both in `anchoredPosition_` and in the Transform;
 * `written_` holds the value they last agreed on, and Sync compares against it to tell which side
 * is newer. Setters therefore sync before changing a field and again after it, and all but a plain
 * move then re-place the children.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

RectTransform* RectTransform::Of(GameObject* g) {
    if (auto* r = g->GetComponent<RectTransform>()) return r;
    return g->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Add(GameObject* g, const Vector2& anchorMin, const Vector2& anchorMax,
                                  const Vector2& sizeDelta, const Vector2& anchoredPosition, const Vector2& pivot) {
    RectTransform* r = Of(g);
    r->Sync();
    r->anchorMin_ = anchorMin;
    r->anchorMax_ = anchorMax;
    r->pivot_ = pivot;
    r->sizeDelta_ = sizeDelta;
    r->anchoredPosition_ = anchoredPosition;
    r->Sync();
    r->SyncSubtree();
    return r;
}

void RectTransform::OnAttached() {
    // Adding the layout does not move the object: its current place becomes its
    // anchored position.
    const Vector3 lp = transform()->localPosition();
    written_ = Vector2(lp.x, lp.y);
    // With the parent's anchor point at (100, 0), an object at local (30, 40) gets the anchored
    // position (-70, 40). `written_` is set first so that Sync does not take the current place for
    // a new move.
    anchoredPosition_ = written_ - (parentRect() ? AnchorReference() : Vector2(0, 0));
    Sync();
}

// Looks at the direct parent only: a plain object in between cuts the layout chain and makes this
// element a root, while the canvas lookups below climb past such objects.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::IsScreenRoot() const {
    if (parentRect()) return false;
    auto* c = gameObject()->GetComponent<Canvas>();
    return c && c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
}

Vector2 RectTransform::ResolvedSize() const {
    if (IsScreenRoot()) return Canvas::ReferenceSize();
    RectTransform* p = parentRect();
    if (!p) return sizeDelta_;
    // Anchors (0,1) to (1,1) with sizeDelta (0, 24) in a parent of 940 x 980 give 940 x 24.
    return (anchorMax_ - anchorMin_) * p->ResolvedSize() + sizeDelta_;
}

// Needs a parent RectTransform; callers check parentRect() first. In a 940 x 980 parent with a
// centred pivot, the anchor (0.5, 1) gives (0, 490).
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    const Rect pr = parent->rect();
    const Vector2 amin = pr.min() + anchorMin_ * pr.size();
    const Vector2 amax = pr.min() + anchorMax_ * pr.size();
    Vector2 ref = amin + (amax - amin) * pivot_;
    // Pinned to the screen's top or bottom edge: the safe area's edge instead. Only
    // overlay layouts are on the screen; the test reads the parent's place, so it costs
    // nothing while there is no inset (the desktop).
    const float top = Canvas::safeTop(), bottom = Canvas::safeBottom();
    // Elements stretched vertically keep their anchors. A parent that the inset has already moved
    // off the edge fails the test below, so its children are not shifted a second time.
    if ((top > 0 || bottom > 0) && anchorMin_.y == anchorMax_.y && (anchorMin_.y == 1 || anchorMin_.y == 0)) {
        Canvas* root = rootCanvas();
        if (root && root->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
            const Rect onScreen = parent->WorldRect();
            constexpr float kEdge = 0.5f;
            if (anchorMin_.y == 1 && onScreen.yMax() >= Canvas::ReferenceSize().y - kEdge) ref.y -= top;
            if (anchorMin_.y == 0 && onScreen.yMin() <= kEdge) ref.y += bottom;
        }
    }
    return ref;
}

void RectTransform::Sync() const {
    Transform* t = transform();
    const Vector3 lp = t->localPosition();
    const Vector2 local(lp.x, lp.y);
    if (IsScreenRoot()) {
        if (!t->parent()) {
            // Hold the overlay canvas on the screen, so world positions below it are
            // screen pixels.
            const Vector2 want = pivot_ * Canvas::ReferenceSize();
            // With a centred pivot on the 1080 x 1920 reference this is (540, 960). The anchored
            // position plays no part for a screen root.
            if (want != local) t->SetLocalPosition({want.x, want.y, lp.z});
            written_ = want;
        } else {
            written_ = local;
        }
        return;
    }
    const Vector2 ref = parentRect() ? AnchorReference() : Vector2(0, 0);
    // An exact comparison works because the same floats go into the Transform and into `written_`.
    // Any new code here that places the Transform must update both, or its write will be read as
    // an outside move.
    if (local != written_) {
        // Moved through the Transform (SetPosition, SetParent keeping the world place, a
        // move tween): the Transform is right and the anchored position follows it.
        anchoredPosition_ = local - ref;
        written_ = local;
        return;
    }
    const Vector2 want = ref + anchoredPosition_;
    if (want != local) t->SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
}

void RectTransform::SyncSubtree() {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (auto* r = t->GetChild(i)->gameObject()->GetComponent<RectTransform>()) {
            r->Sync();
            r->SyncSubtree();
        }
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const Vector2& v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(const Vector2& v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    // Takes in a pending Transform move while the old anchors still define the reference point.
    // Otherwise the second Sync would find that move and work out the offset from the new anchors.
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Sync();
    SyncSubtree();
}

void RectTransform::SetPivot(const Vector2& v) {
    Sync();
    pivot_ = v;
    // Children are placed relative to this pivot: moving it from x 0.5 to 0 on an element 100 wide
    // shifts a centre-anchored child's local x from 0 to 50.
    Sync();
    SyncSubtree();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    Sync();
    sizeDelta_ = v;
    Sync();
    SyncSubtree();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Sync();
    anchoredPosition_ = v;
    Sync();
}

void RectTransform::SetSize(const Vector2& size) {
    RectTransform* p = parentRect();
    // To become 500 wide when stretched across a 1080 parent, the element gets a sizeDelta of
    // -580. Without a parent rectangle the span is zero.
    const Vector2 span = p ? (anchorMax_ - anchorMin_) * p->ResolvedSize() : Vector2(0, 0);
    SetSizeDelta(size - span);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 current = ResolvedSize();
    SetSize(axis == Axis::Horizontal ? Vector2(size, current.y) : Vector2(current.x, size));
}

Rect RectTransform::rect() const {
    const Vector2 s = ResolvedSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::size() const { return ResolvedSize(); }

glm::mat4 RectTransform::CanvasMatrix() const {
    std::vector<const RectTransform*> chain;
    const RectTransform* root = this;
    while (RectTransform* p = root->parentRect()) {
        chain.push_back(root);
        root = p;
    }
    // The topmost rectangle contributes only its pivot offset, which puts the origin at its
    // lower-left corner; its own Transform is left out.
    const Vector2 origin = root->pivot_ * root->ResolvedSize();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), Vector3(origin, 0));
    // Outermost first, so a point goes through its own scale, rotation and offset before its
    // parent's. Each link is synced before its position is read; that can recurse, but only
    // towards the root.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Sync();
        const Transform* t = (*it)->transform();
        m = m * glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(glm::mat4(1.0f), t->localScale());
    }
    return m;
}

namespace {
void Corners(const Rect& r, Vector3 out[4]) {
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}
// Rotation or a negative scale can make any corner the lowest, so all four are compared. A 200 x
// 100 rectangle turned by 90 degrees gives 100 x 200.
Rect Bounds(const Vector2 p[4]) {
    Vector2 lo = p[0], hi = p[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}
}  // namespace

Rect RectTransform::WorldRect() const {
    const glm::mat4 m = CanvasMatrix();
    Vector3 c[4];
    Corners(rect(), c);
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = Vector2(m * glm::vec4(c[i], 1));
    return Bounds(p);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const glm::mat4 m = CanvasMatrix();
    Vector3 c[4];
    Corners(rect(), c);
    Canvas* root = rootCanvas();
    const bool world = root && root->renderMode == Canvas::RenderMode::WorldSpace;
    const glm::mat4 toWorld = world ? root->PixelToWorld() : glm::mat4(1.0f);
    for (int i = 0; i < 4; ++i) {
        // The matrix may leave a depth from z offsets or tilts: a world canvas carries it into the
        // field, the others drop it.
        const glm::vec4 px = m * glm::vec4(c[i], 1);
        out[i] = world ? Vector3(toWorld * px) : Vector3(px.x, px.y, 0);
    }
}

Rect RectTransform::ScreenRect() const {
    Canvas* root = rootCanvas();
    if (!root || root->renderMode != Canvas::RenderMode::WorldSpace) return WorldRect();
    Camera* cam = Camera::Main();
    if (!cam) return {};
    Vector3 w[4];
    GetWorldCorners(w);
    const Vector3 eye = cam->transform()->position();
    const Vector3 forward = cam->transform()->forward();
    const Vector2 screen = Canvas::ReferenceSize();
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) {
        // Measures depth along the view direction. One corner at or before the near plane empties
        // the whole result, as such a point has no usable projection to bound.
        if (glm::dot(w[i] - eye, forward) <= cam->nearClip) return {};  // behind the camera
        p[i] = cam->WorldToScreen(w[i], screen.x, screen.y);
    }
    return Bounds(p);
}

}  // namespace engine
