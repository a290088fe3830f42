// The residual hit record, the page text checks, the output occurrence
// identity and the OCR text geometry of the residual scan.
#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <ostream>
#include <set>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_patterns.h"
#include "detectors/identifier_association.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "lexicons/ner_detect.h"
#include "money/detector_text.h"
#include "names/first_name_detect.h"
#include "ocr/label_specks.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "residual/residual_scan.h"

namespace quorvel {

std::string_view to_string(Extraction extraction) {
  switch (extraction) {
    case Extraction::NATIVE:
      return "native";
    case Extraction::OCR:
      return "ocr";
    case Extraction::NONE:
      break;
  }
  return "";
}

bool ResidualFinding::operator==(const ResidualFinding& other) const {
  return std::tie(page_number, text, label, confidence, bbox_parts, evidence, extraction) ==
         std::tie(other.page_number, other.text, other.label, other.confidence, other.bbox_parts,
                  other.evidence, other.extraction);
}

std::ostream& operator<<(std::ostream& os, const ResidualFinding& hit) {
  os << "ResidualFinding(page=" << hit.page_number << ", text=\"" << hit.text << "\", label=\""
     << hit.label << "\", confidence=" << hit.confidence << ", bbox_parts=[";
  for (std::size_t i = 0; i < hit.bbox_parts.size(); ++i) {
    os << (i ? ", " : "") << hit.bbox_parts[i];
  }
  return os << "], evidence=\"" << hit.evidence << "\", extraction=\"" << to_string(hit.extraction)
            << "\", known_only=" << (hit.known_only ? "true" : "false") << ")";
}

namespace residual_scan {

namespace {

using Occurrence = std::pair<std::size_t, std::size_t>;

ResidualFinding hit(int page_number, std::u32string_view text, std::string label,
                    Confidence confidence, std::string evidence = {}) {
  ResidualFinding h;
  h.page_number = page_number;
  h.text = text::to_utf8(text);
  h.label = std::move(label);
  h.confidence = confidence;
  h.evidence = std::move(evidence);
  return h;
}

// The text checks of one page: the hits in the order they were found, and
// the texts already reported.
class PageHits {
 public:
  explicit PageHits(int page_number) : page_number_(page_number) {}

  bool seen(std::u32string_view text) const { return seen_.contains(std::u32string(text)); }

  void add(ResidualFinding h) {
    seen_.insert(text::to_u32(h.text));
    hits_.push_back(std::move(h));
  }

  // A text already reported that a pattern or a detector reports again.
  void independent(std::u32string_view text) {
    residual_scan::independent(hits_, text::to_utf8(text));
  }

  int page_number() const { return page_number_; }
  std::vector<ResidualFinding> take() { return std::move(hits_); }

