// Occurrence geometry on turned pages: a page whose /Rotate shows its text
// running down, upside down or up, and a landscape page whose turned content
// /Rotate shows upright. Every value must be found, bound and located there
// as on the upright page: the same places, the same rows, and boxes that are
// the upright boxes in the page's reading frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "export/paint_geometry.h"
#include "location/occurrences.h"
#include "pdf/pdf_engine.h"
#include "support/occurrence_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;
using fixtures::TextRun;
using fixtures::TextRunPage;

// A tax number, a name printed twice, an IBAN that wraps under its own start,
// an address that wraps under the start of its label's line, an IBAN whose
// continuation stands in another column, and an IBAN on one line.
const std::vector<TextRun>& turned_runs() {
  static const std::vector<TextRun> runs = {
      {72, 760, 12, "ΑΦΜ 123456789"},
      {72, 740, 12, "Νίκος Δήμου και Νίκος Δήμου"},
      {72, 700, 11, "GR16 0110 1250"},
      {72, 686, 11, "0000 0001 2300 695"},
      {72, 650, 12, "Διεύθυνση: Λεωφόρος Βασιλίσσης"},
      {72, 636, 12, "Σοφίας 112, Τ.Κ. 11527 Αθήνα"},
      {72, 600, 11, "GR16 0110 1250"},
      {300, 586, 11, "0000 0001 2300 695"},
      {72, 560, 11, "IBAN GR16 0110 1250 0000 0001 2300 695"},
  };
  return runs;
}

// The detector's reading of the page: the runs, one line each.
std::u32string detector_text() {
  std::u32string text;
  for (const TextRun& run : turned_runs()) text += text::to_u32(run.text) + U"\n";
  return text;
}

Finding finding(FindingType type, std::string text, int page) {
  return Finding(type, std::move(text), page, "regex");
}

