/*
 * Checks the steps that turn OCR words into findings, on typed lines and hand-placed word boxes,
 * so no image is read here. A line goes through Latin-to-Greek translation and lower-casing, then
 * the label search, then the value search. Offsets count code points of the line as read, which
 * holds only while each text step keeps the line's length. The later tests join a label to the
 * line below, cut words into fragments and turn fragments into pixel boxes. Each test builds its
 * own input and shares no state with the others, so a row can be added or dropped alone.
 */
#include "analysis/pdf_ocr_pipeline_detect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;
using text::to_utf8;
using text::u32;

// Keeps the order given, which matters to the callers: the label search tries keywords in list
// order, and some rows below depend on which comes first.
std::vector<std::u32string> keys(std::initializer_list<const char*> words) {
  std::vector<std::u32string> out;
  for (const char* w : words) out.push_back(u32(w));
  return out;
}

// ---------------------------------------------------------------- lower-casing

TEST(OcrLower, OneCodePointForOneWithTheFinalSigma) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"ΕΤΑΙΡΕΙΑΣ", "εταιρειας"},
      {"ΟΔΟΣ", "οδος"},
      {"ΟΔΟΣ ΣΟΦΙΑΣ", "οδος σοφιας"},  // a sigma inside a word stays σ
      {"ΣΟΦΙΑ", "σοφια"},
      {"Σ", "σ"},  // no cased letter before: not final
      {"ΑΦΜ: 12", "αφμ: 12"},
      {"İSTANBUL", "İstanbul"},  // İ would grow to two code points
  };
  // Length is checked besides the text because offsets found in the lowered line are used on the
  // line as read. If one letter grew to two code points, as İ would under full lower-casing, each
  // offset to its right would be one too large.
  for (const Case& c : cases) {
    const std::u32string lowered = ocr_lower(u32(c.in));
    EXPECT_EQ(to_utf8(lowered), c.out) << c.in;
    EXPECT_EQ(lowered.size(), u32(c.in).size()) << c.in;
  }
}

// The keywords are stored in small letters with ς at a word's end, so a capital label matches only
// if its last Σ becomes ς. The first result is 4 because "ΤΗΣ " takes indexes 0 to 3.
TEST(OcrLower, FinalSigmaLetsCapitalLabelsReachTheirKeywords) {
  // With σ in place of ς neither capital label would reach its keyword.
  EXPECT_EQ(ocr_label_pos(ocr_lower(u32("ΤΗΣ ΕΤΑΙΡΕΙΑΣ ΑΛΦΑ")), COMPANY_CONTEXT_KEYWORDS()), 4u);
  EXPECT_EQ(ocr_label_pos(ocr_lower(u32("ΟΔΟΣ ΣΤΑΔΙΟΥ 5")), ADDRESS_PATTERN().label_keywords), 0u);
  // The counter-check: lowering letter by letter, blind to the end of the word, leaves σ there and
  // the same line yields no label. It shows that the first expectation rests on the final-sigma
  // rule and not on a tolerant later pass.
  EXPECT_EQ(ocr_label_pos(text::lower_each(u32("ΤΗΣ ΕΤΑΙΡΕΙΑΣ ΑΛΦΑ")), COMPANY_CONTEXT_KEYWORDS()),
            std::nullopt);
}

// ---------------------------------------------------------------- label position

