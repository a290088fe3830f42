/*
 * Writes small Greek PDFs and measures pages and their renders, so that a test can compare where
 * text lies with what was painted. Text is located by glyph_envelope, which works in points and
 * serves both located_finding and paint_over. The image helpers work in pixels instead, and
 * paint_over is where points are turned into pixels. No state is kept between calls.
 */
#include "support/export_fixtures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "base/text.h"
#include "records/ocr_records.h"

namespace quorvel::fixtures {

std::filesystem::path identity_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  PageSpec first;
  // The name is printed twice, so a test can choose between its occurrences, and a 7 stands both
  // alone and inside 7α. The last text starts at x = -150 under a clip from x = -300 to -100, left
  // of the page's origin; q and Q confine that clip to it.
  first.content = doc.text(72, 650, 16, "ΒΕΒΑΙΩΣΗ ΣΤΟΙΧΕΙΩΝ ΔΙΚΑΙΟΥΧΟΥ") +
                  doc.text(72, 620, 12, "Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος") +
                  doc.text(72, 600, 12, "ΑΦΜ: 123456789") +
                  doc.text(72, 580, 12, "IBAN: GR1601101250000000012300695") +
                  doc.text(72, 560, 12, "Υπογραφή: Γεώργιος Παπαδόπουλος") +
                  doc.text(72, 500, 14, "7") + doc.text(72, 480, 12, "Κωδικός 7α") +
                  "q -300 0 200 792 re W n\n" + doc.text(-150, 400, 12, "ΚΡΥΦΟΣ") + "Q\n";
  doc.add_page(first);
  PageSpec second;
  second.content = doc.text(72, 700, 12, "Δεύτερη σελίδα του εγγράφου");
  doc.add_page(second);
  doc.save(path);
  return path;
}

std::optional<BBox> glyph_envelope(const pdf::Page& page, std::string_view text, int occurrence) {
  return glyph_envelope(page, text, text, occurrence);
}

// Finds the text on the page, then joins the boxes of only those glyphs that belong to the part.
// For the part "Παπαδόπουλος" of "Γεώργιος Παπαδόπουλος", first is 8 and count is 12, so glyphs 8
// to 19 are joined. A part that stands twice in the text is measured at its first place, and an
// empty part gives no box.
std::optional<BBox> glyph_envelope(const pdf::Page& page, std::string_view text,
                                   std::string_view part, int occurrence) {
  // The part's first glyph and glyph count among the text's glyphs, blanks
  // left out on both sides.
  const std::u32string whole = text::to_u32(text);
  const std::u32string piece = text::to_u32(part);
  const std::size_t at = whole.find(piece);
  if (at == std::u32string::npos) throw std::invalid_argument("part not in its text");
  const auto glyphs = [](std::u32string_view s) {
    return std::count_if(s.begin(), s.end(), [](char32_t c) { return !text::is_space(c); });
  };
  const auto first = glyphs(std::u32string_view(whole).substr(0, at));
  const auto count = glyphs(piece);

  const pdf::TextPage text_page = page.text_page();
  const std::vector<pdf::TextPage::Match> matches = text_page.find_all(whole);
  // Occurrences count from 0; one that the page does not have gives no box rather than an error.
  if (occurrence < 0 || occurrence >= static_cast<int>(matches.size())) return std::nullopt;
  const pdf::TextPage::Match& m = matches[static_cast<std::size_t>(occurrence)];
  std::optional<BBox> out;
  long glyph = 0;
  for (int i = m.start; i < m.start + m.count; ++i) {
    const pdf::TextChar& ch = text_page.at(i);
    // Blanks and generated characters are passed over without being counted, as blanks were in
    // first and count, so the numbering holds even where the page spaces the words differently.
    if (ch.generated || ch.unicode == 0 || text::is_space(ch.unicode)) continue;
    const long n = glyph++;
    if (n < first || n >= first + count) continue;
    const BBox& r = ch.box;
    if (!out) {
      out = BBox{r.x0, r.y0, r.x1, r.y1};
    } else {
      out = BBox{std::min(out->x0, r.x0), std::min(out->y0, r.y0), std::max(out->x1, r.x1),
                 std::max(out->y1, r.y1)};
    }
  }
  return out;
}

// The render must be made at DEFAULT_DPI, since the glyph box is scaled by that value alone. The 3
// pixels added on each side cover edges that spill past the box. When the text is not found, the
// image is left as it was.
bool paint_over(Image& render, const pdf::Page& page, std::string_view text) {
  const std::optional<BBox> glyphs = glyph_envelope(page, text);
  if (!glyphs) return false;
  const double px = DEFAULT_DPI / 72.0;
  render.fill_rect(glyphs->x0 * px - 3, glyphs->y0 * px - 3, glyphs->x1 * px + 3,
                   glyphs->y1 * px + 3, Rgb{0, 0, 0});
  return true;
}

