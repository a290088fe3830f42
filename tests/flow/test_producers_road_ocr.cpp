// Documents as spreadsheets and report generators print them (bank
// statements and a payroll sheet exported by a spreadsheet program, a
// statement and a payslip drawn run by run by a report generator, an invoice,
// a certificate and bills printed from HTML, a contract and a notice exported
// by a word processor), through the main window's own worker
// bodies with the real OCR: phase 1, the phase-2 sweep folded into the
// record, every person confirmed, the export and its verification. Every
// planted value of a ticked kind is listed and its ink lies under solid paint
// in the copy, judged by the source's own words and the copy's pixels; the
// values the road still misses are listed below with their cause, and a
// listed miss that is mended fails until its entry goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
#include "lexicons/context_lexicon.h"
#include "pdf/pdf_engine.h"
#include "review/review_selection.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/office_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_checks.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace text;

constexpr int kDpi = 200;  // as ink_and_light judges the pages

std::u32string folded(std::u32string_view s) { return fixtures::folded_letters_digits(s); }

using Word = fixtures::PageWord;
using fixtures::words_of;
using fixtures::box_without_outer_punctuation;

using fixtures::ink_and_light;

// One document: its file and the planted values the road still misses
// (their text as planted), each with its cause.
struct KnownMiss {
  const char* text;
  const char* cause;
};
struct Document {
  const char* name;  // corpus name ("producers/...") or a file of tests/data/producers/
  bool own;
  std::vector<KnownMiss> open = {};
  // For a scan: the native document it was made from (of the corpus or of
  // tests/data/producers/, as the scan), whose words carried onto the scan
  // judge the copy.
  const char* native = nullptr;
  // OCR lists a name's words apart: a name is held when each of its words is.
  bool names_by_word = false;
  // Words of the heading lexicon the road still lists as findings of their
  // own (their text as listed), each with its cause.
  std::vector<KnownMiss> open_headings = {};
  // Why the verification still passes the copy over a known miss left
  // readable (nullptr: it must not).
  const char* open_passes = nullptr;
  // The verification passes a copy that leaves no planted value readable.
  bool clean_passes = false;
};

const fs::path kOwnDocuments = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "producers";

class ProducersRoad : public ::testing::TestWithParam<Document> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
};

TEST_P(ProducersRoad, EveryPlantedValueIsListedAndPainted) {
  const Document& d = GetParam();
  fs::path original = kOwnDocuments / d.name;
  if (!d.own) {
    QUORVEL_CORPUS_FILE_OR_SKIP(corpus, d.name);
    original = corpus;
  }
  const fs::path pdf = dir_.path() / original.filename();
  fs::copy_file(original, pdf);
  const std::vector<fixtures::PlantedValue> planted = fixtures::planted_values(original);

  const DetectionOptions options = fixtures::main_window_options();
  fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options);
  ASSERT_NE(a.review, nullptr);
  FileReview& review = *a.review;
  fixtures::confirm_persons(review);
  review.selection->apply(review);
  std::vector<std::u32string> found;
  std::string listed;
  for (const Finding& f : review.confirmed_findings()) {
    found.push_back(folded(to_u32(f.text)));
    listed += std::string(to_string(f.type)) + "\t" + std::to_string(f.page_number) + "\t" +
              f.source + "\t" + f.text + "\n";
  }
  // A header word is never a finding of its own: no finding is wholly
  // column headings of the lexicon ("ΑΦΜ"), also as OCR misreads one by a
  // letter ("Ονορα" for "Όνομα").
  std::string headings;
  std::set<std::string> headings_mended;
  for (const KnownMiss& m : d.open_headings) headings_mended.insert(m.text);
  for (const Finding& f : review.confirmed_findings()) {
    const std::vector<std::u32string> words = text::split(to_u32(f.text));
    if (!words.empty() && std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
          return near_label(w);
        })) {
      if (std::any_of(d.open_headings.begin(), d.open_headings.end(),
                      [&](const KnownMiss& m) { return f.text == m.text; })) {
        headings_mended.erase(f.text);
        continue;
      }
      headings += std::string("\n  ") + std::string(to_string(f.type)) + " \"" + f.text + "\" " + f.source;
    }
  }
  EXPECT_EQ(headings, "") << "headings listed as findings";
  for (const std::string& m : headings_mended) ADD_FAILURE() << "a known heading is mended: " << m;
  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << (result.error ? *result.error : std::string());
  ASSERT_TRUE(result.output_path.has_value());
  // For judging the copies outside the tests (by the corpus's own pixel
  // checkers).
  fixtures::keep_copy(*result.output_path, original, listed, fixtures::verdict_of(result, run));

  fs::path judged = pdf;
  if (d.native) {
    judged = kOwnDocuments / d.native;
    if (!d.own) {
      QUORVEL_CORPUS_FILE_OR_SKIP(native, d.native);
      judged = native;
    }
  }
  std::set<std::string> open;
  for (const KnownMiss& m : d.open) open.insert(m.text);
  const auto judged_kind = [&](const fixtures::PlantedValue& v) {
    return fixtures::kind_ticked(options, v.kind);
  };
  const auto [missed, readable, mended, open_readable] = fixtures::judge_planted(
      judged, pdf, *result.output_path, planted, found, judged_kind, d.names_by_word, open);
  EXPECT_EQ(missed, "") << "planted values no ticked finding holds; the list:\n" << listed;
  EXPECT_EQ(readable, "") << "planted values readable in the copy";
  for (const std::string& m : mended) ADD_FAILURE() << "a known miss is mended: " << m;
  // A copy that leaves a planted value readable never passes, a known miss
  // among them.
  const bool passed = result.preflight->value("preflight_status", "") == "PASS";
  if (!readable.empty() || !missed.empty()) {
    EXPECT_FALSE(passed) << "readable in the copy:" << readable << open_readable;
  } else if (!open_readable.empty() && d.open_passes == nullptr) {
    EXPECT_FALSE(passed) << "readable in the copy:" << open_readable;
  } else if (d.open_passes != nullptr && !(passed && !open_readable.empty())) {
    ADD_FAILURE() << "a known pass over a readable value is mended: " << d.open_passes;
  } else if (d.clean_passes && open_readable.empty()) {
    EXPECT_TRUE(passed) << "the verification fails a copy with nothing readable";
  }
}

// The account ledger of our own in another layout (the narrative first, one
// signed amount column, mid-grey borders of half a point).
const std::vector<KnownMiss> kLedgerCalcScanned = {};

// What the earnings statement, the bills, the contract and the instalment
// notice still leave readable, with why.
const std::vector<KnownMiss> kWaterBillScanned = {};
const std::vector<KnownMiss> kInstalmentsScanned = {};

// What the wider sheets and the report generator's two-column payslip
// still leave readable, with why.
constexpr const char* kBeneficiariesScanned =
    "on the scan of the beneficiary list (9 pt cells, the IBAN written whole) the table is "
    "resolved and its ΑΦΜ column read to the end, but a surname the table's read gives in "
    "Latin letters is listed under a reading of its letters that is not the printed one "
    "(\"Apdoov\" as \"Αρόσου\" for \"Δρόσου\"), one read with a figure before it (\"10/2 tayatonovAou\") is not taken, and a "
    "cell read with a figure wrong (an IBAN whose checksum then fails, a date) is not listed";
constexpr const char* kPostcodeBeforeTown =
    "the postcode before the town in one run under the label \"Τ.Κ. / Πόλη\": the label with "
    "its slash is not read as the postcode's";
constexpr const char* kSurnameListedAsRead =
    "on the scan, a surname of a name column read in Latin letters is painted, but listed under "
    "a reading of its letters that is not the printed one (\"Apdoov\" as \"Αρόσου\" for "
    "\"Δρόσου\")";
const std::vector<KnownMiss> kCalcBeneficiaries = {};
const std::vector<KnownMiss> kCalcWidePayrollScanned = {};
const std::vector<KnownMiss> kCalcWideBonusScanned = {};
const std::vector<KnownMiss> kPFWideClaimsScanned = {};
const std::vector<KnownMiss> kCalcBeneficiariesScanned = {
    {"Δρόσου Αγλαΐα", kBeneficiariesScanned},
    {"Καραμανλής Λεωνίδας", kBeneficiariesScanned},
    {"Οικονόμου Φίλιππος", kBeneficiariesScanned},
    {"Καψάλη Ραλλού", kBeneficiariesScanned},
    {"Σταματοπούλου Ευανθία", kBeneficiariesScanned},
    {"Τσιρίγου Μυρτώ", kBeneficiariesScanned},
    {"Αναγνωστόπουλος Περικλής", kBeneficiariesScanned}};
// The scan of the serif card statement: its summary's labels and amounts
// after dotted leaders are read again on their own crops.
const std::vector<KnownMiss> kRlCardLeadersScanned = {};

// What the eight documents of other layouts (the n_ files) still leave
// unlisted or readable, with why.
constexpr const char* kRegisterRowMisread =
    "the scan of the 8.5 pt serif register reads the row's figures or letters wrong, and the "
    "row's values are not taken";
constexpr const char* kCapitalNameUnderLabel =
    "a name in capitals, surname first, on the line under its small grey label, read in Latin "
    "look-alikes (\"NIKOAAIAOY\"): painted, but listed under its letters as read "
    "(\"ΝΙΚΟΑΑΙΑΟΥ\")";
const std::vector<KnownMiss> kNWpWaterBillScanned = {};
const std::vector<KnownMiss> kNCalcBankScanned = {};
const std::vector<KnownMiss> kNCalcStaffScanned = {
    {"ΚΑΛΑΜΑΡΑ ΔΕΣΠΟΙΝΑ", kRegisterRowMisread}};
const std::vector<KnownMiss> kNFodtLeaseScanned = {};
const std::vector<KnownMiss> kNFodtCertificateScanned = {
    {"ΝΙΚΟΛΑΪΔΟΥ ΚΛΕΟΠΑΤΡΑ", kCapitalNameUnderLabel}};
const std::vector<KnownMiss> kNRlCardScanned = {};
// What the scanned notice of a change of address still leaves unlisted or
// readable, with why.
const std::vector<KnownMiss> kRFodtRelocationScanned = {
    {"dimitris.k@mail.achaia-online.gr",
     "the e-mail cut after its domain's hyphen is taken over the break and painted, but read with "
     "a letter too many (\"dimitris.kK@\"), so the list holds the misread value"}};
const std::vector<KnownMiss> kNWpInvoiceScanned = {};
const std::vector<KnownMiss> kHeatingBillScanned = {};

// What the grants list and the payroll of wrapped headings still leave
// readable, with why.
constexpr const char* kGrantsScannedCell =
    "on the scan of the grants list the table is resolved, its header read cell by cell, but "
    "a surname read in Latin look-alikes (\"HNonovAov\") is taken by no rule";
constexpr const char* kPayrollScannedSurname =
    "on the scan of the payroll a surname read in Latin letters (\"XptotaKns\" for "
    "\"Χριστάκης\") is painted, but listed under its letters read one by one (\"Χρτοτακης\")";
const std::vector<KnownMiss> kPEGrants = {};
const std::vector<KnownMiss> kPEGrantsScanned = {
    {"Ηλιοπούλου Χρυσάνθη", kGrantsScannedCell},
    {"Φραγκιάς Μιλτιάδης", kGrantsScannedCell},
    {"Τζαννετάκης Ορέστης",
     "the surname read with a sign inside it (\"iT@avvetaknc\"): the cell is painted and left "
     "for review, but listed as read"},
    {"Ρουσάκης Παναγιώτης", "the surname read in Latin letters (\"PovodKng\"): the cell is "
                            "painted and left for review, but the list holds the misread word"},
    {"Πετροπούλου Ελένη", "the surname read in Latin letters with its Π as an M "
                          "(\"MetponovAov\"): the cell is painted and left for review, and its "
                          "given name listed under the name it stands for, but the surname "
                          "under a reading of its letters that is not the printed one"}};
