#include "lexicons/name_matching.h"

#include <algorithm>

#include "base/text.h"

namespace quorvel {

namespace {

constexpr char32_t kMicroSign = U'\u00B5';  // MICRO SIGN, which OCR gives for mu
constexpr char32_t kGreekMu = U'\u03BC';    // GREEK SMALL LETTER MU

bool is_ascii_punctuation(char32_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

std::u32string micro_to_mu(std::u32string_view s) {
  std::u32string out(s);
  for (char32_t& c : out) {
    if (c == kMicroSign) c = kGreekMu;
  }
  return out;
}

// Greek letters that OCR confuses with Latin ones, capitals to capitals and
// small letters to small letters. Both ο and σ look like o. Γ Δ Θ Λ Ξ Π Σ Φ Ψ
// Ω and β γ δ ζ η θ λ μ ξ π ς φ ψ have no look-alike and stay Greek.
constexpr std::u32string_view kVisualGreek = U"ΑΒΕΖΗΙΚΜΝΟΡΤΥΧαεικνορστυχω";
constexpr std::u32string_view kVisualLatin = U"ABEZHIKMNOPTYXaeikvopotuxw";
static_assert(kVisualGreek.size() == kVisualLatin.size());

bool greek_letter(char32_t c) {
  return text::is_alpha(c) && c >= GREEK_BLOCK_START && c <= GREEK_BLOCK_END;
}

// First character with its full title-case mapping, the rest lower case.
std::u32string capitalized(std::u32string_view s) {
  if (s.empty()) return std::u32string();
  return text::title(s.substr(0, 1)) + text::lower(s.substr(1));
}

}  // namespace

const std::vector<std::vector<std::u32string>>& DECLENSION_GROUPS() {
  static const std::vector<std::vector<std::u32string>> groups = {
      {U"ος", U"ου", U"ο", U"ε"},
      {U"ης", U"η"},
      {U"ας", U"α"},
      {U"ως", U"ω"},
  };
  return groups;
}

std::u32string strip_accents(std::u32string_view text) {
  std::u32string decomposed = text::nfd(text);
  std::u32string out;
  out.reserve(decomposed.size());
  for (char32_t c : decomposed) {
    if (!text::is_mark_nonspacing(c)) out.push_back(c);
  }
  return out;
}

std::u32string normalize_word(std::u32string_view text, bool preserve_accents) {
  std::u32string value = micro_to_mu(text);
  value = preserve_accents ? text::nfc(value) : strip_accents(value);
  value = text::lower(value);
  std::u32string kept;
  kept.reserve(value.size());
  for (char32_t c : value) {
    if (!is_ascii_punctuation(c)) kept.push_back(c);
  }
  return std::u32string(text::strip(kept));
}

std::string normalize_word(std::string_view utf8, bool preserve_accents) {
  return text::to_utf8(normalize_word(text::to_u32(utf8), preserve_accents));
}

bool is_greek_word(std::u32string_view normalized_word) {
  for (char32_t c : normalized_word) {
    if (c >= GREEK_BLOCK_START && c <= GREEK_BLOCK_END) return true;
  }
  return false;
}

namespace {

// One Latin spelling that OCR gives for a Greek letter. The plain look-alike
// of each Latin letter comes first, so that the first reading is the plain
// one; the two-letter spellings of Π are tried before their single letters.
struct LookAlikeSpelling {
  std::u32string_view latin;
  char32_t greek;
};
constexpr LookAlikeSpelling kLookAlikeSpellings[] = {
    {U"II", U'Π'}, {U"TI", U'Π'}, {U"IT", U'Π'},
    {U"A", U'Α'},  {U"A", U'Λ'},  {U"B", U'Β'},  {U"E", U'Ε'}, {U"H", U'Η'}, {U"I", U'Ι'},
    {U"K", U'Κ'},  {U"M", U'Μ'},  {U"N", U'Ν'},  {U"O", U'Ο'}, {U"P", U'Ρ'}, {U"P", U'Γ'},
    {U"T", U'Τ'},  {U"T", U'Γ'},  {U"X", U'Χ'},  {U"X", U'Σ'}, {U"Y", U'Υ'}, {U"Z", U'Ζ'},
    {U"Z", U'Σ'},  {U"Q", U'Ω'},  {U"a", U'α'},  {U"e", U'ε'},  {U"i", U'ι'}, {U"k", U'κ'}, {U"o", U'ο'},
    {U"p", U'ρ'},  {U"t", U'τ'},  {U"u", U'υ'},  {U"v", U'ν'}, {U"x", U'χ'}, {U"y", U'γ'},
    {U"y", U'υ'},  {U"w", U'ω'},
};

// The spelling of Π as one N, as OCR reads a bold capital Π whose top
// stroke it loses; N is far more often the plain Ν, so this spelling is
// tried only apart.
constexpr LookAlikeSpelling kNasPi = {U"N", U'Π'};

// The spelling of Δ as A, as OCR reads the capital Δ of a name's cell; the
// A of these faces is far more often Α or Λ, so this spelling too is tried
// only apart.
constexpr LookAlikeSpelling kAasDelta = {U"A", U'Δ'};

bool ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

std::vector<std::u32string> look_alike_readings(std::u32string_view word, bool n_as_pi,
                                                bool a_as_delta = false) {
  if (std::none_of(word.begin(), word.end(), ascii_letter)) return {};
  // partial[k]: the readings of word[0, k), each once, in the order found.
  std::vector<std::vector<std::u32string>> partial(word.size() + 1);
  partial[0].emplace_back();
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (partial[k].empty()) continue;
    const auto extend = [&](std::size_t length, char32_t letter) {
      std::vector<std::u32string>& to = partial[k + length];
      for (const std::u32string& before : partial[k]) {
        std::u32string reading = before + letter;
        if (std::find(to.begin(), to.end(), reading) == to.end()) to.push_back(std::move(reading));
      }
    };
    if (!ascii_letter(word[k])) {
      if (text::is_alpha(word[k]) && !greek_letter(word[k])) return {};
      extend(1, word[k]);
    } else {
      for (const LookAlikeSpelling& s : kLookAlikeSpellings) {
        if (word.substr(k, s.latin.size()) == s.latin) extend(s.latin.size(), s.greek);
      }
      if (n_as_pi && word.substr(k, kNasPi.latin.size()) == kNasPi.latin) extend(1, kNasPi.greek);
      if (a_as_delta && word.substr(k, kAasDelta.latin.size()) == kAasDelta.latin) {
        extend(1, kAasDelta.greek);
      }
    }
    partial[k].clear();
    for (std::size_t j = k + 1; j < partial.size(); ++j) {
      if (partial[j].size() > MAX_LOOK_ALIKE_READINGS) return {};
    }
  }
  std::vector<std::u32string> readings = std::move(partial.back());
  // The plain reading first: one letter for one letter, each the first
  // Greek letter its Latin letter stands for.
  std::u32string plain;
  for (char32_t c : word) {
    if (!ascii_letter(c)) {
      plain.push_back(c);
      continue;
    }
    for (const LookAlikeSpelling& s : kLookAlikeSpellings) {
      if (s.latin.size() == 1 && s.latin.front() == c) {
        plain.push_back(s.greek);
        break;
      }
    }
  }
  const auto at = std::find(readings.begin(), readings.end(), plain);
  if (at != readings.end()) std::rotate(readings.begin(), at, at + 1);
  return readings;
}

}  // namespace

std::vector<std::u32string> greek_look_alike_readings(std::u32string_view word) {
  return look_alike_readings(word, false);
}

std::vector<std::u32string> greek_readings_with_n_as_pi(std::u32string_view word) {
  if (word.find(U'N') == std::u32string_view::npos) return {};
  const std::vector<std::u32string> plain = look_alike_readings(word, false);
  if (plain.empty()) return {};
  std::vector<std::u32string> out;
  for (std::u32string& r : look_alike_readings(word, true)) {
    if (std::find(plain.begin(), plain.end(), r) == plain.end()) out.push_back(std::move(r));
  }
  return out;
}

namespace {

bool ascii_small(char32_t c) { return c >= U'a' && c <= U'z'; }
bool ascii_capital(char32_t c) { return c >= U'A' && c <= U'Z'; }

// The Greek letters a Latin capital stands for as the first letter of a
// name read in small letters, the likeliest first ("" when none).
std::u32string_view opening_capital(char32_t c) {
  switch (c) {
    case U'A': return U"ΑΛΔ";
    case U'B': return U"Β";
    case U'E': return U"Ε";
    case U'H': return U"Η";
    case U'I': return U"Ι";
    case U'K': return U"Κ";
    case U'M': return U"Μ";
    case U'N': return U"ΝΠ";
    case U'O': return U"Ο";
    case U'P': return U"ΡΓ";
    case U'T': return U"ΤΓ";
    case U'X': return U"ΧΣ";
    case U'Y': return U"Υ";
    case U'Z': return U"ΖΣ";
    default: return U"";
  }
}

// The small Greek letter a Latin capital stands for inside a name read in
// small letters: OCR reads a small λ as A and a small π as N ("MnaAta" for
// "Μπαλτά", "HNonovAov" for "Ηλιοπούλου"), and in a street's name (`street`)
// a small ζ as C ("TCavakakn" for "Τζανακάκη").
std::u32string_view inner_capital(char32_t c, bool street) {
  switch (c) {
    case U'A': return U"λ";
    case U'C': return street ? U"ζ" : U"";
    case U'B': return U"β";
    case U'E': return U"ε";
    case U'H': return U"η";
    case U'I': return U"ι";
    case U'K': return U"κ";
    case U'M': return U"μ";
    case U'N': return U"π";
    case U'O': return U"ο";
    case U'P': return U"ρ";
    case U'T': return U"τ";
    case U'X': return U"χ";
    case U'U':
    case U'Y': return U"υ";
    case U'Z': return U"ζ";
    default: return U"";
  }
}

// The small Greek letters a small Latin letter stands for in a name, the
// likeliest first, at position k of `word` ("" when none): OCR reads an
// accented ό as d, ι as t or l, ψ as w, a final ς as c or s. In a street's
// name (`street`) an f is also the β and an m the π, the π first, as OCR
// reads the small letters of the address faces.
std::u32string small_letter(std::u32string_view word, std::size_t k, bool street) {
  const bool last = k + 1 == word.size();
  switch (word[k]) {
    case U'a': return U"α";
    case U'b': return U"β";
    case U'f': return street ? U"β" : U"";
    case U'c':
    case U's': return last ? U"ς" : U"σ";
    case U'q': return last ? U"ς" : U"";
    case U'd': return U"όδ";
    case U'e': return U"ε";
    case U'h': return U"η";
    case U'i': return U"ι";
    case U'k': return U"κ";
    case U'l': return U"ι";
    case U'm': return street ? U"πμ" : U"μ";
    case U'n': {
      // "-ης", "-η" end a name far more often than a π does; inside a name
      // ("Μπ", "-πουλος") the π is the likelier.
      const bool ending =
          last || (k + 2 == word.size() && (word[k + 1] == U's' || word[k + 1] == U'c'));
      return ending ? U"ηπ" : U"πη";
    }
    case U'o': return U"οσ";
    case U'p': return U"ρ";
    case U't': return U"τι";
    case U'u': return U"υ";
    case U'v': {
      // "ου" is the genitive ending of most surnames; in a street's name
      // "ευ" before a consonant too ("Ελευθερίου", "Ευκλείδου").
      const bool after_o = k > 0 && (word[k - 1] == U'o' || word[k - 1] == U'ο');
      const bool after_e = k > 0 && (word[k - 1] == U'e' || word[k - 1] == U'E');
      const bool before_consonant =
          k + 1 < word.size() && std::u32string_view(U"bdkpsxz68").find(word[k + 1]) !=
                                     std::u32string_view::npos;
      return after_o || (street && after_e && before_consonant) ? U"υν" : U"νυ";
    }
    case U'w': return U"ωψ";
    case U'x': return U"χκ";
    case U'y': return U"γυ";
    case U'z': return U"ζ";
    default: return U"";
  }
}

// The small Greek letter a figure or a Cyrillic letter stands for between
// the letters of a name read in small letters ("" when none): OCR reads a
// small δ as 6 or б and an ο as 0 ("Ev6oxia" for "Ευδοκία"), and in a
// street's name (`street`) a small θ as 8 ("EAev8epiou" for "Ελευθερίου").
std::u32string inner_figure(char32_t c, bool street) {
  switch (c) {
    case U'6':
    case U'\u0431': return U"δ";
    case U'0': return U"ο";
    case U'8': return street ? U"θ" : U"";
    default: return U"";
  }
}

// The readings of a word in small letters: the options of each character,
// multiplied out with the first options first.
std::vector<std::u32string> small_letter_readings(std::u32string_view word, bool street) {
  std::vector<std::u32string> options;
  std::size_t count = 1;
  for (std::size_t k = 0; k < word.size(); ++k) {
    const char32_t c = word[k];
    std::u32string here;
    if (ascii_capital(c)) {
      here = std::u32string(k == 0 ? opening_capital(c) : inner_capital(c, street));
    } else if (ascii_small(c)) {
      here = small_letter(word, k, street);
    } else if (greek_letter(c)) {
      here = std::u32string(1, c);
    } else if (k > 0 && k + 1 < word.size() && text::is_alpha(word[k - 1]) &&
               text::is_alpha(word[k + 1])) {
      here = inner_figure(c, street);
    }
    if (here.empty()) return {};
    count = std::min(count * here.size(), MAX_LOOK_ALIKE_READINGS + 1);
    options.push_back(std::move(here));
  }
  std::u32string first;
  for (const std::u32string& o : options) first.push_back(o.front());
  if (count > MAX_LOOK_ALIKE_READINGS) return {first};
  std::vector<std::u32string> readings = {std::u32string()};
  for (const std::u32string& o : options) {
    std::vector<std::u32string> longer;
    longer.reserve(readings.size() * o.size());
    for (const std::u32string& r : readings) {
      for (char32_t g : o) longer.push_back(r + g);
    }
    readings = std::move(longer);
  }
  return readings;
}

}  // namespace

namespace {

std::vector<std::u32string> latin_word_readings(std::u32string_view read, bool street) {
  if (std::none_of(read.begin(), read.end(), ascii_letter)) return {};
  if (std::any_of(read.begin(), read.end(), ascii_small)) return small_letter_readings(read, street);
  // In capitals a zero between two letters is the O it looks like.
  std::u32string capitals(read);
  for (std::size_t k = 1; k + 1 < capitals.size(); ++k) {
    if (capitals[k] == U'0' && text::is_alpha(capitals[k - 1]) && text::is_alpha(capitals[k + 1])) {
      capitals[k] = U'O';
    }
  }
  const std::u32string_view word = capitals;
  if (!std::all_of(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); })) {
    return {};
  }
  std::vector<std::u32string> readings = greek_look_alike_readings(word);
  for (std::u32string& r : greek_readings_with_n_as_pi(word)) readings.push_back(std::move(r));
  // Then each A also as Δ ("AEQNIAAZ" for "ΛΕΩΝΙΔΑΣ"): the readings not
  // given yet, as many as keep the whole within the bound, and none when
  // that reading alone has more.
  if (readings.empty() || word.find(U'A') == std::u32string_view::npos) return readings;
  for (std::u32string& r : look_alike_readings(word, false, true)) {
    if (readings.size() >= MAX_LOOK_ALIKE_READINGS) break;
    if (std::find(readings.begin(), readings.end(), r) == readings.end()) {
      readings.push_back(std::move(r));
    }
  }
  return readings;
}

}  // namespace