TEST(OcrLabelPos, PassesInOrder) {
  struct Case {
    const char* line;  // as read
    std::vector<std::u32string> keywords;
    // Zero is a real answer, a label opening the line, so a miss has to be nullopt. Callers must
    // test for presence, not for a non-zero value.
    std::optional<std::size_t> want;
    const char* why;
  };
  const auto afm = keys({"αφμ"});
  // Passes run from strict to tolerant, and a later one counts only when the earlier ones fail for
  // the whole keyword list. In "γακ και εακ 1" both keywords match exactly; εακ is listed first,
  // so the answer is 8 although γακ stands at 0. In "α.φ.μ. και γακ" the dotted αφμ at 0 needs
  // pass 2, so the exact γακ at 11 wins. The rows that expect nullopt mark how far the tolerance
  // may go.
  const std::vector<Case> cases = {
      {"AMKA: 12345678901", keys({"αμκα"}), 0, "Latin capitals translated, exact pass"},
      {"amka: 12345678901", keys({"αμκα"}), std::nullopt, "Latin small letters are not"},
      {"AΦM 094014201", afm, 0, "Latin A and M around a Greek Φ"},
      {"γεννήθηκε στις", keys({"γενν"}), 0, "exact inside a longer word"},
      {"ο α.φ.μ. 1", afm, 2, "dots: pass 2 at the alpha"},
      {"ο α φ μ 1", afm, 2, "spaced acronym: pass 3"},
      {"ο α.δ.μ. 1", afm, 2, "dotted, one wrong letter: pass 3"},
      {"ο αδμ 1", afm, 2, "one wrong letter"},
      {"ο αdμ 1", afm, 2, "the wrong letter from another script"},
      {"AAT 123456", keys({"αδτ"}), 0, "AAT reads αατ"},
      {"ο αφ μ 1", afm, std::nullopt, "a spaced part of two letters"},
      {"ο καδμος 1", afm, std::nullopt, "a variant inside a longer word"},
      {"1αδμ: 094014201", afm, 1, "a digit is a boundary for pass 4 only"},
      {"α8μ 094014201", afm, std::nullopt, "a digit in the window"},
      {"ο αδκ 1", afm, std::nullopt, "two wrong letters"},
      {"αφ", afm, std::nullopt, "keyword longer than the line"},
      {"", afm, std::nullopt, "empty line"},
      {"ο κατοίκαυ Αθηνών", keys({"κατοίκου"}), 2, "a long keyword with one wrong letter"},
      {"Ταντότητας: ΑΙ 583201", keys({"ταυτότητ"}), 0, "a long stem opening a longer word"},
      {"του ασφαλιστικού φορέα", keys({"ασφαλιστική"}), std::nullopt,
       "another ending of a long word"},
      {"Αρ. Ταντ 583201", keys({"ταυτότητ"}), std::nullopt, "the keyword longer than the word"},
      {"ο γακδμος 1", keys({"γαλδμ"}), std::nullopt, "a short keyword opening a longer word"},
      {"αρxκατ 5", keys({"αρ κατ"}), 0, "a keyword's space matched by one letter"},
      {"dateXofXbirth", keys({"date of birth"}), std::nullopt, "two non-letters never"},
      // Keyword order decides within a pass, pass order across passes.
      {"γακ και εακ 1", keys({"εακ", "γακ"}), 8, "first keyword, further right"},
      {"α.φ.μ. και γακ", keys({"αφμ", "γακ"}), 11, "exact later keyword beats dotted first"},
  };
  for (const Case& c : cases) {
    // Translation has to come before lower-casing, since it acts on Latin capitals only. Lowered
    // first, "AMKA" would become "amka", which the second row shows is not recognised as a label.
    const std::u32string lowered = ocr_lower(ocr_latin_to_greek(u32(c.line)));
    EXPECT_EQ(ocr_label_pos(lowered, c.keywords), c.want) << c.line << ": " << c.why;
  }
}

// These calls get the line as read, with Latin A and M still in it, so the function has to
// translate and lower-case by itself. Passing an already prepared line is not needed.
TEST(OcrLabelPos, LinePresenceUsesTheSamePasses) {
  EXPECT_TRUE(line_has_label_ocr(u32("AΦM: άγνωστος"), AFM_PATTERN()));
  EXPECT_TRUE(line_has_label_ocr(u32("α.φ.μ."), AFM_PATTERN()));
  EXPECT_FALSE(line_has_label_ocr(u32("καδμος"), AFM_PATTERN()));
  // With no keywords there is nothing to anchor a value to, so the nine digits on the line must
  // not be reported, even though the value expression would match them.
  const LabeledPattern no_keywords(FindingType::AFM, &NINE_DIGITS_RE(), {});
  EXPECT_FALSE(line_has_label_ocr(u32("ΑΦΜ 094014201"), no_keywords));
  EXPECT_TRUE(find_labeled_in_line_ocr(u32("ΑΦΜ 094014201"), no_keywords).empty());
}

