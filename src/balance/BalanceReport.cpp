/*
 * Turns raw match rows into one summary per rank and line, then prints the summaries as a CSV
 * table, a gnuplot data file and a gnuplot script. Data flows one way: ReadRows parses the rows
 * and rejects repeats, Summarise groups and averages them, and the three writers only read the
 * result. PlotData and PlotScript must be given the same summaries, because the script addresses
 * the data's blocks by index and both take the blocks from LinesOf. No state is kept between
 * calls.
 */
#include "balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace balance {

namespace {

// Level lines by level, the affordable line after them.
int LineOrder(const std::string& line) {
    // The number is compared rather than the text, so "level 10" comes after "level 8". Levels
    // must stay below 1000 to sort ahead of the other lines.
    if (line.rfind("level ", 0) == 0) return std::atoi(line.c_str() + 6);
    return 1000;
}

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::vector<std::string> LinesOf(const std::vector<BalanceSummary>& s) {
    std::vector<std::string> lines;
    for (const auto& x : s)
        if (std::find(lines.begin(), lines.end(), x.cell.line) == lines.end()) lines.push_back(x.cell.line);
    // Names that share an order value keep the order in which they first appeared.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return LineOrder(a) < LineOrder(b); });
    return lines;
}

}  // namespace

std::vector<BalanceRow> BalanceReport::ReadRows(const std::vector<std::string>& files) {
    std::vector<BalanceRow> rows;
    // One set spans all the files, so a repeat is caught even when its two copies lie in different
    // partials.
    std::set<std::tuple<int, std::string, unsigned long long>> seen;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read " + file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // Files with CRLF endings leave a carriage return here, which would otherwise end up
            // in the last number and make it unreadable.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // A header may turn up anywhere, not just at the top, so files that were simply joined
            // read well. Skipped lines still count in `number`, which keeps the reported positions
            // true.
            if (line.empty() || line.rfind("rank,", 0) == 0) continue;
            BalanceRow row;
            try {
                row = BalanceRow::FromCsv(line);
            } catch (const std::exception& e) {
                // FromCsv knows only the text of the line, so the file and position are added
                // here.
                throw std::runtime_error(file + ":" + std::to_string(number) + ": " + e.what());
            }
            if (!seen.insert({row.cell.rank, row.cell.line, row.seed}).second)
                throw std::runtime_error(file + ":" + std::to_string(number) + ": the match of rank " +
                                         std::to_string(row.cell.rank) + ", " + row.cell.line + ", seed " +
                                         std::to_string(row.seed) + " came before (a partial CSV merged twice?)");
            rows.push_back(row);
        }
    }
    return rows;
}

void BalanceReport::WilsonInterval(int wins, int n, double* low, double* high) {
    // With nothing played the rate could be anything, so the interval is the whole range; this
    // also avoids dividing by zero.
    if (n <= 0) {
        *low = 0;
        *high = 1;
        return;
    }
    // The two-sided 95 % point of the standard normal distribution.
    constexpr double z = 1.959963984540054;
    const double p = static_cast<double>(wins) / n;
    const double z2n = z * z / n;
    // For 8 wins in 10, p is 0.8 and z2n about 0.384, so the centre is about 0.717, pulled from
    // 0.8 towards one half. The half width is about 0.227, which gives 0.490 to 0.943.
    const double centre = (p + z2n / 2) / (1 + z2n);
    // At 0 or n wins one bound falls on 0 or 1 exactly, and rounding could carry it just outside;
    // the clamps below prevent that.
    const double half = z * std::sqrt(p * (1 - p) / n + z2n / (4.0 * n)) / (1 + z2n);
    *low = std::max(0.0, centre - half);
    *high = std::min(1.0, centre + half);
}

std::vector<BalanceSummary> BalanceReport::Summarise(const std::vector<BalanceRow>& rows) {
    // The key's order is the order of the report: rank, then LineOrder, then the name, which keeps
    // apart lines that LineOrder ranks alike. The pointers refer into `rows`, which stays
    // unchanged throughout.
    std::map<std::tuple<int, int, std::string>, std::vector<const BalanceRow*>> groups;
    for (const BalanceRow& r : rows) groups[{r.cell.rank, LineOrder(r.cell.line), r.cell.line}].push_back(&r);
    std::vector<BalanceSummary> out;
    for (const auto& [key, group] : groups) {
        BalanceSummary s;
        // The first row stands for the whole group, so the others must agree with it on both
        // levels and the trophies. The rank's name is not compared.
        s.cell = group.front()->cell;
        for (const BalanceRow* r : group) {
            if (r->cell.units != s.cell.units || r->cell.power != s.cell.power || r->cell.trophies != s.cell.trophies)
                throw std::runtime_error("rank " + std::to_string(s.cell.rank) + ", " + s.cell.line +
                                         ": its matches were played with different saves");
            ++s.matches;
            s.wins += r->outcome == "win";
            s.losses += r->outcome == "loss";
            s.unfinished += r->outcome == "unfinished";
            // A match stopped at the time cap would pull the length towards the cap.
            if (r->outcome == "unfinished") continue;
            s.meanSeconds += r->seconds;
            s.meanUnitsMy += r->unitsMy;
            s.meanUnitsThen += r->unitsThen;
        }
        // Unfinished matches count in `matches` but not in the rate: 180 wins, 210 losses and 10
        // unfinished give 180 / 390, not 180 / 400.
        const int finished = s.wins + s.losses;
        s.winRate = finished ? static_cast<double>(s.wins) / finished : 0;
        WilsonInterval(s.wins, finished, &s.low95, &s.high95);
        if (finished > 0) {
            s.meanSeconds /= finished;
            s.meanUnitsMy /= finished;
            s.meanUnitsThen /= finished;
        }
        // The spread needs the final mean, hence a second pass over the group. Lengths of 60, 70
        // and 80 s have mean 70 and squares adding up to 200; 200 / 2 is 100, so the deviation is
        // 10. A single finished match has no spread to estimate and gives 0.
        double squares = 0;
        for (const BalanceRow* r : group)
            if (r->outcome != "unfinished") squares += (r->seconds - s.meanSeconds) * (r->seconds - s.meanSeconds);
        s.sdSeconds = finished > 1 ? std::sqrt(squares / (finished - 1)) : 0;
        out.push_back(s);
    }
    return out;
}