std::vector<std::u32string> greek_name_readings(std::u32string_view read) {
  return latin_word_readings(read, false);
}

std::vector<std::u32string> greek_street_readings(std::u32string_view read) {
  return latin_word_readings(read, true);
}

namespace {

// The folded endings that make a Greek word a surname by its shape alone.
constexpr std::u32string_view kSurnameEndings[] = {
    U"οπουλος", U"οπουλου", U"οπουλο", U"ιδης", U"ιδου", U"ιδη", U"ακης", U"ακη", U"ακος", U"ακου",
};

}  // namespace

bool ends_like_a_surname(std::u32string_view folded) {
  return std::any_of(std::begin(kSurnameEndings), std::end(kSurnameEndings),
                     [&](std::u32string_view e) { return text::ends_with(folded, e); });
}

namespace {

bool folded_vowel(char32_t c) { return std::u32string_view(U"αεηιουω").find(c) != std::u32string_view::npos; }

// How many letter pairs of a reading no Greek name is written with: a
// vowel doubled ("ΚΑΡΑΑΗ", "Αρόοου") or written before an η, and an opening
// Μ before Ν, where names open with "Μπ" ("ΜΝΕΚΙΑΡΗ"). OCR makes such pairs
// of one letter read as another (Λ as A, σ as o, Π as N).
std::size_t unsound_pairs(std::u32string_view reading) {
  const std::u32string f = normalize_word(reading);
  std::size_t count = f.starts_with(U"μν") ? 1 : 0;
  for (std::size_t k = 1; k < f.size(); ++k) {
    if (folded_vowel(f[k - 1]) && (f[k] == f[k - 1] || f[k] == U'η')) ++count;
  }
  return count;
}

}  // namespace

