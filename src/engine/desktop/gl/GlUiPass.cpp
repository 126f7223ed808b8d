#include "engine/desktop/gl/GlUiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/desktop/gl/FontAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/desktop/gl/GlProgram.h"
#include "engine/desktop/gl/GlShaders.h"
#include "engine/desktop/gl/GlVertex.h"
#include "engine/desktop/gl/GlTextureCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kModeRgba = 0;
constexpr int kModeAlpha = 1;

// Below this many texels a screen pixel, a picture's nearest level is the picture itself
// (the next one is picked from half a level smaller, 1.41); kept clear of that edge, so
// the renderer's estimate of the ratio cannot tip it over.
constexpr float kFullSizeTexels = 1.2f;

// Past level 0, the nearest level k is picked for ratios 2^(k - 0.5) to 2^(k + 0.5); a
// ratio within this much (in levels) of k is far enough from both edges to fix k.
constexpr float kLevelSlack = 0.35f;

// Up to this many texels a pixel, a picture is sampled from itself or its next smaller
// level, which its outline of visible texels keeps clear of (GlTextureCache::Texture::visible).
constexpr float kOutlineTexels = 2.0f;

// Up to this many texels a pixel, a picture is sampled from itself or its next level (the
// one after is nearest from 2.83 on), whose samples in its opaque inside are opaque.
constexpr float kInsideTexels = 2.5f;

// The share of the screen the opaque insides must cover for the scene to be kept from
// drawing under them: the match's small plates and portraits cost the pass more than it
// saves; a result screen's banner, panel and buttons (a fifth of it) do not.
constexpr float kMarkedShare = 0.1f;

// How many texels of a picture of texW x texH, its part uSpan x vSpan, drawn on the
// rectangle r through m (layout pixels, `screenPerRef` screen pixels each), fall on a
// screen pixel. Turned or stretched, the longer way across counts.
float TexelsPerPixel(int texW, int texH, float uSpan, float vSpan, const glm::mat4& m, const Rect& r,
                     float screenPerRef) {
    const float w = glm::length(glm::vec3(m[0])) * std::abs(r.width) * screenPerRef;
    const float h = glm::length(glm::vec3(m[1])) * std::abs(r.height) * screenPerRef;
    if (w <= 0 || h <= 0) return 1e30f;
    const float across = static_cast<float>(texW) * std::abs(uSpan) / w;
    const float down = static_cast<float>(texH) * std::abs(vSpan) / h;
    return std::max(across, down);
}

// The point where a ray from the rectangle's centre at `deg` (counter-clockwise from +x)
// leaves the unit square.
Vector2 SquareEdge(float deg) {
    const float a = glm::radians(deg);
    const Vector2 d(std::cos(a), std::sin(a));
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return Vector2(0.5f) + d * t;
}

}  // namespace

GlUiPass::GlUiPass(GlTextureCache& textures, FontAtlas& fonts) : textures_(textures), fonts_(fonts) {}

