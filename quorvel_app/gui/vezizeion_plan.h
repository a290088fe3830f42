// Authorising, for a whole document at once, the vezizeion of every REVIEW
// person and company occurrence that still waits for a decision, behind an
// explicit confirmation. The occurrences stay REVIEW: the user may still
// dismiss single ones before the export.
#pragma once

#include <cstddef>
#include <string>

class QWidget;

namespace quorvel {

struct FileReview;
struct VezizeionPlanSnapshot;

namespace vezizeion_plan {

// The confirmation window's title and the failure message's title.
inline constexpr const char* TITLE = "Απόκρυψη όλων των REVIEW";

// The explanation shown in the confirmation window.
inline constexpr const char* SUPPORTING_TEXT =
    "Δεν επιβεβαιώνει ότι τα στοιχεία είναι πρόσωπα ή εταιρείες.\n"
    "Το QUORVEL θα αποκρύψει τις συγκεκριμένες εμφανίσεις REVIEW που έχουν εντοπιστεί στο "
    "τρέχον έγγραφο, σε όλες τις σελίδες.\n\n"
    "Μπορεί να αποκρυφτούν και στοιχεία που δεν είναι πρόσωπα ή εταιρείες. Μπορείτε να "
    "απορρίψετε εξαιρέσεις πριν από την εξαγωγή.\n\n"
    "Ο έλεγχος γεωμετρίας, η εξαγωγή και οι έλεγχοι ασφαλείας παραμένουν υποχρεωτικά.";

// The message shown when an authorisation is refused.
inline constexpr const char* FAILED_MESSAGE =
    "Η έγκριση δεν εφαρμόστηκε. Ελέγξτε ξανά τη λίστα, την πηγή και τη γεωμετρία. "
    "Η εξαγωγή παραμένει υπό έλεγχο.";

// The confirmation window's question for `count` occurrences, the noun in
// the singular for one and in the plural for any other count.
std::string question_text(std::size_t count);

// The text of the button that offers the action for `count` occurrences.
std::string action_text(std::size_t count);

// Asks, in a modal window over `parent`, whether the `count` occurrences are
// to be hidden. True exactly when the user pressed "Απόκρυψη όλων"; false
// for "Ακύρωση", Escape and the close box.
bool confirm_document(QWidget* parent, std::size_t count);

// Asks confirm_document for the snapshot's count, then authorises the
// snapshot on the review's selection. Returns the number of occurrences
// authorised: 0 without a window for an empty snapshot, 0 when the user
// declines, and 0 after the failure message over `parent` when the
// authorisation is refused (the snapshot changed, the source changed, a box
// cannot be painted, or any other error); the selection is then unchanged.
// Errors while the confirmation window is built reach the caller.
int authorize_document(QWidget* parent, FileReview& review, const VezizeionPlanSnapshot& snapshot);

}  // namespace vezizeion_plan
}  // namespace quorvel