std::u32string greek_surname_reading(std::u32string_view word,
                                     const std::vector<std::u32string>& readings) {
  const auto surname = [](const std::u32string& r) {
    return ends_like_a_surname(normalize_word(r));
  };
  // Of the readings `keep` holds, the first with the fewest unsound letter
  // pairs ("ΛΑΖΑΡΙΔΟΥ" before "ΑΑΖΑΡΙΔΟΥ"); none where it holds none.
  const auto soundest = [&](const auto& keep) -> std::optional<std::u32string> {
    std::optional<std::u32string> best;
    std::size_t fewest = 0;
    for (const std::u32string& r : readings) {
      if (!keep(r)) continue;
      const std::size_t here = unsound_pairs(r);
      if (!best || here < fewest) {
        fewest = here;
        best = r;
      }
      if (fewest == 0) break;
    }
    return best;
  };
  const bool capitals = std::none_of(word.begin(), word.end(), ascii_small);
  if (capitals) {
    const auto every_n = [&](const std::u32string& r) {
      if (r.size() != word.size()) return false;
      for (std::size_t k = 0; k < word.size(); ++k) {
        if (word[k] == U'N' && r[k] != U'Π') return false;
      }
      return true;
    };
    if (std::optional<std::u32string> r =
            soundest([&](const std::u32string& r) { return every_n(r) && surname(r); })) {
      return std::move(*r);
    }
  }
  if (std::optional<std::u32string> r = soundest(surname)) return std::move(*r);
  // Else the first of all the readings with the fewest unsound letter pairs.
  std::u32string out = *soundest([](const std::u32string&) { return true; });
  if (capitals && out.size() == word.size()) {
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (word[k] == U'Z') out[k] = U'Σ';
    }
  }
  return out;
}

