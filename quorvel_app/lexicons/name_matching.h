// Name words: the folding of name words, the Greek case forms of the words a
// user asks to vezize, and the test whether a document word is one of them.
//
// Greek words are stemmed against a small table of case endings and every
// case form of the stem becomes a target; Latin words match only themselves
// (letter case and accents aside). An index of OCR look-alike keys lets an
// OCR word whose Greek letters were read as Latin ones still find its target.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorvel {

using NameTargets = std::unordered_set<std::u32string>;

// The least number of characters kept in front of a case ending.
inline constexpr std::size_t MIN_STEM_LENGTH = 3;
// The least length of a normalised phrase part that is expanded into targets,
// and of a target that the OCR look-alike index holds.
inline constexpr std::size_t MIN_NAME_PART_LENGTH = 4;
// The Greek and Coptic block, both ends inclusive.
inline constexpr char32_t GREEK_BLOCK_START = U'\u0370';
inline constexpr char32_t GREEK_BLOCK_END = U'\u03FF';

// The case endings of each declension pattern, accent-free lower case, the
// longer endings with final sigma. More patterns are added here as data.
const std::vector<std::vector<std::u32string>>& DECLENSION_GROUPS();

// NFD, then every nonspacing mark dropped (not composed again).
std::u32string strip_accents(std::u32string_view text);

// The one folding of name words: micro sign to mu; NFC when accents are
// preserved, else accents stripped; full lower case with the final-sigma
// rule (root locale); every ASCII punctuation character deleted; white space
// trimmed at both ends.
std::u32string normalize_word(std::u32string_view text, bool preserve_accents = false);
std::string normalize_word(std::string_view utf8, bool preserve_accents = false);

// True when a character lies in the Greek and Coptic block.
bool is_greek_word(std::u32string_view normalized_word);

// Every known surface form of `word` (normalised first), the word included.
NameTargets generate_variants(std::u32string_view word,
                              std::size_t min_stem_length = MIN_STEM_LENGTH);

// The variants of every white-space-separated part whose normalised form has
// at least `min_part_length` characters.
NameTargets expand_name_phrase(std::u32string_view phrase,
                               std::size_t min_part_length = MIN_NAME_PART_LENGTH);

// The union of expand_name_phrase over every phrase.
NameTargets build_targets(const std::vector<std::u32string>& phrases);
NameTargets build_targets(const std::vector<std::string>& utf8_phrases);

// Whole-word equality of normalised forms; an empty token never matches.
bool matches_target(std::u32string_view token, const NameTargets& targets,
                    bool preserve_accents = false);

// Trimmed from both ends of an OCR word before its look-alike key is taken:
// . , ; : ! ? round, square and curly brackets, " ' « » and the curly double
// quotation marks.
inline constexpr std::u32string_view OCR_TARGET_EDGE_PUNCTUATION =
    U".,;:!?()[]{}\"'\u00AB\u00BB\u201C\u201D";

// Index of the user's explicit Greek name targets by OCR visual key: every
// Greek letter with a Latin look-alike stands as that Latin letter, so an OCR
// word that came out partly Latin still shows which target it is.
class ExplicitOcrNameTargets {
 public:
  explicit ExplicitOcrNameTargets(const NameTargets& targets);

  // The one target whose visual key equals the token's (bare of white space
  // and surrounding punctuation), or nothing when the token does not qualify
  // or no target or several share the key. The token is never rewritten.
  std::optional<std::u32string> match(std::u32string_view token) const;

 private:
  std::unordered_map<std::u32string, std::unordered_set<std::u32string>> keys_;
};

// The key under which two readings of one printed value compare equal,
// the text layer's and an OCR reading's: every run of white space (tabs,
// no-break and thin spaces, line breaks) one space and none at the ends;
// upper case; then the OCR look-alike key (accents stripped, every Greek
// capital with a Latin look-alike written as that letter).
std::u32string printed_value_key(std::u32string_view text);

// The most readings greek_look_alike_readings gives; a word with more is too
// ambiguous to read.
inline constexpr std::size_t MAX_LOOK_ALIKE_READINGS = 256;

// The Greek words that a word read by OCR with Latin letters may stand for,
// as OCR reads Greek on our scans: each capital with a Latin look-alike as
// that letter (K for Κ, P for Ρ), Λ as A, Γ as T or P, Σ as X or Z, Ω as Q,
// Π as the two strokes II, TI or IT, and the small letters a e i k o p t u v x y w
// for α ε ι κ ο ρ τ υ ν χ γ/υ ω. Greek letters and every character that is
// no letter stay as they are. Nothing when the word holds no Latin letter, a
// letter outside the table, or more than MAX_LOOK_ALIKE_READINGS readings;
// otherwise every
// reading once, the plain look-alike reading (each Latin letter as the Greek
// letter of the same shape) first.
//   "AATOY" gives "ΑΑΤΟΥ", ..., "ΛΑΓΟΥ"; "EMBAXMA" gives "ΕΜΒΑΣΜΑ" among others;
//   "Maria" (r), "GR16" (G) and "ΛΑΓΟΥ" (no Latin letter) give nothing
std::vector<std::u32string> greek_look_alike_readings(std::u32string_view word);

