#include "engine/desktop/gl/GlScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/desktop/gl/GlShaders.h"
#include "engine/desktop/gl/GlTextureCache.h"

namespace engine {

using gl::MakeInstance;
using gl::MakeVertex;

namespace {

// A particle is a small cube: its six face normals.
const Vector3 kCubeFaces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// The two triangles of a face's quad.
constexpr int kQuadCorners[6] = {0, 1, 2, 0, 2, 3};

// The opaque pass goes to the driver in pieces: a software renderer sorts the triangles
// into screen tiles on this thread and fills the tiles on its own threads only once the
// commands are flushed, so sending each few thousand triangles off lets the filling of
// one piece overlap the sorting of the next (a third less frame time for a crowd on two
// threads).
constexpr int kFlushTriangles = 8000;

}  // namespace

GlScenePass::GlScenePass(GlTextureCache& textures) : textures_(textures) {
    for (int i = 0; i < kBlobSides; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kBlobSides;
        blobRim_[i] = Vector2(std::cos(a), std::sin(a));
    }
}

GlScenePass::~GlScenePass() {
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &dynVao_);
    glDeleteBuffers(1, &dynVbo_);
}

bool GlScenePass::Init(std::string* error) {
    for (int variant = 0; variant < 4; ++variant) {
        Lit& l = lit_[variant];
        const bool textured = (variant & 1) != 0, faded = (variant & 2) != 0;
        const std::string fs = std::string("#define TEXTURED ") + (textured ? "1" : "0") + "\n" +
                               (faded ? glsl::kFadedDefine : glsl::kPlainDefine) + glsl::kLitFragment;
        if (!l.program.Build(glsl::kLitVertex, fs.c_str(), error)) return false;
        l.uUnlit = l.program.Location("uUnlit");
        l.uGloss = l.program.Location("uGloss");
        l.program.Use();
        l.program.Set("uTex", 0);
    }
    if (!shadow_.Build(glsl::kShadowVertex, glsl::kShadowFragment, error)) return false;

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    gl::SetVertexLayout();
    glBindVertexArray(0);
    return true;
}

