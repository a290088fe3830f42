#include "names/first_name_detect.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "lexicons/lexicons.h"
#include "lexicons/look_alike_names.h"
#include "lexicons/ner_detect.h"
#include "lexicons/towns.h"
#include "names/entity_spans.h"
#include "names/first_name_columns.h"
#include "names/name_cell_edges.h"
#include "names/slipped_given_names.h"
#include "ocr/pdf_ocr_pipeline.h"  // union_box
#include "ocr/short_word_ink.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

using text::u32;

constexpr std::u32string_view kArticles[] = {U"τη", U"την", U"της", U"τον", U"του"};

// The preposition σε joined with an article ("Στην Αθήνα"): never a surname.
constexpr std::u32string_view kJoinedArticles[] = {U"στη",  U"στην", U"στον", U"στο",
                                                   U"στου", U"στης", U"στα",  U"στις",
                                                   U"στους"};

constexpr std::u32string_view kSurnameInner = U"-'\u2019";
constexpr std::u32string_view kHyphens = U"-\u2010\u2011";
constexpr std::u32string_view kWindowBreaks = U".,;!?";

// Introducer words and phrases as written; folded when the sets are built.
constexpr std::string_view kIntroducerWords[] = {
    "τη",
    "την",
    "της",
    "τον",
    "του",
    "ον.πατρ",
    "ον.πατρ.",
    "όν.πατρ",
    "όν.πατρ.",
    "ον.μητρ",
    "ον.μητρ.",
    "όν.μητρ",
    "όν.μητρ.",
    "αιτών",
    "αιτούντος",
    "ενάγων",
    "ενάγοντος",
    "εναγόμενος",
    "εναγομένου",
    "κατηγορούμενος",
    "κατηγορουμένου",
    "μάρτυρας",
    "μάρτυρος",
    "μεσεγγυούχος",
    "καθ'ου",
    "καθ\u2019ου",
    "δικαστής",
    "δικηγόρος",
    "εισαγγελέας",
    "εισαγγελέως",
    "εκκαθαριστής",
    "πληρεξούσιος",
    "πληρεξουσίου",
    "προέδρου",
    "συμβολαιογράφος",
    "συμβολαιογράφου",
    "συνήγορος",
};
static_assert(std::size(kIntroducerWords) == 37);

constexpr std::string_view kIntroducerPhrases[] = {
    "δικαστικός επιμελητής",
    "δικαστικού επιμελητή",
    "καθ' ου",
    "καθ\u2019 ου",
};

bool is_article(std::u32string_view folded) {
  for (std::u32string_view a : kArticles) {
    if (folded == a) return true;
  }
  return false;
}

bool has_surname_ending(std::u32string_view folded) { return ends_like_a_surname(folded); }

bool first_is_upper(std::u32string_view s) { return !s.empty() && text::is_upper(s.substr(0, 1)); }

bool starts_with_digit(std::u32string_view s) { return !s.empty() && text::is_digit(s.front()); }

bool ends_clause(std::u32string_view s) { return !s.empty() && is_clause_end(s.back()); }

bool is_one_of(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------- vocabulary

const std::u32string_view NAME_PUNCT =
    U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\u00ab\u00bb\u2018\u2019\u201c\u201d";

bool is_clause_end(char32_t c) { return is_one_of(c, U";,).!:?\u00bb"); }

std::vector<std::u32string> person_context_aliases(const nlohmann::json& pii_context) {
  std::vector<std::u32string> out;
  for (const nlohmann::json& row : pii_context.at("context_triggers")) {
    if (row.at("supports") != "NAME") continue;
    for (const nlohmann::json& alias : row.at("aliases"))
      out.push_back(u32(alias.get<std::string>()));
  }
  return out;
}

const std::vector<std::u32string>& PERSON_CONTEXT() {
  static const std::vector<std::u32string> aliases =
      person_context_aliases(load_resource("pii_context"));
  return aliases;
}

IntroducerSets build_introducers(std::span<const std::u32string> person_context) {
  IntroducerSets out;
  // Words and phrases are told apart on the text as written, by U+0020 alone.
  const auto add = [&out](std::u32string_view raw) {
    if (raw.find(U' ') == std::u32string_view::npos) {
      out.words.insert(normalize_word(raw));
    } else {
      out.phrases.insert(normalize_word(raw));
    }
  };
  for (std::string_view w : kIntroducerWords) add(u32(w));
  for (std::string_view p : kIntroducerPhrases) add(u32(p));
  for (const std::u32string& alias : person_context) add(alias);
  return out;
}

namespace {
const IntroducerSets& introducers() {
  static const IntroducerSets sets = build_introducers(PERSON_CONTEXT());
  return sets;
}
}  // namespace

const NameTargets& PATRONYM_INTRODUCERS() { return introducers().words; }

const NameTargets& PATRONYM_INTRODUCER_PHRASES() { return introducers().phrases; }

const NameTargets& get_first_name_targets() {
  // A function-local static: built exactly once even when several threads
  // make the first call together; an initialiser that throws is retried.
  static const NameTargets targets = [] {
    NameTargets out;
    for (const std::u32string& form : greek_given_forms()) {
      if (!form.empty() && form.back() == U'σ') {
        std::u32string final_form = form;
        final_form.back() = U'ς';
        out.insert(std::move(final_form));
      } else {
        out.insert(form);
      }
    }
    return out;
  }();
  return targets;
}

// ---------------------------------------------------------------- word tests

bool has_greek_char(std::u32string_view s) {
  for (char32_t c : s) {
    if (c >= GREEK_BLOCK_START && c <= GREEK_BLOCK_END) return true;
  }
  return false;
}

std::u32string clean_word(std::u32string_view word) {
  return std::u32string(text::strip(word, NAME_PUNCT));
}

bool matches_first_name_target(std::u32string_view clean, const NameTargets& targets) {
  if (matches_target(normalize_word(clean), targets)) return true;
  if (clean.find_first_of(kHyphens) == std::u32string_view::npos) return false;
  std::size_t begin = 0;
  while (true) {
    const std::size_t cut = clean.find_first_of(kHyphens, begin);
    const std::u32string_view part = clean.substr(
        begin, cut == std::u32string_view::npos ? std::u32string_view::npos : cut - begin);
    if (part.empty() || !matches_target(normalize_word(part), targets)) return false;
    if (cut == std::u32string_view::npos) return true;
    begin = cut + 1;
  }
}

bool is_initial_token(std::u32string_view raw) {
  if (raw.size() < 2 || raw.size() > 3 || raw.back() != U'.') return false;
  const std::u32string_view letters = raw.substr(0, raw.size() - 1);
  for (char32_t c : letters) {
    if (!text::is_alpha(c)) return false;
  }
  return first_is_upper(letters) && has_greek_char(letters);
}

std::optional<std::size_t> patronym_candidate_index(std::span<const std::u32string> words_lower,
                                                    std::size_t i) {
  const std::size_t n = words_lower.size();
  if (i + 1 < n) {
    std::u32string phrase = words_lower[i];
    phrase.push_back(U' ');
    phrase += words_lower[i + 1];
    if (PATRONYM_INTRODUCER_PHRASES().count(normalize_word(phrase))) {
      if (i + 2 < n) return i + 2;
      return std::nullopt;
    }
  }
  if (i < n && PATRONYM_INTRODUCERS().count(normalize_word(words_lower[i]))) {
    if (i + 1 < n) return i + 1;
  }
  return std::nullopt;
}

namespace {

NameTargets folded_set(std::initializer_list<std::string_view> written) {
  NameTargets out;
  for (std::string_view w : written) out.insert(normalize_word(u32(w)));
  return out;
}

}  // namespace

const NameTargets& ROLE_NOUNS() {
  static const NameTargets words = [] {
    NameTargets out = folded_set({
        // The parties of a contract, a declaration or an application.
        "εκμισθωτής", "εκμισθωτή", "εκμισθώτρια", "εκμισθώτριας", "μισθωτής", "μισθωτή",
        "μισθώτρια", "μισθώτριας", "πωλητής", "πωλητή", "πωλήτρια", "πωλήτριας", "αγοραστής",
        "αγοραστή", "αγοράστρια", "αγοράστριας", "εντολέας", "εντολέα", "εντολοδόχος",
        "εγγυητής", "εγγυήτρια", "οφειλέτης", "οφειλέτρια", "δικαιούχος", "δικαιούχου",
        "ιδιοκτήτης", "ιδιοκτήτρια", "ιδιοκτήτη", "υπογράφων", "υπογράφουσα", "δηλών", "δηλούσα",
        "αιτούσα", "παραλήπτης", "παραλήπτρια", "αποστολέας", "εκπρόσωπος", "εκπροσώπου",
        // The customer of a bill or an invoice, the patient of a clinic.
        "πελάτης", "πελάτη", "πελάτισσα", "πελάτισσας", "ασθενής", "ασθενούς",
        // The offices and jobs of a staff list or a signature.
        "υπεύθυνος", "υπεύθυνη", "υπευθύνου", "υπεύθυνου", "υπεύθυνης", "προϊστάμενος",
        "προϊσταμένη", "προϊσταμένου", "διευθυντής", "διευθύντρια", "διευθυντή", "υπάλληλος",
        "υπαλλήλου", "αρμόδιος", "αρμόδια", "λογιστής", "λογίστρια", "λογιστή", "ταμίας",
        "ταμία", "γραμματέας", "γραμματέα", "οδηγός", "οδηγού", "τεχνικός", "τεχνικού",
        "αποθηκάριος", "αποθηκάριου", "μηχανικός", "μηχανικού", "επόπτης", "επόπτρια",
        "συντάκτης", "συντάκτρια", "χειριστής", "χειρίστρια", "εργαζόμενος", "εργαζόμενη",
        "ασφαλισμένος", "ασφαλισμένη",
        // The specialties of a clinic's or a practice's staff. "Μαία" is a
        // given name as well and stays out.
        "νοσηλευτής", "νοσηλεύτρια", "νοσηλευτή", "νοσηλεύτριας", "νοσοκόμος", "νοσοκόμα",
        "νοσοκόμου", "ιατρός", "γιατρός", "γιατρού", "χειρουργός", "χειρουργού", "παθολόγος",
        "παθολόγου", "καρδιολόγος", "καρδιολόγου", "αναισθησιολόγος", "αναισθησιολόγου",
        "ακτινολόγος", "ακτινολόγου", "μικροβιολόγος", "μικροβιολόγου", "γυναικολόγος",
        "γυναικολόγου", "ορθοπαιδικός", "ορθοπαιδικού", "οφθαλμίατρος", "οφθαλμιάτρου",
        "παιδίατρος", "παιδιάτρου", "οδοντίατρος", "οδοντιάτρου", "κτηνίατρος", "κτηνιάτρου",
        "ψυχίατρος", "ψυχιάτρου", "ψυχολόγος", "ψυχολόγου", "διαιτολόγος", "διαιτολόγου",
        "φυσικοθεραπευτής", "φυσικοθεραπεύτρια", "φυσικοθεραπευτή", "εργοθεραπευτής",
        "εργοθεραπεύτρια", "εργοθεραπευτή", "λογοθεραπευτής", "λογοθεραπεύτρια",
        "λογοθεραπευτή", "τεχνολόγος", "τεχνολόγου", "φαρμακοποιός", "φαρμακοποιού",
        "τραυματιοφορέας", "τραυματιοφορέα", "βοηθός", "βοηθού",
        // Clerical and professional occupations.
        "δικηγόρος", "δικηγόρου", "συμβολαιογράφος", "συμβολαιογράφου", "οικονομολόγος",
        "οικονομολόγου", "εκπαιδευτικός", "εκπαιδευτικού", "καθηγητής", "καθηγήτρια",
        "καθηγητή", "νηπιαγωγός", "νηπιαγωγού", "αρχιτέκτονας", "αρχιτέκτονα",
        "προγραμματιστής", "προγραμματίστρια", "προγραμματιστή", "ρεσεψιονίστ",
        "διοικητικός", "διοικητική", "διοικητικού", "κλητήρας", "κλητήρα",
        // Trades that are no surnames as well ("Ράφτης", "Ψαράς" are).
        "ηλεκτρολόγος", "ηλεκτρολόγου", "υδραυλικός", "υδραυλικού", "καθαρίστρια",
        "καθαρίστριας", "τραπεζοκόμος", "τραπεζοκόμου", "σερβιτόρος", "σερβιτόρα",
        "σερβιτόρου", "εργάτης", "εργάτρια", "εργάτη",
        // The kin a form asks the name of ("Όνομα και Επώνυμο Μητέρας:").
        "μητέρας", "πατέρα", "συζύγου", "κηδεμόνα", "κηδεμόνος",
        // A board's office ("Διευθύνων Σύμβουλος").
        "σύμβουλος", "συμβούλου", "σύμβουλο", "σύμβουλοι", "συμβούλων",
        // A member's part in a household's list beside the kin below.
        "υπόχρεος", "υπόχρεου", "υπόχρεο", "υπόχρεη", "υπόχρεης",
        // The voices of a choir's list.
        "σοπράνο", "μεσόφωνος", "μεσόφωνη", "μέτζο", "άλτο", "κοντράλτο", "τενόρος", "τενόρου",
        "τενόρο", "βαρύτονος", "βαρύτονου", "βαρύτονο", "βαθύφωνος", "βαθύφωνου", "βαθύφωνο",
        "μπάσος", "μπάσο"});
    // A person's relation to another ("Σύζυγος", "Τέκνο").
    for (const std::u32string_view w : kinship_nouns()) out.insert(normalize_word(w));
    return out;
  }();
  return words;
}

const NameTargets& PAYMENT_WORDS() {
  static const NameTargets words = folded_set({
      "ενοίκιο", "ενοικίου", "ενοίκια", "ενοικίων", "μίσθωμα", "μισθώματος", "μισθώματα",
      "μισθοδοσία", "μισθοδοσίας", "μισθός", "μισθού", "αμοιβή", "αμοιβής", "αμοιβές",
      "επιστροφή", "επιστροφής", "προκαταβολή", "προκαταβολής", "δόση", "δόσης", "δόσεις",
      "συνδρομή", "συνδρομής", "εξόφληση", "εξόφλησης", "τιμολόγιο", "τιμολογίου",
      "κοινόχρηστα", "κοινοχρήστων", "δίδακτρα", "διδάκτρων", "ασφάλιστρα", "ασφαλίστρων",
      "εγγύηση", "εγγύησης", "προμήθεια", "προμήθειας", "επίδομα", "επιδόματος"});
  return words;
}

bool is_surname_candidate(std::u32string_view raw_word, const NameTargets& first_name_targets) {
  const std::u32string clean = clean_word(raw_word);
  if (clean.size() < MIN_TOKEN_CHARS) return false;
  if (!first_is_upper(clean)) return false;
  if (!has_greek_char(clean)) return false;
  for (char32_t c : clean) {
    if (!text::is_alpha(c) && !is_one_of(c, kSurnameInner)) return false;
  }
  if (word_blocklisted(std::u32string_view(clean))) return false;
  const std::u32string folded = normalize_word(clean);
  for (std::u32string_view a : kJoinedArticles) {
    if (folded == a) return false;
  }
  if (ROLE_NOUNS().count(folded) || PAYMENT_WORDS().count(folded)) return false;
  // An honorific that introduces a name ("Κυρία Χριστίνα", "Κύριος
  // Νικόλαος") stands before the name, never in it. Roles and parties
  // ("ΜΙΣΘΩΤΡΙΑ") keep their place in the rules that know them.
  static const NameTargets honorifics =
      folded_set({"κύριος", "κυρίου", "κύριο", "κύριε", "κυρία", "κυρίας", "κύριοι", "κυρίες"});
  if (honorifics.count(folded)) return false;
  return !matches_target(folded, first_name_targets);
}

bool context_surname(std::u32string_view previous, std::u32string_view candidate,
                     const NameTargets& targets) {
  const std::u32string role = normalize_word(clean_word(previous));
  if (previous == U"Λ." || previous == U"Οδ.") return false;
  const bool strong_role = PATRONYM_INTRODUCERS().count(role) && !is_article(role);
  if (!is_initial_token(previous) && !strong_role) return false;
  if (!is_surname_candidate(candidate, targets)) return false;
  return has_surname_ending(normalize_word(clean_word(candidate)));
}

bool pair_surname(std::u32string_view raw_word, const NameTargets& targets,
                  std::u32string_view given) {
  if (!is_surname_candidate(raw_word, targets)) return false;
  // A field's label is no surname: the label of the next pair on a row of
  // label and value pairs ("ΜΑΡΙΝΟΣ ΑΜΚΑ" and the number after it).
  if (label_record(std::u32string_view(clean_word(raw_word)))) return false;
  // A given name in capitals takes a surname in capitals: a word in small
  // letters beside it belongs to another cell or sentence ("ΣΟΦΙΑ Οδηγός").
  if (given.size() >= 2 && text::is_upper(given) && !text::is_upper(clean_word(raw_word))) {
    return false;
  }
  if (given.size() >= 4) return true;
  return has_surname_ending(normalize_word(clean_word(raw_word)));
}

bool has_distinctive_surname_ending(std::u32string_view raw_word) {
  return has_surname_ending(normalize_word(clean_word(raw_word)));
}

bool neuter_town_word(std::u32string_view town) {
  const std::u32string word = clean_word(town);
  if (text::split(word).size() != 1 || has_distinctive_surname_ending(word) ||
      !known_town(word)) {
    return false;
  }
  const std::u32string key = normalize_word(word);
  return !key.empty() && (key.back() == U'ι' || key.back() == U'ο');
}

bool neuter_town_as_read(std::u32string_view word) {
  const std::u32string clean = clean_word(word);
  if (neuter_town_word(clean)) return true;
  if (!text::is_upper(clean) || !has_greek_char(clean)) return false;
  std::vector<std::size_t> alphas;
  for (std::size_t k = 0; k < clean.size(); ++k) {
    if (clean[k] == U'Α') alphas.push_back(k);
  }
  if (alphas.empty() || alphas.size() > 4) return false;
  // Every reading of the Α's as Α, Δ or Λ but the word as it stands.
  std::size_t readings = 1;
  for (std::size_t k = 0; k < alphas.size(); ++k) readings *= 3;
  for (std::size_t r = 1; r < readings; ++r) {
    std::u32string reading = clean;
    std::size_t code = r;
    for (const std::size_t at : alphas) {
      reading[at] = std::u32string_view(U"ΑΔΛ")[code % 3];
      code /= 3;
    }
    if (neuter_town_word(reading)) return true;
  }
  return false;
}

std::optional<std::pair<std::u32string, std::u32string>> glued_name_parts(
    std::u32string_view word, const NameTargets& targets) {
  if (word.size() < 2 * MIN_TOKEN_CHARS || !has_greek_char(word)) return std::nullopt;
  if (!std::all_of(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); })) {
    return std::nullopt;
  }
  if (word_blocklisted(word) || matches_first_name_target(word, targets)) return std::nullopt;
  // A given name's genitive is more often the second half of a surname
  // ("ΠΑΠΑΝΙΚΟΛΑΟΥ", "ΧΑΤΖΗΓΕΩΡΓΙΟΥ") than a name of its own.
  const auto given_form = [&](std::u32string_view c) {
    return first_is_upper(c) && has_greek_char(c) && !word_blocklisted(c) &&
           matches_first_name_target(c, targets) && !normalize_word(c).ends_with(U"ου");
  };
  // A word with a surname's ending is that surname, whatever given name it
  // opens or closes with ("ΓΕΩΡΓΟΠΟΥΛΟΣ", "ΜΑΝΩΛΑΚΗ" with "Λάκη").
  if (has_surname_ending(normalize_word(word))) return std::nullopt;
  std::optional<std::pair<std::u32string, std::u32string>> best;
  std::pair<bool, std::size_t> best_rank{false, 0};
  for (std::size_t cut = MIN_TOKEN_CHARS; cut + MIN_TOKEN_CHARS <= word.size(); ++cut) {
    const std::u32string_view head = word.substr(0, cut);
    const std::u32string_view tail = word.substr(cut);
    if (!first_is_upper(head) || !first_is_upper(tail)) continue;
    if (text::is_upper(head) != text::is_upper(tail)) continue;
    // Ranked by a surname with its ending first, then by the longer given
    // name.
    std::optional<std::pair<bool, std::size_t>> rank;
    if (given_form(tail) && pair_surname(head, targets, tail)) {
      rank.emplace(has_surname_ending(normalize_word(head)), tail.size());
    } else if (given_form(head) && pair_surname(tail, targets, head)) {
      rank.emplace(has_surname_ending(normalize_word(tail)), head.size());
    }
    if (rank && *rank > best_rank) {
      best_rank = *rank;
      best.emplace(head, tail);
    }
  }
  return best;
}

