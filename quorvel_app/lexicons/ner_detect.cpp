/*
 * Decides which words and spans are no part of a person name, mostly by comparing folded words
 * with fixed lists. The main set joins the built-in Greek list with the lexicon's extra words; it
 * is built on first use and kept in one shared slot. word_blocklisted reads it, and
 * trim_blocklisted_edges applies that test first to single tokens and then to the whole span. The
 * kinship and saint tests keep small sets of their own, while is_name_like judges only the shape
 * of the text. EN_BLOCKLIST holds its words unfolded, unlike the other sets.
 */
#include "lexicons/ner_detect.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/publish_once.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"

namespace quorvel {

// Words are compared whole and without stemming, so a case form is caught only if it is listed
// here or in the lexicon. Accents, capitals and hyphens need no extra entries: "Email" and
// "E-mail" both fold to "email". The size is part of the type and must change together with the
// extern declaration in the header; an entry too many does not compile, and one too few leaves an
// empty view at the end that would be folded into the set.
const std::array<std::string_view, 204> GREEK_NON_NAME_RAW = {
    "Πρωτοδικείο",
    "Πρωτοδικείου",
    "Εφετείο",
    "Εφετείου",
    "Κολύμβηση",
    "Κολύμβησης",
    "Ποδόσφαιρο",
    "Ποδοσφαίρου",
    "Αντισφαίριση",
    "Αντισφαίρισης",
    "Καλαθοσφαίριση",
    "Γυμναστική",
    "Αίτηση",
    "Αίτησης",
    "Απόφαση",
    "Απόφασης",
    "Αποφάσεως",
    "Email",
    "E-mail",
    "Τηλέφωνο",
    "Τηλεφώνου",
    "Τηλέφωνα",
    "Αγωγή",
    "Αγωγής",
    "Δικόγραφο",
    "Δικογράφου",
    "Δικονομία",
    "Αρείου",
    "Αρείω",
    "Πάγου",
    "Πάγω",
    "Πάγο",
    "Αρειοπάγου",
    "Ολομέλεια",
    "Ολομέλειας",
    "Εισαγγελία",
    "Εισαγγελίας",
    "Εισαγγελέας",
    "Αρχή",
    "Αρχής",
    "Δικαστήριο",
    "Δικαστηρίου",
    "Πλημμελειοδικείο",
    "Πλημμελειοδικείου",
    "Ειρηνοδικείο",
    "Ειρηνοδικείου",
    "Συμβούλιο",
    "Συμβουλίου",
    "Δικαστική",
    "Δικαστικής",
    "Δικαστικό",
    "Δικαστικού",
    "Ποινική",
    "Ποινικής",
    "Ποινικό",
    "Ποινικού",
    "Αστική",
    "Αστικής",
    "Αστικό",
    "Αστικού",
    "Διοικητική",
    "Διοικητικής",
    "Νομική",
    "Νομικής",
    "Νομικό",
    "Νομικού",
    "Οικογενειακό",
    "Οικογενειακού",
    "Οικογενειακής",
    "Δίκαιο",
    "Δικαίου",
    "Αρχική",
    "Αρχικής",
    "Υποχρεωτική",
    "Υποχρεωτικής",
    "Πλήρης",
    "Λειτουργία",
    "Λειτουργίας",
    "Διαμεσολάβηση",
    "Διαμεσολάβησης",
    "Διαμεσολαβητής",
    "Διαμεσολαβητή",
    "Διαμεσολαβητού",
    "Συνεδρία",
    "Συνεδρίας",
    "Συνεδρίαση",
    "Συνεδρίασης",
    "Παράβολο",
    "Υποστήριξη",
    "Υποστήριξης",
    "Υπουργείο",
    "Υπουργείου",
    "Υπουργός",
    "Νομαρχία",
    "Αριθμός",
    "Αριθμού",
    "Αριθμό",
    "Αριθμέ",
    "Κατάθεση",
    "Κατάθεσης",
    "Πινάκιο",
    "Πινακίου",
    "Πρωτόκολλο",
    "Πρωτοκόλλου",
    "Τράπεζα",
    "Τράπεζας",
    "Βιβλιοθήκη",
    "Βιβλιοθήκης",
    "Αρχιτέκτων",
    "Αρχιτέκτονα",
    "Αρχιτέκτονος",
    "Μηχανικός",
    "Μηχανικού",
    "Μηχανικό",
    "Δικηγόρος",
    "Δικηγόρου",
    "Συμβολαιογράφος",
    "Συμβολαιογράφου",
    "Λόγος",
    "Λόγο",
    "Λόγω",
    "Πρόσωπο",
    "Προσώπου",
    "Ηνωμένων",
    "Εθνών",
    "Ευρωπαϊκή",
    "Ευρωπαϊκής",
    "Ευρωπαϊκό",
    "Ευρωπαϊκού",
    "Αθήνα",
    "Αθηνών",
    "Αττική",
    "Αττικής",
    "Θεσσαλονίκη",
    "Θεσσαλονίκης",
    "Πειραιάς",
    "Πειραιώς",
    "Ελλάδα",
    "Ελλάδος",
    "Κρήτη",
    "Κρήτης",
    "Μακεδονία",
    "Μακεδονίας",
    "Αχαΐα",
    "Αχαΐας",
    "Ψυχικό",
    "Ψυχικού",
    "Φιλοθέη",
    "Φιλοθέης",
    "Ακράτα",
    "Αθηναίων",
    "Αθηναίος",
    "Αθηναία",
    "Δήμο",
    "Δήμου",
    "Άντζελες",
    "Λεωφ",
    "Φούρνο",
    "Φούρνοι",
    "καθ\u0384" /* tonos U+0384 */,
    "Επείγοντες",
    "Επείγον",
    "Επείγουσα",
    "Άρειος",
    "Πάγος",
    "Φάκελος",
    "Φάκελου",
    "Φάκελο",
    "Παιδοψυχίατρος",
    "Παιδοψυχιάτρου",
    "Ονοματεπώνυμο",
    "Διεύθυνση",
    "Υπηρεσία",
    "Τμήμα",
    "Αριθμός",
    "Αριθμος",
    "Ημερομηνία",
    "Τόπος",
    "Θέση",
    "ΑΜΟΙΒΗ",
    "ΣΥΝΟΛΟ",
    "ΠΑΡΑΤΗΡΗΣΕΙΣ",
    "ΥΠΟΓΡΑΦΗ",
    "Κατηγορία",
    "Περιγραφή",
    "Τίτλος",
    "Είδος",
    "Επώνυμο",
    "Όνομα",
    "Πατρώνυμο",
    "Μητρώνυμο",
    "Εθνικότητα",
    "Ιθαγένεια",
    "Φύλο",
    "Υπηκοότητα",
    "Ποσό",
    "Ποσού",
    "Εντολέας",
    "Εντολέα",
    "Εντολοδόχος",
    "Διαβατήριο",
    "Διαβατηρίου",
    "Κυκλοφορία",
    "Κυκλοφορίας",
};

// These words do not pass through normalize_word, so a lookup has to bring the stored spelling:
// "πάγος" is found, its folded form "παγος" is not.
const std::unordered_set<std::u32string>& EN_BLOCKLIST() {
  static const std::unordered_set<std::u32string> words = [] {
    static constexpr std::string_view kWords[] = {
        "act",          "address",       "agency",      "agreement",    "annex",
        "appellant",    "article",       "association", "athens",       "attorney",
        "authority",    "bank",          "barrister",   "berlin",       "brussels",
        "bureau",       "claimant",      "clause",      "code",         "company",
        "contract",     "corporation",   "counsel",     "court",        "cyprus",
        "date",         "dear",          "decree",      "deed",         "defendant",
        "department",   "directive",     "europe",      "european",     "exhibit",
        "federation",   "france",        "fund",        "germany",      "gmbh",
        "greece",       "group",         "honorable",   "inc",          "institution",
        "italy",        "judge",         "judgment",    "justice",      "kingdom",
        "law",          "llc",           "london",      "ltd",          "ministry",
        "name",         "nations",       "number",      "office",       "order",
        "organization", "paris",         "parties",     "party",        "petitioner",
        "plaintiff",    "reference",     "regards",     "regulation",   "republic",
        "respondent",   "rome",          "schedule",    "section",      "sincerely",
        "solicitor",    "states",        "subject",     "switzerland",  "union",
        "united",       "αρειος",        "δικαστήρια",  "δικαστήριο",   "δικαστηρίου",
        "ειρηνοδικείο", "ειρηνοδικείου", "εισαγγελία",  "εισαγγελίας",  "εκπροσώπηση",
        "εκπροσώπησης", "εφετείο",       "εφετείου",    "κυκλοφορία",   "κυκλοφορίας",
        "πάγος",        "πρωτοδικεία",   "πρωτοδικείο", "πρωτοδικείου",
    };
    std::unordered_set<std::u32string> set;
    for (std::string_view w : kWords) set.insert(text::to_u32(w));
    return set;
  }();
  return words;
}

// Folds both sources into one set, where spellings that fold alike collapse into one entry, as
// "Αριθμός" and "Αριθμος" do. A lexicon value that is no string is taken by its JSON text, so the
// number 12 becomes the word "12". The at() call throws when the key is missing, before anything
// has been built.
std::unordered_set<std::u32string> build_non_name_words(const nlohmann::json& pii_context) {
  // A lexicon without the list is an error, not an empty list.
  const nlohmann::json& extra = pii_context.at("non_name_values");
  std::unordered_set<std::u32string> set;
  for (std::string_view raw : GREEK_NON_NAME_RAW) set.insert(normalize_word(text::to_u32(raw)));
  for (const nlohmann::json& value : extra) {
    const std::string as_text = value.is_string() ? value.get<std::string>() : value.dump();
    set.insert(normalize_word(text::to_u32(as_text)));
  }
  return set;
}

namespace {

// The getter and the test reset must reach the same slot, hence one function that owns it. As a
// local static it is constructed on first use, whatever the order in which other globals are
// initialised.
PublishOnce<std::unordered_set<std::u32string>>& non_name_words_slot() {
  static PublishOnce<std::unordered_set<std::u32string>> slot;
  return slot;
}

}  // namespace

const std::unordered_set<std::u32string>& greek_non_name_words() {
  // Built once; a build that throws leaves it unbuilt for the next call.
  return non_name_words_slot().get([] { return build_non_name_words(load_resource("pii_context")); });
}

void reset_non_name_words_for_tests() { non_name_words_slot().reset(); }

// One listed word is enough: "Οδός Αθηνών" is blocked through "αθηνων" whatever the first word is.
// The split is on white space only and the folding deletes ASCII punctuation, so "Αθηνών/Πειραιώς"
// is a single piece, "αθηνωνπειραιως", which neither of the two built-in entries matches.
bool word_blocklisted(std::u32string_view word) {
  const auto& words = greek_non_name_words();
  for (const std::u32string& piece : text::split(word)) {
    if (words.count(normalize_word(piece))) return true;
  }
  return false;
}

bool word_blocklisted(std::string_view utf8) { return word_blocklisted(text::to_u32(utf8)); }

// The array is static, so the returned span stays valid for the whole run. The words keep their
// accents here; kinship_words_alone folds them before it compares.
std::span<const std::u32string_view> kinship_nouns() {
  static constexpr std::array<std::u32string_view, 48> kWords = {
      U"κόρη",    U"κόρης",   U"γιος",    U"γιού",    U"γιο",     U"υιός",    U"υιού",
      U"υιό",     U"παιδί",   U"παιδιού", U"παιδιά",  U"παιδιών", U"τέκνο",   U"τέκνου",
      U"τέκνα",   U"τέκνων",  U"μητέρα",  U"μητέρας", U"πατέρας", U"πατέρα",  U"σύζυγος",
      U"συζύγου", U"σύζυγο",  U"αδελφός", U"αδελφού", U"αδελφό",  U"αδελφή",  U"αδελφής",
      U"αδερφός", U"αδερφού", U"αδερφό",  U"αδερφή",  U"αδερφής", U"θείος",   U"θείου",
      U"θείο",    U"θεία",    U"θείας",   U"ανιψιός", U"ανιψιού", U"ανιψιό",  U"ανιψιά",
      U"ανιψιάς", U"εγγονός", U"εγγονού", U"εγγονό",  U"εγγονή",  U"εγγονής",
  };
  return kWords;
}

bool kinship_words_alone(std::u32string_view text) {
  static const std::unordered_set<std::u32string> folded = [] {
    std::unordered_set<std::u32string> out;
    for (const std::u32string_view w : kinship_nouns()) out.insert(normalize_word(w));
    return out;
  }();
  const std::vector<std::u32string> words = text::split(text);
  // all_of is true for an empty range, so without the first test a blank text would count as a
  // kinship word.
  return !words.empty() && std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
    return folded.count(normalize_word(w)) > 0;
  });
}

