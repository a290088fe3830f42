// Parts of painted values read on an OCR page of the output. A value whose
// paint was undone over half of it, or whose ink was pasted where another
// line's runs through it, is read as no known value and matches no pattern;
// what the reading keeps of it (a whole word of a name, a run of an
// identifier's digits, most of a word's letters in order) still tells that
// the value is readable there.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/name_matching.h"
#include "names/first_name_detect.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// The least letters of a value's word, and the least digits of a number,
// that stand for the value.
constexpr std::size_t kMinPart = 4;
// The least run of a value's letters and digits that names it anywhere on
// its page.
constexpr std::size_t kMinRunAnywhere = 6;
// The least run of letters shared together by a reading and a value's word
// whose letters it holds in order.
constexpr std::size_t kMinTogether = 3;
// The least letters of a person's surname that names the person anywhere
// on the page.
constexpr std::size_t kMinSurname = 6;
// The least letters of a surname that names the person with one letter
// read as another.
constexpr std::size_t kLongSurname = 9;

enum class Shape { none, letters, digits };

Shape shape_of(FindingType type) {
  switch (type) {
    case FindingType::NAME:
    case FindingType::COMPANY_NAME: return Shape::letters;
    case FindingType::AFM:
    case FindingType::AMKA:
    case FindingType::ADT:
    case FindingType::PASSPORT:
    case FindingType::IBAN:
    case FindingType::CARD_NUMBER:
    case FindingType::PHONE:
    case FindingType::REGISTRY_NUMBER:
    case FindingType::GAK_EAK:
    case FindingType::LABELED_IDENTIFIER: return Shape::digits;
    default: return Shape::none;
  }
}

// One painted value of the page, as the readings are compared with it.
struct PaintedValue {
  Shape shape = Shape::none;
  std::u32string key;                  // folded, letters and digits
  std::u32string digits;               // its digits, in order
  std::vector<std::size_t> group_edges;  // where its groups of digits begin and end in `digits`
  std::vector<std::u32string> words;   // its own words (names): folded, kMinPart letters or more
  // A person's surnames of a distinctive ending, kMinSurname letters or
  // more, folded.
  std::vector<std::u32string> surnames;
  std::vector<std::size_t> word_ends;  // where each word of the value ends in `key`
  std::vector<BBox> boxes;             // its boxes
  std::vector<BBox> places;            // the same grown by their row's height
};

// The value's own words (of letters alone, kMinPart or more, no word of the
// label lexicon), folded, and where each of its words ends in `key`.
void words_of(const std::u32string& text, PaintedValue& v) {
  std::size_t folded_at = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    while (j < text.size() && !text::is_space(text[j])) ++j;
    const std::u32string key = fold_for_comparison(text.substr(i, j - i)).key;
    folded_at += key.size();
    if (!key.empty()) v.word_ends.push_back(folded_at);
    const bool letters =
        std::all_of(key.begin(), key.end(), [](char32_t c) { return text::is_alpha(c); });
    if (letters && key.size() >= kMinPart && !label_lexicon_word(key)) v.words.push_back(key);
    if (letters && key.size() >= kMinSurname && !label_lexicon_word(key) &&
        has_distinctive_surname_ending(text.substr(i, j - i))) {
      v.surnames.push_back(key);
    }
    i = j;
    while (i < text.size() && text::is_space(text[i])) ++i;
  }
}

bool boxes_meet(const BBox& a, const BBox& b) {
  return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

// The longest run that `a` and `b` share, and where it ends in `b`.
std::pair<std::size_t, std::size_t> longest_common_run(std::u32string_view a,
                                                       std::u32string_view b) {
  std::vector<std::size_t> previous(b.size() + 1, 0);
  std::vector<std::size_t> current(b.size() + 1, 0);
  std::size_t best = 0;
  std::size_t end = 0;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : 0;
      if (current[j] > best) {
        best = current[j];
        end = j;
      }
    }
    std::swap(previous, current);
  }
  return {best, end};
}

