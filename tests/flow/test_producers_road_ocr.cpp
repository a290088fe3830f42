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
  }
}

// The account ledger of our own in another layout (the narrative first, one
// signed amount column, mid-grey borders of half a point).
const std::vector<KnownMiss> kLedgerCalcScanned = {};

// What the earnings statement, the bills, the contract and the instalment
// notice still leave readable, with why.
const std::vector<KnownMiss> kWaterBillScanned = {
    {"7,13 €", "the amount's cell is read as a garbled word (\"FASE\"): no amount is read"}};
const std::vector<KnownMiss> kInstalmentsScanned = {};

// What the wider sheets and the report generator's two-column payslip
// still leave readable, with why.
constexpr const char* kBeneficiariesScanned =
    "on the scan of the beneficiary list (9 pt cells, the IBAN written whole) the table is "
    "resolved and its ΑΦΜ column read to the end, but a surname the table's read gives in "
    "Latin letters is listed under its letters read one by one (\"Apdoov\" as \"Αρόοου\" for "
    "\"Δρόσου\"), one read with a figure before it (\"10/2 tayatonovAou\") is not taken, and a "
    "cell read with a figure wrong (an IBAN whose checksum then fails, a date) is not listed";
constexpr const char* kPostcodeBeforeTown =
    "the postcode before the town in one run under the label \"Τ.Κ. / Πόλη\": the label with "
    "its slash is not read as the postcode's";
constexpr const char* kSurnameListedAsRead =
    "on the scan, a surname of a name column read in Latin letters is painted, but listed under "
    "its letters read one by one, not as printed (\"KAPAAH\" as \"ΚΑΡΑΑΗ\" for \"ΚΑΡΑΛΗ\", "
    "\"Apdoov\" as \"Αρόοου\" for \"Δρόσου\")";
const std::vector<KnownMiss> kCalcBeneficiaries = {};
const std::vector<KnownMiss> kCalcWidePayrollScanned = {
    {"ΜΠΕΚΙΑΡΗ", kSurnameListedAsRead}};
const std::vector<KnownMiss> kCalcWideBonusScanned = {};
const std::vector<KnownMiss> kPFWideClaimsScanned = {{"ΚΑΡΑΛΗ", kSurnameListedAsRead}};
const std::vector<KnownMiss> kCalcBeneficiariesScanned = {
    {"Δρόσου Αγλαΐα", kBeneficiariesScanned},
    {"Καραμανλής Λεωνίδας", kBeneficiariesScanned},
    {"Οικονόμου Φίλιππος", kBeneficiariesScanned},
    {"Καψάλη Ραλλού", kBeneficiariesScanned},
    {"Σταματοπούλου Ευανθία", kBeneficiariesScanned},
    {"Τσιρίγου Μυρτώ", kBeneficiariesScanned},
    {"Αναγνωστόπουλος Περικλής", kBeneficiariesScanned}};
// What the scan of the serif card statement still leaves readable.
constexpr const char* kSerifLeaderOnScan =
    "a summary amount after its label and a dotted leader on the right half of the serif card "
    "statement's scan: the two balances of the block are taken, these are not (not looked into "
    "yet)";
const std::vector<KnownMiss> kRlCardLeadersScanned = {{"2.169,13", kSerifLeaderOnScan},
                                                      {"12,42", kSerifLeaderOnScan},
                                                      {"2.181,55", kSerifLeaderOnScan}};

// What the eight documents of other layouts (the n_ files) still leave
// unlisted or readable, with why.
constexpr const char* kBareChargesColumn =
    "the charges of a small table under the heading \"€\" without a currency sign on each "
    "figure: no amount is taken";
constexpr const char* kHeadFigureUnpainted =
    "the amount due is listed once (\"64,37 €\"), but neither its 17 pt copy in the page head "
    "nor the table's total \"64,37\" is painted";
constexpr const char* kRegisterRowMisread =
    "the scan of the 8.5 pt serif register reads the row's figures or letters wrong, and the "
    "row's values are not taken";
constexpr const char* kScanCellUnlisted =
    "the cell is painted as a read cell, but no finding lists the amount";