// ---------------------------------------------------------------- Latin look-alikes

namespace {

NameTargets folded_words(std::initializer_list<std::string_view> written) {
  NameTargets out;
  for (std::string_view w : written) out.insert(normalize_word(u32(w)));
  return out;
}

bool latin_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// How a word of a line counts towards the line's language.
enum class Script { NONE, GREEK, LATIN, LOOK_ALIKE };

}  // namespace

const NameTargets& TRANSFER_WORDS() {
  static const NameTargets words =
      folded_words({"μεταφορά", "μεταφοράς", "έμβασμα", "εμβάσματος", "κατάθεση", "κατάθεσης",
                    "πληρωμή", "πληρωμής", "πίστωση", "πίστωσης"});
  return words;
}

const NameTargets& TRANSFER_PREPOSITIONS() {
  static const NameTargets words = folded_words({"από", "προς", "σε"});
  return words;
}

std::vector<std::u32string> greek_read_words(std::span<const std::u32string> run,
                                             const NameTargets& targets) {
  const std::size_t n = run.size();
  std::vector<std::u32string> read(run.begin(), run.end());
  std::vector<std::u32string> cleaned(n);
  std::vector<std::vector<std::u32string>> readings(n);
  std::vector<Script> script(n, Script::NONE);
  std::size_t greek = 0;
  for (std::size_t i = 0; i < n; ++i) {
    cleaned[i] = clean_word(run[i]);
    const std::u32string& c = cleaned[i];
    if (std::count_if(c.begin(), c.end(), [](char32_t ch) { return text::is_alpha(ch); }) < 2) {
      continue;
    }
    // An e-mail address or a web address is written in Latin letters
    // whatever the line's language: it tells nothing of the line.
    if (c.find(U'@') != std::u32string::npos || c.starts_with(U"www.") ||
        c.starts_with(U"http")) {
      continue;
    }
    if (std::any_of(c.begin(), c.end(), latin_letter)) {
      script[i] = Script::LATIN;
    } else if (has_greek_char(c)) {
      script[i] = Script::GREEK;
      ++greek;
    }
  }
  if (greek == 0) return read;
  std::size_t latin = 0;
  // The readings with an N read as Π, tried only where no other reading of
  // the word is taken, and only as a given name or as a surname with its
  // ending: N is far more often the plain Ν.
  std::vector<std::vector<std::u32string>> n_as_pi(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (script[i] != Script::LATIN) continue;
    readings[i] = greek_look_alike_readings(cleaned[i]);
    n_as_pi[i] = greek_readings_with_n_as_pi(cleaned[i]);
    if (std::any_of(n_as_pi[i].begin(), n_as_pi[i].end(),
                    [](const std::u32string& r) { return word_blocklisted(std::u32string_view(r)); })) {
      n_as_pi[i].clear();
    }
    if (readings[i].empty()) {
      ++latin;
    } else {
      script[i] = Script::LOOK_ALIKE;
    }
  }
  // A look-alike word is none of the counted words, so the counts are those
  // of its line's other words.
  if (greek <= latin) return read;

  // The word as it stands with its cleaned core read as `reading`.
  const auto shaped = [&](std::size_t i, const std::u32string& reading) {
    const std::size_t at = run[i].find(cleaned[i]);
    if (at == std::u32string::npos) return reading;
    return run[i].substr(0, at) + reading + run[i].substr(at + cleaned[i].size());
  };
  std::vector<bool> looked(n, false);
  std::vector<bool> common(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    if (script[i] != Script::LOOK_ALIKE) continue;
    for (const std::u32string& r : readings[i]) {
      const std::u32string folded = normalize_word(r);
      if (PATRONYM_INTRODUCERS().count(folded) || TRANSFER_WORDS().count(folded) ||
          TRANSFER_PREPOSITIONS().count(folded)) {
        read[i] = shaped(i, r);
        looked[i] = true;
        break;
      }
    }
    if (looked[i]) continue;
    common[i] = std::any_of(readings[i].begin(), readings[i].end(), [](const std::u32string& r) {
      return word_blocklisted(std::u32string_view(r));
    });
    if (common[i]) continue;
    for (const auto* set : {&readings[i], &n_as_pi[i]}) {
      for (const std::u32string& r : *set) {
        if (first_is_upper(r) && matches_first_name_target(r, targets)) {
          read[i] = shaped(i, r);
          looked[i] = true;
          break;
        }
      }
      if (looked[i]) break;
    }
  }
  const auto given = [&](std::size_t j) {
    const std::u32string c = clean_word(read[j]);
    return c.size() >= 2 && first_is_upper(c) && has_greek_char(c) &&
           matches_first_name_target(c, targets);
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (script[i] != Script::LOOK_ALIKE || looked[i] || common[i]) continue;
    for (const std::size_t j : {i - 1, i + 1}) {
      if (j >= n || !given(j)) continue;
      // A reading with a distinctive surname ending first (one with N read
      // as Π after the others); beside a given name read in look-alikes
      // only such a reading.
      const bool plain_given = script[j] == Script::GREEK;
      std::optional<std::u32string> chosen;
      std::optional<std::u32string> without_ending;
      for (const std::u32string& r : readings[i]) {
        if (!is_surname_candidate(r, targets)) continue;
        if (has_surname_ending(normalize_word(r))) {
          chosen = r;
          break;
        }
        if (plain_given && !without_ending) without_ending = r;
      }
      for (const std::u32string& r : n_as_pi[i]) {
        if (chosen) break;
        if (is_surname_candidate(r, targets) && has_surname_ending(normalize_word(r))) chosen = r;
      }
      if (!chosen) chosen = without_ending;
      if (chosen) read[i] = shaped(i, *chosen);
      if (read[i] != run[i]) break;
    }
  }
  // A middle initial read as a Latin capital ("I." for "Ι.") between a
  // given-name form and a surname is the Greek initial of the same shape.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const std::u32string& w = run[i];
    if (w.size() != 2 || w[1] != U'.' || w[0] < U'A' || w[0] > U'Z' || !given(i - 1) ||
        !is_surname_candidate(clean_word(read[i + 1]), targets)) {
      continue;
    }
    const std::vector<std::u32string> letter = greek_look_alike_readings(w.substr(0, 1));
    if (!letter.empty()) read[i] = letter.front() + U".";
  }
  // OCR reads a capital Λ as A ("ΜΑΡΙΑΕΝΑ" for "ΜΑΡΙΛΕΝΑ"): a word in Greek
  // capitals of five letters or more that is no name word of its own is
  // read with one Α as Λ where that gives a given-name form and the word
  // beside it is a surname in capitals.
  const auto capital_surname = [&](std::size_t j) {
    if (j >= n) return false;
    const std::u32string c = clean_word(read[j]);
    return text::is_upper(c) && is_surname_candidate(c, targets);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::u32string& c = cleaned[i];
    if (script[i] != Script::GREEK || c.size() < 5 || !text::is_upper(c) ||
        !std::all_of(c.begin(), c.end(), [](char32_t ch) { return text::is_alpha(ch); }) ||
        matches_first_name_target(c, targets) || word_blocklisted(std::u32string_view(c))) {
      continue;
    }
    if (!capital_surname(i - 1) && !capital_surname(i + 1)) continue;
    for (std::size_t p = 1; p < c.size(); ++p) {
      if (c[p] != U'\u0391') continue;
      std::u32string r = c;
      r[p] = U'\u039b';
      if (matches_first_name_target(r, targets)) {
        read[i] = shaped(i, r);
        break;
      }
    }
  }
  return read;
}

