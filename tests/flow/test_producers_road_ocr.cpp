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
  const auto [missed, readable, mended] = fixtures::judge_planted(
      judged, pdf, *result.output_path, planted, found, judged_kind, d.names_by_word, open);
  EXPECT_EQ(missed, "") << "planted values no ticked finding holds; the list:\n" << listed;
  EXPECT_EQ(readable, "") << "planted values readable in the copy";
  for (const std::string& m : mended) ADD_FAILURE() << "a known miss is mended: " << m;
  // A copy that leaves a planted value readable never passes.
  if (!readable.empty() || !missed.empty()) {
    EXPECT_NE(result.preflight->value("preflight_status", ""), "PASS");
  }
}

// The account ledger of our own in another layout (the narrative first, one
// signed amount column, mid-grey borders of half a point).
const std::vector<KnownMiss> kLedgerCalcScanned = {
    {"193,82 €", "the debit's cell is read, but no finding lists the amount"},
    {"22,11 €",
     "the second page's debit \"-22,11 €\" beside the value date 22/11/2025 is left unlisted"}};

// What the earnings statement, the bills, the contract and the instalment
// notice still leave readable, with why.
const std::vector<KnownMiss> kWaterBillScanned = {
    {"12038526948",
     "the page read gives no word for the ΑΜΚΑ's line, glued to its label on the page, and no "
     "second reading brings it back"},
    {"7,13 €", "the amount's cell is read as a garbled word (\"FASE\"): no amount is read"},
    {"552 36",
     "the postcode label and the postcode's first figures, drawn against each other, are read "
     "as one garbled word (\"K552\" for \"Τ.Κ.552\"): no postcode label is read before it"}};
const std::vector<KnownMiss> kInstalmentsScanned = {
    {"1.922,12 €",
     "the amount at a right tab stop with its \"€\" alone at a far tab stop: the scan's read of "
     "the line gives no amount rule the figures with a currency"}};

// What the wider sheets and the report generator's two-column payslip and
// dotted-leader statement still leave readable, with why.
constexpr const char* kBareAmountColumn =
    "on the scan of the landscape sheet at two thirds of its size, an amount cell without a "
    "currency sign (\"2.714,03\", a deduction with a trailing minus \"569,79-\") under "
    "\"Μικτά\" or \"Κρατήσεις\" is not taken: OCR reads the 9 pt figures without their "
    "points and commas (\"214424\" for \"2.144,24\"), and only the net amount before the "
    "row's \"EUR\" cell is listed";
constexpr const char* kWideSheetScanned =
    "on the scan of the landscape sheet, put on a portrait A4 at two thirds of its size, the "
    "table's 9 pt cells are read again enlarged, but one row's surname reads in Latin "
    "look-alikes in both reads (\"MNEKIAPH\" for \"ΜΠΕΚΙΑΡΗ\"), so neither it nor the given "
    "name beside it is taken, and the last row's deduction (\"202,22-\") is not listed";
constexpr const char* kPaintedShortCell = "listed, but painted over only part of the cell's ink";
constexpr const char* kBeneficiariesScanned =
    "on the scan of the beneficiary list (9 pt cells, the IBAN written whole) no table is "
    "resolved from the read: the ΑΦΜ cells, parted from the IBAN written against them, are "
    "taken by no rule alone, and surnames read in Latin look-alikes (\"Apdoov\" for "
    "\"Δρόσου\") by no name rule";
constexpr const char* kPostcodeBeforeTown =
    "the postcode before the town in one run under the label \"Τ.Κ. / Πόλη\": the label with "
    "its slash is not read as the postcode's";
constexpr const char* kDottedLeader =
    "a summary amount without a currency sign after its label and a dotted leader "
    "(\"Υπόλοιπο έναρξης ...... 1.811,96\"): the weak label a field away gives no support";
constexpr const char* kSummaryCopy =
    "the closing balance is painted as the table's last balance, but its copy in the summary, "
    "after a dotted leader, is not";
const std::vector<KnownMiss> kCalcBeneficiaries = {
    {"19/11/2025", kPaintedShortCell},
    {"GR4002650580727709892547172", kPaintedShortCell}};
