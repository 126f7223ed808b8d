#pragma once
// The window of the tests that draw: SDL's, without vsync or sound. Null, with the
// reason in `why`, when there is no display or no window could be opened; the tests then
// skip.
//
// QUILLMAR_GL=es opens it on OpenGL ES 3.0 instead of 3.3 core, as a phone draws: ctest
// runs every window test a second time that way (the "gles." ones).
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/desktop/sdl/SdlPlatform.h"

namespace testing_support {

inline engine::SdlPlatform::GlApi TestGlApi() {
    const char* gl = std::getenv("QUILLMAR_GL");
    return gl && std::string(gl) == "es" ? engine::SdlPlatform::GlApi::Es : engine::SdlPlatform::GlApi::Core;
}

inline engine::SdlPlatform::Options TestWindowOptions() {
    engine::SdlPlatform::Options o;
    o.vsync = false;
    o.audio = false;
    o.gl = TestGlApi();
    return o;
}

inline std::unique_ptr<engine::SdlPlatform> OpenTestWindow(std::string* why,
                                                           const engine::SdlPlatform::Options& o = TestWindowOptions()) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *why = "no display";
        return nullptr;
    }
    // Under load, with several test processes opening windows on one Xvfb, SDL's X11
    // driver now and then fails to start and SDL settles for its "offscreen" one; a
    // second try finds the display.
    std::unique_ptr<engine::SdlPlatform> platform;
    for (int attempt = 0; attempt < 3 && !platform; ++attempt) {
        why->clear();
        platform = engine::SdlPlatform::Create(o, why);
        if (why->find("offscreen") == std::string::npos) break;
    }
    if (!platform) *why = "no window: " + *why;
    return platform;
}

}  // namespace testing_support
