/*
 * Draws the game's 3D scene and UI into an off-screen picture, which can then be copied to the
 * window or read back as an image. A frame first advances the animators and the canvases, then
 * collects the meshes, fills a shadow map, and draws opaque meshes, lines, translucent meshes,
 * particles and finally the UI. Meshes are copied to the GPU when first drawn and kept in a cache
 * that is swept now and then. Create has to succeed before a frame can be drawn, and an OpenGL
 * context must be current throughout, including at destruction.
 */
#include "engine/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FontAtlas.h"
#include "engine/GameObject.h"
#include "engine/GlProgram.h"
#include "engine/GlTextureCache.h"
#include "engine/GlUiPass.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleBurst.h"
#include "engine/PngFile.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// The normal has its own matrix because uModel would tilt it under uneven scaling. vLight is the
// same world point as the light sees it, for the shadow lookup.
const char* kLitVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vUv = aUv;
    vLight = uLightVP * w;
    gl_Position = uViewProj * w;
}
)";

// Shadow averages nine comparisons around the point, with a bias that grows from 0.0015 on a
// surface facing the light to 0.0045 at a grazing angle, so that a surface does not shade itself.
// If three of the nine pass, sh is 0.33 and a surface facing the light keeps 0.35 + 0.65 * 0.33,
// about 0.57 of it. Gloss raises the highlight's exponent from 8 to 64. Back faces turn their
// normal round, since the lit pass does not cull them.
const char* kLitFS = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uColor;
uniform int uUnlit;
uniform int uUseTex;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform int uShadowOn;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform float uGloss;
uniform float uShadowTexel;
out vec4 fragColor;
float Shadow(float ndl) {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - ndl);
    float s = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            s += texture(uShadow, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return s / 9.0;
}
void main() {
    vec4 base = vColor * uColor;
    if (uUseTex == 1) base *= texture(uTex, vUv);
    if (uUnlit == 1) { fragColor = base; return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    float sh = ndl > 0.0 ? Shadow(ndl) : 1.0;
    // Shadowed parts keep some of the light so that they still read as coloured.
    float lit = ndl * mix(0.35, 1.0, sh);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 h = normalize(v + l);
    float spec = pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss) * uGloss * 0.6 * sh;
    vec3 rgb = base.rgb * (uAmbient + uLightColor * lit) + uLightColor * spec;
    fragColor = vec4(rgb, base.a);
}
)";

// Position sits at location 0 as in the lit shader, so the shadow pass can draw from the same
// vertex arrays.
const char* kDepthVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";

// Empty because the shadow pass has no colour target; depth is written without any shader code.
const char* kDepthFS = R"(#version 330 core
void main() {}
)";

// Makes its corners from the vertex number: 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3) in clip
// space. That one triangle already covers the viewport, where vUv runs from 0 to 1.
const char* kBlitVS = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID & 1) * 2.0, (gl_VertexID >> 1) * 2.0);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlitFS = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// Interleaved vertex of every 3D mesh: position, normal, colour, uv.
struct Vertex {
    // Twelve floats, 48 bytes: the fields start at bytes 0, 12, 24 and 40. A change here must be
    // matched in SetVertexLayout and MakeVertex.
    float p[3];
    float n[3];
    float c[4];
    float uv[2];
};

// Records the layout in the vertex array that is bound, reading from the bound GL_ARRAY_BUFFER.
// Both must be bound before the call.
void SetVertexLayout() {
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, c)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

Vertex MakeVertex(const Vector3& p, const Vector3& n, const Color& c, const Vector2& uv = {0, 0}) {
    return Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // The number of indices, not of triangles, and it counts just those that Upload kept.
    GLsizei count = 0;
    unsigned revision = 0;
    // Weak, so the cache does not keep a mesh alive, and an expired owner tells SweepMeshes that
    // the GPU copy can go.
    std::weak_ptr<Mesh> owner;
};

struct DrawEntry {
    const MeshRenderer* renderer;
    // Points into Impl::meshes. An unordered_map keeps its elements in place while it grows, so
    // later uploads in the frame leave this valid, but erasing the mesh would not.
    GpuMesh* gpu;
    glm::mat4 model;
    const Material* material;
    float depth;  // distance along the camera's view, for sorting translucent meshes
};

