// Signature persons on the page OCR of a rendered signer block.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text.h"
#include "detectors/signature_person_fields.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/privacy_layout_fields_words.h"
#include "pdf/pdf_engine.h"
#include "support/form_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::TempDir;

// Renders the first page of a generated PDF, runs OCR on it, turns the words into field tokens and
// expects person detection to return both signers with their abbreviated given names.
TEST(SignaturePeopleOcr, BothPersonsOfARenderedSignerBlock) {
  TempDir dir;
  const auto doc =
      pdf::Document::open(fixtures::signer_block_pdf(dir / "signers.pdf", "Γ/ος Παπαδόπουλος"));
  const Image image = render_page_to_image(doc.load_page(0));
  const OcrEvidence words = ocr_words(image);
  const std::vector<FieldToken> tokens = privacy_layout_fields::word_tokens(words);
  std::vector<std::string> people;
  // No page image is passed, so both persons must come from the tokens alone.
  for (const IdentifierAssociation& a : signature_person_fields::signature_people(tokens)) {
    EXPECT_EQ(a.context, signature_person_fields::PERSON_BLOCK_CONTEXT);
    people.push_back(text::to_utf8(a.text));
  }
  // Order and count matter here; the second signer comes from the fixture, not from this test's
  // argument.
  EXPECT_EQ(people, (std::vector<std::string>{"Γ/ος Παπαδόπουλος", "Αικ/νη Σταθάκη"}));
  EXPECT_FALSE(privacy_layout_fields::signature_value(U"Γ/ος Παπαδόπουλος"));
}

}  // namespace
}  // namespace quorvel
