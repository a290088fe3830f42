// Person names read on an OCR page of the copy by the given-name rules: a
// given name with its surname that no known value holds, words read in Latin
// look-alikes on a Greek line included, and a surname beside the paint of a
// known given name. Headings, a stamp's words, a surname alone, a word of
// another case beside the paint, paint itself and a name already alerted
// give nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/image.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "residual/residual_scan.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using residual_scan::name_rule_hits;
using residual_scan::NAME_BESIDE_PAINT_LABEL;
using residual_scan::NAME_RULE_LABEL;

// Pixels at 72 DPI are points.
constexpr int kDpi = 72;
constexpr double kHeight = 10;

// One word `kHeight` high at (`left`, `top`), 7 points a character, on the
// line its top names.
OcrWord word_at(const std::u32string& text, double left, double top) {
  OcrWord w;
  w.text = text::to_utf8(text);
  w.left = left;
  w.top = top;
  w.width = 7.0 * static_cast<double>(text.size());
  w.height = kHeight;
  w.line_key = {1, 1, static_cast<int>(top)};
  return w;
}

// One word `kHeight` high at (`left`, `top`), 7 points a character, on
// line `key` of the engine's block.
OcrWord keyed_word(const std::string& text, double left, double top, int key) {
  OcrWord w = word_at(text::to_u32(text), left, top);
  w.line_key = {1, 1, key};
  return w;
}

// The words of one line read left to right from x = 50, each `kHeight`
// high at `top`, 7 points a character and 6 between words; "[…]" stands for
// paint ("_" for a blank under it): no word is read there, the gap is kept.
struct Line {
  std::vector<OcrWord> words;
  std::vector<BBox> paint;  // the places of the "[…]" words, in order
};

Line line(const std::string& text, double top = 100, int key = 1) {
  Line out;
  double x = 50;
  for (const std::u32string& w : text::split(text::to_u32(text))) {
    const double width = 7.0 * static_cast<double>(w.size());
    if (w.front() == U'[' && w.back() == U']') {
      const double painted = 7.0 * static_cast<double>(w.size() - 2);
      out.paint.push_back({x, top, x + painted, top + kHeight});
      x += painted + 6;
      continue;
    }
    OcrWord word;
    word.text = text::to_utf8(w);
    word.left = x;
    word.top = top;
    word.width = width;
    word.height = kHeight;
    word.line_key = {1, 1, key};
    out.words.push_back(std::move(word));
    x += width + 6;
  }
  return out;
}

Finding known_name(const std::string& text, const BBox& box,
                   FindingType type = FindingType::NAME) {
  Finding f(type, text, 0, "name_heuristic");
  f.bbox = box;
  f.bbox_parts = {box};
  return f;
}

std::vector<std::string> texts_of(const std::vector<ResidualFinding>& hits,
                                  std::string_view label) {
  std::vector<std::string> out;
  for (const ResidualFinding& h : hits) {
    if (h.label == label) out.push_back(h.text);
  }
  return out;
}

