// A hit that the OCR of a copy reads as a field label and the black paint
// beside it ("Κάρτα: " and a painted card number read as "Κάρτα ΕΕ"): no
// residue on an upright text page, on a page shown turned by /Rotate 90 and
// on a scan, while any other ink under the hit keeps it blocking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "export/vezizeor.h"
#include "ocr/pdf_ocr_pipeline.h"  // render_page_to_image
#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/road_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Block = nlohmann::ordered_json;

constexpr std::string_view kCard = "4111111111111111";
constexpr double kPoint = 72.0 / DEFAULT_DPI;

BBox grown(const BBox& b, double by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }
BBox envelope_of(const BBox& a, const BBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

ResidualFinding read_back(int page, const BBox& box, std::string text) {
  ResidualFinding h;
  h.page_number = page;
  h.text = std::move(text);
  h.label = "COMPANY_NAME";
  h.bbox_parts = {box};
  h.extraction = Extraction::OCR;
  return h;
}

Block assessed(const fs::path& source, const fs::path& output,
               const std::vector<ResidualFinding>& hits, const std::vector<Finding>& selected,
               const VezizeionSummary& summary) {
  ResidualScanResult r;
  r.findings = hits;
  r.clean = hits.empty();
  r.output_version = document_version(output);
  return assess_residuals(source, output, r, selected, summary.outcomes, selected);
}

// Two text pages, the second drawn turned and shown upright by /Rotate 90,
// each with four card lines: the number alone after the label, the number
// and a "7" after it, a "7" between the label and the number, and a name
// (no label) before the number.
struct TextCopy {
  fixtures::TempDir dir;
  fs::path source = dir / "cards.pdf";
  fs::path output = dir / "cards_out.pdf";
  std::vector<Finding> selected;
  VezizeionSummary summary;

  TextCopy() {
    std::vector<fixtures::RoadPage> pages(2);
    pages[1].landscape = true;
    for (fixtures::RoadPage& page : pages) {
      const auto line = [](double y, std::vector<fixtures::Piece> pieces) {
        return fixtures::Line{72, y, 12, std::move(pieces)};
      };
      const fixtures::Piece card{std::string(kCard), 0};
      page.lines = {line(500, {{"Κάρτα: ", fixtures::kContext}, card}),
                    line(440, {{"Κάρτα: ", fixtures::kContext}, card, {" 7", fixtures::kContext}}),
                    line(380, {{"Κάρτα: 7 ", fixtures::kContext}, card}),
                    line(320, {{"Γεώργιος ", fixtures::kContext}, card})};
    }
    fixtures::write_file(source, fixtures::road_pdf(pages));
    const std::string version = document_version(source);
    for (int page = 0; page < 2; ++page) {
      for (int line = 0; line < 4; ++line) {
        selected.push_back(fixtures::located_finding(source, page, FindingType::CARD_NUMBER, kCard,
                                                     version, line));
      }
    }
    summary = vezize_confirmed_findings(source, output, selected, fixtures::main_window_options());
  }

  // The glyph envelope of `text` on line `line` of page `page`.
  BBox glyphs(int page, std::string_view text, int occurrence) const {
    const pdf::Page p = pdf::Document::open(source).load_page(page);
    return fixtures::glyph_envelope(p, text, occurrence).value();
  }
};

TEST(LabelBesidePaint, ClearedOnUprightAndTurnedTextPagesOnlyWhenNothingElseIsInked) {
  const TextCopy copy;
  ASSERT_EQ(copy.summary.outcomes.size(), 8u);
  struct Case {
    const char* what;
    int line;
    const char* read;  // as the OCR reads it
    bool with_seven;   // the hit's box reaches the "7"
    bool cleared;
  };
  const Case cases[] = {
      {"label and paint", 0, "Κάρτα ΕΕ", false, true},
      {"label, paint and the digit after it", 1, "Κάρτα ΕΕ 7", true, false},
      {"label and paint, the digit after it outside the box", 1, "Κάρτα ΕΕ", false, true},
      {"label, a digit and paint", 2, "Κάρτα 7 ΕΕ", false, false},
      {"the same read without the digit", 2, "Κάρτα ΕΕ", false, false},
      {"a name and paint", 3, "Γεώργιος ΕΕ", false, false},
  };
  for (int page = 0; page < 2; ++page) {
    std::vector<ResidualFinding> hits;
    for (const Case& c : cases) {
      const BBox label =
          c.line == 3 ? copy.glyphs(page, "Γεώργιος", 0) : copy.glyphs(page, "Κάρτα:", c.line);
      BBox box = envelope_of(label, copy.selected[static_cast<std::size_t>(page * 4 + c.line)].bbox.value());
      if (c.with_seven) box = envelope_of(box, copy.glyphs(page, "7", c.line == 1 ? 0 : 1));
      hits.push_back(read_back(page, grown(box, 1), c.read));
    }
    const Block block = assessed(copy.source, copy.output, hits, copy.selected, copy.summary);
    ASSERT_EQ(block["status"], "completed");
    EXPECT_EQ(block["verified_occurrences"], 8);
    const std::vector<int> cleared = block["cleared_indices"].get<std::vector<int>>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(std::string(cases[i].what) + (page == 0 ? ", upright" : ", turned"));
      const bool is_cleared = std::find(cleared.begin(), cleared.end(), static_cast<int>(i)) != cleared.end();
      EXPECT_EQ(is_cleared, cases[i].cleared) << block["decisions"][i].dump();
      if (cases[i].cleared) {
        EXPECT_EQ(block["decisions"][i]["reason_code"], "VERIFIED_SOURCE_COVERAGE_AND_PAINT_ARTIFACT");
      }
    }
  }
}