// ---------------------------------------------------------------- role context

namespace {

bool tight_separator(std::u32string_view gap) {
  if (gap.empty() || gap.size() > 3) return false;
  for (char32_t c : gap) {
    if (c != U' ' && c != U'\u00a0') return false;
  }
  return true;
}

bool broken_pair(const LineBox& a, const LineBox& b) {
  if (a[2] > b[0] + 2) return true;
  if (b[0] - a[2] > 3 * std::min(a[3] - a[1], b[3] - b[1])) return true;
  return std::min(a[3], b[3]) <= std::max(a[1], b[1]);
}

}  // namespace

std::optional<std::string> heuristic_context(std::span<const std::u32string> words,
                                             std::size_t first, std::size_t last,
                                             const RoleProof& proof) {
  for (std::size_t size : {std::size_t{2}, std::size_t{1}}) {
    if (first < size) continue;
    const std::size_t start = first - size;
    bool window_broken = false;
    std::u32string prefix;
    for (std::size_t k = start; k < first; ++k) {
      const std::u32string_view w = words[k];
      if (!w.empty() && is_one_of(w.back(), kWindowBreaks)) window_broken = true;
      if (k > start) prefix.push_back(U' ');
      prefix += clean_word(w);
    }
    if (window_broken) continue;
    const std::u32string normalized = normalize_word(prefix);
    if (is_article(normalized)) continue;
    const bool strong = PATRONYM_INTRODUCERS().count(normalized) ||
                        PATRONYM_INTRODUCER_PHRASES().count(normalized) ||
                        entity_spans::ROLE().fullmatch(fold(prefix)).has_value();
    if (!strong) continue;
    if (proof.gaps) {
      // Entries past the end of the list are not there to fail, as a slice.
      const auto& gaps = *proof.gaps;
      bool ok = true;
      for (std::size_t k = start; k < last && k < gaps.size(); ++k) {
        if (!tight_separator(gaps[k])) ok = false;
      }
      if (!ok) continue;
    }
    if (proof.boxes) {
      const auto& boxes = *proof.boxes;
      bool ok = true;
      for (std::size_t k = start; k < last && k + 1 < boxes.size(); ++k) {
        if (broken_pair(boxes[k], boxes[k + 1])) ok = false;
      }
      if (!ok) continue;
    }
    return std::string(BOUNDED_PERSON_ROLE);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- native text

namespace {

// The lines of `s` with their terminators, CR LF counting as one.
std::vector<std::u32string_view> raw_lines(std::u32string_view s) {
  std::vector<std::u32string_view> lines;
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (text::is_line_break(s[i])) {
      std::size_t end = i + 1;
      if (s[i] == U'\r' && end < s.size() && s[end] == U'\n') ++end;
      lines.push_back(s.substr(begin, end - begin));
      begin = i = end;
    } else {
      ++i;
    }
  }
  if (begin < s.size()) lines.push_back(s.substr(begin));
  return lines;
}

// The leftmost place in `hay` where the parts stand in order, separated by
// one or more white-space characters: (start, end) or none.
std::optional<std::pair<std::size_t, std::size_t>> find_spaced(
    std::u32string_view hay, const std::vector<std::u32string>& parts) {
  if (parts.empty()) return std::pair<std::size_t, std::size_t>{0, 0};
  for (std::size_t at = 0; at + parts[0].size() <= hay.size(); ++at) {
    std::size_t pos = at;
    bool ok = true;
    for (std::size_t p = 0; p < parts.size() && ok; ++p) {
      if (p > 0) {
        const std::size_t spaces_from = pos;
        while (pos < hay.size() && text::is_space(hay[pos])) ++pos;
        if (pos == spaces_from) ok = false;
      }
      if (ok && hay.substr(pos, parts[p].size()) != parts[p]) ok = false;
      if (ok) pos += parts[p].size();
    }
    if (ok) return std::pair<std::size_t, std::size_t>{at, pos};
  }
  return std::nullopt;
}

struct Token {
  std::size_t start;
  std::size_t end;
};

std::vector<Token> tokenize(std::u32string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && text::is_space(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !text::is_space(line[i])) ++i;
    tokens.push_back({start, i});
  }
  return tokens;
}

Finding name_finding(std::u32string_view t, int page_number, std::optional<std::string> context) {
  Finding f(FindingType::NAME, text::to_utf8(t), page_number,
            std::string(finding_source::name_heuristic));
  f.association_context = std::move(context);
  return f;
}

// ------------------------------------------------------------ the six rules

// The words the six name rules read: a run of neighbouring words (one line
// of a native page, or consecutive OCR words of one OCR line) as they stand,
// and the input's own way of finding the candidate word after an introducer
// that starts at a word (asked only when another word follows it).
struct NameWords {
  std::span<const std::u32string> raw;
  std::function<std::optional<std::size_t>(std::size_t i)> patronym_candidate;
  std::span<const std::u32string> shown;  // the words as they stand, raw's size
};

// Words before `i` open the other party of a transfer: a transfer word, or a
// transfer word and then its preposition.
bool transfer_party_at(std::span<const std::u32string> w, std::size_t i) {
  if (i == 0) return false;
  const std::u32string before = normalize_word(clean_word(w[i - 1]));
  if (TRANSFER_WORDS().count(before)) return true;
  return i >= 2 && TRANSFER_PREPOSITIONS().count(before) &&
         TRANSFER_WORDS().count(normalize_word(clean_word(w[i - 2])));
}

// Nothing but an amount from word `k` on: the end of the words, or a word
// that opens with a digit, a sign or the euro.
bool ends_description(std::span<const std::u32string> w, std::size_t k) {
  if (k >= w.size()) return true;
  const std::u32string_view next = w[k];
  return starts_with_digit(next) || next.starts_with(U"+") || next.starts_with(U"-") ||
         next.starts_with(U"\u20ac");
}

// A cleaned word that may name a transfer's party beside the given name
// `given`: three or more letters, Greek, in the case of `given` (both
// capitals or neither, a capital first), and no transfer, preposition or
// introducer word.
bool party_word(const std::u32string& c, const std::u32string& given) {
  if (c.size() < 3 || !has_greek_char(c) || !first_is_upper(c)) return false;
  if (text::is_upper(c) != text::is_upper(given)) return false;
  if (!std::all_of(c.begin(), c.end(), [](char32_t ch) { return text::is_alpha(ch); })) return false;
  const std::u32string folded = normalize_word(c);
  return !TRANSFER_WORDS().count(folded) && !TRANSFER_PREPOSITIONS().count(folded) &&
         !PATRONYM_INTRODUCERS().count(folded);
}

// The cleaned word is a given name as the lexicon writes it (its
// nominative), in any case and with or without accents.
bool nominative_given(std::u32string_view clean) {
  static const std::set<std::u32string> names = [] {
    std::set<std::u32string> out;
    for (const std::string& name : canonical_names()) out.insert(normalize_word(u32(name)));
    return out;
  }();
  return names.contains(normalize_word(clean));
}

// The cleaned word ends as a given name's genitive does: "-ου", "-ους",
// "-η" or "-α" ("Αθανασίου", "Χαραλάμπους", "Πολυχρόνη", "Λεωνίδα").
bool genitive_ending(std::u32string_view clean) {
  const std::u32string folded = normalize_word(clean);
  return folded.ends_with(U"ου") || folded.ends_with(U"ους") || folded.ends_with(U"ουσ") ||
         folded.ends_with(U"η") || folded.ends_with(U"α");
}

// A role stands right before word i: an introducer phrase, an introducer
// word that is no bare article, or a label of one to three words that opens
// its line or clause, ends in a colon and holds a role noun ("Υπεύθυνη
// προσωπικού:", "Ταμίας:").
bool after_role(const NameWords& words, std::size_t i) {
  if (i >= 2 && words.patronym_candidate(i - 2) == i) return true;
  if (i >= 1 && words.patronym_candidate(i - 1) == i &&
      !is_article(normalize_word(clean_word(words.raw[i - 1])))) {
    return true;
  }
  if (i == 0 || !words.raw[i - 1].ends_with(U':')) return false;
  bool role = false;
  // A form's label runs to four words ("Όνομα και Επώνυμο Μητέρας:").
  for (std::size_t size = 1; size <= 4 && size <= i; ++size) {
    const std::size_t k = i - size;
    if (size > 1 && ends_clause(words.raw[k])) return false;
    role = role || ROLE_NOUNS().count(normalize_word(clean_word(words.raw[k])));
    if (role && (k == 0 || ends_clause(words.raw[k - 1]))) return true;
  }
  return false;
}

// The article of a party at the head of its clause: "Ο" or "Η" (either
// case, or a capital's Latin look-alike) opening the words, after a
// clause's end, or after a list mark ("Α)", "2.").
bool party_article_at(std::span<const std::u32string> w, std::size_t k) {
  const std::u32string article = normalize_word(w[k]);
  // OCR reads the capitals in their Latin look-alikes as often ("O", "H").
  if (w[k].size() != 1 ||
      (article != U"ο" && article != U"η" && w[k] != U"O" && w[k] != U"H")) {
    return false;
  }
  if (k == 0) return true;
  const std::u32string_view before = w[k - 1];
  if (ends_clause(before)) return true;
  return before.size() <= 3 && (before.ends_with(U")") || before.ends_with(U"."));
}

// The word after a given name that a role or a party's article vouches for
// as its surname: a capitalised Greek word of two or more letters in the
// given name's case (or in capitals after one in title case), no non-name,
// role or payment word, either a surname candidate or a given name's form.
bool role_surname(std::u32string_view raw_word, const std::u32string& given,
                  const NameTargets& targets) {
  const std::u32string c = clean_word(raw_word);
  if (c.size() < 2 || !first_is_upper(c) || !has_greek_char(c)) return false;
  if (text::is_upper(given) && !text::is_upper(c)) return false;
  if (!text::is_upper(c) && !std::all_of(c.begin() + 1, c.end(), [](char32_t ch) {
        return !text::is_alpha(ch) || !text::is_upper_char(ch);
      })) {
    return false;
  }
  const std::u32string folded = normalize_word(c);
  if (ROLE_NOUNS().count(folded) || PAYMENT_WORDS().count(folded)) return false;
  if (word_blocklisted(std::u32string_view(c))) return false;
  if (is_surname_candidate(raw_word, targets)) return true;
  return c.size() >= 3 && std::all_of(c.begin(), c.end(), [](char32_t ch) {
           return text::is_alpha(ch);
         }) && matches_first_name_target(c, targets);
}

// The months' names as dates spell them, folded ("Ιουλίου", "Ιούλιος": forms
// that are also given names').
const std::set<std::u32string>& month_words() {
  static const std::set<std::u32string> set = [] {
    std::set<std::u32string> out;
    for (const std::string& form : GREEK_MONTH_FORMS()) out.insert(normalize_word(u32(form)));
    return out;
  }();
  return set;
}

bool month_word(std::span<const std::u32string> w, std::ptrdiff_t k) {
  return k >= 0 && static_cast<std::size_t>(k) < w.size() &&
         month_words().contains(normalize_word(clean_word(w[static_cast<std::size_t>(k)])));
}

}  // namespace

