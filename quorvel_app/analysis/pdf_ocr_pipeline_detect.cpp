#include "analysis/pdf_ocr_pipeline_detect.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "base/financial_review.h"
#include "base/regex.h"
#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/context_fields.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_labeled.h"
#include "detectors/detector_structured.h"
#include "detectors/financial_review_scope.h"
#include "detectors/identifier_association.h"
#include "detectors/international.h"
#include "detectors/transaction_fields.h"
#include "detectors/wrapped_values.h"
#include "fields/person_fields.h"
#include "fields/typed_privacy_fields_association.h"
#include "money/detector_token.h"
#include "money/money_adapter.h"
#include "names/all_numbers.h"
#include "names/pdf_ocr_pipeline_names.h"
#include "ocr/table_fields_ocr.h"

namespace quorvel {

namespace {

using text::to_u32;
using text::to_utf8;

constexpr std::u32string_view kResidenceLabel = U"κατοίκου";
constexpr std::size_t kMaxLocWords = 2;
constexpr std::string_view kSeparatorContext =
    "ocr_mixed_person_span:local_complete:person_field_separator_uncertain";
constexpr std::string_view kPostalFieldContext = "postal_field:locality_street_house_postcode";

// ---------------------------------------------------------------- word geometry

double right_of(const OcrWord& w) { return w.left + w.width; }
double bottom_of(const OcrWord& w) { return w.top + w.height; }

// The horizontal gap from a's right edge to b's left edge.
double gap_between(const OcrWord& a, const OcrWord& b) { return b.left - right_of(a); }

bool same_paragraph(const LineKey& a, const LineKey& b) {
  return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b);
}

// Some two consecutive words of one OCR line stand more than `factor` times
// the taller of them apart; words of different lines never count.
bool torn_on_a_line(std::span<const OcrWord> words, double factor) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    const OcrWord& a = words[i - 1];
    const OcrWord& b = words[i];
    if (a.line_key == b.line_key && gap_between(a, b) > factor * std::max(a.height, b.height)) {
      return true;
    }
  }
  return false;
}

double tallest(std::span<const OcrWord> words) {
  double h = 0;
  for (const OcrWord& w : words) h = std::max(h, w.height);
  return h;
}

LineBox line_box(const Box& box) { return {box.x0, box.y0, box.x1, box.y1}; }

bool encloses(const Box& outer, const Box& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
         outer.y1 >= inner.y1;
}

// A word as a positioned token: its own rectangle, its whole line as row and
// (block, paragraph) as block.
FieldToken field_token(const OcrWord& w) {
  const auto [block, paragraph, line] = w.line_key;
  return FieldToken(to_u32(w.text), TokenBox{w.left, w.top, right_of(w), bottom_of(w)},
                    RowKey{block, paragraph, line}, BlockKey{block, paragraph});
}

// The words whose span ends at or before `start`.
std::vector<OcrWord> preceding_words(std::span<const OcrWord> words,
                                     std::span<const TextSpan> offsets, std::ptrdiff_t start) {
  std::vector<OcrWord> out;
  for (std::size_t i = 0; i < words.size() && i < offsets.size(); ++i) {
    if (offsets[i].second <= start) out.push_back(words[i]);
  }
  return out;
}

bool newline_before(std::u32string_view text, std::ptrdiff_t start) {
  return text::slice(text, 0, start).find(U'\n') != std::u32string_view::npos;
}

std::u32string joined_texts(std::span<const OcrWord> words) {
  return line_text_with_offsets(words).text;
}

// The finding with one padded box around its words, no parts.
OcrFinding one_box_finding(Finding finding, std::span<const OcrWord> words) {
  OcrFinding out{std::move(finding), union_box(words), {}, {}, {}, {}, false};
  return out;
}

Finding regex_finding(FindingType type, std::u32string_view text, int page_number) {
  return Finding(type, to_utf8(text), page_number, "regex");
}

const Regex& street_alpha_prefix_re() {
  // «Α. Σταδίου 5, 105 64, Αθήνα» at a line start: the Α. is a misread Λ.
  static const Regex re(
      U"(?m)^([ \\t]*)Α\\.(?=[ \\t]+[Α-ΩΆ-Ώ][^\\n]{2,60}[ \\t]+\\d{1,3}[ \\t]*[-,]+[ \\t]*"
      U"\\d{3}[ \\t]?\\d{2}[ \\t]*[-,]+[ \\t]*[Α-ΩΆ-Ώ])");
  return re;
}

const Regex& registry_alpha_label_re() {
  // «ΑΜ/ΑΣΑ:» is the bar registry label with Δ read as Α.
  static const Regex re(U"(?i)\\bΑΜ/ΑΣΑ(?=\\s*:)");
  return re;
}

// A word without the punctuation that opens or closes a sentence, a clause or
// a bracket around it.
std::u32string_view sentence_bare(std::u32string_view word) {
  static constexpr std::u32string_view kOpening = U"([{\u00AB\"'\u2018\u201C";
  static constexpr std::u32string_view kClosing = U".,;:!?)]}\u00BB\"'\u2019\u201D\u2026";
  return text::rstrip(text::lstrip(text::strip(word), kOpening), kClosing);
}

