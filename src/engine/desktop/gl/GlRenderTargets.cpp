// The cameras that draw into textures, before the frame.
#include "engine/desktop/gl/GlRenderTargets.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "engine/desktop/gl/GlTextureCache.h"

namespace engine {

// GL ignores the name 0 in both deletes, so a half-made Targets can be destroyed too.
GlRenderer::Targets::~Targets() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depthRb);
}

// Collects up to eight cameras that name a texture and have a positive size; further ones are
// skipped for this call. With none, it returns before creating any GL object or touching the
// framebuffer binding.
void GlRenderer::DrawCameraTargets() {
    Camera* pending[8];
    int n = 0;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
        if (!c->targetTexture.empty() && c->targetWidth > 0 && c->targetHeight > 0 && n < 8) pending[n++] = c;
    if (n == 0) return;
    if (!targets_) {
        targets_ = std::make_unique<Targets>();
        glGenFramebuffers(1, &targets_->fbo);
        glGenRenderbuffers(1, &targets_->depthRb);
    }
    Targets& t = *targets_;
    // Draw reads the options member, so the UI is switched off there for the targets and the
    // caller's choice is put back after the loop.
    const Options saved = options;
    options.ui = false;
    for (int i = 0; i < n; ++i) {
        Camera* c = pending[i];
        // Each side is capped on its own: 4096 x 1024 is drawn at 2048 x 1024.
        const int w = std::min(c->targetWidth, 2048), h = std::min(c->targetHeight, 2048);
        // The shared depth buffer only grows, per side: 512 x 256 followed by 256 x 1024 gives 512
        // x 1024. It may be larger than the colour texture, since drawing is limited to the area
        // both have.
        if (w > t.width || h > t.height) {
            t.width = std::max(t.width, w);
            t.height = std::max(t.height, h);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        }
        const GlTextureCache::Texture& tex = textures_->Target(c->targetTexture, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.id, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            LogError("renderer: camera target \"" + c->targetTexture + "\" cannot be drawn");
            continue;
        }
        // Draw prefers camera_ to Camera::Main(), so it must be null again before the main view is
        // drawn.
        camera_ = c;
        Draw(0, 0, w, h, true);
        camera_ = nullptr;
    }
    options = saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
