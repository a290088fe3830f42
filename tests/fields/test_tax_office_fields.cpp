/*
 * Checks how tax-office names are read from positioned tokens: where a value ends in joined text,
 * how it goes on over the rows below, which cells belong to a label, and how full official names
 * are found without one. Many tests first write a small lexicon, because the same words end
 * differently when other names are listed. Offsets count characters of the joined text, and spans
 * lead from them back to tokens and boxes. Many cases sit on a limit or just past it, so small
 * changes to coordinates change their meaning; line_tokens sets each character 6 units wide.
 */
#include "fields/tax_office_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/text.h"
#include "fields/official_tax_units.h"
#include "fields/tax_offices.h"
#include "lexicons/lexicons.h"
#include "support/tax_office_fixtures.h"

namespace quorvel {
namespace {

using fixtures::glyph_token;
using fixtures::line_tokens;
using fixtures::office;
using nlohmann::json;
using tax_office_fields::boundary;
using text::u32;

class TaxBound : public fixtures::TaxLexicon {};

// The bound is the offset at which a value has to stop, or the text's length when nothing stops
// it. A heading counts only at the very start: «Άρθρο 5» gives 0, but with a space before it the
// bound is the full length, 8. A label further on cuts before the blank that precedes it, so
// «ΑΘΗΝΩΝ Τηλ.: 210» gives 6. How much of a two-word label is cut depends on its spelling: 6 for
// «Πράσινο χαρτί:», but 14 once a space stands before the colon.
TEST_F(TaxBound, ValueStopsBeforeTheNextField) {
  const struct {
    const char* text;
    std::size_t bound;
  } cases[] = {
      {"Άρθρο 5 ΔΟΥ ΑΘΗΝΩΝ", 0},
      {" Άρθρο 5", 8},
      {"ΓΕΝΙΚΟΙ  ΟΡΟΙ", 0},
      {"Terms of use", 0},
      {"sections ΑΘΗΝΩΝ", 15},
      {"ΙΓ ΑΘΗΝΩΝ, ΤΚ 10558", 9},
      {"ΙΓ ΑΘΗΝΩΝ ΔΟΥ: ΠΕΙΡΑΙΑ", 9},
      {"ΑΘΗΝΩΝ Τηλ.: 210", 6},
      {"ΑΘΗΝΩΝ Πράσινο χαρτί: Α", 6},
      {"ΑΘΗΝΩΝ Πράσινο χαρτί : Α", 14},
      {"ΑΘΗΝΩΝ Γαλάζιος Ουρανός: 12", 15},
      {"ΑΘΗΝΩΝ Επωνυμία ΑΒΓ", 6},
      {"ΑΘΗΝΩΝ ΔΟΥ ΠΕΙΡΑΙΑ", 18},  // a bare ΔΟΥ names this very kind
      {"ΑΦΜ 123456789", 0},
      {"ΚΕΝΤΡΟ · ΑΘΗΝΑ", 6},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(boundary(u32(c.text)), c.bound) << c.text;
  // A text that opens with another field has its bound at 0, which leaves no value at all.
  EXPECT_EQ(value_end(U"ΑΦΜ 123456789"), 0u);
}

TEST(TaxLabel, NeedsTheThreeLettersAndOneSeparator) {
  const struct {
    const char* text;
    std::ptrdiff_t start, end;  // -1: no label
  } cases[] = {
      {"Δ. Ο. Υ. — Α", 0, 11}, {"δ.ο.υ - Α", 0, 8},    {"ΔΟΥ: Α", 0, 5},
      {"Δ.Ο.Υ.：Α", 0, 7},     {"ΔΟΥ Αθηνών", -1, -1}, {"ΧΔΟΥ: Α", -1, -1},
      {"1ΔΟΥ: Α", -1, -1},     {"Δ..Ο.Υ: Α", -1, -1},  {"ΔOY: Α", -1, -1},  // Latin look-alikes
      {"ΔΟΎ: Α", -1, -1},
  };
  for (const auto& c : cases) {
    // The match includes the blanks after the separator, so its end is where the value starts. In
    // «Δ. Ο. Υ. — Α» the dash is at 9, the space at 10 and the value at 11. A letter or digit
    // directly before the label prevents a match.
    const auto m = TAX_LABEL().search(u32(c.text));
    ASSERT_EQ(m.has_value(), c.start >= 0) << c.text;
    if (m) {
      EXPECT_EQ(m->start(), c.start) << c.text;
      EXPECT_EQ(m->end(), c.end) << c.text;
    }
  }
}

// A listed name wins over the word grammar: «Α' Πειραιά» ends at 10 even though capitalised words
// follow it. Text that matches no listed name is read as capitalised words, ten at most, so eleven
// single letters end at 10 + 9 blanks = 19. Residual mode also accepts the tail of a listed name
// in small letters: «επιχειρησεων» ends at 12 there and at 0 otherwise.
TEST_F(TaxBound, ValueEndsAfterTheLongestNameOrTheWordGrammar) {
  write(json::array({office("Δ.Ο.Υ. Α' Πειραιά", {"Α' Πειραιά"}),
                     office("ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", {}, "unit")}));
  const struct {
    const char* text;
    bool residual;
    std::size_t end;
  } cases[] = {
      {"Α' Πειραιά Κέντρο Αγορά", false, 10},
      {"Α΄ ΠΕΙΡΑΙΑ 12345", false, 10},
      {"Β΄ ΠΕΙΡΑΙΑ 12345", false, 10},  // the word grammar
      {"Κ.Ε.Π. Αθηνών", false, 0},
      {"αθηνών", false, 0},
      {"Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ", false, 19},  // ten words of eleven
      {"ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ 5", false, 20},
      {"ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ 5", true, 20},
      {"ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ κλπ", false, 20},
      {"ΕΠΙΧΕΙΡΗΣΕΩΝ κάτι", true, 12},
      {"ΕΠΙΧΕΙΡΗΣΕΩΝ κάτι", false, 12},
      {"επιχειρησεων", true, 12},
      {"επιχειρησεων", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_end(u32(c.text), c.residual), c.end) << c.text << " " << c.residual;
  }
}

// The spans describe the joined text «ΔΟΥ ΑΘΗΝΑ,», where token 1 covers characters 4 to 10 and
// each of its six glyphs is 10 wide. Characters 6 to 8 are therefore its third and fourth glyphs,
// from 60 to 80.
TEST(TaxValueParts, CutsInsideATokenOnlyWithCompleteGlyphBoxes) {
  std::vector<FieldToken> tokens = {glyph_token("ΔΟΥ", {0, 0, 30, 10}),
                                    glyph_token("ΑΘΗΝΑ,", {40, 0, 100, 10})};
  const std::vector<CellSpan> spans = {{0, 3, 0}, {4, 10, 1}};
  auto parts = tax_office_fields::value_parts(tokens, spans, 4, 10);
  EXPECT_EQ(parts.indices, std::vector<std::size_t>{1});
  parts = tax_office_fields::value_parts(tokens, spans, 6, 8);
  ASSERT_EQ(parts.boxes.size(), 1u);
  EXPECT_EQ(parts.boxes[0], (TokenBox{60, 0, 80, 10}));  // third and fourth glyphs
  // A missing box, one without width and one without height each make the glyph boxes unusable.
  // The damaged glyph lies inside the requested range, so the result falls back to the box of the
  // whole token, which covers more than the value but loses none of it.
  for (auto broken : {std::optional<TokenBox>(), std::optional<TokenBox>(TokenBox{70, 0, 70, 10}),
                      std::optional<TokenBox>(TokenBox{70, 5, 80, 5})}) {
    FieldToken damaged = tokens[1];
    damaged.char_boxes[3] = broken;
    std::vector<FieldToken> with = {tokens[0], damaged};
    parts = tax_office_fields::value_parts(with, spans, 6, 8);
    EXPECT_EQ(parts.boxes[0], tokens[1].box);  // the whole token
  }
  tokens[1].char_boxes.clear();
  EXPECT_EQ(tax_office_fields::value_parts(tokens, spans, 6, 8).boxes[0], tokens[1].box);
  // Characters 3 to 4 are the blank between the two tokens and belong to neither, so no index
  // comes back.
  EXPECT_TRUE(tax_office_fields::value_parts(tokens, spans, 3, 4).indices.empty());
}

// A step down is taken from a, which is 10 high, to the nearest row below it, and only if that row
// offers one fitting cell. A nearer row that does not fit ends the search: the cell at 150 hides
// the well-aligned one beneath it. A gap of 12.5 passes and 13 does not; heights of 5.5 and 18
// pass, 5 and 19 do not. A cell that starts at the right limit is ignored, while one that ends
// there is still taken.
TEST(TaxStepping, TakesOnlyTheNearestCleanRow) {
  const TokenBox a{130, 100, 200, 110};
  const TokenBox origin{100, 80, 300, 90};
  auto cell = [](TokenBox b) { return TaxCell{b, {7}}; };
  const struct {
    std::vector<TokenBox> boxes;
    // The two searches differ in the columns they look at. A left edge of 95 is 35 away from a but
    // only 5 from the origin, so just the official search accepts it. The cell from 60 to 120 lies
    // under the origin but not under a, so it stops the official search while the value search
    // goes on to the cell at 136.
    int value_row, official_row;  // index of the returned cell, -1 none
    double right = 400;
  } cases[] = {
      {{}, -1, -1},
      {{{136, 112, 200, 122}}, 0, 0},
      {{{95, 112, 180, 122}}, -1, 0},
      {{{139, 112, 200, 122}}, -1, -1},
      {{{60, 112, 120, 122}, {136, 112, 200, 122}}, 1, -1},
      {{{136, 112, 170, 122}, {180, 112, 220, 122}}, -1, -1},
      {{{136, 113, 200, 123}, {250, 116, 300, 126}}, -1, -1},
      {{{150, 112, 200, 122}, {132, 125, 200, 135}}, -1, -1},
      {{{136, 109.5, 200, 119.5}}, -1, -1},
      {{{136, 123, 200, 133}}, -1, -1},
      {{{136, 122.5, 200, 132.5}}, 0, 0},
      {{{136, 112, 200, 117.5}}, 0, 0},
      {{{136, 112, 200, 130}}, 0, 0},
      {{{136, 112, 200, 117}}, -1, -1},
      {{{136, 112, 200, 131}}, -1, -1},
      {{{136, 112, 400, 122}}, 0, 0},
      {{{400, 112, 420, 122}, {136, 112, 200, 122}}, 1, 1},
      {{{136, 112, 9000, 122}}, 0, 0, NO_RIGHT_LIMIT},
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const auto& c = cases[n];
    std::vector<TaxCell> cells;
    for (const TokenBox& b : c.boxes) cells.push_back(cell(b));
    auto expect = [&](int index) {
      return index < 0 ? std::optional<TaxCell>() : std::optional<TaxCell>(cells[index]);
    };
    EXPECT_EQ(tax_office_fields::next_value_row(cells, a, c.right), expect(c.value_row)) << n;
    EXPECT_EQ(next_official_row(cells, a, origin, c.right), expect(c.official_row)) << n;
    // With the row itself as origin the two searches must agree on every case in the table.
    EXPECT_EQ(next_official_row(cells, a, a, c.right),
              tax_office_fields::next_value_row(cells, a, c.right))
        << n;
  }
  // Only a cell that shares some height with o and starts to the right of it sets the edge. The
  // first starts at 59, one unit above o's bottom, and counts; the second starts at 61, below it;
  // the third starts exactly at o's right side, 200. With no such cell the edge is infinite.
  const TokenBox o{100, 50, 200, 60};
  const std::vector<TaxCell> edges = {cell({250, 59, 260, 69}), cell({220, 61, 230, 71}),
                                      cell({200, 50, 210, 60})};
  EXPECT_EQ(official_tax_units::right_edge(edges, o), 250);
  EXPECT_TRUE(std::isinf(official_tax_units::right_edge({}, o)));
}

// Rows of one-token-per-word lines; the cells come from the tokens.
struct Page {
  std::vector<FieldToken> tokens;
  void line(const std::string& words, double x, double top, double height = 10) {
    for (FieldToken& t : line_tokens(words, x, top, height)) tokens.push_back(std::move(t));
  }
  // Cells are computed from the tokens at each call, so a test can change or remove tokens and ask
  // again.
  std::vector<TaxCell> cells() const { return privacy_layout_fields::visual_cells(tokens); }
};

class TaxRows : public fixtures::TaxLexicon {
 protected:
  // Completes the value after the label of the page's first cell.
  tax_office_fields::RowValue complete(const Page& page, bool residual = false) {
    // The label has to be in the page's first cell and its box is taken from the first token, so
    // the pages here open with «ΔΟΥ:» as a single word. The end of the label match is passed on as
    // the offset where the value begins.
    const std::vector<TaxCell> cells = page.cells();
    const auto joined = privacy_layout_fields::text(page.tokens, cells.front().second);
    const auto m = TAX_LABEL().search(joined.text);
    EXPECT_TRUE(m.has_value());
    const TokenBox label = *page.tokens.front().box;
    return tax_office_fields::complete_rows(page.tokens, cells, joined.text, joined.spans,
                                            static_cast<std::size_t>(m->end()), label,
                                            NO_RIGHT_LIMIT, residual);
  }
  static std::u32string value(const tax_office_fields::RowValue& v) {
    return v.text.substr(v.start, v.end - v.start);
  }
};

// Rows below are held as pending until they complete a listed name. With all three rows the whole
// name is returned. Without the last one «ΜΕΓΑΛΩΝ» completes nothing, so it is given back and both
// text and value are those of the first row alone.
TEST_F(TaxRows, APendingNameIsTakenWholeWhenItsLastRowArrives) {
  write(json::array({office("ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", {}, "unit")}));
  Page page;
  page.line("ΔΟΥ: ΚΕΝΤΡΟ", 100, 100);
  page.line("ΜΕΓΑΛΩΝ", 100, 112);  // under the label: no hanging indent
  page.line("ΕΠΙΧΕΙΡΗΣΕΩΝ", 100, 124);
  EXPECT_EQ(value(complete(page)), u32("ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ"));
  page.tokens.pop_back();
  const auto two = complete(page);
  EXPECT_EQ(two.text, u32("ΔΟΥ: ΚΕΝΤΡΟ"));
  EXPECT_EQ(value(two), u32("ΚΕΝΤΡΟ"));
}

TEST_F(TaxRows, PunctuationAndFieldsOnTheFirstRowStopTheValue) {
  write(json::array({office("ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", {}, "unit")}));
  Page comma;
  comma.line("ΔΟΥ: ΚΕΝΤΡΟ, ΑΘΗΝΑ", 100, 100);
  comma.line("ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", 100, 112);
  const auto closed = complete(comma);
  // The value starts at 5, after «ΔΟΥ: », and its six letters end at 11, before the comma. The
  // comma closes the value, so the row below is not read although it would complete the name.
  EXPECT_EQ(closed.end, 11u);
  EXPECT_EQ(closed.text, u32("ΔΟΥ: ΚΕΝΤΡΟ, ΑΘΗΝΑ"));

  Page phone;
  phone.line("ΔΟΥ: ΚΕΝΤΡΟ Τηλ.: 210", 100, 100);
  phone.line("ΜΕΓΑΛΩΝ", 100, 112);
  // «Τηλ.:» starts at character 12, so its left edge is 100 + 12 × 6 = 172, and the twelve letters
  // of this row end at 100 + 72 = 172 as well. A field that follows on the first row limits how
  // far right the continuation may reach, and touching the limit is allowed.
  phone.line("ΕΠΙΧΕΙΡΗΣΕΩΝ", 100, 124);  // ends exactly at the left edge of «Τηλ.:»
  const auto cut = complete(phone);
  EXPECT_EQ(cut.text, u32("ΔΟΥ: ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ"));
  EXPECT_EQ(value(cut), u32("ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ"));
  ASSERT_EQ(cut.spans.size(), 4u);  // «Τηλ.:» and «210» are gone
  // The accepted rows take the place of the cut field in the joined text: «ΔΟΥ: ΚΕΝΤΡΟ» is 11
  // characters long and a blank follows, so «ΜΕΓΑΛΩΝ» starts at 12.
  EXPECT_EQ(cut.spans[2].start, 12u);
  phone.tokens.back().box = TokenBox{100, 124, 172.5, 134};  // past the limit
  // The glyph boxes would still describe the old, narrower word, so they go together with the
  // changed box.
  phone.tokens.back().char_boxes.clear();
  const auto uncut = complete(phone);
  EXPECT_EQ(uncut.text, u32("ΔΟΥ: ΚΕΝΤΡΟ Τηλ.: 210"));  // nothing accepted: the row as given
  EXPECT_EQ(value(uncut), u32("ΚΕΝΤΡΟ"));

  Page label_below;
  label_below.line("ΔΟΥ: ΚΕΝΤΡΟ", 100, 100);
  label_below.line("Τηλ.: 210", 100, 112);
  EXPECT_EQ(value(complete(label_below)), u32("ΚΕΝΤΡΟ"));
}

// «ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ» is only the tail of the listed name. Residual mode accepts such a tail as
// complete and so takes the second row; otherwise the value stays on the first.
TEST_F(TaxRows, ASuffixOfANameCompletesOnlyInResidualMode) {
  write(json::array({office("ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", {}, "unit")}));
  Page page;
  page.line("ΔΟΥ: ΜΕΓΑΛΩΝ", 100, 100);
  page.line("ΕΠΙΧΕΙΡΗΣΕΩΝ", 100, 112);
  EXPECT_EQ(value(complete(page, true)), u32("ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ"));
  EXPECT_EQ(value(complete(page, false)), u32("ΜΕΓΑΛΩΝ"));
}

// When the lexicon does not know the name, layout alone has to justify the next row. That row must
// start close to the value's left edge and no more than one height, 10, below it. At 137 it is 2
// away from the anchor and holds; at 139 it is 4 away and does not. The words are limited too: a
// value of three words, a tail of two, or a value that is already a complete listed name is not
// continued.
TEST_F(TaxRows, AnUnknownNameNeedsATightHangingIndent) {
  const TokenBox label{100, 100, 130, 110};
  const TokenBox anchor{135, 100, 170, 110};
  const struct {
    const char* value;
    const char* tail;
    TokenBox following;
    bool holds;
  } cases[] = {
      {"ΑΓΙΟΥ", "ΣΤΕΦΑΝΟΥ", {137, 112, 190, 122}, true},
      {"ΑΓΙΟΥ", "ΣΤΕΦΑΝΟΥ", {139, 112, 190, 122}, false},  // 4 > 3.5
      {"ΑΓΙΟΥ", "ΣΤΕΦΑΝΟΥ", {137, 121, 190, 131}, false},  // 11 > 10
      {"ΑΓΙΟΥ", "ΣΤΕΦΑΝΟΥ", {137, 120, 190, 130}, true},   // exactly h
      {"ΑΓΙΟΥ", "ΣΤΕΦΑΝΟΥ", {137, 109, 190, 119}, false},  // overlap
      {"ΑΓΙΟΥ", "ΣΤΕΦΑΝΟΥ ΑΤΤΙΚΗΣ", {137, 112, 190, 122}, false},
      {"ΑΓΙΟΥ ΝΕΟΥ ΚΑΛΟΥ", "ΣΤΕΦΑΝΟΥ", {137, 112, 190, 122}, false},
      {"ΑΓΙΟΥ", "στεφάνου", {137, 112, 190, 122}, false},
      {"ΑΓΙΟΥ", "Κ.Ε.Π.", {137, 112, 190, 122}, false},
      {"ΝΕΑΣ", "ΣΜΥΡΝΗΣ", {137, 112, 190, 122}, true},
      {"Νέας", "Σμύρνης", {137, 112, 190, 122}, false},  // ύ lies outside U+0391-U+03C9
      {"ΑΓΙΟΥ", "STEFANOU", {137, 112, 190, 122}, false},
      {"ΑΛΦΑ", "ΣΤΕΦΑΝΟΥ", {137, 112, 190, 122}, false},  // a complete name
  };
  write(json::array({office("Δ.Ο.Υ. Άλφα", {"Άλφα"})}));
  for (const auto& c : cases) {
    EXPECT_EQ(tax_office_fields::geometry_continuation(u32(c.value), u32(c.tail), label, anchor,
                                                       c.following),
              c.holds)
        << c.value << " " << c.tail;
  }
  // The row is again 2 away from the anchor, but the value now starts only 2 to the right of the
  // label instead of 5. Closeness to the anchor is thus not enough by itself.
  EXPECT_FALSE(tax_office_fields::geometry_continuation(
      U"ΑΓΙΟΥ", U"ΣΤΕΦΑΝΟΥ", label, {132, 100, 170, 110}, {134, 112, 190, 122}));
}

// ---------------------------------------------------------------- cells and fields

TaxFieldOptions options(bool residual, PaintedWrap wrap) {
  TaxFieldOptions out;
  out.residual = residual;
  out.painted_wrap = std::move(wrap);
  return out;
}

// Takes each word's box as given, so a test can set exact gaps between words that line_tokens
// would space evenly.
std::vector<FieldToken> row(std::initializer_list<std::pair<const char*, TokenBox>> words) {
  std::vector<FieldToken> out;
  for (const auto& [w, b] : words) out.push_back(glyph_token(w, b));
  return out;
}

TEST_F(TaxBound, PaintedGapsJoinALabelToItsValueOnly) {
  std::vector<std::pair<TokenBox, TokenBox>> asked;
  // This callback agrees to every gap, so a pair that stays apart below was refused by the
  // distance or height rule and not by the paint. It also records which pairs were asked about.
  const PaintedGap painted = [&](const TokenBox& l, const TokenBox& r) {
    asked.emplace_back(l, r);
    return true;
  };
  // «ΔΟΥ:» then «ΑΘΗΝΩΝ» 160 to the right (16 heights): joined.
  auto tokens = row({{"ΔΟΥ:", {0, 0, 40, 10}}, {"ΑΘΗΝΩΝ", {200, 0, 260, 10}}});
  auto cells = tax_cells(tokens, painted);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0], (TaxCell{{0, 0, 260, 10}, {0, 1}}));
  EXPECT_EQ(tax_fields(tokens, cells).front().text, u32("ΑΘΗΝΩΝ"));
  // Half a unit more makes the gap 160.5, just over 16 label heights, and the cells stay apart
  // even though the callback would agree.
  tokens[1].box = TokenBox{200.5, 0, 260, 10};
  EXPECT_EQ(tax_cells(tokens, painted).size(), 2u);
  EXPECT_EQ(tax_cells(tokens).size(), 2u);
  // Centres half a height apart still join; more do not.
  tokens[1].box = TokenBox{200, 5, 260, 15};
  EXPECT_EQ(tax_cells(tokens, painted).size(), 1u);
  tokens[1].box = TokenBox{200, 5.5, 260, 15.5};
  EXPECT_EQ(tax_cells(tokens, painted).size(), 2u);

