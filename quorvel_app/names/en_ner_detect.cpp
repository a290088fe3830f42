/*
 * Finds candidate names by looking up given names in a word list and growing each hit over the
 * words after it, then drops candidates that their surroundings contradict. load() settles one
 * process-wide State under its mutex and hands out a shared pointer, so a detection that is
 * running keeps its recogniser alive even if the state is reset. GivenNameRecognizer works on the
 * bare text. detect_en_ner_spans afterwards reads the lines around each PERSON entity, cuts or
 * rejects it, and passes what is left to is_valid_en_person. Positions stay code-point offsets
 * throughout, and UTF-8 is produced only for the names returned.
 */
#include "names/en_ner_detect.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "lexicons/typed_privacy_fields.h"

namespace quorvel {

namespace {

using text::u32;

// Converts the words to UTF-32 and nothing more, so each entry has to be written in exactly the
// form that the lookup produces; an entry with a capital would not match a folded key.
std::unordered_set<std::u32string> folded_set(std::initializer_list<std::string_view> words) {
  std::unordered_set<std::u32string> out;
  for (std::string_view w : words) out.insert(u32(w));
  return out;
}

// School, registration, examination, secretariat, studies and rector words.
const std::unordered_set<std::u32string>& academic_nouns() {
  // Written without accents and with σ at the word end, to be compared with the output of fold().
  // One hit rejects the whole name.
  static const auto set = folded_set({
      "γραμματεια",
      "γραμματειασ",
      "εγγραφη",
      "εγγραφησ",
      "εξετασεισ",
      "εξετασεων",
      "εξεταση",
      "πρυτανεωσ",
      "πρυτανη",
      "πρυτανησ",
      "σπουδεσ",
      "σπουδων",
      "σχολη",
      "σχολησ",
  });
  return set;
}

// Rejects a name only when it has two or more words and all of them are listed: "δεκα πεντε" is
// dropped here, while a number word beside another word passes this test.
const std::unordered_set<std::u32string>& number_words() {
  static const auto set = folded_set({
      "δεκα",     "δυο",     "δωδεκα",  "εβδομηντα", "εικοσι",  "εκατο",  "ενα",     "εναν",
      "ενενηντα", "εννεα",   "εννια",   "ενοσ",      "εντεκα",  "εξηντα", "εξι",     "επτα",
      "εφτα",     "μηδεν",   "μια",     "μιασ",      "ογδοντα", "οκτω",   "οχτω",    "πενηντα",
      "πεντε",    "σαραντα", "τεσσερα", "τεσσερισ",  "τρεισ",   "τρια",   "τριαντα", "χιλια",
  });
  return set;
}

bool first_is_upper(std::u32string_view s) { return !s.empty() && text::is_upper(s.substr(0, 1)); }

// ---------------------------------------------------------------- module state

struct State {
  // Guards the three fields below and stays held while the loader runs, so other first callers
  // wait for its result. A loader must not call load() or is_available() itself, because
  // std::mutex is not recursive.
  std::mutex lock;
  std::optional<bool> available;  // none until a load attempt settles it
  // Shared, so that a reset gives up only this reference and not the copies that running
  // detections hold.
  std::shared_ptr<const EnRecognizer> recognizer;
  EnRecognizerLoader loader;
};

State& state() {
  static State s;
  return s;
}

// Settles the state once and returns the recogniser, or null when none can
// be loaded. Errors other than RecognizerUnavailable leave it unsettled.
std::shared_ptr<const EnRecognizer> load() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.available) {
    try {
      std::unique_ptr<const EnRecognizer> loaded =
          s.loader ? s.loader() : load_english_recognizer();
      // A loader may also return null without throwing; that settles the state as unavailable just
      // as RecognizerUnavailable does.
      s.recognizer = std::move(loaded);
      s.available = s.recognizer != nullptr;
    } catch (const RecognizerUnavailable&) {
      s.available = false;
    }
  }
  // `available` has a value here: any other exception has already left the function. The pointer
  // is copied before the guard releases the lock.
  return *s.available ? s.recognizer : nullptr;
}

// ---------------------------------------------------------------- the shipped recogniser

bool is_joiner(char32_t c) { return c == U'-' || c == U'\'' || c == U'\u2019'; }

