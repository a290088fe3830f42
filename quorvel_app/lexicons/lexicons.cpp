/*
 * Loads the JSON lexicons and tells whether a word is a known given name in Greek or Latin
 * letters. load_resource parses a document under the store's lock and caches it; greek_given_forms
 * and latin_given_forms expand its name rows into sets that are kept in their slots. The Latin set
 * is derived from the Greek forms: given_forms inflects a name and transliterate_with spells each
 * form in Latin letters. known_given and known_latin_given fold a word, cut it at hyphens and look
 * up the pieces. Because the sets derive from the documents, a change of folder has to clear the
 * cache first and the slots after it.
 */
#include "lexicons/lexicons.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/lru_cache.h"
#include "base/publish_once.h"
#include "base/resource_paths.h"
#include "base/text.h"
#include "lexicons/ner_detect.h"
#include "lexicons/towns.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The closed set of lexicon names; a name outside it never becomes a path.
constexpr std::array<std::string_view, 3> kLexiconNames = {"greek_given_names", "tax_offices",
                                                           "pii_context"};

// Room for one document per lexicon name, so nothing is ever evicted in
// practice; the bound still holds if the set of names grows.
constexpr std::size_t kCacheCapacity = 3;

// Variants kept after each unit of a transliteration.
constexpr std::size_t kVariantBound = 64;

// ---------------------------------------------------------------- cache

struct LexiconStore {
  // Held for the folder override and for every load, so a lexicon is parsed
  // once however many threads ask for it first.
  std::mutex mutex;
  // Empty means the bundled folder. Read and written under the mutex.
  std::optional<fs::path> resources_override;
  // Documents that left the cache (eviction, or a test's change of folder).
  // References to them were handed out, so they live as long as the process.
  std::vector<std::shared_ptr<const json>> retired;
  // Declared after retired, so it is built later and destroyed earlier, and the callback finds a
  // live vector throughout. The callback holds this, so the store must stay at one address.
  LruCache<std::string, std::shared_ptr<const json>> documents{
      kCacheCapacity,
      [this](std::shared_ptr<const json>&& document) { retired.push_back(std::move(document)); }};
};

LexiconStore& store() {
  static LexiconStore instance;
  return instance;
}

// The resources folder; the store's lock is held.
fs::path resources_folder(const LexiconStore& s) {
  return s.resources_override ? *s.resources_override : bundled_resource("resources");
}

// Sets derived from a lexicon, built once on first use.
PublishOnce<StringSet>& greek_forms_slot() {
  static PublishOnce<StringSet> slot;
  return slot;
}

PublishOnce<StringSet>& latin_forms_slot() {
  static PublishOnce<StringSet> slot;
  return slot;
}

std::string read_file_bytes(const fs::path& path) {
#if defined(_WIN32)
  std::FILE* f = _wfopen(path.c_str(), L"rb");
#else
  std::FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (f == nullptr) {
    throw fs::filesystem_error("cannot open lexicon", path,
                               std::error_code(errno, std::generic_category()));
  }
  std::string data;
  std::array<char, 65536> buffer;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) data.append(buffer.data(), n);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  // errno is saved before fclose, which may overwrite it.
  bool failed = std::ferror(f) != 0;
  int err = errno;
  std::fclose(f);
  if (failed) {
    throw fs::filesystem_error("cannot read lexicon", path,
                               std::error_code(err, std::generic_category()));
  }
  return data;
}

// Checks run from bytes to structure: byte-order mark, UTF-8, JSON syntax, top-level object,
// schema version. Malformed JSON leaves as the JSON library's own exception, not as
// LexiconFormatError.
json parse_lexicon(const fs::path& path) {
  std::string bytes = read_file_bytes(path);
  // Strict UTF-8: a byte-order mark is not skipped (the JSON reader would
  // skip one silently, so it is refused here first).
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB &&
      static_cast<unsigned char>(bytes[2]) == 0xBF) {
    throw LexiconFormatError("lexicon starts with a UTF-8 byte-order mark: " + path.string());
  }
  if (!text::valid_utf8(bytes)) {
    throw LexiconFormatError("lexicon is not valid UTF-8: " + path.string());
  }
  json document = json::parse(bytes);
  if (!document.is_object()) {
    throw LexiconFormatError("lexicon top level is not an object: " + path.string());
  }
  auto version = document.find("schema_version");
  // The number 1 (1 or 1.0); a boolean or a text is no number.
  bool supported = version != document.end() && version->is_number() &&
                   (version->is_number_float()      ? version->get<double>() == 1.0
                    : version->is_number_unsigned() ? version->get<std::uint64_t>() == 1
                                                    : version->get<std::int64_t>() == 1);
  // A missing schema_version ends here as well, as does a number other than 1.
  if (!supported) throw ValueError("Unsupported lexicon schema");
  return document;
}