  // Only a labelled nearest neighbour is asked; «Χ» has no label.
  asked.clear();
  auto three =
      row({{"ΔΟΥ:", {0, 0, 40, 10}}, {"Χ", {100, 0, 110, 10}}, {"ΑΘΗΝΩΝ", {200, 0, 260, 10}}});
  const PaintedGap second_only = [&](const TokenBox& l, const TokenBox& r) {
    asked.emplace_back(l, r);
    // Refuses the gap after the label and would accept the one after «Χ». The second is never
    // asked about, because «Χ» stays unlabelled once the first is refused, so three cells remain.
    return l[0] == 100;
  };
  EXPECT_EQ(tax_cells(three, second_only).size(), 3u);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].second[0], 100);
  // Chains: label | paint | part | paint | part.
  auto chain =
      row({{"ΔΟΥ:", {0, 0, 40, 10}}, {"Α΄", {100, 0, 120, 10}}, {"ΑΘΗΝΩΝ", {200, 0, 260, 10}}});
  // Once joined, «Α΄» is part of a cell with a label, so the gap after it may be asked about in
  // turn.
  EXPECT_EQ(tax_cells(chain, painted).size(), 1u);
}

TEST_F(TaxBound, FieldsReadTheLabelsCellOrTheOneCellBelow) {
  write(json::array({office("Δ.Ο.Υ. Α' Αθηνών", {"Α' Αθηνών", "ΔΟΥ Α' Αθηνών"})}));
  auto inline_cell = row({{"ΔΟΥ:", {0, 0, 40, 10}}, {"ΑΘΗΝΩΝ", {46, 0, 106, 10}}});
  auto analysis = tax_fields(inline_cell);
  ASSERT_EQ(analysis.size(), 1u);
  EXPECT_EQ(analysis[0].context, TAX_CONTEXT_COMPLETE);
  EXPECT_EQ(analysis[0].kind, FindingType::TAX_OFFICE);
  // Only the value's token is reported. The label, token 0, is left out although it shares the
  // cell.
  EXPECT_EQ(analysis[0].indices, std::vector<std::size_t>{1});
  EXPECT_EQ(tax_fields(inline_cell, std::nullopt, options(true, {}))[0].context,
            TAX_CONTEXT_OUTPUT);

  // A value in the cell under the label, one label height lower.
  for (const auto& [top, x, found] :
       {std::tuple{20.0, 0.0, true}, std::tuple{23.0, 0.0, false}, std::tuple{20.0, 10.5, false}}) {
    auto below = row({{"ΔΟΥ:", {0, 0, 40, 10}}, {"ΑΘΗΝΩΝ", {x, top, x + 60, top + 10}}});
    EXPECT_EQ(tax_fields(below).size(), found ? 1u : 0u) << top << " " << x;
  }
  // Two labels in one cell give two values, the first ending at the second.
  auto two = row({{"ΔΟΥ:", {0, 0, 40, 10}},
                  {"ΑΘΗΝΩΝ", {46, 0, 106, 10}},
                  {"ΔΟΥ:", {112, 0, 152, 10}},
                  {"ΠΕΙΡΑΙΑ", {158, 0, 228, 10}}});
  const auto values = tax_fields(two);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].text, u32("ΑΘΗΝΩΝ"));
  EXPECT_EQ(values[1].text, u32("ΠΕΙΡΑΙΑ"));
}

