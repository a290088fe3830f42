// Label and value on one row at tab stops, as a word processor sets them:
// the tax office after "Δ.Ο.Υ.:" and a tab is the label's value, read from
// the documents' own text layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "fields/tax_office_fields.h"
#include "fields/tax_offices.h"
#include "lexicons/lexicons.h"
#include "support/corpus_files.h"
#include "support/form_fixtures.h"

namespace quorvel {
namespace {

std::vector<std::string> tax_values(const std::filesystem::path& pdf) {
  const fixtures::FormRead form = fixtures::read_form(pdf);
  std::vector<std::string> out;
  for (const IdentifierAssociation& a : tax_fields(form.tokens, std::nullopt, {}, form.frame)) {
    EXPECT_EQ(a.kind, FindingType::TAX_OFFICE);
    EXPECT_FALSE(a.value_boxes.empty()) << text::to_utf8(a.text);
    out.push_back(text::to_utf8(a.text));
  }
  return out;
}

class TabStopFields : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_tax_offices_for_tests();
  }
};

TEST_F(TabStopFields, TheTaxOfficeAfterALabelAndATab) {
  EXPECT_EQ(tax_values(fixtures::office_test_file("payslip_tabs.pdf")),
            (std::vector<std::string>{"ΚΗΦΙΣΙΑΣ"}));
  QUORVEL_CORPUS_FILE_OR_SKIP(payslip, "office/a_payslip.pdf");
  EXPECT_EQ(tax_values(payslip), (std::vector<std::string>{"ΚΗΦΙΣΙΑΣ"}));
}

// A label column and a value column of an HTML party block: "Δ.Ο.Υ." with no
// separator in a cell of its own and the office name at the row's far end.
TEST_F(TabStopFields, TheTaxOfficeBesideASeparatorlessLabelCell) {
  QUORVEL_CORPUS_FILE_OR_SKIP(invoice, "producers/e_wp_invoice.pdf");
  EXPECT_EQ(tax_values(invoice), (std::vector<std::string>{"ΛΑΡΙΣΑΣ"}));
  // The same in a flex row and in a two-column table without borders.
  EXPECT_EQ(tax_values(std::filesystem::path(QUORVEL_SOURCE_DIR) / "tests" / "data" /
                       "producers" / "wp_tax_rows.pdf"),
            (std::vector<std::string>{"ΧΑΛΑΝΔΡΙΟΥ", "Α' ΠΕΙΡΑΙΑ"}));
}

}  // namespace
}  // namespace quorvel