// A tax or social-security number whose digits OCR read in more than one
// group and whose whole fails its checksum: the groups are not one value.
// `tax_context` marks a value bound under a tax-number label whatever its
// kind (a failed one is a labelled identifier).
bool unproven_split(FindingType kind, std::u32string_view value, bool tax_context) {
  const bool tax = kind == FindingType::AFM || (kind == FindingType::LABELED_IDENTIFIER && tax_context);
  if (!tax && kind != FindingType::AMKA) return false;
  const std::u32string_view trimmed = text::strip(value);
  if (std::none_of(trimmed.begin(), trimmed.end(), [](char32_t c) { return text::is_space(c); })) {
    return false;
  }
  std::u32string digits;
  for (const char32_t c : trimmed) {
    if (!text::is_space(c)) digits += c;
  }
  return tax ? !valid_afm(digits) : !valid_amka(digits);
}

bool tax_context(const std::optional<std::string>& context) {
  return context && context->ends_with(":afm");
}

// The check that a labelled identifier of `kind` failed, as a labelled value
// that fails its check records it: a tax number its checksum, a
// social-security number its transcription.
std::string failed_check(FindingType kind, bool tax) {
  return std::string(kind == FindingType::AMKA && !tax ? TRANSCRIPTION_UNCERTAIN
                                                       : AFM_VALIDATION_FAILED);
}

std::u32string replace_micro_sign(std::u32string text) {
  std::replace(text.begin(), text.end(), U'\u00B5', U'\u03BC');
  return text;
}

}  // namespace

// ---------------------------------------------------------------- label matching

std::u32string ocr_lower(std::u32string_view text) { return lower_same_length(text); }

std::optional<std::size_t> ocr_label_pos(std::u32string_view s,
                                         const std::vector<std::u32string>& keywords) {
  for (const std::u32string& keyword : keywords) {
    if (keyword.empty()) continue;
    const std::size_t pos = s.find(keyword);
    if (pos != std::u32string_view::npos) return pos;
  }
  if (const auto pos = dot_insensitive_label_pos(s, keywords)) return pos;
  for (const std::u32string& keyword : keywords) {
    if (keyword.size() < 3 || keyword.size() > 4) continue;
    const auto spans = abbreviation_spans(s, keyword, true);
    if (!spans.empty()) return spans.front().first;
  }
  for (const std::u32string& keyword : keywords) {
    const std::size_t k = keyword.size();
    if (k == 0 || k > s.size()) continue;
    for (std::size_t i = 0; i + k <= s.size(); ++i) {
      std::size_t differences = 0;
      bool letters = true;
      for (std::size_t j = 0; j < k && letters; ++j) {
        letters = text::is_alpha(s[i + j]);
        if (s[i + j] != keyword[j]) ++differences;
      }
      if (!letters || differences != 1) continue;
      if (i > 0 && text::is_alpha(s[i - 1])) continue;
      if (i + k < s.size() && text::is_alpha(s[i + k])) continue;
      return i;
    }
  }
  return std::nullopt;
}

namespace {

std::vector<LabeledMatch> value_groups(const std::vector<Match>& matches) {
  std::vector<LabeledMatch> out;
  for (const Match& m : matches) {
    out.emplace_back(m.group("value"), m.start("value"), m.end("value"));
  }
  return out;
}

std::vector<LabeledMatch> tax_number_matches(std::u32string_view normalised,
                                             const LabeledPattern& pattern) {
  std::vector<LabeledMatch> out;
  for (const LabelHit& hit : identifier_labels(normalised, true)) {
    if (hit.row == nullptr || hit.row->id != "afm") continue;
    const std::size_t value_start = bounded_value_start(normalised, hit.end);
    const std::u32string value_space =
        ocr_char_to_digit(text::slice(normalised, static_cast<std::ptrdiff_t>(value_start),
                                      static_cast<std::ptrdiff_t>(normalised.size())));
    const std::optional<Match> m = pattern.value_re->match(value_space);
    if (!m) continue;
    const std::u32string& value = m->group();
    std::optional<std::string> status;
    if (!valid_afm(value)) status = std::string(AFM_VALIDATION_FAILED);
    const auto start = static_cast<std::ptrdiff_t>(value_start);
    out.emplace_back(value, start, start + static_cast<std::ptrdiff_t>(value.size()), status,
                     std::string(INLINE_LABEL_CONTEXT) + "afm");
  }
  return out;
}

}  // namespace

std::vector<LabeledMatch> find_labeled_in_line_ocr(std::u32string_view line,
                                                   const LabeledPattern& pattern) {
  std::u32string normalised = ocr_latin_to_greek(line);
  if (&pattern == &BIRTH_DATE_PATTERN()) {
    std::vector<LabeledMatch> out;
    for (const context_fields::BirthMatch& m : context_fields::birth_matches(line, true)) {
      out.emplace_back(std::u32string(line.substr(m.value_start, m.value_end - m.value_start)),
                       static_cast<std::ptrdiff_t>(m.value_start),
                       static_cast<std::ptrdiff_t>(m.value_end));
    }
    return out;
  }
  if (&pattern == &GAK_EAK_PATTERN()) {
    return value_groups(context_fields::case_matches(replace_micro_sign(std::move(normalised))));
  }
  if (&pattern == &POSTAL_CODE_PATTERN()) {
    return value_groups(
        context_fields::postal_matches(replace_micro_sign(std::move(normalised)), false));
  }
  if (&pattern == &AFM_PATTERN()) return tax_number_matches(normalised, pattern);

  const std::optional<std::size_t> label =
      ocr_label_pos(ocr_lower(normalised), pattern.label_keywords);
  if (!label) return {};
  const std::size_t base = pattern.label_must_precede ? *label : 0;
  const std::u32string_view raw = std::u32string_view(normalised).substr(base);
  const std::u32string value_space =
      pattern.ocr_value_normalise ? ocr_char_to_digit(raw) : std::u32string(raw);
  std::vector<LabeledMatch> out;
  for (const Match& m : pattern.value_re->finditer(value_space)) {
    const auto offset = static_cast<std::ptrdiff_t>(base);
    out.emplace_back(std::u32string(text::strip(m.group())), offset + m.start(), offset + m.end());
    if (pattern.label_must_precede) break;
  }
  return out;
}

