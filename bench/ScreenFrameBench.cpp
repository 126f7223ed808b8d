// Frame time of the screens around a match, in the real game scene, at a small phone's
// size (540 x 960) and a large one's (1080 x 1920): the result screen with its ten coins
// flying into the gold counter, the rewarded-video and the interstitial stand-ins over the
// result screen, the skin shop over the main menu, and the first lesson's mask over a
// tutorial match. Every screen has the field of a match behind it, as a player sees it.
// Needs a display; under Xvfb with Mesa's software renderer:
//
//   LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./quillmar_bench --benchmark_filter=ScreenFrame
//
// Reports the median and 99th percentile of single frames (median_ms, p99_ms), the UI
// quads and the draw calls. With QUILLMAR_SCREEN_SHOTS naming a folder, each screen is
// also saved there as it stands once settled (the same frame every run, for comparing
// pictures across builds): <screen>-<w>x<h>-<lang>.png, in the language QUILLMAR_SCREEN_LANG
// names (en or zh, Chinese by default).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "WindowSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/desktop/HostOverlay.h"
#include "engine/desktop/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/platform/TorvelAdsManager.h"
#include "game/scenes/Language.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIShop.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

using namespace engine;

namespace {

enum class Screen { ResultCoins, Video, Interstitial, Shop, Lesson };
const char* const kScreenNames[] = {"result", "video", "interstitial", "shop", "lesson"};

// The language the screens are built in for the run, put back afterwards.
class ScreenLanguage {
public:
    ScreenLanguage() : was_(game::Language::chinese()) {
        const char* lang = std::getenv("QUILLMAR_SCREEN_LANG");
        game::Language::SetChinese(!(lang && std::string(lang) == "en"));
    }
    ~ScreenLanguage() { game::Language::SetChinese(was_); }
    ScreenLanguage(const ScreenLanguage&) = delete;
    ScreenLanguage& operator=(const ScreenLanguage&) = delete;

private:
    bool was_;
};

// Into a match the way the start button goes: the pairing runs its 3 s and starts it.
void EnterMatch(WindowSession& session) {
    game::UIManager::Instance->SetMenuIndex(game::UIManager::EnumMenu::Ready);
    session.Run(190);
}

// Rows of units behind each side's half of the wall, as a match leaves them.
void FillField(int perSide) {
    game::GameManager* gm = game::GameManager::Instance;
    game::EnemyManager* roster = game::EnemyManager::Instance;
    for (bool mine : {true, false}) {
        for (int i = static_cast<int>(roster->List(mine).size()); i < perSide; ++i) {
            const float x = static_cast<float>(i % 18) * 0.5f - 4.25f;
            const float z = (mine ? -1.5f : 1.5f) + (mine ? -1.0f : 1.0f) * static_cast<float>(i / 18) * 0.9f;
            auto* e = ObjectPool::Current().Spawn<game::Enemy>(gm->enemyPrefab, Vector3(x, 0, z), IdentityRotation());
            e->SetIsMy(mine, false, -1);
        }
    }
}

// The result screen of a won match, its count saved, so its buttons act.
game::UIGameOver* EnterResult(WindowSession& session) {
    EnterMatch(session);
    FillField(60);
    session.Run(30);
    game::TorvelAdsManager::num = 0;  // no interstitial of its own
    game::UIManager::Instance->SetMenuIndex(game::UIManager::EnumMenu::Win);
    game::UIGameOver* over = game::UIGameOver::Instance;
    for (int i = 0; i < 600 && over && !over->countSaved(); ++i) session.Run(1);
    return over && over->countSaved() ? over : nullptr;
}

void ScreenFrame(benchmark::State& state, Screen screen) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    game::ReqData record;
    record.ArrShopEnemy[0] = 3;
    record.Level = screen == Screen::Lesson ? 0 : 3;
    record.mTrophy = 60;
    record.mGold = 900;
    for (int i : {1, 2, 4}) record.ArrShopEnemy[static_cast<size_t>(i)] = 2;
    record.ArrShopEnemy[3] = 3;
    ScreenLanguage language;
    WindowSession session(record, 5, true, width, height);
    if (!session.ok()) {
        state.SkipWithError(("no display: " + session.why()).c_str());
        return;
    }
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &drawableWidth, &drawableHeight);
    session.Run(10);
    HostOverlay* overlay = session.host().overlay();
    // What keeps the screen as it is between timed frames.
    std::function<void()> keep = [] {};
    switch (screen) {
        case Screen::ResultCoins: {
            game::UIGameOver* over = EnterResult(session);
            if (!over) {
                state.SkipWithError("the result screen did not save its count");
                return;
            }
            // Ten coins or a few more in flight at all times: a new ten leave while the
            // last few of the old ones are still on their way, and the gold owed never
            // runs out, so the screen stays up.
            over->mGoldReward = 1 << 30;
            keep = [ref = Ref<game::UIGameOver>(over)] {
                game::UIGameOver* o = ref.get();
                if (o && o->coinsInFlight() <= 4) o->EffectGold(o->BtnContinue->gameObject()->transform());
            };
            keep();
            break;
        }
        case Screen::Video:
            if (!EnterResult(session)) {
                state.SkipWithError("the result screen did not save its count");
                return;
            }
            overlay->ShowVideo(nullptr);
            // Started again before it runs out: the countdown, never the reward screen.
            keep = [overlay] {
                if (overlay->videoRemaining() < 0.5f) overlay->ShowVideo(nullptr);
            };
            break;
        case Screen::Interstitial:
            if (!EnterResult(session)) {
                state.SkipWithError("the result screen did not save its count");
                return;
            }
            overlay->ShowInterstitial();
            break;
        case Screen::Shop: {
            GameObject* shop = game::UIManager::Instance ? game::UIManager::Instance->menuShop : nullptr;
            if (!shop) {
                state.SkipWithError("no shop panel");
                return;
            }
            shop->SetActive(true);
            break;
        }
        case Screen::Lesson:
            EnterMatch(session);
            if (!game::GameManager::Instance || game::GameManager::Instance->mHelp <= 0) {
                state.SkipWithError("the first lesson did not start");
                return;
            }
            break;
    }
    // Settle: the panels' fades and tweens in, the textures loaded.
    session.Run(60);
    keep();
    if (const char* dir = std::getenv("QUILLMAR_SCREEN_SHOTS")) {
        const std::string file = std::string(dir) + "/" + kScreenNames[static_cast<int>(screen)] + "-" +
                                 std::to_string(width) + "x" + std::to_string(height) + "-" +
                                 (game::Language::chinese() ? "zh" : "en") + ".png";
        session.platform().SaveScreenshot(file);
    }

    for (auto _ : state) {
        session.TimedFrame();
        keep();
    }
    if (screen == Screen::ResultCoins && !game::UIGameOver::Instance) state.SkipWithError("the coins all landed");
    state.counters["ui_quads"] = session.platform().renderer().stats().uiQuads;
    state.counters["draw_calls"] = session.platform().renderer().stats().drawCalls;
    state.counters["scene_triangles"] = session.platform().renderer().stats().triangles;
    state.counters["drawable_w"] = drawableWidth;
    state.counters["drawable_h"] = drawableHeight;
    session.Report(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({540, 960})->Args({1080, 1920});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}

}  // namespace

BENCHMARK_CAPTURE(ScreenFrame, ResultCoins, Screen::ResultCoins)->Apply(Sizes);
BENCHMARK_CAPTURE(ScreenFrame, Video, Screen::Video)->Apply(Sizes);
BENCHMARK_CAPTURE(ScreenFrame, Interstitial, Screen::Interstitial)->Apply(Sizes);
BENCHMARK_CAPTURE(ScreenFrame, Shop, Screen::Shop)->Apply(Sizes);
BENCHMARK_CAPTURE(ScreenFrame, Lesson, Screen::Lesson)->Apply(Sizes);
