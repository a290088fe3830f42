// Every pattern that reads Greek words takes every Greek letter: the
// capitals with tonos and dialytika (Ϊ, Ϋ), the small letters with tonos,
// dialytika or both (ΐ, ΰ, ϊ, ϋ) and the final sigma. A letter left out of a
// class cuts the word it stands in: the value is read from the middle of the
// word, and its text is then nowhere on the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/greek_letters.h"
#include "base/regex.h"
#include "base/text.h"
#include "detectors/context_fields.h"
#include "detectors/detector_patterns.h"
#include "detectors/privacy_layout_fields.h"
#include "detectors/signature_person_fields.h"
#include "fields/tax_office_fields.h"
#include "lexicons/typed_privacy_fields.h"
#include "money/money_core.h"
#include "names/entity_spans.h"
#include "names/name_spans.h"
#include "names/person_context.h"
#include "names/signatory.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/privacy_layout_fields_words.h"

namespace quorvel {
namespace {

// Words that hold each letter the narrower classes miss, beside ones they
// always held (a capital with tonos, the final sigma).
struct Word {
  const char* letter;
  const char* word;
};
// Capitalised words, 4 to 12 letters.
const Word kWords[] = {
    {"ΐ", "Καραΐσκου"}, {"ΰ", "Ταΰγετος"}, {"ϊ", "Αϊδινίου"},   {"ϋ", "Ταϋγέτου"},
    {"Ϊ", "ΚΑΡΑΪΣΚΟΥ"}, {"Ϋ", "ΤΑΫΓΕΤΟΥ"}, {"ς", "Παπαδάκης"}, {"Ή", "Ήπειρος"},
};
// Words of one to three letters, for the abbreviations.
const Word kShortWords[] = {
    {"ΐ", "Μαΐ"}, {"ΰ", "Ταΰ"}, {"ϊ", "Αϊδ"}, {"ϋ", "Ταϋ"},
    {"Ϊ", "ΚΑΪ"}, {"Ϋ", "ΤΑΫ"}, {"ς", "Κώς"}, {"Ή", "Ήρα"},
};

struct Pattern {
  const char* name;
  const Regex& (*regex)();
  // The text searched; "@" stands for the word.
  const char* around;
  bool short_words;
};

const Regex& context_word() {
  static const Regex re(context_fields::WORD());
  return re;
}
const Regex& context_address_word() {
  static const Regex re(context_fields::ADDRESS_WORD());
  return re;
}
const Regex& context_street() {
  static const Regex re(context_fields::STREET());
  return re;
}
const Regex& name_field_word() {
  static const Regex re(NAME_FIELD_WORD());
  return re;
}

const Pattern kPatterns[] = {
    {"ADDRESS_VALUE_RE", ADDRESS_VALUE_RE, "στην οδό @ 17, Αθήνα", false},
    {"DIR_ADDRESS_VALUE_RE", DIR_ADDRESS_VALUE_RE, "Διεύθυνση: @ 17", false},
    {"RESIDENCE_VALUE_RE", RESIDENCE_VALUE_RE, "κάτοικος, κατοίκου @ και", false},
    {"COMPANY_CONTEXT_VALUE_RE", COMPANY_CONTEXT_VALUE_RE, "η εταιρεία @ Εμπορική", false},
    {"COMPANY_NAME_SUFFIX_AFTER_RE", COMPANY_NAME_SUFFIX_AFTER_RE, "της @ ΚΑΙ ΣΙΑ Ο.Ε. με", false},
    {"ADT_VALUE_RE", ADT_VALUE_RE, "ΑΔΤ ΑΒ123456 Τ.Α. @", false},
    {"NAME_TOKEN_RE", NAME_TOKEN_RE, "(@)", false},
    {"NAME_FIELD_WORD", name_field_word, "(@)", false},
    {"context_fields::WORD", context_word, "(@)", false},
    {"context_fields::ADDRESS_WORD", context_address_word, "(@)", false},
    {"context_fields::STREET", context_street, "(@)", false},
    {"privacy_layout_fields::WORD", privacy_layout_fields::WORD, "(@)", false},
    {"privacy_layout_fields::ABBREVIATED", privacy_layout_fields::ABBREVIATED, "(@/@.)", true},
    {"privacy_layout_fields::GREEK_WORD", privacy_layout_fields::GREEK_WORD, "(@)", false},
    {"signature_person_fields::SURNAME_WORD", signature_person_fields::SURNAME_WORD, "(@)", false},
    {"person_context::GREEK", person_context::GREEK, "(@)", false},
    {"name_spans::ATOM", name_spans::ATOM, "(@)", false},
    {"entity_spans::NAME", entity_spans::NAME, "(@)", false},
    {"entity_spans::ATOM", entity_spans::ATOM, "(@)", false},
    {"signatory::ATOM", signatory::ATOM, "(@)", false},
    {"typed_privacy_fields::ABBREVIATION", typed_privacy_fields::ABBREVIATION, "(@/@.)", true},
    {"MIXED_NAME_SHAPE", MIXED_NAME_SHAPE, "(@)", false},
    {"tax_office_fields::WORD", tax_office_fields::WORD, "(@)", false},
    {"money::WORD", money::WORD, "(@)", false},
};

// Each pattern, over the text with each word in it, finds a match that holds
// every copy of the word whole.
TEST(GreekLetterClasses, EveryPatternReadsEveryGreekLetterInsideItsWord) {
  for (const Pattern& p : kPatterns) {
    for (const Word& w : (p.short_words ? std::span<const Word>(kShortWords)
                                        : std::span<const Word>(kWords))) {
      SCOPED_TRACE(std::string(p.name) + " over " + w.word + " (" + w.letter + ")");
      std::u32string around = text::to_u32(p.around);
      const std::u32string word = text::to_u32(w.word);
      std::vector<std::size_t> starts;
      for (std::size_t at = around.find(U'@'); at != std::u32string::npos;
           at = around.find(U'@', at + word.size())) {
        around.replace(at, 1, word);
        starts.push_back(at);
      }
      const std::optional<Match> m = p.regex().search(around);
      if (!m) {
        ADD_FAILURE() << "no match in " << text::to_utf8(around);
        continue;
      }
      for (std::size_t start : starts) {
        EXPECT_LE(static_cast<std::size_t>(m->start()), start) << m->group_utf8();
        EXPECT_GE(static_cast<std::size_t>(m->end()), start + word.size()) << m->group_utf8();
      }
    }
  }
}

// The shared classes hold exactly the Greek letters of the Greek block: no
// punctuation (the ano teleia), no unassigned code point, no Coptic.
TEST(GreekLetterClasses, TheSharedClassesHoldTheLettersAndNothingElse) {
  const Regex letter("[" + greek::letters() + "]");
  const Regex capital("[" + greek::capitals() + "]");
  const Regex small("[" + greek::smalls() + "]");
  for (char32_t c = 0x0370; c <= 0x03FF; ++c) {
    const std::u32string one(1, c);
    const bool modern_letter = (c >= 0x0386 && c <= 0x03CE && c != 0x0387 && c != 0x038B &&
                                c != 0x038D && c != 0x03A2);
    SCOPED_TRACE(text::to_utf8(one));
    EXPECT_EQ(letter.fullmatch(one).has_value(), modern_letter);
    EXPECT_EQ(capital.fullmatch(one).has_value(), modern_letter && text::is_upper_char(c));
    EXPECT_EQ(small.fullmatch(one).has_value(), modern_letter && text::is_lower_char(c));
  }
}

// A font without Greek letters prints μ as the micro sign µ (U+00B5), and
// the page text holds that sign: the word is still one Greek word, so an
// address read after its label is the whole street.
TEST(GreekLetterClasses, TheMicroSignPrintedForMuIsALetter) {
  const Regex letter("[" + greek::letters() + "]");
  const Regex small("[" + greek::smalls() + "]");
  EXPECT_TRUE(letter.fullmatch(text::to_u32("\u00B5")));
  EXPECT_TRUE(small.fullmatch(text::to_u32("\u00B5")));
  EXPECT_FALSE(letter.fullmatch(U"m"));
  const std::u32string street = text::to_u32("Πανεπιστη\u00B5ίου 42");
  EXPECT_TRUE(DIR_ADDRESS_VALUE_RE().fullmatch(street));
  const auto m = DIR_ADDRESS_VALUE_RE().search(text::to_u32("Διεύθυνση: Πανεπιστη\u00B5ίου 42"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(), street);
}

}  // namespace
}  // namespace quorvel
