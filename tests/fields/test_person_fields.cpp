// Damaged separators in repeated person forms: which rows' values come back,
// by the form's own intact rows around them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fields/person_fields.h"
#include "lexicons/context_lexicon.h"
#include "support/detector_support.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

// Rows 40 pixels apart, words 20 high: a label, a separator and the value's
// words, each word placed after the one before it.
struct FormRow {
  std::vector<std::string> label = {"Ονοματεπώνυμο"};
  std::string separator = ":";
  std::vector<std::string> value = {"Γεώργιος", "Παπαδόπουλος"};
};

constexpr int kLeft = 100;
constexpr int kHeight = 20;

OcrWord word(std::string text, int left, int top, int width, int row) {
  return fixtures::ocr_word(std::move(text), left, top, width, kHeight, {1, 1, row});
}

// Label words 150 wide with gaps of 10, a separator 5 after the label (6
// wide for a colon, 12 for a digit and colon), value words 90 wide with
// gaps of 10 starting 8 after the separator.
std::vector<OcrWord> row_words(const FormRow& line, int r) {
  const int top = 100 + 40 * r;
  std::vector<OcrWord> row;
  int x = kLeft;
  for (const std::string& l : line.label) {
    row.push_back(word(l, x, top, 150, r));
    x += 160;
  }
  x -= 5;
  row.push_back(word(line.separator, x, top, line.separator.size() == 1 ? 6 : 12, r));
  x += 20;
  for (const std::string& v : line.value) {
    row.push_back(word(v, x, top, 90, r));
    x += 100;
  }
  return row;
}

const FormRow kIntact{};
const FormRow kDamaged{.separator = "1:"};

using Rows = std::vector<std::vector<OcrWord>>;

Rows form(const std::vector<FormRow>& lines) {
  Rows rows;
  for (std::size_t r = 0; r < lines.size(); ++r)
    rows.push_back(row_words(lines[r], static_cast<int>(r)));
  return rows;
}

// The rows "I", "D" and "-" (intact, damaged, a line of plain text) in order.
Rows form(std::string_view pattern) {
  Rows rows;
  for (std::size_t r = 0; r < pattern.size(); ++r) {
    const int ri = static_cast<int>(r);
    if (pattern[r] == '-') {
      rows.push_back({word("Σύνολο", kLeft, 100 + 40 * ri, 90, ri),
                      word("εγγράφων", 200, 100 + 40 * ri, 90, ri),
                      word("τρία", 300, 100 + 40 * ri, 90, ri)});
    } else {
      rows.push_back(row_words(pattern[r] == 'I' ? kIntact : kDamaged, ri));
    }
  }
  return rows;
}

// Each group as (row, first word), checked to be a view of that row that
// runs to the row's end.
std::vector<std::pair<int, int>> groups(const Rows& rows) {
  std::vector<std::pair<int, int>> out;
  for (const std::span<const OcrWord> g : uncertain_separator_values(rows)) {
    bool located = false;
    for (std::size_t r = 0; r < rows.size() && !located; ++r) {
      const OcrWord* begin = rows[r].data();
      if (g.data() >= begin && g.data() < begin + rows[r].size()) {
        EXPECT_EQ(g.data() + g.size(), begin + rows[r].size()) << "row " << r;
        out.emplace_back(static_cast<int>(r), static_cast<int>(g.data() - begin));
        located = true;
      }
    }
    EXPECT_TRUE(located) << "a group that is not a view of the rows";
  }
  return out;
}

using Groups = std::vector<std::pair<int, int>>;