// Lower-case particles that may stand between a given name and a surname.
const std::unordered_set<std::u32string>& particles() {
  // entities() looks these up without changing case, so "van" is a filler, but "Van" has to pass
  // continues_name and then counts as a surname.
  static const auto set =
      folded_set({"van", "von", "der", "den", "de",  "del", "della", "di", "da",  "du", "des",
                  "la",  "le",  "dos", "das", "bin", "ibn", "al",    "el", "ter", "ten"});
  return set;
}

// Capitalised words that never continue a name (headings, salutations).
const std::unordered_set<std::u32string>& function_words() {
  static const auto set =
      folded_set({"the",  "and", "of", "for", "to",   "in",  "on",    "at", "by", "with",
                  "from", "or",  "as", "is",  "are",  "was", "were",  "a",  "an", "not",
                  "but",  "if",  "so", "no",  "dear", "sir", "madam", "re"});
  return set;
}

// Offsets into the scanned text. `reach` starts equal to `end`, and only entities() moves it: in
// "Mary J. Stone" the initial has start 5, end 6 and reach 7.
struct Word {
  std::size_t start;
  std::size_t end;    // past the letters
  std::size_t reach;  // past a full stop that closes an initial
};

// Runs of letters, with -, ' and ’ kept where a letter follows them.
std::vector<Word> letter_words(std::u32string_view s) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < s.size()) {
    if (!text::is_alpha(s[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    // A joiner needs a letter right after it, so "O'Neil" is one word while "Anna-" ends before
    // the hyphen. The first character is known to be a letter, so each pass moves on.
    while (i < s.size() && (text::is_alpha(s[i]) ||
                            (is_joiner(s[i]) && i + 1 < s.size() && text::is_alpha(s[i + 1])))) {
      ++i;
    }
    words.push_back({start, i, i});
  }
  return words;
}

// Only spaces or tabs (no line break, no punctuation) between two words.
bool same_line_gap(std::u32string_view s, std::size_t from, std::size_t to) {
  // Words that touch do not join: in "J.Stone" the reach of the initial is 2 and the next word
  // starts at 2, which leaves no gap.
  if (to <= from) return false;
  for (std::size_t k = from; k < to; ++k) {
    if (!text::is_space(s[k]) || text::is_line_break(s[k])) return false;
  }
  return true;
}

// A capitalised Latin word that may follow a given name. A known non-name
// word ends the name instead (a label on the next line of an OCR text, a
// company form, a court), and so does a Greek word.
bool continues_name(std::u32string_view w) {
  if (!first_is_upper(w) || function_words().count(text::casefold(w))) return false;
  // These ranges are the Unicode blocks Greek and Coptic, and Greek Extended. A single such letter
  // anywhere in the word ends the name, even one that looks like a Latin capital.
  for (char32_t c : w) {
    if (c >= U'\u0370' && c <= U'\u03ff') return false;
    if (c >= U'\u1f00' && c <= U'\u1fff') return false;
  }
  return !EN_BLOCKLIST().count(text::lower(w)) && !word_blocklisted(w);
}

// The text from `at` on begins with a strong field label ("Tel 2101234567",
// "Email: ...", "Tax ID: ..."). In the words of an OCR page joined by spaces
// that is the label of the next line, and it ends the name before it.
bool label_starts_at(std::u32string_view s, std::size_t at) {
  return strong_label_prefix(s.substr(at)).has_value();
}

}  // namespace

GivenNameRecognizer::GivenNameRecognizer(std::unordered_set<std::u32string> given_names)
    : given_(std::move(given_names)) {}

std::unique_ptr<const GivenNameRecognizer> GivenNameRecognizer::from_file(
    const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecognizerUnavailable("English given-name list not readable: " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad())
    throw RecognizerUnavailable("English given-name list not readable: " + path.string());
  const std::string content = bytes.str();
  // Checking the whole content once covers each line too, since a line feed byte never occurs
  // inside a multi-byte UTF-8 sequence.
  if (!text::valid_utf8(content)) throw std::runtime_error("English given-name list is not UTF-8");
  std::unordered_set<std::u32string> names;
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    const std::u32string wide = u32(line);
    const std::u32string_view name = text::strip(wide);
    // Tested after stripping, so an indented "#" also marks a comment.
    if (name.empty() || name.front() == U'#') continue;
    names.insert(text::casefold(name));
  }
  // Reached for an empty file as well as for one that holds only comments.
  if (names.empty()) throw std::runtime_error("English given-name list holds no name");
  return std::make_unique<const GivenNameRecognizer>(std::move(names));
}

