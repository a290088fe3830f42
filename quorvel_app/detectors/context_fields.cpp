#include "detectors/context_fields.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "lexicons/towns.h"

namespace quorvel::context_fields {
namespace {

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- pieces

const std::string& WORD() {
  static const std::string s = cat({"[", CAPITALS, "][", LETTERS, "-]+"});
  return s;
}

const std::string& STREET() {
  static const std::string s =
      cat({"(?:", WORD(), ")(?:", H, "+(?:", WORD(), "|[0-9]{1,2}ης)){0,3}"});
  return s;
}

const std::string& STREET_PREFIX() {
  static const std::string s = "(?i:Λ\\.|Λεωφ\\.|Λεωφ[όο]ρ(?:ος|ου|ο)|Οδ\\.|Οδ[όο](?:ς|ύ|υ)?)";
  return s;
}

// The kind of a road that its name opens with before a capitalised prefix:
// an adjective in -ική or -ακή (-ικής, -ακής, in capitals too), after
// "Παλαιά" or "Νέα" at most ("Εθνικής Οδού", "Επαρχιακή Οδός", "ΠΑΛΑΙΑ
// ΕΘΝΙΚΗ ΟΔΟΣ"). A capitalised word before "Οδός" that is no such adjective
// ("Κατοικία Οδός ...") stays out.
const std::string& ROAD_KIND() {
  static const std::string s =
      cat({"(?:(?i:παλαι[άα]ς?|ν[έε]ας?)", H, "+)?[", CAPITALS, "][", LETTERS,
           "]{2,}(?i:[ια]κ[ήη]ς?)", H, "+(?=Ο[δΔ])"});
  return s;
}

const std::string& ADDRESS_WORD() {
  static const std::string s =
      cat({"(?:[", CAPITALS, "][", LETTERS, "]{0,7}\\.|[", CAPITALS, "][", LETTERS, "-]{1,39})"});
  return s;
}

const std::string& ADDRESS_COMPONENT() {
  static const std::string s = cat({"(?:", ADDRESS_WORD(), "|[0-9]{1,2}ης)"});
  return s;
}

const std::string& ADDRESS_SINGLE_LINE() {
  static const std::string s = cat({ADDRESS_WORD(), "(?:", H, "+", ADDRESS_COMPONENT(), "){0,3}"});
  return s;
}

const std::string& ADDRESS_STREET() {
  static const std::string s = [] {
    std::string out = "(?:" + ADDRESS_SINGLE_LINE();
    // A name with k parts before one line break and 1 to 4 - k after it.
    for (int k = 1; k <= 3; ++k) {
      out += cat({"|",    ADDRESS_WORD(),        "(?:", H, "+",        ADDRESS_COMPONENT(),
                  "){",   std::to_string(k - 1), "}",   H, "*\\r?\\n", H,
                  "*",    ADDRESS_COMPONENT(),   "(?:", H, "+",        ADDRESS_COMPONENT(),
                  "){0,", std::to_string(3 - k), "}"});
    }
    return out + ")";
  }();
  return s;
}

const std::string& CONTACT_LABEL() {
  static const std::string s =
      "(?i:τηλ[εέ]φων|τηλ\\.|(?:κινητ[οό]|τηλ|tel|φαξ|fax|e-?mail)(?![\\w-]))";
  return s;
}

// A town's word after a postcode or a street: no address or contact label
// ("Διεύθυνση" of the next column read on the same line, "Κινητό" or
// "Τηλ." of the line's phone).
const std::string& TOWN_WORD() {
  static const std::string s = cat({"(?!(?i:διε[υύ]θυνσ)|", CONTACT_LABEL(), ")", WORD()});
  return s;
}

// A town's second word ("Νέα Σμύρνη", "Αγία Παρασκευή"), optional. A word
// with a house number after it is the street of the next column read on
// the same line ("Καλαμάτα Λυκούργου 16"), not the town's; a number with a
// further group of figures after it is a phone's ("Αγία Παρασκευή 6993 508
// 164"), no house number.
const std::string& TOWN_SECOND_WORD() {
  static const std::string s = cat({"(?:", H, "+", TOWN_WORD(), "(?![\\w-])(?!", H, "+", HOUSE_VALUE(),
                                    "(?!", H, "+[0-9]))", ")?"});
  return s;
}

const std::string& NUMBER_LABEL() {
  static const std::string s = "(?i:αρ(?:ιθ(?:μ(?:ός|ος|ού|ου))?)?\\.?)";
  return s;
}

const std::string& HOUSE_VALUE() {
  static const std::string s = "[0-9]{1,4}[Α-Ωα-ω]?(?![\\w/])";
  return s;
}

const std::string& HOUSE_SEPARATOR() {
  static const std::string s = cat({"(?:", H, "+|", H, "*,", H, "*)"});
  return s;
}

const std::string& HOUSE_NUMBER() {
  static const std::string s =
      cat({HOUSE_SEPARATOR(), "(?:", NUMBER_LABEL(), H, "*)?", HOUSE_VALUE()});
  return s;
}

const std::string& WRAPPED_HOUSE_NUMBER() {
  static const std::string s =
      cat({"(?:", H, "*,?", H, "*\\r?\\n", H, "*(?:", NUMBER_LABEL(), H, "*)?|", HOUSE_SEPARATOR(),
           NUMBER_LABEL(), H, "*\\r?\\n", H, "*)", HOUSE_VALUE()});
  return s;
}

const std::string& ADDRESS_CORE() {
  static const std::string s =
      cat({STREET_PREFIX(), "(?:", H, "+", ADDRESS_STREET(), HOUSE_NUMBER(), "|", H, "*\\r?\\n", H,
           "*", ADDRESS_SINGLE_LINE(), HOUSE_NUMBER(), "|", H, "+", ADDRESS_SINGLE_LINE(),
           WRAPPED_HOUSE_NUMBER(), ")"});
  return s;
}

// ---------------------------------------------------------------- grammars

const Regex& ADDRESS_RE() {
  // The optional tail (postcode and town) is refused where the label ΤΚ
  // follows, so a labelled postcode is left to POSTAL_LABEL_RE.
  static const Regex re(cat({"(?<!\\w)(?:", ROAD_KIND(), ")?", ADDRESS_CORE(), "(?:", H,
                             "*[,–-]{1,2}", H,
                             "*(?!(?i:ΤΚ)(?!\\w))(?:[1-8][0-9]{2} ?[0-9]{2}", H,
                             "*[,–-]{0,2}", H, "*)?", TOWN_WORD(), TOWN_SECOND_WORD(), ")?"}));
  return re;
}

const Regex& ADDRESS_CONTEXT_RE() {
  static const Regex re(cat({"(?<!\\w)(?:", ADDRESS_CORE(), "|[Δδ]ιεύθυνση(?:", H, "+κατοικίας)?",
                             H, "*:", H, "*", STREET(), HOUSE_NUMBER(), ")", H, "*[,–-]{1,2}", H,
                             "*(?P<value>[1-8][0-9]{2} ?[0-9]{2})(?![0-9])"}));
  return re;
}

namespace {

// SENDER_ADDRESS_RE's source, its town's first word as `town_word`.
std::string sender_address_source(std::string_view town_word) {
  // The house number ends at a comma or at the line's end; nothing but the
  // postcode stands between it and the town. A cell that wraps may break
  // the line between the postcode's two groups, or after the postcode when
  // the town stands alone on the line under it.
  const std::string town = cat({town_word, TOWN_SECOND_WORD()});
  return cat({"(?<![\\w.])(?P<street>[", CAPITALS, "][", LETTERS, "-]{2,39}(?:", H, "+",
              ADDRESS_COMPONENT(), "){0,3}", HOUSE_SEPARATOR(), "[0-9]{1,3}[Α-Ωα-ω]?)(?:", H, "*,",
              H, "*(?:\\r?\\n", H, "*)?|", H, "*\\r?\\n", H,
              "*)(?P<value>[1-8][0-9]{2}(?: ?|", H, "*\\r?\\n", H, "*)[0-9]{2})(?:", H, "+|", H,
              "*\\r?\\n", H, "*(?=", town, H, "*(?:\\r?\\n|$)))(?P<town>", town, ")"});
}

// The same with a town whose capital OCR reads small («θεσσαλονίκη»): taken
// only for a known town.
const Regex& sender_address_small_town_re() {
  static const Regex re(sender_address_source(cat({"[", greek::SMALLS, "][", LETTERS, "-]{2,}"})));
  return re;
}

}  // namespace

const Regex& SENDER_ADDRESS_RE() {
  static const Regex re(sender_address_source(TOWN_WORD()));
  return re;
}

namespace {

// An address label ("Διεύθυνση:", "Διεύθυνση κατοικίας", "Διεύθυνση
// αλληλογραφίας", "οδός") that ends the text before a street: the labelled
// address is the label's own match.
const Regex& address_label_before_re() {
  // Capitals carry no accents: "ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ" is the same label.
  static const Regex re(cat({"(?<!\\w)(?:διε[υύ]θυνσ\\w*(?:", H,
                             "+(?:κατοικ[ιί]ας|αλληλογραφ[ιί]ας))?|επ[ιί]", H, "+της", H,
                             "+οδο[υύ]|οδ[οό]ς|οδο[υύ]|οδ[οό])", H, "*:?", H, "*$"}),
                        kIgnoreCase);
  return re;
}


}  // namespace

bool ends_with_address_label(std::u32string_view text) {
  return address_label_before_re().search(text).has_value();
}

std::optional<std::u32string> latin_street_reading(std::u32string_view word) {
  // A capital, then small Latin letters, two or more, and capitals among
  // them ("TaBponov"), a figure of a letter's shape between two letters
  // ("EAev8epiou"); OCR's own reading may hold a capital as the Greek one
  // of the same shape.
  static const Regex shape(
      U"[A-ZΑ-Ω](?=(?:[A-ZΑ-Ω068]*[a-z]){2})(?:[a-zA-ZΑ-Ω]|(?<=\\p{L})[068](?=\\p{L}))+");
  static const Regex contact(CONTACT_LABEL());
  if (!shape.fullmatch(word)) return std::nullopt;
  // Each capital as the Latin letter of its shape, so that the readings
  // take an inner one as the small letter it stands for.
  std::u32string latin(word);
  for (std::size_t k = 0; k < latin.size(); ++k) {
    if (text::is_alpha(latin[k]) && !(latin[k] >= U'a' && latin[k] <= U'z')) {
      latin[k] = printed_value_key(latin.substr(k, 1)).front();
    }
  }
  if (contact.match(latin)) return std::nullopt;
  std::vector<std::u32string> readings = greek_street_readings(latin);
  if (readings.empty() || readings.front().size() != word.size()) return std::nullopt;
  return std::move(readings.front());
}

namespace {

// Lower case, accents and the final sigma's own form folded away.
std::u32string folded_lower(std::u32string_view word) {
  std::u32string out = accent_fold(text::lower(word));
  std::replace(out.begin(), out.end(), U'ς', U'σ');
  std::replace(out.begin(), out.end(), U'\u00b5', U'μ');  // OCR's micro sign
  return out;
}

bool blank(char32_t c) { return c == U' ' || c == U'\u00a0'; }

// The end of the word (letters and inner hyphens) that starts at `at`.
std::size_t word_end(std::u32string_view line, std::size_t at) {
  while (at < line.size() && (text::is_alpha(line[at]) || line[at] == U'-')) ++at;
  return at;
}

// Folded stems of the words that name a directorate's service, in the
// genitive a directorate's name takes ("Οικονομικών", "Προσωπικού",
// "Δευτεροβάθμιας Εκπαίδευσης"). None names where a letter goes: the
// kinds of address ("κατοικίας", "αλληλογραφίας", "έδρας", "εργασίας",
// "ηλεκτρονικού ταχυδρομείου") stay labels.
bool service_word(std::u32string_view word) {
  static const std::u32string_view stems[] = {
      U"οικονομικ", U"προσωπικ",     U"διοικητικ",    U"διοικησ",     U"ανθρωπιν",
      U"δευτεροβαθμ", U"πρωτοβαθμ",  U"εκπαιδευσ",    U"τεχνικ",      U"πληροφορικ",
      U"υπηρεσι",   U"μισθοδοσι",    U"προμηθει",     U"λογιστ",      U"νομικ",
      U"πολεοδομ",  U"κοινωνικ",     U"προγραμματισμ", U"αναπτυξ",    U"περιβαλλοντ",
      U"εσοδ",      U"διαχειρισ",    U"οργανωσ",      U"στρατηγικ",   U"δημοτικ",
      U"δημοσι",    U"υγει",         U"πολιτισμ",     U"παιδει"};
  const std::u32string folded = folded_lower(word);
  return std::any_of(std::begin(stems), std::end(stems),
                     [&](std::u32string_view stem) { return folded.starts_with(stem); });
}

// Whether a word ends as a Greek noun or adjective in the genitive does.
bool genitive_word(std::u32string_view word) {
  static const std::u32string_view endings[] = {U"ων", U"ου", U"ησ", U"ασ", U"εωσ"};
  const std::u32string folded = folded_lower(word);
  return std::any_of(std::begin(endings), std::end(endings),
                     [&](std::u32string_view end) { return folded.ends_with(end); });
}

}  // namespace

bool names_a_service(std::u32string_view line, std::size_t label_pos) {
  std::size_t at = word_end(line, label_pos);
  if (at == label_pos || !folded_lower(line.substr(label_pos, at - label_pos)).starts_with(U"διευθυνσ")) {
    return false;
  }
  bool first = true;
  for (;;) {
    std::size_t next = at;
    while (next < line.size() && blank(line[next])) ++next;
    const std::size_t end = word_end(line, next);
    if (next == at || end == next || !text::is_upper_char(line[next])) break;
    const std::u32string_view word = line.substr(next, end - next);
    if (first && !service_word(word)) return false;
    // The name runs on through words of the genitive ("Ανθρώπινου
    // Δυναμικού"); a word of another case starts what follows it.
    if (!first && !service_word(word) && !genitive_word(word)) break;
    first = false;
    at = end;
  }
  if (first) return false;
  // A colon on the name's last word makes it a label of its own
  // ("Διεύθυνση Οικονομικών Υπηρεσιών: ..."), a house number after it a
  // street. A colon a blank apart is a separator as OCR reads a middle dot.
  const bool colon = at < line.size() && line[at] == U':';
  std::size_t after = at;
  while (after < line.size() && blank(line[after])) ++after;
  return !colon && (after >= line.size() || !text::is_digit(line[after]));
}

bool numbered_field(std::u32string_view value) {
  const std::vector<std::u32string> words = text::split(value);
  if (words.size() < 2 || !text::is_decimal(words.back())) return false;
  // Supply, issue, account, contract and meter: the numbered fields a bill
  // prints on one line after its supply's address.
  static const std::u32string_view nouns[] = {U"παροχησ", U"εκδοσησ", U"λογαριασμου",
                                              U"συμβασησ", U"συμβολαιου", U"μετρητη"};
  const std::u32string noun = folded_lower(words[words.size() - 2]);
  return std::find(std::begin(nouns), std::end(nouns), noun) != std::end(nouns);
}

bool dated_or_numbered(std::u32string_view value) {
  return month_dated(value) || numbered_field(value);
}

bool month_dated(std::u32string_view value) {
  std::vector<std::u32string_view> words;
  std::size_t at = 0;
  while (at < value.size()) {
    while (at < value.size() && text::is_space(value[at])) ++at;
    std::size_t end = at;
    while (end < value.size() && !text::is_space(value[end])) ++end;
    if (end > at) words.push_back(value.substr(at, end - at));
    at = end;
  }
  if (words.size() < 2 || !text::is_decimal(words.back())) return false;
  const std::u32string month = folded_lower(words[words.size() - 2]);
  // A year (19xx, 20xx) after a year's word: a statement's or a balance
  // sheet's year ("ΕΤΟΥΣ 2025", "χρήσης 2024").
  const std::u32string_view year = words.back();
  if (year.size() == 4 && (year.starts_with(U"19") || year.starts_with(U"20"))) {
    static const std::u32string_view year_words[] = {U"ετοσ", U"ετουσ", U"χρηση", U"χρησησ"};
    if (std::find(std::begin(year_words), std::end(year_words), month) != std::end(year_words)) {
      return true;
    }
  }
  for (const std::string& form : GREEK_MONTH_FORMS()) {
    if (folded_lower(text::to_u32(form)) != month) continue;
    return month.ends_with(U"οσ") || words.back().size() == 4;
  }
  return false;
}

bool after_address_label(std::u32string_view text, std::ptrdiff_t start) {
  std::u32string_view before = text.substr(0, static_cast<std::size_t>(start));
  std::size_t line_start = before.find_last_of(U'\n');
  std::u32string_view line =
      line_start == std::u32string_view::npos ? before : before.substr(line_start + 1);
  // A street that opens its line takes the label that ends the line above.
  if (line_start != std::u32string_view::npos &&
      line.find_first_not_of(U" \t\r\u00a0") == std::u32string_view::npos) {
    before = before.substr(0, line_start);
    line_start = before.find_last_of(U'\n');
    line = line_start == std::u32string_view::npos ? before : before.substr(line_start + 1);
  }
  return ends_with_address_label(line);
}

std::vector<Match> sender_address_matches(std::u32string_view text) {
  const std::vector<Match> prefixed = ADDRESS_RE().finditer(text);
  std::vector<Match> out;
  const auto first_shared = [&](const Match& m) {
    return std::find_if(prefixed.begin(), prefixed.end(), [&](const Match& p) {
      return p.start() < m.end() && m.start() < p.end();
    });
  };
  std::vector<Match> candidates = SENDER_ADDRESS_RE().finditer(text);
  for (Match& m : sender_address_small_town_re().finditer(text)) {
    const std::u32string town = m.group("town");
    if (!known_town(std::u32string_view(town).substr(0, town.find_first_of(U" \t")))) continue;
    const bool overlaps = std::any_of(candidates.begin(), candidates.end(), [&](const Match& c) {
      return c.start() < m.end() && m.start() < c.end();
    });
    if (!overlaps) candidates.push_back(std::move(m));
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Match& a, const Match& b) { return a.start() < b.start(); });
  for (Match m : candidates) {
    auto shared = first_shared(m);
    // A prefixed address that begins after the town (two columns read as
    // one line: "Κηφισίας 99, 151 24 Μαρούσι Οδός Κολοκοτρώνη 18") took
    // only the town's second word: the sender address ends before it.
    if (shared != prefixed.end() && shared->start() > m.start("town")) {
      std::optional<Match> shorter =
          SENDER_ADDRESS_RE().match(text, static_cast<std::size_t>(m.start()),
                                    static_cast<std::size_t>(shared->start()));
      if (shorter) {
        m = std::move(*shorter);
        shared = first_shared(m);
      }
    }
    if (shared == prefixed.end() && !after_address_label(text, m.start())) {
      out.push_back(std::move(m));
    }
  }
  return out;
}

// "Τ.Κ." also as OCR reads its first full stop as a small iota ("τικ."),
// the closing full stop kept.
const Regex& POSTAL_LABEL_RE() {
  static const Regex re(
      cat({"(?<!\\w)(?:Τ\\.", H, "*Κ\\.?|Τ[ιί]Κ\\.|ΤΚ|Τ", H, "+Κ|Ταχυδρομικός", H, "+Κώδικας)", H,
           "*:?[ \\t]*(?P<value>[1-8][0-9]{2} ?[0-9]{2})(?![0-9])"}),
      kIgnoreCase);
  return re;
}

namespace {

// Town, street label, street, house number, postcode label and postcode on
// one line, as group "value".
const Regex& postal_field_re() {
  static const Regex re(cat({"(?<!\\w)(?P<value>",
                             WORD(),
                             "(?:",
                             H,
                             "+",
                             WORD(),
                             ")?",
                             H,
                             "*,",
                             H,
                             "*(?P<street_label>[",
                             LETTERS,
                             "]{3,4})",
                             H,
                             "+",
                             STREET(),
                             H,
                             "+[0-9]{1,4}",
                             H,
                             "*,",
                             H,
                             "*(?P<postal_label>[A-Za-z",
                             LETTERS,
                             ".]{2,6})",
                             H,
                             "+(?P<postcode>[1-8][0-9]{2}",
                             H,
                             "?[0-9]{2}))(?![0-9])"}));
  return re;
}

}  // namespace

namespace {

// A word folded (case and accents aside, final sigma as sigma) and cut to
// its stem: one ending of a Greek noun's cases taken off, when three letters
// or more stay ("αθην" of "Αθήνα" and "Αθηνών", "λαρισ" of "Λάρισα" and
// "Λάρισας").
std::u32string town_stem(std::u32string_view word) {
  std::u32string key;
  for (const char32_t c : fold(word)) key += c == U'ς' ? U'σ' : c;
  static const std::u32string_view kEndings[] = {U"ων", U"ασ", U"ησ", U"ου", U"οσ", U"εσ",
                                                 U"ισ", U"α",  U"η",  U"ο",  U"ι",  U"ε"};
  for (const std::u32string_view ending : kEndings) {
    if (key.size() >= ending.size() + 3 && key.ends_with(ending)) {
      key.resize(key.size() - ending.size());
      break;
    }
  }
  return key;
}

// The stems of the towns that name the tax offices, in their names' last
// word ("Λάρισας", "Α' Αθηνών"), each a word of Greek letters opening with
// a capital and not all capitals (no acronym such as "ΦΑΕ").
const std::set<std::u32string>& town_stems() {
  static const std::set<std::u32string> stems = [] {
    std::set<std::u32string> out;
    const nlohmann::json& offices = load_resource("tax_offices");
    const auto add = [&](const nlohmann::json& name) {
      if (!name.is_string()) return;
      const std::vector<std::u32string> words =
          text::split(text::to_u32(name.get_ref<const std::string&>()));
      if (words.empty()) return;
      const std::u32string& last = words.back();
      if (last.size() < 4 || !std::all_of(last.begin(), last.end(), [](char32_t c) { return text::is_alpha(c); })) return;
      if (text::upper(last) == last || text::upper(last.substr(0, 1)) != last.substr(0, 1)) return;
      out.insert(town_stem(last));
    };
    for (const char* part : {"entries", "legacy_entries"}) {
      const auto list = offices.find(part);
      if (list == offices.end() || !list->is_array()) continue;
      for (const nlohmann::json& office : *list) {
        if (const auto canonical = office.find("canonical"); canonical != office.end()) {
          add(*canonical);
        }
        if (const auto aliases = office.find("aliases");
            aliases != office.end() && aliases->is_array()) {
          for (const nlohmann::json& alias : *aliases) add(alias);
        }
      }
    }
    return out;
  }();
  return stems;
}

// Three and two digits (one blank between them or none) that no figure,
// dot, comma or slash runs into, spaces (no cell's edge), then a word
// (group "town"): a known town, whose capital OCR may read small.
const Regex& postcode_town_re() {
  static const Regex re(
      U"(?<![\\w.,/])(?<![0-9] )(?P<value>[1-8][0-9]{2} ?[0-9]{2}) +"
      U"(?P<town>\\p{L}{3,})(?!\\w)");
  return re;
}

// A postcode after a comma and one blank, then one capitalised word of
// three letters or more (group "town") that ends the address: the line, a
// middle dot, a comma, a semicolon or a bar follows it, or a dash, a colon
// or a full stop between blanks (the middle dot as OCR reads it).
const Regex& postcode_after_comma_town_re() {
  static const Regex re(
      U"(?<=, )(?P<value>[1-8][0-9]{2} ?[0-9]{2}) +"
      U"(?P<town>\\p{Lu}\\p{Ll}{2,})(?=[ \t]*(?:[\r\n\u00b7\u2022,;|]|$)|[ \t]+[-\u2013:.][ \t])");
  return re;
}

}  // namespace

bool known_town(std::u32string_view word) {
  if (quorvel::known_town(word)) return true;
  if (word.size() < 4) return false;
  return town_stems().contains(town_stem(word));
}

std::vector<Match> postcode_town_matches(std::u32string_view text) {
  std::vector<Match> out;
  for (Match& m : postcode_town_re().finditer(text)) {
    if (known_town(m.group("town"))) out.push_back(std::move(m));
  }
  // A place the lexicon does not know stands in an address's own shape: the
  // street or the place, a comma, the postcode and one capitalised word that
  // ends the address (its line, a middle dot, a comma, a semicolon or a bar
  // after it). A word of the labels' lexicon is no town.
  for (Match& m : postcode_after_comma_town_re().finditer(text)) {
    const bool given = std::any_of(out.begin(), out.end(),
                                   [&](const Match& o) { return o.start("value") == m.start("value"); });
    if (!given && !near_label(m.group("town"))) out.push_back(std::move(m));
  }
  std::stable_sort(out.begin(), out.end(), [](const Match& a, const Match& b) { return a.start() < b.start(); });
  return out;
}

std::vector<Match> postal_matches(std::u32string_view text, bool context) {
  std::vector<Match> out = POSTAL_LABEL_RE().finditer(text);
  if (context) {
    for (Match& m : ADDRESS_CONTEXT_RE().finditer(text)) out.push_back(std::move(m));
    // A postcode before its town that a label or an address already gives
    // is not given again.
    const std::size_t given = out.size();
    for (Match& m : postcode_town_matches(text)) {
      const bool again = std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(given),
                                     [&](const Match& o) { return o.start("value") == m.start("value"); });
      if (!again) out.push_back(std::move(m));
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Match& a, const Match& b) { return a.start() < b.start(); });
  return out;
}

