// Signature-role headings and the printed names below them.
#include "names/signatory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using signatory::FindingPtr;
using signatory::Token;
using text::u32;
using FT = FindingType;

// Words of one printed line share a `row`; in these tests the heading and the name below it get
// different numbers. The fourth field stays empty.
Token tok(std::string_view text, double x0, double y0, double x1, double y1, std::int64_t row) {
  return {u32(text), TokenBox{x0, y0, x1, y1}, row, {}};
}

// One row of words 6 units per character and 4 apart, 10 high, at (x, y).
std::vector<Token> words(std::string_view line, std::int64_t row = 0, double x = 0, double y = 0) {
  std::vector<Token> out;
  // The line is split as code points, so a Greek letter counts once and not as two UTF-8 bytes.
  // "Ελένη" is 30 wide: at x = 0 it ends at 30 and the next word starts at 34.
  for (const std::u32string& w : text::split(u32(line))) {
    const double width = 6.0 * static_cast<double>(w.size());
    out.push_back({w, TokenBox{x, y, x + width, y + 10}, row, {}});
    x += width + 4;
  }
  return out;
}

// ---------------------------------------------------------------- headings

TEST(SignatoryHeadings, RoleWordsAndThePageTest) {
  struct Case {
    const char* word;
    bool role;
  };
  // A role has to be the whole word: "Deans" is refused although it begins with "Dean". A missing
  // accent, a closing full stop or colon and Latin capitals among the Greek ones do not matter.
  // "Πρόεδρος" is no role by itself; it counts only in the deputy rows of the next test.
  const Case cases[] = {
      {"ΓΡΑΜΜΑΤΕΑΣ", true},  {"Γραμματέας", true}, {"γραμματεας", true},  {"Κοσμητορας.", true},
      {"Γραμματέας:", true}, {"ΓPAMMATEAΣ", true}, {"Secretary", true},   {"SIGNATORY", true},
      {"Dean", true},        {"Deans", false},     {"Γραμματεύς", true},  {"Γραμματεα", false},
      {"Πρύτανης", true},    {"Υπογράφων", true},  {"Υπογράφουσα", true}, {"Γραμματέως", true},
      {"Πρόεδρος", false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(signatory::role_word(u32(c.word)), c.role) << c.word;

  struct Text {
    const char* text;
    bool possible;
  };
  // `possible` judges a whole text and may say yes too often: "η αναπλήρωση του ποσού" passes
  // without naming a signatory. A yes therefore proves no heading; `heading` decides that for a
  // row.
  const Text texts[] = {
      {"Ο Γραμματέας της Σχολής", true},
      {"η αναπλήρωση του ποσού", true},
      {"Αναπληρ. Πρόεδρος", true},
      {"Ο Πρόεδρος", false},
      {"", false},
      {"  \n ", false},
  };
  for (const Text& t : texts) EXPECT_EQ(signatory::possible(u32(t.text)), t.possible) << t.text;
}

TEST(SignatoryHeadings, RoleRowsAndDeputyRows) {
  struct Case {
    const char* row;
    bool heading;
  };
  // A deputy row that runs on to "της Σχολής" needs its article in front, except with the short
  // "Αναπληρ. Πρόεδρος". One wrong letter, as in "Σχσλής", is tolerated, but the lost one in
  // "Σχολή" is not. Three words may stand between the deputy word and "της" (Α Β Γ), four may not,
  // and a hyphen or a digit among them refuses the row.
  const Case cases[] = {
      {"Γραμματέας", true},
      {"Γραμματέας:", true},
      {"Ο Αναπληρωτής Κοσμήτορας", true},
      {"Κοσμήτορας Ο", true},
      {"Η Γραμματέας", true},
      {"Ο Πρύτανης,", false},
      {"Αναπληρωτής Κοσμήτορας της Σχολής", false},
      {"Αναπληρ. Κοσμήτορας της Σχολής", false},
      {"Ο Αναπληρ. Κοσμήτορας της Σχολής", true},
      {"Η Αναπληρώτρια Πρόεδρος της Σχολής", true},
      {"Ο Αναπληρωτής Πρόεδρος της Σχολής", true},
      {"Αναπληρ. Πρόεδρος της Σχολής", true},
      {"Η Αναπληρώτρια Προϊσταμένη της Γραμματείας", true},
      {"Αναπληρώτρια Πρόεδρος της Σχολής", false},
      {"Η Αναπληρώτρια Πρόεδρος της Σχσλής", true},
      {"Η Αναπληρώτρια Πρόεδρος της Σχολή", false},
      {"Η Αναπληρώτρια Πρόεδρος του Τμήματος", false},
      {"Η Αναπληρώτρια Πρόεδρος Α-Β της Σχολής", false},
      {"Η Αναπληρώτρια Πρόεδρος 2 της Σχολής", false},
      {"Η Αναπληρώτρια Α Β Γ της Σχολής", true},
      {"Η Αναπληρώτρια Α Β Γ Δ της Σχολής", false},
      {"Ο Γραμματέας Ο Γραμματέας Ο", false},
      {"", false},
      {". ,", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(signatory::heading(words(c.row)), c.heading) << c.row;
  }
}

// ---------------------------------------------------------------- printed names

std::vector<std::string> added_texts(const std::vector<FindingPtr>& result, std::size_t inputs) {
  std::vector<std::string> out;
  // Relies on `complete` returning the input findings first and appending its own; `inputs` is how
  // many to skip.
  for (std::size_t k = inputs; k < result.size(); ++k) out.push_back(result[k]->text);
  return out;
}

TEST(SignatoryComplete, TheWorkedExampleAtPaddingZeroAndFive) {
  const std::vector<Token> tokens = {
      tok("Γραμματέας", 100, 200, 180, 212, 0),
      tok("Ελένη", 110, 240, 150, 251, 1),
      tok("Δημητρίου", 154, 240, 200, 251, 1),
  };
  // Page 3 here against the page 0 expected of the new name shows that the number is not taken
  // from the input findings.
  const auto date = std::make_shared<Finding>(FT::DATE, "1/2/2020", 3, "regex");
  const std::vector<FindingPtr> input = {date};

  const std::vector<FindingPtr> plain = signatory::complete(tokens, input);
  ASSERT_EQ(plain.size(), 2u);
  // Compares pointers, so the input finding must come back as the same object and not as an equal
  // copy.
  EXPECT_EQ(plain[0], date);
  const Finding& f = *plain[1];
  EXPECT_EQ(f.type, FT::NAME);
  EXPECT_EQ(f.text, "Ελένη Δημητρίου");
  EXPECT_EQ(f.page_number, 0);
  EXPECT_EQ(f.source, "name_span_review");
  EXPECT_EQ(f.confidence(), Confidence::REVIEW);
  EXPECT_EQ(f.association_context, "ocr_mixed_person_span:local_complete;signature_role");
  EXPECT_EQ(f.bbox, (BBox{110, 240, 200, 251}));
  EXPECT_EQ(f.bbox_parts, (std::vector<BBox>{{110, 240, 150, 251}, {154, 240, 200, 251}}));

  const std::vector<FindingPtr> padded = signatory::complete(tokens, input, 5);
  ASSERT_EQ(padded.size(), 2u);
  // Each part grows by 5 on all four sides. The blank between the words is only 4 wide, so the
  // padded parts overlap from 149 to 155.
  EXPECT_EQ(padded[1]->bbox_parts, (std::vector<BBox>{{105, 235, 155, 256}, {149, 235, 205, 256}}));
  EXPECT_EQ(padded[1]->bbox, (BBox{105, 235, 205, 256}));

  // At the page's corner the padded left and top stay at 0.
  const std::vector<Token> corner = {
      tok("Γραμματέας", 0, 0, 80, 12, 0),
      tok("Ελένη", 2, 14, 42, 25, 1),
      tok("Δημητρίου", 46, 14, 92, 25, 1),
  };
  // The first word's left edge, 2 - 5 = -3, is held at 0, while its top is simply 14 - 5 = 9.
  // `complete` is given no page size, so right and bottom grow by the full 5.
  const std::vector<FindingPtr> edge = signatory::complete(corner, {}, 5);
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_EQ(edge[0]->bbox_parts, (std::vector<BBox>{{0, 9, 47, 30}, {41, 9, 97, 30}}));
}

// The heading (100, 200, 180, 210), h = 10, and one two-word row whose
// geometry the case sets.
struct Below {
  const char* what;
  std::vector<Token> rows;
  std::vector<std::string> names;
};

// The words are 40 and 46 wide, so with the default gap the pair spans 90, which puts its centre
// at x + 45. A negative `gap` makes them overlap.
std::vector<Token> pair_at(double x, double top, double height, std::string_view a = "Ελένη",
                           std::string_view b = "Δημητρίου", double gap = 4, std::int64_t row = 1) {
  return {tok(a, x, top, x + 40, top + height, row),
          tok(b, x + 40 + gap, top, x + 86 + gap, top + height, row)};
}

std::vector<Token> join(std::vector<std::vector<Token>> parts) {
  std::vector<Token> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(SignatoryComplete, OneCandidateBelowTheHeading) {
  const Token heading = tok("Γραμματέας", 100, 200, 180, 210, 0);
  // The limits are inclusive and scale with the print. Nine heights below the heading's bottom at
  // 210 is 300, so 300.5 fails. Median heights of 5 and 18 pass against the heading's 10, 18.5
  // does not. The gap between words is measured by the row's own height: 2 * 11 = 22 passes, 22.5
  // fails. Two qualifying rows leave the choice open, so neither is added.
  const Below cases[] = {
      {"the example row", pair_at(110, 240, 11), {"Ελένη Δημητρίου"}},
      {"two qualifying rows",
       join({pair_at(110, 240, 11), pair_at(110, 260, 11, "Μαρία", "Αλφα", 4, 2)}),
       {}},
      {"a top exactly nine heights below", pair_at(110, 300, 11), {"Ελένη Δημητρίου"}},
      {"a top further below", pair_at(110, 300.5, 11), {}},
      {"a top above the heading's bottom", pair_at(110, 209, 11), {}},
      {"a lone surname", {tok("Δημητρίου", 110, 240, 156, 251, 1)}, {}},
      {"four words", words("Ελένη Μαρία Αλφα Δημητρίου", 1, 100, 240), {}},
      {"three words", words("Ελένη Μαρία Δημητρίου", 1, 100, 240), {"Ελένη Μαρία Δημητρίου"}},
      {"median height of half the heading's", pair_at(110, 240, 5), {"Ελένη Δημητρίου"}},
      {"median height of 1.8 headings", pair_at(110, 240, 18), {"Ελένη Δημητρίου"}},
      {"larger print", pair_at(110, 240, 18.5), {}},
      // Centre of the row: x + 45; two heading heights beyond the right edge
      // is 200.
      {"a centre two heights beyond the right edge", pair_at(155, 240, 11), {"Ελένη Δημητρίου"}},
      {"a centre further out", pair_at(156, 240, 11), {}},
      {"an initial", pair_at(110, 240, 11, "Ε.", "Δημητρίου"), {}},
      {"a hyphenated surname", pair_at(110, 240, 11, "Ελένη", "Αλφα-Βήτα"), {}},
      {"an apostrophe", pair_at(110, 240, 11, "Ελένη", "Ο'Νιλ"), {}},
      {"a small first letter", pair_at(110, 240, 11, "ελένη", "Δημητρίου"), {}},
      {"an accented Latin letter", pair_at(110, 240, 11, "Élise", "Martin"), {}},
      {"a word of 32 letters",
       pair_at(110, 240, 11, "Ελένη", "Αβγδεζηθικλμνξοπρστυφχψωαβγδεζηθ"),
       {}},
      {"a trailing comma stays in the text",
       pair_at(110, 240, 11, "Ελένη", "Δημητρίου,"),
       {"Ελένη Δημητρίου,"}},
      {"a university", pair_at(110, 240, 11, "Ελένη", "University"), {}},
      {"an institution word", pair_at(110, 240, 11, "Υπουργείο", "Οικονομικών"), {}},
      {"overlapping words", pair_at(110, 240, 11, "Ελένη", "Δημητρίου", -1), {}},
      {"a gap of two row heights",
       pair_at(110, 240, 11, "Ελένη", "Δημητρίου", 22),
       {"Ελένη Δημητρίου"}},
      {"a wider gap", pair_at(110, 240, 11, "Ελένη", "Δημητρίου", 22.5), {}},
  };
  for (const Below& c : cases) {
    std::vector<Token> tokens = {heading};
    tokens.insert(tokens.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(added_texts(signatory::complete(tokens, {}), 0), c.names) << c.what;
  }
}

TEST(SignatoryComplete, ExistingFindingsAndRowParts) {
  const Token heading = tok("Γραμματέας", 100, 200, 180, 212, 0);
  const std::vector<Token> row = pair_at(110, 240, 11);
  std::vector<Token> tokens = {heading};
  tokens.insert(tokens.end(), row.begin(), row.end());
  const auto with_box = [](FT type, BBox box, std::vector<BBox> parts = {}) {
    auto f = std::make_shared<Finding>(type, "x", 0, "regex");
    f->bbox = box;
    f->bbox_parts = std::move(parts);
    return f;
  };
  struct Case {
    const char* what;
    FindingPtr existing;
    bool added;
  };
  // A company blocks the new name by overlapping part of the row, but an existing name has to hold
  // both words. The address ends at y = 240, where the row begins, so they share an edge and no
  // area. The third case sets its box far from the row, so only its parts can account for the
  // match.
  const Case cases[] = {
      {"a company over part of the row", with_box(FT::COMPANY_NAME, {140, 245, 300, 300}), false},
      {"an address that only touches it", with_box(FT::ADDRESS, {196, 200, 300, 240}), true},
      {"a name whose parts hold both words",
       with_box(FT::NAME, {0, 0, 1, 1}, {{110, 240, 150, 251}, {154, 240, 200, 251}}), false},
      {"a name over the first word only", with_box(FT::NAME, {110, 240, 150, 251}), true},
      {"a name box that holds the row", with_box(FT::NAME, {100, 230, 210, 260}), false},
  };
  for (const Case& c : cases) {
    const std::vector<FindingPtr> input = {c.existing};
    const std::vector<FindingPtr> got = signatory::complete(tokens, input);
    EXPECT_EQ(got.size(), c.added ? 2u : 1u) << c.what;
    EXPECT_EQ(got[0], c.existing) << c.what;
  }

  // Two headings whose one candidate is the same row add it twice.
  std::vector<Token> two = tokens;
  // This heading ends at 228, still above the row's top at 240, so the row is the single candidate
  // of both headings. New names are not checked against each other, and a caller can receive equal
  // findings.
  two.push_back(tok("Secretary", 120, 216, 174, 228, 5));
  const std::vector<FindingPtr> twice = signatory::complete(two, {});
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(*twice[0], *twice[1]);

  // Tokens out of order are sorted by left edge; a gap over three heights
  // splits a row into parts judged on their own.
  std::vector<Token> shuffled = {row[1], heading, row[0]};
  EXPECT_EQ(added_texts(signatory::complete(shuffled, {}), 0),
            std::vector<std::string>{"Ελένη Δημητρίου"});
  // The blank from 200 to 240 is 40, more than 3 * 11 = 33, so the row falls into two parts. The
  // second has its centre at 269, past the limit of 180 + 2 * 12 = 204, which leaves one
  // candidate. Taken as one row, four words would add nothing.
  std::vector<Token> split = {heading, row[0], row[1], tok("Μαρία", 240, 240, 270, 251, 1),
                              tok("Αλφα", 274, 240, 298, 251, 1)};
  EXPECT_EQ(added_texts(signatory::complete(split, {}), 0),
            std::vector<std::string>{"Ελένη Δημητρίου"});
  // No tokens, or no heading: the findings as they were, in a new list.
  const auto date = with_box(FT::DATE, {0, 0, 1, 1});
  EXPECT_EQ(signatory::complete({}, std::vector<FindingPtr>{date}), std::vector<FindingPtr>{date});
  // The tokens are a name row that qualified above; without a heading over it, it adds nothing.
  EXPECT_EQ(signatory::complete(row, std::vector<FindingPtr>{date}), std::vector<FindingPtr>{date});
}

}  // namespace
}  // namespace quorvel
