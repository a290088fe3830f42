// Dates written year first ("1979-02-23") read on an OCR page of the
// output. The date rules of the analysis read day-first dates, so such a
// date can pass through the analysis and the page text checks alike; read
// on the copy as a word of its own it is a date left readable.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/context_fields.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

const Regex& iso_date_re() {
  static const Regex re(U"((?:19|20)[0-9]{2})[-‐‑–]([0-9]{2})[-‐‑–]([0-9]{2})");
  return re;
}

// The word without the marks around it in running text or a cell:
// brackets, a rule read as "|", a comma or a full stop after it.
std::u32string without_marks(std::u32string word) {
  static const std::u32string leading = U"|([{«\"'";
  static const std::u32string trailing = U"|)]}»\"',.;:";
  while (!word.empty() && leading.find(word.front()) != std::u32string::npos) word.erase(0, 1);
  while (!word.empty() && trailing.find(word.back()) != std::u32string::npos) word.pop_back();
  return word;
}

}  // namespace

std::vector<ResidualFinding> iso_date_hits(std::span<const OcrWord> words, int page_number,
                                           int dpi, std::span<const Box> proved,
                                           std::span<const ResidualFinding> hits) {
  std::vector<ResidualFinding> found;
  if (dpi <= 0) return found;
  for (const OcrWord& w : words) {
    const std::u32string word = without_marks(text::to_u32(w.text));
    const std::optional<Match> m = iso_date_re().fullmatch(word);
    if (!m) continue;
    const int year = std::stoi(m->group_utf8(1));
    const int month = std::stoi(m->group_utf8(2));
    const int day = std::stoi(m->group_utf8(3));
    if (!context_fields::real_date(year, month, day)) continue;
    // A reading of the paint is none.
    const double area = w.width * w.height;
    const bool on_paint = std::any_of(proved.begin(), proved.end(), [&](const Box& p) {
      const double x = std::min(w.left + w.width, p.x1) - std::max(w.left, p.x0);
      const double y = std::min(w.top + w.height, p.y1) - std::max(w.top, p.y0);
      return x > 0 && y > 0 && x * y * 2 >= area;
    });
    if (!(area > 0) || on_paint) continue;
    const BBox reading = points_of(w, dpi);
    const std::u32string digits = fold_for_comparison(word).key;
    const bool read_already = std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
      return h.page_number == page_number &&
             std::any_of(h.bbox_parts.begin(), h.bbox_parts.end(),
                         [&](const BBox& b) { return overlaps(b, reading); }) &&
             fold_for_comparison(text::to_u32(h.text)).key.find(digits) != std::u32string::npos;
    });
    if (read_already) continue;
    ResidualFinding hit;
    hit.page_number = page_number;
    hit.text = text::to_utf8(word);
    hit.label = std::string(to_string(FindingType::DATE));
    hit.confidence = Confidence::HIGH;
    hit.evidence = "year_first_date";
    hit.extraction = Extraction::OCR;
    hit.bbox_parts = {reading};
    found.push_back(std::move(hit));
  }
  return found;
}

}  // namespace quorvel::residual_scan
