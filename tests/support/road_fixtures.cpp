/*
 * Draws synthetic pages of labels and values as PDFs and checks what a written copy shows of them.
 * The checks rest on drawing the pages again with one value left out: `placed_pieces` fixes every
 * position before `road_pdf` omits anything, so the two renders differ only by that value's ink.
 * Those pixels are then looked up in the copy, where they must be dark, or are counted.
 * `expect_context_readable` turns this round, leaving out the context to find the ink that paint
 * must not touch.
 */
#include "support/road_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/image.h"
#include "base/text.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

// Kinds not named here, such as `passport`, `ip_address` and `company_name`, keep the default of
// `DetectionOptions`.
DetectionOptions main_window_options() {
  DetectionOptions o;
  o.afm = true;
  o.adt = true;
  o.names = true;
  o.amka = true;
  o.postal_code = true;
  o.phones = true;
  o.emails = true;
  o.iban = true;
  o.address = true;
  o.dates = true;
  o.birth_date = true;
  o.money_amount = true;
  o.card_number = true;
  return o;
}

// The result points into `page`, which must outlive it. A piece starts where the one before it
// ends: at size 10, five characters of advance 0.6 after x 50 put the next piece at 80.
std::vector<PlacedPiece> placed_pieces(const RoadPage& page, const DejaVuFont& font) {
  std::vector<PlacedPiece> out;
  double value_x = page.media_box[0];
  for (const Line& line : page.lines) {
    // `value_x` already includes the media box's offset, so it is not added again. Before any line
    // has held a value it is the left edge of the media box.
    double x = line.x == kUnderValue ? value_x : page.media_box[0] + line.x;
    const double y = page.media_box[1] + line.y;
    bool first_value = true;
    for (const Piece& piece : line.pieces) {
      // Only a line's first value sets the column for later lines; a line of context alone leaves
      // it unchanged.
      if (piece.value != kContext && first_value) {
        value_x = x;
        first_value = false;
      }
      out.push_back({&piece, x, y, line.size});
      for (char32_t c : text::to_u32(piece.text)) x += font.advance_em(c) * line.size;
    }
  }
  return out;
}

PageSpec road_page_frame(const RoadPage& page) {
  PageSpec spec;
  spec.media_box = page.media_box;
  spec.rotate = page.rotate;
  spec.crop_box = page.crop_box;
  return spec;
}

// The `q` and `Q` pair keeps line width and colour from reaching the text drawn after it. Rules
// get the same media box offset as the text, so they stay aligned with it.
std::string rules_content(const RoadPage& page) {
  if (page.rules.empty()) return {};
  const double dx = page.media_box[0];
  const double dy = page.media_box[1];
  std::string out = "q 0.8 w 0 G\n";
  for (const auto& [x0, y0, x1, y1] : page.rules) {
    out += std::to_string(dx + x0) + " " + std::to_string(dy + y0) + " m " +
           std::to_string(dx + x1) + " " + std::to_string(dy + y1) + " l S\n";
  }
  return out + "Q\n";
}

std::string road_pdf(const std::vector<RoadPage>& pages, int omit) {
  FixtureDoc doc;
  for (const RoadPage& p : pages) {
    PageSpec page_layout = road_page_frame(p);
    page_layout.content = rules_content(p);
    for (const PlacedPiece& placed : placed_pieces(p, doc.font())) {
      // Text is built for the omitted piece too and only its drawing is left out, so the document
      // goes through the same calls for every `omit`. Passing `kContext` drops all context at
      // once.
      const std::string drawn = doc.text(placed.x, placed.y, placed.size, placed.piece->text);
      if (placed.piece->value != omit) page_layout.content += drawn;
    }
    doc.add_page(p.landscape ? landscape_turned(std::move(page_layout)) : std::move(page_layout));
  }
  return doc.bytes();
}

// Page numbers count from 0, and a page holding the value several times appears once.
std::set<int> pages_of(const std::vector<RoadPage>& pages, int value) {
  std::set<int> out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Line& line : pages[p].lines) {
      for (const Piece& piece : line.pieces) {
        if (piece.value == value) out.insert(static_cast<int>(p));
      }
    }
  }
  return out;
}

// Checks two readings of the output: the engine's characters page by page, and the texts of the
// source analysis.
void expect_no_text(const std::filesystem::path& output) {
  const pdf::Document out = pdf::Document::open(output);
  for (int p = 0; p < out.page_count(); ++p) {
    EXPECT_TRUE(out.load_page(p).text_page().chars().empty()) << "page " << p;
  }
  for (const std::string& t : source_analysis(output)->texts) EXPECT_EQ(t, "");
}

// For pages drawn by `road_pdf` itself; the other overload takes the drawing as a function.
void expect_values_dark(const std::vector<RoadPage>& pages, const std::filesystem::path& pdf,
                        const std::filesystem::path& output, int value_count,
                        const std::filesystem::path& dir, const std::set<int>& skipped) {
  expect_values_dark(
      pages, [&](int omit) { return road_pdf(pages, omit); }, pdf, output, value_count, dir,
      skipped);
}