bool GivenNameRecognizer::is_given_name(std::u32string_view word) const {
  const std::u32string key = text::casefold(word);
  // The full key comes first, so a hyphenated name that is itself listed passes without its parts
  // being listed.
  if (given_.count(key)) return true;
  // A hyphenated compound counts when every part does (Mary-Ann, Jean-Luc).
  const std::vector<std::u32string> parts = text::split(key, U"-");
  if (parts.size() < 2) return false;
  for (const std::u32string& p : parts) {
    if (p.empty() || !given_.count(p)) return false;
  }
  return true;
}

std::vector<EnEntity> GivenNameRecognizer::entities(std::u32string_view s) const {
  std::vector<Word> words = letter_words(s);
  const auto view = [&s](const Word& w) { return s.substr(w.start, w.end - w.start); };
  const auto is_initial = [&](const Word& w) {
    return w.end - w.start == 1 && first_is_upper(view(w));
  };
  for (Word& w : words) {
    // Moves only `reach`, so the full stop no longer breaks the gap test, while spans are still
    // cut at `end`.
    if (is_initial(w) && w.end < s.size() && s[w.end] == U'.') w.reach = w.end + 1;
  }

  std::vector<EnEntity> found;
  std::size_t i = 0;
  while (i < words.size()) {
    const std::u32string_view given = view(words[i]);
    if (given.size() < 2 || !first_is_upper(given) || !is_given_name(given)) {
      ++i;
      continue;
    }
    std::size_t surnames = 0;
    std::size_t fillers = 0;
    std::size_t last = i;
    // Fillers are counted over the whole span, and the third one stops the loop at once: "Mary A.
    // B. C. Stone" gives no entity, whereas "Mary A. B. Stone" does.
    for (std::size_t k = i + 1; k < words.size() && surnames < 2 && fillers < 3; ++k) {
      if (!same_line_gap(s, words[k - 1].reach, words[k].start)) break;
      const std::u32string_view w = view(words[k]);
      // Tested before continues_name, so a lone capital never counts as a surname.
      if (is_initial(words[k]) || particles().count(std::u32string(w))) {
        ++fillers;
        continue;
      }
      if (!continues_name(w) || label_starts_at(s, words[k].start)) break;
      ++surnames;
      // Only a surname moves the end, which leaves trailing initials and particles out: "Mary
      // Stone J." ends after "Stone".
      last = k;
    }
    // A given name alone is no entity. Moving on by one word lets the next word start a name of
    // its own.
    if (surnames == 0) {
      ++i;
      continue;
    }
    found.push_back({std::string(PERSON_LABEL), words[i].start, words[last].end});
    // Continuing after the last surname keeps entities in text order and free of overlap.
    i = last + 1;
  }
  return found;
}

std::unique_ptr<const EnRecognizer> load_english_recognizer() {
  return GivenNameRecognizer::from_file(resources_dir() / ENGLISH_GIVEN_NAMES_FILE);
}

// ---------------------------------------------------------------- filters

bool has_latin_text(std::u32string_view text) {
  // Counts ASCII letters only: "Zoé" has a run of just two and does not qualify on its own.
  static const Regex latin_run("[A-Za-z]{" + std::to_string(LATIN_MIN_RUN) + ",}");
  return latin_run.search(text).has_value();
}

std::u32string clean_en_token(std::u32string_view word) {
  return std::u32string(text::strip(word, U".,;:!?\"'()"));
}

bool is_valid_en_person(std::u32string_view name) {
  const std::u32string_view stripped = text::strip(name);
  const std::vector<std::u32string> words = text::split(stripped);
  std::vector<std::u32string> keys;
  for (const std::u32string& w : words) keys.push_back(fold(clean_en_token(w)));

  for (const std::u32string& k : keys) {
    if (academic_nouns().count(k)) return false;
  }
  if (keys.size() >= 2) {
    bool all_numbers = true;
    for (const std::u32string& k : keys) all_numbers = all_numbers && number_words().count(k);
    if (all_numbers) return false;
  }
  if (words.size() < MIN_WORDS) return false;
  for (const std::u32string& w : words) {
    const std::u32string cleaned = clean_en_token(w);
    for (char32_t c : cleaned) {
      if (!text::is_alpha(c) && c != U'-' && c != U'\'' && c != U'\u2019' && c != U'.')
        return false;
    }
    if (EN_BLOCKLIST().count(text::lower(cleaned))) return false;
  }
  bool capitalised = false;
  for (const std::u32string& w : words) capitalised = capitalised || first_is_upper(w);
  if (!capitalised) return false;
  // Short capitals are more likely an abbreviation than a name. Characters other than spaces are
  // counted: "ANN LEE" has 6 and is dropped, "ANNA LEE" has 7 and stays.
  if (stripped == text::upper(stripped)) {
    std::size_t length = 0;
    for (char32_t c : stripped) length += c != U' ';
    if (length <= 6) return false;
  }
  return true;
}

