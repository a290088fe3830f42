// A three-page Greek document from the detectors' findings to the painted
// copy: persons named by relationship and role phrases, a person established
// on page 1 found again on page 3 in prose and in a row-label cell, a given
// name next to an established one proposed for review, and trusted native
// given names; on a page box at (0, 0) and on one at (100, 100).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "names/native_given_names.h"
#include "names/person_context.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/person_pdf_fixtures.h"

namespace quorvel {
namespace {

namespace pc = person_context;
using fixtures::WordDraw;

// Words of one line at PDF height y, each `gap` points after the previous.
std::vector<WordDraw> line(fixtures::FixtureDoc& doc, const std::vector<std::string>& words,
                           double y, double gap = 3.3, double x = 72) {
  std::vector<WordDraw> out;
  for (const std::string& w : words) {
    out.emplace_back(w, x, y);
    double advance = 0;
    for (char32_t c : text::to_u32(w)) advance += doc.font().advance_em(c) * 12;
    x += advance + gap;
  }
  return out;
}

std::filesystem::path document(const std::filesystem::path& path, double shift) {
  fixtures::FixtureDoc doc;
  const auto join = [](std::vector<WordDraw> a, const std::vector<WordDraw>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  doc.add_page(fixtures::words_page(
      doc, join(line(doc, {"Η", "κόρη", "μου", "Μαρία", "ήρθε."}, 700),
                line(doc, {"Ο", "Γεώργιος", "Παπαδόπουλος", "υπογράφει."}, 650))));
  fixtures::PageSpec second;
  second.media_box = {shift, shift, 612 + shift, 792 + shift};
  std::vector<WordDraw> words = join(line(doc, {"ο", "δικηγόρος", "Νικόλαος", "ήρθε."}, 700),
                                     line(doc, {"ο", "γιος", "του", "Γεωργίου", "Νικολάου"}, 650));
  for (WordDraw& w : words) {
    w.x += shift;
    w.y += shift;
  }
  doc.add_page(fixtures::words_page(doc, words, second));
  doc.add_page(fixtures::words_page(
      doc, join(join(line(doc, {"με", "τον", "Γεώργιος", "Παπαδόπουλος", "σήμερα."}, 700),
                     line(doc, {"Γεώργιος", "Παπαδόπουλος", "|", "ΑΦΜ", "|", "123456789"}, 650, 7)),
                line(doc, {"Παρούσα", "η", "Ελένη."}, 600))));
  doc.save(path);
  return path;
}

using Row = std::tuple<int, std::string, std::string, std::string, Confidence>;

Row row_of(const Finding& f) {
  return {f.page_number, f.text, f.source, f.association_context.value_or(""), f.confidence()};
}

struct Analysed {
  std::vector<Finding> recovered;
  std::vector<Finding> trusted;
};

Analysed analyse(const std::filesystem::path& pdf, const std::string& version) {
  const Finding seed =
      fixtures::located_finding(pdf, 0, FindingType::NAME, "Γεώργιος Παπαδόπουλος", version);
  const pdf::Document doc = pdf::Document::open(pdf);
  std::vector<pc::PageTokens> pages;
  for (int p = 0; p < doc.page_count(); ++p) pages.push_back(pc::native_tokens(doc.load_page(p)));
  Analysed out;
  out.recovered = pc::recover(pages, std::vector<Finding>{seed}, version);
  auto findings = std::make_shared<const std::vector<Finding>>(out.recovered);
  for (int p = 0; p < doc.page_count(); ++p) {
    findings = native_given_names::recover_native(doc.load_page(p), findings, p, version);
  }
  out.trusted = *findings;
  return out;
}

TEST(PersonContextDocument, PersonsInContextAndTrustedNamesArePaintedOverTheirInk) {
  fixtures::TempDir dir;
  const auto pdf = document(dir / "persons.pdf", 0);
  const std::string version = document_version(pdf);
  const Analysed got = analyse(pdf, version);

  std::vector<Row> recovered;
  for (const Finding& f : got.recovered) recovered.push_back(row_of(f));
  const std::vector<Row> expected{
      {0, "Γεώργιος Παπαδόπουλος", "regex", "", Confidence::HIGH},
      {0, "Μαρία", "person_context", "bounded_person_relationship", Confidence::HIGH},
      {1, "Γεωργίου", "person_context", "bounded_person_relationship", Confidence::HIGH},
      {1, "Νικόλαος", "person_context", "bounded_person_role", Confidence::HIGH},
      // The established Γεωργίου is found again in its declined forms, after
      // an article and as a row label.
      {0, "Γεώργιος", "person_context", "established_person_occurrence", Confidence::HIGH},
      {2, "Γεώργιος", "person_context", "established_person_occurrence", Confidence::HIGH},
      {2, "Γεώργιος Παπαδόπουλος", "person_context", "established_person_occurrence",
       Confidence::HIGH},
      {2, "Γεώργιος", "person_context", "established_person_table", Confidence::HIGH},
      {2, "Γεώργιος Παπαδόπουλος", "person_context", "established_person_table", Confidence::HIGH},
      {1, "Νικολάου", "person_context", "adjacent_given_review", Confidence::REVIEW},
  };
  EXPECT_EQ(recovered, expected);
  // Each person finding lies over its own words, one part per word.
  for (const Finding& f : got.recovered) {
    if (f.source != "person_context") continue;
    SCOPED_TRACE(f.text);
    const pdf::Page page = pdf::Document::open(pdf).load_page(f.page_number);
    const int occurrence =
        f.page_number == 2 && f.association_context == "established_person_table";
    const std::optional<BBox> ink = fixtures::glyph_envelope(page, f.text, occurrence);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(f.bbox->x0, ink->x0, 1e-6);
    EXPECT_NEAR(f.bbox->y0, ink->y0, 1e-6);
    EXPECT_NEAR(f.bbox->x1, ink->x1, 1e-6);
    EXPECT_NEAR(f.bbox->y1, ink->y1, 1e-6);
    EXPECT_EQ(f.bbox_parts.size(),
              static_cast<std::size_t>(std::count(f.text.begin(), f.text.end(), ' ') + 1));
  }

  // The trusted native given names: the REVIEW proposal gives way to one,
  // the HIGH names at their places keep them.
  std::vector<Row> trusted;
  for (const Finding& f : got.trusted) {
    if (f.source == "native_given_name") trusted.push_back(row_of(f));
  }
  EXPECT_EQ(trusted,
            (std::vector<Row>{
                {1, "Νικολάου", "native_given_name", "trusted_native_given", Confidence::HIGH},
                {2, "Ελένη", "native_given_name", "trusted_native_given", Confidence::HIGH},
            }));
  EXPECT_EQ(std::count_if(
                got.trusted.begin(), got.trusted.end(),
                [](const Finding& f) { return f.association_context == "adjacent_given_review"; }),
            0);

  // The same document with page 2's box starting at (100, 100) gives the same
  // findings at the same places.
  const auto shifted_pdf = document(dir / "shifted.pdf", 100);
  const Analysed shifted = analyse(shifted_pdf, document_version(shifted_pdf));
  ASSERT_EQ(shifted.trusted.size(), got.trusted.size());
  for (std::size_t k = 0; k < got.trusted.size(); ++k) {
    const Finding& a = got.trusted[k];
    const Finding& b = shifted.trusted[k];
    SCOPED_TRACE(a.text);
    EXPECT_EQ(row_of(a), row_of(b));
    for (const auto& [u, v] : {std::pair{a.bbox->x0, b.bbox->x0},
                               {a.bbox->y0, b.bbox->y0},
                               {a.bbox->x1, b.bbox->x1},
                               {a.bbox->y1, b.bbox->y1}}) {
      EXPECT_NEAR(u, v, 1e-3);
    }
  }

  // Painted: every glyph pixel of each added finding is dark in the copy.
  for (const auto& [source, analysed] : {std::pair{pdf, got}, std::pair{shifted_pdf, shifted}}) {
    std::vector<Finding> added;
    for (const Finding& f : analysed.trusted) {
      if (f.source == "person_context" || f.source == "native_given_name") added.push_back(f);
    }
    DetectionOptions options;
    options.names = true;
    const VezizeionSummary summary =
        vezize_confirmed_findings(source, dir / "painted.pdf", added, options);
    EXPECT_TRUE(summary.unresolved().empty());
    const std::vector<Image> before = fixtures::renders(source, DEFAULT_DPI);
    const std::vector<Image> after = fixtures::renders(summary.output_path, DEFAULT_DPI);
    for (const Finding& f : added) {
      SCOPED_TRACE(f.text);
      const double s = DEFAULT_DPI / 72.0;
      const Image& src = before.at(static_cast<std::size_t>(f.page_number));
      const Image& out = after.at(static_cast<std::size_t>(f.page_number));
      int ink = 0;
      int light = 0;
      for (const BBox& part : f.rectangles()) {
        for (int y = static_cast<int>(part.y0 * s); y < static_cast<int>(part.y1 * s); ++y) {
          for (int x = static_cast<int>(part.x0 * s); x < static_cast<int>(part.x1 * s); ++x) {
            if (luma(src.rgb(x, y)) >= 128) continue;
            ++ink;
            if (luma(out.rgb(x, y)) >= 80) ++light;
          }
        }
      }
      EXPECT_GT(ink, 20);
      EXPECT_EQ(light, 0);
    }
  }
}

}  // namespace
}  // namespace quorvel
