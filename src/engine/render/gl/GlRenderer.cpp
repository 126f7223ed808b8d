#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTargets.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/render/LineRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/io/PngFile.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Lighting is worked out per vertex (Lambert, ambient and a soft highlight): the
// models are low-poly and lit by one distant light, so it looks the same, and it keeps
// the per-pixel work down to one interpolated colour (and the texture, if any), which is
// what a software renderer can afford over the whole screen.
const char* kLitVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// Per instance: where the mesh stands and its material colour. Lines and particles
// come with world positions and leave these arrays off (identity, white).
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform float uGloss;
uniform int uUnlit;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vec4 base = aColor * iColor;
    vUv = aUv;
    gl_Position = uViewProj * w;
    if (uUnlit == 1) {
        vColor = base;
        return;
    }
    vec3 n = normalize(iNormal * aNormal);
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(normalize(uCamPos - w.xyz) + l);
    float shine = pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss) * uGloss * 0.6 * step(0.0001, ndl);
    vColor = vec4(base.rgb * (uAmbient + uLightColor * ndl) + uLightColor * shine, base.a);
}
)";

// Built twice, with TEXTURED 0 or 1: software renderers pay for both sides of a branch,
// so the plain variant holds no texture lookup.
const char* kLitFS = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if TEXTURED
    fragColor = vColor * texture(uTex, vUv);
#else
    fragColor = vColor;
#endif
}
)";

// Shadows on the floor: each caster is flattened onto the floor plane along the light
// and multiplies what is there by the shade. The floor is flat, so this is the exact
// shadow of a directional light, and it costs only the shadow's own pixels.
const char* kShadowVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
uniform vec3 uLightDir;  // pointing down
uniform float uPlane;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    // Points under the floor stay where they are, flattened.
    vec3 p = w.xyz + uLightDir * (max(w.y - uPlane, 0.0) / -uLightDir.y);
    gl_Position = uViewProj * vec4(p.x, uPlane, p.z, 1.0);
}
)";

const char* kShadowFS = R"(#version 330 core
uniform float uShade;
out vec4 fragColor;
void main() { fragColor = vec4(uShade, uShade, uShade, 1.0); }
)";

// Interleaved vertex of every 3D mesh: position, normal, colour, uv.
struct Vertex {
    float p[3];
    float n[3];
    float c[4];
    float uv[2];
};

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
    GLsizei count = 0;
    unsigned revision = 0;
    std::weak_ptr<Mesh> owner;
};

struct DrawEntry {
    const MeshRenderer* renderer;
    const Mesh* mesh;  // the renderer's mesh, or its far stand-in
    GpuMesh* gpu;
    glm::mat4 model;
    const Material* material;
    unsigned texture;  // 0: none
    float depth;       // distance along the camera's view, for sorting translucent meshes
    bool mirrored;     // a negative scale turns the triangles' winding round
};

// What one drawn copy of a mesh carries: meshes that share a mesh and a look are drawn
// in one instanced call, which matters most on software renderers, where every call
// costs as much as thousands of triangles.
struct Instance {
    float model[16];
    float normal[9];
    float color[4];
};

Instance MakeInstance(const glm::mat4& model, const Color& c) {
    Instance in;
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(in.model, &model[0][0], sizeof in.model);
    std::memcpy(in.normal, &n[0][0], sizeof in.normal);
    in.color[0] = c.r;
    in.color[1] = c.g;
    in.color[2] = c.b;
    in.color[3] = c.a;
    return in;
}

// Points the per-instance attributes of the bound vertex array at `first` in the
// instance buffer.
void PointInstances(GLuint buffer, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = first * sizeof(Instance);
    constexpr GLsizei stride = sizeof(Instance);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + sizeof(float) * 4 * c));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + sizeof(float) * 3 * c));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
}

void EnableInstanceArrays() {
    for (int loc = 4; loc <= 11; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
}

// Lines and particles carry world positions: identity placement, white.
void SetIdentityInstance() {
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib3f(8, 1, 0, 0);
    glVertexAttrib3f(9, 0, 1, 0);
    glVertexAttrib3f(10, 0, 0, 1);
    glVertexAttrib4f(11, 1, 1, 1, 1);
}

const Material& DefaultMaterial() {
    static const Material m("Default", Color::White());
    return m;
}

}  // namespace

