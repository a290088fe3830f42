#include "detectors/wrapped_values.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/text.h"

namespace quorvel {
namespace {

using Found = std::vector<std::pair<FindingType, std::u32string>>;

Found found(std::u32string_view text, bool ibans = true, bool phones = true) {
  Found out;
  for (const WrappedValue& v : values_across_line_breaks(text, ibans, phones)) {
    EXPECT_EQ(text.substr(v.start, v.end - v.start), v.text) << text::to_utf8(text);
    out.emplace_back(v.type, v.text);
  }
  return out;
}

TEST(ValuesAcrossLineBreaks, JoinedWhereTheChecksumOrThePatternHolds) {
  struct Case {
    std::u32string text;
    Found expected;
  };
  const Case cases[] = {
      // An IBAN broken after any of its groups, no label before it.
      {U"στον λογαριασμό GR82 0264\n1775 7023 0393 8332 452.",
       {{FindingType::IBAN, U"GR82 0264\n1775 7023 0393 8332 452"}}},
      {U"λογαριασμό GR82\n0264 1775 7023 0393 8332 452 της",
       {{FindingType::IBAN, U"GR82\n0264 1775 7023 0393 8332 452"}}},
      {U"με IBAN GR03 0110 2450 0000 2459\n6318 227 χωρίς",
       {{FindingType::IBAN, U"GR03 0110 2450 0000 2459\n6318 227"}}},
      // A landline broken after its area code, a mobile after its first
      // group, the Greek prefix in its two spellings.
      {U"στο τηλέφωνο 210\n4127795, από", {{FindingType::PHONE, U"210\n4127795"}}},
      {U"κινητό 0030 6944\n123 456 από", {{FindingType::PHONE, U"0030 6944\n123 456"}}},
      {U"τηλ. +30\n2101234567", {{FindingType::PHONE, U"+30\n2101234567"}}},
      {U"τηλ. 210 123\n4567", {{FindingType::PHONE, U"210 123\n4567"}}},
      // A whole IBAN on the first line is none of them; the phone that
      // crosses the break is.
      {U"IBAN GR82 0264 1775 7023 0393 8332 452 ή τηλ. 210\n4127795 και",
       {{FindingType::PHONE, U"210\n4127795"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.text), c.expected) << text::to_utf8(c.text);
}

TEST(ValuesAcrossLineBreaks, NumbersWhoseJoinDoesNotCheckOutStayApart) {
  const std::u32string cases[] = {
      // The checksum fails over the join (the next line's first group is
      // another number).
      U"λογαριασμό GR82 0264\n1775 7023 0393 8332 453.",
      U"λογαριασμό GR82 0264 1775\n2025 7023 0393 8332 452",
      // No phone layout across the break.
      U"με αριθμό 2108\n4471/2025 της υπηρεσίας",
      U"ποσό 21041\n27795 ευρώ",
      U"τηλ. 210\n41277951",
      U"τηλ. 210-\n4127795",
      // A whole value on one line, whatever the next line begins with.
      U"τηλ. 210 4127795\n12 Μαΐου",
      U"GR82 0264 1775 7023 0393 8332 452\n12 ευρώ",
      U"XY05 12345678901\n55 ευρώ",
      // No line break at all, or the value on the second line alone.
      U"τηλ. 210 4127795 και GR82 0264 1775 7023 0393 8332 452",
      U"Σημείωση\nτηλ. 210 4127795",
  };
  for (const std::u32string& t : cases) EXPECT_EQ(found(t), Found{}) << text::to_utf8(t);
}

TEST(ValuesAcrossLineBreaks, InOrderOfStartEachKindBehindItsSwitch) {
  const std::u32string t = U"GR82 0264\n1775 7023 0393 8332 452 τηλ. 210\n4127795";
  EXPECT_EQ(found(t), (Found{{FindingType::IBAN, U"GR82 0264\n1775 7023 0393 8332 452"},
                             {FindingType::PHONE, U"210\n4127795"}}));
  EXPECT_EQ(found(t, true, false),
            (Found{{FindingType::IBAN, U"GR82 0264\n1775 7023 0393 8332 452"}}));
  EXPECT_EQ(found(t, false, true), (Found{{FindingType::PHONE, U"210\n4127795"}}));
  EXPECT_EQ(found(t, false, false), Found{});
}

}  // namespace
}  // namespace quorvel