// ---------------------------------------------------------------- labelled values

struct Want {
  // One expected match. The range is half-open and counts code points, not UTF-8 bytes: in "ΑΦΜ:
  // 094014201" the number starts at 5 and ends at 5 + 9 = 14. The last two fields default to
  // nullopt, which is compared as well, so a row that leaves them out demands that the match has
  // neither.
  std::string text;
  std::ptrdiff_t start;
  std::ptrdiff_t end;
  std::optional<std::string> status = std::nullopt;
  std::optional<std::string> context = std::nullopt;
};

void expect_matches(const std::vector<LabeledMatch>& got, const std::vector<Want>& want,
                    const std::string& what) {
  // The size check is fatal because the loop indexes both vectors with the same i. A fatal failure
  // leaves only this helper, so the calling test still goes on to its next row.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(to_utf8(got[i].text), want[i].text) << what;
    EXPECT_EQ(got[i].start, want[i].start) << what;
    EXPECT_EQ(got[i].end, want[i].end) << what;
    EXPECT_EQ(got[i].validation_status, want[i].status) << what;
    EXPECT_EQ(got[i].association_context, want[i].context) << what;
  }
}

TEST(FindLabeledInLineOcr, TaxNumbers) {
  // Tax number matches carry this context string, while the rows of the generic patterns further
  // down expect none.
  const std::string ctx = "strong_inline_label:afm";
  struct Case {
    const char* line;
    std::vector<Want> want;
  };
  // A number that fails its check is still listed, with a status: 094014202 differs from the valid
  // one in its last digit only. In the look-alike row "O94Ol42Ol" has each O read as 0 and each l
  // as 1, giving 094014201 over the same range, 5 to 14. The empty rows fix what may stand between
  // label and number: one word for the holder passes, two words or a stray "12" do not.
  const std::vector<Case> cases = {
      {"ΑΦΜ: 094014201", {{"094014201", 5, 14, std::nullopt, ctx}}},
      {"AΦM: 094014202", {{"094014202", 5, 14, "afm_validation_failed", ctx}}},
      // Digit look-alikes are read as digits; positions point at the letters.
      {"ΑΦΜ: O94Ol42Ol", {{"094014201", 5, 14, std::nullopt, ctx}}},
      {"ΑΦΜ: tοlι", {}},
      // An anchored value: text after the label yields nothing, and the
      // digits elsewhere on the line are not searched for.
      {"ΑΦΜ: άγνωστος 094014201", {}},
      {"094014201 χωρίς ετικέτα", {}},
      {"ΑΦΜ 0940142011", {}},
      // One word of letters after the acronym names the number's holder.
      {"Α.Φ.Μ. εντολέα 094014201", {{"094014201", 15, 24, std::nullopt, ctx}}},
      {"ΑΦΜ εργοδότη: 094014201", {{"094014201", 14, 23, std::nullopt, ctx}}},
      {"ΑΦΜ του εντολέα 094014201", {}},
      {"ΑΦΜ 12 094014201", {}},
      // The tax office's caption joined to the acronym by a slash, the
      // values paired the same way; the acronym's letter read as a sign.
      {"ΑΦΜ / ΔΟΥ 094014201 / Πατρών", {{"094014201", 10, 19, std::nullopt, ctx}}},
      {"A®M / AOY 094014201 / Πατρών", {{"094014201", 10, 19, std::nullopt, ctx}}},
      {"Α.Φ.Μ./Δ.Ο.Υ.: 094014201/Πατρών", {{"094014201", 15, 24, std::nullopt, ctx}}},
      // Only an acronym stands behind the slash, the number right after it.
      {"ΑΦΜ / Επωνυμία 094014201", {}},
      {"ΑΦΜ / ΔΟΥ Πατρών 094014201", {}},
      {"ΑΦΜ / 12 094014201", {}},
  };
  for (const Case& c : cases) {
    expect_matches(find_labeled_in_line_ocr(u32(c.line), AFM_PATTERN()), c.want, c.line);
  }
}

