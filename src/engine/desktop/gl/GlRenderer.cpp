/*
 * Drives one picture from start to end, whether it goes to the window, an off-screen image or a
 * camera's texture. Each of these routes binds its framebuffer and then calls Draw, which clears
 * the box, runs the scene pass and lays the UI over it. Camera targets are drawn before the main
 * view, because they use the same Draw and change the framebuffer binding. Draw takes its camera,
 * clear alpha and options from members, so callers set these just before the call and restore them
 * after. Create must succeed first, as the other methods use the passes and caches without
 * checking them.
 */
#include "engine/desktop/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/PngFile.h"
#include "engine/render/Camera.h"
#include "engine/desktop/gl/FontAtlas.h"
#include "engine/desktop/gl/GlRenderTargets.h"
#include "engine/desktop/gl/GlScenePass.h"
#include "engine/desktop/gl/GlTextureCache.h"
#include "engine/desktop/gl/GlUiPass.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The box's colour when no camera is on.
const Color kNoCameraBackground(0.08f, 0.09f, 0.12f, 1);
// GPU copies of meshes nobody holds any more are freed this often (in frames).
constexpr unsigned long long kSweepFrames = 300;
}  // namespace

// Defined here, not in the header, because the unique_ptr members need the complete types of the
// passes and caches.
GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    targets_.reset();
    // The measurer reads the font atlas, which goes with this renderer.
    Text::SetMeasurer(nullptr);
    // The UI and scene passes were given references to the font atlas and texture cache in Init,
    // so they go before them.
    ui_.reset();
    scene_.reset();
    fonts_.reset();
    textures_.reset();
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &colorTex_);
    glDeleteRenderbuffers(1, &depthRb_);
}

// The constructor is private, hence the plain new. When Init fails, the destructor releases
// whatever was made so far; members still null or 0 are harmless there.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlRenderer::Init(std::string* error) {
    textures_ = std::make_unique<GlTextureCache>();
    scene_ = std::make_unique<GlScenePass>(*textures_);
    if (!scene_->Init(error)) return false;

    // Stays 0 if the query fails, which counts as no stencil. GL_STENCIL is a valid attachment
    // name only for the default framebuffer, so 0 must be bound.
    GLint stencilBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
    windowStencil_ = stencilBits > 0;
    if (!windowStencil_) LogWarning("renderer: the window has no stencil buffer; drawing without shadows");

    fonts_ = FontAtlas::Create(error);
    if (!fonts_) return false;
    ui_ = std::make_unique<GlUiPass>(*textures_, *fonts_);
    if (!ui_->Init(error)) return false;
    FontAtlas* fonts = fonts_.get();
    Text::SetMeasurer([fonts](const Text& t) { return fonts->Measure(t); });
    return true;
}

void GlRenderer::ReleaseRebuildable() {
    fonts_->DropGlyphs();
    const int pictures = textures_->DropUnused();
    scene_->SweepMeshes();
    LogInfo("low memory: freed the glyph pages and " + std::to_string(pictures) + " picture(s) not drawn lately");
}

void GlRenderer::RenderFrame(int dw, int dh, int x, int y, int w, int h) {
    // Comes before the camera targets and the scene, since both ask the cache for textures.
    textures_->BeginFrame();
    // At least one pixel each way, so that Draw never divides by a zero height when the box is
    // empty.
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    DrawCameraTargets();
    // DrawCameraTargets leaves the binding alone when there are no targets, so the window is bound
    // explicitly.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box and the depth mask, so both are opened to blacken the whole
    // drawable. The stencil is left to Draw, which clears it inside the box.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, std::max(dw, 1), std::max(dh, 1));
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The box is given from the top-left but GL counts from the bottom: with dh 1000, y 20 and
    // height 900 the box starts at 1000 - 20 - 900 = 80.
    Draw(x, dh - y - height_, width_, height_, windowStencil_);
    drawn_ = true;
    // Counts before testing, so the first sweep comes with frame 300.
    if (++frame_ % kSweepFrames == 0) scene_->SweepMeshes();
}

// Draws the scene again from its present state instead of copying the back buffer, so stats()
// afterwards describes this extra drawing.
bool GlRenderer::ReadPixels(Image8* out) {
    if (!drawn_ || !out) return false;
    return RenderToImage(width_, height_, out, false);
}