std::vector<Match> postcode_matches_after(std::u32string_view text,
                                          std::u32string_view address) {
  std::u32string words;
  for (const std::u32string& w : text::split(address)) {
    if (!words.empty()) words += U"[ \t\r\n]+";
    words += Regex::escape(w);
  }
  if (words.empty()) return {};
  const Regex re(U"(?<![\\w])" + words +
                 U"(?![\\w])[ \t]*[,\u2013-]?[ \t]*(?P<value>[1-8][0-9]{2} ?[0-9]{2})"
                 U"(?![0-9]|[.,][0-9])");
  return re.finditer(text);
}

std::vector<std::u32string> postcodes_after(std::u32string_view text,
                                            std::u32string_view address) {
  std::vector<std::u32string> out;
  for (const Match& m : postcode_matches_after(text, address)) out.push_back(m.group("value"));
  return out;
}

namespace {

// A label as OCR may read it, in Latin look-alikes ("T.K." for "Τ.Κ."): each
// Latin letter as the Greek letter of its shape.
std::u32string greek_reading(std::u32string label) {
  const std::vector<std::u32string> readings = greek_look_alike_readings(label);
  return readings.empty() ? label : readings.front();
}

}  // namespace

std::vector<std::pair<Match, bool>> postal_field_matches(std::u32string_view text, bool ocr) {
  std::vector<std::pair<Match, bool>> out;
  for (Match& m : postal_field_re().finditer(text)) {
    const std::u32string street =
        fold(ocr ? greek_reading(m.group("street_label")) : m.group("street_label"));
    std::u32string postal =
        fold(ocr ? greek_reading(m.group("postal_label")) : m.group("postal_label"));
    std::erase(postal, U'.');
    const bool exact =
        (street == U"οδου" || street == U"οδοσ" || street == U"οδο") && postal == U"τκ";
    bool supported = false;
    if (ocr) {
      std::u32string ocr_street = street;
      std::replace(ocr_street.begin(), ocr_street.end(), U'υ', U'ο');
      const bool street_ok = ocr_street == U"οδοσ" || ocr_street == U"οδοο" || ocr_street == U"οδο";
      const bool postal_ok =
          postal == U"τκ" || (text::ends_with(m.group("postal_label"), U".") && postal.size() == 2);
      supported = street_ok && postal_ok;
    }
    if (!exact && !supported) continue;
    out.emplace_back(std::move(m), !exact);
  }
  return out;
}