// What the scan of the landscape overtime payroll still leaves unlisted or
// readable, with why.
const std::vector<KnownMiss> kROvertimeScanned = {
    {"Λαμπράκη Ευγενία",
     "the surname read in Latin look-alikes (\"\\Aaunpakn\") is no name, and the given name "
     "beside it is not taken alone"},
    {"Τσιρίγος Ηλίας",
     "the surname read with its first letter as an iota (\"Ισιρίγος\"): painted as read, but "
     "no name rule lists the full name"},
    {"54,21",
     "the deduction read with its last figure as a bracket (\"54,2]-\"): its cell is painted "
     "as read, but the list holds the misread figures"}};
const std::vector<KnownMiss> kPEPayrollScanned = {
    {"Χριστάκης", kPayrollScannedSurname},
};

// What the eight documents of other banks, firms and layouts (the q_ files)
// still leave unlisted or readable, with why.
constexpr const char* kQBeneficiariesScan =
    "on the scan of the 8 pt condensed list of eleven columns (put on a portrait A4 at two "
    "thirds of its size) the table is read whole and its columns beside the identifiers its "
    "rows prove, but a cell read with a character wrong is listed as read or not at all: a "
    "name whose capital reads as another letter (\"Ιαλάνης\")";
constexpr const char* kQBeneficiariesSurnameInLatin =
    "a surname the table's read gives in Latin look-alikes (\"Eadovixidc\" for "
    "\"Σαλονικιός\"), and the enlarged read with marks glued before it: taken by no name rule";
constexpr const char* kQPhoneAfterPostcode =
    "a mobile after \"τηλ.\" in a justified sentence, right after the postcode \"ΤΚ 241 32,\": "
    "listed by no rule (not looked into yet)";
const std::vector<KnownMiss> kQCalcPayrollScanned = {};
const std::vector<KnownMiss> kQCalcBeneficiariesScanned = {
    {"Γαλάνης", kQBeneficiariesScan},
    {"Σαλονικιός", kQBeneficiariesSurnameInLatin}};
// The heating-allowance list of 7.5 pt cells on the same scan, with other
// columns ("Οδός", "ΤΚ", a municipal unit beside the postcode).
constexpr const char* kQHeatingCellMisread =
    "on the scan of the 7.5 pt condensed list, a cell read with a character wrong is painted "
    "as read, but the list holds the misread value (\"ΆΑάσονος 41\", \"OyA95\", a postcode "
    "read \"3685 00.\")";
const std::vector<KnownMiss> kQCalcHeatingListScanned = {
    {"Ιάσονος 41", kQHeatingCellMisread},
    {"Ογλ 95", kQHeatingCellMisread},
    {"385 00", kQHeatingCellMisread}};
const std::vector<KnownMiss> kQFodtContract = {};
const std::vector<KnownMiss> kQFodtTaxform = {};
const std::vector<KnownMiss> kQFodtTaxformScanned = {};
// What the list of refunds and the application of boxed fields still leave
// readable, with why.
constexpr const char* kRefundsScanned =
    "on the scan of the refunds list (10 pt cells, the IBAN cell against the town's) a given "
    "name read in Latin look-alikes past every reading (\"Owtewh\", \"Agéonowwa\"): the cell "
    "is painted and left for review, but listed as read";
const std::vector<KnownMiss> kRCalcRefundsScanned = {
    {"Φωτεινή Λαμπράκη", kRefundsScanned},
    {"Δέσποινα Μαυρίδου", kRefundsScanned}};
// What the list of payees (IBAN cells against the town's) and the list of
// IBANs before amounts still leave unlisted or readable, with why.
constexpr const char* kPayeeNames =
    "names surname first under the heading \"Δικαιούχος\" are taken by no rule (not looked "
    "into yet)";
// On the text page every payee's name is listed whole from its column and
// painted word by word, but the sheet's cell rules run through the words'
// boxes as the text layer gives them (rows of the font's full height): the
// rule's pixels beside the paint are counted as the name's ink.
constexpr const char* kPayeeCellRules =
    "listed and painted, but the cell rules inside the words' boxes of the tight rows are left "
    "beside the paint";
constexpr const char* kPayeeRulesPass =
    "the copy's read holds no letter of the names: only the cell rules by the paint are light";
const std::vector<KnownMiss> kTCalcPayees = {
    {"Μπακογιάννη Σοφία", kPayeeCellRules},
    {"Τσολάκη Αικατερίνη", kPayeeCellRules},
    {"Γιαννόπουλος Μάρκος", kPayeeCellRules},
    {"Ζερβού Αλεξάνδρα", kPayeeCellRules},
    {"Λιβανού Ειρήνη", kPayeeCellRules},
    {"Μηλιώτης Χαράλαμπος", kPayeeCellRules},
    {"Νταλάκα Παρασκευή", kPayeeCellRules},
    {"Σγουρός Δημοσθένης", kPayeeCellRules}};
// On the scan every payee's name is painted, each but one listed as
// printed; the cell rules by the paint are light as on the text page.
constexpr const char* kPayeeScannedRules =
    "listed and painted, but the cell rules that run by the words' boxes carried onto the scan "
    "are left beside the paint";
const std::vector<KnownMiss> kTCalcPayeesScanned = {
    {"Μπακογιάννη Σοφία", kPayeeScannedRules},
    {"Ραφαηλίδης Κλεάνθης", kPayeeScannedRules},
    {"Τσολάκη Αικατερίνη", kPayeeScannedRules},
    {"Γιαννόπουλος Μάρκος", kPayeeScannedRules},
    {"Ζερβού Αλεξάνδρα", kPayeeScannedRules},
    {"Κοντός Ευστάθιος", kPayeeScannedRules},
    {"Λιβανού Ειρήνη", kPayeeScannedRules},
    {"Μηλιώτης Χαράλαμπος", kPayeeScannedRules},
    {"Νταλάκα Παρασκευή", kPayeeScannedRules},
    {"Σγουρός Δημοσθένης",
     "painted and left for review, but listed as read: the surname in Latin look-alikes with a "
     "sign for its last letter (\"Zyoupd¢\")"}};
const std::vector<KnownMiss> kRFodtAllowance = {};
const std::vector<KnownMiss> kRFodtAllowanceScanned = {};
// The scan of the list of compensations: one name of the list (the
// verification reads its surname in the column of painted names and fails
// the copy).
const std::vector<KnownMiss> kRCalcCompensationsScanned = {
    {"Ελπίδα Μαυροματάκη",
     "on the scan the name's row is read, its given name so garbled (\"EAn(iS6a\", a "
     "bracket and two figures among its letters) that the cell is painted and left for review "
     "but listed as read"}
};
const std::vector<KnownMiss> kQRlStatementScanned = {};
// What the savings statement scanned half a degree askew still leaves
// readable, with why.
const std::vector<KnownMiss> kSRlStatementTiltedScanned = {};
const std::vector<KnownMiss> kQWpInvoiceScanned = {};

// What the insurance record, the payment order, the register of members and
// the power of attorney from the spreadsheet and the word processor still
// leave unlisted or readable, with why.
const std::vector<KnownMiss> kYFodtPowerOfAttorneyScanned = {};
const std::vector<KnownMiss> kYCalcEfkaRecordScanned = {
    {"ΔΡΑΚΟΠΟΥΛΟΥ", "the surname in capitals in its merged value cell is misread: painted as "
                    "unread ink, but the list holds no name"}};
const std::vector<KnownMiss> kYCalcPaymentOrderScanned = {};
const std::vector<KnownMiss> kYCalcAssociationScanned = {};

// What the outlined card statement and the scanned card statement and
// pension notice still leave unlisted or readable, with why.
const std::vector<KnownMiss> kZRlCardOutlined = {};
const std::vector<KnownMiss> kZRlCardScanned = {};
const std::vector<KnownMiss> kZRlPensionScanned = {};

// What the registers, ledgers and lists kept in Calc and the forms and notes written in Writer
// still leave unlisted or readable, with why.
constexpr const char* kKRegisterNameColumnsOnScan =
    "on the scan of the register's 9 pt serif grid its header is read in pieces, and the name columns are read down beside the ΑΜΚΑ and the birth dates that prove the rows; these cells are painted, but OCR read a letter of them wrong (\"Ράρρας\", \"Μυρτό\", \"Τορδάνης\", \"Took\") or read Λ and Σ as the Latin A and E (\"[BAAXOY\", \"[ETAYPIAOY\"), so the list holds the name as read";
constexpr const char* kKOwnerRowOnScan =
    "the owner's name in bold capitals opening a shaded row merged over the width, \"ΑΦΜ\" after "
    "it: on the scan the surname read with a letter wrong (\"ΣΤΑΜΑΤΟΠΟΥΔΟΣ\"): painted, but listed "
    "as read";
constexpr const char* kKCardSeriesLatin =
    "a plain read of the scan gives the identity card's series of one letter \"Λ\" as a Latin \"A\" (\"A 447109\"), a letter that may stand for Α, Λ or Δ: the card's number is found and painted, but listed as \"Α 447109\"";
constexpr const char* kKNamesOfChargesOnScan =
    "an occupant's surname and given name in one cell on the scan: a word of it is not taken (not looked into yet)";
const std::vector<KnownMiss> kKCalcSchoolRegister = {};
const std::vector<KnownMiss> kKCalcPropertyList = {};
const std::vector<KnownMiss> kKCalcSchoolRegisterScanned = {
    {"Σάββας", kKRegisterNameColumnsOnScan},
    {"Ιφιγένεια Τσολάκη", kKRegisterNameColumnsOnScan},
    {"ΛΑΖΑΡΙΔΟΥ", kKRegisterNameColumnsOnScan},
    {"Μυρτώ", kKRegisterNameColumnsOnScan},
    {"Ιορδάνης", kKRegisterNameColumnsOnScan},
    {"ΣΤΑΥΡΙΔΟΥ", kKRegisterNameColumnsOnScan},};
const std::vector<KnownMiss> kKCalcCommonChargesScanned = {
    {"Ρεντζής Αλκιβιάδης", kKNamesOfChargesOnScan},
    {"Ψυχογιού Ανθή", kKNamesOfChargesOnScan}};
const std::vector<KnownMiss> kKCalcPropertyListScanned = {
    {"ΣΤΑΜΑΤΟΠΟΥΛΟΣ ΑΡΙΣΤΕΙΔΗΣ", kKOwnerRowOnScan},
    {"Θέση Μπάλα, Σαραβάλι",
     "the street column's cell of a place's name is read with its first word in Latin "
     "look-alikes (\"Ogon Μπάλα, Σαραβάλι\"): listed and painted as read"}};
const std::vector<KnownMiss> kKFodtDischargeNoteScanned = {
    {"Λ 447109", kKCardSeriesLatin}};
const std::vector<KnownMiss> kKFodtSwornDeclarationScanned = {};

// What the tax assessment, its outlined and scanned copies and the scanned
// child benefit decision still leave unlisted or readable, with why.
const std::vector<KnownMiss> kHWpChildBenefitScanned = {};

// What the patient list, the suppliers' ledger, the courier's list, the
// lawyer's letter and the application on the two-column form still leave
// unlisted or readable, with why.
constexpr const char* kJFigureMisread =
    "OCR reads a figure of the value wrong or twice (\"6977 402 818\", \"459221\"): its cell is "
    "painted as read, but the list holds the misread figures";
