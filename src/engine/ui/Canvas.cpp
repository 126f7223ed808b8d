/*
 * Turns the scene's object tree into a back-to-front list of graphics to draw, and maps
 * world-space canvas pixels into the field. A depth-first walk from each root object carries the
 * canvas, root canvas and group settings downwards, then a sort by canvas keys sets the final
 * order. The walk reads sizes as they stand, so ForceUpdateCanvases has to run before the list is
 * used for drawing or hit tests. The safe area is shared by all canvases, and changing it lays out
 * the screen roots again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/core/Transform.h"

namespace engine {

void Canvas::OnAttached() {
    // Also places a root overlay canvas on the screen (see RectTransform).
    RectTransform::Of(gameObject());
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    // The walk goes on to the top instead of stopping at the first match, so the last canvas found
    // is the outermost. Disabled canvases count too.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

bool Canvas::overlay() const { return rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay; }

bool Canvas::DrawItem::overlay() const {
    return rootCanvas && rootCanvas->renderMode == RenderMode::ScreenSpaceOverlay;
}

// The matrices apply right to left. With pivot (0.5, 0.5), size 200 x 100, scale 1 and 100 pixels
// per unit, pixel (0, 0) becomes (-100, -50), then (-1, -0.5), and is then rotated and moved to
// the canvas position.
glm::mat4 Canvas::PixelToWorld() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->PixelToWorld();
    const Transform* t = transform();
    Quaternion rot = t->rotation();
    if (faceCamera)
        if (Camera* cam = Camera::Main()) rot = cam->transform()->rotation();
    // Zero or negative values fall back to 100 pixels per unit, which avoids a division by zero.
    const float unit = pixelsPerUnit > 0 ? 1.0f / pixelsPerUnit : 0.01f;
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    const Vector2 origin = rt ? rt->pivot() * rt->size() : Vector2(0, 0);
    return glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(rot) *
           glm::scale(glm::mat4(1.0f), t->lossyScale() * unit) *
           glm::translate(glm::mat4(1.0f), Vector3(-origin, 0));
}

namespace {
struct VisitState {
    Canvas* canvas = nullptr;
    Canvas* root = nullptr;
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
};

// The state is passed by value, so what a canvas or group changes reaches its own subtree but not
// its siblings. The counter is shared by the whole walk.
void Visit(GameObject* g, VisitState st, int& counter, std::vector<Canvas::DrawItem>& out) {
    if (!g->activeInHierarchy()) return;
    if (auto* c = g->GetComponent<Canvas>()) {
        // Returning here also skips the children, so a nested canvas that is enabled stays hidden
        // below a disabled one.
        if (!c->enabled) return;
        st.canvas = c;
        if (!st.root) st.root = c;
    }
    for (auto* group : g->GetComponents<CanvasGroup>()) {
        if (!group->enabled) continue;
        st.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        st.blocks = st.blocks && group->blocksRaycasts;
        st.interactable = st.interactable && group->interactable;
    }
    if (st.canvas) {
        for (auto* graphic : g->GetComponents<Graphic>()) {
            if (!graphic->enabled) continue;
            out.push_back({graphic, st.canvas, st.root, st.alpha, st.blocks, st.interactable, counter++});
        }
    }
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), st, counter, out);
}

int Depth(const GameObject* g) {
    int d = 0;
    for (const Transform* t = g->transform()->parent(); t; t = t->parent()) ++d;
    return d;
}
}  // namespace

std::vector<Canvas::DrawItem> Canvas::CollectDrawList() {
    std::vector<DrawItem> out;
    int counter = 0;
    for (GameObject* g : Engine::Get().Objects())
        if (!g->transform()->parent()) Visit(g, VisitState{}, counter, out);
    // False sorts before true, which puts world-space items first. Scene order is unique per item,
    // so it settles every tie between canvases with equal keys.
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::make_tuple(a.overlay(), a.canvas->sortingLayer, a.canvas->sortingOrder, a.sceneOrder) <
               std::make_tuple(b.overlay(), b.canvas->sortingLayer, b.canvas->sortingOrder, b.sceneOrder);
    });
    return out;
}

void Canvas::SetSafeArea(float top, float bottom) {
    top = std::max(top, 0.0f);
    bottom = std::max(bottom, 0.0f);
    if (top == safeTop_ && bottom == safeBottom_) return;
    safeTop_ = top;
    safeBottom_ = bottom;
    for (RectTransform* r : Engine::Get().FindObjectsOfType<RectTransform>(true))
        if (r->IsScreenRoot()) r->SyncSubtree();
}

void Canvas::ForceUpdateCanvases() {
    auto fitters = Engine::Get().FindObjectsOfType<ContentSizeFitter>();
    std::vector<std::pair<int, ContentSizeFitter*>> byDepth;
    byDepth.reserve(fitters.size());
    for (auto* f : fitters)
        if (f->enabled) byDepth.emplace_back(Depth(f->gameObject()), f);
    // Deeper objects come first: a fitter at depth 3 runs before its ancestor at depth 1.
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, f] : byDepth) {
        f->SetLayoutHorizontal();
        f->SetLayoutVertical();
    }
    // Sliders follow the fitters, so their visuals are updated after the fitted sizes are set.
    for (auto* s : Engine::Get().FindObjectsOfType<Slider>()) s->UpdateVisuals();
}

}  // namespace engine
