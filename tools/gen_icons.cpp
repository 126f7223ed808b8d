// Renders the shop's 27 skin icons from the real unit model, one per skin, off screen:
// the soldier of the field in each skin's colour and extra part, turned a little to show
// its side, framed whole so it fills the icon, and lit like one (a key light from the upper
// left, a bright ambient), on a clear background so the cell shows through.
//
// Usage: quillmar_gen_icons ASSET_ROOT [--force]
// Writes ASSET_ROOT/Quillmar/RenderTexture/enemyIcon_<id>.png for every skin id; files that
// exist are kept unless --force is given. Without a display it draws through SDL's
// off-screen driver (EGL); when no GL can be had at all it says so and exits 0, since the
// shop then shows plain cells and the game still runs.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/PngFile.h"
#include "engine/desktop/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/scenes/SkinTable.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

using namespace engine;

namespace {

constexpr int kIconSize = 256;
constexpr int kSupersample = 3;  // drawn at 3x and averaged down: smooth edges without MSAA

std::filesystem::path IconPath(const std::filesystem::path& root, int id) {
    return root / "Quillmar" / "RenderTexture" / ("enemyIcon_" + std::to_string(id) + ".png");
}

// Averages each kSupersample x kSupersample block, colours weighted by their alpha so the
// clear background leaves no dark fringe.
Image8 Downsample(const Image8& big) {
    Image8 out;
    out.width = big.width / kSupersample;
    out.height = big.height / kSupersample;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const size_t i = (static_cast<size_t>(y * kSupersample + sy) * big.width + x * kSupersample + sx) * 4;
                    const double pa = big.rgba[i + 3] / 255.0;
                    r += big.rgba[i] * pa;
                    g += big.rgba[i + 1] * pa;
                    b += big.rgba[i + 2] * pa;
                    a += pa;
                }
            const size_t o = (static_cast<size_t>(y) * out.width + x) * 4;
            const double n = kSupersample * kSupersample;
            if (a > 0) {
                out.rgba[o] = static_cast<unsigned char>(std::clamp(r / a, 0.0, 255.0));
                out.rgba[o + 1] = static_cast<unsigned char>(std::clamp(g / a, 0.0, 255.0));
                out.rgba[o + 2] = static_cast<unsigned char>(std::clamp(b / a, 0.0, 255.0));
            }
            out.rgba[o + 3] = static_cast<unsigned char>(std::clamp(a / n * 255.0 + 0.5, 0.0, 255.0));
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillmar_gen_icons ASSET_ROOT [--force]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool force = argc > 2 && std::string(argv[2]) == "--force";

    const int skins = static_cast<int>(game::BuildSkinTable().size());
    std::vector<int> missing;
    for (int id = 0; id < skins; ++id)
        if (force || !std::filesystem::exists(IconPath(root, id))) missing.push_back(id);
    if (missing.empty()) return 0;

    // No display: SDL's off-screen driver draws through EGL on Mesa's software renderer.
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SetLogQuiet(true);
    SdlPlatform::Options opt;
    opt.width = 64;
    opt.height = 64;
    opt.hidden = true;
    opt.vsync = false;
    opt.audio = false;
    std::string why;
    auto platform = SdlPlatform::Create(opt, &why);
    if (!platform) {
        std::fprintf(stderr, "quillmar_gen_icons: no OpenGL to draw the skin icons with (%s); the shop shows plain cells\n",
                     why.c_str());
        return 0;
    }
    FrameLoop::Reset();
    FrameLoop::SetPlatform(platform.get());

    auto* rosterObj = GameObject::Create("EnemyManager");
    auto* roster = rosterObj->AddComponent<game::EnemyManager>();
    // As in the game scene: the table in shop order (the roster sorted the empty table it
    // had when it was added).
    roster->_enemySprits = game::BuildSkinTable();
    roster->BubbleSort();

    // A key light from the upper left in front, a bright ambient so dark skins still read.
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Euler(35, 150, 0));
    auto* light = sun->AddComponent<Light>();
    light->ambient = Color(0.55f, 0.56f, 0.62f, 1);
    light->intensity = 0.95f;
    light->shadowFloorHeight = -100;  // no floor: nothing to throw a shadow on

    // The soldier stands at the origin facing +z; the camera looks at it from the front,
    // a little from the side that holds its weapon and from above, close enough that it fills the icon.
    auto* camObj = GameObject::Create("IconCamera");
    camObj->transform()->SetPosition(Vector3(-0.8f, 1.35f, 3.15f));
    camObj->transform()->LookAt(Vector3(0, 0.7f, 0));
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 26;
    cam->background = Color(0, 0, 0, 0);

    GameObject* unitObj = game::BuildEnemyPrefab()->Instantiate(Vector3(0), IdentityRotation());
    auto* unit = unitObj->GetComponent<game::Enemy>();
    if (auto* body = unitObj->GetComponent<Rigidbody>()) body->SetKinematic(true);
    FrameLoop::Frame(0.02f);

    std::filesystem::create_directories(IconPath(root, 0).parent_path());
    int written = 0;
    for (int id : missing) {
        unit->SetIsMy(true, false, id);
        unitObj->transform()->SetPosition(Vector3(0));
        unitObj->transform()->SetRotation(Euler(0, -14, 0));
        FrameLoop::Frame(0.0f);
        Image8 big;
        if (!platform->renderer().RenderToImage(kIconSize * kSupersample, kIconSize * kSupersample, &big, true)) {
            std::fprintf(stderr, "quillmar_gen_icons: the icon of skin %d could not be drawn\n", id);
            return 1;
        }
        std::string error;
        if (!PngFile::Write(IconPath(root, id), Downsample(big), &error)) {
            std::fprintf(stderr, "quillmar_gen_icons: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    FrameLoop::Reset();
    FrameLoop::SetPlatform(nullptr);
    std::printf("quillmar_gen_icons: %d skin icons written to %s\n", written,
                IconPath(root, 0).parent_path().string().c_str());
    return 0;
}
