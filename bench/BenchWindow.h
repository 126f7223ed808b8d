#pragma once
// The window every frame-time benchmark opens: no vsync, no sound, and what the command
// line chose (BenchWindowArgs): the GL context (--gl core|es), the size in points
// (--window WxH, 540x960 by default) and a faked pixel ratio (--pixel-ratio R).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/desktop/sdl/SdlPlatform.h"

inline engine::SdlPlatform::Options& BenchWindow() {
    static engine::SdlPlatform::Options o = [] {
        engine::SdlPlatform::Options d;
        d.vsync = false;
        d.audio = false;
        return d;
    }();
    return o;
}

// Takes the window's options out of the command line, leaving the rest to Google
// Benchmark. False, with a line on stderr, for a value it cannot read.
inline bool BenchWindowArgs(int* argc, char** argv) {
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        std::string arg = argv[i], value;
        const auto eq = arg.find('=');
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const bool ours = arg == "--gl" || arg == "--window" || arg == "--pixel-ratio";
        if (!ours) {
            argv[out++] = argv[i];
            continue;
        }
        if (eq == std::string::npos) {
            if (i + 1 >= *argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                return false;
            }
            value = argv[++i];
        }
        int w = 0, h = 0;
        if (arg == "--gl" && (value == "es" || value == "core")) {
            BenchWindow().gl = value == "es" ? engine::SdlPlatform::GlApi::Es : engine::SdlPlatform::GlApi::Core;
        } else if (arg == "--window" && std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            BenchWindow().width = w;
            BenchWindow().height = h;
        } else if (arg == "--pixel-ratio" && std::atof(value.c_str()) >= 1) {
            BenchWindow().pixelRatio = static_cast<float>(std::atof(value.c_str()));
        } else {
            std::fprintf(stderr, "%s %s: expected --gl core|es, --window WxH or --pixel-ratio R (1 or more)\n",
                         arg.c_str(), value.c_str());
            return false;
        }
    }
    *argc = out;
    argv[out] = nullptr;
    return true;
}
