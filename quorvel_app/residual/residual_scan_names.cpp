// Person names read on an OCR page of the output by the analysis's own
// given-name rules. A name that the analysis missed matches no known value
// and no pattern; read on the copy, a given name with its surname, or a
// surname standing beside the paint of a known given name, still tells that
// a person is named there. Words read in Latin look-alikes on a Greek line
// are judged as the Greek words they look like, as the analysis judges them.
// The copy is also read for what the analysis pairs with no surname
// candidate: a surname that is a given name's genitive, a surname written
// before its given name in capitals, a given name alone
// after a name's label, a surname beside a painted whole name, and a name
// wrapped in its table cell.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/doubled_look_alikes.h"
#include "lexicons/name_matching.h"
#include "lexicons/ner_detect.h"
#include "names/entity_spans.h"
#include "names/first_name_detect.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

bool meet(const Box& a, const Box& b) {
  return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

Box box_of(const OcrWord& w) { return {w.left, w.top, w.left + w.width, w.top + w.height}; }

// The index in `words` of the word an OCR name finding was made of: the
// word its box was widened from, whose cleaned text it reports as read, as
// the Greek word its Latin look-alikes stand for, or cut in two where OCR
// ran a surname and a given name together.
std::optional<std::size_t> word_of(const OcrFinding& f, std::span<const OcrWord> words) {
  const std::u32string wanted = text::to_u32(f.finding.text);
  std::u32string unspaced;
  for (const char32_t c : wanted) {
    if (c != U' ') unspaced.push_back(c);
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    const double cx = w.left + w.width / 2;
    const double cy = w.top + w.height / 2;
    if (cx < f.box.x0 || cx > f.box.x1 || cy < f.box.y0 || cy > f.box.y1) continue;
    const std::u32string clean = clean_word(text::to_u32(w.text));
    if (clean == wanted || clean == unspaced) return i;
    const std::vector<std::u32string> readings = greek_look_alike_readings(clean);
    if (std::find(readings.begin(), readings.end(), wanted) != readings.end()) return i;
  }
  return std::nullopt;
}

// Which of `words` the given-name rules take for words of a name, and
// which of those for a whole name read as one word (a surname and a given
// name run together).
struct NamedWords {
  std::vector<bool> named;
  std::vector<bool> whole;
};
NamedWords named_words(std::span<const OcrWord> words, int page_number) {
  NamedWords out{std::vector<bool>(words.size(), false), std::vector<bool>(words.size(), false)};
  for (const OcrFinding& f : find_first_name_ocr_pairs(words, page_number)) {
    if (const std::optional<std::size_t> i = word_of(f, words)) {
      out.named[*i] = true;
      if (f.finding.text.find(' ') != std::string::npos) out.whole[*i] = true;
    }
  }
  return out;
}

// A painted word of a known value, set back as a word of the line it
// stands on: what the analysis read there before it was painted.
struct PaintedWord {
  OcrWord word;
  // A word of a known name of given names alone.
  bool given = false;
  // A word of a known person's name.
  bool name = false;
  // The folded words of the known value it is a word of.
  std::vector<std::u32string> value_words;
};

// The words of a known value at their places on the upright page (pixels):
// one part per word, or the parts shared among the words by their letters,
// each character (a blank between words too) taking an equal width.
std::vector<PaintedWord> painted_words(const Finding& f, const RenderTurn& turn, int dpi) {
  std::vector<PaintedWord> out;
  const std::vector<std::u32string> words = text::split(text::to_u32(f.text));
  std::vector<Box> parts;
  const double s = dpi / 72.0;
  for (const BBox& b : f.rectangles()) {
    const Box u = turn.to_upright(Box{b.x0 * s, b.y0 * s, b.x1 * s, b.y1 * s});
    if (u.x1 > u.x0 && u.y1 > u.y0) parts.push_back(u);
  }
  if (words.empty() || parts.empty()) return out;
  // A known name of given names alone: the analysis found no surname with
  // it, so a surname beside it may be one it missed.
  const auto given_form = [](const std::u32string& word) {
    const std::u32string clean = clean_word(word);
    return clean.size() >= 2 && has_greek_char(clean) &&
           matches_first_name_target(clean, get_first_name_targets());
  };
  const bool given_names =
      f.type == FindingType::NAME && std::all_of(words.begin(), words.end(), given_form);
  std::vector<std::u32string> value_words;
  for (const std::u32string& w : words) value_words.push_back(normalize_word(clean_word(w)));
  const auto add = [&](const std::u32string& text, const Box& b) {
    PaintedWord p;
    p.word.text = text::to_utf8(text);
    p.word.left = b.x0;
    p.word.top = b.y0;
    p.word.width = b.x1 - b.x0;
    p.word.height = b.y1 - b.y0;
    p.given = given_names;
    p.name = f.type == FindingType::NAME;
    p.value_words = value_words;
    out.push_back(std::move(p));
  };
  if (parts.size() == words.size()) {
    for (std::size_t i = 0; i < words.size(); ++i) add(words[i], parts[i]);
    return out;
  }
  std::size_t characters = words.size() - 1;
  for (const std::u32string& w : words) characters += w.size();
  double length = 0;
  for (const Box& b : parts) length += b.x1 - b.x0;
  const double each = length / static_cast<double>(characters);
  // Along the parts as one line: where each word starts, and in which part.
  double at = 0;
  std::size_t part = 0;
  double part_start = 0;
  for (const std::u32string& w : words) {
    const double width = each * static_cast<double>(w.size());
    while (part + 1 < parts.size() &&
           at + width / 2 > part_start + (parts[part].x1 - parts[part].x0)) {
      part_start += parts[part].x1 - parts[part].x0;
      ++part;
      at = std::max(at, part_start);
    }
    const Box& b = parts[part];
    const double x0 = std::min(b.x1, b.x0 + (at - part_start));
    add(w, Box{x0, b.y0, std::min(b.x1, x0 + width), b.y1});
    at += width + each;
  }
  return out;
}

// `words` with a painted word put in the run of the line it stands on,
// in its place along it: the line of the nearest word read beside it on its
// row, no further than three times the row's height. Where no word stands
// so, `words` is left as it is and false is returned.
bool put_in_line(std::vector<OcrWord>& words, std::vector<int>& origin, OcrWord painted,
                 int tag) {
  const double h = painted.height;
  const double middle = painted.top + h / 2;
  std::optional<std::size_t> nearest;
  double best = 3 * h;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    if (middle < w.top || middle > w.top + w.height) continue;
    const double gap = std::max(w.left - (painted.left + painted.width), painted.left - (w.left + w.width));
    if (gap < best) {
      best = gap;
      nearest = i;
    }
  }
  if (!(h > 0) || !nearest) return false;
  painted.line_key = words[*nearest].line_key;
  // The run of that line in list order, and the place in it.
  std::size_t begin = *nearest;
  while (begin > 0 && words[begin - 1].line_key == painted.line_key) --begin;
  std::size_t at = begin;
  while (at < words.size() && words[at].line_key == painted.line_key &&
         words[at].left < painted.left) {
    ++at;
  }
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), std::move(painted));
  origin.insert(origin.begin() + static_cast<std::ptrdiff_t>(at), tag);
  return true;
}