const std::vector<KnownMiss> kCalcWidePayrollScanned = {
    {"2.714,03", kBareAmountColumn},
    {"569,79", kBareAmountColumn},
    {"1.614,31", kBareAmountColumn},
    {"311,93", kBareAmountColumn},
    {"1.325,71", kBareAmountColumn},
    {"326,37", kBareAmountColumn},
    {"ΜΠΕΚΙΑΡΗ", kWideSheetScanned},
    {"ΣΤΥΛΙΑΝΗ", kWideSheetScanned},
    {"1.590,91", kBareAmountColumn},
    {"334,00", kBareAmountColumn},
    {"2.522,50", kBareAmountColumn},
    {"596,94", kBareAmountColumn},
    {"2.462,30", kBareAmountColumn},
    {"440,06", kBareAmountColumn},
    {"1.119,44", kBareAmountColumn},
    {"278,32", kBareAmountColumn},
    {"1.827,71", kBareAmountColumn},
    {"398,19", kBareAmountColumn},
    {"2.073,09", kBareAmountColumn},
    {"450,51", kBareAmountColumn},
    {"3.108,94", kBareAmountColumn},
    {"750,05", kBareAmountColumn},
    {"1.183,46", kBareAmountColumn},
    {"195,21", kBareAmountColumn},
    {"2.401,55", kBareAmountColumn},
    {"576,99", kBareAmountColumn},
    {"2.368,80", kBareAmountColumn},
    {"460,27", kBareAmountColumn},
    {"1.138,70", kBareAmountColumn},
    {"202,22", kWideSheetScanned}};
constexpr const char* kPlainSurnameCell =
    "a surname alone in its cell in capitals that is also a common word or reads as one "
    "(\"ΔΗΜΟΥ\", \"ΝΤΟΒΑ\"), beside the given name's cell, is not taken as a name";
const std::vector<KnownMiss> kCalcWideBonus = {{"ΔΗΜΟΥ", kPlainSurnameCell},
                                               {"ΝΤΟΒΑ", kPlainSurnameCell}};
constexpr const char* kGarbledMergedHeadings =
    "on the scan of the bonus list, the merged two-row heading cells read garbled in the "
    "enlarged read (\"Ηά κάρα\" for \"Τραπεζικός λογαριασμός\", \"ο.\" for \"Α.Μ.Κ.Α.\"), "
    "so no table header is found: the ΑΦΜ and ΑΜΚΑ cells are taken by no rule alone";
constexpr const char* kGivenNameInLatin =
    "a given name read in Latin look-alikes (\"BAZIAIKH\", \"EAENH\"), or one beside a "
    "surname the list does not take, is not taken";
const std::vector<KnownMiss> kCalcWideBonusScanned = {
    {"804736370", kGarbledMergedHeadings},  {"14118599787", kGarbledMergedHeadings},
    {"531756363", kGarbledMergedHeadings},  {"17096738517", kGarbledMergedHeadings},
    {"796365622", kGarbledMergedHeadings},  {"05046828678", kGarbledMergedHeadings},
    {"368948638", kGarbledMergedHeadings},  {"17054286376", kGarbledMergedHeadings},
    {"687580738", kGarbledMergedHeadings},  {"14064552574", kGarbledMergedHeadings},
    {"106583842", kGarbledMergedHeadings},  {"13028199399", kGarbledMergedHeadings},
    {"460579493", kGarbledMergedHeadings},  {"11118323622", kGarbledMergedHeadings},
    {"954665790", kGarbledMergedHeadings},  {"16078260482", kGarbledMergedHeadings},
    {"931651204", kGarbledMergedHeadings},  {"10028161619", kGarbledMergedHeadings},
    {"732110071", kGarbledMergedHeadings},  {"12067375399", kGarbledMergedHeadings},
    {"983325027", kGarbledMergedHeadings},  {"04046503696", kGarbledMergedHeadings},
    {"162236377", kGarbledMergedHeadings},  {"21055196618", kGarbledMergedHeadings},
    {"ΤΣΟΛΑΚΗ", kPlainSurnameCell},         {"ΔΗΜΟΥ", kPlainSurnameCell},
    {"ΝΤΟΒΑ", kPlainSurnameCell},           {"ΚΟΝΤΟΥ", kPlainSurnameCell},
    {"ΒΑΣΙΛΙΚΗ", kGivenNameInLatin},        {"ΕΛΕΝΗ", kGivenNameInLatin},
    {"ΖΩΗ", kGivenNameInLatin},             {"ΑΙΚΑΤΕΡΙΝΗ", kGivenNameInLatin}};