// ---------------------------------------------------------------- case numbers

namespace {

const std::string& gak() {
  static const std::string s = cat({"[ΓG]\\.?", H, "*[ΑA]\\.?", H, "*[ΚK]\\.?"});
  return s;
}

const std::string& eak() {
  static const std::string s = cat({"[ΕE]\\.?", H, "*[ΑA]\\.?", H, "*[ΚK]\\.?"});
  return s;
}

bool is_letter_or_digit(char32_t c) { return text::is_alpha(c) || text::is_numeric(c); }

}  // namespace

const std::string& CASE_LABEL() {
  static const std::string s =
      cat({"(?:", gak(), "|", eak(), "|Αριθμ[όο](?:ς|σ|ύ|υ)?", H,
           "+(?:Κατ[άα]θεσης|Απ[όο]φασης|Πινακ[ίι]ου)|Αρ\\.?", H, "*(?:Κατ\\.?|Απ[όο]φ\\.?))"});
  return s;
}

const std::string& CASE_VALUE() {
  static const std::string s =
      "(?:[0-9]{1,3} +[0-9]{3}|[0-9]{1,7})(?: */ *[0-9]{2,4})?(?![0-9/])";
  return s;
}

const Regex& CASE_RE() {
  // U+FF1A fullwidth colon, U+00B7 middle dot among the separators.
  static const Regex re(cat({"(?<!\\w)", CASE_LABEL(), "(?![A-Za-z", LETTERS, "])", H, "*(?:[:=：·-]", H,
                             "*)?", GAP, "(?P<value>", CASE_VALUE(), ")"}),
                        kIgnoreCase);
  return re;
}

