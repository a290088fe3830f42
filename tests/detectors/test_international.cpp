/*
 * Checks the detectors for phone numbers, labelled identifiers, payment cards and US addresses,
 * first one by one and then joined in contact_spans. A pattern such as PHONE finds or fully
 * matches a shape, and a valid_ function then judges the value, so some tests show text that
 * matches yet is not valid. Texts become UTF-32 through u32 before they reach a detector, and the
 * offsets checked are positions in that string. The contact_spans tests use the with helper to
 * switch kinds on and off.
 */
#include "detectors/international.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel::international {
namespace {

using text::to_utf8;
using text::u32;

TEST(Phone, MatchesInsideTextWithExactSpans) {
  const char* phones[] = {
      "(212) 555-1234",       "1-800-555-0199",    "+1 212 555 1234",    "+30 210 123 4567",
      "212-555-1234 ext. 12", "212 555 1234 X 99", "+44 (20) 7946 0958", "212 555 1234 ext 7",
  };
  for (const char* p : phones) {
    const std::u32string phone = u32(p);
    // The prefix is six characters long, hence the start of 6 below. The comma after the number
    // must stay out of the match, or group() would differ from the phone.
    const std::u32string t = u32("Call: ") + phone + u32(", τέλος");
    auto ms = PHONE().finditer(t);
    // Stops the test unless there is exactly one match, since the lines below read ms[0].
    ASSERT_EQ(ms.size(), 1u) << p;
    EXPECT_EQ(ms[0].group(), phone) << p;
    EXPECT_EQ(ms[0].start(), 6);
    EXPECT_TRUE(valid_phone(phone)) << p;
  }
}

// The last text, 112-555-1234, has normal edges and separators; it differs from the accepted
// 212-555-1234 only in an area code that begins with 1.
TEST(Phone, NotMatchedOrNotValid) {
  // Touching a word character, "+" before or "-" after, or no separators.
  const char* texts[] = {"a212-555-1234", "212-555-1234b", "+212-555-1234x", "212-555-1234-",
                         "2125551234",    "+302101234567", "_212-555-1234",  "112-555-1234"};
  for (const char* t : texts) EXPECT_TRUE(PHONE().finditer(u32(t)).empty()) << t;
  // The international branch matches but seven digits are too few.
  EXPECT_TRUE(PHONE().fullmatch(u32("+1 12 34 56")));
  // 1, 12, 34 and 56 give 1 + 2 + 2 + 2 = 7 digits, so a match of PHONE alone does not prove a
  // number valid.
  EXPECT_FALSE(valid_phone(u32("+1 12 34 56")));
}

// The second argument of valid_phone says that a label vouches for the value. It lets compact
// digits through without separators, but not any count of them: ten and twelve pass, nine and
// sixteen fail. 21255512x34 holds ten digits in all, and the x among them still rules it out.
TEST(ValidPhone, LabelledCompactNumbers) {
  struct Case {
    const char* value;
    bool plain;
    bool labelled;
  };
  const Case cases[] = {
      {"2125551234", false, true},          {"+302101234567", false, true},
      {"212-555-1234 ext. 12", true, true},  // ten digits before the extension
      {"212555123", false, false},           // nine digits
      {"+1234567890123456", false, false},   // sixteen digits
      {"21255512x34", false, false},        {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valid_phone(u32(c.value)), c.plain) << c.value;
    EXPECT_EQ(valid_phone(u32(c.value), true), c.labelled) << c.value;
  }
}

// The label picks the grammar, so the same value can change its result: 123456789 is valid as
// tin_en but not as ssn_en, which wants the hyphens. For ssn_en no group may be all zeros, and the
// first group passes at 899 but fails at 666 and 900.
TEST(ValidIdentifier, GrammarsByLabel) {
  struct Case {
    const char* value;
    const char32_t* label;
    bool valid;
  };
  const Case cases[] = {
      {"123456789", U"tin_en", true},
      {"111111111", U"tin_en", false},  // one repeated digit
      {"12345678", U"tin_en", false},
      {"DEUTDEFF", U"swift_bic_en", true},
      {"DEUTDEFF500", U"swift_bic_en", true},
      {"deutdeff", U"swift_bic_en", false},  // lower case
      {"DEUTDEFF5", U"swift_bic_en", false},
      {"123-45-6789", U"ssn_en", true},
      {"899-45-6789", U"ssn_en", true},
      {"666-45-6789", U"ssn_en", false},
      {"900-45-6789", U"ssn_en", false},
      {"000-45-6789", U"ssn_en", false},
      {"123-00-6789", U"ssn_en", false},
      {"123-45-0000", U"ssn_en", false},
      {"123456789", U"ssn_en", false},
      {"12-3456789", U"ein_en", true},
      {"00-3456789", U"ein_en", false},
      {"AB-1234/2020", U"file_reference_en", true},
      {"ΑΒ.123", U"reference_code", true},       // unaccented Greek letters allowed
      {"ΆΒ.123", U"reference_code", false},      // accented Greek letter
      {"AB--123", U"account_number_en", false},  // two separators in a row
      {"2020", U"registration_en", false},       // a bare year
      {"ABCDEF", U"institution_code", false},    // no digit
      {"12", U"institution_code", false},        // too short
      {"A1-2/3", U"customer_number", true},      // fallback grammar
      {"A1.2", U"customer_number", false},       // period not allowed there
      {"1999", U"customer_number", false},
      {"-A12", U"customer_number", false},
  };
  for (const Case& c : cases) {
    // The message prints the label too, because one value can stand in several rows.
    EXPECT_EQ(valid_identifier(u32(c.value), c.label), c.valid)
        << c.value << " / " << to_utf8(c.label);
  }
}

// For 4539148803436467 the digits doubled from the right add up to 37 and the others to 43; 80
// divides by ten, so it passes. Ending in 8 instead makes 81, which fails. Numbers that are
// Luhn-valid but too short or too long show that the length is checked apart from the sum.
TEST(ValidPaymentCard, LuhnAndShape) {
  struct Case {
    const char* value;
    bool valid;
  };
  const Case cases[] = {
      {"4539 1488 0343 6467", true},   {"4539-1488-0343-6467", true},
      {"4539148803436467", true},      {"4539  1488 0343 6467", false},  // double space
      {"4539 1488 0343 6468", false},                                    // Luhn fails
      {"4539-1488 0343-6467", true},                                     // mixed single separators
      {" 4539148803436467", false},    {"4539148803436467-", false},
      {"0000000000000000", false},                                 // all the same, Luhn sum 0
      {"453914880343", false},                                     // twelve digits
      {"45391488034364670000", false},                             // Luhn-valid, twenty digits
      {"79927398713", false},                                      // Luhn-valid but eleven digits
      {"4111111111111111", true},      {"378282246310005", true},  // fifteen digits
      // Both length bounds, with Luhn-valid numbers on either side of each.
      {"4222222222222", true},                                     // thirteen digits
      {"4539148803436467123", true},                               // nineteen digits
      {"453914880340", false},                                     // Luhn-valid, twelve digits
  };
  for (const Case& c : cases) EXPECT_EQ(valid_payment_card(u32(c.value)), c.valid) << c.value;
}

TEST(UsAddress, StreetCityStateZip) {
  const std::u32string line = u32("12 Oak Lane, Springfield, IL 62704");
  auto m = ADDRESS().fullmatch(line);
  // Guards the group reads below, which need a match.
  ASSERT_TRUE(m);
  EXPECT_EQ(to_utf8(m->group("state")), "IL");
  EXPECT_EQ(to_utf8(m->group("zip")), "62704");
  EXPECT_TRUE(ADDRESS().fullmatch(u32("4 Elm St., Dover, DE 19901-1234")));
  EXPECT_FALSE(ADDRESS().fullmatch(u32("12 oak lane, Springfield, IL 62704")));
  // A fullmatch has to use up the whole text, so a sixth zip digit fails instead of being left
  // over.
  EXPECT_FALSE(ADDRESS().fullmatch(u32("12 Oak Lane, Springfield, IL 627045")));
  // Fifty states and DC.
  EXPECT_EQ(STATES().size(), 51u);
  EXPECT_EQ(STATES().count(U"DC"), 1u);
  EXPECT_EQ(STATES().count(U"ZZ"), 0u);
  EXPECT_FALSE(STREET.empty());
}

// Sets just these three switches; the other options keep their defaults. The order of the
// arguments is phones, address, postal code.
DetectionOptions with(bool phones, bool address, bool postal) {
  DetectionOptions o;
  o.phones = phones;
  o.address = address;
  o.postal_code = postal;
  return o;
}

TEST(ContactSpans, KindsOrderAndOffsets) {
  const std::u32string t =
      u32("Dear Sir,\nOur office: 12 Oak Lane, Springfield, IL 62704\n"
          "Phone (212) 555-1234 or +30 210 123 4567.\n");
  // Spans come grouped by kind, not by position: both phones precede the address that stands
  // before them in the text. The zip is reported twice over, inside the ADDRESS span and as its
  // own POSTAL_CODE, so callers must expect overlaps.
  auto spans = contact_spans(t, with(true, true, true));
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].kind, "PHONE");
  EXPECT_EQ(to_utf8(t.substr(spans[0].start, spans[0].end - spans[0].start)), "(212) 555-1234");
  EXPECT_EQ(spans[1].kind, "PHONE");
  EXPECT_EQ(to_utf8(t.substr(spans[1].start, spans[1].end - spans[1].start)), "+30 210 123 4567");
  EXPECT_EQ(spans[2].kind, "ADDRESS");
  EXPECT_EQ(to_utf8(t.substr(spans[2].start, spans[2].end - spans[2].start)),
            "12 Oak Lane, Springfield, IL 62704");
  EXPECT_EQ(spans[3].kind, "POSTAL_CODE");
  EXPECT_EQ(spans[3].start, t.find(U"62704"));
  EXPECT_EQ(spans[3].end, spans[3].start + 5);

  // The zip is found even with addresses switched off.
  auto postal_only = contact_spans(t, with(false, false, true));
  ASSERT_EQ(postal_only.size(), 1u);
  EXPECT_EQ(postal_only[0].kind, "POSTAL_CODE");
  EXPECT_TRUE(contact_spans(t, with(false, false, false)).empty());
  // ZZ is not in STATES, so neither the address nor its zip is reported: five digits alone are no
  // postal code.
  EXPECT_TRUE(
      contact_spans(u32("12 Oak Lane, Springfield, ZZ 62704"), with(true, true, true)).empty());
  auto zip4 = contact_spans(u32("4 Elm St., Dover, DE 19901-1234"), with(false, false, true));
  ASSERT_EQ(zip4.size(), 1u);
  // The span covers the whole of 19901-1234: 5 + 1 + 4 characters.
  EXPECT_EQ(zip4[0].end - zip4[0].start, 10u);
}

TEST(ContactSpans, NegativeIdentifierLabelsLeaveSpansOut) {
  // "Page" is a negative label for identifiers: on its own line, and on the
  // line directly under a line that holds nothing but it.
  const std::u32string own_line = u32("Page 212 555 1234\n");
  EXPECT_TRUE(contact_spans(own_line, with(true, true, true)).empty());
  const std::u32string under = u32("Page:\n212 555 1234\n");
  EXPECT_TRUE(contact_spans(under, with(true, true, true)).empty());
  // Under a blank line it stands.
  const std::u32string free = u32("Page:\n\n212 555 1234\n");
  // The one span shows that the number itself is acceptable, so in the two cases above it is the
  // label that suppresses it.
  EXPECT_EQ(contact_spans(free, with(true, true, true)).size(), 1u);
}

}  // namespace
}  // namespace quorvel::international