const std::vector<KnownMiss> kCalcBeneficiariesScanned = {
    {"Δρόσου Αγλαΐα", kBeneficiariesScanned},
    {"Καραμανλής Λεωνίδας", kBeneficiariesScanned},
    {"Οικονόμου Φίλιππος", kBeneficiariesScanned},
    {"Καψάλη Ραλλού", kBeneficiariesScanned},
    {"GR9101146220894622138167688", kBeneficiariesScanned},
    {"GR5801117042242297046188147", kBeneficiariesScanned},
    {"28/11/2025", kBeneficiariesScanned},
    {"804575280", kBeneficiariesScanned},
    {"314838770", kBeneficiariesScanned},
    {"565301475", kBeneficiariesScanned},
    {"566051559", kBeneficiariesScanned},
    {"GR8701442604087313966934844", kBeneficiariesScanned},
    {"126717772", kBeneficiariesScanned},
    {"Χριστοδούλου Ιφιγένεια", kBeneficiariesScanned},
    {"901306587", kBeneficiariesScanned},
    {"GR0401119046600975442062136", kBeneficiariesScanned},
    {"986840608", kBeneficiariesScanned},
    {"553980790", kBeneficiariesScanned},
    {"436122573", kBeneficiariesScanned},
    {"Σταματοπούλου Ευανθία", kBeneficiariesScanned},
    {"171806561", kBeneficiariesScanned},
    {"425077266", kBeneficiariesScanned},
    {"Μπαλτά Ασπασία", kBeneficiariesScanned},
    {"699255287", kBeneficiariesScanned},
    {"176962478", kBeneficiariesScanned},
    {"Τσιρίγου Μυρτώ", kBeneficiariesScanned},
    {"430562033", kBeneficiariesScanned},
    {"Αναγνωστόπουλος Περικλής", kBeneficiariesScanned},
    {"274734023", kBeneficiariesScanned},
    {"Ζαχαρίου Δανάη", kBeneficiariesScanned},
    {"502782078", kBeneficiariesScanned},
    {"745121086", kBeneficiariesScanned},
    {"Πολυχρόνη Αντιγόνη", kBeneficiariesScanned},
    {"552260499", kBeneficiariesScanned},
    {"344673644", kBeneficiariesScanned},
    {"808485740", kBeneficiariesScanned},
    {"30/11/2025", kBeneficiariesScanned},
    {"09/11/2025", kBeneficiariesScanned}};
const std::vector<KnownMiss> kRlStatementDottedScanned = {
    {"1.811,96", kDottedLeader},
    {"7.176,50", kDottedLeader},
    {"4.646,94", kDottedLeader},
    {"4.341,52", kSummaryCopy},
    {"14/10/2025", kPaintedShortCell},
    {"14/11/2025", kPaintedShortCell}};

// What the eight documents of other layouts (the n_ files) still leave
// unlisted or readable, with why.
constexpr const char* kJobTitleAsName =
    "a job title of the register's own column (\"Πωλήτρια\"), a word of the heading lexicon, is "
    "listed as a name";
constexpr const char* kNameAfterLabelInSentence =
    "a name after a label and a colon in a line under the table (\"Υπεύθυνη προσωπικού: Ζωή "
    "Καραθανάση, τηλ. ...\"): no name rule takes it, and the copy passes over it";
constexpr const char* kPartyNameAfterArticle =
    "a bold party's name after the article (\"Α) Ο Ευστράτιος Μαργαρίτης του Νικολάου\") and "
    "again alone in a centred signature cell: only the surname is taken, and only from the "
    "page's OCR read";
constexpr const char* kJustifiedGapsAsCellEdges =
    "a justified line stretches its word gaps wider than a cell's edge, so the page text writes "
    "them as cell edges and the phone's groups (\"697\", \"415\", \"2038\") stand in three cells";
