#pragma once
// Draws the world and the UI with OpenGL 3.3 core or ES 3.0 (the same calls and shader
// sources on both). Needs a current GL context (the SDL platform owns it); game code
// never sees this class.
//
// One frame, drawn straight into the window's back buffer inside the letterboxed 9:16
// box (a copy through an off-screen picture costs a software renderer a quarter of its
// frame); a picture that is asked for (a screenshot, a test) is drawn again, off screen:
//   1. the box is cleared to the background colour of Camera::Main();
//   2. the scene from that camera, in the passes of GlScenePass (collect and sort,
//      opaque, floor shadows, blob shadows, lines, translucent, particles);
//   3. the UI (GlUiPass), back to front as Canvas::CollectDrawList orders it:
//      world-space canvases in the 3D view (depth-tested, so the wall hides a text
//      behind it), then overlay canvases on the 1080 x 1920 reference layout.
// Drawing only reads the scene: the engine's frame has advanced the animators and laid
// out the UI before it (see Engine.h), so drawing the same frame twice draws the same
// picture.
// Meshes are uploaded once and again only when their `revision` changes.
//
// What keeps a frame cheap (it must hold 60 frames per second even on Mesa's software
// renderer): renderers that share one Mesh object and one look (texture, unlit,
// glossiness) are drawn in a single instanced call, so build a model's parts once and
// share them among all its copies; keep models low-poly (6-10 slices), since every
// triangle of a caster costs twice (the view and its shadow); turn castShadows off on
// things that cannot shadow anything (the ground, flat markers, effects) and on crowds,
// which read better with a blob shadow each; give what comes in crowds a plainer
// MeshRenderer::farMesh for when it is small on screen. Models must be closed or seen from their
// front: back faces are not drawn (Mesh's shapes and Append keep faces outward,
// mirrored parts included). Lighting is per vertex, so a pixel costs one interpolated
// colour (and the texture, if any).
#include <memory>
#include <string>

namespace engine {

class Camera;
class FontAtlas;
class GlScenePass;
class GlTextureCache;
class GlUiPass;
struct Image8;

class GlRenderer {
public:
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // What to draw (benchmarks time the parts on their own).
    struct Options {
        bool scene = true;
        bool shadows = true;
        bool ui = true;
    };
    Options options;

    // Draws one frame into the window's drawable of dw x dh pixels, inside the box x, y,
    // w, h (from the top-left) and black around it.
    void RenderFrame(int dw, int dh, int x, int y, int w, int h);
    // The scene as it stands, drawn off screen at the size of the last frame's box, top
    // row first. False before the first frame.
    bool ReadPixels(Image8* out);
    // The scene as it stands, drawn off screen at w x h pixels (icons, pictures made by
    // the build's tools), top row first. With `transparent` the background is left clear
    // (alpha 0) and the picture keeps the alpha the drawing wrote; otherwise it is opaque.
    bool RenderToImage(int w, int h, Image8* out, bool transparent);

    struct Stats {
        int drawCalls = 0;
        int meshes = 0;
        int triangles = 0;
        int uiQuads = 0;
        int coveredMarks = 0;  // opaque parts of the UI the scene was kept from drawing under
    };
    const Stats& stats() const { return stats_; }

    FontAtlas& fonts() { return *fonts_; }
    GlTextureCache& textures() { return *textures_; }
    // Low memory: frees what is rebuilt on demand (glyph pages, pictures not in the last
    // frame, meshes nobody holds). The next frame looks the same, only slower.
    void ReleaseRebuildable();
    // The size of the last frame's box in pixels.
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

private:
    GlRenderer();
    bool Init(std::string* error);
    // Draws the scene into the bound framebuffer's box at vx, vy (from the bottom-left);
    // floor shadows need the framebuffer to have a stencil buffer.
    void Draw(int vx, int vy, int width, int height, bool stencil);
    // Makes the off-screen picture w x h pixels, with depth and stencil.
    void EnsureTarget(int w, int h);
    // Draws what every active camera with a target texture sees into its texture
    // (GlRenderTargets.cpp). Leaves no framebuffer bound.
    void DrawCameraTargets();
    struct Targets;
    std::unique_ptr<Targets> targets_;
    Camera* camera_ = nullptr;  // while drawing a target: the camera to draw from
    float clearAlpha_ = 1;      // 0 while drawing a transparent picture

    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlScenePass> scene_;
    std::unique_ptr<FontAtlas> fonts_;
    std::unique_ptr<GlUiPass> ui_;
    Stats stats_;
    unsigned long long frame_ = 0;

    // The last frame's box in the window, and whether a frame has been drawn.
    int width_ = 0, height_ = 0;
    bool drawn_ = false;
    // Floor shadows keep count in the stencil buffer: receivers mark their pixels and a
    // pixel is shaded once however many casters cover it. Without one, no shadows.
    bool windowStencil_ = false;
    // The off-screen picture that screenshots are drawn into.
    unsigned fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace engine