// Text that is not on the page throws, so a test stops at its setup instead of going on with a
// finding that has no box.
Finding located_finding(const std::filesystem::path& pdf, int page_number, FindingType type,
                        std::string_view text, const std::optional<std::string>& version,
                        int occurrence) {
  const pdf::Page page = pdf::Document::open(pdf).load_page(page_number);
  const std::optional<BBox> box = glyph_envelope(page, text, occurrence);
  if (!box) throw std::runtime_error("fixture text not on the page: " + std::string(text));
  Finding f(type, std::string(text), page_number, "regex");
  f.bbox = box;
  f.source_version = version;
  return f;
}

// With an inset of 1, a box from x = 10.4 to 20.2 is read from pixel 11 to 20: outward to 10 and
// 21, then in by one. The range is clipped to the image, and if nothing remains the result is 0,
// the same as for solid black.
int brightest_inside(const Image& image, const Box& box, int inset) {
  int brightest = 0;
  // The painted pixels: the box outward to whole pixels.
  const double x0 = std::max(0.0, std::floor(box.x0) + inset);
  const double y0 = std::max(0.0, std::floor(box.y0) + inset);
  const double x1 = std::min<double>(image.width() - 1, std::ceil(box.x1) - inset);
  const double y1 = std::min<double>(image.height() - 1, std::ceil(box.y1) - inset);
  for (int y = static_cast<int>(y0); y <= y1; ++y) {
    for (int x = static_cast<int>(x0); x <= x1; ++x) {
      brightest = std::max<int>(brightest, luma(image.rgb(x, y)));
    }
  }
  return brightest;
}

// A pixel is ink when it is darker than darkest_kept in the first image and at least 64 levels
// lighter in the second. With a limit of 128, 40 against 255 counts, but 100 against 150 does not,
// as it would need 164. Both images are read at the same coordinates, so they must match in size.
std::vector<Ink> ink_of(const Image& with, const Image& without, int darkest_kept) {
  std::vector<Ink> out;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      const int a = luma(with.rgb(x, y));
      if (a < darkest_kept && luma(without.rgb(x, y)) >= a + 64) out.push_back({x, y});
    }
  }
  return out;
}

// Both ends are included after rounding outward, so a box from 10.4 to 20.2 holds pixels 10 to 21,
// the same edges brightest_inside uses with no inset.
bool inside(const Ink& px, const Box& box) {
  return std::floor(box.x0) <= px.x && px.x <= std::ceil(box.x1) && std::floor(box.y0) <= px.y &&
         px.y <= std::ceil(box.y1);
}

// Returns the first dark pixel, row by row, that no painted box holds; with no boxes, that is
// simply the first dark pixel. The area is clipped at 0 but not at the far edges, so it must end
// within the image.
std::optional<Ink> unpainted_ink(const Image& image, const Box& area, std::span<const Box> painted,
                                 int darkest_kept) {
  for (int y = static_cast<int>(std::max(0.0, area.y0)); y < area.y1; ++y) {
    for (int x = static_cast<int>(std::max(0.0, area.x0)); x < area.x1; ++x) {
      if (luma(image.rgb(x, y)) >= darkest_kept) continue;
      const Ink px{x, y};
      if (std::none_of(painted.begin(), painted.end(),
                       [&](const Box& p) { return inside(px, p); })) {
        return px;
      }
    }
  }
  return std::nullopt;
}

std::vector<Image> renders(const std::filesystem::path& pdf, int dpi) {
  const pdf::Document doc = pdf::Document::open(pdf);
  std::vector<Image> out;
  for (int p = 0; p < doc.page_count(); ++p) out.push_back(doc.load_page(p).render(dpi));
  return out;
}

// Looks only at the folder's direct entries, subfolders included, in whatever order the file
// system gives them; sort before comparing lists.
std::vector<std::filesystem::path> entries_with_prefix(const std::filesystem::path& folder,
                                                       std::string_view prefix) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
  }
  return out;
}

std::filesystem::path tax_number_pages_pdf(const std::filesystem::path& path, int count) {
  FixtureDoc doc;
  for (int i = 0; i < count; ++i) {
    PageSpec page;
    page.media_box = {0, 0, 595, 842};
    // Only the first page carries the tax number; the others print their 1-based number, so i = 1
    // prints 2.
    page.content = doc.text(72, 760, 14,
                            i == 0 ? std::string("ΑΦΜ: ") + std::string(kTaxNumber)
                                   : "Σελίδα αριθμός " + std::to_string(i + 1));
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
