#pragma once
// Draws the world and the UI with OpenGL 3.3 core. Needs a current GL context (the SDL
// platform owns it); game code never sees this class.
//
// One frame, drawn straight into the window's back buffer inside the letterboxed 9:16
// box (a copy through an off-screen picture costs a software renderer a quarter of its
// frame); a picture that is asked for (a screenshot, a test) is drawn again, off screen:
//   1. every active Animator's clock advances by the frame time (the procedural poses
//      of units and towers read it); layouts are brought up to date;
//   2. from Camera::Main(), cleared to its background colour:
//      - opaque meshes: per-vertex colour x material colour (x texture), Lambert plus
//        ambient plus a soft highlight by glossiness from the first active Light
//        (shining along its object's forward); `unlit` materials show their colour as
//        it is;
//      - floor shadows: every opaque MeshRenderer with castShadows, flattened along the
//        light onto the plane y = Light::shadowFloorHeight, shades the receivers there
//        (receiveShadows) once, however many casters overlap;
//      - blob shadows (a soft disc under each BlobShadow), then lines: each
//        LineRenderer as a strip turned towards the camera, widths and colours blended
//        from start to end along its length;
//      - translucent meshes (material alpha below 1), farthest first, then the particle
//        bursts, blended, without writing depth;
//   3. the UI, back to front as Canvas::CollectDrawList orders it: world-space canvases
//      in the 3D view (depth-tested, so the wall hides a text behind it), then overlay
//      canvases on the 1080 x 1920 reference layout.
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
    // w, h (from the top-left) and black around it; `dt` advances the animators.
    void RenderFrame(int dw, int dh, int x, int y, int w, int h, float dt);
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
    };
    const Stats& stats() const { return stats_; }

    FontAtlas& fonts() { return *fonts_; }

private:
    GlRenderer();
    bool Init(std::string* error);
    // Draws the scene into the bound framebuffer's box at vx, vy (from the bottom-left);
    // floor shadows need the framebuffer to have a stencil buffer.
    void Draw(int vx, int vy, int width, int height, float dt, bool stencil);
    // Draws what every active camera with a target texture sees into its texture
    // (GlRenderTargets.cpp). Leaves no framebuffer bound.
    void DrawCameraTargets();
    struct Targets;
    std::unique_ptr<Targets> targets_;
    Camera* camera_ = nullptr;  // while drawing a target: the camera to draw from
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<FontAtlas> fonts_;
    std::unique_ptr<GlUiPass> ui_;
    Stats stats_;
};

}  // namespace engine