 private:
  int page_number_;
  std::vector<ResidualFinding> hits_;
  std::set<std::u32string> seen_;
};

void text_anchor_check(std::u32string_view text, PageHits& hits) {
  for (const AnchorEvidence& anchored : text_anchor_evidence(text)) {
    const bool has_status = anchored.status && !anchored.status->empty();
    if (!has_status && anchored.kind != FindingType::REGISTRY_NUMBER) continue;
    // A value anchored twice gives two hits: no test against `seen` here.
    hits.add(hit(hits.page_number(), anchored.value, std::string(to_string(anchored.kind)),
                 Confidence::REVIEW,
                 has_status ? *anchored.status : "strong_field_text_geometry_unknown"));
  }
}

// The folded form of one character: accents dropped, upper case, Latin
// look-alikes, lower case. Kept per thread, since a page folds the same few
// characters thousands of times.
const std::u32string& folded_char(char32_t c) {
  thread_local std::unordered_map<char32_t, std::u32string> memo;
  auto found = memo.find(c);
  if (found != memo.end()) return found->second;
  std::u32string folded;
  if (text::is_alnum(c)) {
    const std::u32string one(1, c);
    const std::u32string key =
        text::lower(name_matching_detail::ocr_visual_key(text::upper(strip_accents(one))));
    for (const char32_t k : key) {
      if (text::is_alnum(k)) folded.push_back(k);
    }
  }
  return memo.emplace(c, std::move(folded)).first->second;
}

// Every word of the packaged lexicons, folded for comparison: the words of
// the context lexicon's labels, triggers and anti-context, of the tax
// offices, and the Greek given names with their forms.
void add_lexicon_words(const nlohmann::json& node, std::set<std::u32string>& words) {
  if (node.is_string()) {
    const std::u32string text = text::to_u32(node.get_ref<const std::string&>());
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && !text::is_alpha(text[i])) ++i;
      std::size_t j = i;
      while (j < text.size() && text::is_alpha(text[j])) ++j;
      if (j > i) words.insert(fold_for_comparison(text.substr(i, j - i)).key);
      i = j;
    }
  } else if (node.is_array() || node.is_object()) {
    for (const auto& item : node) add_lexicon_words(item, words);
  }
}

const std::set<std::u32string>& label_words() {
  static const std::set<std::u32string> words = [] {
    std::set<std::u32string> out;
    add_lexicon_words(load_resource("pii_context"), out);
    add_lexicon_words(load_resource("tax_offices"), out);
    return out;
  }();
  return words;
}

const std::set<std::u32string>& lexicon_words() {
  static const std::set<std::u32string> words = [] {
    std::set<std::u32string> out = label_words();
    for (const std::u32string& form : greek_given_forms())
      out.insert(fold_for_comparison(form).key);
    return out;
  }();
  return words;
}

// The words of the headings and public bodies that the context lexicon
// names (a state's heading, a ministry, a court, a document's title) and of
// the tax offices' names, folded for comparison, less every given-name
// form: a body's name holds a saint's ("Αγίου Δημητρίου"), which is a
// surname too.
const std::set<std::u32string>& heading_words() {
  static const std::set<std::u32string> words = [] {
    std::set<std::u32string> out;
    const nlohmann::json context = load_resource("pii_context");
    const auto add_rows = [&](const char* section, std::initializer_list<std::string_view> ids) {
      for (const nlohmann::json& row : context.at(section)) {
        const std::string id = row.value("id", "");
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
          add_lexicon_words(row.at("aliases"), out);
        }
      }
    };
    add_rows("anti_triggers", {"public_bodies", "state_headings"});
    add_rows("name_anti_context", {"state_institutions", "courts", "document_titles"});
    const nlohmann::json offices = load_resource("tax_offices");
    add_lexicon_words(offices.at("entries"), out);
    if (offices.contains("legacy_entries")) add_lexicon_words(offices.at("legacy_entries"), out);
    for (const std::u32string& form : greek_given_forms()) out.erase(fold_for_comparison(form).key);
    return out;
  }();
  return words;
}

// A name that the text detectors read where every word is a plain word of
// a heading, a public body or a tax office ("Εσόδων" of "Τμήμα Εσόδων"
// after a name label whose own value is paint) names no person. A word of
// a given name's form or with a surname's ending keeps the name.
bool heading_words_alone(std::u32string_view name) {
  bool any = false;
  std::size_t i = 0;
  while (i < name.size()) {
    while (i < name.size() && !text::is_alpha(name[i])) ++i;
    std::size_t j = i;
    while (j < name.size() && text::is_alpha(name[j])) ++j;
    if (j > i) {
      const std::u32string_view word = name.substr(i, j - i);
      if (known_given(word) || has_distinctive_surname_ending(word)) return false;
      if (!heading_words().contains(fold_for_comparison(word).key)) return false;
      any = true;
    }
    i = j;
  }
  return any;
}

// `key` is a word of `words` or the stem of one.
bool word_or_stem(const std::set<std::u32string>& words, const std::u32string& key) {
  const auto next = words.lower_bound(key);
  return next != words.end() && next->starts_with(key);
}