// A row's number that OCR read glued before the first word of its name
// cell, the cell's rule between them read as a slash, a backslash or a bar
// ("10/Σγουρός", "5\\Ζερβού"): taken off the word, the word's box narrowed by
// the share of its characters the number and the rule take.
void without_glued_row_number(OcrWord& w) {
  const std::u32string read = text::to_u32(w.text);
  std::size_t k = 0;
  while (k < read.size() && k < 3 && text::is_digit(read[k])) ++k;
  if (k == 0) return;
  const std::size_t digits = k;
  constexpr std::u32string_view kRules = U"/\\|";
  while (k < read.size() && kRules.find(read[k]) != std::u32string_view::npos) ++k;
  if (k == digits || k >= read.size() || !text::is_alpha(read[k])) return;
  const double cut = w.width * static_cast<double>(k) / static_cast<double>(read.size());
  w.left += cut;
  w.width -= cut;
  w.text = text::to_utf8(std::u32string_view(read).substr(k));
}

bool surname_ending(const std::u32string& word) {
  if (has_distinctive_surname_ending(word)) return true;
  const std::vector<std::u32string> readings = greek_look_alike_readings(word);
  return std::any_of(readings.begin(), readings.end(), [](const std::u32string& r) {
    return has_distinctive_surname_ending(r);
  });
}

bool same_case(std::u32string_view a, std::u32string_view b) {
  return text::is_upper(a) == text::is_upper(b);
}

// The cleaned word and the Greek words its Latin look-alikes stand for.
std::vector<std::u32string> readings_of(std::u32string_view raw) {
  std::vector<std::u32string> out = {clean_word(raw)};
  for (std::u32string& r : greek_look_alike_readings(out.front())) out.push_back(std::move(r));
  return out;
}

// A capitalised Greek given-name form, as it stands or in the Greek letters
// its look-alikes stand for, one pair of them standing for one letter
// included ("HaAtac").
bool given_form_read(std::u32string_view raw) {
  std::vector<std::u32string> readings = readings_of(raw);
  for (std::u32string& r : greek_readings_with_doubled_letters(readings.front())) {
    readings.push_back(std::move(r));
  }
  return std::any_of(readings.begin(), readings.end(), [](const std::u32string& c) {
    return c.size() >= 2 && text::is_upper(c.substr(0, 1)) && has_greek_char(c) &&
           !word_blocklisted(std::u32string_view(c)) &&
           matches_first_name_target(c, get_first_name_targets());
  });
}

// A given-name form in the genitive ("Αλεξίου", "ΣΤΑΥΡΟΥ"): a surname of
// its own, which no surname candidate is, since it is also a given name.
bool genitive_given_form(std::u32string_view raw) {
  const std::u32string clean = clean_word(raw);
  if (clean.size() < MIN_TOKEN_CHARS || !given_form_read(clean)) return false;
  return normalize_word(clean).ends_with(U"ου");
}

// A word of the label lexicon as read, or once one stroke read as a letter
// before it ("Ι", "I", "l", "|", "1") is dropped: a form's next field label
// ("ΑΜΚΑ"), its cell's rule glued to it ("ΙΑΦΜ"). After such a stroke a
// label with one letter misread counts too ("ΙΔΦΜ"), and one whose Α next
// to the stroke reads as Δ or Λ besides ("ΙΔΩΜ").
bool label_word_read(std::u32string_view raw) {
  const std::u32string clean = clean_word(raw);
  if (label_lexicon_word(fold_for_comparison(clean).key)) return true;
  if (clean.size() < 4) return false;
  const char32_t first = clean.front();
  if (first != U'Ι' && first != U'I' && first != U'l' && first != U'|' && first != U'1') {
    return false;
  }
  const std::u32string rest = clean.substr(1);
  if (!text::is_upper(rest)) return false;
  const auto label = [](std::u32string_view word) {
    const std::u32string folded = fold_for_comparison(word).key;
    return label_lexicon_word(folded) || label_lexicon_word_one_letter_off(folded);
  };
  if (label(rest)) return true;
  // The stroke's blur closes or opens the foot of the letter beside it: an
  // Α next to the rule reads as Δ or Λ.
  if (rest.front() != U'Δ' && rest.front() != U'Λ') return false;
  return label(U"Α" + rest.substr(1));
}

// `raw` may be the surname of the cleaned given name `given` on the copy:
// a surname candidate (as it stands or in the Greek letters of its
// look-alikes), a given name's genitive, or in capitals a second given-name
// form; written in the given name's case.
bool surname_of(std::u32string_view raw, std::u32string_view given) {
  const std::u32string clean = clean_word(raw);
  if (clean.empty() || !same_case(clean, given)) return false;
  const NameTargets& targets = get_first_name_targets();
  for (const std::u32string& r : readings_of(raw)) {
    if (pair_surname(r, targets, given)) return true;
  }
  if (genitive_given_form(raw)) return true;
  return text::is_upper(given) && given.size() >= MIN_TOKEN_CHARS && clean.size() >= MIN_TOKEN_CHARS &&
         given_form_read(raw);
}

// Whether the box `b` stands on the row right above the word `w`, or right
// below it, at most `most` of the word's heights away (a third of a height
// of overlap allowed).
struct RowSides {
  bool above = false;
  bool below = false;
};
RowSides row_sides(const OcrWord& w, const Box& b, double most) {
  const double h = w.height;
  const double over = w.top - b.y1;
  const double under = b.y0 - (w.top + h);
  return {over >= -0.3 * h && over <= most * h, under >= -0.3 * h && under <= most * h};
}
bool on_next_row(const OcrWord& w, const Box& b, double most) {
  const RowSides sides = row_sides(w, b, most);
  return sides.above || sides.below;
}

// The paint of the known names of a page, in pixels of the upright page,
// each part with whether its name is written in capitals and in Greek
// letters.
struct NamePaint {
  std::vector<Box> boxes;
  std::vector<bool> capitals;
  std::vector<bool> greek;
  // The name holds two words or more (a surname and a given name).
  std::vector<bool> whole;
  // The part opens its name on its row: no part of the name on that row
  // starts left of it.
  std::vector<bool> opens;
};
NamePaint name_paint_of(std::span<const Finding> known, const RenderTurn& turn, int page_number,
                        int dpi) {
  NamePaint out;
  const double s = dpi / 72.0;
  for (const Finding& f : known) {
    if (f.page_number != page_number || f.type != FindingType::NAME) continue;
    const std::size_t from = out.boxes.size();
    for (const BBox& b : f.rectangles()) {
      const Box u = turn.to_upright(Box{b.x0 * s, b.y0 * s, b.x1 * s, b.y1 * s});
      if (u.x1 <= u.x0 || u.y1 <= u.y0) continue;
      out.boxes.push_back(u);
      out.capitals.push_back(text::is_upper(text::to_u32(f.text)));
      out.greek.push_back(has_greek_char(text::to_u32(f.text)));
      out.whole.push_back(text::split(text::to_u32(f.text)).size() >= 2);
    }
    for (std::size_t a = from; a < out.boxes.size(); ++a) {
      const Box& b = out.boxes[a];
      const double middle = (b.y0 + b.y1) / 2;
      bool opens = true;
      for (std::size_t c = from; c < out.boxes.size() && opens; ++c) {
        const Box& o = out.boxes[c];
        opens = !(o.x0 < b.x0 && middle > o.y0 && middle < o.y1);
      }
      out.opens.push_back(opens);
    }
  }
  return out;
}