std::string BalanceReport::Csv(const std::vector<BalanceSummary>& summaries) {
    // The column names and the values appended below must keep the same order. Names are written
    // without quotes; those that came through FromCsv hold no comma, since it splits on commas.
    std::string out =
        "rank,rank_name,trophies,line,units_level,power_level,matches,wins,losses,unfinished,win_rate,"
        "win_rate_low95,win_rate_high95,mean_seconds,sd_seconds,mean_units_my,mean_units_then\n";
    for (const auto& s : summaries) {
        out += std::to_string(s.cell.rank) + "," + s.cell.rankName + "," + std::to_string(s.cell.trophies) + "," +
               s.cell.line + "," + std::to_string(s.cell.units) + "," + std::to_string(s.cell.power) + "," +
               std::to_string(s.matches) + "," + std::to_string(s.wins) + "," + std::to_string(s.losses) + "," +
               std::to_string(s.unfinished) + "," + Fixed(s.winRate, 3) + "," + Fixed(s.low95, 3) + "," +
               Fixed(s.high95, 3) + "," + Fixed(s.meanSeconds, 2) + "," + Fixed(s.sdSeconds, 2) + "," +
               Fixed(s.meanUnitsMy, 2) + "," + Fixed(s.meanUnitsThen, 2) + "\n";
    }
    return out;
}

std::string BalanceReport::PlotData(const std::vector<BalanceSummary>& summaries) {
    std::string out;
    for (const std::string& line : LinesOf(summaries)) {
        // The quotes make a name with a space, such as "level 2", a single column, which the
        // script reads with columnheader(1).
        out += "\"" + line + "\"\n";
        for (const auto& s : summaries)
            if (s.cell.line == line)
                out += std::to_string(s.cell.rank) + " " + Fixed(100 * s.winRate, 2) + " " + Fixed(100 * s.low95, 2) +
                       " " + Fixed(100 * s.high95, 2) + " " + Fixed(s.meanSeconds, 2) + " " +
                       Fixed(s.sdSeconds, 2) + "\n";
        // Two blank lines end a block for gnuplot's `index`; with only one, the lines would run
        // together into a single data set.
        out += "\n\n";
    }
    return out;
}

std::string BalanceReport::PlotScript(const std::vector<BalanceSummary>& summaries, const std::string& dataFile,
                                      const std::string& pngFile) {
    std::map<int, std::string> ranks;
    int matches = 0;
    for (const auto& s : summaries) {
        // The doubled backslash leaves \n in the script for gnuplot to turn into a line break.
        // Keying by rank gives one tic per rank, however many lines have a point there.
        ranks[s.cell.rank] = s.cell.rankName + "\\n" + std::to_string(s.cell.trophies);
        matches = std::max(matches, s.matches);
    }
    std::string tics;
    for (const auto& [rank, label] : ranks) tics += (tics.empty() ? "" : ", ") + ("\"" + label + "\" " + std::to_string(rank));
    // Block i is shifted sideways by (i - blocks / 2) * 0.03 so that the error bars of one rank do
    // not cover each other: 7 blocks run from -0.09 to +0.09.
    const int blocks = static_cast<int>(LinesOf(summaries).size());
    // Without summaries the axis falls back to 0..1. With a single rank the 0.3 margins below
    // still give the range some width.
    const int first = ranks.empty() ? 0 : ranks.begin()->first;
    const int last = ranks.empty() ? 1 : ranks.rbegin()->first;
    std::ostringstream g;
    g << "# Drawn by quillmar_balance from " << dataFile << "\n"
      << "set terminal pngcairo size 1200,1000 font 'DejaVu Sans,11'\n"
      << "set bmargin 4\n"
      << "set output '" << pngFile << "'\n"
      << "set key outside right top\n"
      << "set grid ytics\n"
      << "set xrange [" << first - 0.3 << ":" << last + 0.3 << "]\n"
      << "set xtics (" << tics << ")\n"
      << "set multiplot layout 2,1 title 'Quillmar balance: autoplay against the opponent of each rank, up to "
      << matches << " matches a point'\n"
      << "set title 'Win rate of the player (95 % interval)'\n"
      << "set ylabel 'win rate (%)'\n"
      << "set yrange [0:100]\n"
      << "plot for [i=0:" << blocks - 1 << "] '" << dataFile
      << "' index i using ($1+(i-" << blocks / 2 << ")*0.03):2:3:4 with yerrorlines lw 2 pt 7 ps 0.8 title columnheader(1), \\\n"
      << "     50 with lines dt 2 lc rgb 'gray40' title '50 %'\n"
      << "set title 'Mean match length'\n"
      << "set ylabel 'seconds'\n"
      << "set xlabel 'rank (trophies at its threshold)' offset 0,-1\n"
      << "set yrange [0:*]\n"
      << "plot for [i=0:" << blocks - 1 << "] '" << dataFile
      << "' index i using 1:5 with linespoints lw 2 pt 7 ps 0.8 title columnheader(1)\n"
      << "unset multiplot\n";
    return g.str();
}

}  // namespace balance
