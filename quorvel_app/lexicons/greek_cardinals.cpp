/*
 * Reads a list of Greek number words by splitting it at its million and thousand words and adding
 * up the groups. parse folds the words, checks and drops each και, then gives the part before a
 * million word to small and the part after it to thousands, which in turn gives its own parts to
 * small. A group that fails comes back as an empty optional and ends the whole reading. The table
 * and the word sets are built on first use with the same normalize that folds the input, so both
 * sides compare as equal keys.
 */
#include "lexicons/greek_cardinals.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/text.h"

namespace quorvel::greek_cardinals {

namespace {

// One number with its spellings in a single literal, so the table can be constexpr; VALUES cuts
// the forms apart and folds them.
struct FormRow {
  std::int64_t value;
  std::u32string_view forms;  // separated by single spaces
};

// Every written form of each number: gender variants, the genitive, and the
// alternative spellings.
constexpr FormRow kForms[] = {
    {0, U"μηδέν μηδενός"},
    {1, U"ένα ένας ενός μία μια μίας μιας"},
    {2, U"δύο δυο"},
    {3, U"τρία τρεις τριών"},
    {4, U"τέσσερα τέσσερις τεσσάρων"},
    {5, U"πέντε"},
    {6, U"έξι"},
    {7, U"επτά εφτά"},
    {8, U"οκτώ οχτώ"},
    {9, U"εννέα εννιά"},
    {10, U"δέκα"},
    {11, U"έντεκα ένδεκα"},
    {12, U"δώδεκα"},
    {13, U"δεκατρία δεκατρείς δεκατριών"},
    {14, U"δεκατέσσερα δεκατέσσερις δεκατεσσάρων"},
    {15, U"δεκαπέντε"},
    {16, U"δεκαέξι δεκαέξη"},
    {17, U"δεκαεπτά δεκαεφτά"},
    {18, U"δεκαοκτώ δεκαοχτώ"},
    {19, U"δεκαεννέα δεκαεννιά"},
    {20, U"είκοσι"},
    {30, U"τριάντα"},
    {40, U"σαράντα"},
    {50, U"πενήντα"},
    {60, U"εξήντα"},
    {70, U"εβδομήντα"},
    {80, U"ογδόντα"},
    {90, U"ενενήντα"},
    {100, U"εκατό εκατόν"},
    {200, U"διακόσια διακόσιοι διακόσιες διακοσίων"},
    {300, U"τριακόσια τριακόσιοι τριακόσιες τριακοσίων"},
    {400, U"τετρακόσια τετρακόσιοι τετρακόσιες τετρακοσίων"},
    {500, U"πεντακόσια πεντακόσιοι πεντακόσιες πεντακοσίων"},
    {600, U"εξακόσια εξακόσιοι εξακόσιες εξακοσίων"},
    {700, U"επτακόσια επτακόσιοι επτακόσιες επτακοσίων εφτακόσια"},
    {800, U"οκτακόσια οκτακόσιοι οκτακόσιες οκτακοσίων οχτακόσια"},
    {900, U"εννιακόσια εννιακόσιοι εννιακόσιες εννιακοσίων"},
};

// Counted with και still in the list. The longest cardinal without it has 11 words (three, million
// noun, three, thousand noun, three), which leaves room for three και.
constexpr std::size_t kMaxWords = 14;

KeySet folded_set(std::initializer_list<std::u32string_view> words) {
  KeySet out;
  for (std::u32string_view w : words) out.insert(normalize(w));
  return out;
}

const std::u32string& kai() {
  static const std::u32string key = normalize(U"και");
  return key;
}

bool in(const KeySet& set, const std::u32string& key) { return set.count(key) != 0; }

// Numbers below one thousand: an optional hundreds word first, then nothing,
// one word below 100, or a tens word followed by a unit.
std::optional<std::int64_t> small(const std::vector<std::u32string>& words) {
  // An empty group is a failure, not 0: this is what rejects a million noun with no multiplier
  // before it.
  if (words.empty()) return std::nullopt;
  const auto& values = VALUES();
  std::vector<std::int64_t> numbers;
  numbers.reserve(words.size());
  for (const std::u32string& w : words) {
    auto found = values.find(w);
    if (found == values.end()) return std::nullopt;
    numbers.push_back(found->second);
  }
  std::int64_t base = 0;
  std::size_t first = 0;
  // A hundreds word counts only in first place: 100, 20, 5 gives base 100 and leaves 20 and 5, so
  // 125, while 5, 100 is refused below.
  if (numbers[0] >= 100) {
    base = numbers[0];
    first = 1;
  }
  std::size_t left = numbers.size() - first;
  if (left == 0) return base;
  if (left == 1 && numbers[first] < 100) return base + numbers[first];
  if (left == 2) {
    std::int64_t tens = numbers[first];
    std::int64_t unit = numbers[first + 1];
    // The tens start at 20 because 11 to 19 are single words in the table: 20, 5 gives 25, but 10,
    // 5 gives nothing. A zero unit is refused too.
    if (tens >= 20 && tens <= 90 && unit >= 1 && unit <= 9) return base + tens + unit;
  }
  return std::nullopt;
}

// Numbers below one million: at most one thousand word, with a multiplier
// before it unless it is the numeral χίλια standing first.
std::optional<std::int64_t> thousands(const std::vector<std::u32string>& words) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (in(THOUSAND(), words[i]) || in(THOUSANDS(), words[i])) positions.push_back(i);
  }
  if (positions.empty()) return small(words);
  if (positions.size() > 1) return std::nullopt;
  std::size_t i = positions[0];
  bool numeral = in(THOUSAND(), words[i]);
  // Stays empty when χιλιάδες stands first, and the check below then rejects the sequence; only
  // χίλια may go without a multiplier.
  std::optional<std::int64_t> multiplier;
  if (i == 0 && numeral) {
    multiplier = 1;
  } else if (i > 0) {
    multiplier = small(std::vector<std::u32string>(words.begin(), words.begin() + i));
  }
  // Zero when nothing follows the thousand word, so a round thousand is complete; a tail that is
  // present but unreadable empties it instead.
  std::optional<std::int64_t> tail = 0;
  if (i + 1 < words.size())
    tail = small(std::vector<std::u32string>(words.begin() + i + 1, words.end()));
  // For δύο χιλιάδες τριακόσια πέντε the multiplier is 2 and the tail 305, giving 2305. A
  // multiplier of 0 is refused.
  if (!multiplier || *multiplier < 1 || *multiplier > 999 || !tail) return std::nullopt;
  if (numeral && i != 0) return std::nullopt;
  return *multiplier * 1000 + *tail;
}

}  // namespace