// The word is not split, so a title followed by a name does not match. The abbreviation "Αγ." is
// found because the folding deletes the full stop and leaves "αγ".
bool saint_title(std::u32string_view word) {
  // The declension of "άγιος" in both numbers and all three genders, final
  // sigma written as the medial one.
  static const std::unordered_set<std::u32string> forms = {U"αγ",    U"αγιοσ",  U"αγιου", U"αγιο",
                                                           U"αγιε",  U"αγια",   U"αγιασ", U"αγιοι",
                                                           U"αγιων", U"αγιουσ", U"αγιεσ", U"αγιαι"};
  std::u32string folded = normalize_word(word);
  // The folding may leave either sigma at the end of a word, depending on how it was written.
  // Turning the final one into the medial one gives a single spelling to compare: "Αγίας" folds to
  // "αγιας", becomes "αγιασ" and is found.
  std::replace(folded.begin(), folded.end(), U'\u03c2', U'\u03c3');
  return forms.count(folded) > 0;
}

// Tokens must come in document order, with offsets that index document_text. With "Δικηγόρος" at
// 0, "Καρύδη" at 10 and "Αθηνών" at 17, the first and last are dropped, lo is 1 and hi is 2, and
// the span is 10 to 16.
std::optional<EntitySpan> trim_blocklisted_edges(std::span<const EntityToken> tokens,
                                                 std::u32string_view document_text) {
  std::size_t lo = 0;
  std::size_t hi = tokens.size();
  while (lo < hi && word_blocklisted(std::u32string_view(tokens[lo].text))) ++lo;
  while (hi > lo && word_blocklisted(std::u32string_view(tokens[hi - 1].text))) --hi;
  if (lo >= hi) return std::nullopt;
  const std::size_t start = tokens[lo].offset;
  const std::size_t end = tokens[hi - 1].offset + tokens[hi - 1].text.size();
  // The text is cut from the document rather than joined from the tokens, so whatever stands
  // between the tokens is kept. The strip does not move start and end.
  const std::u32string text(text::strip(text::slice(
      document_text, static_cast<std::ptrdiff_t>(start), static_cast<std::ptrdiff_t>(end))));
  // The second test sees what the edge loops cannot: a listed word between two kept tokens, or one
  // split over adjacent tokens, as "Αθη" and "νών" together read "Αθηνών". Such a hit discards the
  // whole entity instead of cutting it in two.
  if (text.empty() || word_blocklisted(std::u32string_view(text))) return std::nullopt;
  return EntitySpan{text, start, end};
}

