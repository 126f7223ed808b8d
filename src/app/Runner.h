#pragma once
// Sets the engine up for a run (platform, store, seed), loads the start-up scene and
// drives frames until a stop condition holds.
#include <optional>
#include <string>

namespace app {

struct RunOptions {
    bool headless = false;
    std::optional<unsigned long long> seed;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string saveDir;
    std::string assetDir;
    bool autoplay = false;
    std::optional<int> matches;
    std::string screenshot;
    std::optional<int> windowWidth, windowHeight;  // window size in screen points; unset: 540 x 960
    std::optional<int> fps;  // window frame cap; 0: none; unset: vsync or the refresh rate
    bool quiet = false;
    bool glEs = false;  // the window draws through OpenGL ES 3.0, as on a phone
    // Rows kept clear at the screen's top and bottom, in pixels (a phone's notch).
    int safeTop = 0, safeBottom = 0;
    std::string lang;  // "zh", "en", or empty: the locale decides
    // How the host answers a rewarded video: "reward", "none" or "late".
    std::string hostVideo = "reward";
    // Sent by the host as its distribution channel once after start-up, when not empty.
    std::string hostChannel;
    // Writes the game, as it is played, to this file (see GameRecorder).
    std::string record;
    // Plays the recording in this file instead of taking input (see GameReplayer); its
    // options come from the file, and it runs headless unless `window` is set (--window WxH).
    std::string replay;
    bool window = false;
};

// Returns the process exit code: 0 on a normal end, 1 on an unexpected error, 3 when the
// game data cannot be loaded, 4 when the save folder cannot be used (at start-up or when
// a later save fails), 5 when a screenshot cannot be written. A replay also ends with 2
// for a file of another program, format or build, 3 for a damaged one and 6 when the
// game left its recording.
int Run(const RunOptions& options);

}  // namespace app
