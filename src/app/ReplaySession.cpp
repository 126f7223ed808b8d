/*
 * Ties a run's options to a recording, in both directions. HeaderFor and SaveFiles gather what a
 * new recording starts with; Prepare does the reverse, in a fixed order: it reads the tape,
 * overwrites the options, then writes the recorded save. A recording that is refused therefore
 * leaves the options and the disk as they were.
 */
#include "app/ReplaySession.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ReplayError.h"
#include "app/ReplayReader.h"

#ifndef QUILLMAR_VERSION
// Builds without a version share this name, so they accept each other's recordings.
#define QUILLMAR_VERSION "unversioned"
#endif

namespace app {

namespace {
// The files of the save folder that the game reads (see KeyValueStore).
const char* const kSaveFiles[] = {"QuillmarSave", "QuillmarSave.bak"};
}  // namespace

std::string ReplaySession::Build() { return QUILLMAR_VERSION; }

ReplayHeader ReplaySession::HeaderFor(const RunOptions& opt, uint64_t seed, bool chinese, bool desktopHost) {
    // Seed and language are passed in because the run may have chosen them itself when the options
    // name none.
    ReplayHeader h;
    h.build = Build();
    h.seed = seed;
    h.lang = chinese ? "zh" : "en";
    h.hostVideo = opt.hostVideo;
    h.hostChannel = opt.hostChannel;
    h.autoplay = opt.autoplay;
    h.matches = opt.matches;
    h.desktopHost = desktopHost;
    return h;
}

std::vector<std::pair<std::string, std::string>> ReplaySession::SaveFiles(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : kSaveFiles) {
        std::ifstream in(folder / name, std::ios::binary);
        // A file that does not open is left out, so a game without a save yet gives a recording
        // with no save files.
        if (!in) continue;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(name, bytes.str());
    }
    return files;
}

int ReplaySession::Prepare(RunOptions& opt, std::optional<ReplayTape>& tape) {
    try {
        tape = ReplayReader::Read(opt.replay, Build());
    } catch (const ReplayError& e) {
        std::cerr << "quillmar: " << e.what() << "\n";
        return e.exitCode();
    }
    const ReplayHeader& h = tape->header;
    opt.seed = h.seed;
    opt.lang = h.lang;
    opt.hostVideo = h.hostVideo;
    opt.hostChannel = h.hostChannel;
    opt.autoplay = h.autoplay;
    opt.matches = h.matches;
    opt.headless = !opt.window;

    namespace fs = std::filesystem;
    std::error_code ec;
    if (opt.saveDir.empty()) {
        // A folder of its own, so a replay never touches the player's save.
        std::string pattern = (fs::temp_directory_path(ec) / "quillmar-replay-XXXXXX").string();
        // mkdtemp fills in the X's in place, so afterwards `pattern` is the new folder's path.
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "quillmar: cannot make a save folder for the replay: " << pattern << "\n";
            return 4;
        }
        opt.saveDir = pattern;
    } else {
        // One of the two files is enough to refuse. This comes before the writing below, which
        // truncates what it opens.
        for (const char* name : kSaveFiles)
            if (fs::exists(fs::path(opt.saveDir) / name, ec)) {
                std::cerr << "quillmar: --save-dir " << opt.saveDir
                          << " already holds a save; a replay starts from the recorded one, so give it an empty "
                             "folder\n";
                return 2;
            }
        fs::create_directories(opt.saveDir, ec);
    }
    for (const auto& [name, bytes] : tape->saveFiles) {
        std::ofstream out(fs::path(opt.saveDir) / name, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Closing pushes out buffered bytes, so a full disk shows in the stream's state before it
        // is tested.
        out.close();
        if (!out) {
            std::cerr << "quillmar: cannot use the save folder: cannot write " << (fs::path(opt.saveDir) / name).string()
                      << "\n";
            return 4;
        }
    }
    return 0;
}

}  // namespace app