bool line_has_label_ocr(std::u32string_view line, const LabeledPattern& pattern) {
  return ocr_label_pos(ocr_lower(ocr_latin_to_greek(line)), pattern.label_keywords).has_value();
}

JoinedLine joined_line_for_labeled_ocr(std::span<const OcrWord> line_words,
                                       std::span<const OcrWord> next_line_words) {
  LineText line = line_text_with_offsets(line_words);
  JoinedLine unchanged{line.text, line.offsets, {line_words.begin(), line_words.end()}};
  if (!same_paragraph(line_words.front().line_key, next_line_words.front().line_key)) {
    return unchanged;
  }
  if (!adjacent_field_line(line_box(union_box(line_words, 0)),
                           line_box(union_box(next_line_words, 0)))) {
    return unchanged;
  }
  const LineText next = line_text_with_offsets(next_line_words);
  const std::u32string_view continuation = labeled_join_continuation(next.text);
  if (continuation.empty()) return unchanged;

  JoinedLine joined = std::move(unchanged);
  const auto shift = static_cast<std::ptrdiff_t>(line.text.size() + 1);
  for (std::size_t i = 0; i < next_line_words.size() && i < next.offsets.size(); ++i) {
    const auto [start, end] = next.offsets[i];
    if (start >= static_cast<std::ptrdiff_t>(continuation.size())) break;
    joined.offsets.emplace_back(start + shift, end + shift);
    joined.words.push_back(next_line_words[i]);
  }
  joined.text.push_back(U' ');
  joined.text += continuation;
  return joined;
}

// ---------------------------------------------------------------- fragments and spans

std::vector<WordRun> physical_fragments(std::span<const OcrWord> words) {
  std::vector<WordRun> fragments;
  for (WordRun row : group_words_by_line(words)) {
    std::stable_sort(row.begin(), row.end(),
                     [](const OcrWord& a, const OcrWord& b) { return a.left < b.left; });
    WordRun current;
    for (OcrWord& word : row) {
      if (!current.empty()) {
        const OcrWord& previous = current.back();
        const bool far = gap_between(previous, word) > 4 * std::max(previous.height, word.height);
        const bool apart =
            std::min(bottom_of(previous), bottom_of(word)) <= std::max(previous.top, word.top);
        if (far || apart) fragments.push_back(std::exchange(current, {}));
      }
      current.push_back(std::move(word));
    }
    if (!current.empty()) fragments.push_back(std::move(current));
  }
  return fragments;
}

OcrFinding span_finding(const Finding& finding, std::span<const OcrWord> words) {
  Finding copy = finding;
  copy.text = to_utf8(text::join(text::split(to_u32(finding.text)), U" "));
  const std::vector<WordRun> rows = physical_fragments(words);
  OcrFinding out{std::move(copy), union_box(words), {}, {}, {}, {}, false};
  for (const WordRun& row : rows) {
    if (rows.size() > 1) out.box_parts.push_back(union_box(row));
    out.content_box_parts.push_back(union_box(row, 0));
  }
  return out;
}

bool is_capitalized_greek_word(std::u32string_view text) {
  static constexpr std::u32string_view kLeading = U".,;:!?\u00AB\u00BB\"\u2018\u2019\u201C\u201D()";
  const std::u32string_view stripped = text::lstrip(text, kLeading);
  if (stripped.empty()) return false;
  const char32_t c = stripped.front();
  return text::is_upper_char(c) && c >= GREEK_RANGE_START && c <= GREEK_RANGE_END;
}

std::vector<OcrFinding> find_residence_ocr_findings(std::span<const OcrWord> words,
                                                    int page_number) {
  std::vector<OcrFinding> results;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::u32string lowered = ocr_lower(to_u32(words[i].text));
    if (text::rstrip(lowered, U".,;:") != kResidenceLabel) continue;
    std::vector<OcrWord> boxed_words{words[i]};
    std::vector<std::u32string> places;
    for (std::size_t j = i + 1; j <= i + kMaxLocWords && j < words.size(); ++j) {
      const std::u32string place = to_u32(words[j].text);
      // A word before a colon is the next field's label («Τηλέφωνο:»).
      if (!is_capitalized_greek_word(place) || place.ends_with(U':')) break;
      boxed_words.push_back(words[j]);
      places.emplace_back(text::rstrip(place, U".,;:!?)"));
    }
    if (places.empty()) continue;
    const std::u32string text = std::u32string(kResidenceLabel) + U" " + text::join(places, U" ");
    results.push_back(
        one_box_finding(regex_finding(FindingType::ADDRESS, text, page_number), boxed_words));
  }
  return results;
}

// ---------------------------------------------------------------- stages

