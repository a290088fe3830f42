// The line loop of a scanned page's detection: the state of one line, the
// value stages (phones, e-mails, IBANs, wrapped values, dates, companies,
// registry numbers) and the order in which every stage reads a line.
#include "analysis/pdf_ocr_pipeline_detect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "analysis/pdf_ocr_pipeline_detect_internal.h"
#include "detectors/look_alike_dates.h"

namespace quorvel {

using namespace ocr_detect_shared;

namespace ocr_detect {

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
  if (!page.options.phones) return;
  line_regex_stage(page, line, PHONE_RE(), FindingType::PHONE);
  // A number's last group that the engine read into a line of its own, a
  // word space after this line's last group of figures on the same row
  // ("τηλ. 2310 241" and "587" in a page's margin): the line is read again
  // with that group after it, and only a number that takes the group in is
  // the line's.
  if (line.line_words.empty()) return;
  const OcrWord& last = line.line_words.back();
  const auto figures = [](const std::string& t) {
    return !t.empty() && t.size() <= 4 &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!figures(last.text)) return;
  for (const WordRun& other : page.line_groups) {
    if (other.empty() || other.front().line_key == last.line_key) continue;
    const OcrWord& next = other.front();
    if (!figures(next.text)) continue;
    const double height = std::max(last.height, next.height);
    const double gap = next.left - (last.left + last.width);
    const double overlap = std::min(last.top + last.height, next.top + next.height) -
                           std::max(last.top, next.top);
    if (gap < 0 || gap > height || overlap < 0.5 * std::min(last.height, next.height)) continue;
    std::vector<OcrWord> joined(line.line_words.begin(), line.line_words.end());
    joined.push_back(next);
    const LineText lt = line_text_with_offsets(joined);
    const std::ptrdiff_t group_start = lt.offsets.back().first;
    for (const Match& m : PHONE_RE().finditer(lt.text)) {
      if (m.end() <= group_start) continue;
      const std::vector<OcrWord> spanning =
          words_overlapping_span(joined, lt.offsets, m.start(), m.end());
      if (spanning.empty()) continue;
      page.results.push_back(
          one_box_finding(regex_finding(FindingType::PHONE, m.group(), page.page_number), spanning));
    }
  }
}

void email_stage(PageContext& page, const LineState& line) {
  if (!page.options.emails) return;
  line_regex_stage(page, line, EMAIL_RE(), FindingType::EMAIL);
  // An address the engine cut into two words a narrow blank apart is read
  // as the one word it is: cut at its "@" ("epikoinonia@ aigaiobank.gr"),
  // or at the last full stop of its domain, the stop read as the blank
  // ("info@bank gr") or kept before it ("info@bank. gr"; the last part two
  // to four small letters, a sign that stands after the address read onto
  // it: "info@bank gr:" where a separator dot follows).
  const std::span<const OcrWord> words = line.line_words;
  // The last part a word holds, the signs after it left out; empty when
  // the word is no such part.
  const auto domain_end = [](std::u32string_view t) {
    constexpr std::u32string_view signs = U".,:;\u00b7";
    while (!t.empty() && signs.find(t.back()) != std::u32string_view::npos) t.remove_suffix(1);
    const bool part =
        t.size() >= 2 && t.size() <= 4 &&
        std::all_of(t.begin(), t.end(), [](char32_t c) { return c >= U'a' && c <= U'z'; });
    return part ? t : std::u32string_view{};
  };
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const OcrWord& a = words[i];
    const OcrWord& b = words[i + 1];
    const std::u32string left = to_u32(a.text);
    const std::u32string right = to_u32(b.text);
    const bool at_cut = left.ends_with(U'@') || right.starts_with(U'@');
    const std::size_t at = left.find(U'@');
    const std::u32string_view last = domain_end(right);
    // The domain's one full stop ends the left word, the last part apart.
    const bool stop_kept = at != std::u32string::npos && at > 0 && at + 2 < left.size() &&
                           left.find(U'.', at) == left.size() - 1 && !last.empty();
    const bool stop_cut = stop_kept || (at != std::u32string::npos && at > 0 &&
                                        left.find(U'.', at) == std::u32string::npos &&
                                        at + 1 < left.size() && !last.empty());
    if (!at_cut && !stop_cut) continue;
    const double gap = b.left - (a.left + a.width);
    const double narrow = (at_cut ? 0.5 : 0.7) * std::max(a.height, b.height);
    if (gap < -1 || gap > narrow) continue;
    const std::u32string joined = at_cut      ? left + right
                                  : stop_kept ? left + std::u32string(last)
                                              : left + U"." + std::u32string(last);
    const std::optional<Match> m = EMAIL_RE().search(joined);
    if (!m || static_cast<std::size_t>(m->start()) >= left.size() ||
        static_cast<std::size_t>(m->end()) <= left.size()) {
      continue;
    }
    const std::vector<OcrWord> both = {a, b};
    page.results.push_back(
        one_box_finding(regex_finding(FindingType::EMAIL, m->group(), page.page_number), both));
  }
  // An "@" the engine read as a word of its own between the two halves of
  // an address ("e.balta79 @ gmail.com"), in small type also as a sign of
  // like shape ("k.stefanidou.iatreio 8 gmail.com", "®", "©"): the sign's
  // ink is narrower than its place, so the blanks beside it may be as wide
  // as a word space, and the left half's box may reach over it (the blank
  // after it then counts from that box's end). A blank wider than the line
  // is high keeps the three apart.
  for (std::size_t i = 0; i + 2 < words.size(); ++i) {
    const OcrWord& a = words[i];
    const OcrWord& sign = words[i + 1];
    const OcrWord& c = words[i + 2];
    if (sign.text != "@" && sign.text != "8" && sign.text != "\u00ae" && sign.text != "\u00a9") {
      continue;
    }
    const double high = std::max(a.height, c.height);
    const double before = sign.left - (a.left + a.width);
    const double after = c.left - (sign.left + sign.width);
    const double after_left = c.left - (a.left + a.width);
    const auto narrow = [&](double blank) { return blank >= -1 && blank <= high; };
    if (sign.left <= a.left || before > high ||
        !(narrow(after) || (after_left < after && narrow(after_left)))) {
      continue;
    }
    const std::u32string left = to_u32(a.text);
    // The local part ends in a letter or figure: "Τηλ." before the sign is
    // no half of an address.
    const char32_t last = left.empty() ? U' ' : left.back();
    if (!((last >= U'a' && last <= U'z') || (last >= U'A' && last <= U'Z') ||
          (last >= U'0' && last <= U'9') || last == U'_')) {
      continue;
    }
    const std::u32string joined = left + U"@" + to_u32(c.text);
    const std::optional<Match> m = EMAIL_RE().search(joined);
    if (!m || static_cast<std::size_t>(m->start()) >= left.size() ||
        static_cast<std::size_t>(m->end()) <= left.size() + 1) {
      continue;
    }
    // The domain ends in a part of letters: a quantity at its price
    // ("2 @ 12.50") is no address.
    std::u32string_view domain = m->group();
    while (!domain.empty() && domain.back() == U'.') domain.remove_suffix(1);
    const std::u32string_view top = domain.substr(domain.rfind(U'.') + 1);
    if (top.size() < 2 || !std::all_of(top.begin(), top.end(), [](char32_t ch) {
          return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
        })) {
      continue;
    }
    const std::vector<OcrWord> all = {a, sign, c};
    page.results.push_back(
        one_box_finding(regex_finding(FindingType::EMAIL, m->group(), page.page_number), all));
  }
}

