// Postcodes read on an OCR page of the output with no label that the text
// checks know: three and two digits in a cell of their own, under a
// postcode label of the line above, or beside the paint of a known address
// (after it on its row, or opening the row under it). The text checks read
// a postcode only after its label or its street on the same run of text; on
// the copy the street is paint, and what stays of the address is the
// postcode beside it.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/context_fields.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// A word of a street's name: letters, a full stop or an apostrophe after
// them.
const Regex& street_word_re() {
  static const Regex re(U"[^\\W\\d_]{2,}[.'\u2019]?");
  return re;
}

// A house number: one to four figures, a letter after them, a comma.
const Regex& house_number_re() {
  static const Regex re(U"[1-9][0-9]{0,3}[^\\W\\d_]?,?");
  return re;
}

// Three and two digits, one blank between them or none.
const Regex& whole_postcode_re() {
  static const Regex re(U"[1-8][0-9]{2} ?[0-9]{2}");
  return re;
}

// A box of the address stands right before the reading on its row (its
// right edge at most four heights left of the reading, their rows sharing
// half a height), or on the row right above it (its bottom at most two
// heights above the reading's top) with the reading's left edge within its
// width widened by two heights.
bool beside_address(const BBox& reading, const BBox& address) {
  const double h = reading.y1 - reading.y0;
  const double shared = std::min(reading.y1, address.y1) - std::max(reading.y0, address.y0);
  if (shared >= h / 2 && address.x1 <= reading.x0 + h / 2 && reading.x0 - address.x1 <= 4 * h) {
    return true;
  }
  const bool above = address.y1 <= reading.y0 + h / 4 && reading.y0 - address.y1 <= 2 * h;
  return above && reading.x0 >= address.x0 - 2 * h && reading.x0 <= address.x1 + 2 * h;
}

}  // namespace

std::u32string heading_over(const std::vector<std::vector<const OcrWord*>>& lines,
                            const BBox& reading, int dpi) {
  const double h = reading.y1 - reading.y0;
  std::u32string best;
  double best_bottom = -1;
  for (const std::vector<const OcrWord*>& line : lines) {
    std::u32string heading;
    double bottom = -1;
    for (const OcrWord* w : line) {
      const BBox b = points_of(*w, dpi);
      const double middle = (b.x0 + b.x1) / 2;
      if (b.y1 > reading.y0 + h / 4 || reading.y0 - b.y1 > 2 * h) continue;
      if (middle < reading.x0 - h || middle > reading.x1 + h) continue;
      if (!heading.empty()) heading += U' ';
      heading += text::to_u32(w->text);
      bottom = std::max(bottom, b.y1);
    }
    if (!heading.empty() && bottom > best_bottom) {
      best = std::move(heading);
      best_bottom = bottom;
    }
  }
  return best;
}

