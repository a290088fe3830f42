// Greek person names anchored on known given-name forms.
//
// The word tests decide whether one word is a given-name form, an initial, a
// surname candidate, or a surname vouched for by a role word or an initial;
// heuristic_context tells whether a candidate name stands right after an
// explicit role word. Two scanners apply the same six word rules: one to the
// lines of a native page's text, one to the OCR words of a scanned page.
//
// Name words are compared in their normalize_word form; "raw" words are
// tokens as they stand in the text, punctuation included; "clean" words have
// been through clean_word. Every test accepts any string and raises nothing
// of its own. The vocabulary is built once, on first use, and then only read,
// so every function here may run on any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lexicons/context_lexicon.h"
#include "lexicons/name_matching.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// ---------------------------------------------------------------- vocabulary

// The least length of a surname candidate after cleaning.
inline constexpr std::size_t MIN_TOKEN_CHARS = 4;

// The characters clean_word removes from both ends of a word: the 32 ASCII
// punctuation characters, then « » ‘ ’ “ ”.
extern const std::u32string_view NAME_PUNCT;

// A raw word that ends in one of these ends a clause: ; , ) . ! : ? »
bool is_clause_end(char32_t c);

// The association context of a name right after an explicit role word.
inline constexpr std::string_view BOUNDED_PERSON_ROLE = "bounded_person_role";

// The aliases of every person context trigger of the pii_context lexicon
// (rows whose "supports" is "NAME"), in lexicon order. Built on first use;
// a lexicon without "context_triggers", a row without "supports" or a person
// row without "aliases" throws, and nothing is kept.
const std::vector<std::u32string>& PERSON_CONTEXT();
// The same aliases read from a given lexicon document.
std::vector<std::u32string> person_context_aliases(const nlohmann::json& pii_context);

// Single introducer words (articles, parent-name abbreviations, procedural
// roles, offices) and the person context aliases without a space, in
// normalize_word form.
const NameTargets& PATRONYM_INTRODUCERS();
// Two-word introducers ("δικαστικός επιμελητής", "καθ' ου") and the person
// context aliases with a space (U+0020), in normalize_word form.
const NameTargets& PATRONYM_INTRODUCER_PHRASES();

// Both sets from the built-in lists and the given person context aliases.
struct IntroducerSets {
  NameTargets words;
  NameTargets phrases;
};
IntroducerSets build_introducers(std::span<const std::u32string> person_context);

// Every folded form of the given-name lexicon with a final σ written ς, so
// that it equals the normalize_word form of a word. Built once, on the first
// call from any thread; a failed build keeps nothing and the next call tries
// again.
const NameTargets& get_first_name_targets();

// ---------------------------------------------------------------- word tests

// Some character lies in the Greek and Coptic block (U+0370 to U+03FF).
bool has_greek_char(std::u32string_view s);

// The word without the NAME_PUNCT characters at either end; inner
// characters and white space stay.
std::u32string clean_word(std::u32string_view word);

// The word is a given-name form: its normalize_word form is a target, or it
// is a compound joined by single hyphens (-, U+2010, U+2011) whose every
// part is one.
bool matches_first_name_target(std::u32string_view clean_word, const NameTargets& targets);

// A Greek initial: one or two letters, the first upper case, at least one
// Greek, then a full stop ("Κ.", "ΧΡ.", "Χρ.").
bool is_initial_token(std::u32string_view raw_word);

// The index of the word right after an introducer that starts at `i`
// (a two-word phrase first, then a single word), or none when there is no
// introducer at `i` or it ends the list. `words_lower` is lower-cased by the
// caller; `i` must be a valid index.
std::optional<std::size_t> patronym_candidate_index(std::span<const std::u32string> words_lower,
                                                    std::size_t i);

// Words that name a person's part or job rather than the person, in
// normalize_word form: the parties of a contract, a declaration or a bill
// ("μισθώτρια", "εκμισθωτής", "πελάτης"), the offices and jobs of a
// staff list ("υπεύθυνη", "λογίστρια", "οδηγός", "σύμβουλος"), a member's
// relation in a household's list (the kinship nouns, "υπόχρεη") and the
// voices of a choir's ("σοπράνο", "τενόρος"): the words a column beside the
// names holds.
const NameTargets& ROLE_NOUNS();

// Words that say what a payment is for ("ενοίκιο", "μισθοδοσία", "δόση"),
// in normalize_word form.
const NameTargets& PAYMENT_WORDS();

// A capitalised Greek word of at least four letters (apostrophes and hyphens
// allowed inside) that is neither a non-name word, nor the preposition σε
// joined with an article ("Στην", "Στους"), nor a role or payment word
// (ROLE_NOUNS, PAYMENT_WORDS), nor a given-name form.
bool is_surname_candidate(std::u32string_view raw_word, const NameTargets& first_name_targets);

// `candidate` is a surname vouched for by the word before it: an initial or
// a strong role word (not an article, not "Λ." or "Οδ."), and a surname
// candidate with one of the distinctive surname endings.
bool context_surname(std::u32string_view previous, std::u32string_view candidate,
                     const NameTargets& targets);

