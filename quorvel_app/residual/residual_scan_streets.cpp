// Streets and house numbers read on an OCR page of the output beside paint:
// a street that no rule of the page text names (no prefix, no known town
// after it, no label on its run of text) but that stands on a row or in a
// column whose other values were painted, or under an address label. That
// the values around it were painted says what it is.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/context_fields.h"
#include "detectors/detector_patterns.h"
#include "lexicons/name_matching.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// A house number: one to three figures, a letter after them.
//   matches "7", "135", "7Α"; not "0", "2025", "7,50"
const Regex& house_number_re() {
  static const Regex re(U"[1-9][0-9]{0,2}[^\\W\\d_]?");
  return re;
}

// A word of a street's name: letters (an apostrophe or a hyphen inside),
// a full stop after them; or an ordinal of a date a street is named for.
//   matches "Αγιάς", "Κων.", "Αγ.", "28ης"; not "7", "Α1"
const Regex& name_word_re() {
  static const Regex re(U"[^\\W\\d_](?:[^\\W\\d_]|['\u2019\\-])*\\.?|[1-9][0-9]?ης");
  return re;
}

// Three and two digits, one blank between them or none.
const Regex& postcode_re() {
  static const Regex re(U"[1-8][0-9]{2} ?[0-9]{2}");
  return re;
}

// The signs OCR reads around a word: a rule read as a bar, brackets, the
// comma or the full stop after it.
constexpr std::u32string_view kLeading = U"|([{";
constexpr std::u32string_view kTrailing = U"|)]},;:";

// A word without the signs around it.
std::u32string core_of(const OcrWord& w) {
  std::u32string s(text::strip(text::to_u32(w.text), kLeading));
  while (!s.empty() && kTrailing.find(s.back()) != std::u32string::npos) s.pop_back();
  return std::u32string(text::lstrip(s, kLeading));
}

// The word ends in a comma: what follows it is the address's town.
bool comma_after(const OcrWord& w) {
  const std::u32string s = text::to_u32(w.text);
  return !s.empty() && s.back() == U',';
}

// Lower case without accents, final sigma as sigma.
std::u32string folded(std::u32string_view word) {
  std::u32string out = normalize_word(word);
  std::replace(out.begin(), out.end(), U'ς', U'σ');
  return out;
}

// A word that names the kind of a road before its name: a street, an
// avenue, a square, a side street ("Οδός", "Λεωφ.", "Πλ.", "Παρόδου"),
// abbreviations with their full stop.
bool road_prefix(std::u32string_view word) {
  static const std::u32string_view whole[] = {U"οδοσ",     U"οδου",      U"οδο",     U"λεωφοροσ",
                                               U"λεωφορου", U"λεωφορο",  U"πλατεια", U"πλατειασ",
                                               U"παροδοσ",  U"παροδου"};
  static const std::u32string_view short_forms[] = {U"οδ", U"λεωφ", U"λ", U"πλ"};
  const std::u32string f = folded(word);
  if (std::find(std::begin(whole), std::end(whole), f) != std::end(whole)) return true;
  return word.ends_with(U'.') &&
         std::find(std::begin(short_forms), std::end(short_forms), f) != std::end(short_forms);
}

// A Greek word that ends as a name in the genitive does, as streets are
// named ("Κύπρου", "Αγιάς", "Ερμού", "Αθηνών").
bool genitive_name(std::u32string_view word) {
  if (!std::any_of(word.begin(), word.end(), [](char32_t c) {
        return c >= GREEK_BLOCK_START && c <= GREEK_BLOCK_END;
      })) {
    return false;
  }
  static const std::u32string_view endings[] = {U"ου", U"ασ", U"ησ", U"ων", U"εωσ", U"ουσ"};
  const std::u32string f = folded(word);
  return f.size() >= 4 && std::any_of(std::begin(endings), std::end(endings),
                                      [&](std::u32string_view e) { return f.ends_with(e); });
}

bool month_word(std::u32string_view word) {
  const std::u32string f = folded(word);
  for (const std::string& form : GREEK_MONTH_FORMS()) {
    if (folded(text::to_u32(form)) == f) return true;
  }
  return false;
}

bool letters_word(std::u32string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char32_t c) {
    return text::is_alpha(c) || c == U'-' || c == U'.';
  });
}

bool capitalised(std::u32string_view word) {
  return !word.empty() && text::is_upper_char(word.front());
}