void GlScenePass::Draw(const Camera& cam, const glm::mat4& viewProj, int boxHeight, bool shadows) {
    stats_ = Stats{};
    viewProj_ = viewProj;
    faded_ = fade_ != glm::vec4(0, 0, 0, 1);
    camPos_ = cam.transform()->position();
    camFwd_ = cam.transform()->forward();

    CollectAndSort(cam, boxHeight);
    CollectCasters();
    UploadInstances();
    SetUpLight();
    // A light from below or along the floor throws no shadow on it.
    shadows = shadows && light_ && lightDir_.y < -0.05f && !casters_.empty();

    DrawOpaque(shadows);
    if (shadows) DrawFloorShadows();

    // Everything from here on is blended and leaves depth alone.
    glDisable(GL_CULL_FACE);  // a line is one strip, seen from either side
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBlobShadows();
    DrawLines(cam);
    DrawTranslucent();
    DrawParticles();
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Pass 1: the draws of the frame, sorted.
void GlScenePass::CollectAndSort(const Camera& cam, int boxHeight) {
    opaque_.clear();
    translucent_.clear();
    const float pixelsPerUnitAtOne = cam.PixelsPerUnit(1, static_cast<float>(boxHeight));
    // How far along the floor a shadow can fall from what throws it, per unit of height
    // (none from a light along or under the floor).
    const Light* light = Engine::Get().FindObjectOfType<Light>();
    float shadowReach = 0, floor = 0;
    if (light) {
        const Vector3 l = glm::normalize(light->transform()->forward());
        if (l.y < -0.05f) shadowReach = std::sqrt(l.x * l.x + l.z * l.z) / -l.y;
        floor = light->shadowFloorHeight;
    }
    for (MeshRenderer* mr : Engine::Get().FindObjectsOfType<MeshRenderer>()) {
        if (!mr->enabled || !mr->mesh || mr->mesh->positions.empty() || mr->mesh->indices.empty()) continue;
        const Material* mat = mr->sharedMaterial ? mr->sharedMaterial.get() : &defaultMaterial_;
        if (mat->color.a <= 0.002f) continue;
        const glm::mat4 model = mr->transform()->localToWorldMatrix();
        const Vector3 centre = Vector3(model * glm::vec4((mr->mesh->boundsMin + mr->mesh->boundsMax) * 0.5f, 1));
        const float depth = glm::dot(centre - camPos_, camFwd_);
        // Wholly beyond the far plane or behind the near one, its shadow too: nothing of it
        // can show, and a software renderer would still transform and clip every triangle.
        const float radius =
            0.5f * glm::length(Vector3(model * glm::vec4(mr->mesh->boundsMax - mr->mesh->boundsMin, 0)));
        const float reach = radius + (mr->castShadows ? std::max(centre.y + radius - floor, 0.0f) * shadowReach : 0);
        if (depth - reach > cam.farClip || depth + reach < cam.nearClip) continue;
        const MeshPtr* chosen = &mr->mesh;
        if (mr->farBelowPixels > 0) {
            // The span of the bounds on screen, as seen at their centre's depth.
            const float span = 2 * radius;
            const float perUnit = cam.orthographic ? pixelsPerUnitAtOne : pixelsPerUnitAtOne / std::max(depth, 1e-3f);
            chosen = &mr->MeshFor(span * perUnit);
            if (!*chosen || (*chosen)->positions.empty() || (*chosen)->indices.empty()) continue;
        }
        const unsigned tex = mat->texture.empty() ? 0 : textures_.Get(mat->texture).id;
        DrawEntry e{mr, chosen->get(), meshes_.Upload(*chosen), model, mat, tex, depth, false};
        if (e.gpu->count == 0) continue;
        e.mirrored = glm::determinant(glm::mat3(e.model)) < 0;
        (mat->color.a < 0.999f ? translucent_ : opaque_).push_back(e);
    }
    // Opaque draws that share a mesh and a look become one instanced call.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawEntry& a, const DrawEntry& b) {
        return std::make_tuple(a.gpu, a.mirrored, a.texture, a.material->unlit, a.material->glossiness,
                               a.renderer->receiveShadows) <
               std::make_tuple(b.gpu, b.mirrored, b.texture, b.material->unlit, b.material->glossiness,
                               b.renderer->receiveShadows);
    });
    std::sort(translucent_.begin(), translucent_.end(),
              [](const DrawEntry& a, const DrawEntry& b) { return a.depth > b.depth; });
}

// Pass 1, continued: the casters are what rises above the floor (a piece of the floor
// or a marker on it would shade itself).
void GlScenePass::CollectCasters() {
    light_ = Engine::Get().FindObjectOfType<Light>();
    floorHeight_ = light_ ? light_->shadowFloorHeight : 0;
    casters_.clear();
    for (const DrawEntry& e : opaque_) {
        if (!e.renderer->castShadows || e.material->unlit) continue;
        const Mesh& m = *e.mesh;
        float top = -1e30f;
        for (int c = 0; c < 8; ++c) {
            const glm::vec4 corner((c & 1) ? m.boundsMax.x : m.boundsMin.x, (c & 2) ? m.boundsMax.y : m.boundsMin.y,
                                   (c & 4) ? m.boundsMax.z : m.boundsMin.z, 1);
            top = std::max(top, (e.model * corner).y);
        }
        if (top > floorHeight_ + 0.05f) casters_.push_back(&e);
    }
}

// Pass 1, done: one instance buffer for the frame: the opaque copies, then the shadow
// casters, then the translucent ones.
void GlScenePass::UploadInstances() {
    instances_.clear();
    for (const DrawEntry& e : opaque_) instances_.push_back(MakeInstance(e.model, e.material->color));
    casterBase_ = instances_.size();
    for (const DrawEntry* e : casters_) instances_.push_back(MakeInstance(e->model, e->material->color));
    translucentBase_ = instances_.size();
    for (const DrawEntry& e : translucent_) instances_.push_back(MakeInstance(e.model, e.material->color));
    if (instances_.empty()) return;
    gl::WriteStreamBuffer(instanceVbo_, instanceCapacity_, instances_.data(), instances_.size() * sizeof(gl::Instance));
}

