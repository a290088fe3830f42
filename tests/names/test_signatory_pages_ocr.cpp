// A printed name under a role heading, read once from the text layer and once
// by the page OCR of the same page's render: both adapters give the one
// review name of the row below the heading, boxed over all of its ink.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/image.h"
#include "names/entity_spans.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using FT = FindingType;

constexpr std::string_view kSigner = "Ελένη Δημητρίου";
constexpr std::string_view kRoleContext = "ocr_mixed_person_span:local_complete;signature_role";

DetectionOptions names_only() {
  DetectionOptions o = fixtures::options_with_all(false);
  o.names = true;
  return o;
}

fs::path secretary_pdf(const fs::path& path) {
  return fixtures::text_runs_pdf(path, {{72, 700, 12, "Η απόφαση ισχύει από σήμερα."},
                                        {260, 600, 12, "Ο Γραμματέας"},
                                        {255, 580, 12, std::string(kSigner)}});
}

// The name's glyph envelope on the page, in render pixels, two pixels wider
// on each side.
Box signer_pixels(const pdf::Page& page) {
  const BBox b = fixtures::glyph_envelope(page, kSigner).value();
  const double s = DEFAULT_DPI / 72.0;
  return {b.x0 * s - 2, b.y0 * s - 2, b.x1 * s + 2, b.y1 * s + 2};
}

TEST(SignatoryPagesOcr, ThePrintedNameUnderTheSecretaryOnTextAndOcrTokens) {
  fixtures::TempDir dir;
  const pdf::Document doc = pdf::Document::open(secretary_pdf(dir / "secretary.pdf"));
  const pdf::Page page = doc.load_page(0);
  const Image image = render_page_to_image(page, DEFAULT_DPI);
  const Box name_ink = signer_pixels(page);

  // Text layer: the page passes the prefilter and the native adapter adds the
  // name, one box per word, that holds every ink pixel of it.
  const std::u32string text = page.text_page().text();
  EXPECT_TRUE(entity_spans::may_complete_native(text, names_only()));
  const std::vector<Finding> native = entity_spans::native_complete(page, {}, names_only(), 0);
  ASSERT_EQ(native.size(), 1u);
  EXPECT_EQ(native[0].type, FT::NAME);
  EXPECT_EQ(native[0].text, kSigner);
  EXPECT_EQ(native[0].confidence(), Confidence::REVIEW);
  EXPECT_EQ(native[0].association_context, kRoleContext);
  ASSERT_EQ(native[0].bbox_parts.size(), 2u);
  const double s = DEFAULT_DPI / 72.0;
  std::vector<Box> native_pixels;
  for (const BBox& b : native[0].bbox_parts)
    native_pixels.push_back({b.x0 * s, b.y0 * s, b.x1 * s, b.y1 * s});
  const std::optional<fixtures::Ink> missed_native =
      fixtures::unpainted_ink(image, name_ink, native_pixels);
  EXPECT_FALSE(missed_native) << missed_native->x << "," << missed_native->y;

  // OCR tokens, one row per line as the OCR adapter makes them: the
  // resolver's last step adds the name, its parts padded by 5 pixels.
  const std::vector<OcrWord> words = ocr_words(image);
  const std::vector<entity_spans::FindingPtr> resolved =
      entity_spans::resolve(entity_spans::ocr_tokens(words), {}, {.company = false, .padding = 5});
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_EQ(resolved[0]->text, kSigner);
  EXPECT_EQ(resolved[0]->confidence(), Confidence::REVIEW);
  EXPECT_EQ(resolved[0]->association_context, kRoleContext);
  ASSERT_EQ(resolved[0]->bbox_parts.size(), 2u);
  std::vector<Box> padded;
  for (const BBox& b : resolved[0]->bbox_parts) padded.push_back({b.x0, b.y0, b.x1, b.y1});
  const std::optional<fixtures::Ink> missed_parts =
      fixtures::unpainted_ink(image, name_ink, padded);
  EXPECT_FALSE(missed_parts) << missed_parts->x << "," << missed_parts->y;

  // The whole OCR adapter, with the person components reconciled after the
  // resolver, still gives that one review name over all of its ink.
  const std::vector<OcrFinding> ocr = entity_spans::ocr_complete(words, {}, names_only(), 0);
  ASSERT_EQ(ocr.size(), 1u);
  const OcrFinding& found = ocr[0];
  EXPECT_EQ(found.finding.type, FT::NAME);
  EXPECT_EQ(found.finding.text, kSigner);
  EXPECT_EQ(found.finding.confidence(), Confidence::REVIEW);
  const std::optional<fixtures::Ink> missed_ocr =
      fixtures::unpainted_ink(image, name_ink, found.box_parts);
  EXPECT_FALSE(missed_ocr) << missed_ocr->x << "," << missed_ocr->y;
  // The heading itself is never part of it.
  const BBox heading = fixtures::glyph_envelope(page, "Γραμματέας").value();
  EXPECT_GT(found.box.y0, heading.y1 * s);
}

}  // namespace
}  // namespace quorvel
