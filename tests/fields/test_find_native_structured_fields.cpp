// The form-field pass's stages over hand-built visual rows and a text search
// that finds whole words inside those rows.
#include "fields/find_native_structured_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "records/detector_keys.h"
#include "support/detector_support.h"

namespace quorvel::native_structured_fields {
namespace {

// Boxes follow from this width: "ΑΦΜ:" is 4 characters, so at x 72 it ends at 92, and a 9-digit
// value is 45 points wide.
constexpr double kCharWidth = 5;

// A run of `text` whose box starts at (x, top), `h` points high and
// kCharWidth points per character wide.
Run run_at(std::string_view text, double x, double top, double h = 10) {
  // Counted in code points: a Greek letter takes two bytes in UTF-8 but must add one width, not
  // two.
  const std::u32string t = text::to_u32(text);
  // The initialiser order is text, left, bottom, right, top, unlike a BBox, which goes left, top,
  // right, bottom. With y growing downwards the bottom is top + h.
  return Run{t, x, top + h, x + kCharWidth * static_cast<double>(t.size()), top, {}};
}

VisualRows rows_of(std::vector<VisualRow> rows) { return VisualRows{std::move(rows), {}}; }

// Letters and digits join a word; a space, colon or hyphen ends it. So "094014201" is found in
// "ΑΦΜ: 094014201", but "2" is not found in "12".
bool word_char(char32_t c) { return text::is_alnum(c); }

// Whole-word occurrences inside the runs of `rows`, each boxed one point
// inside its run's height and at kCharWidth per character; then the extra
// boxes given for a text.
struct RowSearch {
  // Not owned: the rows must outlive the search, so the tests keep them in a local declared before
  // it.
  const VisualRows* rows = nullptr;
  // Keyed by the exact UTF-8 text searched for. It lets a test place an occurrence where no run
  // stands, or a second one inside a run.
  std::map<std::string, std::vector<BBox>> extra;
  mutable int calls = 0;