struct GlRenderer::Impl {
    // The lit program without and with a texture, and its hot uniform locations.
    struct Lit {
        GlProgram program;
        int uUnlit = -1, uGloss = -1;
    } lit[2];
    GlProgram shadow;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<Instance> instances;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    unsigned long long frame = 0;

    GLuint dynVao = 0, dynVbo = 0;
    size_t dynCapacity = 0;

    // The last frame's box in the window, and whether a frame has been drawn.
    int width = 0, height = 0;
    bool drawn = false;
    // The off-screen picture that screenshots are drawn into.
    GLuint fbo = 0, colorTex = 0, depthRb = 0;
    int targetWidth = 0, targetHeight = 0;

    // Floor shadows keep count in the stencil buffer: receivers mark their pixels and a
    // pixel is shaded once however many casters cover it. Without one, no shadows.
    bool windowStencil = false;
    // Alpha the background is cleared to: 0 while drawing a transparent picture.
    float clearAlpha = 1;

    std::vector<Vertex> scratch;
    std::vector<ParticleBurst::Particle> particles;

    ~Impl() {
        for (auto& [m, g] : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &dynVao);
        glDeleteBuffers(1, &dynVbo);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colorTex);
        glDeleteRenderbuffers(1, &depthRb);
    }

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
            const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
            const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
            const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2(0);
            v[i] = MakeVertex(mesh->positions[i], n, c, uv);
        }
        // Indices that point past the vertices would read garbage: drop those triangles.
        std::vector<unsigned> idx;
        idx.reserve(mesh->indices.size());
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const unsigned a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            if (a < v.size() && b < v.size() && c < v.size()) idx.insert(idx.end(), {a, b, c});
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(),
                     GL_STATIC_DRAW);
        SetVertexLayout();
        EnableInstanceArrays();
        glBindVertexArray(0);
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
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void DrawDynamic(const std::vector<Vertex>& v) {
        if (v.empty()) return;
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        const size_t bytes = v.size() * sizeof(Vertex);
        if (bytes > dynCapacity) {
            dynCapacity = std::max(bytes, dynCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        glBindVertexArray(0);
    }

    void EnsureTarget(int w, int h) {
        if (fbo && w == targetWidth && h == targetHeight) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &colorTex);
            glGenRenderbuffers(1, &depthRb);
        }
        targetWidth = w;
        targetHeight = h;
        glBindTexture(GL_TEXTURE_2D, colorTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    targets_.reset();
    // The measurer reads the font atlas, which goes with this renderer.
    Text::SetMeasurer(nullptr);
    ui_.reset();
    fonts_.reset();
    textures_.reset();
    impl_.reset();
}

// When Init fails, the half-built renderer is destroyed on return; its destructor copes with
// members that are still null.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string* error) {
    Impl& d = *impl_;
    for (int textured = 0; textured < 2; ++textured) {
        Impl::Lit& l = d.lit[textured];
        const std::string fs = std::string("#version 330 core\n#define TEXTURED ") + (textured ? "1" : "0") + kLitFS;
        if (!l.program.Build(kLitVS, fs.c_str(), error)) return false;
        l.uUnlit = l.program.Location("uUnlit");
        l.uGloss = l.program.Location("uGloss");
        l.program.Use();
        l.program.Set("uTex", 0);
    }
    if (!d.shadow.Build(kShadowVS, kShadowFS, error)) return false;

    glGenBuffers(1, &d.instanceVbo);
    glGenVertexArrays(1, &d.dynVao);
    glGenBuffers(1, &d.dynVbo);
    glBindVertexArray(d.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynVbo);
    SetVertexLayout();
    glBindVertexArray(0);

    GLint stencilBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
    d.windowStencil = stencilBits > 0;
    if (!d.windowStencil) LogWarning("renderer: the window has no stencil buffer; drawing without shadows");

    textures_ = std::make_unique<GlTextureCache>();
    fonts_ = FontAtlas::Create(error);
    if (!fonts_) return false;
    ui_ = std::make_unique<GlUiPass>(*textures_, *fonts_);
    if (!ui_->Init(error)) return false;
    FontAtlas* fonts = fonts_.get();
    Text::SetMeasurer([fonts](const Text& t) { return fonts->Measure(t); });
    return true;
}

