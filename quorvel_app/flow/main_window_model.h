// The main window's fixed vocabulary, what an analysis ran with, and the
// sizes the window computes, kept apart from the window so that they are
// read and tested without a GUI toolkit.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "review/file_review.h"

namespace quorvel {

// The main window's fixed vocabulary and the sizes it computes, kept here so
// that they are read and tested without a GUI toolkit.

// The 23 detection categories as (label of the check box, DetectionOptions
// field), in the order the boxes are shown.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 23>
    DETECTION_OPTION_LABELS{{
        {"Αγγλικά ονόματα (EN)", "en_names"},
        {"ΑΔΤ", "adt"},
        {"ΑΜΚΑ", "amka"},
        {"Αναγνωριστικό με ετικέτα", "labeled_identifier"},
        {"Αριθμός Διαβατηρίου", "passport"},
        {"Αριθμός κάρτας", "card_number"},
        {"Αριθμός Μητρώου", "registry_number"},
        {"ΑΦΜ", "afm"},
        {"Γ.Α.Κ./Ε.Α.Κ.", "gak_eak"},
        {"Διεύθυνση", "address"},
        {"Διεύθυνση IP", "ip_address"},
        {"Email", "emails"},
        {"Επωνυμία εταιρείας", "company_name"},
        {"Ημερομηνία", "dates"},
        {"Ημερομηνία Γέννησης", "birth_date"},
        {"IBAN", "iban"},
        {"Όλοι οι αριθμοί", "all_numbers"},
        {"Όνομα", "names"},
        {"Πινακίδα οχήματος", "license_plate"},
        {"Σφραγίδα/Λογότυπο", "stamp"},
        {"Ταχυδρομικός Κώδικας", "postal_code"},
        {"Τηλέφωνο", "phones"},
        {"Χρηματικό ποσό", "money_amount"},
    }};

// Shown under the category boxes while the stamp category is on. It begins
// with U+1F4A1 (electric light bulb) and a space.
inline constexpr const char* STAMP_HINT_TEXT =
    "\U0001F4A1 Τα PII σφραγίδων (ΑΦΜ, τηλέφωνο, όνομα, ΑΜ) ανιχνεύονται αυτόματα με τα "
    "αντίστοιχα checkboxes";
inline constexpr const char* STALE_ANALYSIS_MESSAGE =
    "Οι επιλογές ανάλυσης έχουν αλλάξει. Εκτελέστε ξανά την ανάλυση.";
// Side padding of the window's bottom rows, and the gap below each section
// of its content, in logical pixels.
inline constexpr int WINDOW_PADDING = 24;
inline constexpr int SECTION_SPACING = 12;

// What an analysis ran with: the options, the name targets and the words
// typed for the run, each word folded. Sets, so that neither the order nor
// the repetition of words counts.
struct AnalysisInputs {
  DetectionOptions options;
  std::set<std::string> name_targets;
  std::set<std::string> typed_words;
  bool operator==(const AnalysisInputs&) const = default;
};

// The main window's size and smallest size.
struct MainWindowSize {
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool operator==(const MainWindowSize&) const = default;
};

// For a screen of screen_w x screen_h pixels at `scale` pixels per logical
// pixel: the screen in logical pixels (fractions dropped) less a margin of
// 60 x 80, at most 1160 x 900; the smallest size 1040 x 680, or the size
// itself on a smaller screen.
MainWindowSize main_window_size(int screen_w, int screen_h, double scale);

// The file names (with their extensions) of `paths`, in order, repeated
// names repeated, joined by " · "; "(δεν επιλέχθηκαν αρχεία)" for none.
std::string file_names_text(const std::vector<std::filesystem::path>& paths);

// Why the file at `path` is not taken as a document to analyse, as a
// sentence that names it (the path as given), or nothing when it is one: a
// path that names nothing, a folder, a file that cannot be read, or a file
// without the PDF header "%PDF-" in its first kilobyte is refused.
std::optional<std::string> input_file_refusal(const std::filesystem::path& path);

// Wrap lengths, in logical pixels, of the file names for a file card `width`
// pixels wide, and of the quick-mode explanation for its frame's `width`, at
// `scale` pixels per logical pixel. Exact division: the result may hold a
// fraction.
double file_names_wrap_length(double width, double scale);
double explanation_wrap_length(double width, double scale);

}  // namespace quorvel