const std::vector<KnownMiss> kJCalcPatientList = {};
const std::vector<KnownMiss> kJCalcSupplierLedger = {};
const std::vector<KnownMiss> kJCalcCourierManifest = {};
const std::vector<KnownMiss> kJFodtLawyerLetter = {};
const std::vector<KnownMiss> kJFodtApplication = {};
const std::vector<KnownMiss> kJCalcPatientListScanned = {
    {"Ιουλίας Κόμνηνα 41",
     "the letterhead's street, its surname read in Latin look-alikes (\"Ιουλίας Kopvnva 41\"): "
     "found and painted, but listed as read"},
    {"ΤΣΑΚΙΡΙΔΟΥ Ελπίδα",
     "the cell's rule read against the running number and the surname (\"6ΙΤΣΑΚΙΡΙΔΟΥ\"): the "
     "given name is listed alone, the cell painted"}};
const std::vector<KnownMiss> kJCalcSupplierLedgerScanned = {};
const std::vector<KnownMiss> kJCalcCourierManifestScanned = {
    {"6977 402 318", kJFigureMisread},
    {"17121", kJFigureMisread},
    {"Περικλής Νταλάκας",
     "the surname read with a letter wrong (\"Ντολάκας\"): painted as read, but the list holds "
     "the misread word"},
    {"45221", kJFigureMisread},
    {"73135", kJFigureMisread},
    {"25510 28 316", kJFigureMisread},
    {"6909 583 127", kJFigureMisread}};
const std::vector<KnownMiss> kJFodtLawyerLetterScanned = {
    {"1.200,00\u00a0€",
     "OCR reads the amount's comma and a zero as one figure (\"1.200.090 €\"): painted as read, "
     "but the list holds the misread figures"}};
const std::vector<KnownMiss> kJFodtApplicationScanned = {
    {"6946 392 017", "OCR reads a figure of the mobile wrong (\"6946 992 017\"): painted as read, "
                     "but the list holds the misread figures"}};

// What the statement of rents, the pay adjustments, the certificate of
// family status and the electricity bill still leave readable, native and
// scanned, with why.
const std::vector<KnownMiss> kC5CalcRentalIncomeScanned = {
    {"ΦΩΤΕΙΝΟΥ ΑΛΚΗΣΤΗ",
     "the surname, read glued to the town before it in Latin look-alikes (\"TopvaBoqPQTEINOY\"): "
     "the name column takes the word and paints it whole, but lists the surname under the reading "
     "of its look-alikes (\"ΡΩΤΕΙΝΟΥ\"), whose Φ was read as a P"}};
constexpr const char* kC5NameCellMisread =
    "a name cell of its own read with letters wrong or in Latin look-alikes (\"ΝΑΝΑΙΩΑΝΝΟΥ\", "
    "\"KAA®AKH\"): painted as read, but the list holds the misread word";
const std::vector<KnownMiss> kC5CalcPayAdjustmentsScanned = {
    {"ΠΑΠΑΪΩΑΝΝΟΥ", kC5NameCellMisread},
    {"ΚΑΛΦΑΚΗ", kC5NameCellMisread}};
const std::vector<KnownMiss> kC5WpPowerBillScanned = {};

// What the card statement with its text as outlines still leaves readable,
// with why.
const std::vector<KnownMiss> kC6RlCardStatementOutlined = {
    {"06/11/2025",
     "the day of issue right-aligned after its grey label at the head's right: listed, but part "
     "of its ink is left beside the paint on the outlined page (the scan's is covered)"}};
// What the club's register and the bakery's payroll still leave unlisted
// or readable, with why.
constexpr const char* kC8NameColumnAsRead =
    "on the scan, a name cell of capitals is read with letters in Latin look-alikes or wrong "
    "(\"ANASTASIA\", \"ΜΠΠΖΙΚΑΖ\", \"ΑΕΣΝΟΙΝΑ\"): painted as a name of the column, but listed as read";
const std::vector<KnownMiss> kC8CalcClubMembersScanned = {};
const std::vector<KnownMiss> kC8CalcShopPayrollScanned = {
    {"ΑΝΑΣΤΑΣΙΑ", kC8NameColumnAsRead},   {"ΜΠΙΤΣΙΚΑΣ", kC8NameColumnAsRead},
    {"ΔΕΣΠΟΙΝΑ", kC8NameColumnAsRead},
    {"ΡΑΠΤΗ", "on the scan, the short surname and its given name are both read in Latin "
              "look-alikes (\"|PANTH AEZNOINA\"): painted as a row of the column, but the surname "
              "is listed under its plain reading (\"ΡΑΝΤΗ\")"}};
constexpr const char* kC6OutlinedPass =
    "the verification's read of the copy holds no figure of the day of issue, only ink at the "
    "paint's edge, and passes the copy";
// What the allowance's beneficiaries and the day workers' payroll still
// leave unlisted or readable, with why.
constexpr const char* kC7GivenNameUnknown =
    "a full name in the name column whose given name the lexicon lacks (\"Ελπινίκη\", "
    "\"Χασάν\", \"Αϊσέ\"): the cell is not taken whole, its words are listed and painted one by one";
constexpr const char* kC7SurnameLetterMisread =
    "on the scan a surname of the name column is read with letters wrong (\"Τοσλακιδου\"): the "
    "cell is painted, but listed under its letters as read";
constexpr const char* kC7CondensedCapitalsMisread =
    "on the scan of the condensed capitals a surname is read with Σ as Ζ, Δ as Α, Γ as Τ or in "
    "Latin look-alikes (\"ΧΡΥΖΟΧΟΟΥ\", \"MOAYXPONIAHS\"): painted, but listed under its letters "
    "as read";
const std::vector<KnownMiss> kC7CalcBeneficiaries = {{"Κουρτίδου Ελπινίκη", kC7GivenNameUnknown},
                                                    {"Μουσταφά Χασάν", kC7GivenNameUnknown},
                                                    {"Ιμπραήμ Αϊσέ", kC7GivenNameUnknown}};
const std::vector<KnownMiss> kC7CalcBeneficiariesScanned = {{"Τσολακίδου Ανθή", kC7SurnameLetterMisread}};
const std::vector<KnownMiss> kC7CalcTimesheetScanned = {
    {"ΠΟΛΥΧΡΟΝΙΔΗΣ", kC7CondensedCapitalsMisread},
    {"ΚΟΥΤΣΟΥΚΗ", kC7CondensedCapitalsMisread},
    {"ΧΡΥΣΟΧΟΟΥ", kC7CondensedCapitalsMisread},
    {"ΣΑΡΑΝΤΙΔΗΣ", kC7CondensedCapitalsMisread},
    {"ΓΚΙΟΥΛΕΚΑ", kC7CondensedCapitalsMisread}};

// What the c9_ documents still leave unlisted or readable, with why.
const std::vector<KnownMiss> kC9FodtApplication = {};
const std::vector<KnownMiss> kC9FodtApplicationScanned = {};
const std::vector<KnownMiss> kC9FodtCarSaleScanned = {};
constexpr const char* kC9FlatOwnerSurnameMisread =
    "on the scan a surname of the owners' column is read in Latin look-alikes (\"AAeEfovu\" for "
    "\"Αλεξίου\", \"MntoonovAou\") or not at all: the given name is listed alone, and the surname "
    "is left readable or painted and listed as read";
const std::vector<KnownMiss> kC9CalcBuildingChargesScanned = {
    {"Μητσοπούλου Χρυσάνθη", kC9FlatOwnerSurnameMisread},
    {"Αλεξίου Βασιλική", kC9FlatOwnerSurnameMisread},
    {"Τερζόγλου Ηλίας", kC9FlatOwnerSurnameMisread}};

// What the c10_ documents still leave unlisted or readable, with why.
const std::vector<KnownMiss> kC10WpFeeReceiptScanned = {
    {"15/10/2024", "on the scan a day of the instalments' table is read with a figure wrong "
                   "(\"19/10/2024\"): its cell is painted, but listed as read"}};
const std::vector<KnownMiss> kC10CalcPayrollExportScanned = {
    {"Φλώρου Γαρυφαλλιά", "on the scan a surname of the name column is read in Latin look-alikes glued "
                          "to the cell's rule, its first letter as a sign (\"|®AWpovu\"): the cell is "
                          "painted whole, but the surname is listed under its letters as read"}};

// What the c11_ documents still leave unlisted or readable, with why.
constexpr const char* kC11OutlinedEdges =
    "on the outlined page the paint over a run in grey small type (the issuer's ΑΦΜ, the "
    "statement's day and the period's end in the head) or over the postcode before the town is set "
    "a little off the run as OCR boxed it: a few pixels of its ink stay beside the paint";
const std::vector<KnownMiss> kC11RlCardStatementOutlined = {
    {"571211984", kC11OutlinedEdges}, {"21/10/2025", kC11OutlinedEdges}, {"546 22", kC11OutlinedEdges}};
constexpr const char* kC11OutlinedPass =
    "the verification's read of the copy holds none of those figures, only ink at the paint's "
    "edge, and passes the copy";

// What the c12_ documents still leave unlisted or readable, with why.
constexpr const char* kC12GivenNameOutsideLexicon =
    "a given name the lexicon lacks (\"Ροδόπη\", \"Βαΐα\") before its surname in the name "
    "column: the two words are listed apart, or the given name as a read in Latin look-alikes "
    "(\"Bala\"), so no finding holds the full name; both words are painted";
const std::vector<KnownMiss> kC12CalcParentsContacts = {
    {"Ροδόπη Ιωαννίδου", kC12GivenNameOutsideLexicon},
    {"Βαΐα Σιδηροπούλου", kC12GivenNameOutsideLexicon}};
const std::vector<KnownMiss> kC12CalcParentsContactsScanned = {
    {"evterpi.savvidou@hotmail.com", "on the scan the e-mail is read in Greek letters without its "
                                     "\"@\" and with its domain garbled: the cell of the e-mail "
                                     "column is painted, but listed as read"},
    {"Βαΐα Σιδηροπούλου", "on the scan a given name the lexicon lacks is read in Latin look-alikes "
                          "(\"[Bata\"): painted, but listed as read"}};
const std::vector<KnownMiss> kC12CalcSeasonalWorkersScanned = {
    {"Κουρμπέτης", "on the scan a surname of the surname column is read in Latin look-alikes "
                   "(\"Koupunétns\", an accented é and a μ read as u): painted, but listed as read"}};

// What the c13_ documents still leave unlisted or readable, with why.
constexpr const char* kC13TenantCellReadInLatin =
    "on the scan a word of the tenants' surname or given-name column is read in Latin "
    "look-alikes (\"Kegadoytavun\", \"KouvtooupéKng\"): its cell is painted, but listed as "
    "read";
const std::vector<KnownMiss> kC13CalcTenantRentsScanned = {
    {"Κεφαλογιάννη", kC13TenantCellReadInLatin},
    {"Κουτσουράκης", kC13TenantCellReadInLatin},
    {"Ελ. Βενιζέλου 63", "on the scan the street's abbreviated first name is read in Latin "
                         "look-alikes (\"EA.\"): the cell is painted, but listed as read"}};
const std::vector<KnownMiss> kC13CalcClinicStaffScanned = {
    {"Χορμόβα Ναταλία", "on the scan the surname of a full name surname first is read short "
                        "(\"Χοργο\", its last letter a word of its own): painted, but no "
                        "finding holds the full name"}};