void expect_values_dark(const std::vector<RoadPage>& pages, const RoadDrawing& draw,
                        const std::filesystem::path& pdf, const std::filesystem::path& output,
                        int value_count, const std::filesystem::path& dir,
                        const std::set<int>& skipped, const std::set<int>& readable) {
  const std::vector<Image> source = renders(pdf, DEFAULT_DPI);
  const std::vector<Image> written = renders(output, DEFAULT_DPI);
  // Page count and sizes must agree first, because pixel positions found in the source are used
  // directly in the written copy. A failed ASSERT leaves this function only, not the test that
  // called it.
  ASSERT_EQ(written.size(), source.size());
  for (std::size_t p = 0; p < source.size(); ++p) {
    ASSERT_EQ(written[p].width(), source[p].width());
    ASSERT_EQ(written[p].height(), source[p].height());
  }
  for (int v = 0; v < value_count; ++v) {
    if (skipped.count(v)) continue;
    const std::filesystem::path without = dir / ("without_" + std::to_string(v) + ".pdf");
    write_file(without, draw(v));
    const std::vector<Image> bare = renders(without, DEFAULT_DPI);
    const std::set<int> on = pages_of(pages, v);
    for (std::size_t p = 0; p < source.size(); ++p) {
      const std::vector<Ink> ink = ink_of(source[p], bare[p]);
      if (on.count(static_cast<int>(p)) == 0) {
        // Leaving a value out must not change pages it does not stand on; a difference here would
        // mean the ink found elsewhere is not the value's alone.
        EXPECT_TRUE(ink.empty()) << "value " << v << " page " << p;
        continue;
      }
      // Guards against an empty comparison: with hardly any ink, the check for light pixels would
      // pass without showing anything.
      EXPECT_GT(ink.size(), 40u) << "value " << v << " page " << p;
      std::size_t light = 0;
      std::optional<Ink> first;
      for (const Ink& px : ink) {
        // A luma of 79 counts as painted, 80 as light.
        if (luma(written[p].rgb(px.x, px.y)) < 80) continue;
        ++light;
        if (!first) first = px;
      }
      // A value in `readable` must show light ink on each page it stands on, so a value that
      // becomes painted fails until the set is updated.
      if (readable.count(v)) {
        EXPECT_GT(light, 0u) << "value " << v << " page " << p << " is painted";
      } else {
        // `first` is read only when this fails, which means `light` is above 0 and `first` has
        // been set.
        EXPECT_EQ(light, 0u) << "value " << v << " page " << p << ", first at " << first->x << ","
                             << first->y;
      }
    }
  }
}

// Counts by the same limit as `expect_values_dark` but expects nothing itself; the result at index
// v is the sum over the pages of value v. A missing page makes `at` throw.
std::vector<std::size_t> light_value_ink(const std::vector<RoadPage>& pages,
                                         const RoadDrawing& draw, const std::filesystem::path& pdf,
                                         const std::filesystem::path& output, int value_count,
                                         const std::filesystem::path& dir) {
  const std::vector<Image> source = renders(pdf, DEFAULT_DPI);
  const std::vector<Image> written = renders(output, DEFAULT_DPI);
  std::vector<std::size_t> light(static_cast<std::size_t>(value_count), 0);
  for (int v = 0; v < value_count; ++v) {
    const std::filesystem::path without = dir / ("without_" + std::to_string(v) + ".pdf");
    write_file(without, draw(v));
    const std::vector<Image> bare = renders(without, DEFAULT_DPI);
    for (const int p : pages_of(pages, v)) {
      const auto page = static_cast<std::size_t>(p);
      for (const Ink& px : ink_of(source.at(page), bare.at(page))) {
        if (luma(written.at(page).rgb(px.x, px.y)) >= 80) ++light[static_cast<std::size_t>(v)];
      }
    }
  }
  return light;
}

// `pdf` must be drawn as `road_pdf` draws these pages, since the comparison render comes from
// there. Rules appear in both renders and so do not count as context.
void expect_context_readable(const std::vector<RoadPage>& pages, const std::filesystem::path& pdf,
                             const std::vector<PaintOutcome>& outcomes,
                             const std::filesystem::path& dir) {
  const std::filesystem::path bare_context = dir / "without_context.pdf";
  write_file(bare_context, road_pdf(pages, kContext));
  const std::vector<Image> source = renders(pdf, DEFAULT_DPI);
  const std::vector<Image> values_only = renders(bare_context, DEFAULT_DPI);
  for (std::size_t p = 0; p < source.size(); ++p) {
    const std::vector<Ink> context = ink_of(source[p], values_only[p], 100);
    // Makes sure there is enough context for the zero counts below to mean something.
    EXPECT_GT(context.size(), 1000u);
    for (const PaintOutcome& o : outcomes) {
      if (o.finding.page_number != static_cast<int>(p)) continue;
      for (const Box& b : o.painted_boxes) {
        // Painted boxes are compared with pixel positions directly, so they must be in pixels at
        // `DEFAULT_DPI`. One covered context pixel is enough to fail.
        const auto covered = std::count_if(context.begin(), context.end(),
                                           [&](const Ink& px) { return inside(px, b); });
        EXPECT_EQ(covered, 0) << o.finding;
      }
    }
  }
}

}  // namespace quorvel::fixtures
