// Draws the game's pictures (buttons, banners, rank badges, icons) with our own drawing
// kit, so every picture we ship is our own. Usage:
//   quillmar_gen_pictures ASSET_FOLDER [--force] [--only NAME] [--sheet FILE]
//   quillmar_gen_pictures --icons FOLDER
// Each registered picture is written to ASSET_FOLDER/<name>.png when that file is
// missing (or always with --force). The output is the same on every run. --sheet also
// lays every picture out on one grey page, to look them over at a glance. --icons writes
// the desktop icon at every size desktops ask for, as FOLDER/hicolor/NxN/apps/quillmar.png
// (always, so they follow the drawing).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures/DesktopIcon.h"
#include "pictures/PictureKit.h"

namespace {

int WriteDesktopIcons(const char* tool, const std::filesystem::path& folder) {
    for (const int size : pictures::DesktopIconSizes()) {
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = folder / "hicolor" / box / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        pictures::Canvas canvas(size, size);
        pictures::DrawDesktopIcon(canvas);
        std::string error;
        if (ec || !canvas.SavePng((dir / "quillmar.png").string(), &error)) {
            std::fprintf(stderr, "%s: %s\n", tool, ec ? (dir.string() + ": " + ec.message()).c_str() : error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") return WriteDesktopIcons(argv[0], argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ASSET_FOLDER [--force] [--only NAME] [--sheet FILE] | --icons FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    bool force = false;
    std::string only, sheet;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--force") force = true;
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
        else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a.c_str());
            return 2;
        }
    }
    if (pictures::FontFile().empty()) {
        std::fprintf(stderr, "%s: no font: install fonts-wqy-microhei (or set QUILLMAR_FONT)\n", argv[0]);
        return 1;
    }
    int written = 0, failed = 0;
    // The contact sheet: pictures in rows, at half size.
    pictures::Canvas page(sheet.empty() ? 1 : 1800, sheet.empty() ? 1 : 2400);
    if (!sheet.empty()) page.Fill([](float, float) { return -1.0f; }, pictures::Hex(0x7f8fa6));
    int penX = 10, penY = 10, rowH = 0;
    for (const pictures::Picture& p : pictures::Registry()) {
        if (!only.empty() && p.name != only) continue;
        const std::filesystem::path file = root / (p.name + ".png");
        const bool write = force || !std::filesystem::exists(file);
        if (!write && sheet.empty()) continue;
        pictures::Canvas canvas(p.width, p.height);
        p.draw(canvas);
        canvas.BleedEdges();
        if (!sheet.empty()) {
            const int w = p.width / 2, h = p.height / 2;
            if (penX + w > page.width()) penX = 10, penY += rowH + 10, rowH = 0;
            for (int y = 0; y < h && penY + y < page.height(); ++y)
                for (int x = 0; x < w; ++x) {
                    const pictures::Rgba& s = canvas.at(x * 2, y * 2);
                    pictures::Rgba& d = page.at(penX + x, penY + y);
                    d = pictures::Mix(d, pictures::Rgba{s.r, s.g, s.b, 1}, s.a);
                }
            penX += w + 10;
            rowH = std::max(rowH, h);
        }
        if (!write) continue;
        std::string error;
        if (!canvas.SavePng(file.string(), &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            ++failed;
            continue;
        }
        ++written;
    }
    if (written) std::printf("pictures: %d written\n", written);
    if (!sheet.empty()) {
        std::string error;
        if (!page.SavePng(sheet, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }
    return failed ? 1 : 0;
}