// ---------------------------------------------------------------- given names

const json& names_array() {
  // The returned reference points into the cached document, which the store keeps for the life of
  // the process even after it leaves the cache.
  const json& doc = load_resource("greek_given_names");
  const json& names = doc.at("names");
  if (!names.is_array()) throw LexiconFormatError("greek_given_names: `names` is not an array");
  return names;
}

// Returns a reference into the row itself, without a copy, so the row must outlive it. A missing
// key throws from at().
const std::string& required_text(const json& row, const char* key) {
  if (!row.is_object()) throw LexiconFormatError("greek_given_names: a name row is not an object");
  const json& value = row.at(key);
  if (!value.is_string()) {
    throw LexiconFormatError(std::string("greek_given_names: `") + key + "` is not a text");
  }
  return value.get_ref<const std::string&>();
}

// The transliteration table keyed by code points, checked once per use.
using TransliterationTable = std::unordered_map<std::u32string, std::vector<std::u32string>>;

// Keys are taken as written, while transliterate_with looks up folded text, so only a key already
// in small letters without accents can match.
TransliterationTable transliteration_table() {
  const json& doc = load_resource("greek_given_names");
  const json& table = doc.at("transliteration");
  if (!table.is_object()) {
    throw LexiconFormatError("greek_given_names: `transliteration` is not an object");
  }
  TransliterationTable out;
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!it.value().is_array()) {
      throw LexiconFormatError("greek_given_names: a transliteration value is not an array");
    }
    std::vector<std::u32string> choices;
    for (const json& choice : it.value()) {
      if (!choice.is_string()) {
        throw LexiconFormatError("greek_given_names: a transliteration choice is not a text");
      }
      choices.push_back(text::to_u32(choice.get_ref<const std::string&>()));
    }
    out.emplace(text::to_u32(it.key()), std::move(choices));
  }
  return out;
}

// Every non-overlapping pair of equal letters a-z, left to right, becomes one.
std::u32string collapse_doubles(const std::u32string& s) {
  std::u32string out;
  out.reserve(s.size());
  // "ioannis" becomes "ioanis". Three equal letters make one pair and a single, so "aaa" becomes
  // "aa". Letters outside a-z keep their doubles.
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    out.push_back(c);
    if (c >= U'a' && c <= U'z' && i + 1 < s.size() && s[i + 1] == c) ++i;
  }
  return out;
}

StringSet transliterate_with(const TransliterationTable& table, std::u32string_view value) {
  std::u32string v = fold(value);
  // Starts with one empty variant, since each step extends the variants it has; with none to
  // extend, the result would be empty.
  std::vector<std::u32string> variants{std::u32string()};
  std::size_t i = 0;
  while (i < v.size()) {
    std::size_t size = 1;
    // A two-letter key wins over the single letters. At the last letter substr yields that letter
    // alone, so size may become 2 with a one-letter unit; i then passes the end and the loop still
    // stops.
    std::u32string pair(v.substr(i, 2));
    if (table.count(pair) != 0) size = 2;
    std::u32string unit(v.substr(i, size));
    std::vector<std::u32string> own_choice;
    const std::vector<std::u32string>* choices = nullptr;
    if (auto found = table.find(unit); found != table.end()) {
      choices = &found->second;
    } else {
      // A unit the table does not know, such as a hyphen or a Latin letter without a key, is
      // carried over unchanged.
      own_choice.push_back(unit);
      choices = &own_choice;
    }
    std::vector<std::u32string> next;
    next.reserve(std::min(kVariantBound, variants.size() * choices->size()));
    for (const std::u32string& variant : variants) {
      for (const std::u32string& choice : *choices) {
        // Bounds growth that would otherwise multiply with each unit. With two choices per unit,
        // six units give 64 variants; the seventh takes both choices for the first 32 and drops
        // the rest, so spellings from the earlier choices in the table survive.
        if (next.size() == kVariantBound) break;
        next.push_back(variant + choice);
      }
      if (next.size() == kVariantBound) break;
    }
    variants = std::move(next);
    i += size;
  }
  StringSet out;
  for (const std::u32string& variant : variants) {
    out.insert(variant);
    // Both spellings are kept, so the set can hold up to twice the variant bound.
    out.insert(collapse_doubles(variant));
  }
  return out;
}

