// The stages of a scanned page's detection that read the whole page: the
// context they start from, money, the word pass, residence values, damaged
// person-form separators, the financial labels, the associations, the table
// columns, the all-numbers coverage and the de-duplication.
#include "analysis/pdf_ocr_pipeline_detect.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "analysis/pdf_ocr_pipeline_detect_internal.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "ocr/email_columns.h"
#include "ocr/identifier_cells.h"

namespace quorvel {

using namespace ocr_detect_shared;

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
        ContextLine{joined_texts(line), line_box(union_box(line, 0)), {block, paragraph},
                    ordinary_height(line)});
  }
  page.blocked_name_lines = blocked_ocr_lines(std::span<const OcrWord>(page.words));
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

// OCR reads a lone capital Φ, an identity card's one-letter series, as a
// copyright or registered sign: such a sign alone, the card's run of five to
// eight figures right after it on its line.
bool phi_series_read_as_sign(const FieldToken& sign, const FieldToken& figures) {
  if (sign.text != U"\u00A9" && sign.text != U"\u00AE") return false;
  static const Regex card_figures(R"re([0-9]{5,8})re");
  return sign.row == figures.row && card_figures.fullmatch(figures.text).has_value() &&
         adjacent(sign, figures, true);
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

// The two boxes share an area.
bool boxes_meet(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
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
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (phi_series_read_as_sign(tokens[i], tokens[i + 1])) tokens[i].text.assign(1, U'\u03A6');
  }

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
    if (const bool tax = match.context.ends_with(":afm");
        unproven_split(match.kind, match.text, tax)) {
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
  // An amount of a column that the money stage already found, by its
  // currency sign or its heading, is listed once. One that the money stage
  // only left for review (a sum beside "Σύνολο" with no sign or heading
  // of its own) is the column's amount: the column's finding takes its
  // place.
  // A finding is over the cell when it meets the cell's own words across
  // and holds their middle: the padding of two rows of a close-set column
  // meets, their amounts are not the same.
  const auto over_cell = [](const Box& f, const OcrFinding& cell) {
    const Box& own = cell.content_box_parts.empty() ? cell.box : cell.content_box_parts.front();
    const double middle = (own.y0 + own.y1) / 2;
    return f.x0 < own.x1 && own.x0 < f.x1 && f.y0 <= middle && middle <= f.y1;
  };
  std::vector<Box> reviewed;
  std::erase_if(cells, [&](const OcrFinding& cell) {
    if (cell.finding.type != FindingType::MONEY_AMOUNT) return false;
    bool sure = false;
    bool met = false;
    for (const OcrFinding& f : page.results) {
      if (f.finding.type != FindingType::MONEY_AMOUNT || !over_cell(f.box, cell)) continue;
      met = true;
      sure = sure || f.finding.confidence() == Confidence::HIGH;
    }
    if (met && !sure) reviewed.push_back(cell.box);
    return sure;
  });
  std::erase_if(page.results, [&](const OcrFinding& f) {
    return f.finding.type == FindingType::MONEY_AMOUNT &&
           f.finding.confidence() != Confidence::HIGH &&
           std::any_of(reviewed.begin(), reviewed.end(),
                       [&](const Box& cell) { return boxes_meet(f.box, cell); });
  });
  page.results.insert(page.results.end(), cells.begin(), cells.end());
}

namespace {

// A word's text without the strokes of a cell's border read as characters
// around it ("[Σταδίου", "5]", "|").
std::u32string without_cell_strokes(std::u32string_view text) {
  static constexpr std::u32string_view kStrokes = U"|[]";
  return std::u32string(text::rstrip(text::lstrip(text, kStrokes), kStrokes));
}

// The line's words and, after them, the words of the cells to its right on
// the same row (other OCR lines whose middle lies within the line's height),
// left to right, each without its cell strokes.
WordRun row_from(const PageContext& page, const WordRun& line) {
  const Box extent = union_box(line, 0);
  WordRun row;
  for (const OcrWord& w : page.words) {
    const double middle = w.top + w.height / 2;
    if (middle < extent.y0 || middle > extent.y1 || w.left < extent.x0) continue;
    OcrWord bare = w;
    bare.text = to_utf8(without_cell_strokes(to_u32(w.text)));
    if (bare.text.empty()) continue;
    row.push_back(std::move(bare));
  }
  std::stable_sort(row.begin(), row.end(),
                   [](const OcrWord& a, const OcrWord& b) { return a.left < b.left; });
  return row;
}

}  // namespace

namespace {

// Whether a finding of `kind` already found, on the page or among those
// being added, meets the box.
bool kind_listed(const PageContext& page, const std::vector<OcrFinding>& added, FindingType kind,
                 const Box& box) {
  const auto meets = [&](const OcrFinding& f) {
    return f.finding.type == kind && boxes_meet(f.box, box);
  };
  return std::any_of(page.results.begin(), page.results.end(), meets) ||
         std::any_of(added.begin(), added.end(), meets);
}

}  // namespace

void street_on_its_row_stage(PageContext& page) {
  if (!page.options.address) return;
  std::vector<OcrFinding> added;
  for (const WordRun& line : page.line_groups) {
    if (line.empty()) continue;
    // The line's words and the words of other lines on its row that run on
    // past its end a word space apart: another line's marks over the line's
    // own words (accents read as words of their own) and a cell a column's
    // gap away are no part of it.
    const LineKey& key = line.front().line_key;
    const double end = union_box(line, 0).x1;
    WordRun row;
    for (OcrWord& w : row_from(page, line)) {
      if (w.line_key == key) {
        row.push_back(std::move(w));
      } else if (w.left >= end && !row.empty() && row.back().left + row.back().width <= end &&
                 w.left - (row.back().left + row.back().width) <
                     std::max(row.back().height, w.height)) {
        row.push_back(std::move(w));
      }
    }
    if (std::none_of(row.begin(), row.end(), [&](const OcrWord& w) { return w.line_key != key; })) {
      continue;
    }
    const LineText read = line_text_with_offsets(row);
    const std::u32string street_text = replace_micro_sign(ocr_latin_to_greek(read.text));
    for (const Match& m : context_fields::ADDRESS_RE().finditer(street_text)) {
      const std::vector<OcrWord> value =
          words_overlapping_span(row, read.offsets, m.start(), m.end());
      // A street the line's own words hold is the line stages' to read.
      if (std::none_of(value.begin(), value.end(),
                       [&](const OcrWord& w) { return w.line_key != key; })) {
        continue;
      }
      added.push_back(span_finding(
          regex_finding(FindingType::ADDRESS,
                        std::u32string(text::slice(read.text, m.start(), m.end())),
                        page.page_number),
          value));
    }
  }
  page.results.insert(page.results.end(), added.begin(), added.end());
}

void postcode_after_address_stage(PageContext& page) {
  if (!page.options.postal_code) return;
  std::vector<OcrFinding> added;
  const auto listed = [&](const Box& box) {
    return kind_listed(page, added, FindingType::POSTAL_CODE, box);
  };
  for (const OcrFinding& address : page.results) {
    if (address.finding.type != FindingType::ADDRESS) continue;
    std::u32string street;
    for (const std::u32string& w : text::split(to_u32(address.finding.text))) {
      const std::u32string bare = without_cell_strokes(w);
      if (bare.empty()) continue;
      if (!street.empty()) street += U' ';
      street += bare;
    }
    if (street.empty()) continue;
    for (const WordRun& line : page.line_groups) {
      if (line.empty() || !boxes_meet(union_box(line, 0), address.box)) continue;
      const WordRun row = row_from(page, line);
      if (row.empty()) continue;
      const LineText read = line_text_with_offsets(row);
      for (const Match& m : context_fields::postcode_matches_after(read.text, street)) {
        const std::vector<OcrWord> value =
            words_overlapping_span(row, read.offsets, m.start("value"), m.end("value"));
        if (value.empty() || listed(union_box(value, 0))) continue;
        added.push_back(span_finding(
            regex_finding(FindingType::POSTAL_CODE, m.group("value"), page.page_number), value));
      }
    }
  }
  page.results.insert(page.results.end(), added.begin(), added.end());
}

void email_column_stage(PageContext& page) {
  if (!page.options.emails) return;
  std::vector<OcrFinding> added;
  for (const std::size_t k : email_columns::misread_address_cells(page.words)) {
    const std::span<const OcrWord> cell(&page.words[k], 1);
    if (kind_listed(page, added, FindingType::EMAIL, union_box(cell, 0))) continue;
    added.push_back(one_box_finding(
        Finding(FindingType::EMAIL,
                to_utf8(email_columns::listed_address(to_u32(page.words[k].text))),
                page.page_number, "table_cell"),
        cell));
  }
  page.results.insert(page.results.end(), added.begin(), added.end());
}

namespace {

// A postcode as a cell reads it whole: three and two digits, one blank
// between them or none.
const Regex& whole_postcode_re() {
  static const Regex re(U"[1-8][0-9]{2} ?[0-9]{2}");
  return re;
}

}  // namespace

namespace {

// The cells of the page's lines: each line's words between cell edges.
template <class Visit>
void each_cell(const PageContext& page, Visit visit) {
  for (const WordRun& line : page.line_groups) {
    std::size_t first = 0;
    for (std::size_t k = 1; k <= line.size(); ++k) {
      if (k < line.size() && word_separator(line[k - 1], line[k]) != CELL_EDGE) continue;
      visit(std::span<const OcrWord>(line.data() + first, k - first));
      first = k;
    }
  }
}

// The words of `first`'s row from `first` to the next cell edge; empty when
// `first` stands on no line of the page.
std::span<const OcrWord> cell_from(const PageContext& page, const OcrWord& first) {
  const auto row_it = std::find_if(
      page.line_groups.begin(), page.line_groups.end(),
      [&](const WordRun& g) { return !g.empty() && g.front().line_key == first.line_key; });
  if (row_it == page.line_groups.end()) return {};
  const WordRun& row = *row_it;
  std::size_t at = 0;
  while (at < row.size() && (row[at].left != first.left || row[at].top != first.top)) ++at;
  if (at == row.size()) return {};
  std::size_t end = at + 1;
  while (end < row.size() && word_separator(row[end - 1], row[end]) != CELL_EDGE) ++end;
  return std::span<const OcrWord>(row.data() + at, end - at);
}

// The cell of the row right under the label cell `label`, as a form sets a
// value under its small label: from the first word of that row whose left
// edge lies within a height of the label's, its top at most two heights
// (the label's or its own, the taller) under the label, to the next cell
// edge; empty when there is none.
std::span<const OcrWord> cell_under(const PageContext& page, std::span<const OcrWord> label_cell) {
  const Box label = union_box(label_cell, 0);
  const double h = label.y1 - label.y0;
  if (!(h > 0)) return {};
  const OcrWord* below = nullptr;
  for (const OcrWord& w : page.words) {
    // A form's caption is often set smaller than its value: the gap is
    // measured in the taller of the two.
    if (w.top <= label.y1 - h / 4 || w.top - label.y1 > 2 * std::max(h, w.height)) continue;
    if (std::abs(w.left - label.x0) > h) continue;
    if (below == nullptr || w.top < below->top) below = &w;
  }
  if (below == nullptr) return {};
  return cell_from(page, *below);
}

// How far right of a label cell its value cell may begin, in the label's
// heights: a label column is as wide as its longest label.
constexpr double kValueRightReach = 8.0;

// The cell right of the label cell `label` on its row, as a sheet sets a
// value in the cell beside its label: from the nearest word that begins
// right of the label, at most kValueRightReach heights on, whose middle lies
// within half the label's height of the label's middle (the engine may read
// it as a line of its own a few pixels lower), to the next cell edge; empty
// when there is none.
std::span<const OcrWord> cell_right(const PageContext& page, std::span<const OcrWord> label_cell) {
  const Box label = union_box(label_cell, 0);
  const double h = label.y1 - label.y0;
  if (!(h > 0)) return {};
  const double middle = (label.y0 + label.y1) / 2;
  const OcrWord* right = nullptr;
  for (const OcrWord& w : page.words) {
    if (w.left < label.x1 || w.left - label.x1 > kValueRightReach * h) continue;
    if (std::abs(w.top + w.height / 2 - middle) > h / 2) continue;
    if (right == nullptr || w.left < right->left) right = &w;
  }
  if (right == nullptr) return {};
  return cell_from(page, *right);
}

// A cell that is a name label alone: a strong label of names ("Επώνυμο",
// "Ονοματεπώνυμο"), also read in Latin look-alikes, with at most two words
// in small letters after it that say whose ("Επώνυμο υπόχρεου", "Επώνυμο
// και όνομα").
bool name_label_cell(std::u32string_view text) {
  const std::u32string greek = ocr_latin_to_greek(text);
  const std::vector<std::u32string> words = text::split(greek);
  if (words.empty() || words.size() > 3) return false;
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (words[k].empty() || !text::is_lower_char(words[k].front())) return false;
  }
  for (std::size_t n = words.size(); n >= 1; --n) {
    std::vector<std::u32string> head(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n));
    const std::u32string label = text::join(head, U" ");
    const std::optional<LabelPrefix> hit = strong_label_prefix(label);
    if (hit && hit->record != nullptr && hit->record->type == "NAME" && hit->value_start >= label.size()) {
      return true;
    }
  }
  return false;
}