// The word of letters around `at` (an index of a letter of `text`) is a
// word of the lexicon, once folded, or the stem of one ("Καλαμάτα" of
// "Καλαμάτας").
bool lexicon_word_at(std::u32string_view text, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && text::is_alpha(text[start - 1])) --start;
  std::size_t end = at;
  while (end < text.size() && text::is_alpha(text[end])) ++end;
  return word_or_stem(lexicon_words(), fold_for_comparison(text.substr(start, end - start)).key);
}

std::vector<Occurrence> folded_occurrences_in(std::u32string_view text, const FoldedText& folded,
                                              const FoldedText& value) {
  std::vector<Occurrence> found;
  const std::size_t length = value.key.size();
  if (length < MIN_FOLDED_VALUE_LEN) return found;
  // A digit carries a number on, a letter a word; a letter beside a digit
  // is a boundary, since OCR often joins a label to its number.
  const auto runs_on = [](char32_t edge, char32_t beside) {
    return text::is_decimal(edge) ? text::is_decimal(beside) : text::is_alpha(beside);
  };
  // A value that runs on into a longer number is another number; one glued
  // to letters (a surname run into the word before it) is the value unless
  // the word so made is a word of the lexicon (a label, a given name).
  const auto refused = [&](std::size_t s, std::size_t e) {
    const bool before = s > 0 && runs_on(value.key.front(), text[s - 1]);
    const bool after = e < text.size() && runs_on(value.key.back(), text[e]);
    if ((before && text::is_decimal(value.key.front())) ||
        (after && text::is_decimal(value.key.back()))) {
      return true;
    }
    return (before && lexicon_word_at(text, s - 1)) || (after && lexicon_word_at(text, e));
  };
  // Two letters that run on in the value and stand in two cells of the
  // reading, a cell's edge (a tab) between them: the pieces are two cells'
  // words (the edges of a painted row read as "an" and "na"), no word of
  // the value.
  const auto split_by_cell = [&](std::size_t at) {
    for (std::size_t i = 1; i < length; ++i) {
      if (value.offsets[i] > value.offsets[i - 1] + 1) continue;
      if (!text::is_alpha(value.key[i - 1]) || !text::is_alpha(value.key[i])) continue;
      const std::size_t from = folded.offsets[at + i - 1] + 1;
      const std::size_t to = folded.offsets[at + i];
      if (to > from && text.substr(from, to - from).find(U'\t') != std::u32string_view::npos) return true;
    }
    return false;
  };
  std::size_t at = folded.key.find(value.key);
  while (at != std::u32string::npos) {
    const std::size_t s = folded.offsets[at];
    const std::size_t e = folded.offsets[at + length - 1] + 1;
    if (refused(s, e) || split_by_cell(at)) {
      at = folded.key.find(value.key, at + 1);
      continue;
    }
    found.emplace_back(s, e);
    at = folded.key.find(value.key, at + length);
  }
  return found;
}

// A confirmed value that stands in the text exactly gives one hit of its
// own text; one that stands there only once both are folded gives one hit
// per distinct reading, its text as read.
void confirmed_value_check(std::u32string_view text, std::span<const std::u32string> confirmed,
                           PageHits& hits) {
  std::optional<FoldedText> folded;
  for (const std::u32string& value : confirmed) {
    if (value.empty() || hits.seen(value)) continue;
    if (value_occurrences(text, value).empty()) {
      const FoldedText folded_value = fold_for_comparison(value);
      if (folded_value.key.size() < MIN_FOLDED_VALUE_LEN) continue;
      // A confirmed value of one word that is never a name's (a town taken
      // with the name beside it, "ΑΘΗΝΑ") is looked for as confirmed only:
      // its other spellings on the page are that word, no person's.
      if (text::split(value).size() == 1 && word_blocklisted(std::u32string_view(value))) continue;
      if (!folded) folded = fold_for_comparison(text);
      for (const auto& [s, e] : folded_occurrences_in(text, *folded, folded_value)) {
        const std::u32string_view read = text.substr(s, e - s);
        if (hits.seen(read)) continue;
        ResidualFinding h =
            hit(hits.page_number(), read, std::string(KNOWN_FINDING_LABEL), Confidence::HIGH);
        h.known_only = true;
        hits.add(std::move(h));
      }
      continue;
    }
    ResidualFinding h =
        hit(hits.page_number(), value, std::string(KNOWN_FINDING_LABEL), Confidence::HIGH);
    h.known_only = true;
    hits.add(std::move(h));
  }
}

