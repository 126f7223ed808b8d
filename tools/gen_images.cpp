// Draws the game's small interface pictures as PNG files, so every picture we ship is
// our own. Usage: quillmar_gen_images OUTPUT_FOLDER [--force]
// Existing files are kept unless --force is given; the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/io/PngFile.h"

namespace {

struct Rgba {
    float r, g, b, a;
};

// Coverage of a shape given by its signed distance (negative inside), one pixel soft.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Paints `color` over the picture wherever `shape` (a signed distance in pixels) says.
void Paint(engine::Image8& img, const Rgba& color, const std::function<float(float, float)>& shape) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const float a = Cover(shape(x + 0.5f, y + 0.5f)) * color.a;
            if (a <= 0) continue;
            auto* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
            const float da = p[3] / 255.0f;
            const float oa = a + da * (1 - a);
            const auto mix = [&](int i, float c) {
                const float dc = p[i] / 255.0f;
                const float oc = oa > 0 ? (c * a + dc * da * (1 - a)) / oa : 0;
                p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255));
            };
            mix(0, color.r);
            mix(1, color.g);
            mix(2, color.b);
            p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float RoundedSquare(float x, float y, float cx, float cy, float half, float radius) {
    const float qx = std::fabs(x - cx) - (half - radius);
    const float qy = std::fabs(y - cy) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The record button: a dark disc with a white ring, and a red mark in the middle.
engine::Image8 RecordButton(bool stop) {
    constexpr int kSize = 192;
    constexpr float c = kSize / 2.0f;
    engine::Image8 img;
    img.width = img.height = kSize;
    img.rgba.assign(static_cast<size_t>(kSize * kSize * 4), 0);
    Paint(img, {0.11f, 0.12f, 0.17f, 0.82f}, [&](float x, float y) { return Circle(x, y, c, c, 90); });
    Paint(img, {1, 1, 1, 1}, [&](float x, float y) { return std::fabs(Circle(x, y, c, c, 74)) - 6; });
    const Rgba red{0.93f, 0.22f, 0.2f, 1};
    if (stop)
        Paint(img, red, [&](float x, float y) { return RoundedSquare(x, y, c, c, 30, 8); });
    else
        Paint(img, red, [&](float x, float y) { return Circle(x, y, c, c, 44); });
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillmar_gen_images OUTPUT_FOLDER [--force]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const bool force = argc > 2 && std::string(argv[2]) == "--force";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    struct Picture {
        const char* name;
        engine::Image8 (*draw)();
    };
    const Picture pictures[] = {
        {"RecordStart.png", [] { return RecordButton(false); }},
        {"RecordStop.png", [] { return RecordButton(true); }},
    };
    int failed = 0;
    for (const Picture& p : pictures) {
        const auto file = out / p.name;
        if (!force && std::filesystem::exists(file)) continue;
        std::string error;
        if (!engine::PngFile::Write(file, p.draw(), &error)) {
            std::fprintf(stderr, "quillmar_gen_images: %s\n", error.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
