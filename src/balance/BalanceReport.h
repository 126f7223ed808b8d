#pragma once
// Merges the raw rows of a balance run (one partial CSV per job runner, machine or run)
// into the report: per rank and line, the matches, the win rate with its 95 % interval,
// the mean and spread of the match length and the mean units released per side; and
// the gnuplot data and script that draw it.
#include <string>
#include <vector>

#include "balance/BalanceRow.h"

namespace balance {

struct BalanceSummary {
    BalanceCell cell;
    int matches = 0, wins = 0, losses = 0, unfinished = 0;
    double winRate = 0, low95 = 0, high95 = 0;  // of the finished matches, 0..1
    // Of the finished matches: the match length (sample standard deviation) and the
    // units each side released.
    double meanSeconds = 0, sdSeconds = 0;
    double meanUnitsMy = 0, meanUnitsThen = 0;
};

class BalanceReport {
public:
    // Reads raw CSV files (header lines and blank lines are passed over). Throws
    // std::runtime_error naming the file and the line for a line that does not read,
    // and for a match (cell and seed) found twice, as when a partial is merged twice.
    static std::vector<BalanceRow> ReadRows(const std::vector<std::string>& files);
    // Rank by rank, the level lines in ascending order, then "affordable".
    static std::vector<BalanceSummary> Summarise(const std::vector<BalanceRow>& rows);
    // The Wilson score interval of `wins` in `n` at 95 %.
    static void WilsonInterval(int wins, int n, double* low, double* high);

    static std::string Csv(const std::vector<BalanceSummary>& summaries);
    // The plot's data (one block per line) and a gnuplot script that reads `dataFile`
    // and writes `pngFile`: win rate (with its interval) and mean match length per rank.
    static std::string PlotData(const std::vector<BalanceSummary>& summaries);
    static std::string PlotScript(const std::vector<BalanceSummary>& summaries, const std::string& dataFile,
                                  const std::string& pngFile);
};

}  // namespace balance
