/*
 * Converts between calendar fields and a linear count of ticks, parses and prints timestamps, and
 * reads resource files. Date arithmetic goes through Ticks and back through FromTicks, which rest
 * on a pair of mutually inverse day-count formulas. Both formulas count years from 1 March, so a
 * leap day is the last day of its year and needs no special case.
 */
#include "platform/Device.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace eng {
namespace {
// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February belong to the previous March-based year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to round down; yoe then
    // stays in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Gives the day within the March-based year: 1 April has month index 1, and (153 + 2) / 5 =
    // 31, the length of March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 0001-01-01
}
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
}  // namespace

int64_t LocalDateTime::Ticks() const {
    int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1);
    return days * kTicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

LocalDateTime LocalDateTime::FromTicks(int64_t ticks) {
    int64_t days = ticks / kTicksPerDay + DaysFromCivil(1, 1, 1);
    int64_t secs = (ticks % kTicksPerDay) / kTicksPerSecond;
    // Civil from days (inverse of DaysFromCivil).
    int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era, doe =
    // 146096, this gives (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would reach
    // 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    LocalDateTime r;
    r.year = static_cast<int>(y);
    r.month = static_cast<int>(m);
    r.day = static_cast<int>(d);
    r.hour = static_cast<int>(secs / 3600);
    r.minute = static_cast<int>(secs / 60 % 60);
    r.second = static_cast<int>(secs % 60);
    return r;
}

LocalDateTime LocalDateTime::SystemNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string LocalDateTime::Stamp() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // The length is tested first, so the fixed indexes stay in bounds.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto number = [&](size_t at, size_t digits, int lo, int hi, int& out) {
        int v = 0;
        auto [p, ec] = std::from_chars(text.data() + at, text.data() + at + digits, v);
        // The pointer test refuses fields that only start with digits, such as "1x".
        if (ec != std::errc() || p != text.data() + at + digits || v < lo || v > hi) return false;
        out = v;
        return true;
    };
    LocalDateTime t;
    if (!number(0, 4, 1, 9999, t.year) || !number(5, 2, 1, 12, t.month) || !number(8, 2, 1, 31, t.day) ||
        !number(11, 2, 0, 23, t.hour) || !number(14, 2, 0, 59, t.minute) || !number(17, 2, 0, 59, t.second))
        return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // The month was checked above, so the index is valid. 2024-02-29 passes because 29 <= 28 + 1;
    // 2023-02-29 is refused.
    if (t.day > kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0)) return std::nullopt;
    return t;
}

LocalDateTime LocalDateTime::PlusSeconds(int64_t seconds) const { return FromTicks(Ticks() + seconds * kTicksPerSecond); }

std::optional<std::vector<uint8_t>> ReadResourceFile(const std::filesystem::path& root, const std::string& path) {
    if (root.empty() || path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return std::nullopt;
    std::filesystem::path rel(path);
    // Compares whole components, so a name like "a..b" is still accepted.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::ifstream in(root / rel, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace eng