bool legal_form_follows(std::span<const std::u32string> w, std::size_t last) {
  for (std::size_t from = last + 1; from <= last + 3 && from < w.size(); ++from) {
    if (ends_clause(w[from - 1])) return false;
    std::u32string form;
    for (std::size_t k = from; k < from + 3 && k < w.size(); ++k) {
      if (!form.empty()) form.push_back(U' ');
      form += entity_spans::clean(w[k]);
      if (entity_spans::LEGAL().fullmatch(form)) return true;
    }
  }
  return false;
}

bool month_in_date(std::span<const std::u32string> w, std::size_t k) {
  if (!month_word(w, static_cast<std::ptrdiff_t>(k))) return false;
  const auto digits = [&](std::ptrdiff_t j, std::size_t least, std::size_t most) {
    if (j < 0 || static_cast<std::size_t>(j) >= w.size()) return false;
    std::u32string c = clean_word(w[static_cast<std::size_t>(j)]);
    if (c.ends_with(U"ης")) c.resize(c.size() - 2);
    return c.size() >= least && c.size() <= most &&
           std::all_of(c.begin(), c.end(), [](char32_t ch) { return U'0' <= ch && ch <= U'9'; });
  };
  const auto connector = [&](std::ptrdiff_t j) {
    if (j < 0 || static_cast<std::size_t>(j) >= w.size()) return false;
    const std::u32string& c = w[static_cast<std::size_t>(j)];
    return c == U"-" || c == U"–" || c == U"—" || c == U"/" ||
           normalize_word(c) == U"εως";
  };
  // An amount as a money column prints it, signed or not: "1.692,40",
  // "-234,74".
  const auto amount = [&](std::ptrdiff_t j) {
    if (j < 0 || static_cast<std::size_t>(j) >= w.size()) return false;
    std::u32string_view c = text::strip(w[static_cast<std::size_t>(j)]);
    if (!c.empty() && (c.front() == U'-' || c.front() == U'+' || c.front() == U'\u2212')) {
      c.remove_prefix(1);
    }
    const std::size_t comma = c.rfind(U',');
    if (comma == std::u32string_view::npos || comma == 0 || c.size() - comma != 3) return false;
    if (!text::all_ascii_digits(c.substr(comma + 1))) return false;
    const std::u32string_view units = c.substr(0, comma);
    return text::is_ascii_digit(units.front()) && text::is_ascii_digit(units.back()) &&
           std::all_of(units.begin(), units.end(),
                       [](char32_t ch) { return text::is_ascii_digit(ch) || ch == U'.'; });
  };
  const auto at = static_cast<std::ptrdiff_t>(k);
  if (digits(at + 1, 4, 4) || digits(at - 1, 1, 2)) return true;
  if (amount(at + 1)) return true;
  if (month_word(w, at + 1) || month_word(w, at - 1)) return true;
  return (connector(at + 1) && month_word(w, at + 2)) ||
         (connector(at - 1) && month_word(w, at - 2));
}

namespace {

// The days of the week in the forms a date or a timetable spells them,
// folded, with the number of each day (Sunday 0): "Παρασκευή" and "Κυριακή"
// are given names' forms too.
const std::map<std::u32string, unsigned>& weekday_words() {
  static const std::map<std::u32string, unsigned> days = [] {
    const std::pair<std::u32string_view, unsigned> written[] = {
        {U"Κυριακή", 0},   {U"Κυριακής", 0},   {U"Δευτέρα", 1},   {U"Δευτέρας", 1},
        {U"Τρίτη", 2},     {U"Τρίτης", 2},     {U"Τετάρτη", 3},   {U"Τετάρτης", 3},
        {U"Πέμπτη", 4},    {U"Πέμπτης", 4},    {U"Παρασκευή", 5}, {U"Παρασκευής", 5},
        {U"Σάββατο", 6},   {U"Σαββάτου", 6}};
    std::map<std::u32string, unsigned> out;
    for (const auto& [form, day] : written) out.emplace(normalize_word(form), day);
    return out;
  }();
  return days;
}

std::optional<unsigned> weekday_at(std::span<const std::u32string> w, std::ptrdiff_t k) {
  if (k < 0 || static_cast<std::size_t>(k) >= w.size()) return std::nullopt;
  const auto it = weekday_words().find(normalize_word(clean_word(w[static_cast<std::size_t>(k)])));
  if (it == weekday_words().end()) return std::nullopt;
  return it->second;
}

// The figures of `s` from `at` on, as a number of one to `most` figures;
// `at` moves past them.
std::optional<int> figures(std::u32string_view s, std::size_t& at, std::size_t most) {
  const std::size_t from = at;
  int value = 0;
  while (at < s.size() && text::is_ascii_digit(s[at]) && at - from < most) {
    value = value * 10 + static_cast<int>(s[at] - U'0');
    ++at;
  }
  if (at == from || (at < s.size() && text::is_ascii_digit(s[at]))) return std::nullopt;
  return value;
}

// The weekday (Sunday 0) of a day of the calendar, none for no such day.
std::optional<unsigned> weekday_of(int year, int month, int day) {
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  return std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding();
}

// A year of two or four figures as a date writes it.
int full_year(int year, std::size_t digits) { return digits == 2 ? 2000 + year : year; }

}  // namespace

bool weekday_in_date(std::span<const std::u32string> w, std::size_t k) {
  const auto at = static_cast<std::ptrdiff_t>(k);
  const std::optional<unsigned> day = weekday_at(w, at);
  if (!day) return false;
  const auto word = [&](std::ptrdiff_t j) {
    return j >= 0 && static_cast<std::size_t>(j) < w.size()
               ? normalize_word(clean_word(w[static_cast<std::size_t>(j)]))
               : std::u32string();
  };
  const auto link = [&](std::ptrdiff_t j) {
    if (j < 0 || static_cast<std::size_t>(j) >= w.size()) return false;
    const std::u32string_view c = text::strip(w[static_cast<std::size_t>(j)]);
    if (c == U"-" || c == U"–" || c == U"—" || c == U"/" || c == U"&") return true;
    const std::u32string n = word(j);
    return n == U"εως" || n == U"ως" || n == U"μεχρι" || n == U"και" || n == U"η";
  };
  // Days of a span or a list ("Δευτέρα έως Παρασκευή", "Τρίτη, Παρασκευή"),
  // the other day one that is no given name as well: "Κυριακή και Παρασκευή"
  // may be two sisters.
  const auto plain_day = [&](std::ptrdiff_t j) {
    const std::optional<unsigned> other = weekday_at(w, j);
    return other && *other != 0 && *other != 5;
  };
  if (plain_day(at - 1) || plain_day(at + 1)) return true;
  if ((link(at - 1) && plain_day(at - 2)) || (link(at + 1) && plain_day(at + 2))) return true;
  // "ημέρα Παρασκευή", "ημέρας Κυριακής".
  if (const std::u32string noun = word(at - 1); noun == U"ημερα" || noun == U"ημερας") return true;
  // A date or an hour after it. A capitalised word before it may be the
  // given name's surname ("Γκουντάρα Παρασκευή 12/05/1980"): only a day
  // after a clause's end, a small word or nothing stands so.
  if (at + 1 >= static_cast<std::ptrdiff_t>(w.size())) return false;
  if (at > 0) {
    const std::u32string& before = w[static_cast<std::size_t>(at - 1)];
    const std::u32string c = clean_word(before);
    if (!ends_clause(before) && first_is_upper(c) && has_greek_char(c)) return false;
  }
  // A comma after the day ("ΚΥΡΙΑΚΗ, 14/06/2026") sets it apart as a name
  // may stand before a date of birth ("Μαρία, 14/11/2025"): then only a
  // date with its year, falling on that day, makes it the day.
  const bool comma = !w[k].empty() && w[k].back() == U',';
  if (ends_clause(w[k]) && !comma) return false;
  const std::u32string_view next = text::strip(w[k + 1], U",.;)");
  std::size_t p = 0;
  const std::optional<int> first = figures(next, p, 2);
  if (!first || p >= next.size()) {
    if (comma) return false;
    // A day of a month spelt out: "Κυριακή 3 Νοεμβρίου 2025".
    std::u32string d = clean_word(w[k + 1]);
    if (d.ends_with(U"ης")) d.resize(d.size() - 2);
    std::size_t q = 0;
    const std::optional<int> number = figures(d, q, 2);
    return number && q == d.size() && *number >= 1 && *number <= 31 && month_word(w, at + 2);
  }
  const char32_t sep = next[p];
  if (!comma && (sep == U':' || (sep == U'.' && next.size() == p + 3))) {
    // An hour: "08:00", "8.30".
    ++p;
    const std::optional<int> minutes = figures(next, p, 2);
    return minutes && p == next.size() && *first <= 24 && *minutes < 60;
  }
  if (sep != U'/' && sep != U'.' && sep != U'-') return false;
  ++p;
  const std::optional<int> month = figures(next, p, 2);
  if (!month || *month < 1 || *month > 12 || *first < 1 || *first > 31) return false;
  if (p == next.size()) return !comma;  // "Παρασκευή 12/05"
  if (next[p] != sep) return false;
  ++p;
  const std::size_t year_from = p;
  const std::optional<int> year = figures(next, p, 4);
  if (!year || p != next.size() || (p - year_from != 2 && p - year_from != 4)) return false;
  // A date with its year: the day must be that date's.
  return weekday_of(full_year(*year, p - year_from), *month, *first) == *day;
}