TEST_F(TaxBound, ALabelCellWithoutSeparatorTakesAnOfficeNameBesideIt) {
  write(json::array({office("Δ.Ο.Υ. Λάρισας", {"Λάρισας", "ΔΟΥ Λάρισας"}),
                     office("Δ.Ο.Υ. Α' Πατρών", {"Α' Πατρών", "ΔΟΥ Α' Πατρών"})}));
  // A label column and a value column far apart, as a flex row sets them.
  const struct {
    // The label's words are 3 units apart and the value starts at 300, far from them, so no
    // painted gap or separator joins the two. A label spaced as «Δ. Ο. Υ.» is three tokens but
    // still has to be recognised as one label cell.
    const char* label;
    const char* value;
    const char* found;  // nullptr: no value
  } cases[] = {
      {"Δ.Ο.Υ.", "ΛΑΡΙΣΑΣ", "ΛΑΡΙΣΑΣ"},
      {"ΔΟΥ", "ΛΑΡΙΣΑΣ", "ΛΑΡΙΣΑΣ"},
      {"Δ. Ο. Υ.", "Α' ΠΑΤΡΩΝ", "Α' ΠΑΤΡΩΝ"},
      {"Δ.Ο.Υ.", "A' ΠΑΤΡΩΝ", "A' ΠΑΤΡΩΝ"},  // OCR's Latin A
      // Nothing but the layout ties the cells: a heading beside it, or a
      // capitalised word that names no office, is no value.
      {"ΔΟΥ", "Ποσό", nullptr},
      {"Δ.Ο.Υ.", "ΑΓΝΩΣΤΗ", nullptr},
      // A label that is not the whole cell stays a word of prose.
      {"Η ΔΟΥ", "ΛΑΡΙΣΑΣ", nullptr},
  };
  for (const auto& c : cases) {
    std::vector<FieldToken> tokens;
    double x = 0;
    for (const std::u32string& w : text::split(u32(c.label))) {
      tokens.push_back(glyph_token(text::to_utf8(w), {x, 0, x + 30, 10}));
      x += 33;
    }
    double v = 300;
    // Collects the indices of the value's tokens as they are added, because the number of label
    // tokens before them changes from case to case.
    std::vector<std::size_t> value_ids;
    for (const std::u32string& w : text::split(u32(c.value))) {
      value_ids.push_back(tokens.size());
      tokens.push_back(glyph_token(text::to_utf8(w), {v, 0, v + 60, 10}));
      v += 64;
    }
    const auto values = tax_fields(tokens);
    if (c.found == nullptr) {
      EXPECT_TRUE(values.empty()) << c.label << " | " << c.value;
      continue;
    }
    ASSERT_EQ(values.size(), 1u) << c.label << " | " << c.value;
    EXPECT_EQ(values[0].text, u32(c.found));
    EXPECT_EQ(values[0].indices, value_ids);
    EXPECT_EQ(values[0].context, TAX_CONTEXT_COMPLETE);
  }
  // The value ends before the next cell of the row.
  auto three = row({{"Δ.Ο.Υ.", {0, 0, 40, 10}},
                    {"ΛΑΡΙΣΑΣ", {300, 0, 360, 10}},
                    {"Τηλ.", {500, 0, 530, 10}}});
  const auto values = tax_fields(three);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].text, u32("ΛΑΡΙΣΑΣ"));
}

