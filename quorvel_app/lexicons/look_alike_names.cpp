#include "lexicons/look_alike_names.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/publish_once.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"

namespace quorvel {

namespace {

bool ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool greek_char(char32_t c) { return c >= U'\u0370' && c <= U'\u03FF'; }

// The folded Greek letters a character OCR read in a Greek name stands for
// ("" when none): the Latin capitals and small letters of like shape, an
// accented small vowel read as an accented Latin one, and the figures and
// signs OCR reads for a letter's round strokes.
std::u32string_view look_alikes(char32_t c) {
  switch (c) {
    // Capitals: the capital of like shape, and the small letter a capital
    // stands for inside a word ("HNonovAov": N for π, A for λ).
    case U'A': return U"αλδ";
    case U'B': return U"β";
    case U'C': return U"ζσ";
    case U'E': return U"ε";
    case U'H': return U"η";
    case U'I': return U"ι";
    case U'K': return U"κ";
    case U'M': return U"μ";
    case U'N': return U"νπ";
    case U'O': return U"ο";
    case U'P': return U"ργφ";
    case U'Q': return U"ω";
    case U'T': return U"τγ";
    case U'U': return U"υ";
    case U'W': return U"ω";
    case U'X': return U"χσ";
    case U'Y': return U"υ";
    case U'Z': return U"ζσ";
    // Small letters.
    case U'a': return U"α";
    case U'b': return U"β";
    case U'c': return U"σ";
    case U'd': return U"δλοα";
    case U'e': return U"εθ";  // the round θ with its bar ("Xpvodven" for "Χρυσάνθη")
    case U'f': return U"βφ";
    case U'g': return U"σφ";
    case U'h': return U"η";
    case U'i': return U"ι";
    case U'k': return U"κ";
    case U'l': return U"ιλ";
    case U'm': return U"μπ";
    case U'n': return U"ηπν";
    case U'o': return U"οσ";
    case U'p': return U"ρ";
    case U'q': return U"σ";
    case U's': return U"σ";
    case U't': return U"τι";
    case U'u': return U"υμν";
    case U'v': return U"νυ";
    case U'w': return U"ωψ";
    case U'x': return U"χκ";
    case U'y': return U"γυ";
    case U'z': return U"ζ";
    // Accented small vowels: the accent of ά, έ, ή, ό read over a Latin
    // vowel of another shape ("Npokénng" for "Προκόπης").
    case U'\u00E1':  // á
    case U'\u00E0': return U"αεο";
    case U'\u00E9':  // é
    case U'\u00E8':
    case U'\u00EA': return U"αεοη";
    case U'\u00ED':  // í
    case U'\u00EC':
    case U'\u00EF': return U"ιη";
    case U'\u00F3':  // ó
    case U'\u00F2': return U"οσ";
    case U'\u00FA':  // ú
    case U'\u00FC': return U"υ";
    // Figures and signs for round strokes.
    case U'0': return U"ο";
    case U'6':
    case U'\u0431': return U"δ";  // Cyrillic б
    case U'8':
    case U'@': return U"θ";
    case U'\u00AE': return U"φ";  // ®
    default: return U"";
  }
}

// A character of a read word the comparison takes: a letter, or a figure or
// sign with a look-alike reading.
bool readable(char32_t c) { return text::is_alpha(c) || !look_alikes(c).empty(); }

// The folded letter of a Greek character ("" when it folds to none).
std::u32string folded_greek(char32_t c) { return fold(std::u32string_view(&c, 1)); }

bool same_letter(char32_t read, char32_t greek) {
  if (greek_char(read)) {
    const std::u32string f = folded_greek(read);
    return f.size() == 1 && f[0] == greek;
  }
  return look_alikes(read).find(greek) != std::u32string_view::npos;
}

// One listed form of the lexicon: its folded letters, the text it is
// listed under, and its row.
struct ListedForm {
  std::u32string folded;
  std::u32string surface;
  std::size_t row = 0;
};

// The surface of a folded form of a name written `name`: where the form
// differs from the name in its last letter at most ("Ειρήνης", "Προκόπη"),
// the name's own letters (its accents) for the part the two share and the
// form's after it; else the form without accents, since a case ending of
// its own or the genitive of a name in -ος may move the accent
// ("Δημητρίου"). The last σ written ς.
std::u32string surface_of(const std::u32string& name, const std::u32string& folded_name,
                          const std::u32string& form) {
  if (form == folded_name) return name;
  std::u32string out;
  std::size_t k = 0;
  if (folded_name.size() == name.size()) {
    while (k < form.size() && k < folded_name.size() && form[k] == folded_name[k]) ++k;
    const bool genitive = text::ends_with(folded_name, U"οσ") && text::ends_with(form, U"ου");
    if (k + 1 < folded_name.size() || genitive) k = 0;
    out = name.substr(0, k);
  }
  out += form.substr(k);
  if (!out.empty() && out.back() == U'σ') out.back() = U'ς';
  if (k == 0 && !out.empty()) out = text::upper(out.substr(0, 1)) + out.substr(1);
  return out;
}

const std::vector<ListedForm>& listed_forms() {
  static PublishOnce<std::vector<ListedForm>> slot;
  return slot.get([] {
    std::vector<ListedForm> out;
    const nlohmann::json& names = load_resource("greek_given_names").at("names");
    std::size_t row = 0;
    for (const nlohmann::json& r : names) {
      const std::u32string name = text::nfc(text::to_u32(r.at("name").get<std::string>()));
      const std::u32string folded_name = fold(name);
      for (const std::u32string& form : given_forms(r)) {
        out.push_back(ListedForm{form, surface_of(name, folded_name, form), row});
      }
      ++row;
    }
    return out;
  });
}

}  // namespace

std::u32string_view without_leading_stroke(std::u32string_view word) {
  if (word.size() >= 2 && RULE_STROKE_PREFIXES.find(word[0]) != std::u32string_view::npos &&
      text::is_upper_char(word[1])) {
    return word.substr(1);
  }
  return word;
}

std::size_t look_alike_distance(std::u32string_view read, std::u32string_view greek) {
  std::vector<std::size_t> before(greek.size() + 1);
  std::vector<std::size_t> here(greek.size() + 1);
  for (std::size_t j = 0; j <= greek.size(); ++j) before[j] = j;
  for (std::size_t i = 1; i <= read.size(); ++i) {
    here[0] = i;
    for (std::size_t j = 1; j <= greek.size(); ++j) {
      const std::size_t set = before[j - 1] + (same_letter(read[i - 1], greek[j - 1]) ? 0 : 1);
      here[j] = std::min({set, before[j] + 1, here[j - 1] + 1});
    }
    std::swap(before, here);
  }
  return before[greek.size()];
}

std::optional<std::u32string> look_alike_given_name(std::u32string_view read) {
  std::u32string_view word = text::strip(read, U".,;:!?\"'\u00AB\u00BB");
  word = without_leading_stroke(word);
  word = text::strip(word, U".,;:!?\"'\u00AB\u00BB");
  if (word.size() < 4 || !std::all_of(word.begin(), word.end(), readable) ||
      !text::is_alpha(word.front()) || std::none_of(word.begin(), word.end(), ascii_letter)) {
    return std::nullopt;
  }
  if (known_latin_given(word)) return std::nullopt;
  const std::size_t allowed = word.size() >= 7 ? 2 : 1;
  std::size_t best = std::numeric_limits<std::size_t>::max();
  std::size_t second = best;  // the nearest of the other names
  const ListedForm* nearest = nullptr;
  for (const ListedForm& f : listed_forms()) {
    const std::size_t longer = std::max(word.size(), f.folded.size());
    const std::size_t shorter = std::min(word.size(), f.folded.size());
    if (longer - shorter > allowed) continue;
    const std::size_t d = look_alike_distance(word, f.folded);
    if (d < best) {
      if (nearest == nullptr || nearest->row != f.row) second = best;
      best = d;
      nearest = &f;
    } else if (nearest != nullptr && f.row != nearest->row) {
      second = std::min(second, d);
    }
  }
  if (nearest == nullptr || best > allowed || second <= best) return std::nullopt;
  const bool capitals = std::none_of(word.begin(), word.end(), text::is_lower_char);
  // Capitals are written without accents.
  return capitals ? text::nfc(strip_accents(text::upper(nearest->surface))) : nearest->surface;
}

std::u32string look_alike_name_listing(std::u32string_view text) {
  if (std::none_of(text.begin(), text.end(), ascii_letter)) return std::u32string(text);
  std::vector<std::u32string> words = text::split(text);
  for (std::u32string& w : words) {
    if (std::none_of(w.begin(), w.end(), ascii_letter)) continue;
    if (std::optional<std::u32string> name = look_alike_given_name(w)) w = std::move(*name);
  }
  return text::join(words, U" ");
}

}  // namespace quorvel