namespace {

// One name a rule found: its words in order with the text each is reported
// with, and the words (first, last) whose role context it takes. The
// role-or-initial rule pairs an initial and a surname that are no single
// name: each is its own one-word context span (`separate`).
struct NameMatch {
  struct Part {
    std::size_t word;
    std::u32string text;
  };
  std::vector<Part> parts;
  std::size_t first;
  std::size_t last;
  bool separate = false;
  // The surname stands first and the given name after it (R5, R5b).
  bool surname_first = false;
};

// The nouns that head a document's title, folded.
const NameTargets& title_nouns() {
  static const NameTargets words = folded_set(
      {"απόδειξη", "βεβαίωση", "δήλωση", "αίτηση", "τιμολόγιο", "δελτίο", "σημείωμα",
       "κατάσταση", "πιστοποιητικό", "εκκαθαριστικό", "ειδοποίηση", "αντίγραφο", "εντολή",
       "σύμβαση", "συμβόλαιο", "πρακτικό", "ενημέρωση", "ανακοίνωση", "πρόσκληση",
       "επιβεβαίωση", "φορτωτική", "παραστατικό"});
  return words;
}

// The words that name a bank's or a shop's branch, folded.
const NameTargets& branch_words() {
  static const NameTargets words =
      folded_set({"κατάστημα", "καταστήματος", "υποκατάστημα", "υποκαταστήματος", "branch"});
  return words;
}

// The names that the rules R1 to R10 find at word i. The
// rules read the words as judged (`words.raw`); each part is reported as it
// stands (`words.shown`).
std::vector<NameMatch> name_matches_at(const NameWords& words, std::size_t i,
                                       const NameTargets& targets) {
  const std::span<const std::u32string> w = words.raw;
  const std::size_t n = w.size();
  const std::u32string clean_w = clean_word(w[i]);
  const auto given_form = [&](const std::u32string& c) {
    return c.size() >= 2 && first_is_upper(c) && has_greek_char(c) &&
           matches_first_name_target(c, targets);
  };
  // Word k as reported: cleaned, or as it stands for an initial.
  const auto part = [&](std::size_t k) { return NameMatch::Part{k, clean_word(words.shown[k])}; };
  const auto initial = [&](std::size_t k) { return NameMatch::Part{k, words.shown[k]}; };
  std::vector<NameMatch> out;
  // A month of a date is no given name, nor a name's part beside one.
  // Nor is a day of the week beside a date, an hour or another day.
  if (month_in_date(w, i) || weekday_in_date(w, i)) return out;
  const bool month_before = i > 0 && (month_in_date(w, i - 1) || weekday_in_date(w, i - 1));
  const bool month_after = i + 1 < n && (month_in_date(w, i + 1) || weekday_in_date(w, i + 1));

  // R1: a surname after a role word or an initial.
  if (i + 1 < n && context_surname(w[i], w[i + 1], targets) &&
      !(i + 2 < n && starts_with_digit(w[i + 2]))) {
    if (is_initial_token(w[i])) {
      out.push_back({{initial(i), part(i + 1)}, i, i + 1, true});
    } else {
      out.push_back({{part(i + 1)}, i + 1, i + 1});
    }
  }

  // R2: a given name standing alone after a patronym or role introducer
  // (one that a surname follows is R8's).
  if (i + 1 < n) {
    if (const auto cand = words.patronym_candidate(i)) {
      const std::u32string clean_c = clean_word(w[*cand]);
      const std::u32string after = *cand + 1 < n ? w[*cand + 1] : std::u32string();
      if (clean_c.size() >= 2 && first_is_upper(clean_c) && has_greek_char(clean_c) &&
          !word_blocklisted(std::u32string_view(clean_c)) &&
          matches_first_name_target(clean_c, targets) && !is_surname_candidate(after, targets) &&
          (ends_clause(w[*cand]) || !role_surname(after, clean_c, targets))) {
        out.push_back({{part(*cand)}, *cand, *cand});
      }
    }
  }

  // R3: a given name followed by its surname.
  if (!ends_clause(w[i]) && given_form(clean_w) && i + 1 < n &&
      pair_surname(w[i + 1], targets, clean_w)) {
    out.push_back({{part(i), part(i + 1)}, i, i + 1});
  }

  // R3b: a given name followed by a given name's genitive in -ου written in
  // its case, the surname many Greek families bear ("Κωνσταντίνος
  // Αλεξίου"). The first must not be a genitive itself ("Αγίου Νικολάου" is
  // a street, "Κωνσταντίνου Παλαιολόγου" one too).
  if (!ends_clause(w[i]) && given_form(clean_w) && i + 1 < n && !month_after &&
      !normalize_word(clean_w).ends_with(U"ου")) {
    const std::u32string next = clean_word(w[i + 1]);
    if (next.size() >= MIN_TOKEN_CHARS && given_form(next) &&
        !word_blocklisted(std::u32string_view(next)) && normalize_word(next).ends_with(U"ου") &&
        text::is_upper(next) == text::is_upper(clean_w) &&
        !pair_surname(w[i + 1], targets, clean_w)) {
      out.push_back({{part(i), part(i + 1)}, i, i + 1});
    }
  }

  // R3c: R5b's pair in the order a form sets it, the given name first and
  // another name's genitive in -η or -α after it as the surname ("Αγλαΐα
  // Ζήση", "Σταυρούλα Λεωνίδα"): the first a name as the lexicon writes it,
  // the second no name itself ("Ελένη Αντιγόνη" are two given names); both
  // in one case, nothing between them.
  if (!ends_clause(w[i]) && given_form(clean_w) && nominative_given(clean_w) && i + 1 < n &&
      !month_after && clean_w.size() >= MIN_TOKEN_CHARS &&
      !word_blocklisted(std::u32string_view(clean_w))) {
    const std::u32string next = clean_word(w[i + 1]);
    const std::u32string folded_next = normalize_word(next);
    if (next.size() >= MIN_TOKEN_CHARS && given_form(next) && !nominative_given(next) &&
        (folded_next.ends_with(U"η") || folded_next.ends_with(U"α")) &&
        !word_blocklisted(std::u32string_view(next)) &&
        text::is_upper(next) == text::is_upper(clean_w) &&
        !pair_surname(w[i + 1], targets, clean_w)) {
      out.push_back({{part(i), part(i + 1)}, i, i + 1});
    }
  }

  // R4: a given name, a middle initial (kept with its period) and a surname.
  if (!ends_clause(w[i]) && given_form(clean_w) && i + 2 < n && is_initial_token(w[i + 1]) &&
      pair_surname(w[i + 2], targets, clean_w)) {
    out.push_back({{part(i), initial(i + 1), part(i + 2)}, i, i + 2});
  }

  // R5: a surname followed by the given name; a word before a colon is the
  // field's label ("Κάτοχος: ΣΤΥΛΙΑΝΗ").
  if (given_form(clean_w) && i > 0 && !w[i - 1].ends_with(U':') &&
      pair_surname(w[i - 1], targets, clean_w)) {
    out.push_back({{part(i - 1), part(i)}, i - 1, i, false, true});
  }

  // R5b: a given name's genitive as the surname, before the given name
  // itself, as lists set the surname first ("Αθανασίου Βασίλειος",
  // "Πολυχρόνη Αντιγόνη"). The second word is a name as the lexicon writes
  // it, the first a genitive's ending of another name's form and no name
  // itself; both in one case, nothing between them.
  if (i > 0 && !month_before && given_form(clean_w) && nominative_given(clean_w) &&
      clean_w.size() >= MIN_TOKEN_CHARS && !word_blocklisted(std::u32string_view(clean_w))) {
    const std::u32string prev = clean_word(w[i - 1]);
    if (!ends_clause(w[i - 1]) && prev.size() >= MIN_TOKEN_CHARS && given_form(prev) &&
        !nominative_given(prev) && genitive_ending(prev) &&
        !word_blocklisted(std::u32string_view(prev)) &&
        text::is_upper(prev) == text::is_upper(clean_w)) {
      out.push_back({{part(i - 1), part(i)}, i - 1, i, false, true});
    }
  }

  // R6: two given-name forms in capitals.
  if (i > 0 && !month_before && clean_w.size() >= 2 && text::is_upper(clean_w) &&
      has_greek_char(clean_w) && matches_first_name_target(clean_w, targets)) {
    const std::u32string prev_clean = clean_word(w[i - 1]);
    if (prev_clean.size() >= MIN_TOKEN_CHARS && text::is_upper(prev_clean) &&
        has_greek_char(prev_clean) && !word_blocklisted(std::u32string_view(prev_clean)) &&
        matches_first_name_target(prev_clean, targets)) {
      out.push_back({{part(i - 1), part(i)}, i - 1, i});
    }
  }

  // R10: a line of two words alone, a man's given name in the nominative
  // and a surname that is a given name's form as well, in one case, as a
  // letter's signature line sets the sender ("Κωνσταντίνος Ρήγας"). Both
  // end as a man's nominative does ("-ος", "-ας", "-ης"): a woman's two
  // given names ("Ελένη Αντιγόνη") are no pair.
  const auto masculine = [](const std::u32string& c) {
    const std::u32string folded = normalize_word(c);
    return folded.ends_with(U"οσ") || folded.ends_with(U"ος") || folded.ends_with(U"ασ") ||
           folded.ends_with(U"ας") || folded.ends_with(U"ησ") || folded.ends_with(U"ης");
  };
  if (i == 0 && n == 2 && !ends_clause(w[0]) && given_form(clean_w) && nominative_given(clean_w) &&
      masculine(clean_w) && clean_w.size() >= MIN_TOKEN_CHARS &&
      !word_blocklisted(std::u32string_view(clean_w))) {
    const std::u32string next = clean_word(w[1]);
    if (next.size() >= MIN_TOKEN_CHARS && next.size() == w[1].size() && given_form(next) &&
        masculine(next) && !word_blocklisted(std::u32string_view(next)) &&
        text::is_upper(next) == text::is_upper(clean_w)) {
      out.push_back({{part(0), part(1)}, 0, 1});
    }
  }

  // R8: a given name and its surname after a role: an introducer that is no
  // bare article ("ο εκμισθωτής", "δικηγόρος") or a role label and its colon
  // ("Υπεύθυνη προσωπικού:"). Where a role names the person, the surname
  // needs no distinctive ending, and may be a given name's form itself
  // ("Ευστράτιος Μαργαρίτης", "Ζωή Καραθανάση").
  if (!ends_clause(w[i]) && given_form(clean_w) && i + 1 < n && after_role(words, i) &&
      role_surname(w[i + 1], clean_w, targets)) {
    out.push_back({{part(i), part(i + 1)}, i, i + 1});
  }

  // R9: a party after its article at the head of a clause, with the
  // father's name after it ("Α) Ο Ευστράτιος Μαργαρίτης του Νικολάου"): the
  // given name in the nominative, the surname as R8 takes it.
  if (i >= 1 && i + 3 < n && !ends_clause(w[i]) && !ends_clause(w[i + 1]) &&
      given_form(clean_w) && nominative_given(clean_w) && party_article_at(w, i - 1) &&
      role_surname(w[i + 1], clean_w, targets)) {
    const std::u32string kin = normalize_word(w[i + 2]);
    const std::u32string father = clean_word(w[i + 3]);
    if ((kin == U"του" || kin == U"της") && given_form(father)) {
      out.push_back({{part(i), part(i + 1)}, i, i + 1});
    }
  }

  // R7: the other party of a transfer on a statement row. After a transfer
  // word, or a transfer word and its preposition, stand a given name and one
  // more Greek word written in the same case (either first), and nothing
  // follows the two on the line but the row's amount: the word is the
  // party's surname, even one that is also a common word ("ΔΗΜΟΥ").
  if (i + 1 < n && transfer_party_at(w, i) && !ends_clause(w[i]) && ends_description(w, i + 2)) {
    const std::u32string next = clean_word(w[i + 1]);
    const bool given_first = given_form(clean_w) && party_word(next, clean_w);
    const bool given_second =
        given_form(next) && !given_form(clean_w) && party_word(clean_w, next);
    if (given_first || given_second) out.push_back({{part(i), part(i + 1)}, i, i + 1});
  }

  // A saint's title and the name after it are a church's, a street's, a
  // town's or an institution's name ("Αγίας Παρασκευής", "Αγ. Κωνσταντίνου"):
  // no match holds the title or starts right after it.
  std::erase_if(out, [&](const NameMatch& match) {
    if (match.first > 0 && saint_title(w[match.first - 1])) return true;
    return std::any_of(match.parts.begin(), match.parts.end(),
                       [&](const NameMatch::Part& p) { return saint_title(w[p.word]); });
  });
  // A known town right after a branch word is the branch's place
  // ("Κατάστημα Βόλου, Ιάσονος 44"): no match holds it.
  std::erase_if(out, [&](const NameMatch& match) {
    return std::any_of(match.parts.begin(), match.parts.end(), [&](const NameMatch::Part& p) {
      return p.word > 0 && branch_words().count(normalize_word(clean_word(w[p.word - 1]))) &&
             known_town(clean_word(w[p.word]));
    });
  });
  // A town in a neuter form is no part of a person's name ("ΦΑΡΜΑΚΕΙΟ
  // ΝΙΚΟΛΑΟΥ ΚΟΡΔΕΛΙΟ", a shop and its place on a card's statement), also
  // as OCR reads its capitals ("ΚΟΡΑΕΑΙΟ").
  std::erase_if(out, [&](const NameMatch& match) {
    return std::any_of(match.parts.begin(), match.parts.end(),
                       [&](const NameMatch::Part& p) { return neuter_town_as_read(w[p.word]); });
  });
  // A company's name ends in its legal form ("ΑΣΠΙΣ ΖΩΗΣ ΑΣΦΑΛΙΣΤΙΚΗ
  // Α.Ε."): no match that the form follows within two words is a person's.
  std::erase_if(out, [&](const NameMatch& match) { return legal_form_follows(w, match.last); });
  // A weekday of a date after an introducer ("την Κυριακή 14 Ιουνίου") is
  // the day: no match holds it.
  std::erase_if(out, [&](const NameMatch& match) {
    return std::any_of(match.parts.begin(), match.parts.end(),
                       [&](const NameMatch::Part& p) { return weekday_in_date(w, p.word); });
  });
  // The words after a card terminal's mark name its place or merchant
  // ("ΑΝΑΛΗΨΗ ATM ΡΗΓΑ ΦΕΡΑΙΟΥ"): no match holds one.
  std::erase_if(out, [&](const NameMatch& match) { return after_terminal_mark(w, match.first); });
  // The word right after a title's noun is the genitive it governs
  // ("ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ"), no surname that opens a name set
  // surname first; a surname with an ending only surnames have stays one.
  std::erase_if(out, [&](const NameMatch& match) {
    if (!match.surname_first || match.first == 0) return false;
    return genitive_after_title(w[match.first - 1], w[match.first]);
  });
  return out;
}

// The text of a name as one finding: its parts joined by single spaces.
std::u32string joined(const NameMatch& match) {
  std::u32string out;
  for (const NameMatch::Part& part : match.parts) {
    if (!out.empty()) out.push_back(U' ');
    out += part.text;
  }
  return out;
}

// A word of Latin capitals that all look like Greek ones, written in the
// Greek letters (OCR reads "ΟΙΚΟΝΟΜΟΥ" as "OIKONOMOY"); any other word
// unchanged.
std::u32string greek_capitals(const std::u32string& word) {
  static const std::u32string latin = U"ABEHIKMNOPTXYZ";
  static const std::u32string greek = U"ΑΒΕΗΙΚΜΝΟΡΤΧΥΖ";
  std::u32string out;
  for (char32_t c : word) {
    const std::size_t at = latin.find(c);
    if (at == std::u32string::npos) return word;
    out.push_back(greek[at]);
  }
  return out;
}

// How much of `next` (from its start, its line break left out) a given name
// that ends `line` takes as its surname: `line` ends in a capitalised Greek
// given-name form with no clause end after it, and the first word of `next`
// pairs with it as its surname, written in the same case (both in capitals
// or neither). A name wrapped in its table cell: `next` holds that one word
// alone, and in capitals a second given-name form pairs too. A name wrapped
// by running text: `next` goes on after the surname, both words are in
// title case (capitals go on after a name in a table's rows: a company's
// legal form) and the name rules are not closed to `next`. 0 otherwise.
std::size_t wrapped_surname_line(std::u32string_view line, std::u32string_view next,
                                 const NameTargets& targets) {
  while (!next.empty() && (next.back() == U'\r' || next.back() == U'\n')) next.remove_suffix(1);
  const std::vector<Token> here = tokenize(line);
  const std::vector<Token> there = tokenize(next);
  if (here.empty() || there.empty()) return 0;
  const std::u32string_view last = line.substr(here.back().start, here.back().end - here.back().start);
  const std::u32string_view word = next.substr(there[0].start, there[0].end - there[0].start);
  const std::u32string given = clean_word(last);
  const std::u32string surname = clean_word(word);
  if (ends_clause(last) || given.size() < 2 || !first_is_upper(given) || !has_greek_char(given) ||
      !matches_first_name_target(given, targets)) {
    return 0;
  }
  if (text::is_upper(given) != text::is_upper(surname)) return 0;
  if (there.size() > 1) {
    if (text::is_upper(given) || blocked_line(next)) return 0;
    return pair_surname(word, targets, given) ? there[0].end : 0;
  }
  // A surname, or in capitals a second given-name form (a surname such as
  // "ΔΗΜΗΤΡΙΟΥ" that is also a given name's genitive).
  const bool second_given = text::is_upper(given) && given.size() >= MIN_TOKEN_CHARS &&
                            has_greek_char(surname) && matches_first_name_target(surname, targets);
  if (!pair_surname(word, targets, given) && !second_given) return 0;
  return there[0].end;
}

// How much of `next` (from its start) a parent's given name below its
// introducer takes: `line` ends in a parent's label ("Όν.Πατρ.") or in the
// genitive article "του"/"της" after a capitalised Greek word that may end a
// name ("Λεωνίδα Σαρρή του"), no clause end on either, and the first word of
// `next` is a capitalised given-name form ("Παύλου,"). The article after a
// common word ("την κατοικία του") introduces no parent; a label keeps its
// abbreviation's full stop. 0 otherwise.
std::size_t wrapped_parent_line(std::u32string_view line, std::u32string_view next,
                                const NameTargets& targets) {
  while (!next.empty() && (next.back() == U'\r' || next.back() == U'\n')) next.remove_suffix(1);
  const std::vector<Token> here = tokenize(line);
  const std::vector<Token> there = tokenize(next);
  if (here.empty() || there.empty()) return 0;
  const auto word_at = [&line](const Token& t) { return line.substr(t.start, t.end - t.start); };
  const std::u32string_view last = word_at(here.back());
  const std::u32string introducer = normalize_word(clean_word(last));
  if (introducer == U"του" || introducer == U"της" || introducer == U"τησ") {
    if (ends_clause(last) || here.size() < 2) return 0;
    const std::u32string_view before = word_at(here[here.size() - 2]);
    const std::u32string name = clean_word(before);
    if (ends_clause(before) || name.size() < 2 || !first_is_upper(name) || !has_greek_char(name) ||
        word_blocklisted(std::u32string_view(name)) ||
        !(matches_first_name_target(name, targets) || is_surname_candidate(before, targets))) {
      return 0;
    }
  } else {
    std::u32string lower_last = text::lower(last);
    bool label =
        !is_article(introducer) && PATRONYM_INTRODUCERS().count(normalize_word(lower_last));
    if (!label && here.size() >= 2) {
      std::u32string phrase = text::lower(word_at(here[here.size() - 2]));
      phrase.push_back(U' ');
      phrase += lower_last;
      label = PATRONYM_INTRODUCER_PHRASES().count(normalize_word(phrase)) > 0;
    }
    if (!label) return 0;
  }
  const std::u32string_view word = next.substr(there[0].start, there[0].end - there[0].start);
  const std::u32string given = clean_word(word);
  if (given.size() < 2 || !first_is_upper(given) || !has_greek_char(given) ||
      word_blocklisted(std::u32string_view(given)) || !matches_first_name_target(given, targets)) {
    return 0;
  }
  return there[0].end;
}

}  // namespace

