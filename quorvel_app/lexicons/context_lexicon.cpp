/*
 * Turns the JSON lexicon pii_context into lookup tables and answers questions about labels from
 * them. Aliases and queried texts both pass through normalize_label, so a lookup is a plain
 * comparison of equal forms. The label index and the inline patterns are derived from the label
 * records, and the merged anti-trigger map from the anti-trigger index, so a call for a derived
 * table first builds its source. Regexes for spaced-out abbreviations and pattern texts for each
 * kind are kept in two caches beside the tables.
 */
#include "lexicons/context_lexicon.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "base/lru_cache.h"
#include "base/publish_once.h"
#include "base/regex.h"
#include "base/text.h"
#include "lexicons/lexicons.h"

namespace quorvel {

namespace {

// ---------------------------------------------------------------- published tables

using KindMap = std::unordered_map<std::u32string, KindSet>;
using NameAntiIndex = std::unordered_map<std::u32string, std::string>;

PublishOnce<std::vector<LabelRecordPtr>> g_records;
PublishOnce<LabelIndex> g_label_index;
PublishOnce<AntiIndex> g_anti_index;
// Rows whose scope is "exact_line" go here and are compared with a whole line; all other
// anti-trigger rows go to g_anti_index and g_anti_map and are compared with a line's leading
// words.
PublishOnce<KindMap> g_exact_anti_map;
PublishOnce<KindMap> g_anti_map;
PublishOnce<NameAntiIndex> g_name_anti_index;

const nlohmann::json& pii_context() { return load_resource("pii_context"); }

// A missing key raises the JSON library's own error from at(); a key that holds something other
// than an array raises LexiconFormatError. The result refers into `object` and lives no longer
// than it.
const nlohmann::json& array_at(const nlohmann::json& object, const char* key) {
  const nlohmann::json& value = object.at(key);
  if (!value.is_array()) {
    throw LexiconFormatError(std::string("pii_context: '") + key + "' must be an array");
  }
  return value;
}

// Python's truth value of a JSON value.
bool truthy(const nlohmann::json& value) {
  // Strings count by length, not by meaning: "no" and "false" are true, while "", 0, [] and {} are
  // false.
  switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: return false;
    case nlohmann::json::value_t::boolean: return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return value.get<double>() != 0.0;
    case nlohmann::json::value_t::string: return !value.get_ref<const std::string&>().empty();
    default: return !value.empty();
  }
}

// ---------------------------------------------------------------- label records

// The kinds whose labels may stand alone above a value split over two rows.
const std::set<std::string, std::less<>>& continuation_kinds() {
  static const std::set<std::string, std::less<>> kinds = {
      "ADT", "AFM", "AMKA", "CARD_NUMBER", "GAK_EAK", "IBAN", "PASSPORT", "REGISTRY_NUMBER"};
  return kinds;
}

// The only explicit validators a row may name, each with the one kind its
// type must then be.
const std::map<std::string, std::string, std::less<>>& validator_overrides() {
  static const std::map<std::string, std::string, std::less<>> table = {
      {"passport_en", "PASSPORT"},
      {"payment_card_en", "CARD_NUMBER"},
      {"registration_en", "REGISTRY_NUMBER"},
      {"zip_en", "POSTAL_CODE"},
      {"ssn_en", "LABELED_IDENTIFIER"},
      {"ein_en", "LABELED_IDENTIFIER"},
      {"tin_en", "LABELED_IDENTIFIER"},
      {"swift_bic_en", "LABELED_IDENTIFIER"},
      {"file_reference_en", "LABELED_IDENTIFIER"},
      {"account_number_en", "LABELED_IDENTIFIER"},
  };
  return table;
}

// "el" for an alias with a letter in the plain range U+0391..U+03C9, else
// "en"; distinct and sorted.
nlohmann::json default_languages(const std::vector<std::string>& aliases) {
  // One Greek letter is enough to make a mixed alias "el". Aliases "ΑΦΜ", "Tax ID" and "ΑΜΚΑ" give
  // ["el","en"]; an empty alias list gives an empty array.
  std::set<std::string> found;
  for (const std::string& alias : aliases) {
    const std::u32string a = text::to_u32(alias);
    const bool greek =
        std::any_of(a.begin(), a.end(), [](char32_t c) { return c >= 0x0391 && c <= 0x03C9; });
    found.insert(greek ? "el" : "en");
  }
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& l : found) out.push_back(l);
  return out;
}

