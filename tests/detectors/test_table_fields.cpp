#include "detectors/table_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "support/detector_support.h"  // the packaged lexicons

namespace quorvel {
namespace {

using table_fields::Column;
using table_fields::Header;
using Rows = std::vector<std::vector<std::size_t>>;
using Boxes = std::vector<RowBox>;

// ---------------------------------------------------------------- envelope and rows

TEST(TableEnvelope, TakesEachCoordinateOnItsOwnAndRefusesNoBoxes) {
  EXPECT_EQ(envelope(Boxes{{3, 1, 4, 9}}), (RowBox{3, 1, 4, 9}));
  EXPECT_EQ(envelope(Boxes{{10, 5, 20, 8}, {2, 6, 12, 30}, {4, -1, 25, 3}}),
            (RowBox{2, -1, 25, 30}));
  EXPECT_THROW(envelope(Boxes{}), ValueError);
}

TEST(VisualRows, GroupsByCentreInTheGrowingBand) {
  EXPECT_TRUE(visual_rows(Boxes{}).empty());
  EXPECT_EQ(visual_rows(Boxes{{5, 5, 9, 9}}), (Rows{{0}}));
  // The second token's centre (14) lies on the first row's bottom edge.
  EXPECT_EQ(visual_rows(Boxes{{50, 0, 60, 14}, {0, 8, 10, 20}, {0, 30, 10, 40}}),
            (Rows{{1, 0}, {2}}));
  // A tall member widens the band for later tokens.
  EXPECT_EQ(visual_rows(Boxes{{0, 0, 10, 30}, {20, 10, 30, 20}, {40, 26, 50, 34}}),
            (Rows{{0, 1, 2}}));
  // Identical boxes stay apart as indices, in their order.
  EXPECT_EQ(visual_rows(Boxes{{0, 0, 10, 10}, {0, 0, 10, 10}}), (Rows{{0, 1}}));
}

TEST(VisualRows, SortsEachRowByLeftEdge) {
  EXPECT_EQ(visual_rows(Boxes{{90, 0, 99, 10}, {0, 1, 9, 11}, {40, 2, 49, 12}, {5, 40, 9, 50}}),
            (Rows{{1, 2, 0}, {3}}));
}

TEST(TableFieldsAddress, AcceptsAddressShapedLinesOnly) {
  const std::string sixteen = "Αα Ββ Γγ Δδ Εε Ζζ Ηη Θθ Ιι Κκ Λλ Μμ Νν Ξξ Οο Ππ";
  struct Case {
    std::string text;
    bool address;
  };
  const Case cases[] = {
      {"Οδός Πανεπιστημίου 42", true},
      {"οδός πανεπιστημίου 42", false},  // no part begins with a capital
      {"Λεωφ. Κηφισίας 12, Αθήνα", true},
      {"Κ. Παλαιολόγου 3-5 Μαρούσι", true},
      {"Οδός (Πανεπιστημίου) 42", false},
      {"Οδός Πανεπιστημίου #42", false},
      {"Οδός: Πανεπιστημίου 42", false},
      {"Οδός & Πανεπιστημίου", false},
      {"12 34 56", false},  // no two letters in a row
      {"Α. Β. 12", false},
      {"Odos Ermou 5", true},
      {"O'Neil Street 5", true},
      {"O\u0301dos 5", false},  // a decomposed accent is no word character
      {"\u038Cδός 5", true},
      {"", false},
      {"   ", false},
      {sixteen, true},
      {sixteen + " Ρρ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(table_fields::address(text::to_u32(c.text)), c.address) << c.text;

  // 160 characters pass and 161 fail, whatever the number of parts.
  const std::u32string long_line = U"Οδός " + std::u32string(155, U'α');
  ASSERT_EQ(long_line.size(), 160u);
  EXPECT_TRUE(table_fields::address(long_line));
  EXPECT_FALSE(table_fields::address(long_line + U"α"));
}

TEST(VisualRows, TriesOnlyTheLastThreeRowsNewestFirst) {
  // Rows are opened in centre order, so a token's centre never lies in a
  // row older than the newest: overlapping rows stay apart, and a dash whose
  // centre lies in the band joins it.
  EXPECT_EQ(visual_rows(Boxes{{0, 0, 10, 10}, {0, 8, 10, 20}, {20, 13, 30, 15}}),
            (Rows{{0}, {1, 2}}));
}

// ---------------------------------------------------------------- pages of words

// One word at x with a box of height `hgt` from y; 6 units a character.
struct Word {
  std::string text;
  double x = 0;
};

struct Line {
  double y = 0;
  std::vector<Word> words;
  double hgt = 10;
};

// The words of `text` from x, 4 units apart.
std::vector<Word> words(std::string_view text, double x) {
  std::vector<Word> out;
  for (const std::u32string& w : text::split(text::to_u32(text))) {
    out.push_back({text::to_utf8(w), x});
    x += 6.0 * static_cast<double>(w.size()) + 4;
  }
  return out;
}

std::vector<Word> cat(std::vector<std::vector<Word>> parts) {
  std::vector<Word> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<FieldToken> page_of(const std::vector<Line>& lines) {
  std::vector<FieldToken> out;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (const Word& w : lines[r].words) {
      const std::u32string t = text::to_u32(w.text);
      out.emplace_back(t,
                       TokenBox{w.x, lines[r].y, w.x + 6.0 * static_cast<double>(t.size()),
                                lines[r].y + lines[r].hgt},
                       static_cast<std::int64_t>(r));
    }
  }
  return out;
}

std::vector<std::size_t> all(const std::vector<FieldToken>& tokens) {
  std::vector<std::size_t> ids(tokens.size());
  std::iota(ids.begin(), ids.end(), std::size_t{0});
  return ids;
}

std::optional<Header> header_of(const std::vector<Word>& row, double hgt = 10) {
  const std::vector<FieldToken> tokens = page_of({{100, row, hgt}});
  return table_fields::headers(tokens, all(tokens));
}

std::vector<Word> at(std::string text, double x) { return {{std::move(text), x}}; }

// ---------------------------------------------------------------- headers

TEST(TableHeaders, WorkedEdges) {
  // Headings spanning 100-150, 200-260 and 270-300 with h 10.
  const std::vector<FieldToken> tokens = [] {
    std::vector<FieldToken> t;
    t.emplace_back(U"Ονοματεπώνυμο", TokenBox{100, 100, 150, 110}, 0);
    t.emplace_back(U"Διεύθυνση", TokenBox{200, 100, 260, 110}, 0);
    t.emplace_back(U"Τηλ", TokenBox{270, 100, 300, 110}, 0);
    return t;
  }();
  const std::optional<Header> worked = table_fields::headers(tokens, all(tokens));
  ASSERT_TRUE(worked);
  EXPECT_EQ(worked->h, 10);
  EXPECT_EQ(worked->edges, (std::vector<double>{90, 185, 262.5, 327.5}));
  ASSERT_EQ(worked->columns.size(), 3u);
  EXPECT_EQ(worked->columns[0], (Column{"NAME", {100, 100, 150, 110}}));
  EXPECT_EQ(worked->columns[1], (Column{"ADDRESS", {200, 100, 260, 110}}));
  EXPECT_EQ(worked->columns[2].kind, "PHONE") << "other kinds stay columns";
}

// The lower lines of two headings side by side that run closer than the
// headings' gap are cut between the headings they lie under; a lower word
// that lies under both stays one heading with them.
TEST(TableHeaders, LowerLinesOfTwoHeadingsAreCutBetweenThem) {
  const std::vector<Word> top = cat({words("Ονοματεπώνυμο", 100), words("Ημ/νία", 200),
                                     words("Ποσό", 260)});  // 200-236, 260-284
  struct Case {
    const char* what;
    std::vector<Word> lower;
    std::vector<std::string> texts;  // each heading's words, top to bottom
  };
  const std::vector<Case> cases = {
      {"each lower word under one heading, 4 units apart",
       cat({words("έγκρισης", 196), words("πληρωμής", 248)}),
       {"Ονοματεπώνυμο", "Ημ/νία έγκρισης", "Ποσό πληρωμής"}},
      {"one lower word under both headings", words("ΣΥΝΟΛΙΚΑ", 220),
       {"Ονοματεπώνυμο", "Ημ/νία Ποσό ΣΥΝΟΛΙΚΑ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FieldToken> tokens = page_of({{100, top}, {112, c.lower}});
    Rows lines(2);
    for (std::size_t i = 0; i < tokens.size(); ++i)
      lines[i < top.size() ? 0 : 1].push_back(i);
    const std::optional<Header> header = table_fields::header_band(tokens, lines);
    ASSERT_TRUE(header);
    std::vector<std::string> texts;
    for (const Column& column : header->columns) {
      std::string text;
      for (const FieldToken& t : tokens) {
        const RowBox& b = *t.box;
        if (b[0] >= column.box[0] && b[2] <= column.box[2] && b[1] >= column.box[1] &&
            b[3] <= column.box[3])
          text += (text.empty() ? "" : " ") + text::to_utf8(t.text);
      }
      texts.push_back(text);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(header->columns.front().kind, "NAME");
  }
}

// A heading of one line set a word space before the lower line of a wrapped
// heading beside it ("Ημέρες" before "αποδοχές" under "Μικτές") is a column
// of its own: the run is cut where its words pass from under no heading of
// the line above to under one, when the words under it go on in small
// letters. A run whose words under no heading open in small letters stays
// whole.
TEST(TableHeaders, AOneLineHeadingBesideAWrappedOneIsCutOff) {
  const std::vector<Word> top = cat({words("Ονοματεπώνυμο", 100), words("Μικτές", 262)});
  struct Case {
    const char* what;
    std::vector<Word> lower;
    std::vector<std::string> texts;  // each heading's words, top to bottom
  };
  const std::vector<Case> cases = {
      {"a capitalised heading under nothing beside the wrapped line",
       cat({words("ΑΦΜ", 190), words("Ημέρες αποδοχές", 220)}),  // 220-256, 260-308
       {"Ονοματεπώνυμο", "ΑΦΜ", "Ημέρες", "Μικτές αποδοχές"}},
      {"the words under nothing in small letters",
       cat({words("ΑΦΜ", 190), words("ημέρες αποδοχές", 220)}),
       {"Ονοματεπώνυμο", "ΑΦΜ", "Μικτές ημέρες αποδοχές"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FieldToken> tokens = page_of({{100, top}, {112, c.lower}});
    Rows lines(2);
    for (std::size_t i = 0; i < tokens.size(); ++i) lines[i < top.size() ? 0 : 1].push_back(i);
    const std::optional<Header> header = table_fields::header_band(tokens, lines);
    ASSERT_TRUE(header);
    std::vector<std::string> texts;
    for (const Column& column : header->columns) {
      std::string text;
      for (const FieldToken& t : tokens) {
        const RowBox& b = *t.box;
        if (b[0] >= column.box[0] && b[2] <= column.box[2] && b[1] >= column.box[1] &&
            b[3] <= column.box[3])
          text += (text.empty() ? "" : " ") + text::to_utf8(t.text);
      }
      texts.push_back(text);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(header->columns.front().kind, "NAME");
  }
}

TEST(TableHeaders, GroupsAndHeadingRules) {
  const auto name = words("Ονοματεπώνυμο", 100);  // 100 to 178
  struct Case {
    std::string what;
    std::vector<Word> row;
    std::size_t columns;  // 0: no header
  };
  const std::vector<Case> cases = {
      {"one heading", name, 0},
      {"8 headings",
       cat({name, at("Ba", 200), at("Ca", 230), at("Da", 260), at("Ea", 290), at("Fa", 320),
            at("Ga", 350), at("Ha", 380)}),
       8},
      // A landscape payroll sheet: names, identifiers, account, date,
      // amounts and currency under a dozen headings.
      {"12 headings",
       cat({name, at("Ba", 200), at("Ca", 230), at("Da", 260), at("Ea", 290), at("Fa", 320),
            at("Ga", 350), at("Ha", 380), at("Ia", 410), at("Ja", 440), at("Ka", 470),
            at("La", 500)}),
       12},
      {"13 headings",
       cat({name, at("Ba", 200), at("Ca", 230), at("Da", 260), at("Ea", 290), at("Fa", 320),
            at("Ga", 350), at("Ha", 380), at("Ia", 410), at("Ja", 440), at("Ka", 470),
            at("La", 500), at("Ma", 530)}),
       0},
      // 178 + 9 = 187: a gap of exactly 0.9 h joins, 9.5 splits.
      // "Aa" ends at 262: a gap of exactly 0.9 h joins, 9.5 splits.
      {"gap 0.9 h joins", cat({name, at("Aa", 250), at("Bb", 271)}), 2},
      {"gap over 0.9 h splits", cat({name, at("Aa", 250), at("Bb", 271.5)}), 3},
      {"3 unlabelled tokens", cat({name, words("Aaa Bbb Ccc", 250)}), 2},
      {"4 unlabelled tokens", cat({name, words("Aaa Bbb Ccc Ddd", 250)}), 0},
      {"an unlabelled token in lower case", cat({name, words("Aaa bbb", 250)}), 0},
      {"an unlabelled token starting with a digit", cat({name, words("Aaa 2ος", 250)}), 0},
      {"an unlabelled title-case letter", cat({name, at("\u01c5a", 250)}), 0},
      {"a unit in brackets after a capitalised word", cat({name, words("Αξία (ε)", 250)}), 2},
      {"a unit in brackets alone", cat({name, words("(ε)", 250)}), 0},
      // OCR reads a breathing, an apostrophe or a piece of a rule before a
      // heading on a scan ("᾿Ακαθάριστα"): the word is its letters.
      {"a breathing read before a heading", cat({name, words("\u1fbfΑκαθάριστα", 250)}), 2},
      {"an apostrophe read before a heading", cat({name, words("'Ημέρες", 250)}), 2},
      {"a mark before a word in lower case", cat({name, words("\u1fbfαβγδ", 250)}), 0},
      {"only other kinds", cat({words("Τηλέφωνο", 100), words("Ημερομηνία", 200)}), 0},
      {"an identifier column", cat({words("ΑΦΜ", 100), words("Ημερομηνία", 200)}), 2},
      {"an IBAN column", cat({words("Α/Α", 60), words("IBAN", 100), words("Ποσό", 300)}), 3},
      {"address and a capitalised heading", cat({words("Διεύθυνση", 100), at("Aaa", 250)}), 2},
      {"a known label in lower case", cat({words("ονοματεπώνυμο", 100), at("Aaa", 250)}), 2},
  };
  for (const Case& c : cases) {
    const std::optional<Header> h = header_of(c.row);
    if (c.columns == 0) {
      EXPECT_FALSE(h) << c.what;
      continue;
    }
    ASSERT_TRUE(h) << c.what;
    EXPECT_EQ(h->columns.size(), c.columns) << c.what;
    EXPECT_EQ(h->edges.size(), c.columns + 1) << c.what;
  }
}

// A narrow first column's heading a word space left of the next one, as a
// spreadsheet sets both at the left of their cells: two known headings are
// two headings, unless together they are one.
TEST(TableHeaders, TwoKnownHeadingsAWordSpaceApart) {
  using Kinds = std::vector<std::optional<std::string>>;
  const std::optional<std::string> none;
  struct Case {
    std::string what;
    std::vector<Word> row;
    Kinds kinds;
  };
  // "Α/Α" runs from 60 to 78: the next heading 6 on, under 0.9 h.
  const std::vector<Case> cases = {
      {"row number beside a surname", cat({words("Α/Α", 60), words("Επώνυμο", 84), words("ΑΦΜ", 200)}),
       Kinds{none, "NAME", "AFM"}},
      {"row number beside a full name", cat({words("Α/Α", 60), words("Ονοματεπώνυμο", 84), words("ΑΦΜ", 200)}),
       Kinds{none, "NAME", "AFM"}},
      {"a word of no label beside a surname", cat({words("Aaa", 60), words("Επώνυμο", 84), words("ΑΦΜ", 200)}),
       Kinds{none, "AFM"}},
      {"one label of two words", cat({words("Επώνυμο και Όνομα", 60), words("ΑΦΜ", 200)}),
       Kinds{"NAME", "AFM"}},
      // "Ημ. γέννησης" runs from 60 to 130, its words 4 apart; a capitalised
      // word 7 on is the next heading.
      {"a centred heading beside a label of two words",
       cat({words("Ημ. γέννησης", 60), words("Συνδρομή", 137), words("ΑΦΜ", 200)}),
       Kinds{"BIRTH_DATE", none, "AFM"}},
  };
  for (const Case& c : cases) {
    const std::optional<Header> h = header_of(c.row);
    ASSERT_TRUE(h) << c.what;
    Kinds kinds;
    for (const Column& column : h->columns) kinds.push_back(column.kind);
    EXPECT_EQ(kinds, c.kinds) << c.what;
  }
  // No further off than the label's own words, or a word in small letters:
  // one heading, which is no label, and the row is no header.
  EXPECT_FALSE(header_of(cat({words("Ημ. γέννησης", 60), words("Συνδρομή", 134), words("ΑΦΜ", 200)})));
  EXPECT_FALSE(header_of(cat({words("Ημ. γέννησης", 60), words("συνδρομή", 137), words("ΑΦΜ", 200)})));
}

TEST(TableHeaders, HeadingsOfRealGreekTables) {
  // Amount and person headings that are no short capitalised phrase are
  // known labels: of no kind, or NAME.
  const struct {
    std::string heading;
    std::optional<std::string> kind;
  } cases[] = {
      {"Ποσό (€)", std::nullopt},
      {"ΦΠΑ %", std::nullopt},
      {"Τιμή μονάδας (€)", std::nullopt},
      {"Υπόλοιπο (€)", std::nullopt},
      {"Χρέωση (€)", std::nullopt},
      {"Πίστωση (€)", std::nullopt},
      {"Ημ/νία", "DATE"},
      {"Α/Α", std::nullopt},
      {"Αντισυμβαλλόμενος", "NAME"},
      {"Εργαζόμενος", "NAME"},
      {"Ασφαλισμένος", "NAME"},
      {"Ενοικιαστής", "NAME"},
  };
  for (const auto& c : cases) {
    const std::optional<Header> h =
        header_of(cat({words("Ονοματεπώνυμο", 100), words(c.heading, 250)}));
    ASSERT_TRUE(h) << c.heading;
    ASSERT_EQ(h->columns.size(), 2u) << c.heading;
    EXPECT_EQ(h->columns[1].kind, c.kind) << c.heading;
  }
  const std::optional<Header> four =
      header_of(cat({words("Α/Α", 40), words("Ονοματεπώνυμο", 100), words("Διεύθυνση", 250),
                     words("Ποσό (€)", 400)}));
  ASSERT_TRUE(four);
  EXPECT_EQ(four->columns.size(), 4u);
}

TEST(TableHeaders, HeightUnitAndLastEdge) {
  // Heights 10 and 12: the median of an even count is the mean, 11.
  std::vector<FieldToken> tokens;
  tokens.emplace_back(U"Διεύθυνση", TokenBox{100, 100, 154, 110}, 0);
  tokens.emplace_back(U"Aa", TokenBox{170, 99, 182, 111}, 0);
  const std::optional<Header> h = table_fields::headers(tokens, all(tokens));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->h, 11);
  // Centres 127 and 176 are 49 apart (over 2 h): half of it, 24.5.
  EXPECT_DOUBLE_EQ(h->edges.back(), 182 + 24.5);
  // Centres at most 2 h apart (110 and 131.5): the last edge lies h beyond
  // the last heading.
  tokens[0].box = TokenBox{100, 100, 120, 110};
  tokens[1].box = TokenBox{130.5, 99, 132.5, 111};
  const std::optional<Header> close = table_fields::headers(tokens, all(tokens));
  ASSERT_TRUE(close);
  EXPECT_DOUBLE_EQ(close->edges.back(), 132.5 + 11);
}

// A dash a word space from the words on both sides of it sets two words of
// one heading apart ("Οδός - αριθμός", the lexicon's "Οδός Αριθμός"); a dash
// farther off joins nothing, and two headings of their own a dash apart stay
// two.
TEST(TableHeaders, ASpacedDashSetsTwoWordsOfOneHeadingApart) {
  struct Case {
    const char* what;
    std::vector<Word> first;
    std::vector<std::optional<std::string>> kinds;  // empty: no header
  };
  const std::vector<Case> cases = {
      {"a word space on both sides", words("Οδός - αριθμός", 100), {"ADDRESS", "POSTAL_CODE"}},
      {"an en dash", words("Οδός \u2013 αριθμός", 100), {"ADDRESS", "POSTAL_CODE"}},
      {"the dash a column's gap from the street's word",
       cat({at("Οδός", 100), at("-", 136), at("αριθμός", 146)}),
       {}},
      {"two headings a dash apart", words("Ονοματεπώνυμο - Επωνυμία", 40),
       {"NAME", "COMPANY_NAME", "POSTAL_CODE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Header> header = header_of(cat({c.first, words("Τ.Κ.", 300)}));
    ASSERT_EQ(header.has_value(), !c.kinds.empty());
    if (!header) continue;
    std::vector<std::optional<std::string>> kinds;
    for (const Column& column : header->columns) kinds.push_back(column.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
}

// ---------------------------------------------------------------- cell values

TEST(TableCellValues, Name) {
  const struct {
    std::u32string text;
    bool ok;
  } cases[] = {
      {U"Μαρία Παπαδάκη-Ρήγα", true},
      {U"Μαρία Παπαδάκη - Ρήγα", true},
      {U"Μαρία Παπαδάκη \u2013 Ρήγα", true},
      {U"Μαρία Παπαδάκη\u2014Ρήγα", true},
      // One slash between two letters reads as a hyphen.
      {U"Μαρία Παπαδάκη/Ρήγα", true},
      {U"Μαρία Παπαδάκη/Ρήγα/Νίκου", false},
      {U"Μαρία Παπαδάκη / Ρήγα", false},
      {U"Μαρία Παπαδάκη/ Ρήγα", false},
      {U"Μαρία 2/Ρήγα", false},
      {U"Γιώργος Παπαδάκης", true},
      {U"γιώργος παπαδάκης", false},
      {U"", false},
      {U"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(table_fields::name(c.text), c.ok) << text::to_utf8(c.text);
}

TEST(TableCellValues, Address) {
  const std::u32string sixteen = U"Αα Ββ Γγ Δδ Εε Ζζ Ηη Θθ Ιι Κκ Λλ Μμ Νν Ξξ Οο Ππ";
  const std::u32string long_text = U"Οδός " + std::u32string(155, U'α');
  const struct {
    std::u32string text;
    bool ok;
  } cases[] = {
      {U"Οδός Πανεπιστημίου 42", true},
      {U"οδός πανεπιστημίου 42", false},
      {U"Πανεπιστημίου 42, Αθήνα", true},
      {U"Λ. Συγγρού 12", true},
      {U"Πανεπιστημίου (Αθήνα)", false},
      {U"Πανεπιστημίου 42 & 44", false},
      {U"Πανεπιστημίου #42", false},
      {U"Πανεπιστημίου: 42", false},
      {U"Πανεπιστημίου; 42", false},
      {U"Αγ\u0387 Νικολάου 3", true},  // the ano teleia is a Greek-range character
      {U"12 34", false},
      {U"Α. Β. 12", false},
      // A composed accent passes, a decomposed one fails at the character test.
      {U"Πανεπιστημ\u03afου 42", true},
      {U"Πανεπιστημ\u03b9\u0301ου 42", false},
      {sixteen, true},
      {sixteen + U" Ρρ", false},
      {long_text, true},
      {long_text + U"α", false},
      {U"", false},
  };
  ASSERT_EQ(long_text.size(), 160u);
  for (const auto& c : cases)
    EXPECT_EQ(table_fields::address(c.text), c.ok) << text::to_utf8(c.text);
}

// ---------------------------------------------------------------- resolution

DetectionOptions names_and_addresses() {
  DetectionOptions o;
  o.names = true;
  o.address = true;
  return o;
}

// Header: Ονοματεπώνυμο at 100 (to 178), Ποσό at 300 (to 324); h 10.
const std::vector<Word> kNameAmount = cat({words("Ονοματεπώνυμο", 100), words("Ποσό", 300)});
// Header: Ονοματεπώνυμο at 100, Διεύθυνση at 300 (to 354).
const std::vector<Word> kNameAddress = cat({words("Ονοματεπώνυμο", 100), words("Διεύθυνση", 300)});

std::vector<Word> name_amount(std::string_view name, std::string_view amount) {
  return cat({words(name, 100), words(amount, 300)});
}

// Lines 15 apart from y 100: the header, then the body rows.
std::vector<Line> table(const std::vector<Word>& header, const std::vector<std::vector<Word>>& body,
                        double pitch = 15) {
  std::vector<Line> lines{{100, header}};
  double y = 100;
  for (const auto& row : body) lines.push_back({y += pitch, row});
  return lines;
}

std::vector<Finding> resolve(const std::vector<Line>& lines,
                             const DetectionOptions& options = names_and_addresses(),
                             const table_fields::CellGeometry& geometry = {}) {
  return table_fields::resolve(page_of(lines), options, 3, geometry);
}

std::vector<std::string> texts(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(f.text);
  return out;
}

using Texts = std::vector<std::string>;

const std::vector<Line> kTwoNames = table(kNameAmount, {name_amount("Γιώργος Παπαδάκης", "120,50"),
                                                        name_amount("Μαρία Ραφαηλίδου", "80")});

TEST(TableResolve, ReportsEachNameCellOfATwoRowTable) {
  const std::vector<Finding> found = resolve(kTwoNames);
  ASSERT_EQ(texts(found), (Texts{"Γιώργος Παπαδάκης", "Μαρία Ραφαηλίδου"}));
  const Finding& f = found[0];
  EXPECT_EQ(f.type, FindingType::NAME);
  EXPECT_EQ(f.page_number, 3);
  EXPECT_EQ(f.source, "table_cell");
  EXPECT_EQ(f.confidence(), Confidence::HIGH);
  EXPECT_EQ(f.association_context, "table_column:NAME");
  EXPECT_EQ(f.bbox, (BBox{100, 115, 200, 125}));
  EXPECT_TRUE(f.bbox_parts.empty());
  // One main row is not enough with one name or address column.
  EXPECT_TRUE(resolve(table(kNameAmount, {name_amount("Γιώργος Παπαδάκης", "120,50")})).empty());
}

// A worn scan: OCR reads pieces of the rules as lone marks, in the header,
// inside a row and as a row of their own, and the amounts carry their
// currency sign as a word of its own.
// A form's table of label and value cells: the first row's label
// ("Ονοματεπώνυμο") reads as a name column's heading, but the labels under it
// are no names, read as printed or in Latin look-alikes; a name among them
// still is one.
TEST(TableResolve, LabelCellsUnderANameHeadingAreNoNames) {
  const std::vector<Line> form = table(
      cat({words("Ονοματεπώνυμο", 100), words("Παναγιώτης Ρουσσάκης", 300)}),
      {cat({words("ΑΦΜ", 100), words("277613220", 300)}),
       cat({words("ΑΜΚΑ", 100), words("14019875484", 300)}),
       cat({words("AMKA", 100), words("04079836419", 300)})});
  EXPECT_EQ(texts(resolve(form)), Texts{});
  const std::vector<Line> mixed = table(
      kNameAmount, {name_amount("ΑΦΜ", "120,50"), name_amount("Μαρία Ραφαηλίδου", "80,00"),
                    name_amount("Ελένη Ρήγα", "15,00")});
  EXPECT_EQ(texts(resolve(mixed)), (Texts{"Μαρία Ραφαηλίδου", "Ελένη Ρήγα"}));
}

TEST(TableResolve, RuleMarksBelongToNoCellAndACurrencySignIsPartOfItsAmount) {
  const std::vector<Line> worn = table(
      cat({words("Ονοματεπώνυμο", 100), words("|", 190), words("Ποσό", 300)}),
      {cat({name_amount("Γιώργος Παπαδάκης", "120,50"), words("€", 340)}),
       cat({words("Μαρία Ραφαηλίδου", 100), words(":", 240), words("80,00 €", 300)}),
       words(":", 320),
       cat({name_amount("Ελένη Ρήγα", "15,00"), words("€", 340)})});
  EXPECT_EQ(texts(resolve(worn)),
            (Texts{"Γιώργος Παπαδάκης", "Μαρία Ραφαηλίδου", "Ελένη Ρήγα"}));
  // A word with a letter in an amount's cell is no amount: the table ends.
  const std::vector<Line> misread = table(
      kNameAmount, {name_amount("Γιώργος Παπαδάκης", "120,50"), name_amount("Μαρία Ραφαηλίδου", "80ε"),
                    name_amount("Ελένη Ρήγα", "15,00")});
  EXPECT_TRUE(resolve(misread).empty());
}

TEST(TableResolve, SwitchGate) {
  DetectionOptions none = DetectionOptions{};
  none.names = false;
  EXPECT_TRUE(resolve(kTwoNames, none).empty());
  DetectionOptions english = none;
  english.en_names = true;
  EXPECT_EQ(resolve(kTwoNames, english).size(), 2u);

  // Address off: the address column still shapes the table and yields nothing.
  const std::vector<Line> both =
      table(kNameAddress, {cat({words("Γιώργος Παπαδάκης", 100), words("Πανεπιστημίου 42", 300)})});
  EXPECT_EQ(texts(resolve(both)), (Texts{"Γιώργος Παπαδάκης", "Πανεπιστημίου 42"}));
  DetectionOptions names_only;
  names_only.names = true;
  EXPECT_EQ(texts(resolve(both, names_only)), (Texts{"Γιώργος Παπαδάκης"}));
  DetectionOptions address_only = none;
  address_only.address = true;
  EXPECT_EQ(texts(resolve(both, address_only)), (Texts{"Πανεπιστημίου 42"}));
}

TEST(TableResolve, PageBoxGateIsAllOrNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string what;
    std::optional<TokenBox> box;
  };
  const std::vector<Case> bad = {{"no box", std::nullopt},
                                 {"infinite", TokenBox{500, 500, inf, 510}},
                                 {"not a number", TokenBox{500, nan, 510, 510}},
                                 {"x0 below 0", TokenBox{-0.5, 500, 10, 510}},
                                 {"y0 below 0", TokenBox{0, -1, 10, 510}},
                                 {"zero width", TokenBox{500, 500, 500, 510}},
                                 {"zero height", TokenBox{500, 500, 510, 500}}};
  for (const Case& c : bad) {
    std::vector<FieldToken> tokens = page_of(kTwoNames);
    tokens.emplace_back(U"x", c.box, 9);
    EXPECT_TRUE(table_fields::resolve(tokens, names_and_addresses()).empty()) << c.what;
  }
  // A token on the page's edge passes; beyond it, by any amount, fails.
  std::vector<FieldToken> tokens = page_of(kTwoNames);
  tokens.emplace_back(U"0", TokenBox{0, 0, 595, 842}, 9);
  EXPECT_EQ(
      table_fields::resolve(tokens, names_and_addresses(), 0, {.page_size = {{595, 842}}}).size(),
      2u);
  EXPECT_TRUE(
      table_fields::resolve(tokens, names_and_addresses(), 0, {.page_size = {{594.99, 842}}})
          .empty());
  EXPECT_TRUE(table_fields::resolve(tokens, names_and_addresses(), 0, {.page_size = {{595, 841.9}}})
                  .empty());
  EXPECT_EQ(table_fields::resolve(tokens, names_and_addresses()).size(), 2u)
      << "no upper bound without a page size";
}

TEST(TableResolve, TwoTypedColumnsNeedOneMainRow) {
  const std::vector<Finding> found = resolve(table(
      kNameAddress, {cat({words("Γιώργος Παπαδάκης", 100), words("Πανεπιστημίου 42", 300)})}));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].type, FindingType::NAME);
  EXPECT_EQ(found[1].type, FindingType::ADDRESS);
  EXPECT_EQ(found[1].association_context, "table_column:ADDRESS");
  EXPECT_EQ(found[1].source, "table_cell");
}

TEST(TableResolve, WordsUnderAnUnlabelledHeadingAreNoMainRow) {
  const std::vector<Word> header = cat({words("Ονοματεπώνυμο", 100), words("Aaa", 300)});
  EXPECT_TRUE(resolve(table(header, {name_amount("Γιώργος Παπαδάκης", "Καλός"),
                                     name_amount("Μαρία Ραφαηλίδου", "Κακός")}))
                  .empty());
  EXPECT_EQ(resolve(table(header, {name_amount("Γιώργος Παπαδάκης", "12"),
                                   name_amount("Μαρία Ραφαηλίδου", "(3)")}))
                .size(),
            2u);
}

// A register of members: name, street and town under their headings, the
// phone and the e-mail beside them. An e-mail under its heading is a value
// cell of the row as a figure is; a word there that is no e-mail is not. On
// a scan the phones show the rows' streets whatever the e-mails hold.
TEST(TableResolve, AnEmailUnderItsHeadingIsAValueCellOfTheRow) {
  const std::vector<Word> header =
      cat({words("Ονοματεπώνυμο", 100), words("Διεύθυνση", 250), words("Πόλη", 380),
           words("Τηλέφωνο", 440), words("E-mail", 560), words("Συνδρομή", 720)});
  const auto row = [](std::string_view name, std::string_view street, std::string_view mail) {
    return cat({words(name, 100), words(street, 250), words("Χανιά", 380),
                words("6947201835", 440), words(mail, 560), words("20,00", 730)});
  };
  struct Case {
    std::string first_mail;
    std::string second_mail;
    Texts found;
    Texts on_scan;
  };
  const Texts both = {"Ευστάθιος Καλογεράκης", "Μιαούλη 27", "Χανιά",
                      "Αργυρώ Παπαδάκη",      "Χατζιδάκη 5", "Χανιά"};
  const Texts first = {"Ευστάθιος Καλογεράκης", "Μιαούλη 27", "Χανιά"};
  const Texts streets = {"Μιαούλη 27", "Χατζιδάκη 5"};
  const std::vector<Case> cases = {
      {"stathis.kalog@gmail.com", "argyro.pap@yahoo.gr", both, both},
      // Not one e-mail: a word, two words, an address without its domain.
      // One main row of two typed columns is a table of its own; on a text
      // page the rows are records by their layout otherwise.
      {"stathis.kalog@gmail.com", "Καλός", first,
       {"Ευστάθιος Καλογεράκης", "Μιαούλη 27", "Χανιά", "Χατζιδάκη 5"}},
      {"Καλός", "argyro pap@yahoo.gr", both, streets},
      {"stathis.kalog@gmail", "argyro.pap@yahoo", both, streets},
  };
  for (const Case& c : cases) {
    const std::vector<Line> lines =
        table(header, {row("Ευστάθιος Καλογεράκης", "Μιαούλη 27", c.first_mail),
                       row("Αργυρώ Παπαδάκη", "Χατζιδάκη 5", c.second_mail)});
    EXPECT_EQ(texts(resolve(lines, names_and_addresses(), {.exact_boxes = true})), c.found)
        << c.first_mail << " / " << c.second_mail;
    EXPECT_EQ(texts(resolve(lines)), c.on_scan) << c.first_mail << " / " << c.second_mail;
  }
  // An e-mail under a heading of no kind is no value cell: on a scan the
  // streets are read beside nothing else; a text page's rows stay records
  // by their layout.
  const std::vector<Word> unlabelled =
      cat({words("Ονοματεπώνυμο", 100), words("Διεύθυνση", 250), words("Πόλη", 380),
           words("Τηλέφωνο", 440), words("Aaa", 560), words("Συνδρομή", 720)});
  const std::vector<Line> lines =
      table(unlabelled, {row("Ευστάθιος Καλογεράκης", "Μιαούλη 27", "stathis.kalog@gmail.com"),
                         row("Αργυρώ Παπαδάκη", "Χατζιδάκη 5", "argyro.pap@yahoo.gr")});
  EXPECT_EQ(texts(resolve(lines, names_and_addresses(), {.exact_boxes = true})), both);
  EXPECT_EQ(texts(resolve(lines)), streets);
}

TEST(TableResolve, RowGaps) {
  const std::vector<Word> first = name_amount("Γιώργος Παπαδάκης", "1");
  const std::vector<Word> second = name_amount("Μαρία Ραφαηλίδου", "2");
  // Before the first main row: at most 4 h below the header's bottom (110).
  EXPECT_EQ(resolve({{100, kNameAmount}, {150, first}, {165, second}}).size(), 2u);
  EXPECT_TRUE(resolve({{100, kNameAmount}, {150.5, first}, {165, second}}).empty());
  // After it: at most 2.5 row_h below the last row, row_h at least h.
  EXPECT_EQ(resolve({{100, kNameAmount}, {115, first}, {150, second}}).size(), 2u);
  EXPECT_TRUE(resolve({{100, kNameAmount}, {115, first}, {150.5, second}}).empty());
  // A taller row widens its own limit: 2.5 x 14.
  EXPECT_EQ(resolve({{100, kNameAmount}, {115, first}, {160, second, 14}}).size(), 2u);
  EXPECT_TRUE(resolve({{100, kNameAmount}, {115, first}, {160.5, second, 14}}).empty());
}

TEST(TableResolve, AtMost48BodyRows) {
  // Body rows 4 high and 5 apart stay within 40 h of the header.
  std::vector<Line> lines{{100, kNameAmount}};
  const char* given[] = {"Γιώργος", "Μαρία", "Νίκος", "Ελένη", "Κώστας", "Άννα", "Πέτρος"};
  for (int r = 0; r < 49; ++r) {
    lines.push_back({111.0 + 5 * r,
                     name_amount(std::string(given[r % 7]) + " Ραφαηλίδου", std::to_string(r)), 4});
  }
  const std::vector<Finding> found = resolve(lines);
  ASSERT_EQ(found.size(), 48u);
  EXPECT_EQ(found.back().bbox->y0, 111 + 5 * 47);
}

TEST(TableResolve, SkippedHeaderLineOnceOnly) {
  const std::vector<Word> units = cat({words("ΠΛΗΡΕΣ ΟΝΟΜΑ", 100), words("ΕΥΡΩ", 300)});
  const std::vector<Word> a = name_amount("Γιώργος Παπαδάκης", "1");
  const std::vector<Word> b = name_amount("Μαρία Ραφαηλίδου", "2");
  EXPECT_EQ(texts(resolve(table(kNameAmount, {units, a, b}))),
            (Texts{"Γιώργος Παπαδάκης", "Μαρία Ραφαηλίδου"}));
  // A second such line is a body row: words under the amount heading end it.
  EXPECT_TRUE(resolve(table(kNameAmount, {units, units, a, b})).empty());
  // After a main row an upper-case line is never a header line.
  EXPECT_EQ(texts(resolve(table(kNameAmount, {a, b, units, a}))),
            (Texts{"Γιώργος Παπαδάκης", "Μαρία Ραφαηλίδου"}));
  // More than 2 h under the header: no header line.
  EXPECT_TRUE(resolve({{100, kNameAmount}, {130.5, units}, {145, a}, {160, b}}).empty());
  // A word with a digit, or one not under any heading, is no header line.
  const std::vector<Word> digit = cat({words("ΠΛΗΡΕΣ ΟΝΟΜΑ", 100), words("ΕΥΡΩ2", 300)});
  EXPECT_TRUE(resolve(table(kNameAmount, {digit, a, b})).empty());
  const std::vector<Word> aside = cat({words("ΠΛΗΡΕΣ ΟΝΟΜΑ", 100), words("ΕΥΡΩ", 330)});
  EXPECT_TRUE(resolve(table(kNameAmount, {aside, a, b})).empty());
}

// A staff list: Α/Α, Ονοματεπώνυμο, ΑΦΜ, ΑΜΚΑ and an amount, one row per
// person, as a payroll sheet prints it.
TEST(TableResolve, IdentifierColumnsAreReadToTheirEnd) {
  DetectionOptions o = names_and_addresses();
  o.afm = true;
  o.amka = true;
  const auto row = [](std::string n, std::string name, std::string afm, std::string amka) {
    return cat({words(n, 60), words(name, 100), words(afm, 260), words(amka, 340),
                words("1.204,10 €", 440)});
  };
  const std::vector<Word> head = cat({words("Α/Α", 60), words("Ονοματεπώνυμο", 100),
                                      words("ΑΦΜ", 260), words("ΑΜΚΑ", 340), words("Ποσό", 440)});
  const std::vector<Line> staff =
      table(head, {row("1", "Ελένη Μπακοπούλου", "526018151", "02096301664"),
                   row("2", "Δημοσθένης Μπιτσάκος", "535181900", "07089386572"),
                   // Check digits that fail: no identifier, the row still a row.
                   row("3", "Αναστασία Χαλκιά", "575432318", "10098157498"),
                   row("4", "Ευστάθιος Γκιόκας", "418625273", "02115489557"),
                   // The totals row under the names: no person of the table.
                   cat({words("ΣΥΝΟΛΑ", 100), words("4.816,40 €", 440)})});
  const std::vector<Finding> found = resolve(staff, o);
  EXPECT_EQ(texts(found), (Texts{"Ελένη Μπακοπούλου", "526018151", "02096301664",
                                 "Δημοσθένης Μπιτσάκος", "535181900", "07089386572",
                                 "Αναστασία Χαλκιά", "Ευστάθιος Γκιόκας", "418625273",
                                 "02115489557"}));
  ASSERT_EQ(found.size(), 10u);
  EXPECT_EQ(found[1].type, FindingType::AFM);
  EXPECT_EQ(found[1].association_context, "table_column:AFM");
  EXPECT_EQ(found[1].bbox, (BBox{260, 115, 314, 125}));
  EXPECT_EQ(found[2].type, FindingType::AMKA);
  // The AFM switch off: no AFM cell, the AMKA cells stay.
  o.afm = false;
  EXPECT_EQ(resolve(staff, o).size(), 7u);

  // As a spreadsheet sets them: the name heading centred over its wide cell
  // (a short name starts left of the heading's edge) and the row number
  // right-aligned at its cell's end; read so only from exact boxes.
  o.afm = true;
  const std::vector<Word> centred = cat({words("Α/Α", 60), words("Ονοματεπώνυμο", 140),
                                         words("ΑΦΜ", 260), words("ΑΜΚΑ", 340),
                                         words("Ποσό", 440)});
  const auto sheet_row = [](std::string n, std::string name, std::string afm) {
    return cat({words(n, 86), words(name, 100), words(afm, 260), words("02096301664", 340),
                words("1.204,10 €", 440)});
  };
  const std::vector<Line> sheet = table(centred, {sheet_row("1", "Ρούσσος Μιχαήλ", "526018151"),
                                                  sheet_row("2", "Ρήγα Ελένη", "535181900")});
  // On boxes that are not exact (a scan's words) the rows are not cut into
  // cells; the identifier columns are read down, each value by its check
  // digits, and the name column beside them, each name by the name rules.
  EXPECT_EQ(texts(resolve(sheet, o)), (Texts{"Ρούσσος Μιχαήλ", "Ρήγα Ελένη", "526018151",
                                             "02096301664", "535181900", "02096301664"}));
  EXPECT_EQ(texts(resolve(sheet, o, {.exact_boxes = true})),
            (Texts{"Ρούσσος Μιχαήλ", "526018151", "02096301664", "Ρήγα Ελένη", "535181900",
                   "02096301664"}));
}

// A certificate's list of members: the identity card numbers centred under
// a narrow "Α.Δ.Τ." heading, its letters a word space before the figures
// (left of the heading's edge), or glued to them; a child without a card
// between two who hold one.
// Header: Ονοματεπώνυμο at 100, Σχέση at 200, Α.Δ.Τ. at 330 (to 366).
const std::vector<Word> kMembers =
    cat({words("Ονοματεπώνυμο", 100), words("Σχέση", 200), words("Α.Δ.Τ.", 330)});

std::vector<Word> member(std::string_view name, std::string_view relation, std::string_view card,
                         double at = 320) {
  return cat({words(name, 100), words(relation, 200), words(card, at)});
}

std::vector<Finding> cards(const std::vector<Finding>& found) {
  std::vector<Finding> out;
  std::copy_if(found.begin(), found.end(), std::back_inserter(out),
               [](const Finding& f) { return f.type == FindingType::ADT; });
  return out;
}

TEST(TableResolve, IdentityCardColumnIsReadToItsEnd) {
  const std::vector<Line> members =
      table(kMembers, {member("Στέργιος Καρύδης", "Αιτών", "Φ 361748"),
                       member("Θεοδώρα Μπαλαφά", "Σύζυγος", "ΑΚ527903", 330),
                       cat({words("Χριστίνα Καρύδη", 100), words("Τέκνο", 200)}),
                       member("Ανδρέας Καρύδης", "Τέκνο", "ΑΗ 804216", 318)});
  for (const bool exact : {false, true}) {
    const std::vector<Finding> found =
        cards(resolve(members, names_and_addresses(), {.padding = 1, .exact_boxes = exact}));
    ASSERT_EQ(texts(found), (Texts{"Φ 361748", "ΑΚ527903", "ΑΗ 804216"})) << exact;
    const Finding& f = found[0];
    EXPECT_EQ(f.source, "table_cell");
    EXPECT_EQ(f.page_number, 3);
    EXPECT_EQ(f.association_context, "table_column:ADT");
    // The letters and the figures, each a word of its own, in one box.
    EXPECT_EQ(f.bbox, (BBox{319, 114, 367, 126}));
    EXPECT_EQ(found[2].bbox, (BBox{317, 159, 371, 171}));
  }
  // Its switch off, or every other switch: only the card numbers change.
  DetectionOptions o = names_and_addresses();
  o.adt = false;
  EXPECT_TRUE(cards(resolve(members, o)).empty());
  DetectionOptions only;
  only.names = only.en_names = only.address = only.afm = only.amka = only.iban = false;
  only.adt = true;
  EXPECT_EQ(cards(resolve(members, only)).size(), 3u);

  // One card under its heading is no column (the label's association reads
  // it); nor are card numbers under a heading of another kind.
  EXPECT_TRUE(
      cards(resolve(table(kMembers, {member("Στέργιος Καρύδης", "Αιτών", "Φ 361748"),
                                     cat({words("Χριστίνα Καρύδη", 100), words("Τέκνο", 200)})})))
          .empty());
  const std::vector<Word> other =
      cat({words("Ονοματεπώνυμο", 100), words("Σχέση", 200), words("Διεύθυνση", 330)});
  EXPECT_TRUE(cards(resolve(table(other, {member("Στέργιος Καρύδης", "Αιτών", "Φ 361748"),
                                          member("Θεοδώρα Μπαλαφά", "Σύζυγος", "ΑΚ 527903")})))
                  .empty());
}

// Each case is the third row's card cell under the "Α.Δ.Τ." heading, after
// two rows that hold a card each: what the column reads there, if anything.
TEST(TableResolve, IdentityCardCellsByTheirFormat) {
  struct Case {
    std::string cell;
    std::optional<std::string> card;
  };
  const std::vector<Case> cases = {
      {"ΑΗ 804216", "ΑΗ 804216"},
      {"Φ361748", "Φ361748"},
      {"AK 527903", "AK 527903"},  // Latin capitals, as OCR reads them
      // A cell's rule read before the letters: a bar, or a stroke read as
      // a capital iota before two letters or as a one.
      {"|ΑΚ 527903", "ΑΚ 527903"},
      {"ΙΑΚ 527903", "ΑΚ 527903"},
      {"ΙΑΚ527903", "ΑΚ527903"},
      {"1Φ 361748", "Φ 361748"},
      // The capital phi read as the registered sign, before six figures.
      {"\u00AE 361748", "Φ 361748"},
      {"\u00AE361748", "Φ361748"},
      {"\u00AE 36174", std::nullopt},
      {"\u00AE\u00AE 361748", std::nullopt},
      {"ΑΒΓ 527903", std::nullopt},  // three letters, none a stroke
      {"ΑΚ 52790", std::nullopt},
      {"ΑΚ 5279031", std::nullopt},
      {"ακ 527903", std::nullopt},
      {"527903", std::nullopt},
      {"ΑΚ", std::nullopt},
      {"Α1 527903", std::nullopt},
      {"14/03/1979", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::vector<Line> members =
        table(kMembers, {member("Στέργιος Καρύδης", "Αιτών", "Φ 361748"),
                         member("Θεοδώρα Μπαλαφά", "Σύζυγος", "ΑΚ 527903"),
                         member("Ανδρέας Καρύδης", "Τέκνο", c.cell)});
    Texts expected{"Φ 361748", "ΑΚ 527903"};
    if (c.card) expected.push_back(*c.card);
    EXPECT_EQ(texts(cards(resolve(members))), expected) << c.cell;
  }
}

// A scan's header row of the members' list with a heading OCR damaged
// ("Hp. γέννησης" for "Ημ. γέννησης", not capitalised): the row is still a
// header where its card heading reads whole or one letter off (in Latin
// look-alikes too), and its card column is read to its end; the dates under
// the damaged heading stay unlisted. Beside another heading, or a damaged
// heading holding a figure, the row is no header.
TEST(TableResolve, AHeaderWithADamagedHeadingReadsItsCardColumn) {
  struct Case {
    std::string damaged;
    std::string card_heading;
    bool read;
  };
  const std::vector<Case> cases = {
      {"Hp. γέννησης", "Α.Δ.Τ.", true},
      {"Hp. γέννησης", "ΑΔΤ", true},
      {"Hp. γέννησης", "A.Δ.T.", true},
      {"Hp. γέννησης", "AAT", true},
      {"Hp. γέννησης", "|Α.Δ.Τ.", true},
      {"γέννησης", "Α.Δ.Τ.", true},
      {"Hp. γέννησης", "ΑΒΓ", false},  // two letters off
      {"Hp. γέννησης", "Διεύθυνση", false},
      {"Hp. 1979", "Α.Δ.Τ.", false},
  };
  for (const Case& c : cases) {
    const std::vector<Word> head = cat({words("Ονοματεπώνυμο", 100), words("Σχέση", 200),
                                        words(c.damaged, 240), words(c.card_heading, 330)});
    const auto row = [](std::string_view relation, std::string_view born, std::string_view card) {
      return cat({words("Στέργιος Καρύδης", 100), words(relation, 200), words(born, 240),
                  words(card, 320)});
    };
    const std::vector<Line> members =
        table(head, {row("Αιτών", "14/03/1979", "ΑΚ 527903"), row("Σύζυγος", "02/10/1982", "Φ 361748"),
                     row("Τέκνο", "27/05/2011", "ΑΗ 804216")});
    const std::vector<Finding> found = cards(resolve(members));
    const Texts expected =
        c.read ? Texts{"ΑΚ 527903", "Φ 361748", "ΑΗ 804216"} : Texts{};
    EXPECT_EQ(texts(found), expected) << c.damaged << " | " << c.card_heading;
    for (const Finding& f : resolve(members)) {
      EXPECT_NE(f.text, "14/03/1979") << c.card_heading;
    }
  }
}

// A register as a spreadsheet sets it: the street heading centred over its
// wide cell, the streets set at the cell's left, left of the heading. A
// short first word of a street that stands wholly left of the column's edge
// is the street's where the rows above began their streets; read so only
// from exact boxes.
TEST(TableResolve, AStreetOpensWhereTheRowsAboveBeganTheirStreets) {
  const std::vector<Word> head =
      cat({words("Ονοματεπώνυμο", 100), words("Διεύθυνση", 260), words("Ποσό", 400)});
  const auto row = [](std::string_view name, std::string_view street, double at) {
    return cat({words(name, 100), words(street, at), words("20,00", 400)});
  };
  struct Case {
    std::string what;
    double third_street_at;
    Texts found;
  };
  const Texts two = {"Ευστάθιος Καλογεράκης", "Μιαούλη 27", "Αργυρώ Παπαδάκη", "Χατζιδάκη 5"};
  Texts three = two;
  three.insert(three.end(), {"Ιάκωβος Χαιρετάκης", "Ελ. Βενιζέλου 150"});
  const std::vector<Case> cases = {
      {"where the streets above begin", 220, three},
      {"left of it", 214, two},
  };
  for (const Case& c : cases) {
    const std::vector<Line> sheet =
        table(head, {row("Ευστάθιος Καλογεράκης", "Μιαούλη 27", 220),
                     row("Αργυρώ Παπαδάκη", "Χατζιδάκη 5", 220),
                     row("Ιάκωβος Χαιρετάκης", "Ελ. Βενιζέλου 150", c.third_street_at)});
    EXPECT_EQ(texts(resolve(sheet, names_and_addresses(), {.exact_boxes = true})), c.found)
        << c.what;
  }
}

// A list of properties as a spreadsheet prints it on a text page: the kind
// of property and the municipality are words under headings of no kind, the
// street and the postcode under theirs, the tax a figure; an owner's row
// merged over the width opens each group and a subtotal closes it. The
// rows are records by their layout alone; the owner's row and the
// subtotal are passed over, none of their words a finding.
TEST(TableResolve, RecordsOfWordsAreTakenByTheirLayoutOnATextPage) {
  // Edges 50, 115, 225, 285, 385 and 480; h 10.
  const std::vector<Word> head = cat({words("Είδος", 60), words("Διεύθυνση", 130),
                                      words("Τ.Κ.", 240), words("Δήμος", 300), words("Φόρος", 400)});
  const auto record = [](std::string_view kind, std::string_view street, std::string_view code,
                         double town_at, std::string_view tax) {
    return cat({words(kind, 40), words(street, 110), words(code, 240), words("Πατρέων", town_at),
                words(tax, 400)});
  };
  const std::vector<Word> owner = words("ΠΑΠΑΔΑΚΗΣ ΓΙΩΡΓΟΣ ΑΦΜ 123456789 Δ.Ο.Υ. Πατρών", 40);
  const std::vector<Word> subtotal = cat({words("Σύνολο", 330), words("654,89", 400)});
  const std::vector<Word> first = record("Διαμέρισμα", "Κορίνθου 212", "262 23", 290, "327,47");
  const std::vector<Word> second = record("Κατάστημα", "Μαιζώνος 61", "262 21", 290, "79,92");
  const std::vector<Word> third = record("Οικόπεδο", "Θέση Μπάλα", "26500", 290, "35,03");
  const Texts two = {"262 21", "262 23", "Κορίνθου 212", "Μαιζώνος 61"};
  Texts three = two;
  three.insert(three.end(), {"26500", "Θέση Μπάλα"});
  DetectionOptions o = names_and_addresses();
  o.postal_code = true;
  struct Case {
    std::string what;
    std::vector<std::vector<Word>> body;
    Texts found;
  };
  const std::vector<Case> cases = {
      {"two records", {first, second}, two},
      {"between an owner's row and a subtotal",
       {owner, first, second, subtotal, owner, third},
       three},
      {"past six rows of figures beside a cell merged down",
       {first, second, subtotal, subtotal, subtotal, subtotal, subtotal, subtotal, third},
       three},
      {"seven rows of figures end the table",
       {first, second, subtotal, subtotal, subtotal, subtotal, subtotal, subtotal, subtotal, third},
       two},
      {"the municipality of the second record set off its column's left",
       {first, record("Κατάστημα", "Μαιζώνος 61", "262 21", 296, "79,92")},
       {}},
      {"no figure beside the words",
       {cat({words("Διαμέρισμα", 40), words("Κορίνθου 212", 110), words("Πατρέων", 290),
             words("ναι", 400)}),
        cat({words("Κατάστημα", 40), words("Μαιζώνος 61", 110), words("Πατρέων", 290),
             words("όχι", 400)})},
       {}},
      {"a figure right-aligned across the edge of two columns of figures",
       {first, cat({words("Κατάστημα", 40), words("Μαιζώνος 61", 110), words("262 21", 240),
                    words("Πατρέων", 290), words("1.327,47", 382)})},
       two},
      {"a word run over the columns that is no owner's row ends the table",
       {first, second, words("Οι φόροι του έτους", 200), third},
       two},
  };
  for (const Case& c : cases) {
    Texts found = texts(resolve(table(head, c.body), o, {.exact_boxes = true}));
    std::sort(found.begin(), found.end());
    Texts expected = c.found;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << c.what;
  }
  // A postcode is a finding of its own kind, only where its switch is on;
  // on a scan's words the rows are not cut by their layout.
  const std::vector<Finding> found =
      resolve(table(head, {first, second}), o, {.exact_boxes = true});
  const auto code = std::find_if(found.begin(), found.end(),
                                 [](const Finding& f) { return f.text == "262 23"; });
  ASSERT_NE(code, found.end());
  EXPECT_EQ(code->type, FindingType::POSTAL_CODE);
  EXPECT_EQ(code->association_context, "table_column:POSTAL_CODE");
  EXPECT_EQ(code->bbox, (BBox{240, 115, 274, 125}));
  o.postal_code = false;
  EXPECT_EQ(texts(resolve(table(head, {first, second}), o, {.exact_boxes = true})).size(), 2u);
  o.postal_code = true;
  // On a scan's words the rows are not cut by their layout: only the
  // streets are read, beside the postcodes that prove their rows, and
  // nothing of the owner's row.
  EXPECT_EQ(texts(resolve(table(head, {owner, first, second}), o)),
            (Texts{"Κορίνθου 212", "Μαιζώνος 61"}));
  // A street without a number (a locality) beside its row's postcode, in
  // a column of numbered streets, is an address as sure as they are; with
  // no postcode in its row, or no numbered street above it in its column
  // (a column of towns), it is left for review.
  const std::vector<Word> uncoded = cat({words("Οικόπεδο", 40), words("Θέση Μπάλα", 110),
                                         words("Πατρέων", 290), words("35,03", 400)});
  const std::vector<Word> unnumbered =
      record("Κατάστημα", "Άνω Καστρίτσι", "262 21", 290, "79,92");
  for (const auto& [body, source] :
       {std::pair{std::vector<std::vector<Word>>{first, third}, "table_cell"},
        std::pair{std::vector<std::vector<Word>>{first, uncoded}, "label_context_review"},
        std::pair{std::vector<std::vector<Word>>{unnumbered, third}, "label_context_review"}}) {
    const std::vector<Finding> listed = resolve(table(head, body), o, {.exact_boxes = true});
    const auto street = std::find_if(listed.begin(), listed.end(),
                                     [](const Finding& f) { return f.text == "Θέση Μπάλα"; });
    ASSERT_NE(street, listed.end()) << source;
    EXPECT_EQ(street->type, FindingType::ADDRESS);
    EXPECT_EQ(street->source, source);
  }
}

// A list of rent receipts as a spreadsheet prints it on a text page: the
// street stands under "Ακίνητο", a heading of no kind, with no street
// prefix, and its postcode in the column beside it. A street and its house
// number there is the row's address once the row's postcode is proved; a
// word without a number, a row without its postcode or a column away from
// the postcodes' is none. So too where the heading stands centred over a
// wide cell and the street begins left of it, under the edge of the
// identifiers' column before it, and where a tenant's cells are merged
// down over the tenant's receipts (a receipt's row before and after the
// tenant's, then the subtotal's).
TEST(TableResolve, StreetsUnderAHeadingOfNoKindBesidePostcodesAreAddresses) {
  const auto head = [](bool beside, double property) {
    return cat({words("Μισθωτής", 40), words("Α.Φ.Μ.", 200), words("Ακίνητο", property),
                words(beside ? "Τ.Κ." : "Μήνας", 440), words(beside ? "Μήνας" : "Τ.Κ.", 500),
                words("Μίσθωμα", 580)});
  };
  const auto row = [](bool beside, std::string_view name, std::string_view afm,
                      std::string_view street, double street_x, std::string_view code) {
    return cat({words(name, 40), words(afm, 200), words(street, street_x),
                words(beside ? code : "Μάιος", 440), words(beside ? "Μάιος" : code, 500),
                words("€ 420,00", 580)});
  };
  struct Case {
    std::string what;
    bool beside;
    std::vector<std::array<std::string_view, 4>> rows;
    Texts streets;
    // The rows' postcodes show the rows taken.
    std::size_t postcodes;
    // Where the heading "Ακίνητο" and the streets begin.
    double property = 290;
    double street_x = 290;
    bool merged = false;
  };
  const std::vector<Case> cases = {
      {"streets beside their postcodes",
       true,
       {{"ΠΑΠΑΘΑΝΑΣΙΟΥ ΔΗΜΗΤΡΑ", "790482274", "Ερμού 41, 2ος όρ.", "262 21"},
        {"ΣΤΑΘΟΠΟΥΛΟΣ ΑΝΔΡΕΑΣ", "286206402", "Αγίου Νικολάου 7Α", "26222"},
        {"ΚΟΥΤΣΟΥΜΠΑ ΧΡΙΣΤΙΝΑ", "375836446", "Ακρωτηρίου 9, ισόγειο", "264 42"}},
       {"Ερμού 41, 2ος όρ.", "Αγίου Νικολάου 7Α", "Ακρωτηρίου 9, ισόγειο"},
       3},
      {"a row without its postcode, a property without a number",
       true,
       {{"ΠΑΠΑΘΑΝΑΣΙΟΥ ΔΗΜΗΤΡΑ", "790482274", "Ερμού 41", "262 21"},
        {"ΣΤΑΘΟΠΟΥΛΟΣ ΑΝΔΡΕΑΣ", "286206402", "Μαιζώνος 118", ""},
        {"ΚΟΥΤΣΟΥΜΠΑ ΧΡΙΣΤΙΝΑ", "375836446", "Διαμέρισμα Πατρών", "264 42"}},
       {"Ερμού 41"},
       2},
      {"the postcodes a column away",
       false,
       {{"ΠΑΠΑΘΑΝΑΣΙΟΥ ΔΗΜΗΤΡΑ", "790482274", "Ερμού 41", "262 21"},
        {"ΣΤΑΘΟΠΟΥΛΟΣ ΑΝΔΡΕΑΣ", "286206402", "Μαιζώνος 118", "26222"}},
       {},
       2},
      // The street's first word right of "Α.Φ.Μ." and left of the edge
      // before "Ακίνητο" (at 305), or across that edge short of the
      // heading.
      {"streets left in their wide cells under a centred heading",
       true,
       {{"ΠΑΠΑΘΑΝΑΣΙΟΥ ΔΗΜΗΤΡΑ", "790482274", "Ερμού 41, 2ος όρ.", "262 21"},
        {"ΣΤΑΘΟΠΟΥΛΟΣ ΑΝΔΡΕΑΣ", "286206402", "Αγίου Νικολάου 7Α", "26222"},
        {"ΚΟΥΤΣΟΥΜΠΑ ΧΡΙΣΤΙΝΑ", "375836446", "Ακρωτηρίου 9, ισόγειο", "264 42"},
        {"ΒΛΑΧΟΓΙΑΝΝΗΣ ΚΩΝΣΤΑΝΤΙΝΟΣ", "459534656", "Μαιζώνος 118", "262 23"}},
       {"Ερμού 41, 2ος όρ.", "Αγίου Νικολάου 7Α", "Ακρωτηρίου 9, ισόγειο", "Μαιζώνος 118"},
       4,
       320,
       270},
      {"a tenant's cells merged down over the receipts",
       true,
       {{"ΠΑΠΑΘΑΝΑΣΙΟΥ ΔΗΜΗΤΡΑ", "790482274", "Ερμού 41, 2ος όρ.", "262 21"},
        {"ΣΤΑΘΟΠΟΥΛΟΣ ΑΝΔΡΕΑΣ", "286206402", "Μαιζώνος 118", "262 22"}},
       {"Ερμού 41, 2ος όρ.", "Μαιζώνος 118"},
       2,
       290,
       290,
       true},
  };
  DetectionOptions o = names_and_addresses();
  o.postal_code = true;
  o.afm = true;
  for (const Case& c : cases) {
    std::vector<std::vector<Word>> body;
    const std::vector<Word> receipt = cat({words("Μάρτιος", 500), words("€ 420,00", 580)});
    for (const auto& r : c.rows) {
      if (c.merged) body.push_back(receipt);
      body.push_back(row(c.beside, r[0], r[1], r[2], c.street_x, r[3]));
      if (c.merged) {
        body.push_back(receipt);
        body.push_back(words("€ 1.260,00", 580));
      }
    }
    const std::vector<Line> sheet = table(head(c.beside, c.property), body);
    Texts streets;
    std::size_t postcodes = 0;
    for (const Finding& f : resolve(sheet, o, {.exact_boxes = true})) {
      if (f.type == FindingType::ADDRESS) streets.push_back(f.text);
      if (f.type == FindingType::POSTAL_CODE) ++postcodes;
    }
    EXPECT_EQ(streets, c.streets) << c.what;
    EXPECT_EQ(postcodes, c.postcodes) << c.what;
    // The street's box is its whole cell; the address switch off, none.
    if (c.what == cases[0].what) {
      const std::vector<Finding> found = resolve(sheet, o, {.exact_boxes = true});
      const auto first = std::find_if(found.begin(), found.end(), [](const Finding& f) {
        return f.text == "Ερμού 41, 2ος όρ.";
      });
      ASSERT_NE(first, found.end());
      EXPECT_EQ(first->bbox, (BBox{290, 115, 290 + 96, 125}));
      DetectionOptions no_address = o;
      no_address.address = false;
      for (const Finding& f : resolve(sheet, no_address, {.exact_boxes = true})) {
        EXPECT_NE(f.type, FindingType::ADDRESS) << f.text;
      }
    }
  }
}

// Lists of identifiers with no name or address column, as payment lists
// print them: a row number, the identifier, an amount; each row's value valid
// by its check digits is a finding boxed alone, the heading never one.
TEST(TableResolve, IdentifierListsWithoutANameColumnAreReadToTheirEnd) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  o.amka = true;
  o.iban = true;
  const auto row = [](std::string n, std::string value, std::string amount) {
    return cat({words(n, 60), words(value, 100), words(amount, 340)});
  };
  const struct {
    std::string what;
    std::string heading;
    std::vector<std::string> values;  // the third fails its check digits
    FindingType type;
  } cases[] = {
      {"AFM under its dotted heading",
       "Α.Φ.Μ.",
       {"216463148", "235313188", "216463149", "185639095"},
       FindingType::AFM},
      {"AFM", "ΑΦΜ", {"216463148", "235313188", "235313187", "185639095"}, FindingType::AFM},
      {"AMKA",
       "ΑΜΚΑ",
       {"14104787115", "23047916681", "23047916682", "21094769680"},
       FindingType::AMKA},
      {"IBAN in groups of four",
       "IBAN",
       {"GR77 0148 8074 4017 2027 8174 511", "GR49 0149 4545 0394 9036 1012 647",
        "GR49 0149 4545 0394 9036 1012 648", "GR39 0171 6418 5439 8156 5221 333"},
       FindingType::IBAN},
  };
  for (const auto& c : cases) {
    const std::vector<Word> head =
        cat({words("Α/Α", 60), words(c.heading, 100), words("Ποσό (€)", 340)});
    std::vector<std::vector<Word>> body;
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      body.push_back(row(std::to_string(k + 1), c.values[k], "296,57"));
    }
    body.push_back(cat({words("ΣΥΝΟΛΟ", 60), words("1.186,28", 340)}));
    const std::vector<Finding> found = resolve(table(head, body), o);
    EXPECT_EQ(texts(found), (Texts{c.values[0], c.values[1], c.values[3]})) << c.what;
    for (const Finding& f : found) {
      EXPECT_EQ(f.type, c.type) << c.what;
      EXPECT_EQ(f.source, "table_cell") << c.what;
    }
    ASSERT_FALSE(found.empty()) << c.what;
    // The row's own box: the value's words, on its row.
    const std::vector<Word> value = words(c.values[0], 100);
    const double right =
        value.back().x + 6.0 * static_cast<double>(text::to_u32(value.back().text).size());
    EXPECT_EQ(found[0].bbox, (BBox{100, 115, right, 125})) << c.what;

    // One row is no table of identifiers: the label above its value is
    // the identifier association's.
    EXPECT_TRUE(resolve(table(head, {row("1", c.values[0], "296,57")}), o).empty()) << c.what;
    // A value misread (a letter in an AFM or AMKA, a digit opening an
    // IBAN) is no finding, and the column goes on below it.
    std::vector<std::vector<Word>> broken = body;
    broken[1] = row("2", c.type == FindingType::IBAN ? "77 0148 8074" : "2353l3188", "296,57");
    EXPECT_EQ(texts(resolve(table(head, broken), o)), (Texts{c.values[0], c.values[3]})) << c.what;
  }

  // On a scan the cell's rule is read into the word: "/235313188",
  // "(185639095", "6|216463148" (the row number, the rule and the value).
  // The marks are no part of the value; without the engine's box of each
  // character, no share of the word tells where the digits begin, so the
  // value's box runs to the word's edge on the marks' side.
  const std::vector<Word> afm_head = cat({words("Α/Α", 60), words("ΑΦΜ", 100), words("Ποσό", 340)});
  const std::vector<Finding> marked =
      resolve(table(afm_head, {cat({words("6|216463148", 88), words("1,00", 340)}),
                               row("7", "/235313188", "2,00"), row("8", "(185639095", "3,00"),
                               row("9", "185639095|", "3,00")}),
              o);
  EXPECT_EQ(texts(marked), (Texts{"216463148", "235313188", "185639095", "185639095"}));
  ASSERT_EQ(marked.size(), 4u);
  EXPECT_EQ(marked[0].bbox, (BBox{88, 115, 88 + 66, 125}));
  EXPECT_EQ(marked[1].bbox, (BBox{100, 130, 160, 140}));

  // The dotted heading as OCR reads it over the cell's rule, one letter
  // misread, still heads the column; a heading two letters off does not.
  for (const auto& [heading, found] : {std::pair<std::string, std::size_t>{"|A.®.M.", 2},
                                       {"Α.Φ.Μ", 2},
                                       {"A.®.®.", 0},
                                       {"ΑΦΜΜΜ", 0}}) {
    const std::vector<Word> misread =
        cat({words("Α/Α", 60), words(heading, 100), words("Ποσό", 340)});
    EXPECT_EQ(
        resolve(table(misread, {row("1", "216463148", "1,00"), row("2", "235313188", "2,00")}), o)
            .size(),
        found)
        << heading;
  }

  // The switches: IBAN off, the list yields nothing.
  DetectionOptions no_iban = o;
  no_iban.iban = false;
  const std::vector<Word> iban_head =
      cat({words("Α/Α", 60), words("IBAN", 100), words("Ποσό", 340)});
  const std::vector<Line> ibans =
      table(iban_head, {row("1", "GR77 0148 8074 4017 2027 8174 511", "1,00"),
                        row("2", "GR49 0149 4545 0394 9036 1012 647", "2,00")});
  EXPECT_EQ(resolve(ibans, o).size(), 2u);
  EXPECT_TRUE(resolve(ibans, no_iban).empty());
  // An IBAN centred under its heading opens left of it.
  const std::vector<Word> centred_iban =
      cat({words("Α/Α", 60), words("IBAN", 180), words("Ποσό", 340)});
  EXPECT_EQ(texts(resolve(table(centred_iban, {row("1", "GR77 0148 8074 4017 2027 8174 511", "1,00"),
                                               row("2", "GR49 0149 4545 0394 9036 1012 647", "2,00")}),
                          o)),
            (Texts{"GR77 0148 8074 4017 2027 8174 511", "GR49 0149 4545 0394 9036 1012 647"}));

  // Two identifier columns and a count, four rows (a short sheet): every
  // value, and no heading word as a finding.
  const std::vector<Word> pair_head =
      cat({words("ΑΦΜ", 100), words("ΑΜΚΑ", 200), words("Μήνες", 320)});
  const auto pair = [](std::string afm, std::string amka, std::string months) {
    return cat({words(afm, 100), words(amka, 200), words(months, 320)});
  };
  const std::vector<Finding> pairs =
      resolve(table(pair_head,
                    {pair("579177760", "01097372526", "24"), pair("207393967", "04097965463", "7"),
                     pair("880515164", "09056235899", "8"), pair("835669508", "27034115827", "8")}),
              o);
  EXPECT_EQ(texts(pairs), (Texts{"579177760", "01097372526", "207393967", "04097965463",
                                 "880515164", "09056235899", "835669508", "27034115827"}));
}

// A list of payments grouped by the paying bank: each group opens with its
// title merged over the first columns and closes with a subtotal, neither
// with anything under the identifier's heading; and a list of receipts
// whose payer's ΑΦΜ stands in a cell merged down over the payer's receipts,
// centred in their block, the other receipts rows of figures with nothing
// under the heading. The column goes on past up to six such rows to the
// next value, on a text page and on a scan alike; more of them, a row that
// is none of them (a word alone in a column), or no value after them end
// it.
TEST(TableResolve, AnIdentifierColumnGoesOnPastAGroupsRows) {
  DetectionOptions o;
  o.afm = true;
  const std::vector<Word> head = cat({words("Κωδ.", 60), words("Επωνυμία", 100),
                                      words("ΑΦΜ", 260), words("Ποσό", 340)});
  const auto record = [](std::string afm) {
    return cat({words("3134", 60), words("ΔΕΛΤΑ Ο.Ε.", 100), words(afm, 260),
                words("296,57", 340)});
  };
  const std::vector<Word> title = words("Τράπεζα πληρωμής: ΠΕΙΡΑΙΩΣ", 60);
  const std::vector<Word> subtotal = cat({words("Σύνολο", 100), words("593,14", 340)});
  const std::vector<Word> receipt = cat({words("3135", 60), words("296,57", 340)});
  const std::vector<Word> alone = words("Πειραιώς", 120);
  const Texts first = {"216463148", "235313188"};
  const Texts both = {"216463148", "235313188", "185639095", "741946775"};
  using Rows = std::vector<std::vector<Word>>;
  const auto between = [&](Rows rows) {
    Rows out = {record("216463148"), record("235313188")};
    out.insert(out.end(), rows.begin(), rows.end());
    out.push_back(record("185639095"));
    out.push_back(record("741946775"));
    return out;
  };
  const struct {
    std::string what;
    Rows body;
    Texts found;
  } cases[] = {
      {"a subtotal and the next group's title", between({subtotal, title}), both},
      {"the next group's title alone", between({title}), both},
      {"receipts and a subtotal beside cells merged down",
       between({receipt, subtotal, receipt, receipt, receipt, receipt}), both},
      {"seven rows without a value",
       between({receipt, subtotal, receipt, receipt, receipt, receipt, title}), first},
      {"a word alone in a column", between({subtotal, alone}), first},
      {"a subtotal with no value after it",
       {record("216463148"), record("235313188"), subtotal, title},
       first},
  };
  for (const auto& c : cases) {
    for (const bool exact : {false, true}) {
      const std::vector<Finding> found = resolve(table(head, c.body), o, {.exact_boxes = exact});
      EXPECT_EQ(texts(found), c.found) << c.what << (exact ? ", text page" : ", scan");
    }
  }
}

// An AMKA column on a scan whose cell rule OCR reads into the value's word
// as marks one pixel wide at the digits' very edge ("ή|20129594485"), once
// with a letter glued to the digits after them ("{|Ι04105515383"): where
// the engine boxes each character, the value is boxed by its digits and the
// marks' own boxes, never by an even share of the word (which would leave
// the first digit out), and the glued letter hides no value. Without a mark
// before it a letter is part of the word: no value.
TEST(TableResolve, AColumnValueIsBoxedByItsDigitsAndTheRule) {
  DetectionOptions o;
  o.amka = true;
  const std::vector<Word> head = cat({words("Α/Α", 60), words("ΑΜΚΑ", 300), words("Ποσό", 460)});
  const auto row = [](std::string n, std::string value) {
    return cat({words(n, 60), words(value, 300), words("1.204,10", 460)});
  };
  std::vector<FieldToken> tokens =
      page_of(table(head, {row("1", "14104787115"), row("2", "ή|20129594485"),
                           row("3", "{|Ι04105515383"), row("4", "Ι04105515383"),
                           row("5", "23047916681")}));
  // The marks and the glued letter one pixel wide at x 300, then the
  // eleven digits 6 pixels apart from there; the word's box as OCR gives it.
  for (FieldToken& t : tokens) {
    if (t.text.size() <= 11 || !text::is_digit(t.text.back())) continue;
    const std::size_t marks = t.text.size() - 11;
    const double y0 = (*t.box)[1];
    const double y1 = (*t.box)[3];
    for (std::size_t k = 0; k < marks; ++k) t.char_boxes.emplace_back(TokenBox{300, y0, 301, y1});
    for (std::size_t k = 0; k < 11; ++k) {
      const double x = 300 + 6.0 * static_cast<double>(k);
      t.char_boxes.emplace_back(TokenBox{x, y0, x + 6, y1});
    }
    t.box = TokenBox{300, y0, 366, y1};
  }
  const std::vector<Finding> found = table_fields::resolve(tokens, o);
  EXPECT_EQ(texts(found), (Texts{"14104787115", "20129594485", "04105515383", "23047916681"}));
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[1].bbox, (BBox{300, 130, 366, 140}));
  EXPECT_EQ(found[2].bbox, (BBox{300, 145, 366, 155}));
  // The same words without the boxes of their characters: from the word's
  // edge.
  for (FieldToken& t : tokens) t.char_boxes.clear();
  const std::vector<Finding> unboxed = table_fields::resolve(tokens, o);
  ASSERT_EQ(unboxed.size(), 4u);
  EXPECT_EQ(unboxed[1].bbox, (BBox{300, 130, 366, 140}));
}

// A payroll sheet on a scan, its name heading centred over a wide cell: the
// names start left of the heading, the cell's rule and the row number run
// into the first word ("1ΡΟΥΣΣΟΣ", "ΙΠΑΠΑΔΟΠΟΥΛΟΥ", "|MAKPH"), OCR reads
// some words in Latin look-alikes and a full stop after the last. In each
// row whose identifier the column proves, the words between the
// neighbouring columns' headings are the name when the name rules accept
// them: a given name and a surname.
TEST(TableResolve, NameColumnOnAScanIsReadBesideItsIdentifiers) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  const std::vector<Word> head = cat({words("Α/Α", 60), words("Ονοματεπώνυμο", 160),
                                      words("ΑΦΜ", 300), words("Ποσό", 400)});
  const auto row = [](std::string number, double at, std::string name, std::string afm) {
    std::vector<Word> out = number.empty() ? std::vector<Word>{} : words(number, at);
    return cat({out, words(name, 100), words(afm, 280), words("1.204,10", 400)});
  };
  struct Case {
    std::string what;
    std::vector<std::vector<Word>> rows;
    Texts names;
  };
  const std::vector<std::vector<Word>> marked = {
      row("", 0, "ΣΤΑΥΡΟΠΟΥΛΟΣ ΗΛΙΑΣ.", "526018151"),
      row("", 0, "1ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ", "535181900"),
      row("", 0, "\u0399ΠΑΠΑΔΟΠΟΥΛΟΥ ΕΙΡΗΝΗ", "575432317"),
      row("", 0, "\u0399ΔΗΜΗΤΡΙΟΥ AIKATEPINH", "418625273"),
      row("", 0, "|MAKPH ΠΑΡΑΣΚΕΥΗ", "231860918"),
      row("12", 80, "ΚΟΥΤΣΟΓΙΑΝΝΗ ΕΥΑΓΓΕΛΙΑ.", "216463148")};
  const Case cases[] = {
      // A word read in look-alikes is read as the Greek word it looks
      // like: a given name as the given name, a surname, known or not, as
      // the surname ("|MAKPH").
      {"rule marks, a row number, look-alikes",
       marked,
       {"ΣΤΑΥΡΟΠΟΥΛΟΣ ΗΛΙΑΣ", "ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ", "ΠΑΠΑΔΟΠΟΥΛΟΥ ΕΙΡΗΝΗ", "ΔΗΜΗΤΡΙΟΥ ΑΙΚΑΤΕΡΙΝΗ",
        "ΜΑΚΡΗ ΠΑΡΑΣΚΕΥΗ", "ΚΟΥΤΣΟΓΙΑΝΝΗ ΕΥΑΓΓΕΛΙΑ"}},
      // A surname whose Π OCR reads as N and Λ as A ("MNAKONOYAOY"), read
      // as the surname its ending tells; a Σ read as Z and as a final "2"
      // ("/ZAPPH2"). Where the letters are too far gone for any lexicon
      // ("ANAAONOYAOY" for "ΠΑΠΑΔΟΠΟΥΛΟΥ") the cell is still the row's
      // name, read as its look-alikes give it.
      {"surnames in look-alikes",
       {marked[0], row("", 0, "ΕΛΕΝΗ MNAKONOYAOY", "535181900"),
        row("", 0, "/ZAPPH2 ΘΕΟΔΩΡΟΣ", "575432317"),
        row("", 0, "ANAAONOYAOY ΕΙΡΗΝΗ", "418625273")},
       {"ΣΤΑΥΡΟΠΟΥΛΟΣ ΗΛΙΑΣ", "ΕΛΕΝΗ ΜΠΑΚΟΠΟΥΛΟΥ", "ΣΑΡΡΗΣ ΘΕΟΔΩΡΟΣ", "ΑΠΛΑΟΠΟΥΛΟΥ ΕΙΡΗΝΗ"}},
      // Names in small letters read in Latin letters, each letter as the
      // Greek letter OCR reads it for ("Apdoov" for "Δρόσου", an accented ό
      // read as d), and a rule read as a small iota before a capital.
      {"small letters in Latin letters",
       {row("", 0, "/Apdoov Ελένη", "526018151"),
        row("", 0, "\u03B9Χριστοδούλου Ιφιγένεια", "535181900"),
        row("", 0, "|MnaAta Ασπασία", "575432317"),
        row("", 0, "Λαζαρίδης Ιορδάνης", "418625273")},
       {"Αρόσου Ελένη", "Χριστοδούλου Ιφιγένεια", "Μπαλτα Ασπασία", "Λαζαρίδης Ιορδάνης"}},
      // Look-alikes that read as no Greek word, or a cell of words in
      // look-alikes without a given name, are no name.
      {"look-alikes without a given name",
       {marked[0], row("", 0, "MAKPH ΚΑΤΑΣΤΑΣΗ", "535181900"), row("", 0, "ANOAEIEH", "575432317"),
        marked[1]},
       {"ΣΤΑΥΡΟΠΟΥΛΟΣ ΗΛΙΑΣ", "ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ"}},
      // A given name that opens with an iota keeps it, even in a column
      // whose rule OCR reads as one.
      {"a given name opening with iota",
       {marked[1], marked[2], row("", 0, "\u0399ΩΑΝΝΗΣ ΘΕΟΔΩΡΟΠΟΥΛΟΣ", "526018151")},
       {"ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ", "ΠΑΠΑΔΟΠΟΥΛΟΥ ΕΙΡΗΝΗ", "ΙΩΑΝΝΗΣ ΘΕΟΔΩΡΟΠΟΥΛΟΣ"}},
      // Without the rule read into most rows, a leading iota stays, unless
      // the word without it is a given name and with it none.
      {"iota without a ruled column",
       {row("", 0, "ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ", "535181900"), row("", 0, "ΙΑΣΟΝΑΣ ΠΑΠΑΣ", "526018151"),
        row("", 0, "ΙΑΤΡΙΔΗΣ ΝΙΚΟΛΑΟΣ", "575432317"),
        row("", 0, "\u0399ΔΗΜΟΣΘΕΝΗΣ ΜΠΙΤΣΑΚΟΣ", "418625273")},
       {"ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ", "ΙΑΣΟΝΑΣ ΠΑΠΑΣ", "ΙΑΤΡΙΔΗΣ ΝΙΚΟΛΑΟΣ", "ΔΗΜΟΣΘΕΝΗΣ ΜΠΙΤΣΑΚΟΣ"}},
      // Misread words with no given name among them, a row whose identifier
      // fails its check digits and a totals row are no names.
      {"misreadings, a failed identifier, a totals row",
       {marked[0], row("", 0, "ΡΟΥΣΘΟΣ ΜΙΧΛΗΑ", "535181900"), row("", 0, "ΜΑΚΡΗ ΑΝΤΩΝΙΟΣ", "575432318"),
        marked[1], cat({words("ΣΥΝΟΛΑ", 100), words("4.816,40", 400)})},
       {"ΣΤΑΥΡΟΠΟΥΛΟΣ ΗΛΙΑΣ", "ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ"}},
      // One name is no column.
      {"one name", {marked[0], row("", 0, "ΡΟΥΣΘΟΣ ΜΙΧΛΗΑ", "535181900")}, {}},
  };
  for (const Case& c : cases) {
    Texts names;
    for (const Finding& f : resolve(table(head, c.rows), o)) {
      if (f.type != FindingType::NAME) continue;
      names.push_back(f.text);
      EXPECT_EQ(f.source, "table_cell") << c.what;
      EXPECT_EQ(f.association_context, "table_column:NAME") << c.what;
    }
    EXPECT_EQ(names, c.names) << c.what;
  }
  // Each name boxed by its words on its row, the row number left out and
  // the mark read into the first word kept under the box.
  const std::vector<Finding> found = resolve(table(head, marked), o);
  const auto twelve = std::find_if(found.begin(), found.end(), [](const Finding& f) {
    return f.text == "ΚΟΥΤΣΟΓΙΑΝΝΗ ΕΥΑΓΓΕΛΙΑ";
  });
  ASSERT_NE(twelve, found.end());
  EXPECT_EQ(twelve->bbox, (BBox{100, 190, 100 + 6 * 12 + 4 + 6 * 10, 200}));
  // On a text layer (exact boxes) the rows are cut into cells as before,
  // and no cell is read beside the identifiers.
  for (const Finding& f : resolve(table(head, marked), o, {.exact_boxes = true})) {
    EXPECT_NE(f.text, "ΡΟΥΣΣΟΣ ΜΙΧΑΗΛ");
  }
  // The name switches off: no name.
  DetectionOptions no_names = o;
  no_names.names = false;
  for (const Finding& f : resolve(table(head, marked), no_names)) {
    EXPECT_NE(f.type, FindingType::NAME);
  }
}

// A list whose names stand under a heading that names the people by their
// part ("Δικαιούχος"), beside a tax-number column and a column of towns that
// no row's cut reads: read down beside the identifiers on a text page and on
// a scan alike, the surname first or the given name first; a cell without a
// given name (a firm) is no name and ends no column, and a person's heading
// alone makes no table. A name's label reads the same down a scan.
TEST(TableResolve, NameColumnsAreReadToTheirEndByTheNameRules) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  const auto head = [](std::string person) {
    return cat({words("Α/Α", 60), words(person, 100), words("Α.Φ.Μ.", 300), words("Πόλη", 360),
                words("Ποσό", 420)});
  };
  const auto row = [](std::string number, std::string name, std::string afm, std::string town) {
    return cat({words(number, 70), words(name, 100), words(afm, 290), words(town, 360),
                words("169,27", 420)});
  };
  const std::vector<std::vector<Word>> rows = {
      row("1", "Μπακογιάννη Σοφία", "526018151", "Κόνιτσα"),
      row("2", "Ραφαηλίδης Κλεάνθης", "535181900", "Άρτα"),
      row("3", "ΚΑΠΠΑ ΤΡΟΦΙΜΑ Α.Ε.", "575432317", "Πρέβεζα"),
      row("4", "Ειρήνη Λιβανού", "418625273", "Άρτα")};
  const Texts people = {"Μπακογιάννη Σοφία", "Ραφαηλίδης Κλεάνθης", "Ειρήνη Λιβανού"};
  struct Case {
    std::string heading;
    bool exact;
    Texts names;
    // The boxes of each name's words: on a text page, each word's own.
    std::vector<std::size_t> parts;
  };
  const Case cases[] = {
      {"Δικαιούχος", true, people, {2, 2, 2}},
      {"Δικαιούχος", false, people, {0, 0, 0}},
      {"Υπάλληλος", true, people, {2, 2, 2}},
      {"Μισθωτός", false, people, {0, 0, 0}},
      {"Ονοματεπώνυμο", false, people, {0, 0, 0}},
      // A heading of no person is no name column.
      {"Περιγραφή", true, {}, {}},
      {"Περιγραφή", false, {}, {}},
  };
  for (const Case& c : cases) {
    Texts names;
    std::vector<std::size_t> parts;
    std::size_t afm = 0;
    for (const Finding& f : resolve(table(head(c.heading), rows), o, {.exact_boxes = c.exact})) {
      if (f.type == FindingType::AFM) ++afm;
      if (f.type != FindingType::NAME) continue;
      names.push_back(f.text);
      parts.push_back(f.bbox_parts.size());
      EXPECT_EQ(f.source, "table_cell") << c.heading;
      EXPECT_EQ(f.association_context, "table_column:NAME") << c.heading;
      EXPECT_TRUE(f.bbox.has_value()) << c.heading;
    }
    EXPECT_EQ(names, c.names) << c.heading << (c.exact ? " text" : " scan");
    EXPECT_EQ(parts, c.parts) << c.heading << (c.exact ? " text" : " scan");
    EXPECT_EQ(afm, 4u) << c.heading;
  }
  // On a text page a word is read as printed: a figure glued to a name is
  // no rule read as a letter, a word in Latin letters no look-alike; a cell
  // is its words a word space apart.
  const std::vector<std::vector<Word>> printed = {
      row("1", "Μπακογιάννη Σοφία", "526018151", "Κόνιτσα"),
      row("2", "1Ραφαηλίδης Κλεάνθης", "535181900", "Άρτα"),
      row("3", "Ραφαηλίδης Kleanthis", "575432317", "Πρέβεζα"),
      row("4", "Ειρήνη Λιβανού", "418625273", "Άρτα"),
      // A given name and the next cell's word, left of its centred heading,
      // a column's gap apart.
      cat({words("5", 70), words("Δέσποινα", 100), words("Άλτο", 200), words("526018151", 290),
           words("Άρτα", 360), words("169,27", 420)})};
  Texts names;
  for (const Finding& f : resolve(table(head("Δικαιούχος"), printed), o, {.exact_boxes = true})) {
    if (f.type == FindingType::NAME) names.push_back(f.text);
  }
  EXPECT_EQ(names, (Texts{"Μπακογιάννη Σοφία", "Ειρήνη Λιβανού"}));
  // Without a column that the table reads, the person's heading makes no
  // table: a label beside its value ("Δικαιούχος" before the holder's name)
  // is none.
  const std::vector<Line> holder = {
      {100, cat({words("Δικαιούχος", 60), words("ΘΕΟΦΑΝΗΣ ΚΟΥΤΣΟΥΜΠΑΣ", 200)})},
      {115, cat({words("Δικαιούχος", 60), words("ΜΑΡΙΑ ΠΑΠΑΔΑΚΗ", 200)})},
      {130, cat({words("Δικαιούχος", 60), words("ΕΛΕΝΗ ΡΑΦΤΗ", 200)})}};
  for (const bool exact : {true, false}) {
    EXPECT_TRUE(resolve(holder, o, {.exact_boxes = exact}).empty()) << exact;
  }
  // The name switch off: the column gives no name, the tax numbers stay.
  DetectionOptions no_names = o;
  no_names.names = false;
  const std::vector<Finding> found = resolve(table(head("Δικαιούχος"), rows), no_names);
  EXPECT_TRUE(std::none_of(found.begin(), found.end(),
                           [](const Finding& f) { return f.type == FindingType::NAME; }));
  EXPECT_EQ(found.size(), 4u);
}

// A scanned list whose surname and given name, street and postcode stand in
// cells of their own, the row numbers misread as letters ("i" for "1") so
// that no row cuts into the header's cells: the surname and given-name
// columns, the street column and the postcode column are read down beside
// the identifiers that the row's ΑΜΚΑ or IBAN proves, its heading "IBAN"
// read with its I as a one ("1ΒΑΝ."). A single word is a name only in one
// of two name columns side by side (a breathing or a stray small letter
// read before it left out); a street cell needs its number (likewise), a postcode cell five figures (in one
// group or three and two, or read with one figure too many); an underline read before an IBAN is no part of
// it.
TEST(TableResolve, PersonAndAddressCellsOfTheirOwnOnAScanAreReadBesideTheirIdentifiers) {
  DetectionOptions o;
  o.names = true;
  o.address = true;
  o.postal_code = true;
  o.amka = true;
  o.iban = true;
  const std::vector<Word> head =
      cat({words("Α/Α", 10), words("Επώνυμο", 45), words("Όνομα", 110), words("ΑΜΚΑ", 180),
           words("Διεύθυνση", 270), words("Τ.Κ.", 400), words("Πόλη", 440), words("1ΒΑΝ.", 500)});
  // A surname starting at its cell's rule, 3 units into the right of the
  // narrow column's heading before it.
  const auto row = [](std::string n, std::string surname, std::string given, std::string amka,
                      std::string street, std::string postcode, std::string iban) {
    return cat({words(n, 0), words(surname, 25), words(given, 110), words(amka, 170),
                words(street, 270), words(postcode, 400), words("Λάρισα", 440), words(iban, 500)});
  };
  const std::vector<std::vector<Word>> rows = {
      row("i", "\u1fbfΚαλλιγά", "Ασημίνα", "12086438350", "µΠαπαναστασίου 9", "41222",
          "GR7401766164484702766990225"),
      row("β.", "Ντάφλος", "Βασίλειος.", "10117195437", "Ηρώων Πολυτεχνείου 48", "401 00",
          "GR9601746082152932264304392"),
      // A row that no identifier proves: its postcode shows its street,
      // but no postcode of its own.
      row("3", "Ζυγούρη", "Αλεξάνδρα", "14104883873", "Κύπρου 3", "41223", "—"),
      row("4", "Τσιγάρας", "Νικηφόρος", "{24027590470", "\u1fbfΜανδηλαρά 77", "400 03",
          "GR7501175256647928581069467"),
      // A street without its number, a postcode of four figures.
      row("5", "Πλιάκου", "Ευαγγελία", "02075488037", "Πλατεία", "4133",
          "_GR1401716279026583733590841"),
      // Postcodes read with a figure too many, a full stop after them.
      row("6", "Ρήγα", "Ελένη", "03057612347", "Κύπρου", "3685 00.", "—"),
      row("7", "Σούλη", "Μαρία", "04067612343", "Κύπρου", "412223", "—")};
  std::vector<std::string> got;
  for (const Finding& f : resolve(table(head, rows), o)) {
    got.push_back(std::string(to_string(f.type)) + " " + f.text);
    EXPECT_EQ(f.source, "table_cell") << f.text;
  }
  std::sort(got.begin(), got.end());
  Texts want = {"ADDRESS Ηρώων Πολυτεχνείου 48",
                "ADDRESS Κύπρου 3",
                "ADDRESS Μανδηλαρά 77",
                "ADDRESS Παπαναστασίου 9",
                "AMKA 02075488037",
                "AMKA 03057612347",
                "AMKA 04067612343",
                "AMKA 10117195437",
                "AMKA 12086438350",
                "AMKA 24027590470",
                "IBAN GR1401716279026583733590841",
                "IBAN GR7401766164484702766990225",
                "IBAN GR7501175256647928581069467",
                "IBAN GR9601746082152932264304392",
                "NAME Ασημίνα",
                "NAME Βασίλειος",
                "NAME Ελένη",
                "NAME Ευαγγελία",
                "NAME Καλλιγά",
                "NAME Μαρία",
                "NAME Νικηφόρος",
                "NAME Ντάφλος",
                "NAME Πλιάκου",
                "NAME Ρήγα",
                "NAME Σούλη",
                "NAME Τσιγάρας",
                "POSTAL_CODE 3685 00",
                "POSTAL_CODE 400 03",
                "POSTAL_CODE 401 00",
                "POSTAL_CODE 41222",
                "POSTAL_CODE 412223"};
  EXPECT_EQ(got, want);
  // Each switch gates its own column.
  DetectionOptions no_places = o;
  no_places.address = false;
  no_places.postal_code = false;
  for (const Finding& f : resolve(table(head, rows), no_places)) {
    EXPECT_NE(f.type, FindingType::ADDRESS) << f.text;
    EXPECT_NE(f.type, FindingType::POSTAL_CODE) << f.text;
  }
  // One name column of single words: no name.
  const std::vector<Word> one = cat({words("Α/Α", 10), words("Ονοματεπώνυμο", 40),
                                     words("ΑΜΚΑ", 180), words("1ΒΑΝ.", 500)});
  const auto single = [](std::string n, std::string name, std::string amka, std::string iban) {
    return cat({words(n, 10), words(name, 40), words(amka, 170), words(iban, 500)});
  };
  for (const Finding& f :
       resolve(table(one, {single("i", "Καλλιγά", "12086438350", "GR7401766164484702766990225"),
                           single("β.", "Ντάφλος", "10117195437", "GR9601746082152932264304392")}),
               o)) {
    EXPECT_NE(f.type, FindingType::NAME) << f.text;
  }
}

// A register of members on a scan, its name heading misread so that no
// row's cut reads the table, and no identifier column: the phones, e-mails
// and postcodes under their headings show the rows whose streets and
// postcodes are read down their columns. A postcode needs a value of
// another kind in its row; a column of one value shows nothing.
TEST(TableResolve, StreetsAndPostcodesOnAScanAreReadBesideTheRowsPhonesAndMails) {
  DetectionOptions o = names_and_addresses();
  o.postal_code = true;
  const std::vector<Word> head =
      cat({words("A.M.", 10), words("Ovopatenwvupo", 60), words("Διεύθυνση", 200),
           words("Τ.Κ.", 330), words("Τηλέφωνο", 400), words("E-mail", 520)});
  const auto row = [](std::string street, std::string postcode, std::string phone,
                      std::string mail) {
    return cat({words("137", 10), words("Ευστάθιος Καλογεράκης", 40), words(street, 200),
                words(postcode, 325), words(phone, 400), words(mail, 500)});
  };
  struct Case {
    std::string what;
    std::vector<std::vector<Word>> rows;
    Texts found;
  };
  const std::vector<Case> cases = {
      {"phones and e-mails",
       {row("Μιαούλη 27", "731 34", "2821 048 117", "stathis.kalog@gmail.com"),
        row("Ελ. Βενιζέλου 150", "73131", "6947201835", "argyro.pap@yahoo.gr"),
        row("Σκαλίδη 9", "730 08", "6932 774 019", "m.psaroudakis@otenet.gr")},
       {"ADDRESS Ελ. Βενιζέλου 150", "ADDRESS Μιαούλη 27", "ADDRESS Σκαλίδη 9",
        "POSTAL_CODE 730 08", "POSTAL_CODE 731 34", "POSTAL_CODE 73131"}},
      // One column is enough; a row whose value is misread shows nothing
      // but its postcode shows its street.
      {"e-mails alone, one misread",
       {row("Μιαούλη 27", "731 34", "—", "stathis.kalog@gmail.com"),
        row("Κυδωνίας 112", "731 35", "—", "argyro pap@yahoo.gr"),
        row("Σκαλίδη 9", "730 08", "—", "m.psaroudakis@otenet.gr")},
       {"ADDRESS Κυδωνίας 112", "ADDRESS Μιαούλη 27", "ADDRESS Σκαλίδη 9", "POSTAL_CODE 730 08",
        "POSTAL_CODE 731 34"}},
      // Postcodes alone show the streets, but no postcode.
      {"postcodes alone",
       {row("Μιαούλη 27", "731 34", "—", "—"), row("Σκαλίδη 9", "730 08", "—", "—")},
       {"ADDRESS Μιαούλη 27", "ADDRESS Σκαλίδη 9"}},
      {"one phone is no column",
       {row("Μιαούλη 27", "—", "2821 048 117", "—"), row("Σκαλίδη 9", "—", "28210", "—")},
       {}},
  };
  for (const Case& c : cases) {
    Texts got;
    for (const Finding& f : resolve(table(head, c.rows, 25), o)) {
      got.push_back(std::string(to_string(f.type)) + " " + f.text);
      EXPECT_EQ(f.source, "table_cell") << c.what;
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.found) << c.what;
    // A text page's rows are cut into cells and taken by their layout: a
    // postcode found there is a row's own.
    const Texts postcodes = {"731 34", "73131", "730 08", "731 35"};
    for (const Finding& f : resolve(table(head, c.rows, 25), o, {.exact_boxes = true})) {
      if (f.type != FindingType::POSTAL_CODE) continue;
      EXPECT_NE(std::find(postcodes.begin(), postcodes.end(), f.text), postcodes.end())
          << c.what << ": " << f.text;
    }
  }
  // The street's box is its words'.
  const std::vector<Finding> found = resolve(table(head, cases[0].rows, 25), o);
  const auto street = std::find_if(found.begin(), found.end(),
                                   [](const Finding& f) { return f.text == "Σκαλίδη 9"; });
  ASSERT_NE(street, found.end());
  EXPECT_EQ(street->bbox, (BBox{200, 175, 200 + 6 * 7 + 4 + 6, 185}));
  // The address switch off: no street; the postcode switch off: no postcode.
  DetectionOptions no_address = o;
  no_address.address = false;
  DetectionOptions no_postcode = o;
  no_postcode.postal_code = false;
  for (const Finding& f : resolve(table(head, cases[0].rows, 25), no_address)) {
    EXPECT_NE(f.type, FindingType::ADDRESS) << f.text;
  }
  for (const Finding& f : resolve(table(head, cases[0].rows, 25), no_postcode)) {
    EXPECT_NE(f.type, FindingType::POSTAL_CODE) << f.text;
  }
}

// On a scan a name cell in a row its identifier proves, one of whose words
// OCR read past every reading of its look-alikes (a sign or a figure among
// its letters too) or with its capital read small, is still the row's name
// beside a known given name (or alone in one of two name columns side by
// side); under a name heading also beside a surname or with both its words
// so read, the whole cell: listed as read, a small first letter as its
// capital, for review. Under a person's heading, where a cell may name a
// firm, only beside a known given name.
TEST(TableResolve, ANameCellMisreadByOcrIsLeftForReviewBesideItsIdentifier) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  const std::vector<Word> one = cat({words("Ονοματεπώνυμο", 100), words("ΑΦΜ", 300)});
  const std::vector<Word> two =
      cat({words("Επώνυμο", 40), words("Όνομα", 140), words("ΑΦΜ", 300)});
  const std::vector<Word> person =
      cat({words("Α/Α", 60), words("Δικαιούχος", 100), words("Α.Φ.Μ.", 300), words("Πόλη", 360)});
  const auto in_one = [](std::string name, std::string afm) {
    return cat({words(name, 100), words(afm, 280)});
  };
  const auto in_person = [](std::string number, std::string name, std::string afm) {
    return cat({words(number, 70), words(name, 100), words(afm, 290), words("Άρτα", 360)});
  };
  const auto in_two = [](std::string surname, std::string given, std::string afm) {
    return cat({words(surname, 40), words(given, 140), words(afm, 280)});
  };
  struct Case {
    std::string what;
    std::vector<Word> head;
    std::vector<std::vector<Word>> rows;
    Texts review;
  };
  const std::vector<Case> cases = {
      {"one column",
       one,
       {in_one("Κοντού Ευδοκία", "526018151"), in_one("|Zappric Αχιλλέας", "535181900"),
        in_one("χατζή Νεκτάριος", "575432317"), in_one("Ευτέρπη λιάπη", "418625273")},
       {"Zappric Αχιλλέας", "Χατζή Νεκτάριος", "Ευτέρπη Λιάπη"}},
      {"the whole cell read past the rules",
       one,
       {in_one("Κοντού Ευδοκία", "526018151"), in_one("Zappric Kovtov", "535181900"),
        in_one("iT@avvetaknc Ορέστης", "575432317"), in_one("Owtewh Λαμπράκη", "418625273"),
        in_one("EAn(iS6a Μαυροματάκη", "170265164")},
       {"Zappric Kovtov", "iT@avvetaknc Ορέστης", "Owtewh Λαμπράκη", "EAn(iS6a Μαυροματάκη"}},
      // A short word, three words, a row whose identifier fails, a word of
      // capitals after a small letter, a word of figures more than letters,
      // a misread word beside a common word: no name.
      {"no name",
       one,
       {in_one("Κοντού Ευδοκία", "526018151"), in_one("Zap Ορέστης", "418625273"),
        in_one("Zappric Ορέστης Ηλίας", "231860918"), in_one("Zappric Ορέστης", "231860919"),
        in_one("ήΙΛιάκου Ζωή", "170265164"), in_one("A12B34 Ορέστης", "535181900"),
        in_one("Zappric Πληρωμή", "575432317")},
       {}},
      {"a person's heading",
       person,
       {in_person("1", "Κοντού Ευδοκία", "526018151"), in_person("2", "λιβανού Ειρήνη", "535181900"),
        in_person("3", "/Zyoupd¢ Δημοσθένης", "575432317"),
        in_person("4", "Zappric Kovtov", "418625273"),
        in_person("5", "Owtewh Λαμπράκη", "170265164")},
       {"Λιβανού Ειρήνη", "Zyoupd¢ Δημοσθένης"}},
      // Alone only in one of two name columns.
      {"two columns",
       two,
       {in_two("Κοντού", "Ευδοκία", "526018151"), in_two("wrtonovAo", "Δέσποινα", "535181900"),
        in_two("Μπούρα", "Aeorrowa", "575432317"), in_two("Μαντζούκα", "ζωή", "418625273")},
       {"wrtonovAo", "Aeorrowa", "Ζωή"}},
      // A given name read past the rules (an ή as "ri") is listed under the
      // given name it stands for; a surname so read stays as read.
      {"two columns, a given name of the lexicon read past the rules",
       two,
       {in_two("Κοντού", "Ευδοκία", "526018151"), in_two("Μπούρα", "Etprivn", "535181900"),
        in_two("wrtonovAo", "Δέσποινα", "575432317"), in_two("Μαντζούκα", "Χρυσούλα", "418625273")},
       {"wrtonovAo", "Ειρήνη"}},
      {"one column, one word", one,
       {in_one("Κοντού Ευδοκία", "526018151"), in_one("wrtonovAo", "535181900"),
        in_one("Μπούρα Χρυσούλα", "575432317")},
       {}},
  };
  for (const Case& c : cases) {
    Texts review;
    for (const Finding& f : resolve(table(c.head, c.rows), o)) {
      if (f.type != FindingType::NAME) continue;
      if (f.source == "label_context_review") {
        review.push_back(f.text);
        EXPECT_EQ(f.confidence(), Confidence::REVIEW) << c.what;
      } else {
        EXPECT_EQ(f.source, "table_cell") << c.what;
      }
    }
    EXPECT_EQ(review, c.review) << c.what;
    // A text page's words are as printed: none is misread.
    for (const Finding& f : resolve(table(c.head, c.rows), o, {.exact_boxes = true})) {
      EXPECT_NE(f.source, "label_context_review") << c.what << ": " << f.text;
    }
  }
}

// On a scan OCR reads the stroke of a rule between two rows as a word a
// pixel or two high ("τος"): such a row is passed over, and the columns go
// on below it. A row of real words there ends them.
TEST(TableResolve, ARuleReadAsAFlatWordEndsNoColumnOnAScan) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  const std::vector<Word> head = cat({words("Επώνυμο", 40), words("Όνομα", 140),
                                      words("Πατρώνυμο", 220), words("ΑΦΜ", 320)});
  const auto row = [](std::string surname, std::string given, std::string father,
                      std::string afm) {
    return cat({words(surname, 40), words(given, 140), words(father, 220), words(afm, 310)});
  };
  const auto with_row_between = [&](Line between) {
    std::vector<Line> lines = table(head, {row("Καραγιάννης", "Στέφανος", "Ιωάννη", "526018151"),
                                           row("Μπούρα", "Χρυσούλα", "Αντωνίου", "535181900")});
    Line third{lines.back().y + 30, row("Ζερβού", "Μαρίνα", "Σπυρίδωνος", "575432317")};
    between.y = lines.back().y + 12;
    lines.push_back(std::move(between));
    lines.push_back(std::move(third));
    return lines;
  };
  const auto names = [&](const std::vector<Line>& lines) {
    Texts out;
    for (const Finding& f : resolve(lines, o)) {
      if (f.type == FindingType::NAME) out.push_back(f.text);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const Texts all_rows = {"Αντωνίου", "Ζερβού",   "Ιωάννη",  "Καραγιάννης", "Μαρίνα",
                          "Μπούρα",   "Σπυρίδωνος", "Στέφανος", "Χρυσούλα"};
  EXPECT_EQ(names(with_row_between({0, {{"τος", 150}}, 1})), all_rows);
  EXPECT_EQ(names(with_row_between({0, {{"στ", 150}, {"_", 300}}, 2})), all_rows);
  // A word of its row's height there is a row of the table: it ends the
  // columns, and the two rows above are their names.
  const Texts two_rows = {"Αντωνίου", "Ιωάννη", "Καραγιάννης", "Μπούρα", "Στέφανος", "Χρυσούλα"};
  EXPECT_EQ(names(with_row_between({0, {{"τος", 150}}, 10})), two_rows);
}

// On a scan OCR may read the country code "GR" of a column's IBAN as "6Β"
// (a six and a Greek capital beta): under an IBAN heading such a value is
// the IBAN when its checksum holds with "GR" read there, and it is listed
// as "GR". Nothing else is read that way.
TEST(TableResolve, IbanColumnReadsAMisreadCountryCode) {
  DetectionOptions o;
  o.iban = true;
  const auto row = [](std::string n, std::string value, std::string amount) {
    return cat({words(n, 60), words(value, 100), words(amount, 340)});
  };
  const std::vector<Word> head =
      cat({words("Α/Α", 60), words("IBAN", 100), words("Ποσό", 340)});
  const std::string read = "GR08 0143 8464 2350 5701 3530 062";
  const std::string second = "GR49 0149 4545 0394 9036 1012 647";
  const std::string third = "GR39 0171 6418 5439 8156 5221 333";
  const struct {
    std::string read;
    bool found;
  } cases[] = {
      {"6\u0392" "08 0143 8464 2350 5701 3530 062", true},
      {"6R08 0143 8464 2350 5701 3530 062", true},
      {"G\u0392" "08 0143 8464 2350 5701 3530 062", true},
      // The checksum fails with "GR": no IBAN.
      {"6\u0392" "08 0143 8464 2350 5701 3530 063", false},
      // Short of a Greek IBAN's 27 characters.
      {"6\u0392" "08 0143 8464 2350 5701 3530", false},
      // Another misreading than that of "GR".
      {"8\u0392" "08 0143 8464 2350 5701 3530 062", false},
  };
  for (const auto& c : cases) {
    const std::vector<Finding> found = resolve(
        table(head, {row("1", c.read, "1,00"), row("2", second, "2,00"), row("3", third, "3,00")}),
        o);
    Texts got = texts(found);
    std::sort(got.begin(), got.end());
    Texts want{second, third};
    if (c.found) want.push_back(read);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.read;
    for (const Finding& f : found) EXPECT_EQ(f.type, FindingType::IBAN) << c.read;
  }
  // Under another identifier's heading the misreading is no IBAN.
  DetectionOptions with_afm = o;
  with_afm.afm = true;
  const std::vector<Word> afm_head =
      cat({words("Α/Α", 60), words("ΑΦΜ", 100), words("Ποσό", 340)});
  EXPECT_EQ(texts(resolve(table(afm_head, {row("1", "6\u0392" "08 0143 8464 2350 5701 3530 062", "1,00"),
                                           row("2", "216463148", "2,00"),
                                           row("3", "235313188", "2,00")}),
                          with_afm)),
            (Texts{"216463148", "235313188"}));
}

// An IBAN written whole in a small cell of a scan, its "GR" read past the
// known misreadings ("ΑΟΒ", "(0Β", or "ΑΟβ" apart before the figures): under
// an IBAN heading, the 25 figures after it read with "GR" make the IBAN
// where its checksum holds, boxed with the country code read apart.
TEST(TableResolve, AnIbanWrittenWholeIsReadByItsFiguresUnderItsHeading) {
  DetectionOptions o;
  o.iban = true;
  const std::vector<Word> head = cat({words("Α/Α", 60), words("IBAN", 130), words("Ποσό", 340)});
  const auto row = [](std::string n, std::vector<Word> value) {
    return cat({words(n, 60), value, words("1,00", 340)});
  };
  const std::string figures = "0801438464235057013530062";
  const std::string second = "GR4901494545039490361012647";
  const std::string third = "GR3901716418543981565221333";
  const struct {
    const char* what;
    std::vector<Word> read;
    std::optional<BBox> box;  // of the IBAN read by its figures
  } cases[] = {
      {"the code read as three letters", words("ΑΟΒ" + figures, 100), BBox{100, 115, 268, 125}},
      {"the code read with a bracket", words("(0Β" + figures, 100), BBox{100, 115, 268, 125}},
      {"the code read apart", cat({words("ΑΟβ", 100), words(figures, 122)}), BBox{100, 115, 272, 125}},
      {"the checksum fails", words("ΑΟΒ0801438464235057013530063", 100), std::nullopt},
      {"24 figures", words("ΑΟΒ080143846423505701353006", 100), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Finding> found =
        resolve(table(head, {row("1", c.read), row("2", words(second, 100)),
                             row("3", words(third, 100))}),
                o);
    Texts got = texts(found);
    std::sort(got.begin(), got.end());
    Texts want{second, third};
    if (c.box) want.push_back("GR" + figures);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    for (const Finding& f : found) {
      if (f.text == "GR" + figures) EXPECT_EQ(f.bbox, c.box);
    }
  }
}

// An IBAN printed in its groups in a cell of a scan, its first group read
// with the country code as one character ("059" for "GR59"): under an IBAN
// heading, "GR", the check figures and the six groups after it make the
// IBAN where its checksum holds, boxed by the seven tokens.
TEST(TableResolve, AnIbanInGroupsIsReadWithItsCountryCodeAsOneCharacter) {
  DetectionOptions o;
  o.iban = true;
  const std::vector<Word> head = cat({words("Α/Α", 60), words("IBAN", 130), words("Ποσό", 340)});
  const auto row = [](std::string n, std::vector<Word> value) {
    return cat({words(n, 60), value, words("1,00", 340)});
  };
  const std::string value = "GR5901758073021573681930364";
  const std::string second = "GR4901494545039490361012647";
  const std::string third = "GR3901716418543981565221333";
  const struct {
    const char* what;
    const char* read;
    bool found;
  } cases[] = {
      {"the code read as a figure", "059 0175 8073 0215 7368 1930 364", true},
      {"the code read as a letter", "O59 0175 8073 0215 7368 1930 364", true},
      {"the code read glued to the cell's rule", "|059 0175 8073 0215 7368 1930 364", true},
      {"the checksum fails", "059 0175 8073 0215 7368 1930 365", false},
      {"a group short of a figure", "059 0175 8073 021 7368 1930 364", false},
      {"a group too few", "059 0175 8073 0215 7368 1930", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Finding> found =
        resolve(table(head, {row("1", words(c.read, 100)), row("2", words(second, 100)),
                             row("3", words(third, 100))}),
                o);
    Texts got = texts(found);
    std::sort(got.begin(), got.end());
    Texts want{second, third};
    if (c.found) want.push_back(value);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    for (const Finding& f : found) {
      if (f.text != value) continue;
      // From the first group's left edge to the last group's right edge.
      const double right = std::string_view(c.read).front() == '|' ? 286 : 280;
      EXPECT_EQ(f.bbox, (BBox{100, 115, right, 125}));
    }
  }
}

// A header whose headings wrap over two or three lines, as a spreadsheet
// wraps a heading in its cell (bottom-aligned: the first line above the
// row of one-line headings) and as a web page centres one-line headings
// beside a heading of two lines.
TEST(TableResolve, HeadingsOverSeveralLines) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  o.amka = true;
  // Lines of a header 12 apart (10 high): 2 units between them.
  const auto body = [](double y0, const std::vector<std::vector<Word>>& rows) {
    std::vector<Line> out;
    double y = y0;
    for (const auto& r : rows) out.push_back({y += 15, r});
    return out;
  };
  const auto rows_of = [](std::vector<Line> head, const std::vector<Line>& rest) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
  };
  // "ΑΜΚΑ" over "Ασφαλισμένου", the other headings on the second line.
  const std::vector<Line> wrapped =
      rows_of({{100, words("ΑΜΚΑ", 100)},
               {112, cat({words("Α/Α", 60), words("Ασφαλισμένου", 100), words("Ημέρες", 200),
                          words("Ποσό", 300)})}},
              body(112, {cat({words("1", 60), words("14104787115", 100), words("24", 200),
                              words("1.490,43", 300)}),
                         cat({words("2", 60), words("23047916681", 100), words("23", 200),
                              words("1.798,39", 300)})}));
  EXPECT_EQ(texts(resolve(wrapped, o)), (Texts{"14104787115", "23047916681"}));
  // An identifier's label over a word misread on a scan still heads it.
  std::vector<Line> misread = wrapped;
  misread[1].words[1].text = "ΑΑσφαλισμένου";
  EXPECT_EQ(texts(resolve(misread, o)), (Texts{"14104787115", "23047916681"}));

  // "Α.Φ.Μ." over "Δικαιούχου", the one-line headings centred between.
  const std::vector<Line> centred = rows_of(
      {{100, words("Α.Φ.Μ.", 300)},
       {106,
        cat({words("Α/Α", 60), words("Επώνυμο", 100), words("Όνομα", 200), words("Ποσό", 400)})},
       {112, words("Δικαιούχου", 300)}},
      body(112, {cat({words("1", 60), words("Ντελιδάκης", 100), words("Ανδρέας", 200),
                      words("741946775", 300), words("1.152,95", 400)}),
                 cat({words("2", 60), words("Ψαρρού", 100), words("Θεοδώρα", 200),
                      words("915173379", 300), words("485,18", 400)})}));
  const std::vector<Finding> found = resolve(centred, o);
  EXPECT_EQ(texts(found),
            (Texts{"Ντελιδάκης", "Ανδρέας", "741946775", "Ψαρρού", "Θεοδώρα", "915173379"}));
  for (const Finding& f : found) {
    EXPECT_NE(f.text, "Δικαιούχου");
    EXPECT_NE(f.text, "Α.Φ.Μ.");
  }

  // A heading broken after a hyphen runs on without it.
  const std::vector<Line> hyphen = rows_of(
      {{100, cat({words("Α/Α", 60), words("Ονοματε-", 100), words("Ποσό", 300)})},
       {112, words("πώνυμο", 100)}},
      body(112, {cat({words("1", 60), words("Γιώργος Παπαδάκης", 100), words("1,00", 300)}),
                 cat({words("2", 60), words("Μαρία Ραφαηλίδου", 100), words("2,00", 300)})}));
  EXPECT_EQ(texts(resolve(hyphen, o)), (Texts{"Γιώργος Παπαδάκης", "Μαρία Ραφαηλίδου"}));

  // A title close over the header is no part of it: the headings under it
  // keep their kinds.
  const std::vector<Line> titled =
      rows_of({{100, words("ΚΑΤΑΣΤΑΣΗ ΠΛΗΡΩΜΗΣ", 100)},
               {112, cat({words("Α/Α", 60), words("Ονοματεπώνυμο", 100), words("ΑΦΜ", 260),
                          words("Ποσό", 340)})}},
              body(112, {cat({words("1", 60), words("Γιώργος Παπαδάκης", 100),
                              words("741946775", 260), words("1,00", 340)}),
                         cat({words("2", 60), words("Μαρία Ραφαηλίδου", 100),
                              words("915173379", 260), words("2,00", 340)})}));
  EXPECT_EQ(texts(resolve(titled, o)),
            (Texts{"Γιώργος Παπαδάκης", "741946775", "Μαρία Ραφαηλίδου", "915173379"}));
  // A group's title merged over its headings ("Στοιχεία εργαζομένου" over
  // surname, given name and the identifiers, "Αποδοχές" over the amounts)
  // is no heading of its own, and the identifier headings under it keep
  // their kinds: ten columns in all, each row's ΑΦΜ and ΑΜΚΑ read.
  const std::vector<Line> grouped = rows_of(
      {{100, cat({words("Στοιχεία εργαζομένου", 110), words("Αποδοχές", 720)})},
       {106, cat({words("Τραπεζικός", 400), words("Ημ/νία", 620), words("Νόμισμα", 890)})},
       {112, cat({words("Επώνυμο", 60), words("Όνομα", 150), words("Α.Φ.Μ.", 220),
                  words("Α.Μ.Κ.Α.", 290), words("λογαριασμός", 400), words("πληρωμής", 620),
                  words("Μικτά", 700), words("Κρατήσεις", 760), words("Καθαρά", 830)})}},
      body(112, {cat({words("ΣΠΑΝΟΥ", 60), words("ΑΝΑΣΤΑΣΙΑ", 150), words("130996532", 220),
                      words("11017513885", 290), words("GR21 0175 9220 5623 7210 5446 999", 400),
                      words("25/11/2025", 620), words("1.614,31", 700), words("311,93-", 760),
                      words("1.302,38", 830), words("EUR", 890)}),
                 cat({words("ΡΑΠΤΗΣ", 60), words("ΣΠΥΡΙΔΩΝ", 150), words("867997928", 220),
                      words("28117722570", 290), words("GR18 0172 4360 0715 2321 5054 369", 400),
                      words("25/11/2025", 620), words("1.183,46", 700), words("195,21-", 760),
                      words("988,25", 830), words("EUR", 890)})}));
  const std::vector<Finding> by_group = resolve(grouped, o);
  for (const std::string id : {"130996532", "11017513885", "867997928", "28117722570"}) {
    EXPECT_EQ(std::count_if(by_group.begin(), by_group.end(),
                            [&](const Finding& f) { return f.text == id; }),
              1)
        << id;
  }
  for (const Finding& f : by_group) {
    EXPECT_NE(f.text, "Στοιχεία εργαζομένου");
    EXPECT_NE(f.text, "Αποδοχές");
  }

  // Lines more than 0.8 h apart are no one header.
  std::vector<Line> apart = wrapped;
  apart[0].y = 93.5;
  EXPECT_TRUE(resolve(apart, o).empty());
}

// A rate in a heading ("Χαρτόσημο 3,6%", "ΦΠΑ (24%)"), on its line or
// wrapped under it, is the heading's; a bare figure under a heading is
// the first row's, and the band of a heading over it is no header.
TEST(TableResolve, ARateInAHeadingIsPartOfIt) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  const auto rows_of = [](std::vector<Line> head, double y) {
    for (const auto& [afm, amount] : {std::pair{"741946775", "15,12"}, {"915173379", "13,68"}}) {
      head.push_back({y += 15, cat({words("Ερμού 41", 60), words(afm, 160), words(amount, 260)})});
    }
    return head;
  };
  const struct {
    std::string what;
    std::vector<Line> head;
    double last;  // the top of the header's last line
    Texts found;
  } cases[] = {
      {"wrapped under its heading",
       {{100, cat({words("Ακίνητο", 60), words("Α.Φ.Μ.", 160), words("Χαρτόσημο", 260)})},
        {112, cat({words("μισθωτή", 160), words("3,6%", 260)})}},
       112,
       {"741946775", "915173379"}},
      {"on the heading's line",
       {{100, cat({words("Ακίνητο", 60), words("Α.Φ.Μ.", 160), words("ΦΠΑ 24%", 260)})}},
       100,
       {"741946775", "915173379"}},
      {"in brackets",
       {{100, cat({words("Ακίνητο", 60), words("Α.Φ.Μ.", 160), words("Κράτηση (6%)", 260)})}},
       100,
       {"741946775", "915173379"}},
      {"in brackets, wrapped",
       {{100, cat({words("Ακίνητο", 60), words("Α.Φ.Μ.", 160), words("Κράτηση", 260)})},
        {112, words("(0,5%)", 260)}},
       112,
       {"741946775", "915173379"}},
  };
  for (const auto& c : cases) {
    const std::vector<Finding> found = resolve(rows_of(c.head, c.last), o);
    EXPECT_EQ(texts(found), c.found) << c.what;
    for (const Finding& f : found) EXPECT_EQ(f.source, "table_cell") << c.what;
  }
  // A figure that is no rate, or a rate first in its heading, heads nothing.
  for (const std::string heading : {"Χαρτόσημο 360", "24% ΦΠΑ"}) {
    const std::vector<Line> head = {
        {100, cat({words("Ακίνητο", 60), words("Α.Φ.Μ.", 160), words(heading, 260)})}};
    EXPECT_TRUE(resolve(rows_of(head, 100), o).empty()) << heading;
  }
}

// A register kept as a spreadsheet: a header of two rows whose headings of
// one row are merged down over both, a heading wrapped in its cell
// ("Ημ/νία" over "γέννησης") and a group's title merged over two cells
// ("Στοιχεία κηδεμόνα"), centred and narrower than the two headings under
// it, each centred in its own cell. The title is no heading, the wrapped
// heading is one, and on a text page every row's surname and given name,
// each alone in its cell, and the guardian's full name are read down their
// columns beside the ΑΜΚΑ; a short given name that ends before its centred
// heading begins is no part of the surname's cell.
TEST(TableResolve, RegisterUnderAHeaderOfTwoRows) {
  const std::vector<Word> top =
      cat({words("Α/Α", 60), words("Επώνυμο", 110), words("Όνομα", 230), words("Ημ/νία", 268),
           words("Α.Μ.Κ.Α.", 320), words("Στοιχεία κηδεμόνα", 450)});
  const std::vector<Word> lower =
      cat({words("γέννησης", 262), words("Ονοματεπώνυμο", 400), words("Τηλέφωνο", 560)});
  const std::vector<FieldToken> head = page_of({{100, top}, {108, lower}});
  Rows lines(2);
  for (std::size_t i = 0; i < head.size(); ++i) lines[i < top.size() ? 0 : 1].push_back(i);
  const std::optional<Header> header = table_fields::header_band(head, lines);
  ASSERT_TRUE(header);
  std::vector<std::string> kinds;
  for (const Column& c : header->columns) kinds.push_back(c.kind.value_or("-"));
  EXPECT_EQ(kinds, (std::vector<std::string>{"-", "NAME", "NAME", "BIRTH_DATE", "AMKA", "NAME",
                                             "PHONE"}));

  DetectionOptions o;
  o.names = true;
  o.amka = true;
  struct Pupil {
    const char* surname;
    const char* given;
    const char* born;
    const char* amka;
    const char* guardian;
    const char* phone;
  };
  const Pupil pupils[] = {
      {"ΒΛΑΧΟΥ", "Ελπίδα", "03/01/2018", "03011807751", "Σοφία Κυριακίδου", "6972041856"},
      {"ΘΕΟΧΑΡΗ", "Αναστασία", "14/12/2018", "14121803903", "Κυριάκος Θεοχάρης", "2310 928 475"},
      {"ΣΤΑΥΡΙΔΟΥ", "Ναταλία", "01/09/2018", "01091810588", "Προκόπης Σταυρίδης", "6932857460"}};
  std::vector<Line> page = {{100, top}, {108, lower}};
  double y = 108;
  int number = 1;
  for (const Pupil& p : pupils) {
    page.push_back({y += 15, cat({words(std::to_string(number++), 60), words(p.surname, 110),
                                  words(p.given, 190), words(p.born, 262), words(p.amka, 316),
                                  words(p.guardian, 392), words(p.phone, 556)})});
  }
  std::vector<std::string> names;
  std::vector<std::string> amka;
  for (const Finding& f : resolve(page, o, {.exact_boxes = true})) {
    (f.type == FindingType::NAME ? names : amka).push_back(f.text);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const Pupil& p : pupils) {
    expected.insert(expected.end(), {p.surname, p.given, p.guardian});
    EXPECT_EQ(std::count(amka.begin(), amka.end(), p.amka), 1) << p.amka;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(amka.size(), 3u);
}

// On a text page a surname's cell that holds a word a column's gap after it
// is cut at that gap when the word begins right of the surname's heading
// (the next cell's short given name, left of its centred heading); a word
// that begins under the surname's own heading leaves the cell unread.
TEST(TableResolve, NameCellCutAtAColumnsGapOnlyPastItsHeading) {
  DetectionOptions o;
  o.names = true;
  o.amka = true;
  struct Case {
    const char* what;
    double given_x;  // where the first row's given name begins
    bool surname;    // the first row's surname is read
  };
  const Case cases[] = {
      {"the given name begins right of the surname's heading", 200, true},
      {"the given name begins under the surname's heading", 124, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "Επώνυμο" spans 100-142, "Όνομα" 300-330.
    const std::vector<Line> page = {
        {100, cat({words("Επώνυμο", 100), words("Όνομα", 300), words("ΑΜΚΑ", 400)})},
        {115, cat({words("ΒΛΑΧΟΥ", c.surname ? 100 : 60), words("Ελπίδα", c.given_x),
                   words("03011807751", 400)})},
        {130, cat({words("ΘΕΟΧΑΡΗ", 100), words("Αναστασία", 300), words("14121803903", 400)})},
        {145, cat({words("ΣΤΑΥΡΙΔΟΥ", 100), words("Ναταλία", 300), words("01091810588", 400)})}};
    const Texts found = texts(resolve(page, o, {.exact_boxes = true}));
    const auto listed = [&](const std::string& t) {
      return std::count(found.begin(), found.end(), t);
    };
    EXPECT_EQ(listed("ΒΛΑΧΟΥ"), c.surname ? 1 : 0);
    EXPECT_EQ(listed("Ελπίδα"), c.surname ? 1 : 0);
    EXPECT_EQ(listed("ΒΛΑΧΟΥ Ελπίδα"), 0);
    for (const std::string t : {"ΘΕΟΧΑΡΗ", "ΣΤΑΥΡΙΔΟΥ"}) EXPECT_EQ(listed(t), 1) << t;
    // A row whose given-name cell holds nothing ends that column's walk.
    for (const std::string t : {"Αναστασία", "Ναταλία"}) {
      EXPECT_EQ(listed(t), c.surname ? 1 : 0) << t;
    }
  }
}

// A word of a scan's read: its text, its box (x, y, width, height in
// pixels) and its line number in one block.
struct ScanWord {
  std::string text;
  double x, y, w, h;
  std::int64_t line;
};

std::vector<FieldToken> scan_tokens(const std::vector<ScanWord>& read) {
  std::vector<FieldToken> out;
  for (const ScanWord& w : read) {
    out.emplace_back(text::to_u32(w.text), TokenBox{w.x, w.y, w.x + w.w, w.y + w.h},
                     RowKey{1, 1, w.line}, BlockKey{1, 1});
  }
  return out;
}

// Headers of 200 dpi scans of spreadsheets whose header row holds headings
// of two lines in their cells beside headings of one line centred in theirs
// (the words' boxes as the engine gives them, the page a little askew): the
// one-line headings span the gap between the two lines, so the header is a
// single visual row holding both lines. Read by the lines the read gives it,
// the header heads its columns, and each row's ΑΦΜ and name are taken.
TEST(TableResolve, AHeaderOfTwoLinesInOneRowOfAScan) {
  DetectionOptions o;
  o.names = true;
  o.afm = true;
  o.iban = true;
  struct Case {
    const char* what;
    std::vector<ScanWord> read;
    Texts afms;
    Texts names;
  };
  const std::vector<Case> cases = {
      {"a list of beneficiaries: the lower lines of the date's and the amount's headings "
       "closer than their headings' gap",
       {{"Α/Α", 120, 305, 46, 21, 1},
        {"Ονοματεπώνυμο", 243, 291, 228, 26, 1},
        {"Α.Φ.Μ.", 568, 308, 91, 20, 1},
        {"IBAN", 874, 296, 65, 19, 1},
        {"Ημ/νία", 1155, 296, 89, 26, 1},
        {"Ποσό", 1319, 298, 72, 20, 1},
        {"δικαιούχου", 281, 320, 152, 26, 2},
        {"δικαιούχου", 830, 324, 153, 26, 2},
        {"έγκρισης", 1136, 325, 125, 27, 2},
        {"᾿πληρωμής", 1284, 327, 140, 26, 2},
        {"Nop.", 1448, 313, 62, 26, 2},
        {"]Αθανασίου", 181, 368, 130, 21, 3},
        {"Βασίλειος", 322, 369, 119, 25, 3},
        {"804575280", 549, 371, 139, 23, 3},
        {"GR9301156531928963912559537", 695, 371, 425, 23, 3},
        {"06/11/2025", 1129, 375, 138, 22, 3},
        {"610,41", 1336, 377, 83, 22, 3},
        {"EUR", 1455, 378, 48, 19, 3},
        {"/Μαυρομμάτη", 182, 403, 157, 25, 4},
        {"Ελπίδα", 351, 404, 82, 20, 4},
        {"314838770", 549, 406, 138, 23, 4},
        {"GR1001489261464197246084157", 695, 406, 425, 23, 4},
        {"19/11/2025", 1130, 410, 137, 21, 4},
        {"464,68", 1335, 412, 84, 21, 4},
        {"EUR", 1454, 413, 49, 19, 4}},
       {"804575280", "314838770"},
       {"Αθανασίου Βασίλειος", "Μαυρομμάτη Ελπίδα"}},
      {"a payroll: the gross pay's heading wrapped in its cell",
       {{"Α/Α", 124, 221, 47, 22, 1},
        {"Ονοματεπώνυμο", 267, 221, 229, 27, 1},
        {"Α.Φ.Μ.", 615, 224, 91, 20, 1},
        {"Ημέρες", 758, 224, 96, 26, 1},
        {"Μικτές", 931, 211, 93, 25, 1},
        {"Εισφορές", 1105, 227, 126, 26, 1},
        {"Φ.Μ.Υ.", 1270, 229, 89, 20, 1},
        {"Πληρωτέο", 1403, 229, 137, 25, 1},
        {"αποδοχές", 912, 239, 130, 26, 2},
        {"1.", 142, 270, 11, 18, 3},
        {"ΙΝικολαΐδης", 191, 270, 137, 25, 3},
        {"Παντελής", 340, 270, 117, 26, 3},
        {"649095906", 580, 272, 138, 21, 3},
        {"18", 792, 274, 27, 19, 3},
        {"1.859,39", 979, 275, 106, 23, 3},
        {"257,90-", 1149, 276, 93, 23, 3},
        {"56,43-", 1305, 278, 77, 21, 3},
        {"1.545,06", 1446, 279, 107, 22, 3},
        {"2", 141, 304, 12, 19, 4},
        {"|Γεωργακοπούλου", 191, 304, 209, 25, 4},
        {"Ελένη", 411, 305, 69, 25, 4},
        {"462716531", 579, 307, 138, 20, 4},
        {"18", 792, 309, 27, 19, 4},
        {"990,85", 1001, 310, 83, 22, 4},
        {"137,43-", 1150, 311, 91, 22, 4},
        {"108,48-", 1290, 312, 91, 22, 4},
        {"744,94", 1469, 314, 84, 21, 4}},
       {"649095906", "462716531"},
       {"Νικολαΐδης Παντελής", "Γεωργακοπούλου Ελένη"}},
      {"a list of grants: a name's label over the person it names, a rule read as a mark "
       "before a value",
       {{"AIA", 120, 235, 47, 21, 1},
        {"Επώνυμο", 199, 221, 124, 25, 1},
        {"και", 334, 227, 42, 15, 1},
        {"όνομα", 386, 222, 85, 25, 1},
        {"Α.Φ.Μ.", 522, 238, 90, 19, 1},
        {"Α.Μ.Κ.Α.", 680, 239, 117, 19, 1},
        {"Λογαριασμός", 956, 227, 182, 25, 1},
        {"Ποσό", 1444, 229, 71, 21, 1},
        {"ωφελούμενου", 242, 249, 184, 25, 2},
        {"IBAN", 1015, 255, 64, 19, 2},
        {"Δήμος", 1288, 242, 85, 25, 2},
        {"πληρωμής", 1409, 257, 140, 25, 2},
        {"Κωστόπουλος", 183, 298, 167, 26, 3},
        {"Θεόδωρος", 361, 299, 126, 26, 3},
        {"222651324", 494, 301, 138, 20, 3},
        {"|12036718992", 651, 302, 167, 20, 3},
        {"|GR570178271924426866899954d", 836, 303, 424, 27, 3},
        {"Πάτρα", 1264, 303, 118, 27, 3},
        {"1.837,75", 1438, 307, 106, 22, 3},
        {"Ανδρεάδου", 181, 332, 135, 25, 4},
        {"Μαργαρίτα", 327, 333, 136, 25, 4},
        {"[455869729", 493, 335, 139, 20, 4},
        {"|16124921749", 651, 336, 168, 21, 4},
        {"(681601423650744920688961541", 836, 338, 424, 27, 4},
        {"Πάτρα", 1266, 338, 78, 27, 4},
        {"1.245,03", 1438, 342, 106, 22, 4}},
       {"222651324", "455869729"},
       {"Κωστόπουλος Θεόδωρος", "Ανδρεάδου Μαργαρίτα"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FieldToken> tokens = scan_tokens(c.read);
    std::vector<RowBox> boxes;
    for (const FieldToken& t : tokens) boxes.push_back(*t.box);
    // The header's two lines make one visual row, and that row alone is no
    // header.
    const Rows rows = visual_rows(boxes);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(table_fields::headers(tokens, rows[0]));
    Texts afms;
    Texts names;
    for (const Finding& f : table_fields::resolve(tokens, o)) {
      if (f.type == FindingType::AFM) afms.push_back(f.text);
      if (f.type == FindingType::NAME) names.push_back(f.text);
      EXPECT_EQ(std::find_if(c.read.begin(), c.read.end(),
                             [&](const ScanWord& w) { return w.line <= 2 && w.text == f.text; }),
                c.read.end())
          << "a heading is no finding: " << f.text;
    }
    EXPECT_EQ(afms, c.afms);
    EXPECT_EQ(names, c.names);
  }
}

// Surnames and given names under their own headings: each cell of a name's
// shape is a name, known to the lexicon or not; a cell of another shape is
// none and ends the table.
TEST(TableResolve, SurnameAndGivenNameColumns) {
  DetectionOptions o;
  o.names = true;
  o.afm = false;
  const std::vector<Word> head =
      cat({words("Α/Α", 60), words("Επώνυμο", 100), words("Όνομα", 220), words("Ποσό", 320)});
  const auto row = [](std::string n, std::string surname, std::string given) {
    return cat({words(n, 60), words(surname, 100), words(given, 220), words("1,00", 320)});
  };
  EXPECT_EQ(texts(resolve(table(head, {row("1", "Τσιρογιαννίδης", "Χαράλαμπος"),
                                       row("2", "Φραγκιαδουλάκης", "Εμμανουήλ"),
                                       row("3", "ΜΠΑΛΤΑΤΖΗ", "ΠΑΡΑΣΚΕΥΗ")}),
                          o)),
            (Texts{"Τσιρογιαννίδης", "Χαράλαμπος", "Φραγκιαδουλάκης", "Εμμανουήλ", "ΜΠΑΛΤΑΤΖΗ",
                   "ΠΑΡΑΣΚΕΥΗ"}));
  // A cell in lower case or with a digit is no name: the rows before it stay.
  EXPECT_EQ(
      texts(resolve(table(head, {row("1", "Τσιρογιαννίδης", "Χαράλαμπος"),
                                 row("2", "Κουκουλάκη", "Ευανθία"), row("3", "2ος", "όροφος")}),
                    o)),
      (Texts{"Τσιρογιαννίδης", "Χαράλαμπος", "Κουκουλάκη", "Ευανθία"}));
}

// A school's register on a text page: the surname and the given name in
// cells of their own, the guardian's full name beside the pupil's ΑΜΚΑ, a
// remark in some rows. A remark ends the rows the table cuts; the name
// columns are read down beside the ΑΜΚΑ values their rows prove, the
// guardian's as one name.
TEST(TableResolve, NameCellsOfTheirOwnOnATextPageAreReadBesideTheirIdentifiers) {
  DetectionOptions o;
  o.names = true;
  o.amka = true;
  const std::vector<Word> head =
      cat({words("Α.Μ.", 40), words("Επώνυμο", 80), words("Όνομα", 180), words("ΑΜΚΑ", 260),
           words("Ονοματεπώνυμο", 360), words("Παρατηρήσεις", 480)});
  const auto row = [](std::string_view surname, std::string_view given, std::string_view amka,
                      std::string_view guardian, std::string_view remark) {
    return cat({words("2312", 40), words(surname, 80), words(given, 180), words(amka, 260),
                words(guardian, 360), words(remark, 480)});
  };
  const auto names_of = [&](const std::vector<std::string>& amka) {
    const std::vector<Line> sheet =
        table(head, {row("ΒΛΑΧΟΥ", "Ελπίδα", amka[0], "Σοφία Κυριακίδου", ""),
                     row("ΘΕΟΧΑΡΗ", "Αναστασία", amka[1], "Κυριάκος Θεοχάρης", "Μετεγγραφή"),
                     row("ΣΤΑΥΡΙΔΟΥ", "Ναταλία", amka[2], "Προκόπης Σταυρίδης", "")});
    Texts names;
    for (const Finding& f : resolve(sheet, o, {.exact_boxes = true})) {
      if (f.type == FindingType::NAME) names.push_back(f.text);
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(names_of({"03011807751", "14121803903", "01091810588"}),
            (Texts{"Αναστασία", "ΒΛΑΧΟΥ", "Ελπίδα", "ΘΕΟΧΑΡΗ", "Κυριάκος Θεοχάρης", "Ναταλία",
                   "Προκόπης Σταυρίδης", "ΣΤΑΥΡΙΔΟΥ", "Σοφία Κυριακίδου"}));
  // Without proved identifiers only the rows the table cut before the
  // remark are read.
  EXPECT_EQ(names_of({"03011807752", "14121803904", "01091810589"}),
            (Texts{"ΒΛΑΧΟΥ", "Ελπίδα", "Σοφία Κυριακίδου"}));
}

TEST(TableResolve, TokensOutsideTheColumnsOrSplitCellsEndTheTable) {
  // Edges 90, 285 and 410.5; the tolerance is 0.25 h.
  const std::vector<Word> a = name_amount("Γιώργος Παπαδάκης", "1");
  const std::vector<Word> b = name_amount("Μαρία Ραφαηλίδου", "2");
  const std::vector<Word> c = name_amount("Νίκος Ραφαηλίδης", "3");
  const struct {
    std::string what;
    std::vector<Word> third;
    std::size_t found;
  } cases[] = {
      {"fits", c, 3},
      {"left of the first edge by 0.25 h",
       cat({at("Νίκος", 87.5), at("Ραφαηλίδης", 122), at("3", 300)}), 3},
      {"left of the first edge by more",
       cat({at("Νίκος", 87.4), at("Ραφαηλίδης", 122), at("3", 300)}), 2},
      {"up to an edge and 0.25 h",
       cat({at("Κωνσταντίνος", 100), at("Παπαδοπουλόπουλος", 185.5), at("3", 300)}), 3},
      {"over an edge by more than 0.25 h",
       cat({at("Κωνσταντίνος", 100), at("Παπαδοπουλόπουλος", 186), at("3", 300)}), 2},
      {"a name split by more than 2 h",
       cat({at("Νίκος", 100), at("Ραφαηλίδης", 150.5), at("3", 300)}), 2},
      {"a name split by 2 h", cat({at("Νίκος", 100), at("Ραφαηλίδης", 150), at("3", 300)}), 3},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(resolve(table(kNameAmount, {a, b, k.third})).size(), k.found) << k.what;
  }
}

TEST(TableResolve, ContinuationLines) {
  // A name broken after a hyphen, its rest under its first word.
  const std::vector<Finding> hyphen = resolve({{100, kNameAmount},
                                               {115, name_amount("Μαρία Παπαδάκη-", "1")},
                                               {128, words("Ρήγα", 100)},
                                               {143, name_amount("Νίκος Ραφαηλίδης", "2")}});
  ASSERT_EQ(texts(hyphen), (Texts{"Μαρία Παπαδάκη- Ρήγα", "Νίκος Ραφαηλίδης"}));
  EXPECT_EQ(hyphen[0].bbox_parts, (std::vector<BBox>{{100, 115, 188, 125}, {100, 128, 124, 138}}));
  EXPECT_EQ(hyphen[0].bbox, (BBox{100, 115, 188, 138}));
  EXPECT_EQ(hyphen[0].source, "table_cell");

  // Too far below (1.3 h = 13 from the bottom 125), or not under the first
  // word (h = 10): the row ends the table after its first record.
  for (const std::vector<Line>& lines :
       {std::vector<Line>{{100, kNameAmount},
                          {115, name_amount("Μαρία Παπαδάκη-", "1")},
                          {138.5, words("Ρήγα", 100)},
                          {153, name_amount("Νίκος Ραφαηλίδης", "2")}},
        std::vector<Line>{{100, kNameAmount},
                          {115, name_amount("Μαρία Παπαδάκη-", "1")},
                          {128, words("Ρήγα", 110.5)},
                          {143, name_amount("Νίκος Ραφαηλίδης", "2")}}}) {
    EXPECT_TRUE(resolve(lines).empty());
  }
  // Without the hyphen a second name line is no continuation.
  EXPECT_TRUE(resolve({{100, kNameAmount},
                       {115, name_amount("Μαρία Παπαδάκη", "1")},
                       {128, words("Ρήγα", 100)},
                       {143, name_amount("Νίκος Ραφαηλίδης", "2")}})
                  .empty());

  // An address on three lines; a fourth line ends the table.
  const std::vector<Word> main =
      cat({words("Γιώργος Παπαδάκης", 100), words("Λεωφόρος Βασιλίσσης", 300)});
  std::vector<Line> lines{{100, kNameAddress},
                          {115, main},
                          {128, words("Σοφίας 112", 300)},
                          {141, words("Αθήνα", 300)}};
  const std::vector<Finding> three = resolve(lines);
  ASSERT_EQ(texts(three), (Texts{"Γιώργος Παπαδάκης", "Λεωφόρος Βασιλίσσης Σοφίας 112 Αθήνα"}));
  EXPECT_EQ(three[1].bbox_parts.size(), 3u);
  lines.push_back({154, words("Ελλάδα", 300)});
  const std::vector<Finding> four = resolve(lines);
  EXPECT_EQ(texts(four), texts(three)) << "the fourth line is no part of the cell";
  EXPECT_EQ(four[1].bbox_parts.size(), 3u);

  // A one-word name beside a continued address takes its second line (an
  // initial, no name on its own) too.
  const std::vector<Finding> beside =
      resolve({{100, kNameAddress},
               {115, cat({words("Παπαδάκης", 100), words("Οδός Σταδίου", 300)})},
               {128, cat({words("K.", 100), words("12 Αθήνα", 300)})}});
  EXPECT_EQ(texts(beside), (Texts{"Παπαδάκης K.", "Οδός Σταδίου 12 Αθήνα"}));
}

TEST(TableResolve, WeakCellsAreLeftForReview) {
  const std::vector<Finding> found = resolve(
      table(kNameAddress, {cat({words("Μαρία Παπαδάκη/Ρήγα", 100), words("Οδός Σταδίου", 300)}),
                           cat({words("Νέα Σμύρνη", 100), words("Σταδίου 12", 300)})}));
  ASSERT_EQ(texts(found),
            (Texts{"Μαρία Παπαδάκη/Ρήγα", "Οδός Σταδίου", "Νέα Σμύρνη", "Σταδίου 12"}));
  const char* expected[] = {"label_context_review", "label_context_review", "label_context_review",
                            "table_cell"};
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].source, expected[i]) << found[i].text;
    EXPECT_EQ(found[i].confidence(), i == 3 ? Confidence::HIGH : Confidence::REVIEW)
        << found[i].text;
  }
}

TEST(TableResolve, PaddingClampsLeftAndTopOnly) {
  std::vector<Line> lines = {{0, cat({words("Ονοματεπώνυμο", 3), words("Ποσό", 300)})},
                             {12, name_amount("Γιώργος Παπαδάκης", "1")},
                             {27, name_amount("Μαρία Ραφαηλίδου", "2")}};
  lines[1].words[0].x = 3;
  lines[1].words[1].x = 49;
  const std::vector<Finding> found =
      resolve(lines, names_and_addresses(), {.padding = 5, .page_size = std::nullopt});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].bbox, (BBox{0, 7, 103 + 5, 22 + 5}));
}

TEST(TableResolve, ADroppedTableLeavesTheNextOneFound) {
  std::vector<Line> lines = table(kNameAmount, {name_amount("Γιώργος Παπαδάκης", "1")});
  lines.push_back({200, kNameAmount});
  lines.push_back({215, name_amount("Μαρία Ραφαηλίδου", "2")});
  lines.push_back({230, name_amount("Νίκος Ραφαηλίδης", "3")});
  EXPECT_EQ(texts(resolve(lines)), (Texts{"Μαρία Ραφαηλίδου", "Νίκος Ραφαηλίδης"}));
}

// ---------------------------------------------------------------- band preference

Finding cell(FindingType type, std::string text, BBox box, std::string source = "table_cell") {
  Finding f(type, std::move(text), 0, std::move(source));
  f.bbox = box;
  f.association_context = std::string("table_column:") + std::string(to_string(type));
  return f;
}

Finding found_in(FindingType type, std::string text, BBox box, std::string source) {
  Finding f(type, std::move(text), 0, std::move(source));
  f.bbox = box;
  return f;
}

std::vector<bool> kept(const std::vector<Finding>& findings) {
  return table_fields::prefer_complete_mask(findings);
}

TEST(TablePreference, WithoutTableCellsNothingChanges) {
  const std::vector<Finding> plain = {
      found_in(FindingType::NAME, "Γιώργος", {100, 100, 140, 110}, "ner"),
      found_in(FindingType::NAME, "Γιώργος Παπαδάκης", {100, 100, 200, 110}, "regex")};
  EXPECT_EQ(kept(plain), (std::vector<bool>{true, true}));
  EXPECT_EQ(table_fields::prefer_complete(plain), plain);
}

TEST(TablePreference, PartsInsideACellGiveWay) {
  const Finding address =
      cell(FindingType::ADDRESS, "Οδός Σταδίου Γιώργος 12", {100, 100, 300, 112});
  const BBox inner{140, 101, 200, 111};
  const struct {
    std::string what;
    Finding f;
    bool keep;
  } cases[] = {
      {"ner", found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "ner"), false},
      {"en_ner", found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "en_ner"), false},
      {"name_heuristic", found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "name_heuristic"),
       false},
      {"name_coverage", found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "name_coverage"),
       false},
      {"name_evidence_replay",
       found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "name_evidence_replay"), false},
      {"another name source", found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "name"), true},
      {"an address of its own kind", found_in(FindingType::ADDRESS, "Σταδίου", inner, "regex"),
       false},
      {"glued to further letters", found_in(FindingType::NAME, "Σταδίου Γιώργ", inner, "ner"),
       true},
      {"a box beyond the cell",
       found_in(FindingType::NAME, "Σταδίου Γιώργος", {140, 101, 301, 111}, "ner"), true},
      {"on another page",
       [&] {
         Finding f = found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "ner");
         f.page_number = 1;
         return f;
       }(),
       true},
      {"another version",
       [&] {
         Finding f = found_in(FindingType::NAME, "Σταδίου Γιώργος", inner, "ner");
         f.source_version = "abc";
         return f;
       }(),
       true},
      {"a failed check", found_in(FindingType::ADDRESS, "Σταδίου", inner, "tax_label_failed_afm"),
       true},
      {"clipped away",
       [&] {
         Finding f = found_in(FindingType::ADDRESS, "Σταδίου", inner, "regex");
         f.visibility = Visibility::NON_RENDERING;
         return f;
       }(),
       true},
      {"a second box outside",
       [&] {
         Finding f = found_in(FindingType::ADDRESS, "Σταδίου", inner, "regex");
         f.bbox_parts = {inner, {140, 120, 200, 130}};
         return f;
       }(),
       true},
      {"no box", Finding(FindingType::ADDRESS, "Σταδίου", 0, "regex"), true},
  };
  for (const auto& c : cases) {
    const std::vector<Finding> list = {c.f, address};
    EXPECT_EQ(kept(list), (std::vector<bool>{c.keep, true})) << c.what;
  }
}

TEST(TablePreference, CellsGiveWayOnlyToLongerCells) {
  const Finding whole = cell(FindingType::NAME, "Μαρία Παπαδάκη Ρήγα", {100, 100, 300, 112});
  const Finding part = cell(FindingType::NAME, "Μαρία Παπαδάκη", {100, 100, 250, 112});
  EXPECT_EQ(kept({part, whole}), (std::vector<bool>{false, true}));
  EXPECT_EQ(kept({whole, whole}), (std::vector<bool>{true, true}));
  const std::vector<Finding> kept_list = table_fields::prefer_complete({part, whole});
  EXPECT_EQ(kept_list, (std::vector<Finding>{whole}));
}

TEST(TablePreference, BandsOfTheFirstBoxCentre) {
  // Registered in bands 0, 1 and 2 (60 to 130).
  const Finding tall = cell(FindingType::ADDRESS, "Οδός Σταδίου 12 Αθήνα", {100, 60, 300, 130});
  const auto inside_at = [](double centre) {
    Finding f =
        found_in(FindingType::ADDRESS, "Σταδίου 12", {150, centre - 1, 200, centre + 1}, "regex");
    return f;
  };
  EXPECT_EQ(kept({inside_at(129), tall}), (std::vector<bool>{false, true}));
  EXPECT_EQ(kept({inside_at(61), tall}), (std::vector<bool>{false, true}));
  // Centred at 192 (band 3): not looked up, though the cell were to cover it.
  Finding low = inside_at(192);
  Finding covering = tall;
  covering.bbox = BBox{100, 60, 300, 200};
  covering.bbox_parts = {{100, 60, 300, 130}, {100, 185, 300, 200}};
  // The cell spans bands 0 to 3 by its bbox; only the first box's band of the
  // finding matters, so a finding centred in band 3 finds it there.
  EXPECT_EQ(kept({low, covering}), (std::vector<bool>{false, true}));
  EXPECT_EQ(kept({low, tall}), (std::vector<bool>{true, true}));
  // Negative coordinates fall in negative bands.
  Finding above = cell(FindingType::ADDRESS, "Οδός Σταδίου 12", {100, -70, 300, -60});
  Finding in_above = found_in(FindingType::ADDRESS, "Σταδίου 12", {150, -68, 200, -62}, "regex");
  EXPECT_EQ(kept({in_above, above}), (std::vector<bool>{false, true}));
}

TEST(TablePreference, AHighFindingStaysInsideACellLeftForReview) {
  // An address cell without a digit is left for review; it decides nothing,
  // so what was checked before stays checked.
  const Finding weak = cell(FindingType::ADDRESS, "Οδός Σταδίου Γιώργος Αθήνα",
                            {100, 100, 300, 112}, "label_context_review");
  ASSERT_EQ(weak.confidence(), Confidence::REVIEW);
  const BBox inner{140, 101, 200, 111};
  Finding high_name = found_in(FindingType::NAME, "Γιώργος", inner, "name_heuristic");
  high_name.association_context = "bounded_person_role";
  const Finding high_address = found_in(FindingType::ADDRESS, "Σταδίου", inner, "regex");
  const Finding review_address =
      found_in(FindingType::ADDRESS, "Σταδίου", inner, "label_context_review");
  ASSERT_EQ(high_name.confidence(), Confidence::HIGH);
  ASSERT_EQ(high_address.confidence(), Confidence::HIGH);
  ASSERT_EQ(review_address.confidence(), Confidence::REVIEW);
  EXPECT_EQ(kept({high_name, high_address, review_address, weak}),
            (std::vector<bool>{true, true, false, true}));
  // Inside a HIGH cell every one of them goes.
  Finding strong = weak;
  strong.source = "table_cell";
  ASSERT_EQ(strong.confidence(), Confidence::HIGH);
  EXPECT_EQ(kept({high_name, high_address, review_address, strong}),
            (std::vector<bool>{false, false, false, true}));
}

}  // namespace
}  // namespace quorvel