// Splits at hyphen-minus, U+2010 and U+2011, keeping empty pieces.
std::vector<std::u32string_view> hyphen_pieces(std::u32string_view s) {
  std::vector<std::u32string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'-' || s[i] == U'\u2010' || s[i] == U'\u2011') {
      pieces.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  // The text after the last hyphen, or the whole text if there is none, so the result has at least
  // one piece. The pieces are views and must not outlive s.
  pieces.push_back(s.substr(start));
  return pieces;
}

bool all_pieces_known(std::u32string_view folded, const StringSet& forms) {
  std::vector<std::u32string_view> pieces = hyphen_pieces(folded);
  // A name of up to three joined parts passes only if each part is a form by itself. A leading or
  // trailing hyphen adds an empty piece, which is looked up like the others.
  if (pieces.empty() || pieces.size() > 3) return false;
  for (std::u32string_view piece : pieces) {
    if (forms.count(std::u32string(piece)) == 0) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- locations

fs::path resources_dir() {
  LexiconStore& s = store();
  std::lock_guard lock(s.mutex);
  // Returned by value, so the path stays usable after the lock is released and the override
  // changes.
  return resources_folder(s);
}

fs::path lexicon_dir() { return resources_dir() / "lexicons"; }

void set_resource_dir_for_tests(const fs::path& resources_folder) {
  {
    LexiconStore& s = store();
    std::lock_guard lock(s.mutex);
    if (resources_folder.empty()) {
      s.resources_override.reset();
    } else {
      fs::path absolute = fs::absolute(resources_folder);
      std::error_code ec;
      fs::path resolved = fs::canonical(absolute, ec);
      // canonical fails on a folder that does not exist; weakly_canonical resolves the part that
      // does and keeps the rest. If it throws, the earlier override stays in place.
      s.resources_override = ec ? fs::weakly_canonical(absolute) : resolved;
    }
    s.documents.clear();
  }
  // Reset after the cache, so that sets rebuilt from here on read the new folder, and outside the
  // store's lock, because building a set takes that lock through load_resource.
  greek_forms_slot().reset();
  latin_forms_slot().reset();
  reset_non_name_words_for_tests();
  reset_towns_for_tests();
}

// ---------------------------------------------------------------- loading

const json& load_resource(std::string_view name) {
  LexiconStore& s = store();
  std::lock_guard lock(s.mutex);
  const std::string key(name);
  // The local shared_ptr ends with this statement, but the reference stays valid: the cache or the
  // retired list still owns the document.
  if (std::optional<std::shared_ptr<const json>> cached = s.documents.find(key)) return **cached;
  if (std::find(kLexiconNames.begin(), kLexiconNames.end(), name) == kLexiconNames.end()) {
    throw ValueError("Unknown lexicon resource");
  }
  // Uses resources_folder, not resources_dir, which would lock the same non-recursive mutex again.
  // If parsing throws, nothing is cached and the next call reads the file anew.
  const fs::path path = resources_folder(s) / "lexicons" / (key + ".json");
  return *s.documents.insert(key, std::make_shared<const json>(parse_lexicon(path)));
}

// ---------------------------------------------------------------- folding

std::u32string fold(std::u32string_view value) {
  std::u32string decomposed = text::nfd(text::casefold(value));
  std::u32string out;
  out.reserve(decomposed.size());
  for (char32_t c : decomposed) {
    if (text::is_mark_nonspacing(c)) continue;
    // The suffix tests in given_forms are written with σ and rely on no ς being left. Unlike
    // greek_cardinals::normalize, this folding has no compatibility step.
    out.push_back(c == U'ς' ? U'σ' : c);
  }
  return out;
}

std::string fold(std::string_view utf8) { return text::to_utf8(fold(text::to_u32(utf8))); }

// ---------------------------------------------------------------- given names

std::vector<std::string> canonical_names() {
  // Names as the lexicon writes them, unfolded and in its order, with repeats kept.
  std::vector<std::string> out;
  for (const json& row : names_array()) out.push_back(required_text(row, "name"));
  return out;
}

StringSet given_forms(const json& row) {
  std::u32string n = fold(text::to_u32(required_text(row, "name")));
  // Any other text in gender counts as not male, which matters only for the ending rule for α, η
  // and ω below.
  bool male = required_text(row, "gender") == "male";
  StringSet forms{n};
  const std::size_t length = n.size();
  auto ends = [&](std::u32string_view suffix) { return text::ends_with(n, suffix); };
  // γιωργοσ has the stem γιωργ and adds γιωργου, γιωργο and γιωργε. Names of three letters or
  // fewer get no forms from this rule or the next.
  if (ends(U"οσ") && length > 3) {
    std::u32string stem = n.substr(0, length - 2);
    forms.insert(stem + U"ου");
    forms.insert(stem + U"ο");
    forms.insert(stem + U"ε");
  } else if ((ends(U"ησ") || ends(U"ασ")) && length > 3) {
    // Drops the final sigma: γιαννησ adds γιαννη.
    forms.insert(n.substr(0, length - 1));
  } else if ((ends(U"α") || ends(U"η") || ends(U"ω")) && !male) {
    // μαρια adds μαριασ; a male name with such an ending keeps only its base form and its
    // irregular ones.
    forms.insert(n + U"σ");
  }
  if (auto irregular = row.find("irregular_forms"); irregular != row.end()) {
    if (!irregular->is_array()) {
      throw LexiconFormatError("greek_given_names: `irregular_forms` is not an array");
    }
    for (const json& form : *irregular) {
      if (!form.is_string()) {
        throw LexiconFormatError("greek_given_names: an irregular form is not a text");
      }
      // Folded like the regular forms, since known_given looks up folded text; irregular forms add
      // to the rules above and do not replace them.
      forms.insert(fold(text::to_u32(form.get_ref<const std::string&>())));
    }
  }
  return forms;
}

const StringSet& greek_given_forms() {
  return greek_forms_slot().get([] {
    StringSet all;
    for (const json& row : names_array()) {
      StringSet forms = given_forms(row);
      all.insert(forms.begin(), forms.end());
    }
    return all;
  });
}

bool known_given(std::u32string_view value) {
  // The folded temporary lives until the end of this full expression, long enough for the views
  // that all_pieces_known cuts from it.
  return all_pieces_known(fold(value), greek_given_forms());
}

bool known_given(std::string_view utf8) { return known_given(text::to_u32(utf8)); }

StringSet transliterations(std::u32string_view value) {
  // Builds the table on each call; code that spells many words should build it once, as
  // latin_given_forms does.
  return transliterate_with(transliteration_table(), value);
}

const StringSet& latin_given_forms() {
  return latin_forms_slot().get([] {
    TransliterationTable table = transliteration_table();
    StringSet all;
    for (const json& row : names_array()) {
      // Inflected forms are spelled out too, so a Latin genitive or vocative is known as well as
      // the base name.
      for (const std::u32string& form : given_forms(row)) {
        StringSet variants = transliterate_with(table, form);
        all.insert(variants.begin(), variants.end());
      }
    }
    return all;
  });
}

bool known_latin_given(std::u32string_view value) {
  // Only the case is folded here, so an accented Latin letter keeps its accent and matches only a
  // form that has it. Table choices enter the set unfolded, so one with a capital could not match.
  return all_pieces_known(text::casefold(value), latin_given_forms());
}

bool known_latin_given(std::string_view utf8) { return known_latin_given(text::to_u32(utf8)); }

}  // namespace quorvel
