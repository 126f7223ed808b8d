#pragma once
// The window of the tests that draw: SDL's, without vsync or sound. Null, with the
// reason in `why`, when there is no display or no window could be opened; the tests then
// skip.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/desktop/sdl/SdlPlatform.h"

namespace testing_support {

inline std::unique_ptr<engine::SdlPlatform> OpenTestWindow(std::string* why) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *why = "no display";
        return nullptr;
    }
    engine::SdlPlatform::Options o;
    o.vsync = false;
    o.audio = false;
    auto platform = engine::SdlPlatform::Create(o, why);
    if (!platform) *why = "no window: " + *why;
    return platform;
}

}  // namespace testing_support