void broad_pattern_check(std::u32string_view text, PageHits& hits) {
  for (const BroadPattern& broad : BROAD_PATTERNS()) {
    for (const Match& m : broad.pattern->finditer(text)) {
      const std::u32string& found = m.group();
      if (hits.seen(found)) {
        hits.independent(found);
        continue;
      }
      // A bill's payment code has the loose shape of an IBAN.
      if (broad.pattern == &IBAN_RE() && creditor_reference(found)) continue;
      hits.add(hit(hits.page_number(), found, std::string(broad.label), Confidence::HIGH));
    }
  }
}

void detector_check(std::u32string_view text, const DetectionOptions& options, PageHits& hits) {
  for (const Finding& f : detect_in_text(text, hits.page_number(), options)) {
    const std::u32string found = text::to_u32(f.text);
    if (f.type == FindingType::NAME && heading_words_alone(found)) continue;
    if (f.type == FindingType::MONEY_AMOUNT && zero_figure(found)) continue;
    if (hits.seen(found)) {
      hits.independent(found);
      continue;
    }
    const std::optional<std::string_view> status = f.validation_status();
    hits.add(hit(hits.page_number(), found, std::string(to_string(f.type)), f.confidence(),
                 status ? std::string(*status) : std::string()));
  }
}

// An IBAN that the text holds only once the look-alikes of its digits are
// read as digits (iban_ocr_digits: "GRY7 0260 ..." whose checksum holds with
// the Y read as a 9) is still the value, readable to anyone: one hit of its
// text as read. One that the text holds as it stands is the detectors'.
void folded_iban_check(std::u32string_view text, const DetectionOptions& options,
                       PageHits& hits) {
  if (!options.iban) return;
  const std::u32string digits = iban_ocr_digits(text, true);
  if (digits == text) return;
  for (const IbanSpan& span : iban_spans(digits)) {
    const std::u32string_view read = text.substr(span.start, span.end - span.start);
    if (read == span.text) continue;
    if (hits.seen(read)) {
      hits.independent(read);
      continue;
    }
    hits.add(hit(hits.page_number(), read, "IBAN", Confidence::HIGH,
                 "iban_checksum_with_ocr_look_alikes"));
  }
}

using BoxTuple = std::tuple<double, double, double, double>;

std::vector<BoxTuple> sorted_boxes(const std::vector<BBox>& boxes) {
  std::vector<BoxTuple> sorted;
  sorted.reserve(boxes.size());
  for (const BBox& b : boxes) sorted.emplace_back(b.x0, b.y0, b.x1, b.y1);
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

BBox envelope_of(const std::vector<BBox>& boxes) {
  BBox e = boxes.front();
  for (const BBox& b : boxes) e = envelope(e, b);
  return e;
}

// Every box shares one horizontal band of positive height.
bool one_row(const std::vector<BBox>& boxes) {
  double top = boxes.front().y0;
  double bottom = boxes.front().y1;
  for (const BBox& b : boxes) {
    top = std::max(top, b.y0);
    bottom = std::min(bottom, b.y1);
  }
  return top < bottom;
}

std::string six_decimals(double v) {
  if (v == 0) v = 0;  // -0.0 is written as 0.0
  std::array<char, 64> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 6);
  if (error != std::errc()) return std::to_string(v);
  std::string out(buffer.data(), end);
  return out == "-0.000000" ? "0.000000" : out;
}

}  // namespace

FoldedText fold_for_comparison(std::u32string_view text) {
  FoldedText folded;
  folded.key.reserve(text.size());
  folded.offsets.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (const char32_t k : folded_char(text[i])) {
      folded.key.push_back(k);
      folded.offsets.push_back(i);
    }
  }
  return folded;
}

