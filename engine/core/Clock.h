#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The UTC wall clock. Game code reads the date only from here, never from the system, so tests and
// the driver can move it (offline time, daily resets, a clock set back).
class Clock {
public:
    // Milliseconds since 1970-01-01T00:00:00Z.
    int64_t NowMs() const;
    int64_t NowSeconds() const { return NowMs() / 1000; }

    // Moves the clock forward (or back, with a negative value) and keeps it running.
    void Advance(double seconds);
    // Makes the clock read `utcMs` now and keeps it running from there.
    void SetNow(int64_t utcMs);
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
