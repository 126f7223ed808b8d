// quillmar: the game in a window, or headless (tests, simulations, benchmarks).
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Runner.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quillmar - throw dice, release units, push the wall to the opponent's end line."};
    app::RunOptions opt;
    cli.add_flag("--headless", opt.headless, "run without a window or sound, on a simulated clock, as fast as possible");
    cli.add_option("--seed", opt.seed, "seed of the one random source (the same seed replays the run)");
    cli.add_option("--frames", opt.frames, "stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", opt.seconds, "stop after S seconds of game time")->check(CLI::PositiveNumber);
    cli.add_option("--save-dir", opt.saveDir, "keep the save record in DIR");
    cli.add_option("--assets", opt.assetDir, "load the game's assets from DIR");
    cli.add_flag("--autoplay", opt.autoplay,
                 "play the player's side automatically and print one JSON line per match");
    cli.add_option("--matches", opt.matches, "with --autoplay: play N matches, then print a summary line")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", opt.screenshot, "write the last rendered frame to FILE as a PNG");
    cli.add_flag("--quiet", opt.quiet, "log warnings and errors only");
    cli.add_option("--lang", opt.lang,
                   "language of the texts: zh (Chinese) or en (English); without it the locale decides, "
                   "and a C, POSIX or unset locale keeps Chinese");
    cli.add_option("--host-video", opt.hostVideo,
                   "how the host answers a rewarded video: reward (on the next frame; in a window, after the "
                   "video's countdown), none (never), late (only after the next scene load)")
        ->check(CLI::IsMember({"reward", "none", "late"}));
    cli.add_option("--host-channel", opt.hostChannel, "the host reports NAME as its channel once after start-up");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "quillmar: " << e.what() << "\n" << cli.help() << std::flush;
        return 2;
    }
    if (!opt.lang.empty() && opt.lang != "zh" && opt.lang != "en") {
        std::cerr << "quillmar: --lang must be zh or en, not \"" << opt.lang << "\"\n";
        return 2;
    }
    return app::Run(opt);
}