// Lines of a card statement and of a signature list, each with one painted
// value, on four pages: upright, drawn turned and shown upright by /Rotate
// 90, and upright in page space but shown turned by /Rotate 90 and by
// /Rotate 270, so that the copy shows the text running down and up.
struct PaintedLines {
  // One printed line: context before the value, the value, context after.
  struct Printed {
    const char* before;
    FindingType type;
    const char* value;
    const char* after;
  };
  static constexpr Printed kLines[] = {
      {"Κάρτα: ", FindingType::CARD_NUMBER, "4111111111111111", ""},
      {"Αρ. Κάρτας: ", FindingType::CARD_NUMBER, "5500000000000004", ""},
      {"Αγγελική ", FindingType::NAME, "Παπαδάκη", ""},
      {"Χρ. ", FindingType::NAME, "Νικολάου", ""},
      {"Κάρτα: ", FindingType::CARD_NUMBER, "4012888888881881", " Σταύρου Τηλ:"},
      {"Κάρτα: ", FindingType::CARD_NUMBER, "4222222222222220", " Σταύρου"},
  };
  static constexpr int kPages = 4;
  static constexpr const char* kPageNames[kPages] = {
      "upright", "drawn turned, shown upright", "shown turned by /Rotate 90",
      "shown turned by /Rotate 270"};

  fixtures::TempDir dir;
  fs::path source = dir / "statement.pdf";
  fs::path output = dir / "statement_out.pdf";
  std::vector<Finding> selected;  // page by page, line by line
  VezizeionSummary summary;

  PaintedLines() {
    std::vector<fixtures::RoadPage> pages(kPages);
    pages[1].landscape = true;
    pages[2].rotate = 90;
    pages[3].rotate = 270;
    for (fixtures::RoadPage& page : pages) {
      double y = 620;
      for (const Printed& l : kLines) {
        std::vector<fixtures::Piece> pieces = {{l.before, fixtures::kContext}, {l.value, 0}};
        if (*l.after != '\0') pieces.push_back({l.after, fixtures::kContext});
        page.lines.push_back(fixtures::Line{72, y, 12, std::move(pieces)});
        y -= 60;
      }
    }
    fixtures::write_file(source, fixtures::road_pdf(pages));
    const std::string version = document_version(source);
    for (int page = 0; page < kPages; ++page) {
      for (const Printed& l : kLines) {
        selected.push_back(fixtures::located_finding(source, page, l.type, l.value, version));
      }
    }
    summary = vezize_confirmed_findings(source, output, selected, fixtures::main_window_options());
  }

  const Finding& value(int page, int line) const {
    return selected[static_cast<std::size_t>(page) * std::size(kLines) + line];
  }

  // The glyph envelope of the `occurrence`-th `text` on page `page`.
  BBox glyphs(int page, std::string_view text, int occurrence = 0) const {
    const pdf::Page p = pdf::Document::open(source).load_page(page);
    return fixtures::glyph_envelope(p, text, occurrence).value();
  }
};

