// Pieces of a painted e-mail address left readable beside its paint. A
// scan's reading may cut an address where it drops a full stop's dot
// ("loans" and "chalkida@bank.gr"); the analysis then paints the part it
// read as the address, and the piece of the local part cut off stands on
// the copy right before the paint. Read alone, such a piece matches no pattern, and the
// copy would pass with a part of the address readable.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// The piece is at most this much taller than the paint's box.
constexpr double kPieceTaller = 1.25;

constexpr std::u32string_view kSignsForStop = U".,\u00b7";  // full stop, comma, middle dot

bool latin_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool letter_or_figure(char32_t c) { return latin_letter(c) || (c >= U'0' && c <= U'9'); }

// A piece of a local part: Latin letters, figures and "_+-", full stops
// only between them, opening in a letter or figure, a Latin letter among
// them, one sign read for the stop after it at most.
bool local_piece(std::u32string_view t) {
  if (!t.empty() && kSignsForStop.find(t.back()) != std::u32string_view::npos) t.remove_suffix(1);
  if (t.empty() || !letter_or_figure(t.front()) || t.back() == U'.') return false;
  bool letter = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (c == U'.') {
      if (t[i - 1] == U'.') return false;
      continue;
    }
    if (!letter_or_figure(c) && c != U'_' && c != U'+' && c != U'-') return false;
    letter = letter || latin_letter(c);
  }
  return letter;
}

// The reading and the box stand on one row of one type: half the reading's
// height shared, the reading at most a quarter taller than the box.
bool on_row_of(const BBox& reading, const BBox& box) {
  const double h = reading.y1 - reading.y0;
  const double shared = std::min(reading.y1, box.y1) - std::max(reading.y0, box.y0);
  return h > 0 && shared >= h / 2 && h <= kPieceTaller * (box.y1 - box.y0);
}

// A local part's piece opens the address's run of words: a word of one
// letter (an initial) or of four or more, nothing right before it on its
// line (a word space and a half at most) but figures or signs ("417 ·"), a
// label's colon or a whole label word. A word of two or three letters, or
// one that a word of letters runs on to, is a sentence's ("at", "στο" read
// in Latin look-alikes as "oto").
bool opens_its_run(const std::vector<const OcrWord*>& line, std::size_t k, std::u32string_view text,
                   int dpi) {
  std::u32string_view piece = text;
  if (kSignsForStop.find(piece.back()) != std::u32string_view::npos) piece.remove_suffix(1);
  if (piece.size() == 2 || piece.size() == 3) return false;
  if (k == 0) return true;
  const BBox before = points_of(*line[k - 1], dpi);
  const BBox reading = points_of(*line[k], dpi);
  if (reading.x0 - before.x1 > 1.5 * (reading.y1 - reading.y0)) return true;
  const std::u32string word = text::to_u32(line[k - 1]->text);
  if (word.empty() || word.back() == U':' ||
      std::none_of(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); })) {
    return true;
  }
  const std::u32string folded = fold_for_comparison(word).key;
  return folded.size() > 2 && whole_label_lexicon_word(folded);
}

}  // namespace

std::vector<ResidualFinding> email_piece_hits(std::span<const OcrWord> words, int page_number,
                                              int dpi, std::span<const Finding> known,
                                              std::span<const Box> proved,
                                              std::span<const ResidualFinding> hits) {
  if (dpi <= 0) return {};
  std::vector<BBox> painted;
  for (const Finding& f : known) {
    if (f.page_number != page_number || f.type != FindingType::EMAIL) continue;
    for (const BBox& b : f.rectangles()) painted.push_back(b);
  }
  if (painted.empty()) return {};
  std::vector<ResidualFinding> found;
  for (const auto& [key, line] : lines_left_to_right(words)) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      const std::u32string text = text::to_u32(line[k]->text);
      if (!local_piece(text) || !opens_its_run(line, k, text, dpi)) continue;
      const std::u32string folded = fold_for_comparison(text).key;
      // A label names its field in a word ("Email"); an initial of one or
      // two letters is no label, whatever letters the lexicon's
      // abbreviations hold.
      if ((folded.size() > 2 && whole_label_lexicon_word(folded)) || misread_label_lexicon_word(folded))
        continue;
      const BBox reading = points_of(*line[k], dpi);
      if (on_proved_paint(reading, proved, dpi)) continue;
      const double h = reading.y1 - reading.y0;
      // The line's next word may not stand between the reading and the
      // paint.
      const double next = k + 1 < line.size() ? points_of(*line[k + 1], dpi).x0 : 1e9;
      // Right before the box, a word space at most, a quarter of a height
      // into it allowed.
      const bool beside = std::any_of(painted.begin(), painted.end(), [&](const BBox& p) {
        return on_row_of(reading, p) && p.x0 >= reading.x1 - h / 4 && p.x0 - reading.x1 <= h &&
               next >= p.x0;
      });
      if (!beside || held(hits, page_number, reading, folded)) continue;
      found.push_back(
          ocr_hit(page_number, text, FindingType::EMAIL, "email_piece_beside_paint", {reading}));
    }
  }
  return found;
}

}  // namespace quorvel::residual_scan