namespace name_matching_detail {

std::optional<std::pair<std::u32string, const std::vector<std::u32string>*>> find_declension_match(
    std::u32string_view word, std::size_t min_stem_length) {
  std::size_t best_length = 0;
  const std::vector<std::u32string>* best_group = nullptr;
  for (const std::vector<std::u32string>& group : DECLENSION_GROUPS()) {
    for (const std::u32string& ending : group) {
      bool qualifies = text::ends_with(word, ending) && word.size() >= ending.size() &&
                       word.size() - ending.size() >= min_stem_length;
      if (qualifies && ending.size() > best_length) {
        best_length = ending.size();
        best_group = &group;
      }
    }
  }
  if (best_group == nullptr) return std::nullopt;
  return std::make_pair(std::u32string(word.substr(0, word.size() - best_length)), best_group);
}

std::u32string ocr_visual_key(std::u32string_view word) {
  std::u32string key = strip_accents(micro_to_mu(word));
  for (char32_t& c : key) {
    std::size_t at = kVisualGreek.find(c);
    if (at != std::u32string_view::npos) c = kVisualLatin[at];
  }
  return key;
}

}  // namespace name_matching_detail

std::u32string printed_value_key(std::u32string_view text) {
  return name_matching_detail::ocr_visual_key(text::upper(text::join(text::split(text), U" ")));
}

