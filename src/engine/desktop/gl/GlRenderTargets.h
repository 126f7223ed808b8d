#pragma once
// The framebuffer that cameras with a target texture draw into (GlRenderTargets.cpp):
// its colour is the camera's texture from the texture cache; its depth and stencil a
// buffer as large as the largest target. Needs the GL context it was made in.
#include "engine/desktop/gl/GlRenderer.h"

namespace engine {

struct GlRenderer::Targets {
    unsigned fbo = 0, depthRb = 0;
    int width = 0, height = 0;
    ~Targets();
};

}  // namespace engine
