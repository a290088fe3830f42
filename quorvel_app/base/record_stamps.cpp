/*
 * Formats time points as UTC text, holds one process-wide clock behind a mutex, and turns random
 * bytes into UUID text. The current-time call copies that clock under the lock and formats what it
 * returns; installing a clock takes the same lock.
 */
#include "base/record_stamps.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string_view>

#include "base/platform.h"
#include "base/sha256.h"

namespace quorvel::record_stamps {

namespace {

std::mutex& clock_mutex() {
  static std::mutex m;
  return m;
}
Clock& installed_clock() {
  static Clock clock;
  return clock;
}

}  // namespace

std::string utc_timestamp_text(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto micros = time_point_cast<microseconds>(when);
  // Rounds toward the past, not toward zero: a quarter second before 1970 gives second -1 and
  // fraction 750000.
  const auto seconds = floor<std::chrono::seconds>(micros);
  const auto fraction = (micros - seconds).count();  // 0 .. 999999, floor keeps it positive
  const std::time_t t = system_clock::to_time_t(seconds);
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &t);
#else
  gmtime_r(&t, &tm);
#endif
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                        tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out(buf, static_cast<std::size_t>(n));
  if (fraction != 0) {
    n = std::snprintf(buf, sizeof buf, ".%06lld", static_cast<long long>(fraction));
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out + "+00:00";
}

std::string utc_now_text() {
  // The clock is copied under the lock but called after it is released, so a clock that calls back
  // into this namespace cannot deadlock.
  Clock clock;
  {
    std::lock_guard<std::mutex> lock(clock_mutex());
    clock = installed_clock();
  }
  return utc_timestamp_text(clock ? clock() : std::chrono::system_clock::now());
}

Clock install_clock(Clock clock) {
  std::lock_guard<std::mutex> lock(clock_mutex());
  Clock previous = std::move(installed_clock());
  installed_clock() = std::move(clock);
  return previous;
}

std::string uuid4_hex() {
  unsigned char bytes[16];
  platform::random_bytes(bytes, sizeof bytes);
  // Keeps the random low bits and forces the high ones: 0xFF becomes 0x4F here and 0xBF in byte 8.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  return to_hex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

}  // namespace quorvel::record_stamps
