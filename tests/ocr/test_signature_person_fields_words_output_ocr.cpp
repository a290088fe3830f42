// Signature persons on a written output whose signer surnames were painted by
// the export: the page OCR of the output's render keeps the abbreviated given
// names beside solid paint, which proves the hidden surnames; and when the
// page OCR leaves an abbreviation out, the crop readings beside the paint
// read it back.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text.h"
#include "detectors/signature_person_fields.h"
#include "export/vezizeor.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/privacy_layout_fields_words.h"
#include "ocr/signature_person_fields_words.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/form_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
namespace spf = signature_person_fields;
using text::u32;

const std::string kPaintedContext =
    std::string(spf::PERSON_BLOCK_CONTEXT) + std::string(spf::PAINTED_SURNAME_SUFFIX);

// The visible abbreviations of the two signers, left column first.
const std::vector<std::string> kAbbreviations = {"Γ/ος", "Αικ/νη"};

struct PaintedBlock {
  fs::path pdf;
  Image output;                    // the written output's first page at the paint resolution
  std::vector<FieldToken> tokens;  // its page OCR
};

// The signer block with both surnames confirmed as names and exported.
PaintedBlock painted_block(const fixtures::TempDir& dir) {
  PaintedBlock block;
  block.pdf = fixtures::signer_block_pdf(dir / "signers.pdf", "Γ/ος Παπαδόπουλος");
  const std::string version = document_version(block.pdf);
  std::vector<Finding> surnames;
  for (std::string_view surname : {"Παπαδόπουλος", "Σταθάκη"}) {
    surnames.push_back(
        fixtures::located_finding(block.pdf, 0, FindingType::NAME, surname, version));
  }
  const VezizeionSummary summary =
      vezize_confirmed_findings(block.pdf, dir / "signers_out.pdf", surnames);
  EXPECT_TRUE(summary.unresolved().empty());
  block.output = fixtures::renders(summary.output_path, DEFAULT_DPI).at(0);
  block.tokens = privacy_layout_fields::word_tokens(ocr_words(block.output));
  return block;
}

// The device box of `word` on the source page, in render pixels.
TokenBox source_pixels(const fs::path& pdf, std::string_view word) {
  const BBox b = fixtures::glyph_envelope(pdf::Document::open(pdf).load_page(0), word).value();
  const double s = DEFAULT_DPI / 72.0;
  return {b.x0 * s, b.y0 * s, b.x1 * s, b.y1 * s};
}

// The value box holds the abbreviation's glyphs within a few pixels.
void expect_around(const TokenBox& value, const TokenBox& glyphs) {
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(value[k], glyphs[k], 6) << k;
}

std::vector<std::string> texts(const std::vector<IdentifierAssociation>& records) {
  std::vector<std::string> out;
  for (const IdentifierAssociation& a : records) out.push_back(text::to_utf8(a.text));
  return out;
}

TEST(SignatureOutputOcr, PaintBesideAVisibleAbbreviationProvesTheHiddenSurname) {
  fixtures::TempDir dir;
  const PaintedBlock block = painted_block(dir);

  // Without the image no surname is visible, so no person.
  EXPECT_TRUE(spf::signature_people(block.tokens).empty());

  const std::vector<IdentifierAssociation> people =
      spf::signature_people(block.tokens, &block.output);
  ASSERT_EQ(texts(people), kAbbreviations);
  for (std::size_t k = 0; k < people.size(); ++k) {
    const IdentifierAssociation& a = people[k];
    EXPECT_EQ(a.context, kPaintedContext);
    ASSERT_EQ(a.indices.size(), 1u);
    EXPECT_EQ(block.tokens[a.indices[0]].text, u32(kAbbreviations[k]));
    ASSERT_EQ(a.value_boxes.size(), 1u);
    EXPECT_EQ(a.value_boxes[0], *block.tokens[a.indices[0]].box);
    expect_around(a.value_boxes[0], source_pixels(block.pdf, kAbbreviations[k]));
  }
}

TEST(SignatureOutputOcr, AnAbbreviationLeftOutOfThePageOcrIsReadBesideThePaint) {
  fixtures::TempDir dir;
  const PaintedBlock block = painted_block(dir);
  std::vector<FieldToken> tokens = block.tokens;
  const auto abbreviation = [](const FieldToken& t) {
    return std::find(kAbbreviations.begin(), kAbbreviations.end(), text::to_utf8(t.text)) !=
           kAbbreviations.end();
  };
  ASSERT_EQ(std::count_if(tokens.begin(), tokens.end(), abbreviation), 2);
  std::erase_if(tokens, abbreviation);
  // The page OCR without them gives no person at all.
  EXPECT_TRUE(spf::signature_people(tokens, &block.output).empty());

  const std::vector<IdentifierAssociation> read =
      spf::signature_people_from_paint(block.output, tokens);
  ASSERT_EQ(texts(read), kAbbreviations);
  for (std::size_t k = 0; k < read.size(); ++k) {
    EXPECT_EQ(read[k].context, spf::INK_BESIDE_PAINT_CONTEXT);
    EXPECT_TRUE(read[k].indices.empty());
    ASSERT_EQ(read[k].value_boxes.size(), 1u);
    expect_around(read[k].value_boxes[0], source_pixels(block.pdf, kAbbreviations[k]));
  }

  // The unpainted source has no surname paint to read beside.
  const Image source = fixtures::renders(block.pdf, DEFAULT_DPI).at(0);
  std::vector<FieldToken> plain = privacy_layout_fields::word_tokens(ocr_words(source));
  std::erase_if(plain, abbreviation);
  EXPECT_TRUE(spf::signature_people_from_paint(source, plain).empty());
}

}  // namespace
}  // namespace quorvel