TEST_F(TaxBound, AVisibleWrappedLineIsReadUnderMeasuredPaint) {
  write(json::array({office("Δ.Ο.Υ. Α' Αθηνών", {"Α' Αθηνών"})}));
  // «ΔΟΥ:» alone; its painted first value line stood right of it; the
  // visible second line starts 1.1 label heights under the label.
  auto tokens = row({{"ΔΟΥ:", {0, 0, 40, 10}}, {"ΑΘΗΝΩΝ", {60, 21, 120, 31}}});
  int calls = 0;
  // Stands in for the measured paint: it reports a line from 58 to 150 at the label's own height.
  // The visible row starts at 60, close to the edge of that line but far from the label's own left
  // edge at 0.
  const PaintedWrap paint = [&](const TokenBox& label, const TokenBox&, double) {
    ++calls;
    return std::optional<TokenBox>(TokenBox{58, label[1], 150, label[3]});
  };
  const auto wrapped = tax_fields(tokens, std::nullopt, options(true, paint));
  ASSERT_EQ(wrapped.size(), 1u);
  EXPECT_EQ(wrapped[0].context, TAX_CONTEXT_WRAPPED);
  EXPECT_EQ(wrapped[0].text, u32("ΑΘΗΝΩΝ"));
  EXPECT_EQ(tax_fields(tokens, std::nullopt, options(false, paint)).size(), 0u);
  // Both calls above pass the same callback, so a count of 1 shows that the second, without
  // residual mode, did not use it.
  EXPECT_EQ(calls, 1);  // never asked outside residual mode
}