constexpr const char* kCapitalNameUnderLabel =
    "a name in capitals, surname first, on the line under its small grey label, read in Latin "
    "look-alikes (\"NIKOAAIAOY\"): painted, but listed under its letters as read "
    "(\"ΝΙΚΟΑΑΙΑΟΥ\")";
constexpr const char* kBareRuledColumnOnScan =
    "amounts without a currency sign in a grey-ruled table under \"Ποσό €\": taken on the text "
    "page, but on the scan no amount is";
constexpr const char* kCustomerBlockOnScan =
    "the customer's block under small upper-case labels (\"ΠΕΛΆΤΗΣ\", \"ΑΦΜ ΠΕΛΆΤΗ\"), each "
    "value on the line under its label: taken on the text page, not on the scan";
const std::vector<KnownMiss> kNWpWaterBillScanned = {
    {"64,37 €", kHeadFigureUnpainted}, {"64,37", kHeadFigureUnpainted},
    {"29,40", kBareChargesColumn},     {"8,60", kBareChargesColumn},
    {"16,17", kBareChargesColumn},     {"6,73", kBareChargesColumn},
    {"3,47", kBareChargesColumn}};
const std::vector<KnownMiss> kNCalcBankScanned = {{"2.706,78", kScanCellUnlisted}};
const std::vector<KnownMiss> kNCalcStaffScanned = {
    {"19100040955", kRegisterRowMisread},
    {"829443576", kRegisterRowMisread},
    {"ΚΑΛΑΜΑΡΑ ΔΕΣΠΟΙΝΑ", kRegisterRowMisread}};
const std::vector<KnownMiss> kNFodtLeaseScanned = {};
const std::vector<KnownMiss> kNFodtCertificateScanned = {
    {"ΝΙΚΟΛΑΪΔΟΥ ΚΛΕΟΠΑΤΡΑ", kCapitalNameUnderLabel},
    {"4.961,55", kBareRuledColumnOnScan}};
const std::vector<KnownMiss> kNRlCardScanned = {};
// What the scanned notice of a change of address still leaves unlisted or
// readable, with why.
const std::vector<KnownMiss> kRFodtRelocationScanned = {
    {"dimitris.k@mail.achaia-online.gr",
     "the e-mail cut after its domain's hyphen is taken over the break and painted, but read with "
     "a letter too many (\"dimitris.kK@\"), so the list holds the misread value"}};
const std::vector<KnownMiss> kNWpInvoiceScanned = {{"Φαιστού 9", kCustomerBlockOnScan},
                                                   {"442461380", kCustomerBlockOnScan}};
const std::vector<KnownMiss> kHeatingBillScanned = {
    {"6972 418 065",
     "the mobile's label, drawn against its first figures, is read as Latin letters that take "
     "them in (\"Kuntoeo\" for \"Κινητό69\"), the rest as one word of eight figures: no phone "
     "is read"}};

// What the grants list and the payroll of wrapped headings still leave
// readable, with why.
constexpr const char* kIbanGluedToNextCell =
    "on the scan, the IBAN written whole fills its cell and the town's word starts against "
    "its last figure: the read gives one word, the town often in Latin look-alikes "
    "(\"...541Ndtpa\"), and the table's read of the cell takes no IBAN that runs into letters";
constexpr const char* kGrantsScannedCell =
    "on the scan of the grants list the table is resolved, its header read cell by cell, but "
    "a cell read with its rule as a figure (\"1430681730\", \"(7462099061\") or a surname "
    "read in Latin look-alikes (\"HNonovAov\") is taken by no rule";
constexpr const char* kPayrollScannedSurname =
    "on the scan of the payroll a surname read in Latin letters (\"XptotaKns\" for "
    "\"Χριστάκης\") is painted, but listed under its letters read one by one (\"Χρτοτακης\")";