GlUiPass::~GlUiPass() {
    for (GlProgram* p : program_) delete p;
    for (GlProgram* p : solid_) delete p;
    for (unsigned sampler : levelSampler_)
        if (sampler) glDeleteSamplers(1, &sampler);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

bool GlUiPass::Init(std::string* error) {
    for (int faded = 0; faded < 2; ++faded) {
        const std::string define = faded ? glsl::kFadedDefine : glsl::kPlainDefine;
        program_[faded] = new GlProgram();
        if (!program_[faded]->Build(glsl::kUiVertex, (define + glsl::kUiFragment).c_str(), error)) return false;
        program_[faded]->Use();
        program_[faded]->Set("uTex", 0);
        solid_[faded] = new GlProgram();
        if (!solid_[faded]->Build(glsl::kUiVertex, (define + glsl::kUiSolidFragment).c_str(), error)) return false;
    }
    // The same sampling as the picture's own at the sizes SampledLevel fixes, without
    // working out a level for every pixel, which a software rasteriser pays for over the
    // whole quad: the picture itself without its levels, or one level as the only one the
    // level range leaves.
    glGenSamplers(kFixedLevels, levelSampler_);
    for (int k = 0; k < kFixedLevels; ++k) {
        const unsigned sampler = levelSampler_[k];
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, k == 0 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(k));
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, static_cast<float>(k));
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

int GlUiPass::RasterSize(int fontSize, float scale) {
    int p = static_cast<int>(std::lround(static_cast<float>(fontSize) * std::max(scale, 0.0f)));
    p = std::max(p, 6);
    // Coarser steps for larger sizes: a punch-scale tween meets a handful of sizes.
    if (p > 24) p = (p + 2) / 4 * 4;
    if (p > 64) p = (p + 4) / 8 * 8;
    return std::min(p, 200);
}

int GlUiPass::SampledLevel(float texels, int texW, int texH) {
    if (texels <= kFullSizeTexels) return 0;
    const float levels = std::log2(texels);
    const float k = std::round(levels);
    // A picture's smallest level is 1 x 1.
    const int last = static_cast<int>(std::floor(std::log2(static_cast<float>(std::max({texW, texH, 1})))));
    if (std::abs(levels - k) > kLevelSlack || k > static_cast<float>(std::min(last, kFixedLevels - 1))) return kAnyLevel;
    return static_cast<int>(k);
}

void GlUiPass::Flush() {
    if (batch_.empty()) return;
    gl::WriteStreamBuffer(vbo_, capacity_, batch_.data(), batch_.size() * sizeof(Vertex));
    // Loading a picture or rasterising new glyphs binds their own texture while this
    // batch waits, so its texture is bound again right before it is drawn.
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++drawCalls_;
    batch_.clear();
}

void GlUiPass::SetState(unsigned texture, int mode, bool world, bool opaque, int level) {
    if (started_ && texture == texture_ && mode == mode_ && world == world_ && opaque == opaque_ && level == level_)
        return;
    Flush();
    if (!started_ || level != level_) glBindSampler(0, level == kAnyLevel ? 0 : levelSampler_[level]);
    // Uniforms are set on the program in use: the textured program is the one in use
    // while they change, the plain one is switched to last.
    GlProgram* const program = program_[faded_ ? 1 : 0];
    GlProgram* const solidProgram = solid_[faded_ ? 1 : 0];
    if (!started_ || world != world_) {
        const glm::mat4& mvp = world ? worldMatrix_ : overlayMatrix_;
        solidProgram->Use();
        solidProgram->Set("uMVP", mvp);
        if (!started_ && faded_) solidProgram->Set("uFade", fade_);
        program->Use();
        program->Set("uMVP", mvp);
        if (!started_ && faded_) program->Set("uFade", fade_);
        solidInUse_ = false;
        if (world) {
            // World-space UI hides behind the field's solid things but writes no depth.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (!started_ || mode != mode_) {
        if (solidInUse_) program->Use();
        solidInUse_ = false;
        program->Set("uMode", mode);
    }
    const bool solid = mode == kModeRgba && texture == textures_.white();
    if (solid != solidInUse_) {
        (solid ? solidProgram : program)->Use();
        solidInUse_ = solid;
    }
    if (!started_ || opaque != opaque_) {
        if (opaque) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
    }
    opaque_ = opaque;
    level_ = level;
    texture_ = texture;
    mode_ = mode;
    world_ = world;
    started_ = true;
}

void GlUiPass::Quad(const glm::mat4& m, const Rect& r, float u0, float v0, float u1, float v1, const Color& c) {
    const glm::vec4 p[4] = {m * glm::vec4(r.xMin(), r.yMin(), 0, 1), m * glm::vec4(r.xMax(), r.yMin(), 0, 1),
                            m * glm::vec4(r.xMax(), r.yMax(), 0, 1), m * glm::vec4(r.xMin(), r.yMax(), 0, 1)};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int k : {0, 1, 2, 0, 2, 3})
        batch_.push_back(Vertex{p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
    ++quads_;
}

void GlUiPass::Fan(const glm::mat4& m, const Rect& r, const std::vector<Vector2>& uvs, const Color& c,
                   const Vector2& centre, bool closed) {
    auto vert = [&](const Vector2& uv) {
        const glm::vec4 p = m * glm::vec4(r.x + uv.x * r.width, r.y + uv.y * r.height, 0, 1);
        batch_.push_back(Vertex{p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    };
    const size_t n = uvs.size();
    for (size_t i = 0; i + 1 < n || (closed && i < n); ++i) {
        vert(centre);
        vert(uvs[i]);
        vert(uvs[(i + 1) % n]);
    }
    ++quads_;
}

namespace {

// Unturned, and reaching past every edge of the reference screen.
bool ReachesEveryEdge(RectTransform* rt) {
    if (!rt) return false;
    const glm::mat4 m = rt->CanvasMatrix();
    if (std::abs(m[0][1]) > 1e-4f || std::abs(m[1][0]) > 1e-4f) return false;
    const Rect r = rt->rect();
    const glm::vec4 lo = m * glm::vec4(r.xMin(), r.yMin(), 0, 1), hi = m * glm::vec4(r.xMax(), r.yMax(), 0, 1);
    const Vector2 ref = Canvas::ReferenceSize();
    return std::min(lo.x, hi.x) <= 0.5f && std::min(lo.y, hi.y) <= 0.5f && std::max(lo.x, hi.x) >= ref.x - 0.5f &&
           std::max(lo.y, hi.y) >= ref.y - 0.5f;
}

// c -> c * keep + add, then `fade` after it: what both make of a colour.
glm::vec4 Then(const glm::vec4& keepAdd, const glm::vec4& fade) {
    return glm::vec4(glm::vec3(keepAdd) * fade.a + glm::vec3(fade), keepAdd.a * fade.a);
}

}  // namespace

Color GlUiPass::Faded(const Color& c, const glm::vec4& fade) {
    auto turn = [&](float v, float add) { return std::clamp(v, 0.0f, 1.0f) * fade.a + add; };
    return Color(turn(c.r, fade.r), turn(c.g, fade.g), turn(c.b, fade.b), c.a);
}

bool GlUiPass::CoversScreen(const Canvas::DrawItem& item) {
    auto* img = dynamic_cast<Image*>(item.graphic);
    if (!img || !item.overlay() || img->type != Image::Type::Simple || img->preserveAspect) return false;
    if (img->DrawColor().a < 0.999f) return false;
    if (!img->sprite.empty() && !textures_.Get(img->sprite).opaque) return false;
    return ReachesEveryEdge(img->rectTransform());
}

bool GlUiPass::IsVeil(const Canvas::DrawItem& item) {
    auto* img = dynamic_cast<Image*>(item.graphic);
    if (!img || !item.overlay() || img->type != Image::Type::Simple) return false;
    const float a = img->DrawColor().a;
    if (a <= 0.002f || a >= 0.999f) return false;
    // Plain: no picture, or one that is missing and so drawn as a plain rectangle.
    if (!img->sprite.empty() && textures_.Get(img->sprite).id != 0) return false;
    return ReachesEveryEdge(img->rectTransform());
}

Rect GlUiPass::PictureRect(const Image& img, const GlTextureCache::Texture& t, const Rect& r) {
    if (!img.preserveAspect || t.width <= 0 || t.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float pictureAspect = static_cast<float>(t.width) / static_cast<float>(t.height);
    const Vector2 ctr = r.center();
    if (r.width / r.height > pictureAspect)
        return Rect(ctr.x - r.height * pictureAspect * 0.5f, r.y, r.height * pictureAspect, r.height);
    return Rect(r.x, ctr.y - r.width / pictureAspect * 0.5f, r.width, r.width / pictureAspect);
}

bool GlUiPass::OpaqueQuad(const Canvas::DrawItem& item, float screenPerRef, glm::vec2 quad[4]) {
    auto* img = dynamic_cast<Image*>(item.graphic);
    RectTransform* rt = img ? img->rectTransform() : nullptr;
    if (!rt || !item.overlay() || img->DrawColor().a < 1) return false;
    if (img->type == Image::Type::Filled && img->fillAmount() < 1) return false;
    const glm::mat4 m = rt->CanvasMatrix();
    Rect r = rt->rect();
    glm::vec4 inside(0, 0, 1, 1);  // a plain rectangle: all of it
    if (!img->sprite.empty()) {
        const auto& t = textures_.Get(img->sprite);
        if (t.id) {
            r = PictureRect(*img, t, r);
            // Its inside keeps clear of what a sample of the picture or its next level
            // reaches, and no smaller level is sampled up to this size.
            if (!t.mipmapped || TexelsPerPixel(t.width, t.height, 1, 1, m, r, screenPerRef) > kInsideTexels)
                return false;
            inside = t.opaqueInside;
        }
    }
    if (inside.x >= inside.z || inside.y >= inside.w) return false;
    const glm::vec2 uv[4] = {{inside.x, inside.y}, {inside.z, inside.y}, {inside.z, inside.w}, {inside.x, inside.w}};
    for (int k = 0; k < 4; ++k)
        quad[k] = glm::vec2(m * glm::vec4(r.x + uv[k].x * r.width, r.y + uv[k].y * r.height, 0, 1));
    return true;
}

int GlUiPass::MarkCovered() {
    if (!collected_ || marks_.empty()) return 0;
    // The overlay matrix takes z = 999 to the depth 0.0005, nearer than anything the
    // scene draws, which fails its depth test there.
    constexpr float kNear = 999;
    batch_.clear();
    for (const Mark& mk : marks_)
        for (int k : {0, 1, 2, 0, 2, 3}) batch_.push_back(Vertex{mk.quad[k].x, mk.quad[k].y, kNear, 0, 0, 1, 1, 1, 1});
    const Vector2 ref = Canvas::ReferenceSize();
    solid_[0]->Use();
    solid_[0]->Set("uMVP", glm::ortho(0.0f, ref.x, 0.0f, ref.y, -1000.0f, 1000.0f));
    glBindVertexArray(vao_);
    gl::WriteStreamBuffer(vbo_, capacity_, batch_.data(), batch_.size() * sizeof(Vertex));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    batch_.clear();
    return static_cast<int>(marks_.size());
}

void GlUiPass::Collect(int height, bool foldVeils) {
    items_ = Canvas::CollectDrawList();
    // An opaque picture over the whole screen (a full-screen panel's backdrop) hides all
    // that is drawn before it: a software renderer would spend most of a frame on it.
    first_ = 0;
    occluded_ = false;
    for (size_t i = items_.size(); i-- > 0;) {
        if (CoversScreen(items_[i])) {
            first_ = i;
            occluded_ = true;
            break;
        }
    }
    // The veils after the first item drawn, from the last one back: each one's colour d at
    // alpha a turns what lies under it by c -> c (1 - a) + d a, after which the veils above
    // it turn it again.
    veils_.clear();
    glm::vec4 fade(0, 0, 0, 1);
    for (size_t i = items_.size(); foldVeils && i-- > first_;) {
        if (!IsVeil(items_[i])) continue;
        veils_.push_back(Veil{i, fade});
        const Color d = static_cast<Image*>(items_[i].graphic)->DrawColor();
        const glm::vec4 own(std::clamp(d.r, 0.0f, 1.0f) * d.a, std::clamp(d.g, 0.0f, 1.0f) * d.a,
                            std::clamp(d.b, 0.0f, 1.0f) * d.a, 1 - d.a);
        fade = Then(own, fade);
    }
    std::reverse(veils_.begin(), veils_.end());
    sceneFade_ = fade;

    // Where the opaque insides will cover the scene (none is drawn under a covering
    // picture).
    const Vector2 ref = Canvas::ReferenceSize();
    const float screenPerRef = static_cast<float>(height) / ref.y;
    marks_.clear();
    float covered = 0;
    for (size_t i = occluded_ ? items_.size() : 0; i < items_.size(); ++i) {
        Mark mark;
        if (!OpaqueQuad(items_[i], screenPerRef, mark.quad)) continue;
        marks_.push_back(mark);
        const glm::vec2* q = mark.quad;
        covered += std::abs((q[2].x - q[0].x) * (q[3].y - q[1].y) - (q[3].x - q[1].x) * (q[2].y - q[0].y)) * 0.5f;
    }
    // Marking costs a pass of its own, which pays for itself only where it keeps the
    // scene from a good share of the screen.
    if (covered < kMarkedShare * ref.x * ref.y) marks_.clear();
    collected_ = true;
}

void GlUiPass::Draw(int width, int height, const glm::mat4* viewProj) {
    quads_ = 0;
    drawCalls_ = 0;
    started_ = false;
    batch_.clear();
    const Vector2 ref = Canvas::ReferenceSize();
    overlayMatrix_ = glm::ortho(0.0f, ref.x, 0.0f, ref.y, -1000.0f, 1000.0f);
    worldMatrix_ = viewProj ? *viewProj : glm::mat4(1);
    const float screenPerRef = static_cast<float>(height) / ref.y;
    (void)width;

    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    std::vector<FontAtlas::Quad> glyphs;
    Text fitted;  // the drawn copy of a best-fit text
    const InputField* focused = EventSystem::focusedInputField();
    if (!collected_) Collect(height);
    collected_ = false;
    const std::vector<Canvas::DrawItem>& items = items_;
    const size_t first = first_;
    const bool occluded = occluded_;
    fade_ = sceneFade_;
    faded_ = fade_ != glm::vec4(0, 0, 0, 1);
    size_t nextVeil = 0;
    for (size_t index = first; index < items.size(); ++index) {
        const Canvas::DrawItem& item = items[index];
        // A folded veil: what is drawn from here on is turned only by the veils above it.
        if (nextVeil < veils_.size() && veils_[nextVeil].index == index) {
            Flush();
            started_ = false;
            fade_ = veils_[nextVeil++].after;
            faded_ = fade_ != glm::vec4(0, 0, 0, 1);
            continue;
        }
        // The covering picture replaces what is there: a plain colour is a clear of the
        // box, a picture is opaque and so drawn without blending; either saves a software
        // renderer reading back every pixel of the screen.
        if (occluded && index == first) {
            auto* cover = static_cast<Image*>(item.graphic);
            if (cover->sprite.empty()) {
                const Color cc = Faded(cover->DrawColor(), fade_);
                glClearColor(cc.r, cc.g, cc.b, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                continue;
            }
        }
        Graphic* g = item.graphic;
        RectTransform* rt = g ? g->rectTransform() : nullptr;
        if (!rt) continue;
        const bool world = !item.overlay();
        if (world && !viewProj) continue;
        const Color c = g->DrawColor();
        if (c.a <= 0.002f) continue;
        glm::mat4 m = rt->CanvasMatrix();
        if (world) m = item.rootCanvas->PixelToWorld() * m;
        Rect r = rt->rect();

        if (auto* img = dynamic_cast<Image*>(g)) {
            unsigned tex = textures_.white();
            bool opaque = c.a >= 0.999f;
            int level = kAnyLevel;
            const GlTextureCache::Texture* outlined = nullptr;
            if (!img->sprite.empty()) {
                const auto& t = textures_.Get(img->sprite);
                if (t.id) {
                    tex = t.id;
                    opaque = opaque && t.opaque;
                    r = PictureRect(*img, t, r);
                    const float texels = TexelsPerPixel(t.width, t.height, 1, 1, m, r, screenPerRef);
                    if (!world && t.mipmapped) level = SampledLevel(texels, t.width, t.height);
                    // Only the visible part: the transparent corners cost a software
                    // rasteriser as much as the picture.
                    if (!world && !t.visible.empty() && texels <= kOutlineTexels) outlined = &t;
                }
            }
            SetState(tex, kModeRgba, world, opaque, level);
            const float f = img->fillAmount();
            if ((img->type != Image::Type::Filled || f >= 1) && outlined) {
                Fan(m, r, outlined->visible, c, outlined->visibleCentre, true);
            } else if (img->type != Image::Type::Filled || f >= 1) {
                Quad(m, r, 0, 0, 1, 1, c);
            } else if (f <= 0) {
                continue;
            } else if (img->fillMethod == Image::FillMethod::Horizontal) {
                const float u0 = img->fillOrigin == Image::kOriginRight ? 1 - f : 0;
                const float u1 = u0 + f;
                Quad(m, Rect(r.x + u0 * r.width, r.y, f * r.width, r.height), u0, 0, u1, 1, c);
            } else if (img->fillMethod == Image::FillMethod::Vertical) {
                const float v0 = img->fillOrigin == Image::kOriginTop ? 1 - f : 0;
                const float v1 = v0 + f;
                Quad(m, Rect(r.x, r.y + v0 * r.height, r.width, f * r.height), 0, v0, 1, v1, c);
            } else {
                // Radial: from the origin's direction round by f of a full turn. The
                // square's corners lie at 45 + 90k degrees; between them its edge is
                // straight, so the corners and the two ends are all the fan needs.
                const float start = Image::RadialStartDegrees(img->fillOrigin);
                const float sweep = f * 360.0f * (img->fillClockwise ? -1.0f : 1.0f);
                std::vector<Vector2> pts{SquareEdge(start)};
                const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
                std::vector<float> corners;
                for (float a = std::ceil((lo - 45) / 90) * 90 + 45; a < hi; a += 90)
                    if (a > lo) corners.push_back(a);
                if (sweep < 0) std::reverse(corners.begin(), corners.end());
                for (float a : corners) pts.push_back(SquareEdge(a));
                pts.push_back(SquareEdge(start + sweep));
                Fan(m, r, pts, c, Vector2(0.5f, 0.5f));
            }
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            unsigned tex = textures_.white();
            bool opaque = c.a >= 0.999f;
            int level = kAnyLevel;
            const Rect& uv = raw->uvRect;
            if (!raw->texture.empty()) {
                const auto& t = textures_.Get(raw->texture);
                if (t.id) {
                    tex = t.id;
                    opaque = opaque && t.opaque;
                    if (!world && t.mipmapped)
                        level = SampledLevel(TexelsPerPixel(t.width, t.height, uv.width, uv.height, m, r, screenPerRef),
                                             t.width, t.height);
                }
            }
            SetState(tex, kModeRgba, world, opaque, level);
            Quad(m, r, uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(), c);
        } else if (auto* original = dynamic_cast<Text*>(g)) {
            if (original->fontSize <= 0) continue;
            // A best-fit text is drawn as its fit: a copy of its style with the fitted
            // size and string.
            const Text* text = original;
            // (Not while it is being typed in: the caret follows the full size.)
            const bool typing = focused && focused->textComponent.get() == original;
            if (original->minFontSize > 0 && !typing) {
                const Text::Fit& fit = original->Fitted(r.size());
                fitted.text = fit.text;
                fitted.fontSize = fit.fontSize;
                fitted.alignment = original->alignment;
                fitted.bold = original->bold;
                fitted.outlineColor = original->outlineColor;
                fitted.outlineWidth = original->outlineWidth;
                fitted.lineSpacing = original->lineSpacing;
                fitted.wrap = false;
                text = &fitted;
            }
            // How many screen pixels one layout pixel of this text covers.
            float scale = 1;
            if (!world) scale = screenPerRef * std::max(glm::length(glm::vec3(m[0])), 0.05f);
            else scale = 1.5f;  // world-space texts: a fixed, slightly generous raster
            const int raster = RasterSize(text->fontSize, scale);
            const float toRaster = static_cast<float>(raster) / static_cast<float>(text->fontSize);
            if (text->outlineWidth > 0 && text->outlineColor.a > 0) {
                const int outline = std::max(1, static_cast<int>(std::lround(text->outlineWidth * toRaster)));
                glyphs.clear();
                fonts_.LayOut(*text, r, raster, outline, glyphs);
                Color oc = text->outlineColor;
                oc.a *= c.a;
                for (const auto& q : glyphs) {
                    SetState(fonts_.pageTexture(q.page), kModeAlpha, world);
                    Quad(m, q.rect, q.u0, q.v1, q.u1, q.v0, oc);
                }
            }
            glyphs.clear();
            fonts_.LayOut(*text, r, raster, 0, glyphs);
            for (const auto& q : glyphs) {
                SetState(fonts_.pageTexture(q.page), kModeAlpha, world);
                // Glyph rows are stored top first: the quad's top takes v0.
                Quad(m, q.rect, q.u0, q.v1, q.u1, q.v0, c);
            }
            // The focused field: the input method's text underlined, the selection lit, and
            // a blinking caret where typing goes in.
            float x0 = 0, x1 = 0;
            if (focused && focused->textComponent.get() == original && focused->CaretSpan(&x0, &x1)) {
                const float mid = r.center().y;
                const float half = text->fontSize * 0.55f;
                SetState(textures_.white(), kModeRgba, world);
                if (!focused->composition().empty()) {
                    Quad(m, Rect(x0, mid - half, std::max(x1 - x0, 2.0f), std::max(2.0f, text->fontSize * 0.06f)), 0, 0,
                         1, 1, c);
                } else if (x1 > x0) {
                    Color lit(0.35f, 0.6f, 1.0f, 0.45f * c.a);
                    Quad(m, Rect(x0, mid - half, x1 - x0, 2 * half), 0, 0, 1, 1, lit);
                } else if (std::fmod(Time::timeAsDouble(), 1.0) < 0.5) {
                    Quad(m, Rect(x0 + text->fontSize * 0.02f, mid - half, std::max(2.0f, text->fontSize * 0.06f), 2 * half),
                         0, 0, 1, 1, c);
                }
            }
        }
    }
    Flush();
    glBindSampler(0, 0);
    glEnable(GL_BLEND);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