const Material& DefaultMaterial() {
    static const Material m("Default", Color::White());
    return m;
}

}  // namespace

struct GlRenderer::Impl {
    GlProgram lit, depth, blit;
    // Hot uniform locations of the lit program.
    int uModel = -1, uNormalMat = -1, uColor = -1, uUnlit = -1, uUseTex = -1, uGloss = -1;

    // Keyed by address alone, which does not prove identity after a mesh is freed; Upload also
    // checks the owner.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    unsigned long long frame = 0;

    GLuint dynVao = 0, dynVbo = 0;
    // In bytes, not vertices.
    size_t dynCapacity = 0;
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    GLuint emptyVao = 0;

    // The off-screen picture.
    GLuint fbo = 0, colorTex = 0, depthRb = 0;
    int width = 0, height = 0;
    // False until RenderFrame has filled the picture, and again after EnsureTarget remakes it.
    // Present and ReadPixels check it so that they do not use undefined contents.
    bool drawn = false;

    // The shadow map.
    GLuint shadowFbo = 0, shadowTex = 0;
    static constexpr int kShadowSize = 2048;

    std::vector<Vertex> scratch;
    std::vector<ParticleBurst::Particle> particles;

    // Also runs when Init gave up halfway. Names that were never made are still 0, which the
    // glDelete calls ignore.
    ~Impl() {
        for (auto& [m, g] : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        glDeleteVertexArrays(1, &dynVao);
        glDeleteBuffers(1, &dynVbo);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colorTex);
        glDeleteRenderbuffers(1, &depthRb);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
    }