const std::vector<KnownMiss> kPEGrants = {};
const std::vector<KnownMiss> kPEGrantsScanned = {
    {"746209961", kGrantsScannedCell},
    {"Ηλιοπούλου Χρυσάνθη", kGrantsScannedCell},
    {"Φραγκιάς Μιλτιάδης", kGrantsScannedCell},
    {"Τζαννετάκης Ορέστης", kGrantsScannedCell},
    {"Ρουσάκης Παναγιώτης", kGrantsScannedCell},
    {"Χατζή Νεκτάριος", kGrantsScannedCell},
    {"Πετροπούλου Ελένη", kGrantsScannedCell},
    {"Λιάπη Ευτέρπη", kGrantsScannedCell}};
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
constexpr const char* kQPayrollScan =
    "on the scan of the payroll's 9 pt condensed serif cells, shaded in turn, with no cell "
    "rules: the table is not read as one (its header read letter by letter), and the given "
    "name is read with a figure or two letters for one (\"Ev6oxia\", \"HaAtac\"), so no "
    "reading of it is a given name and the names' column takes neither row";
constexpr const char* kQBeneficiariesScan =
    "on the scan of the 8 pt condensed list of eleven columns (put on a portrait A4 at two "
    "thirds of its size) the table is read whole and its columns beside the identifiers its "
    "rows prove, but a cell read with a character wrong is listed as read or not at all: a "
    "name whose capital reads as another letter (\"Ιαλάνης\", \"Ιλεξάνδρα\") or in small letters (\"ζωή\")";
constexpr const char* kQBeneficiariesSurnameInLatin =
    "a surname the table's read gives in Latin look-alikes (\"Eadovixidc\" for "
    "\"Σαλονικιός\"), and the enlarged read with marks glued before it: taken by no name rule";
constexpr const char* kQPhoneAfterPostcode =
    "a mobile after \"τηλ.\" in a justified sentence, right after the postcode \"ΤΚ 241 32,\": "
    "listed by no rule (not looked into yet)";
constexpr const char* kQBoxedSeriesOnScan =
    "an identity card's one-letter series (\"Χ 771204\") in a box under \"Αριθμός ταυτότητας\": "
    "taken on the text page, not on the scan";
constexpr const char* kQHolderBlockOnScan =
    "the holder's street and postcode in the block without labels under the name, as for a "
    "window envelope: taken on the text page, on the scan by no rule";
const std::vector<KnownMiss> kQCalcPayrollScanned = {
    {"Ευδοκία Σταυροπούλου", kQPayrollScan},
    {"Ηλίας Κουκουλάκης", kQPayrollScan}};