std::vector<ResidualFinding> street_hits(std::span<const OcrWord> words, int page_number, int dpi,
                                         std::span<const Finding> known,
                                         std::span<const Box> proved,
                                         std::span<const ResidualFinding> hits) {
  if (dpi <= 0) return {};
  std::vector<BBox> postcodes;
  for (const Finding& f : known) {
    if (f.page_number != page_number || f.type != FindingType::POSTAL_CODE) continue;
    for (const BBox& b : boxes_of(f)) postcodes.push_back(b);
  }
  if (postcodes.empty()) return {};
  std::vector<ResidualFinding> found;
  for (const auto& [key, line] : lines_left_to_right(words)) {
    // A word space: the gap between two words of one cell.
    const auto spaced = [&](std::size_t i) {
      return line[i]->left - (line[i - 1]->left + line[i - 1]->width) <= 1.5 * line[i]->height;
    };
    for (std::size_t k = 0; k < line.size(); ++k) {
      // One to three words of a name, the first opening in a capital and
      // the first of its cell, then the house number.
      const std::u32string first = text::to_u32(line[k]->text);
      if ((k > 0 && spaced(k)) || !street_word_re().fullmatch(first) ||
          !text::is_upper_char(first.front())) {
        continue;
      }
      std::size_t number = k + 1;
      while (number < line.size() && number - k <= 3 && spaced(number) &&
             street_word_re().fullmatch(text::to_u32(line[number]->text))) {
        ++number;
      }
      if (number >= line.size() || number - k > 3 || !spaced(number) ||
          !house_number_re().fullmatch(text::to_u32(line[number]->text))) {
        continue;
      }
      // The cell goes on to the last word a word space from the one before.
      std::size_t end = number + 1;
      while (end < line.size() && spaced(end)) ++end;
      std::vector<BBox> parts;
      std::u32string text;
      for (std::size_t i = k; i <= number; ++i) {
        parts.push_back(points_of(*line[i], dpi));
        if (!text.empty()) text += U' ';
        text += text::to_u32(line[i]->text);
      }
      while (!text.empty() && text.back() == U',') text.pop_back();
      // A month and its year, or a year after a year's word, is a date; a
      // bill's field and its number ("Παροχής 4") is no street.
      if (context_fields::dated_or_numbered(text)) {
        k = end - 1;
        continue;
      }
      BBox reading = parts.front();
      for (const BBox& b : parts) reading = envelope(reading, b);
      const BBox cell = envelope(reading, points_of(*line[end - 1], dpi));
      // The row's next word with a letter or a figure: the edge of the
      // postcode's paint reads as a bar.
      std::size_t after = end;
      while (after < line.size() &&
             std::none_of(line[after]->text.begin(), line[after]->text.end(),
                          [](unsigned char c) { return std::isalnum(c) || c >= 0x80; })) {
        ++after;
      }
      const BBox next =
          after < line.size() ? points_of(*line[after], dpi) : BBox{1e9, cell.y0, 1e9, cell.y1};
      k = end - 1;
      if (on_proved_paint(reading, proved, dpi)) continue;
      // The postcode's paint is the next thing on the row after the cell:
      // half a height shared, at most twelve heights on, before the row's
      // next word.
      const double h = reading.y1 - reading.y0;
      const bool by_postcode = std::any_of(postcodes.begin(), postcodes.end(), [&](const BBox& p) {
        const double shared = std::min(cell.y1, p.y1) - std::max(cell.y0, p.y0);
        return shared >= h / 2 && p.x0 >= cell.x1 - h / 2 && p.x0 - cell.x1 <= 12 * h &&
               p.x0 <= next.x0;
      });
      if (!by_postcode) continue;
      if (held(hits, page_number, reading, fold_for_comparison(text).key)) continue;
      found.push_back(ocr_hit(page_number, text, FindingType::ADDRESS,
                              "street_beside_painted_postcode", std::move(parts)));
    }
  }
  return found;
}

bool on_proved_paint(const BBox& reading, std::span<const Box> proved, int dpi) {
  const double k = dpi / 72.0;
  const Box r{reading.x0 * k, reading.y0 * k, reading.x1 * k, reading.y1 * k};
  const double area = (r.x1 - r.x0) * (r.y1 - r.y0);
  if (!(area > 0)) return false;
  return std::any_of(proved.begin(), proved.end(), [&](const Box& p) {
    const double w = std::min(r.x1, p.x1) - std::max(r.x0, p.x0);
    const double h = std::min(r.y1, p.y1) - std::max(r.y0, p.y0);
    return w > 0 && h > 0 && w * h * 2 >= area;
  });
}

std::vector<BBox> boxes_of(const Finding& f) {
  if (!f.bbox_parts.empty()) return f.bbox_parts;
  if (f.bbox) return {*f.bbox};
  return {};
}

BBox points_of(const OcrWord& w, int dpi) {
  const double k = 72.0 / dpi;
  return BBox{w.left * k, w.top * k, (w.left + w.width) * k, (w.top + w.height) * k};
}