    // Returns the GPU copy of a mesh, sending the data again when the mesh is new or its revision
    // has moved. Code that edits a mesh in place must change revision, or the old shape stays on
    // screen.
    GpuMesh* Upload(const MeshPtr& mesh) {
        GpuMesh& g = meshes[mesh.get()];
        // A freed mesh whose address was reused by a new one is uploaded afresh.
        const bool stale = g.owner.expired() || g.owner.lock() != mesh;
        if (g.vao && !stale && g.revision == mesh->revision) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.owner = mesh;
        g.revision = mesh->revision;
        std::vector<Vertex> v(mesh->positions.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // The optional arrays may be shorter than positions: missing normals point up, missing
            // colours are white and missing uvs are zero.
            const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
            const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
            const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2(0);
            v[i] = MakeVertex(mesh->positions[i], n, c, uv);
        }
        // Indices that point past the vertices would read garbage: drop those triangles.
        std::vector<unsigned> idx;
        idx.reserve(mesh->indices.size());
        // Indices left over after the last full triangle are ignored: seven of them make two
        // triangles.
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const unsigned a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            if (a < v.size() && b < v.size() && c < v.size()) idx.insert(idx.end(), {a, b, c});
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array, so it has to be bound while
        // g.vao is. Unbinding the array afterwards keeps later buffer binds from changing it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(),
                     GL_STATIC_DRAW);
        SetVertexLayout();
        glBindVertexArray(0);
        // May be 0 if no triangle survived; RenderFrame then skips the mesh.
        g.count = static_cast<GLsizei>(idx.size());
        return &g;
    }

    // Forgets the GPU copies of meshes nobody holds any more.
    void SweepMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                // erase returns the next element, which is why the iterator moves on by itself in
                // the other branch alone.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws a list of triangles built on the CPU. The caller sets the program, uniforms and
    // texture first.
    void DrawDynamic(const std::vector<Vertex>& v) {
        if (v.empty()) return;
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        const size_t bytes = v.size() * sizeof(Vertex);
        if (bytes > dynCapacity) {
            // Growing at least twofold keeps reallocations rare: with room for 4800 bytes, a need
            // of 5280 makes it 9600. The buffer keeps its name, so the layout recorded in Init
            // still holds.
            dynCapacity = std::max(bytes, dynCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        glBindVertexArray(0);
    }

    void EnsureTarget(int w, int h) {
        // Runs each frame but does work just on the first call or after a change of size. A resize
        // keeps the GL names and replaces the storage behind them.
        if (fbo && w == width && h == height) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &colorTex);
            glGenRenderbuffers(1, &depthRb);
        }
        width = w;
        height = h;
        glBindTexture(GL_TEXTURE_2D, colorTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps. This texture has none and would count as
        // incomplete, so the filter must be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            LogError("renderer: the off-screen picture cannot be made");
        drawn = false;
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    // The measurer reads the font atlas, which goes with this renderer.
    Text::SetMeasurer(nullptr);
    // The UI pass was built on the font atlas and the texture cache, so it goes before them.
    ui_.reset();
    fonts_.reset();
    textures_.reset();
    impl_.reset();
}

// Returns null if a shader, the font atlas or the UI pass cannot be made. The half-built renderer
// is then destroyed here.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string* error) {
    Impl& d = *impl_;
    if (!d.lit.Build(kLitVS, kLitFS, error) || !d.depth.Build(kDepthVS, kDepthFS, error) ||
        !d.blit.Build(kBlitVS, kBlitFS, error))
        return false;
    d.uModel = d.lit.Location("uModel");
    d.uNormalMat = d.lit.Location("uNormalMat");
    d.uColor = d.lit.Location("uColor");
    d.uUnlit = d.lit.Location("uUnlit");
    d.uUseTex = d.lit.Location("uUseTex");
    d.uGloss = d.lit.Location("uGloss");
    d.lit.Use();
    // Mesh textures use unit 0 and the shadow map unit 1. Samplers of different kinds may not
    // share a unit in one draw, and both would start at 0. The program remembers these values, so
    // once is enough.
    d.lit.Set("uTex", 0);
    d.lit.Set("uShadow", 1);

    glGenVertexArrays(1, &d.dynVao);
    glGenBuffers(1, &d.dynVbo);
    glBindVertexArray(d.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynVbo);
    SetVertexLayout();
    glBindVertexArray(0);
    glGenVertexArrays(1, &d.emptyVao);

    glGenTextures(1, &d.shadowTex);
    glBindTexture(GL_TEXTURE_2D, d.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, Impl::kShadowSize, Impl::kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Points outside the map read the border depth of 1, the farthest there is, so they come out
    // lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // sampler2DShadow needs comparison turned on: a lookup then tells whether the point is no
    // farther from the light than the stored depth, instead of returning that depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &d.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowTex, 0);
    // With no colour attached, colour drawing and reading must be switched off or the framebuffer
    // may be reported as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        LogWarning("renderer: no shadow map on this driver; drawing without shadows");
        options.shadows = false;
    }

    textures_ = std::make_unique<GlTextureCache>();
    fonts_ = FontAtlas::Create(error);
    if (!fonts_) return false;
    ui_ = std::make_unique<GlUiPass>(*textures_, *fonts_);
    if (!ui_->Init(error)) return false;
    FontAtlas* fonts = fonts_.get();
    // The measurer holds a plain pointer to the atlas, so the destructor clears it before the
    // atlas is freed.
    Text::SetMeasurer([fonts](const Text& t) { return fonts->Measure(t); });
    return true;
}