// A street and its number as a cell holds them whole: one to four words of
// letters, the first a capital's of three letters or more, then a house
// number of one to three figures, a letter after it or none.
const Regex& street_and_number_re() {
  static const Regex re(U"\\p{Lu}[\\p{L}'.]{2,}(?:[ -]\\p{L}[\\p{L}'.]*){0,3} [0-9]{1,3}\\p{L}?");
  return re;
}

}  // namespace

void street_under_label_stage(PageContext& page) {
  if (!page.options.address) return;
  std::vector<OcrFinding> added;
  const auto listed = [&](const Box& box) {
    return kind_listed(page, added, FindingType::ADDRESS, box);
  };
  each_cell(page, [&](std::span<const OcrWord> cell) {
    if (cell.size() > 4) return;
    const LabelRecordPtr label = label_record(line_text_with_offsets(cell).text);
    if (label == nullptr || label->type != "ADDRESS") return;
    const std::span<const OcrWord> value = cell_under(page, cell);
    if (value.empty() || value.size() > 5) return;
    const std::u32string text = line_text_with_offsets(value).text;
    if (!street_and_number_re().fullmatch(text) || listed(union_box(value, 0))) return;
    added.push_back(span_finding(regex_finding(FindingType::ADDRESS, text, page.page_number), value));
  });
  page.results.insert(page.results.end(), added.begin(), added.end());
}