bool label_lexicon_word(std::u32string_view folded) {
  return !folded.empty() && word_or_stem(label_words(), std::u32string(folded));
}

bool whole_label_lexicon_word(std::u32string_view folded) {
  return label_words().contains(std::u32string(folded));
}

bool misread_label_lexicon_word(std::u32string_view folded) {
  return folded.size() >= 5 && label_lexicon_word_one_letter_off(folded);
}

bool label_lexicon_word_one_letter_off(std::u32string_view folded) {
  return std::any_of(label_words().begin(), label_words().end(), [&](const std::u32string& w) {
    if (w.size() != folded.size()) return false;
    std::size_t other = 0;
    bool spelt = false;
    for (std::size_t i = 0; i < w.size() && other < 2; ++i) {
      if (w[i] == folded[i]) continue;
      ++other;
      spelt = w[i] > 0x7f && folded[i] <= 0x7f;
    }
    return other == 1 && !spelt;
  });
}

std::vector<Occurrence> folded_occurrences(std::u32string_view text, std::u32string_view value) {
  const FoldedText folded_value = fold_for_comparison(value);
  if (folded_value.key.size() < MIN_FOLDED_VALUE_LEN) return {};
  return folded_occurrences_in(text, fold_for_comparison(text), folded_value);
}

bool holds_folded(std::u32string_view read, std::u32string_view value) {
  const FoldedText folded_value = fold_for_comparison(value);
  if (folded_value.key.empty()) return false;
  return fold_for_comparison(read).key.find(folded_value.key) != std::u32string::npos;
}

namespace {

// An e-mail address as OCR reads it with a blank beside its "@"
// ("e.balta79 @ gmail.com"): still the address, readable to anyone. Its
// domain ends in a part of letters, so a quantity at its price
// ("2 @ 12.50") is none.
const Regex& EMAIL_READ_APART_RE() {
  static const Regex re(
      R"re([A-Za-z0-9_.+-]*[A-Za-z0-9_](?: @ ?| ?@ )[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}(?![A-Za-z0-9]))re");
  return re;
}

}  // namespace

const std::vector<BroadPattern>& BROAD_PATTERNS() {
  static const std::vector<BroadPattern> patterns = {
      {"πιθανό ΑΦΜ (9 ψηφία)", &NINE_DIGITS_RE()},
      {"πιθανό ΑΜΚΑ (11 ψηφία)", &ELEVEN_DIGITS_RE()},
      {"email", &EMAIL_RE()},
      {"email", &EMAIL_READ_APART_RE()},
      {"IBAN", &IBAN_RE()},
      {"τηλέφωνο", &PHONE_RE()},
  };
  return patterns;
}

void independent(std::vector<ResidualFinding>& findings, std::string_view text) {
  for (ResidualFinding& h : findings) {
    if (h.text == text) h.known_only = false;
  }
}

std::vector<Occurrence> value_occurrences(std::u32string_view text, std::u32string_view value) {
  std::vector<Occurrence> found;
  if (value.empty()) return found;
  if (value.size() >= MIN_CONFIRMED_TEXT_LEN) {
    for (std::size_t at = text.find(value); at != std::u32string_view::npos;
         at = text.find(value, at + value.size())) {
      found.emplace_back(at, at + value.size());
    }
    return found;
  }
  // The whole-word test belongs to the match, so a place that fails it does
  // not hide an occurrence that starts inside it.
  const Regex whole(U"(?<!\\w)" + Regex::escape(value) + U"(?!\\w)");
  for (const Match& m : whole.finditer(text)) {
    found.emplace_back(static_cast<std::size_t>(m.start()), static_cast<std::size_t>(m.end()));
  }
  return found;
}

