// Dates written year first ("1979-02-23") read on an OCR page of the
// output. The date rules of the analysis read day-first dates, so such a
// date can pass through the analysis and the page text checks alike; read
// on the copy as a word of its own it is a date left readable. So is a
// date whose month's Greek name the reading gives in Latin look-alikes
// ("5 lav 2026"), which no rule of Greek month names reads.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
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

// Less than half of the word's box on the proved paint.
bool off_paint(const OcrWord& w, std::span<const Box> proved) {
  const double area = w.width * w.height;
  if (!(area > 0)) return false;
  return std::none_of(proved.begin(), proved.end(), [&](const Box& p) {
    const double x = std::min(w.left + w.width, p.x1) - std::max(w.left, p.x0);
    const double y = std::min(w.top + w.height, p.y1) - std::max(w.top, p.y0);
    return x > 0 && y > 0 && x * y * 2 >= area;
  });
}

// The Greek months' names as the day of a date writes them and as they
// stand alone, in small letters without accents, the final sigma as σ.
constexpr std::array<std::u32string_view, 24> kMonthNames = {
    U"ιανουαριου", U"ιανουαριοσ", U"φεβρουαριου", U"φεβρουαριοσ", U"μαρτιου",     U"μαρτιοσ",
    U"απριλιου",   U"απριλιοσ",   U"μαιου",       U"μαιοσ",       U"ιουνιου",     U"ιουνιοσ",
    U"ιουλιου",    U"ιουλιοσ",    U"αυγουστου",   U"αυγουστοσ",   U"σεπτεμβριου", U"σεπτεμβριοσ",
    U"οκτωβριου",  U"οκτωβριοσ",  U"νοεμβριου",   U"νοεμβριοσ",   U"δεκεμβριου",  U"δεκεμβριοσ"};

// The Greek small letters a Latin letter (in small letters) or a bar may
// be read for in a month's name; empty for any other.
std::u32string_view greek_for(char32_t c) {
  switch (c) {
    case U'a': return U"α";
    case U'b': return U"β";
    case U'd': return U"δ";
    case U'e': return U"ε";
    case U'h': return U"η";
    case U'i': case U'l': case U'j': case U'|': case U'1': return U"ι";
    case U'k': return U"κ";
    case U'm': return U"μ";
    case U'n': return U"νη";
    case U'o': return U"ο";
    case U'p': return U"ρ";
    case U't': return U"τ";
    case U'u': return U"υ";
    case U'v': return U"νυ";
    case U'w': return U"ω";
    case U'x': return U"χ";
    case U'y': return U"υγ";
    case U'z': return U"ζ";
    default: return {};
  }
}

bool latin_look_alike(char32_t c) { return (c < 0x80 && text::is_alpha(c)) || c == U'|'; }

// Whether some reading of `letters` from `at` on, after `read`, is the
// start of a month's name.
bool reads_as_month_start(const std::u32string& letters, std::size_t at, std::u32string& read) {
  const bool starts = std::any_of(kMonthNames.begin(), kMonthNames.end(),
                                  [&](std::u32string_view name) { return name.starts_with(read); });
  if (!starts) return false;
  if (at == letters.size()) return true;
  const char32_t c = letters[at];
  const std::u32string_view options =
      latin_look_alike(c) ? greek_for(c) : std::u32string_view(&c, 1);
  for (const char32_t g : options) {
    read.push_back(g);
    const bool found = reads_as_month_start(letters, at + 1, read);
    read.pop_back();
    if (found) return true;
  }
  return false;
}

// Whether the word, read with its Latin letters as the Greek ones they look
// like, is a Greek month's name or its first three letters or more; a word
// without a Latin letter is none (the date rules read it as written).
bool month_in_latin_look_alikes(const std::u32string& word) {
  std::u32string letters;
  for (const char32_t c : text::nfd(text::lower(word))) {
    if (text::is_mark_nonspacing(c)) continue;
    letters.push_back(c == U'ς' ? U'σ' : c);
  }
  if (letters.size() < 3 || !std::any_of(letters.begin(), letters.end(), latin_look_alike)) {
    return false;
  }
  std::u32string read;
  return reads_as_month_start(letters, 0, read);
}

std::optional<int> number_of(const std::u32string& word, std::size_t least, std::size_t most) {
  if (word.size() < least || word.size() > most) return std::nullopt;
  if (!std::all_of(word.begin(), word.end(), text::is_ascii_digit)) {
    return std::nullopt;
  }
  return std::stoi(text::to_utf8(word));
}

}  // namespace

std::vector<ResidualFinding> latin_month_date_hits(std::span<const OcrWord> words,
                                                   int page_number, int dpi,
                                                   std::span<const Box> proved,
                                                   std::span<const ResidualFinding> hits) {
  std::vector<ResidualFinding> found;
  if (dpi <= 0) return found;
  for (std::size_t i = 0; i + 2 < words.size(); ++i) {
    const OcrWord& day_word = words[i];
    const OcrWord& month_word = words[i + 1];
    const OcrWord& year_word = words[i + 2];
    if (month_word.line_key != day_word.line_key || year_word.line_key != day_word.line_key) {
      continue;
    }
    const std::optional<int> day = number_of(without_marks(text::to_u32(day_word.text)), 1, 2);
    const std::optional<int> year = number_of(without_marks(text::to_u32(year_word.text)), 4, 4);
    if (!day || *day < 1 || *day > 31 || !year || *year < 1900 || *year > 2099) continue;
    const std::u32string month = without_marks(text::to_u32(month_word.text));
    if (!month_in_latin_look_alikes(month)) continue;
    if (!off_paint(day_word, proved) || !off_paint(month_word, proved) ||
        !off_paint(year_word, proved)) {
      continue;
    }
    const BBox month_box = points_of(month_word, dpi);
    const bool read_already = std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
      return h.page_number == page_number &&
             std::any_of(h.bbox_parts.begin(), h.bbox_parts.end(),
                         [&](const BBox& b) { return overlaps(b, month_box); });
    });
    if (read_already) continue;
    const BBox first = points_of(day_word, dpi);
    const BBox last = points_of(year_word, dpi);
    ResidualFinding hit = ocr_hit(
        page_number,
        without_marks(text::to_u32(day_word.text)) + U" " + month + U" " +
            without_marks(text::to_u32(year_word.text)),
        FindingType::DATE, "latin_month_date",
        {BBox{std::min({first.x0, month_box.x0, last.x0}),
              std::min({first.y0, month_box.y0, last.y0}),
              std::max({first.x1, month_box.x1, last.x1}),
              std::max({first.y1, month_box.y1, last.y1})}});
    found.push_back(std::move(hit));
  }
  return found;
}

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
    found.push_back(ocr_hit(page_number, word, FindingType::DATE, "year_first_date", {reading}));
  }
  return found;
}

}  // namespace quorvel::residual_scan