bool is_name_like(std::u32string_view value) {
  // Searched anywhere in the lower-cased text. The leading blank of the Latin forms keeps a name
  // such as "Altdorf", which merely contains "ltd", from being rejected; the Greek forms are told
  // apart by their full stops.
  static constexpr std::u32string_view kOrgSuffixes[] = {
      U" s.a.",    U" ltd",   U" inc", U"ο.ε.",     U"α.ε.",
      U"α.ε.β.ε.", U"ε.π.ε.", U"ε.ε.", U"ν.π.δ.δ.", U"ν.π.ι.δ.",
  };
  constexpr std::size_t kMinChars = 3;
  constexpr std::size_t kMaxWords = 4;
  const std::u32string_view stripped = text::strip(value);
  for (char32_t c : stripped) {
    if (text::is_digit(c)) return false;
  }
  if (stripped.size() < kMinChars) return false;
  const std::vector<std::u32string> words = text::split(stripped);
  if (words.empty() || words.size() > kMaxWords) return false;
  const std::u32string lowered = text::lower(stripped);
  for (std::u32string_view suffix : kOrgSuffixes) {
    if (lowered.find(suffix) != std::u32string::npos) return false;
  }
  // A text without any cased letter also equals its upper-case form and is turned away here.
  if (stripped == text::upper(stripped)) return false;  // at least three characters here
  // A single lower-case initial rejects the whole text: "Τράπεζα της Ελλάδος" fails at "της".
  for (const std::u32string& w : words) {
    if (text::is_lower(std::u32string_view(w).substr(0, 1))) return false;
  }
  return true;
}

}  // namespace quorvel