TEST(FindLabeledInLineOcr, GenericPatterns) {
  // A copy, because the function returns a shared pattern that other rows use with the flag still
  // off. Setting it on the shared object would change the "Γκύζη lO" row that expects no match.
  LabeledPattern normalising_address = DIR_ADDRESS_PATTERN();
  normalising_address.ocr_value_normalise = true;
  struct Case {
    // A borrowed pointer to a shared pattern or to the local copy above, which is declared before
    // the table and so outlives it.
    const LabeledPattern* pattern;
    const char* line;
    std::vector<Want> want;
  };
  // Text and offsets are checked together because the text may be a corrected reading while the
  // offsets stay on the line as read. Corrections therefore swap characters one for one: in "Οδός
  // |Παπαναστασίου Αριθ: [73" the bar and the bracket become spaces, hence the double spaces and
  // the end at 29. In the AMKA row with two numbers, the second starts at 11 + 1 + 4 + 1 = 17.
  // Dropping a character instead would shift each range to its right.
  const std::vector<Case> cases = {
      // Digit look-alikes with ocr_value_normalise on.
      {&AMKA_PATTERN(), "AMKA: l234567890t", {{"12345678901", 6, 17}}},
      // Without label_must_precede every value of the line counts, left of
      // the label too.
      {&AMKA_PATTERN(),
       "12345678901 ΑΜΚΑ 10987654321",
       {{"12345678901", 0, 11}, {"10987654321", 17, 28}}},
      {&AMKA_PATTERN(), "12345678901 χωρίς", {}},
      // With it the search starts at the label itself and keeps the first.
      {&PASSPORT_PATTERN(), "AB1234567 διαβατήριο AB7654321 ΓΔ1111111", {{"ΑΒ7654321", 21, 30}}},
      // A generic pattern with ocr_value_normalise off keeps letters letters.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: Σταδίου 10", {{"Σταδίου 10", 11, 21}}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: Γκύζη lO", {}},
      // A directorate's name labels no address, nor is a month a street.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Οικονομικών Υπηρεσιών Μήνας: Οκτώβριος 2025", {}},
      {&DIR_ADDRESS_PATTERN(), "ΔΙΕΥΘΥΝΣΗ ΠΡΟΣΩΠΙΚΟΥ Αριθμός μητρώου 4127", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: Οκτώβριος 2025", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση κατοικίας Σταδίου 5", {{"Διεύθυνση κατοικίας Σταδίου 5", 0, 29}}},
      {&normalising_address, "Διεύθυνση: Γκύζη lO", {{"Γκύζη 10", 11, 19}}},
      // A street read in Latin look-alikes, its capital first, is a street,
      // listed as read; a word with a letter of no Greek look-alike, or in
      // small letters only, is none.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: Kapaioxov 117, 185 35 Πειραιάς", {{"Kapaioxov 117", 11, 24}}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση κατοικίας Eppov 102, 262 21 Πάτρα",
       {{"Διεύθυνση κατοικίας Eppov 102", 0, 29}}},
      {&ADDRESS_PATTERN(), "Οδός Eppov 102", {{"Οδός Eppov 102", 0, 14}}},
      {&ADDRESS_PATTERN(), "Οδός Kopvnva 41", {{"Οδός Kopvnva 41", 0, 15}}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: Email 12", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: eppov 102", {}},
      // One read in Latin letters of other shapes is listed as its reading;
      // the town, the mobile's label and its first group of the next column
      // are no street.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Tafpdmov 74, 431 32 Καρδίτσα Κινητό 6972 615 038",
       {{"Διεύθυνση Ταβρόπου 74", 0, 21}}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: Kapamavov 15, 452 21 Ιωάννινα", {{"Καραπανου 15", 11, 23}}},
      // A quote glued before it, a small letter read as a capital.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση.\t\u2018TaBponov 74, 431 32 Καρδίτσα\tΚινητό\t6972 615 038",
       {{"Ταβροπου 74", 12, 23}}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση TAFPDMOV 74, 431 32 Καρδίτσα Κινητό 6972 615 038", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Καρδίτσα Κινητό 6972 615 038", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Καρδίτσα 6972 615 038", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση: Tel 210 3223456", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Σταδίου 12 105 63 Αθήνα", {{"Διεύθυνση Σταδίου 12", 0, 20}}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Κηφισίας 120 105 63 Αθήνα", {{"Διεύθυνση Κηφισίας 120", 0, 22}}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Σταδίου 5 210 3232323", {{"Διεύθυνση Σταδίου 5", 0, 19}}},
      // Birth dates come as read, from the untranslated line.
      {&BIRTH_DATE_PATTERN(), "Ημερομηνία γέννησης: 12/03/1980", {{"12/03/1980", 21, 31}}},
      {&BIRTH_DATE_PATTERN(), "γεννήθηκε στις 31/02/1980", {}},
      {&BIRTH_DATE_PATTERN(), "Ημερομηνία γέννησης: 1979-02-23", {{"1979-02-23", 21, 31}}},
      {&BIRTH_DATE_PATTERN(), "γεννήθηκε 1980-02-30", {}},
      // The micro sign is Greek mu before the case and postcode grammars.
      {&GAK_EAK_PATTERN(), "Αριθ\u00B5ός Κατάθεσης 1234/2020", {{"1234/2020", 18, 27}}},
      {&POSTAL_CODE_PATTERN(), "T.K. 10679", {{"10679", 5, 10}}},
      // A street keyword inside a longer word opens no street there.
      {&ADDRESS_PATTERN(), "Περίοδος Οκτώβριος 2025", {}},
      {&ADDRESS_PATTERN(), "Περίοδος 2025 οδός Σταδίου 7", {{"οδός Σταδίου 7", 14, 28}}},
      // A box's rule read as a mark against the street or its number.
      {&ADDRESS_PATTERN(), "Οδός |Παπαναστασίου Αριθ: [73", {{"Οδός  Παπαναστασίου Αριθ:  73", 0, 29}}},
      {&ADDRESS_PATTERN(), "Οδός Σταδίου 7]", {{"Οδός Σταδίου 7", 0, 14}}},
      // A series of Ι or Ο stays letters before the card's figures.
      {&ADT_PATTERN(), "Α.Δ.Τ. ΑΙ 583201", {{"ΑΙ 583201", 7, 16}}},
      {&ADT_PATTERN(), "ΑΔΤ: OI 2O4117", {{"ΟΙ 204117", 5, 14}}},
      // The card's initials in the other order, its series in Latin look-alikes;
      // the same letters inside a word label nothing.
      {&ADT_PATTERN(), "κάτοχο του Δ.Α.Τ. AH 482913 και", {{"ΑΗ 482913", 18, 27}}},
      {&ADT_PATTERN(), "Δ.Α.Τ.: Χ 123456", {{"Χ 123456", 8, 16}}},
      {&ADT_PATTERN(), "Κατανάλωση ύδατος ΑΒ 123456", {}},
  };
  for (const Case& c : cases) {
    expect_matches(find_labeled_in_line_ocr(u32(c.line), *c.pattern), c.want, c.line);
  }
}