  std::vector<BBox> operator()(std::string_view utf8) const {
    ++calls;
    const std::u32string needle = text::to_u32(utf8);
    std::vector<BBox> out;
    for (const VisualRow& row : rows->rows) {
      for (const Run& run : row) {
        // The search resumes one character after the last hit, also when a hit is rejected below
        // for touching a word character.
        for (std::size_t at = run.text.find(needle); at != std::u32string::npos;
             at = run.text.find(needle, at + 1)) {
          const std::size_t end = at + needle.size();
          if (at > 0 && word_char(run.text[at - 1])) continue;
          if (end < run.text.size() && word_char(run.text[end])) continue;
          // The one-point inset at top and bottom makes a searched box differ from the box of its
          // run, so a test can tell which of the two a finding carries.
          out.push_back({run.left + kCharWidth * static_cast<double>(at), run.top + 1,
                         run.left + kCharWidth * static_cast<double>(end), run.bottom - 1});
        }
      }
    }
    // The extra boxes come after those of the rows and skip the whole-word test.
    if (auto it = extra.find(std::string(utf8)); it != extra.end()) {
      out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
  }
};

// "TYPE text" of each finding.
std::vector<std::string> described(const std::vector<Finding>& findings) {
  // Keeps the order of the findings, so a comparison checks order as well as content. Boxes and
  // sources are left out and need checks of their own.
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(std::string(to_string(f.type)) + " " + f.text);
  return out;
}

// Runs the label pass as two steps on page 0: label_proposals picks a value for each label, then
// locate_proposals turns the proposals into boxed findings. Both get the same rows and the same
// search, since the spans proposed by the first are resolved against the rows by the second.
std::vector<Finding> stage_one(const VisualRows& rows, const DetectionOptions& options,
                               const RowSearch& search) {
  const TextSearch s = [&](std::string_view t) { return search(t); };
  return locate_proposals(label_proposals(rows, options, 0, s), rows, s);
}

// The result is the second box's top minus the first box's bottom: 14 - 10 = 4 for a gap, 0 when
// they touch, and 9 - 10 = -1 when the second reaches above the first one's bottom.
TEST(FormFieldGeometry, DropBelowIsMeasuredFromTheUpperBottomInTheFrame) {
  // (left, top, right, bottom), y down.
  EXPECT_EQ(drop_below({0, 0, 10, 10}, {0, 14, 10, 24}), 4);
  EXPECT_EQ(drop_below({0, 0, 10, 10}, {0, 10, 10, 20}), 0);
  EXPECT_EQ(drop_below({0, 0, 10, 10}, {0, 9, 10, 19}), -1);
}

// One row of a table for the label pass. The expected texts are in the form given by described,
// and an empty list means that the label gets no value.
struct StageOneCase {
  std::string name;
  std::vector<VisualRow> rows;
  std::vector<std::string> expected;
};

// The right-hand gap is bounded by the smaller of 144 points and 16 times the line height. At
// height 10 the second bound is 160, so 144 decides: a run at 236 has a gap of 236 - 92 = 144 and
// is taken, one at 237 is not. At height 8 the bound is 128. A run at 90 overlaps the label by 2
// points and is still taken.
TEST(FormFieldLabels, ValueChoiceTable) {
  // Label "ΑΦΜ:" at x 72: 4 characters, its right edge at 92, height 10, so
  // the right-hand gap limit is 144 and the drop limit 15.
  const std::vector<StageOneCase> cases = {
      {"value in the label's own run", {{run_at("ΑΦΜ: 094014201", 72, 100)}}, {"AFM 094014201"}},
      {"run to the right",
       {{run_at("ΑΦΜ:", 72, 100), run_at("094014201", 150, 100)}},
       {"AFM 094014201"}},
      {"right run at a gap of exactly 144",
       {{run_at("ΑΦΜ:", 72, 100), run_at("094014201", 236, 100)}},
       {"AFM 094014201"}},
      {"right run one point further, no next row",
       {{run_at("ΑΦΜ:", 72, 100), run_at("094014201", 237, 100)}},
       {}},
      {"right run one point further goes to the next row",
       {{run_at("ΑΦΜ:", 72, 100), run_at("094014201", 237, 100)}, {run_at("094014213", 72, 112)}},
       {"AFM 094014213"}},
      {"a shorter line: 16 times the height bounds the gap",
       {{run_at("ΑΦΜ:", 72, 100, 8), run_at("094014201", 92 + 128, 100, 8)}},
       {"AFM 094014201"}},
      {"a shorter line, one point further",
       {{run_at("ΑΦΜ:", 72, 100, 8), run_at("094014201", 92 + 129, 100, 8)}},
       {}},
      {"overlapping right run",
       {{run_at("ΑΦΜ:", 72, 100), run_at("094014201", 90, 100)}},
       {"AFM 094014201"}},
      {"right run with a colon is no value; the run below is",
       {{run_at("ΑΦΜ:", 72, 100), run_at("Σημ: καμία", 300, 100)}, {run_at("094014201", 72, 112)}},
       {"AFM 094014201"}},
      {"next row exactly 15 below",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("094014201", 72, 125)}},
       {"AFM 094014201"}},
      {"next row 15.5 below", {{run_at("ΑΦΜ:", 72, 100)}, {run_at("094014201", 72, 125.5)}}, {}},
      {"next row reaching above the label's bottom",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("094014201", 72, 109.5)}},
       {}},
      {"next row one height to the right",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("094014201", 82, 114)}},
       {"AFM 094014201"}},
      {"next row more than one height to the right",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("094014201", 82.5, 114)}},
       {}},
      {"next-row run ending at the left edge of the label's right neighbour",
       {{run_at("ΑΦΜ:", 72, 100), run_at("Σημ: καμία", 117, 100)}, {run_at("094014201", 72, 114)}},
       {}},
      {"next-row run ending before the label's right neighbour",
       {{run_at("ΑΦΜ:", 72, 100), run_at("Σημ: καμία", 118, 100)}, {run_at("094014201", 72, 114)}},
       {"AFM 094014201"}},
      {"two aligned candidates give no value",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("0", 72, 114), run_at("094014201", 80, 114)}},
       {}},
      {"label in the last row", {{run_at("ΑΦΜ:", 72, 100)}}, {}},
      {"the same span claimed by two labels",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("ΑΦΜ:", 20, 114), run_at("094014201", 72, 114)}},
       {}},
  };
  // Worked through for the row below: the label's bottom is 110, so a top of 125 is a drop of 15
  // and passes, while 125.5 and 109.5 (a drop of -0.5) fail. A value of 9 digits at x 72 ends at
  // 117, so a right neighbour starting at 117 blocks it and one at 118 does not. When two runs
  // fit, or two labels claim one run, the result is no value rather than a choice between them.
  for (const StageOneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VisualRows rows = rows_of(c.rows);
    const RowSearch search{&rows, {}};
    // The default options are used here, so these cases also need the AFM switch to be on by
    // default.
    EXPECT_EQ(described(stage_one(rows, {}, search)), c.expected);
  }
}

// The prefix "ΑΦΜ: " is 5 characters, so the value runs from 72 + 25 = 97 to 72 + 70 = 142, and
// the inset of the search turns 100 to 110 into 101 to 109.
TEST(FormFieldLabels, AValueIsBoxedWhereItsTextStandsInsideItsRun) {
  const VisualRows rows = rows_of({{run_at("ΑΦΜ: 094014201", 72, 100)}});
  const RowSearch search{&rows, {}};
  const std::vector<Finding> found = stage_one(rows, {}, search);
  ASSERT_EQ(found.size(), 1u);
  // The value's 9 characters after "ΑΦΜ: ", not the whole run.
  EXPECT_EQ(found[0].bbox, (BBox{72 + 5 * 5, 101, 72 + 14 * 5, 109}));
  EXPECT_EQ(found[0].source, "regex");
  // A value in one piece carries its box in bbox and leaves the parts empty; code that reads just
  // the parts would miss it.
  EXPECT_TRUE(found[0].bbox_parts.empty());
}

// Each occurrence of the value's text that lies inside its run, give or take 2 points on each
// side, becomes a finding. The run itself gives one in each case, so an expected count of 2 means
// that the extra box was accepted and 1 that it was refused.
TEST(FormFieldLabels, OccurrencesInsideTheRunWithTwoPointsOfTolerance) {
  // The value's run has the box (150, 100, 195, 110).
  const VisualRows rows = rows_of({{run_at("ΑΦΜ:", 72, 100), run_at("094014201", 150, 100)}});
  struct Extra {
    std::string name;
    BBox box;
    std::size_t expected;
  };
  // Against the run's box, a left edge of 148 and a bottom of 112 are both exactly 2 points out
  // and still pass. The three refused near misses are 2.5 points out on one side and within the
  // run on the others.
  const std::vector<Extra> extras = {
      {"elsewhere on the page", {400, 400, 445, 410}, 1},
      {"sticking out 2 points to the left and below", {148, 101, 190, 112}, 2},
      {"2.5 points to the left", {147.5, 101, 190, 109}, 1},
      {"2.5 points above", {150, 97.5, 190, 109}, 1},
      {"2.5 points to the right", {151, 101, 197.5, 109}, 1},
  };
  for (const Extra& e : extras) {
    SCOPED_TRACE(e.name);
    const RowSearch search{&rows, {{"094014201", {e.box}}}};
    EXPECT_EQ(stage_one(rows, {}, search).size(), e.expected);
  }
}