// Builds one record in three steps: read the required keys, fill defaults into a copy of the row,
// then check the result before anything is copied into the record. A row that breaks a rule
// throws, which ends the build of the whole table.
LabelRecordPtr make_record(const nlohmann::json& row) {
  if (!row.is_object()) throw LexiconFormatError("pii_context: a strong label must be an object");
  const std::string id = row.at("id").get<std::string>();
  // The key must be present, but its value may be null; the record then has no type and matches no
  // kind.
  const nlohmann::json& type_value = row.at("type");
  std::optional<std::string> type;
  if (!type_value.is_null()) type = type_value.get<std::string>();
  const std::vector<std::string> aliases = row.at("aliases").get<std::vector<std::string>>();

  nlohmann::json fields = row;
  const auto fill = [&fields](const char* key, nlohmann::json value) {
    // Only an absent key gets the default. A key written as null counts as given, so a null
    // strength is kept here and rejected by the policy check below.
    if (!fields.contains(key)) fields[key] = std::move(value);
  };
  fill("strength", "strong");
  fill("validator", id);
  fill("languages", default_languages(aliases));
  nlohmann::json association = nlohmann::json::array({"inline", "next_line"});
  // Type "IBAN" gets inline, next_line and continuation by default; type "NAME" or a null type
  // gets the first two.
  if (type && continuation_kinds().count(*type)) association.push_back("continuation");
  fill("association", std::move(association));
  fill("confidence", "validated_field");

  const nlohmann::json& strength = fields["strength"];
  const nlohmann::json& policies = fields["association"];
  // The type tests come first because get_ref throws the JSON library's error on a value that is
  // no string. An empty association array passes, and associates() is then false for every policy.
  bool policy_ok = strength.is_string() && strength.get_ref<const std::string&>() == "strong" &&
                   policies.is_array();
  if (policy_ok) {
    for (const nlohmann::json& p : policies) {
      if (!p.is_string()) {
        policy_ok = false;
        break;
      }
      const std::string& s = p.get_ref<const std::string&>();
      if (s != "inline" && s != "next_line" && s != "continuation") {
        policy_ok = false;
        break;
      }
    }
  }
  if (!policy_ok) throw ValueError("Unsupported strong-label policy");

  // The test reads the row, not `fields`: there the default validator, the record's id, has
  // already been filled in and need not be in the override table. An explicit "passport_en" passes
  // with type "PASSPORT" and throws with type "IBAN" or with a null type.
  if (row.contains("validator")) {
    const nlohmann::json& v = row["validator"];
    bool ok = false;
    if (v.is_string()) {
      const auto it = validator_overrides().find(v.get_ref<const std::string&>());
      ok = it != validator_overrides().end() && type && *type == it->second;
    }
    if (!ok) throw ValueError("Unsupported typed validator override");
  }

  auto record = std::make_shared<LabelRecord>();
  record->id = id;
  record->type = type;
  record->aliases = aliases;
  record->strength = fields["strength"].get<std::string>();
  record->validator = fields["validator"].get<std::string>();
  record->association = fields["association"].get<std::vector<std::string>>();
  record->confidence = fields["confidence"].get<std::string>();
  record->inline_context = fields.contains("inline_context") && truthy(fields["inline_context"]);
  record->supporting_url = fields.contains("supporting_url") && truthy(fields["supporting_url"]);
  // The move comes last because the lines above still read from `fields`, and `strength` and
  // `policies` refer into it.
  record->fields = std::move(fields);
  return record;
}

// ---------------------------------------------------------------- normalisation

bool is_dash(char32_t c) {
  // U+2010 hyphen, U+2011 non-breaking hyphen, U+2012 figure dash,
  // U+2013 en dash, U+2014 em dash, U+2212 minus sign.
  return c == 0x2010 || c == 0x2011 || c == 0x2012 || c == 0x2013 || c == 0x2014 || c == 0x2212;
}

