/*
 * Checks the text of UTC time stamps, the replaceable clock behind the current time, and the form
 * and uniqueness of generated identifiers.
 */
#include "base/record_stamps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

using namespace quorvel;
using namespace std::chrono;

TEST(RecordStamps, UtcTimestampText) {
  struct Case {
    system_clock::time_point when;
    const char* text;
  };
  const system_clock::time_point base = sys_days{2026y / 12 / 19} + 16h + 5min + 9s;
  const Case cases[] = {
      {base, "2026-12-19T16:05:09+00:00"},  // no fraction when the microseconds are 0
      {base + 1us, "2026-12-19T16:05:09.000001+00:00"},
      {base + 250000us, "2026-12-19T16:05:09.250000+00:00"},
      {base + 999999us + 999ns,
       "2026-12-19T16:05:09.999999+00:00"},  // below a microsecond: dropped
      {sys_days{1970y / 1 / 1} - 1us, "1969-12-31T23:59:59.999999+00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_stamps::utc_timestamp_text(c.when), c.text);
}

TEST(RecordStamps, ClockSeam) {
  const system_clock::time_point fixed = sys_days{2025y / 1 / 2} + 3h;
  // install_clock returns the clock it replaces. That one is put back below, or the fixed time
  // would leak into later tests of the same process.
  record_stamps::Clock previous = record_stamps::install_clock([fixed] { return fixed; });
  EXPECT_EQ(record_stamps::utc_now_text(), "2025-01-02T03:00:00+00:00");
  record_stamps::install_clock(previous);
  EXPECT_NE(record_stamps::utc_now_text(), "2025-01-02T03:00:00+00:00");
}

TEST(RecordStamps, Uuid4Hex) {
  // 32 lower-case hex digits without hyphens: 12, the version digit 4, 3 more, a variant digit
  // from 8 to b, then 15.
  const std::regex form("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = record_stamps::uuid4_hex();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}