// What the c15_ documents still leave unlisted or readable, with why.
const std::vector<KnownMiss> kC15CalcAccountantClientsScanned = {
    {"6987 035 621", "on the scan a client's mobile in its cell of the telephone column is not "
                     "listed; the verification reads it in the copy and fails the copy"},
    {"jtzimourtas@gmail.com", "on the scan the last row's e-mail is read with the cell's rule "
                              "before it as a sign (\"_jtzimourtas@...\"): its cell is painted, "
                              "but no finding lists the address"}};
constexpr const char* kC15OwnerReadInLatin =
    "on the scan a name of the owners' or occupants' column in a geometric sans face is read in "
    "Latin look-alikes (\"KaAAlortn\", \"Navayiwtne\") or with a letter wrong (\"Πσιμπούκης\"), "
    "or not at all: the name is not listed whole, and some of its cells are left readable";
const std::vector<KnownMiss> kC15CalcHeatingSharesScanned = {
    {"Καλλιόπη Αναγνωστοπούλου", kC15OwnerReadInLatin},
    {"Ρεντζή Νεφέλη", kC15OwnerReadInLatin},
    {"Νικηφόρος Πανουτσάκος", kC15OwnerReadInLatin},
    {"Τσιμπούκης Ορέστης", kC15OwnerReadInLatin},
    {"Παναγιώτης Ντόκος", kC15OwnerReadInLatin},
    {"Ζαχαροπούλου Ραλλού", kC15OwnerReadInLatin},
    {"Θεόδωρος Καλαμαράς", "on the scan the administrator's name in the owners' column is painted "
                           "only in part; listed, but left readable"},
    {"3.955,20 €", "on the scan the invoice's total on the line under the title is listed where the "
                   "totals row shows it, but left unpainted on that line; the verification fails "
                   "the copy"},
    {"1.186,56 €", "on the scan the fixed part on the line under the title is listed where the "
                   "totals row shows it, but left unpainted on that line; the verification fails "
                   "the copy"}};
constexpr const char* kC15LeaderReadAsLetters =
    "on the scan the dotted leader between a label and its value is read as letters "
    "(\"Όνομα, τετοιο ενεέλοος ΦΙΛΙΠΠΟΣ\"), so no label stands before the value and it is not "
    "listed; the verification reads it in the copy and fails the copy";
const std::vector<KnownMiss> kC15FodtAttendanceCertificateScanned = {
    {"ΦΙΛΙΠΠΟΣ", kC15LeaderReadAsLetters}, {"14071208533", kC15LeaderReadAsLetters}};

// What the c16_ documents still leave unlisted, with why.
const std::vector<KnownMiss> kC16RlPensionDecisionOutlined = {
    {"6974 118 362", "on the page of outlines OCR reads the bold mobile's last group as \"3602\": "
                     "the finding paints the number, but its text holds another one"}};