bool held(std::span<const ResidualFinding> hits, int page_number, const BBox& reading,
          const std::u32string& folded) {
  return std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& hit) {
    return hit.page_number == page_number &&
           std::any_of(hit.bbox_parts.begin(), hit.bbox_parts.end(),
                       [&](const BBox& b) { return overlaps(b, reading); }) &&
           fold_for_comparison(text::to_u32(hit.text)).key.find(folded) != std::u32string::npos;
  });
}

ResidualFinding ocr_hit(int page_number, std::u32string_view text, FindingType type,
                        std::string evidence, std::vector<BBox> parts) {
  ResidualFinding hit;
  hit.page_number = page_number;
  hit.text = text::to_utf8(text);
  hit.label = std::string(to_string(type));
  hit.confidence = Confidence::HIGH;
  hit.evidence = std::move(evidence);
  hit.extraction = Extraction::OCR;
  hit.bbox_parts = std::move(parts);
  return hit;
}

std::vector<ResidualFinding> postcode_hits(std::span<const OcrWord> words, int page_number,
                                           int dpi, std::span<const Finding> known,
                                           std::span<const Box> proved,
                                           std::span<const ResidualFinding> hits) {
  if (dpi <= 0) return {};
  std::vector<std::vector<const OcrWord*>> lines;
  for (auto& [key, line] : lines_left_to_right(words)) {
    lines.push_back(std::move(line));
  }
  std::vector<BBox> addresses;
  for (const Finding& f : known) {
    if (f.page_number != page_number || f.type != FindingType::ADDRESS) continue;
    for (const BBox& b : boxes_of(f)) addresses.push_back(b);
  }
  std::vector<ResidualFinding> found;
  for (const std::vector<const OcrWord*>& line : lines) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      // One word of five digits, or its three and its two a blank apart; no
      // figure in the words beside it.
      std::size_t n = 0;
      std::u32string text = text::to_u32(line[k]->text);
      if (whole_postcode_re().fullmatch(text)) {
        n = 1;
      } else if (k + 1 < line.size() &&
                 line[k + 1]->left - (line[k]->left + line[k]->width) <= 1.5 * line[k]->height) {
        const std::u32string joined = text + U' ' + text::to_u32(line[k + 1]->text);
        if (whole_postcode_re().fullmatch(joined)) {
          n = 2;
          text = joined;
        }
      }
      if (n == 0) continue;
      const auto has_digit = [](const OcrWord* w) {
        return std::any_of(w->text.begin(), w->text.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
      };
      if ((k > 0 && has_digit(line[k - 1]) &&
           line[k]->left - (line[k - 1]->left + line[k - 1]->width) <= 1.5 * line[k]->height) ||
          (k + n < line.size() && has_digit(line[k + n]) &&
           line[k + n]->left - (line[k + n - 1]->left + line[k + n - 1]->width) <=
               1.5 * line[k]->height)) {
        k += n - 1;
        continue;
      }
      std::vector<BBox> parts;
      for (std::size_t i = k; i < k + n; ++i) parts.push_back(points_of(*line[i], dpi));
      BBox reading = parts.front();
      for (const BBox& b : parts) reading = envelope(reading, b);
      k += n - 1;
      if (on_proved_paint(reading, proved, dpi)) continue;
      const bool labelled = postcode_label_text(heading_over(lines, reading, dpi));
      const bool by_address = std::any_of(addresses.begin(), addresses.end(),
                                          [&](const BBox& a) { return beside_address(reading, a); });
      if (!labelled && !by_address) continue;
      const std::u32string digits = fold_for_comparison(text).key;
      if (held(hits, page_number, reading, digits) || held(found, page_number, reading, digits)) {
        continue;
      }
      ResidualFinding h;
      h.page_number = page_number;
      h.text = text::to_utf8(text);
      h.label = std::string(to_string(FindingType::POSTAL_CODE));
      h.confidence = Confidence::HIGH;
      h.evidence = labelled ? "postcode_under_label" : "postcode_beside_painted_address";
      h.extraction = Extraction::OCR;
      h.bbox_parts = std::move(parts);
      found.push_back(std::move(h));
    }
  }
  return found;
}

}  // namespace quorvel::residual_scan