const Regex& PAIRED_CASE_RE() {
  static const Regex re(cat({"(?<!\\w)(?:",
                             gak(),
                             H,
                             "*/",
                             H,
                             "*",
                             eak(),
                             "|",
                             eak(),
                             H,
                             "*/",
                             H,
                             "*",
                             gak(),
                             ")(?!\\w)",
                             H,
                             "*[:=：]?",
                             GAP,
                             "(?P<value>[0-9]{1,7}",
                             H,
                             "*/",
                             H,
                             "*[0-9]{1,7}",
                             H,
                             "*/",
                             H,
                             "*(?:19|20)[0-9]{2})(?![0-9/])"}),
                        kIgnoreCase);
  return re;
}

const Regex& DECISION_RE() {
  // The apostrophe may be U+2019, ASCII or the Greek tonos U+0384.
  static const Regex re(
      cat({"(?<!\\w)υπ[’'΄]?", H, "+αρ(?:ιθ)?\\.", GAP, "(?P<value>", CASE_VALUE(), ")", H,
           "+(?:μη", H, "+)?(?:οριστικ[ήη][ςσ]?", H, "+)?απ[όο]φασ(?:ης|η)"}),
      kIgnoreCase);
  return re;
}

const Regex& typed_case_pattern() {
  // Built from the label lexicon on first use; a failed build keeps nothing.
  static const Regex re(
      text::to_u32(cat({"(?<!\\w)"})) + inline_label_pattern("GAK_EAK") +
          text::to_u32(cat({"(?!\\w)", H, "*(?:[:=：·-]", H, "*)?(?P<value>", CASE_VALUE(), ")"})),
      kIgnoreCase);
  return re;
}