// ---------------------------------------------------------------- next-line join

TEST(JoinedLineForLabeledOcr, BorrowsUpToTheFirstComma) {
  // The label's box ends at y = 120. A next line at 124 leaves a gap of 4 and may be borrowed
  // from; one at 200 leaves 80 and may not.
  const std::vector<OcrWord> label = {ocr_word("ΑΦΜ:", 100, 100, 60, 20, {1, 1, 1})};
  struct Case {
    const char* name;
    std::vector<OcrWord> next;
    std::string text;
    // One span for each word in the joined line, in the same order, so a match found in the text
    // can be traced back to its words and their boxes.
    std::vector<TextSpan> offsets;
  };
  // In the first row the label fills 0 to 4, a joining space follows, the number fills 5 to 14,
  // and after another space the town fills 15 to 20. In the comma row the town is left out
  // although it is on the same line, since borrowing stops at the comma. When nothing can be
  // borrowed the label line comes back alone.
  const std::vector<Case> cases = {
      {"no comma: the whole line",
       {ocr_word("094014201", 100, 124, 120, 20, {1, 1, 2}),
        ocr_word("Αθήνα", 230, 124, 70, 20, {1, 1, 2})},
       "ΑΦΜ: 094014201 Αθήνα",
       {{0, 4}, {5, 14}, {15, 20}}},
      {"nine digits and a comma",
       {ocr_word("094014201,", 100, 124, 130, 20, {1, 1, 2}),
        ocr_word("Αθήνα", 240, 124, 70, 20, {1, 1, 2})},
       "ΑΦΜ: 094014201",
       {{0, 4}, {5, 15}}},  // the borrowed word ends one past the text
      {"starts with a comma", {ocr_word(",", 100, 124, 5, 20, {1, 1, 2})}, "ΑΦΜ:", {{0, 4}}},
      {"another paragraph",
       {ocr_word("094014201", 100, 124, 120, 20, {1, 2, 1})},
       "ΑΦΜ:",
       {{0, 4}}},
      {"not directly below",
       {ocr_word("094014201", 100, 200, 120, 20, {1, 1, 2})},
       "ΑΦΜ:",
       {{0, 4}}},
  };
  for (const Case& c : cases) {
    const JoinedLine joined = joined_line_for_labeled_ocr(label, c.next);
    EXPECT_EQ(to_utf8(joined.text), c.text) << c.name;
    EXPECT_EQ(joined.offsets, c.offsets) << c.name;
    // Fatal, because the checks below read the first and second word. It also holds words and
    // offsets to the same count.
    ASSERT_EQ(joined.words.size(), c.offsets.size()) << c.name;
    EXPECT_EQ(joined.words.front(), label.front()) << c.name;
    if (joined.words.size() > 1) {
      // The borrowed word comes over whole, with its box: in the comma row it is still
      // "094014201,", although the joined text stops before the comma.
      EXPECT_EQ(joined.words[1], c.next.front()) << c.name;
    }
  }
}