namespace ocr_detect {

PageContext make_context(const std::vector<OcrWord>& words, const DetectionOptions& options,
                         const NameTargets* name_targets, int page_number,
                         const OcrDetectFlags& flags) {
  PageContext page{words,
                   name_targets,
                   page_number,
                   std::nullopt,
                   options.tax_office(),
                   all_numbers::enabled_options(options),
                   {},
                   {},
                   {},
                   {},
                   {},
                   {}};
  if (name_targets != nullptr && !name_targets->empty() && flags.explicit_name_targets) {
    page.ocr_targets.emplace(*name_targets);
  }
  page.token_options = page.options;
  page.token_options.money_amount = false;
  return page;
}

void money_stage(PageContext& page) {
  if (!page.options.money_amount) return;
  std::vector<OcrFinding> money =
      page.visual_cells.empty()
          ? money::ocr_findings(page.words, page.page_number)
          : money::ocr_findings(
                OcrEvidence(page.words, {page.visual_cells.begin(), page.visual_cells.end()}),
                page.page_number);
  page.results.insert(page.results.end(), money.begin(), money.end());
}

void word_pass(PageContext& page) {
  const OcrNameTargetOptions target_options{.explicit_ocr_targets =
                                                page.ocr_targets ? &*page.ocr_targets : nullptr};
  for (const OcrWord& word : page.words) {
    const std::u32string text = to_u32(word.text);
    if (const auto kind = classify_token(text, page.token_options)) {
      page.results.push_back(one_box_finding(Finding(*kind, word.text, page.page_number, "regex"),
                                             std::span(&word, 1)));
      continue;
    }
    // A value that ends a sentence or stands in brackets keeps the
    // punctuation glued to its word; the value is classified without it and
    // boxed with the whole word.
    const std::u32string_view bare = sentence_bare(text);
    if (bare.size() != text.size()) {
      if (const auto kind = classify_token(bare, page.token_options)) {
        page.results.push_back(one_box_finding(
            Finding(*kind, to_utf8(bare), page.page_number, "regex"), std::span(&word, 1)));
        continue;
      }
    }
    if (auto named = ocr_name_target(word, page.name_targets, page.page_number, target_options)) {
      page.results.push_back(std::move(*named));
    }
  }
}

void residence_stage(PageContext& page) {
  if (!page.options.address) return;
  std::vector<OcrFinding> found = find_residence_ocr_findings(page.words, page.page_number);
  page.results.insert(page.results.end(), found.begin(), found.end());
}

void group_lines(PageContext& page) { page.line_groups = group_words_by_line(page.words); }

void separator_stage(PageContext& page) {
  if (!page.options.names && !page.options.en_names) return;
  for (std::span<const OcrWord> value_words : uncertain_separator_values(page.line_groups)) {
    Finding finding(FindingType::NAME, to_utf8(joined_texts(value_words)), page.page_number,
                    "label_context_review");
    finding.association_context = std::string(kSeparatorContext);
    page.results.push_back(span_finding(finding, value_words));
  }
}

void line_context_stage(PageContext& page) {
  page.field_lines.clear();
  for (const WordRun& line : page.line_groups) {
    const auto [block, paragraph, row] = line.front().line_key;
    page.field_lines.push_back(
        ContextLine{joined_texts(line), line_box(union_box(line, 0)), {block, paragraph}});
  }
  page.blocked_name_lines = blocked_ocr_lines(std::span<const OcrWord>(page.words));
}

LineState start_line(const PageContext& page, std::size_t line_idx) {
  LineState line;
  line.line_idx = line_idx;
  line.line_words = page.line_groups[line_idx];
  LineText lt = line_text_with_offsets(line.line_words);
  line.line_text = std::move(lt.text);
  line.offsets = std::move(lt.offsets);
  line.field_text = line.line_text;
  line.field_words.assign(line.line_words.begin(), line.line_words.end());
  line.field_offsets = line.offsets;
  return line;
}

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

}  // namespace

void structured_field_stage(PageContext& page, LineState& line) {
  extend_field_text(page, line);
  const std::optional<LabelPrefix> anchor = strong_label_prefix(line.line_text);
  const bool identifier_label = anchor && anchor->record != nullptr &&
                                enabled_option(anchor->record->id).has_value() &&
                                anchor->record->id != "identity_card";
  const double field_gap = identifier_label ? 4 : 16;
  for (auto [kind, m] : field_matches_of(page, line)) {
    // Split digits whose whole fails its check are no proven identifier, but
    // a labelled one all the same: listed for review, as an unsplit value
    // that fails its check is.
    const bool tax = tax_context(m.association_context) || kind == FindingType::AFM;
    if (unproven_split(kind, m.text, tax)) {
      m.validation_status = failed_check(kind, tax);
      kind = FindingType::LABELED_IDENTIFIER;
    }
    const std::vector<OcrWord> spanning =
        words_overlapping_span(line.field_words, line.field_offsets, m.start, m.end);
    if (m.validation_status && !m.validation_status->empty() && torn_on_a_line(spanning, 3)) {
      continue;
    }
    const std::vector<OcrWord> preceding =
        preceding_words(line.field_words, line.field_offsets, m.start);
    if (!spanning.empty() && !preceding.empty() &&
        spanning.front().line_key == preceding.back().line_key &&
        gap_between(preceding.back(), spanning.front()) > field_gap * tallest(spanning)) {
      continue;
    }
    if (spanning.empty()) continue;
    const Finding finding = finding_from_field(
        kind, m, page.page_number, std::u32string(text::slice(line.field_text, m.start, m.end)));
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

}  // namespace

void context_rule_stage(PageContext& page, const LineState& line) {
  const std::u32string context_text = street_alpha_prefix_re().sub(
      replace_micro_sign(ocr_latin_to_greek(line.field_text)), U"\\1Λ.");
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
    for (const Match& m : context_fields::ADDRESS_RE().finditer(context_text)) {
      rules.push_back({FindingType::ADDRESS, m, 0});
    }
  }
  // A sender block's street, number, postcode and town on this line; the
  // postcode and town opening the next line are the wrapped-value stage's.
  for (const Match& m : context_fields::sender_address_matches(context_text)) {
    if (m.group().find(U'\n') != std::u32string::npos) continue;
    const std::vector<OcrWord> street =
        words_overlapping_span(line.field_words, line.field_offsets, m.start(), m.end());
    if (!street.empty() && labelled_on_its_row(page, street.front())) continue;
    if (page.options.address) rules.push_back({FindingType::ADDRESS, m, 0});
    if (page.options.postal_code) {
      rules.push_back({FindingType::POSTAL_CODE, m, m.group_index("value")});
    }
  }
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
        regex_finding(rule.kind, rule.match.group(rule.group), page.page_number), value_words));
  }
}