std::vector<Match> case_matches(std::u32string_view text) {
  const Regex* grammars[] = {&PAIRED_CASE_RE(), &CASE_RE(), &DECISION_RE(), &typed_case_pattern()};
  std::vector<Match> recorded;
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> keys;
  for (const Regex* grammar : grammars) {
    for (Match& m : grammar->finditer(text)) {
      const std::ptrdiff_t vend = m.end("value");
      if (vend < static_cast<std::ptrdiff_t>(text.size()) &&
          is_letter_or_digit(text[static_cast<std::size_t>(vend)])) {
        continue;
      }
      const std::pair<std::ptrdiff_t, std::ptrdiff_t> key{m.start("value"), vend};
      auto found = std::find(keys.begin(), keys.end(), key);
      if (found != keys.end()) {
        recorded[static_cast<std::size_t>(found - keys.begin())] = std::move(m);
      } else {
        keys.push_back(key);
        recorded.push_back(std::move(m));
      }
    }
  }
  std::stable_sort(recorded.begin(), recorded.end(),
                   [](const Match& a, const Match& b) { return a.start() < b.start(); });
  return recorded;
}

// ---------------------------------------------------------------- birth dates

namespace {

// The text folded code point by code point, with the code point of `text`
// that each folded character came from. A code point that folds to nothing
// (a combining accent) owns no folded character; one that folds to several
// (a ligature) owns all of them.
struct FoldedText {
  std::u32string folded;
  std::vector<std::size_t> origin;
};

FoldedText fold_traced(std::u32string_view text) {
  FoldedText out;
  out.folded.reserve(text.size());
  out.origin.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c < 0x80) {
      out.folded.push_back(c >= U'A' && c <= U'Z' ? c + 32 : c);
      out.origin.push_back(i);
      continue;
    }
    for (char32_t f : fold(std::u32string_view(&text[i], 1))) {
      out.folded.push_back(f);
      out.origin.push_back(i);
    }
  }
  return out;
}