// Not after a word character, two or more groups of a letter and a dot
// (with white space around the dot), then optionally one more letter that
// ends the word: "Α.Φ.Μ.", "Α. Φ. Μ", "A.M.K.A.". "Αρ." is none.
const Regex& abbreviation_re() {
  static const Regex re("(?<!\\w)(?:[^\\W\\d_]\\s*\\.\\s*){2,}(?:[^\\W\\d_](?!\\w))?");
  return re;
}

std::u32string_view strip_chars(std::u32string_view s, std::u32string_view chars) {
  return text::strip(s, chars);
}

// ---------------------------------------------------------------- abbreviation patterns

constexpr std::size_t kAbbreviationCacheSize = 32;

LruCache<std::size_t, std::shared_ptr<const Regex>>& abbreviation_cache() {
  // One compiled pattern for each keyword length. Entries are shared pointers, so a caller can
  // finish its search with a pattern that the cache drops meanwhile.
  static LruCache<std::size_t, std::shared_ptr<const Regex>> cache(kAbbreviationCacheSize);
  return cache;
}

// At a position not after a word character, look ahead for `length` letters,
// consecutive ones optionally separated by dots, spaces and tabs, with no
// word character after the last; group 1 is the candidate.
std::shared_ptr<const Regex> abbreviation_pattern(std::size_t length) {
  // `length` must be at least 1, or the unsigned length - 1 wraps round; abbreviation_spans turns
  // empty keywords away first. Length 3 gives one letter and then {2} more. The letters stand
  // inside a lookahead, so a match has no width and overlapping candidates can be found.
  return abbreviation_cache().get_or_build(length, [length] {
    const std::string source =
        "(?<!\\w)(?=([^\\W\\d_](?:[. \\t]*[^\\W\\d_]){" + std::to_string(length - 1) + "})(?!\\w))";
    return std::make_shared<const Regex>(source);
  });
}

// These must stay the same characters as the class [. \t] in abbreviation_pattern:
// abbreviation_spans uses this test to take the gaps out of what that pattern matched.
bool is_abbreviation_gap(char32_t c) { return c == U'.' || c == U' ' || c == U'\t'; }

// ---------------------------------------------------------------- inline label patterns

struct InlinePatternCache {
  // Guards `entries`, which maps a kind to its finished pattern text. Nothing is evicted; only the
  // reset for tests empties it.
  std::mutex mutex;
  std::unordered_map<std::string, std::u32string> entries;
};

InlinePatternCache& inline_pattern_cache() {
  static InlinePatternCache cache;
  return cache;
}

// A regular-expression literal for one character.
std::u32string literal(char32_t c) {
  static constexpr std::u32string_view special = U".^$*+?()[]{}|\\/-#&~ \t\n\r\v\f";
  std::u32string out;
  if (special.find(c) != std::u32string_view::npos) out.push_back(U'\\');
  out.push_back(c);
  return out;
}

// Each character as itself, or as the class of its accent group when its
// lower-case form has accented variants.
std::u32string letter_pieces(std::u32string_view word, std::u32string_view joiner) {
  // The classes hold lower-case letters only, which is why the finished pattern has to be compiled
  // case-insensitively. With an empty joiner "Άδεια" becomes "[αά]δ[εέ][ιίϊΐ][αά]".
  static const std::u32string_view groups[] = {U"αά", U"εέ", U"ηή", U"ιίϊΐ", U"οό", U"υύϋΰ", U"ωώ"};
  std::u32string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i > 0) out += joiner;
    const std::u32string lo = text::lower(word.substr(i, 1));
    std::u32string piece;
    for (std::u32string_view group : groups) {
      if (group.find(lo) != std::u32string_view::npos) {
        piece = U"[" + std::u32string(group) + U"]";
        break;
      }
    }
    out += piece.empty() ? literal(word[i]) : piece;
  }
  return out;
}