// The light and the view, into both lit programs.
void GlScenePass::SetUpLight() {
    lightDir_ = glm::normalize(Vector3(0.35f, -1.0f, 0.45f));
    lightColor_ = Vector3(0.9f, 0.9f, 0.88f);
    ambient_ = Vector3(0.45f, 0.47f, 0.55f);
    shade_ = 0.6f;
    if (light_) {
        lightDir_ = glm::normalize(light_->transform()->forward());
        lightColor_ = Vector3(light_->color.r, light_->color.g, light_->color.b) * light_->intensity;
        ambient_ = Vector3(light_->ambient.r, light_->ambient.g, light_->ambient.b);
        shade_ = std::clamp(light_->shadowShade, 0.0f, 1.0f);
    }
    for (int variant = faded_ ? 2 : 0; variant < (faded_ ? 4 : 2); ++variant) {
        Lit& l = lit_[variant];
        l.program.Use();
        l.program.Set("uViewProj", viewProj_);
        l.program.Set("uLightDir", lightDir_);
        l.program.Set("uLightColor", lightColor_);
        l.program.Set("uAmbient", ambient_);
        l.program.Set("uCamPos", camPos_);
        if (faded_) l.program.Set("uFade", fade_);
    }
    current_ = nullptr;
}

GlScenePass::Lit& GlScenePass::UseLit(bool textured) {
    Lit& l = lit_[(faded_ ? 2 : 0) + (textured ? 1 : 0)];
    if (&l != current_) {
        l.program.Use();
        current_ = &l;
    }
    return l;
}

void GlScenePass::DrawRun(const DrawEntry& e, size_t base, size_t n) {
    glFrontFace(e.mirrored ? GL_CCW : GL_CW);
    Lit& lit = UseLit(e.texture != 0);
    glUniform1i(lit.uUnlit, e.material->unlit ? 1 : 0);
    glUniform1f(lit.uGloss, std::clamp(e.material->glossiness, 0.0f, 1.0f));
    glBindTexture(GL_TEXTURE_2D, e.texture ? e.texture : textures_.white());
    glBindVertexArray(e.gpu->vao);
    gl::PointInstances(instanceVbo_, base);
    glDrawElementsInstanced(GL_TRIANGLES, e.gpu->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n));
    ++stats_.drawCalls;
    stats_.meshes += static_cast<int>(n);
    stats_.triangles += e.gpu->count / 3 * static_cast<int>(n);
}