// The words of a page as the cells of painted name columns part them. A
// column starts where the paint of a known name opens on the row right
// above or right below a word (at most half its height between them) and
// runs on past the word's end:
// - a word that OCR ran across that start, two characters or more from
//   either end, is cut in two after its last small letter where capitals
//   run from there to the word's end, within two characters of the
//   character the start meets by the characters' shares of the word's
//   width ("Τύρναβος|ΦΩΤΕΙΝΟΥ": the town of the cell before and the name of
//   the column, no blank between them); a word of one case is left whole,
//   since the paint's start alone is no boundary of its letters;
// - a word read apart from the word before it on its line but with less
//   than a blank between them opens a cell where the start lies in the
//   gap between them, give or take half a character and the paint's
//   margin (0.15 of the height).
// `cell_start` marks the words that open such a cell.
struct CutWords {
  std::vector<OcrWord> words;
  std::vector<bool> cell_start;
};
CutWords cut_at_name_columns(std::span<const OcrWord> words, const NamePaint& paint) {
  CutWords out;
  // The opening name paint on the row right above or below `w`, that runs
  // past the word's end less `slack`, whose start `fits`.
  const auto column_start = [&](const OcrWord& w, double slack, const auto& fits) {
    for (std::size_t k = 0; k < paint.boxes.size(); ++k) {
      const Box& b = paint.boxes[k];
      if (paint.opens[k] && on_next_row(w, b, 0.5) && b.x1 >= w.left + w.width - slack && fits(b.x0)) {
        return std::optional<double>(b.x0);
      }
    }
    return std::optional<double>();
  };
  for (std::size_t t = 0; t < words.size(); ++t) {
    const OcrWord& w = words[t];
    const std::u32string read = text::to_u32(w.text);
    const std::size_t size = read.size();
    const double h = w.height;
    if (size == 0 || !(h > 0) || !(w.width > 0)) {
      out.words.push_back(w);
      out.cell_start.push_back(false);
      continue;
    }
    const double each = w.width / static_cast<double>(size);
    const double right = w.left + w.width;
    std::optional<std::size_t> cut;
    if (size >= 4) {
      const std::optional<double> start = column_start(w, each, [&](double x) {
        return x >= w.left + 2 * each && x <= right - 2 * each;
      });
      if (start) {
        const auto at = static_cast<std::size_t>(std::lround((*start - w.left) / each));
        // Capitals after the word's last small letter, to its end.
        std::size_t capitals = size;
        while (capitals > 0 && !text::is_lower_char(read[capitals - 1])) --capitals;
        if (capitals >= 2 && capitals + 2 <= size && text::is_upper_char(read[capitals]) &&
            capitals + 2 >= at && capitals <= at + 2) {
          cut = capitals;
        }
      }
    }
    if (!cut) {
      bool opens = false;
      if (t > 0 && words[t - 1].line_key == w.line_key) {
        const OcrWord& before = words[t - 1];
        const double before_right = before.left + before.width;
        const std::size_t before_size = text::to_u32(before.text).size();
        const double before_each =
            before_size > 0 ? before.width / static_cast<double>(before_size) : 0;
        if (w.left >= before_right && w.left - before_right < 0.3 * h) {
          opens = column_start(w, each, [&](double x) {
                    return x >= before_right - 0.5 * before_each - 0.15 * h &&
                           x <= w.left + 0.5 * each + 0.15 * h;
                  }).has_value();
        }
      }
      out.words.push_back(w);
      out.cell_start.push_back(opens);
      continue;
    }
    const double share = w.width * static_cast<double>(*cut) / static_cast<double>(size);
    OcrWord head = w;
    head.text = text::to_utf8(std::u32string_view(read).substr(0, *cut));
    head.width = share;
    OcrWord tail = w;
    tail.text = text::to_utf8(std::u32string_view(read).substr(*cut));
    tail.left = w.left + share;
    tail.width = w.width - share;
    tail.edge_before = false;
    // Each piece keeps the boxes of its own characters.
    head.glyphs.clear();
    tail.glyphs.clear();
    if (w.glyphs.size() == size) {
      const auto middle = w.glyphs.begin() + static_cast<std::ptrdiff_t>(*cut);
      head.glyphs.assign(w.glyphs.begin(), middle);
      tail.glyphs.assign(middle, w.glyphs.end());
    }
    out.words.push_back(std::move(head));
    out.cell_start.push_back(false);
    out.words.push_back(std::move(tail));
    out.cell_start.push_back(true);
  }
  return out;
}

// The words before a word of a line are a person's name label: the label
// itself ("Όνομα", "Ονοματεπώνυμο Μισθωτή"), or, ending in a colon, a label
// word and the field's holder ("Όνομα δικαιούχου:").
bool name_label(std::span<const std::u32string> words) {
  if (words.empty()) return false;
  const auto names_a_person = [](std::u32string_view text) {
    const LabelRecordPtr record = label_record(text);
    return record && record->type == std::string("NAME");
  };
  std::u32string joined;
  for (const std::u32string& w : words) {
    if (!joined.empty()) joined.push_back(U' ');
    joined += w;
  }
  if (names_a_person(joined)) return true;
  return words.size() >= 2 && words.back().ends_with(U':') && names_a_person(words.front());
}

}  // namespace