namespace {

// Whether the words of a name stand on either side of a cell's edge (a tab
// in a native page's text): a name is read within one cell, though the role
// word or label that proves it may stand in the cell before.
bool across_cell_edge(const NameMatch& match, const std::vector<std::u32string>& gaps) {
  if (match.parts.size() < 2) return false;
  std::size_t lo = match.parts.front().word;
  std::size_t hi = lo;
  for (const NameMatch::Part& part : match.parts) {
    lo = std::min(lo, part.word);
    hi = std::max(hi, part.word);
  }
  for (std::size_t k = lo; k < hi && k < gaps.size(); ++k) {
    if (gaps[k].find(U'\t') != std::u32string::npos) return true;
  }
  return false;
}

// A table's row gives the surname and the given name cells of their own, one
// beside the other, both in capitals ("ΠΕΤΡΟΠΟΥΛΟΥ\tΕΥΤΥΧΙΑ"): a surname-first
// pair of two one-word cells is one name across the cell's edge.
bool surname_and_given_cells(const NameMatch& match, std::span<const std::u32string> words,
                             const std::vector<std::u32string>& gaps) {
  if (!match.surname_first || match.parts.size() != 2 || match.last != match.first + 1) {
    return false;
  }
  const auto edge = [&](std::size_t gap) {
    return gap < gaps.size() && gaps[gap].find(U'\t') != std::u32string::npos;
  };
  const bool opens_cell = match.first == 0 || edge(match.first - 1);
  const bool closes_cell = match.last + 1 == words.size() || edge(match.last);
  const std::u32string surname = clean_word(words[match.first]);
  const std::u32string given = clean_word(words[match.last]);
  return opens_cell && closes_cell && edge(match.first) && text::is_upper(surname) &&
         text::is_upper(given) && given.size() >= MIN_TOKEN_CHARS;
}

// A cell of one word in capitals followed by a cell of one given-name form
// in capitals, as a list's surname and given-name columns stand, or with
// `given_first` the given name's cell first: the words and the two cells'
// edges (the gaps on either side) are checked, not what the surname's word
// is.
bool capital_cells_at(std::span<const std::u32string> words, const std::vector<std::u32string>& gaps,
                      std::size_t i, const NameTargets& targets, bool given_first = false) {
  if (i + 1 >= words.size()) return false;
  const auto edge = [&](std::size_t gap) {
    return gap < gaps.size() && gaps[gap].find(U'\t') != std::u32string::npos;
  };
  if (!(i == 0 || edge(i - 1)) || !edge(i) || !(i + 2 == words.size() || edge(i + 1))) {
    return false;
  }
  const std::u32string surname = clean_word(words[given_first ? i + 1 : i]);
  const std::u32string given = clean_word(words[given_first ? i : i + 1]);
  const auto capitals = [](const std::u32string& c) {
    return c.size() >= 2 && has_greek_char(c) && text::is_upper(c) &&
           std::all_of(c.begin(), c.end(), [](char32_t ch) { return text::is_alpha(ch); });
  };
  return capitals(surname) && capitals(given) && matches_first_name_target(given, targets);
}

// The surname cell of a list beside its given name's cell, in capitals, that
// the word tests alone refuse: a common word ("ΔΗΜΟΥ", of the municipality)
// or a surname without a distinctive ending beside a short given name
// ("ΝΤΟΒΑ ΖΩΗ"), also after the given name's cell (`given_first`:
// "ΛΑΜΠΡΙΝΗ ΚΑΛΑΜΑΡΑ"). The cell beside it proves a common word a surname
// where the given name has four letters or more; a short given name needs
// the name column too (`name_column`: the page's lines hold three or more
// such pairs of cells at this place). Never a given-name form, a heading of
// the label lexicon, a role, payment or transfer word.
bool plain_surname_cell(std::span<const std::u32string> words,
                        const std::vector<std::u32string>& gaps, std::size_t i,
                        bool name_column, const NameTargets& targets, bool given_first = false) {
  if (!capital_cells_at(words, gaps, i, targets, given_first)) return false;
  const std::u32string surname = clean_word(words[given_first ? i + 1 : i]);
  const std::u32string given = clean_word(words[given_first ? i : i + 1]);
  if (surname.size() < MIN_TOKEN_CHARS || matches_first_name_target(surname, targets)) {
    return false;
  }
  const std::u32string folded = normalize_word(surname);
  if (ROLE_NOUNS().count(folded) || PAYMENT_WORDS().count(folded) ||
      TRANSFER_WORDS().count(folded) || label_record(std::u32string_view(surname))) {
    return false;
  }
  return name_column || given.size() >= MIN_TOKEN_CHARS;
}

}  // namespace