TEST(UncertainSeparators, NeighbourSupport) {
  struct Case {
    std::string pattern;
    Groups expected;
  };
  for (const Case& c : std::vector<Case>{
           {"", {}},
           {"III", {}},
           {"IDI", {{1, 2}}},
           {"ID", {}},
           {"DI", {}},
           {"IID", {{2, 2}}},
           {"DII", {{0, 2}}},
           {"I-DI", {}},         // the row at ri - 1 has no entry: ri - 2 does not count
           {"IDDDI", {{2, 2}}},  // the outer damaged rows have an intact row three away
           {"IDDI", {{1, 2}, {2, 2}}},
           {"DDI", {}},
           {"IDIDI", {{1, 2}, {3, 2}}},
       }) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(groups(form(c.pattern)), c.expected);
  }
  // Rows of one or two words are never field rows.
  Rows short_rows = {{word("Όνομα", kLeft, 100, 90, 0)},
                     {word("Όνομα", kLeft, 140, 90, 1), word("1:", 250, 140, 12, 1)}};
  EXPECT_TRUE(groups(short_rows).empty());
}

// One damaged row between two intact rows, with `change` applied to the
// damaged row (index 1) or the whole form.
Groups middle_row(const std::function<void(Rows&)>& change) {
  Rows rows = form("IDI");
  change(rows);
  return groups(rows);
}
const Groups kFound = {{1, 2}};

