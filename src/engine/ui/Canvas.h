#pragma once
// The root of a UI: every Graphic below a Canvas is drawn by it, and only those are.
//
// ScreenSpaceOverlay: drawn over the 3D view in reference-layout pixels (1080 x 1920);
// its rectangle is the whole screen, whatever its RectTransform says.
// WorldSpace: placed in the 3D field by its Transform; its rectangle is its own
// RectTransform's size in pixels, and `pixelsPerUnit` pixels make one field unit (so a
// 200 x 100 canvas at 100 pixels per unit covers 2 x 1 units). With `faceCamera` the
// canvas is turned like the main camera, so floating texts always face the player.
// World-space canvases are drawn with the 3D field, under every overlay canvas.
//
// Order: canvases draw by sortingLayer, then sortingOrder (higher on top); the nearest
// Canvas above a graphic decides its place, so a nested Canvas can lift part of a UI.
// Within equal keys the scene order holds: parents before children, earlier siblings
// before later ones, earlier root objects before later ones, later drawn on top.
// The root canvas (the outermost one) decides the render mode and the pixel space.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float pixelsPerUnit = 100;  // WorldSpace only
    bool faceCamera = false;    // WorldSpace only
    bool enabled = true;        // a disabled canvas draws and hits nothing below it

    static Vector2 ReferenceSize() { return {1080.0f, 1920.0f}; }

    // The screen's safe area, in reference pixels kept clear at the top and the bottom
    // (a phone's notch, rounded corners, gesture bar; 0 on the desktop). An overlay
    // element pinned to the screen's top edge (both anchors at y = 1, in a parent whose
    // top is the screen's) keeps `top` below it, one pinned to the bottom edge `bottom`
    // above it; stretched elements (backgrounds) still cover the whole screen. The
    // platform sets it; a change moves what is already laid out.
    static void SetSafeArea(float top, float bottom);
    static float safeTop() { return safeTop_; }
    static float safeBottom() { return safeBottom_; }

    // The outermost Canvas on this object or above it.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    bool overlay() const;  // the root canvas draws over the screen

    // WorldSpace: maps this canvas's pixel space (origin at its rectangle's lower-left)
    // into the 3D field: position, rotation (the main camera's with faceCamera), scale,
    // then 1 / pixelsPerUnit. The renderer draws world-space UI with this matrix.
    glm::mat4 PixelToWorld() const;

    // One graphic to draw, with what its canvas and groups say about it.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;      // the nearest enabled canvas (its sorting keys)
        Canvas* rootCanvas = nullptr;  // render mode and pixel space
        float groupAlpha = 1;          // product of every CanvasGroup alpha on the way down
                                       // (already in graphic->DrawColor(): draw with that)
        bool blocksRaycasts = true;    // every CanvasGroup on the way down blocks
        bool interactable = true;      // every CanvasGroup on the way down is interactable
        int sceneOrder = 0;            // depth-first position in the scene
        bool overlay() const;
    };
    // Every enabled graphic on an active object below an enabled canvas, back to front:
    // world-space ones first, then overlay ones, each by the order described above.
    // Call ForceUpdateCanvases first (the event system does before hit tests).
    static std::vector<DrawItem> CollectDrawList();

    // Brings layouts up to date: every active content size fitter (deepest first, so a
    // parent fitting its children sees their fitted sizes) and every slider's fill and
    // handle. The engine's frame calls it once, after the tweens and before drawing.
    static void ForceUpdateCanvases();

private:
    void OnAttached() override;
    static inline float safeTop_ = 0, safeBottom_ = 0;
};

}  // namespace engine