// ---------------------------------------------------------------- detection

bool is_available() { return load() != nullptr; }

std::vector<EnNameSpan> detect_en_ner_spans(std::u32string_view text,
                                            std::optional<std::u32string_view> context_text) {
  const std::shared_ptr<const EnRecognizer> recognizer = load();
  std::vector<EnNameSpan> result;
  if (!recognizer || !has_latin_text(text)) return result;

  const std::u32string_view context = context_text.value_or(text);
  for (const EnEntity& ent : recognizer->entities(text)) {
    if (ent.label != PERSON_LABEL) continue;
    // Must precede the subtraction below, which would wrap around if the start lay past the end.
    if (ent.start_char > ent.end_char || ent.end_char > text.size())
      continue;  // not a span of this text
    const std::size_t start = ent.start_char;
    const std::u32string name(text::strip(text.substr(start, ent.end_char - start)));
    if (blocked_span(context, start, ent.end_char)) continue;

    // Walk the context lines that the entity touches.
    std::size_t line_start = 0;
    const std::size_t from = std::min(start, context.size());
    // At 0 there is no earlier line, and from - 1 would wrap. Searching from the character before
    // the entity finds the line feed that opens its line: in "Anna\nMary Stone" with start 5 it is
    // at 4, so line_start is 5.
    if (from > 0) {
      const std::size_t lf = context.rfind(U'\n', from - 1);
      if (lf != std::u32string_view::npos) line_start = lf + 1;
    }
    bool overlaps_label = false;
    std::u32string name_text = name;
    std::size_t end_char = ent.end_char;
    while (line_start < ent.end_char && line_start <= context.size()) {
      std::size_t line_end = context.find(U'\n', line_start);
      if (line_end == std::u32string_view::npos) line_end = context.size();
      const std::u32string_view line = context.substr(line_start, line_end - line_start);
      const std::optional<LabelPrefix> hit = strong_label_prefix(line);
      // An entity that runs on into a line beginning with a typed-field
      // label ends where that line begins.
      const std::u32string_view label = line.substr(0, line.find_first_of(U":=\uFF1A"));
      // Only a line that begins after the entity's start can cut it. This has to come before the
      // overlap test, which would drop the whole entity for a strong label on such a line. With
      // start 0 and the label line at 11, "Mary Stone\n" is trimmed to 10 characters and end_char
      // becomes 10.
      if (line_start > start && typed_privacy_fields::kind(label)) {
        name_text = text::rstrip(text.substr(start, line_start - start));
        end_char = start + name_text.size();
        break;
      }
      // On the entity's first line, a value_start of 6 keeps an entity at column 6 and drops one
      // at column 5. On a later line the condition holds for any strong label.
      if (hit && start < line_start + hit->value_start) {
        overlaps_label = true;
        break;
      }
      if (line_end >= context.size()) break;  // the last line: nothing follows
      line_start = line_end + 1;
    }
    // Validation sees the shortened name, so an entity cut back to one word is dropped here.
    if (overlaps_label || name_text.empty() || !is_valid_en_person(name_text)) continue;
    result.push_back({text::to_utf8(name_text), start, end_char});
  }
  return result;
}

// Each page is scanned alone with its own text as context, so a name that runs across a page break
// is not joined.
std::vector<std::pair<std::string, int>> detect_en_ner_names(
    const std::vector<std::pair<std::u32string, int>>& page_texts) {
  std::vector<std::pair<std::string, int>> names;
  for (const auto& [text, page_number] : page_texts) {
    for (const EnNameSpan& span : detect_en_ner_spans(text))
      names.emplace_back(span.name, page_number);
  }
  return names;
}

// Loads nothing itself; the loader is kept and runs at the next load().
void reset_en_ner_for_tests(EnRecognizerLoader loader) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.available.reset();
  s.recognizer.reset();
  s.loader = std::move(loader);
}

}  // namespace quorvel