std::u32string normalize(std::u32string_view text) {
  // Compatibility forms and case are settled before the decomposition, which splits accents off as
  // separate marks that the loop can drop: "Δύο" and "δυο" both become "δυο".
  std::u32string decomposed = text::nfd(text::casefold(text::nfkc(text)));
  std::u32string out;
  out.reserve(decomposed.size());
  for (char32_t c : decomposed) {
    if (!text::is_mark_nonspacing(c)) out.push_back(c);
  }
  return out;
}

const std::unordered_map<std::u32string, std::int64_t>& VALUES() {
  static const std::unordered_map<std::u32string, std::int64_t> values = [] {
    std::unordered_map<std::u32string, std::int64_t> out;
    for (const FormRow& row : kForms) {
      // Spellings that differ only in accents, such as μία and μια, fold to one key; emplace keeps
      // the first, and both carry the same value.
      for (const std::u32string& form : text::split(row.forms))
        out.emplace(normalize(form), row.value);
    }
    return out;
  }();
  return values;
}

const KeySet& THOUSAND() {
  static const KeySet set = folded_set({U"χίλια", U"χίλιοι", U"χίλιες", U"χιλίων"});
  return set;
}

const KeySet& THOUSANDS() {
  static const KeySet set = folded_set({U"χιλιάδες", U"χιλιάδων"});
  return set;
}

