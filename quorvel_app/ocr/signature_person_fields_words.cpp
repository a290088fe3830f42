/*
 * Repairs or finds a signer's abbreviated given name by reading small crops in two segmentation
 * modes and keeping only readings that match. On the page side, candidates from the word layout
 * are screened by shape and by nearby surname evidence before their crops are read, and only the
 * text of accepted words changes. On the output side, each signer column is scanned for solid
 * paint, and the zones left of and above each painted bar are read for ink. Both paths measure
 * distances in text heights rather than fixed pixels, and both let `prefix` decide what counts as
 * an abbreviation.
 */
#include "ocr/signature_person_fields_words.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "base/analysis_control.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/privacy_layout_fields_words.h"

namespace quorvel::signature_person_fields {

namespace {

using privacy_layout_fields::text;

// Both callers index readings[0] and readings[1], so at least two modes must stay here. The first
// mode also supplies the text and boxes that are kept.
constexpr PageSegMode kModes[] = {PageSegMode::SingleBlock, PageSegMode::SingleLine};

double height(const CellGeometry& b) { return b[3] - b[1]; }

// A word the page OCR may have read in place of an abbreviation: 2 to 12
// word characters or slashes, at most eight heights wide.
bool damaged_shape(const FieldToken& token) {
  const std::u32string& t = token.text;
  const TokenBox& b = *token.box;
  // The size counts code points, so a Greek letter counts once. A word 20 pixels high may be at
  // most 160 wide.
  return t.size() >= 2 && t.size() <= 12 && b[2] - b[0] <= 8 * height(b) &&
         std::all_of(t.begin(), t.end(),
                     [](char32_t c) { return c == U'/' || text::is_word_char(c); });
}

// A surname after the word in its cell, a surname cell below it, or
// surname-sized paint beside or below it.
bool supported(const Image& image, std::span<const FieldToken> tokens, const Candidate& c) {
  const TokenBox& b = *tokens[c.ids.front()].box;
  // The damaged word itself is left out, so it can't pass as its own surname.
  if (surname(text(tokens, std::span(c.ids).subspan(1)).text)) return true;
  if (surname_below(tokens, c, b[0], height(b))) return true;
  // Pixels are examined only when the words give no support.
  return paint_support(image, b, c.low, c.high);
}

// The share of a zone's pixels darker than 180 is at least 1 %.
bool inked(const Image& crop) {
  const Image grey = crop.to_grey();
  std::array<std::size_t, 256> histogram{};
  for (int y = 0; y < grey.height(); ++y) {
    const std::uint8_t* row = grey.row(y);
    for (int x = 0; x < grey.width(); ++x) ++histogram[row[x]];
  }
  std::size_t dark = 0;
  for (int v = 0; v < 180; ++v) dark += histogram[static_cast<std::size_t>(v)];
  // A 200 by 40 crop holds 8000 pixels and needs 80 dark ones.
  return static_cast<double>(dark) >=
         0.01 * static_cast<double>(grey.width()) * static_cast<double>(grey.height());
}

// The words of one table reading of a crop at (left, top), trimmed, the
// empty ones dropped, boxed in image pixels.
std::vector<FieldToken> reading_words(const std::vector<TsvRow>& rows, int left, int top) {
  std::vector<FieldToken> out;
  for (const TsvRow& row : rows) {
    std::u32string word(text::strip(text::to_u32(row.text)));
    if (word.empty()) continue;
    const double x = left + row.left;
    const double y = top + row.top;
    // Every word gets the same row key, whatever line the engine put it on.
    out.emplace_back(std::move(word), TokenBox{x, y, x + row.width, y + row.height}, RowKey(0));
  }
  return out;
}

std::u32string joined(const std::vector<FieldToken>& words, std::u32string_view sep) {
  std::vector<std::u32string> parts;
  for (const FieldToken& w : words) parts.push_back(w.text);
  return text::join(parts, sep);
}

// The two readings of a zone agree on a whole abbreviation.
bool agree(const std::vector<FieldToken>& a, const std::vector<FieldToken>& b) {
  // Two empty readings would otherwise compare equal.
  if (a.empty()) return false;
  std::vector<std::size_t> ids(a.size());
  for (std::size_t k = 0; k < ids.size(); ++k) ids[k] = k;
  // The abbreviation must take up all the words, so a reading with more text after it is refused.
  // Joining without a separator lets the modes split words differently: "Γ/" and "ος" match
  // "Γ/ος".
  return prefix(a, ids) == a.size() && joined(a, U"") == joined(b, U"");
}

}  // namespace

std::string read_crop_text(const Image& crop, PageSegMode psm) {
  return ocr_text(crop, "ell", psm);
}

std::vector<TsvRow> read_crop_table(const Image& crop, PageSegMode psm) {
  return ocr_table(crop, "ell", psm);
}

// ---------------------------------------------------------------- crop re-reads

std::vector<OcrWord> recover_signature_words(const Image& image, std::span<const OcrWord> words,
                                             const CropTextReader& read) {
  const std::vector<FieldToken> tokens = privacy_layout_fields::word_tokens(words);
  // Kept apart until the loop ends, so every candidate is judged against the page's own reading
  // and not against earlier replacements.
  std::map<std::size_t, std::u32string> replacements;
  for (const Candidate& c : candidates(tokens)) {
    if (prefix(tokens, c.ids) != 0) continue;
    const std::size_t i = c.ids.front();
    if (!damaged_shape(tokens[i]) || !supported(image, tokens, c)) continue;
    const TokenBox& b = *tokens[i].box;
    const double pad = std::max(3.0, 0.25 * height(b));
    // The padding is a quarter of the height but at least 3 pixels: 5 for a word 20 high, 3 for
    // one 8 high. Sideways the crop stops at the column's limits, which keeps a neighbouring
    // column's ink out.
    const std::optional<PixelRect> r = pixel_rect(image, std::max(c.low, b[0] - pad), b[1] - pad,
                                                  std::min(c.high, b[2] + pad), b[3] + pad);
    if (!r) continue;
    std::vector<std::u32string> readings;
    {
      const Image crop = image.crop((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
      for (PageSegMode psm : kModes) {
        check_cancelled();
        readings.emplace_back(text::strip(text::to_u32(read(crop, psm))));
      }
    }
    // The whole reading becomes one token with the old box and row, so `prefix` can test it as it
    // tested the page's words.
    const std::vector<FieldToken> reread{FieldToken(readings[0], b, tokens[i].row)};
    const std::size_t first[] = {0};
    if (readings[0] == readings[1] && prefix(reread, first) != 0)
      replacements[i] = std::move(readings[0]);
  }
  std::vector<OcrWord> out(words.begin(), words.end());
  // Token indices serve as word indices here, which relies on `word_tokens` giving one token per
  // word in order.
  for (const auto& [i, reading] : replacements) out[i].text = text::to_utf8(reading);
  return out;
}

// ---------------------------------------------------------------- output paint

std::vector<PixelRect> surname_paint_rectangles(const Image& image, const CellGeometry& header,
                                                double low, double high, double bottom) {
  const double h = height(header);
  const int left = std::max(0, static_cast<int>(std::floor(low)));
  const int top = std::max(0, static_cast<int>(std::ceil(header[3] + h)));
  const int right = std::min(image.width(), static_cast<int>(std::ceil(high)));
  const int lower = std::min(image.height(), static_cast<int>(std::ceil(bottom)));
  if (right <= left || lower <= top) return {};
  const Image grey = image.crop(left, top, right, lower).to_grey();
  const int w = grey.width();

  // Open rectangles of the previous row, left to right: (start, top, end).
  struct Open {
    int start, top, end;
  };
  // The sweep goes row by row: a dark run with exactly the start and end of one in the row above
  // continues that rectangle, and a shift of a single column closes it and opens another.
  std::vector<Open> previous;
  std::vector<PixelRect> finished;
  const auto finish = [&](const std::vector<Open>& rows, int y1,
                          const std::vector<Open>* continuing) {
    for (const Open& o : rows) {
      const bool goes_on =
          continuing && std::any_of(continuing->begin(), continuing->end(), [&](const Open& n) {
            return n.start == o.start && n.end == o.end;
          });
      if (!goes_on) finished.push_back({o.start, o.top, o.end, y1});
    }
  };
  for (int y = 0; y < grey.height(); ++y) {
    std::vector<Open> current;
    int start = -1;  // the open run's first column, -1 with none open
    // x runs one past the last column, so a run touching the right edge is closed too.
    for (int x = 0; x <= w; ++x) {
      const bool dark = x < w && grey.at(x, y) < PAINT_GREY;
      if (dark) {
        if (start < 0) start = x;
        continue;
      }
      if (start < 0) continue;
      const int width = x - start;
      // With a heading 20 pixels high, runs of 30 to 360 pixels qualify; narrower ones, such as
      // letter strokes, open nothing.
      if (width >= 1.5 * h && width <= 18 * h) {
        int run_top = y;
        for (const Open& o : previous) {
          if (o.start == start && o.end == x) run_top = o.top;
        }
        current.push_back({start, run_top, x});
      }
      start = -1;
    }
    // Must come before `previous` is replaced, since it closes the rectangles that this row
    // doesn't continue.
    finish(previous, y, &current);
    previous = std::move(current);
  }
  finish(previous, grey.height(), nullptr);

  std::vector<PixelRect> out;
  for (const PixelRect& r : finished) {
    const int rows = r[3] - r[1];
    // The height is known only once a rectangle is closed: 12 to 36 rows for a heading 20 high.
    // The crop's offset is then added back.
    if (rows >= 0.6 * h && rows <= 1.8 * h)
      out.push_back({r[0] + left, r[1] + top, r[2] + left, r[3] + top});
  }
  return out;
}

std::vector<IdentifierAssociation> signature_people_from_paint(const Image& image,
                                                               std::span<const FieldToken> tokens,
                                                               const CropTableReader& read) {
  const std::vector<VisualCell> cells = privacy_layout_fields::visual_cells(tokens);
  std::vector<IdentifierAssociation> found;
  for (const SignerColumn& column : columns(tokens, cells)) {
    const CellGeometry& header = column.header;
    const double h = height(header);
    check_cancelled();
    for (const PixelRect& p :
         surname_paint_rectangles(image, header, column.low, column.high, column.bottom)) {
      const bool blocked = std::any_of(cells.begin(), cells.end(), [&](const VisualCell& cell) {
        const CellGeometry& b = cell.first;
        // A barrier cell between heading and paint cuts the paint off from this signer. One ending
        // within two heights above the paint doesn't count, as the second zone looks for ink
        // there.
        return header[3] < b[1] && b[3] < p[1] - 2 * h && b[0] < column.high && b[2] > column.low &&
               barrier(text(tokens, cell.second).text);
      });
      if (blocked) continue;
      // With h = 20 and paint from (300, 400) to a bottom of 430, the zones are x 140 to 298, y
      // 395 to 435, and x 280 to 460, y 355 to 398, unless the column is narrower. The gaps of 0.1
      // h keep the paint itself out of the crops.
      const std::array<std::array<double, 4>, 2> zones{{
          {std::max(column.low, p[0] - 8 * h), p[1] - 0.25 * h, p[0] - 0.1 * h, p[3] + 0.25 * h},
          {std::max(column.low, p[0] - h), p[1] - 2.25 * h, std::min(column.high, p[0] + 8 * h),
           p[1] - 0.1 * h},
      }};
      for (const auto& zone : zones) {
        const std::optional<PixelRect> r = pixel_rect(image, zone[0], zone[1], zone[2], zone[3]);
        if (!r) continue;
        std::vector<std::vector<FieldToken>> readings;
        {
          const Image crop = image.crop((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
          // A blank zone costs no engine reading.
          if (!inked(crop)) continue;
          for (PageSegMode psm : kModes) {
            check_cancelled();
            readings.push_back(reading_words(read(crop, psm), (*r)[0], (*r)[1]));
          }
        }
        if (!agree(readings[0], readings[1])) continue;
        std::vector<TokenBox> boxes;
        for (const FieldToken& w : readings[0]) boxes.push_back(*w.box);
        // The words are joined with spaces here, though `agree` compared them without.
        found.emplace_back(FindingType::NAME, joined(readings[0], U" "), std::vector<std::size_t>{},
                           std::string(INK_BESIDE_PAINT_CONTEXT), std::nullopt, std::nullopt,
                           std::move(boxes));
      }
    }
  }
  // Zones of neighbouring rectangles can overlap, so the same ink may have been found twice.
  return unique_by_value_boxes(std::move(found));
}

}  // namespace quorvel::signature_person_fields