// ---------------------------------------------------------------- official units

class OfficialUnits : public fixtures::TaxLexicon {};

TEST_F(OfficialUnits, AFullNameIsReadOverRowsOfItsColumn) {
  write(json::array({office("ΑΛΦΑ ΒΗΤΑ ΓΑΜΜΑ", {}, "unit")}));
  Page page;
  page.line("ΑΛΦΑ ΒΗΤΑ", 100, 100);
  page.line("ΓΑΜΜΑ,", 100, 112);
  auto found = official_units(page.tokens, page.cells());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("ΑΛΦΑ ΒΗΤΑ ΓΑΜΜΑ"));
  EXPECT_EQ(found[0].indices, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(found[0].context, OFFICIAL_UNIT_CONTEXT);
  ASSERT_EQ(found[0].value_boxes.size(), 3u);
  // «ΓΑΜΜΑ,» is 36 wide, and its box is cut to the five letters: 100 + 5 × 6 = 130.
  EXPECT_EQ(found[0].value_boxes[2], (TokenBox{100, 112, 130, 122}));  // the comma left out
  // Without its last row the name is incomplete, and its first two words are no listed name, so
  // nothing is reported.
  page.tokens.pop_back();
  EXPECT_TRUE(official_units(page.tokens, page.cells()).empty());

  // Four rows at most.
  write(json::array({office("Α1 Β1 Γ1 Δ1", {}, "unit"), office("Α1 Β1 Γ1 Δ1 Ε1", {}, "unit")}));
  Page rows;
  // Each of these Greek letters takes two bytes in UTF-8, so substr(i * 2, 2) cuts out one whole
  // letter.
  for (int i = 0; i < 5; ++i)
    rows.line(std::string("ΑΒΓΔΕ").substr(i * 2, 2) + "1", 100, 100 + 12.0 * i);
  const auto four = official_units(rows.tokens, rows.cells());
  ASSERT_EQ(four.size(), 1u);
  EXPECT_EQ(four[0].text, u32("Α1 Β1 Γ1 Δ1"));
}