void keep_short_values_at_their_place(std::vector<ResidualFinding>& hits,
                                      std::span<const Finding> known) {
  const auto at_place = [&](const ResidualFinding& h) {
    return std::any_of(known.begin(), known.end(), [&](const Finding& f) {
      if (f.page_number != h.page_number || f.text != h.text) return false;
      for (const BBox& k : f.rectangles()) {
        const double height = k.y1 - k.y0;
        for (const BBox& b : h.bbox_parts) {
          const bool meet =
              std::min(b.x1, k.x1) > std::max(b.x0, k.x0) && std::min(b.y1, k.y1) > std::max(b.y0, k.y0);
          if (meet && (b.y1 - b.y0) * 2 >= height) return true;
        }
      }
      return false;
    });
  };
  std::erase_if(hits, [&](const ResidualFinding& h) {
    return h.known_only && h.label == KNOWN_FINDING_LABEL &&
           text::to_u32(h.text).size() < MIN_CONFIRMED_TEXT_LEN && !at_place(h);
  });
}

std::vector<ResidualFinding> scan_page_text(std::u32string_view text, int page_number,
                                            std::span<const std::u32string> confirmed_texts,
                                            bool physical_fields,
                                            const DetectionOptions& options) {
  if (text.empty()) return {};
  PageHits hits(page_number);
  if (!physical_fields) text_anchor_check(text, hits);
  confirmed_value_check(text, confirmed_texts, hits);
  broad_pattern_check(text, hits);
  detector_check(text, options, hits);
  folded_iban_check(text, options, hits);
  return hits.take();
}

bool same_output_occurrence(const ResidualFinding& a, const ResidualFinding& b) {
  if (a.page_number != b.page_number || a.text != b.text) return false;
  if (a.bbox_parts.empty() || b.bbox_parts.empty()) return false;
  if (sorted_boxes(a.bbox_parts) == sorted_boxes(b.bbox_parts)) return true;
  return envelope_of(a.bbox_parts) == envelope_of(b.bbox_parts) && one_row(a.bbox_parts) &&
         one_row(b.bbox_parts);
}

std::vector<ResidualFinding> unique_hits(std::span<const ResidualFinding> findings) {
  std::vector<ResidualFinding> accepted;
  // Only hits of one page and text can be the same occurrence: each bucket
  // holds the positions of the accepted hits of one (page, text), in order.
  std::map<std::pair<int, std::string>, std::vector<std::size_t>> buckets;
  for (const ResidualFinding& h : findings) {
    std::vector<std::size_t>& bucket = buckets[{h.page_number, h.text}];
    bool matched = false;
    for (const std::size_t at : bucket) {
      if (!same_output_occurrence(accepted[at], h)) continue;
      if (accepted[at].known_only && !h.known_only) accepted[at] = h;
      matched = true;
      break;
    }
    if (matched) continue;
    bucket.push_back(accepted.size());
    accepted.push_back(h);
  }
  return accepted;
}

OcrTextGeometry ocr_text_geometry(std::span<const OcrWord> words, int dpi) {
  OcrTextGeometry geometry;
  bool first_row = true;
  for (const std::vector<OcrWord>& row : group_words_by_line(words)) {
    if (!first_row) geometry.text += U'\n';
    first_row = false;
    const OcrWord* before = nullptr;
    const SpeckRun specks = label_value_specks(row);
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k >= specks.first && k < specks.last) continue;
      if (speck_read_as_figure(row, k)) continue;
      const OcrWord& w = row[k];
      if (before != nullptr) geometry.text += word_separator(*before, w);
      before = &w;
      std::u32string word = text::to_u32(w.text);
      if (k + 1 == specks.first) word.resize(word.size() - specks.glued);
      const std::size_t start = geometry.text.size();
      const BBox box{w.left * 72 / dpi, w.top * 72 / dpi, (w.left + w.width) * 72 / dpi,
                     (w.top + w.height) * 72 / dpi};
      geometry.spans.push_back({start, start + word.size(), box});
      geometry.text += word;
    }
  }
  return geometry;
}