// The span of `text` that the folded span [fs, fe) came from: from the code
// point of its first character to the end of the code point of its last one,
// together with the accents that folding dropped right after it.
std::pair<std::size_t, std::size_t> trace_back(const FoldedText& f, std::size_t text_size,
                                               std::size_t fs, std::size_t fe) {
  if (fs >= fe) {
    const std::size_t at = fs < f.origin.size() ? f.origin[fs] : text_size;
    return {at, at};
  }
  const std::size_t start = f.origin[fs];
  const std::size_t end_code_point = f.origin[fe - 1];
  std::size_t end = end_code_point + 1;
  // Code points up to the origin of the next folded character folded to
  // nothing; they belong to the last character of the span.
  const std::size_t next = fe < f.origin.size() ? f.origin[fe] : text_size;
  if (next > end) end = next;
  return {start, end};
}

int number(const std::u32string& digits) {
  int v = 0;
  for (char32_t c : digits) v = v * 10 + static_cast<int>(c - U'0');
  return v;
}

std::u32string build_birth_grammar(bool ocr) {
  std::u32string out = text::to_u32(
      "(?<!\\w)(?:γενν(?:ηθ[α-ω]*|ηση[α-ω]*|ημεν[α-ω]*)|ημερομηνια[ \\t]+γεννησης"
      "|date[ \\t]+of[ \\t]+birth|dob|born)[ \\t:：=]*(?:(?:την|στις|της|το|on)[ \\t]+)?"
      "(?P<value>");
  out += text::to_u32("(?P<day>0?[1-9]|[12][0-9]|3[01])");
  out += ocr ? U"(?:ης|η|ος|ου|n)" : U"(?:ης|η|ος|ου)";
  out += text::to_u32(
      "? *[./-] *(?P<month>0?[1-9]|1[0-2]) *[./-] *"
      "(?P<year>(?:19|20)[0-9]{2}|[0-9]{2})");
  // Year first, as forms and exports write it: checked against the calendar
  // like the day-first numbers.
  out += text::to_u32(
      "|(?P<iso_year>(?:19|20)[0-9]{2})[./-](?P<iso_month>0?[1-9]|1[0-2])[./-]"
      "(?P<iso_day>0?[1-9]|[12][0-9]|3[01])");
  out += U"|";
  out += fold(DATE_RE().pattern());
  out += U")(?!\\w)";
  return out;
}

}  // namespace

