#pragma once
// What --record and --replay add around a run: the header a recording starts with, the
// save folder's files it carries, and the set-up of a run that plays a recording back
// (its options come from the file, its save from the recording, into a folder of its own).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ReplayTape.h"
#include "app/Runner.h"

namespace app {

class ReplaySession {
public:
    // The version of this build: a recording plays only on the build that made it.
    static std::string Build();

    // The header for a run with these (resolved) options.
    static ReplayHeader HeaderFor(const RunOptions& opt, uint64_t seed, bool chinese, bool desktopHost);

    // The save folder's files the game reads, as they are on disk now.
    static std::vector<std::pair<std::string, std::string>> SaveFiles(const std::filesystem::path& folder);

    // Reads the recording named by opt.replay and sets `opt` up to play it: its options
    // come from the file, the window only with opt.window, and the save folder
    // (opt.saveDir, or a new temporary one) gets the recorded save. Returns 0, or an exit
    // code after printing one line: 2 for a file of another program, format or build or
    // a save folder that already holds a save, 3 for a damaged file, 4 for a folder that
    // cannot be written.
    static int Prepare(RunOptions& opt, std::optional<ReplayTape>& tape);
};

}  // namespace app
