// Person names read on an OCR page of the output by the analysis's own
// given-name rules. A name that the analysis missed matches no known value
// and no pattern; read on the copy, a given name with its surname, or a
// surname standing beside the paint of a known given name, still tells that
// a person is named there. Words read in Latin look-alikes on a Greek line
// are judged as the Greek words they look like, as the analysis judges them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/name_matching.h"
#include "names/first_name_detect.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

bool meet(const Box& a, const Box& b) {
  return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

Box box_of(const OcrWord& w) { return {w.left, w.top, w.left + w.width, w.top + w.height}; }

// The index in `words` of the word an OCR name finding was made of: the
// word its box was widened from, whose cleaned text it reports.
std::optional<std::size_t> word_of(const OcrFinding& f, std::span<const OcrWord> words) {
  const std::u32string wanted = text::to_u32(f.finding.text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    const double cx = w.left + w.width / 2;
    const double cy = w.top + w.height / 2;
    if (cx < f.box.x0 || cx > f.box.x1 || cy < f.box.y0 || cy > f.box.y1) continue;
    if (clean_word(text::to_u32(w.text)) == wanted) return i;
  }
  return std::nullopt;
}

// Which of `words` the given-name rules take for words of a name.
std::vector<bool> named_words(std::span<const OcrWord> words, int page_number) {
  std::vector<bool> named(words.size(), false);
  for (const OcrFinding& f : find_first_name_ocr_pairs(words, page_number)) {
    if (const std::optional<std::size_t> i = word_of(f, words)) named[*i] = true;
  }
  return named;
}

// A painted word of a known value, set back as a word of the line it
// stands on: what the analysis read there before it was painted.
struct PaintedWord {
  OcrWord word;
  // A word of a known name of given names alone.
  bool given = false;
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
  const auto add = [&](const std::u32string& text, const Box& b) {
    PaintedWord p;
    p.word.text = text::to_utf8(text);
    p.word.left = b.x0;
    p.word.top = b.y0;
    p.word.width = b.x1 - b.x0;
    p.word.height = b.y1 - b.y0;
    p.given = given_names;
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
// so, `words` is left as it is.
void put_in_line(std::vector<OcrWord>& words, std::vector<int>& origin, OcrWord painted,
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
  if (!(h > 0) || !nearest) return;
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

}  // namespace

std::vector<ResidualFinding> name_rule_hits(std::span<const OcrWord> words, const RenderTurn& turn,
                                            int page_number, int dpi,
                                            std::span<const Finding> known,
                                            std::span<const Box> proved,
                                            std::span<const ResidualFinding> hits) {
  std::vector<ResidualFinding> found;
  if (words.empty() || dpi <= 0) return found;
  const std::size_t n = words.size();

  // The copy's words with the known values' painted words set back in their
  // lines (origin: the real word's index, or -1 - k for painted word k), so
  // that the rules read each line as the analysis read it: words that the
  // paint parts are no neighbours.
  std::vector<OcrWord> with_paint(words.begin(), words.end());
  std::vector<int> origin(n);
  for (std::size_t i = 0; i < n; ++i) origin[i] = static_cast<int>(i);
  std::vector<PaintedWord> painted;
  for (const Finding& f : known) {
    if (f.page_number != page_number) continue;
    for (PaintedWord& p : painted_words(f, turn, dpi)) painted.push_back(std::move(p));
  }
  for (std::size_t k = 0; k < painted.size(); ++k) {
    put_in_line(with_paint, origin, painted[k].word, -1 - static_cast<int>(k));
  }
  const std::vector<bool> named = named_words(with_paint, page_number);
  const std::size_t m = with_paint.size();
  const auto real = [&](std::size_t j) { return origin[j] >= 0 && named[j]; };

  // Runs of two or more neighbouring words read on the copy, of one line,
  // that the rules name: a given name with its surname, an initial and a
  // surname. A word named alone (a surname after a role word) is none.
  std::vector<bool> in_name(n, false);
  for (std::size_t j = 0; j < m;) {
    std::size_t end = j + 1;
    while (end < m && real(j) && real(end) && with_paint[end].line_key == with_paint[j].line_key) {
      ++end;
    }
    if (real(j) && end - j >= 2) {
      for (std::size_t k = j; k < end; ++k) in_name[static_cast<std::size_t>(origin[k])] = true;
    }
    j = end;
  }
  // A word that the rules name standing right after a painted known name of
  // given names alone on its line, named with it, written in its case; or
  // right before it with a distinctive surname ending (as it stands or as
  // the Greek word its Latin look-alikes stand for), as a surname written
  // first is, and no transfer word glued to its preposition is.
  std::vector<bool> beside(n, false);
  for (std::size_t j = 0; j < m; ++j) {
    if (!real(j) || in_name[static_cast<std::size_t>(origin[j])]) continue;
    const std::u32string read = clean_word(text::to_u32(with_paint[j].text));
    for (const std::size_t g : {j - 1, j + 1}) {
      if (g >= m || origin[g] >= 0 || !named[g]) continue;
      if (with_paint[g].line_key != with_paint[j].line_key) continue;
      const PaintedWord& p = painted[static_cast<std::size_t>(-1 - origin[g])];
      if (!p.given || !same_case(clean_word(text::to_u32(p.word.text)), read)) continue;
      if (g == j + 1 && !surname_ending(read)) continue;
      beside[static_cast<std::size_t>(origin[j])] = true;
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

  // Each run of neighbouring words of one line that one rule names, less
  // the words on proved paint or already alerted, is one hit.
  const auto emit = [&](const std::vector<bool>& which, std::string_view label,
                        std::string_view evidence) {
    for (std::size_t i = 0; i < n;) {
      if (!which[i]) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < n && which[end] && words[end].line_key == words[i].line_key) ++end;
      std::vector<std::size_t> run;
      for (std::size_t k = i; k < end; ++k) {
        if (!over_proved(k) && !alerted(k)) run.push_back(k);
      }
      if (!run.empty()) {
        ResidualFinding h;
        h.page_number = page_number;
        for (const std::size_t k : run) {
          if (!h.text.empty()) h.text += " ";
          h.text += text::to_utf8(clean_word(text::to_u32(words[k].text)));
          h.bbox_parts.push_back(points(k));
        }
        h.label = std::string(label);
        h.confidence = Confidence::HIGH;
        h.evidence = std::string(evidence);
        h.extraction = Extraction::OCR;
        found.push_back(std::move(h));
      }
      i = end;
    }
  };
  emit(in_name, NAME_RULE_LABEL, "given_name_rules");
  emit(beside, NAME_BESIDE_PAINT_LABEL, "surname_beside_painted_given_name");
  return found;
}

}  // namespace quorvel::residual_scan