bool real_date(int year, int month, int day) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int limit = month == 2 && leap ? 29 : days[month - 1];
  return day <= limit;
}

const Regex& birth_date_grammar(bool ocr) {
  if (ocr) {
    static const Regex with_ocr(build_birth_grammar(true), kIgnoreCase);
    return with_ocr;
  }
  static const Regex plain(build_birth_grammar(false), kIgnoreCase);
  return plain;
}

std::vector<BirthMatch> birth_matches(std::u32string_view text, bool ocr) {
  std::vector<BirthMatch> out;
  const FoldedText folded = fold_traced(text);
  for (const Match& m : birth_date_grammar(ocr).finditer(folded.folded)) {
    const bool year_first = m.matched("iso_day");
    const bool numeric = m.matched("day") || year_first;
    if (year_first) {
      if (!real_date(number(m.group("iso_year")), number(m.group("iso_month")),
                     number(m.group("iso_day")))) {
        continue;
      }
    } else if (numeric) {
      const std::u32string& year_digits = m.group("year");
      int year = number(year_digits);
      if (year_digits.size() == 2) year += 2000;
      if (!real_date(year, number(m.group("month")), number(m.group("day")))) continue;
    }
    auto whole = trace_back(folded, text.size(), static_cast<std::size_t>(m.start()),
                            static_cast<std::size_t>(m.end()));
    auto value = trace_back(folded, text.size(), static_cast<std::size_t>(m.start("value")),
                            static_cast<std::size_t>(m.end("value")));
    BirthMatch b;
    b.start = whole.first;
    b.end = whole.second;
    b.value_start = value.first;
    b.value_end = value.second;
    b.value = std::u32string(text.substr(value.first, value.second - value.first));
    b.numeric = numeric;
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace quorvel::context_fields