// `raw_word` may pair as the surname of the cleaned given name `given`: a
// surname candidate, in capitals when `given` is, with a distinctive ending
// when `given` is shorter than four characters.
bool pair_surname(std::u32string_view raw_word, const NameTargets& targets,
                  std::u32string_view given);

// The cleaned word, folded, ends in one of the distinctive surname endings
// (-όπουλος, -ίδης, -άκης and their forms).
bool has_distinctive_surname_ending(std::u32string_view raw_word);

// A town's name in a neuter form, one word ending in -ι or -ο as folded
// ("Μαρούσι", "Ηράκλειο", "ΚΟΡΔΕΛΙΟ"): no Greek given name or surname in the
// nominative ends so, while a town in -ας, -ος, -ου or -α may be a person's
// ("Παλαμάς", "Ζωγράφου"). One with a surname's ending ("Μαρκόπουλο") may
// be that surname's accusative.
bool neuter_town_word(std::u32string_view town);

// The word is a town in a neuter form (neuter_town_word) as it stands or, in
// Greek capitals, with some of its Α's read as the Δ or Λ that OCR reads so
// ("ΚΟΡΑΕΑΙΟ" for "ΚΟΡΔΕΛΙΟ"; four Α's at most).
bool neuter_town_as_read(std::u32string_view word);

// A word OCR ran together from a surname and a given name in one case, the
// given name after the surname or before it ("ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ"): the two
// parts in the order they stand, when a cut of the cleaned word leaves a
// given-name form and a surname candidate of MIN_TOKEN_CHARS letters or
// more each, both capitalised and in one case, the given name no genitive
// in -ου. The word itself must be all letters with a Greek one, neither a
// given-name form nor a non-name word, and without a distinctive surname
// ending (has_distinctive_surname_ending: such a word is one surname).
// Where several cuts hold, the one whose surname has such an ending, then
// the one with the longest given name.
std::optional<std::pair<std::u32string, std::u32string>> glued_name_parts(
    std::u32string_view clean_word, const NameTargets& targets);

// ---------------------------------------------------------------- Latin look-alikes

// The words of one line (raw, as they stand) as the name rules judge them:
// a word that OCR read wholly or partly in Latin look-alikes of Greek letters
// (greek_look_alike_readings) on a Greek line (more of the line's other words
// of two or more letters are Greek than plainly Latin, and one is; an
// e-mail or web address counts for neither) is taken
// as the Greek word it looks like, its edge punctuation kept, when that
// reading is a name word by the name rules and none of its readings is a
// non-name word:
// - a reading that is a given-name form, an introducer word or a transfer
//   word of a statement row (TRANSFER_WORDS, TRANSFER_PREPOSITIONS);
// - beside a given-name form (the word before or after it), a reading that
//   is a surname candidate, with a distinctive surname ending when that given
//   name was itself read in look-alikes.
// A capital N read for Π (greek_readings_with_n_as_pi) is tried only after
// the other readings, as a given-name form or as a surname candidate with a
// distinctive ending, and never for a word one of whose such readings is a
// non-name word.
// A middle initial read as a Latin capital and its period ("I."), between a
// given-name form and a surname candidate, is read as the Greek capital of
// the same shape ("Ι.").
// Every other word is returned as it stands. The result has the run's size.
std::vector<std::u32string> greek_read_words(std::span<const std::u32string> run,
                                             const NameTargets& targets);

// The folded words that name a money transfer on a statement row
// ("ΜΕΤΑΦΟΡΑ", "ΕΜΒΑΣΜΑ", "ΚΑΤΑΘΕΣΗ", "ΠΛΗΡΩΜΗ", "ΠΙΣΤΩΣΗ", their genitives) and
// the prepositions that introduce its other party ("ΑΠΟ", "ΠΡΟΣ", "ΣΕ").
const NameTargets& TRANSFER_WORDS();
const NameTargets& TRANSFER_PREPOSITIONS();

// ---------------------------------------------------------------- role context

// The physical proof that the role and the name are adjacent. `gaps[k]` is
// the exact text between words k and k+1 of the line; `boxes[k]` is word k's
// box (left, top, right, bottom), y growing downwards, in the caller's units.
// A proof that is given must hold; an absent one is not asked for.
struct RoleProof {
  std::optional<std::span<const std::u32string>> gaps;
  std::optional<std::span<const LineBox>> boxes;
};

// BOUNDED_PERSON_ROLE when the one or two words right before words[first]
// are an explicit role or introducer (not an article alone), no window word
// ends in . , ; ! ?, and the proof holds from the role to words[last]: every
// separator one to three spaces or no-break spaces; every pair of boxes in
// reading order (at most 2 units of overlap), on a shared band and no
// further apart than three times the smaller height. Otherwise none.
// `first` and `last` must be valid indices with first <= last.
std::optional<std::string> heuristic_context(std::span<const std::u32string> words,
                                             std::size_t first, std::size_t last,
                                             const RoleProof& proof = {});

// ---------------------------------------------------------------- native text