class NameRuleHits : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// A line read with no known name painted on it.
TEST_F(NameRuleHits, AGivenNameWithItsSurnameIsReadLookAlikesIncludedAndOrdinaryWordsAreNot) {
  const struct {
    const char* what;
    const char* read;
    std::vector<std::string> names;
  } cases[] = {
      {"a surname in look-alikes", "19/03/2025 ΕΜΒΑΣΜΑ ΑΠΟ ΣΠΥΡΙΔΩΝ AATOY 2.030,00 €",
       {"ΣΠΥΡΙΔΩΝ AATOY"}},
      {"a given name in look-alikes", "ΠΛΗΡΩΜΗ ΣΕ AIKATEPINH ΓΙΑΝΝΟΠΟΥΛΟΥ 96,20 €",
       {"AIKATEPINH ΓΙΑΝΝΟΠΟΥΛΟΥ"}},
      {"a name in title case, punctuation after it", "Ο μισθωτής Ιωάννης Ραφαηλίδης, κάτοικος",
       {"Ιωάννης Ραφαηλίδης"}},
      {"two given-name forms in capitals", "Δικαιούχος ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΗΤΡΙΟΥ",
       {"ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΗΤΡΙΟΥ"}},
      {"a surname that is a given name's genitive, in title case",
       "Ο εκμισθωτής Κωνσταντίνος Αλεξίου, κάτοικος Πάτρας", {"Κωνσταντίνος Αλεξίου"}},
      {"a given name's genitive as surname of a woman", "Μισθώτρια: Μαρία Σταύρου",
       {"Μαρία Σταύρου"}},
      {"a surname written before its given name, in capitals",
       "19/03/2025 ΕΜΒΑΣΜΑ ΑΠΟ ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ 2.030,00 €", {"ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ"}},
      {"a short given name that is also a word and its surname after a label's colon",
       "Υπεύθυνη προσωπικού: Ζωή Καραθανάση, τηλ. 24210", {"Ζωή Καραθανάση"}},
      {"a given name and its surname in capitals after a role label's colon",
       "Υπεύθυνη προσωπικού: Ζωή ΚΑΡΑΘΑΝΑΣΗ", {"Ζωή ΚΑΡΑΘΑΝΑΣΗ"}},
      {"a given name and a label word after a label's colon", "Υπεύθυνη: Ζωή Διεύθυνση", {}},
      {"a card purchase at a shop named after a person", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΚΑΤΑΣΤΗΜΑ ΕΛΕΝΗ", {}},
      {"a company's words", "ΜΙΣΘΟΔΟΣΙΑ ΔΕΛΤΑ ΣΥΜΒΟΥΛΕΥΤΙΚΗ Ε.Π.Ε.", {}},
      {"two given-name forms in title case, the second no genitive",
       "ανοίγει την Κυριακή Παρασκευή", {}},
      {"a heading", "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΜΙΣΘΩΤΩΝ", {}},
      {"a heading's month before its year", "ΠΡΟΓΡΑΜΜΑ ΒΑΡΔΙΩΝ ΙΟΥΛΙΟΥ 2025", {}},
      {"a heading's months of a period", "Εξάμηνο Ιουλίου - Δεκεμβρίου 2025", {}},
      {"a stamp's words", "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε. * ΑΘΗΝΑ *", {}},
      {"a company's name, a given name's genitive in it, before its legal form",
       "ΑΣΠΙΣ ΖΩΗΣ ΑΣΦΑΛΙΣΤΙΚΗ Α.Ε.", {}},
      {"a person's name in capitals before a comma and a company",
       "ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ, ΔΕΛΤΑ Α.Ε.", {"ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ"}},
      {"a card purchase", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΣΟΥΠΕΡ ΜΑΡΚΕΤ 54,18 €", {}},
      {"a surname alone in look-alikes", "12/03/2025 ΜΕΤΑΦΟΡΑ AAMIIPOTIOYAOY 45,00 €", {}},
      {"a Latin line", "Dear Maria Smith, thank you", {}},
      // A row's number glued before the name by the cell's rule read as a
      // slash or a backslash is no part of the name.
      {"a row's number and a slash before the surname", "10/Σγουρός Δημοσθένης 1.294,96",
       {"Σγουρός Δημοσθένης"}},
      {"a row's number and a backslash before the surname", "5\\Ζερβού Αλεξάνδρα",
       {"Ζερβού Αλεξάνδρα"}},
      {"a year glued before a word", "2025/Σγουρός Δημοσθένης", {}},
      {"a date before a given name", "10/03/2025 Δημοσθένης", {}},
      // A card terminal's place on a statement row, its mark read in Greek
      // or Latin letters, names no person; a transfer's party does.
      {"a withdrawal at a terminal named by its street", "09.10.25 ΑΝΑΛΗΨΗ ΑΤΜ ΡΗΓΑ ΦΕΡΑΙΟΥ 37,94",
       {}},
      {"a terminal's mark in Latin letters", "ΑΝΑΛΗΨΗ ATM ΡΗΓΑ ΦΕΡΑΙΟΥ", {}},
      {"a terminal's mark read in both scripts", "ΑΝΑΛΗΨΗ A\u03a4\u039c ΡΗΓΑ ΦΕΡΑΙΟΥ", {}},
      {"a transfer's party after a terminal's row amount",
       "ΑΝΑΛΗΨΗ ATM 50,00 ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ", {"ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ"}},
  };
  for (const auto& c : cases) {
    const Line l = line(c.read);
    const std::vector<ResidualFinding> hits = name_rule_hits(l.words, {}, 0, kDpi, {}, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_RULE_LABEL), c.names) << c.what;
    EXPECT_TRUE(texts_of(hits, NAME_BESIDE_PAINT_LABEL).empty()) << c.what;
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.extraction, Extraction::OCR) << c.what;
      EXPECT_FALSE(h.known_only) << c.what;
      EXPECT_EQ(h.bbox_parts.size(), 2u) << c.what;
    }
  }
}

// A surname written first and its given name on one row that the engine
// read as two lines (a rule or paint beside them): still one person named.
TEST_F(NameRuleHits, ASurnameBeforeItsGivenNameIsReadAcrossTheEnginesLines) {
  Line l = line("ΕΜΒΑΣΜΑ ΑΠΟ ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ");
  l.words[3].line_key = {1, 2, 1};
  l.words[3].top += 1;
  const std::vector<ResidualFinding> hits = name_rule_hits(l.words, {}, 0, kDpi, {}, {}, {});
  std::vector<std::string> read = texts_of(hits, NAME_RULE_LABEL);
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::string>{"ΑΓΓΕΛΙΚΗ", "ΤΣΑΚΙΡΗ"}));
  // Far along the row, the given name is no neighbour.
  l.words[3].left += 40;
  EXPECT_TRUE(texts_of(name_rule_hits(l.words, {}, 0, kDpi, {}, {}, {}), NAME_RULE_LABEL).empty());
}

// A line with a known name painted on it ("[…]" its place).
// A card terminal's place on a statement row that the engine read as a line
// of its own (paint or a rule beside the row parts it): still the terminal's.
TEST_F(NameRuleHits, ATerminalsPlaceIsNoNameAcrossTheEnginesLines) {
  Line l = line("ΑΝΑΛΗΨΗ ΑΤΜ ΡΗΓΑ ΦΕΡΑΙΟΥ");
  for (std::size_t k : {2u, 3u}) {
    l.words[k].line_key = {1, 2, 1};
    l.words[k].top += 1;
  }
  EXPECT_TRUE(texts_of(name_rule_hits(l.words, {}, 0, kDpi, {}, {}, {}), NAME_RULE_LABEL).empty());
  // A name after another word than a terminal's mark is read.
  Line named = line("ΕΜΒΑΣΜΑ ΑΠΟ ΣΠΥΡΙΔΩΝ ΠΑΠΑΔΑΚΗΣ");
  for (std::size_t k : {2u, 3u}) {
    named.words[k].line_key = {1, 2, 1};
    named.words[k].top += 1;
  }
  EXPECT_EQ(texts_of(name_rule_hits(named.words, {}, 0, kDpi, {}, {}, {}), NAME_RULE_LABEL),
            (std::vector<std::string>{"ΣΠΥΡΙΔΩΝ ΠΑΠΑΔΑΚΗΣ"}));
}