void postcode_under_label_stage(PageContext& page) {
  if (!page.options.postal_code) return;
  std::vector<OcrFinding> added;
  const auto listed = [&](const Box& box) {
    return kind_listed(page, added, FindingType::POSTAL_CODE, box);
  };
  each_cell(page, [&](std::span<const OcrWord> cell) {
    if (cell.size() > 3 || !postcode_label_text(line_text_with_offsets(cell).text)) return;
    const std::span<const OcrWord> value = cell_under(page, cell);
    const std::u32string text = line_text_with_offsets(value).text;
    if (value.empty() || value.size() > 2 || !whole_postcode_re().fullmatch(text)) return;
    if (!listed(union_box(value, 0))) {
      added.push_back(
          span_finding(regex_finding(FindingType::POSTAL_CODE, text, page.page_number), value));
    }
  });
  page.results.insert(page.results.end(), added.begin(), added.end());
}

void name_under_label_stage(PageContext& page) {
  if (!page.options.names) return;
  std::vector<OcrFinding> added;
  const auto listed = [&](const Box& box) {
    return kind_listed(page, added, FindingType::NAME, box);
  };
  each_cell(page, [&](std::span<const OcrWord> cell) {
    if (!name_label_cell(line_text_with_offsets(cell).text)) return;
    const std::span<const OcrWord> value = cell_under(page, cell);
    if (value.empty() || value.size() > 3) return;
    // The name as printed: Latin look-alikes read for Greek capitals
    // ("NIKOAAIAOY") are Greek letters, in capitals every one, no word a
    // heading of its own (a row of labels under a row of labels).
    const std::u32string text = ocr_latin_to_greek(line_text_with_offsets(value).text);
    const std::vector<std::u32string> words = text::split(text);
    const bool capitals = std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
      return w.size() >= 2 && std::all_of(w.begin(), w.end(), [](char32_t c) {
               return text::is_alpha(c) && !text::is_lower_char(c) && c >= U'\u0370' && c <= U'\u03ff';
             });
    });
    const bool headings = std::any_of(words.begin(), words.end(), [](const std::u32string& w) {
      return near_label(w);
    });
    if (!capitals || headings || !valid_name_field(text) || listed(union_box(value, 0))) return;
    added.push_back(span_finding(regex_finding(FindingType::NAME, text, page.page_number), value));
  });
  page.results.insert(page.results.end(), added.begin(), added.end());
}