void GlRenderer::RenderFrame(int dw, int dh, int x, int y, int w, int h, float dt) {
    Impl& d = *impl_;
    d.width = std::max(w, 1);
    d.height = std::max(h, 1);
    DrawCameraTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, std::max(dw, 1), std::max(dh, 1));
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Draw(x, dh - y - d.height, d.width, d.height, dt, d.windowStencil);
    d.drawn = true;
}

bool GlRenderer::ReadPixels(Image8* out) {
    Impl& d = *impl_;
    if (!d.drawn || !out) return false;
    return RenderToImage(d.width, d.height, out, false);
}

bool GlRenderer::RenderToImage(int w, int h, Image8* out, bool transparent) {
    Impl& d = *impl_;
    if (!out || w <= 0 || h <= 0) return false;
    DrawCameraTargets();
    d.EnsureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    d.clearAlpha = transparent ? 0.0f : 1.0f;
    Draw(0, 0, w, h, 0, true);
    d.clearAlpha = 1;
    out->width = w;
    out->height = h;
    out->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    std::vector<unsigned char> raw(out->rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int yy = 0; yy < h; ++yy)
        std::memcpy(out->rgba.data() + static_cast<size_t>(yy) * row, raw.data() + static_cast<size_t>(h - 1 - yy) * row,
                    row);
    // A screenshot is opaque whatever blending left in its alpha.
    if (!transparent)
        for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
    return true;
}