TEST_F(NameRuleHits, ASurnameBesideThePaintOfItsKnownGivenNameIsRead) {
  const struct {
    const char* what;
    const char* read;
    const char* known;  // the painted known name
    std::vector<std::string> surnames;
  } cases[] = {
      {"a surname in look-alikes after the painted given name",
       "12/03/2025 ΜΕΤΑΦΟΡΑ [ΓΕΩΡΓΙΟΣ] AAMIIPOTIOYAOY 45,00 €", "ΓΕΩΡΓΙΟΣ", {"AAMIIPOTIOYAOY"}},
      {"a surname before the painted given name", "Μισθωτής: ΡΑΦΑΗΛΙΔΗΣ [ΙΩΑΝΝΗΣ]", "ΙΩΑΝΝΗΣ",
       {"ΡΑΦΑΗΛΙΔΗΣ"}},
      {"a title-case surname", "Ο μισθωτής [Ιωάννης] Ραφαηλίδης δηλώνει", "Ιωάννης",
       {"Ραφαηλίδης"}},
      {"a given name's genitive after the painted given name",
       "Ο εκμισθωτής [Κωνσταντίνος] Αλεξίου δηλώνει", "Κωνσταντίνος", {"Αλεξίου"}},
      {"a second surname after the painted whole name",
       "12/03/2025 ΜΕΤΑΦΟΡΑ [ΓΕΩΡΓΙΟΣ_ΛΑΜΠΡΟΠΟΥΛΟΣ] ΠΑΠΑΔΑΚΗΣ", "ΓΕΩΡΓΙΟΣ ΛΑΜΠΡΟΠΟΥΛΟΣ",
       {"ΠΑΠΑΔΑΚΗΣ"}},
      {"a second surname in look-alikes after the painted whole name",
       "Δικαιούχος [ΓΕΩΡΓΙΟΣ_ΠΑΠΑΔΑΚΗΣ] AAMIIPOTIOYAOY 45,00 €", "ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΑΚΗΣ",
       {"AAMIIPOTIOYAOY"}},
      {"a surname before the painted whole name", "Μισθωτής: Ραφαηλίδης [Ιωάννης_Χατζής]",
       "Ιωάννης Χατζής", {"Ραφαηλίδης"}},
      {"the painted name's own surname read apart after it",
       "Ο μισθωτής [Ιωάννης_Ραφαηλίδης] Ραφαηλίδης δηλώνει", "Ιωάννης Ραφαηλίδης",
       {"Ραφαηλίδης"}},
      {"a plain word after the painted whole name", "[Ιωάννης_Ραφαηλίδης] Διεύθυνση Αθήνα",
       "Ιωάννης Ραφαηλίδης", {}},
      {"a word of another case after the painted whole name",
       "[ΓΕΩΡΓΙΟΣ_ΛΑΜΠΡΟΠΟΥΛΟΣ] Παπαδάκης", "ΓΕΩΡΓΙΟΣ ΛΑΜΠΡΟΠΟΥΛΟΣ", {}},
      {"a transfer word glued to its preposition before the painted given name",
       "12/03/2025 ΜΕΤΑΦΟΡΑΠΡΟΣ [ΓΕΩΡΓΙΟΣ] 45,00 €", "ΓΕΩΡΓΙΟΣ", {}},
      {"a surname in look-alikes before the painted given name",
       "Δικαιούχος: AAMIIPOTIOYAOY [ΓΕΩΡΓΙΟΣ]", "ΓΕΩΡΓΙΟΣ", {"AAMIIPOTIOYAOY"}},
      {"a label of another case after the painted given name",
       "[ΓΕΩΡΓΙΟΣ] Διεύθυνση Αθήνα", "ΓΕΩΡΓΙΟΣ", {}},
      {"a painted surname, not a given name", "Κύριος [ΛΑΜΠΡΟΠΟΥΛΟΣ] ΑΘΗΝΑ", "ΛΑΜΠΡΟΠΟΥΛΟΣ", {}},
      {"a surname without a distinctive ending after a short painted given name",
       "Υπεύθυνη προσωπικού: [Ζωή] Καραθανάση, τηλ. 24210", "Ζωή", {"Καραθανάση"}},
      {"a label word of its case after a short painted given name",
       "Υπεύθυνη: [Ζωή] Διεύθυνση Βόλου", "Ζωή", {}},
  };
  for (const auto& c : cases) {
    const Line l = line(c.read);
    ASSERT_EQ(l.paint.size(), 1u) << c.what;
    const std::vector<Finding> known = {known_name(c.known, l.paint.front())};
    const std::vector<ResidualFinding> hits =
        name_rule_hits(l.words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_BESIDE_PAINT_LABEL), c.surnames) << c.what;
    EXPECT_TRUE(texts_of(hits, NAME_RULE_LABEL).empty()) << c.what;
  }
  // A surname candidate of the next cell, far on along the row, is no
  // surname of the painted given name.
  Line far = line("Υπεύθυνη: [Ζωή] Καραθανάση");
  const std::vector<Finding> given = {known_name("Ζωή", far.paint.front())};
  ASSERT_EQ(texts_of(name_rule_hits(far.words, {}, 0, kDpi, given, {}, {}), NAME_BESIDE_PAINT_LABEL),
            std::vector<std::string>{"Καραθανάση"});
  far.words.back().left += 30;
  EXPECT_TRUE(
      texts_of(name_rule_hits(far.words, {}, 0, kDpi, given, {}, {}), NAME_BESIDE_PAINT_LABEL)
          .empty());
  // Words that a painted value of another kind parts are no neighbours.
  const Line parted = line("Πατρώνυμο ΚΩΝΣΤΑΝΤΙΝΟΣ [800123456] ΓΕΩΡΓΙΟΥ");
  const std::vector<Finding> afm = {
      known_name("800123456", parted.paint.front(), FindingType::AFM)};
  EXPECT_EQ(name_rule_hits(parted.words, {}, 0, kDpi, {}, {}, {}).size(), 1u)
      << "read without the paint, the two words are neighbours";
  // Parted, the given name after the father's name label is read alone.
  EXPECT_EQ(texts_of(name_rule_hits(parted.words, {}, 0, kDpi, afm, {}, {}), NAME_RULE_LABEL),
            std::vector<std::string>{"ΚΩΝΣΤΑΝΤΙΝΟΣ"});
  // A known given name on another line, or on another page, pairs with no
  // word of this one.
  const Line l = line("12/03/2025 ΜΕΤΑΦΟΡΑ [ΓΕΩΡΓΙΟΣ] AAMIIPOTIOYAOY 45,00 €");
  const BBox lower{l.paint.front().x0, 300, l.paint.front().x1, 300 + kHeight};
  const std::vector<Finding> below = {known_name("ΓΕΩΡΓΙΟΣ", lower)};
  EXPECT_TRUE(name_rule_hits(l.words, {}, 0, kDpi, below, {}, {}).empty());
  Finding other_page = known_name("ΓΕΩΡΓΙΟΣ", l.paint.front());
  other_page.page_number = 1;
  const std::vector<Finding> elsewhere = {other_page};
  EXPECT_TRUE(name_rule_hits(l.words, {}, 0, kDpi, elsewhere, {}, {}).empty());
}