namespace {

bool cell_stroke(const OcrWord& w) { return without_cell_strokes(text::to_u32(w.text)).empty(); }

}  // namespace

void identifier_under_label_stage(PageContext& page) {
  std::vector<OcrFinding> added;
  const auto listed = [&](FindingType kind, const Box& box) {
    return kind_listed(page, added, kind, box);
  };
  for (const WordRun& line : page.line_groups) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      // The caption stands alone in its cell: a cell edge or a stroke read
      // as a character on each side of it, or the line's end.
      const bool open_left = k == 0 || cell_stroke(line[k - 1]) ||
                             word_separator(line[k - 1], line[k]) == CELL_EDGE;
      const bool open_right = k + 1 == line.size() || cell_stroke(line[k + 1]) ||
                              word_separator(line[k], line[k + 1]) == CELL_EDGE;
      if (!open_left || !open_right) continue;
      const std::optional<FindingType> kind = identifier_heading(text::to_u32(line[k].text));
      if (!kind || (*kind == FindingType::AFM && !page.options.afm) ||
          (*kind == FindingType::AMKA && !page.options.amka)) {
        continue;
      }
      // The value cell under the caption, else the one beside it.
      const std::span<const OcrWord> caption(&line[k], 1);
      for (const std::span<const OcrWord> cell : {cell_under(page, caption), cell_right(page, caption)}) {
        std::vector<OcrWord> value;
        for (const OcrWord& w : cell) {
          if (!cell_stroke(w)) value.push_back(w);
        }
        if (value.size() != 1) continue;
        const std::optional<std::u32string> number =
            identifier_reading(without_cell_strokes(text::to_u32(value.front().text)), *kind);
        if (!number) continue;
        if (!listed(*kind, union_box(value, 0))) {
          added.push_back(span_finding(regex_finding(*kind, *number, page.page_number), value));
        }
        break;
      }
    }
  }
  page.results.insert(page.results.end(), added.begin(), added.end());
}

