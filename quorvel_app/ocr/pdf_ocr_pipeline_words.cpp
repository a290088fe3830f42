// The page OCR and its recovery chain. The first step is the labelled-line
// re-read: IBAN lines whose value fails its checksum, court case numbers
// whose acronym came out in Latin letters and the garbled headings over
// postcodes are read again on a crop of their line, and a re-read value
// replaces the page words under it only when it validates.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "base/analysis_control.h"
#include "base/ink_levels.h"
#include "base/text.h"
#include "detectors/detector_iban.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "ocr/address_stops.h"
#include "ocr/dark_ground.h"
#include "ocr/euro_sign_shapes.h"
#include "ocr/figure_pieces.h"
#include "ocr/glued_credit_marks.h"
#include "ocr/glued_label_words.h"
#include "ocr/iban_cells.h"
#include "ocr/amount_cells.h"
#include "ocr/column_cells.h"
#include "ocr/identifier_cells.h"
#include "ocr/name_cells.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/postcode_cells.h"
#include "ocr/privacy_layout_fields_words.h"
#include "ocr/rules_in_words.h"
#include "ocr/side_blocks.h"
#include "ocr/unread_ink.h"

namespace quorvel {

namespace {

// "IBAN" in Latin or Greek capitals (or small letters) as a word of its own.
const Regex& iban_label_re() {
  static const Regex re("(?<!\\w)[I\\x{399}][B\\x{392}][A\\x{391}][N\\x{39d}](?!\\w)", kIgnoreCase);
  return re;
}

// The case acronym read with a Latin F or T for the Γ, before a number:
// "TAK 1234/2020", "FAK. 12/2021". "ΓΑΚ", "GAK" and a Greek Τ are not
// damaged.
const Regex& damaged_acronym_re() {
  static const Regex re("(?<!\\w)[FT][A\\x{391}][K\\x{39a}]\\.?\\s+[0-9]", kIgnoreCase);
  return re;
}

// The deposit-number label ("αριθμός κατάθεσης") in folded text.
const Regex& deposit_label_re() {
  static const Regex re(
      "\\x{3b1}\\x{3c1}\\x{3b9}\\x{3b8}\\x{3bc}\\x{3bf}[\\x{3c3}\\x{3c2}]\\s+"
      "\\x{3ba}\\x{3b1}\\x{3c4}\\x{3b1}\\x{3b8}\\x{3b5}\\x{3c3}\\x{3b7}[\\x{3c3}\\x{3c2}]");
  return re;
}

// A case number "ΓΑΚ 1234/2020" (acronym in either script) with its value.
const Regex& case_number_re() {
  static const Regex re(
      "(?<!\\w)[FTG\\x{393}][A\\x{391}][K\\x{39a}]\\.?\\s+"
      "(?P<value>[0-9]{1,7}\\s*/\\s*[0-9]{4})(?![0-9])",
      kIgnoreCase);
  return re;
}

std::mutex& hook_mutex() {
  static std::mutex m;
  return m;
}
CellRecoveryStep& cell_hook() {
  static CellRecoveryStep step;
  return step;
}

constexpr int kMinCropMargin = 4;
constexpr int kSecondReadingScale = 2;
constexpr double kCentreTolerance = 2.0;
constexpr std::string_view kCaseLabel = "\xce\x93\xce\x91\xce\x9a";  // ΓΑΚ

int floor_div(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::u32string without_space(std::u32string_view s) {
  std::u32string out;
  for (char32_t c : s) {
    if (!text::is_space(c)) out.push_back(c);
  }
  return out;
}

LineBox as_line_box(const Box& b) { return LineBox{b.x0, b.y0, b.x1, b.y1}; }

// A page line: its words and their positions in the page's word list.
struct PageLine {
  std::vector<OcrWord> words;
  std::vector<std::size_t> positions;
};

// The page words to leave, by their positions in the input, and the re-read
// words that take their place.
struct Replacement {
  std::vector<std::size_t> old_positions;
  std::vector<OcrWord> new_words;
};

class LabeledReread {
 public:
  LabeledReread(const Image& image, const CropReader& reader) : image_(image), reader_(reader) {}

  // The words read from the crop of `row`, in page pixels.
  // The crop starts no further left than `left_limit` (the right edge of
  // the word before, whose ink the crop must not take).
  std::vector<OcrWord> read(const std::vector<OcrWord>& row, int scale = 1,
                            double left_limit = 0.0) const {
    check_cancelled();
    const Box b = union_box(row, 0);
    const double margin = std::max<double>(kMinCropMargin, std::floor((b.y1 - b.y0) / 2));
    // The crop's edges, outward to whole pixels and inside the image.
    const int left = static_cast<int>(
        std::floor(std::max({0.0, b.x0 - margin, std::min(left_limit, b.x0)})));
    const int top = static_cast<int>(std::floor(std::max(0.0, b.y0 - margin)));
    const int right = static_cast<int>(std::ceil(std::min<double>(image_.width(), b.x1 + margin)));
    const int bottom =
        static_cast<int>(std::ceil(std::min<double>(image_.height(), b.y1 + margin)));
    Image crop = image_.crop(left, top, right, bottom);
    if (scale != 1) crop = crop.resize_bicubic(crop.width() * scale, crop.height() * scale);
    const std::vector<TsvRow> rows = reader_(crop);
    check_cancelled();
    std::vector<OcrWord> words;
    for (const TsvRow& r : rows) {
      const std::u32string t(text::strip(text::to_u32(r.text)));
      if (t.empty()) continue;
      words.push_back(OcrWord{
          text::to_utf8(t), static_cast<double>(left + floor_div(r.left, scale)),
          static_cast<double>(top + floor_div(r.top, scale)),
          static_cast<double>(floor_div(r.width, scale)),
          static_cast<double>(floor_div(r.height, scale)), row.front().line_key, std::nullopt});
    }
    return words;
  }

  // Takes the words of `fresh` under [start, end) as the replacement of the
  // page words of `row` centred beneath them.
  void accept(const PageLine& row, const std::vector<OcrWord>& fresh, std::ptrdiff_t start,
              std::ptrdiff_t end, std::optional<std::string_view> label = std::nullopt) {
    const LineText lt = line_text_with_offsets(fresh);
    std::vector<OcrWord> new_words = words_overlapping_span(fresh, lt.offsets, start, end);
    if (new_words.empty()) return;
    if (label) {
      OcrWord& first = new_words.front();
      first = OcrWord{std::string(*label), first.left,     first.top,   first.width,
                      first.height,        first.line_key, std::nullopt};
    }
    const Box b = union_box(new_words, 0);
    std::vector<std::size_t> old_positions;
    for (std::size_t k = 0; k < row.words.size(); ++k) {
      const OcrWord& w = row.words[k];
      const double centre = w.left + w.width / 2.0;
      if (centre >= b.x0 - kCentreTolerance && centre <= b.x1 + kCentreTolerance) {
        old_positions.push_back(row.positions[k]);
      }
    }
    if (old_positions.empty()) return;
    // A value read off a word glued to its label keeps that label for its
    // paint, read again or not.
    if (!label) {
      for (std::size_t k = 0; k < row.words.size(); ++k) {
        if (row.positions[k] != old_positions.front()) continue;
        if (row.words[k].glued_label) new_words.front().glued_label = row.words[k].glued_label;
        break;
      }
    }
    replacements_.push_back(Replacement{std::move(old_positions), std::move(new_words)});
  }

  // The page word at `position` read as `word`.
  void replace(std::size_t position, OcrWord word) {
    replacements_.push_back(Replacement{{position}, {std::move(word)}});
  }

  const std::vector<Replacement>& replacements() const { return replacements_; }

 private:
  const Image& image_;
  const CropReader& reader_;
  std::vector<Replacement> replacements_;
};

// A whole postcode as a cell reads it: three and two digits, one blank
// between them or none.
const Regex& whole_postcode_re() {
  static const Regex re(U"[1-8][0-9]{2} ?[0-9]{2}");
  return re;
}

// The words of `line` from `first` on that read a whole postcode (one word,
// or its three digits and its two as two words a blank apart): how many,
// or none.
std::size_t postcode_words_at(const std::vector<OcrWord>& line, std::size_t first) {
  const OcrWord& w = line[first];
  if (whole_postcode_re().fullmatch(text::to_u32(w.text))) return 1;
  if (first + 1 >= line.size()) return 0;
  const OcrWord& next = line[first + 1];
  if (next.left - (w.left + w.width) > 1.5 * w.height) return 0;
  const std::u32string joined = text::to_u32(w.text) + U' ' + text::to_u32(next.text);
  return whole_postcode_re().fullmatch(joined) ? 2 : 0;
}

// The words of another line that stand right above `value` as its column's
// heading: their bottom within two of the value's heights above its top,
// and each word's middle within the value's width widened by its height;
// every such word of the nearest line above, left to right.
PageLine heading_over(const std::vector<PageLine>& lines, const Box& value) {
  const double h = value.y1 - value.y0;
  PageLine best;
  double best_bottom = -1;
  for (const PageLine& line : lines) {
    PageLine heading;
    double bottom = -1;
    for (std::size_t k = 0; k < line.words.size(); ++k) {
      const OcrWord& w = line.words[k];
      const double w_bottom = w.top + w.height;
      const double middle = w.left + w.width / 2;
      if (w_bottom > value.y0 + h / 4 || value.y0 - w_bottom > 2 * h) continue;
      if (middle < value.x0 - h || middle > value.x1 + h) continue;
      heading.words.push_back(w);
      heading.positions.push_back(line.positions[k]);
      bottom = std::max(bottom, w_bottom);
    }
    if (!heading.words.empty() && bottom > best_bottom) {
      best = std::move(heading);
      best_bottom = bottom;
    }
  }
  return best;
}

// Headings of more words than this are no postcode label.
constexpr std::size_t kMostLabelWords = 3;

// Words of a phone number after its label: at most this many, each at most
// this many of their heights after the one before.
constexpr std::size_t kMostPhoneWords = 4;
constexpr double kPhoneWordGap = 1.5;
// Fewest figures the words must read for their crop to be read again.
constexpr std::size_t kMinPhoneFigures = 6;

// Whether word `k` of `line` ends a phone label (alone, or after the word
// before it: "Αρ. Τηλεφώνου").
bool phone_label_at(const std::vector<OcrWord>& line, std::size_t k) {
  const auto is_phone = [](const std::u32string& t) {
    const LabelRecordPtr record = label_record(t);
    return record != nullptr && record->type == "PHONE";
  };
  const std::u32string word = text::to_u32(line[k].text);
  if (is_phone(word)) return true;
  return k > 0 && is_phone(text::to_u32(line[k - 1].text) + U' ' + word);
}

// The words after the phone label at `k` that its value may be: figures,
// or a few letters read in place of figures, close after each other.
std::size_t phone_value_words(const std::vector<OcrWord>& line, std::size_t k) {
  std::size_t n = 0;
  for (std::size_t i = k + 1; i < line.size() && n < kMostPhoneWords; ++i, ++n) {
    const OcrWord& prev = line[i - 1];
    const OcrWord& w = line[i];
    if (w.left - (prev.left + prev.width) > kPhoneWordGap * std::max(w.height, prev.height)) break;
    const std::u32string t = text::to_u32(w.text);
    const auto letter_or_figure = [](char32_t c) { return text::is_alpha(c) || text::is_digit(c); };
    if (!std::all_of(t.begin(), t.end(), letter_or_figure)) break;
  }
  return n;
}

// Whether `text` holds a figure, a comma and two figures ("250,17").
bool holds_decimal_amount(std::u32string_view text) {
  for (std::size_t i = 1; i + 2 < text.size(); ++i) {
    if (text[i] == U',' && text::is_digit(text[i - 1]) && text::is_digit(text[i + 1]) &&
        text::is_digit(text[i + 2])) {
      return true;
    }
  }
  return false;
}

// A Greek IBAN's letters and digits, and the fewest of them after its four
// first that a broken one must read as digits on the page.
constexpr std::size_t kGreekIbanLength = 27;
constexpr std::size_t kMinIbanPageDigits = 20;
// Most characters of one group of an IBAN as printed.
constexpr std::size_t kIbanGroup = 4;

// Whether `w` may be one group of an IBAN as printed: one to four letters
// and digits.
bool iban_group_word(const OcrWord& w) {
  const std::u32string t = text::to_u32(w.text);
  return !t.empty() && t.size() <= kIbanGroup &&
         std::all_of(t.begin(), t.end(), [](char32_t c) { return text::is_alnum(c); });
}

// An IBAN broken at the end of `line` onto the start of `next`, as the page
// read it: the words of each line it takes (from `first` on `line`, the
// first `taken` of `next`), their letters and digits 27 in all.
struct BrokenIban {
  std::size_t first = 0;
  std::size_t taken = 0;
  std::u32string page;  // the page's reading, letters and digits only
};

std::optional<BrokenIban> broken_iban_at(const PageLine& line, const PageLine& next) {
  std::size_t start = line.words.size();
  while (start > 0 && iban_group_word(line.words[start - 1])) --start;
  for (std::size_t first = start; first < line.words.size(); ++first) {
    if (text::to_u32(line.words[first].text).size() != kIbanGroup) continue;
    BrokenIban found{first, 0, {}};
    for (std::size_t k = first; k < line.words.size(); ++k) found.page += text::to_u32(line.words[k].text);
    while (found.taken < next.words.size() && found.page.size() < kGreekIbanLength &&
           iban_group_word(next.words[found.taken])) {
      found.page += text::to_u32(next.words[found.taken].text);
      ++found.taken;
    }
    if (found.taken == 0 || found.page.size() != kGreekIbanLength) continue;
    const std::size_t digits = static_cast<std::size_t>(std::count_if(
        found.page.begin() + 4, found.page.end(), [](char32_t c) { return text::is_digit(c); }));
    if (digits < kMinIbanPageDigits) continue;
    return found;
  }
  return std::nullopt;
}

// Whether `next` is the line right below `line` (boxes of their words): its
// top lower than half of the line's height, and at most a line's height
// and a quarter below its bottom. Lines of a paragraph may touch, the
// descenders of one over the capitals of the next.
bool line_below(const Box& line, const Box& next) {
  const double h = line.y1 - line.y0;
  return h > 0 && next.y0 > line.y0 + h / 2 && next.y0 - line.y1 <= 1.25 * h;
}

// The letters and digits of `words`' texts.
std::u32string alnum_of(const std::vector<OcrWord>& words) {
  std::u32string out;
  for (const OcrWord& w : words) {
    for (const char32_t c : text::to_u32(w.text)) {
      if (text::is_alnum(c)) out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool postcode_label_text(std::u32string_view text) {
  std::u32string key;
  for (const char32_t c : fold(ocr_latin_to_greek(text))) {
    if (c == U'.' || c == U':' || text::is_space(c)) continue;
    key += c == U'ς' ? U'σ' : c;
  }
  return key == U"τκ" || key == U"ταχκωδικασ" || key == U"ταχυδρομικοσκωδικασ";
}

std::vector<OcrWord> recover_labeled_ocr(const Image& image, std::span<const OcrWord> words,
                                         const CropReader& read) {
  // The lines of group_words_by_line, with each word's input position.
  std::vector<PageLine> lines;
  {
    std::map<LineKey, std::size_t> index;
    for (std::size_t p = 0; p < words.size(); ++p) {
      auto [it, added] = index.emplace(words[p].line_key, lines.size());
      if (added) lines.emplace_back();
      lines[it->second].words.push_back(words[p]);
      lines[it->second].positions.push_back(p);
    }
  }
  LabeledReread reread(image, read);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PageLine& line = lines[i];
    const std::u32string text = line_text_with_offsets(line.words).text;

    if (iban_label_re().search(text)) {
      std::vector<const PageLine*> candidates{&line};
      if (i + 1 < lines.size()) {
        const PageLine& next = lines[i + 1];
        const LineKey& a = line.words.front().line_key;
        const LineKey& b = next.words.front().line_key;
        if (std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b) &&
            adjacent_field_line(as_line_box(union_box(line.words, 0)),
                                as_line_box(union_box(next.words, 0)),
                                ordinary_height(next.words))) {
          candidates.push_back(&next);
        }
      }
      for (const PageLine* candidate : candidates) {
        // Digits read as their look-alike letters ("GRBB" for "GR88") are
        // read as the digits where an IBAN holds digits.
        if (!iban_spans(iban_ocr_digits(line_text_with_offsets(candidate->words).text)).empty()) {
          continue;
        }
        const std::vector<OcrWord> fresh = reread.read(candidate->words, 1);
        // Look-alike letters are read as digits only where the fresh reading
        // holds no IBAN as it stands and no amount (figures, a comma, two
        // figures): on a row of a list the IBAN's last group read with a
        // look-alike runs on into the amount's column, whose words the
        // reading would take.
        const std::u32string fresh_text = line_text_with_offsets(fresh).text;
        std::vector<IbanSpan> spans = iban_spans(fresh_text);
        if (spans.empty() && !holds_decimal_amount(fresh_text)) {
          spans = iban_spans(iban_ocr_digits(fresh_text));
        }
        for (const IbanSpan& span : spans) {
          reread.accept(*candidate, fresh, static_cast<std::ptrdiff_t>(span.start),
                        static_cast<std::ptrdiff_t>(span.end));
        }
      }
    }

    // An IBAN broken across two lines of a paragraph, read with a character
    // wrong on either ("6Β91 ... 3823" for "GR91 ... 3829"): its two pieces
    // are read again on their crops, and where the readings agree on one
    // IBAN whose checksum holds (greek_iban_of_readings), its words take
    // that IBAN's characters.
    if (i + 1 < lines.size()) {
      const PageLine& next = lines[i + 1];
      const LineKey& a = line.words.front().line_key;
      const LineKey& b = next.words.front().line_key;
      const std::optional<BrokenIban> broken =
          std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b) &&
                  line_below(union_box(line.words, 0), union_box(next.words, 0))
              ? broken_iban_at(line, next)
              : std::nullopt;
      // An IBAN that the page's own reading holds (its look-alikes read as
      // digits) is left as read.
      if (broken && !greek_iban_of_readings({broken->page})) {
        PageLine head;
        PageLine tail;
        for (std::size_t k = broken->first; k < line.words.size(); ++k) {
          head.words.push_back(line.words[k]);
          head.positions.push_back(line.positions[k]);
        }
        for (std::size_t k = 0; k < broken->taken; ++k) {
          tail.words.push_back(next.words[k]);
          tail.positions.push_back(next.positions[k]);
        }
        const std::size_t head_size = alnum_of(head.words).size();
        const std::size_t tail_size = kGreekIbanLength - head_size;
        const double left_limit =
            broken->first > 0 ? std::ceil(line.words[broken->first - 1].left +
                                          line.words[broken->first - 1].width)
                              : 0.0;
        std::vector<std::u32string> readings{broken->page};
        for (const int scale : {1, kSecondReadingScale}) {
          // Ink of a word beside a piece may open or close its crop's reading.
          const std::u32string h = alnum_of(reread.read(head.words, scale, left_limit));
          const std::u32string t = alnum_of(reread.read(tail.words, scale));
          if (h.size() < head_size || t.size() < tail_size) continue;
          readings.push_back(h.substr(h.size() - head_size) + t.substr(0, tail_size));
        }
        if (const std::optional<std::u32string> iban = greek_iban_of_readings(readings)) {
          std::size_t at = 0;
          for (const PageLine* piece : {&head, &tail}) {
            for (std::size_t k = 0; k < piece->words.size(); ++k) {
              OcrWord w = piece->words[k];
              const std::size_t n = text::to_u32(w.text).size();
              w.text = text::to_utf8(std::u32string_view(*iban).substr(at, n));
              at += n;
              reread.replace(piece->positions[k], std::move(w));
            }
          }
        }
      }
    }

    // A whole postcode under a heading that the page read garbled (a bold
    // "Τ.Κ." read "να «Η"): the heading is read again on its crop, and a
    // reading that is a postcode label takes its place.
    for (std::size_t k = 0; k < line.words.size(); ++k) {
      const std::size_t n = postcode_words_at(line.words, k);
      if (n == 0) continue;
      const std::vector<OcrWord> value(line.words.begin() + static_cast<std::ptrdiff_t>(k),
                                       line.words.begin() + static_cast<std::ptrdiff_t>(k + n));
      k += n - 1;
      const PageLine heading = heading_over(lines, union_box(value, 0));
      if (heading.words.empty() || heading.words.size() > kMostLabelWords) continue;
      if (postcode_label_text(line_text_with_offsets(heading.words).text)) continue;
      for (const int scale : {1, kSecondReadingScale}) {
        const std::vector<OcrWord> fresh = reread.read(heading.words, scale);
        const std::u32string read = line_text_with_offsets(fresh).text;
        if (fresh.empty() || !postcode_label_text(read)) continue;
        reread.accept(heading, fresh, 0, static_cast<std::ptrdiff_t>(read.size()));
        break;
      }
    }

    // A phone number after its label whose figures the page read partly as
    // letters ("θθάς 812 037" for "6945 812 037", "2θ610 348127"): its
    // words are read again on their crop, and a reading that is a phone
    // number takes their place.
    for (std::size_t k = 0; k < line.words.size(); ++k) {
      if (!phone_label_at(line.words, k)) continue;
      const std::size_t n = phone_value_words(line.words, k);
      if (n == 0) continue;
      const OcrWord& label = line.words[k];
      PageLine value;
      for (std::size_t i = k + 1; i <= k + n; ++i) {
        value.words.push_back(line.words[i]);
        value.positions.push_back(line.positions[i]);
      }
      k += n;
      const std::u32string read = line_text_with_offsets(value.words).text;
      const std::size_t digits = static_cast<std::size_t>(
          std::count_if(read.begin(), read.end(), [](char32_t c) { return text::is_digit(c); }));
      const bool letters =
          std::any_of(read.begin(), read.end(), [](char32_t c) { return text::is_alpha(c); });
      if (!letters || digits < kMinPhoneFigures || PHONE_RE().search(read)) continue;
      for (const int scale : {1, kSecondReadingScale}) {
        const std::vector<OcrWord> fresh =
            reread.read(value.words, scale, std::ceil(label.left + label.width));
        const std::u32string again = line_text_with_offsets(fresh).text;
        const auto phone = PHONE_RE().search(again);
        if (!phone) continue;
        reread.accept(value, fresh, phone->start(), phone->end());
        break;
      }
    }

    std::u32string micro_fixed = text;
    std::replace(micro_fixed.begin(), micro_fixed.end(), U'\u00B5', U'\u03BC');
    const std::u32string folded = fold(std::u32string_view(micro_fixed));
    if (damaged_acronym_re().search(text) && deposit_label_re().search(folded)) {
      const std::vector<OcrWord> fresh = reread.read(line.words, 1);
      const std::vector<OcrWord> second = reread.read(line.words, kSecondReadingScale);
      const std::u32string a = line_text_with_offsets(fresh).text;
      const std::u32string b = line_text_with_offsets(second).text;
      const auto ma = case_number_re().search(a);
      const auto mb = case_number_re().search(b);
      if (ma && mb && without_space(ma->group("value")) == without_space(mb->group("value"))) {
        reread.accept(line, fresh, ma->start(), ma->end(), kCaseLabel);
      }
    }
  }

  // Apply the replacements in order. Page words are tracked by their input
  // position, not by value: a re-read word equal to a page word is still a
  // new word, so a second replacement of the same page words finds none of
  // them left and is dropped instead of inserting its words again.
  constexpr std::size_t kReread = static_cast<std::size_t>(-1);
  std::vector<std::pair<OcrWord, std::size_t>> result;
  result.reserve(words.size());
  for (std::size_t p = 0; p < words.size(); ++p) result.emplace_back(words[p], p);
  for (const Replacement& r : reread.replacements()) {
    const auto is_old = [&](const std::pair<OcrWord, std::size_t>& entry) {
      return entry.second != kReread && std::find(r.old_positions.begin(), r.old_positions.end(),
                                                  entry.second) != r.old_positions.end();
    };
    const auto first = std::find_if(result.begin(), result.end(), is_old);
    if (first == result.end()) continue;
    const auto position = first - result.begin();
    result.erase(std::remove_if(result.begin(), result.end(), is_old), result.end());
    std::vector<std::pair<OcrWord, std::size_t>> inserted;
    for (const OcrWord& w : r.new_words) inserted.emplace_back(w, kReread);
    result.insert(result.begin() + position, inserted.begin(), inserted.end());
  }
  std::vector<OcrWord> out;
  out.reserve(result.size());
  for (auto& entry : result) out.push_back(std::move(entry.first));
  return out;
}

void set_cell_recovery(CellRecoveryStep step) {
  std::lock_guard lock(hook_mutex());
  cell_hook() = std::move(step);
}

CellRecoveryStep cell_recovery() {
  std::lock_guard lock(hook_mutex());
  return cell_hook();
}

OcrEvidence ocr_words(const Image& render, std::string_view lang,
                      std::optional<int> known_quarter_turns) {
  check_cancelled();
  const UprightRead read = read_upright(render, lang, known_quarter_turns);
  check_cancelled();
  // The recovery chain crops and measures the upright copy, whose text runs
  // as its rules expect; the result is mapped back at the end.
  const Image& image = read.image(render);
  // A label drawn against its value is read as one word with it; the two
  // are cut apart first, so that every rule below sees them as two.
  // A dotted leader read as letters is written as the dots it is; a
  // currency code read against the credit mark after it is cut from it; the
  // figures of a large amount read as words of their own are joined, and so
  // is a group of its first figures read as a word before the rest.
  // Light print on a dark ground is read again on its crop turned over,
  // and two lines set close that the engine read as one tall garbled line
  // are read again as a block, first.
  // A block of lines beside a column whose lines the engine ran into the
  // column's is read again side by side before all of them.
  const unread_ink::BandReader band_reader = unread_ink::engine_band_reader(lang);
  const std::vector<TsvRow> rows =
      side_blocks::reread_side_blocks(image, read.rows, side_blocks::engine_block_reader(lang));
  std::vector<OcrWord> words =
      with_leaders_as_dots(with_figure_groups_joined_to_amounts(with_figure_pieces_joined(
          split_glued_credit_marks(split_glued_label_words(unread_ink::reread_merged_lines(
              image, dark_ground::reread_dark_grounds(image, words_from_table(rows), band_reader),
              band_reader))))));
  // Ink that no word covers (grey print the engine took for paper) is read
  // again before the recovery chain, which then sees its words too.
  words = unread_ink::reread_unread_ink(image, std::move(words), band_reader);
  // A euro sign after an amount read as a six is written as the sign.
  const std::uint8_t dark_level = page_dark_level(image);
  words = with_euro_signs_read_as_six(image, std::move(words), dark_level);
  // An e-mail address cut where the engine dropped a full stop's dot, or
  // read it as another sign, is read as the one word it is.
  words = with_address_stops_joined(image, std::move(words), dark_level);

  words = recover_labeled_ocr(image, words);
  words = reread_iban_cells(image, std::move(words));
  words = reread_identifier_cells(image, std::move(words));
  // A garbled cell of a column of dates or identifiers read whole around it
  // is read again on its crop.
  words = column_cells::reread_column_cells(image, std::move(words));
  // So is a date under a date label whose figures the reading cut.
  words = column_cells::reread_cut_dates_under_labels(image, std::move(words));
  // So is a garbled cell of a column of amounts read whole around it.
  words = amount_cells::reread_amount_cells(image, std::move(words));
  // So is a cell of a priced column whose comma was lost before its sign
  // read in letters ("960ε").
  words = amount_cells::reread_lost_comma_cells(image, std::move(words));
  // And a garbled amount beside its row's label in a table of covers or
  // charges, whose rows line up with amounts read whole.
  words = amount_cells::reread_label_row_amounts(image, std::move(words));
  // And a given name garbled in a cell of a column of names.
  words = name_cells::reread_name_cells(image, std::move(words), name_cells::engine_reader(lang));
  // A postcode's label and value beside an address, read garbled, are
  // read again on their crop.
  words = postcode_cells::reread_postcode_cells(image, std::move(words));
  words = privacy_layout_fields::recover_layout_words(image, words);

  CellRecoveryStep cells;
  {
    std::lock_guard lock(hook_mutex());
    cells = cell_hook();
  }
  check_cancelled();
  OcrEvidence upright = cells ? cells(image, words, lang) : OcrEvidence(std::move(words));
  // The cell edges that the page's rules draw between the words, and
  // through a word read across one.
  std::vector<OcrWord>& read_words = upright;
  read_words = with_ruled_cell_edges(image, std::move(read_words), dark_level);
  return evidence_to_render(std::move(upright), read.turn);
}

}  // namespace quorvel
