// Typed label/value fields and signer columns on a generated native page,
// upright, on a box that does not start at (0, 0) and on turned pages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "fields/typed_privacy_fields_association.h"
#include "support/detector_support.h"
#include "support/form_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::FormPage;

// (kind, text, context) of a record.
struct Field {
  // Token indices are left out because they depend on how the page was read; the test checks them
  // against the tokens instead.
  std::string kind;
  std::string text;
  std::string context;
  bool operator==(const Field&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Field& f) {
  return os << f.kind << " '" << f.text << "' " << f.context;
}

// The order is part of the check: typed values come first, then the two signers. The test also
// picks the NAME records by position (1, 4 and 5), so an inserted or moved entry means changing
// those numbers too.
const std::vector<Field>& expected() {
  static const std::vector<Field> fields = {
      {"COMPANY_NAME", "ΒΗΤΑ ΕΜΠΟΡΙΚΗ Ο.Ε.", "typed_privacy_field:COMPANY_NAME"},
      {"NAME", "Μαρία Οικονόμου", "typed_privacy_field:NAME"},
      {"ADDRESS", "Οδός Πατησίων 25 Κυψέλη", "typed_privacy_field:ADDRESS"},
      {"TAX_OFFICE", "Α\u0384 ΑΘΗΝΩΝ", "typed_privacy_field:TAX_OFFICE:complete"},
      {"NAME", "Χαρ/μπος Λαμπρόπουλος", "typed_privacy_field:NAME:signature_person_block"},
      {"NAME", "Αικ/νη Σταθάκη", "typed_privacy_field:NAME:signature_person_block"},
  };
  return fields;
}

std::vector<Field> fields(const std::vector<IdentifierAssociation>& records) {
  std::vector<Field> out;
  for (const IdentifierAssociation& r : records)
    out.push_back({std::string(to_string(r.kind)), text::to_utf8(r.text), r.context});
  return out;
}

struct Variant {
  std::string name;
  FormPage page;
  int quarter_turns;  // of the page's reading frame
};

TEST(TypedFieldPage, ExactlyTheFieldsOfTheFormOnEveryLayout) {
  // The shifted box is still 695 - 100 = 595 wide and 942 - 100 = 842 high, so only its origin
  // differs from a plain upright page. Of the four layouts, only the rotated one is expected to
  // need a quarter turn.
  const std::vector<Variant> variants = {
      {"upright", {}, 0},
      {"box at (100, 100)", {.media_box = {100, 100, 695, 942}}, 0},
      {"rotate 90", {.rotate = 90}, 1},
      {"landscape shown upright", {.landscape = true}, 0},
  };
  // Matched against whole tokens, so the heading's "Ο" does not clash with "Ο.Ε." in the company
  // name.
  const std::set<std::u32string> labels = {U"Προμηθευτής:", U"Επωνυμία:", U"Ονοματεπώνυμο",
                                           U"Διεύθυνση:",   U"Δ.Ο.Υ.:",   U"Ο",
                                           U"Εντολέας",     U"Ανάδοχος"};
  fixtures::TempDir dir;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    // Each variant writes to the same path, so it has to be read before the next one is generated.
    const fixtures::FormRead read =
        fixtures::read_form(fixtures::typed_form_pdf(dir / "typed.pdf", v.page));
    EXPECT_EQ(read.frame.quarter_turns(), v.quarter_turns);
    // The frame comes from the same read as the tokens, so that positions and reading direction
    // agree on the turned page.
    const std::vector<IdentifierAssociation> records = typed_privacy_fields::associate_typed_fields(
        read.tokens, fixtures::options_with_all(true), std::nullopt, read.frame);
    EXPECT_EQ(fields(records), expected());
    for (const IdentifierAssociation& r : records) {
      // The indices cover the value's glyphs and no label glyph.
      std::vector<std::u32string> texts;
      for (std::size_t i : r.indices) {
        // A fatal check, because the index is used right after it; a failure ends the whole test,
        // including the remaining variants.
        ASSERT_LT(i, read.tokens.size());
        texts.push_back(read.tokens[i].text);
        EXPECT_FALSE(labels.count(read.tokens[i].text)) << text::to_utf8(read.tokens[i].text);
      }
      // Joining the tokens in index order must give the record's text, so a missing, extra or
      // misplaced index shows up here.
      EXPECT_EQ(text::join(texts, U" "), r.text);
    }
    // Under the usual categories only the names remain.
    EXPECT_EQ(fields(typed_privacy_fields::associate_typed_fields(read.tokens, {}, std::nullopt,
                                                                  read.frame)),
              (std::vector<Field>{expected()[1], expected()[4], expected()[5]}));
  }
}

}  // namespace
}  // namespace quorvel
