#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The UTC wall clock. Game code reads the date only from here, never from the system, so tests and
// the driver can move it (offline time, daily resets, a clock set back).
class Clock {
public:
    // The readings the clock accepts: 1970-01-01T00:00:00Z to 9999-12-31T23:59:59.999Z. Every
    // date the game keeps is printed with a four-digit year, and every difference of two such
    // readings fits any type the game computes with.
    static constexpr int64_t kEarliestMs = 0;
    static constexpr int64_t kLatestMs = 253402300799999;

    // Milliseconds since 1970-01-01T00:00:00Z.
    int64_t NowMs() const;
    int64_t NowSeconds() const { return NowMs() / 1000; }

    // Moves the clock forward (or back, with a negative value) and keeps it running. False, with
    // the clock unchanged, when the reading would leave the accepted range (or `seconds` is not a
    // number).
    bool Advance(double seconds);
    // Makes the clock read `utcMs` now and keeps it running from there; false, unchanged, outside
    // the accepted range.
    bool SetNow(int64_t utcMs);
    static bool InRange(int64_t utcMs) { return utcMs >= kEarliestMs && utcMs <= kLatestMs; }

    // Seconds from `fromMs` to `toMs` (negative when `toMs` is earlier), for any two readings,
    // saved ones included: computed in doubles, so it never overflows whatever a save holds.
    static double SecondsBetween(int64_t fromMs, int64_t toMs) {
        return (static_cast<double>(toMs) - static_cast<double>(fromMs)) / 1000.0;
    }
    // Stops the clock at its current reading; only Advance/SetNow move it afterwards. Tests use it.
    void Freeze();
    bool frozen() const { return _frozen; }

    // "2026-12-24T10:00:00Z" (seconds precision, always UTC).
    static std::string FormatIso(int64_t utcMs);
    // Accepts "YYYY-MM-DDTHH:MM:SS" with an optional fraction and a "Z" or "+HH:MM" ending.
    static bool ParseIso(std::string_view text, int64_t& utcMs);

private:
    static int64_t SystemMs();
    int64_t _offsetMs = 0;
    bool _frozen = false;
    int64_t _frozenMs = 0;
};

}  // namespace engine