std::u32string build_inline_pattern(std::string_view kind) {
  // Splits an alias into words and slashes; all other characters, such as dots, hyphens and
  // parentheses, are dropped and leave no trace in the pattern.
  static const Regex token_re("\\w+|/");
  std::vector<std::u32string> patterns;
  for (const LabelRecordPtr& record : trigger_records()) {
    if (!record->type || *record->type != kind || !record->inline_context) continue;
    for (const std::string& alias : record->aliases) {
      const std::u32string a = text::to_u32(alias);
      std::vector<std::u32string> words;
      bool has_slash = false;
      for (const Match& m : token_re.finditer(a)) {
        const std::u32string& token = m.group();
        if (token == U"/") {
          has_slash = true;
          words.push_back(U"/");
        } else if (text::is_upper(token) && token.size() <= 4) {
          // A capital word of at most four characters is read as an acronym: blanks, tabs and dots
          // may stand between its letters and a dot may close it. "ΑΦΜ" becomes "[αά][ \t.]*Φ[
          // \t.]*Μ[ \t]*\.?", which also matches "Α.Φ.Μ.".
          words.push_back(letter_pieces(token, U"[ \\t.]*") + U"[ \\t]*\\.?");
        } else {
          words.push_back(letter_pieces(token, U""));
        }
      }
      // A slash anywhere in the alias makes the blanks optional at each of its joints, so "A / B"
      // also matches "A/B". Without a slash at least one blank or tab must separate two words.
      patterns.push_back(text::join(words, has_slash ? U"[ \\t]*" : U"[ \\t]+"));
    }
  }
  // "(?!)" matches nowhere, whereas an empty group would match at every position.
  if (patterns.empty()) return U"(?!)";
  // Alternatives are tried in order, so a short label placed before a longer one that begins with
  // it would win. Length is that of the pattern source, not of the alias; equal lengths keep
  // lexicon order.
  std::stable_sort(
      patterns.begin(), patterns.end(),
      [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
  return U"(?:" + text::join(patterns, U"|") + U")";
}

// ---------------------------------------------------------------- anti-trigger tables

bool exact_line_row(const nlohmann::json& row) {
  // A row with no scope, or with any other value there, counts as a leading anti-trigger.
  const auto it = row.find("scope");
  return it != row.end() && it->is_string() && it->get_ref<const std::string&>() == "exact_line";
}

KindSet blocked_kinds(const nlohmann::json& row) {
  KindSet kinds;
  for (const std::string& k : row.at("blocks").get<std::vector<std::string>>()) kinds.insert(k);
  return kinds;
}

const AntiIndex& build_anti_index() {
  return g_anti_index.get([] {
    AntiIndex index;
    for (const nlohmann::json& row : array_at(pii_context(), "anti_triggers")) {
      if (!row.is_object())
        throw LexiconFormatError("pii_context: an anti-trigger must be an object");
      const std::vector<std::string> aliases = row.at("aliases").get<std::vector<std::string>>();
      const KindSet kinds = blocked_kinds(row);
      // Skipped only after `aliases` and `blocks` have been read, so a malformed exact-line row
      // fails this build too.
      if (exact_line_row(row)) continue;
      for (const std::string& alias : aliases)
        index.emplace_back(normalize_label(text::to_u32(alias)), kinds);
    }
    return index;
  });
}

const KindMap& exact_anti_map() {
  return g_exact_anti_map.get([] {
    KindMap map;
    for (const nlohmann::json& row : array_at(pii_context(), "anti_triggers")) {
      if (!row.is_object())
        throw LexiconFormatError("pii_context: an anti-trigger must be an object");
      const std::vector<std::string> aliases = row.at("aliases").get<std::vector<std::string>>();
      const KindSet kinds = blocked_kinds(row);
      if (!exact_line_row(row)) continue;
      // Assignment: when two exact-line rows share a normalised alias, the kinds of the later row
      // stand. anti_map merges them instead.
      for (const std::string& alias : aliases) map[normalize_label(text::to_u32(alias))] = kinds;
    }
    return map;
  });
}

const KindMap& anti_map() {
  return g_anti_map.get([] {
    KindMap map;
    // The index may hold one alias several times. Rows that block NAME and ADDRESS for the same
    // alias become one entry with both kinds.
    for (const auto& [alias, kinds] : build_anti_index())
      map[alias].insert(kinds.begin(), kinds.end());
    return map;
  });
}

bool name_like(std::string_view kind) {
  return kind == "NAME" || kind == "ADDRESS" || kind == "COMPANY_NAME";
}

// A key that is not in the map blocks nothing. KindSet compares transparently, so `kind` is looked
// up without building a string.
bool holds(const KindMap& map, const std::u32string& key, std::string_view kind) {
  const auto it = map.find(key);
  return it != map.end() && it->second.count(kind) > 0;
}

// A list number at the very start of a line: one or two ASCII digits and
// "." or ")", with the white space around them.
const Regex& list_number_re() {
  static const Regex re("^\\s*[0-9]{1,2}[.)]\\s*");
  return re;
}

const NameAntiIndex& name_anti_index() {
  return g_name_anti_index.get([] {
    NameAntiIndex index;
    const nlohmann::json& doc = pii_context();
    const auto it = doc.find("name_anti_context");
    // This section is optional: without it the table is empty, while a missing "anti_triggers" or
    // "strong_labels" throws.
    if (it == doc.end()) return index;
    if (!it->is_array())
      throw LexiconFormatError("pii_context: 'name_anti_context' must be an array");
    for (const nlohmann::json& row : *it) {
      if (!row.is_object())
        throw LexiconFormatError("pii_context: a name anti-context entry must be an object");
      const std::vector<std::string> aliases = row.at("aliases").get<std::vector<std::string>>();
      const std::string id = row.at("id").get<std::string>();
      for (const std::string& alias : aliases) index[normalize_label(text::to_u32(alias))] = id;
    }
    return index;
  });
}

}  // namespace

// ---------------------------------------------------------------- records and index

char32_t map_lookalike(char32_t c) {
  // The two strings are paired by position and must keep equal length and order: 'p' is at index 9
  // in the first, and index 9 of the second is 'ρ'.
  static constexpr std::u32string_view latin = U"abehikmnoptyxz";
  static constexpr std::u32string_view greek = U"αβεηικμνορτυχζ";
  const std::size_t i = latin.find(c);
  return i == std::u32string_view::npos ? c : greek[i];
}

bool LabelRecord::associates(std::string_view policy) const {
  return std::find(association.begin(), association.end(), policy) != association.end();
}

const std::vector<LabelRecordPtr>& trigger_records() {
  return g_records.get([] {
    std::vector<LabelRecordPtr> records;
    for (const nlohmann::json& row : array_at(pii_context(), "strong_labels")) {
      records.push_back(make_record(row));
    }
    return records;
  });
}

// Both sides of each label comparison come through here, so a changed step changes table keys and
// queries alike. "(Tax  ID):" loses the colon, then the parentheses, is folded to "tax  id",
// mapped to "ταχ  ιd" and joined with single blanks as "ταχ ιd".
std::u32string normalize_label(std::u32string_view value) {
  std::u32string s = text::nfkc(value);
  for (char32_t& c : s) {
    if (is_dash(c))
      c = U'-';
    else if (c == 0x2019)
      c = U'\'';  // right single quotation mark
  }
  // Has to run while the dots are still there, since they mark the abbreviation; the loop further
  // down deletes those that remain.
  s = abbreviation_re().sub(s, [](const Match& m) {
    std::u32string closed;
    for (char32_t c : m.group()) {
      if (c != U'.' && !text::is_space(c)) closed.push_back(c);
    }
    return closed;
  });
  // `v` is a view into `s`, so `s` must not change from here until fold has made its own copy.
  std::u32string_view v = text::strip(s);
  // Separators go before parentheses, because "(ΑΦΜ):" does not end in ")" until its colon is
  // gone. Dashes have already become "-", so a trailing en dash is stripped as well.
  v = strip_chars(v, U":=\uFF1A;\uFF1B- ");  // fullwidth colon and semicolon
  v = text::strip(v);
  // Peels nested pairs one at a time: "((ΑΦΜ))" takes two rounds and "()" ends empty. The size
  // test also keeps front() and back() off an empty view.
  while (v.size() >= 2 && v.front() == U'(' && v.back() == U')') {
    v = text::strip(v.substr(1, v.size() - 2));
  }
  std::u32string folded = fold(v);
  std::u32string mapped;
  mapped.reserve(folded.size());
  for (char32_t c : folded) {
    if (c != U'.') mapped.push_back(map_lookalike(c));
  }
  const std::vector<std::u32string> pieces = text::split(mapped);
  if (pieces.empty()) return {};
  // Pieces are joined without blanks only if all of them are single characters: "Α Φ Μ" gives
  // "αφμ", but "Α ΦΜ" keeps its blank and gives "α φμ".
  const bool letters = std::all_of(pieces.begin(), pieces.end(),
                                   [](const std::u32string& p) { return p.size() == 1; });
  return text::join(pieces, letters ? U"" : U" ");
}

std::string normalize_label(std::string_view utf8) {
  // The temporary string behind the view lives until the end of this full expression, thus through
  // the whole call. The other UTF-8 overloads rely on the same rule.
  return text::to_utf8(normalize_label(std::u32string_view(text::to_u32(utf8))));
}

const LabelIndex& label_index() {
  return g_label_index.get([] {
    LabelIndex index;
    for (const LabelRecordPtr& record : trigger_records()) {
      for (const std::string& alias : record->aliases) {
        std::u32string key = normalize_label(std::u32string_view(text::to_u32(alias)));
        auto it = index.find(key);
        if (it != index.end()) {
          // Compares ids, not records, so an alias written both as "ΑΦΜ" and "Α.Φ.Μ." in one row
          // meets its own entry here without a conflict.
          if (it->second->id != record->id) throw ValueError("Conflicting PII label aliases");
          it->second = record;
        } else {
          index.emplace(std::move(key), record);
        }
      }
    }
    return index;
  });
}

// ---------------------------------------------------------------- labels in running text

void abbreviation_spans(std::u32string_view text, std::u32string_view keyword, bool fuzzy,
                        const std::function<bool(std::size_t, std::size_t)>& visit) {
  if (keyword.empty()) return;
  const std::shared_ptr<const Regex> pattern = abbreviation_pattern(keyword.size());
  std::size_t pos = 0;
  // The end position itself is still searched; past it there is nothing left to try.
  while (pos <= text.size()) {
    const std::optional<Match> m = pattern->search(text, pos);
    if (!m) return;
    const auto start = static_cast<std::size_t>(m->start(1));
    const auto end = static_cast<std::size_t>(m->end(1));
    const std::u32string& value = m->group(1);
    // Set before the `continue` lines below, which depend on it to move on. One step past the
    // match's start, not past its end, finds overlapping candidates and still advances each round,
    // so the loop ends.
    pos = static_cast<std::size_t>(m->start()) + 1;

    // Letters apart by white space must be single letters: «το μα» is no
    // acronym, while «αφ.μ» and a plain word are.
    bool spaced = false;
    bool long_part = false;
    std::size_t run = 0;
    for (char32_t c : value) {
      if (c == U' ' || c == U'\t') spaced = true;
      if (is_abbreviation_gap(c)) {
        run = 0;
      } else if (++run > 1) {
        long_part = true;
      }
    }
    if (spaced && long_part) continue;

    // Letters are compared by position, so a fuzzy match covers a changed letter but not an added
    // or lost one. For "αφμ", "α.ψ.μ" has one difference and passes when fuzzy; "α.ψ.ν" has two
    // and fails.
    std::size_t differences = 0;
    std::size_t i = 0;
    for (char32_t c : value) {
      if (is_abbreviation_gap(c)) continue;
      if (i >= keyword.size() || c != keyword[i]) ++differences;
      ++i;
    }
    if (i != keyword.size()) continue;
    if (differences == 0 || (fuzzy && differences == 1)) {
      if (!visit(start, end)) return;
    }
  }
}

std::vector<std::pair<std::size_t, std::size_t>> abbreviation_spans(std::u32string_view text,
                                                                    std::u32string_view keyword,
                                                                    bool fuzzy) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  abbreviation_spans(text, keyword, fuzzy, [&spans](std::size_t s, std::size_t e) {
    spans.emplace_back(s, e);
    return true;
  });
  return spans;
}

