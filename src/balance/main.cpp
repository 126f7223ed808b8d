// quillmar_balance: how each rank plays. `plan` lists the jobs of a sweep (one command
// line each, for GNU parallel or any shell), `job` plays one of them and prints its raw
// CSV rows, `merge` turns any number of raw CSVs into the report and its plot script.
// scripts/balance.sh runs the three with GNU parallel and gnuplot.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "balance/BalanceJob.h"
#include "balance/BalanceReport.h"
#include "balance/BalanceSweep.h"
#include "engine/io/Resources.h"
#include "game/data/ConfigError.h"
#include "game/data/EnemyUpdate.h"
#include "game/data/StageDate.h"
#include "game/data/TableReader.h"

namespace {

// Single quotes for a shell: the job list is read by one.
std::string Quoted(const std::string& s) {
    // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads the table below the current resource root, so a root given by the user must be set before
// the call.
template <class T>
std::vector<T> Table(const std::string& name) {
    const std::string resource = "Quillmar/Config/" + name;
    const auto text = engine::Resources::LoadText(resource);
    if (!text)
        throw game::ConfigError(resource, "missing: no readable " + name + ".json under " +
                                              (engine::Resources::root() / "Quillmar/Config").string());
    return game::TableReader::Read<T>(resource, *text);
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a failure that shows only then, such as a full disk, is still
    // caught by the test below.
    out.close();
    if (!out) std::cerr << "quillmar_balance: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quillmar_balance - win rate and match length per rank, played by the game's autoplay"};
    cli.require_subcommand(1);

    // The printed job lines start with this path, so it is made absolute to work from another
    // folder.
    std::string quillmar, assets, self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0])).string();
    // Empty `ranks` means every rank, as Cells reads it. The listed levels are the default and
    // give way to --levels.
    std::vector<int> ranks, levels = {0, 2, 4, 6, 8, 10};
    int matches = 400, block = 50;
    unsigned long long seed = 1;
    auto* plan = cli.add_subcommand("plan", "print the sweep's jobs, one command line each");
    plan->add_option("--quillmar", quillmar, "the game's program")->required();
    plan->add_option("--assets", assets, "the game's assets (default: the game's own)");
    plan->add_option("--ranks", ranks, "ranks (rows of the stage table) to play; default: every one")->delimiter(',');
    plan->add_option("--levels", levels, "upgrade levels of the level lines (both upgrades at L)")->delimiter(',');
    // The upper limit equals the distance between the seeds of two cells below; more matches would
    // run into the next cell's seeds.
    plan->add_option("--matches", matches, "matches per point")->check(CLI::Range(1, 1000000));
    plan->add_option("--block", block, "matches per job")->check(CLI::Range(1, 1000000));
    plan->add_option("--seed", seed, "first seed of the sweep; every match's seed follows from it");

    // The options write straight into these two objects. Their names must match those that `plan`
    // prints, since a job line is parsed by this subcommand.
    balance::BalanceCell cell;
    balance::BalanceJob::Options job;
    auto* run = cli.add_subcommand("job", "play one job and print its raw CSV rows");
    run->add_option("--quillmar", job.quillmar, "the game's program")->required();
    run->add_option("--assets", job.assets, "the game's assets");
    run->add_option("--rank", cell.rank, "row of the stage table")->required();
    run->add_option("--rank-name", cell.rankName, "its name")->required();
    run->add_option("--trophies", cell.trophies, "the save's trophies")->required()->check(CLI::Range(0, 10000000));
    run->add_option("--units", cell.units, "unit-count upgrade level")->required()->check(CLI::Range(0, 1000));
    run->add_option("--power", cell.power, "unit-power upgrade level")->required()->check(CLI::Range(0, 1000));
    run->add_option("--line", cell.line, "the plot line it belongs to")->required();
    run->add_option("--seed", job.seed, "seed of the first match")->required();
    run->add_option("--matches", job.matches, "matches to play")->required()->check(CLI::Range(1, 1000000));

    std::string out;
    std::vector<std::string> parts;
    auto* merge = cli.add_subcommand("merge", "merge raw CSVs into OUT/balance.csv and the plot's files");
    merge->add_option("--out", out, "folder of the report")->required();
    merge->add_option("parts", parts, "raw CSV files (partial results of any jobs)")->required();

    // On a parse error or --help this macro returns from main with the parser's own exit code.
    CLI11_PARSE(cli, argc, argv);
    try {
        if (*plan) {
            // The jobs may run in other folders (or on other machines with the same tree).
            quillmar = std::filesystem::absolute(quillmar).lexically_normal().string();
            if (!assets.empty()) {
                assets = std::filesystem::absolute(assets).lexically_normal().string();
                // Must come before the Table calls, which read from this root.
                engine::Resources::SetRoot(assets);
            }
            const auto stages = Table<game::StageDate>("StageDate");
            const auto upgrades = Table<game::EnemyUpdate>("EnemyUpdate");
            const auto cells = balance::BalanceSweep::Cells(stages, upgrades, ranks, levels);
            // Every cell owns a range of seeds of its own, whatever the block size.
            unsigned long long cellSeed = seed;
            for (const auto& c : cells) {
                // The last job takes what is left: 120 matches in blocks of 50 give jobs of 50, 50
                // and 20.
                for (int first = 0; first < matches; first += block) {
                    std::cout << Quoted(self) << " job --quillmar " << Quoted(quillmar);
                    if (!assets.empty()) std::cout << " --assets " << Quoted(assets);
                    // The seed moves on by the matches already handed out: with --seed 1, the
                    // second job of 50 in the second cell starts at 1000001 + 50 = 1000051.
                    std::cout << " --rank " << c.rank << " --rank-name " << Quoted(c.rankName) << " --trophies "
                              << c.trophies << " --units " << c.units << " --power " << c.power << " --line "
                              << Quoted(c.line) << " --seed " << cellSeed + first << " --matches "
                              << std::min(block, matches - first) << "\n";
                }
                // The step is fixed, so a cell's first seed depends on its place in the list and
                // not on --matches or --block. Another choice of ranks or levels can move a cell
                // and so change its seeds.
                cellSeed += 1000000;
            }
            return 0;
        }
        if (*run) {
            // No header is printed, so the output of many jobs can be joined as it is; ReadRows
            // does not need one.
            for (const auto& row : balance::BalanceJob::Play(cell, job)) std::cout << row.ToCsv() << "\n";
            return 0;
        }
        // Only `merge` gets here. All input is read and checked before the folder is made, so a
        // bad partial leaves an earlier report as it was.
        const auto summaries = balance::BalanceReport::Summarise(balance::BalanceReport::ReadRows(parts));
        std::filesystem::create_directories(out);
        const std::filesystem::path dir(out);
        const std::string csv = balance::BalanceReport::Csv(summaries);
        // The first failed write stops the chain, and WriteFile has already reported it; files
        // written before it stay. The script holds both paths as built from `out`, so with a
        // relative folder gnuplot must be started from the same directory as this program.
        if (!WriteFile(dir / "balance.csv", csv) ||
            !WriteFile(dir / "plot.dat", balance::BalanceReport::PlotData(summaries)) ||
            !WriteFile(dir / "plot.gp", balance::BalanceReport::PlotScript(summaries, (dir / "plot.dat").string(),
                                                                            (dir / "balance.png").string())))
            return 1;
        std::cout << csv;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "quillmar_balance: " << e.what() << "\n";
        // An exception ends a job with 1 and a plan or merge with 3, while a report file that
        // cannot be written gives 1 above.
        return *run ? 1 : 3;
    }
}