namespace {

// An identity card's number as a Greek card prints it: one or two capitals
// of its series (Latin look-alikes read for them), a blank or none, six
// figures ("ΑΙ 583201", "K583201").
const Regex& card_number_re() {
  static const Regex re(U"[A-Z\u0391-\u03a9]{1,2} ?[0-9]{6}");
  return re;
}

// Whether `a` and `b` are at most one letter apart (one changed, added or
// dropped).
bool within_one_letter(std::u32string_view a, std::u32string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return true;
  const std::size_t skip = a.size() == b.size() ? 1 : 0;
  return a.substr(i + skip) == b.substr(i + 1);
}

// Whether a label's word names an identity card ("Ταυτότητας:"), also read
// with one letter of its stem wrong, lost or doubled ("αυτότητας:").
bool names_identity_card(std::u32string_view word) {
  static const std::u32string stem = normalize_word(std::u32string_view(U"ταυτότητ"));
  const std::u32string folded = normalize_word(ocr_latin_to_greek(text::strip(word, U":;.,|[]()")));
  if (folded.size() < stem.size()) return false;
  for (std::size_t n = stem.size() - 1; n <= stem.size() + 1 && n <= folded.size(); ++n) {
    if (within_one_letter(std::u32string_view(folded).substr(0, n), stem)) return true;
  }
  return false;
}

}  // namespace