// Word k of a run of words is a month of a date or of a span of months: a
// month's name with a year after it ("Ιουλίου 2025"), a day before it ("14
// Ιουλίου", "14ης Ιουλίου"), or another month beside it, a dash or "έως"
// between them ("Ιουλίου - Δεκεμβρίου 2025"), or an amount after it, as a
// row of a table by months opens ("Ιούλιος 1.692,40"). No name rule takes
// such a word for a given name, though its form is one's.
bool month_in_date(std::span<const std::u32string> words, std::size_t k);

// Word k of a run of words is a day of the week as a date or a timetable
// names it: beside another day, "έως", a dash or "και" between them
// ("Δευτέρα έως Παρασκευή"), after "ημέρα", or before a date or an hour
// ("Παρασκευή 12/05", "Κυριακή 3 Νοεμβρίου", "Παρασκευή 08:00") with no
// capitalised word right before it that may be a surname. A date that
// gives its year is that day's only when the calendar says so. No name
// rule takes such a word for a given name ("Παρασκευή", "Κυριακή").
bool weekday_in_date(std::span<const std::u32string> words, std::size_t k);

// `word` stands right after a noun that heads a document's title ("ΑΠΟΔΕΙΞΗ",
// "ΒΕΒΑΙΩΣΗ", "ΤΙΜΟΛΟΓΙΟ", ...) and has no distinctive surname ending: it is
// the genitive the noun governs ("ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ"), and no
// surname opens a name there, set before its given name.
bool genitive_after_title(std::u32string_view before, std::u32string_view word);

// A card terminal's mark ("ATM", "POS", also read in Greek letters) stands
// before word `k` of a row with no word between that opens with a figure
// (the row's date or amount): word k names the terminal's place or its
// merchant ("ΑΝΑΛΗΨΗ ATM ΡΗΓΑ ΦΕΡΑΙΟΥ"), no person.
bool after_terminal_mark(std::span<const std::u32string> words, std::size_t k);

// A company's legal form of one to three words ("Α.Ε.", "ΜΟΝΟΠΡΟΣΩΠΗ
// Ι.Κ.Ε.") opens one, two or three words after word `last`, no clause
// ending between: the words before it are a company's name ("ΑΣΠΙΣ ΖΩΗΣ
// ΑΣΦΑΛΙΣΤΙΚΗ Α.Ε."), and no name rule takes them for a person's.
bool legal_form_follows(std::span<const std::u32string> words, std::size_t last);

// One occurrence of a name in a page text: half-open code-point offsets.
struct NameSpan {
  std::string value;
  std::size_t start = 0;
  std::size_t stop = 0;
  bool operator==(const NameSpan&) const = default;
};

struct NameEvidence {
  Finding finding;
  std::size_t start = 0;
  std::size_t stop = 0;
  bool operator==(const NameEvidence&) const = default;
};

using NameSpanCallback =
    std::function<void(const std::string& value, std::size_t start, std::size_t stop)>;
using NameEvidenceCallback =
    std::function<void(const Finding& finding, std::size_t start, std::size_t stop)>;

// The given-name scan of a native page, line by line: NAME findings of
// source "name_heuristic", one per distinct finding text, in the order first
// found. The callbacks see every occurrence with a distinct (start, stop,
// text) whose words stand in the line separated by white space alone; the
// span callback first. With `wrapped_lines`, a line that ends in a given
// name is read together with the first word of the next line when that word
// pairs with it (a surname, or in capitals a second given-name form, in the
// same case): the next line's one word (a name that may have wrapped in a
// table cell), or the word that opens a next line going on after it, both
// in title case and that line not closed to names (a name that running text
// wrapped). The span then holds the line break. Only the page's geometry
// can tell a wrap from two lines that merely follow one another; the caller
// keeps such a span only where it binds as one.
std::vector<Finding> find_first_name_pairs_in_text(
    std::u32string_view text, int page_number, const NameSpanCallback& span_callback = {},
    const NameEvidenceCallback& evidence_callback = {}, bool wrapped_lines = false);

// Every occurrence as (text, start, stop).
std::vector<NameSpan> find_first_name_spans_in_text(std::u32string_view text, int page_number);

// Every occurrence as (finding, start, stop).
std::vector<NameEvidence> find_first_name_evidence_in_text(std::u32string_view text,
                                                           int page_number,
                                                           bool wrapped_lines = false);

// ---------------------------------------------------------------- OCR words

// The stretches of `words` (a page's OCR words in reading order) whose
// neighbours share one line key, as [begin, end) in order: each OCR line's
// run of words, a line key that comes back after another line's words
// opening a run of its own. Empty for no words.
std::vector<std::pair<std::size_t, std::size_t>> ocr_line_runs(
    std::span<const OcrWord* const> words);

// The same six rules over a scanned page's OCR words, neighbours only within
// one OCR line: one finding per word, boxed by the word widened by
// DEFAULT_PAD pixels (not clipped). Words of lines blocked by a negative
// label are left out.
std::vector<OcrFinding> find_first_name_ocr_pairs(std::span<const OcrWord> words,
                                                  int page_number = 0);

}  // namespace quorvel