namespace {

bool needs_adjacency(const LabeledPattern& pattern) {
  return &pattern == &AFM_PATTERN() || &pattern == &AMKA_PATTERN() ||
         &pattern == &PASSPORT_PATTERN();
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

// The label's last word and the value's words stand together: the first pair
// at label-to-value distance, later pairs as fragments of one value.
bool adjacency_holds(const LabeledMatch& m, std::span<const OcrWord> words,
                     std::span<const TextSpan> offsets, std::span<const OcrWord> spanning) {
  const std::vector<OcrWord> preceding = preceding_words(words, offsets, m.start);
  std::vector<FieldToken> chain;
  if (!preceding.empty()) chain.push_back(field_token(preceding.back()));
  for (const OcrWord& w : spanning) chain.push_back(field_token(w));
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (!adjacent(chain[i - 1], chain[i], i > 1)) return false;
  }
  return true;
}

bool inside_earlier_address(const PageContext& page, const std::u32string& text, const Box& box) {
  const std::string value = to_utf8(text);
  return std::any_of(page.results.begin(), page.results.end(), [&](const OcrFinding& f) {
    return f.finding.type == FindingType::ADDRESS &&
           f.finding.text.find(value) != std::string::npos && encloses(f.box, box);
  });
}

void label_gated_row(PageContext& page, const LineState& line, const LabeledPattern& pattern) {
  std::vector<LabeledMatch> matches = find_labeled_in_line_ocr(line.line_text, pattern);
  JoinedLine searched{
      line.line_text, line.offsets, {line.line_words.begin(), line.line_words.end()}};
  if (matches.empty() && line.line_idx + 1 < page.line_groups.size() &&
      line_has_label_ocr(line.line_text, pattern)) {
    JoinedLine joined =
        joined_line_for_labeled_ocr(line.line_words, page.line_groups[line.line_idx + 1]);
    if (joined.text != line.line_text) {
      std::vector<LabeledMatch> joined_matches = find_labeled_in_line_ocr(joined.text, pattern);
      if (!joined_matches.empty()) {
        matches = std::move(joined_matches);
        searched = std::move(joined);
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
    if (needs_adjacency(pattern) && !spanning.empty() &&
        !adjacency_holds(m, searched.words, searched.offsets, spanning)) {
      continue;
    }
    if (spanning.empty()) continue;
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

namespace {

// Every match of `re` in the line's text, boxed over the line's words.
void line_regex_stage(PageContext& page, const LineState& line, const Regex& re, FindingType type) {
  for (const Match& m : re.finditer(line.line_text)) {
    const std::vector<OcrWord> spanning =
        words_overlapping_span(line.line_words, line.offsets, m.start(), m.end());
    if (spanning.empty()) continue;
    page.results.push_back(
        one_box_finding(regex_finding(type, m.group(), page.page_number), spanning));
  }
}

void field_span(PageContext& page, const LineState& line, FindingType type,
                std::u32string_view text, std::ptrdiff_t start, std::ptrdiff_t end) {
  const std::vector<OcrWord> spanning =
      words_overlapping_span(line.field_words, line.field_offsets, start, end);
  if (spanning.empty()) return;
  page.results.push_back(span_finding(regex_finding(type, text, page.page_number), spanning));
}

}  // namespace

void phone_stage(PageContext& page, const LineState& line) {
  if (page.options.phones) line_regex_stage(page, line, PHONE_RE(), FindingType::PHONE);
}

void email_stage(PageContext& page, const LineState& line) {
  if (page.options.emails) line_regex_stage(page, line, EMAIL_RE(), FindingType::EMAIL);
}

void iban_stage(PageContext& page, const LineState& line) {
  if (!page.options.iban) return;
  // A 0 read as a letter O where the IBAN must hold a digit is read as 0.
  const std::u32string read = iban_ocr_digits(line.field_text);
  for (const IbanSpan& span : iban_spans(read)) {
    const auto start = static_cast<std::ptrdiff_t>(span.start);
    if (newline_before(read, start)) continue;
    field_span(page, line, FindingType::IBAN, span.text, start,
               static_cast<std::ptrdiff_t>(span.end));
  }
}

namespace {

// The line that continues `line_idx`'s paragraph below it: the same block
// and paragraph, the next line number, its top below the middle of the line
// and at most 1.25 line heights under its bottom (OCR boxes of two lines may
// touch or overlap by a pixel), and the two side by side across.
const WordRun* paragraph_continuation(const PageContext& page, std::size_t line_idx) {
  const WordRun& current = page.line_groups[line_idx];
  const auto [block, paragraph, row] = current.front().line_key;
  const LineKey next_key{block, paragraph, row + 1};
  const auto it = std::find_if(page.line_groups.begin(), page.line_groups.end(),
                               [&](const WordRun& g) { return g.front().line_key == next_key; });
  if (it == page.line_groups.end()) return nullptr;
  const Box above = union_box(current, 0);
  const Box below = union_box(*it, 0);
  const double h = tallest(current);
  if (!(h > 0)) return nullptr;
  if (below.y0 <= (above.y0 + above.y1) / 2) return nullptr;
  if (below.y0 - above.y1 > 1.25 * h) return nullptr;
  if (below.x0 >= above.x1 || below.x1 <= above.x0) return nullptr;
  return &*it;
}

}  // namespace

namespace {

// The values of `kinds` that run from the end of `above` on to the start of
// `below`, the line that continues it, each pushed with one box per line.
void wrapped_values_of(PageContext& page, std::span<const OcrWord> above,
                       std::span<const OcrWord> below, const WrappedKinds& digits,
                       const WrappedKinds& greek) {
  const LineText top = line_text_with_offsets(above);
  const LineText bottom = line_text_with_offsets(below);
  const std::u32string joined = top.text + U'\n' + bottom.text;
  std::vector<OcrWord> words(above.begin(), above.end());
  words.insert(words.end(), below.begin(), below.end());
  std::vector<TextSpan> offsets = top.offsets;
  const auto shift = static_cast<std::ptrdiff_t>(top.text.size() + 1);
  for (const auto& [a, b] : bottom.offsets) offsets.emplace_back(a + shift, b + shift);
  // IBANs and phones are read with a letter O as 0 where an IBAN holds a
  // digit; postcodes, addresses and dates with Latin look-alikes as Greek,
  // as the line's own context rules read them.
  std::vector<WrappedValue> values =
      values_across_line_breaks(digits.ibans ? iban_ocr_digits(joined) : joined, digits);
  for (WrappedValue& v :
       values_across_line_breaks(replace_micro_sign(ocr_latin_to_greek(joined)), greek)) {
    values.push_back(std::move(v));
  }
  for (const WrappedValue& value : values) {
    const std::vector<OcrWord> matched =
        words_overlapping_span(words, offsets, static_cast<std::ptrdiff_t>(value.match_start),
                               static_cast<std::ptrdiff_t>(value.match_end));
    if (matched.empty() || matched.front().line_key == matched.back().line_key) continue;
    // A wrapped line starts at the paragraph's left edge, never right of
    // where the match began on the line above.
    if (below.front().left > matched.front().left + tallest(matched)) continue;
    const std::vector<OcrWord> spanning =
        words_overlapping_span(words, offsets, static_cast<std::ptrdiff_t>(value.start),
                               static_cast<std::ptrdiff_t>(value.end));
    if (spanning.empty()) continue;
    page.results.push_back(
        span_finding(regex_finding(value.type, value.text, page.page_number), spanning));
  }
}

}  // namespace

void wrapped_value_stage(PageContext& page, const LineState& line) {
  const DetectionOptions& options = page.options;
  WrappedKinds digits;
  digits.ibans = options.iban;
  digits.phones = options.phones;
  WrappedKinds greek;
  greek.postcodes = options.postal_code;
  greek.addresses = options.address;
  greek.dates = options.dates;
  if (!digits.ibans && !digits.phones && !greek.postcodes && !greek.addresses && !greek.dates) {
    return;
  }
  const WordRun* next = paragraph_continuation(page, line.line_idx);
  if (next == nullptr) return;
  wrapped_values_of(page, line.line_words, *next, digits, greek);
  // A sender block beside another column (a letterhead's title, an
  // invoice's number and date) shares its OCR lines with it: its street and
  // its postcode and town are read again on the lines' first fragments.
  const std::vector<WordRun> above = physical_fragments(line.line_words);
  const std::vector<WordRun> below = physical_fragments(*next);
  if (above.size() < 2 && below.size() < 2) return;
  WrappedKinds block;
  block.postcodes = options.postal_code;
  block.addresses = options.address;
  if (block.postcodes || block.addresses) {
    wrapped_values_of(page, above.front(), below.front(), WrappedKinds{}, block);
  }
}

void date_stage(PageContext& page, const LineState& line) {
  if (!page.options.dates) return;
  std::set<std::u32string> already_birth_dates;
  if (page.options.birth_date) {
    for (const LabeledMatch& m : find_labeled_in_line_ocr(line.line_text, BIRTH_DATE_PATTERN())) {
      already_birth_dates.insert(m.text);
    }
  }
  for (const Match& m : DATE_RE().finditer(line.field_text)) {
    if (newline_before(line.field_text, m.start())) continue;
    if (already_birth_dates.contains(m.group())) continue;
    field_span(page, line, FindingType::DATE, m.group(), m.start(), m.end());
  }
}

void company_stage(PageContext& page, const LineState& line) {
  if (!page.options.company_name) return;
  const std::array<const Regex*, 3> company_res = {&COMPANY_NAME_SUFFIX_AFTER_RE(),
                                                   &COMPANY_NAME_SUFFIX_BEFORE_RE(),
                                                   &COMMERCIAL_STRUCTURE_RE()};
  for (const WordRun& fragment : physical_fragments(line.line_words)) {
    const LineText lt = line_text_with_offsets(fragment);
    for (const Regex* company_re : company_res) {
      for (const Match& m : company_re->finditer(lt.text)) {
        const std::vector<OcrWord> spanning =
            words_overlapping_span(fragment, lt.offsets, m.start(), m.end());
        if (spanning.empty()) continue;
        page.results.push_back(span_finding(
            regex_finding(FindingType::COMPANY_NAME, m.group(), page.page_number), spanning));
      }
    }
  }
}

void registry_stage(PageContext& page, const LineState& line) {
  if (!page.options.registry_number) return;
  const std::u32string registry_text =
      registry_alpha_label_re().sub(ocr_latin_to_greek(line.line_text), U"ΑΜ/ΔΣΑ");
  for (const Match& m : REGISTRY_NUMBER_RE().finditer(registry_text)) {
    const std::vector<OcrWord> spanning =
        words_overlapping_span(line.line_words, line.offsets, m.start(1), m.end(1));
    if (spanning.empty()) continue;
    page.results.push_back(one_box_finding(
        regex_finding(FindingType::REGISTRY_NUMBER, m.group(1), page.page_number), spanning));
  }
}

void line_stages(PageContext& page, std::size_t line_idx) {
  LineState line = start_line(page, line_idx);
  postal_field_stage(page, line);
  latin_name_stage(page, line);
  structured_field_stage(page, line);
  table_row_stage(page, line);
  context_rule_stage(page, line);
  label_gated_stage(page, line);
  phone_stage(page, line);
  email_stage(page, line);
  iban_stage(page, line);
  wrapped_value_stage(page, line);
  date_stage(page, line);
  company_stage(page, line);
  registry_stage(page, line);
}

void financial_label_stage(PageContext& page) {
  if (!page.options.iban && !page.options.labeled_identifier) return;
  std::vector<OcrWord> scoped_words;
  std::vector<TextSpan> scoped_offsets;
  std::ptrdiff_t shift = 0;
  for (std::size_t i = 0; i < page.line_groups.size(); ++i) {
    const LineText lt = line_text_with_offsets(page.line_groups[i]);
    scoped_words.insert(scoped_words.end(), page.line_groups[i].begin(), page.line_groups[i].end());
    for (const auto& [a, b] : lt.offsets) scoped_offsets.emplace_back(a + shift, b + shift);
    shift += static_cast<std::ptrdiff_t>(page.field_lines[i].text.size()) + 1;
  }
  for (const financial_review::FinancialMatch& match :
       financial_review::financial_scope_matches(page.field_lines)) {
    const auto start = static_cast<std::ptrdiff_t>(match.start);
    const auto end = static_cast<std::ptrdiff_t>(match.end);
    const std::vector<OcrWord> spanning =
        words_overlapping_span(scoped_words, scoped_offsets, start, end);
    if (spanning.empty() || torn_on_a_line(spanning, 3)) continue;
    const auto at = static_cast<std::ptrdiff_t>(match.anchor);
    const std::vector<OcrWord> anchor =
        words_overlapping_span(scoped_words, scoped_offsets, at, at + 1);
    if (!anchor.empty() && anchor.front().line_key == spanning.front().line_key) {
      const double factor = match.context == financial_review::DIRECT_LABEL ? 16 : 55;
      if (spanning.front().left - anchor.front().left > factor * tallest(spanning)) {
        continue;
      }
    }
    Finding finding(FindingType::LABELED_IDENTIFIER, to_utf8(match.text), page.page_number,
                    "financial_label_failed_iban");
    finding.association_context = match.context;
    page.results.push_back(span_finding(finding, spanning));
  }
}

namespace {

bool identifier_type(FindingType type) {
  switch (type) {
    case FindingType::AFM:
    case FindingType::AMKA:
    case FindingType::ADT:
    case FindingType::PASSPORT:
    case FindingType::REGISTRY_NUMBER:
    case FindingType::CARD_NUMBER:
    case FindingType::LABELED_IDENTIFIER: return true;
    default: return false;
  }
}

// Identifier findings inside a line that the lexicon blocks for identifiers
// are withdrawn; only the finding's box is compared, edges included.
void withdraw_blocked_identifiers(PageContext& page) {
  const std::set<LineKey> blocked =
      blocked_ocr_lines(std::span<const OcrWord>(page.words), "IDENTIFIER");
  std::vector<Box> anti_boxes;
  for (const WordRun& line : page.line_groups) {
    if (blocked.contains(line.front().line_key)) anti_boxes.push_back(union_box(line));
  }
  if (anti_boxes.empty()) return;
  std::erase_if(page.results, [&](const OcrFinding& f) {
    return identifier_type(f.finding.type) &&
           std::any_of(anti_boxes.begin(), anti_boxes.end(),
                       [&](const Box& anti) { return encloses(anti, f.box); });
  });
}

bool review_context(std::string_view context) {
  return context.starts_with("transaction_party:") ||
         context.starts_with("typed_privacy_field:NAME") ||
         context.starts_with("typed_privacy_field:COMPANY_NAME");
}

// The association's finding on its words, one part per word.
OcrFinding association_finding(const PageContext& page, const IdentifierAssociation& match,
                               std::span<const OcrWord> physical_words) {
  std::vector<OcrWord> words;
  for (std::size_t i : match.indices) words.push_back(physical_words[i]);
  const LabeledMatch labeled(match.text, 0, static_cast<std::ptrdiff_t>(match.text.size()),
                             match.validation_status, match.context);
  Finding finding = finding_from_field(match.kind, labeled, page.page_number);
  if (review_context(match.context)) finding.source = "label_context_review";
  OcrFinding out = span_finding(finding, words);
  if (words.size() > 1) {
    out.box_parts.clear();
    out.content_box_parts.clear();
    for (const OcrWord& w : words) {
      out.box_parts.push_back(union_box(std::span(&w, 1)));
      out.content_box_parts.push_back(union_box(std::span(&w, 1), 0));
    }
  }
  return out;
}

}  // namespace

void association_stage(PageContext& page) {
  withdraw_blocked_identifiers(page);
  std::vector<OcrWord> physical_words;
  for (const WordRun& line : page.line_groups) {
    physical_words.insert(physical_words.end(), line.begin(), line.end());
  }
  std::vector<FieldToken> tokens;
  tokens.reserve(physical_words.size());
  for (const OcrWord& w : physical_words) tokens.push_back(field_token(w));

  std::vector<IdentifierAssociation> associations =
      associate_identifiers(tokens, page.options, AssociationFlags{.fuzzy = true});
  for (IdentifierAssociation& party : transaction_fields::associate_parties(tokens, page.options)) {
    associations.push_back(std::move(party));
  }
  for (IdentifierAssociation& typed : typed_privacy_fields::associate_typed_fields(
           tokens, page.options, page.tax_office_enabled)) {
    associations.push_back(std::move(typed));
  }
  for (IdentifierAssociation& match : associations) {
    // A split identifier that fails its check is listed for review.
    if (const bool tax = match.context.ends_with(":afm"); unproven_split(match.kind, match.text, tax)) {
      match.validation_status = failed_check(match.kind, tax);
      match.kind = FindingType::LABELED_IDENTIFIER;
    }
    OcrFinding found = association_finding(page, match, physical_words);
    const TokenBox value_box = line_box(found.box);
    std::erase_if(page.results, [&](const OcrFinding& f) {
      return anchor_replaces(f.finding.type, line_box(f.box), match, value_box) ||
             (f.finding.type == found.finding.type && f.finding.text == to_utf8(match.text) &&
              f.box == found.box);
    });
    page.results.push_back(std::move(found));
  }
}

void table_stage(PageContext& page) {
  std::vector<OcrFinding> cells =
      table_fields::ocr_findings(page.words, page.options, page.page_number);
  page.results.insert(page.results.end(), cells.begin(), cells.end());
}

void all_numbers_stage(PageContext& page) {
  if (!page.options.all_numbers) return;
  std::vector<OcrFinding> numbers = all_numbers::ocr_findings(page.words, page.page_number);
  page.results.insert(page.results.end(), numbers.begin(), numbers.end());
  page.results = all_numbers::reconcile_ocr(page.results);
}

std::vector<OcrFinding> deduplicate(const std::vector<OcrFinding>& results) {
  // (type, text, parts given, the parts or the box): [R] and R are two keys.
  using Edges = std::array<double, 4>;
  using Key = std::tuple<FindingType, std::string, bool, std::vector<Edges>>;
  const auto edges = [](const Box& b) { return Edges{b.x0, b.y0, b.x1, b.y1}; };
  std::map<Key, std::size_t> position;
  std::vector<OcrFinding> out;
  for (const OcrFinding& f : results) {
    std::vector<Edges> geometry;
    if (f.box_parts.empty()) {
      geometry.push_back(edges(f.box));
    } else {
      for (const Box& part : f.box_parts) geometry.push_back(edges(part));
    }
    Key key{f.finding.type, f.finding.text, !f.box_parts.empty(), std::move(geometry)};
    const auto [it, added] = position.emplace(std::move(key), out.size());
    if (added) {
      out.push_back(f);
    } else {
      out[it->second] = f;
    }
  }
  return out;
}

}  // namespace ocr_detect

namespace {

std::vector<OcrFinding> detect_page(const std::vector<OcrWord>& words,
                                    std::span<const VisualCellEvidence> visual_cells,
                                    const DetectionOptions& options,
                                    const NameTargets* name_targets, int page_number,
                                    const OcrDetectFlags& flags) {
  using namespace ocr_detect;
  PageContext page = make_context(words, options, name_targets, page_number, flags);
  page.visual_cells = visual_cells;
  money_stage(page);
  word_pass(page);
  residence_stage(page);
  group_lines(page);
  separator_stage(page);
  line_context_stage(page);
  for (std::size_t i = 0; i < page.line_groups.size(); ++i) line_stages(page, i);
  financial_label_stage(page);
  association_stage(page);
  table_stage(page);
  all_numbers_stage(page);
  return deduplicate(page.results);
}

}  // namespace

std::vector<OcrFinding> find_ocr_findings(const std::vector<OcrWord>& words,
                                          const DetectionOptions& options,
                                          const NameTargets* name_targets, int page_number,
                                          const OcrDetectFlags& flags) {
  return detect_page(words, {}, options, name_targets, page_number, flags);
}

std::vector<OcrFinding> find_ocr_findings(const OcrEvidence& words, const DetectionOptions& options,
                                          const NameTargets* name_targets, int page_number,
                                          const OcrDetectFlags& flags) {
  if (words.turn.is_identity()) {
    return detect_page(words, words.visual_cells, options, name_targets, page_number, flags);
  }
  const OcrEvidence upright = evidence_to_upright(words);
  std::vector<OcrFinding> found =
      detect_page(upright, upright.visual_cells, options, name_targets, page_number, flags);
  for (OcrFinding& f : found) f = words.turn.to_render(f);
  return found;
}

}  // namespace quorvel