std::vector<ResidualFinding> locate_ocr_candidates(std::span<const ResidualFinding> candidates,
                                                   std::u32string_view text,
                                                   std::span<const WordSpan> spans) {
  std::vector<ResidualFinding> located;
  std::optional<FoldedText> folded;
  for (const ResidualFinding& candidate : candidates) {
    std::vector<std::vector<BBox>> kept;
    const auto keep = [&](const std::vector<Occurrence>& occurrences) {
      for (const auto& [s, e] : occurrences) {
        std::vector<BBox> parts;
        for (const WordSpan& span : spans) {
          if (span.start < e && span.end > s) parts.push_back(span.box);
        }
        if (!parts.empty() && std::find(kept.begin(), kept.end(), parts) == kept.end()) {
          kept.push_back(std::move(parts));
        }
      }
    };
    const std::u32string wanted = text::to_u32(candidate.text);
    keep(value_occurrences(text, wanted));
    // A text that a detector gave in another shape than the words hold it
    // (blanks joined over a line break, a dot or a case changed) is placed
    // on the words that hold it folded.
    if (kept.empty()) {
      const FoldedText folded_value = fold_for_comparison(wanted);
      if (folded_value.key.size() >= MIN_FOLDED_VALUE_LEN) {
        if (!folded) folded = fold_for_comparison(text);
        keep(folded_occurrences_in(text, *folded, folded_value));
      }
    }
    if (kept.empty()) {
      ResidualFinding copy = candidate;
      copy.extraction = Extraction::OCR;
      located.push_back(std::move(copy));
      continue;
    }
    for (std::vector<BBox>& parts : kept) {
      ResidualFinding copy = candidate;
      copy.bbox_parts = std::move(parts);
      copy.extraction = Extraction::OCR;
      located.push_back(std::move(copy));
    }
  }
  return located;
}

std::vector<BBox> value_parts_of(const ResidualFinding& hit, std::span<const OcrWord> words,
                                 int dpi) {
  if (hit.bbox_parts.empty() || dpi <= 0) return {};
  const double to_pixels = dpi / 72.0;
  OcrFinding reading{.finding = Finding(FindingType::NAME, hit.text, hit.page_number, "residual"),
                     .box = {}};
  for (const BBox& b : hit.bbox_parts) {
    reading.box_parts.push_back(
        Box{b.x0 * to_pixels, b.y0 * to_pixels, b.x1 * to_pixels, b.y1 * to_pixels});
  }
  reading.box = reading.box_parts.front();
  const OcrFinding narrowed = quorvel::narrowed_to_value(reading, words);
  if (narrowed.box_parts == reading.box_parts) return {};
  std::vector<BBox> out = hit.bbox_parts;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (narrowed.box_parts[i] == reading.box_parts[i]) continue;
    const Box& n = narrowed.box_parts[i];
    out[i] = BBox{n.x0 / to_pixels, n.y0 / to_pixels, n.x1 / to_pixels, n.y1 / to_pixels};
  }
  return out;
}

std::pair<std::string, std::vector<std::string>> ocr_physical_key(const ResidualFinding& hit) {
  std::vector<std::string> coordinates;
  coordinates.reserve(hit.bbox_parts.size() * 4);
  for (const BBox& b : hit.bbox_parts) {
    for (const double v : {b.x0, b.y0, b.x1, b.y1}) coordinates.push_back(six_decimals(v));
  }
  return {hit.text, std::move(coordinates)};
}

}  // namespace residual_scan

}  // namespace quorvel

std::size_t std::hash<quorvel::ResidualFinding>::operator()(
    const quorvel::ResidualFinding& hit) const {
  std::size_t seed = std::hash<int>()(hit.page_number);
  quorvel::detector_hash::combine(seed, std::hash<std::string>()(hit.text));
  quorvel::detector_hash::combine(seed, std::hash<std::string>()(hit.label));
  quorvel::detector_hash::combine(seed, static_cast<std::size_t>(hit.confidence));
  quorvel::detector_hash::combine(seed, quorvel::detector_hash::of(hit.bbox_parts));
  quorvel::detector_hash::combine(seed, std::hash<std::string>()(hit.evidence));
  quorvel::detector_hash::combine(seed, static_cast<std::size_t>(hit.extraction));
  return seed;
}