void card_beside_wrapped_label_stage(PageContext& page) {
  if (!page.options.adt) return;
  std::vector<OcrFinding> added;
  const auto listed = [&](const Box& box) {
    return kind_listed(page, added, FindingType::ADT, box);
  };
  for (const WordRun& line : page.line_groups) {
    std::size_t label_first = 0;
    for (std::size_t k = 1; k < line.size(); ++k) {
      if (word_separator(line[k - 1], line[k]) != CELL_EDGE) continue;
      const std::size_t cell_first = label_first;
      label_first = k;
      // The value cell after a cell edge, strokes aside, and the label
      // cell's words before it on its line.
      std::vector<OcrWord> value;
      for (const OcrWord& w : cell_from(page, line[k])) {
        if (!cell_stroke(w)) value.push_back(w);
      }
      if (value.empty() || value.size() > 2) continue;
      const std::u32string number = line_text_with_offsets(value).text;
      if (!card_number_re().fullmatch(number)) continue;
      const std::span<const OcrWord> on_line(line.data() + cell_first, k - cell_first);
      std::vector<const OcrWord*> label;
      for (const OcrWord& w : on_line) {
        if (!cell_stroke(w)) label.push_back(&w);
      }
      if (label.empty()) continue;
      // The label's other lines in its box: words of other lines left of
      // the value, from the label's left edge on, within half the value's
      // height over or under it.
      const Box at = union_box(value, 0);
      const double h = at.y1 - at.y0;
      const double left = union_box(on_line, 0).x0 - h;
      for (const OcrWord& w : page.words) {
        if (w.line_key == line[k].line_key || cell_stroke(w)) continue;
        if (w.left < left || w.left + w.width > at.x0) continue;
        if (w.top >= at.y1 + h / 2 || w.top + w.height <= at.y0 - h / 2) continue;
        label.push_back(&w);
      }
      // The label ends where its last line ends with a colon; one of its
      // words read right names the card.
      const OcrWord* last = *std::max_element(label.begin(), label.end(), [](const OcrWord* a,
                                                                            const OcrWord* b) {
        const double ma = a->top + a->height / 2;
        const double mb = b->top + b->height / 2;
        return ma != mb ? ma < mb : a->left < b->left;
      });
      if (!text::to_u32(last->text).ends_with(U':')) continue;
      if (std::none_of(label.begin(), label.end(),
                       [](const OcrWord* w) { return names_identity_card(text::to_u32(w->text)); })) {
        continue;
      }
      if (!listed(at)) {
        added.push_back(span_finding(regex_finding(FindingType::ADT, number, page.page_number), value));
      }
    }
  }
  page.results.insert(page.results.end(), added.begin(), added.end());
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

}  // namespace quorvel