const std::vector<KnownMiss> kQCalcBeneficiariesScanned = {
    {"Αλεξάνδρα", kQBeneficiariesScan},
    {"Γαλάνης", kQBeneficiariesScan},
    {"Ζωή", kQBeneficiariesScan},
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
const std::vector<KnownMiss> kQFodtTaxformScanned = {{"Χ 771204", kQBoxedSeriesOnScan}};
// What the list of refunds and the application of boxed fields still leave
// readable, with why.
constexpr const char* kRefundsScanned =
    "on the scan of the refunds list (10 pt cells, the IBAN cell against the town's) one IBAN "
    "is read with a figure too many in every reading of its cell, and a ΑΦΜ and some names "
    "given name first are taken by no rule (not looked into yet)";
const std::vector<KnownMiss> kRCalcRefundsScanned = {
    {"462809563", kRefundsScanned},
    {"GR8001156864569309227521696", kRefundsScanned},
    {"Φωτεινή Λαμπράκη", kRefundsScanned},
    {"Δέσποινα Μαυρίδου", kRefundsScanned}};
// What the list of payees (IBAN cells against the town's) and the list of
// IBANs before amounts still leave unlisted or readable, with why.
constexpr const char* kPayeeNames =
    "names surname first under the heading \"Δικαιούχος\" are taken by no rule (not looked "
    "into yet)";
const std::vector<KnownMiss> kTCalcPayees = {
    {"Μπακογιάννη Σοφία", kPayeeNames},
    {"Ραφαηλίδης Κλεάνθης", kPayeeNames},
    {"Τσολάκη Αικατερίνη", kPayeeNames},
    {"Γιαννόπουλος Μάρκος", kPayeeNames},
    {"Ζερβού Αλεξάνδρα", kPayeeNames},
    {"Κοντός Ευστάθιος", kPayeeNames},
    {"Λιβανού Ειρήνη", kPayeeNames},
    {"Μηλιώτης Χαράλαμπος", kPayeeNames},
    {"Νταλάκα Παρασκευή", kPayeeNames},
    {"Σγουρός Δημοσθένης", kPayeeNames}};
const std::vector<KnownMiss> kTCalcPayeesScanned = {
    {"Μπακογιάννη Σοφία", kPayeeNames},
    {"Ραφαηλίδης Κλεάνθης", kPayeeNames},
    {"Τσολάκη Αικατερίνη", kPayeeNames},
    {"Γιαννόπουλος Μάρκος", kPayeeNames},
    {"Ζερβού Αλεξάνδρα", kPayeeNames},
    {"Κοντός Ευστάθιος", kPayeeNames},
    {"Λιβανού Ειρήνη", kPayeeNames},
    {"Μηλιώτης Χαράλαμπος", kPayeeNames},
    {"Νταλάκα Παρασκευή", kPayeeNames},
    {"Σγουρός Δημοσθένης", kPayeeNames},
    {"727899685", "a tax number of the scan's list is taken by no rule (not looked into yet)"}};
const std::vector<KnownMiss> kRFodtAllowance = {};
const std::vector<KnownMiss> kRFodtAllowanceScanned = {};
// The scan of the list of compensations: the IBAN written whole against the
// village of the next cell, and one name of the list.
// Copies the verification still passes over a known miss.
constexpr const char* kUnlistedNamePasses =
    "the copy's read of the name's row gives the verification nothing it knows: a name no "
    "rule listed is no value of the document's to look for";
const std::vector<KnownMiss> kRCalcCompensationsScanned = {
    {"GR6001181053893702085905794", kIbanGluedToNextCell},
    {"Ελπίδα Μαυροματάκη",
     "on the scan the name's row is read, but its name cell gives no name rule the name (not "
     "looked into yet)"}
};
const std::vector<KnownMiss> kQRlStatementScanned = {
    {"Πλατεία Κανάρη 7", kQHolderBlockOnScan},
    {"262 23", kQHolderBlockOnScan}};
// What the savings statement scanned half a degree askew still leaves
// readable, with why.
constexpr const char* kHolderLinesMergedOnScan =
    "the holder's block beside the details column, whose lines stand a few pixels off the "
    "block's: the page read merges them into one line and reads the holder's words garbled "
    "(\"MAROTRECHOYAOY\", \"#2100\" for \"491 00\"), and no rule reads them again";
const std::vector<KnownMiss> kSRlStatementTiltedScanned = {
    {"ΕΛΕΥΘΕΡΙΑ ΚΑΛΟΓΕΡΟΠΟΥΛΟΥ", kHolderLinesMergedOnScan},
    {"491 00", kHolderLinesMergedOnScan},
    {"exypiretisi@ionikitamieftirio.gr",
     "the footer's e-mail is taken on the first page, but on the second page's footer it is "
     "left unpainted (not looked into yet)"}};
const std::vector<KnownMiss> kQWpInvoiceScanned = {};

// The certificate of employment's heading the road still lists as a name.
const std::vector<KnownMiss> kXFodtCertificateHeadings = {
    {"Πατρώνυμµο",
     "the bold label of the ruled table read with a micro sign in it: the read is no heading of "
     "the lexicon, and the name rules list it"}};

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
                      Document{"n_calc_bank.pdf", true},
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
                      Document{"q_calc_beneficiaries.pdf", true},
                      Document{"q_calc_heating_list.pdf", true},
                      Document{"q_fodt_contract.pdf", true, kQFodtContract},
                      Document{"q_fodt_taxform.pdf", true, kQFodtTaxform},
                      Document{"q_wp_invoice.pdf", true},
                      Document{"q_wp_notice.pdf", true},
                      Document{"r_calc_refunds.pdf", true},
                      Document{"r_fodt_allowance.pdf", true, kRFodtAllowance},
                      Document{"r_calc_members.pdf", true},
                      Document{"r_calc_tenants.pdf", true},
                      Document{"s_rl_statement_tilted.pdf", true},
                      Document{"t_calc_payees.pdf", true, kTCalcPayees},
                      Document{"t_calc_iban_amounts.pdf", true},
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
                      Document{"x_fodt_certificate.pdf", true, {}, nullptr, false,
                               kXFodtCertificateHeadings},
                      Document{"x_fodt_lease.pdf", true},
                      Document{"t_calc_choir.pdf", true}),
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
const std::vector<KnownMiss> kOtherStatementCalcScanned = {
    {"397,61 €",
     "on the second page, which opens without a heading row, the credit cell is read as bare "
     "figures (\"397,61\") in a column of too few amounts to show that they carry a \"€\", so no "
     "amount is taken"}};
