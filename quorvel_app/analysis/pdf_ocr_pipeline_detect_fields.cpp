// The field stages of a scanned page's line loop: postal fields, Latin
// names, structured fields, the context rules and the label-gated rows.
#include "analysis/pdf_ocr_pipeline_detect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "analysis/pdf_ocr_pipeline_detect_internal.h"
#include "detectors/detector_finders.h"
#include "detectors/letter_addresses.h"
#include "ocr/label_specks.h"

namespace quorvel {

using namespace ocr_detect_shared;

namespace ocr_detect {

void postal_field_stage(PageContext& page, const LineState& line) {
  if (!page.options.address) return;
  for (const auto& [match, uncertain] :
       context_fields::postal_field_matches(line.line_text, true)) {
    const std::vector<OcrWord> spanning = words_overlapping_span(
        line.line_words, line.offsets, match.start("value"), match.end("value"));
    if (spanning.empty() || torn_on_a_line(spanning, 3)) continue;
    Finding finding(FindingType::ADDRESS, match.group_utf8("value"), page.page_number,
                    uncertain ? "label_context_review" : "regex");
    finding.association_context = std::string(kPostalFieldContext);
    page.results.push_back(span_finding(finding, spanning));
  }
}

void latin_name_stage(PageContext& page, const LineState& line) {
  if (!page.options.en_names) return;
  if (page.blocked_name_lines.contains(line.line_words.front().line_key)) return;
  for (const auto& [start, end] : latin_person_spans(line.line_text)) {
    const auto s = static_cast<std::ptrdiff_t>(start);
    const auto e = static_cast<std::ptrdiff_t>(end);
    const std::vector<OcrWord> spanning =
        words_overlapping_span(line.line_words, line.offsets, s, e);
    if (spanning.empty()) continue;
    page.results.push_back(
        one_box_finding(Finding(FindingType::NAME, to_utf8(text::slice(line.line_text, s, e)),
                                page.page_number, "name_heuristic"),
                        spanning));
  }
}

namespace {

// The line and the following lines of its field, joined by "\n".
void extend_field_text(const PageContext& page, LineState& line) {
  const std::size_t n = bounded_field_lines(page.field_lines, line.line_idx).size();
  for (std::size_t j = 1; j < n; ++j) {
    const WordRun& next = page.line_groups[line.line_idx + j];
    const LineText lt = line_text_with_offsets(next);
    const auto shift = static_cast<std::ptrdiff_t>(line.field_text.size() + 1);
    line.field_text += U'\n';
    line.field_text += lt.text;
    line.field_words.insert(line.field_words.end(), next.begin(), next.end());
    for (const auto& [a, b] : lt.offsets) line.field_offsets.emplace_back(a + shift, b + shift);
  }
}

std::vector<StructuredField> field_matches_of(const PageContext& page, const LineState& line) {
  std::vector<StructuredField> matches =
      find_structured_fields(line.field_text, page.options, true);
  for (const international::ContactSpan& contact :
       international::contact_spans(line.line_text, page.options)) {
    const auto s = static_cast<std::ptrdiff_t>(contact.start);
    const auto e = static_cast<std::ptrdiff_t>(contact.end);
    matches.emplace_back(parse_finding_type(contact.kind),
                         LabeledMatch(std::u32string(text::slice(line.line_text, s, e)), s, e));
  }
  std::set<std::tuple<FindingType, std::ptrdiff_t, std::ptrdiff_t>> known_spans;
  for (const auto& [kind, m] : matches) known_spans.emplace(kind, m.start, m.end);
  for (auto& [kind, m] :
       find_structured_fields(ocr_latin_to_greek(line.field_text), page.options, true)) {
    if (kind == FindingType::NAME &&
        !valid_name_field(text::slice(line.field_text, m.start, m.end))) {
      continue;
    }
    if (known_spans.contains({kind, m.start, m.end})) continue;
    matches.emplace_back(kind, std::move(m));
  }
  return matches;
}

// A one-word initial on the line below a NAME value («Κ.»), or nothing.
std::optional<OcrFinding> name_initial(const PageContext& page, const LineState& line,
                                       std::span<const OcrWord> spanning) {
  const std::optional<LabelPrefix> label = strong_label_prefix(line.line_text);
  if (!label || label->record == nullptr || label->record->type != "NAME") return std::nullopt;
  std::optional<std::size_t> value_line;
  for (std::size_t j = line.line_idx; j <= line.line_idx + 1 && j < page.line_groups.size(); ++j) {
    if (page.line_groups[j].front().line_key == spanning.back().line_key) {
      value_line = j;
      break;
    }
  }
  if (!value_line || *value_line + 1 >= page.line_groups.size()) return std::nullopt;
  const WordRun& following = page.line_groups[*value_line + 1];
  if (following.size() != 1) return std::nullopt;
  const OcrWord& initial = following.front();
  const OcrWord& anchor = spanning.front();
  const double height = tallest(spanning);
  double value_bottom = bottom_of(spanning.front());
  for (const OcrWord& w : spanning) value_bottom = std::max(value_bottom, bottom_of(w));
  const double gap = initial.top - value_bottom;
  if (!name_initial_continuation(to_u32(initial.text)) ||
      !same_paragraph(initial.line_key, anchor.line_key) ||
      std::abs(initial.left - anchor.left) > height || gap < 0 || gap > height) {
    return std::nullopt;
  }
  return one_box_finding(Finding(FindingType::NAME, initial.text, page.page_number, "regex"),
                         following);
}

// The line's field text and words, and its text, without the specks OCR
// read where the value of the strong label that opens the line begins and
// the marks it glued after the label's colon (label_value_specks), so that
// the label takes the value after them; nothing when none stands there.
std::optional<LineState> without_value_specks(const LineState& line) {
  const SpeckRun specks = label_value_specks(line.line_words);
  if (specks.empty()) return std::nullopt;
  LineState out = line;
  const std::ptrdiff_t from = out.field_offsets[specks.first].first;
  const std::ptrdiff_t cut = out.field_offsets[specks.last].first - from;
  const auto glued = static_cast<std::ptrdiff_t>(specks.glued);
  const std::ptrdiff_t label_end = out.field_offsets[specks.first - 1].second;
  // The line's own text, which the contact rules read, is cut the same way;
  // its words stay the page's.
  for (std::u32string* text : {&out.field_text, &out.line_text}) {
    text->erase(static_cast<std::size_t>(from), static_cast<std::size_t>(cut));
    text->erase(static_cast<std::size_t>(label_end - glued), static_cast<std::size_t>(glued));
  }
  const auto at = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
  out.field_words.erase(out.field_words.begin() + at(specks.first),
                        out.field_words.begin() + at(specks.last));
  out.field_offsets.erase(out.field_offsets.begin() + at(specks.first),
                          out.field_offsets.begin() + at(specks.last));
  out.field_offsets[specks.first - 1].second -= glued;
  for (std::size_t k = specks.first; k < out.field_offsets.size(); ++k) {
    out.field_offsets[k].first -= cut + glued;
    out.field_offsets[k].second -= cut + glued;
  }
  return out;
}

}  // namespace

void structured_field_stage(PageContext& page, LineState& line) {
  extend_field_text(page, line);
  const std::optional<LabelPrefix> anchor = strong_label_prefix(line.line_text);
  const std::optional<LineState> without_specks = without_value_specks(line);
  const LineState& fields = without_specks ? *without_specks : line;
  const bool identifier_label = anchor && anchor->record != nullptr &&
                                enabled_option(anchor->record->id).has_value() &&
                                anchor->record->id != "identity_card";
  const double field_gap = identifier_label ? 4 : 16;
  for (auto [kind, m] : field_matches_of(page, fields)) {
    // Split digits whose whole fails its check are no proven identifier, but
    // a labelled one all the same: listed for review, as an unsplit value
    // that fails its check is.
    const bool tax = tax_context(m.association_context) || kind == FindingType::AFM;
    if (unproven_split(kind, m.text, tax)) {
      m.validation_status = failed_check(kind, tax);
      kind = FindingType::LABELED_IDENTIFIER;
    }
    const std::vector<OcrWord> spanning =
        words_overlapping_span(fields.field_words, fields.field_offsets, m.start, m.end);
    if (m.validation_status && !m.validation_status->empty() && torn_on_a_line(spanning, 3)) {
      continue;
    }
    const std::vector<OcrWord> preceding =
        preceding_words(fields.field_words, fields.field_offsets, m.start);
    if (!spanning.empty() && !preceding.empty() &&
        spanning.front().line_key == preceding.back().line_key &&
        gap_between(preceding.back(), spanning.front()) > field_gap * tallest(spanning)) {
      continue;
    }
    if (spanning.empty()) continue;
    const Finding finding = finding_from_field(
        kind, m, page.page_number, std::u32string(text::slice(fields.field_text, m.start, m.end)));
    page.results.push_back(span_finding(finding, spanning));
    if (kind == FindingType::NAME) {
      if (auto initial = name_initial(page, line, spanning)) {
        page.results.push_back(std::move(*initial));
      }
    }
  }
}

namespace {

// Whether the words left of `first` on its row, whatever OCR line holds them
// (a label cell is often a line of its own), end with an address label: the
// labelled address is then the label's.
bool labelled_on_its_row(const PageContext& page, const OcrWord& first) {
  const double middle = first.top + first.height / 2;
  std::vector<const OcrWord*> left;
  for (const OcrWord& w : page.words) {
    if (w.left + w.width > first.left + 1 || w.top > middle || w.top + w.height < middle) continue;
    left.push_back(&w);
  }
  std::sort(left.begin(), left.end(),
            [](const OcrWord* a, const OcrWord* b) { return a->left < b->left; });
  std::u32string text;
  for (const OcrWord* w : left) {
    if (!text.empty()) text += U' ';
    text += text::to_u32(w->text);
  }
  return context_fields::ends_with_address_label(ocr_latin_to_greek(text));
}

// How many OCR lines above a line are read with it for a letter's block
// label: the label line, a name line or two, and the street's own line.
constexpr std::size_t kBlockLinesAbove = 5;

// The lines of the page above `line_idx` (at most kBlockLinesAbove), each
// read as the context rules read a line, joined and closed by "\n".
std::u32string lines_above(const PageContext& page, std::size_t line_idx) {
  std::u32string out;
  for (std::size_t i = line_idx > kBlockLinesAbove ? line_idx - kBlockLinesAbove : 0;
       i < line_idx; ++i) {
    out += replace_micro_sign(ocr_latin_to_greek(line_text_with_offsets(page.line_groups[i]).text));
    out += U'\n';
  }
  return out;
}

// The streets on `line` that a town after them or the letter block they
// stand in anchors, with the postcode after such a town.
void letter_address_stage(PageContext& page, const LineState& line,
                          const std::u32string& context_text) {
  if (!page.options.address && !page.options.postal_code) return;
  const std::u32string above = lines_above(page, line.line_idx);
  const auto shift = static_cast<std::ptrdiff_t>(above.size());
  for (const context_fields::LetterAddress& a :
       context_fields::letter_address_matches(above + context_text)) {
    const auto start = static_cast<std::ptrdiff_t>(a.start) - shift;
    if (start < 0 || newline_before(context_text, start)) continue;
    const auto end = static_cast<std::ptrdiff_t>(a.end) - shift;
    const std::vector<OcrWord> street =
        words_overlapping_span(line.field_words, line.field_offsets, start, end);
    if (street.empty() || labelled_on_its_row(page, street.front())) continue;
    if (page.options.address) {
      page.results.push_back(span_finding(
          regex_finding(FindingType::ADDRESS,
                        std::u32string(text::slice(context_text, start, end)), page.page_number),
          street));
    }
    if (page.options.postal_code && a.postcode_end > a.postcode_start) {
      const auto from = static_cast<std::ptrdiff_t>(a.postcode_start) - shift;
      const auto to = static_cast<std::ptrdiff_t>(a.postcode_end) - shift;
      const std::vector<OcrWord> postcode =
          words_overlapping_span(line.field_words, line.field_offsets, from, to);
      if (postcode.empty()) continue;
      page.results.push_back(span_finding(
          regex_finding(FindingType::POSTAL_CODE,
                        std::u32string(text::slice(context_text, from, to)), page.page_number),
          postcode));
    }
  }
}

}  // namespace

void context_rule_stage(PageContext& page, const LineState& line) {
  const std::u32string context_text = street_alpha_prefix_re().sub(
      replace_micro_sign(ocr_latin_to_greek(line.field_text)), U"\\1Λ.");
  // The streets of a Greek line are also read with their words of Latin
  // look-alikes as Greek words, a street of other Latin letters before its
  // postcode and town as the street it stands for, and a lone letter
  // between a street label and its street as a blank; such a street is
  // listed as read.
  const std::u32string street_text =
      without_stray_letter_after_street_label(latin_streets_before_postcodes_as_greek(
          holds_greek_word(context_text) ? latin_street_words_as_greek(context_text)
                                         : context_text));
  const auto as_read = [&](const Match& m, std::size_t group) {
    const auto start = static_cast<std::size_t>(m.start(group));
    const auto length = static_cast<std::size_t>(m.end(group)) - start;
    if (std::u32string_view(context_text).substr(start, length) == m.group(group)) {
      return m.group(group);
    }
    return std::u32string(std::u32string_view(line.field_text).substr(start, length));
  };
  struct Rule {
    FindingType kind;
    Match match;
    std::size_t group;
  };
  std::vector<Rule> rules;
  const auto value_rules = [&](FindingType kind, const std::vector<Match>& matches) {
    for (const Match& m : matches) rules.push_back({kind, m, m.group_index("value")});
  };
  if (page.options.gak_eak)
    value_rules(FindingType::GAK_EAK, context_fields::case_matches(context_text));
  if (page.options.postal_code) {
    value_rules(FindingType::POSTAL_CODE, context_fields::postal_matches(context_text));
  }
  if (page.options.address) {
    for (const Match& m : context_fields::ADDRESS_RE().finditer(street_text)) {
      rules.push_back({FindingType::ADDRESS, m, 0});
    }
  }
  // A sender block's street, number, postcode and town on this line; the
  // postcode and town opening the next line are the wrapped-value stage's.
  for (const Match& m : context_fields::sender_address_matches(street_text)) {
    if (m.group().find(U'\n') != std::u32string::npos) continue;
    const std::vector<OcrWord> street =
        words_overlapping_span(line.field_words, line.field_offsets, m.start(), m.end());
    if (!street.empty() && labelled_on_its_row(page, street.front())) continue;
    if (page.options.address) rules.push_back({FindingType::ADDRESS, m, 0});
    if (page.options.postal_code) {
      rules.push_back({FindingType::POSTAL_CODE, m, m.group_index("value")});
    }
  }
  letter_address_stage(page, line, context_text);
  for (const Rule& rule : rules) {
    if (newline_before(context_text, rule.match.start())) continue;
    const std::vector<OcrWord> value_words =
        words_overlapping_span(line.field_words, line.field_offsets, rule.match.start(rule.group),
                               rule.match.end(rule.group));
    if (rule.kind == FindingType::GAK_EAK &&
        torn_on_a_line(words_overlapping_span(line.field_words, line.field_offsets,
                                              rule.match.start(), rule.match.end()),
                       4)) {
      continue;
    }
    if (value_words.empty()) continue;
    page.results.push_back(span_finding(
        regex_finding(rule.kind, as_read(rule.match, rule.group), page.page_number), value_words));
  }
}

namespace {

bool needs_adjacency(const LabeledPattern& pattern) {
  return &pattern == &AFM_PATTERN() || &pattern == &AMKA_PATTERN() ||
         &pattern == &PASSPORT_PATTERN() || &pattern == &ADT_NAMED_PATTERN() ||
         &pattern == &CARD_PATTERN();
}

// The birth date has a birth context of exactly its span in the searched
// words, and no wide gap from the label to the date on one line.
bool birth_context_holds(const LabeledMatch& m, std::span<const OcrWord> words,
                         std::span<const TextSpan> offsets) {
  const std::u32string context_text = joined_texts(words);
  for (const context_fields::BirthMatch& context :
       context_fields::birth_matches(context_text, true)) {
    if (static_cast<std::ptrdiff_t>(context.value_start) != m.start ||
        static_cast<std::ptrdiff_t>(context.value_end) != m.end) {
      continue;
    }
    const std::vector<OcrWord> context_words =
        words_overlapping_span(words, offsets, static_cast<std::ptrdiff_t>(context.start), m.end);
    return !torn_on_a_line(context_words, 4);
  }
  return false;
}

// A value borrowed from the line under its label, in a row of labelled
// columns ("Αριθμός κάρτας" over "4916 3805 2741 6938", another column's
// value before it on its line): the label's cell (its words up to a
// column's gap) stands directly over the value's first word.
bool stacked_under_label(std::span<const OcrWord> words, const OcrWord& value,
                         const LabeledPattern& pattern) {
  const LineKey& label_key = words.front().line_key;
  std::size_t first = 0;
  while (first < words.size() && words[first].line_key == label_key) {
    std::size_t last = first + 1;
    while (last < words.size() && words[last].line_key == label_key &&
           word_separator(words[last - 1], words[last]) != CELL_EDGE) {
      ++last;
    }
    const std::span<const OcrWord> cell = words.subspan(first, last - first);
    if (line_has_label_ocr(line_text_with_offsets(cell).text, pattern) &&
        adjacent_field_line(line_box(union_box(cell, 0)),
                            line_box(union_box(std::span<const OcrWord>(&value, 1), 0)))) {
      return true;
    }
    first = last;
  }
  return false;
}

// A sentence that runs on past its line's end: `before` (the label or the
// word after it) ends a line whose words stand at word gaps, and `value`
// opens the next line of the same paragraph at that line's left margin.
bool runs_on_to_next_line(std::span<const OcrWord> words, const OcrWord& before,
                          const OcrWord& value) {
  const auto& [block, paragraph, row] = before.line_key;
  if (value.line_key != LineKey{block, paragraph, row + 1}) return false;
  std::vector<OcrWord> line;
  std::vector<OcrWord> next;
  for (const OcrWord& w : words) {
    if (w.line_key == before.line_key) line.push_back(w);
    if (w.line_key == value.line_key) next.push_back(w);
  }
  if (line.empty() || next.empty()) return false;
  const auto by_left = [](const OcrWord& a, const OcrWord& b) { return a.left < b.left; };
  std::stable_sort(line.begin(), line.end(), by_left);
  std::stable_sort(next.begin(), next.end(), by_left);
  if (line.back().left != before.left || next.front().left != value.left) return false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (!adjacent(field_token(line[i - 1]), field_token(line[i]))) return false;
  }
  if (std::fabs(value.left - line.front().left) > std::min(before.height, value.height)) {
    return false;
  }
  return adjacent_field_line(line_box(union_box(line, 0)), line_box(union_box(next, 0)),
                             ordinary_height(next));
}

// The label's last word and the value's words stand together: the first pair
// at label-to-value distance, later pairs as fragments of one value. A value
// under its label's cell in a row of labelled columns is introduced by that
// cell instead, and a value opening the next line of its label's sentence by
// the sentence.
bool adjacency_holds(const LabeledMatch& m, std::span<const OcrWord> words,
                     std::span<const TextSpan> offsets, std::span<const OcrWord> spanning,
                     const LabeledPattern& pattern) {
  const std::vector<OcrWord> preceding = preceding_words(words, offsets, m.start);
  const auto chain_holds = [&](bool from_label_word) {
    std::vector<FieldToken> chain;
    if (from_label_word && !preceding.empty()) chain.push_back(field_token(preceding.back()));
    for (const OcrWord& w : spanning) chain.push_back(field_token(w));
    for (std::size_t i = 1; i < chain.size(); ++i) {
      if (!adjacent(chain[i - 1], chain[i], !from_label_word || i > 1)) return false;
    }
    return true;
  };
  if (chain_holds(true)) return true;
  if (!preceding.empty() && runs_on_to_next_line(words, preceding.back(), spanning.front()) &&
      chain_holds(false)) {
    return true;
  }
  const bool borrowed = !words.empty() && spanning.front().line_key != words.front().line_key;
  const bool after_other_column =
      !preceding.empty() && preceding.back().line_key == spanning.front().line_key;
  return borrowed && after_other_column && stacked_under_label(words, spanning.front(), pattern) &&
         chain_holds(false);
}

bool inside_earlier_address(const PageContext& page, const std::u32string& text, const Box& box) {
  const std::string value = to_utf8(text);
  return std::any_of(page.results.begin(), page.results.end(), [&](const OcrFinding& f) {
    return f.finding.type == FindingType::ADDRESS &&
           f.finding.text.find(value) != std::string::npos && encloses(f.box, box);
  });
}

// A value drawn in a frame of its own under its label, the label the last
// cell of its line ("Αριθμός κάρτας" over a boxed "4916 3805 2741 6938"):
// the frame's padding sets the value lower than a row of labelled columns
// would, so OCR reads a line of the column beside it, or the frame's top
// rule as thin marks, between the two. The label's cell is joined with the
// value's words under it from the first of the next four lines of the
// label's block whose word opens under the cell within two of the cell's
// heights below it, with no word of ordinary height between them over the
// cell's span; none when no line does.
std::optional<JoinedLine> value_framed_under_label(const PageContext& page, const LineState& line,
                                                   const LabeledPattern& pattern) {
  const std::span<const OcrWord> words = line.line_words;
  std::size_t first = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (word_separator(words[i - 1], words[i]) == CELL_EDGE) first = i;
  }
  const std::span<const OcrWord> cell = words.subspan(first);
  if (cell.empty() || !line_has_label_ocr(line_text_with_offsets(cell).text, pattern)) {
    return std::nullopt;
  }
  const Box label = union_box(cell, 0);
  const double h = label.y1 - label.y0;
  if (!(h > 0)) return std::nullopt;
  const auto ordinary = [&](const OcrWord& w) { return w.height >= 0.5 * h; };
  const auto over_cell = [&](const OcrWord& w) {
    return w.left < label.x1 && w.left + w.width > label.x0;
  };
  const std::size_t last = std::min(page.line_groups.size(), line.line_idx + 5);
  for (std::size_t k = line.line_idx + 1; k < last; ++k) {
    const WordRun& below = page.line_groups[k];
    const bool same_block =
        !below.empty() && std::get<0>(below.front().line_key) == std::get<0>(cell.front().line_key);
    if (!same_block) continue;
    const auto opening = std::find_if(below.begin(), below.end(), [&](const OcrWord& w) {
      return ordinary(w) && label.x0 - h <= w.left && w.left <= label.x1 && w.top >= label.y1;
    });
    if (opening == below.end()) continue;
    const double gap = opening->top - label.y1;
    if (gap > 2 * h || opening->height > 1.8 * h) return std::nullopt;
    for (std::size_t j = line.line_idx + 1; j < k; ++j) {
      for (const OcrWord& w : page.line_groups[j]) {
        if (ordinary(w) && over_cell(w) && w.top >= label.y1 && w.top < opening->top) {
          return std::nullopt;
        }
      }
    }
    auto end = opening + 1;
    while (end != below.end() && word_separator(*(end - 1), *end) != CELL_EDGE) ++end;
    const LineText label_text = line_text_with_offsets(cell);
    const std::vector<OcrWord> value_words(opening, end);
    const LineText value_text = line_text_with_offsets(value_words);
    JoinedLine joined{label_text.text, label_text.offsets, {cell.begin(), cell.end()}};
    const auto shift = static_cast<std::ptrdiff_t>(label_text.text.size() + 1);
    for (const auto& [start, stop] : value_text.offsets) {
      joined.offsets.emplace_back(start + shift, stop + shift);
    }
    joined.words.insert(joined.words.end(), value_words.begin(), value_words.end());
    joined.text.push_back(U' ');
    joined.text += value_text.text;
    return joined;
  }
  return std::nullopt;
}

void label_gated_row(PageContext& page, const LineState& line, const LabeledPattern& pattern) {
  std::vector<LabeledMatch> matches = find_labeled_in_line_ocr(line.line_text, pattern);
  JoinedLine searched{
      line.line_text, line.offsets, {line.line_words.begin(), line.line_words.end()}};
  if (matches.empty() && line.line_idx + 1 < page.line_groups.size() &&
      line_has_label_ocr(line.line_text, pattern)) {
    JoinedLine joined =
        joined_line_for_labeled_ocr(line.line_words, page.line_groups[line.line_idx + 1],
                                    needs_adjacency(pattern));
    if (joined.text != line.line_text) {
      std::vector<LabeledMatch> joined_matches = find_labeled_in_line_ocr(joined.text, pattern);
      if (!joined_matches.empty()) {
        matches = std::move(joined_matches);
        searched = std::move(joined);
      }
    }
  }
  bool framed = false;
  if (matches.empty() && needs_adjacency(pattern)) {
    if (std::optional<JoinedLine> joined = value_framed_under_label(page, line, pattern)) {
      std::vector<LabeledMatch> framed_matches = find_labeled_in_line_ocr(joined->text, pattern);
      if (!framed_matches.empty()) {
        matches = std::move(framed_matches);
        searched = std::move(*joined);
        framed = true;
      }
    }
  }
  const std::u32string read_text = joined_texts(searched.words);
  for (const LabeledMatch& m : matches) {
    const std::vector<OcrWord> spanning =
        words_overlapping_span(searched.words, searched.offsets, m.start, m.end);
    if (&pattern == &BIRTH_DATE_PATTERN() &&
        !birth_context_holds(m, searched.words, searched.offsets)) {
      continue;
    }
    // A framed value's words are the ones under the label; its place stands
    // for the adjacency.
    if (framed && std::any_of(spanning.begin(), spanning.end(), [&](const OcrWord& w) {
          return w.line_key == line.line_words.front().line_key;
        })) {
      continue;
    }
    if (!framed && needs_adjacency(pattern) && !spanning.empty() &&
        !adjacency_holds(m, searched.words, searched.offsets, spanning, pattern)) {
      continue;
    }
    if (spanning.empty()) continue;
    if (pattern.finding_type == FindingType::COMPANY_NAME && company_heading(m.text)) continue;
    if (&pattern == &CARD_PATTERN() && !international::valid_payment_card(m.text)) continue;
    if (pattern.finding_type == FindingType::ADDRESS &&
        inside_earlier_address(page, m.text, union_box(spanning))) {
      continue;
    }
    const bool failed = m.validation_status && !m.validation_status->empty();
    const FindingType kind = failed ? FindingType::LABELED_IDENTIFIER : pattern.finding_type;
    const std::u32string text = &pattern == &AFM_PATTERN()
                                    ? std::u32string(text::slice(read_text, m.start, m.end))
                                    : m.text;
    page.results.push_back(
        span_finding(finding_from_field(kind, m, page.page_number, text), spanning));
  }
}

}  // namespace

void label_gated_stage(PageContext& page, const LineState& line) {
  for (const LabelGatedEntry& entry : LABEL_GATED_PATTERNS_BY_OPTION()) {
    if (!(page.options.*entry.switch_on)) continue;
    // The identity card is read by the field and association stages only.
    if (entry.pattern == &ADT_PATTERN()) continue;
    label_gated_row(page, line, *entry.pattern);
  }
}

}  // namespace ocr_detect

}  // namespace quorvel
