/*
 * Checks how names in capitals are recovered when OCR misreads letters in them. Two word-level
 * readings come first: a given name with one wrong capital, and a surname known by its ending. The
 * block tests then lay out positioned words and expect both readings to be used together, and only
 * where a caption or label announces a name. The last test runs the same addressee block through
 * the general OCR name rules, which have to report the corrected texts.
 */
#include "names/slipped_given_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "names/first_name_detect.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using text::u32;

class SlippedGivenNames : public ::testing::Test {
 protected:
  // Runs before each test body, so the resource directory is set before a body asks for the name
  // targets.
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
};

// Shows a missing reading as "-", which keeps it distinct from an empty one and lets the tables
// state it as plain text.
std::string utf8(const std::optional<std::u32string>& s) { return s ? text::to_utf8(*s) : "-"; }

TEST_F(SlippedGivenNames, AGivenNameReadWithOneCapitalWrong) {
  // Only a correction is returned: a name already spelled right gives none, so an empty result
  // does not mean that the word is no given name.
  const struct {
    const char* word;
    const char* given;  // "-" for none
  } cases[] = {
      {"ΣΙΑΥΡΟΥΛΑ", "ΣΤΑΥΡΟΥΛΑ"},    // Τ read as Ι
      {"ΝΑΝΑΓΙΩΤΗΣ", "ΠΑΝΑΓΙΩΤΗΣ"},  // Π read as Ν
      {"ΣΤΑΥΡΟΥΛΑ", "-"},            // a given name as it stands
      {"Σιαυρουλα", "-"},            // not in capitals
      {"ΣΙΑΥΡΟΥΛA", "-"},            // a Latin letter
      {"ΘΕΣΣΑΛΟΝΙΚΗ", "-"},          // no slip gives a given name
      {"ΙΟΣ", "-"},                  // too short
  };
  const NameTargets& targets = get_first_name_targets();
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(slipped_given_name(u32(c.word), targets)), c.given) << c.word;
  }
}

TEST_F(SlippedGivenNames, ASurnameByItsEndingInGreekOrLookAlikes) {
  // Unlike the given-name reading, a surname that is already right comes back as itself. In
  // "MHTPONOYAOY" the A stands for Λ, not for its twin Α, so the reading is more than a swap of
  // look-alike letters.
  const struct {
    const char* word;
    const char* surname;  // "-" for none
  } cases[] = {
      {"MHTPONOYAOY", "ΜΗΤΡΟΠΟΥΛΟΥ"},  // Latin look-alikes, N for Π
      {"ΜΗΤΡΟΠΟΥΛΟΥ", "ΜΗΤΡΟΠΟΥΛΟΥ"},
      {"ΠΑΠΑΔΑΚΗΣ", "ΠΑΠΑΔΑΚΗΣ"},
      {"ΘΕΣΣΑΛΟΝΙΚΗ", "-"},  // no surname's ending
      {"ΠΑΠΑΝΑΣΤΑΣΙΟΥ", "-"},
      {"Μητροπουλου", "-"},  // not in capitals
      {"MHTPO-NOYAOY", "-"},
  };
  const NameTargets& targets = get_first_name_targets();
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(capital_surname_reading(u32(c.word), targets)), c.surname) << c.word;
  }
}

// An addressee block as the scan reads it: the caption, the name, the street.
std::vector<OcrWord> addressee(const char* caption, const char* given, const char* surname,
                               double caption_left = 948, double name_top = 259) {
  // With a caption the name words have indexes 1 and 2, which the expected lists rely on. The
  // caption ends at y = 243, 16 above the default name top; a top of 320 leaves 77 and is too far.
  // A caption at 600 ends at 642, well left of the name at 948.
  std::vector<OcrWord> w;
  if (caption) w.push_back(fixtures::ocr_word(caption, caption_left, 231, 42, 12, {1, 1, 3}));
  w.push_back(fixtures::ocr_word(given, 948, name_top, 140, 20, {1, 1, 4}));
  w.push_back(fixtures::ocr_word(surname, 1098, name_top + 1, 192, 21, {1, 1, 4}));
  w.push_back(fixtures::ocr_word("Παπαναστασίου", 949, name_top + 39, 193, 20, {1, 1, 5}));
  w.push_back(fixtures::ocr_word("212", 1151, name_top + 38, 44, 22, {1, 1, 5}));
  return w;
}

