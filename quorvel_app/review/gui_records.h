// The records the main window keeps per document: the review of one
// analysed PDF and the export result of one document. No GUI toolkit here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/gui_merge.h"         // SharedFindings, share_findings
#include "analysis/structured_review.h"  // AnalysisFindings
#include "export/vezizeor.h"             // PaintOutcome
#include "lexicons/name_matching.h"      // NameTargets
#include "records/detector.h"

namespace quorvel {

class ReviewSelection;

// The findings of a review, shared by pointer: every list derived from them
// (a displayed list, a plan's candidates) holds the very same objects, and
// "the same finding" means the same pointer.
using ReviewFindings = SharedFindings;

inline constexpr const char* AUGMENTATION_NOT_VERIFIED = "not_verified";

// One analysed file: its findings paired with whether each is currently
// checked. `findings` and `checked` stay parallel; both are edited in place,
// never replaced. The other fields never change after construction, except
// `augmentation_status` (set by phase 2) and `selection` (set by
// ReviewSelection::apply).
struct FileReview {
  std::filesystem::path path;
  ReviewFindings findings;
  // checked[i]: finding i will be painted.
  std::vector<bool> checked;
  // SHA-256 hex digest of the source taken before the analysis.
  std::optional<std::string> source_version;
  std::string augmentation_status = AUGMENTATION_NOT_VERIFIED;
  // The selection last applied to this record; a new record gets a fresh
  // one of its own. Not part of equality.
  std::shared_ptr<ReviewSelection> selection;
  std::optional<DetectionOptions> analysis_options;

  FileReview(std::filesystem::path path, ReviewFindings findings, std::vector<bool> checked,
             std::optional<std::string> source_version = std::nullopt,
             std::optional<DetectionOptions> analysis_options = std::nullopt);
  // A plain finding list is taken into an AnalysisFindings without regions.
  FileReview(std::filesystem::path path, const std::vector<Finding>& findings,
             std::vector<bool> checked, std::optional<std::string> source_version = std::nullopt,
             std::optional<DetectionOptions> analysis_options = std::nullopt);

  // A copy shares the findings' objects and the selection and gets a serial
  // of its own.
  FileReview(const FileReview& other);
  FileReview& operator=(const FileReview& other);
  FileReview(FileReview&& other) noexcept;
  FileReview& operator=(FileReview&& other) noexcept;
  ~FileReview();

  // A copy whose selection is a copy of this one's (nothing shared but the
  // immutable findings).
  FileReview deep_copy() const;

  // Identifies this record object: different for every construction and
  // copy, never reused within the process. Not part of equality.
  std::uint64_t serial() const { return serial_; }

  // When `source_version` is set, assert_version of the file against it;
  // then validate_findings of the file against every finding. Returns the
  // file's current version; raises SourceChangedError. Changes nothing.
  std::string validate_source() const;

  // Copies of the findings whose check is set, in order, pairing the two
  // lists up to the shorter one.
  std::vector<Finding> confirmed_findings() const;

  // Every field but `selection` (and the serial); findings by value.
  bool operator==(const FileReview& other) const;

 private:
  std::uint64_t serial_;
};

// The export result of one document.
struct FileVezizeionResult {
  std::filesystem::path input_path;
  // The written copy; none when nothing was written.
  std::optional<std::filesystem::path> output_path;
  // The findings of the export; empty when it stopped before writing.
  std::vector<Finding> findings;
  // The user-facing reason why the export failed or is incomplete.
  std::optional<std::string> error;
  std::vector<PaintOutcome> outcomes{};
  // The post-export verification verdict, attached afterwards.
  std::optional<nlohmann::ordered_json> preflight{};

  // No error, whatever the output path says.
  bool succeeded() const { return !error.has_value(); }
  bool operator==(const FileVezizeionResult&) const = default;
};

// ---------------------------------------------------------------- review model
// The main window's decisions that need no GUI toolkit: its inputs turned
// into analysis inputs, findings into list labels, and one document's record
// built from its analysis or extended by the OCR augmentation.

// "1 αρχείο" for one, "<n> αρχεία" otherwise (0 included).
std::string file_count_label(long long n);

// Every switch from the flag of its field name; a missing flag is off (the
// record's own defaults are not used), and keys that name no switch are
// ignored.
DetectionOptions options_from_flags(const std::map<std::string, bool, std::less<>>& flags);

// Splits free text into phrases, one per line or comma/semicolon-separated:
// cut at every run of newlines, commas and semicolons, each phrase stripped
// of white space at its ends, empty ones dropped; order and duplicates
// kept, inner white space (tabs included) left alone.
std::vector<std::string> parse_custom_words(std::string_view raw_text);

// The name targets of the saved and the typed phrases: build_targets of all
// of them, and the normalize_word form of every phrase of exactly one word
// (so that a word shorter than four letters still counts), when not empty.
NameTargets combined_name_targets(const std::vector<std::string>& saved_words,
                                  const std::vector<std::string>& custom_words);

// The finding list's label: the kind's Greek label, ":  ", the text (or
// "Αριθμός σελίδας — μη αναγνώσιμος" for an unreadable page-number footer),
// "   (σελ. ", page + 1, ")", then " — REVIEW" for a REVIEW finding and
// " — Χρειάζεται οπτική επιβεβαίωση" for one with a validation status.
std::string format_finding_label(const Finding& finding);

// The review record of one document: its version, its analysis (analyze_pdf
// with `options`, `name_targets` and `progress_callback`), the version again,
// and every finding's default check under `options`. Catches nothing: a
// file that cannot be read, a cancelled analysis (AnalysisCancelled) and a
// file changed during the analysis (SourceChangedError) give no record.
FileReview build_file_review(const std::filesystem::path& path, const DetectionOptions& options,
                             const NameTargets& name_targets,
                             const std::function<void(int, int)>& progress_callback = {});

// merge_new_findings over the record's two lists (its other fields are left
// alone).
int merge_new_findings(FileReview& review, const SharedFindings& new_findings,
                       const SavedChecks& saved_checked = SavedChecks{},
                       const std::optional<DetectionOptions>& selection_options = {});

// ---------------------------------------------------------------- main window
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

// Wrap lengths, in logical pixels, of the file names for a file card `width`
// pixels wide, and of the quick-mode explanation for its frame's `width`, at
// `scale` pixels per logical pixel. Exact division: the result may hold a
// fraction.
double file_names_wrap_length(double width, double scale);
double explanation_wrap_length(double width, double scale);

}  // namespace quorvel
