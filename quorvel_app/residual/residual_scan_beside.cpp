// What the copy as it stands gives beside its proved paint. The page is read
// with that paint turned to paper, which ends the letters read off the bars'
// edges but also changes how the engine lays out the lines around them (a
// figure's comma dropped, a name joined to another word). The band of lines
// around each blanked box is read again as the copy shows it, and a hit of
// that reading that lies outside the paint and that the page read did not
// give at its place is kept.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "base/ink_levels.h"
#include "base/regex.h"
#include "base/text.h"
#include "ocr/rules_in_words.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// At most this many bands are read again on one page; the bands of more
// boxes are merged into them first.
constexpr std::size_t kMaxBands = 8;

// A part of the hit lies, half of its area or more, inside one proved box
// (render pixels): a reading of the paint.
bool over_proved_paint(const ResidualFinding& hit, std::span<const Box> proved, int dpi) {
  const double s = dpi / 72.0;
  for (const BBox& part : hit.bbox_parts) {
    const double area = (part.x1 - part.x0) * (part.y1 - part.y0) * s * s;
    for (const Box& b : proved) {
      const double w = std::min(part.x1 * s, b.x1) - std::max(part.x0 * s, b.x0);
      const double h = std::min(part.y1 * s, b.y1) - std::max(part.y0 * s, b.y0);
      if (w > 0 && h > 0 && w * h >= 0.5 * area) return true;
    }
  }
  return false;
}

bool overlaps(const std::vector<BBox>& a, const std::vector<BBox>& b) {
  for (const BBox& x : a) {
    for (const BBox& y : b) {
      if (std::min(x.x1, y.x1) > std::max(x.x0, y.x0) &&
          std::min(x.y1, y.y1) > std::max(x.y0, y.y0)) {
        return true;
      }
    }
  }
  return false;
}

// The page read gave the hit at its place: a hit there of its kind, or one
// whose text, folded, holds it or is held by it. The two readings of one
// value seldom agree to the letter (a group of an IBAN read apart on one),
// and the place is alerted once.
bool given_there(const ResidualFinding& hit, std::span<const ResidualFinding> hits) {
  const std::u32string text = text::to_u32(hit.text);
  return std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
    if (h.page_number != hit.page_number) return false;
    const bool placed =
        hit.bbox_parts.empty() || h.bbox_parts.empty() || overlaps(h.bbox_parts, hit.bbox_parts);
    if (!placed) return false;
    if (h.label == hit.label) return true;
    const std::u32string other = text::to_u32(h.text);
    return holds_folded(other, text) || holds_folded(text, other);
  });
}

// The hit is a figure that the engine read in a word it ran on from a paint
// bar: every letter or digit of it a digit, a part of it over a proved box,
// and each part, outside the proved boxes, over words of the page read
// (which read the paint as paper) none of which holds a digit. Read as the
// copy stands, the bar beside a word sets the engine reading figures, and
// the letters of the word come out as digits ("\"120000514" for a bar and
// "ΜΙΣΘΟΔΟΣΙΑ"); where the page read has digits there, or no word, the hit
// stands.
bool figure_run_on_from_paint(const ResidualFinding& hit, std::span<const Box> proved,
                              std::span<const OcrWord> page_words, int dpi) {
  const std::u32string text = text::to_u32(hit.text);
  const auto digit = [](char32_t c) { return text::is_decimal(c); };
  const bool figure = std::any_of(text.begin(), text.end(), digit) &&
                      std::all_of(text.begin(), text.end(), [](char32_t c) {
                        return !text::is_alnum(c) || text::is_decimal(c);
                      });
  if (!figure || page_words.empty()) return false;
  const double s = dpi / 72.0;
  const auto cross = [](double a0, double a1, double b0, double b1) {
    return std::min(a1, b1) > std::max(a0, b0);
  };
  bool over_paint = false;
  for (const BBox& part : hit.bbox_parts) {
    const Box p{part.x0 * s, part.y0 * s, part.x1 * s, part.y1 * s};
    const bool touches = std::any_of(proved.begin(), proved.end(), [&](const Box& b) {
      return cross(p.x0, p.x1, b.x0, b.x1) && cross(p.y0, p.y1, b.y0, b.y1);
    });
    over_paint = over_paint || touches;
    // The part's columns outside the proved boxes that cross it.
    double left = p.x0;
    double right = p.x1;
    for (const Box& b : proved) {
      if (!cross(p.y0, p.y1, b.y0, b.y1) || !cross(p.x0, p.x1, b.x0, b.x1)) continue;
      if (b.x0 <= left) left = std::max(left, b.x1);
      if (b.x1 >= right) right = std::min(right, b.x0);
    }
    if (right <= left) return false;
    bool read_there = false;
    for (const OcrWord& w : page_words) {
      if (!cross(left, right, w.left, w.left + w.width) ||
          !cross(p.y0, p.y1, w.top, w.top + w.height)) {
        continue;
      }
      const std::u32string word = text::to_u32(w.text);
      if (std::any_of(word.begin(), word.end(), digit)) return false;
      read_there = true;
    }
    if (!read_there) return false;
  }
  return over_paint;
}