std::u32string inline_label_pattern(std::string_view kind) {
  InlinePatternCache& cache = inline_pattern_cache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    const auto it = cache.entries.find(std::string(kind));
    if (it != cache.entries.end()) return it->second;
  }
  // Built without the lock, because it may first have to build the records. Two threads may build
  // the same pattern at once; emplace keeps the first one stored, and both return that text as
  // their own copy.
  std::u32string pattern = build_inline_pattern(kind);
  std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.entries.emplace(std::string(kind), std::move(pattern)).first->second;
}

// ---------------------------------------------------------------- anti-triggers

const AntiIndex& anti_index() { return build_anti_index(); }

bool blocked_line(std::u32string_view line, std::string_view kind) {
  const std::u32string prefix = list_number_re().sub(line, U"", 1);
  // Only the first 256 code points are normalised, which bounds the work on long lines. The exact
  // test below takes lines of at most 192, so it never compares a text that was cut here.
  const std::u32string normalized = normalize_label(
      std::u32string_view(prefix).substr(0, std::min<std::size_t>(prefix.size(), 256)));
  if (prefix.size() <= 192 && holds(exact_anti_map(), normalized, kind)) return true;

  // The label head: the text before the first separator, end-trimmed.
  std::u32string_view head = normalized;
  // Separators at the ends are already gone, so one found here stands inside the line: "Τηλ.: 210
  // 123" is normalised to "τηλ: 210 123", and its head is "τηλ".
  const std::size_t cut = head.find_first_of(U":=\uFF1A;\uFF1B");
  if (cut != std::u32string_view::npos) head = head.substr(0, cut);
  head = text::rstrip(head);

  const KindMap& leading = anti_map();
  const bool identifier_counts = !name_like(kind);
  // Looks up ever longer runs of whole words: for a head "α β γ" the keys are "α", "α β" and "α β
  // γ". An alias "αρ" therefore does not match "αρτα". A shorter hit that does not block the kind
  // does not end the search, as a longer one still may.
  std::size_t from = 0;
  while (true) {
    const std::size_t space = head.find(U' ', from);
    const std::size_t end = space == std::u32string_view::npos ? head.size() : space;
    const auto it = leading.find(std::u32string(head.substr(0, end)));
    if (it != leading.end()) {
      if (it->second.count(kind) > 0) return true;
      if (identifier_counts && it->second.count("IDENTIFIER") > 0) return true;
    }
    if (space == std::u32string_view::npos) break;
    from = space + 1;
  }
  return false;
}