const std::vector<KnownMiss> kStatementCalcScanned = {};

constexpr const char* kPayrollHeadingsScanned =
    "on the scan of the payroll's 9 pt cells the table is resolved, but a surname read in "
    "Latin letters is listed under its letters read one by one (\"Toakipn\" as \"Τοακιρη\")";
constexpr const char* kPayrollHeadingsRowUnread =
    "a row of the payroll's scan whose name the table's read (also read again enlarged) gives "
    "to no rule, while the rows above and below it are taken (not looked into yet)";
const std::vector<KnownMiss> kCalcPayrollHeadingsScanned = {
    {"Τσακίρη Βαρβάρα", kPayrollHeadingsScanned},
    {"Σαρρής Αχιλλέας", kPayrollHeadingsRowUnread}};

// What the scanned shift roster still leaves readable, with why.
constexpr const char* kRosterLastRowGarbled =
    "the scan's read garbles the last row (\"PARTY 4414youau\"): neither its name nor its ΑΦΜ "
    "is read";
const std::vector<KnownMiss> kPCRosterScanned = {
    {"ΒΛΑΧΟΥ",
     "read with its Λ as A (\"BAAXOY\"): painted as read, but the list holds the misread word"},
    {"ΠΕΤΡΑΚΗΣ", kRosterLastRowGarbled},
    {"ΜΙΧΑΗΛ", kRosterLastRowGarbled},
    {"441493030", kRosterLastRowGarbled}};

// What the scanned member and tenant lists still leave readable, with why.
const std::vector<KnownMiss> kRCalcMembersScanned = {{"ΚΑΛΑΜΑΡΑ", kSurnameListedAsRead}};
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
     "painted as read, but the list holds the misread word"},
    {"+51,40",
     "the signed amount of the pay item with a figure in its units column is not taken from the "
     "scan's read while the items above and below it are; the verification reads it and blocks"}};
const std::vector<KnownMiss> kVWpInsuranceScanned = {};

// What the scanned payroll with ΑΦΜ, ΑΜΚΑ and IBAN columns and the shop lease of
// particulars in running text still leave unlisted or readable, with why.
constexpr const char* kFatherColumnUnread =
    "a father's name in the genitive in its column of its own, its row's surname and given name "
    "taken: not taken (not looked into yet)";
constexpr const char* kNameCellsCutByMark =
    "a mark read between the surname and the given name (\"Τζαννετάκης _ Μιχάλης.\"): none of "
    "the row's names is taken";