// Locating searches for the text of a proposal within its run and does not cut the box out of the
// proposal's own offsets. The span serves to detect rival proposals. In this run the value stands
// at characters 0 to 9 and 14 to 23, so its boxes start at 72 and at 72 + 70 = 142.
TEST(FormFieldLabels, LocationCountsKeysAndOccurrences) {
  const VisualRows rows = rows_of({{run_at("094014201 και 094014201", 72, 100)}});
  const RowSearch search{&rows, {}};
  const TextSearch s = [&](std::string_view t) { return search(t); };
  const Finding afm(FindingType::AFM, "094014201", 0, "regex");
  const Finding other(FindingType::LABELED_IDENTIFIER, "094014201", 0, "regex");
  const Finding missing(FindingType::AFM, "094014219", 0, "regex");
  // This text does not occur in the run. A search would drop it, so its survival with the preset
  // box shows that a proposal which already has a box is passed through.
  Finding initial(FindingType::NAME, "Κ.", 0, "regex");
  initial.bbox = BBox{1, 2, 3, 4};
  struct Case {
    std::string name;
    // The last two numbers of each span are the character offsets, end exclusive. Two kinds on the
    // same span cancel each other. On different spans each proposal finds both occurrences of its
    // text, which gives 2 x 2 = 4 findings, those of the first proposal before those of the
    // second.
    std::vector<Proposal> proposals;
    // Optional like the finding's own box, so a finding left without one would show up as an empty
    // entry instead of going unnoticed.
    std::vector<std::optional<BBox>> boxes;
  };
  const std::vector<Case> cases = {
      {"a text twice in its run gives two findings",
       {{{0, 0, 0, 9}, afm}},
       {BBox{72, 101, 117, 109}, BBox{72 + 14 * 5, 101, 72 + 23 * 5, 109}}},
      {"two kinds on one span give none", {{{0, 0, 0, 9}, afm}, {{0, 0, 0, 9}, other}}, {}},
      {"other offsets are another span",
       {{{0, 0, 0, 9}, afm}, {{0, 0, 14, 23}, other}},
       {BBox{72, 101, 117, 109}, BBox{72 + 14 * 5, 101, 72 + 23 * 5, 109}, BBox{72, 101, 117, 109},
        BBox{72 + 14 * 5, 101, 72 + 23 * 5, 109}}},
      {"a text not in its run gives none", {{{0, 0, 0, 9}, missing}}, {}},
      {"a boxed name initial stays as it is", {{{0, 0, 0, 2}, initial}}, {BBox{1, 2, 3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::optional<BBox>> boxes;
    for (const Finding& f : locate_proposals(c.proposals, rows, s)) boxes.push_back(f.bbox);
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST(FormFieldLabels, InstitutionCodePartsBelowALoneLabel) {
  // "Κωδικός Φορέα" is 13 characters: 72 to 137, bottom 110, drop limit 15.
  const auto label = [] { return run_at("Κωδικός Φορέα", 72, 100); };
  // The code may be split into at most two runs on the row below, and it stands or falls as a
  // whole: a second run that is no identifier, or a third run, also costs the first one its
  // finding. The first part may start up to two heights right of the label, so 92.5 - 72 = 20.5 is
  // too far. The parts end and start at 112 and 200 in the accepted pair, a gap of 88, and 145
  // points apart in the refused one.
  const std::vector<StageOneCase> cases = {
      {"one part", {{label()}, {run_at("ΦΟΡ-1234", 72, 114)}}, {"LABELED_IDENTIFIER ΦΟΡ-1234"}},
      {"two parts",
       {{label()}, {run_at("ΦΟΡ-1234", 72, 114), run_at("ΑΒ-77", 200, 114)}},
       {"LABELED_IDENTIFIER ΦΟΡ-1234", "LABELED_IDENTIFIER ΑΒ-77"}},
      {"parts too far apart",
       {{label()}, {run_at("ΦΟΡ-1234", 72, 114), run_at("ΑΒ-77", 72 + 40 + 145, 114)}},
       {}},
      {"a part that is no identifier stops the label",
       {{label()}, {run_at("ΦΟΡ-1234", 72, 114), run_at("(βλ. πίσω)", 200, 114)}},
       {}},
      {"three runs below",
       {{label()}, {run_at("Α1", 72, 114), run_at("Β2", 100, 114), run_at("Γ3", 130, 114)}},
       {}},
      {"part more than two heights to the right", {{label()}, {run_at("ΦΟΡ-1234", 92.5, 114)}}, {}},
      {"part too low", {{label()}, {run_at("ΦΟΡ-1234", 72, 125.5)}}, {}},
  };
  for (const StageOneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VisualRows rows = rows_of(c.rows);
    const RowSearch search{&rows, {}};
    // Runs with every switch on, since the codes come out as LABELED_IDENTIFIER, a kind that the
    // default options are not relied on to look for.
    const std::vector<Finding> found = stage_one(rows, fixtures::options_with_all(true), search);
    EXPECT_EQ(described(found), c.expected);
    for (const Finding& f : found) {
      EXPECT_EQ(f.source, "regex");
      // The label pass sets no context, unlike the token pass, whose findings name the label that
      // bound them.
      EXPECT_FALSE(f.association_context.has_value());
    }
  }
}

// A lone initial on the next row extends a name when it stands under the value, not under the
// label. "Ονοματεπώνυμο: " is 15 characters, so the value starts at 72 + 75 = 147: an initial
// there is taken, one at 72 is not. The drop is 111 - 110 = 1 where it is accepted and 12.5 where
// it is refused. A refused initial leaves the name itself in place.
TEST(FormFieldLabels, NameInitialsContinueOnlyAStrongNameLabel) {
  const std::vector<StageOneCase> cases = {
      {"initial under a value in the label's run",
       {{run_at("Ονοματεπώνυμο: Μαρία Οικονόμου", 72, 100)}, {run_at("Κ.", 72 + 15 * 5, 111)}},
       {"NAME Μαρία Οικονόμου", "NAME Κ."}},
      {"initial under the label's start is not under the value",
       {{run_at("Ονοματεπώνυμο: Μαρία Οικονόμου", 72, 100)}, {run_at("Κ.", 72, 111)}},
       {"NAME Μαρία Οικονόμου"}},
      {"initial under a value to the right",
       {{run_at("Ονοματεπώνυμο:", 72, 100), run_at("Μαρία Οικονόμου", 200, 100)},
        {run_at("Κ.", 200, 111)}},
       {"NAME Μαρία Οικονόμου", "NAME Κ."}},
      {"initial 12.5 below",
       {{run_at("Ονοματεπώνυμο:", 72, 100), run_at("Μαρία Οικονόμου", 200, 100)},
        {run_at("Κ.", 200, 122.5)}},
       {"NAME Μαρία Οικονόμου"}},
      {"a row of two runs below",
       {{run_at("Ονοματεπώνυμο:", 72, 100), run_at("Μαρία Οικονόμου", 200, 100)},
        {run_at("Κ.", 200, 111), run_at("Λ.", 300, 111)}},
       {"NAME Μαρία Οικονόμου"}},
      {"no initial",
       {{run_at("Ονοματεπώνυμο:", 72, 100), run_at("Μαρία Οικονόμου", 200, 100)},
        {run_at("Κάτι", 200, 111)}},
       {"NAME Μαρία Οικονόμου"}},
  };
  for (const StageOneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VisualRows rows = rows_of(c.rows);
    const RowSearch search{&rows, {}};
    const std::vector<Finding> found = stage_one(rows, {}, search);
    EXPECT_EQ(described(found), c.expected);
    if (found.size() == 2) {
      // The qualification is needed: a TEST body is a member of a class derived from
      // testing::Test, whose own member function Run hides the type's name.
      const quorvel::Run& initial = c.rows[1][0];
      // The box is the full run, without the one-point inset of the search, so the initial was
      // boxed from its run and not searched for.
      EXPECT_EQ(found[1].bbox, (BBox{initial.left, initial.top, initial.right, initial.bottom}));
    }
  }
}

// The label stands in the middle of the run here, after other words. The two numbers differ in the
// last digit, which is enough to break the mod-97 check of an IBAN. The failed one is reported
// under a source of its own, and the valid one gives nothing at this stage.
TEST(FormFieldLabels, PlainRunsGiveOnlyTheirFailedFields) {
  struct Case {
    std::string name;
    std::string run;
    std::vector<std::string> expected;
    std::string source;
  };
  const std::vector<Case> cases = {
      {"a failed IBAN",
       "Στοιχεία πληρωμής IBAN: GR16 0110 1250 0000 0001 2300 696",
       {"LABELED_IDENTIFIER GR16 0110 1250 0000 0001 2300 696"},
       "financial_label_failed_iban"},
      {"a valid IBAN", "Στοιχεία πληρωμής IBAN: GR16 0110 1250 0000 0001 2300 695", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VisualRows rows = rows_of({{run_at(c.run, 72, 100)}});
    const RowSearch search{&rows, {}};
    const std::vector<Finding> found = stage_one(rows, fixtures::options_with_all(true), search);
    EXPECT_EQ(described(found), c.expected);
    for (const Finding& f : found) EXPECT_EQ(f.source, c.source);
  }
}

// The same row gives an AFM finding with the default options, so the empty result comes from the
// switches and not from the row.
TEST(FormFieldLabels, WithEverySwitchOffNothingIsProposed) {
  const VisualRows rows = rows_of({{run_at("ΑΦΜ: 094014201", 72, 100)}});
  const RowSearch search{&rows, {}};
  EXPECT_TRUE(stage_one(rows, fixtures::options_with_all(false), search).empty());
}

// A finding reduced to its text and its number of parts. Zero parts means a single box, and a
// value wrapped over two rows has two.
struct Described {
  std::string text;
  std::size_t parts = 0;
  bool operator==(const Described&) const = default;
};
// Lets GoogleTest print a failed comparison as text; without it the bytes of the object would be
// dumped.
std::ostream& operator<<(std::ostream& os, const Described& d) {
  return os << "'" << d.text << "' parts " << d.parts;
}

std::vector<Described> with_parts(const std::vector<Finding>& findings) {
  std::vector<Described> out;
  for (const Finding& f : findings) {
    out.push_back({std::string(to_string(f.type)) + " " + f.text, f.bbox_parts.size()});
  }
  return out;
}

// Runs the cell pass alone on an empty list, so values that the label pass would have found do not
// appear in the result.
std::vector<Finding> multiline(const VisualRows& rows, const RowSearch& search,
                               const DetectionOptions& options = fixtures::options_with_all(true)) {
  std::vector<Finding> located;
  add_multiline_cells(
      rows, options, 0, [&](std::string_view t) { return search(t); }, located);
  return located;
}

struct CellCase {
  std::string name;
  std::vector<VisualRow> rows;
  std::vector<Described> expected;
};

// A cell joins the pieces of a value from successive rows with a newline, and the joined text has
// to form a value of the label's kind. How many rows it may take depends on the label: alone on
// its row, IBAN or ΑΜΚΑ reads two rows below, so "010180" and "12345" become one value, while an
// account number label stops after one and leaves "4567" out. With text already on its own run, a
// label continues onto one more row.
TEST(FormFieldCells, MultiLineCellTable) {
  const std::vector<CellCase> cases = {
      {"a lone continuation label takes two rows",
       {{run_at("IBAN:", 72, 100)},
        {run_at("GR16 0110 1250 0000", 72, 112)},
        {run_at("0001 2300 695", 72, 124)}},
       {{"IBAN GR16 0110 1250 0000\n0001 2300 695", 2}}},
      {"a value wholly on the second part",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("094014201", 72, 112)}},
       {{"AFM 094014201", 0}}},
      {"a value on the label's own line is left to the label pass",
       {{run_at("ΑΦΜ: 094014201", 72, 100)}, {run_at("Σημείωση", 72, 112)}},
       {}},
      {"a label on the last row", {{run_at("Κάτι", 72, 88)}, {run_at("ΑΦΜ:", 72, 100)}}, {}},
      {"a NAME label never starts a cell",
       {{run_at("Ονοματεπώνυμο:", 72, 100)}, {run_at("Μαρία Οικονόμου", 72, 112)}},
       {}},
      {"two adjacent runs below end the cell",
       {{run_at("ΑΦΜ:", 72, 100)}, {run_at("12", 72, 112), run_at("094014201", 95, 112)}},
       {}},
      {"a value with text on the label's run wraps once",
       {{run_at("ΑΦΜ: 0940", 72, 100)}, {run_at("14201", 72, 112)}},
       {{"AFM 0940\n14201", 2}}},
      {"a lone continuation label on the last-but-one row",
       {{run_at("ΑΜΚΑ:", 72, 100)}, {run_at("010180", 72, 112)}},
       {}},
      {"a lone continuation label takes the rows below",
       {{run_at("ΑΜΚΑ:", 72, 100)}, {run_at("010180", 72, 112)}, {run_at("12345", 72, 124)}},
       {{"AMKA 010180\n12345", 2}}},
      {"a lone label of another kind takes one row",
       {{run_at("Αριθμός Λογαριασμού:", 72, 100)},
        {run_at("0123", 72, 112)},
        {run_at("4567", 72, 124)}},
       {{"LABELED_IDENTIFIER 0123", 0}}},
      {"a row that starts a label of its own ends the cell",
       {{run_at("ΑΜΚΑ:", 72, 100)}, {run_at("010180", 72, 112)}, {run_at("ΑΦΜ: 12345", 72, 124)}},
       {}},
  };
  // The cases that expect nothing show what ends a cell early: a row with a label of its own, two
  // neighbouring runs on the next row, or too few rows left. A cell cut short is dropped if what
  // remains is no full value, as with "010180" alone.
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VisualRows rows = rows_of(c.rows);
    const RowSearch search{&rows, {}};
    EXPECT_EQ(with_parts(multiline(rows, search)), c.expected);
  }
}

// Each piece keeps its own box: 19 characters give 72 to 167 on the first row and 13 give 72 to
// 137 on the second. The overall box is their union, which also takes in the gap between the rows
// and the blank end of the shorter one, so the parts are the exact geometry.
TEST(FormFieldCells, AWrappedValueIsBoxedPieceByPiece) {
  const VisualRows rows = rows_of({{run_at("IBAN:", 72, 100)},
                                   {run_at("GR16 0110 1250 0000", 72, 112)},
                                   {run_at("0001 2300 695", 72, 124)}});
  const RowSearch search{&rows, {}};
  const std::vector<Finding> found = multiline(rows, search);
  ASSERT_EQ(found.size(), 1u);
  const std::vector<BBox> parts = {{72, 113, 72 + 19 * 5, 121}, {72, 125, 72 + 13 * 5, 133}};
  EXPECT_EQ(found[0].bbox_parts, parts);
  EXPECT_EQ(found[0].bbox, (BBox{72, 113, 72 + 19 * 5, 133}));
}

TEST(FormFieldCells, PiecesNeedOneOccurrenceInsideTheirRun) {
  // Items "ΑΒΓ 12" at (72, 100)-(102, 110) and "345" at (72, 112)-(87, 122).
  const VisualRows rows = rows_of({{run_at("ΑΒΓ 12", 72, 100)}, {run_at("345", 72, 112)}});
  // Offsets run through the items joined by one separator: "ΑΒΓ 12" holds 0 to 5, the separator is
  // 6 and "345" holds 7 to 9. The range 4 to 10, end exclusive, therefore covers "12" and "345".
  const std::vector<TextItem> items = {{rows.rows[0][0].text, {72, 100, 102, 110}},
                                       {rows.rows[1][0].text, {72, 112, 87, 122}}};
  struct Case {
    std::string name;
    std::size_t start, end;
    std::map<std::string, std::vector<BBox>> extra;
    // An empty optional means that the range could not be boxed, which is kept apart from a list
    // of boxes.
    std::optional<std::vector<BBox>> expected;
  };
  const BBox twelve{92, 101, 102, 109};
  const BBox three45{72, 113, 87, 121};
  // A piece must have exactly one occurrence inside its run, again with 2 points of tolerance. A
  // right edge of 104.5 is 2.5 beyond 102, so that second box is ignored and the first one stands.
  // At 104, with the top 2 points above the run, it counts as inside, and two candidates give no
  // answer.
  const std::vector<Case> cases = {
      {"one piece", 4, 6, {}, std::vector<BBox>{twelve}},
      {"two pieces", 4, 10, {}, std::vector<BBox>{twelve, three45}},
      {"a blank piece", 3, 4, {}, std::nullopt},
      {"a piece that begins inside a word", 5, 6, {}, std::nullopt},
      {"a piece twice inside its run", 4, 6, {{"12", {{80, 101, 90, 109}}}}, std::nullopt},
      {"a second occurrence sticking out by 2.5 points",
       4,
       6,
       {{"12", {{80, 101, 104.5, 109}}}},
       std::vector<BBox>{twelve}},
      {"a second occurrence sticking out by 2 points",
       4,
       6,
       {{"12", {{80, 98, 104, 109}}}},
       std::nullopt},
      {"offsets past every item", 20, 24, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RowSearch search{&rows, c.extra};
    EXPECT_EQ(piece_boxes(items, c.start, c.end, [&](std::string_view t) { return search(t); }),
              c.expected);
  }
}

// Takes the earlier findings by value and returns the list as the pass leaves it, so a test can
// seed it without having its own copy changed.
std::vector<Finding> failed_ibans(const VisualRows& rows, const DetectionOptions& options,
                                  std::vector<Finding> located = {}) {
  const RowSearch search{&rows, {}};
  add_failed_ibans(
      rows, options, 0, [&](std::string_view t) { return search(t); }, located);
  return located;
}

TEST(FormFieldCells, FailedIbansUnderAnAccountLabel) {
  // A double space inside the value and a wrap to the next row.
  const VisualRows rows = rows_of({{run_at("Λογαριασμός πληρωμής", 72, 100)},
                                   {run_at("IBAN: GR16  0110 1250 0000", 72, 112)},
                                   {run_at("0001 2300 696", 72, 124)}});
  DetectionOptions off = fixtures::options_with_all(false);
  EXPECT_TRUE(failed_ibans(rows, off).empty());
  // Either of the two switches is enough: the value comes from an IBAN label but is reported as a
  // labelled identifier.
  DetectionOptions iban_only = off;
  iban_only.iban = true;
  DetectionOptions labeled_only = off;
  labeled_only.labeled_identifier = true;
  for (const DetectionOptions& options : {iban_only, labeled_only}) {
    const std::vector<Finding> found = failed_ibans(rows, options);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, FindingType::LABELED_IDENTIFIER);
    // The double space is reduced to one and the row break becomes a space as well, whereas the
    // cell pass keeps a newline there. The two parts checked below still record the wrap.
    EXPECT_EQ(found[0].text, "GR16 0110 1250 0000 0001 2300 696");
    EXPECT_EQ(found[0].source, "financial_label_failed_iban");
    EXPECT_EQ(found[0].validation_status(), "iban_validation_failed");
    EXPECT_EQ(found[0].confidence(), Confidence::REVIEW);
    EXPECT_EQ(found[0].association_context, "direct_label");
    EXPECT_EQ(found[0].bbox_parts.size(), 2u);
  }
}

// This row has no account heading above it and the failed IBAN is still reported, so the heading
// in the test before is not a condition.
TEST(FormFieldCells, AFailedIbanReplacesTheFindingsOfItsOccurrence) {
  const VisualRows rows = rows_of({{run_at("IBAN: GR16 0110 1250 0000 0001 2300 696", 72, 112)}});
  const std::vector<Finding> alone = failed_ibans(rows, fixtures::options_with_all(true));
  ASSERT_EQ(alone.size(), 1u);
  // Built from the pass's own output so that type, text and box match exactly. Changing the source
  // and the context must not stop it from being recognised as the same occurrence.
  Finding same = alone[0];
  same.source = "regex";
  same.association_context = "strong_inline_label:iban";
  Finding elsewhere = same;
  elsewhere.bbox = BBox{1, 1, 2, 2};
  const std::vector<Finding> found =
      failed_ibans(rows, fixtures::options_with_all(true), {same, elsewhere, same});
  // Both copies at the same place go, the one with another box stays, and the new finding is put
  // at the end, not in the position of those it replaces.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].bbox, elsewhere.bbox);
  EXPECT_EQ(found[1].source, "financial_label_failed_iban");
  EXPECT_EQ(found[1].association_context, "direct_label");
}

FieldToken token(std::string_view text, TokenBox box, std::int64_t row) {
  return FieldToken(text::to_u32(text), box, RowKey(row));
}

// Both types list left, top, right, bottom, so the values are copied in order, unlike with a Run.
BBox bbox_of(const TokenBox& b) { return {b[0], b[1], b[2], b[3]}; }

Finding boxed_finding(FindingType type, std::string text, BBox box, std::string source = "regex") {
  Finding f(type, std::move(text), 0, std::move(source));
  f.bbox = box;
  return f;
}

// Tokens: "094014201" on row 0, "Μαρία" and "Οικονόμου" on row 1, "Κυψέλη"
// on row 2.
const std::vector<FieldToken>& merge_tokens() {
  // Associations name their tokens by position in this list, so {1, 2} means "Μαρία" and
  // "Οικονόμου", and moving or inserting an entry changes what the tests below bind. The list is
  // static, which keeps the returned reference valid.
  static const std::vector<FieldToken> tokens = {
      token("094014201", {100, 100, 145, 108}, 0),
      token("Μαρία", {100, 120, 125, 128}, 1),
      token("Οικονόμου", {128, 120, 175, 128}, 1),
      token("Κυψέλη", {100, 132, 130, 140}, 2),
  };
  return tokens;
}

// (type, text, source, context) of each finding.
std::vector<std::string> records(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) {
    out.push_back(std::string(to_string(f.type)) + " " + f.text + " " + f.source + " " +
                  f.association_context.value_or("-"));
  }
  return out;
}

TEST(FormFieldTokens, SupersedeAndCoverTable) {
  const TokenBox afm_box = *merge_tokens()[0].box;
  // Its box, 100 to 135, lies inside that of the full number, 100 to 145, on the same line. This
  // is what lets an inline label remove it, though the texts differ.
  const Finding fragment = boxed_finding(FindingType::AFM, "0940142", {100, 100, 135, 108});
  const Finding same_afm = boxed_finding(FindingType::AFM, "094014201", bbox_of(afm_box));
  const Finding name = boxed_finding(FindingType::NAME, "Μαρία Οικονόμου", {100, 120, 175, 128});
  struct Case {
    std::string name;
    std::vector<Finding> located;
    IdentifierAssociation association;
    std::vector<std::string> expected;
  };
  // The arguments are the type, the value, the token positions and the context, with an optional
  // validation status at the end. The start of the context decides how the finding is merged.
  const IdentifierAssociation inline_afm(FindingType::AFM, U"094014201", {0},
                                         "strong_inline_label:afm");
  // An inline AFM label wins over what lies inside its value: such findings are removed and its
  // own goes to the end. An identity-card label adds without removing. Typed fields and
  // transaction parties yield: if an equal finding is present, it stays with its own source and
  // context and nothing is added.
  const std::vector<Case> cases = {
      {"an inline label removes an older fragment inside its value",
       {fragment},
       inline_afm,
       {"AFM 094014201 regex strong_inline_label:afm"}},
      {"an identity-card label removes nothing",
       {fragment},
       IdentifierAssociation(FindingType::ADT, U"094014201", {0},
                             "strong_inline_label:identity_card"),
       {"AFM 0940142 regex -", "ADT 094014201 regex strong_inline_label:identity_card"}},
      {"an inline label replaces an equal stage-one finding at the end",
       {same_afm, name},
       inline_afm,
       {"NAME Μαρία Οικονόμου regex -", "AFM 094014201 regex strong_inline_label:afm"}},
      {"an equal typed NAME is not added",
       {name},
       IdentifierAssociation(FindingType::NAME, U"Μαρία Οικονόμου", {1, 2},
                             "typed_privacy_field:NAME"),
       {"NAME Μαρία Οικονόμου regex -"}},
      {"an equal party value removes nothing and is not added",
       {same_afm},
       IdentifierAssociation(FindingType::AFM, U"094014201", {0}, "transaction_party:typed_value"),
       {"AFM 094014201 regex -"}},
      {"a party NAME is for review",
       {},
       IdentifierAssociation(FindingType::NAME, U"Μαρία Οικονόμου", {1, 2},
                             "transaction_party:typed_value"),
       {"NAME Μαρία Οικονόμου label_context_review transaction_party:typed_value"}},
      {"a typed ADDRESS keeps its source",
       {},
       IdentifierAssociation(FindingType::ADDRESS, U"Κυψέλη", {3}, "typed_privacy_field:ADDRESS"),
       {"ADDRESS Κυψέλη regex typed_privacy_field:ADDRESS"}},
      {"a failed tax number",
       {},
       IdentifierAssociation(FindingType::LABELED_IDENTIFIER, U"094014201", {0},
                             "strong_inline_label:afm", "afm_validation_failed"),
       {"LABELED_IDENTIFIER 094014201 tax_label_failed_afm strong_inline_label:afm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Merging changes the list in place, so each case works on a copy of its const input.
    std::vector<Finding> located = c.located;
    merge_associations({c.association}, merge_tokens(), 0, located);
    EXPECT_EQ(records(located), c.expected);
  }
}

// Confidence is not passed in by the association; it follows from the source chosen during the
// merge. The typed address keeps "regex" and is HIGH, while the party name and the failed tax
// number get sources that ask for review.
TEST(FormFieldTokens, ConfidenceFollowsTheSource) {
  std::vector<Finding> located;
  merge_associations(
      {IdentifierAssociation(FindingType::NAME, U"Μαρία Οικονόμου", {1, 2},
                             "transaction_party:typed_value"),
       IdentifierAssociation(FindingType::ADDRESS, U"Κυψέλη", {3}, "typed_privacy_field:ADDRESS"),
       IdentifierAssociation(FindingType::LABELED_IDENTIFIER, U"094014201", {0},
                             "strong_inline_label:afm", "afm_validation_failed"),
       IdentifierAssociation(FindingType::COMPANY_NAME, U"Κυψέλη", {3},
                             "typed_privacy_field:COMPANY_NAME")},
      merge_tokens(), 0, located);
  // The address and the company name share token 3 and so the same box and text, yet both are
  // kept, because they differ in type and typed fields remove nothing.
  ASSERT_EQ(located.size(), 4u);
  EXPECT_EQ(located[0].confidence(), Confidence::REVIEW);
  EXPECT_EQ(located[1].confidence(), Confidence::HIGH);
  EXPECT_EQ(located[2].confidence(), Confidence::REVIEW);
  EXPECT_EQ(located[2].validation_status(), "afm_validation_failed");
  EXPECT_EQ(located[3].source, "label_context_review");
}

TEST(FormFieldTokens, BoxesComeFromTokensOrTheValueBoxes) {
  std::vector<Finding> located;
  IdentifierAssociation explicit_boxes(FindingType::NAME, U"Κυψέλη", {3},
                                       "typed_privacy_field:NAME:signature_column");
  // Explicit boxes take precedence over the tokens: token 3 lies at 100 to 130, but the finding
  // gets these two boxes as its parts and their union, (10, 10, 30, 30), as its box.
  explicit_boxes.value_boxes = {{10, 10, 20, 20}, {10, 22, 30, 30}};
  merge_associations(
      {IdentifierAssociation(FindingType::ADDRESS, U"Μαρία Οικονόμου Κυψέλη", {1, 2, 3},
                             "typed_privacy_field:ADDRESS"),
       IdentifierAssociation(FindingType::AFM, U"094014201", {0}, "strong_inline_label:afm"),
       explicit_boxes},
      merge_tokens(), 0, located);
  ASSERT_EQ(located.size(), 3u);
  // The union of three tokens on two rows: left and top come from "Μαρία", the right edge of 175
  // from "Οικονόμου" and the bottom of 140 from "Κυψέλη". The parts stay one per token, also for
  // the two on the same row.
  EXPECT_EQ(located[0].bbox, (BBox{100, 120, 175, 140}));
  EXPECT_EQ(located[0].bbox_parts,
            (std::vector<BBox>{{100, 120, 125, 128}, {128, 120, 175, 128}, {100, 132, 130, 140}}));
  EXPECT_EQ(located[1].bbox, (BBox{100, 100, 145, 108}));
  // A value of one token has nothing to split, so its box stands alone and the parts are empty.
  EXPECT_TRUE(located[1].bbox_parts.empty());
  EXPECT_EQ(located[2].bbox, (BBox{10, 10, 30, 30}));
  EXPECT_EQ(located[2].bbox_parts, (std::vector<BBox>{{10, 10, 20, 20}, {10, 22, 30, 30}}));
}

// Associations are merged one after another into the same list, so a later one sees what the
// earlier ones added, and their order is part of the input.
TEST(FormFieldTokens, AnAssociationSupersedesTheFindingsOfEarlierAssociations) {
  std::vector<Finding> located;
  // The party pass's finding lies inside the value that the later inline
  // label binds: the earlier association's finding goes.
  merge_associations(
      {IdentifierAssociation(FindingType::AFM, U"094014201", {0}, "transaction_party:typed_value"),
       IdentifierAssociation(FindingType::AFM, U"094014201", {0}, "strong_inline_label:afm")},
      merge_tokens(), 0, located);
  EXPECT_EQ(records(located),
            (std::vector<std::string>{"AFM 094014201 regex strong_inline_label:afm"}));
}

TEST(FormFieldResult, OneFindingPerOccurrenceAtTheFirstPositionWithTheLastRecord) {
  // The name and the tax number below share one box on purpose: the place alone must not make two
  // findings the same occurrence.
  const Finding typed =
      boxed_finding(FindingType::NAME, "Μαρία Οικονόμου", {1, 1, 9, 3}, "label_context_review");
  Finding table = typed;
  table.source = "table";
  table.association_context = "table_column:1";
  Finding elsewhere = typed;
  elsewhere.bbox = BBox{1, 5, 9, 7};
  const Finding afm = boxed_finding(FindingType::AFM, "094014201", {1, 1, 9, 3});
  Finding other_version = afm;
  other_version.source_version = "v2";
  // Type, text, box and source version tell occurrences apart; source and context do not. Six
  // findings become four: the table record takes over position 0 from the typed one, and the
  // repeated tax number falls together with the first. The copy from version "v2" stays separate.
  const std::vector<Finding> out =
      distinct_occurrences({typed, afm, elsewhere, table, other_version, afm});
  EXPECT_EQ(records(out),
            (std::vector<std::string>{
                "NAME Μαρία Οικονόμου table table_column:1", "AFM 094014201 regex -",
                "NAME Μαρία Οικονόμου label_context_review -", "AFM 094014201 regex -"}));
  // The records show neither box nor version, so these two checks are what proves which of the
  // look-alike findings stands at positions 2 and 3.
  EXPECT_EQ(out[2].bbox, elsewhere.bbox);
  EXPECT_EQ(out[3].source_version, "v2");
}

}  // namespace
}  // namespace quorvel::native_structured_fields