bool blocked_line(std::string_view utf8_line, std::string_view kind) {
  return blocked_line(std::u32string_view(text::to_u32(utf8_line)), kind);
}

bool anti_label_only(std::u32string_view line, std::string_view kind) {
  std::u32string_view v = text::strip(line);
  // Stripped in three steps so that a blank before the separator goes too: "ΑΦΜ : " ends as "ΑΦΜ".
  v = text::rstrip(v, U":=\uFF1A");
  v = text::strip(v);
  // Looks only in the leading anti-triggers and only for `kind` itself. Unlike in blocked_line, an
  // entry for IDENTIFIER counts here only when `kind` is "IDENTIFIER".
  return holds(anti_map(), normalize_label(v), kind);
}

bool anti_label_only(std::string_view utf8_line, std::string_view kind) {
  return anti_label_only(std::u32string_view(text::to_u32(utf8_line)), kind);
}

// ---------------------------------------------------------------- name anti-context

std::optional<std::string> name_anti_context(std::u32string_view candidate) {
  // Tested on the raw text, before the cost of normalising it.
  if (candidate.size() > 160) return std::nullopt;
  const NameAntiIndex& index = name_anti_index();
  const auto it = index.find(normalize_label(candidate));
  if (it == index.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> name_anti_context(std::string_view utf8_candidate) {
  return name_anti_context(std::u32string_view(text::to_u32(utf8_candidate)));
}

// ---------------------------------------------------------------- tests

void reset_context_lexicon_for_tests() {
  // Derived tables are dropped together with their sources; one left behind would go on answering
  // from the former lexicon.
  g_records.reset();
  g_label_index.reset();
  g_anti_index.reset();
  g_exact_anti_map.reset();
  g_anti_map.reset();
  g_name_anti_index.reset();
  // These patterns depend on the keyword length alone, so clearing them changes no result.
  abbreviation_cache().clear();
  {
    // The pattern texts are made from the records and have to go with them; the lock is the one
    // inline_label_pattern takes.
    InlinePatternCache& cache = inline_pattern_cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.entries.clear();
  }
}

}  // namespace quorvel