// The name is read in a window of 320 characters from its start: a name over
// two rows that ends on the 320th character is found, one that ends on the
// 321st is not. (A text already 320 characters long still takes a row, but
// the window ends before that row, so no record can show it.)
TEST_F(OfficialUnits, TheWindowEndsAtThe320thCharacterFromTheStart) {
  for (const std::size_t length : {std::size_t{320}, std::size_t{321}}) {
    SCOPED_TRACE(length);
    // 31 words of nine letters, then one long enough to reach `length`.
    std::vector<std::string> words(31, "ΑΒΓΔΕΖΗΘΙ");
    // The 31 words take 31 × 9 = 279 letters and a blank follows each, 310 in all. The last word
    // fills the rest with 10 or 11 letters.
    words.push_back(text::to_utf8(std::u32string(length - 310, U'Κ')));
    std::string name = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) name += " " + words[i];
    ASSERT_EQ(u32(name).size(), length);
    write(json::array({office(name, {}, "unit")}));
    // The leading word shows that the window is counted from the name and not from the line. It is
    // also token 0, so the name's own indices start at 1.
    std::string first = "στη", second;
    for (std::size_t i = 0; i < words.size(); ++i) (i < 16 ? first : second) += " " + words[i];
    Page page;
    page.line(first, 100, 100);
    // The second half was built with a blank before each word, and substr(1) drops the first one.
    page.line(second.substr(1), 100, 112);
    const auto found = official_units(page.tokens, page.cells());
    if (length == 320) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].text, u32(name));
      EXPECT_EQ(found[0].indices.size(), words.size());
      EXPECT_EQ(found[0].indices.front(), 1u);
    } else {
      EXPECT_TRUE(found.empty());
    }
  }
}

