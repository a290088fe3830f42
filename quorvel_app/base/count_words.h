// The count texts of the windows and the one rule that picks their form: a
// count of exactly one takes the singular, every other count (zero too)
// the plural. Each text is written out in both forms, with "{}" where the
// number goes, so the words around the number (verb, article, adjective)
// agree with it as well as the noun.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvel {

struct CountWords {
  std::string_view one;
  std::string_view many;
};

// `words` in the form for `n`, with `n` in place of its "{}".
std::string counted(long long n, const CountWords& words);

namespace count_words {

// Main window: the file card and the status line after an analysis.
inline constexpr CountWords FILES{"{} αρχείο", "{} αρχεία"};
inline constexpr CountWords FOUND_FINDINGS{"Βρέθηκε {} εύρημα", "Βρέθηκαν {} ευρήματα"};
// The export's own failure when paint could not be proved.
inline constexpr CountWords UNCOVERED_FINDINGS{"{} εύρημα χωρίς επιβεβαιωμένη κάλυψη",
                                               "{} ευρήματα χωρίς επιβεβαιωμένη κάλυψη"};
// The confirmation of a whole document's REVIEW names.
inline constexpr CountWords REVIEW_OCCURRENCES{"{} εμφάνισης", "{} εμφανίσεων"};
// Result cards.
inline constexpr CountWords POSSIBLE_RESIDUALS{
    "Η επαλήθευση εντόπισε {} πιθανή υπολειπόμενη εμφάνιση.",
    "Η επαλήθευση εντόπισε {} πιθανές υπολειπόμενες εμφανίσεις."};
inline constexpr CountWords NEED_VISUAL_CONFIRMATION{"{} χρειάζεται οπτική επιβεβαίωση",
                                                     "{} χρειάζονται οπτική επιβεβαίωση"};
inline constexpr CountWords CONFIRMED_RESIDUAL_FINDINGS{"{} επιβεβαιωμένο υπολειπόμενο εύρημα",
                                                        "{} επιβεβαιωμένα υπολειπόμενα ευρήματα"};
inline constexpr CountWords CORRECTED{"{} διορθώθηκε", "{} διορθώθηκαν"};
inline constexpr CountWords CHECKED_AUTOMATICALLY{"{} ελέγχθηκε αυτόματα", "{} ελέγχθηκαν αυτόματα"};
inline constexpr CountWords DISMISSED_AFTER_CHECK{"{} απορρίφθηκε μετά από οπτικό έλεγχο",
                                                  "{} απορρίφθηκαν μετά από οπτικό έλεγχο"};
inline constexpr CountWords CARRIED_ALERTS{"{} ειδοποίηση από την προηγούμενη έξοδο",
                                           "{} ειδοποιήσεις από την προηγούμενη έξοδο"};
inline constexpr CountWords NEW_SCAN_ALERTS{"{} ειδοποίηση της νέας σάρωσης",
                                            "{} ειδοποιήσεις της νέας σάρωσης"};
inline constexpr CountWords FIRST_ALERTS{"{} αρχική ειδοποίηση", "{} αρχικές ειδοποιήσεις"};
// The person-review gate.
inline constexpr CountWords PERSONS_TO_CHECK{"{} χρειάζεται έλεγχο", "{} χρειάζονται έλεγχο"};
inline constexpr CountWords SELECTION_DISAGREEMENTS{"{} ασυμφωνία επιλογής",
                                                    "{} ασυμφωνίες επιλογής"};
// Residual review: its header and its completion.
inline constexpr CountWords MARKED_TO_CORRECT{"{} επισημασμένο εύρημα απαιτεί διόρθωση.",
                                              "{} επισημασμένα ευρήματα απαιτούν διόρθωση."};
inline constexpr CountWords OF_FINDINGS{"από {} εύρημα", "από {} ευρήματα"};
inline constexpr CountWords LEFT_TO_INSPECT{"Απομένει {} για επιθεώρηση.",
                                            "Απομένουν {} για επιθεώρηση."};
inline constexpr CountWords MARKED_RESIDUAL{"{} σημειώθηκε ως υπολειπόμενο στοιχείο.",
                                            "{} σημειώθηκαν ως υπολειπόμενα στοιχεία."};
inline constexpr CountWords FINDINGS_TO_RECORD_CLEAN{
    "Το {} εύρημα θα καταγραφεί ως μη υπολειπόμενο.",
    "Τα {} ευρήματα θα καταγραφούν ως μη υπολειπόμενα."};
inline constexpr CountWords REST_TO_RECORD_CLEAN{"Το υπόλοιπο {} θα καταγραφεί ως μη υπολειπόμενο.",
                                                 "Τα υπόλοιπα {} θα καταγραφούν ως μη υπολειπόμενα."};
inline constexpr CountWords ALREADY_CORRECTED{
    "{} εύρημα διορθώθηκε ήδη στο προστατευμένο αρχείο.",
    "{} ευρήματα διορθώθηκαν ήδη στο προστατευμένο αρχείο."};
// Correction: what the boxes drawn so far cover, and what they leave.
inline constexpr CountWords OF_CORRECTIONS_COVERED{"από {} διόρθωση καλύφθηκε",
                                                   "από {} διορθώσεις καλύφθηκαν"};
inline constexpr CountWords LEFT_TO_CORRECT{"Απομένει {} εύρημα για διόρθωση.",
                                            "Απομένουν {} ευρήματα για διόρθωση."};
inline constexpr CountWords LEFT_UNCOVERED{
    "Απομένει {} επισημασμένο εύρημα που δεν καλύπτεται πλήρως από χειροκίνητη απόκρυψη.",
    "Απομένουν {} επισημασμένα ευρήματα που δεν καλύπτονται πλήρως από χειροκίνητη "
    "απόκρυψη."};
// Page review: regions left for a person's own look.
inline constexpr CountWords MANUAL_REGIONS{"{} περιοχή χρειάζεται χειροκίνητο έλεγχο.",
                                           "{} περιοχές χρειάζονται χειροκίνητο έλεγχο."};

// Every count text above, for the checks that hold for all of them.
inline constexpr std::array ALL{
    FILES,           FOUND_FINDINGS,          UNCOVERED_FINDINGS,
    REVIEW_OCCURRENCES, POSSIBLE_RESIDUALS,   NEED_VISUAL_CONFIRMATION,
    CONFIRMED_RESIDUAL_FINDINGS, CORRECTED,   CHECKED_AUTOMATICALLY,
    DISMISSED_AFTER_CHECK, CARRIED_ALERTS,    NEW_SCAN_ALERTS,
    FIRST_ALERTS,    PERSONS_TO_CHECK,        SELECTION_DISAGREEMENTS,
    MARKED_TO_CORRECT, OF_FINDINGS,           LEFT_TO_INSPECT,
    MARKED_RESIDUAL, FINDINGS_TO_RECORD_CLEAN, REST_TO_RECORD_CLEAN,
    ALREADY_CORRECTED, OF_CORRECTIONS_COVERED, LEFT_TO_CORRECT,
    LEFT_UNCOVERED,  MANUAL_REGIONS};

}  // namespace count_words

}  // namespace quorvel
