// The label vocabulary: one label API over the packaged lexicon pii_context.
//
// Strong labels (ΑΦΜ, ΑΜΚΑ, IBAN, Ονοματεπώνυμο, ... and their English forms)
// announce a personal or financial value; anti-triggers are negative labels
// that veto a kind on their own line and, standing alone, on the line below;
// name anti-context entries are whole phrases that are no person's name. The
// lexicon holds words only; every physical rule (rows, boxes, windows) lives
// here in code, and every geometric tolerance is a multiple of a row height.
//
// Labels are compared only as whole texts in the one normal form
// normalize_label gives, never as substrings. Tables are built from the
// lexicon on first use, published whole and never rebuilt; a build that fails
// keeps nothing, so the next call builds again and fails the same way. Once
// built, every function here is pure and may run on any thread.
//
// Offsets count code points of the text the caller passed in; (start, end)
// pairs are end-exclusive.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/geometry.h"  // LineBox
#include "base/text.h"
#include "records/detector.h"

namespace quorvel {

// ---------------------------------------------------------------- label records

// One strong-label row of the lexicon with its defaults filled in. Records
// are shared and read-only: trigger_records, label_index, label_record and
// strong_label_prefix hand out these very objects.
struct LabelRecord {
  std::string id;                   // the semantic field; equal ids share aliases
  std::optional<std::string> type;  // a finding-kind name, or none for a label of no kind
  std::vector<std::string> aliases;
  std::string strength;                  // always "strong"
  std::string validator;                 // the value grammar's name; the id unless overridden
  std::vector<std::string> association;  // "inline", "next_line", "continuation"
  std::string confidence;                // "validated_field" unless the row says otherwise
  bool inline_context = false;           // usable inside running text
  bool supporting_url = false;           // a field window may take one URL line
  // The whole record: the row as written plus every default, keys the code
  // does not name carried over unchanged.
  nlohmann::json fields;