// The further readings of `word` when a capital N may also stand for Π (a
// bold Π read without its top stroke): the readings with each N read as Ν
// or Π that greek_look_alike_readings does not give, in the order found.
// Nothing when the word has no N, when greek_look_alike_readings gives
// nothing, or when there are more than MAX_LOOK_ALIKE_READINGS readings.
//   "ZTAYPONOYAOZ" gives "ΣΤΑΥΡΟΠΟΥΛΟΣ" among others; "AATOY" gives nothing
std::vector<std::u32string> greek_readings_with_n_as_pi(std::u32string_view word);

// The Greek words that a word OCR read in Latin letters may stand for where
// a name is written (the cell of a name column), each Latin letter read as
// OCR gives the Greek letters of printed names:
// - a word without a small Latin letter as greek_look_alike_readings reads
//   it, then as greek_readings_with_n_as_pi does, then each A also as Δ;
// - a word with small Latin letters: its first letter as a capital
//   look-alike (A Α, Λ or Δ, N Ν or Π, Z Ζ or Σ, T Τ or Γ, P Ρ or Γ, X Χ or
//   Σ, B E H I K M O Y as their Greek capitals); a capital after it as the
//   small letter it stands for (A λ, N π, B β, E ε, H η, I ι, K κ, M μ, O ο,
//   P ρ, T τ, U υ, X χ, Y υ, Z ζ); each small letter as a α, b β, c ς, d ό or δ,
//   e ε, h η, i ι, k κ, l ι, m μ, n η or π, o ο or σ, p ρ, q ς (a final
//   sigma whose tail reads as a q's), s ς, t τ or ι, u υ, v υ or ν, w ω or ψ,
//   x χ or κ, y γ or υ, z ζ (c and s as σ inside the word, q there has no
//   reading), and between two letters a 6 or a Cyrillic б as δ and a 0
//   as ο. The most likely reading comes first: n as η at the word's end or
//   before a final s or c and as π elsewhere, v as υ after o and as ν
//   elsewhere, each other letter as the first letter it is listed with.
// In capitals a 0 between two letters is read as O first.
// Greek letters stay. Nothing when the word has no Latin letter, holds
// another character that is no letter, or a Latin letter without a reading
// (f g j r, and q inside the word); only the first reading when the word
// has more than MAX_LOOK_ALIKE_READINGS of them.
//   "Mnovpavtac" gives "Μπουραντας" first; "BAZIAIKH" gives "ΒΑΣΙΛΙΚΗ"
//   among others; "Ev6oxia" gives "Ευδοκια" among others; "Maria", "EUR1"
//   and "ΛΑΓΟΥ" give nothing
std::vector<std::u32string> greek_name_readings(std::u32string_view word);

// The Greek words that a word OCR read in Latin letters may stand for where
// a street's name is written (after an address label, before the house
// number): as greek_name_readings reads it, and a small f also as β, a
// small m as π or μ, the π first, a capital C inside the word as ζ, an 8
// between two letters as θ, and a v after an e and before a consonant's
// letter or figure as υ first.
//   "Tafpdmov" gives "Ταβρόπου" first, "Ikapov" "Ικαρου", "TCavakakn"
//   "Τζανακακη", "EAev8epiou" "Ελευθεριου"; "Maria" (r) and "ΛΑΓΟΥ" give
//   nothing
std::vector<std::u32string> greek_street_readings(std::u32string_view word);

// The reading under which a surname that OCR read in Latin letters is
// listed, of its readings `readings` (greek_name_readings, not empty): in
// capitals, where reading each capital N as a Π that lost its top stroke
// gives the word a surname's ending (ends_like_a_surname), that reading;
// else, of the readings with a surname's ending where there are such, else
// of them all, the first with the fewest letter pairs no Greek name is
// written with (a vowel doubled or before η, an opening ΜΝ: "ΛΑΖΑΡΙΔΟΥ"
// before "ΑΑΖΑΡΙΔΟΥ"), the latter in capitals with each Z read
// as Σ, since OCR reads the capital Σ of these faces as Z ("EMBAZMA",
// "TZAKIPH") far more often than a zeta.
//   "MNAKONOYAOY" gives "ΜΠΑΚΟΠΟΥΛΟΥ", "ZAPPH" gives "ΣΑΡΡΗ", "KAPAAH"
//   gives "ΚΑΡΑΛΗ", "MNEKIAPH" gives "ΜΠΕΚΙΑΡΗ"
std::u32string greek_surname_reading(std::u32string_view word,
                                     const std::vector<std::u32string>& readings);

// Whether a folded Greek word ends as only surnames end ("-όπουλος",
// "-ίδης", "-άκης" and their other cases).
bool ends_like_a_surname(std::u32string_view folded);

namespace name_matching_detail {
// The stem and matched group of the longest qualifying case ending.
std::optional<std::pair<std::u32string, const std::vector<std::u32string>*>> find_declension_match(
    std::u32string_view word, std::size_t min_stem_length);
// Micro sign to mu, accents stripped, look-alike Greek letters to Latin.
std::u32string ocr_visual_key(std::u32string_view word);
}  // namespace name_matching_detail

}  // namespace quorvel