// The number of letters to insert, drop or change to turn `a` into `b`.
std::size_t letters_apart(std::u32string_view a, std::u32string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A word without the signs around it.
std::u32string trimmed(std::u32string_view raw) {
  std::size_t start = 0;
  std::size_t end = raw.size();
  while (start < end && !text::is_alnum(raw[start])) ++start;
  while (end > start && !text::is_alnum(raw[end - 1])) --end;
  return std::u32string(raw.substr(start, end - start));
}

// A word folded for comparison, without the signs around it.
std::u32string folded_word(std::u32string_view raw) { return fold_for_comparison(trimmed(raw)).key; }

// A number and the year of its reference ("318/2025" of a decision, a
// protocol, a law).
const Regex& NUMBER_OF_A_YEAR_RE() {
  static const Regex re(R"re(\d+/(?:19|20)\d\d)re");
  return re;
}

// How a word of the band's reading stands to the page read's word under it.
enum class ReadAgain { SAME, WORSE, OTHER };

// `band` (folded) is the page read's word `page` (as read) once more, or
// that word read worse: a whole word of the label lexicon with a letter or
// two inserted, dropped or changed ("ΜΙΣΟΘΟΩΤΗΣ" for "ΜΙΣΘΩΤΗΣ", a role),
// or the number of a reference number with its year, cut from the year
// ("318" of "318/2025").
ReadAgain read_again(const std::u32string& band, std::u32string_view page) {
  const std::u32string under = folded_word(page);
  if (band.empty() || under.empty()) return ReadAgain::OTHER;
  if (band == under) return ReadAgain::SAME;
  if (under.size() >= 5 && whole_label_lexicon_word(under) && letters_apart(band, under) <= 2) {
    return ReadAgain::WORSE;
  }
  const bool figure = std::all_of(band.begin(), band.end(), [](char32_t c) {
    return text::is_decimal(c);
  });
  const std::u32string as_read = trimmed(page);
  if (figure && NUMBER_OF_A_YEAR_RE().fullmatch(as_read) && as_read.starts_with(band + U'/')) {
    return ReadAgain::WORSE;
  }
  return ReadAgain::OTHER;
}

// The hit is the page read's reading of its place, read worse: each of its
// words, on its own part, stands over one word of the page read (render
// pixels: the page read's word overlapping the most of the part, by half of
// it at least) that read_again finds it the same word or that word read
// worse, and one at least is read worse. The page read's reading of that
// ink gave no hit, and the band's damage is no value.
bool page_word_read_worse(const ResidualFinding& hit, std::span<const OcrWord> page_words,
                          int dpi) {
  const std::vector<std::u32string> words = text::split(text::to_u32(hit.text));
  if (page_words.empty() || words.empty() || words.size() != hit.bbox_parts.size()) return false;
  const double s = dpi / 72.0;
  bool worse = false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const BBox& part = hit.bbox_parts[k];
    const Box p{part.x0 * s, part.y0 * s, part.x1 * s, part.y1 * s};
    const double area = (p.x1 - p.x0) * (p.y1 - p.y0);
    const OcrWord* under = nullptr;
    double most = 0;
    for (const OcrWord& w : page_words) {
      const double x = std::min(p.x1, w.left + w.width) - std::max(p.x0, w.left);
      const double y = std::min(p.y1, w.top + w.height) - std::max(p.y0, w.top);
      if (x > 0 && y > 0 && x * y > most) {
        most = x * y;
        under = &w;
      }
    }
    if (under == nullptr || 2 * most < area) return false;
    const ReadAgain how = read_again(folded_word(words[k]), text::to_u32(under->text));
    if (how == ReadAgain::OTHER) return false;
    worse = worse || how == ReadAgain::WORSE;
  }
  return worse;
}

// Rows [top, bottom) of the upright copy.
struct Band {
  int top = 0;
  int bottom = 0;
};

// The number of pixels of each row of `image` darker than `level`.
std::vector<int> ink_per_row(const Image& image, std::uint8_t level) {
  std::vector<int> ink(static_cast<std::size_t>(image.height()), 0);
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* px = image.row(y);
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
      if (darkest_channel(px + static_cast<std::ptrdiff_t>(x) * channels, channels) < level) {
        ++count;
      }
    }
    ink[static_cast<std::size_t>(y)] = count;
  }
  return ink;
}