  bool associates(std::string_view policy) const;
};

using LabelRecordPtr = std::shared_ptr<const LabelRecord>;
using LabelIndex = std::unordered_map<std::u32string, LabelRecordPtr>;

// The label records, one per row of `strong_labels`, in file order. Throws
// ValueError "Unsupported strong-label policy" (a strength other than
// "strong", an association outside inline/next_line/continuation) or
// "Unsupported typed validator override" (an explicit validator that the
// override table does not tie to the row's type); a row without `id`, `type`
// or `aliases` fails with the JSON library's missing-key error naming the key.
const std::vector<LabelRecordPtr>& trigger_records();

// The one normal form of label texts: NFKC, dashes to "-", ’ to ',
// dotted abbreviations closed up ("Α.Φ.Μ." to "ΑΦΜ"), separators and
// enclosing parentheses stripped, folded, Latin look-alikes mapped to Greek,
// dots deleted, white space collapsed (single letters joined: "Α Φ Μ").
std::u32string normalize_label(std::u32string_view value);
std::string normalize_label(std::string_view utf8);

// The Latin letters that look like Greek ones, a->α, b->β, e->ε, h->η,
// i->ι, k->κ, m->μ, n->ν, o->ο, p->ρ, t->τ, y->υ, x->χ, z->ζ (lower case
// only); every other character is returned unchanged.
char32_t map_lookalike(char32_t c);

// Normalised alias -> record. Throws ValueError "Conflicting PII label
// aliases" when two records with different ids share a normal form (a later
// record with the same id replaces the earlier one).
const LabelIndex& label_index();

// The record that the whole text names, directly or as a bilingual label
// ("ΑΦΜ / Tax ID", "ΑΦΜ | Tax ID", "ΑΦΜ (Tax ID)") whose two sides name the
// same field; null otherwise.
LabelRecordPtr label_record(std::u32string_view value);
LabelRecordPtr label_record(std::string_view utf8);

// Whether one word is a label, or, in normalize_label's form (Latin
// look-alikes folded to Greek), lies one letter from a one-word alias of at
// least five letters (one letter changed, added or dropped): a column
// heading OCR misread by a letter ("Ονορα", "Ovopa" for "Όνομα") is still
// that heading. Latin letters are also read as greek_look_alike_readings
// reads them ("v" as "ν"), a small "v" also as "υ" and a small "l" also as
// the capital "I" of a Π's strokes ("Tlatpwvvpo" for "Πατρώνυμο"); a known
// given name a letter from a label ("Πέτρος", "Πατρός") is none.
bool near_label(std::u32string_view word);

// Whether a word holding Latin letters reads, in the Greek letters its
// look-alikes stand for (as near_label reads them or as greek_name_readings
// does, a small "u" also as the "μ" and a small "o" also as the "ω" of the
// same shape), as a word of the lexicon that names no person or
// one letter from one of at least five letters: a column heading OCR read
// in Latin letters ("Tuna" for "Τμήμα"). A known given name is none.
bool near_non_name_word(std::u32string_view word);

// A strong label at the start of a line and where its value begins.
struct LabelPrefix {
  LabelRecordPtr record;
  std::size_t value_start = 0;  // offset in the line; the line's length when the value is not on it
};

// Whether `line` begins (after an optional list number of one or two digits)
// with a strong label: the whole text before a separator, the whole rest of
// the line, or the whole text before a run of white space. The text before a
// separator is also taken as a label when OCR read one word of an alias with
// one letter doubled or lost ("Όνομα πατέερα:"), that word of the alias of
// at least five letters; a lone word that is a known given name is none, nor
// is a text as near to two records.
std::optional<LabelPrefix> strong_label_prefix(std::u32string_view line);

// ---------------------------------------------------------------- labels in running text

// Every place where `keyword` (non-empty, in the same normal form as `text`)
// is written letter by letter with dots, spaces or tabs between the letters,
// or as one plain word; with `fuzzy`, one differing letter is tolerated.
// Spans come in increasing order of start; `visit` returns false to stop.
void abbreviation_spans(std::u32string_view text, std::u32string_view keyword, bool fuzzy,
                        const std::function<bool(std::size_t start, std::size_t end)>& visit);
std::vector<std::pair<std::size_t, std::size_t>> abbreviation_spans(std::u32string_view text,
                                                                    std::u32string_view keyword,
                                                                    bool fuzzy = false);

// Regex source text (no flags, no groups, no anchors) for the aliases of
// `kind` whose rows allow inline use, accent-tolerant and longest first;
// "(?!)" when there is none. Compile it case-insensitively.
std::u32string inline_label_pattern(std::string_view kind);

// ---------------------------------------------------------------- anti-triggers

// A kind is a finding-kind name (or a FindingType) or "IDENTIFIER", which
// stands for every kind except NAME, ADDRESS and COMPANY_NAME.
using KindSet = std::set<std::string, std::less<>>;
using AntiIndex = std::vector<std::pair<std::u32string, KindSet>>;

// (normalised alias, blocked kinds) of every leading anti-trigger, in order.
const AntiIndex& anti_index();

// The line is blocked for `kind`: it is wholly an exact-line anti-trigger, or
// its label head (before the first ":", "=", ";" or their full-width forms)
// begins with a leading anti-trigger that ends at a word boundary.
bool blocked_line(std::u32string_view line, std::string_view kind = "NAME");
bool blocked_line(std::string_view utf8_line, std::string_view kind = "NAME");

// The span [start, end) of `text` is blocked: its line is blocked, or the line
// directly above holds nothing but a leading anti-trigger for `kind` and the
// span's line does not start with a strong label.
bool blocked_span(std::u32string_view text, std::size_t start, std::size_t end,
                  std::string_view kind = "NAME");

// The line holds nothing but a leading anti-trigger for `kind` (a trailing
// ":", "=" or "：" allowed).
bool anti_label_only(std::u32string_view line, std::string_view kind = "NAME");
bool anti_label_only(std::string_view utf8_line, std::string_view kind = "NAME");

// The same tests with the kind given as a finding kind.
inline bool blocked_line(std::u32string_view line, FindingType kind) {
  return blocked_line(line, to_string(kind));
}
inline bool blocked_span(std::u32string_view text, std::size_t start, std::size_t end,
                         FindingType kind) {
  return blocked_span(text, start, end, to_string(kind));
}
inline bool anti_label_only(std::u32string_view line, FindingType kind) {
  return anti_label_only(line, to_string(kind));
}

// ---------------------------------------------------------------- blocked OCR rows

// What blocked_ocr_lines reads of an OCR word: `text` (UTF-8 std::string or
// std::u32string), `left`, `top`, `height` (pixels, y growing downwards) and
// `line_key`, a tuple-like (block, paragraph, line) that std::get reads,
// compared whole and by its first two members, and ordered.
template <class Word>
concept OcrRowWord = requires(const Word& w) {
  w.text;
  w.left;
  w.top;
  w.height;
  w.line_key;
  std::get<0>(w.line_key) == std::get<0>(w.line_key);
  std::get<1>(w.line_key) == std::get<1>(w.line_key);
  w.line_key < w.line_key;
};

namespace context_lexicon_detail {
inline std::u32string as_u32(const std::u32string& s) { return s; }
inline std::u32string as_u32(std::string_view s) { return text::to_u32(s); }
}  // namespace context_lexicon_detail

// The line keys of the OCR rows on which values of `kind` must not be
// reported: rows blocked by their own text, and the one value row directly
// below a row that holds nothing but an anti-trigger for `kind`, when the two
// share block and paragraph, the gap between them is 0 to the label row's
// height and their left edges differ by at most that height.
template <OcrRowWord Word>
auto blocked_ocr_lines(std::span<const Word> words, std::string_view kind = "NAME")
    -> std::set<std::remove_cvref_t<decltype(std::declval<const Word&>().line_key)>> {
  using Key = std::remove_cvref_t<decltype(std::declval<const Word&>().line_key)>;
  std::vector<std::pair<Key, std::vector<const Word*>>> rows;
  std::map<Key, std::size_t> position;
  for (const Word& w : words) {
    auto [it, added] = position.emplace(w.line_key, rows.size());
    if (added) rows.push_back({w.line_key, {}});
    rows[it->second].second.push_back(&w);
  }
  const auto row_text = [](const std::vector<const Word*>& row) {
    std::u32string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out.push_back(U' ');
      out += context_lexicon_detail::as_u32(row[i]->text);
    }
    return out;
  };
  std::set<Key> blocked;
  const std::vector<const Word*>* previous = nullptr;
  for (const auto& [key, row] : rows) {
    const std::u32string current = row_text(row);
    if (blocked_line(std::u32string_view(current), kind)) {
      blocked.insert(key);
    } else if (previous != nullptr) {
      const std::u32string above = row_text(*previous);
      if (anti_label_only(std::u32string_view(above), kind) &&
          !strong_label_prefix(current).has_value()) {
        double height = 0.0;
        double lowest_bottom = 0.0;
        for (std::size_t i = 0; i < previous->size(); ++i) {
          const Word& w = *(*previous)[i];
          const double h = static_cast<double>(w.height);
          const double bottom = static_cast<double>(w.top) + h;
          if (i == 0 || h > height) height = h;
          if (i == 0 || bottom > lowest_bottom) lowest_bottom = bottom;
        }
        double highest_top = 0.0;
        for (std::size_t i = 0; i < row.size(); ++i) {
          const double top = static_cast<double>(row[i]->top);
          if (i == 0 || top < highest_top) highest_top = top;
        }
        const double gap = highest_top - lowest_bottom;
        const Key& label_key = previous->front()->line_key;
        const bool same_paragraph = std::get<0>(key) == std::get<0>(label_key) &&
                                    std::get<1>(key) == std::get<1>(label_key);
        const double left_shift = std::fabs(static_cast<double>(row.front()->left) -
                                            static_cast<double>(previous->front()->left));
        if (same_paragraph && gap >= 0.0 && gap <= height && left_shift <= height) {
          blocked.insert(key);
        }
      }
    }
    previous = &row;
  }
  return blocked;
}