// A given name alone after a name's label: its surname painted, or none
// written. A label of another kind, an article, or a given name painted
// give nothing; a given name with its surname is one hit.
TEST_F(NameRuleHits, AGivenNameAloneAfterANameLabelIsRead) {
  const struct {
    const char* what;
    const char* read;
    const char* known;  // the painted known name, if any
    std::vector<std::string> names;
  } cases[] = {
      {"after a label and its colon", "Όνομα: Μαρία", nullptr, {"Μαρία"}},
      {"after a label without colon", "Ονοματεπώνυμο Γεώργιος", nullptr, {"Γεώργιος"}},
      {"its surname painted", "Ονοματεπώνυμο: ΓΕΩΡΓΙΟΣ [ΠΑΠΑΔΑΚΗΣ]", "ΠΑΠΑΔΑΚΗΣ", {"ΓΕΩΡΓΙΟΣ"}},
      {"a label and the field's holder", "Όνομα δικαιούχου: Σταύρος", nullptr, {"Σταύρος"}},
      {"with its surname, one hit", "Όνομα: Μαρία Παπαδάκη", nullptr, {"Μαρία Παπαδάκη"}},
      {"an article", "Ανοιχτά την Κυριακή", nullptr, {}},
      {"a label of another kind", "Τηλέφωνο: Ελένη", nullptr, {}},
      {"no given name after the label", "Ονοματεπώνυμο Πατρός", nullptr, {}},
      {"the given name painted", "Όνομα: [ΜΑΡΙΑ] Διεύθυνση", "ΜΑΡΙΑ", {}},
  };
  for (const auto& c : cases) {
    const Line l = line(c.read);
    std::vector<Finding> known;
    if (c.known != nullptr) {
      ASSERT_EQ(l.paint.size(), 1u) << c.what;
      known.push_back(known_name(c.known, l.paint.front()));
    }
    const std::vector<ResidualFinding> hits = name_rule_hits(l.words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_RULE_LABEL), c.names) << c.what;
    EXPECT_TRUE(texts_of(hits, NAME_BESIDE_PAINT_LABEL).empty()) << c.what;
  }
}