std::vector<std::string> listed(const std::vector<OcrWord>& words) {
  std::vector<const OcrWord*> ptrs;
  for (const OcrWord& w : words) ptrs.push_back(&w);
  std::vector<std::string> out;
  // `s.word` is an index into `ptrs`, and the pointers refer to the caller's `words`, which
  // outlives the call.
  for (const SlippedNameWord& s : slipped_name_words(ptrs, get_first_name_targets())) {
    out.push_back(std::to_string(s.word) + " " + text::to_utf8(s.text));
  }
  return out;
}

TEST_F(SlippedGivenNames, TheNameOfAnAddresseeBlockOrAfterANameLabel) {
  const auto labelled = [](const char* label) {
    return std::vector<OcrWord>{
        fixtures::ocr_word(label, 170, 400, 180, 22, {1, 1, 7}),
        fixtures::ocr_word("ΣΙΑΥΡΟΥΛΑ", 520, 400, 140, 22, {1, 1, 7}),
        fixtures::ocr_word("ΜΗΤΡΟΠΟΥΛΟΥ", 670, 400, 192, 22, {1, 1, 7})};
  };
  // Both words must qualify, and the given name must need its slip: spelled right, it yields
  // nothing even beside a misread surname. A name label needs its colon when the name follows on
  // the same line, but not when it stands above the name.
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<std::string> names;
  } cases[] = {
      {"under the caption, the surname in look-alikes",
       addressee("ΠΡΟΣ", "ΣΙΑΥΡΟΥΛΑ", "MHTPONOYAOY"),
       {"1 ΣΤΑΥΡΟΥΛΑ", "2 ΜΗΤΡΟΠΟΥΛΟΥ"}},
      {"under the caption with its colon", addressee("Προς:", "ΝΑΝΑΓΙΩΤΗΣ", "ΠΑΠΑΔΑΚΗΣ"),
       {"1 ΠΑΝΑΓΙΩΤΗΣ", "2 ΠΑΠΑΔΑΚΗΣ"}},
      {"under a name label", addressee("Ονοματεπώνυμο", "ΣΙΑΥΡΟΥΛΑ", "MHTPONOYAOY"),
       {"1 ΣΤΑΥΡΟΥΛΑ", "2 ΜΗΤΡΟΠΟΥΛΟΥ"}},
      {"after a name label on its line", labelled("Ονοματεπώνυμο:"),
       {"1 ΣΤΑΥΡΟΥΛΑ", "2 ΜΗΤΡΟΠΟΥΛΟΥ"}},
      {"no caption", addressee(nullptr, "ΣΙΑΥΡΟΥΛΑ", "MHTPONOYAOY"), {}},
      {"another caption", addressee("Θέμα", "ΣΙΑΥΡΟΥΛΑ", "MHTPONOYAOY"), {}},
      {"the caption over another column", addressee("ΠΡΟΣ", "ΣΙΑΥΡΟΥΛΑ", "MHTPONOYAOY", 600), {}},
      {"far under the caption", addressee("ΠΡΟΣ", "ΣΙΑΥΡΟΥΛΑ", "MHTPONOYAOY", 948, 320), {}},
      {"a label without its colon", labelled("Ονοματεπώνυμο"), {}},
      {"a label of another kind", labelled("Διεύθυνση:"), {}},
      {"the given name read right needs no slip",
       addressee("ΠΡΟΣ", "ΣΤΑΥΡΟΥΛΑ", "MHTPONOYAOY"), {}},
      {"no surname's ending", addressee("ΠΡΟΣ", "ΣΙΑΥΡΟΥΛΑ", "ΘΕΣΣΑΛΟΝΙΚΗ"), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.words), c.names) << c.what;
}

TEST_F(SlippedGivenNames, TheOcrNameRulesListTheAddressee) {
  std::vector<std::string> names;
  for (const OcrFinding& f :
       find_first_name_ocr_pairs(addressee("ΠΡΟΣ", "ΣΙΑΥΡΟΥΛΑ", "MHTPONOYAOY"), 0)) {
    names.push_back(f.finding.text);
  }
  // The two words come back as separate findings, each with its corrected text and not the letters
  // OCR gave.
  EXPECT_EQ(names, (std::vector<std::string>{"ΣΤΑΥΡΟΥΛΑ", "ΜΗΤΡΟΠΟΥΛΟΥ"}));
}

}  // namespace
}  // namespace quorvel
