/*
 * Checks the pass that reads tax-office values and signed names from positioned page tokens, and
 * the merge that leaves one record per kind and place. Several cases share one page: a tax-office
 * line, two signer headings side by side and a name below the left one. Tokens are numbered in the
 * order their lines are added, so the expected indices depend on that order. Records are mostly
 * compared by their context strings in the order returned, the tax record before the signer
 * record.
 */
#include "fields/layout_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/tax_office_fixtures.h"

namespace quorvel {
namespace {

using privacy_layout_fields::layout_fields;
using privacy_layout_fields::merge_fields;

DetectionOptions all_on() {
  DetectionOptions o;
  // The switches are listed by hand. One added to DetectionOptions keeps its default here, and the
  // "every switch on" cases stop meaning that, until its address joins this list.
  for (bool* b : {&o.afm,          &o.adt,
                  &o.names,        &o.amka,
                  &o.passport,     &o.license_plate,
                  &o.postal_code,  &o.phones,
                  &o.emails,       &o.iban,
                  &o.ip_address,   &o.dates,
                  &o.birth_date,   &o.address,
                  &o.en_names,     &o.money_amount,
                  &o.company_name, &o.stamp,
                  &o.gak_eak,      &o.registry_number,
                  &o.card_number,  &o.labeled_identifier,
                  &o.all_numbers})
    *b = true;
  return o;
}

// A tax-office field and a signer block below it.
std::vector<FieldToken> page() {
  // The tax line gives tokens 0 to 2, the two headings 3 to 6 and the name 7 and 8. Tests below
  // use those last two numbers, so a line added above the name shifts them.
  std::vector<FieldToken> tokens;
  const auto add = [&](const std::string& line, double x, double top) {
    for (FieldToken& t : fixtures::line_tokens(line, x, top)) tokens.push_back(std::move(t));
  };
  add("Δ.Ο.Υ.: Α΄ ΑΘΗΝΩΝ", 72, 100);
  add("Ο Εντολέας", 72, 200);
  add("Ο Ανάδοχος", 300, 200);
  add("Αικ/νη Σταθάκη", 72, 240);
  return tokens;
}

std::vector<std::string> contexts(const std::vector<IdentifierAssociation>& records) {
  std::vector<std::string> out;
  for (const IdentifierAssociation& r : records) out.push_back(r.context);
  return out;
}

const std::string kTax = "typed_privacy_field:TAX_OFFICE:complete";
// The signed name is a signature person, whose record replaces the
// signer-column record of the same cell.
const std::string kSigner = "typed_privacy_field:NAME:signature_person_block";

// The last argument of layout_fields overrides the tax-office choice both ways, and with nullopt
// the options decide. For the signer record either name switch is enough: it goes only when names
// and en_names are both off.
TEST(LayoutFields, SwitchMatrix) {
  ASSERT_TRUE(all_on().tax_office());
  struct Case {
    const char* what;
    DetectionOptions options;
    std::optional<bool> tax_office_enabled;
    std::vector<std::string> contexts;
  };
  DetectionOptions no_names;
  no_names.names = false;
  DetectionOptions en_only = no_names;
  en_only.en_names = true;
  const Case cases[] = {
      {"defaults", {}, std::nullopt, {kSigner}},
      {"every switch on", all_on(), std::nullopt, {kTax, kSigner}},
      {"every switch on, tax office off", all_on(), false, {kSigner}},
      {"defaults, tax office on", {}, true, {kTax, kSigner}},
      {"no name switch", no_names, std::nullopt, {}},
      {"English names only", en_only, std::nullopt, {kSigner}},
      {"no names, tax office on", no_names, true, {kTax}},
  };
  const std::vector<FieldToken> tokens = page();
  for (const Case& c : cases) {
    EXPECT_EQ(contexts(layout_fields(tokens, c.options, std::nullopt, c.tax_office_enabled)),
              c.contexts)
        << c.what;
  }
  const auto records = layout_fields(tokens, all_on());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].text, U"Α΄ ΑΘΗΝΩΝ");
  EXPECT_EQ(records[1].text, U"Αικ/νη Σταθάκη");
  EXPECT_EQ(records[1].indices, (std::vector<std::size_t>{7, 8}));
  EXPECT_TRUE(layout_fields({}, all_on()).empty());
}

TEST(LayoutFields, GivenCellsReachTheSignerPassOnly) {
  const std::vector<FieldToken> tokens = page();
  // Cells without the name row: no signer-column record, while the tax pass
  // and the signature persons read their own cells.
  std::vector<VisualCell> cells = privacy_layout_fields::visual_cells(tokens);
  // The second member of a cell holds its token indices, so a front of 7 picks out the cell that
  // starts with the name.
  std::erase_if(cells, [](const VisualCell& c) { return c.second.front() == 7; });
  EXPECT_EQ(contexts(layout_fields(tokens, all_on(), cells)),
            (std::vector<std::string>{kTax, kSigner}));
  // An empty list counts as given cells, unlike nullopt, and still costs neither record.
  std::vector<VisualCell> none;
  EXPECT_EQ(contexts(layout_fields(tokens, all_on(), none)),
            (std::vector<std::string>{kTax, kSigner}));
}

TEST(LayoutFields, OneRecordPerCell) {
  // Three headings on one line: the cell under the middle one is produced by
  // both pairs and reported once.
  std::vector<FieldToken> tokens;
  for (const auto& [line, x, top] :
       std::vector<std::tuple<std::string, double, double>>{{"Ο Εντολέας", 0, 0},
                                                            {"Ο Ανάδοχος", 200, 0},
                                                            {"Ο Εργοδότης", 400, 0},
                                                            {"Αικ/νη Σταθάκη", 200, 40}}) {
    for (FieldToken& t : fixtures::line_tokens(line, x, top)) tokens.push_back(std::move(t));
  }
  const auto records = layout_fields(tokens, {});
  ASSERT_EQ(records.size(), 1u);
  // Each of the three headings takes two tokens, 0 to 5, which leaves 6 and 7 for the name.
  EXPECT_EQ(records[0].indices, (std::vector<std::size_t>{6, 7}));
}

// Records are the same when both kind and index list agree. Here c matches a in both, so it takes
// a's place at the front. b differs in kind and d in the order of its indices, so both stay.
TEST(LayoutFields, MergeKeepsTheFirstPlaceAndTheLastRecord) {
  using R = IdentifierAssociation;
  const R a{FindingType::TAX_OFFICE, U"a", {1, 2}, "first"};
  const R b{FindingType::NAME, U"b", {1, 2}, "other kind"};
  const R c{FindingType::TAX_OFFICE, U"c", {1, 2}, "second"};
  const R d{FindingType::TAX_OFFICE, U"d", {2, 1}, "order counts"};
  EXPECT_EQ(merge_fields({a, b, c, d}), (std::vector<R>{c, b, d}));
  EXPECT_EQ(merge_fields({a, a}), (std::vector<R>{a}));
  EXPECT_TRUE(merge_fields({}).empty());
}

}  // namespace
}  // namespace quorvel