bool GlRenderer::RenderToImage(int w, int h, Image8* out, bool transparent) {
    if (!out || w <= 0 || h <= 0) return false;
    // Must precede both the bind and clearAlpha_ below: it can leave framebuffer 0 bound, and the
    // cameras' textures are to be cleared with alpha 1 even for a transparent picture.
    DrawCameraTargets();
    EnsureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    clearAlpha_ = transparent ? 0.0f : 1.0f;
    Draw(0, 0, w, h, true);
    clearAlpha_ = 1;
    out->width = w;
    out->height = h;
    // Widened before multiplying, because w * h * 4 can exceed an int.
    out->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    std::vector<unsigned char> raw(out->rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with h = 3, output row 0
    // comes from raw row 2.
    for (int yy = 0; yy < h; ++yy)
        std::memcpy(out->rgba.data() + static_cast<size_t>(yy) * row, raw.data() + static_cast<size_t>(h - 1 - yy) * row,
                    row);
    // A screenshot is opaque whatever blending left in its alpha.
    if (!transparent)
        for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
    return true;
}

void GlRenderer::EnsureTarget(int w, int h) {
    // Any change of size, smaller included, reallocates the storage; the GL names are made once
    // and kept.
    if (fbo_ && w == targetWidth_ && h == targetHeight_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colorTex_);
        glGenRenderbuffers(1, &depthRb_);
    }
    targetWidth_ = w;
    targetHeight_ = h;
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogError("renderer: the off-screen picture cannot be made");
}

// The caller has bound the framebuffer and passes a height of at least 1. Statistics restart here,
// so they describe the latest call only, not the sum of a frame's targets and main view.
void GlRenderer::Draw(int vx, int vy, int width, int height, bool stencil) {
    stats_ = Stats{};

    // The box only: the window around it stays black.
    glViewport(vx, vy, width, height);
    // The viewport does not limit glClear; the scissor box does.
    glScissor(vx, vy, width, height);
    glEnable(GL_SCISSOR_TEST);
    Camera* cam = camera_ ? camera_ : Camera::Main();
    // The UI's draw list first: a full-screen opaque panel leaves nothing of the scene
    // to be seen, and a software rasteriser would spend most of the frame on it; the
    // translucent plain veils over the whole screen are folded into the background and
    // the scene (only into an opaque picture: a transparent one keeps the alpha they add).
    if (options.ui) ui_->Collect(height, clearAlpha_ >= 1);
    // (0, 0, 0, 1) is the neutral fade: GlScenePass::Draw compares against exactly this value to
    // choose its plain programs.
    const glm::vec4 fade = options.ui ? ui_->SceneFade() : glm::vec4(0, 0, 0, 1);
    scene_->SetFade(fade);
    // The background gets the same fade as the meshes, so cleared pixels and drawn ones match
    // under a folded veil.
    const Color bg = GlUiPass::Faded(cam ? cam->background : kNoCameraBackground, fade);
    glClearColor(bg.r, bg.g, bg.b, clearAlpha_);
    // Write masks apply to clears as well. The stencil must start at 0, because floor shadows
    // darken only pixels the opaque pass has marked 1.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glm::mat4 viewProj(1);
    // The aspect comes from the box being drawn, not the window: 1080 x 1920 gives 0.5625.
    if (cam) viewProj = cam->ViewProjection(static_cast<float>(width) / static_cast<float>(height));

    // HidesScene depends on the draw list collected above, so it is asked only when the UI is on.
    if (cam && options.scene && !(options.ui && ui_->HidesScene())) {
        // What the opaque parts of the UI will cover, the scene need not draw.
        if (options.ui) stats_.coveredMarks = ui_->MarkCovered();
        scene_->Draw(*cam, viewProj, height, options.shadows && stencil);
        // Assigned here and added to by the UI below, so drawCalls covers both; with the scene
        // skipped it holds the UI's calls alone.
        stats_.drawCalls = scene_->stats().drawCalls;
        stats_.meshes = scene_->stats().meshes;
        stats_.triangles = scene_->stats().triangles;
    }
    if (options.ui) {
        // Without a camera the UI gets a null matrix, not the identity that viewProj still holds.
        ui_->Draw(width, height, cam ? &viewProj : nullptr);
        stats_.uiQuads = ui_->quadsDrawn();
        stats_.drawCalls += ui_->drawCalls();
    }

    // Leaves blending and the scissor off and depth writes on, so a later clear is neither clipped
    // to this box nor kept from the depth buffer.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