// What the company's current account still leaves, with why.
INSTANTIATE_TEST_SUITE_P(
    Documents, ProducersRoad,
    ::testing::Values(Document{"producers/a_calc_bank.pdf", false},
                      Document{"producers/b_calc_payroll.pdf", false},
                      Document{"producers/c_rl_bank.pdf", false},
                      Document{"producers/e_wp_invoice.pdf", false},
                      Document{"printed/earnings_certificate.pdf", false},
                      Document{"printed/earnings_certificate_2.pdf", false},
                      Document{"printed/invoice.pdf", false},
                      Document{"printed/bank_statement.pdf", false},
                      Document{"printed/lease.pdf", false}, Document{"calc_staff.pdf", true},
                      Document{"rl_payslip.pdf", true}, Document{"wp_certificate.pdf", true},
                      Document{"afm_list_calc.pdf", true}, Document{"iban_list_rl.pdf", true},
                      Document{"surname_list_wp.pdf", true}, Document{"wp_earnings.pdf", true},
                      Document{"afm_list_calc_scanned.pdf", true, {}, "afm_list_calc.pdf"},
                      Document{"payroll_calc.pdf", true},
                      Document{"payroll_calc_scanned.pdf", true, {}, "payroll_calc.pdf"},
                      Document{"iban_list_rl_scanned.pdf", true, {}, "iban_list_rl.pdf"},
                      Document{"producers/b_calc_payroll_scanned.pdf", false, {},
                               "producers/b_calc_payroll.pdf"},
                      Document{"surname_list_wp_scanned.pdf", true, {}, "surname_list_wp.pdf"},
                      Document{"rl_cells.pdf", true}, Document{"calc_cells.pdf", true},
                      Document{"statement_calc.pdf", true}, Document{"rl_statement.pdf", true},
                      Document{"ledger_calc.pdf", true},
                      Document{"wp_tax_statement.pdf", true},
                      Document{"wp_power_bill.pdf", true}, Document{"wp_phone_bill.pdf", true},
                      Document{"wp_water_bill.pdf", true},
                      Document{"../office/l_contract.pdf", true},
                      Document{"../office/v_staff_roll.pdf", true},
                      Document{"../office/m_instalments.pdf", true},
                      Document{"calc_wide_payroll.pdf", true},
                      Document{"calc_beneficiaries.pdf", true, kCalcBeneficiaries},
                      Document{"calc_wide_bonus.pdf", true},
                      Document{"p_f_wide_claims.pdf", true},
                      Document{"rl_payslip_twocol.pdf", true},
                      Document{"rl_statement_dotted.pdf", true},
                      Document{"rl_card_leaders.pdf", true},
                      Document{"rl_postal.pdf", true}, Document{"rl_remit.pdf", true},
                      Document{"calc_transfers.pdf", true},
                      Document{"calc_rent_ledger.pdf", true},
                      Document{"rl_statement_signed.pdf", true},
                      Document{"n_calc_bank.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"n_calc_staff.pdf", true},
                      Document{"n_fodt_lease.pdf", true},
                      Document{"n_fodt_certificate.pdf", true},
                      Document{"p_d_declaration.pdf", true},
                      Document{"r_fodt_relocation.pdf", true},
                      Document{"p_d_card.pdf", true},
                      Document{"n_rl_card.pdf", true},
                      Document{"n_rl_payslip.pdf", true},
                      Document{"n_wp_invoice.pdf", true},
                      Document{"n_wp_water_bill.pdf", true},
                      Document{"calc_payroll_headings.pdf", true},
                      Document{"p_b_calc_cost_headings.pdf", true},
                      Document{"p_b_rl_payslip_sections.pdf", true},
                      Document{"p_b_wp_gas_bill.pdf", true},
                      Document{"p_c_roster.pdf", true},
                      Document{"p_c_sale.pdf", true},
                      Document{"p_e_grants.pdf", true, kPEGrants},
                      Document{"p_e_payroll.pdf", true},
                      Document{"r_calc_overtime.pdf", true},
                      Document{"q_rl_statement.pdf", true},
                      Document{"rl_statement_shaded.pdf", true},
                      Document{"q_rl_payslip.pdf", true},
                      Document{"q_calc_payroll.pdf", true},
                      Document{"r_calc_payroll.pdf", true},
                      Document{"r_calc_payroll_plain.pdf", true},
                      Document{"q_calc_beneficiaries.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"q_calc_heating_list.pdf", true},
                      Document{"q_fodt_contract.pdf", true, kQFodtContract},
                      Document{"q_fodt_taxform.pdf", true, kQFodtTaxform, nullptr, false, {}, nullptr, true},
                      Document{"q_wp_invoice.pdf", true},
                      Document{"q_wp_notice.pdf", true},
                      Document{"r_calc_refunds.pdf", true},
                      Document{"r_fodt_allowance.pdf", true, kRFodtAllowance, nullptr, false, {}, nullptr,
                               true},
                      Document{"r_calc_members.pdf", true},
                      Document{"r_calc_tenants.pdf", true},
                      Document{"s_rl_statement_tilted.pdf", true},
                      Document{"t_calc_payees.pdf", true, kTCalcPayees, nullptr, false, {}, kPayeeRulesPass},
                      Document{"t_calc_iban_amounts.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"s_fodt_moving_letter.pdf", true},
                      Document{"r_fodt_heating.pdf", true},
                      Document{"r_calc_compensations.pdf", true},
                      Document{"v_rl_payslip.pdf", true},
                      Document{"v_rl_loan.pdf", true},
                      Document{"v_wp_invoice.pdf", true},
                      Document{"v_wp_insurance.pdf", true},
                      Document{"wp_heating_bill.pdf", true},
                      Document{"x_calc_statement.pdf", true},
                      Document{"x_calc_payroll.pdf", true},
                      Document{"x_fodt_certificate.pdf", true},
                      Document{"x_fodt_lease.pdf", true},
                      Document{"t_calc_choir.pdf", true},
                      Document{"y_calc_efka_record.pdf", true},
                      Document{"y_calc_payment_order.pdf", true},
                      Document{"y_calc_association.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"y_fodt_power_of_attorney.pdf", true},
                      Document{"y_fodt_instalments_letter.pdf", true},
                      Document{"z_rl_card.pdf", true},
                      Document{"z_rl_pension.pdf", true},
                      Document{"z_wp_telecom.pdf", true},
                      Document{"z_wp_tax_notice.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // The card statement with its text turned into outlines:
                      // no text layer, read as a scan, judged by the words of
                      // the statement with its text.
                      Document{"z_rl_card_outlined.pdf", true, kZRlCardOutlined, "z_rl_card.pdf",
                               true},
                      Document{"m_rl_mortgage.pdf", true},
                      Document{"m_rl_payroll.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"m_rl_transfer.pdf", true},
                      Document{"m_wp_eshop.pdf", true},
                      Document{"m_wp_policy.pdf", true},
                      // The pay slip with its text turned into outlines.
                      Document{"m_rl_payroll_outlined.pdf", true, {}, "m_rl_payroll.pdf", true, {},
                               nullptr, true},
                      Document{"k_calc_school_register.pdf", true, kKCalcSchoolRegister},
                      Document{"k_calc_common_charges.pdf", true},
                      Document{"k_calc_property_list.pdf", true, kKCalcPropertyList},
                      Document{"k_fodt_discharge_note.pdf", true},
                      Document{"k_fodt_sworn_declaration.pdf", true},
                      Document{"h_rl_efka_record.pdf", true},
                      Document{"h_rl_tax_assessment.pdf", true},
                      Document{"h_wp_family_certificate.pdf", true},
                      Document{"h_wp_child_benefit.pdf", true},
                      // The tax assessment with its text turned into outlines.
                      Document{"h_rl_tax_assessment_outlined.pdf", true, {},
                               "h_rl_tax_assessment.pdf", true},
                      Document{"h_rl_clinic_invoice.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"j_calc_patient_list.pdf", true, kJCalcPatientList},
                      Document{"j_calc_supplier_ledger.pdf", true, kJCalcSupplierLedger},
                      Document{"j_calc_courier_manifest.pdf", true, kJCalcCourierManifest},
                      Document{"j_fodt_lawyer_letter.pdf", true, kJFodtLawyerLetter},
                      Document{"j_fodt_application.pdf", true, kJFodtApplication},
                      Document{"d_calc_efka_contributions.pdf", true},
                      Document{"d_calc_rent_receipts.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"d_calc_supplier_payments.pdf", true},
                      Document{"d_fodt_authorisation.pdf", true},
                      Document{"d_fodt_medical_certificate.pdf", true},
                      Document{"o_rl_card_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"o_rl_courier_receipt.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"o_wp_power_bill.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"o_wp_pension_notice.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"o_wp_insurance_summary.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // The courier's receipt with its text turned into outlines.
                      Document{"o_rl_courier_receipt_outlined.pdf", true, {},
                               "o_rl_courier_receipt.pdf", true, {}, nullptr, true},
                      // A statement with debit and credit columns, an employment
                      // contract, a payslip, a notice to tenants and a shop's
                      // invoice, each by another producer.
                      Document{"b_calc_bank_statement.pdf", true},
                      Document{"b_fodt_employment_contract.pdf", true},
                      Document{"b_rl_payslip.pdf", true},
                      Document{"b_rl_tenancy_notice.pdf", true},
                      Document{"b_wp_invoice.pdf", true},
                      // A card statement and a payroll list from a spreadsheet, a
                      // solemn declaration from a word processor, a payslip from a
                      // report generator and a residence certificate from HTML.
                      Document{"c2_calc_card_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c2_calc_payroll.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c2_fodt_declaration.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c2_rl_payslip.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c2_wp_certificate.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // A list of tenants and a company's current account from a
                      // spreadsheet, a request for leave from a word processor, a
                      // loan statement and a card receipt from a report generator
                      // and a water bill from HTML.
                      Document{"c3_calc_tenants.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c3_calc_business_account.pdf", true},
                      Document{"c3_fodt_leave_request.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c3_rl_loan_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c3_rl_card_receipt.pdf", true},
                      Document{"c3_wp_water_bill.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // A members' dues list and a purchase invoice register from a
                      // spreadsheet, a car sale agreement from a word processor, a
                      // card statement and a medical referral from a report
                      // generator and a certificate of studies from HTML.
                      Document{"c4_calc_club_dues.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c4_calc_invoice_register.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c4_fodt_car_sale.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c4_rl_card_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c4_rl_medical_referral.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // The verification fails the certificate's copy over the
                      // grade average in running text ("7,42"), read as an amount.
                      Document{"c4_wp_study_certificate.pdf", true},
                      // A landlord's statement of rents received and a factory's
                      // pay adjustments from a spreadsheet, a certificate of family
                      // status from a word processor, a shop's credit note from a
                      // report generator, and an electricity bill and a salary
                      // certificate from HTML.
                      Document{"c5_calc_rental_income.pdf", true, {}, nullptr, false, {}, nullptr,
                               true},
                      Document{"c5_calc_pay_adjustments.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c5_fodt_family_status.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c5_rl_credit_note.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c5_wp_power_bill.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // The verification fails the salary certificate's copy over a
                      // month's name in the earnings table ("Αύγουστος"), read as a
                      // given name.
                      Document{"c5_wp_salary_certificate.pdf", true},
                      // A current account's statement naming the people paid and
                      // a savings account of two holders from a spreadsheet, a
                      // pension certificate from a word processor, a card
                      // statement from a report generator (and once more with its
                      // text turned into outlines) and a loan statement from HTML.
                      Document{"c6_calc_bank_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c6_calc_savings_account.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c6_fodt_pension_certificate.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c6_rl_card_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c6_rl_card_statement_outlined.pdf", true, kC6RlCardStatementOutlined,
                               "c6_rl_card_statement.pdf", true, {}, kC6OutlinedPass},
                      Document{"c6_wp_loan_statement.pdf", true},
                      // A list of an allowance's beneficiaries and a payroll of day
                      // workers from a spreadsheet, a shop's lease between two persons
                      // from a word processor, a pay slip from a report generator, and
                      // a certificate of service and a sales invoice from HTML.
                      Document{"c7_calc_beneficiaries.pdf", true, kC7CalcBeneficiaries},
                      Document{"c7_calc_timesheet.pdf", true},
                      Document{"c7_fodt_contract.pdf", true},
                      Document{"c7_rl_payslip.pdf", true},
                      Document{"c7_wp_certificate.pdf", true},
                      Document{"c7_wp_invoice.pdf", true},
                      // A club's register of members and a bakery's payroll from a
                      // spreadsheet, a certificate of previous service from a word
                      // processor, a mobile phone bill and a tax refund notice from a
                      // report generator (the notice once more with its text turned
                      // into outlines), and a clinic's receipt from HTML.
                      Document{"c8_calc_club_members.pdf", true},
                      Document{"c8_calc_shop_payroll.pdf", true},
                      Document{"c8_fodt_service_certificate.pdf", true},
                      Document{"c8_rl_mobile_bill.pdf", true},
                      Document{"c8_rl_tax_refund.pdf", true},
                      Document{"c8_rl_tax_refund_outlined.pdf", true, {}, "c8_rl_tax_refund.pdf", true},
                      Document{"c8_wp_hospital_receipt.pdf", true},
                      // A card statement with the holder's block at the top and a
                      // building's common charges with headings in two rows from a
                      // spreadsheet, an application to a municipality and a car's
                      // sale from a word processor, a statement of a year's earnings
                      // in ruled boxes from a report generator, and an electricity
                      // bill from HTML.
                      Document{"c9_calc_card_statement.pdf", true},
                      Document{"c9_calc_building_charges.pdf", true},
                      Document{"c9_fodt_application.pdf", true, kC9FodtApplication},
                      Document{"c9_fodt_car_sale.pdf", true},
                      Document{"c9_rl_earnings_statement.pdf", true},
                      Document{"c9_wp_power_bill.pdf", true},
                      // A pension fund's statement of a year's payments and a payroll
                      // export with a heading of two rows from a spreadsheet, a lease
                      // of a flat with the parties side by side from a word processor,
                      // a home insurance policy from a report generator, and a
                      // university's receipt of a tuition fee from HTML.
                      Document{"c10_calc_pension_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c10_calc_payroll_export.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c10_fodt_tenancy.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c10_rl_insurance_policy.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c10_wp_fee_receipt.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // A current account's statement from web banking's spreadsheet
                      // export, a page of a savings book from a word processor, a
                      // credit card's statement and a notice of a pension credited
                      // from abroad from a report generator (both once more with their
                      // text turned into outlines), and a loan's repayment schedule
                      // from HTML.
                      Document{"c11_calc_current_account.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c11_fodt_savings_book.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c11_rl_card_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c11_rl_card_statement_outlined.pdf", true, kC11RlCardStatementOutlined,
                               "c11_rl_card_statement.pdf", true, {}, kC11OutlinedPass},
                      Document{"c11_rl_pension_transfer.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c11_rl_pension_transfer_outlined.pdf", true, {}, "c11_rl_pension_transfer.pdf",
                               true, {}, nullptr, true},
                      Document{"c11_wp_loan_schedule.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // A packing house's seasonal workers saved as a workbook and a
                      // school's parents' contacts from a spreadsheet, a cook's payslip
                      // of runs apart from a report generator, and a certificate of
                      // residence and an invoice of services from HTML.
                      Document{"c12_calc_seasonal_workers.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c12_calc_parents_contacts.pdf", true, kC12CalcParentsContacts, nullptr, false, {},
                               nullptr, true},
                      Document{"c12_rl_payslip.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c12_wp_residence_certificate.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c12_wp_service_invoice.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // A landlord's tenants and rents saved as a workbook and a
                      // clinic's staff list saved as an .ods file from a spreadsheet, a
                      // power of attorney in running text and a letter asking a tax
                      // office for a refund from a word processor, and a certificate
                      // of sick leave saved as a Word document.
                      Document{"c13_calc_tenant_rents.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c13_calc_clinic_staff.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c13_fodt_power_of_attorney.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c13_fodt_tax_refund_letter.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c13_fodt_sick_leave.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // A health policy's schedule of boxed fields, a mobile telephony
                      // bill and a transfer's confirmation from a report generator (the
                      // bill and the confirmation once more with their text turned into
                      // outlines), and an online shop's receipt and an employer's
                      // certificate of earnings from HTML.
                      Document{"c14_rl_health_policy.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c14_rl_mobile_bill.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c14_rl_mobile_bill_outlined.pdf", true, {}, "c14_rl_mobile_bill.pdf", true, {},
                               nullptr, true},
                      Document{"c14_rl_transfer_confirmation.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c14_rl_transfer_confirmation_outlined.pdf", true, {},
                               "c14_rl_transfer_confirmation.pdf", true, {}, nullptr, true},
                      Document{"c14_wp_eshop_invoice.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c14_wp_earnings_certificate.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // An accountant's list of clients saved as a workbook and a block
                      // of flats' shares of a heating-oil delivery saved as an .ods file
                      // from a spreadsheet, a tenant's letter ending his lease and a
                      // family doctor's referral of four bordered columns saved as Word
                      // documents, and a school's certificate of attendance with dotted
                      // leaders saved as an .odt file.
                      Document{"c15_calc_accountant_clients.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c15_calc_heating_shares.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c15_fodt_lease_termination.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c15_fodt_attendance_certificate.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c15_fodt_efka_referral.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      // A savings account's statement, a pension decision and an
                      // electricity bill from a report generator (the statement and the
                      // decision once more with their text turned into outlines), and a
                      // hotel's confirmation of a booking and a university's transcript
                      // from HTML.
                      // The verification still fails the copies of the outlined statement
                      // and of the decision with nothing planted readable: it reads the
                      // branch's name and number ("Κατάστημα Λάρισας 214") and a phrase
                      // of the decision's foot ("Ενστάσεις εντός 60") as addresses.
                      Document{"c16_rl_savings_statement.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c16_rl_savings_statement_outlined.pdf", true, {}, "c16_rl_savings_statement.pdf",
                               true},
                      Document{"c16_rl_pension_decision.pdf", true},
                      Document{"c16_rl_pension_decision_outlined.pdf", true, kC16RlPensionDecisionOutlined,
                               "c16_rl_pension_decision.pdf", true},
                      Document{"c16_rl_power_bill.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c16_wp_hotel_booking.pdf", true, {}, nullptr, false, {}, nullptr, true},
                      Document{"c16_wp_transcript.pdf", true, {}, nullptr, false, {}, nullptr, true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

// What the scanned choir list still leaves readable, with why.
const std::vector<KnownMiss> kTCalcChoirScanned = {{"ΓΑΛΑΝΟΥ", kSurnameListedAsRead}};

// The scanned transfer ledger of our own: every date, amount and name is
// painted, the holder's too, whose surname a cell's rule cuts in two.
const std::vector<KnownMiss> kCalcTransfersScanned = {};
const std::vector<KnownMiss> kCalcRentLedgerScanned = {};
// What the scanned statements of our own still leave readable, with why.
const std::vector<KnownMiss> kOtherStatementCalcScanned = {};
const std::vector<KnownMiss> kStatementCalcScanned = {};

constexpr const char* kPayrollHeadingsScanned =
    "on the scan of the payroll's 9 pt cells the table is resolved, but a surname read in "
    "Latin letters is listed under its letters read one by one (\"Toakipn\" as \"Τοακιρη\")";
const std::vector<KnownMiss> kCalcPayrollHeadingsScanned = {
    {"Τσακίρη Βαρβάρα", kPayrollHeadingsScanned},
    {"Σαρρής Αχιλλέας", "the surname read in Latin letters (\"Zappric\"): the cell is painted "
                        "and left for review, but the list holds the misread word"}};

// What the scanned shift roster still leaves unlisted, with why.
const std::vector<KnownMiss> kPCRosterScanned = {
    {"ΠΕΤΡΑΚΗΣ", "the scan's read garbles the last row's surname in Latin letters: its cell is "
                 "painted and left for review beside the given name, but the list holds the "
                 "misread word"}};

// What the scanned member and tenant lists still leave readable, with why.
const std::vector<KnownMiss> kRCalcMembersScanned = {};
constexpr const char* kMailAfterBar =
    "the e-mail's first letter, against the cell's rule, is read as a bar (\"|.apostoloy@...\"): "
    "the cell is painted, but no finding lists the address";
const std::vector<KnownMiss> kRCalcTenantsScanned = {
    {"Σολωμού Παρασκευή", kSurnameListedAsRead},
    {"Ζαπάντη Ελισάβετ", kSurnameListedAsRead},
    {"l.apostoloy@mailbox.gr", kMailAfterBar},
    {"l.platanias@mailbox.gr", kMailAfterBar}};

// What the scanned payslip of label runs still leaves readable, with why.
const std::vector<KnownMiss> kVRlPayslipScanned = {
    {"ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ",
     "the surname after its label run is read with its Λ as two letters (\"ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΔΟΥ\"): "
     "painted as read, but the list holds the misread word"}};
const std::vector<KnownMiss> kVWpInsuranceScanned = {};

// What the scanned payroll with ΑΦΜ, ΑΜΚΑ and IBAN columns and the shop lease of
// particulars in running text still leave unlisted or readable, with why.
const std::vector<KnownMiss> kXCalcPayrollScanned = {
    {"Φωτοπούλου", "the surname read in Latin letters (\"wrtonovAo\"): its cell is painted and "
                   "left for review, but the list holds the misread word"}};
const std::vector<KnownMiss> kXFodtLeaseScanned = {};

// What the scanned shop receipt and motor policy still leave unlisted or
// readable, with why.
const std::vector<KnownMiss> kMWpEshopScanned = {
    {"Καραμανλή 58",
     "the customer's street is found and painted, but the page read gives it as \"Καραμµονλή 58\" "
     "(a micro sign and a letter misread), so no finding's text holds it"}};
const std::vector<KnownMiss> kMWpPolicyScanned = {
    {"Ερμού 102",
     "the street opening a grid cell under its small caption is read in small Latin look-alikes "
     "(\"Eppov 102, 262 21 Πάτρα\"): found under the caption and painted, but listed as read"}};

// What the d_ documents (a contributions statement, a list of rent
// receipts with a tenant's cells merged down over the tenant's receipts, a
// list of payments to suppliers grouped by bank, an authorisation of two
// persons side by side, a doctor's certificate of tab stops) still leave
// unlisted or readable, with why.
const std::vector<KnownMiss> kDCalcRentReceiptsScanned = {
    {"Ερμού 41", "read on the scan in Latin look-alikes after its cell's rule (\"|Eppov 41, 2ος "
                 "ορ.\"): the street column before the postcodes takes the cell and paints it, "
                 "listed as read"},
    {"Ακρωτηρίου 9", "read on the scan in Latin look-alikes (\"Axpwrtnpiov 9, ισόγειο\"): the "
                     "street column before the postcodes takes the cell and paints it, listed "
                     "as read"}};
const std::vector<KnownMiss> kDCalcSupplierPaymentsScanned = {};
const std::vector<KnownMiss> kDFodtAuthorisationScanned = {};
const std::vector<KnownMiss> kDFodtMedicalCertificateScanned = {
    {"Καραΐσκου 117",
     "a street after a tab stop beside its bold label \"Διεύθυνση:\", read in Latin look-alikes "
     "(\"Kapaioxov 117\"): found and painted, but listed as read"}};

// What the scans of the courier's receipt, the power bill, the pension
// notice and the insurance summary still leave unlisted or readable, with
// why.
const std::vector<KnownMiss> kORlCourierReceiptScanned = {};
const std::vector<KnownMiss> kOWpPowerBillScanned = {};
const std::vector<KnownMiss> kOWpInsuranceSummaryScanned = {};

// What the scans of the statement with debit and credit columns, the
// payslip, the tenants' notice and the shop's invoice still leave readable,
// with why.
const std::vector<KnownMiss> kBRlTenancyNoticeScanned = {};
const std::vector<KnownMiss> kBWpInvoiceScanned = {};

// What the scans of the tenants' list, the current account, the loan
// statement, the card receipt and the water bill leave readable or unlisted,
// with why.
const std::vector<KnownMiss> kC3CalcTenantsScanned = {
    {"ΚΥΡΙΑΚΟΠΟΥΛΟΣ ΑΘΑΝΑΣΙΟΣ", kSurnameListedAsRead},
    {"ΒΟΥΛΓΑΡΗ ΕΥΘΥΜΙΑ", kSurnameListedAsRead}};

// What the scans of the members' dues list, the invoice register and the
// medical referral leave readable or unlisted, with why.
constexpr const char* kC4GivenNameAgainstRule =
    "the given name opening the name cell is read against the cell's rule, in Latin look-alikes "
    "or with a sign glued (\"Zwr|\", \"ΙΘεμµιστοκλής\"): painted, but listed as read";
const std::vector<KnownMiss> kC4CalcClubDuesScanned = {
    {"Ζωή Αργυροπούλου", kC4GivenNameAgainstRule},
    {"Θεμιστοκλής Βαρδάκης", kC4GivenNameAgainstRule}};
const std::vector<KnownMiss> kC4RlMedicalReferralScanned = {};

// The same documents scanned (200 DPI grey, turned 0.4 degree, noise, blur,
// JPEG), each judged by its native page's words carried onto the scan.
INSTANTIATE_TEST_SUITE_P(
    Scans, ProducersRoad,
    ::testing::Values(
        Document{"producers/a_calc_bank_scanned.pdf", false, {}, "producers/a_calc_bank.pdf",
                 true},
        Document{"producers/c_rl_bank_scanned.pdf", false, {}, "producers/c_rl_bank.pdf", true},
        Document{"producers/e_wp_invoice_scanned.pdf", false, {}, "producers/e_wp_invoice.pdf", true},
        Document{"calc_staff_scanned.pdf", true, {}, "calc_staff.pdf", true},
        Document{"rl_payslip_scanned.pdf", true, {}, "rl_payslip.pdf", true},
        Document{"wp_certificate_scanned.pdf", true, {}, "wp_certificate.pdf", true},
        Document{"wp_earnings_scanned.pdf", true, {}, "wp_earnings.pdf", true},
        Document{"printed/bank_statement_scanned.pdf", false, {}, "printed/bank_statement.pdf", true},
        Document{"rl_cells_scanned.pdf", true, {}, "rl_cells.pdf", true},
        Document{"calc_cells_scanned.pdf", true, {}, "calc_cells.pdf", true},
        Document{"calc_transfers_scanned.pdf", true, kCalcTransfersScanned, "calc_transfers.pdf",
                 true},
        Document{"statement_calc_scanned.pdf", true, kStatementCalcScanned, "statement_calc.pdf",
                 true},
        // The same statement's layout with other rows.
        Document{"p_g_statement_calc_scanned.pdf", true, kOtherStatementCalcScanned,
                 "p_g_statement_calc.pdf", true},
        Document{"calc_rent_ledger_scanned.pdf", true, kCalcRentLedgerScanned,
                 "calc_rent_ledger.pdf", true},
        Document{"rl_statement_scanned.pdf", true, {}, "rl_statement.pdf", true},
        Document{"rl_statement_signed_scanned.pdf", true, {}, "rl_statement_signed.pdf", true},
        Document{"ledger_calc_scanned.pdf", true, kLedgerCalcScanned, "ledger_calc.pdf", true},
        // A postcode under its bold label "Τ.Κ." on the line above, which the
        // page read garbles.
        Document{"rl_postal_scanned.pdf", true, {}, "rl_postal.pdf", true},
        Document{"rl_remit_scanned.pdf", true, {}, "rl_remit.pdf", true},
        Document{"calc_low_rows_scanned.pdf",
                 true,
                 {{"751,29 €",
                   "OCR reads the amount's 7 as a 1 (\"151,29 €\"): its cell is painted as read, "
                   "but the list holds the misread figure"}},
                 "calc_low_rows.pdf",
                 true},
        Document{"wp_tax_statement_scanned.pdf", true, {}, "wp_tax_statement.pdf", true},
        Document{"wp_power_bill_scanned.pdf", true, {}, "wp_power_bill.pdf", true},
        Document{"wp_phone_bill_scanned.pdf", true, {}, "wp_phone_bill.pdf", true},
        Document{"wp_water_bill_scanned.pdf", true, kWaterBillScanned, "wp_water_bill.pdf", true},
        Document{"../office/l_contract_scanned.pdf", true, {}, "../office/l_contract.pdf", true},
        Document{"../office/v_staff_roll_scanned.pdf", true, {}, "../office/v_staff_roll.pdf", true,
                 {}, nullptr, true},
        Document{"../office/m_instalments_scanned.pdf", true, kInstalmentsScanned,
                 "../office/m_instalments.pdf", true},
        Document{"calc_wide_payroll_scanned.pdf", true, kCalcWidePayrollScanned,
                 "calc_wide_payroll.pdf", true},
        Document{"calc_beneficiaries_scanned.pdf", true, kCalcBeneficiariesScanned,
                 "calc_beneficiaries.pdf", true, {}, nullptr, true},
        Document{"calc_wide_bonus_scanned.pdf", true, kCalcWideBonusScanned, "calc_wide_bonus.pdf",
                 true},
        Document{"p_f_wide_claims_scanned.pdf", true, kPFWideClaimsScanned, "p_f_wide_claims.pdf",
                 true, {}, nullptr, true},
        Document{"rl_payslip_twocol_scanned.pdf", true, {}, "rl_payslip_twocol.pdf", true},
        Document{"rl_statement_dotted_scanned.pdf", true, {}, "rl_statement_dotted.pdf", true},
        Document{"rl_card_leaders_scanned.pdf", true, kRlCardLeadersScanned, "rl_card_leaders.pdf",
                 true},
        Document{"n_calc_bank_scanned.pdf", true, kNCalcBankScanned, "n_calc_bank.pdf", true, {},
                 nullptr, true},
        Document{"n_calc_staff_scanned.pdf", true, kNCalcStaffScanned, "n_calc_staff.pdf", true},
        Document{"n_fodt_lease_scanned.pdf", true, kNFodtLeaseScanned, "n_fodt_lease.pdf", true},
        Document{"n_fodt_certificate_scanned.pdf", true, kNFodtCertificateScanned,
                 "n_fodt_certificate.pdf", true},
        Document{"n_rl_card_scanned.pdf", true, kNRlCardScanned, "n_rl_card.pdf", true},
        Document{"p_d_declaration_scanned.pdf", true, {}, "p_d_declaration.pdf", true},
        Document{"r_fodt_relocation_scanned.pdf", true, kRFodtRelocationScanned,
                 "r_fodt_relocation.pdf", true},
        Document{"p_d_card_scanned.pdf", true, {}, "p_d_card.pdf", true},
        Document{"n_rl_payslip_scanned.pdf", true, {}, "n_rl_payslip.pdf", true},
        Document{"n_wp_invoice_scanned.pdf", true, kNWpInvoiceScanned, "n_wp_invoice.pdf", true},
        Document{"n_wp_water_bill_scanned.pdf", true, kNWpWaterBillScanned, "n_wp_water_bill.pdf", true,
                 {}, nullptr, true},
        Document{"calc_payroll_headings_scanned.pdf", true, kCalcPayrollHeadingsScanned,
                 "calc_payroll_headings.pdf", true},
        Document{"p_c_roster_scanned.pdf", true, kPCRosterScanned, "p_c_roster.pdf", true},
        Document{"p_c_sale_scanned.pdf", true, {}, "p_c_sale.pdf", true},
        Document{"p_e_grants_scanned.pdf", true, kPEGrantsScanned, "p_e_grants.pdf", true},
        Document{"p_e_payroll_scanned.pdf", true, kPEPayrollScanned, "p_e_payroll.pdf", true},
        Document{"r_calc_overtime_scanned.pdf", true, kROvertimeScanned, "r_calc_overtime.pdf",
                 true},
        Document{"q_rl_statement_scanned.pdf", true, kQRlStatementScanned, "q_rl_statement.pdf",
                 true},
        Document{"rl_statement_shaded_scanned.pdf", true, {}, "rl_statement_shaded.pdf", true},
        Document{"q_rl_payslip_scanned.pdf", true, {}, "q_rl_payslip.pdf", true},
        Document{"q_calc_payroll_scanned.pdf", true, kQCalcPayrollScanned, "q_calc_payroll.pdf",
                 true},
        Document{"q_calc_beneficiaries_scanned.pdf", true, kQCalcBeneficiariesScanned,
                 "q_calc_beneficiaries.pdf", true, {}, nullptr, true},
        Document{"q_calc_heating_list_scanned.pdf", true, kQCalcHeatingListScanned,
                 "q_calc_heating_list.pdf", true, {}, nullptr, true},
        Document{"q_fodt_contract_scanned.pdf", true, kQFodtContract, "q_fodt_contract.pdf", true},
        Document{"q_fodt_taxform_scanned.pdf", true, kQFodtTaxformScanned, "q_fodt_taxform.pdf",
                 true, {}, nullptr, true},
        Document{"q_wp_invoice_scanned.pdf", true, kQWpInvoiceScanned, "q_wp_invoice.pdf", true},
        Document{"q_wp_notice_scanned.pdf", true, {}, "q_wp_notice.pdf", true},
        Document{"r_calc_refunds_scanned.pdf", true, kRCalcRefundsScanned, "r_calc_refunds.pdf",
                 true},
        Document{"r_fodt_allowance_scanned.pdf", true, kRFodtAllowanceScanned, "r_fodt_allowance.pdf",
                 true, {}, nullptr, true},
        Document{"r_calc_members_scanned.pdf", true, kRCalcMembersScanned, "r_calc_members.pdf",
                 true},
        Document{"r_calc_tenants_scanned.pdf", true, kRCalcTenantsScanned, "r_calc_tenants.pdf",
                 true},
                 Document{"s_rl_statement_tilted_scanned.pdf", true, kSRlStatementTiltedScanned,
                 "s_rl_statement_tilted.pdf", true},
                 Document{"t_calc_payees_scanned.pdf", true, kTCalcPayeesScanned, "t_calc_payees.pdf",
                 true, {}, kPayeeRulesPass},
                 Document{"t_calc_iban_amounts_scanned.pdf", true, {},
                 "t_calc_iban_amounts.pdf", true, {}, nullptr, true},
                 Document{"s_fodt_moving_letter_scanned.pdf", true, {}, "s_fodt_moving_letter.pdf",
                 true},
                 Document{"r_fodt_heating_scanned.pdf", true, {}, "r_fodt_heating.pdf", true, {},
                          nullptr, true},
                 Document{"r_calc_compensations_scanned.pdf", true, kRCalcCompensationsScanned,
                          "r_calc_compensations.pdf", true},
                 Document{"v_rl_payslip_scanned.pdf", true, kVRlPayslipScanned, "v_rl_payslip.pdf", true},
                 Document{"v_rl_loan_scanned.pdf", true, {}, "v_rl_loan.pdf", true},
                 Document{"v_wp_invoice_scanned.pdf", true, {}, "v_wp_invoice.pdf", true},
                 Document{"v_wp_insurance_scanned.pdf", true, kVWpInsuranceScanned, "v_wp_insurance.pdf",
                 true},
                 Document{"wp_heating_bill_scanned.pdf", true, kHeatingBillScanned, "wp_heating_bill.pdf",
                 true},
                 Document{"x_calc_statement_scanned.pdf", true, {}, "x_calc_statement.pdf", true},
                 Document{"x_calc_payroll_scanned.pdf", true, kXCalcPayrollScanned, "x_calc_payroll.pdf",
                 true},
                 Document{"x_fodt_certificate_scanned.pdf", true, {}, "x_fodt_certificate.pdf", true},
                 Document{"x_fodt_lease_scanned.pdf", true, kXFodtLeaseScanned, "x_fodt_lease.pdf", true},
                 Document{"t_calc_choir_scanned.pdf", true, kTCalcChoirScanned, "t_calc_choir.pdf", true},
                 Document{"y_calc_efka_record_scanned.pdf", true, kYCalcEfkaRecordScanned,
                          "y_calc_efka_record.pdf", true, {}, nullptr, true},
                 Document{"y_calc_payment_order_scanned.pdf", true, kYCalcPaymentOrderScanned,
                          "y_calc_payment_order.pdf", true},
                 Document{"y_calc_association_scanned.pdf", true, kYCalcAssociationScanned,
                          "y_calc_association.pdf", true, {}, nullptr, true},
                 Document{"y_fodt_power_of_attorney_scanned.pdf", true, kYFodtPowerOfAttorneyScanned,
                          "y_fodt_power_of_attorney.pdf", true},
                 Document{"y_fodt_instalments_letter_scanned.pdf", true, {}, "y_fodt_instalments_letter.pdf",
                          true},
                 Document{"z_rl_card_scanned.pdf", true, kZRlCardScanned, "z_rl_card.pdf", true},
                 Document{"z_rl_pension_scanned.pdf", true, kZRlPensionScanned, "z_rl_pension.pdf", true},
                 Document{"z_wp_telecom_scanned.pdf", true, {}, "z_wp_telecom.pdf", true},
                 Document{"z_wp_tax_notice_scanned.pdf", true, {}, "z_wp_tax_notice.pdf", true},
                 Document{"m_rl_mortgage_scanned.pdf", true, {}, "m_rl_mortgage.pdf", true, {}, nullptr,
                          true},
                 Document{"m_rl_payroll_scanned.pdf", true, {}, "m_rl_payroll.pdf", true, {}, nullptr,
                          true},
                 Document{"m_rl_transfer_scanned.pdf", true, {}, "m_rl_transfer.pdf", true},
                 Document{"m_wp_eshop_scanned.pdf", true, kMWpEshopScanned, "m_wp_eshop.pdf", true},
                 Document{"m_wp_policy_scanned.pdf", true, kMWpPolicyScanned, "m_wp_policy.pdf", true},
                 Document{"k_calc_school_register_scanned.pdf", true, kKCalcSchoolRegisterScanned,
                          "k_calc_school_register.pdf", true},
                 Document{"k_calc_common_charges_scanned.pdf", true, kKCalcCommonChargesScanned,
                          "k_calc_common_charges.pdf", true},
                 Document{"k_calc_property_list_scanned.pdf", true, kKCalcPropertyListScanned,
                          "k_calc_property_list.pdf", true},
                 Document{"k_fodt_discharge_note_scanned.pdf", true, kKFodtDischargeNoteScanned,
                          "k_fodt_discharge_note.pdf", true},
                 Document{"k_fodt_sworn_declaration_scanned.pdf", true, kKFodtSwornDeclarationScanned,
                          "k_fodt_sworn_declaration.pdf", true},
                 Document{"h_rl_efka_record_scanned.pdf", true, {}, "h_rl_efka_record.pdf", true},
                 Document{"h_rl_tax_assessment_scanned.pdf", true, {},
                          "h_rl_tax_assessment.pdf", true},
                 Document{"h_wp_family_certificate_scanned.pdf", true, {},
                          "h_wp_family_certificate.pdf", true},
                 Document{"h_wp_child_benefit_scanned.pdf", true, kHWpChildBenefitScanned,
                          "h_wp_child_benefit.pdf", true},
                 Document{"h_rl_clinic_invoice_scanned.pdf", true, {}, "h_rl_clinic_invoice.pdf",
                          true, {}, nullptr, true},
                 Document{"j_calc_patient_list_scanned.pdf", true, kJCalcPatientListScanned,
                          "j_calc_patient_list.pdf", true},
                 Document{"j_calc_supplier_ledger_scanned.pdf", true, kJCalcSupplierLedgerScanned,
                          "j_calc_supplier_ledger.pdf", true},
                 Document{"j_calc_courier_manifest_scanned.pdf", true, kJCalcCourierManifestScanned,
                          "j_calc_courier_manifest.pdf", true},
                 Document{"j_fodt_lawyer_letter_scanned.pdf", true, kJFodtLawyerLetterScanned,
                          "j_fodt_lawyer_letter.pdf", true},
                 Document{"j_fodt_application_scanned.pdf", true, kJFodtApplicationScanned,
                          "j_fodt_application.pdf", true},
                 Document{"d_calc_efka_contributions_scanned.pdf", true, {},
                          "d_calc_efka_contributions.pdf", true},
                 Document{"d_calc_rent_receipts_scanned.pdf", true, kDCalcRentReceiptsScanned,
                          "d_calc_rent_receipts.pdf", true, {}, nullptr, true},
                 Document{"d_calc_supplier_payments_scanned.pdf", true, kDCalcSupplierPaymentsScanned,
                          "d_calc_supplier_payments.pdf", true},
                 Document{"d_fodt_authorisation_scanned.pdf", true, kDFodtAuthorisationScanned,
                          "d_fodt_authorisation.pdf", true, {}, nullptr, true},
                 Document{"d_fodt_medical_certificate_scanned.pdf", true,
                          kDFodtMedicalCertificateScanned, "d_fodt_medical_certificate.pdf", true},
                 Document{"o_rl_card_statement_scanned.pdf", true, {},
                          "o_rl_card_statement.pdf", true},
                 Document{"o_rl_courier_receipt_scanned.pdf", true, kORlCourierReceiptScanned,
                          "o_rl_courier_receipt.pdf", true},
                 Document{"o_wp_power_bill_scanned.pdf", true, kOWpPowerBillScanned,
                          "o_wp_power_bill.pdf", true},
                 Document{"o_wp_pension_notice_scanned.pdf", true, {},
                          "o_wp_pension_notice.pdf", true, {}, nullptr, true},
                 Document{"o_wp_insurance_summary_scanned.pdf", true, kOWpInsuranceSummaryScanned,
                          "o_wp_insurance_summary.pdf", true},
                 Document{"b_calc_bank_statement_scanned.pdf", true, {}, "b_calc_bank_statement.pdf",
                          true},
                 Document{"b_fodt_employment_contract_scanned.pdf", true, {},
                          "b_fodt_employment_contract.pdf", true},
                 Document{"b_rl_payslip_scanned.pdf", true, {}, "b_rl_payslip.pdf", true},
                 Document{"b_rl_tenancy_notice_scanned.pdf", true, kBRlTenancyNoticeScanned,
                          "b_rl_tenancy_notice.pdf", true},
                 Document{"b_wp_invoice_scanned.pdf", true, kBWpInvoiceScanned, "b_wp_invoice.pdf",
                          true},
                 Document{"c2_calc_card_statement_scanned.pdf", true, {}, "c2_calc_card_statement.pdf",
                          true, {}, nullptr, true},
                 Document{"c2_calc_payroll_scanned.pdf", true, {}, "c2_calc_payroll.pdf", true},
                 Document{"c2_fodt_declaration_scanned.pdf", true, {},
                          "c2_fodt_declaration.pdf", true},
                 Document{"c2_rl_payslip_scanned.pdf", true, {}, "c2_rl_payslip.pdf", true, {}, nullptr,
                          true},
                 Document{"c2_wp_certificate_scanned.pdf", true, {}, "c2_wp_certificate.pdf", true, {},
                          nullptr, true},
                 Document{"c3_calc_tenants_scanned.pdf", true, kC3CalcTenantsScanned, "c3_calc_tenants.pdf", true,
                          {}, nullptr, true},
                 Document{"c3_calc_business_account_scanned.pdf", true, {}, "c3_calc_business_account.pdf",
                          true},
                 Document{"c3_fodt_leave_request_scanned.pdf", true, {}, "c3_fodt_leave_request.pdf", true, {},
                          nullptr, true},
                 Document{"c3_rl_loan_statement_scanned.pdf", true, {},
                          "c3_rl_loan_statement.pdf", true, {}, nullptr, true},
                 Document{"c3_rl_card_receipt_scanned.pdf", true, {}, "c3_rl_card_receipt.pdf", true},
                 Document{"c3_wp_water_bill_scanned.pdf", true, {}, "c3_wp_water_bill.pdf", true},
                 Document{"c4_calc_club_dues_scanned.pdf", true, kC4CalcClubDuesScanned, "c4_calc_club_dues.pdf",
                          true, {}, nullptr, true},
                 Document{"c4_calc_invoice_register_scanned.pdf", true, {},
                          "c4_calc_invoice_register.pdf", true, {}, nullptr, true},
                 Document{"c4_fodt_car_sale_scanned.pdf", true, {}, "c4_fodt_car_sale.pdf", true, {}, nullptr,
                          true},
                 Document{"c4_rl_card_statement_scanned.pdf", true, {}, "c4_rl_card_statement.pdf", true, {},
                          nullptr, true},
                 Document{"c4_rl_medical_referral_scanned.pdf", true, kC4RlMedicalReferralScanned,
                          "c4_rl_medical_referral.pdf", true, {}, nullptr, true},
                 Document{"c4_wp_study_certificate_scanned.pdf", true, {}, "c4_wp_study_certificate.pdf",
                          true},
                 Document{"c5_calc_rental_income_scanned.pdf", true, kC5CalcRentalIncomeScanned,
                          "c5_calc_rental_income.pdf", true},
                 Document{"c5_calc_pay_adjustments_scanned.pdf", true, kC5CalcPayAdjustmentsScanned,
                          "c5_calc_pay_adjustments.pdf", true},
                 Document{"c5_fodt_family_status_scanned.pdf", true, {}, "c5_fodt_family_status.pdf", true,
                          {}, nullptr, true},
                 Document{"c5_rl_credit_note_scanned.pdf", true, {}, "c5_rl_credit_note.pdf", true, {}, nullptr,
                          true},
                 Document{"c5_wp_power_bill_scanned.pdf", true, kC5WpPowerBillScanned, "c5_wp_power_bill.pdf",
                          true},
                 Document{"c5_wp_salary_certificate_scanned.pdf", true, {}, "c5_wp_salary_certificate.pdf",
                          true},
                 Document{"c6_calc_bank_statement_scanned.pdf", true, {}, "c6_calc_bank_statement.pdf",
                          true},
                 Document{"c6_calc_savings_account_scanned.pdf", true, {}, "c6_calc_savings_account.pdf",
                          true},
                 Document{"c6_fodt_pension_certificate_scanned.pdf", true, {}, "c6_fodt_pension_certificate.pdf",
                          true, {}, nullptr, true},
                 Document{"c6_rl_card_statement_scanned.pdf", true, {}, "c6_rl_card_statement.pdf", true},
                 Document{"c6_wp_loan_statement_scanned.pdf", true, {}, "c6_wp_loan_statement.pdf", true},
                 Document{"c7_calc_beneficiaries_scanned.pdf", true, kC7CalcBeneficiariesScanned,
                          "c7_calc_beneficiaries.pdf", true, {}, nullptr, true},
                 Document{"c7_calc_timesheet_scanned.pdf", true, kC7CalcTimesheetScanned, "c7_calc_timesheet.pdf",
                          true},
                 Document{"c7_fodt_contract_scanned.pdf", true, {}, "c7_fodt_contract.pdf", true},
                 Document{"c7_rl_payslip_scanned.pdf", true, {}, "c7_rl_payslip.pdf", true},
                 Document{"c7_wp_certificate_scanned.pdf", true, {}, "c7_wp_certificate.pdf", true},
                 Document{"c7_wp_invoice_scanned.pdf", true, {}, "c7_wp_invoice.pdf", true},
                 Document{"c8_calc_club_members_scanned.pdf", true, kC8CalcClubMembersScanned,
                          "c8_calc_club_members.pdf", true},
                 Document{"c8_calc_shop_payroll_scanned.pdf", true, kC8CalcShopPayrollScanned,
                          "c8_calc_shop_payroll.pdf", true},
                 Document{"c8_fodt_service_certificate_scanned.pdf", true, {}, "c8_fodt_service_certificate.pdf",
                          true},
                 Document{"c8_rl_mobile_bill_scanned.pdf", true, {}, "c8_rl_mobile_bill.pdf",
                          true},
                 Document{"c8_rl_tax_refund_scanned.pdf", true, {}, "c8_rl_tax_refund.pdf", true},
                 Document{"c8_wp_hospital_receipt_scanned.pdf", true, {}, "c8_wp_hospital_receipt.pdf", true},
                 // The c9_ documents' scans.
                 Document{"c9_calc_card_statement_scanned.pdf", true, {}, "c9_calc_card_statement.pdf", true},
                 Document{"c9_calc_building_charges_scanned.pdf", true, kC9CalcBuildingChargesScanned,
                          "c9_calc_building_charges.pdf", true},
                 Document{"c9_fodt_application_scanned.pdf", true, kC9FodtApplicationScanned,
                          "c9_fodt_application.pdf", true},
                 Document{"c9_fodt_car_sale_scanned.pdf", true, kC9FodtCarSaleScanned, "c9_fodt_car_sale.pdf",
                          true},
                 Document{"c9_rl_earnings_statement_scanned.pdf", true, {}, "c9_rl_earnings_statement.pdf", true},
                 Document{"c9_wp_power_bill_scanned.pdf", true, {}, "c9_wp_power_bill.pdf", true},
                 // The c10_ documents' scans.
                 Document{"c10_calc_pension_statement_scanned.pdf", true, {}, "c10_calc_pension_statement.pdf",
                          true, {}, nullptr, true},
                 Document{"c10_calc_payroll_export_scanned.pdf", true, kC10CalcPayrollExportScanned,
                          "c10_calc_payroll_export.pdf", true, {}, nullptr, true},
                 Document{"c10_fodt_tenancy_scanned.pdf", true, {}, "c10_fodt_tenancy.pdf", true, {}, nullptr, true},
                 Document{"c10_rl_insurance_policy_scanned.pdf", true, {}, "c10_rl_insurance_policy.pdf", true, {},
                          nullptr, true},
                 Document{"c10_wp_fee_receipt_scanned.pdf", true, kC10WpFeeReceiptScanned, "c10_wp_fee_receipt.pdf",
                          true},
                 // The c11_ documents' scans.
                 Document{"c11_calc_current_account_scanned.pdf", true, {}, "c11_calc_current_account.pdf", true,
                          {}, nullptr, true},
                 Document{"c11_fodt_savings_book_scanned.pdf", true, {}, "c11_fodt_savings_book.pdf", true, {},
                          nullptr, true},
                 Document{"c11_rl_card_statement_scanned.pdf", true, {}, "c11_rl_card_statement.pdf", true, {},
                          nullptr, true},
                 Document{"c11_rl_pension_transfer_scanned.pdf", true, {}, "c11_rl_pension_transfer.pdf", true, {},
                          nullptr, true},
                 Document{"c11_wp_loan_schedule_scanned.pdf", true, {}, "c11_wp_loan_schedule.pdf", true, {}, nullptr,
                          true},
                 // The c12_ documents' scans.
                 Document{"c12_calc_seasonal_workers_scanned.pdf", true, kC12CalcSeasonalWorkersScanned,
                          "c12_calc_seasonal_workers.pdf", true, {}, nullptr, true},
                 Document{"c12_calc_parents_contacts_scanned.pdf", true, kC12CalcParentsContactsScanned,
                          "c12_calc_parents_contacts.pdf", true, {}, nullptr, true},
                 Document{"c12_rl_payslip_scanned.pdf", true, {}, "c12_rl_payslip.pdf", true},
                 Document{"c12_wp_residence_certificate_scanned.pdf", true, {}, "c12_wp_residence_certificate.pdf",
                          true, {}, nullptr, true},
                 Document{"c12_wp_service_invoice_scanned.pdf", true, {}, "c12_wp_service_invoice.pdf", true, {},
                          nullptr, true},
                 // The c13_ documents' scans.
                 Document{"c13_calc_tenant_rents_scanned.pdf", true, kC13CalcTenantRentsScanned,
                          "c13_calc_tenant_rents.pdf", true, {}, nullptr, true},
                 Document{"c13_calc_clinic_staff_scanned.pdf", true, kC13CalcClinicStaffScanned,
                          "c13_calc_clinic_staff.pdf", true, {}, nullptr, true},
                 Document{"c13_fodt_power_of_attorney_scanned.pdf", true, {}, "c13_fodt_power_of_attorney.pdf",
                          true, {}, nullptr, true},
                 Document{"c13_fodt_tax_refund_letter_scanned.pdf", true, {}, "c13_fodt_tax_refund_letter.pdf",
                          true, {}, nullptr, true},
                 Document{"c13_fodt_sick_leave_scanned.pdf", true, {}, "c13_fodt_sick_leave.pdf", true, {},
                          nullptr, true},
                 // The c14_ documents' scans.
                 Document{"c14_rl_health_policy_scanned.pdf", true, {}, "c14_rl_health_policy.pdf", true, {}, nullptr,
                          true},
                 Document{"c14_rl_mobile_bill_scanned.pdf", true, {}, "c14_rl_mobile_bill.pdf",
                          true},
                 Document{"c14_rl_transfer_confirmation_scanned.pdf", true, {}, "c14_rl_transfer_confirmation.pdf", true,
                          {}, nullptr, true},
                 Document{"c14_wp_eshop_invoice_scanned.pdf", true, {}, "c14_wp_eshop_invoice.pdf", true, {}, nullptr,
                          true},
                 Document{"c14_wp_earnings_certificate_scanned.pdf", true, {}, "c14_wp_earnings_certificate.pdf", true,
                          {}, nullptr, true},
                 // The c15_ documents' scans.
                 Document{"c15_calc_accountant_clients_scanned.pdf", true, kC15CalcAccountantClientsScanned,
                          "c15_calc_accountant_clients.pdf", true, {}, nullptr, true},
                 Document{"c15_calc_heating_shares_scanned.pdf", true, kC15CalcHeatingSharesScanned,
                          "c15_calc_heating_shares.pdf", true, {}, nullptr, true},
                 Document{"c15_fodt_lease_termination_scanned.pdf", true, {}, "c15_fodt_lease_termination.pdf", true,
                          {}, nullptr, true},
                 Document{"c15_fodt_attendance_certificate_scanned.pdf", true, kC15FodtAttendanceCertificateScanned,
                          "c15_fodt_attendance_certificate.pdf", true, {}, nullptr, true},
                 Document{"c15_fodt_efka_referral_scanned.pdf", true, {}, "c15_fodt_efka_referral.pdf", true, {},
                          nullptr, true},
                 // The c16_ documents' scans.
                 Document{"c16_rl_savings_statement_scanned.pdf", true, {}, "c16_rl_savings_statement.pdf", true, {},
                          nullptr, true},
                 // The verification reads "Ενστάσεις εντός 60" of the foot as an address.
                 Document{"c16_rl_pension_decision_scanned.pdf", true, {}, "c16_rl_pension_decision.pdf", true},
                 Document{"c16_rl_power_bill_scanned.pdf", true, {}, "c16_rl_power_bill.pdf", true, {}, nullptr, true},
                 Document{"c16_wp_hotel_booking_scanned.pdf", true, {}, "c16_wp_hotel_booking.pdf", true, {}, nullptr,
                          true},
                 Document{"c16_wp_transcript_scanned.pdf", true, {}, "c16_wp_transcript.pdf", true, {}, nullptr,
                          true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

}  // namespace
}  // namespace quorvel