TEST(UncertainSeparators, ThresholdsAtEquality) {
  struct Case {
    std::string name;
    std::function<void(Rows&)> change;
    Groups expected;
  };
  // In the damaged row: [0] label (100..250), [1] separator (255..267),
  // [2] and [3] the value words (275..365, 375..465); every word 20 high.
  const std::vector<Case> cases = {
      {"separator 13 wide, 0.65 of its height", [](Rows& r) { r[1][1].width = 13; }, kFound},
      {"separator 14 wide", [](Rows& r) { r[1][1].width = 14; }, {}},
      {"gap of exactly 3h", [](Rows& r) { r[1][3].left = 365 + 60; }, kFound},
      {"gap of 3h + 1", [](Rows& r) { r[1][3].left = 365 + 61; }, {}},
      {"gap measured in the row's tallest word, the label",
       [](Rows& r) {
         r[1][0].height = 30;
         r[1][3].left = 365 + 90;
       },
       kFound},
      {"overlap of exactly 0.2h", [](Rows& r) { r[1][3].left = 365 - 4; }, kFound},
      {"overlap of 0.2h + 1", [](Rows& r) { r[1][3].left = 365 - 5; }, {}},
      {"vertical overlap of half the smaller height", [](Rows& r) { r[1][3].top += 10; }, kFound},
      {"vertical overlap below half", [](Rows& r) { r[1][3].top += 11; }, {}},
      {"separator below the first word by half its height", [](Rows& r) { r[1][1].top -= 10; },
       kFound},
      {"separator at the label's right edge", [](Rows& r) { r[1][1].left = 250; }, kFound},
      {"separator a pixel inside the label", [](Rows& r) { r[1][1].left = 249; }, {}},
      {"label column off by exactly the row height",
       [](Rows& r) {
         for (OcrWord& w : r[1]) w.left += 20;
       },
       kFound},
      {"label column off by more",
       [](Rows& r) {
         for (OcrWord& w : r[1]) w.left += 21;
       },
       {}},
      {"separator column off by more",
       [](Rows& r) {
         r[1][0].width -= 21;
         r[1][1].left -= 21;
       },
       {}},
      {"value column off by more",
       [](Rows& r) {
         r[1][2].left += 21;
         r[1][3].left += 21;
       },
       {}},
      {"a taller neighbour widens the columns",
       [](Rows& r) {
         r[0][0].height = 30;
         r[2][0].height = 30;
         r[1][2].left += 30;
         r[1][3].left += 30;
       },
       kFound},
      {"first words exactly 6 x scale apart",
       [](Rows& r) {
         for (OcrWord& w : r[0]) w.top = r[1][0].top - 120;
         for (OcrWord& w : r[2]) w.top = r[1][0].top + 120;
       },
       kFound},
      {"first words further apart",
       [](Rows& r) {
         for (OcrWord& w : r[0]) w.top = r[1][0].top - 121;
       },
       {}},
      {"a word of another line in the row",
       [](Rows& r) {
         r[1][3].line_key = {1, 2, 0};
       },
       {}},
      {"an intact neighbour of height 0",
       [](Rows& r) {
         // Its words abut, so only its height keeps it from the form.
         for (OcrWord& w : r[0]) w.height = 0;
         r[0][2].left = r[0][1].left + r[0][1].width;
         r[0][3].left = r[0][2].left + r[0][2].width;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(middle_row(c.change), c.expected);
  }
}

TEST(UncertainSeparators, SeparatorClasses) {
  for (const auto& [separator, damaged] : {std::pair<std::string, bool>{"1:", true},
                                           {"7\uFF1A", true},
                                           {"12:", false},
                                           {"1;", false},
                                           {"1:a", false},
                                           {"١:", false},
                                           {":", false}}) {
    SCOPED_TRACE(separator);
    const Rows rows = form({kIntact, FormRow{.separator = separator}, kIntact});
    EXPECT_EQ(groups(rows), damaged ? kFound : Groups{});
  }
  // A damaged-looking token one pixel wider than 0.65 of its height.
  EXPECT_TRUE(middle_row([](Rows& r) { r[1][1].width = 14; }).empty());
  // A fullwidth colon is intact and supports.
  EXPECT_EQ(groups(form({FormRow{.separator = "\uFF1A"}, kDamaged, kIntact})), kFound);
}

TEST(UncertainSeparators, LabelsAndValues) {
  struct Case {
    std::string name;
    FormRow middle;
    Groups expected;
    // The value reads as a name: a later test rejects it.
    bool name_shaped = true;
  };
  const FormRow father{.label = {"Όνομα", "Πατρός"}, .separator = ":", .value = {"Νικόλαος"}};
  const std::vector<Case> cases = {
      {"no separator: the name's first word is no separator",
       {.separator = "Γεώργιος", .value = {"Παπαδόπουλος"}},
       {}},
      {"a label that is not a person's", {.label = {"Διεύθυνση"}, .separator = "1:"}, {}},
      {"a value that is no name", {.separator = "1:", .value = {"και", "τα", "λοιπά"}}, {}, false},
      {"a value word that is itself a label",
       {.separator = "1:", .value = {"Γεώργιος", "Πωλητής"}},
       {}},
      {"a value that is an anti-context phrase",
       {.separator = "1:", .value = {"Αγία", "Τριάδα"}},
       {}},
      {"a company designation after folding",
       {.separator = "1:", .value = {"Εταιρεία", "Παπαδόπουλος"}},
       {}},
      {"a legal form at the end", {.separator = "1:", .value = {"Παπαδόπουλος", "ΑΕ"}}, {}},
      {"a legal form inside a Latin word", {.separator = "1:", .value = {"Vincent", "Smith"}}, {}},
      {"a legal form inside a Greek word",
       {.separator = "1:", .value = {"Νίκος", "Λεπενιώτης"}},
       {}},
      {"a plain name", {.separator = "1:", .value = {"Νίκος", "Παπαδάκης"}}, kFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string value;
    for (const std::string& v : c.middle.value) value += (value.empty() ? "" : " ") + v;
    EXPECT_EQ(valid_name_field(value), c.name_shaped);
    EXPECT_EQ(groups(form({kIntact, c.middle, kIntact})), c.expected);
  }
  // The one-word label "Όνομα" leaves "Πατρός 1: Νικόλαος" as its value,
  // which is no name; the two-word label then gives the entry.
  const FormRow damaged_father{
      .label = {"Όνομα", "Πατρός"}, .separator = "1:", .value = {"Γεώργιος"}};
  EXPECT_EQ(groups(form({father, damaged_father, father})), (Groups{{1, 3}}));
}

}  // namespace
}  // namespace quorvel
