// quillmar: the game in a window, or headless (tests, simulations, benchmarks).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "BuildCommit.h"  // written by the build
#include "app/Runner.h"
#include "game/platform/TorvelAdsManager.h"

namespace {

// A bad option gets one line naming it, what it allows and where to read more; the full
// help is one --help away rather than pushed between the player and the mistake.
int Usage(const std::string& message) {
    // Stderr keeps the refusal apart from what the program prints on stdout, such as the version
    // line.
    std::cerr << "quillmar: " << message << "; see --help\n";
    // Each refused command line ends with 2. Run can also return 2, for a replay file of another
    // program, format or build, so a caller needs the message to tell the two apart.
    return 2;
}

std::string Shown(const std::string& value) { return "\"" + value + "\""; }

// Whole numbers are read here rather than by the option parser: digits only (no sign, no
// spaces), so "-1" is never taken as a huge unsigned number and a value past the range
// is refused, not wrapped.
template <class N>
std::optional<N> WholeNumber(const std::string& text, N lo, N hi) {
    // Leading zeros pass this test, so "007" reads as 7, while "+7", " 7" and "7.0" are refused.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    N v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too large for N comes back as an error with v still 0. The test of ec is what
    // refuses it where 0 is in range: for --seed 18446744073709551616, one past the top, v alone
    // would look like a valid seed 0.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Both bounds are inclusive, and the whole text must be used: "1.5" and "1e3" pass, "5s" leaves a
// rest and fails. from_chars also reads "inf" and "nan"; isfinite is needed for the latter,
// because NaN compares false with both bounds and would slip through the range test.
std::optional<double> RealNumber(const std::string& text, double lo, double hi) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo ||
        v > hi)
        return std::nullopt;
    return v;
}

// The option help and the messages in main repeat these limits as plain text, so a changed limit
// has to be changed there too.
constexpr long long kMaxFrames = 1'000'000'000'000;
constexpr double kMaxSeconds = 1e9;
constexpr int kMaxMatches = 1'000'000;
constexpr int kMaxFps = 1000;
constexpr int kMaxInset = 2000;
constexpr int kMinWindow = 100;
constexpr int kMaxWindow = 16384;

}  // namespace