const KeySet& MILLIONS() {
  static const KeySet set =
      folded_set({U"εκατομμύριο", U"εκατομμύρια", U"εκατομμυρίου", U"εκατομμυρίων"});
  return set;
}

const KeySet& COLLECTIVES() {
  static const KeySet set = [] {
    KeySet out = THOUSANDS();
    out.insert(MILLIONS().begin(), MILLIONS().end());
    // The hundreds noun belongs to the word sets only. parse has no rule for it, so a word found
    // in WORDS can still make parse return nothing.
    KeySet hundreds = folded_set({U"εκατοντάδες", U"εκατοντάδων"});
    out.insert(hundreds.begin(), hundreds.end());
    return out;
  }();
  return set;
}

const KeySet& WORDS() {
  static const KeySet set = [] {
    KeySet out;
    for (const auto& entry : VALUES()) out.insert(entry.first);
    out.insert(THOUSAND().begin(), THOUSAND().end());
    out.insert(COLLECTIVES().begin(), COLLECTIVES().end());
    return out;
  }();
  return set;
}

std::optional<std::int64_t> parse(const std::vector<std::u32string>& words) {
  std::vector<std::u32string> folded;
  folded.reserve(words.size());
  for (const std::u32string& w : words) folded.push_back(normalize(w));
  if (folded.empty() || folded.size() > kMaxWords) return std::nullopt;

  const auto& values = VALUES();
  auto value_of = [&](const std::u32string& key) -> std::int64_t {
    auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
  };
  // Each και must stand between a word that can be continued and a word of VALUES. είκοσι και
  // πέντε passes and gives 25; πέντε και είκοσι fails because 5 is below 20, and a doubled και
  // fails because και is no key of VALUES.
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] != kai()) continue;
    if (i == 0 || i + 1 == folded.size()) return std::nullopt;
    if (values.count(folded[i + 1]) == 0) return std::nullopt;
    const std::u32string& previous = folded[i - 1];
    bool joins = (values.count(previous) != 0 && value_of(previous) >= 20) ||
                 in(THOUSAND(), previous) || in(THOUSANDS(), previous) || in(MILLIONS(), previous);
    if (!joins) return std::nullopt;
  }
  // Dropped only after the check, since the check needs the neighbours; the positions below index
  // the shortened list.
  folded.erase(std::remove(folded.begin(), folded.end(), kai()), folded.end());

  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (in(MILLIONS(), folded[i])) positions.push_back(i);
  }
  if (positions.empty()) return thousands(folded);
  if (positions.size() > 1) return std::nullopt;
  std::size_t i = positions[0];
  // The million word takes its multiplier from small, so at most 999, and its tail from thousands,
  // so at most 999,999. Together they reach 999,999,999, and no larger sum can arise.
  std::optional<std::int64_t> multiplier =
      small(std::vector<std::u32string>(folded.begin(), folded.begin() + i));
  std::optional<std::int64_t> tail = 0;
  if (i + 1 < folded.size()) {
    tail = thousands(std::vector<std::u32string>(folded.begin() + i + 1, folded.end()));
  }
  if (!multiplier || *multiplier < 1 || *multiplier > 999 || !tail) return std::nullopt;
  return *multiplier * 1000000 + *tail;
}

std::optional<std::int64_t> parse(const std::vector<std::string>& utf8_words) {
  std::vector<std::u32string> words;
  words.reserve(utf8_words.size());
  for (const std::string& w : utf8_words) words.push_back(text::to_u32(w));
  return parse(words);
}

}  // namespace quorvel::greek_cardinals
