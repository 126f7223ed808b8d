#pragma once
// Draws the world and the UI with OpenGL 3.3 core. Needs a current GL context (the SDL
// platform owns it); game code never sees this class.
//
// One frame, drawn into an off-screen picture of the letterboxed 9:16 size:
//   1. every active Animator's clock advances by the frame time (the procedural poses
//      of units and towers read it); layouts are brought up to date;
//   2. from Camera::Main(), cleared to its background colour:
//      - shadows: the first active Light (shining along its object's forward) renders
//        every opaque MeshRenderer with castShadows into a shadow map fitted to the scene;
//      - opaque meshes: per-vertex colour x material colour (x texture), Lambert plus
//        ambient plus a soft highlight by glossiness, shadowed; `unlit` materials show
//        their colour as it is;
//      - lines: each LineRenderer as a strip turned towards the camera, widths and
//        colours blended from start to end along its length;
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
// share them among all its copies; keep models low-poly (8-12 slices), since every
// triangle costs twice (the view and the shadow map); turn castShadows off on things
// that cannot shadow anything (the ground, flat markers, effects). Models must be closed
// or seen from their front: back faces are not drawn (Mesh's shapes and Append keep
// faces outward, mirrored parts included). Lighting is per vertex; shadows are one
// filtered lookup per pixel.
#include <memory>
#include <string>

namespace engine {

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

    // Draws one frame of width x height pixels off screen; `dt` advances the animators.
    void RenderFrame(int width, int height, float dt);
    // Copies the last picture into the window (drawable of dw x dh pixels) at x, y, w, h
    // (from the top-left), black around it.
    void Present(int dw, int dh, int x, int y, int w, int h);
    // The last picture, top row first.
    bool ReadPixels(Image8* out) const;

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
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<FontAtlas> fonts_;
    std::unique_ptr<GlUiPass> ui_;
    Stats stats_;
};

}  // namespace engine