// What the OCR of the copy reads over a painted value and the print beside
// it: a label before the paint is no residue; a name before the paint, an
// initial ending in a full stop, or anything printed after the paint is.
TEST(LabelBesidePaint, OnlyALabelWhollyBeforeThePaintAndEndingInAColonIsCleared) {
  const PaintedLines copy;
  ASSERT_EQ(copy.summary.outcomes.size(), copy.selected.size());
  {
    const pdf::Document out = pdf::Document::open(copy.output);
    ASSERT_GT(out.load_page(2).width(), out.load_page(2).height()) << "the copy shows page 3 turned";
    ASSERT_GT(out.load_page(3).width(), out.load_page(3).height()) << "the copy shows page 4 turned";
  }
  struct Case {
    const char* what;
    int line;
    const char* first;   // the first printed word the hit's box holds, or none
    int occurrence;      // of `first` on the page
    const char* last;    // the last printed word after the paint it holds, or none
    const char* read;    // as the OCR reads it
    bool cleared;
  };
  const Case cases[] = {
      {"a label and the paint", 0, "Κάρτα:", 0, nullptr, "Κάρτα ΕΕ", true},
      {"a label with an abbreviation and the paint", 1, "Αρ.", 0, nullptr, "Αρ. Κάρτας: ΕΕ",
       true},
      {"a first name and the painted surname", 2, "Αγγελική", 0, nullptr, "Αγγελική ΕΕ", false},
      {"an initial and the painted surname", 3, "Χρ.", 0, nullptr, "Χρ. ΕΕ", false},
      {"a label, the paint, a surname and the next label", 4, "Κάρτα:", 1, "Τηλ:",
       "Κάρτα ΕΕ Σταύρου Τηλ:", false},
      {"a label, the paint and a surname", 5, "Κάρτα:", 2, "Σταύρου", "Κάρτα: ΕΕ Σταύρου",
       false},
      {"the paint, a surname and the next label", 4, nullptr, 0, "Τηλ:", "ΕΕ Σταύρου Τηλ:",
       false},
  };
  for (int page = 0; page < PaintedLines::kPages; ++page) {
    std::vector<ResidualFinding> hits;
    for (const Case& c : cases) {
      BBox box = copy.value(page, c.line).bbox.value();
      if (c.first != nullptr) box = envelope_of(copy.glyphs(page, c.first, c.occurrence), box);
      if (c.last != nullptr) {
        box = envelope_of(box, copy.glyphs(page, c.last, c.line == 4 ? 0 : 1));
      }
      hits.push_back(read_back(page, grown(box, 1), c.read));
    }
    const Block block = assessed(copy.source, copy.output, hits, copy.selected, copy.summary);
    ASSERT_EQ(block["status"], "completed");
    EXPECT_EQ(block["verified_occurrences"], static_cast<int>(copy.selected.size()));
    const std::vector<int> cleared = block["cleared_indices"].get<std::vector<int>>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(std::string(cases[i].what) + ", " + PaintedLines::kPageNames[page]);
      const bool is_cleared =
          std::find(cleared.begin(), cleared.end(), static_cast<int>(i)) != cleared.end();
      EXPECT_EQ(is_cleared, cases[i].cleared) << block["decisions"][i].dump();
    }
  }
}

// What the assessment hands the label rule for one page of the copy: the
// two renders as grey, the predicted export and the page's verified paint,
// with the source page's reading frame.
struct PageRasters {
  Image source;
  Image output;
  Image expected;
  Mask verified;
  pdf::ReadingFrame frame;
};