void GlRenderer::Draw(int vx, int vy, int width, int height, float dt, bool stencil) {
    Impl& d = *impl_;
    stats_ = Stats{};
    Engine& engine = Engine::Get();

    for (Animator* a : engine.FindObjectsOfType<Animator>()) a->Advance(dt);
    Canvas::ForceUpdateCanvases();

    // The box only: the window around it stays black.
    glViewport(vx, vy, width, height);
    glScissor(vx, vy, width, height);
    glEnable(GL_SCISSOR_TEST);
    Camera* cam = camera_ ? camera_ : Camera::Main();
    const Color bg = cam ? cam->background : Color(0.08f, 0.09f, 0.12f, 1);
    glClearColor(bg.r, bg.g, bg.b, d.clearAlpha);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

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
        const float pixelsPerUnitAtOne = cam->PixelsPerUnit(1, static_cast<float>(height));
        for (MeshRenderer* mr : engine.FindObjectsOfType<MeshRenderer>()) {
            if (!mr->enabled || !mr->mesh || mr->mesh->positions.empty() || mr->mesh->indices.empty()) continue;
            const Material* mat = mr->sharedMaterial ? mr->sharedMaterial.get() : &DefaultMaterial();
            if (mat->color.a <= 0.002f) continue;
            const glm::mat4 model = mr->transform()->localToWorldMatrix();
            const Vector3 centre = Vector3(model * glm::vec4((mr->mesh->boundsMin + mr->mesh->boundsMax) * 0.5f, 1));
            const float depth = glm::dot(centre - camPos, camFwd);
            const MeshPtr* chosen = &mr->mesh;
            if (mr->farBelowPixels > 0) {
                // The span of the bounds on screen, as seen at their centre's depth.
                const float span = glm::length(Vector3(model * glm::vec4(mr->mesh->boundsMax - mr->mesh->boundsMin, 0)));
                const float perUnit = cam->orthographic ? pixelsPerUnitAtOne : pixelsPerUnitAtOne / std::max(depth, 1e-3f);
                chosen = &mr->MeshFor(span * perUnit);
                if (!*chosen || (*chosen)->positions.empty() || (*chosen)->indices.empty()) continue;
            }
            const unsigned tex = mat->texture.empty() ? 0 : textures_->Get(mat->texture).id;
            DrawEntry e{mr, chosen->get(), d.Upload(*chosen), model, mat, tex, depth, false};
            if (e.gpu->count == 0) continue;
            e.mirrored = glm::determinant(glm::mat3(e.model)) < 0;
            (mat->color.a < 0.999f ? translucent : opaque).push_back(e);
        }
        // Opaque draws that share a mesh and a look become one instanced call.
        auto lookKey = [](const DrawEntry& e) {
            return std::make_tuple(e.gpu, e.mirrored, e.texture, e.material->unlit, e.material->glossiness,
                                   e.renderer->receiveShadows);
        };
        std::stable_sort(opaque.begin(), opaque.end(),
                         [&](const DrawEntry& a, const DrawEntry& b) { return lookKey(a) < lookKey(b); });
        std::sort(translucent.begin(), translucent.end(),
                  [](const DrawEntry& a, const DrawEntry& b) { return a.depth > b.depth; });

        // One instance buffer for the frame: the opaque copies, then the shadow casters,
        // then the translucent ones.
        d.instances.clear();
        for (const DrawEntry& e : opaque) d.instances.push_back(MakeInstance(e.model, e.material->color));
        // Casters: what rises above the floor (a piece of the floor or a marker on it
        // would shade itself).
        Light* light = engine.FindObjectOfType<Light>();
        const float floorHeight = light ? light->shadowFloorHeight : 0;
        std::vector<const DrawEntry*> casters;
        for (const DrawEntry& e : opaque) {
            if (!e.renderer->castShadows || e.material->unlit) continue;
            const Mesh& m = *e.mesh;
            float top = -1e30f;
            for (int c = 0; c < 8; ++c) {
                const glm::vec4 corner((c & 1) ? m.boundsMax.x : m.boundsMin.x, (c & 2) ? m.boundsMax.y : m.boundsMin.y,
                                       (c & 4) ? m.boundsMax.z : m.boundsMin.z, 1);
                top = std::max(top, (e.model * corner).y);
            }
            if (top > floorHeight + 0.05f) casters.push_back(&e);
        }
        const size_t casterBase = d.instances.size();
        for (const DrawEntry* e : casters) d.instances.push_back(MakeInstance(e->model, e->material->color));
        const size_t translucentBase = d.instances.size();
        for (const DrawEntry& e : translucent) d.instances.push_back(MakeInstance(e.model, e.material->color));
        if (!d.instances.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
            const size_t bytes = d.instances.size() * sizeof(Instance);
            if (bytes > d.instanceCapacity) {
                d.instanceCapacity = std::max(bytes, d.instanceCapacity * 2);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instanceCapacity), nullptr, GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), d.instances.data());
        }

        // The light.
        Vector3 lightDir = glm::normalize(Vector3(0.35f, -1.0f, 0.45f));
        Vector3 lightColor(0.9f, 0.9f, 0.88f), ambient(0.45f, 0.47f, 0.55f);
        float shade = 0.6f;
        if (light) {
            lightDir = glm::normalize(light->transform()->forward());
            lightColor = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
            ambient = Vector3(light->ambient.r, light->ambient.g, light->ambient.b);
            shade = std::clamp(light->shadowShade, 0.0f, 1.0f);
        }
        // A light from below or along the floor throws no shadow on it.
        const bool shadows = options.shadows && stencil && light && lightDir.y < -0.05f && !casters.empty();

        for (Impl::Lit& l : d.lit) {
            l.program.Use();
            l.program.Set("uViewProj", viewProj);
            l.program.Set("uLightDir", lightDir);
            l.program.Set("uLightColor", lightColor);
            l.program.Set("uAmbient", ambient);
            l.program.Set("uCamPos", camPos);
        }
        Impl::Lit* current = nullptr;
        auto useLit = [&](bool textured) -> Impl::Lit& {
            Impl::Lit& l = d.lit[textured ? 1 : 0];
            if (&l != current) {
                l.program.Use();
                current = &l;
            }
            return l;
        };
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The camera's view mirrors z (see Camera::View), so outward faces arrive
        // clockwise (counter-clockwise again for a mirrored model). Back faces are
        // culled: the shapes are closed and Mesh::Append keeps mirrored parts outward,
        // and on a software renderer every triangle kept costs.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);

        // Draws entries [i, j) of a list whose instances start at `base`.
        auto drawRun = [&](const DrawEntry& e, size_t base, size_t n) {
            glFrontFace(e.mirrored ? GL_CCW : GL_CW);
            Impl::Lit& lit = useLit(e.texture != 0);
            glUniform1i(lit.uUnlit, e.material->unlit ? 1 : 0);
            glUniform1f(lit.uGloss, std::clamp(e.material->glossiness, 0.0f, 1.0f));
            glBindTexture(GL_TEXTURE_2D, e.texture ? e.texture : textures_->white());
            glBindVertexArray(e.gpu->vao);
            PointInstances(d.instanceVbo, base);
            glDrawElementsInstanced(GL_TRIANGLES, e.gpu->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n));
            ++stats_.drawCalls;
            stats_.meshes += static_cast<int>(n);
            stats_.triangles += e.gpu->count / 3 * static_cast<int>(n);
        };

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        // Every visible pixel of a shadow receiver ends up marked 1 in the stencil, of
        // anything else 0.
        if (shadows) {
            glEnable(GL_STENCIL_TEST);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        // The opaque pass goes to the driver in pieces: a software renderer sorts the
        // triangles into screen tiles on this thread and fills the tiles on its own
        // threads only once the commands are flushed, so sending each few thousand
        // triangles off lets the filling of one piece overlap the sorting of the next
        // (a third less frame time for a crowd on two threads).
        constexpr int kFlushTriangles = 8000;
        int sinceFlush = 0;
        for (size_t i = 0; i < opaque.size();) {
            size_t j = i + 1;
            while (j < opaque.size() && lookKey(opaque[j]) == lookKey(opaque[i])) ++j;
            if (shadows) glStencilFunc(GL_ALWAYS, opaque[i].renderer->receiveShadows ? 1 : 0, 0xff);
            drawRun(opaque[i], i, j - i);
            sinceFlush += opaque[i].gpu->count / 3 * static_cast<int>(j - i);
            if (sinceFlush >= kFlushTriangles) {
                glFlush();
                sinceFlush = 0;
            }
            i = j;
        }

        if (shadows) {
            // Casters flattened onto the floor, a hair above it and pulled towards the
            // camera so they never fight it; each marked pixel is shaded once (1 -> 2),
            // however many casters and faces cover it. Depth hides the shadow behind
            // whatever stands in front of the floor.
            glStencilFunc(GL_EQUAL, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);  // a flattened shape may face either way
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
            d.shadow.Use();
            current = nullptr;
            d.shadow.Set("uViewProj", viewProj);
            d.shadow.Set("uLightDir", lightDir);
            d.shadow.Set("uPlane", floorHeight + 0.005f);
            d.shadow.Set("uShade", shade);
            for (size_t i = 0; i < casters.size();) {
                size_t j = i + 1;
                while (j < casters.size() && casters[j]->gpu == casters[i]->gpu) ++j;
                glBindVertexArray(casters[i]->gpu->vao);
                PointInstances(d.instanceVbo, casterBase + i);
                glDrawElementsInstanced(GL_TRIANGLES, casters[i]->gpu->count, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(j - i));
                ++stats_.drawCalls;
                i = j;
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDisable(GL_STENCIL_TEST);
        }

        // Lines and translucent things are blended and leave depth alone.
        glDisable(GL_CULL_FACE);  // a line is one strip, seen from either side
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);

        // Blob shadows: a flat disc each, lifted a hair and pushed towards the camera so
        // it never fights the ground: a hexagon fading from full darkness at the middle
        // to nothing at the rim. Colours do the fading, so a pixel costs no texture
        // lookup; the crowd hides most of them anyway.
        d.scratch.clear();
        constexpr int kBlobSides = 6;
        static const std::array<Vector2, kBlobSides> kRim = [] {
            std::array<Vector2, kBlobSides> r{};
            for (int i = 0; i < kBlobSides; ++i) {
                const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kBlobSides;
                r[static_cast<size_t>(i)] = Vector2(std::cos(a), std::sin(a));
            }
            return r;
        }();
        for (BlobShadow* bs : engine.FindObjectsOfType<BlobShadow>()) {
            if (!bs->enabled || !(bs->radius > 0)) continue;
            const float a = bs->CurrentOpacity();
            if (a <= 0.003f) continue;
            const Vector3 p = bs->transform()->position();
            const Vector3 c(p.x, bs->groundHeight + 0.01f, p.z);
            const float r = bs->radius;
            const Vector3 n(0, 1, 0);
            const Vertex mid = MakeVertex(c, n, Color(0, 0, 0, a));
            const Color clear(0, 0, 0, 0);
            for (int i = 0; i < kBlobSides; ++i) {
                const Vector2 u = kRim[static_cast<size_t>(i)], v = kRim[static_cast<size_t>((i + 1) % kBlobSides)];
                d.scratch.insert(d.scratch.end(), {mid, MakeVertex(c + Vector3(u.x, 0, u.y) * r, n, clear),
                                                   MakeVertex(c + Vector3(v.x, 0, v.y) * r, n, clear)});
            }
        }
        if (!d.scratch.empty()) {
            Impl::Lit& lit = useLit(false);
            glUniform1i(lit.uUnlit, 1);
            SetIdentityInstance();
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
            d.DrawDynamic(d.scratch);
            glDisable(GL_POLYGON_OFFSET_FILL);
            ++stats_.drawCalls;
        }

        // Lines: a strip that faces the camera, as wide as asked.
        d.scratch.clear();
        for (LineRenderer* lr : engine.FindObjectsOfType<LineRenderer>()) {
            const auto& pts = lr->positions();
            if (!lr->enabled || pts.size() < 2) continue;
            std::vector<float> along(pts.size(), 0);
            for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
            const float total = along.back() > 0 ? along.back() : 1;
            std::vector<Vector3> left(pts.size()), right(pts.size());
            std::vector<Color> cols(pts.size());
            for (size_t i = 0; i < pts.size(); ++i) {
                const Vector3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
                Vector3 tangent = next - prev;
                if (glm::length(tangent) < 1e-6f) tangent = Vector3(0, 0, 1);
                tangent = glm::normalize(tangent);
                Vector3 toCam = cam->orthographic ? -camFwd : camPos - pts[i];
                if (glm::length(toCam) < 1e-6f) toCam = -camFwd;
                Vector3 side = glm::cross(tangent, glm::normalize(toCam));
                if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vector3(0, 1, 0));
                if (glm::length(side) < 1e-6f) side = Vector3(1, 0, 0);
                side = glm::normalize(side);
                const float t = along[i] / total;
                const float w = (lr->startWidth + (lr->endWidth - lr->startWidth) * t) * 0.5f;
                left[i] = pts[i] - side * w;
                right[i] = pts[i] + side * w;
                const Color& a = lr->startColor;
                const Color& b = lr->endColor;
                cols[i] = Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                a.a + (b.a - a.a) * t);
            }
            const Vector3 n(0, 1, 0);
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
            Impl::Lit& lit = useLit(false);
            glUniform1i(lit.uUnlit, 1);
            glBindTexture(GL_TEXTURE_2D, textures_->white());
            SetIdentityInstance();
            d.DrawDynamic(d.scratch);
            ++stats_.drawCalls;
        }

        // Translucent closed shapes show their far side through the near one.
        for (size_t i = 0; i < translucent.size(); ++i) drawRun(translucent[i], translucentBase + i, 1);

        // Particle bursts: small spinning cubes, lit unless the burst says otherwise.
        for (int pass = 0; pass < 2; ++pass) {
            d.scratch.clear();
            for (ParticleBurst* pb : engine.FindObjectsOfType<ParticleBurst>()) {
                if (pb->unlit != (pass == 1)) continue;
                d.particles.clear();
                pb->Collect(Time::timeAsDouble(), d.particles);
                for (const auto& p : d.particles) {
                    const glm::mat3 rot = glm::mat3_cast(glm::angleAxis(p.spin, p.axis)) * (p.size * 0.5f);
                    static const Vector3 kN[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
                    for (const Vector3& n : kN) {
                        // Two axes across the face.
                        const Vector3 u = std::abs(n.x) > 0.5f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
                        const Vector3 v = glm::cross(n, u);
                        const Vector3 q[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
                        const Vector3 wn = glm::normalize(rot * n);
                        const int order[6] = {0, 1, 2, 0, 2, 3};
                        for (int k : order) d.scratch.push_back(MakeVertex(p.position + rot * q[k], wn, p.color));
                    }
                }
            }
            if (d.scratch.empty()) continue;
            Impl::Lit& lit = useLit(false);
            glUniform1i(lit.uUnlit, pass);
            glUniform1f(lit.uGloss, 0.1f);
            glBindTexture(GL_TEXTURE_2D, textures_->white());
            SetIdentityInstance();
            d.DrawDynamic(d.scratch);
            ++stats_.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    if (options.ui) {
        ui_->Draw(width, height, cam ? &viewProj : nullptr);
        stats_.uiQuads = ui_->quadsDrawn();
        stats_.drawCalls += ui_->drawCalls();
    }

    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (++d.frame % 300 == 0) d.SweepMeshes();
}

}  // namespace engine