// A name wrapped in its table cell: the given name ends its line in the
// cell, the surname stands alone on the line below, under the cell's first
// word. Read whole, or with the given name painted, its surname.
TEST_F(NameRuleHits, ANameWrappedInItsTableCellIsRead) {
  const auto word = keyed_word;
  const struct {
    const char* what;
    double below_left;  // where the surname's line starts
    double below_top;
    const char* surname;
    bool given_painted;
    std::vector<std::string> names;
    std::vector<std::string> beside;
    const char* given = "Αικατερίνη";
  } cases[] = {
      {"under the cell", 200, 113, "Καραγιάννη", false, {"Αικατερίνη Καραγιάννη"}, {}},
      {"in capitals", 200, 113, "ΚΑΡΑΓΙΑΝΝΗ", false, {}, {}},
      {"the given name painted", 200, 113, "Καραγιάννη", true, {}, {"Καραγιάννη"}},
      {"the given name painted, in capitals", 200, 113, "ΚΑΡΑΓΙΑΝΝΗ", true, {}, {"ΚΑΡΑΓΙΑΝΝΗ"},
       "ΑΙΚΑΤΕΡΙΝΗ"},
      // The next field's label under a painted given name of a form, read
      // alone or with the field's rule read as a letter before it.
      {"a field's label under the paint", 200, 113, "ΑΜΚΑ", true, {}, {}, "ΠΑΡΑΣΚΕΥΗ"},
      {"a label with its rule before it", 200, 113, "ΙΑΦΜ", true, {}, {}, "ΠΑΡΑΣΚΕΥΗ"},
      {"a label with its rule in Latin", 200, 113, "IΑΦΜ", true, {}, {}, "ΠΑΡΑΣΚΕΥΗ"},
      // The rule read as a letter, and the label's first letter misread.
      {"a label misread after its rule", 200, 113, "ΙΔΦΜ", true, {}, {}, "ΠΑΡΑΣΚΕΥΗ"},
      {"a label misread after its rule as a bar", 200, 113, "|ΑΦΗ", true, {}, {}, "ΠΑΡΑΣΚΕΥΗ"},
      {"a label's Α beside its rule read as Δ, another letter misread", 200, 113, "ΙΔΩΜ", true, {},
       {}, "ΠΑΡΑΣΚΕΥΗ"},
      {"two letters misread past the stroke's neighbour", 200, 113, "ΙΔΩΝ", true, {}, {"ΙΔΩΝ"},
       "ΠΑΡΑΣΚΕΥΗ"},
      {"a surname that starts with the stroke's letter", 200, 113, "ΙΩΑΝΝΟΥ", true, {},
       {"ΙΩΑΝΝΟΥ"}, "ΠΑΡΑΣΚΕΥΗ"},
      {"under another cell", 330, 113, "Καραγιάννη", false, {}, {}},
      {"two lines below", 200, 140, "Καραγιάννη", false, {}, {}},
      {"a common word below", 200, 113, "Σύνολο", false, {}, {}},
      // A table by months: one month's name over the next's.
      {"a month under a month", 200, 113, "Αύγουστος", false, {}, {}, "Ιούλιος"},
      {"a surname under a month's form", 200, 113, "Καραγιάννης", false,
       {"Ιούλιος Καραγιάννης"}, {}, "Ιούλιος"},
  };
  for (const auto& c : cases) {
    std::vector<OcrWord> words = {word("12/03/2025", 72, 100, 1)};
    OcrWord given = word(c.given, 200, 100, 1);
    std::vector<Finding> known;
    if (c.given_painted) {
      known.push_back(known_name(c.given, {given.left, given.top, given.left + given.width,
                                           given.top + given.height}));
    } else {
      words.push_back(given);
    }
    words.push_back(word(c.surname, c.below_left, c.below_top, 2));
    const std::vector<ResidualFinding> hits = name_rule_hits(words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_RULE_LABEL), c.names) << c.what;
    EXPECT_EQ(texts_of(hits, NAME_BESIDE_PAINT_LABEL), c.beside) << c.what;
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.bbox_parts.size(), text::split(text::to_u32(h.text)).size()) << c.what;
    }
  }
}

// A weekday's name before its date ("Παρασκευή 12/06/2026", the date read
// or painted) is the date's day: the word under it is no surname of it.
// Ending its line, the same word is a given name's.
TEST_F(NameRuleHits, AWeekdayBeforeItsDateIsNoGivenNameOverTheNextLine) {
  const auto word = keyed_word;
  const struct {
    const char* what;
    const char* after;  // the figure after the given name's form on its line, or none
    bool after_painted;
    std::vector<std::string> names;
  } cases[] = {
      {"a date read after it", "12/06/2026,", false, {}},
      {"a date painted after it", "12/06/2026", true, {}},
      {"nothing after it", nullptr, false, {"Παρασκευή Αναχώρηση"}},
  };
  for (const auto& c : cases) {
    std::vector<OcrWord> words = {word("Παρασκευή", 200, 100, 1)};
    const OcrWord after = word(c.after ? c.after : "", 270, 100, 1);
    std::vector<Finding> known;
    if (c.after != nullptr && c.after_painted) {
      known.push_back(known_name(c.after,
                                 {after.left, after.top, after.left + after.width, after.top + after.height},
                                 FindingType::DATE));
    } else if (c.after != nullptr) {
      words.push_back(after);
    }
    words.push_back(word("Αναχώρηση", 200, 113, 2));
    const std::vector<ResidualFinding> hits = name_rule_hits(words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_RULE_LABEL), c.names) << c.what;
  }
}