void iban_stage(PageContext& page, const LineState& line) {
  if (!page.options.iban) return;
  // A 0 read as a letter O where the IBAN must hold a digit is read as 0,
  // and "GR" read as figures ("68") as "GR" where the checksum then holds.
  // A Greek one read against the next cell's letters ends where they begin.
  const std::u32string read = iban_ocr_digits(line.field_text, true);
  for (const IbanSpan& span : iban_spans_before_letters(read)) {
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
// touch or overlap by a pixel), and the two side by side across. The OCR
// may also end a paragraph at a line that the next one continues (a short
// line that ends in a label): with `split`, the last line of its paragraph
// is continued by the first line of the block's next paragraph, under the
// same conditions and starting at its left edge.
const WordRun* paragraph_continuation(const PageContext& page, std::size_t line_idx,
                                      bool split = false) {
  const WordRun& current = page.line_groups[line_idx];
  const auto [block, paragraph, row] = current.front().line_key;
  const auto line_of = [&](const LineKey& key) {
    const auto it = std::find_if(page.line_groups.begin(), page.line_groups.end(),
                                 [&](const WordRun& g) { return g.front().line_key == key; });
    return it == page.line_groups.end() ? nullptr : &*it;
  };
  const WordRun* next = split ? line_of(LineKey{block, paragraph + 1, 1})
                              : line_of(LineKey{block, paragraph, row + 1});
  if (next == nullptr) return nullptr;
  if (split && line_of(LineKey{block, paragraph, row + 1}) != nullptr) return nullptr;
  const Box above = union_box(current, 0);
  const Box below = union_box(*next, 0);
  const double h = tallest(current);
  if (!(h > 0)) return nullptr;
  if (below.y0 <= (above.y0 + above.y1) / 2) return nullptr;
  if (below.y0 - above.y1 > 1.25 * h) return nullptr;
  if (below.x0 >= above.x1 || below.x1 <= above.x0) return nullptr;
  if (split && std::abs(below.x0 - above.x0) > h) return nullptr;
  return next;
}

// The line after the next one of `line_idx`'s paragraph, when the next one
// stands at its height (their boxes overlap from top to bottom) and it lies
// under the line as a continuation does: columns set side by side on
// baselines of their own, which the OCR numbers in turn (a detail's label at
// the right read between a holder's street and its postcode).
const WordRun* continuation_beside(const PageContext& page, std::size_t line_idx) {
  const WordRun& current = page.line_groups[line_idx];
  const auto [block, paragraph, row] = current.front().line_key;
  const auto line_of = [&](int number) -> const WordRun* {
    const auto it = std::find_if(page.line_groups.begin(), page.line_groups.end(), [&](const WordRun& g) {
      return g.front().line_key == LineKey{block, paragraph, number};
    });
    return it == page.line_groups.end() ? nullptr : &*it;
  };
  const WordRun* next = line_of(row + 1);
  const WordRun* after = line_of(row + 2);
  if (next == nullptr || after == nullptr) return nullptr;
  const Box above = union_box(current, 0);
  const Box beside = union_box(*next, 0);
  const Box below = union_box(*after, 0);
  const double h = tallest(current);
  if (!(h > 0)) return nullptr;
  if (below.y0 >= beside.y1 || beside.y0 >= below.y1) return nullptr;
  if (below.y0 <= (above.y0 + above.y1) / 2) return nullptr;
  if (below.y0 - above.y1 > 1.25 * h) return nullptr;
  if (below.x0 >= above.x1 || below.x1 <= above.x0) return nullptr;
  return after;
}

}  // namespace

namespace {

// The values of `kinds` that run from the end of `above` on to the start of
// `below`, the line that continues it, each pushed with one box per line.
void wrapped_values_of(PageContext& page, std::span<const OcrWord> above,
                       std::span<const OcrWord> below, const WrappedKinds& digits,
                       const WrappedKinds& greek, const WrappedNameReader& names = {},
                       bool emails = false) {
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
  // and a street of other Latin letters before its postcode and town as the
  // street it stands for, as the line's own context rules read them.
  std::vector<WrappedValue> values =
      values_across_line_breaks(digits.ibans ? iban_ocr_digits(joined) : joined, digits);
  for (WrappedValue& v : values_across_line_breaks(
           latin_streets_before_postcodes_as_greek(replace_micro_sign(ocr_latin_to_greek(joined))),
           greek)) {
    values.push_back(std::move(v));
  }
  // Names and e-mails are read as the words stand, as the line's own rules
  // read them.
  if (names || emails) {
    WrappedKinds plain;
    plain.names = names;
    plain.emails = emails;
    for (WrappedValue& v : values_across_line_breaks(joined, plain)) values.push_back(std::move(v));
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
    const Finding found =
        value.type == FindingType::NAME
            ? Finding(FindingType::NAME, to_utf8(value.text), page.page_number,
                      std::string(finding_source::name_heuristic))
            : regex_finding(value.type, value.text, page.page_number);
    page.results.push_back(span_finding(found, spanning));
  }
}

// The given-name pairs that a line break splits, read by the text rules of
// a native page's lines (a given name ending the line, its surname opening
// the next), and the names on a later line that only the line above proves
// (a parent's given name below "του"): those the lines read one by one do
// not give.
std::vector<WrappedName> wrapped_person_names(std::u32string_view text) {
  std::set<std::pair<std::size_t, std::size_t>> by_line;
  for (const NameEvidence& e : find_first_name_evidence_in_text(text, 0)) {
    by_line.insert({e.start, e.stop});
  }
  std::vector<WrappedName> out;
  for (const NameEvidence& e : find_first_name_evidence_in_text(text, 0, true)) {
    const bool proved_above = !by_line.contains({e.start, e.stop});
    out.push_back({to_u32(e.finding.text), e.start, e.stop, proved_above});
  }
  return out;
}

}  // namespace

namespace {

// The cells of a ruled row's fragments: each fragment cut before every word
// that a drawn rule parts from the word before it (OcrWord::edge_before).
std::vector<WordRun> ruled_cells(const std::vector<WordRun>& fragments) {
  std::vector<WordRun> cells;
  for (const WordRun& fragment : fragments) {
    WordRun cell;
    for (const OcrWord& w : fragment) {
      if (w.edge_before && !cell.empty()) cells.push_back(std::exchange(cell, {}));
      cell.push_back(w);
    }
    if (!cell.empty()) cells.push_back(std::move(cell));
  }
  return cells;
}

bool same_words(std::span<const OcrWord> a, std::span<const OcrWord> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// A ruled table's cell that wraps its text over two lines, of which OCR
// makes two lines of the page (a street over its postcode and town, the
// lower line the row's own, which runs on into the row's other cells): a
// cell of the line above and the cell of the line below in the same column
// are read as the one cell they are. The lower cell stands between the
// rules that part it from the cells beside it (its first word parted from
// the word before it by a drawn rule, or the line's first), and the upper
// cell lies between them too: its left edge within a word height of the
// lower cell's, its right edge short of where the next cell of the lower
// line begins. Pairs that are whole fragments of both lines are read by the
// fragments' own search.
void cell_lines_of_ruled_rows(PageContext& page, const std::vector<WordRun>& above,
                              const std::vector<WordRun>& below, const WrappedKinds& block) {
  const std::vector<WordRun> upper = ruled_cells(above);
  const std::vector<WordRun> lower = ruled_cells(below);
  if (upper.size() == above.size() && lower.size() == below.size()) return;
  const auto fragment = [](const std::vector<WordRun>& fragments, const WordRun& cell) {
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](const WordRun& f) { return same_words(f, cell); });
  };
  for (const WordRun& top : upper) {
    const double right = top.back().left + top.back().width;
    for (std::size_t j = 0; j < lower.size(); ++j) {
      const WordRun& bottom = lower[j];
      if (fragment(above, top) && fragment(below, bottom)) continue;
      if (j > 0 && !bottom.front().edge_before) continue;
      const double reach = std::max(tallest(top), tallest(bottom));
      if (std::fabs(top.front().left - bottom.front().left) > reach) continue;
      if (j + 1 < lower.size() && right > lower[j + 1].front().left) continue;
      wrapped_values_of(page, top, bottom, WrappedKinds{}, block);
    }
  }
}

// A sender block beside another column (a letterhead's title, an invoice's
// number and date, a statement's details) shares its OCR lines with it: its
// street and its postcode and town are read again on the lines' first
// fragments (when `first_fragments`, whatever their left edges), and on any
// fragment of the line with the fragment below it that starts at its left
// edge (a holder's block at the right of a page, a row of small labels over
// their values).
void sender_block_fragments(PageContext& page, std::span<const OcrWord> line,
                            std::span<const OcrWord> next, bool first_fragments) {
  const std::vector<WordRun> above = physical_fragments(line);
  const std::vector<WordRun> below = physical_fragments(next);
  WrappedKinds block;
  block.postcodes = page.options.postal_code;
  block.addresses = page.options.address;
  if (!block.postcodes && !block.addresses) return;
  if (above.size() >= 2 || below.size() >= 2) {
    if (first_fragments) wrapped_values_of(page, above.front(), below.front(), WrappedKinds{}, block);
    for (std::size_t i = 0; i < above.size(); ++i) {
      for (std::size_t j = 0; j < below.size(); ++j) {
        if (i == 0 && j == 0 && first_fragments) continue;  // read above
        const double reach = std::max(tallest(above[i]), tallest(below[j]));
        if (std::fabs(above[i].front().left - below[j].front().left) > reach) continue;
        wrapped_values_of(page, above[i], below[j], WrappedKinds{}, block);
      }
    }
  }
  cell_lines_of_ruled_rows(page, above, below, block);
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
  greek.identity_cards = options.adt;
  const WrappedNameReader names = options.names ? WrappedNameReader(wrapped_person_names) : nullptr;
  if (!digits.ibans && !digits.phones && !greek.postcodes && !greek.addresses && !greek.dates &&
      !greek.identity_cards && !names && !options.emails) {
    return;
  }
  if (const WordRun* beside = continuation_beside(page, line.line_idx);
      beside != nullptr && (greek.postcodes || greek.addresses)) {
    sender_block_fragments(page, line.line_words, *beside, true);
  }
  const WordRun* next = paragraph_continuation(page, line.line_idx);
  if (next == nullptr) {
    // A postcode whose label (or a sender block's street and number) ends a
    // line that the OCR made a paragraph of its own, or whose digits that
    // line cuts, and a street under an address label that ends such a line:
    // the label or the street holds the join, and only there. An IBAN that
    // such a line cuts is held by its checksum over the join.
    const WordRun* split = paragraph_continuation(page, line.line_idx, true);
    if (split == nullptr || (!greek.postcodes && !greek.addresses && !digits.ibans)) return;
    WrappedKinds checked;
    checked.ibans = digits.ibans;
    WrappedKinds labelled;
    labelled.postcodes = greek.postcodes;
    labelled.addresses = greek.addresses;
    wrapped_values_of(page, line.line_words, *split, checked, labelled);
    sender_block_fragments(page, line.line_words, *split, false);
    return;
  }
  wrapped_values_of(page, line.line_words, *next, digits, greek, names, options.emails);
  sender_block_fragments(page, line.line_words, *next, true);
}

void date_stage(PageContext& page, const LineState& line) {
  if (!page.options.dates) return;
  std::set<std::u32string> already_birth_dates;
  if (page.options.birth_date) {
    for (const LabeledMatch& m : find_labeled_in_line_ocr(line.line_text, BIRTH_DATE_PATTERN())) {
      already_birth_dates.insert(m.text);
    }
  }
  for (const Regex* re : {&DATE_RE(), &OCR_GLUED_DATE_RE()}) {
    for (const Match& m : re->finditer(line.field_text)) {
      if (newline_before(line.field_text, m.start())) continue;
      if (already_birth_dates.contains(m.group())) continue;
      field_span(page, line, FindingType::DATE, m.group(), m.start(), m.end());
    }
  }
  // A month read in Latin or Cyrillic look-alikes, or a day whose 1 reads
  // as a letter, is listed as the date it stands for.
  for (const LookAlikeMonthDate& d : look_alike_month_dates(line.field_text)) {
    const auto start = static_cast<std::ptrdiff_t>(d.start);
    if (newline_before(line.field_text, start)) continue;
    field_span(page, line, FindingType::DATE, d.text, start, static_cast<std::ptrdiff_t>(d.end));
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

}  // namespace ocr_detect

}  // namespace quorvel