constexpr const char* kIsoDate =
    "a date in the ISO form (\"1979-02-23\") on the line under its label: the date rule takes "
    "day-first dates only, and no rule reads a date under a label on the line above";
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
    "a name in capitals, surname first, on the line under its small grey label: the scan's read "
    "gives no name rule the name";
constexpr const char* kBareRuledColumnOnScan =
    "amounts without a currency sign in a grey-ruled table under \"Ποσό €\": taken on the text "
    "page, but on the scan no amount is";
constexpr const char* kAmountBeforeClauseOnScan =
    "the deposit at a justified line's end before \", που\": the scan's read gives no amount "
    "(not looked into yet)";
constexpr const char* kEnvelopeBlockOnScan =
    "the holder's street over \"542 49 Θεσσαλονίκη\" in the window-envelope block is found on "
    "the text page, but on the scan its words are taken as names and the postcode by no rule";
constexpr const char* kCreditSuffixOnScan =
    "a credit written \"89,86 EUR CR\": on the scan no amount rule takes the figures before "
    "\"EUR CR\"";
constexpr const char* kIbanInBoxOnScan =
    "the IBAN in a wide grey box before \"— Alpha Bank\", under its 6.5 pt label: the scan's "
    "read is not taken (not looked into yet)";
constexpr const char* kCustomerBlockOnScan =
    "the customer's block under small upper-case labels (\"ΠΕΛΆΤΗΣ\", \"ΑΦΜ ΠΕΛΆΤΗ\"), each "
    "value on the line under its label: taken on the text page, not on the scan";
const std::vector<KnownMiss> kNCalcStaff = {{"Ζωή Καραθανάση", kNameAfterLabelInSentence}};
const std::vector<KnownMiss> kNFodtLease = {{"Ευστράτιος Μαργαρίτης", kPartyNameAfterArticle},
                                            {"Αγγελική Ρήγα", kPartyNameAfterArticle},
                                            {"697 415 2038", kJustifiedGapsAsCellEdges}};
const std::vector<KnownMiss> kNFodtCertificate = {{"1979-02-23", kIsoDate},
                                                  {"2016-05-02", kIsoDate}};
const std::vector<KnownMiss> kNWpWaterBillScanned = {
    {"64,37 €", kHeadFigureUnpainted}, {"64,37", kHeadFigureUnpainted},
    {"29,40", kBareChargesColumn},     {"8,60", kBareChargesColumn},
    {"16,17", kBareChargesColumn},     {"6,73", kBareChargesColumn},
    {"3,47", kBareChargesColumn}};
const std::vector<KnownMiss> kNCalcBankScanned = {{"3.117,77", kScanCellUnlisted},
                                                  {"2.706,78", kScanCellUnlisted}};
const std::vector<KnownMiss> kNCalcStaffScanned = {
    {"ΣΑΚΕΛΛΑΡΙΟΥ ΜΑΡΙΛΕΝΑ", kRegisterRowMisread},
    {"19100040955", kRegisterRowMisread},
    {"829443576", kRegisterRowMisread},
    {"ΚΑΛΑΜΑΡΑ ΔΕΣΠΟΙΝΑ", kRegisterRowMisread},
    {"Ζωή Καραθανάση", kNameAfterLabelInSentence}};
const std::vector<KnownMiss> kNFodtLeaseScanned = {{"Ευστράτιος Μαργαρίτης", kPartyNameAfterArticle},
                                                   {"Αγγελική Ρήγα", kPartyNameAfterArticle},
                                                   {"697 415 2038", kJustifiedGapsAsCellEdges},
                                                   {"1.440,00 €", kAmountBeforeClauseOnScan}};
const std::vector<KnownMiss> kNFodtCertificateScanned = {
    {"ΝΙΚΟΛΑΪΔΟΥ ΚΛΕΟΠΑΤΡΑ", kCapitalNameUnderLabel},
    {"1979-02-23", kIsoDate},
    {"2016-05-02", kIsoDate},
    {"19.846,20", kBareRuledColumnOnScan},
    {"4.961,55", kBareRuledColumnOnScan},
    {"1.208,40", kBareRuledColumnOnScan},
    {"3.638,89", kBareRuledColumnOnScan},
    {"3.114,72", kBareRuledColumnOnScan}};
