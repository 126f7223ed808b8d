/*
 * Converts one match to a line of comma-separated text and back. A field is known only by its
 * position, so ToCsv, FromCsv and kHeader must keep the same order. FromCsv throws at the first
 * problem it meets, so a row it returns has passed all its checks.
 */
#include "balance/BalanceRow.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace balance {

namespace {

// The whole field must be used up, so "12x", " 12" and "+12" are refused, as are numbers too large
// for N and a minus sign on an unsigned N.
template <class N>
N Number(const std::string& field, const char* what) {
    N v{};
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        throw std::runtime_error(std::string(what) + " \"" + field + "\" is not a number");
    return v;
}

}  // namespace

std::string BalanceRow::ToCsv() const {
    std::ostringstream s;
    // The stream's default precision keeps six significant digits of the seconds: 123.4567 is
    // written as 123.457.
    s << cell.rank << ',' << cell.rankName << ',' << cell.trophies << ',' << cell.units << ',' << cell.power << ','
      << cell.line << ',' << seed << ',' << outcome << ',' << seconds << ',' << unitsMy << ','
      << unitsThen;
    return s.str();
}

BalanceRow BalanceRow::FromCsv(const std::string& line) {
    std::vector<std::string> f;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) f.push_back(field);
    // getline yields nothing after a final comma, so the empty last field is added by hand and the
    // count stays right.
    if (!line.empty() && line.back() == ',') f.emplace_back();
    if (f.size() != 11) throw std::runtime_error("expected 11 fields, found " + std::to_string(f.size()));
    BalanceRow r;
    r.cell.rank = Number<int>(f[0], "rank");
    r.cell.rankName = f[1];
    r.cell.trophies = Number<int>(f[2], "trophies");
    r.cell.units = Number<int>(f[3], "units_level");
    r.cell.power = Number<int>(f[4], "power_level");
    r.cell.line = f[5];
    if (r.cell.line.empty()) throw std::runtime_error("the line's name is empty");
    r.seed = Number<unsigned long long>(f[6], "seed");
    if (f[7] != "win" && f[7] != "loss" && f[7] != "unfinished")
        throw std::runtime_error("outcome \"" + f[7] + "\" is not win, loss or unfinished");
    r.outcome = f[7];
    r.seconds = Number<double>(f[8], "seconds");
    // from_chars also reads "inf" and "nan" as doubles, and either would spoil the means.
    if (!std::isfinite(r.seconds) || r.seconds < 0) throw std::runtime_error("seconds \"" + f[8] + "\" out of range");
    r.unitsMy = Number<int>(f[9], "units_my");
    r.unitsThen = Number<int>(f[10], "units_then");
    return r;
}

}  // namespace balance
