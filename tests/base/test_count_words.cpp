// The windows' count texts at 0, 1 and 2: one rule picks the form, and each
// text's two forms are the Greek a person expects.
#include "base/count_words.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel {
namespace {

// Each text is rendered by counted at 0, 1 and 2 and compared with a sentence written out in full.
// Zero takes the plural form, so the zero and two columns differ only in the digit.
TEST(CountWords, EveryCountTextAtZeroOneAndTwo) {
  using namespace count_words;
  // The expected texts are spelled out rather than built from words, so a wrong form and a number
  // in the wrong place both show up.
  struct Case {
    CountWords words;
    const char* zero;
    const char* one;
    const char* two;
  };
  // The two forms are whole phrases, not noun endings: verb and article change with the count too,
  // as in "Το 1 εύρημα θα καταγραφεί" against "Τα 2 ευρήματα θα καταγραφούν". The number may stand
  // at the start, in the middle or near the end, so it cannot simply be put in front.
  const Case cases[] = {
      {FILES, "0 αρχεία", "1 αρχείο", "2 αρχεία"},
      {FOUND_FINDINGS, "Βρέθηκαν 0 ευρήματα", "Βρέθηκε 1 εύρημα", "Βρέθηκαν 2 ευρήματα"},
      {UNCOVERED_FINDINGS, "0 ευρήματα χωρίς επιβεβαιωμένη κάλυψη",
       "1 εύρημα χωρίς επιβεβαιωμένη κάλυψη", "2 ευρήματα χωρίς επιβεβαιωμένη κάλυψη"},
      {REVIEW_OCCURRENCES, "0 εμφανίσεων", "1 εμφάνισης", "2 εμφανίσεων"},
      {POSSIBLE_RESIDUALS, "Η επαλήθευση εντόπισε 0 πιθανές υπολειπόμενες εμφανίσεις.",
       "Η επαλήθευση εντόπισε 1 πιθανή υπολειπόμενη εμφάνιση.",
       "Η επαλήθευση εντόπισε 2 πιθανές υπολειπόμενες εμφανίσεις."},
      {NEED_VISUAL_CONFIRMATION, "0 χρειάζονται οπτική επιβεβαίωση",
       "1 χρειάζεται οπτική επιβεβαίωση", "2 χρειάζονται οπτική επιβεβαίωση"},
      {CONFIRMED_RESIDUAL_FINDINGS, "0 επιβεβαιωμένα υπολειπόμενα ευρήματα",
       "1 επιβεβαιωμένο υπολειπόμενο εύρημα", "2 επιβεβαιωμένα υπολειπόμενα ευρήματα"},
      {CORRECTED, "0 διορθώθηκαν", "1 διορθώθηκε", "2 διορθώθηκαν"},
      {CHECKED_AUTOMATICALLY, "0 ελέγχθηκαν αυτόματα", "1 ελέγχθηκε αυτόματα",
       "2 ελέγχθηκαν αυτόματα"},
      {DISMISSED_AFTER_CHECK, "0 απορρίφθηκαν μετά από οπτικό έλεγχο",
       "1 απορρίφθηκε μετά από οπτικό έλεγχο", "2 απορρίφθηκαν μετά από οπτικό έλεγχο"},
      {CARRIED_ALERTS, "0 ειδοποιήσεις από την προηγούμενη έξοδο",
       "1 ειδοποίηση από την προηγούμενη έξοδο", "2 ειδοποιήσεις από την προηγούμενη έξοδο"},
      {NEW_SCAN_ALERTS, "0 ειδοποιήσεις της νέας σάρωσης", "1 ειδοποίηση της νέας σάρωσης",
       "2 ειδοποιήσεις της νέας σάρωσης"},
      {FIRST_ALERTS, "0 αρχικές ειδοποιήσεις", "1 αρχική ειδοποίηση", "2 αρχικές ειδοποιήσεις"},
      {PERSONS_TO_CHECK, "0 χρειάζονται έλεγχο", "1 χρειάζεται έλεγχο", "2 χρειάζονται έλεγχο"},
      {SELECTION_DISAGREEMENTS, "0 ασυμφωνίες επιλογής", "1 ασυμφωνία επιλογής",
       "2 ασυμφωνίες επιλογής"},
      {MARKED_TO_CORRECT, "0 επισημασμένα ευρήματα απαιτούν διόρθωση.",
       "1 επισημασμένο εύρημα απαιτεί διόρθωση.", "2 επισημασμένα ευρήματα απαιτούν διόρθωση."},
      {OF_FINDINGS, "από 0 ευρήματα", "από 1 εύρημα", "από 2 ευρήματα"},
      {LEFT_TO_INSPECT, "Απομένουν 0 για επιθεώρηση.", "Απομένει 1 για επιθεώρηση.",
       "Απομένουν 2 για επιθεώρηση."},
      {MARKED_RESIDUAL, "0 σημειώθηκαν ως υπολειπόμενα στοιχεία.",
       "1 σημειώθηκε ως υπολειπόμενο στοιχείο.", "2 σημειώθηκαν ως υπολειπόμενα στοιχεία."},
      {FINDINGS_TO_RECORD_CLEAN, "Τα 0 ευρήματα θα καταγραφούν ως μη υπολειπόμενα.",
       "Το 1 εύρημα θα καταγραφεί ως μη υπολειπόμενο.",
       "Τα 2 ευρήματα θα καταγραφούν ως μη υπολειπόμενα."},
      {REST_TO_RECORD_CLEAN, "Τα υπόλοιπα 0 θα καταγραφούν ως μη υπολειπόμενα.",
       "Το υπόλοιπο 1 θα καταγραφεί ως μη υπολειπόμενο.",
       "Τα υπόλοιπα 2 θα καταγραφούν ως μη υπολειπόμενα."},
      {ALREADY_CORRECTED, "0 ευρήματα διορθώθηκαν ήδη στο προστατευμένο αρχείο.",
       "1 εύρημα διορθώθηκε ήδη στο προστατευμένο αρχείο.",
       "2 ευρήματα διορθώθηκαν ήδη στο προστατευμένο αρχείο."},
      {OF_CORRECTIONS_COVERED, "από 0 διορθώσεις καλύφθηκαν", "από 1 διόρθωση καλύφθηκε",
       "από 2 διορθώσεις καλύφθηκαν"},
      {LEFT_TO_CORRECT, "Απομένουν 0 ευρήματα για διόρθωση.", "Απομένει 1 εύρημα για διόρθωση.",
       "Απομένουν 2 ευρήματα για διόρθωση."},
      {LEFT_UNCOVERED,
       "Απομένουν 0 επισημασμένα ευρήματα που δεν καλύπτονται πλήρως από χειροκίνητη απόκρυψη.",
       "Απομένει 1 επισημασμένο εύρημα που δεν καλύπτεται πλήρως από χειροκίνητη απόκρυψη.",
       "Απομένουν 2 επισημασμένα ευρήματα που δεν καλύπτονται πλήρως από χειροκίνητη απόκρυψη."},
      {MANUAL_REGIONS, "0 περιοχές χρειάζονται χειροκίνητο έλεγχο.",
       "1 περιοχή χρειάζεται χειροκίνητο έλεγχο.", "2 περιοχές χρειάζονται χειροκίνητο έλεγχο."},
  };
  // The table covers every count text of the windows.
  std::set<std::string_view> tested;
  // The singular form serves as the key of a text. The set holds only views, so the texts behind
  // them must outlive it.
  for (const Case& c : cases) tested.insert(c.words.one);
  // ALL is the list kept beside the constants. A text added there without a row above fails here
  // and is named in the message.
  for (const CountWords& words : ALL) {
    EXPECT_TRUE(tested.contains(words.one)) << words.one << " is not in the table";
  }
  // Catches what the loop above cannot see: a row whose constant is not in ALL, or a row entered
  // twice. With every text of ALL covered and one such row extra, the sizes differ by one.
  EXPECT_EQ(std::size(cases), ALL.size());

  for (const Case& c : cases) {
    // Guards against a rule such as "more than one is plural", which would give zero the singular
    // form.
    EXPECT_EQ(counted(0, c.words), c.zero);
    EXPECT_EQ(counted(1, c.words), c.one);
    EXPECT_EQ(counted(2, c.words), c.two);
  }
}

// Only exactly one is singular; larger counts keep every digit.
TEST(CountWords, OnlyOneIsSingular) {
  const CountWords words = count_words::FILES;
  // 11 and 21 end in the digit 1 but are plural, so the rule has to compare the whole number with
  // 1 and not its last digit.
  EXPECT_EQ(counted(11, words), "11 αρχεία");
  EXPECT_EQ(counted(21, words), "21 αρχεία");
  // The digits are written without a thousands separator.
  EXPECT_EQ(counted(1000000, words), "1000000 αρχεία");
  // A negative count keeps its sign, and -1 is not 1, so it takes the plural form.
  EXPECT_EQ(counted(-1, words), "-1 αρχεία");
}

}  // namespace
}  // namespace quorvel