// ---------------------------------------------------------------- fragments

std::vector<std::vector<std::string>> fragment_texts(const std::vector<OcrWord>& words) {
  std::vector<std::vector<std::string>> out;
  // Keeps only the words' texts, grouped by fragment, so a wrong cut and a wrong order both show
  // up in one comparison.
  for (const WordRun& run : physical_fragments(words)) {
    out.emplace_back();
    for (const OcrWord& w : run) out.back().push_back(w.text);
  }
  return out;
}

TEST(PhysicalFragments, CutsAtWideGapsAndVerticalSeparation) {
  using Texts = std::vector<std::vector<std::string>>;
  const LineKey a{1, 1, 1};
  const LineKey b{1, 1, 2};
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    Texts want;
  };
  // A gap runs from one word's right edge to the next word's left, and the limit is four times the
  // taller word's height. At height 20 the first word ends at 150, so a start at 230 gives 80 and
  // stays, while 231 gives 81 and cuts. With heights 40 and 10 the limit is 160, reached at 310.
  // In the row with tops 100, 115 and 130 the outer words do not overlap vertically, yet each
  // overlaps its neighbour, so the three stay together.
  const std::vector<Case> cases = {
      {"gap of 80 at height 20 stays",
       {ocr_word("α", 100, 100, 50, 20, a), ocr_word("β", 230, 100, 50, 20, a)},
       {{"α", "β"}}},
      {"gap of 81 cuts",
       {ocr_word("α", 100, 100, 50, 20, a), ocr_word("β", 231, 100, 50, 20, a)},
       {{"α"}, {"β"}}},
      {"the taller word sets the limit",
       {ocr_word("α", 100, 100, 50, 40, a), ocr_word("β", 310, 110, 50, 10, a)},
       {{"α", "β"}}},
      {"one pixel past the taller limit",
       {ocr_word("α", 100, 100, 50, 40, a), ocr_word("β", 311, 110, 50, 10, a)},
       {{"α"}, {"β"}}},
      {"touching vertically is apart",
       {ocr_word("α", 100, 100, 50, 20, a), ocr_word("β", 150, 120, 50, 20, a)},
       {{"α"}, {"β"}}},
      {"overlapping boxes stay",
       {ocr_word("α", 100, 100, 50, 20, a), ocr_word("β", 140, 105, 50, 20, a)},
       {{"α", "β"}}},
      {"line keys never share",
       {ocr_word("α", 100, 100, 50, 20, a), ocr_word("β", 150, 100, 50, 20, b)},
       {{"α"}, {"β"}}},
      {"right to left input comes out left to right",
       {ocr_word("γ", 300, 100, 50, 20, a), ocr_word("β", 200, 100, 50, 20, a),
        ocr_word("α", 100, 100, 50, 20, a)},
       {{"α", "β", "γ"}}},
      {"equal left keeps input order",
       {ocr_word("β", 100, 100, 50, 20, a), ocr_word("α", 100, 102, 50, 20, a)},
       {{"β", "α"}}},
      {"each word against the previous only",
       {ocr_word("α", 100, 100, 50, 20, a), ocr_word("β", 150, 115, 50, 20, a),
        ocr_word("γ", 200, 130, 50, 20, a)},
       {{"α", "β", "γ"}}},
      {"no words", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(fragment_texts(c.words), c.want) << c.name;
}

// ---------------------------------------------------------------- span findings

TEST(SpanFinding, BoxesPerFragmentAndCollapsedText) {
  // The text has outer spaces, a line break and a double space on purpose: the finding's text is
  // collapsed to single spaces, while the selection identity must keep the string exactly as it
  // was.
  const Finding finding(FindingType::IBAN, " GR16 0110\n1250  0000 ", 3, "regex");
  const std::vector<OcrWord> one_line = {ocr_word("GR16", 100, 100, 60, 20, {1, 1, 1}),
                                         ocr_word("0110", 170, 100, 60, 20, {1, 1, 1})};
  const OcrFinding single = span_finding(finding, one_line);
  EXPECT_EQ(single.finding.text, "GR16 0110 1250 0000");
  EXPECT_EQ(single.finding.selection_identity.text, " GR16 0110\n1250  0000 ");
  EXPECT_EQ(single.finding.page_number, 3);
  // The words cover 100 to 230 across and 100 to 120 down, and the box adds 5 pixels on each side.
  // The content parts keep the bare extent. With a single fragment the padded parts stay empty, so
  // the box alone describes the area.
  EXPECT_EQ(single.box, (Box{95, 95, 235, 125}));
  EXPECT_TRUE(single.box_parts.empty());
  EXPECT_EQ(single.content_box_parts, (std::vector<Box>{{100, 100, 230, 120}}));

  const std::vector<OcrWord> two_lines = {ocr_word("GR16", 100, 100, 60, 20, {1, 1, 1}),
                                          ocr_word("1250", 100, 124, 60, 20, {1, 1, 2})};
  const OcrFinding split = span_finding(finding, two_lines);
  // The outer box spans both lines, and each line also gets its own padded part. The lines are 4
  // pixels apart, so after padding the parts overlap, from y = 119 to 125; code that uses them
  // cannot assume they are disjoint.
  EXPECT_EQ(split.box, (Box{95, 95, 165, 149}));
  EXPECT_EQ(split.box_parts, (std::vector<Box>{{95, 95, 165, 125}, {95, 119, 165, 149}}));
  EXPECT_EQ(split.content_box_parts,
            (std::vector<Box>{{100, 100, 160, 120}, {100, 124, 160, 144}}));
  EXPECT_TRUE(split.rendered_content_box_parts.empty());
  EXPECT_TRUE(split.person_span.empty());
}

TEST(IsCapitalizedGreekWord, FirstCharacterAfterPunctuation) {
  struct Case {
    const char* text;
    bool want;
  };
  // Leading quotes and brackets are skipped, however many there are, and the first character after
  // them decides. Text that is empty or holds nothing but such marks has no deciding character and
  // gives false.
  const Case cases[] = {
      {"Αθήνα", true},   {"«Αθήνα", true},      {"(Ήπειρος", true}, {"\u201C\u2018Ζ", true},
      {"αθήνα", false},  {"Athens", false},     {"5ος", false},     {"«»(),", false},
      {"", false},       {"\u1F08ργος", false},  // Greek Extended capital
      {"-Αθήνα", false},                         // the hyphen is not stripped
  };
  for (const Case& c : cases) EXPECT_EQ(is_capitalized_greek_word(u32(c.text)), c.want) << c.text;
}

// ---------------------------------------------------------------- residence

TEST(FindResidenceOcrFindings, LabelAndUpToTwoPlaceWords) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::string> want;
  };
  // The finding's text opens with the label in one fixed small-letter form, whatever case or colon
  // was read, followed by at most two capitalised Greek words. A small-letter word right after the
  // label ends the search, so "νέας Σμύρνης" gives nothing. Unlike the label passes tested above,
  // this finder forgives neither a missing accent nor Latin look-alikes in the label.
  const std::vector<Case> cases = {
      {"label last", {"ο", "κατοίκου"}, {}},
      {"small letter next", {"κατοίκου", "νέας", "Σμύρνης"}, {}},
      {"three capitals, two kept",
       {"κατοίκου", "Νέας", "Σμύρνης", "Αττικής"},
       {"κατοίκου Νέας Σμύρνης"}},
      {"trailing punctuation dropped, leading kept",
       {"κατοίκου", "«Πειραιά,»"},
       {"κατοίκου «Πειραιά,»"}},
      {"trailing comma", {"Κατοίκου:", "Πειραιά,", "οδός"}, {"κατοίκου Πειραιά"}},
      {"capital accented label", {"ΚΑΤΟΊΚΟΥ", "Λάρισας."}, {"κατοίκου Λάρισας"}},
      {"capitals without accent", {"ΚΑΤΟΙΚΟΥ", "Λάρισας"}, {}},
      {"Latin look-alikes", {"KATOIKOY", "Λάρισας"}, {}},
      {"Latin place", {"κατοίκου", "Athens"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words;
    int left = 100;
    for (const std::string& t : c.words) {
      words.push_back(ocr_word(t, left, 100, 80, 20, {1, 1, 1}));
      // Words are 80 wide and start 90 apart, which leaves 10 pixels between them on one line, so
      // the rows differ by their words alone and not by layout.
      left += 90;
    }
    std::vector<std::string> got;
    for (const OcrFinding& f : find_residence_ocr_findings(words, 2)) {
      got.push_back(f.finding.text);
      EXPECT_EQ(f.finding.type, FindingType::ADDRESS);
      EXPECT_EQ(f.finding.source, "regex");
      EXPECT_EQ(f.finding.page_number, 2);
    }
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(FindResidenceOcrFindings, OneBoxAcrossTwoLines) {
  // The place name stands at the start of the line below and is still joined to the label at the
  // far right. The two words span 100 to 1020 across and 100 to 144 down, and padding by 5 gives
  // the expected box. Unlike a span finding over two lines, this one carries no parts, so its box
  // also takes in whatever lies between the words.
  const std::vector<OcrWord> words = {ocr_word("κατοίκου", 900, 100, 120, 20, {1, 1, 1}),
                                      ocr_word("Καβάλας", 100, 124, 110, 20, {1, 1, 2})};
  const std::vector<OcrFinding> found = find_residence_ocr_findings(words);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].box, (Box{95, 95, 1025, 149}));
  EXPECT_TRUE(found[0].box_parts.empty());
  EXPECT_TRUE(found[0].content_box_parts.empty());
}

}  // namespace
}  // namespace quorvel