// A surname left on a row of a column whose names were painted, its given
// name read too damaged to pair: read where its cell starts under or over
// the start of a painted known name on the row right above or below, across
// it and in its case.
TEST_F(NameRuleHits, ASurnameInAColumnOfPaintedNamesIsRead) {
  const struct {
    const char* what;
    const char* cell;  // the row's cell, read from x = `left`, 6 points between words
    double left;
    double top;
    const char* known;  // the painted name, 150 points wide from `known_left`, top 100
    double known_left;
    FindingType type;
    std::vector<std::string> beside;
  } cases[] = {
      {"on the row below", "/EAn(iS6a Μαυροματάκη", 50, 113, "Αθανάσιος Γκούμας", 50,
       FindingType::NAME, {"Μαυροματάκη"}},
      {"read with a micro sign, on the row above", "/EAn(iS6a Μαυροµατάκη", 50, 87,
       "Αθανάσιος Γκούμας", 50, FindingType::NAME, {"Μαυροµατάκη"}},
      {"in capitals under capitals, written first", "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΑΝΝ1Σ", 50, 113,
       "ΚΟΝΤΟΣ ΓΕΩΡΓΙΟΣ", 50, FindingType::NAME, {"ΠΑΠΑΔΟΠΟΥΛΟΣ"}},
      {"two rows below", "/EAn(iS6a Μαυροματάκη", 50, 130, "Αθανάσιος Γκούμας", 50,
       FindingType::NAME, {}},
      {"in the next column", "Μαυροματάκη", 230, 113, "Αθανάσιος Γκούμας", 50, FindingType::NAME,
       {}},
      {"no distinctive ending", "/EAn(iS6a Κόντος", 50, 113, "Αθανάσιος Γκούμας", 50,
       FindingType::NAME, {}},
      {"in capitals under a name in small letters", "/EAn(iS6a ΜΑΥΡΟΜΑΤΑΚΗ", 50, 113,
       "Αθανάσιος Γκούμας", 50, FindingType::NAME, {}},
      {"under the paint of another kind", "/EAn(iS6a Μαυροματάκη", 50, 113, "Αθανάσιος Γκούμας",
       50, FindingType::ADDRESS, {}},
      {"a company's name with its legal form", "ΚΑΠΑ ΝΑΥΤΙΛΙΑΚΗ Α.Ε.", 50, 113, "ΙΩΑΝΝΑ ΠΕΤΡΙΔΟΥ",
       50, FindingType::NAME, {}},
      {"a shop in a description under a painted name after a transfer word",
       "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΑΒ ΒΑΣΙΛΟΠΟΥΛΟΣ", 50, 113, "ΑΝΤΩΝΙΟΣ ΤΣΑΚΙΡΗΣ", 155, FindingType::NAME,
       {}},
  };
  for (const auto& c : cases) {
    std::vector<OcrWord> words;
    double left = c.left;
    for (const std::u32string& w : text::split(text::to_u32(c.cell))) {
      words.push_back(word_at(w, left, c.top));
      left += 7.0 * static_cast<double>(w.size()) + 6;
    }
    words.push_back(word_at(U"219128038", 400, c.top));
    const std::vector<Finding> known = {
        known_name(c.known, {c.known_left, 100, c.known_left + 150, 100 + kHeight}, c.type)};
    const std::vector<ResidualFinding> hits = name_rule_hits(words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_BESIDE_PAINT_LABEL), c.beside) << c.what;
    EXPECT_TRUE(texts_of(hits, NAME_RULE_LABEL).empty()) << c.what;
  }
}

// A surname that OCR ran together with the word of the cell before it (no
// blank between the cells, the column's rule read as nothing): the word is
// cut after its last small letter where the paint of the column's known
// name on the row above starts next to there, and the piece judged as its
// cell's first word.
TEST_F(NameRuleHits, ASurnameGluedToTheCellBeforeItIsCutAtThePaintedColumn) {
  const struct {
    const char* what;
    const char* glued;  // read from x = 50 on the row below the paint (top 113)
    int column;         // the characters of `glued` left of the paint's start
    double paint_width;
    std::vector<std::string> beside;
  } cases[] = {
      {"Latin look-alikes, the paint at the case change", "TopvaBoqKAPAMHTZAKH", 8, 150,
       {"KAPAMHTZAKH"}},
      {"the paint a character off the case change", "ΤύρναβοςΣΤΑΥΡΙΔΟΥ", 7, 150, {"ΣΤΑΥΡΙΔΟΥ"}},
      {"the paint two characters off the case change", "ΤύρναβοςΣΤΑΥΡΙΔΟΥ", 10, 150,
       {"ΣΤΑΥΡΙΔΟΥ"}},
      {"one case: the paint's start alone cuts no word", "ΛΑΡΙΣΑΠΑΠΑΔΟΠΟΥΛΟΥ", 6, 150, {}},
      {"the piece has no surname's ending", "ΤύρναβοςΑΛΚΗΣΤΗ", 8, 150, {}},
      {"the paint ends inside the word", "ΤύρναβοςΣΤΑΥΡΙΔΟΥ", 8, 30, {}},
  };
  for (const auto& c : cases) {
    const std::u32string glued = text::to_u32(c.glued);
    const std::vector<OcrWord> words = {word_at(glued, 50, 113),
                                        word_at(U"ΑΛΚΗΣΤΗ", 56 + 7.0 * glued.size(), 113)};
    const double start = 50 + 7.0 * c.column;
    const std::vector<Finding> known = {
        known_name("ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ", {start, 100, start + c.paint_width, 100 + kHeight})};
    const std::vector<ResidualFinding> hits = name_rule_hits(words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_BESIDE_PAINT_LABEL), c.beside) << c.what;
    EXPECT_TRUE(texts_of(hits, NAME_RULE_LABEL).empty()) << c.what;
    for (const ResidualFinding& h : hits) {
      ASSERT_EQ(h.bbox_parts.size(), 1u) << c.what;
      // The hit's box is the piece's: it starts within three characters
      // of the paint's start, not at the glued word's start.
      EXPECT_GT(h.bbox_parts[0].x0, start - 7.0 * 3) << c.what;
      EXPECT_NEAR(h.bbox_parts[0].x1, 50 + 7.0 * glued.size(), 0.5) << c.what;
    }
  }
}

