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
  std::vector<std::size_t> line(const std::string& words, double x, double top, int row,
                                double h = 10) {
    std::vector<std::size_t> ids;
    for (const std::u32string& w : text::split(text::u32(words))) {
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
  bool operator==(const Field&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Field& f) {
  os << f.kind << " '" << text::to_utf8(f.text) << "' [";
  for (std::size_t i : f.indices) os << i << ' ';
  return os << ']';
}
std::vector<Field> typed(const Sheet& sheet, const DetectionOptions& options = every_kind()) {
  std::vector<Field> out;
  for (const IdentifierAssociation& r : associate_typed_fields(sheet.tokens, options)) {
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
    Sheet s;
    s.line("Επωνυμία :", 0, 0, 0, h);
    const auto right = s.line("ΑΛΦΑ ΤΕΧΝΙΚΗ", 160, 0, 0, h);
    const auto below = s.line("ΔΕΛΤΑ ΤΕΧΝΙΚΗ", 0, h + 4, 1, h);
    const Field expected = h == 12.0 ? Field{"COMPANY_NAME", U"ΔΕΛΤΑ ΤΕΧΝΙΚΗ", below}
                                     : Field{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ", right};
    EXPECT_EQ(typed(s), std::vector<Field>{expected}) << h;
  }
}

TEST(TypedFieldAssociation, ValueCellChoice) {
  {  // exactly at the limit (8h = 96 with h = 12)
    Sheet s;
    s.line("Επωνυμία :", 0, 0, 0, 12);
    const auto right = s.line("ΑΛΦΑ ΤΕΧΝΙΚΗ", 156, 0, 0, 12);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ", right}}));
  }
  {  // the nearer of two right cells
    Sheet s;
    s.line("Ονοματεπώνυμο:", 0, 0, 0);
    const auto near = s.line("Μαρία Οικονόμου", 140, 0, 0);
    s.line("Νίκος Παππάς", 300, 0, 0);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Μαρία Οικονόμου", near}}));
  }
  {  // a failing right cell is final, even with a passing cell below
    Sheet s;
    s.line("Ονοματεπώνυμο:", 0, 0, 0);
    s.line("1234", 140, 0, 0);
    s.line("Μαρία Οικονόμου", 0, 14, 1);
    EXPECT_TRUE(typed(s).empty());
  }
  {  // no right cell: the cell below
    Sheet s;
    s.line("Ονοματεπώνυμο:", 0, 0, 0);
    const auto below = s.line("Μαρία Οικονόμου", 0, 14, 1);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Μαρία Οικονόμου", below}}));
  }
  {  // a value with ":" (another label and its value)
    Sheet s;
    s.line("Ονοματεπώνυμο:", 0, 0, 0);
    s.line("Πατρώνυμο: Νίκος", 140, 0, 0);
    EXPECT_TRUE(typed(s).empty());
  }
  {  // a value that is a label itself
    Sheet s;
    s.line("Ονοματεπώνυμο:", 0, 0, 0);
    s.line("Επωνυμία", 140, 0, 0);
    EXPECT_TRUE(typed(s).empty());
  }
}

TEST(TypedFieldAssociation, LabelPrefixes) {
  {  // a label word and a given name in one cell: no separator, no label
    Sheet s;
    s.line("Πελάτης Μαρία", 0, 0, 0);
    EXPECT_TRUE(typed(s).empty());
  }
  {  // "Full name" and a separate ":" then the value, inline
    Sheet s;
    s.line("Full name :", 0, 0, 0);
    const auto value = s.line("Maria Smith", 72, 0, 0);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Maria Smith", value}}));
  }
  {  // eight one-letter tokens are a whole-cell label
    Sheet s;
    s.line("F u l l n a m e", 0, 0, 0);
    const auto value = s.line("Maria Smith", 160, 0, 0);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Maria Smith", value}}));
  }
  {  // with a ninth ":" token the cell holds no label
    Sheet s;
    s.line("F u l l n a m e :", 0, 0, 0);
    s.line("Maria Smith", 160, 0, 0);
    EXPECT_TRUE(typed(s).empty());
  }
}

TEST(TypedFieldAssociation, RowsBelowByKind) {
  {  // one-word NAME continued by one word below
    Sheet s;
    s.line("Ονοματεπώνυμο:", 0, 0, 0);
    const auto first = s.line("Μαρία", 140, 0, 0);
    const auto second = s.line("Οικονόμου", 140, 14, 1);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Μαρία Οικονόμου", cat(first, second)}}));
  }
  {  // a two-word NAME takes no row
    Sheet s;
    s.line("Ονοματεπώνυμο:", 0, 0, 0);
    const auto first = s.line("Μαρία Οικονόμου", 140, 0, 0);
    s.line("Παππά", 140, 14, 1);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Μαρία Οικονόμου", first}}));
  }
  {  // an address and its locality row, not validated again as a whole
    Sheet s;
    s.line("Address:", 0, 0, 0);
    const auto street = s.line("12 Baker Street", 100, 0, 0);
    const auto town = s.line("Marousi", 100, 14, 1);
    EXPECT_EQ(typed(s),
              (std::vector<Field>{{"ADDRESS", U"12 Baker Street Marousi", cat(street, town)}}));
  }
  {  // a first row that fails the address check
    Sheet s;
    s.line("Address:", 0, 0, 0);
    s.line("Baker Street", 100, 0, 0);
    s.line("Marousi", 100, 14, 1);
    EXPECT_TRUE(typed(s).empty());
  }
  {  // a company only with its third row
    Sheet s;
    s.line("Προμηθευτής:", 0, 0, 0);
    const auto a = s.line("ΑΛΦΑ", 140, 0, 0);
    const auto b = s.line("ΤΕΧΝΙΚΗ", 140, 14, 1);
    const auto c = s.line("Α.Ε.", 140, 28, 2);
    EXPECT_EQ(typed(s),
              (std::vector<Field>{{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", cat(cat(a, b), c)}}));
  }
  {  // a company with its second row takes no third
    Sheet s;
    s.line("Προμηθευτής:", 0, 0, 0);
    const auto a = s.line("ΑΛΦΑ ΤΕΧΝΙΚΗ", 140, 0, 0);
    const auto b = s.line("Α.Ε.", 140, 14, 1);
    s.line("ΑΘΗΝΑ", 140, 28, 2);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", cat(a, b)}}));
  }
  {  // already a company on its first row
    Sheet s;
    s.line("Προμηθευτής:", 0, 0, 0);
    const auto a = s.line("ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", 140, 0, 0);
    s.line("ΒΗΤΑ Ο.Ε.", 140, 14, 1);
    EXPECT_EQ(typed(s), (std::vector<Field>{{"COMPANY_NAME", U"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", a}}));
  }
}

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
  EXPECT_EQ(kinds({.names = false, .en_names = true}), std::vector<std::string>{"NAME"});
  EXPECT_EQ(kinds({.names = false, .company_name = true}),
            std::vector<std::string>{"COMPANY_NAME"});
  // The tax-office label itself never yields a record here.
  const std::vector<IdentifierAssociation> all =
      associate_typed_fields(s.tokens, {.names = true, .company_name = true}, true);
  for (const IdentifierAssociation& r : all) EXPECT_NE(r.context, "typed_privacy_field:TAX_OFFICE");
  EXPECT_TRUE(associate_typed_fields({}, every_kind()).empty());
}

TEST(TypedFieldAssociation, PunctuationTakesItsRowsExtent) {
  // A low ":" 10 units after the label: as tall as its row it joins the
  // label's cell and the value follows inline.
  Sheet s;
  s.line("Ονοματεπώνυμο", 0, 0, 0);
  s.tokens.emplace_back(U":", TokenBox{88, 7, 90, 9}, RowKey(0));
  const auto value = s.line("Μαρία Οικονόμου", 96, 0, 0);
  EXPECT_EQ(typed(s), (std::vector<Field>{{"NAME", U"Μαρία Οικονόμου", value}}));
}

TEST(TypedFieldAssociation, LayoutRecordsReplaceEqualTypedRecords) {
  // The signed name is both a typed NAME value and a signer-column value.
  Sheet s;
  s.line("Ο Εντολέας", 0, 0, 0);
  s.line("Ο Ανάδοχος", 300, 0, 0);
  s.line("Υπογράφων:", -120, 30, 1);
  const auto name = s.line("Αικ/νη Σταθάκη", 0, 30, 1);
  const std::vector<IdentifierAssociation> records = associate_typed_fields(s.tokens, {});
  EXPECT_EQ(records, (std::vector<IdentifierAssociation>{
                         {FindingType::NAME, U"Αικ/νη Σταθάκη", name,
                          std::string(privacy_layout_fields::SIGNATURE_COLUMN_CONTEXT)}}));
}

}  // namespace
}  // namespace quorvel