template <OcrRowWord Word>
auto blocked_ocr_lines(const std::vector<Word>& words, std::string_view kind = "NAME") {
  return blocked_ocr_lines(std::span<const Word>(words), kind);
}

template <OcrRowWord Word>
auto blocked_ocr_lines(const std::vector<Word>& words, FindingType kind) {
  return blocked_ocr_lines(std::span<const Word>(words), to_string(kind));
}

// ---------------------------------------------------------------- name anti-context

// The id of the name anti-context entry that the whole candidate is (after
// normalize_label), or none; candidates over 160 code points are none at once.
std::optional<std::string> name_anti_context(std::u32string_view candidate);
std::optional<std::string> name_anti_context(std::string_view utf8_candidate);

// ---------------------------------------------------------------- rows and windows

// `following` is the immediate next row below `current`: a left-aligned wrap
// or a compact cell below or to its lower right, every tolerance measured in
// the current row's height. Not symmetric.
bool adjacent_field_line(const LineBox& current, const LineBox& following);

// The same, with the following row's height for the rule on taller rows
// given as `following_height` (the height of its ordinary words) where one
// word of it is boxed taller than the rest; never above its box's height.
bool adjacent_field_line(const LineBox& current, const LineBox& following,
                         double following_height);

// One physical line for label/value association.
struct ContextLine {
  std::u32string text;
  std::optional<LineBox> box;       // none for a pure text line
  std::vector<std::int64_t> block;  // the layout block, compared for equality only
  std::optional<double> height = std::nullopt;  // its ordinary words' height, where it has words