// A whole name left in a cell between two painted whole names of its
// column, its given name one the rules do not know and its surname without
// a distinctive ending: read when its cell starts where both paints start,
// in their case, and holds its two words alone.
TEST_F(NameRuleHits, ANameCellBetweenPaintedNamesOfItsColumnIsRead) {
  const struct {
    const char* what;
    // Read from x = `left` on the row at top 113, 6 points between words
    // ("+": pieces of a word read apart with no gap between them).
    const char* cell;
    double left;
    // The painted names of the rows at top 100 and 126 ("": none), from
    // x = 50 (past the glued characters).
    const char* above;
    const char* below;
    std::vector<std::string> beside;
    int glued = 0;  // the characters of the first word left of the paints' start
  } cases[] = {
      {"capitals in Latin look-alikes", "PQTEINOY ΑΛΚΗΣΤΗ", 50, "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ",
       "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {"PQTEINOY ΑΛΚΗΣΤΗ"}},
      {"glued to the town of the cell before it", "TopvaBoqPQTEINOY ΑΛΚΗΣΤΗ", 50,
       "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ", "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {"PQTEINOY ΑΛΚΗΣΤΗ"}, 8},
      {"its given name read in two pieces", "ΦΩΤΕΙΝΟΥ ΑΛ+ΚΗΣΤΗ", 50, "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ",
       "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {"ΦΩΤΕΙΝΟΥ ΑΛ ΚΗΣΤΗ"}},
      {"a short word a blank apart", "ΦΩΤΕΙΝΟΥ ΑΛ ΚΗΣΤΗ", 50, "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ",
       "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {}},
      {"title case", "Φλώρου Αλκήστη", 50, "Ντόκος Αριστείδης", "Κεχαγιά Ζωή",
       {"Φλώρου Αλκήστη"}},
      {"paint above alone", "PQTEINOY ΑΛΚΗΣΤΗ", 50, "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ", "", {}},
      {"paint below alone", "PQTEINOY ΑΛΚΗΣΤΗ", 50, "", "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {}},
      {"a company with its legal form", "ΑΡΤΟΠΟΙΙΑ ΘΕΣΣΑΛΙΑΣ Ο.Ε.", 50, "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ",
       "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {}},
      {"three words", "ΑΓΟΡΑ ΜΕΣΩ ΚΑΡΤΑΣ", 50, "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ", "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ",
       {}},
      {"given names alone painted around it", "PQTEINOY ΑΛΚΗΣΤΗ", 50, "ΕΥΣΤΡΑΤΙΟΣ", "ΣΠΥΡΙΔΩΝ",
       {}},
      {"capitals between names in small letters", "PQTEINOY ΑΛΚΗΣΤΗ", 50, "Ντόκος Αριστείδης",
       "Κεχαγιά Ζωή", {}},
      {"its cell starting past the paints' start", "PQTEINOY ΑΛΚΗΣΤΗ", 90,
       "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ", "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {}},
      {"a figure in a word", "PQTE1NOY ΑΛΚΗΣΤΗ", 50, "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ",
       "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", {}},
  };
  for (const auto& c : cases) {
    std::vector<OcrWord> words;
    double left = c.left;
    for (const std::u32string& w : text::split(text::to_u32(c.cell))) {
      std::size_t from = 0;
      while (from <= w.size()) {
        const std::size_t plus = std::min(w.find(U'+', from), w.size());
        const std::u32string piece = w.substr(from, plus - from);
        words.push_back(word_at(piece, left, 113));
        left += 7.0 * static_cast<double>(piece.size());
        from = plus + 1;
      }
      left += 6;
    }
    words.push_back(word_at(U"492712137", 400, 113));
    const double start = 50 + 7.0 * c.glued;
    std::vector<Finding> known;
    if (*c.above) known.push_back(known_name(c.above, {start, 100, start + 150, 100 + kHeight}));
    if (*c.below) known.push_back(known_name(c.below, {start, 126, start + 150, 126 + kHeight}));
    const std::vector<ResidualFinding> hits = name_rule_hits(words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_BESIDE_PAINT_LABEL), c.beside) << c.what;
    EXPECT_TRUE(texts_of(hits, NAME_RULE_LABEL).empty()) << c.what;
  }
}

// A surname left in a Greek name column, as printed or read in Latin
// look-alikes: read where its cell starts under the paint of a known Greek
// name on the row above, with the paint of a known name on its own row and
// no word read between.
TEST_F(NameRuleHits, ASurnameBesideThePaintOfItsRowAndColumnIsRead) {
  const struct {
    const char* what;
    const char* cell;  // the row's words on its row (top 113), 6 points apart, its last from x = 50
    const char* above;  // the painted name above, from x = 50, top 100
    double row_paint;   // where the paint of the row's own name starts (0: none)
    std::vector<std::string> beside;
    bool wrapped = false;  // the paint above of one name part alone
  } cases[] = {
      {"capitals, the given name painted in the next column", "PANTH", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ",
       200, {"PANTH"}},
      {"its cell's rule glued before it", "|PANTH", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 200, {"PANTH"}},
      {"its row's number before it", "5 ΡΑΠΤΗ", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 200, {"ΡΑΠΤΗ"}},
      {"in Greek letters, its cell's rule read as an iota", "ΙΑλεξίου", "Ρουσσάκης Αντώνιος", 115,
       {"ΙΑλεξίου"}},
      {"a label word", "ΑΜΚΑ", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 200, {}},
      {"small letters, the given name painted right after it", "AAeEfovu", "Ρουσσάκης Αντώνιος",
       115, {"AAeEfovu"}},
      {"no paint on its row", "PANTH", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 0, {}},
      {"a word read between it and its row's paint", "PANTH 219128038", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ",
       200, {}},
      {"a name in Latin letters painted above", "PANTH", "John Smith", 200, {}},
      {"a transfer's description under a surname wrapped in its cell", "ΠΛΗΡΩΜΗΣΕ",
       "ΔΗΜΗΤΡΙΟΥ", 120, {}, true},
      {"a figure in it", "GR16", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 200, {}},
      {"a letter without a Greek reading", "Maria", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 200, {}},
      {"three letters", "PAN", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 200, {}},
      {"not capitalised", "pantH", "ΘΕΟΧΑΡΟΠΟΥΛΟΣ ΑΧΙΛΛΕΑΣ", 200, {}},
  };
  for (const auto& c : cases) {
    std::vector<OcrWord> words;
    const std::vector<std::u32string> cell = text::split(text::to_u32(c.cell));
    double left = 50;
    // A row's number opens the row left of the column.
    if (cell.size() == 2 && text::is_digit(cell.front().front())) left = 50 - 13;
    for (const std::u32string& w : cell) {
      words.push_back(word_at(w, left, 113));
      left += 7.0 * static_cast<double>(w.size()) + 6;
    }
    words.push_back(word_at(U"219128038", 400, 113));
    // The name above painted by its words, as the column's rows are.
    std::vector<Finding> known = {known_name(c.above, {50, 100, 150, 100 + kHeight}),
                                  known_name(c.above, {160, 100, 250, 100 + kHeight})};
    if (c.wrapped) known.pop_back();
    if (c.row_paint > 0) {
      known.push_back(known_name("ΔΕΣΠΟΙΝΑ", {c.row_paint, 113, c.row_paint + 60, 113 + kHeight}));
    }
    const std::vector<ResidualFinding> hits = name_rule_hits(words, {}, 0, kDpi, known, {}, {});
    EXPECT_EQ(texts_of(hits, NAME_BESIDE_PAINT_LABEL), c.beside) << c.what;
    EXPECT_TRUE(texts_of(hits, NAME_RULE_LABEL).empty()) << c.what;
  }
}

// A name is alerted once: not where it lies on proved paint, and not where a
// hit of the page already reads it at its place.
TEST_F(NameRuleHits, NoHitOverProvedPaintOrOverAHitThatReadsTheName) {
  const Line l = line("19/03/2025 ΕΜΒΑΣΜΑ ΑΠΟ ΣΠΥΡΙΔΩΝ AATOY 2.030,00 €");
  const OcrWord& given = l.words[3];
  const OcrWord& surname = l.words[4];
  ASSERT_EQ(given.text, "ΣΠΥΡΙΔΩΝ");
  const Box whole{given.left - 1, given.top - 1, surname.left + surname.width + 1,
                  surname.top + surname.height + 1};
  EXPECT_TRUE(name_rule_hits(l.words, {}, 0, kDpi, {}, std::vector<Box>{whole}, {}).empty());
  // The given name on paint, the surname readable: the surname alone.
  const Box under_given{given.left - 1, given.top - 1, given.left + given.width + 1,
                        given.top + given.height + 1};
  const std::vector<ResidualFinding> half = name_rule_hits(l.words, {}, 0, kDpi, {}, std::vector<Box>{under_given}, {});
  EXPECT_EQ(texts_of(half, NAME_RULE_LABEL), std::vector<std::string>{"AATOY"});

  ResidualFinding known;
  known.page_number = 0;
  known.text = "ΣΠΥΡΙΔΩΝ AATOY";
  known.label = std::string(KNOWN_FINDING_LABEL);
  known.bbox_parts = {{given.left, given.top, surname.left + surname.width, surname.top + kHeight}};
  EXPECT_TRUE(name_rule_hits(l.words, {}, 0, kDpi, {}, {}, std::vector<ResidualFinding>{known}).empty());
  // A hit elsewhere on the page hides nothing.
  known.bbox_parts = {{50, 400, 200, 410}};
  EXPECT_EQ(name_rule_hits(l.words, {}, 0, kDpi, {}, {}, std::vector<ResidualFinding>{known}).size(), 1u);
}

// A name hit boxed at (20, 20)-(120, 44) on a white page 140 x 60 at
// 72 DPI, with the given ink drawn in.
TEST(NameReadOverRule, OnlyAThinBandAcrossTheBoxIsARule) {
  struct Ink {
    int x0, y0, x1, y1;
    std::uint8_t grey;
  };
  struct Case {
    const char* what;
    std::vector<Ink> ink;
    bool rule;
  };
  const Case cases[] = {
      {"a grey signature line across the box", {{10, 38, 130, 41, 150}}, true},
      {"a black table rule across the box", {{20, 30, 120, 32, 0}}, true},
      {"no ink at all", {}, false},
      {"letters standing on the line",
       {{10, 38, 130, 41, 150}, {30, 24, 36, 38, 20}, {50, 24, 56, 38, 20}},
       false},
      {"a short stroke, no rule", {{20, 38, 40, 41, 0}}, false},
      {"a band too tall for a rule", {{20, 24, 120, 40, 0}}, false},
  };
  for (const Case& c : cases) {
    Image page(140, 60, Image::Format::Grey, 255);
    for (const Ink& i : c.ink) {
      for (int y = i.y0; y < i.y1; ++y) {
        for (int x = i.x0; x < i.x1; ++x) page.at(x, y) = i.grey;
      }
    }
    ResidualFinding hit;
    hit.text = "Ετος Ελενα";
    hit.label = std::string(NAME_RULE_LABEL);
    hit.bbox_parts = {{20, 20, 60, 44}, {66, 20, 120, 44}};
    EXPECT_EQ(residual_scan::name_read_over_rule(hit, page, kDpi), c.rule) << c.what;
  }
  // Every box must hold the rule alone: letters in one of them keep the hit.
  Image page(140, 60, Image::Format::Grey, 255);
  for (int x = 10; x < 130; ++x) {
    for (int y = 38; y < 41; ++y) page.at(x, y) = 150;
  }
  for (int y = 24; y < 38; ++y) page.at(90, y) = 0;
  ResidualFinding hit;
  hit.bbox_parts = {{20, 20, 60, 44}, {66, 20, 120, 44}};
  EXPECT_FALSE(residual_scan::name_read_over_rule(hit, page, kDpi));
  hit.bbox_parts.clear();
  EXPECT_FALSE(residual_scan::name_read_over_rule(hit, page, kDpi));
}

}  // namespace
}  // namespace quorvel
