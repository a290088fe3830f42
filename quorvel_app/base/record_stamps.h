// The stamps that review and report records carry: the time in UTC as ISO
// 8601 text, read from a clock that tests can replace, and random session
// identifiers.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace quorvel::record_stamps {

using Clock = std::function<std::chrono::system_clock::time_point()>;

// `when` in UTC as "YYYY-MM-DDTHH:MM:SS", then "." and six digits of
// microseconds unless they are zero, then "+00:00" (never "Z"). Time below a
// microsecond is dropped.
std::string utc_timestamp_text(std::chrono::system_clock::time_point when);

// utc_timestamp_text of the installed clock's current time.
std::string utc_now_text();

// Installs `clock` (the system clock when empty) for utc_now_text and
// returns the one it replaces.
Clock install_clock(Clock clock);

// 32 lower-case hexadecimal characters of a random version-4 UUID (RFC
// 9562: version nibble 4, variant bits 10), from the platform's random
// source.
std::string uuid4_hex();

}  // namespace quorvel::record_stamps