// The paint of the page in points: the boxes the render proves solid and
// the boxes of the known findings of the page.
std::vector<BBox> page_paint(int page_number, int dpi, std::span<const Finding> known,
                             std::span<const Box> proved) {
  std::vector<BBox> paint;
  const double k = 72.0 / dpi;
  for (const Box& b : proved) paint.push_back(BBox{b.x0 * k, b.y0 * k, b.x1 * k, b.y1 * k});
  for (const Finding& f : known) {
    if (f.page_number != page_number) continue;
    const std::vector<BBox> boxes = boxes_of(f);
    paint.insert(paint.end(), boxes.begin(), boxes.end());
  }
  return paint;
}

// Half of the reading or more lies inside one paint box: the paint itself.
bool mostly_painted(const BBox& reading, const std::vector<BBox>& paint) {
  const double area = (reading.x1 - reading.x0) * (reading.y1 - reading.y0);
  return area > 0 && std::any_of(paint.begin(), paint.end(), [&](const BBox& p) {
           const double w = std::min(reading.x1, p.x1) - std::max(reading.x0, p.x0);
           const double h = std::min(reading.y1, p.y1) - std::max(reading.y0, p.y0);
           return w > 0 && h > 0 && w * h * 2 >= area;
         });
}

// A paint box on the reading's row, beside it: half its height shared, no
// column of it shared.
bool paint_on_row(const BBox& reading, const std::vector<BBox>& paint) {
  const double h = reading.y1 - reading.y0;
  return std::any_of(paint.begin(), paint.end(), [&](const BBox& p) {
    const double shared = std::min(reading.y1, p.y1) - std::max(reading.y0, p.y0);
    return shared >= h / 2 && (p.x1 <= reading.x0 || p.x0 >= reading.x1);
  });
}

// A paint box in the reading's column on a row near it: half the narrower
// one's width shared, off its row, within three of its heights above or
// below.
bool paint_in_column(const BBox& reading, const std::vector<BBox>& paint) {
  const double h = reading.y1 - reading.y0;
  return std::any_of(paint.begin(), paint.end(), [&](const BBox& p) {
    const double shared = std::min(reading.x1, p.x1) - std::max(reading.x0, p.x0);
    const double narrower = std::min(reading.x1 - reading.x0, p.x1 - p.x0);
    if (!(shared > 0) || shared * 2 < narrower) return false;
    const double row_shared = std::min(reading.y1, p.y1) - std::max(reading.y0, p.y0);
    if (row_shared > h / 2) return false;
    return std::max(p.y0 - reading.y1, reading.y0 - p.y1) <= 3 * h;
  });
}

// A word of `heading` is an address label on its own ("Διεύθυνση",
// "ΔΙΕΥΘΥΝΣΗ:", "Οδός").
bool address_heading(std::u32string_view heading) {
  for (const std::u32string& word : text::split(heading)) {
    if (context_fields::ends_with_address_label(word)) return true;
  }
  return false;
}

// One reading of a street (or of a postcode and its town) on a line: the
// words [first, last] of the line, the street and its number (or the
// postcode) the words [first, value_last].
struct StreetReading {
  std::size_t first = 0;
  std::size_t value_last = 0;
  std::size_t last = 0;
  // A whole address: a road's kind before the name, or a town or a
  // postcode after the number. A name and a figure alone may be an item
  // and its size ("Ψυγειοκαταψύκτης 350"), read as a street only under an
  // address label.
  bool whole = false;
};

// An ordinal of a date that a street is named for ("28ης").
bool ordinal_word(std::u32string_view word) {
  return !word.empty() && text::is_digit(word.front()) && name_word_re().fullmatch(word);
}