const std::vector<KnownMiss> kNRlCardScanned = {{"Αγίου Δημητρίου 19", kEnvelopeBlockOnScan},
                                                {"542 49", kEnvelopeBlockOnScan},
                                                {"89,86 EUR", kCreditSuffixOnScan},
                                                {"246,44 EUR", kCreditSuffixOnScan}};
const std::vector<KnownMiss> kNRlPayslipScanned = {
    {"GR05 0115 9927 0931 7114 1790 542", kIbanInBoxOnScan}};
const std::vector<KnownMiss> kNWpInvoiceScanned = {{"Μιχαήλ Τζανακάκης", kCustomerBlockOnScan},
                                                   {"Φαιστού 9", kCustomerBlockOnScan},
                                                   {"442461380", kCustomerBlockOnScan}};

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
                      Document{"calc_wide_bonus.pdf", true, kCalcWideBonus},
                      Document{"rl_payslip_twocol.pdf", true},
                      Document{"rl_statement_dotted.pdf", true},
                      Document{"rl_postal.pdf", true}, Document{"rl_remit.pdf", true},
                      Document{"calc_transfers.pdf", true},
                      Document{"calc_rent_ledger.pdf", true},
                      Document{"rl_statement_signed.pdf", true},
                      Document{"n_calc_bank.pdf", true},
                      Document{"n_calc_staff.pdf", true, kNCalcStaff, nullptr, false,
                               {{"Πωλήτρια", kJobTitleAsName}}},
                      Document{"n_fodt_lease.pdf", true, kNFodtLease},
                      Document{"n_fodt_certificate.pdf", true, kNFodtCertificate},
                      Document{"n_rl_card.pdf", true},
                      Document{"n_rl_payslip.pdf", true},
                      Document{"n_wp_invoice.pdf", true},
                      Document{"n_wp_water_bill.pdf", true},
                      Document{"calc_payroll_headings.pdf", true},
                      Document{"p_b_calc_cost_headings.pdf", true},
                      Document{"p_b_rl_payslip_sections.pdf", true},
                      Document{"p_b_wp_gas_bill.pdf", true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

// What the scanned transfer ledger of our own still leaves readable: every
// date and amount is painted, and every name but the holder's.
constexpr const char* kNameOverCellEdge =
    "the holder's name runs on past its value cell, whose right rule runs between two letters "
    "of the surname: the word is cut there as the text of two cells, and only the given name "
    "is taken";
const std::vector<KnownMiss> kCalcTransfersScanned = {
    {"ΕΙΡΗΝΗ ΜΑΝΩΛΑΚΗ", kNameOverCellEdge}};
// What the scanned rent ledger of our own still leaves readable: amounts
// whose figures or "€" the scan's read damages.
constexpr const char* kEuroReadAsSymbol =
    "its \"€\" read as another symbol (\"©\", or \"ε\" glued to the figures, \"30,51ε\", "
    "\"947ε\" without the comma), so no amount is taken";
const std::vector<KnownMiss> kCalcRentLedgerScanned = {
    {"55,25 €", kEuroReadAsSymbol},
    {"30,51 €", kEuroReadAsSymbol},
    {"9,47 €", kEuroReadAsSymbol},
    {"1.123,13 €", "the balance read with its figures and \"€\" run together (\"11231936\")"}};
// What the scanned statement of our own still leaves readable, with why.
constexpr const char* kEuroReadAsMark =
    "the row is read whole, but its figures read without their comma and its \"€\" as a "
    "letter (\"1414ε\"), so no amount is taken";
constexpr const char* kAmountBesideDamagedBalance =
    "the row's balance read damaged (\"489,71 θ.34646ε\", \"ᾖ7.6038,30ε\"), and the amount "
    "beside it or the balance itself is not taken";
constexpr const char* kHeadlessFirstRow =
    "the second page's table has no heading row, so its columns are known by their figures; "
    "its first credit cell, read without its \"€\" beside a rule read as \"|\", is not taken";
constexpr const char* kPaintedShort = "listed, but painted over only part of the amount's ink";
const std::vector<KnownMiss> kStatementCalcScanned = {
    {"14,14 €", kEuroReadAsMark},
    {"489,71 €", kAmountBesideDamagedBalance},
    {"7.638,30 €", kAmountBesideDamagedBalance},
    {"1.806,90 €", kHeadlessFirstRow},
    {"3,01 €", kPaintedShort}};

constexpr const char* kPayrollHeadingsScanned =
    "on the scan of the payroll's 9 pt cells the table is not read as one: ΑΦΜ, names and "
    "amounts without a currency sign read with a figure or a letter wrong, or under no heading "
    "that the read row of headings holds, are not taken";
constexpr const char* kPayrollHeadingsRowUnread =
    "a row of the payroll's scan whose name and gross amount the table's read (also read again "
    "enlarged) gives to no rule, while the rows above and below it are taken (not looked into "
    "yet)";
const std::vector<KnownMiss> kCalcPayrollHeadingsScanned = {
    {"649095906", kPayrollHeadingsScanned},
    {"1.859,39", kPayrollHeadingsScanned},
    {"462716531", kPayrollHeadingsScanned},
    {"990,85", kPayrollHeadingsScanned},
    {"976807432", kPayrollHeadingsScanned},
    {"2.432,97", kPayrollHeadingsScanned},
    {"Τσακίρη Βαρβάρα", kPayrollHeadingsScanned},
    {"950151172", kPayrollHeadingsScanned},
    {"2.470,34", kPayrollHeadingsScanned},
    {"750833060", kPayrollHeadingsScanned},
    {"991728690", kPayrollHeadingsScanned},
    {"1.262,45", kPayrollHeadingsScanned},
    {"134165555", kPayrollHeadingsScanned},
    {"2.056,00", kPayrollHeadingsScanned},
    {"760994477", kPayrollHeadingsScanned},
    {"1.653,06", kPayrollHeadingsScanned},
    {"311631568", kPayrollHeadingsScanned},
    {"1.248,54", kPayrollHeadingsScanned},
    {"116070491", kPayrollHeadingsScanned},
    {"1.958,47", kPayrollHeadingsScanned},
    {"17.975,50", kPayrollHeadingsScanned},
    {"2.493,20", kPayrollHeadingsScanned},
    {"1.241,03", kPayrollHeadingsScanned},
    {"14.241,27", kPayrollHeadingsScanned},
    {"Σαρρής Αχιλλέας", kPayrollHeadingsRowUnread},
    {"2.043,43", kPayrollHeadingsRowUnread},
};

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
        Document{"rl_payslip_twocol_scanned.pdf", true, {}, "rl_payslip_twocol.pdf", true},
        Document{"rl_statement_dotted_scanned.pdf", true, kRlStatementDottedScanned,
                 "rl_statement_dotted.pdf", true},
        Document{"n_calc_bank_scanned.pdf", true, kNCalcBankScanned, "n_calc_bank.pdf", true},
        Document{"n_calc_staff_scanned.pdf", true, kNCalcStaffScanned, "n_calc_staff.pdf", true,
                 {{"Πωλήτρια", kJobTitleAsName}}},
        Document{"n_fodt_lease_scanned.pdf", true, kNFodtLeaseScanned, "n_fodt_lease.pdf", true},
        Document{"n_fodt_certificate_scanned.pdf", true, kNFodtCertificateScanned,
                 "n_fodt_certificate.pdf", true},
        Document{"n_rl_card_scanned.pdf", true, kNRlCardScanned, "n_rl_card.pdf", true},
        Document{"n_rl_payslip_scanned.pdf", true, kNRlPayslipScanned, "n_rl_payslip.pdf", true},
        Document{"n_wp_invoice_scanned.pdf", true, kNWpInvoiceScanned, "n_wp_invoice.pdf", true},
        Document{"n_wp_water_bill_scanned.pdf", true, kNWpWaterBillScanned, "n_wp_water_bill.pdf", true},
        Document{"calc_payroll_headings_scanned.pdf", true, kCalcPayrollHeadingsScanned,
                 "calc_payroll_headings.pdf", true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

}  // namespace
}  // namespace quorvel