// The longer name is listed as well, and without the comma the first page would spell it out. The
// separator between its words rules it out, and the shorter name that ends before the comma is
// reported instead.
TEST_F(OfficialUnits, ASeparatorInsideOrAFieldAfterStopsTheName) {
  write(json::array({office("ΑΛΦΑ ΒΗΤΑ", {}, "unit"), office("ΑΛΦΑ ΒΗΤΑ ΓΑΜΜΑ", {}, "unit")}));
  Page comma;
  comma.line("ΑΛΦΑ ΒΗΤΑ, ΓΑΜΜΑ", 100, 100);
  auto found = official_units(comma.tokens, comma.cells());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("ΑΛΦΑ ΒΗΤΑ"));
  Page bar;
  bar.line("ΑΛΦΑ ΒΗΤΑ |", 100, 100);
  found = official_units(bar.tokens, bar.cells());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("ΑΛΦΑ ΒΗΤΑ"));
  Page paren;
  paren.line("(ΑΛΦΑ ΒΗΤΑ)", 100, 100);
  found = official_units(paren.tokens, paren.cells());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("ΑΛΦΑ ΒΗΤΑ)"));
  EXPECT_EQ(found[0].value_boxes[0][0], 106);  // after the parenthesis
}

TEST(OfficialMerge, TypedValuesGiveWayOnlyToAnOfficialNameHoldingThem) {
  auto rec = [](std::vector<TokenBox> boxes, const char* text = "x") {
    return IdentifierAssociation(FindingType::TAX_OFFICE, u32(text), {}, "c", {}, {}, boxes);
  };
  const auto official = rec({{0, 0, 100, 10}});
  // Reaches 0.01 beyond the official box on the left, right and bottom and still counts as held by
  // it. The next record reaches 0.02 beyond on the left and does not.
  const auto inside = rec({{-0.01, 0, 100.01, 10.01}});
  const auto outside = rec({{-0.02, 0, 100, 10}});
  // Its first box lies in official and its second in other. One official record has to hold all
  // the boxes, so this one stays.
  const auto split = rec({{0, 0, 10, 10}, {200, 0, 210, 10}});
  const auto other = rec({{200, 0, 300, 10}});
  const auto empty = rec({});
  auto merged = merge_official({inside, outside, split, empty}, {official, other});
  // The typed records that remain keep their order and stand before the official ones. The record
  // without boxes is dropped here together with the covered one.
  EXPECT_EQ(merged, (std::vector<IdentifierAssociation>{outside, split, official, other}));
  EXPECT_EQ(merge_official({inside}, {}), std::vector<IdentifierAssociation>{inside});
  // Official records are not compared with each other, so a repeated one is kept twice.
  EXPECT_EQ(merge_official({}, {official, official}),
            (std::vector<IdentifierAssociation>{official, official}));
  EXPECT_FALSE(official_tax_units::covered(official, empty));
}

TEST(OfficialUnitsShipped, FindsAFullOfficeNameInProse) {
  // The names come from the resources directory here and not from a lexicon written by the test.
  // The directory is set before the reset.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  reset_tax_offices_for_tests();
  Page page;
  page.line("υποβάλλεται στη Δ.Ο.Υ. Καλαμαριάς, εντός", 100, 100);
  const auto found = official_units(page.tokens, page.cells());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("Δ.Ο.Υ. Καλαμαριάς"));
  // Token 3 is «Καλαμαριάς,» with its comma, and one character is 6 wide, so the value's box ends
  // 6 before the token's.
  EXPECT_EQ(found[0].value_boxes.back()[2], page.tokens[3].box.value()[2] - 6);  // before the comma
  // A bare office alias is no evidence without a label.
  Page bare;
  bare.line("στην Καλαμαριάς σήμερα", 100, 100);
  EXPECT_TRUE(official_units(bare.tokens, bare.cells()).empty());
}

}  // namespace
}  // namespace quorvel