  bool operator==(const ContextLine&) const = default;
};

// Same block, and either both without boxes or adjacent boxes.
bool adjacent_context_line(const ContextLine& current, const ContextLine& following);

// The window of rows from `start` that may carry the value of the label on
// the start line: the start line and at most one more row (two for a label
// with a supporting URL, or a continuation label standing alone), ending at
// the next strong label, an identifier anti-label or a row that is not
// adjacent to the one before it. A view into `lines`; throws
// std::out_of_range when `start` is no index of `lines`.
std::span<const ContextLine> bounded_field_lines(std::span<const ContextLine> lines,
                                                 std::size_t start);

// ---------------------------------------------------------------- structured candidates

// One labelled value: `text` equals the input text from `start` to `end`.
struct ContextField {
  std::optional<std::string> type;  // the label record's type
  std::u32string text;
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const ContextField&) const = default;
};

struct StructuredCandidate {
  LabelRecordPtr record;
  ContextField field;
};

// Every value under a strong label of `text`: inline after the label, on the
// next line below a label standing alone, and a continuation on the line
// after the value. Produced one at a time in order; `visit` returns false to
// stop. With `first_line_only`, only line 0 is examined as a label line.
void structured_candidates(std::u32string_view text, bool first_line_only,
                           const std::function<bool(const StructuredCandidate&)>& visit);
std::vector<StructuredCandidate> structured_candidates(std::u32string_view text,
                                                       bool first_line_only = false);

// ---------------------------------------------------------------- name fields

// The value of a labelled name field is a plausible full name: one to six
// capitalised letter words (or known given names), an initial allowed beside
// other words, no blocklisted word, at most one comma with both sides filled.
bool valid_name_field(std::u32string_view value);
bool valid_name_field(std::string_view utf8_value);

// A token right after a name field is an initial of that name: one or two
// capitals with a dot, or two Greek capital consonants, and not blocklisted.
bool name_initial_continuation(std::u32string_view value);
bool name_initial_continuation(std::string_view utf8_value);

// A line of exactly two Latin words that are a known transliterated Greek
// given name and a surname with a Greek ending, in either order: one span
// covering both words, or nothing.
std::vector<std::pair<std::size_t, std::size_t>> latin_person_spans(std::u32string_view line);

// ---------------------------------------------------------------- tests

// Tests only: forgets every table built here, so that the next call builds
// again from the lexicon as load_resource then returns it. Tables handed out
// before stay valid. Call it together with set_resource_dir_for_tests.
void reset_context_lexicon_for_tests();

}  // namespace quorvel