// The most letters that `a` and `b` hold in the same order.
std::size_t common_in_order(std::u32string_view a, std::u32string_view b) {
  std::vector<std::size_t> previous(b.size() + 1, 0);
  std::vector<std::size_t> current(b.size() + 1, 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] =
          a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// The digit runs of a text, each whole.
std::vector<std::u32string> digit_runs(std::u32string_view text) {
  std::vector<std::u32string> runs;
  std::u32string run;
  for (const char32_t c : text) {
    if (text::is_decimal(c)) {
      run.push_back(c);
      continue;
    }
    if (!run.empty()) runs.push_back(std::move(run));
    run.clear();
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

bool one_digit_repeated(std::u32string_view run) {
  return std::all_of(run.begin(), run.end(), [&](char32_t c) { return c == run.front(); });
}

// One reading of the page: one word, or two running on along a line.
struct Reading {
  std::string text;
  std::u32string key;
  std::vector<BBox> boxes;
  bool one_word = true;
};

bool near_place(const Reading& r, const PaintedValue& v) {
  return std::any_of(r.boxes.begin(), r.boxes.end(), [&](const BBox& b) {
    return std::any_of(v.places.begin(), v.places.end(),
                       [&](const BBox& p) { return boxes_meet(b, p); });
  });
}

// The run shared with the value names it anywhere on the page: at least half
// of the value, kMinRunAnywhere or more, and, for a name, over two of its
// words (one ordinary word of a company's name is no reading of it).
bool names_anywhere(const Reading& r, const PaintedValue& v) {
  if (v.shape == Shape::digits) {
    // A number of the reading, whole, that stands in the value's digits from
    // the start or to the end of one of the value's groups: what paint over
    // one side of the value leaves of it. A number that begins inside one
    // group and ends inside another (a terminal number "4412345" within a
    // mobile "6944 123456") is another number.
    const auto at_group_edge = [&](std::size_t from, std::size_t to) {
      return std::any_of(v.group_edges.begin(), v.group_edges.end(),
                         [&](std::size_t e) { return e == from || e == to; });
    };
    for (const std::u32string& run : digit_runs(r.key)) {
      if (run.size() < kMinRunAnywhere || 2 * run.size() < v.digits.size() ||
          one_digit_repeated(run)) {
        continue;
      }
      for (std::size_t at = v.digits.find(run); at != std::u32string::npos;
           at = v.digits.find(run, at + 1)) {
        if (at_group_edge(at, at + run.size())) return true;
      }
    }
    return false;
  }
  // A painted person's surname of a distinctive ending read whole, as it
  // stands or in the Latin look-alikes of its letters ("MHTPONOYAOY" for
  // "ΜΗΤΡΟΠΟΥΛΟΥ"; a surname of kLongSurname letters or more so read also
  // with one letter read as another, "MHTPOMOYAOY"): the family's name is
  // readable there, whosever name it opens or closes (an addressee whose
  // given name no rule reads).
  if (r.one_word && !v.surnames.empty()) {
    const auto a_surname = [&](std::u32string_view key, bool one_off) {
      return std::any_of(v.surnames.begin(), v.surnames.end(), [&](const std::u32string& s) {
        if (s.size() != key.size()) return false;
        std::size_t other = 0;
        for (std::size_t k = 0; k < s.size(); ++k) other += s[k] != key[k] ? 1 : 0;
        return other == 0 || (one_off && other == 1 && s.size() >= kLongSurname);
      });
    };
    if (a_surname(r.key, false)) return true;
    const std::u32string read = text::to_u32(r.text);
    for (const auto& readings : {greek_look_alike_readings(read), greek_readings_with_n_as_pi(read)}) {
      for (const std::u32string& g : readings) {
        if (a_surname(fold_for_comparison(g).key, true)) return true;
      }
    }
  }
  const auto [run, end] = longest_common_run(r.key, v.key);
  if (run < kMinRunAnywhere || 2 * run < v.key.size()) return false;
  const std::size_t start = end - run;
  return std::any_of(v.word_ends.begin(), v.word_ends.end(),
                     [&](std::size_t e) { return e > start && e < end; });
}

// The one word of the reading stands on a box of the value (a row piece is
// longer than it is high, also on a turned page): over half of its length
// along the box, and across it either on the box's row (a quarter of the
// row's height shared) or, next to it, as ink of two lines run together (a
// third taller than the row). A word of the next row, or beside the value,
// shares its place only in part.
bool on_the_value(const Reading& r, const PaintedValue& v) {
  const BBox& a = r.boxes.front();
  return std::any_of(v.boxes.begin(), v.boxes.end(), [&](const BBox& b) {
    const bool along_x = b.x1 - b.x0 >= b.y1 - b.y0;
    const double length = along_x ? a.x1 - a.x0 : a.y1 - a.y0;
    const double shared = along_x ? std::min(a.x1, b.x1) - std::max(a.x0, b.x0)
                                  : std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    if (length <= 0 || 2 * shared < length) return false;
    const double row = along_x ? b.y1 - b.y0 : b.x1 - b.x0;
    const double height = along_x ? a.y1 - a.y0 : a.x1 - a.x0;
    const double across = along_x ? std::min(a.y1, b.y1) - std::max(a.y0, b.y0)
                                  : std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double gap = -across;
    return across >= row / 4 || (height >= 1.3 * row && gap < row);
  });
}

bool names_at_place(const Reading& r, const PaintedValue& v) {
  if (v.shape == Shape::digits) {
    for (const std::u32string& run : digit_runs(r.key)) {
      if (run.size() >= kMinPart && !one_digit_repeated(run) &&
          v.digits.find(run) != std::u32string::npos) {
        return true;
      }
    }
    return false;
  }
  for (const std::u32string& word : v.words) {
    if (r.key.find(word) != std::u32string::npos) return true;
  }
  // A word whose letters are most of a word of the value's, in order: the
  // value read through the ink of another line.
  if (!r.one_word || r.key.size() < kMinPart || label_lexicon_word(r.key) || !on_the_value(r, v)) {
    return false;
  }
  for (const std::u32string& word : v.words) {
    const std::size_t common = common_in_order(r.key, word);
    if (2 * common >= word.size() + 1 && 2 * common >= r.key.size() &&
        longest_common_run(r.key, word).first >= kMinTogether) {
      return true;
    }
  }
  return false;
}

bool over_proved_paint(const Reading& r, std::span<const Box> proved, int dpi) {
  const double s = dpi / 72.0;
  return std::any_of(r.boxes.begin(), r.boxes.end(), [&](const BBox& part) {
    const double area = (part.x1 - part.x0) * (part.y1 - part.y0) * s * s;
    return std::any_of(proved.begin(), proved.end(), [&](const Box& b) {
      const double w = std::min(part.x1 * s, b.x1) - std::max(part.x0 * s, b.x0);
      const double h = std::min(part.y1 * s, b.y1) - std::max(part.y0 * s, b.y0);
      return w > 0 && h > 0 && w * h >= 0.5 * area;
    });
  });
}

}  // namespace

std::vector<ResidualFinding> partial_value_hits(std::span<const OcrWord> words, int page_number,
                                                int dpi, std::span<const Finding> known,
                                                std::span<const Box> proved,
                                                std::span<const ResidualFinding> hits) {
  std::vector<PaintedValue> values;
  for (const Finding& f : known) {
    if (f.page_number != page_number || f.text.empty()) continue;
    PaintedValue v;
    v.shape = shape_of(f.type);
    if (v.shape == Shape::none) continue;
    const std::u32string text = text::to_u32(f.text);
    v.key = fold_for_comparison(text).key;
    for (const char32_t c : v.key) {
      if (text::is_decimal(c)) v.digits.push_back(c);
    }
    for (const std::u32string& group : digit_runs(text)) {
      v.group_edges.push_back(v.group_edges.empty() ? 0 : v.group_edges.back());
      v.group_edges.push_back(v.group_edges.back() + group.size());
    }
    if (v.shape == Shape::digits ? v.digits.size() < kMinPart : v.key.size() < kMinPart) continue;
    if (v.shape == Shape::letters) words_of(text, v);
    if (f.type != FindingType::NAME) v.surnames.clear();
    v.boxes = f.rectangles();
    for (const BBox& b : v.boxes) {
      const double row = std::min(b.x1 - b.x0, b.y1 - b.y0);
      v.places.push_back({b.x0 - row, b.y0 - row, b.x1 + row, b.y1 + row});
    }
    values.push_back(std::move(v));
  }
  if (values.empty()) return {};

  const double to_points = 72.0 / dpi;
  const auto box_of = [&](const OcrWord& w) {
    return BBox{w.left * to_points, w.top * to_points, (w.left + w.width) * to_points,
                (w.top + w.height) * to_points};
  };
  // Every word first, then every two words running on, so that a part read
  // in one word is given on that word alone.
  std::vector<Reading> readings;
  std::vector<Reading> pairs;
  for (const std::vector<OcrWord>& line : group_words_by_line(words)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      Reading one{line[i].text,
                  fold_for_comparison(text::to_u32(line[i].text)).key,
                  {box_of(line[i])},
                  true};
      if (one.key.empty()) continue;
      const BBox first = one.boxes.front();
      readings.push_back(std::move(one));
      if (i + 1 < line.size()) {
        const std::string joined = line[i].text + " " + line[i + 1].text;
        pairs.push_back({joined,
                         fold_for_comparison(text::to_u32(joined)).key,
                         {first, box_of(line[i + 1])},
                         false});
      }
    }
  }
  readings.insert(readings.end(), std::make_move_iterator(pairs.begin()),
                  std::make_move_iterator(pairs.end()));

  std::vector<ResidualFinding> found;
  for (const PaintedValue& v : values) {
    for (const Reading& r : readings) {
      if (!(near_place(r, v) ? names_at_place(r, v) || names_anywhere(r, v)
                             : names_anywhere(r, v))) {
        continue;
      }
      if (over_proved_paint(r, proved, dpi)) continue;
      const auto holds_value_there = [&](const ResidualFinding& h) {
        if (h.page_number != page_number) return false;
        const bool there =
            std::any_of(h.bbox_parts.begin(), h.bbox_parts.end(), [&](const BBox& a) {
              return std::any_of(r.boxes.begin(), r.boxes.end(),
                                 [&](const BBox& b) { return boxes_meet(a, b); });
            });
        return there &&
               (fold_for_comparison(text::to_u32(h.text)).key.find(v.key) != std::u32string::npos ||
                h.label == PARTIAL_KNOWN_LABEL);
      };
      if (std::any_of(hits.begin(), hits.end(), holds_value_there) ||
          std::any_of(found.begin(), found.end(), holds_value_there)) {
        continue;
      }
      ResidualFinding h;
      h.page_number = page_number;
      h.text = r.text;
      h.label = std::string(PARTIAL_KNOWN_LABEL);
      h.confidence = Confidence::HIGH;
      h.evidence = "partial_known_value";
      h.extraction = Extraction::OCR;
      h.known_only = true;
      h.bbox_parts = r.boxes;
      found.push_back(std::move(h));
    }
  }
  return found;
}

}  // namespace quorvel::residual_scan