// The bands of the upright copy (`height` rows) around the proved boxes: each box's rows
// grown by its own height above and below, across the whole width; bands
// that overlap or touch merged, and the closest ones merged further until
// at most kMaxBands are left.
std::vector<Band> bands_around(std::span<const Box> proved, const RenderTurn& turn, int height) {
  std::vector<Band> bands;
  for (const Box& render : proved) {
    const Box b = turn.to_upright(render);
    const double grow = b.y1 - b.y0;
    bands.push_back({std::max(0, static_cast<int>(b.y0 - grow)),
                     std::min(height, static_cast<int>(b.y1 + grow) + 1)});
  }
  std::sort(bands.begin(), bands.end(),
            [](const Band& a, const Band& b) { return a.top < b.top; });
  std::vector<Band> merged;
  for (const Band& b : bands) {
    if (!merged.empty() && b.top <= merged.back().bottom) {
      merged.back().bottom = std::max(merged.back().bottom, b.bottom);
    } else {
      merged.push_back(b);
    }
  }
  while (merged.size() > kMaxBands) {
    std::size_t closest = 0;
    for (std::size_t i = 1; i + 1 < merged.size(); ++i) {
      if (merged[i + 1].top - merged[i].bottom <
          merged[closest + 1].top - merged[closest].bottom) {
        closest = i;
      }
    }
    merged[closest].bottom = merged[closest + 1].bottom;
    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
  }
  return merged;
}

}  // namespace

std::vector<ResidualFinding> hits_beside_paint(const Image& render, const RenderTurn& turn,
                                               int page_number, int dpi,
                                               std::span<const Box> proved,
                                               std::span<const ResidualFinding> hits,
                                               std::span<const std::u32string> confirmed,
                                               const DetectionOptions& options,
                                               const KnownValueCropReader& read,
                                               std::span<const OcrWord> page_words) {
  if (proved.empty()) return {};
  const Image upright = turn.is_identity() ? render : turn.upright(render);
  // The words of every band in the upright copy's pixels, each band its own
  // blocks. Each band is read on its own by the field pass and the text
  // checks: the rows between two bands are not read there, so a heading or
  // a label of one band never stands over the rows of the next.
  std::vector<std::vector<OcrWord>> band_words;
  int block_base = 0;
  const std::uint8_t level = page_dark_level(upright);
  const std::vector<int> ink = ink_per_row(upright, level);
  for (const Band& band : bands_around(proved, turn, upright.height())) {
    const Image crop = upright.crop(0, band.top, upright.width(), band.bottom).to_grey();
    // A band whose edge cuts a line of text (ink on its first or last row
    // within the page) is read there off the halves of the letters, as
    // other words ("κάωκά κά 1" for the bottom half of a table's
    // headings): a word that reaches such an edge is no reading. The page
    // read has read that line whole.
    const bool cut_top = band.top > 0 && ink[static_cast<std::size_t>(band.top)] > 0;
    const bool cut_bottom = band.bottom < upright.height() &&
                            ink[static_cast<std::size_t>(band.bottom - 1)] > 0;
    const auto on_cut_edge = [&](const OcrWord& w) {
      return (cut_top && w.top <= 1) || (cut_bottom && w.top + w.height >= crop.height() - 1);
    };
    int last_block = 0;
    std::vector<OcrWord>& words = band_words.emplace_back();
    for (OcrWord w : with_ruled_cell_edges(crop, read(crop, false), level)) {
      if (on_cut_edge(w)) continue;
      w.top += band.top;
      for (Box& g : w.glyphs) {
        g.y0 += band.top;
        g.y1 += band.top;
      }
      auto& [block, paragraph, line] = w.line_key;
      last_block = std::max(last_block, block);
      block += block_base;
      words.push_back(std::move(w));
    }
    block_base += last_block + 1;
  }
  std::vector<OcrWord> on_render;
  std::vector<ResidualFinding> found;
  for (const std::vector<OcrWord>& words : band_words) {
    if (words.empty()) continue;
    std::vector<OcrWord> band_on_render;
    band_on_render.reserve(words.size());
    for (const OcrWord& w : words) band_on_render.push_back(turn.to_render(w));
    std::vector<ResidualFinding> fields =
        scan_output_fields(words, page_number, dpi, options, &upright, turn);
    for (ResidualFinding& h : fields) h.extraction = Extraction::OCR;
    const OcrTextGeometry geometry = ocr_text_geometry(band_on_render, dpi);
    std::set<std::pair<std::string, std::vector<std::string>>> field_keys;
    for (const ResidualFinding& h : fields) field_keys.insert(ocr_physical_key(h));
    for (ResidualFinding& located : locate_ocr_candidates(
             scan_page_text(geometry.text, page_number, confirmed, true, options), geometry.text,
             geometry.spans)) {
      if (field_keys.contains(ocr_physical_key(located))) continue;
      fields.push_back(std::move(located));
    }
    found.insert(found.end(), std::make_move_iterator(fields.begin()),
                 std::make_move_iterator(fields.end()));
    on_render.insert(on_render.end(), band_on_render.begin(), band_on_render.end());
  }
  if (on_render.empty()) return {};
  std::vector<ResidualFinding> kept;
  for (ResidualFinding& h : found) {
    if (h.bbox_parts.empty() || over_proved_paint(h, proved, dpi) || given_there(h, hits) ||
        given_there(h, kept) || figure_run_on_from_paint(h, proved, page_words, dpi) ||
        page_word_read_worse(h, page_words, dpi)) {
      continue;
    }
    h.value_parts = value_parts_of(h, on_render, dpi);
    kept.push_back(std::move(h));
  }
  return kept;
}

}  // namespace quorvel::residual_scan
