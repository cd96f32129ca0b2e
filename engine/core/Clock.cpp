/*
 * Keeps a movable UTC clock without storing a running time: a reading is the system clock plus an
 * offset, or a fixed value once frozen. Advance and SetNow change whichever of the two is in use,
 * after checking the result against the accepted range. The ISO text functions do not touch that
 * state; they go through day counts, using the civil date helpers in both directions.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>

namespace engine {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so the leap day comes last and one formula covers the
    // month lengths; January and February belong to the year before. For 2000-03-01, era is 5 and
    // doe is 0, giving 5 * 146097 - 719468 = 11017.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// Rounds toward minus infinity, where C++ division rounds toward zero: -1 ms becomes second -1,
// not 0, so times before 1970 land on the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool Digits(std::string_view s, size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

int64_t Clock::SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::NowMs() const { return _frozen ? _frozenMs : SystemMs() + _offsetMs; }

bool Clock::Advance(double seconds) {
    // In doubles first: 1e300 seconds must be refused, not wrapped into some other year.
    const double target = static_cast<double>(NowMs()) + seconds * 1000.0;
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(target >= static_cast<double>(kEarliestMs) && target <= static_cast<double>(kLatestMs)))
        return false;
    const auto delta = static_cast<int64_t>(seconds * 1000.0);
    if (_frozen) _frozenMs += delta;
    else _offsetMs += delta;
    return true;
}

bool Clock::SetNow(int64_t utcMs) {
    if (!InRange(utcMs)) return false;
    if (_frozen) _frozenMs = utcMs;
    else _offsetMs = utcMs - SystemMs();
    return true;
}

void Clock::Freeze() {
    // Read before the flag is set: afterwards NowMs would return the old _frozenMs.
    _frozenMs = NowMs();
    _frozen = true;
}

std::string Clock::FormatIso(int64_t utcMs) {
    const int64_t secs = FloorDiv(utcMs, 1000);
    const int64_t days = FloorDiv(secs, 86400);
    const int64_t rem = secs - days * 86400;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
    return buf;
}

bool Clock::ParseIso(std::string_view s, int64_t& utcMs) {
    int y, mo, d, h, mi, se;
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2, h) || s[13] != ':' ||
        !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, se))
        return false;
    // Second 60 is accepted and becomes second 0 of the next minute in the sum below.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60) return false;
    size_t pos = 19;
    int ms = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int scale = 100;
        if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Digits past the third add nothing, as scale has reached 0 by then: .1239 gives 100 +
            // 20 + 3 = 123 ms.
            ms += (s[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
    }
    int offsetMin = 0;
    if (pos < s.size()) {
        if (s[pos] == 'Z' && pos + 1 == s.size()) {
            // UTC
        } else if ((s[pos] == '+' || s[pos] == '-') && s.size() == pos + 6 && s[pos + 3] == ':') {
            int oh, om;
            if (!Digits(s, pos + 1, 2, oh) || !Digits(s, pos + 4, 2, om)) return false;
            // A '+' ending means local time is ahead of UTC, so the offset is subtracted below:
            // 12:00+02:00 is 10:00 UTC.
            offsetMin = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
        } else {
            return false;
        }
    }
    // Reject dates such as 2026-02-31 by checking they survive the round trip.
    const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    int64_t cy;
    unsigned cm, cd;
    CivilFromDays(days, cy, cm, cd);
    if (cy != y || static_cast<int>(cm) != mo || static_cast<int>(cd) != d) return false;
    utcMs = ((days * 86400 + h * 3600 + mi * 60 + se) - offsetMin * 60) * 1000 + ms;
    return true;
}

}  // namespace engine