std::vector<Finding> find_first_name_pairs_in_text(std::u32string_view text, int page_number,
                                                   const NameSpanCallback& span_callback,
                                                   const NameEvidenceCallback& evidence_callback,
                                                   bool wrapped_lines) {
  const NameTargets& targets = get_first_name_targets();
  std::vector<Finding> results;
  std::unordered_set<std::u32string> seen;
  std::set<std::tuple<std::size_t, std::size_t, std::u32string>> seen_spans;
  const bool reporting = static_cast<bool>(span_callback) || static_cast<bool>(evidence_callback);

  const std::vector<std::u32string_view> all_lines = raw_lines(text);
  // Where the page's lines hold a surname's cell and a given name's cell in
  // capitals: counted by the number of cells before the pair.
  std::map<std::size_t, int> capital_pairs;
  for (const std::u32string_view raw : all_lines) {
    const std::vector<Token> tokens = tokenize(raw);
    std::vector<std::u32string> words;
    std::vector<std::u32string> gaps;
    std::size_t cells = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      words.emplace_back(raw.substr(tokens[k].start, tokens[k].end - tokens[k].start));
      if (k > 0) gaps.emplace_back(raw.substr(tokens[k - 1].end, tokens[k].start - tokens[k - 1].end));
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (k > 0 && gaps[k - 1].find(U'\t') != std::u32string::npos) ++cells;
      if (capital_cells_at(words, gaps, k, targets) ||
          capital_cells_at(words, gaps, k, targets, true)) {
        ++capital_pairs[cells];
      }
    }
  }
  std::u32string previous;
  std::size_t running = 0;
  for (std::size_t li = 0; li < all_lines.size(); ++li) {
    const std::u32string_view raw = all_lines[li];
    const std::size_t line_offset = running;
    running += raw.size();
    std::u32string_view line = raw;
    while (!line.empty() && (line.back() == U'\r' || line.back() == U'\n')) line.remove_suffix(1);

    bool blocked = blocked_line(line);
    if (!blocked && anti_label_only(std::u32string_view(previous))) {
      blocked = !strong_label_prefix(line).has_value();
    }
    previous = std::u32string(line);
    if (blocked) continue;
    // A name that may wrap: the given name ends the line and its surname
    // is the whole next line (a cell) or opens it (running text). The line
    // is read with the surname borrowed.
    // Words of the line itself; a word at or past it comes from the next
    // line, and only the wrapped pair may take it.
    std::size_t own_words = std::numeric_limits<std::size_t>::max();
    // The borrowed word is a parent's given name below its introducer: it
    // alone may be taken from the next line.
    bool parent_below = false;
    if (wrapped_lines && li + 1 < all_lines.size()) {
      std::size_t next_size = wrapped_surname_line(line, all_lines[li + 1], targets);
      if (next_size == 0) {
        next_size = wrapped_parent_line(line, all_lines[li + 1], targets);
        parent_below = next_size > 0;
      }
      if (next_size > 0) {
        own_words = tokenize(line).size();
        line = text.substr(line_offset, raw.size() + next_size);
      }
    }

    const std::vector<Token> tokens = tokenize(line);
    const std::size_t n = tokens.size();
    std::vector<std::u32string> words;
    std::vector<std::u32string> gaps;
    std::vector<std::u32string> words_lower;
    for (std::size_t k = 0; k < n; ++k) {
      words.emplace_back(line.substr(tokens[k].start, tokens[k].end - tokens[k].start));
      words_lower.push_back(text::lower(words.back()));
      if (k > 0)
        gaps.emplace_back(line.substr(tokens[k - 1].end, tokens[k].start - tokens[k - 1].end));
    }
    const std::span<const std::u32string> gap_span(gaps);

    const auto add = [&](const std::u32string& t, std::size_t first, std::size_t last) {
      // A saint's title and the words after it name no person.
      if (first > 0 && saint_title(words[first - 1])) return;
      for (std::size_t k = first; k <= last && k < n; ++k) {
        if (saint_title(words[k])) return;
      }
      Finding finding =
          name_finding(t, page_number,
                       heuristic_context(words, first, last,
                                         RoleProof{.gaps = gap_span, .boxes = std::nullopt}));
      if (reporting) {
        const std::size_t begin = tokens[first].start;
        const std::size_t end = tokens[last].end;
        if (const auto hit = find_spaced(line.substr(begin, end - begin), text::split(t))) {
          const std::size_t start = line_offset + begin + hit->first;
          const std::size_t stop = line_offset + begin + hit->second;
          if (seen_spans.insert({start, stop, t}).second) {
            const std::string value = text::to_utf8(t);
            if (span_callback) span_callback(value, start, stop);
            if (evidence_callback) evidence_callback(finding, start, stop);
          }
        }
      }
      if (seen.insert(t).second) results.push_back(std::move(finding));
    };

    const std::vector<std::u32string> judged = greek_read_words(words, targets);
    std::vector<std::u32string> judged_lower;
    for (const std::u32string& w : judged) judged_lower.push_back(text::lower(w));
    const NameWords view{
        judged,
        [&judged_lower](std::size_t i) { return patronym_candidate_index(judged_lower, i); },
        words};
    for (std::size_t i = 0; i < n; ++i) {
      for (const NameMatch& match : name_matches_at(view, i, targets)) {
        const bool wrapped_pair = !parent_below && match.first + 1 == own_words &&
                                  match.last == own_words && match.parts.size() == 2;
        const bool parent = parent_below && match.first == own_words && match.last == own_words &&
                            match.parts.size() == 1;
        if (match.last >= own_words && !wrapped_pair && !parent) continue;
        if (across_cell_edge(match, gaps) && !surname_and_given_cells(match, words, gaps)) {
          continue;
        }
        add(joined(match), match.first, match.last);
      }
    }
    std::size_t cells = 0;
    for (std::size_t i = 0; i < n && i < own_words; ++i) {
      if (i > 0 && gaps[i - 1].find(U'\t') != std::u32string::npos) ++cells;
      const auto column = capital_pairs.find(cells);
      const bool name_column = column != capital_pairs.end() && column->second >= 3;
      if (i + 1 < own_words && (plain_surname_cell(words, gaps, i, name_column, targets) ||
                                plain_surname_cell(words, gaps, i, name_column, targets, true))) {
        add(clean_word(words[i]) + U" " + clean_word(words[i + 1]), i, i + 1);
      }
    }
  }
  return results;
}

std::vector<NameSpan> find_first_name_spans_in_text(std::u32string_view text, int page_number) {
  std::vector<NameSpan> spans;
  find_first_name_pairs_in_text(
      text, page_number, [&spans](const std::string& value, std::size_t start, std::size_t stop) {
        spans.push_back({value, start, stop});
      });
  return spans;
}

std::vector<NameEvidence> find_first_name_evidence_in_text(std::u32string_view text,
                                                           int page_number, bool wrapped_lines) {
  std::vector<NameEvidence> evidence;
  find_first_name_pairs_in_text(
      text, page_number, {},
      [&evidence](const Finding& finding, std::size_t start, std::size_t stop) {
        evidence.push_back({finding, start, stop});
      },
      wrapped_lines);
  return evidence;
}

// ---------------------------------------------------------------- OCR words

