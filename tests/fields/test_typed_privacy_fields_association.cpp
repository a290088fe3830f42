/*
 * Checks how labelled values on a page become NAME, COMPANY_NAME and ADDRESS records, with tokens
 * placed by hand rather than read from a document. A Sheet collects the tokens, and each call to
 * line() returns the indices it appended, which the tests reuse as the expected indices of a
 * record. typed() runs the association and cuts the records down to kind, text and indices, so one
 * equality covers both what was found and which tokens it came from. The cases vary distances,
 * labels, rows and option switches; the last test compares whole records, because context and
 * boxes matter there too.
 */
#include "fields/typed_privacy_fields_association.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/privacy_layout_fields.h"

namespace quorvel {
namespace {

using typed_privacy_fields::associate_typed_fields;

// Tokens placed as text lines: each word 6 units wide per character, words
// one character apart.
struct Sheet {
  std::vector<FieldToken> tokens;
  // Appends the words as consecutive tokens and moves x past each one by its width plus 6:
  // "Επωνυμία :" at 0 gives boxes from 0 to 48 and from 54 to 60. The row number is stored as
  // given, not derived from top, so a caller has to keep the two in step.
  std::vector<std::size_t> line(const std::string& words, double x, double top, int row,
                                double h = 10) {
    std::vector<std::size_t> ids;
    for (const std::u32string& w : text::split(text::u32(words))) {
      // The size counts UTF-32 code points, not UTF-8 bytes, so Greek and Latin words of equal
      // length are equally wide.
      const double width = 6.0 * static_cast<double>(w.size());
      tokens.emplace_back(w, TokenBox{x, top, x + width, top + h}, RowKey(row));
      ids.push_back(tokens.size() - 1);
      x += width + 6;
    }
    return ids;
  }
};

DetectionOptions every_kind() { return {.names = true, .address = true, .company_name = true}; }

// The records made from labels (layout records left out), as
// (kind, text, indices).
struct Field {
  std::string kind;
  std::u32string text;
  std::vector<std::size_t> indices;
  // The indices take part in the comparison, in order, so the right text taken from the wrong
  // tokens still fails.
  bool operator==(const Field&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Field& f) {
  // Converted to UTF-8 so that a failed comparison prints readable Greek.
  os << f.kind << " '" << text::to_utf8(f.text) << "' [";
  for (std::size_t i : f.indices) os << i << ' ';
  return os << ']';
}
std::vector<Field> typed(const Sheet& sheet, const DetectionOptions& options = every_kind()) {
  std::vector<Field> out;
  for (const IdentifierAssociation& r : associate_typed_fields(sheet.tokens, options)) {
    // A record with a suffix after its kind, like the signature record in the last test, is not
    // filtered out but fails here. Sheets passed to this helper must therefore not form a
    // signature block.
    EXPECT_EQ(r.context, "typed_privacy_field:" + std::string(to_string(r.kind)));
    out.push_back({std::string(to_string(r.kind)), r.text, r.indices});
  }
  return out;
}

std::vector<std::size_t> cat(std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(TypedFieldAssociation, RightCandidateWithinTheSmallerOf144AndEightHeights) {
  // A bare "Επωνυμία :" cell (x1 = 60) and a cell 100 units to its right.
  for (const double h : {12.0, 20.0}) {
    // The gap to the right cell is 160 - 60 = 100. With h = 12 the limit is min(144, 96) = 96, so
    // that cell is out of reach and the row below is taken; with h = 20 it is min(144, 160) = 144,
    // and the right cell wins although the row below is still there.
    Sheet s;
    s.line("Επωνυμία :", 0, 0, 0, h);
    const auto right = s.line("ΑΛΦΑ ΤΕΧΝΙΚΗ", 160, 0, 0, h);
    const auto below = s.line("ΔΕΛΤΑ ΤΕΧΝΙΚΗ", 0, h + 4, 1, h);
    const Field expected = h == 12.0 ? Field{"COMPANY_NAME", U"ΔΕΛΤΑ ΤΕΧΝΙΚΗ", below}
                                     : Field{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ", right};
    EXPECT_EQ(typed(s), std::vector<Field>{expected}) << h;
  }
  // A right cell exactly at the limit (8h = 96 with h = 12).
  Sheet s;
  s.line("Επωνυμία :", 0, 0, 0, 12);
  // 60 + 96 = 156, so the gap equals the limit, which is inclusive. Nothing lies below the label,
  // so the record can only come from this cell.
  const auto right = s.line("ΑΛΦΑ ΤΕΧΝΙΚΗ", 156, 0, 0, 12);
  EXPECT_EQ(typed(s), (std::vector<Field>{{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ", right}}));
}

// One line of a page and whether its tokens belong to the expected value.
struct Line {
  const char* words;
  double x;
  double top;
  int row;
  // Stays false for labels and for lines that must be left out of the value.
  bool value = false;
};

// Pages of one label: the record expected (its kind, text and the tokens of
// the lines marked as value), or none when `kind` is empty.
TEST(TypedFieldAssociation, ValueCellsAndRowsBelow) {
  struct Case {
    const char* what;
    std::vector<Line> lines;
    const char* kind;
    const char* text;
  };
  // Lines are 10 high here, so a right cell may be up to 80 units away. "Ονοματεπώνυμο:" ends at
  // 14 * 6 = 84, which puts a cell at 140 only 56 away, and one at 70 inside the label. The spaced
  // "F u l l n a m e" ends at 90, or at 102 with its colon; the cell at 160 is in reach both
  // times, so the token count decides and not the distance. Rows 14 apart leave 4 units between
  // lines.
  const Case cases[] = {
      {"a label word and a given name in one cell", {{"Πελάτης Μαρία", 0, 0, 0}}, "", ""},
      {"a label, a separate separator and the value inline",
       {{"Full name :", 0, 0, 0}, {"Maria Smith", 72, 0, 0, true}},
       "NAME",
       "Maria Smith"},
      {"eight one-letter tokens are a whole-cell label",
       {{"F u l l n a m e", 0, 0, 0}, {"Maria Smith", 160, 0, 0, true}},
       "NAME",
       "Maria Smith"},
      {"a ninth token, a separator, leaves the cell without a label",
       {{"F u l l n a m e :", 0, 0, 0}, {"Maria Smith", 160, 0, 0}},
       "",
       ""},
      {"the nearer of two right cells",
       {{"Ονοματεπώνυμο:", 0, 0, 0},
        {"Μαρία Οικονόμου", 140, 0, 0, true},
        {"Νίκος Παππάς", 300, 0, 0}},
       "NAME",
       "Μαρία Οικονόμου"},
      {"a failing right cell is final, even with a passing cell below",
       {{"Ονοματεπώνυμο:", 0, 0, 0}, {"1234", 140, 0, 0}, {"Μαρία Οικονόμου", 0, 14, 1}},
       "",
       ""},
      {"a right cell overlapping the label is no candidate",
       {{"Ονοματεπώνυμο:", 0, 0, 0},
        {"Νίκος Παππάς", 70, 0, 0},
        {"Μαρία Οικονόμου", 0, 14, 1, true}},
       "NAME",
       "Μαρία Οικονόμου"},
      {"no right cell: the cell below",
       {{"Ονοματεπώνυμο:", 0, 0, 0}, {"Μαρία Οικονόμου", 0, 14, 1, true}},
       "NAME",
       "Μαρία Οικονόμου"},
      {"a value with another label and its value",
       {{"Ονοματεπώνυμο:", 0, 0, 0}, {"Πατρώνυμο: Νίκος", 140, 0, 0}},
       "",
       ""},
      {"a value that is a label itself",
       {{"Ονοματεπώνυμο:", 0, 0, 0}, {"Επωνυμία", 140, 0, 0}},
       "",
       ""},
      {"a caption read in Latin look-alikes under a bare name label",
       {{"Ονοματεπώνυμο", 0, 0, 0}, {"Enovupia", 0, 14, 1}},
       "",
       ""},
      {"a name in Latin letters under a bare name label",
       {{"Ονοματεπώνυμο", 0, 0, 0}, {"Maria Smith", 0, 14, 1, true}},
       "NAME",
       "Maria Smith"},
      {"a one-word name continued by one word below",
       {{"Ονοματεπώνυμο:", 0, 0, 0}, {"Μαρία", 140, 0, 0, true}, {"Οικονόμου", 140, 14, 1, true}},
       "NAME",
       "Μαρία Οικονόμου"},
      {"a two-word name takes no row",
       {{"Ονοματεπώνυμο:", 0, 0, 0}, {"Μαρία Οικονόμου", 140, 0, 0, true}, {"Παππά", 140, 14, 1}},
       "NAME",
       "Μαρία Οικονόμου"},
      {"an address and its locality row",
       {{"Address:", 0, 0, 0}, {"12 Baker Street", 100, 0, 0, true}, {"Marousi", 100, 14, 1, true}},
       "ADDRESS",
       "12 Baker Street Marousi"},
      {"a first address row that fails its check",
       {{"Address:", 0, 0, 0}, {"Baker Street", 100, 0, 0}, {"Marousi", 100, 14, 1}},
       "",
       ""},
      {"a company only with its third row",
       {{"Προμηθευτής:", 0, 0, 0},
        {"ΑΛΦΑ", 140, 0, 0, true},
        {"ΤΕΧΝΙΚΗ", 140, 14, 1, true},
        {"Α.Ε.", 140, 28, 2, true}},
       "COMPANY_NAME",
       "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε."},
      {"a company with its second row takes no third",
       {{"Προμηθευτής:", 0, 0, 0},
        {"ΑΛΦΑ ΤΕΧΝΙΚΗ", 140, 0, 0, true},
        {"Α.Ε.", 140, 14, 1, true},
        {"ΑΘΗΝΑ", 140, 28, 2}},
       "COMPANY_NAME",
       "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε."},
      {"a company on its first row takes no row",
       {{"Προμηθευτής:", 0, 0, 0},
        {"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", 140, 0, 0, true},
        {"ΒΗΤΑ Ο.Ε.", 140, 14, 1}},
       "COMPANY_NAME",
       "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε."},
  };
  for (const Case& c : cases) {
    Sheet s;
    std::vector<std::size_t> value;
    for (const Line& l : c.lines) {
      // Marked lines build up the expected indices in listed order, so a value spread over several
      // rows has to be listed from top to bottom.
      const auto ids = s.line(l.words, l.x, l.top, l.row);
      if (l.value) value = cat(value, ids);
    }
    // With an empty kind the expected list is empty, so a record of any kind fails the case.
    const std::vector<Field> expected =
        *c.kind ? std::vector<Field>{{c.kind, text::u32(c.text), value}} : std::vector<Field>{};
    EXPECT_EQ(typed(s), expected) << c.what;
  }
}

// The full name reads "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε." in every case. Under "Επωνυμία:" it is refused when one
// row holds all of it and accepted when "Α.Ε." comes from the row below, while "Προμηθευτής:"
// accepts the single row. The widest gap is 120 - 54 = 66, within the limit of 80, so distance
// plays no part.
TEST(TypedFieldAssociation, BareCompanyLabelVeto) {
  struct Case {
    const char* label;
    bool two_rows;
    bool record;
  };
  const Case cases[] = {
      {"Επωνυμία:", false, false},
      {"Προμηθευτής:", false, true},
      {"Επωνυμία:", true, true},
      {"Company name:", false, false},
  };
  for (const Case& c : cases) {
    Sheet s;
    s.line(c.label, 0, 0, 0);
    std::vector<std::size_t> value =
        s.line(c.two_rows ? "ΑΛΦΑ ΤΕΧΝΙΚΗ" : "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", 120, 0, 0);
    if (c.two_rows) value = cat(value, s.line("Α.Ε.", 120, 14, 1));
    const std::vector<Field> expected =
        c.record ? std::vector<Field>{{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", value}}
                 : std::vector<Field>{};
    EXPECT_EQ(typed(s), expected) << c.label << c.two_rows;
  }
}

// One sheet serves all switch settings, so a difference in the result can only come from the
// options. The rows are 30 apart, which leaves 20 empty units between them.
TEST(TypedFieldAssociation, SwitchesGateTheKinds) {
  Sheet s;
  s.line("Ονοματεπώνυμο:", 0, 0, 0);
  s.line("Μαρία Οικονόμου", 130, 0, 0);
  s.line("Επωνυμία:", 0, 30, 1);
  s.line("ΑΛΦΑ ΤΕΧΝΙΚΗ", 130, 30, 1);
  s.line("Δ.Ο.Υ.:", 0, 60, 2);
  s.line("ΑΘΗΝΩΝ", 130, 60, 2);
  const auto kinds = [&](const DetectionOptions& options) {
    std::vector<std::string> out;
    for (const Field& f : typed(s, options)) out.push_back(f.kind);
    return out;
  };
  EXPECT_EQ(kinds({.names = false}), std::vector<std::string>{});
  // Either name switch is enough for NAME, even for a name in Greek letters.
  EXPECT_EQ(kinds({.names = false, .en_names = true}), std::vector<std::string>{"NAME"});
  EXPECT_EQ(kinds({.names = false, .company_name = true}),
            std::vector<std::string>{"COMPANY_NAME"});
  // The tax-office label itself never yields a record here.
  const std::vector<IdentifierAssociation> all =
      associate_typed_fields(s.tokens, {.names = true, .company_name = true}, true);
  // Compares the whole context string; a suffixed one such as
  // "typed_privacy_field:TAX_OFFICE:complete" counts as different.
  for (const IdentifierAssociation& r : all) EXPECT_NE(r.context, "typed_privacy_field:TAX_OFFICE");
  EXPECT_TRUE(associate_typed_fields({}, every_kind()).empty());
}

TEST(TypedFieldAssociation, PunctuationTakesItsRowsExtent) {
  // A low ":" 10 units after the label: as tall as its row it joins the
  // label's cell and the value follows inline.
  Sheet s;
  s.line("Ονοματεπώνυμο", 0, 0, 0);
  // Placed directly because line() would make the mark 6 wide. The label ends at 78, so the gap is
  // 10: five times the mark's own height of 2, but just one row height.
  s.tokens.emplace_back(U":", TokenBox{88, 7, 90, 9}, RowKey(0));
  const auto value = s.line("Μαρία Οικονόμου", 96, 0, 0);
  EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Μαρία Οικονόμου", value}}));
}

TEST(TypedFieldAssociation, LayoutRecordsReplaceEqualTypedRecords) {
  // The signed name is both a typed NAME value and a signature person.
  Sheet s;
  s.line("Ο Εντολέας", 0, 0, 0);
  s.line("Ο Ανάδοχος", 300, 0, 0);
  s.line("Υπογράφων:", -120, 30, 1);
  const auto name = s.line("Αικ/νη Σταθάκη", 0, 30, 1);
  // typed() would reject the suffixed context, so the association is called directly. Default
  // options are enough, since names are on by default.
  const std::vector<IdentifierAssociation> records = associate_typed_fields(s.tokens, {});
  std::vector<TokenBox> boxes;
  for (std::size_t i : name) boxes.push_back(*s.tokens[i].box);
  // The list holds exactly one record, so a leftover plain NAME record for the same tokens would
  // fail. The boxes follow the indices one to one.
  EXPECT_EQ(records,
            (std::vector<IdentifierAssociation>{{FindingType::NAME, U"Αικ/νη Σταθάκη", name,
                                                 "typed_privacy_field:NAME:signature_person_block",
                                                 std::nullopt, std::nullopt, boxes}}));
}

}  // namespace
}  // namespace quorvel