PageRasters rasters_of(const PaintedLines& copy, int page) {
  const pdf::Document source_doc = pdf::Document::open(copy.source);
  const pdf::Page source_page = source_doc.load_page(page);
  const Image source_image = render_page_to_image(source_page, DEFAULT_DPI);
  std::vector<PaintOutcome> outcomes;
  for (const PaintOutcome& o : copy.summary.outcomes) {
    if (o.finding.page_number == page) outcomes.push_back(o);
  }
  PageRasters r;
  r.expected = expected_paint_pixels(source_image, outcomes, DEFAULT_DPI,
                                     PageSize{source_page.width(), source_page.height()});
  r.source = source_image.to_grey();
  r.output = render_page_to_image(pdf::Document::open(copy.output).load_page(page), DEFAULT_DPI)
                 .to_grey();
  r.frame = source_page.text_page().frame();
  const auto union_of = [&](const OccurrenceMaskOptions& options) {
    Mask all(r.source.width(), r.source.height());
    for (const PaintOutcome& o : outcomes) {
      const std::optional<Mask> m =
          occurrence_mask(r.source, r.output, o, DEFAULT_DPI, &r.expected, options);
      if (!m) continue;
      for (int y = 0; y < all.height(); ++y) {
        for (int x = 0; x < all.width(); ++x) {
          if (m->at(x, y)) all.set(x, y);
        }
      }
    }
    return all;
  };
  const Mask coverage = union_of({.strokes = false});
  r.verified = union_of({.coverage = &coverage});
  return r;
}

// The rule itself, on every page of the copy: the label's ink it gives back
// is the label's own, where the label stands on the page, before the
// paint; ink on both sides of the paint, or after it alone, is no label.
TEST(LabelBesidePaint, TheLabelsInkIsWhollyBeforeThePaintOnEveryPage) {
  const PaintedLines copy;
  const double px = DEFAULT_DPI / 72.0;
  for (int page = 0; page < PaintedLines::kPages; ++page) {
    SCOPED_TRACE(PaintedLines::kPageNames[page]);
    const PageRasters r = rasters_of(copy, page);
    const BBox card = copy.value(page, 0).bbox.value();
    const BBox label = copy.glyphs(page, "Κάρτα:");
    const std::optional<PixelBox> found =
        label_beside_paint(read_back(page, grown(envelope_of(label, card), 1), "Κάρτα ΕΕ"),
                           r.output, r.verified, DEFAULT_DPI, r.source, r.expected, r.frame);
    ASSERT_TRUE(found.has_value());
    // Within a pixel of the label's glyphs, and clear of the value's.
    EXPECT_GE(found->left, std::floor(label.x0 * px) - 1);
    EXPECT_GE(found->top, std::floor(label.y0 * px) - 1);
    EXPECT_LE(found->right, std::ceil(label.x1 * px) + 1);
    EXPECT_LE(found->bottom, std::ceil(label.y1 * px) + 1);
    const bool apart = found->right <= card.x0 * px || found->left >= card.x1 * px ||
                       found->bottom <= card.y0 * px || found->top >= card.y1 * px;
    EXPECT_TRUE(apart);

    struct Case {
      const char* what;
      const char* first;  // printed word the box starts at, or none (at the paint)
      int occurrence;
      const char* read;
    };
    const Case refused[] = {
        {"a label, the paint, a surname and the next label", "Κάρτα:", 1,
         "Κάρτα ΕΕ Σταύρου Τηλ:"},
        {"the paint, a surname and the next label", nullptr, 0, "ΕΕ Σταύρου Τηλ:"},
    };
    for (const Case& c : refused) {
      SCOPED_TRACE(c.what);
      BBox box = envelope_of(copy.value(page, 4).bbox.value(), copy.glyphs(page, "Τηλ:"));
      if (c.first != nullptr) box = envelope_of(copy.glyphs(page, c.first, c.occurrence), box);
      EXPECT_FALSE(label_beside_paint(read_back(page, grown(box, 1), c.read), r.output,
                                      r.verified, DEFAULT_DPI, r.source, r.expected, r.frame)
                       .has_value());
    }
  }
}

// On every page, upright or shown turned, a known finding under the label's
// ink keeps the hit: the label's ink is placed where it is on the page.
TEST(LabelBesidePaint, AKnownValueUnderTheLabelKeepsTheHitOnTurnedPagesToo) {
  const PaintedLines copy;
  for (int page = 0; page < PaintedLines::kPages; ++page) {
    SCOPED_TRACE(PaintedLines::kPageNames[page]);
    const BBox label = copy.glyphs(page, "Κάρτα:");
    const Finding& card = copy.value(page, 0);
    Finding name(FindingType::COMPANY_NAME, "Κάρτα", page, "typed");
    name.bbox = label;
    name.source_version = card.source_version;
    std::vector<Finding> known = copy.selected;
    known.push_back(name);
    ResidualScanResult r;
    r.findings = {read_back(page, grown(envelope_of(label, card.bbox.value()), 1), "Κάρτα ΕΕ")};
    r.output_version = document_version(copy.output);
    const Block without = assess_residuals(copy.source, copy.output, r, copy.selected,
                                           copy.summary.outcomes, copy.selected);
    const Block with = assess_residuals(copy.source, copy.output, r, copy.selected,
                                        copy.summary.outcomes, known);
    EXPECT_EQ(without["cleared_indices"], Block::parse("[0]"));
    EXPECT_EQ(with["cleared_indices"], Block::array());
  }
}