void GlRenderer::RenderFrame(int width, int height, float dt) {
    Impl& d = *impl_;
    stats_ = Stats{};
    // A minimised window may report a size of 0, which would divide by zero in the aspect ratio
    // and give the picture no pixels.
    width = std::max(width, 1);
    height = std::max(height, 1);
    Engine& engine = Engine::Get();

    // Animators move transforms, so they advance before any matrix is read; otherwise the picture
    // would show the pose of the frame before.
    for (Animator* a : engine.FindObjectsOfType<Animator>()) a->Advance(dt);
    Canvas::ForceUpdateCanvases();

    d.EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glViewport(0, 0, width, height);
    Camera* cam = Camera::Main();
    // Without a camera the scene is skipped, but the picture is still cleared to this dark colour
    // and the UI can still be drawn on it.
    const Color bg = cam ? cam->background : Color(0.08f, 0.09f, 0.12f, 1);
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask, so writing must be on or the old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    glm::mat4 viewProj(1);
    Vector3 camPos(0), camFwd(0, 0, 1);
    if (cam) {
        viewProj = cam->ViewProjection(aspect);
        camPos = cam->transform()->position();
        camFwd = cam->transform()->forward();
    }

    if (cam && options.scene) {
        // Sort the renderers into opaque and translucent draws.
        std::vector<DrawEntry> opaque, translucent;
        // Starts inside out, so the first corner replaces both ends. If no mesh sizes the box it
        // stays that way, which the shadow test below looks for.
        Vector3 sceneMin(1e30f), sceneMax(-1e30f);
        for (MeshRenderer* mr : engine.FindObjectsOfType<MeshRenderer>()) {
            if (!mr->enabled || !mr->mesh || mr->mesh->positions.empty() || mr->mesh->indices.empty()) continue;
            const Material* mat = mr->sharedMaterial ? mr->sharedMaterial.get() : &DefaultMaterial();
            // Practically invisible meshes are dropped here. Of the rest, an alpha below 0.999
            // sends a mesh to the translucent list.
            if (mat->color.a <= 0.002f) continue;
            DrawEntry e{mr, d.Upload(mr->mesh), mr->transform()->localToWorldMatrix(), mat, 0};
            if (e.gpu->count == 0) continue;
            const Vector3 centre = Vector3(e.model * glm::vec4((mr->mesh->boundsMin + mr->mesh->boundsMax) * 0.5f, 1));
            // Distance along the view direction, not straight to the camera, measured at the
            // middle of the mesh's bounds.
            e.depth = glm::dot(centre - camPos, camFwd);
            // Very large pieces (a backdrop) would spread the shadow map thin: they take
            // shadows but do not size the map.
            const Vector3 ext = mr->mesh->boundsMax - mr->mesh->boundsMin;
            // The 0 in the fourth component leaves out the position, so this is the scaled
            // diagonal. At scale 1, a 100 by 100 by 10 slab measures about 142 and is passed over.
            if (glm::length(Vector3(e.model * glm::vec4(ext, 0))) < 120) {
                // The bits of c choose a corner: 5 takes the largest x, smallest y and largest z.
                // A rotated mesh can have its extreme at any corner, so all eight are tried.
                for (int c = 0; c < 8; ++c) {
                    const Vector3 corner((c & 1) ? mr->mesh->boundsMax.x : mr->mesh->boundsMin.x,
                                         (c & 2) ? mr->mesh->boundsMax.y : mr->mesh->boundsMin.y,
                                         (c & 4) ? mr->mesh->boundsMax.z : mr->mesh->boundsMin.z);
                    const Vector3 w = Vector3(e.model * glm::vec4(corner, 1));
                    sceneMin = glm::min(sceneMin, w);
                    sceneMax = glm::max(sceneMax, w);
                }
            }
            (mat->color.a < 0.999f ? translucent : opaque).push_back(e);
        }

        // The light.
        Light* light = engine.FindObjectOfType<Light>();
        // Stands in when the scene has no Light, in which case shadows are off as well. The vector
        // is the way the light travels; the shader turns it round.
        Vector3 lightDir = glm::normalize(Vector3(0.35f, -1.0f, 0.45f));
        Vector3 lightColor(0.9f, 0.9f, 0.88f), ambient(0.45f, 0.47f, 0.55f);
        if (light) {
            lightDir = glm::normalize(light->transform()->forward());
            lightColor = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
            ambient = Vector3(light->ambient.r, light->ambient.g, light->ambient.b);
        }

        glm::mat4 lightVP(1);
        const bool shadows = options.shadows && light && sceneMax.x >= sceneMin.x;
        if (shadows) {
            const Vector3 centre = (sceneMin + sceneMax) * 0.5f;
            // At least 1, so that the light's eye, two radii back from the centre, never falls on
            // the centre itself.
            const float radius = std::max(glm::length(sceneMax - sceneMin) * 0.5f, 1.0f);
            // lookAt fails when up is parallel to the view, so a light that points almost straight
            // up or down uses z instead.
            const Vector3 up = std::abs(lightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
            const glm::mat4 lightView = glm::lookAt(centre - lightDir * radius * 2.0f, centre, up);
            // Fit the map to the scene's box as the light sees it.
            Vector3 lo(1e30f), hi(-1e30f);
            for (int c = 0; c < 8; ++c) {
                const Vector3 corner((c & 1) ? sceneMax.x : sceneMin.x, (c & 2) ? sceneMax.y : sceneMin.y,
                                     (c & 4) ? sceneMax.z : sceneMin.z);
                const Vector3 p = Vector3(lightView * glm::vec4(corner, 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // The light looks down negative z, so the nearest point has the largest z. A box from
            // -15 to -5 gives a near plane of 4 and a far plane of 16, with one unit to spare at
            // both ends.
            lightVP = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 1.0f, -lo.z + 1.0f) * lightView;

            glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
            glViewport(0, 0, Impl::kShadowSize, Impl::kShadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes the stored depths slightly away from the light, which together with the
            // shader's bias keeps lit surfaces from shading themselves in stripes.
            glPolygonOffset(1.5f, 3.0f);
            d.depth.Use();
            const int uMVP = d.depth.Location("uMVP");
            for (const DrawEntry& e : opaque) {
                // Translucent and unlit meshes cast no shadow, though they may have helped to size
                // the map.
                if (!e.renderer->castShadows || e.material->unlit) continue;
                const glm::mat4 mvp = lightVP * e.model;
                glUniformMatrix4fv(uMVP, 1, GL_FALSE, &mvp[0][0]);
                glBindVertexArray(e.gpu->vao);
                glDrawElements(GL_TRIANGLES, e.gpu->count, GL_UNSIGNED_INT, nullptr);
                ++stats_.drawCalls;
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
            // The lit pass draws into the picture, so its framebuffer and viewport must come back
            // after the shadow map's.
            glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
            glViewport(0, 0, width, height);
        }

        // The lit pass.
        d.lit.Use();
        d.lit.Set("uViewProj", viewProj);
        d.lit.Set("uLightVP", lightVP);
        d.lit.Set("uShadowOn", shadows ? 1 : 0);
        d.lit.Set("uShadowTexel", 1.0f / Impl::kShadowSize);
        d.lit.Set("uLightDir", lightDir);
        d.lit.Set("uLightColor", lightColor);
        d.lit.Set("uAmbient", ambient);
        d.lit.Set("uCamPos", camPos);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.shadowTex);
        // Unit 0 has to be active again, because the draws below bind their textures without
        // choosing a unit.
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The camera's view mirrors z (see Camera::View), so outward faces arrive
        // clockwise. Faces are not culled: models may be open or built mirrored.
        glFrontFace(GL_CW);
        glDisable(GL_CULL_FACE);

        auto drawEntry = [&](const DrawEntry& e) {
            // The inverse transpose keeps normals at right angles to the surface: where a model is
            // stretched by 2 along x, the normal's x is halved. The shader restores the length.
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(e.model)));
            glUniformMatrix4fv(d.uModel, 1, GL_FALSE, &e.model[0][0]);
            glUniformMatrix3fv(d.uNormalMat, 1, GL_FALSE, &normalMat[0][0]);
            const Color& c = e.material->color;
            glUniform4f(d.uColor, c.r, c.g, c.b, c.a);
            glUniform1i(d.uUnlit, e.material->unlit ? 1 : 0);
            glUniform1f(d.uGloss, std::clamp(e.material->glossiness, 0.0f, 1.0f));
            unsigned tex = 0;
            if (!e.material->texture.empty()) tex = textures_->Get(e.material->texture).id;
            glUniform1i(d.uUseTex, tex ? 1 : 0);
            // An id of 0 means no texture to use. White is bound in its place so that the sampler
            // still has something valid.
            glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_->white());
            glBindVertexArray(e.gpu->vao);
            glDrawElements(GL_TRIANGLES, e.gpu->count, GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
            ++stats_.meshes;
            stats_.triangles += e.gpu->count / 3;
        };

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        // Opaque meshes go first because they fill the depth buffer that hides whatever blended
        // things lie behind them.
        for (const DrawEntry& e : opaque) drawEntry(e);

        // Lines and translucent things are blended and leave depth alone.
        glEnable(GL_BLEND);
        // Alpha has its own factors so that it builds up as coverage: 0.5 drawn over 1 stays 1,
        // where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test stays on, so opaque meshes still hide these, but blended things do not
        // block one another.
        glDepthMask(GL_FALSE);
        const glm::mat4 identity(1);
        const glm::mat3 identity3(1);

        // Lines: a strip that faces the camera, as wide as asked.
        d.scratch.clear();
        // The strips are built in world space, so the lines of the whole scene share one buffer
        // and one draw with an identity model matrix.
        for (LineRenderer* lr : engine.FindObjectsOfType<LineRenderer>()) {
            const auto& pts = lr->positions();
            if (!lr->enabled || pts.size() < 2) continue;
            std::vector<float> along(pts.size(), 0);
            // Width and colour follow the distance travelled, not the point number, so unevenly
            // spaced points still fade evenly.
            for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
            // If the points all coincide the length is 0, and 1 avoids dividing by it.
            const float total = along.back() > 0 ? along.back() : 1;
            std::vector<Vector3> left(pts.size()), right(pts.size());
            std::vector<Color> cols(pts.size());
            for (size_t i = 0; i < pts.size(); ++i) {
                // An inner point takes its direction from both neighbours, so the two segments
                // that meet there share the same edge and leave no gap. An end point stands in for
                // its missing neighbour.
                const Vector3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
                Vector3 tangent = next - prev;
                if (glm::length(tangent) < 1e-6f) tangent = Vector3(0, 0, 1);
                tangent = glm::normalize(tangent);
                // An orthographic camera looks the same way at every point; a perspective one
                // needs the direction from the point itself.
                Vector3 toCam = cam->orthographic ? -camFwd : camPos - pts[i];
                if (glm::length(toCam) < 1e-6f) toCam = -camFwd;
                Vector3 side = glm::cross(tangent, glm::normalize(toCam));
                // A line that runs straight at the camera has no sideways direction, so two
                // substitutes follow, the last of which cannot be zero.
                if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vector3(0, 1, 0));
                if (glm::length(side) < 1e-6f) side = Vector3(1, 0, 0);
                side = glm::normalize(side);
                const float t = along[i] / total;
                // Half the width, as it is laid off on both sides: from 0.4 to 0.2, the middle of
                // the line is 0.3 wide and w is 0.15.
                const float w = (lr->startWidth + (lr->endWidth - lr->startWidth) * t) * 0.5f;
                left[i] = pts[i] - side * w;
                right[i] = pts[i] + side * w;
                const Color& a = lr->startColor;
                const Color& b = lr->endColor;
                cols[i] = Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                a.a + (b.a - a.a) * t);
            }
            const Vector3 n(0, 1, 0);
            // Two triangles for each segment, so four points become 18 vertices. The normals
            // merely fill the layout, as lines are drawn unlit.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                d.scratch.push_back(MakeVertex(left[i], n, cols[i]));
                d.scratch.push_back(MakeVertex(right[i], n, cols[i]));
                d.scratch.push_back(MakeVertex(right[i + 1], n, cols[i + 1]));
                d.scratch.push_back(MakeVertex(left[i], n, cols[i]));
                d.scratch.push_back(MakeVertex(right[i + 1], n, cols[i + 1]));
                d.scratch.push_back(MakeVertex(left[i + 1], n, cols[i + 1]));
            }
        }
        if (!d.scratch.empty()) {
            glUniformMatrix4fv(d.uModel, 1, GL_FALSE, &identity[0][0]);
            glUniformMatrix3fv(d.uNormalMat, 1, GL_FALSE, &identity3[0][0]);
            // The colours are already in the vertices, so the uniform must be white or the last
            // mesh's colour would tint them.
            glUniform4f(d.uColor, 1, 1, 1, 1);
            glUniform1i(d.uUnlit, 1);
            glUniform1i(d.uUseTex, 0);
            glBindTexture(GL_TEXTURE_2D, textures_->white());
            d.DrawDynamic(d.scratch);
            ++stats_.drawCalls;
        }

        // Farthest first, because blending needs what lies behind to be there already. The order
        // is by mesh centre, so meshes that cut through each other are not split.
        std::sort(translucent.begin(), translucent.end(),
                  [](const DrawEntry& a, const DrawEntry& b) { return a.depth > b.depth; });
        for (const DrawEntry& e : translucent) drawEntry(e);

        // Particle bursts: small spinning cubes, lit unless the burst says otherwise.
        for (int pass = 0; pass < 2; ++pass) {
            d.scratch.clear();
            for (ParticleBurst* pb : engine.FindObjectsOfType<ParticleBurst>()) {
                if (pb->unlit != (pass == 1)) continue;
                d.particles.clear();
                pb->Collect(Time::timeAsDouble(), d.particles);
                for (const auto& p : d.particles) {
                    // The corners lie at plus and minus 1, so half the size is folded into the
                    // rotation: a size of 0.2 puts them 0.1 from the centre along each axis of the
                    // cube.
                    const glm::mat3 rot = glm::mat3_cast(glm::angleAxis(p.spin, p.axis)) * (p.size * 0.5f);
                    static const Vector3 kN[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
                    for (const Vector3& n : kN) {
                        // Two axes across the face.
                        const Vector3 u = std::abs(n.x) > 0.5f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
                        const Vector3 v = glm::cross(n, u);
                        // The corners run counter-clockwise seen from outside. The mirrored view
                        // turns that into clockwise, which is the front side set above, so the
                        // shader does not flip the normals.
                        const Vector3 q[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
                        // rot also carries the size, so the normal has to be brought back to
                        // length 1.
                        const Vector3 wn = glm::normalize(rot * n);
                        const int order[6] = {0, 1, 2, 0, 2, 3};
                        // Six faces of two triangles make 36 vertices for a particle.
                        for (int k : order) d.scratch.push_back(MakeVertex(p.position + rot * q[k], wn, p.color));
                    }
                }
            }
            if (d.scratch.empty()) continue;
            glUniformMatrix4fv(d.uModel, 1, GL_FALSE, &identity[0][0]);
            glUniformMatrix3fv(d.uNormalMat, 1, GL_FALSE, &identity3[0][0]);
            glUniform4f(d.uColor, 1, 1, 1, 1);
            glUniform1i(d.uUnlit, pass);
            glUniform1i(d.uUseTex, 0);
            // Uniforms keep their last value, so without this the particles would shine like
            // whichever mesh was drawn before them.
            glUniform1f(d.uGloss, 0.1f);
            glBindTexture(GL_TEXTURE_2D, textures_->white());
            d.DrawDynamic(d.scratch);
            ++stats_.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    if (options.ui) {
        // The UI gets no matrix when there is no camera. It is drawn after the scene, into the
        // same picture.
        ui_->Draw(width, height, cam ? &viewProj : nullptr);
        stats_.uiQuads = ui_->quadsDrawn();
        stats_.drawCalls += ui_->drawCalls();
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d.drawn = true;
    // Comes after the drawing, when no DrawEntry points into the cache any longer. The counter
    // goes up first, so the first sweep is at the end of frame 300.
    if (++d.frame % 300 == 0) d.SweepMeshes();
}

// Clears the window, dw by dh, to black and copies the picture into the rectangle at x, y, whose y
// is counted from the top.
void GlRenderer::Present(int dw, int dh, int x, int y, int w, int h) {
    Impl& d = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // A scissor left on would limit the clear as well, and the bars around the picture would keep
    // old pixels.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With no finished picture the window just stays black.
    if (!d.drawn) return;
    // The picture was drawn at the size of the letterbox, so this is a 1:1 copy.
    glViewport(x, dh - y - h, w, h);
    d.blit.Use();
    d.blit.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.colorTex);
    glBindVertexArray(d.emptyVao);
    // No vertex buffer is involved, as the shader works out the corners from the vertex number.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

// Copies the last picture into out, top row first. Returns false and leaves out alone if there is
// no picture yet.
bool GlRenderer::ReadPixels(Image8* out) const {
    const Impl& d = *impl_;
    if (!d.drawn || !out) return false;
    out->width = d.width;
    out->height = d.height;
    out->rgba.assign(static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 4, 0);
    std::vector<unsigned char> raw(out->rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(d.width) * 4;
    // glReadPixels delivers the bottom row first, so rows are copied in reverse: with a height of
    // 3, row 0 comes from raw row 2.
    for (int yy = 0; yy < d.height; ++yy)
        std::memcpy(out->rgba.data() + static_cast<size_t>(yy) * row,
                    raw.data() + static_cast<size_t>(d.height - 1 - yy) * row, row);
    // The picture is opaque whatever blending left in its alpha.
    for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
    return true;
}

}  // namespace engine