std::vector<ResidualFinding> name_rule_hits(std::span<const OcrWord> page_words,
                                            const RenderTurn& turn, int page_number, int dpi,
                                            std::span<const Finding> known,
                                            std::span<const Box> proved,
                                            std::span<const ResidualFinding> hits) {
  std::vector<ResidualFinding> found;
  if (page_words.empty() || dpi <= 0) return found;
  const NamePaint known_paint = name_paint_of(known, turn, page_number, dpi);
  // The rules read a word glued across a painted name column's start as
  // the two words of its two cells.
  const CutWords cut = cut_at_name_columns(page_words, known_paint);
  const std::span<const OcrWord> words = cut.words;
  const std::size_t n = words.size();

  // The copy's words with the known values' painted words set back in their
  // lines (origin: the real word's index, or -1 - k for painted word k), so
  // that the rules read each line as the analysis read it: words that the
  // paint parts are no neighbours.
  std::vector<OcrWord> with_paint(words.begin(), words.end());
  for (OcrWord& w : with_paint) without_glued_row_number(w);
  std::vector<int> origin(n);
  for (std::size_t i = 0; i < n; ++i) origin[i] = static_cast<int>(i);
  std::vector<PaintedWord> painted;
  for (const Finding& f : known) {
    if (f.page_number != page_number) continue;
    for (PaintedWord& p : painted_words(f, turn, dpi)) painted.push_back(std::move(p));
  }
  // The painted words that stand on no row of read words (a cell of their
  // own), by their index in `painted`.
  std::vector<std::size_t> unplaced;
  for (std::size_t k = 0; k < painted.size(); ++k) {
    if (!put_in_line(with_paint, origin, painted[k].word, -1 - static_cast<int>(k))) {
      unplaced.push_back(k);
    }
  }
  const NamedWords read_names = named_words(with_paint, page_number);
  const std::vector<bool>& named = read_names.named;
  const std::size_t m = with_paint.size();
  const auto real = [&](std::size_t j) { return origin[j] >= 0 && named[j]; };

  // Runs of two or more neighbouring words read on the copy, of one line,
  // that the rules name: a given name with its surname, an initial and a
  // surname; or one word that holds a whole name. A word named alone (a
  // surname after a role word) is none.
  // A card terminal's place on a statement row ("ΑΝΑΛΗΨΗ ΑΤΜ ΡΗΓΑ
  // ΦΕΡΑΙΟΥ") names no person: word j stands after a terminal's mark among
  // the words of its row left of it, however the engine parted its lines.
  const auto after_terminal_on_row = [&](std::size_t j) {
    std::vector<std::size_t> left_of;
    const OcrWord& here = with_paint[j];
    for (std::size_t k = 0; k < m; ++k) {
      const OcrWord& o = with_paint[k];
      const double middle = o.top + o.height / 2;
      if (k != j && middle >= here.top && middle <= here.top + here.height && o.left < here.left) {
        left_of.push_back(k);
      }
    }
    std::sort(left_of.begin(), left_of.end(),
              [&](std::size_t a, std::size_t b) { return with_paint[a].left < with_paint[b].left; });
    std::vector<std::u32string> row;
    for (std::size_t k : left_of) row.push_back(text::to_u32(with_paint[k].text));
    row.push_back(text::to_u32(here.text));
    return after_terminal_mark(row, row.size() - 1);
  };
  std::vector<bool> in_name(n, false);
  for (std::size_t j = 0; j < m;) {
    std::size_t end = j + 1;
    while (end < m && real(j) && real(end) && with_paint[end].line_key == with_paint[j].line_key) {
      ++end;
    }
    if (real(j) && (end - j >= 2 || read_names.whole[j]) && !after_terminal_on_row(j)) {
      for (std::size_t k = j; k < end; ++k) in_name[static_cast<std::size_t>(origin[k])] = true;
    }
    j = end;
  }
  // Where a word stands among the words of its line (in `with_paint`), and
  // how far from its neighbours.
  const auto gap_between = [&](std::size_t a, std::size_t b) {
    return with_paint[b].left - (with_paint[a].left + with_paint[a].width);
  };
  const auto same_line = [&](std::size_t a, std::size_t b) {
    return a < m && b < m && with_paint[a].line_key == with_paint[b].line_key;
  };
  // Pairs of words named together though they stand on two lines or are
  // no pair of the rules; each gives one hit.
  std::vector<std::vector<std::size_t>> pairs;
  std::vector<std::vector<std::size_t>> beside_alone;
  std::vector<bool> paired(n, false);
  const auto real_index = [&](std::size_t j) { return static_cast<std::size_t>(origin[j]); };

  // A given name and a given name's genitive after it, read in one case on
  // one line: the genitive is the surname ("Κωνσταντίνος Αλεξίου").
  for (std::size_t j = 0; j + 1 < m; ++j) {
    if (origin[j] < 0 || origin[j + 1] < 0 || !same_line(j, j + 1)) continue;
    if (in_name[real_index(j)] || in_name[real_index(j + 1)]) continue;
    const std::u32string raw = text::to_u32(with_paint[j].text);
    const std::u32string given = clean_word(raw);
    if (raw.empty() || is_clause_end(raw.back()) || !given_form_read(raw)) continue;
    const std::u32string next = text::to_u32(with_paint[j + 1].text);
    if (!same_case(given, clean_word(next)) || !genitive_given_form(next)) continue;
    in_name[real_index(j)] = true;
    in_name[real_index(j + 1)] = true;
  }

  // A surname written first and a given name right after it, both in
  // capitals on one row ("ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ", a transfer's party as a
  // ledger writes it): the rules take the given name first; here the word
  // before it is a surname candidate of four letters or more that is no
  // given-name form and no word of the label lexicon. The two are
  // neighbours by their places (the next word read to the right on the
  // row, at most one and a half heights on), since paint or rules beside
  // them may part the engine's lines.
  const auto next_on_row = [&](std::size_t j) -> std::optional<std::size_t> {
    const OcrWord& w = with_paint[j];
    const double h = w.height;
    std::optional<std::size_t> best;
    for (std::size_t k = 0; k < m; ++k) {
      const OcrWord& o = with_paint[k];
      const double middle = o.top + o.height / 2;
      if (k == j || middle < w.top || middle > w.top + h || o.left <= w.left) continue;
      if (!best || o.left < with_paint[*best].left) best = k;
    }
    if (!best || with_paint[*best].left - (w.left + w.width) > 1.5 * h) return std::nullopt;
    return best;
  };
  for (std::size_t j = 0; j < m; ++j) {
    if (origin[j] < 0 || in_name[real_index(j)]) continue;
    const std::u32string raw = text::to_u32(with_paint[j].text);
    const std::u32string surname = clean_word(raw);
    if (raw.empty() || is_clause_end(raw.back()) || surname.size() < MIN_TOKEN_CHARS) continue;
    if (!text::is_upper(surname)) continue;
    const std::optional<std::size_t> after = next_on_row(j);
    if (!after || origin[*after] < 0 || in_name[real_index(*after)]) continue;
    const std::u32string next = text::to_u32(with_paint[*after].text);
    const std::u32string given = clean_word(next);
    if (!text::is_upper(given)) continue;
    if (!given_form_read(next) || given_form_read(raw)) continue;
    if (label_lexicon_word(fold_for_comparison(surname).key)) continue;
    // A title's genitive right after its noun ("ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ
    // ΑΠΟΣΤΟΛΗΣ") opens no name.
    const bool after_title = [&] {
      for (std::size_t k = 0; k < m; ++k) {
        if (k != j && next_on_row(k) == j &&
            genitive_after_title(text::to_u32(with_paint[k].text), raw)) {
          return true;
        }
      }
      return false;
    }();
    if (after_title) continue;
    if (after_terminal_on_row(j)) continue;
    // A heading's month before its year ("ΒΑΡΔΙΩΝ ΙΟΥΛΙΟΥ 2025") is no
    // given name.
    std::vector<std::u32string> row = {raw, next};
    const std::optional<std::size_t> then = next_on_row(*after);
    if (then) row.push_back(text::to_u32(with_paint[*then].text));
    if (month_in_date(row, 1)) continue;
    // Nor are the words of a company's name before its legal form.
    for (std::optional<std::size_t> k = then ? next_on_row(*then) : std::nullopt; k && row.size() < 6;
         k = next_on_row(*k)) {
      row.push_back(text::to_u32(with_paint[*k].text));
    }
    if (legal_form_follows(row, 1)) continue;
    const NameTargets& targets = get_first_name_targets();
    const std::vector<std::u32string> readings = readings_of(raw);
    if (std::none_of(readings.begin(), readings.end(), [&](const std::u32string& r) {
          return pair_surname(r, targets, given);
        })) {
      continue;
    }
    in_name[real_index(j)] = true;
    in_name[real_index(*after)] = true;
  }

  // A word that the rules name standing right after a painted known name of
  // given names alone on its line, named with it, written in its case; or
  // right before it with a distinctive surname ending (as it stands or as
  // the Greek word its Latin look-alikes stand for), as a surname written
  // first is, and no transfer word glued to its preposition is. A given
  // name's genitive right after that paint, in its case, is its surname too.
  std::vector<bool> beside(n, false);
  for (std::size_t j = 0; j < m; ++j) {
    if (origin[j] < 0 || in_name[static_cast<std::size_t>(origin[j])]) continue;
    const std::u32string read = clean_word(text::to_u32(with_paint[j].text));
    const bool genitive = genitive_given_form(read);
    for (const std::size_t g : {j - 1, j + 1}) {
      if (g >= m || origin[g] >= 0) continue;
      if (with_paint[g].line_key != with_paint[j].line_key) continue;
      const PaintedWord& p = painted[static_cast<std::size_t>(-1 - origin[g])];
      // The analysis took the painted word for a given name, so a surname
      // candidate right after it in its cell is its surname, though the
      // rules would not pair the two on their own (a short given name that
      // is also a word, "Ζωή", asks a surname ending of them).
      const bool after_given = g == j - 1 && p.given && gap_between(g, j) <= 1.5 * with_paint[j].height &&
                               is_surname_candidate(read, get_first_name_targets()) &&
                               !label_lexicon_word(fold_for_comparison(read).key);
      // The rules read the line's text, where a word of the next cell stands
      // one blank on; a pair they name is a pair only as close as a word space.
      const double gap = g < j ? gap_between(g, j) : gap_between(j, g);
      const bool named_pair = named[j] && named[g] && gap <= 1.5 * with_paint[j].height;
      if (!named_pair && !(genitive && g == j - 1) && !after_given) continue;
      if (!p.given || !same_case(clean_word(text::to_u32(p.word.text)), read)) continue;
      if (g == j + 1 && !surname_ending(read)) continue;
      beside[static_cast<std::size_t>(origin[j])] = true;
    }
  }
  // Beside a painted known name that holds a surname, a word in its case
  // with a distinctive surname ending (a second surname, or one written
  // first), or a word of that name of four letters or more itself (its
  // surname read apart from the paint).
  for (std::size_t j = 0; j < m; ++j) {
    if (origin[j] < 0 || in_name[static_cast<std::size_t>(origin[j])]) continue;
    const std::u32string read = clean_word(text::to_u32(with_paint[j].text));
    if (read.size() < MIN_TOKEN_CHARS) continue;
    for (const std::size_t g : {j - 1, j + 1}) {
      if (g >= m || origin[g] >= 0 || with_paint[g].line_key != with_paint[j].line_key) continue;
      const PaintedWord& p = painted[static_cast<std::size_t>(-1 - origin[g])];
      if (!p.name || p.given || !same_case(clean_word(text::to_u32(p.word.text)), read)) continue;
      const std::u32string folded = normalize_word(read);
      const bool own = std::find(p.value_words.begin(), p.value_words.end(), folded) !=
                       p.value_words.end();
      if (!own && !surname_ending(read)) continue;
      beside[static_cast<std::size_t>(origin[j])] = true;
    }
  }

  // A name wrapped in its table cell: a given name that ends its cell on
  // its line (its line's last word, or the next word more than three row
  // heights on, or a number), and, on the line right below, the one word of
  // its cell standing under the cell's first word, the surname. The given
  // name read, or painted as a known name of given names alone (in a line,
  // or in a cell of its own): its word, where it was read, and where its
  // cell starts.
  struct Top {
    OcrWord word;
    std::optional<std::size_t> read;  // its index in `with_paint` when read
    double cell_left = 0;
  };
  std::vector<Top> tops;
  for (std::size_t g = 0; g < m; ++g) {
    const OcrWord& top = with_paint[g];
    const double h = top.height;
    if (!(h > 0)) continue;
    const bool painted_given =
        origin[g] < 0 && painted[static_cast<std::size_t>(-1 - origin[g])].given;
    if (origin[g] >= 0 && (paired[real_index(g)] || in_name[real_index(g)])) continue;
    if (origin[g] < 0 && !painted_given) continue;
    const auto number_next = [&] {
      const std::u32string next = text::to_u32(with_paint[g + 1].text);
      return !next.empty() && text::is_digit(next.front());
    };
    const bool ends_cell =
        !same_line(g, g + 1) || gap_between(g, g + 1) > 3 * h || number_next();
    if (!ends_cell) continue;
    // A weekday before its date ("Παρασκευή 12/06/2026") is the date's day.
    if (same_line(g, g + 1) &&
        weekday_in_date(std::vector<std::u32string>{text::to_u32(top.text),
                                                    text::to_u32(with_paint[g + 1].text)},
                        0)) {
      continue;
    }
    std::size_t cell = g;
    while (cell > 0 && same_line(cell - 1, cell) && gap_between(cell - 1, cell) <= 3 * h) --cell;
    tops.push_back({top, origin[g] >= 0 ? std::optional<std::size_t>(g) : std::nullopt,
                    with_paint[cell].left});
  }
  for (const std::size_t k : unplaced) {
    if (painted[k].given) tops.push_back({painted[k].word, std::nullopt, painted[k].word.left});
  }
  for (const Top& t : tops) {
    const OcrWord& top = t.word;
    const double h = top.height;
    if (!(h > 0)) continue;
    const std::u32string raw = text::to_u32(top.text);
    if (raw.empty() || is_clause_end(raw.back()) || !given_form_read(raw)) continue;
    const std::u32string given = clean_word(raw);
    for (std::size_t b = 0; b < m; ++b) {
      if (origin[b] < 0 || paired[real_index(b)]) continue;
      if (t.read && same_line(b, *t.read)) continue;
      const OcrWord& w = with_paint[b];
      const double drop = w.top - (top.top + top.height);
      if (drop < -0.3 * h || drop > 1.25 * h || std::abs(w.left - t.cell_left) > h) continue;
      const bool alone = (!(b > 0 && same_line(b - 1, b)) || gap_between(b - 1, b) > 3 * h) &&
                         (!same_line(b, b + 1) || gap_between(b, b + 1) > 3 * h);
      if (!alone || !surname_of(text::to_u32(w.text), given)) continue;
      // Two months one over the other open the rows of a table by months
      // ("Ιούλιος" over "Αύγουστος").
      if (month_in_date(std::vector<std::u32string>{raw, text::to_u32(w.text)}, 0)) continue;
      if (label_word_read(text::to_u32(w.text))) continue;
      if (in_name[real_index(b)] || beside[real_index(b)]) continue;
      paired[real_index(b)] = true;
      if (t.read) {
        paired[real_index(*t.read)] = true;
        pairs.push_back({real_index(*t.read), real_index(b)});
      } else {
        beside_alone.push_back({real_index(b)});
      }
      break;
    }
  }

  // A given name alone right after a person's name label on its row (one
  // to three words of one line, the nearest words before it, no further
  // than twelve row heights): its surname painted, or none written.
  std::vector<bool> after_label(n, false);
  for (std::size_t j = 0; j < m; ++j) {
    if (origin[j] < 0 || in_name[real_index(j)] || paired[real_index(j)] ||
        beside[real_index(j)]) {
      continue;
    }
    const OcrWord& w = with_paint[j];
    const double h = w.height;
    const std::u32string raw = text::to_u32(w.text);
    if (!(h > 0) || !given_form_read(raw)) continue;
    // The nearest word before it on its row.
    const double middle = w.top + h / 2;
    std::optional<std::size_t> nearest;
    double best = 12 * h;
    for (std::size_t k = 0; k < m; ++k) {
      const OcrWord& o = with_paint[k];
      if (k == j || middle < o.top || middle > o.top + o.height) continue;
      const double gap = w.left - (o.left + o.width);
      if (gap >= -0.3 * h && gap < best && o.left < w.left) {
        best = gap;
        nearest = k;
      }
    }
    if (!nearest || origin[*nearest] < 0) continue;
    std::vector<std::u32string> label;
    for (std::size_t k = *nearest; label.size() < 3; --k) {
      if (origin[k] < 0) break;
      label.insert(label.begin(), text::to_u32(with_paint[k].text));
      if (name_label(label)) {
        after_label[real_index(j)] = true;
        break;
      }
      if (k == 0 || !same_line(k - 1, k) || gap_between(k - 1, k) > 3 * h) break;
    }
  }

  // A given name and a surname candidate right after a label's colon on
  // their line ("Υπεύθυνη προσωπικού: Ζωή Καραθανάση"), in one case: the
  // colon awaits a value, and a given name there opens a person's name,
  // though the rules would not pair a short given name that is also a word
  // with a surname of no distinctive ending.
  std::vector<bool> after_colon(n, false);
  for (std::size_t j = 1; j + 1 < m; ++j) {
    if (origin[j - 1] < 0 || origin[j] < 0 || origin[j + 1] < 0) continue;
    if (!same_line(j - 1, j) || !same_line(j, j + 1)) continue;
    const std::size_t given_at = real_index(j);
    const std::size_t surname_at = real_index(j + 1);
    if (in_name[given_at] || paired[given_at] || beside[given_at] || after_label[given_at] ||
        in_name[surname_at] || paired[surname_at] || beside[surname_at]) {
      continue;
    }
    const double h = with_paint[j].height;
    if (!text::to_u32(with_paint[j - 1].text).ends_with(U':') || gap_between(j, j + 1) > 1.5 * h) {
      continue;
    }
    const std::u32string raw = text::to_u32(with_paint[j].text);
    const std::u32string given = clean_word(raw);
    if (raw.empty() || is_clause_end(raw.back()) || given.size() < 2 || !has_greek_char(given) ||
        !text::is_upper(given.substr(0, 1)) ||
        !matches_first_name_target(given, get_first_name_targets())) {
      continue;
    }
    const std::u32string surname = clean_word(text::to_u32(with_paint[j + 1].text));
    if (!same_case(given, surname) || word_blocklisted(std::u32string_view(surname)) ||
        !is_surname_candidate(surname, get_first_name_targets()) ||
        label_lexicon_word(fold_for_comparison(surname).key)) {
      continue;
    }
    after_colon[given_at] = true;
    after_colon[surname_at] = true;
  }

  // A surname left in a column of painted names: a word in the case of a
  // known person's name, of four letters or more, with a distinctive
  // surname ending (as it stands or as the Greek word its look-alikes stand
  // for), one of the first three words of its cell, standing on the row
  // right above or right below that name's paint (at most one and a half of
  // its heights between them), across it, its cell starting where the paint
  // starts (within one and a half heights). The analysis painted the
  // column's other names; the rules may read this row's given name too
  // damaged to pair ("EAn(iS6a Μαυροματάκη"). A word of a description cell,
  // a name painted after a transfer word above it ("ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΑΒ
  // ΒΑΣΙΛΟΠΟΥΛΟΣ"), or of a company's name, a legal form after it on its
  // line ("ΝΑΥΤΙΛΙΑΚΗ Α.Ε."), is none.
  const std::vector<Box>& name_paint = known_paint.boxes;
  const std::vector<bool>& name_capitals = known_paint.capitals;
  const std::vector<bool>& name_greek = known_paint.greek;
  const auto before_legal_form = [&](std::size_t j) {
    std::u32string after;
    for (std::size_t k = j + 1; k < m && k <= j + 2 && same_line(j, k) && origin[k] >= 0; ++k) {
      if (!after.empty()) after.push_back(U' ');
      after += text::to_u32(with_paint[k].text);
      if (entity_spans::LEGAL().fullmatch(after)) return true;
    }
    return false;
  };
  // The first word of the cell the word `j` stands in: the words before it
  // on its line, each within one and a half heights of the next, back to
  // the piece of a word cut at a name column's start.
  const auto cell_first = [&](std::size_t j) {
    const double h = with_paint[j].height;
    std::size_t first = j;
    while (first > 0 && !(origin[first] >= 0 && cut.cell_start[real_index(first)]) &&
           same_line(first - 1, first) && gap_between(first - 1, first) <= 1.5 * h) {
      --first;
    }
    return first;
  };
  // Whether the name paint `b` stands on the row right above or right below
  // the word `w` (at most one and a half of its heights between them),
  // across it, and starts where `w`'s cell starts at `cell_left`.
  const auto over_or_under = [](const OcrWord& w, double cell_left, const Box& b) {
    const double h = w.height;
    if (std::abs(cell_left - b.x0) > 1.5 * h) return false;
    if (std::min(b.x1, w.left + w.width) <= std::max(b.x0, w.left)) return false;
    return on_next_row(w, b, 1.5);
  };
  std::vector<bool> in_column(n, false);
  for (std::size_t j = 0; j < m && !name_paint.empty(); ++j) {
    if (origin[j] < 0) continue;
    const std::size_t i = real_index(j);
    if (in_name[i] || paired[i] || beside[i] || after_label[i] || after_colon[i]) continue;
    const OcrWord& w = with_paint[j];
    const double h = w.height;
    const std::u32string read = clean_word(text::to_u32(w.text));
    if (!(h > 0) || read.size() < MIN_TOKEN_CHARS || !text::is_upper(read.substr(0, 1)) ||
        !surname_ending(read) || label_lexicon_word(fold_for_comparison(read).key) ||
        before_legal_form(j)) {
      continue;
    }
    const std::size_t first = cell_first(j);
    if (j - first > 2) continue;
    const double cell_left = with_paint[first].left;
    for (std::size_t k = 0; k < name_paint.size(); ++k) {
      if (name_capitals[k] == text::is_upper(read) && over_or_under(w, cell_left, name_paint[k])) {
        in_column[i] = true;
        break;
      }
    }
  }

  // A surname left in a Greek name column whose row's other name cell was
  // painted: a capitalised word of four letters or more, letters alone, in
  // Greek letters or in Latin look-alikes that the name rules read as Greek
  // ("PANTH", "AAeEfovu" for "Αλεξίου"; greek_street_readings, which reads a
  // small f too), its cell's rule read before it or not ("ΙΑλεξίου"), one of
  // the first three words of its cell, that no rule above named and that is
  // no label word; its cell starts where the paint of a known name in Greek
  // letters starts on the row right above or below, as above, a second
  // painted name part after it on that row, and the paint of a known name
  // stands on its own row with no word read between the two. The analysis
  // painted the column's other names and the row's other name, and took
  // this word for no name.
  const auto row_paint_beside = [&](std::size_t j) {
    const OcrWord& w = with_paint[j];
    const double h = w.height;
    const auto on_row = [&](double top, double bottom) {
      return 2 * (std::min(bottom, w.top + h) - std::max(top, w.top)) >= std::min(h, bottom - top);
    };
    for (const Box& b : name_paint) {
      if (!on_row(b.y0, b.y1)) continue;
      const double from = b.x0 >= w.left + w.width ? w.left + w.width : b.x1;
      const double to = b.x0 >= w.left + w.width ? b.x0 : w.left;
      if (to < from) continue;
      const bool between = std::any_of(with_paint.begin(), with_paint.end(), [&](const OcrWord& o) {
        return &o != &w && on_row(o.top, o.top + o.height) && o.left + o.width > from &&
               o.left < to;
      });
      if (!between) return true;
    }
    return false;
  };
  std::vector<bool> look_alike_in_column(n, false);
  for (std::size_t j = 0; j < m && !name_paint.empty(); ++j) {
    if (origin[j] < 0) continue;
    const std::size_t i = real_index(j);
    if (in_name[i] || paired[i] || beside[i] || after_label[i] || after_colon[i] || in_column[i]) {
      continue;
    }
    const OcrWord& w = with_paint[j];
    const double h = w.height;
    const std::u32string read = clean_word(text::to_u32(w.text));
    if (!(h > 0) || read.size() < MIN_TOKEN_CHARS || !text::is_upper(read.substr(0, 1)) ||
        !std::all_of(read.begin(), read.end(), [](char32_t c) { return text::is_alpha(c); }) ||
        (std::any_of(read.begin(), read.end(), [](char32_t c) { return c < 0x80; }) &&
         greek_street_readings(read).empty()) ||
        label_lexicon_word(fold_for_comparison(read).key)) {
      continue;
    }
    std::size_t first = cell_first(j);
    if (j - first > 2) continue;
    // A row's number read before the cell's first word is no part of it.
    const auto lettered = [&](std::size_t k) {
      const std::u32string t = text::to_u32(with_paint[k].text);
      return std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); });
    };
    while (first < j && !lettered(first)) ++first;
    const double cell_left = with_paint[first].left;
    // A row of the column holds a second painted name part after the one
    // at the cell's start, as this row does: a surname wrapped under a
    // painted given name in a description's cell is none.
    const auto paint_after = [&](const Box& b) {
      return std::any_of(name_paint.begin(), name_paint.end(), [&](const Box& o) {
        const double overlap = std::min(o.y1, b.y1) - std::max(o.y0, b.y0);
        return o.x0 >= b.x1 - 0.5 * h && 2 * overlap >= std::min(o.y1 - o.y0, b.y1 - b.y0);
      });
    };
    bool column = false;
    for (std::size_t k = 0; k < name_paint.size() && !column; ++k) {
      column = name_greek[k] && over_or_under(w, cell_left, name_paint[k]) && paint_after(name_paint[k]);
    }
    if (column && row_paint_beside(j)) look_alike_in_column[i] = true;
  }

  // A whole name left in a cell of a column whose rows right above and
  // right below hold painted whole names: the cell's words on its row (each
  // within one and a half heights of the next) are two words, the pieces
  // of a word that OCR read apart with no gap between them ("ΑΛ ΚΗΣΤΗ")
  // taken together, each capitalised, of four letters or more, letters
  // alone, in Greek or in Latin look-alikes that the name rules read as
  // Greek ("PQTEINOY"), in the case of both painted names, no label word
  // and no legal form after them; the cell starts where both paints start
  // (within one and a half heights) and both run past its first word. The
  // analysis painted the column's names around it and took this one for
  // none, its given name being unknown to it; a heading or a total, with
  // paint on one side alone, is none.
  const auto letters_only = [&](const std::u32string& word) {
    return word.size() >= MIN_TOKEN_CHARS && text::is_upper(word.substr(0, 1)) &&
           std::all_of(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); }) &&
           (has_greek_char(word) || !greek_street_readings(word).empty()) &&
           !label_lexicon_word(fold_for_comparison(word).key);
  };
  std::vector<bool> cell_between(n, false);
  for (std::size_t j = 0; j < m && !name_paint.empty(); ++j) {
    if (origin[j] < 0 || cell_first(j) != j) continue;
    const OcrWord& w = with_paint[j];
    const double h = w.height;
    if (!(h > 0)) continue;
    // The cell's words, and the words they make once pieces are joined.
    std::size_t end = j + 1;
    while (end < m && same_line(end - 1, end) && gap_between(end - 1, end) <= 1.5 * h &&
           !(origin[end] >= 0 && cut.cell_start[real_index(end)])) {
      ++end;
    }
    std::vector<std::u32string> joined;
    // A painted word in the cell, or a word a rule above took.
    bool taken = false;
    for (std::size_t k = j; k < end; ++k) {
      const std::size_t i = real_index(k);
      if (origin[k] < 0 || in_name[i] || paired[i] || beside[i] || after_label[i] ||
          after_colon[i] || in_column[i] || look_alike_in_column[i]) {
        taken = true;
        break;
      }
      const std::u32string piece = clean_word(text::to_u32(with_paint[k].text));
      if (k > j && gap_between(k - 1, k) <= 0.05 * h) {
        joined.back() += piece;
      } else {
        joined.push_back(piece);
      }
    }
    if (taken || joined.size() != 2 || !letters_only(joined[0]) || !letters_only(joined[1]) ||
        !same_case(joined[0], joined[1]) || before_legal_form(end - 1)) {
      continue;
    }
    bool above = false, below = false;
    for (std::size_t p = 0; p < name_paint.size(); ++p) {
      const Box& b = name_paint[p];
      if (!known_paint.whole[p] || name_capitals[p] != text::is_upper(joined[0])) continue;
      if (std::abs(w.left - b.x0) > 1.5 * h || b.x1 <= w.left + w.width) continue;
      const RowSides sides = row_sides(w, b, 1.5);
      above = above || sides.above;
      below = below || sides.below;
    }
    if (above && below) {
      for (std::size_t k = j; k < end; ++k) cell_between[real_index(k)] = true;
    }
  }

  const double to_points = 72.0 / dpi;
  const auto points = [&](std::size_t i) {
    const Box b = turn.to_render(box_of(words[i]));
    return BBox{b.x0 * to_points, b.y0 * to_points, b.x1 * to_points, b.y1 * to_points};
  };
  // A word read off the paint that the render proves solid is no reading.
  const auto over_proved = [&](std::size_t i) {
    const Box b = turn.to_render(box_of(words[i]));
    const double area = (b.x1 - b.x0) * (b.y1 - b.y0);
    return std::any_of(proved.begin(), proved.end(), [&](const Box& p) {
      const double w = std::min(b.x1, p.x1) - std::max(b.x0, p.x0);
      const double h = std::min(b.y1, p.y1) - std::max(b.y0, p.y0);
      return w > 0 && h > 0 && w * h >= 0.5 * area;
    });
  };
  // A word that a hit already reads at its place is alerted.
  const auto alerted = [&](std::size_t i) {
    const BBox b = points(i);
    const std::u32string key = fold_for_comparison(text::to_u32(words[i].text)).key;
    return std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
      if (h.page_number != page_number) return false;
      const bool there = std::any_of(h.bbox_parts.begin(), h.bbox_parts.end(), [&](const BBox& a) {
        return meet(Box{a.x0, a.y0, a.x1, a.y1}, Box{b.x0, b.y0, b.x1, b.y1});
      });
      return there && !key.empty() &&
             fold_for_comparison(text::to_u32(h.text)).key.find(key) != std::u32string::npos;
    });
  };

  // Each group of words that one rule names together, less the words on
  // proved paint or already alerted, is one hit.
  const auto emit_groups = [&](const std::vector<std::vector<std::size_t>>& groups,
                               std::string_view label, std::string_view evidence) {
    for (const std::vector<std::size_t>& group : groups) {
      std::vector<std::size_t> run;
      for (const std::size_t k : group) {
        if (!over_proved(k) && !alerted(k)) run.push_back(k);
      }
      if (!run.empty()) {
        ResidualFinding h;
        h.page_number = page_number;
        for (const std::size_t k : run) {
          if (!h.text.empty()) h.text += " ";
          OcrWord read = words[k];
          without_glued_row_number(read);
          h.text += text::to_utf8(clean_word(text::to_u32(read.text)));
          h.bbox_parts.push_back(points(k));
        }
        h.label = std::string(label);
        h.confidence = Confidence::HIGH;
        h.evidence = std::string(evidence);
        h.extraction = Extraction::OCR;
        found.push_back(std::move(h));
      }
    }
  };
  // Each run of neighbouring words of one line that one rule names.
  const auto runs_of = [&](const std::vector<bool>& which) {
    std::vector<std::vector<std::size_t>> runs;
    for (std::size_t i = 0; i < n;) {
      if (!which[i]) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < n && which[end] && words[end].line_key == words[i].line_key) ++end;
      runs.emplace_back();
      for (std::size_t k = i; k < end; ++k) runs.back().push_back(k);
      i = end;
    }
    return runs;
  };
  emit_groups(runs_of(in_name), NAME_RULE_LABEL, "given_name_rules");
  emit_groups(pairs, NAME_RULE_LABEL, "name_wrapped_in_cell");
  emit_groups(runs_of(after_label), NAME_RULE_LABEL, "given_name_after_name_label");
  emit_groups(runs_of(after_colon), NAME_RULE_LABEL, "name_after_label_colon");
  emit_groups(runs_of(beside), NAME_BESIDE_PAINT_LABEL, "surname_beside_painted_given_name");
  emit_groups(beside_alone, NAME_BESIDE_PAINT_LABEL, "surname_wrapped_under_painted_given_name");
  emit_groups(runs_of(in_column), NAME_BESIDE_PAINT_LABEL, "surname_in_painted_name_column");
  emit_groups(runs_of(look_alike_in_column), NAME_BESIDE_PAINT_LABEL,
              "surname_beside_painted_names_of_its_row");
  emit_groups(runs_of(cell_between), NAME_BESIDE_PAINT_LABEL, "name_cell_between_painted_names");
  return found;
}