// Works in stages whose order matters: parse into strings and flags, convert and range-check each
// value, refuse combinations that contradict each other, then hand the finished options to Run.
// The combination tests rely on the conversions before them, and the first problem found is the
// one reported.
int main(int argc, char** argv) {
    CLI::App cli{"Quillmar - throw dice, release units, push the wall to the opponent's end line."};
    app::RunOptions opt;
    // The numeric options land here as raw text, to be converted after the parse. The parser keeps
    // references to these variables and to opt, so they must live until parse has run.
    std::string seed, frames, seconds, matches, fps, gl = "core", safeArea, window;
    bool version = false;
    // Each option names what it takes, as the README and the messages below do.
    cli.add_flag("--version", version, "print the game's version and the build's commit, then exit");
    cli.add_flag("--headless", opt.headless,
                 "run without a window or sound, on a simulated clock, as fast as possible; without --autoplay, "
                 "--frames or --seconds it plays three matches, as --headless --autoplay --matches 3");
    cli.add_option("--seed", seed, "seed of the one random source, 0 to 18446744073709551615 (the same seed replays the run)")
        ->type_name("N");
    cli.add_option("--frames", frames, "stop after N frames, 1 to 1000000000000")->type_name("N");
    cli.add_option("--seconds", seconds, "stop after S seconds of game time, more than 0 and up to 1e9")->type_name("S");
    cli.add_option("--save-dir", opt.saveDir, "keep the save record in DIR")->type_name("DIR");
    cli.add_option("--assets", opt.assetDir, "load the game's assets from DIR")->type_name("DIR");
    cli.add_flag("--autoplay", opt.autoplay,
                 "play the player's side automatically and print one JSON line per match");
    cli.add_option("--matches", matches, "with --autoplay: play N matches (1 to 1000000), then print a summary line")
        ->type_name("N");
    cli.add_option("--screenshot", opt.screenshot, "write the last rendered frame to FILE as a PNG (needs a window)")
        ->type_name("FILE");
    cli.add_option("--fps", fps,
                   "in a window: at most N frames a second, 1 to 1000, or 0 for no cap (default: the display's "
                   "refresh rate, through vsync where the driver has it)")
        ->type_name("N");
    cli.add_option("--window", window, "in a window: its size WxH in screen points, e.g. 1080x1920 (default 540x960)")
        ->type_name("WxH");
    cli.add_flag("--quiet", opt.quiet, "log warnings and errors only");
    // A value outside this set makes parse throw, so it is reported through the ParseError handler
    // below; --lang and --host-video are instead checked by hand further down.
    cli.add_option("--gl", gl, "in a window: draw through OpenGL 3.3 core (core, the default) or OpenGL ES 3.0 (es)")
        ->check(CLI::IsMember({"core", "es"}))
        ->type_name("core|es");
    cli.add_option("--safe-area", safeArea,
                   "in a window: TOP,BOTTOM pixels kept clear of the UI's top and bottom anchors, as a phone's "
                   "notch and gesture bar (default 0,0)")
        ->type_name("TOP,BOTTOM");
    cli.add_option("--lang", opt.lang,
                   "language of the texts: zh (Chinese) or en (English); without it the locale decides, "
                   "and a C, POSIX or unset locale keeps Chinese")
        ->type_name("zh|en");
    cli.add_option("--host-video", opt.hostVideo,
                   "how the host answers a rewarded video: reward (on the next frame; in a window, after the "
                   "video's countdown), none (never), late (only after the next scene load)")
        ->type_name("reward|none|late");
    cli.add_option("--host-channel", opt.hostChannel, "the host reports NAME as its channel once after start-up")
        ->type_name("NAME");
    cli.add_option("--record", opt.record, "write the game, as it is played, to FILE for --replay")->type_name("FILE");
    cli.add_option("--replay", opt.replay,
                   "play the game recorded in FILE (headless, or in a window with --window WxH; its options "
                   "and save come from the file)")
        ->type_name("FILE");
    // CallForHelp derives from ParseError, so its handler has to come first. Otherwise --help
    // would be reported as a mistake and end with 2 instead of printing the help and ending with
    // 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    // Answered before the values are checked, so "--version --seed x" still prints the version;
    // only a parse error comes earlier.
    if (version) {
        std::cout << "quillmar " << game::TorvelAdsManager::kVersion << " (commit " << QUILLMAR_BUILD_COMMIT << ")\n";
        return 0;
    }

    // An absent option and a refused value both leave the optional empty. Asking count first tells
    // them apart, here and in the blocks below, and also makes an explicit empty value an error.
    if (cli.count("--seed")) {
        opt.seed = WholeNumber<unsigned long long>(seed, 0, std::numeric_limits<unsigned long long>::max());
        if (!opt.seed) return Usage("--seed " + Shown(seed) + ": expected a whole number from 0 to 18446744073709551615");
    }
    if (cli.count("--frames")) {
        opt.frames = WholeNumber<long long>(frames, 1, kMaxFrames);
        if (!opt.frames) return Usage("--frames " + Shown(frames) + ": expected a whole number from 1 to 1000000000000");
    }
    if (cli.count("--seconds")) {
        // For a double, min() is the smallest positive normal number, not the most negative one.
        // As an inclusive lower bound it refuses 0 and everything below it.
        opt.seconds = RealNumber(seconds, std::numeric_limits<double>::min(), kMaxSeconds);
        if (!opt.seconds) return Usage("--seconds " + Shown(seconds) + ": expected a number above 0 and up to 1e9");
    }
    if (cli.count("--matches")) {
        opt.matches = WholeNumber<int>(matches, 1, kMaxMatches);
        if (!opt.matches) return Usage("--matches " + Shown(matches) + ": expected a whole number from 1 to 1000000");
    }
    if (cli.count("--fps")) {
        opt.fps = WholeNumber<int>(fps, 0, kMaxFps);
        // This tests whether a value is present, not whether it is zero: --fps 0 gives an optional
        // holding 0, which passes and means no cap, unlike an unset one.
        if (!opt.fps) return Usage("--fps " + Shown(fps) + ": expected a whole number from 0 (no cap) to 1000");
    }
    opt.glEs = gl == "es";
    if (cli.count("--safe-area")) {
        // "60,20" gives top 60 and bottom 20. A second comma stays in the bottom part, so
        // "60,20,5" fails on "20,5".
        const size_t comma = safeArea.find(',');
        const auto top = WholeNumber<int>(safeArea.substr(0, comma), 0, kMaxInset);
        // Without a comma, npos + 1 wraps to 0 and substr would return the whole text, so "60"
        // would be taken as 60 for both edges. The explicit test refuses it.
        const auto bottom =
            comma == std::string::npos ? std::nullopt : WholeNumber<int>(safeArea.substr(comma + 1), 0, kMaxInset);
        if (!top || !bottom)
            return Usage("--safe-area " + Shown(safeArea) + ": expected TOP,BOTTOM, two whole numbers of pixels from 0 to 2000");
        opt.safeTop = *top;
        opt.safeBottom = *bottom;
    }
    if (cli.count("--window")) {
        const size_t x = window.find('x');
        // Without an "x" both sizes stay unset and the test below refuses the text. "1080x" fails
        // as well, since its height part is empty, and so does "1080x1920x2", whose height part is
        // "1920x2".
        if (x != std::string::npos) {
            opt.windowWidth = WholeNumber<int>(window.substr(0, x), kMinWindow, kMaxWindow);
            opt.windowHeight = WholeNumber<int>(window.substr(x + 1), kMinWindow, kMaxWindow);
        }
        if (!opt.windowWidth || !opt.windowHeight)
            return Usage("--window " + Shown(window) + ": expected WxH, each a whole number from 100 to 16384");
    }
    // An empty path is how the rest of the program sees an option that was not given, so an
    // explicit "" would be silently ignored. The first pair spells out its type because the list's
    // element type is deduced from it.
    for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"--save-dir", &opt.saveDir},
                                      {"--assets", &opt.assetDir},
                                      {"--screenshot", &opt.screenshot},
                                      {"--record", &opt.record},
                                      {"--replay", &opt.replay}})
        if (cli.count(name) && value->empty()) return Usage(std::string(name) + " \"\": expected a path, not an empty one");

    // Combinations that cannot work are refused before anything runs.
    if (opt.matches && !opt.autoplay)
        return Usage("--matches needs --autoplay: only autoplay plays a set number of matches");
    // The test goes by count, not by value, so an option is refused even when it repeats its
    // default, as in "--replay FILE --host-video reward".
    if (cli.count("--replay")) {
        // A replay plays what the recording says: what would change the game comes from it.
        for (const char* name : {"--record", "--headless", "--seed", "--frames", "--seconds", "--autoplay", "--matches",
                                 "--lang", "--host-video", "--host-channel", "--safe-area"})
            if (cli.count(name))
                return Usage(std::string("--replay takes the game's options from the recording, so not ") + name);
        // A replay runs headless unless a window is asked for by its size.
        opt.window = cli.count("--window") > 0;
        if (!opt.screenshot.empty() && !opt.window) return Usage("--screenshot with --replay needs --window WxH");
    }
    if (!opt.screenshot.empty() && opt.headless)
        return Usage("--screenshot needs a window, and --headless runs without one");
    // An empty language means the locale decides, so count is needed to let the default through
    // yet refuse --lang "". The host video below has a valid default and needs no such test.
    if (cli.count("--lang") && opt.lang != "zh" && opt.lang != "en")
        return Usage("--lang " + Shown(opt.lang) + ": expected zh (Chinese) or en (English)");
    if (opt.hostVideo != "reward" && opt.hostVideo != "none" && opt.hostVideo != "late")
        return Usage("--host-video " + Shown(opt.hostVideo) + ": expected reward, none or late");
    return app::Run(opt);
}