class LineStreets {
 public:
  explicit LineStreets(const std::vector<const OcrWord*>& line) : line_(line) {
    for (const OcrWord* w : line) {
      cores_.push_back(core_of(*w));
      // A label ends in a colon, or names an address ("Διεύθυνση"): no
      // word of a street. A road's kind ("Οδός") opens one.
      const std::u32string raw = text::to_u32(w->text);
      labels_.push_back((!raw.empty() && raw.back() == U':') ||
                        (context_fields::ends_with_address_label(cores_.back()) &&
                         !road_prefix(cores_.back())));
    }
    // A word in Latin letters right before a house number is judged as the
    // street's name it stands for ("Tafpdmov 74" for "Ταβρόπου 74"), a
    // quotation mark OCR glues before it aside.
    latin_.assign(line.size(), false);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      if (labels_[i] || !spaced(i + 1) || comma_after(*line[i]) ||
          !house_number_re().fullmatch(cores_[i + 1])) {
        continue;
      }
      const std::u32string_view bare = text::lstrip(cores_[i], U"\u2018\u2019'\"");
      if (std::optional<std::u32string> reading = context_fields::latin_street_reading(bare)) {
        cores_[i] = std::move(*reading);
        latin_[i] = true;
      }
    }
  }

  std::size_t size() const { return line_.size(); }
  const std::u32string& core(std::size_t i) const { return cores_[i]; }
  // Word i was read in Latin letters and is judged as its street's reading.
  bool latin(std::size_t i) const { return latin_[i]; }

  // A word space before word i: the gap between two words of one cell.
  bool spaced(std::size_t i) const {
    return i > 0 && i < line_.size() &&
           line_[i]->left - (line_[i - 1]->left + line_[i - 1]->width) <= 1.5 * line_[i]->height;
  }

  // A street and its house number opening at word k: a road's kind and one
  // to three words of its name, or one to three capitalised words of a
  // name one of which is in the genitive; then the number, a word space
  // apart each. A town after a comma, or a postcode (and its town), joins
  // the reading.
  std::optional<StreetReading> street_at(std::size_t k) const {
    if (cores_[k].empty() || labels_[k]) return std::nullopt;
    const bool prefixed = road_prefix(cores_[k]);
    // Unprefixed, the name opens in the genitive ("Κύπρου", "Αγίου
    // Νικολάου") or with a date's ordinal, and opens its cell: a
    // capitalised word before it in the cell makes a phrase of it
    // ("Προσαύξηση Κυριακών 2").
    if (!prefixed) {
      if (!(genitive_name(cores_[k]) || ordinal_word(cores_[k])) ||
          !name_word_re().fullmatch(cores_[k]) || text::alnum_count(cores_[k]) < 3) {
        return std::nullopt;
      }
      if (k > 0 && spaced(k) && !labels_[k - 1] && letters_word(cores_[k - 1]) &&
          capitalised(cores_[k - 1])) {
        return std::nullopt;
      }
    }
    std::size_t number = k + 1;
    bool genitive = genitive_name(cores_[k]);
    bool month = month_word(cores_[k]);
    while (number < size() && number - k <= 3 && spaced(number) &&
           !comma_after(*line_[number - 1]) && !labels_[number] &&
           !house_number_re().fullmatch(cores_[number]) &&
           name_word_re().fullmatch(cores_[number]) &&
           (capitalised(cores_[number]) || ordinal_word(cores_[number]))) {
      genitive = genitive || genitive_name(cores_[number]);
      // A month after an ordinal names the street ("28ης Οκτωβρίου").
      month = month || (month_word(cores_[number]) && !ordinal_word(cores_[number - 1]));
      ++number;
    }
    if (number >= size() || !spaced(number) || comma_after(*line_[number - 1]) ||
        !house_number_re().fullmatch(cores_[number])) {
      return std::nullopt;
    }
    if (prefixed ? number == k + 1 : (!genitive || number - k > 3)) return std::nullopt;
    // An abbreviation before the figure is a number's label ("Αρ. 140"):
    // a document's number, no house number.
    if (!prefixed && cores_[number - 1].ends_with(U'.')) return std::nullopt;
    // A bill's field before the figure ("παροχής 4", "έκδοσης 04"): its
    // number, no house number.
    if (context_fields::numbered_field(cores_[number - 1] + U" " + cores_[number])) {
      return std::nullopt;
    }
    // A month's name makes a date of it ("Ιουλίου 15"), and so does one
    // after the number ("Τετάρτης 3 Μαΐου").
    if (month || (number + 1 < size() && month_word(cores_[number + 1]))) return std::nullopt;
    StreetReading r{k, number, number, prefixed};
    if (number + 1 < size()) {
      const std::u32string& next = cores_[number + 1];
      const bool apart = comma_after(*line_[number]) || spaced(number + 1);
      if (comma_after(*line_[number]) && letters_word(next) && capitalised(next)) {
        r.last = number + 1;
        if (const std::size_t code = postcode_end(number + 2)) r.last = code;
        r.whole = true;
      } else if (const std::size_t code = apart ? postcode_end(number + 1) : 0) {
        r.last = code;
        r.whole = true;
      } else if (spaced(number + 1) &&
                 (std::any_of(next.begin(), next.end(), [](char32_t c) {
                    return text::is_digit(c) || c == U'%' || c == U'€';
                  }))) {
        // A figure after it: a quantity and its price, no house number.
        return std::nullopt;
      } else if (spaced(number + 1) && !comma_after(*line_[number]) && k > 0 && spaced(k) &&
                 text::is_lower(cores_[k - 1]) && text::is_lower(next)) {
        // Words of a sentence on both sides: a reference in running text.
        return std::nullopt;
      }
    }
    return r;
  }

  // A postcode and the town after it opening at word k, no figure a word
  // space before it.
  std::optional<StreetReading> postcode_town_at(std::size_t k) const {
    const std::size_t code = postcode_words(k);
    if (code == 0 || code >= size() || !spaced(code) || !letters_word(cores_[code]) ||
        !capitalised(cores_[code])) {
      return std::nullopt;
    }
    if (k > 0 && spaced(k) &&
        std::any_of(cores_[k - 1].begin(), cores_[k - 1].end(),
                    [](char32_t c) { return text::is_digit(c); })) {
      return std::nullopt;
    }
    return StreetReading{k, code - 1, code, true};
  }

 private:
  // The end (one past) of a postcode of one word or two opening at word
  // k, or 0.
  std::size_t postcode_words(std::size_t k) const {
    if (k >= size()) return 0;
    if (postcode_re().fullmatch(cores_[k])) return k + 1;
    if (k + 1 < size() && spaced(k + 1) &&
        postcode_re().fullmatch(cores_[k] + U" " + cores_[k + 1])) {
      return k + 2;
    }
    return 0;
  }
  // The last word of a postcode at word k and of its town after it, or 0.
  std::size_t postcode_end(std::size_t k) const {
    const std::size_t code = postcode_words(k);
    if (code == 0) return 0;
    if (code < size() && spaced(code) && letters_word(cores_[code]) && capitalised(cores_[code])) {
      return code;
    }
    return code - 1;
  }

  const std::vector<const OcrWord*>& line_;
  std::vector<std::u32string> cores_;
  std::vector<bool> labels_;
  std::vector<bool> latin_;
};

}  // namespace