const std::vector<KnownMiss> kXCalcPayrollScanned = {
    {"Ιωάννη", kFatherColumnUnread},
    {"Σπυρίδωνος", kFatherColumnUnread},
    {"Νικολάου", kFatherColumnUnread},
    {"Χαραλάμπους", kFatherColumnUnread},
    {"Τζαννετάκης", kNameCellsCutByMark},
    {"Μιχάλης", kNameCellsCutByMark},
    {"Εμμανουήλ", kNameCellsCutByMark},
    {"Φωτοπούλου", "the surname read in Latin letters (\"wrtonovAo\"): no name rule takes it"},
    {"17.796,34",
     "the total read with a letter glued before it (\"ή17.796,34\"): painted, but the list "
     "holds no amount"}
};
const std::vector<KnownMiss> kXFodtLeaseScanned = {
    {"ΑΒ 771204",
     "the label \"ΑΔΤ\" read in Latin letters (\"AAT\"): the card's number has no label"}};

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
        Document{"../office/v_staff_roll_scanned.pdf", true, {}, "../office/v_staff_roll.pdf", true},
        Document{"../office/m_instalments_scanned.pdf", true, kInstalmentsScanned,
                 "../office/m_instalments.pdf", true},
        Document{"calc_wide_payroll_scanned.pdf", true, kCalcWidePayrollScanned,
                 "calc_wide_payroll.pdf", true},
        Document{"calc_beneficiaries_scanned.pdf", true, kCalcBeneficiariesScanned,
                 "calc_beneficiaries.pdf", true},
        Document{"calc_wide_bonus_scanned.pdf", true, kCalcWideBonusScanned, "calc_wide_bonus.pdf",
                 true},
        Document{"p_f_wide_claims_scanned.pdf", true, kPFWideClaimsScanned, "p_f_wide_claims.pdf",
                 true},
        Document{"rl_payslip_twocol_scanned.pdf", true, {}, "rl_payslip_twocol.pdf", true},
        Document{"rl_statement_dotted_scanned.pdf", true, {}, "rl_statement_dotted.pdf", true},
        Document{"rl_card_leaders_scanned.pdf", true, kRlCardLeadersScanned, "rl_card_leaders.pdf",
                 true},
        Document{"n_calc_bank_scanned.pdf", true, kNCalcBankScanned, "n_calc_bank.pdf", true},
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
        Document{"n_wp_water_bill_scanned.pdf", true, kNWpWaterBillScanned, "n_wp_water_bill.pdf", true},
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
                 "q_calc_beneficiaries.pdf", true},
        Document{"q_calc_heating_list_scanned.pdf", true, kQCalcHeatingListScanned,
                 "q_calc_heating_list.pdf", true},
        Document{"q_fodt_contract_scanned.pdf", true, kQFodtContract, "q_fodt_contract.pdf", true},
        Document{"q_fodt_taxform_scanned.pdf", true, kQFodtTaxformScanned, "q_fodt_taxform.pdf",
                 true},
        Document{"q_wp_invoice_scanned.pdf", true, kQWpInvoiceScanned, "q_wp_invoice.pdf", true},
        Document{"q_wp_notice_scanned.pdf", true, {}, "q_wp_notice.pdf", true},
        Document{"r_calc_refunds_scanned.pdf", true, kRCalcRefundsScanned, "r_calc_refunds.pdf",
                 true},
        Document{"r_fodt_allowance_scanned.pdf", true, kRFodtAllowanceScanned, "r_fodt_allowance.pdf",
                 true},
        Document{"r_calc_members_scanned.pdf", true, kRCalcMembersScanned, "r_calc_members.pdf",
                 true},
        Document{"r_calc_tenants_scanned.pdf", true, kRCalcTenantsScanned, "r_calc_tenants.pdf",
                 true},
                 Document{"s_rl_statement_tilted_scanned.pdf", true, kSRlStatementTiltedScanned,
                 "s_rl_statement_tilted.pdf", true},
                 Document{"t_calc_payees_scanned.pdf", true, kTCalcPayeesScanned, "t_calc_payees.pdf",
                 true},
                 Document{"t_calc_iban_amounts_scanned.pdf", true, {},
                 "t_calc_iban_amounts.pdf", true},
                 Document{"s_fodt_moving_letter_scanned.pdf", true, {}, "s_fodt_moving_letter.pdf",
                 true},
                 Document{"r_fodt_heating_scanned.pdf", true, {}, "r_fodt_heating.pdf", true},
                 Document{"r_calc_compensations_scanned.pdf", true, kRCalcCompensationsScanned,
                          "r_calc_compensations.pdf", true, {}, kUnlistedNamePasses},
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
                 Document{"t_calc_choir_scanned.pdf", true, kTCalcChoirScanned, "t_calc_choir.pdf", true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

}  // namespace
}  // namespace quorvel