void GlScenePass::DrawScratch() {
    if (scratch_.empty()) return;
    glBindVertexArray(dynVao_);
    gl::WriteStreamBuffer(dynVbo_, dynCapacity_, scratch_.data(), scratch_.size() * sizeof(gl::Vertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

// Pass 2: opaque meshes, one instanced call per run of copies that share a mesh and a
// look.
void GlScenePass::DrawOpaque(bool shadows) {
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view mirrors z (see Camera::View), so outward faces arrive clockwise
    // (counter-clockwise again for a mirrored model). Back faces are culled: the shapes
    // are closed and Mesh::Append keeps mirrored parts outward, and on a software
    // renderer every triangle kept costs.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Every visible pixel of a shadow receiver ends up marked 1 in the stencil, of
    // anything else 0.
    if (shadows) {
        glEnable(GL_STENCIL_TEST);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    auto sameLook = [](const DrawEntry& a, const DrawEntry& b) {
        return a.gpu == b.gpu && a.mirrored == b.mirrored && a.texture == b.texture &&
               a.material->unlit == b.material->unlit && a.material->glossiness == b.material->glossiness &&
               a.renderer->receiveShadows == b.renderer->receiveShadows;
    };
    int sinceFlush = 0;
    for (size_t i = 0; i < opaque_.size();) {
        size_t j = i + 1;
        while (j < opaque_.size() && sameLook(opaque_[j], opaque_[i])) ++j;
        if (shadows) glStencilFunc(GL_ALWAYS, opaque_[i].renderer->receiveShadows ? 1 : 0, 0xff);
        DrawRun(opaque_[i], i, j - i);
        sinceFlush += opaque_[i].gpu->count / 3 * static_cast<int>(j - i);
        if (sinceFlush >= kFlushTriangles) {
            glFlush();
            sinceFlush = 0;
        }
        i = j;
    }
}

// Pass 3: casters flattened onto the floor, a hair above it and pulled towards the
// camera so they never fight it; each marked pixel is shaded once (1 -> 2), however
// many casters and faces cover it. Depth hides the shadow behind whatever stands in
// front of the floor.
void GlScenePass::DrawFloorShadows() {
    glStencilFunc(GL_EQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // a flattened shape may face either way
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    shadow_.Use();
    current_ = nullptr;
    shadow_.Set("uViewProj", viewProj_);
    shadow_.Set("uLightDir", lightDir_);
    shadow_.Set("uPlane", floorHeight_ + 0.005f);
    shadow_.Set("uShade", shade_);
    // Under a folded veil the pixel was c (1 - a) + d a and must become c shade (1 - a) + d a.
    shadow_.Set("uShadeAdd", Vector3(fade_) * (1 - shade_) * static_cast<float>(faded_));
    for (size_t i = 0; i < casters_.size();) {
        size_t j = i + 1;
        while (j < casters_.size() && casters_[j]->gpu == casters_[i]->gpu) ++j;
        glBindVertexArray(casters_[i]->gpu->vao);
        gl::PointInstances(instanceVbo_, casterBase_ + i);
        glDrawElementsInstanced(GL_TRIANGLES, casters_[i]->gpu->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
}

// Pass 4: a flat disc under each blob shadow, lifted a hair and pushed towards the
// camera so it never fights the ground: a hexagon fading from full darkness at the
// middle to nothing at the rim. Colours do the fading, so a pixel costs no texture
// lookup; the crowd hides most of them anyway.
void GlScenePass::DrawBlobShadows() {
    scratch_.clear();
    const Vector3 up(0, 1, 0);
    const Color clear(0, 0, 0, 0);
    for (BlobShadow* bs : Engine::Get().FindObjectsOfType<BlobShadow>()) {
        if (!bs->enabled || !(bs->radius > 0)) continue;
        const float a = bs->CurrentOpacity();
        if (a <= 0.003f) continue;
        const Vector3 p = bs->transform()->position();
        const Vector3 c(p.x, bs->groundHeight + 0.01f, p.z);
        const float r = bs->radius;
        const gl::Vertex mid = MakeVertex(c, up, Color(0, 0, 0, a));
        for (int i = 0; i < kBlobSides; ++i) {
            const Vector2 u = blobRim_[i], v = blobRim_[(i + 1) % kBlobSides];
            scratch_.insert(scratch_.end(), {mid, MakeVertex(c + Vector3(u.x, 0, u.y) * r, up, clear),
                                             MakeVertex(c + Vector3(v.x, 0, v.y) * r, up, clear)});
        }
    }
    if (scratch_.empty()) return;
    Lit& lit = UseLit(false);
    glUniform1i(lit.uUnlit, 1);
    gl::SetIdentityInstance();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    DrawScratch();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Pass 5: each line as a strip that faces the camera, as wide as asked.
void GlScenePass::DrawLines(const Camera& cam) {
    scratch_.clear();
    for (LineRenderer* lr : Engine::Get().FindObjectsOfType<LineRenderer>()) {
        const auto& pts = lr->positions();
        if (!lr->enabled || pts.size() < 2) continue;
        const size_t n = pts.size();
        lineAlong_.assign(n, 0);
        for (size_t i = 1; i < n; ++i) lineAlong_[i] = lineAlong_[i - 1] + glm::length(pts[i] - pts[i - 1]);
        const float total = lineAlong_.back() > 0 ? lineAlong_.back() : 1;
        lineLeft_.resize(n);
        lineRight_.resize(n);
        lineColors_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Vector3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < n ? i + 1 : i];
            Vector3 tangent = next - prev;
            if (glm::length(tangent) < 1e-6f) tangent = Vector3(0, 0, 1);
            tangent = glm::normalize(tangent);
            Vector3 toCam = cam.orthographic ? -camFwd_ : camPos_ - pts[i];
            if (glm::length(toCam) < 1e-6f) toCam = -camFwd_;
            Vector3 side = glm::cross(tangent, glm::normalize(toCam));
            if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vector3(0, 1, 0));
            if (glm::length(side) < 1e-6f) side = Vector3(1, 0, 0);
            side = glm::normalize(side);
            const float t = lineAlong_[i] / total;
            const float w = (lr->startWidth + (lr->endWidth - lr->startWidth) * t) * 0.5f;
            lineLeft_[i] = pts[i] - side * w;
            lineRight_[i] = pts[i] + side * w;
            const Color& a = lr->startColor;
            const Color& b = lr->endColor;
            lineColors_[i] =
                Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
        }
        const Vector3 up(0, 1, 0);
        for (size_t i = 0; i + 1 < n; ++i) {
            scratch_.push_back(MakeVertex(lineLeft_[i], up, lineColors_[i]));
            scratch_.push_back(MakeVertex(lineRight_[i], up, lineColors_[i]));
            scratch_.push_back(MakeVertex(lineRight_[i + 1], up, lineColors_[i + 1]));
            scratch_.push_back(MakeVertex(lineLeft_[i], up, lineColors_[i]));
            scratch_.push_back(MakeVertex(lineRight_[i + 1], up, lineColors_[i + 1]));
            scratch_.push_back(MakeVertex(lineLeft_[i + 1], up, lineColors_[i + 1]));
        }
    }
    if (scratch_.empty()) return;
    Lit& lit = UseLit(false);
    glUniform1i(lit.uUnlit, 1);
    glBindTexture(GL_TEXTURE_2D, textures_.white());
    gl::SetIdentityInstance();
    DrawScratch();
}

// Pass 6: translucent closed shapes, farthest first, each showing its far side through
// the near one.
void GlScenePass::DrawTranslucent() {
    for (size_t i = 0; i < translucent_.size(); ++i) DrawRun(translucent_[i], translucentBase_ + i, 1);
}

// Pass 7: particle bursts, small spinning cubes, lit unless the burst says otherwise
// (the lit ones first, then the unlit).
void GlScenePass::DrawParticles() {
    const auto bursts = Engine::Get().FindObjectsOfType<ParticleBurst>();
    for (int unlit = 0; unlit < 2; ++unlit) {
        scratch_.clear();
        for (ParticleBurst* pb : bursts) {
            if (pb->unlit != (unlit == 1)) continue;
            particles_.clear();
            pb->Collect(Time::timeAsDouble(), particles_);
            for (const auto& p : particles_) {
                const glm::mat3 rot = glm::mat3_cast(glm::angleAxis(p.spin, p.axis)) * (p.size * 0.5f);
                for (const Vector3& n : kCubeFaces) {
                    // Two axes across the face.
                    const Vector3 u = std::abs(n.x) > 0.5f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
                    const Vector3 v = glm::cross(n, u);
                    const Vector3 q[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
                    const Vector3 wn = glm::normalize(rot * n);
                    for (int k : kQuadCorners) scratch_.push_back(MakeVertex(p.position + rot * q[k], wn, p.color));
                }
            }
        }
        if (scratch_.empty()) continue;
        Lit& lit = UseLit(false);
        glUniform1i(lit.uUnlit, unlit);
        glUniform1f(lit.uGloss, 0.1f);
        glBindTexture(GL_TEXTURE_2D, textures_.white());
        gl::SetIdentityInstance();
        DrawScratch();
    }
}

}  // namespace engine
