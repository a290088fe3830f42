// Detection on a scanned page's words: the OCR-tolerant label matching, the
// physical fragments of a line and the span findings that the stages share,
// and the run of the stages over one page (find_ocr_findings).
#include "analysis/pdf_ocr_pipeline_detect.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "analysis/pdf_ocr_pipeline_detect_internal.h"
#include "lexicons/name_matching.h"
#include "ocr/glued_label_words.h"

namespace quorvel {

using namespace ocr_detect_shared;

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
      std::size_t differing = 0;
      bool letters = true;
      for (std::size_t j = 0; j < k && letters; ++j) {
        letters = text::is_alpha(s[i + j]);
        if (s[i + j] != keyword[j]) {
          ++differences;
          differing = j;
        }
      }
      if (!letters || differences != 1) continue;
      if (i > 0 && text::is_alpha(s[i - 1])) continue;
      // Inside a longer word the letter wrong lies in the stem, not in the
      // last two letters, where another ending of the word differs.
      const bool longer_word = i + k < s.size() && text::is_alpha(s[i + k]);
      if (longer_word && (k < kLongKeyword || differing + 2 >= k)) continue;
      return i;
    }
  }
  return std::nullopt;
}

namespace {

// The digit look-alikes read as digits only in the runs of letters and
// figures that hold a figure: the letters of an identity card's series stand
// alone before its figures («ΑΙ 583201», «ΟΙ 204117») and stay letters.
std::u32string digits_in_figure_runs(std::u32string_view text) {
  std::u32string out(text);
  std::size_t i = 0;
  while (i < out.size()) {
    if (!text::is_alnum(out[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool figure = false;
    while (end < out.size() && text::is_alnum(out[end])) {
      figure = figure || (out[end] >= U'0' && out[end] <= U'9');
      ++end;
    }
    if (figure) out.replace(i, end - i, ocr_char_to_digit(std::u32string_view(out).substr(i, end - i)));
    i = end;
  }
  return out;
}

// A box's rule read as a mark glued to the start or the end of the word it
// stands against («Οδός |Παπαναστασίου Αριθ: [73»): a blank, so that the
// word is read as printed. The length never changes.
std::u32string without_glued_rules(std::u32string text) {
  const auto rule = [](char32_t c) { return c == U'|' || c == U'[' || c == U']'; };
  const auto blank = [&](std::size_t i) {
    return i >= text.size() || text[i] == U' ' || text[i] == U'\t' || text[i] == U'\n';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!rule(text[i])) continue;
    const bool before = i + 1 < text.size() && text::is_alnum(text[i + 1]) &&
                        (i == 0 || blank(i - 1));
    const bool after = i > 0 && text::is_alnum(text[i - 1]) && blank(i + 1);
    if (before || after) text[i] = U' ';
  }
  return text;
}

std::vector<LabeledMatch> value_groups(const std::vector<Match>& matches) {
  std::vector<LabeledMatch> out;
  for (const Match& m : matches) {
    out.emplace_back(m.group("value"), m.start("value"), m.end("value"));
  }
  return out;
}

// Where the word of letters alone (a colon after it allowed) that starts
// at `at` in `text` ends, with the blanks after it; nothing when no such
// word starts there.
std::optional<std::size_t> after_letters_word(std::u32string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text::is_alpha(text[end])) ++end;
  if (end == at) return std::nullopt;
  if (end < text.size() && text[end] == U':') ++end;
  if (end >= text.size() || (text[end] != U' ' && text[end] != U'\t')) return std::nullopt;
  while (end < text.size() && (text[end] == U' ' || text[end] == U'\t')) ++end;
  return end;
}

// Where the value starts behind a second caption that a slash joins to the
// tax-number label ("ΑΦΜ / ΔΟΥ 094014201 / Πατρών", "Α.Φ.Μ./Δ.Ο.Υ.:"): from
// `at`, blanks, the slash, blanks, an acronym of two to four letters with or
// without its full stops, a colon allowed, and the blanks before the value;
// nothing when no such caption starts there.
std::optional<std::size_t> after_slashed_acronym(std::u32string_view text, std::size_t at) {
  const auto blanks = [&](std::size_t i) {
    while (i < text.size() && (text[i] == U' ' || text[i] == U'\t')) ++i;
    return i;
  };
  std::size_t i = blanks(at);
  if (i >= text.size() || text[i] != U'/') return std::nullopt;
  i = blanks(i + 1);
  std::size_t letters = 0;
  while (i < text.size() && (text::is_alpha(text[i]) || (letters > 0 && text[i] == U'.'))) {
    if (text[i] != U'.') ++letters;
    ++i;
  }
  if (letters < 2 || letters > 4) return std::nullopt;
  if (i < text.size() && text[i] == U':') ++i;
  const std::size_t value = blanks(i);
  if (value == i && (i == 0 || text[i - 1] != U':')) return std::nullopt;
  return value;
}

std::vector<LabeledMatch> tax_number_matches(std::u32string_view normalised,
                                             const LabeledPattern& pattern) {
  std::vector<LabeledMatch> out;
  for (const LabelHit& hit : identifier_labels(normalised, true)) {
    if (hit.row == nullptr || hit.row->id != "afm") continue;
    std::size_t value_start = bounded_value_start(normalised, hit.end);
    const auto value_at = [&](std::size_t start) {
      const std::u32string value_space =
          ocr_char_to_digit(text::slice(normalised, static_cast<std::ptrdiff_t>(start),
                                        static_cast<std::ptrdiff_t>(normalised.size())));
      return pattern.value_re->match(value_space);
    };
    std::optional<Match> m = value_at(value_start);
    // The label may name the number's holder after the acronym, in one
    // word of letters before any colon ("Α.Φ.Μ. εντολέα 375918808",
    // "ΑΦΜ εργοδότη: ..."); words after the label's colon are its value.
    const auto blanks_or_stops = [&](std::size_t from, std::size_t to) {
      return std::all_of(normalised.begin() + static_cast<std::ptrdiff_t>(from),
                         normalised.begin() + static_cast<std::ptrdiff_t>(to),
                         [](char32_t c) { return c == U' ' || c == U'\t' || c == U'.'; });
    };
    if (!m && value_start > hit.end && blanks_or_stops(hit.end, value_start)) {
      if (const std::optional<std::size_t> after = after_letters_word(normalised, value_start)) {
        if ((m = value_at(*after))) value_start = *after;
      }
    }
    if (!m) {
      if (const std::optional<std::size_t> after = after_slashed_acronym(normalised, value_start)) {
        if ((m = value_at(*after))) value_start = *after;
      }
    }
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

// The label's place in the normalised line; a directorate's name opens no
// street address.
std::optional<std::size_t> ocr_address_aware_label_pos(std::u32string_view normalised,
                                                       const LabeledPattern& pattern) {
  const std::u32string lowered = ocr_lower(normalised);
  return address_label_pos(normalised, pattern, [&](std::size_t from) -> std::optional<std::size_t> {
    std::optional<std::size_t> at =
        ocr_label_pos(std::u32string_view(lowered).substr(from), pattern.label_keywords);
    if (at) *at += from;
    return at;
  });
}

}  // namespace

std::vector<LabeledMatch> find_labeled_in_line_ocr(std::u32string_view line,
                                                   const LabeledPattern& pattern) {
  std::u32string normalised = without_glued_rules(ocr_latin_to_greek(line));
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

  const std::optional<std::size_t> label = ocr_address_aware_label_pos(normalised, pattern);
  if (!label) return {};
  // The search starts at the label but sees the line before it, so that a
  // value's own start is judged in the whole line (a label inside a longer
  // word, "Περίοδος", opens no street there); only the part from the label
  // on has its digit look-alikes read as digits.
  const std::size_t base = pattern.label_must_precede ? *label : 0;
  std::u32string value_space = normalised.substr(0, base);
  const std::u32string_view raw = std::u32string_view(normalised).substr(base);
  if (!pattern.ocr_value_normalise) {
    value_space += raw;
  } else if (pattern.finding_type == FindingType::ADT) {
    value_space += digits_in_figure_runs(raw);
  } else {
    value_space += ocr_char_to_digit(raw);
  }
  const std::u32string unfolded = value_space;
  if (pattern.finding_type == FindingType::ADDRESS) {
    value_space.replace(base, std::u32string::npos,
                        latin_street_words_as_greek(value_space.substr(base)));
  }
  // After an address label a word of other Latin letters before a house
  // number is read as the street it stands for too, and listed so: as read
  // it names no street.
  const std::u32string look_alike = value_space;
  if (&pattern == &DIR_ADDRESS_PATTERN()) {
    value_space.replace(base, std::u32string::npos,
                        latin_words_before_house_numbers_as_greek(value_space.substr(base)));
  }
  std::vector<LabeledMatch> out;
  for (const Match& m : pattern.value_re->finditer(value_space, base)) {
    if (&pattern == &DIR_ADDRESS_PATTERN() && context_fields::dated_or_numbered(m.group())) continue;
    const auto start = static_cast<std::size_t>(m.start());
    const std::size_t length = static_cast<std::size_t>(m.end()) - start;
    std::u32string listed = m.group();
    // A street read in Latin look-alikes is listed as read, one read from
    // other Latin letters as its reading.
    const bool other_letters = std::u32string_view(look_alike).substr(start, length) != listed;
    if (!other_letters && std::u32string_view(unfolded).substr(start, length) != listed) {
      listed = without_glued_rules(std::u32string(line.substr(start, length)));
    }
    out.emplace_back(std::u32string(text::strip(listed)), m.start(), m.end());
    if (pattern.label_must_precede) break;
  }
  return out;
}

bool line_has_label_ocr(std::u32string_view line, const LabeledPattern& pattern) {
  return ocr_address_aware_label_pos(ocr_latin_to_greek(line), pattern).has_value();
}

JoinedLine joined_line_for_labeled_ocr(std::span<const OcrWord> line_words,
                                       std::span<const OcrWord> next_line_words,
                                       bool across_paragraphs) {
  LineText line = line_text_with_offsets(line_words);
  JoinedLine unchanged{line.text, line.offsets, {line_words.begin(), line_words.end()}};
  const LineKey& key = line_words.front().line_key;
  const LineKey& next_key = next_line_words.front().line_key;
  const bool same_block = std::get<0>(key) == std::get<0>(next_key);
  if (!same_paragraph(key, next_key) && !(across_paragraphs && same_block)) return unchanged;
  if (!adjacent_field_line(line_box(union_box(line_words, 0)),
                           line_box(union_box(next_line_words, 0)),
                           ordinary_height(next_line_words))) {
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

std::u32string without_stray_letter_after_street_label(std::u32string text) {
  // matches «Οδός\tL Ηρώων»; not «Οδός Α. Παπανδρέου», «Οδός Lx Ηρώων»
  static const Regex stray(
      U"(?<!\\w)(?i:οδ[οό](?:[ςσ]|[υύ])?|οδ\\.|διε[υύ]θυνση:?)[ \t]+(?P<stray>\\p{L})[ \t]+(?=\\p{Lu})");
  for (const Match& m : stray.finditer(text)) {
    text[static_cast<std::size_t>(m.start("stray"))] = U' ';
  }
  return text;
}

std::u32string latin_street_words_as_greek(std::u32string text) {
  const auto small_latin = [](char32_t c) { return c >= U'a' && c <= U'z'; };
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && text::is_alpha(text[end])) ++end;
    if (end == i) {
      ++i;
      continue;
    }
    const std::u32string word = text.substr(i, end - i);
    const bool opens_word = i == 0 || !text::is_alnum(text[i - 1]);
    const bool closes_word = end == text.size() || !text::is_alnum(text[end]);
    if (opens_word && closes_word && word.size() >= 3 && text::is_upper_char(word[0]) &&
        std::all_of(word.begin() + 1, word.end(), small_latin)) {
      std::vector<std::u32string> readings = greek_look_alike_readings(word);
      // A small n is the shape of a small eta («Kopvnva» for «Κόμνηνα»).
      if (readings.empty() && word.find(U'n') != std::u32string::npos) {
        std::u32string eta = word;
        std::replace(eta.begin(), eta.end(), U'n', U'\u03B7');
        readings = greek_look_alike_readings(eta);
      }
      if (!readings.empty() && readings.front().size() == word.size()) {
        text.replace(i, word.size(), readings.front());
      }
    }
    i = end;
  }
  return text;
}

std::u32string latin_words_before_house_numbers_as_greek(std::u32string text) {
  // A word of letters (a figure among them), then blanks and a house number.
  //   matches "Tafpdmov 74", "Ikapov 5Α,", "EAev8epiou 133"; not "Tafpdmov 0", "Ikapov 2025",
  //   "Tafpdmov, 74"
  static const Regex street(
      U"(?<![\\w-])\\p{L}(?:\\p{L}|[068](?=\\p{L}))*(?=[ \\t]+[1-9][0-9]{0,2}(?![0-9]))");
  for (const Match& m : street.finditer(text)) {
    if (const std::optional<std::u32string> reading = context_fields::latin_street_reading(m.group())) {
      text.replace(static_cast<std::size_t>(m.start()), reading->size(), *reading);
    }
  }
  return text;
}

std::u32string latin_streets_before_postcodes_as_greek(std::u32string text) {
  static const Regex word(U"(?<![\\w-])\\p{L}[\\p{L}0-9]*");
  // The rest of the street's name (two words at most), the house number, a
  // comma or a line break, the postcode and the town's word after it, on
  // its line or opening the next.
  //   matches " 27, 731 34\nΧανιά", " Βενιζέλου 133,\n731 33 Χανιά"; not
  //   " 27", " 27, 731 34", " 2025, 731 34 Χανιά"
  static const Regex rest(
      U"(?:[ \\t]+\\p{Lu}\\p{L}+\\.?){0,2}[ \\t]+[1-9][0-9]{0,2}\\p{L}?"
      U"[ \\t]*(?:,[ \\t]*\\n?|\\n)[ \\t]*[1-8][0-9]{2} ?[0-9]{2}(?![0-9])[ \\t]*\\n?[ \\t]*"
      U"(?P<town>\\p{L}+)");
  for (const Match& w : word.finditer(text)) {
    const auto end = static_cast<std::size_t>(w.end());
    const std::optional<Match> after = rest.match(text, end);
    if (!after || !context_fields::known_town(after->group("town"))) continue;
    if (const std::optional<std::u32string> reading = context_fields::latin_street_reading(w.group())) {
      text.replace(static_cast<std::size_t>(w.start()), reading->size(), *reading);
    }
  }
  return text;
}

bool holds_greek_word(std::u32string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    bool greek = true;
    while (end < text.size() && text::is_alpha(text[end])) {
      greek = greek && text[end] >= GREEK_RANGE_START && text[end] <= GREEK_RANGE_END;
      ++end;
    }
    if (end == i) {
      ++i;
      continue;
    }
    const bool whole = (i == 0 || !text::is_alnum(text[i - 1])) &&
                       (end == text.size() || !text::is_alnum(text[end]));
    if (greek && whole && end - i >= 3) return true;
    i = end;
  }
  return false;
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
  street_on_its_row_stage(page);
  street_under_label_stage(page);
  postcode_after_address_stage(page);
  email_column_stage(page);
  postcode_under_label_stage(page);
  name_under_label_stage(page);
  identifier_under_label_stage(page);
  card_beside_wrapped_label_stage(page);
  all_numbers_stage(page);
  carried_ink_stage(page);
  iban_cell_join_stage(page);
  for (OcrFinding& f : page.results) {
    if (f.finding.type != FindingType::ADT) continue;
    f.finding.text = to_utf8(greek_identity_series(to_u32(f.finding.text)));
  }
  std::vector<OcrFinding> found = deduplicate(page.results);
  cover_glued_labels(found, words);
  return found;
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
