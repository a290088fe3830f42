// English person recognition: person names written in Latin script inside
// documents that are otherwise Greek.
//
// A recogniser proposes PERSON entities over a text; the filters here drop
// every entity that stands in non-name context, starts inside a field label
// of its line, or does not look like a personal name. The recogniser is
// optional: it is loaded once per process, on first use and under a lock;
// when it cannot be loaded every call returns nothing and the analysis goes
// on without English names. A text without three ASCII letters in a row
// never reaches it.
//
// The recogniser shipped with the program marks a capitalised English given
// name (from resources/english_given_names.txt) followed by one or two
// capitalised Latin words on the same line, with initials and name particles
// between them; a known non-name word, or a strong field label, ends the
// name. It is a word-list rule, not a statistical model.
//
// Offsets are half-open and count code points.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorvel {

// ---------------------------------------------------------------- recogniser

inline constexpr std::string_view PERSON_LABEL = "PERSON";

// One entity proposed by a recogniser: its label and its offsets in the text
// it was given.
struct EnEntity {
  std::string label;
  std::size_t start_char = 0;
  std::size_t end_char = 0;
  bool operator==(const EnEntity&) const = default;
};

// A loaded recogniser. `entities` is called from any thread at once and must
// not change the object; entities come in text order.
class EnRecognizer {
 public:
  virtual ~EnRecognizer() = default;
  virtual std::vector<EnEntity> entities(std::u32string_view text) const = 0;
};

// Thrown by a loader whose data is missing or unreadable: recognition is then
// off for the rest of the process, silently. Any other error of a loader
// passes to the caller, and the next call tries the load again.
class RecognizerUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using EnRecognizerLoader = std::function<std::unique_ptr<const EnRecognizer>()>;

// The shipped recogniser over a set of given names (in case-folded form).
class GivenNameRecognizer : public EnRecognizer {
 public:
  explicit GivenNameRecognizer(std::unordered_set<std::u32string> given_names);
  // Reads one name per line (blank lines and lines starting with "#" are
  // skipped). Throws RecognizerUnavailable when the file is missing or
  // unreadable, std::runtime_error when it is not UTF-8 or holds no name.
  static std::unique_ptr<const GivenNameRecognizer> from_file(const std::filesystem::path& path);

  std::vector<EnEntity> entities(std::u32string_view text) const override;
  bool is_given_name(std::u32string_view word) const;

 private:
  std::unordered_set<std::u32string> given_;
};

// The file the shipped recogniser reads: resources_dir() / this name.
inline constexpr std::string_view ENGLISH_GIVEN_NAMES_FILE = "english_given_names.txt";

// The default loader: the shipped recogniser from the resources folder.
std::unique_ptr<const EnRecognizer> load_english_recognizer();

// ---------------------------------------------------------------- detection

inline constexpr std::size_t LATIN_MIN_RUN = 3;
inline constexpr std::size_t MIN_WORDS = 2;

// (name, start, end): the name is the text between the offsets without
// surrounding white space.
struct EnNameSpan {
  std::string name;
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const EnNameSpan&) const = default;
};

// The PERSON entities of `text` that pass the filters, in the recogniser's
// order. `context_text`, when given, has the same length as `text` and may
// hold line feeds where `text` holds other separators: the line and label
// tests read it, the names are cut from `text`. Empty when no recogniser is
// loaded or the text has no run of three ASCII letters.
std::vector<EnNameSpan> detect_en_ner_spans(
    std::u32string_view text, std::optional<std::u32string_view> context_text = std::nullopt);

// detect_en_ner_spans over each (text, page number), names paired with the
// page number in order; duplicates stay.
std::vector<std::pair<std::string, int>> detect_en_ner_names(
    const std::vector<std::pair<std::u32string, int>>& page_texts);

// True when a recogniser is loaded (loads it on the first call).
bool is_available();

// Some run of at least LATIN_MIN_RUN consecutive ASCII letters.
bool has_latin_text(std::u32string_view text);

// The word without . , ; : ! ? " ' ( ) at either end.
std::u32string clean_en_token(std::u32string_view word);

// The entity text looks like a personal name: at least two words, none an
// academic noun, not all Greek number words, only letters and - ' ’ . in
// each cleaned word, none in EN_BLOCKLIST, some word capitalised, and not a
// short text in capitals.
bool is_valid_en_person(std::u32string_view name);

// Tests only: forgets the loaded recogniser, so that the next call loads
// again with `loader` (the shipped recogniser when empty).
void reset_en_ner_for_tests(EnRecognizerLoader loader = {});

}  // namespace quorvel
