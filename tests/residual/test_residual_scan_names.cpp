// Person names read on an OCR page of the copy by the given-name rules: a
// given name with its surname that no known value holds, words read in Latin
// look-alikes on a Greek line included, and a surname beside the paint of a
// known given name. Headings, a stamp's words, a surname alone, a word of
// another case beside the paint, paint itself and a name already alerted
// give nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"a heading", "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΜΙΣΘΩΤΩΝ", {}},
      {"a stamp's words", "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε. * ΑΘΗΝΑ *", {}},
      {"a card purchase", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΣΟΥΠΕΡ ΜΑΡΚΕΤ 54,18 €", {}},
      {"a surname alone in look-alikes", "12/03/2025 ΜΕΤΑΦΟΡΑ AAMIIPOTIOYAOY 45,00 €", {}},
      {"a Latin line", "Dear Maria Smith, thank you", {}},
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

// A line with a known name painted on it ("[…]" its place).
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
      {"the whole name painted", "12/03/2025 ΜΕΤΑΦΟΡΑ [ΓΕΩΡΓΙΟΣ_ΛΑΜΠΡΟΠΟΥΛΟΣ] ΠΑΠΑΔΑΚΗΣ",
       "ΓΕΩΡΓΙΟΣ ΛΑΜΠΡΟΠΟΥΛΟΣ", {}},
      {"a transfer word glued to its preposition before the painted given name",
       "12/03/2025 ΜΕΤΑΦΟΡΑΠΡΟΣ [ΓΕΩΡΓΙΟΣ] 45,00 €", "ΓΕΩΡΓΙΟΣ", {}},
      {"a surname in look-alikes before the painted given name",
       "Δικαιούχος: AAMIIPOTIOYAOY [ΓΕΩΡΓΙΟΣ]", "ΓΕΩΡΓΙΟΣ", {"AAMIIPOTIOYAOY"}},
      {"a label of another case after the painted given name",
       "[ΓΕΩΡΓΙΟΣ] Διεύθυνση Αθήνα", "ΓΕΩΡΓΙΟΣ", {}},
      {"a painted surname, not a given name", "Κύριος [ΛΑΜΠΡΟΠΟΥΛΟΣ] ΑΘΗΝΑ", "ΛΑΜΠΡΟΠΟΥΛΟΣ", {}},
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
  // Words that a painted value of another kind parts are no neighbours.
  const Line parted = line("Πατρώνυμο ΚΩΝΣΤΑΝΤΙΝΟΣ [800123456] ΓΕΩΡΓΙΟΥ");
  const std::vector<Finding> afm = {
      known_name("800123456", parted.paint.front(), FindingType::AFM)};
  EXPECT_EQ(name_rule_hits(parted.words, {}, 0, kDpi, {}, {}, {}).size(), 1u)
      << "read without the paint, the two words are neighbours";
  EXPECT_TRUE(name_rule_hits(parted.words, {}, 0, kDpi, afm, {}, {}).empty());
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

}  // namespace
}  // namespace quorvel