std::vector<ResidualFinding> street_number_hits(std::span<const OcrWord> words, int page_number,
                                                int dpi, std::span<const Finding> known,
                                                std::span<const Box> proved,
                                                std::span<const ResidualFinding> hits) {
  if (dpi <= 0) return {};
  const std::vector<BBox> paint = page_paint(page_number, dpi, known, proved);
  std::vector<std::vector<const OcrWord*>> lines;
  for (auto& [key, line] : lines_left_to_right(words)) lines.push_back(std::move(line));
  std::vector<ResidualFinding> found;
  for (const std::vector<const OcrWord*>& line : lines) {
    const LineStreets streets(line);
    for (std::size_t k = 0; k < streets.size(); ++k) {
      std::optional<StreetReading> r = streets.street_at(k);
      if (!r) r = streets.postcode_town_at(k);
      if (!r) continue;
      std::vector<BBox> parts;
      std::u32string text;
      for (std::size_t i = r->first; i <= r->last; ++i) {
        parts.push_back(points_of(*line[i], dpi));
        if (!text.empty()) text += U' ';
        text += text::to_u32(line[i]->text);
      }
      while (!text.empty() && text.back() == U',') text.pop_back();
      k = r->last;
      BBox reading = parts.front();
      for (const BBox& b : parts) reading = envelope(reading, b);
      // The page's paint holds the proved boxes too.
      if (mostly_painted(reading, paint)) continue;
      // The street and its number (or the postcode) alone: what a hit of
      // the page already holding it reads.
      // A reading may take a word before the street's name ("Ακίνητο
      // Ηπείρου 8"): the name's last word and the number are enough.
      std::u32string street;
      for (std::size_t i = r->first; i <= r->value_last; ++i) street += streets.core(i);
      const std::size_t tail_first = r->value_last > r->first ? r->value_last - 1 : r->first;
      std::u32string tail;
      for (std::size_t i = tail_first; i <= r->value_last; ++i) tail += streets.core(i);
      const auto is_held = [&](std::span<const ResidualFinding> in) {
        return held(in, page_number, reading, fold_for_comparison(street).key) ||
               held(in, page_number, reading, fold_for_comparison(tail).key);
      };
      if (is_held(hits) || is_held(found)) continue;
      // Where it stands: beside paint on its row, under paint of its
      // column, or under or after an address label.
      std::u32string before;
      for (std::size_t i = 0; i < r->first; ++i) {
        if (!before.empty()) before += U' ';
        before += text::to_u32(line[i]->text);
      }
      // A street read in Latin letters stands where an address stands only
      // beside its row's paint or after an address label.
      bool latin = false;
      for (std::size_t i = r->first; i <= r->value_last; ++i) latin = latin || streets.latin(i);
      const char* evidence = nullptr;
      if (r->whole && paint_on_row(reading, paint)) {
        evidence = "street_beside_paint";
      } else if (r->whole && !latin && paint_in_column(reading, paint)) {
        evidence = "street_in_painted_column";
      } else if (context_fields::ends_with_address_label(before) ||
                 address_heading(heading_over(lines, reading, dpi))) {
        evidence = "street_under_address_label";
      }
      if (evidence == nullptr) continue;
      found.push_back(ocr_hit(page_number, text, FindingType::ADDRESS, evidence, std::move(parts)));
    }
  }
  return found;
}

}  // namespace quorvel::residual_scan