// A label known as a value of its own is not a label.
TEST(LabelBesidePaint, AKnownValueUnderTheLabelKeepsTheHit) {
  const TextCopy copy;
  const BBox label = copy.glyphs(0, "Κάρτα:", 0);
  const BBox box = grown(envelope_of(label, copy.selected[0].bbox.value()), 1);
  std::vector<Finding> known = copy.selected;
  Finding name(FindingType::COMPANY_NAME, "Κάρτα", 0, "typed");
  name.bbox = label;
  name.source_version = copy.selected[0].source_version;
  known.push_back(name);
  ResidualScanResult r;
  r.findings = {read_back(0, box, "Κάρτα ΕΕ")};
  r.output_version = document_version(copy.output);
  const Block without = assess_residuals(copy.source, copy.output, r, copy.selected,
                                         copy.summary.outcomes, copy.selected);
  const Block with = assess_residuals(copy.source, copy.output, r, copy.selected,
                                      copy.summary.outcomes, known);
  EXPECT_EQ(without["cleared_indices"], Block::parse("[0]"));
  EXPECT_EQ(with["cleared_indices"], Block::array());
}

// The scanner's copy of the generated corpus, every marked value painted:
// each label (a colon ending it) beside its painted value, read with the
// paint, is no residue, on the first page and on the second, stored sideways
// under /Rotate 90.
TEST(LabelBesidePaint, ClearedOnAScan) {
  fixtures::TempDir dir;
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir / "native.pdf", 2);
  const fixtures::ScannedCorpus scan = fixtures::scanned_copy_pdf(native, dir / "scan.pdf");
  const fs::path output = dir / "scan_out.pdf";
  const std::string version = document_version(scan.pdf);
  const auto points = [](const std::array<double, 4>& px) {
    return BBox{px[0] * kPoint, px[1] * kPoint, px[2] * kPoint, px[3] * kPoint};
  };
  std::vector<Finding> selected;
  for (const fixtures::MarkedValue& v : scan.values) {
    Finding f(v.type, v.text, v.page, "regex");
    f.ocr_only = true;
    f.source_version = version;
    f.bbox = points(v.pixel_box);
    f.bbox_parts = {*f.bbox};
    selected.push_back(f);
  }
  const VezizeionSummary summary =
      vezize_confirmed_findings(scan.pdf, output, selected, fixtures::main_window_options());
  // Each label and the value that follows it on its row.
  std::vector<ResidualFinding> hits;
  std::set<int> pages;
  for (const fixtures::DrawnLabel& l : scan.labels) {
    if (!l.text.ends_with(':')) continue;
    const BBox label = points(l.pixel_box);
    for (const Finding& f : selected) {
      const BBox& v = *f.bbox;
      const bool same_row = f.page_number == l.page && v.y0 < label.y1 && label.y0 < v.y1;
      if (!same_row || v.x0 <= label.x1 || v.x0 - label.x1 > 20) continue;
      hits.push_back(read_back(l.page, grown(envelope_of(label, v), 1), l.text + " ΕΕ"));
      pages.insert(l.page);
    }
  }
  ASSERT_GE(hits.size(), 4u);
  ASSERT_EQ(pages, (std::set<int>{0, 1}));
  const Block block = assessed(scan.pdf, output, hits, selected, summary);
  ASSERT_EQ(block["status"], "completed");
  // A label read with a value whose paint is not proved stays, so count
  // those that are.
  std::string kept;
  for (const int i : block["retained_indices"].get<std::vector<int>>()) {
    kept += "\n  \"" + hits[static_cast<std::size_t>(i)].text + "\"";
  }
  EXPECT_GE(block["cleared_indices"].size() * 10, hits.size() * 9) << kept;
}

}  // namespace
}  // namespace quorvel