namespace {

// The box (pixels, clipped to the image) holds ink on one thin band of
// rows that runs across it.
bool rule_ink_only(const Image& image, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width());
  y1 = std::min(y1, image.height());
  if (x1 <= x0 || y1 <= y0) return false;
  constexpr int kInk = 192;
  int first = -1;
  int last = -1;
  int widest = 0;
  for (int y = y0; y < y1; ++y) {
    int dark = 0;
    for (int x = x0; x < x1; ++x) {
      const Rgb c = image.rgb(x, y);
      if (luma(c) < kInk) ++dark;
    }
    if (dark == 0) continue;
    if (first < 0) first = y;
    last = y;
    widest = std::max(widest, dark);
  }
  if (first < 0) return false;
  const int band = last - first + 1;
  const int allowed = std::max(3, (y1 - y0) / 4);
  return band <= allowed && widest >= RULE_INK_WIDTH_SHARE * (x1 - x0);
}

}  // namespace

bool name_read_over_rule(const ResidualFinding& hit, const Image& image, int dpi) {
  if (hit.bbox_parts.empty() || image.empty()) return false;
  const double s = dpi / 72.0;
  return std::all_of(hit.bbox_parts.begin(), hit.bbox_parts.end(), [&](const BBox& b) {
    return rule_ink_only(image, static_cast<int>(std::floor(b.x0 * s)),
                         static_cast<int>(std::floor(b.y0 * s)),
                         static_cast<int>(std::ceil(b.x1 * s)),
                         static_cast<int>(std::ceil(b.y1 * s)));
  });
}

}  // namespace quorvel::residual_scan