NameTargets generate_variants(std::u32string_view word, std::size_t min_stem_length) {
  std::u32string normalized = normalize_word(word);
  if (normalized.empty()) return {};
  NameTargets variants{normalized};
  if (!is_greek_word(normalized)) return variants;
  auto match = name_matching_detail::find_declension_match(normalized, min_stem_length);
  if (!match) return variants;
  for (const std::u32string& ending : *match->second) variants.insert(match->first + ending);
  return variants;
}

namespace {

// The pieces of a typed word between dashes ("Παπαδόπουλος-Νικολάου" gives
// both surnames). Page tokens split at every dash, so each piece must be a
// target of its own besides the joined word.
std::vector<std::u32string> dash_pieces(const std::u32string& word) {
  std::vector<std::u32string> pieces;
  std::u32string current;
  for (char32_t c : word) {
    if (text::general_category(c) == "Pd") {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  if (pieces.size() < 2) pieces.clear();
  return pieces;
}

void add_variants(NameTargets& out, std::u32string_view word, std::size_t min_part_length) {
  std::u32string normalized = normalize_word(word);
  if (normalized.size() < min_part_length) return;
  NameTargets variants = generate_variants(normalized, MIN_STEM_LENGTH);
  out.insert(variants.begin(), variants.end());
}

}  // namespace

NameTargets expand_name_phrase(std::u32string_view phrase, std::size_t min_part_length) {
  NameTargets out;
  for (const std::u32string& part : text::split(phrase)) {
    add_variants(out, part, min_part_length);
    for (const std::u32string& piece : dash_pieces(part)) add_variants(out, piece, min_part_length);
  }
  return out;
}

NameTargets build_targets(const std::vector<std::u32string>& phrases) {
  NameTargets out;
  for (const std::u32string& phrase : phrases) {
    NameTargets part = expand_name_phrase(phrase);
    out.insert(part.begin(), part.end());
  }
  return out;
}

NameTargets build_targets(const std::vector<std::string>& utf8_phrases) {
  std::vector<std::u32string> phrases;
  phrases.reserve(utf8_phrases.size());
  for (const std::string& p : utf8_phrases) phrases.push_back(text::to_u32(p));
  return build_targets(phrases);
}

bool matches_target(std::u32string_view token, const NameTargets& targets, bool preserve_accents) {
  std::u32string normalized = normalize_word(token, preserve_accents);
  if (normalized.empty()) return false;
  return targets.count(normalized) != 0;
}

ExplicitOcrNameTargets::ExplicitOcrNameTargets(const NameTargets& targets) {
  for (const std::u32string& target : targets) {
    std::u32string normalized = normalize_word(target);
    if (normalized.size() < MIN_NAME_PART_LENGTH) continue;
    bool all_greek_letters = true;
    for (char32_t c : normalized) {
      if (!greek_letter(c)) {
        all_greek_letters = false;
        break;
      }
    }
    if (!all_greek_letters) continue;
    for (const std::u32string& rendering : {capitalized(normalized), text::upper(normalized)}) {
      keys_[name_matching_detail::ocr_visual_key(rendering)].insert(normalized);
    }
  }
}

std::optional<std::u32string> ExplicitOcrNameTargets::match(std::u32string_view token) const {
  std::u32string_view word = text::strip(text::strip(token), OCR_TARGET_EDGE_PUNCTUATION);
  if (word.empty() || !text::is_alpha(word)) return std::nullopt;
  bool has_ascii_letter = false;
  for (char32_t c : word) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) has_ascii_letter = true;
  }
  if (!has_ascii_letter || !text::is_upper(word.substr(0, 1))) return std::nullopt;
  auto found = keys_.find(name_matching_detail::ocr_visual_key(word));
  if (found == keys_.end() || found->second.size() != 1) return std::nullopt;
  return *found->second.begin();
}

}  // namespace quorvel