const Finding kIban = finding(FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695", 0);
const Finding kAddress = finding(FindingType::ADDRESS, "Λεωφόρος Βασιλίσσης Σοφίας 112", 0);
const Finding kName = finding(FindingType::NAME, "Νίκος Δήμου", 0);

// Checks that boxes of a turned page, read in its frame, are the upright
// page's boxes moved by one translation for the whole page.
class SameAsUpright {
 public:
  SameAsUpright(const pdf::ReadingFrame& frame, std::string what)
      : frame_(frame), what_(std::move(what)) {}

  void boxes(const std::vector<BBox>& turned, const std::vector<BBox>& upright,
             const std::string& of) {
    ASSERT_EQ(turned.size(), upright.size()) << what_ << " " << of;
    for (std::size_t i = 0; i < turned.size(); ++i) box(turned[i], upright[i], of);
  }

  // Same count, same rows, the same boxes in the frame.
  void findings(const std::vector<Finding>& turned, const std::vector<Finding>& upright,
                const std::string& of) {
    ASSERT_EQ(turned.size(), upright.size()) << what_ << " " << of;
    for (std::size_t i = 0; i < turned.size(); ++i) {
      ASSERT_EQ(turned[i].bbox.has_value(), upright[i].bbox.has_value()) << what_ << " " << of;
      if (turned[i].bbox) box(*turned[i].bbox, *upright[i].bbox, of);
      boxes(turned[i].bbox_parts, upright[i].bbox_parts, of + " rows");
    }
  }

 private:
  void box(const BBox& turned, const BBox& upright, const std::string& of) {
    const BBox f = frame_.to_frame(BBox{turned.x0, turned.y0, turned.x1, turned.y1});
    if (!shift_) shift_ = {f.x0 - upright.x0, f.y0 - upright.y0};
    const auto [dx, dy] = *shift_;
    EXPECT_NEAR(f.x0 - dx, upright.x0, 1e-3) << what_ << " " << of;
    EXPECT_NEAR(f.y0 - dy, upright.y0, 1e-3) << what_ << " " << of;
    EXPECT_NEAR(f.x1 - dx, upright.x1, 1e-3) << what_ << " " << of;
    EXPECT_NEAR(f.y1 - dy, upright.y1, 1e-3) << what_ << " " << of;
  }

  pdf::ReadingFrame frame_;
  std::string what_;
  std::optional<std::pair<double, double>> shift_;
};

TEST(TurnedPages, ValuesAreFoundBoundAndLocatedAsOnTheUprightPage) {
  TempDir dir;
  const std::vector<TextRun>& runs = turned_runs();
  const auto rotated = fixtures::text_runs_pdf(
      dir / "rotated.pdf", std::vector<TextRunPage>{{runs, {0, 0, 612, 792}, 0, {}},
                                                    {runs, {0, 0, 612, 792}, 90, {}},
                                                    {runs, {0, 0, 612, 792}, 180, {}},
                                                    {runs, {0, 0, 612, 792}, 270, {}}});
  const auto landscape = fixtures::landscape_text_runs_pdf(
      dir / "landscape.pdf", std::vector<TextRunPage>{{runs, {0, 0, 612, 792}, 0, {}}});
  const pdf::Document upright_doc = pdf::Document::open(rotated);
  const pdf::Page upright = upright_doc.load_page(0);
  ASSERT_TRUE(upright.text_page().frame().is_identity());

  // What the upright page gives, and what a turned page must give too.
  const std::vector<Finding> ibans = native_whitespace_occurrences(upright, kIban);
  ASSERT_EQ(ibans.size(), 2u) << "the wrap under its own start and the one-line copy";
  EXPECT_EQ(ibans[0].bbox_parts.size(), 2u);
  const std::vector<Finding> addresses = native_whitespace_occurrences(upright, kAddress);
  ASSERT_EQ(addresses.size(), 1u);
  EXPECT_EQ(addresses[0].bbox_parts.size(), 2u) << "wrapped under its label's line";
  const std::u32string text = detector_text();
  const std::size_t afm_at = text.find(U"123456789");
  const std::size_t name_at = text.rfind(U"Νίκος Δήμου");
  auto spans = [&](int page) {
    return std::vector<SpanDiscovery>{
        {finding(FindingType::AFM, "123456789", page), static_cast<std::ptrdiff_t>(afm_at),
         static_cast<std::ptrdiff_t>(afm_at + 9)},
        {finding(FindingType::NAME, "Νίκος Δήμου", page), static_cast<std::ptrdiff_t>(name_at),
         static_cast<std::ptrdiff_t>(name_at + 11)}};
  };
  const std::vector<Finding> bound = bind_native_spans(upright, text, spans(0));
  ASSERT_TRUE(bound[0].bbox && bound[1].bbox);
  auto findings_on = [](int page) {
    std::vector<Finding> out;
    for (Finding f : {kIban, kAddress, kName, finding(FindingType::AFM, "123456789", 0),
                      finding(FindingType::NAME, "Δήμου και", 0)}) {
      f.page_number = page;
      out.push_back(std::move(f));
    }
    return out;
  };
  const std::vector<Finding> located = locate_analysis(rotated, findings_on(0), {0}, {}, 200);
  ASSERT_EQ(located.size(), 6u);

  struct Case {
    std::filesystem::path pdf;
    int page;
    int turns;
    std::string what;
  };
  const Case cases[] = {{rotated, 1, 1, "/Rotate 90"},
                        {rotated, 2, 2, "/Rotate 180"},
                        {rotated, 3, 3, "/Rotate 270"},
                        {landscape, 0, 0, "landscape shown upright"}};
  for (const Case& c : cases) {
    const pdf::Document doc = pdf::Document::open(c.pdf);
    const pdf::Page page = doc.load_page(c.page);
    const pdf::TextPage text_page = page.text_page();
    ASSERT_EQ(text_page.frame().quarter_turns(), c.turns) << c.what;
    SameAsUpright same(text_page.frame(), c.what);

    for (const char* value : {"123456789", "Νίκος Δήμου", "0000 0001 2300 695"}) {
      same.boxes(native_boxes(page, value), native_boxes(upright, value), value);
    }
    same.findings(native_whitespace_occurrences(page, kIban), ibans, "IBAN");
    same.findings(native_whitespace_occurrences(page, kAddress), addresses, "address");
    same.findings(native_whitespace_occurrences(page, kName),
                  native_whitespace_occurrences(upright, kName), "name");
    same.findings(bind_native_spans(page, text, spans(c.page)), bound, "spans");
    std::vector<Finding> here = locate_analysis(c.pdf, findings_on(c.page), {c.page}, {}, 200);
    for (Finding& f : here) f.page_number = 0;
    same.findings(here, located, "located");
    same.boxes(native_token_boxes(page), native_token_boxes(upright), "glyphs");
  }
}

TEST(TurnedPages, ClippedTextIsProvenAsOnTheUprightPage) {
  TempDir dir;
  for (int rotate : {0, 90, 180, 270}) {
    const auto path = fixtures::text_runs_pdf(
        dir / ("clip" + std::to_string(rotate) + ".pdf"),
        std::vector<TextRunPage>{
            {{},
             {0, 0, 612, 792},
             rotate,
             "q -50 700 20 20 re W n BT /FH 14 Tf 72 700 Td (AWAY) Tj ET Q\n"
             "q 60 640 200 30 re W n BT /FH 14 Tf 72 650 Td (KEPT) Tj ET Q\n"}});
    const pdf::Page page = pdf::Document::open(path).load_page(0);
    const std::optional<Finding> away =
        classify_non_rendering_native(page, finding(FindingType::LABELED_IDENTIFIER, "AWAY", 0));
    ASSERT_TRUE(away) << rotate;
    EXPECT_EQ(away->visibility, Visibility::NON_RENDERING);
    EXPECT_FALSE(
        classify_non_rendering_native(page, finding(FindingType::LABELED_IDENTIFIER, "KEPT", 0)))
        << rotate;
  }
}

}  // namespace
}  // namespace quorvel