namespace {

// A word of nothing but the strokes of a cell's rule ("|", "[", "]", "!").
bool rule_stroke(std::u32string_view word) {
  return !word.empty() && word.find_first_not_of(U"|[]!") == std::u32string_view::npos;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> ocr_line_runs(
    std::span<const OcrWord* const> words) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  const std::size_t n = words.size();
  for (std::size_t begin = 0; begin < n;) {
    std::size_t end = begin + 1;
    while (end < n && words[end]->line_key == words[begin]->line_key) ++end;
    runs.emplace_back(begin, end);
    begin = end;
  }
  return runs;
}

namespace {

// Whether a part of a name the rules found on an OCR line is a field's
// label before its colon: the name is no name.
bool ocr_match_holds_label(const NameMatch& match, std::span<const std::u32string> shown) {
  return std::any_of(match.parts.begin(), match.parts.end(), [&](const NameMatch::Part& part) {
    return label_before_colon(shown[part.word]);
  });
}

// Whether the parts of a name the rules found on an OCR line stand in two
// cells (across_cell_edge reads a native line's tabs) where they are not
// both in capitals, as the surname and the given-name columns of a list
// stand.
bool ocr_match_across_cells(const NameMatch& match, std::span<const std::u32string> shown,
                            std::span<const LineBox> boxes) {
  if (match.parts.size() < 2) return false;
  if (std::all_of(match.parts.begin(), match.parts.end(), [&](const NameMatch::Part& part) {
        const std::u32string word = clean_word(shown[part.word]);
        return !word.empty() && text::is_upper(word);
      })) {
    return false;
  }
  std::size_t lo = match.parts.front().word;
  std::size_t hi = lo;
  for (const NameMatch::Part& part : match.parts) {
    lo = std::min(lo, part.word);
    hi = std::max(hi, part.word);
  }
  return ocr_words_across_cell_edge(shown, boxes, lo, hi);
}

// The word of a two-word name the rules found on an OCR line that is a
// known town in the cell after a given name in the nominative ("ΚΑΤΑΣΤΗΜΑ
// ΕΝΔΥΣΗΣ ΜΥΡΤΩ | ΑΘΗΝΑ", a merchant and its town): the place's column,
// no part of the name. A list's surname before its given name is no
// nominative given name, so that "ΝΙΚΟΛΑΟΥ | ΑΘΗΝΑ" keeps both. The words
// are read as the rules judged them (`judged`: Latin look-alikes in
// Greek), the cells' edges as OCR gave them (`shown`). None when there is
// none.
std::optional<std::size_t> town_in_other_cell(const NameMatch& match,
                                              std::span<const std::u32string> judged,
                                              std::span<const std::u32string> shown,
                                              std::span<const LineBox> boxes) {
  if (match.parts.size() != 2) return std::nullopt;
  const std::size_t given = std::min(match.parts[0].word, match.parts[1].word);
  const std::size_t place = std::max(match.parts[0].word, match.parts[1].word);
  if (!ocr_words_across_cell_edge(shown, boxes, given, place) ||
      !known_town(clean_word(judged[place])) || !nominative_given(clean_word(judged[given]))) {
    return std::nullopt;
  }
  return place;
}

}  // namespace

std::vector<OcrFinding> find_first_name_ocr_pairs(std::span<const OcrWord> input, int page_number) {
  std::vector<OcrFinding> results;
  if (input.empty()) return results;

  const auto blocked = blocked_ocr_lines(input);
  std::vector<const OcrWord*> words;
  for (const OcrWord& w : input) {
    if (!blocked.count(w.line_key)) words.push_back(&w);
  }
  const NameTargets& targets = get_first_name_targets();
  const std::size_t n = words.size();

  struct Line {
    std::vector<std::u32string> texts;
    std::vector<LineBox> boxes;
  };
  std::map<LineKey, Line> lines;
  std::vector<std::size_t> local_index(n);
  std::vector<std::u32string> raw(n);
  for (std::size_t i = 0; i < n; ++i) {
    const OcrWord& w = *words[i];
    raw[i] = text::to_u32(w.text);
    Line& line = lines[w.line_key];
    local_index[i] = line.texts.size();
    line.texts.push_back(raw[i]);
    line.boxes.push_back({w.left, w.top, w.left + w.width, w.top + w.height});
  }

  // On a page written in Greek a name word read in Latin look-alikes is
  // listed under the given name it stands for (look_alike_name_listing).
  const std::size_t greek_words = static_cast<std::size_t>(
      std::count_if(raw.begin(), raw.end(), [](const std::u32string& r) { return has_greek_char(r); }));
  const std::size_t latin_words = static_cast<std::size_t>(
      std::count_if(raw.begin(), raw.end(), [](const std::u32string& r) {
        return std::any_of(r.begin(), r.end(), [](char32_t c) {
          return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
        });
      }));
  const bool greek_page = greek_words > latin_words;

  std::vector<bool> seen(n, false);
  // `first` and `last` index the filtered words; the context is read from
  // the whole OCR line of word x.
  const auto add = [&](std::size_t x, const std::u32string& t, std::size_t first,
                       std::size_t last) {
    const Line& line = lines.at(words[x]->line_key);
    // A saint's title and the word after it on its line name no person.
    if (saint_title(raw[x]) ||
        (local_index[x] > 0 && saint_title(line.texts[local_index[x] - 1]))) {
      return;
    }
    std::optional<std::string> context = heuristic_context(
        line.texts, local_index[first], local_index[last],
        RoleProof{.gaps = std::nullopt, .boxes = std::span<const LineBox>(line.boxes)});
    if (seen[x]) return;
    seen[x] = true;
    // A word boxed short for its text takes in the rest of its ink where
    // OCR read that again as another line's words.
    Box box = union_box(std::span(words[x], 1));
    const auto at = static_cast<std::size_t>(words[x] - input.data());
    for (const std::size_t k : rest_of_ink(input, at)) box = widened(box, input[k], DEFAULT_PAD);
    const std::u32string listed = greek_page ? look_alike_name_listing(t) : t;
    results.push_back(OcrFinding{.finding = name_finding(listed, page_number, std::move(context)),
                                 .box = box,
                                 .box_parts = {},
                                 .content_box_parts = {},
                                 .rendered_content_box_parts = {},
                                 .person_span = {},
                                 .person_span_local = false});
  };

  // Words that stand where a name is awaited: after a transfer word (and
  // its preposition), an introducer or a label's colon.
  std::vector<bool> name_expected(n, false);

  // The rules read runs of consecutive words of one OCR line: a neighbour
  // on another line is no neighbour.
  const std::vector<std::pair<std::size_t, std::size_t>> runs = ocr_line_runs(words);
  for (const auto& [begin, end] : runs) {
    const std::span<const std::u32string> shown(raw.data() + begin, end - begin);
    const std::vector<std::u32string> judged = greek_read_words(shown, targets);
    const std::span<const std::u32string> run(judged);
    // The introducer test reads cleaned words, and a phrase without a third
    // word in the run falls back to the single-word test of its first word.
    const auto candidate = [run](std::size_t i) -> std::optional<std::size_t> {
      const std::u32string word_lower = normalize_word(clean_word(run[i]));
      const std::u32string next_lower = normalize_word(clean_word(run[i + 1]));
      if (PATRONYM_INTRODUCER_PHRASES().count(word_lower + U" " + next_lower) &&
          i + 2 < run.size()) {
        return i + 2;
      }
      if (PATRONYM_INTRODUCERS().count(word_lower)) return i + 1;
      return std::nullopt;
    };
    // A word read in Latin look-alikes on a Greek line is listed as the
    // Greek word the rules took it for.
    const NameWords view{run, candidate, run};
    for (std::size_t i = 1; i < run.size(); ++i) {
      name_expected[begin + i] = transfer_party_at(run, i) || candidate(i - 1) == i ||
                                 run[i - 1].ends_with(U':');
    }
    std::vector<LineBox> run_boxes;
    for (std::size_t k = begin; k < end; ++k) {
      const OcrWord& w = *words[k];
      run_boxes.push_back({w.left, w.top, w.left + w.width, w.top + w.height});
    }
    for (std::size_t i = 0; i < run.size(); ++i) {
      for (const NameMatch& match : name_matches_at(view, i, targets)) {
        if (ocr_match_holds_label(match, shown)) continue;
        // Words of two cells are no one name; a given name in the
        // nominative, a cell's value after its label's cell ("Πατρώνυμο
        // | Μανούσος"), is still listed alone.
        const bool two_cells = ocr_match_across_cells(match, shown, run_boxes);
        const std::optional<std::size_t> town = town_in_other_cell(match, run, shown, run_boxes);
        // A merchant's name before its town's cell, after a word that no
        // name is ("ΚΑΤΑΣΤΗΜΑ ΕΝΔΥΣΗΣ ΜΥΡΤΩ | ΑΘΗΝΑ"), is the shop's.
        if (town) {
          const std::size_t opening = std::min(match.parts[0].word, match.parts[1].word);
          if (opening > 0 && word_blocklisted(clean_word(run[opening - 1]))) continue;
        }
        for (const NameMatch::Part& part : match.parts) {
          if (part.word == town) continue;
          if (two_cells) {
            const std::u32string word = clean_word(shown[part.word]);
            if (!(first_is_upper(word) && has_greek_char(word) && nominative_given(word))) continue;
          }
          const std::size_t first = match.separate || two_cells ? part.word : match.first;
          const std::size_t last = match.separate || two_cells ? part.word : match.last;
          add(begin + part.word, part.text, begin + first, begin + last);
        }
      }
    }
  }

  // A name that wraps in its table cell: a given name that ends its cell
  // (the cell's last word, or the next word a number or in the next cell)
  // and, on the row below, the one word of its line standing under the
  // cell's first word, a cell right of another cell of the line. Both are
  // read as OCR reads capitals, Latin look-alikes included; each is listed
  // as it was read.
  const auto gap = [&](std::size_t a, std::size_t b) {
    return words[b]->left - (words[a]->left + words[a]->width);
  };
  for (const auto& [begin, end] : runs) {
    for (std::size_t g = begin + 1; g < end; ++g) {
      const OcrWord& given_word = *words[g];
      const double h = given_word.height;
      const std::u32string given = clean_word(greek_capitals(raw[g]));
      if (!(h > 0) || ends_clause(raw[g]) || given.size() < 2 || !first_is_upper(given) ||
          !has_greek_char(given) || !matches_first_name_target(given, targets)) {
        continue;
      }
      const bool ends_cell = g + 1 == end || gap(g, g + 1) > 3 * h ||
                             starts_with_digit(raw[g + 1]) || raw[g + 1].starts_with(U"-");
      if (!ends_cell) continue;
      std::size_t cell = g;
      while (cell > begin && gap(cell - 1, cell) <= 3 * h) --cell;
      if (cell == begin) continue;
      const double cell_left = words[cell]->left;
      for (const auto& [below_begin, below_end] : runs) {
        // The one word of its line, a stroke of the cell's rule that the
        // engine read as a word of its own aside.
        std::size_t below = below_end;
        std::size_t line_words = 0;
        for (std::size_t k = below_begin; k < below_end; ++k) {
          if (rule_stroke(raw[k])) continue;
          below = k;
          ++line_words;
        }
        if (line_words != 1) continue;
        const OcrWord& w = *words[below];
        const double drop = w.top - (given_word.top + given_word.height);
        if (drop < -0.3 * h || drop > 1.25 * h || std::abs(w.left - cell_left) > h) continue;
        const std::u32string read = greek_capitals(raw[below]);
        const std::u32string surname = clean_word(read);
        if (text::is_upper(given) != text::is_upper(surname)) continue;
        const bool second_given = text::is_upper(given) && given.size() >= MIN_TOKEN_CHARS &&
                                  has_greek_char(surname) &&
                                  matches_first_name_target(surname, targets);
        if (!pair_surname(read, targets, given) && !second_given) continue;
        add(g, clean_word(raw[g]), g, g);
        add(below, clean_word(raw[below]), below, below);
      }
    }
  }

  // A name the page awaits (an addressee's, a labelled one) whose given name
  // OCR read with a capital wrong, its surname listed as its Greek reading.
  for (const SlippedNameWord& s : slipped_name_words(words, targets)) {
    if (!seen[s.word]) add(s.word, s.text, s.word, s.word);
  }

  // The rows of a name column that the rules above leave, read in Latin
  // letters or with a common word for a surname.
  for (const ColumnNameWord& c : name_column_words(words, targets)) {
    if (!seen[c.word]) add(c.word, c.text, c.word, c.word);
  }
  // The name columns of a table whose identifiers or dates prove its rows,
  // its header read damaged or not at all.
  for (const ColumnNameWord& c : proved_row_name_words(words, targets)) {
    if (!seen[c.word]) add(c.word, c.text, c.word, c.word);
  }

  // A given name before a surname that a cell's rule cuts in two, read as a
  // short word and the rest with no space between ("ΕΙΡΗΝΗ ΜΑΝ ΩΛΑΚΗ"): the
  // parts joined are the surname when they end as only surnames end; listed
  // as one word over both parts.
  for (std::size_t x = 0; x + 2 < n; ++x) {
    if (seen[x + 1] || seen[x + 2]) continue;
    const OcrWord& head = *words[x + 1];
    const OcrWord& tail = *words[x + 2];
    if (words[x]->line_key != head.line_key || head.line_key != tail.line_key) continue;
    const std::u32string given = clean_word(raw[x]);
    const std::u32string left = clean_word(raw[x + 1]);
    const std::u32string right = clean_word(raw[x + 2]);
    const auto greek_capitals = [](const std::u32string& w) {
      return !w.empty() && text::is_upper(w) && has_greek_char(w) &&
             std::all_of(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); });
    };
    if (!greek_capitals(given) || !greek_capitals(left) || !greek_capitals(right)) continue;
    if (left.size() > 3 || right.size() < 2) continue;
    const double h = std::max(head.height, tail.height);
    if (tail.left - (head.left + head.width) > 0.25 * h) continue;
    const std::u32string surname = left + right;
    if (!ends_like_a_surname(normalize_word(surname)) ||
        !matches_first_name_target(given, targets)) {
      continue;
    }
    add(x, given, x, x);
    add(x + 1, surname, x + 1, x + 2);
    seen[x + 2] = true;
    results.back().box = widened(results.back().box, tail, DEFAULT_PAD);
  }

  // A surname and a given name that OCR read as one word, where a name is
  // awaited or the surname has its distinctive ending (a place's genitive,
  // "ΚΑΛΑΜΑΡΙΑΣ", cuts as well as a name does): listed as the two, boxed by
  // the word.
  for (std::size_t x = 0; x < n; ++x) {
    if (seen[x]) continue;
    const auto parts = glued_name_parts(clean_word(raw[x]), targets);
    if (!parts) continue;
    if (name_expected[x] || has_distinctive_surname_ending(parts->first) ||
        has_distinctive_surname_ending(parts->second)) {
      add(x, parts->first + U" " + parts->second, x, x);
    }
  }
  return results;
}

namespace {

// A card terminal's mark on a statement row ("ΑΝΑΛΗΨΗ ATM ΡΗΓΑ ΦΕΡΑΙΟΥ",
// "ΑΓΟΡΑ POS ΜΑΣΟΥΤΗΣ"): "ATM" or "POS" with any of its letters in their
// Greek look-alikes, as OCR mixes the two scripts in a word ("AΤΜ", "ΡΟS").
bool terminal_mark(std::u32string_view raw) {
  std::u32string mark;
  for (char32_t c : clean_word(raw)) {
    switch (c) {
      case U'Α': case U'α': case U'a': mark += U'A'; break;
      case U'Τ': case U'τ': case U't': mark += U'T'; break;
      case U'Μ': case U'μ': case U'm': mark += U'M'; break;
      case U'Ρ': case U'ρ': case U'p': mark += U'P'; break;
      case U'Ο': case U'ο': case U'o': mark += U'O'; break;
      case U'Σ': case U'σ': case U'ς': case U's': mark += U'S'; break;
      default: mark += c;
    }
  }
  return mark == U"ATM" || mark == U"POS";
}

}  // namespace

bool after_terminal_mark(std::span<const std::u32string> w, std::size_t k) {
  for (std::size_t j = k; j-- > 0;) {
    if (starts_with_digit(w[j])) return false;
    if (terminal_mark(w[j])) return true;
  }
  return false;
}

bool genitive_after_title(std::u32string_view before, std::u32string_view word) {
  return title_nouns().count(normalize_word(clean_word(before))) > 0 &&
         !has_distinctive_surname_ending(word);
}

}  // namespace quorvel
