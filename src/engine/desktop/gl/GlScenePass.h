#pragma once
// The 3D part of a frame, seen from one camera, in passes (Draw runs them in this order):
//   1. collect and sort: every enabled MeshRenderer (its far stand-in when it is small
//      on screen) into opaque draws, sorted by mesh and look so that copies sharing
//      them become one instanced call, and translucent ones (material alpha below 1),
//      farthest first; the shadow casters among the opaque; one instance buffer for
//      all of them;
//   2. opaque: per-vertex colour x material colour (x texture), Lambert plus ambient
//      plus a soft highlight by glossiness from the first active Light (shining along
//      its object's forward); `unlit` materials show their colour as it is; shadow
//      receivers mark their pixels in the stencil;
//   3. floor shadows: every opaque caster, flattened along the light onto the plane
//      y = Light::shadowFloorHeight, shades the marked pixels there once, however many
//      casters overlap;
//   4. blob shadows: a soft disc under each BlobShadow;
//   5. lines: each LineRenderer as a strip turned towards the camera, widths and
//      colours blended from start to end along its length;
//   6. translucent meshes, then 7. particle bursts, blended, without writing depth.
// The passes only read the scene. Needs a current GL context; the renderer owns it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/desktop/gl/GlMeshCache.h"
#include "engine/desktop/gl/GlProgram.h"
#include "engine/desktop/gl/GlVertex.h"

namespace engine {

class Camera;
class GlTextureCache;
class Light;
class MeshRenderer;

class GlScenePass {
public:
    explicit GlScenePass(GlTextureCache& textures);
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    bool Init(std::string* error);
    // Draws what `cam` sees into the bound framebuffer's viewport, `boxHeight` pixels
    // high (which picks the far stand-ins). Floor shadows need `shadows` and a stencil
    // buffer in the framebuffer.
    void Draw(const Camera& cam, const glm::mat4& viewProj, int boxHeight, bool shadows);
    // The veils the UI draws over the whole scene, folded into it (GlUiPass::SceneFade:
    // d a in rgb, 1 - a in alpha; (0, 0, 0, 1) for none): every colour the passes draw,
    // and what the floor shadows leave, comes out already turned. Kept until changed.
    void SetFade(const glm::vec4& fade) { fade_ = fade; }
    // Frees the GPU copies of meshes nobody holds any more.
    void SweepMeshes() { meshes_.Sweep(); }

    struct Stats {
        int drawCalls = 0;
        int meshes = 0;
        int triangles = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct DrawEntry {
        const MeshRenderer* renderer;
        const Mesh* mesh;  // the renderer's mesh, or its far stand-in
        GlMeshCache::GpuMesh* gpu;
        glm::mat4 model;
        const Material* material;
        unsigned texture;  // 0: none
        float depth;       // distance along the camera's view, for sorting translucent meshes
        bool mirrored;     // a negative scale turns the triangles' winding round
    };
    // The lit program without and with a texture, each plain and faded, and its hot
    // uniform locations.
    struct Lit {
        GlProgram program;
        int uUnlit = -1, uGloss = -1;
    };

    // The passes, in the order Draw runs them.
    void CollectAndSort(const Camera& cam, int boxHeight);
    void CollectCasters();
    void UploadInstances();
    void SetUpLight();
    void DrawOpaque(bool shadows);
    void DrawFloorShadows();
    void DrawBlobShadows();
    void DrawLines(const Camera& cam);
    void DrawTranslucent();
    void DrawParticles();

    Lit& UseLit(bool textured);
    // Draws `n` copies of `e`'s mesh whose instances start at `base`.
    void DrawRun(const DrawEntry& e, size_t base, size_t n);
    // Draws the scratch triangles (world positions) with the bound program.
    void DrawScratch();

    GlTextureCache& textures_;
    GlMeshCache meshes_;
    Lit lit_[4];  // [faded * 2 + textured]
    glm::vec4 fade_{0, 0, 0, 1};
    bool faded_ = false;  // this frame draws with the faded programs
    GlProgram shadow_;
    Lit* current_ = nullptr;
    const Material defaultMaterial_{"Default", Color::White()};
    // The rim of a blob shadow: a hexagon around the unit circle.
    static constexpr int kBlobSides = 6;
    Vector2 blobRim_[kBlobSides];

    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned dynVao_ = 0, dynVbo_ = 0;
    size_t dynCapacity_ = 0;

    // This frame's view and light.
    glm::mat4 viewProj_{1};
    Vector3 camPos_{0}, camFwd_{0, 0, 1};
    Light* light_ = nullptr;
    float floorHeight_ = 0;
    Vector3 lightDir_{0, -1, 0}, lightColor_{1}, ambient_{0};
    float shade_ = 0.6f;

    // This frame's draws, kept between frames so that their memory is reused.
    std::vector<DrawEntry> opaque_, translucent_;
    std::vector<const DrawEntry*> casters_;
    std::vector<gl::Instance> instances_;
    size_t casterBase_ = 0, translucentBase_ = 0;
    std::vector<gl::Vertex> scratch_;
    std::vector<ParticleBurst::Particle> particles_;
    std::vector<float> lineAlong_;
    std::vector<Vector3> lineLeft_, lineRight_;
    std::vector<Color> lineColors_;

    Stats stats_;
};

}  // namespace engine
