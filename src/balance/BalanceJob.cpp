/*
 * Plays the matches of a cell one after another, each in a child process, and turns the JSON line
 * it prints into a BalanceRow. Play asks CraftedSave for the save text once, then writes it into a
 * new temporary folder for each match. The folder is removed once the child has ended, before its
 * result is judged. The first match that fails throws, and the rows gathered until then are lost.
 */
#include "balance/BalanceJob.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "balance/ChildProcess.h"
#include "game/data/ReqData.h"

namespace balance {

std::string BalanceJob::CraftedSave(const BalanceCell& cell) {
    game::ReqData r = game::ReqData::FirstRun();
    r.mTrophy = cell.trophies;
    r.myStarNumLv = cell.units;
    r.myStarPowerLv = cell.power;
    r.Level = 3;  // past the three tutorial matches
    r.mGold = 0;  // nothing for the autoplay to spend in the shop
    return r.ToJson();
}

std::vector<BalanceRow> BalanceJob::Play(const BalanceCell& cell, const Options& options) {
    namespace fs = std::filesystem;
    std::vector<BalanceRow> rows;
    const std::string save = CraftedSave(cell);
    for (int k = 0; k < options.matches; ++k) {
        const unsigned long long seed = options.seed + static_cast<unsigned long long>(k);
        std::string folder = (fs::temp_directory_path() / "quillmar-balance-XXXXXX").string();
        // mkdtemp replaces the six X in place, so from here on folder holds the real path.
        if (!::mkdtemp(folder.data())) throw std::runtime_error("cannot make a save folder under " + folder);
        // The unnamed stream closes at the end of this statement, so the save is written out
        // before the child starts.
        std::ofstream(fs::path(folder) / "QuillmarSave", std::ios::binary) << save;
        std::ostringstream cap;
        cap << options.secondsCap;
        std::vector<std::string> argv = {options.quillmar, "--headless",   "--autoplay", "--matches",  "1",
                                         "--seed",         std::to_string(seed), "--save-dir", folder,
                                         "--lang",         "en",         "--host-video", "none",     "--quiet",
                                         "--seconds",      cap.str()};
        if (!options.assets.empty()) {
            argv.push_back("--assets");
            argv.push_back(options.assets);
        }
        const ChildProcess::Result result = ChildProcess::Run(argv, true);
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not hide the match's result.
        std::error_code ec;
        fs::remove_all(folder, ec);
        if (result.exitCode != 0)
            throw std::runtime_error("the match with seed " + std::to_string(seed) + " ended with exit code " +
                                     std::to_string(result.exitCode) + " (" + options.quillmar + ")");
        std::istringstream lines(result.out);
        std::string line;
        bool found = false;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] != '{') continue;
            // With false as the last argument, malformed text gives a discarded value instead of
            // an exception, and the line is skipped.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || !j.contains("outcome")) continue;
            BalanceRow row;
            row.cell = cell;
            row.seed = seed;
            row.outcome = j.at("outcome").get<std::string>();
            row.seconds = j.at("seconds").get<double>();
            row.unitsMy = j.at("units").at("my").get<int>();
            row.unitsThen = j.at("units").at("then").get<int>();
            rows.push_back(row);
            found = true;
            break;
        }
        // Exit code 0 is not enough: each match must add exactly one row, so a normal return holds
        // options.matches rows, or none when that is 0 or less.
        if (!found) throw std::runtime_error("the match with seed " + std::to_string(seed) + " printed no match line");
    }
    return rows;
}

}  // namespace balance
