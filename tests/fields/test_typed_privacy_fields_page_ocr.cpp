// The generated typed-field page rendered and read by the page OCR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "fields/typed_privacy_fields_association.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"
#include "support/form_fixtures.h"
#include "support/tax_office_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

// Runs the typed-field association twice over the first page of one form PDF, on the tokens of the
// native read and on the words OCR finds in the rendered image, and requires the same kinds and
// texts in the same order. The count of six is asserted first, so two empty lists cannot pass as
// agreement.
TEST(TypedFieldPageOcr, TheRenderGivesTheNativeKindsAndTexts) {
  fixtures::TempDir dir;
  const std::filesystem::path pdf = fixtures::typed_form_pdf(dir / "typed.pdf");
  const fixtures::FormRead native = fixtures::read_form(pdf);
  const Image image = render_page_to_image(pdf::Document::open(pdf).load_page(0));
  const std::vector<FieldToken> words = fixtures::ocr_tokens(image);

  // Reduces a record to kind and UTF-8 text, so boxes that differ slightly between the two reads
  // cannot fail the comparison.
  const auto summary = [](const std::vector<IdentifierAssociation>& records) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const IdentifierAssociation& r : records)
      out.emplace_back(std::string(to_string(r.kind)), text::to_utf8(r.text));
    return out;
  };
  const DetectionOptions all = fixtures::options_with_all(true);
  const auto expected = summary(
      typed_privacy_fields::associate_typed_fields(native.tokens, all, std::nullopt, native.frame));
  ASSERT_EQ(expected.size(), 6u);
  EXPECT_EQ(summary(typed_privacy_fields::associate_typed_fields(words, all)), expected);
}

}  // namespace
}  // namespace quorvel
