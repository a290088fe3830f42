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
  for (const Finding& f : review.confirmed_findings()) {
    const std::vector<std::u32string> words = text::split(to_u32(f.text));
    if (!words.empty() && std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
          return near_label(w);
        })) {
      headings += std::string("\n  ") + std::string(to_string(f.type)) + " \"" + f.text + "\" " + f.source;
    }
  }
  EXPECT_EQ(headings, "") << "headings listed as findings";
  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << (result.error ? *result.error : std::string());
  ASSERT_TRUE(result.output_path.has_value());
  // For judging the copies outside the tests (by the corpus's own pixel
  // checkers), QUORVEL_KEEP_COPIES names a folder that receives each copy
  // and the list of its ticked findings, with the verification's verdict and
  // what it read in the copy.
  if (const char* keep = std::getenv("QUORVEL_KEEP_COPIES"); keep && *keep) {
    fs::create_directories(keep);
    fs::copy_file(*result.output_path, fs::path(keep) / original.filename(),
                  fs::copy_options::overwrite_existing);
    std::ofstream(fs::path(keep) / (original.stem().string() + ".findings.tsv")) << listed;
    std::ofstream(fs::path(keep) / (original.stem().string() + ".verdict.txt"))
        << (result.preflight ? result.preflight->value("preflight_status", "") : std::string())
        << fixtures::residual_hits_of(run) << "\n";
  }

  fs::path judged = pdf;
  if (d.native) {
    judged = kOwnDocuments / d.native;
    if (!d.own) {
      QUORVEL_CORPUS_FILE_OR_SKIP(native, d.native);
      judged = native;
    }
  }
  const pdf::Document doc = pdf::Document::open(judged);
  const pdf::Document scanned = pdf::Document::open(pdf);
  const std::vector<Image> source_pages = fixtures::renders(pdf, kDpi);
  const std::vector<Image> copy_pages = fixtures::renders(*result.output_path, kDpi);
  std::vector<std::vector<Word>> words;
  for (int p = 0; p < doc.page_count(); ++p) words.push_back(words_of(doc.load_page(p).text_page()));
  std::string missed;
  std::string readable;
  std::set<std::string> open;
  for (const KnownMiss& m : d.open) open.insert(m.text);
  std::set<std::string> mended = open;
  for (const fixtures::PlantedValue& v : planted) {
    if (!fixtures::kind_ticked(options, v.kind)) continue;
    const std::u32string key = folded(to_u32(v.text));
    const auto holds = [&](std::string_view text) {
      const std::u32string want = folded(to_u32(text));
      return std::any_of(found.begin(), found.end(), [&](const std::u32string& f) {
        return f.find(want) != std::u32string::npos;
      });
    };
    // OCR lists a name's words apart (given name and surname): on a scan a
    // name is held when each of its words is.
    const bool held = d.names_by_word ? fixtures::listed_word_by_word(v, holds) : holds(v.text);
    bool light_somewhere = false;
    std::string where;
    for (int p = 0; p < doc.page_count(); ++p) {
      const Image source_grey = source_pages.at(static_cast<std::size_t>(p)).to_grey();
      const Image copy_grey = copy_pages.at(static_cast<std::size_t>(p)).to_grey();
      const auto& page_words = words[static_cast<std::size_t>(p)];
      std::optional<fixtures::ScanMap> map;
      if (d.native) map.emplace(doc.load_page(p), scanned.load_page(p));
      const auto carried = [&](const BBox& b) { return map ? map->carried(b) : b; };
      for (const auto& [first, last] : fixtures::word_runs_of(page_words, key)) {
        std::size_t ink = 0;
        std::size_t light = 0;
        for (std::size_t w = first; w <= last; ++w) {
          const auto [i, l] =
              ink_and_light(source_grey, copy_grey,
                            carried(box_without_outer_punctuation(
                                page_words[w], to_u32(v.text), w == first, w == last)));
          ink += i;
          light += l;
        }
        if (ink > 0 && light * 50 > ink) {
          light_somewhere = true;
          where += " p" + std::to_string(p) + " " + std::to_string(light) + "/" +
                   std::to_string(ink);
        }
      }
    }
    const bool miss = !held || light_somewhere;
    if (open.contains(v.text)) {
      if (!miss) continue;
      mended.erase(v.text);
      continue;
    }
    if (!held) missed += "\n  " + v.kind + " \"" + v.text + "\"";
    if (light_somewhere) readable += "\n  " + v.kind + " \"" + v.text + "\" light" + where;
  }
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
constexpr const char* kSignedDebitUnlisted =
    "a debit of the signed amount column is listed by no finding, while debits above and below "
    "it with the same number of figures are (\"-165,45 €\" beside \"-215,75 €\")";
const std::vector<KnownMiss> kLedgerCalc = {
    {"165,45 €", kSignedDebitUnlisted}, {"209,09 €", kSignedDebitUnlisted},
    {"218,93 €", kSignedDebitUnlisted}, {"193,82 €", kSignedDebitUnlisted},
    {"110,23 €", kSignedDebitUnlisted}, {"219,47 €", kSignedDebitUnlisted}};
const std::vector<KnownMiss> kLedgerCalcScanned = {
    {"193,82 €", "the debit's cell is read, but no finding lists the amount"},
    {"22,11 €",
     "the second page's debit \"-22,11 €\" beside the value date 22/11/2025 is left unlisted"}};

// What the earnings statement, the bills, the contract and the instalment
// notice still leave readable, with why.
constexpr const char* kPatronymInOus =
    "a father's name in the genitive after \"του\" whose genitive ends in -ους "
    "(\"Χαραλάμπους\"): no given-name form holds it, and no name rule takes it";
const std::vector<KnownMiss> kContract = {{"Χαραλάμπους", kPatronymInOus}};
constexpr const char* kLabelGluedOnScan =
    "the scan's read sets the label and its value in one word, as the page draws them against "
    "each other (\"Α.Φ.Μ.158309261\", \"Τηλέφωνο2θ10\", \"ΠελάτηςΕυαγγελία\"): no value rule "
    "finds a value glued to its label in a word that OCR read";
const std::vector<KnownMiss> kPowerBillScanned = {{"Ευαγγελία Δημητρακοπούλου", kLabelGluedOnScan},
                                                  {"158309261", kLabelGluedOnScan},
                                                  {"2610 348127", kLabelGluedOnScan},
                                                  {"6945 812 037", kLabelGluedOnScan}};
constexpr const char* kSellerLineOnScan =
    "the seller's line under the company name broken across two lines (\"Κηφισίας 99, 151 24 "
    "Μαρούσι\") is found on the text page but taken by no address rule on the scan";
const std::vector<KnownMiss> kPhoneBillScanned = {{"ΣΤΑΥΡΟΥΛΑ ΜΠΕΛΕΧΡΗ", kLabelGluedOnScan},
                                                  {"099870528", kLabelGluedOnScan},
                                                  {"27210 84613", kLabelGluedOnScan},
                                                  {"6977 045 218", kLabelGluedOnScan},
                                                  {"Κηφισίας 99", kSellerLineOnScan},
                                                  };
const std::vector<KnownMiss> kInstalmentsScanned = {
    {"1.922,12 €",
     "the amount at a right tab stop with its \"€\" alone at a far tab stop: the scan's read of "
     "the line gives no amount rule the figures with a currency"},
    {"GR91 0110 1380 0001 3829 4016 670",
     "the IBAN broken across two lines of a justified paragraph is read with its check digits "
     "misread (\"GRY1\" for \"GR91\"), so no checksum holds over the join"}};

// What the wider sheets and the report generator's two-column payslip and
// dotted-leader statement still leave readable, with why.
constexpr const char* kBareAmountColumn =
    "an amount cell without a currency sign (\"2.714,03\", a deduction with a trailing minus "
    "\"569,79-\") under \"Μικτά\" or \"Κρατήσεις\", which the money tables do not know as "
    "amount headings, on a line of headings without those of the account and date columns "
    "(merged over two rows, they stand on lines of their own): no amount is taken; only the net "
    "amount before the row's \"EUR\" cell is";
constexpr const char* kInsideAnother =
    "listed only inside another value's text, its own cell left unpainted";
constexpr const char* kSurnameCell =
    "a surname alone in its cell, in capitals with a genitive's ending (\"ΠΕΤΡΟΠΟΥΛΟΥ\", "
    "\"ΒΟΥΛΓΑΡΗ\"), beside the given name: only the given name is taken";
constexpr const char* kWideSheetScanned =
    "on the scan of the landscape sheet, put on a portrait A4 at two thirds of its size, OCR reads "
    "the 9 pt cells with figures and letters wrong, and the rows of ten columns are not read as "
    "the table: values that no pattern takes alone stay readable";
constexpr const char* kGenitiveSurname =
    "a surname that is also a given name's genitive (\"Αθανασίου\", \"Ζαχαρίου\", "
    "\"Πολυχρόνη\") is listed word by word, not as one name (painted all the same)";
constexpr const char* kPaintedShortCell = "listed, but painted over only part of the cell's ink";
constexpr const char* kBeneficiariesScanned =
    "on the scan of the beneficiary list (9 pt cells, the IBAN written whole) the table is not "
    "read: names, ΑΦΜ and IBAN read with a figure or a letter wrong are not taken";
constexpr const char* kFarTotal =
    "a total without a currency sign at a far tab stop from its label (\"Σύνολο αποδοχών\" … "
    "\"+3.224,02\", \"ΠΛΗΡΩΤΕΟ ΠΟΣΟ\" … \"2.243,76\"): the label torn from the figures lends "
    "them nothing";
constexpr const char* kPostcodeBeforeTown =
    "the postcode before the town in one run under the label \"Τ.Κ. / Πόλη\": the label with "
    "its slash is not read as the postcode's";
constexpr const char* kDottedLeader =
    "a summary amount without a currency sign after its label and a dotted leader "
    "(\"Υπόλοιπο έναρξης ...... 1.811,96\"): the weak label a field away gives no support";
constexpr const char* kSummaryCopy =
    "the closing balance is painted as the table's last balance, but its copy in the summary, "
    "after a dotted leader, is not";
constexpr const char* kLeaderReadIntoValue =
    "OCR reads the dotted leader into the value after it, and the value is not taken";
const std::vector<KnownMiss> kRlPayslipTwocol = {
    {"3.224,02", kFarTotal},
    {"980,26", kFarTotal},
    {"2.243,76", kFarTotal}};
const std::vector<KnownMiss> kCalcBeneficiaries = {
    {"Αθανασίου Βασίλειος", kGenitiveSurname},
    {"Χριστοδούλου Ιφιγένεια", kGenitiveSurname},
    {"Ζαχαρίου Δανάη", kGenitiveSurname},
    {"Πολυχρόνη Αντιγόνη", kGenitiveSurname},
    {"19/11/2025", kPaintedShortCell},
    {"GR4002650580727709892547172", kPaintedShortCell}};
const std::vector<KnownMiss> kCalcWidePayroll = {
    {"2.714,03", kBareAmountColumn},
    {"569,79", kBareAmountColumn},
    {"1.614,31", kBareAmountColumn},
    {"311,93", kBareAmountColumn},
    {"1.325,71", kBareAmountColumn},
    {"326,37", kBareAmountColumn},
    {"1.590,91", kBareAmountColumn},
    {"334,00", kBareAmountColumn},
    {"2.522,50", kBareAmountColumn},
    {"596,94", kBareAmountColumn},
    {"ΠΕΤΡΟΠΟΥΛΟΥ", kSurnameCell},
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
    {"ΦΡΑΓΚΟΥ", kSurnameCell},
    {"2.401,55", kBareAmountColumn},
    {"576,99", kBareAmountColumn},
    {"2.368,80", kBareAmountColumn},
    {"460,27", kBareAmountColumn},
    {"ΒΟΥΛΓΑΡΗ", kSurnameCell},
    {"1.138,70", kBareAmountColumn},
    {"202,22", kInsideAnother}};
const std::vector<KnownMiss> kCalcWidePayrollScanned = {
    {"617198095", kWideSheetScanned},
    {"2.714,03", kBareAmountColumn},
    {"569,79", kBareAmountColumn},
    {"130996532", kWideSheetScanned},
    {"GR21 0175 9220 5623 7210 5446 999", kWideSheetScanned},
    {"1.614,31", kBareAmountColumn},
    {"311,93", kBareAmountColumn},
    {"ΚΑΛΟΓΕΡΟΠΟΥΛΟΣ", kWideSheetScanned},
    {"ΔΙΟΝΥΣΙΟΣ", kWideSheetScanned},
    {"414329339", kWideSheetScanned},
    {"1.325,71", kBareAmountColumn},
    {"326,37", kBareAmountColumn},
    {"999,34", kWideSheetScanned},
    {"ΜΠΕΚΙΑΡΗ", kWideSheetScanned},
    {"ΣΤΥΛΙΑΝΗ", kWideSheetScanned},
    {"419007481", kWideSheetScanned},
    {"02104122706", kWideSheetScanned},
    {"1.590,91", kBareAmountColumn},
    {"334,00", kBareAmountColumn},
    {"ΖΑΦΕΙΡΙΟΥ", kWideSheetScanned},
    {"ΧΑΡΑΛΑΜΠΟΣ", kWideSheetScanned},
    {"07028261514", kWideSheetScanned},
    {"2.522,50", kBareAmountColumn},
    {"596,94", kBareAmountColumn},
    {"2.462,30", kBareAmountColumn},
    {"440,06", kBareAmountColumn},
    {"2.022,24", kWideSheetScanned},
    {"GR07 0116 3046 7486 4750 5086 116", kWideSheetScanned},
    {"1.119,44", kBareAmountColumn},
    {"278,32", kBareAmountColumn},
    {"745846153", kWideSheetScanned},
    {"1.827,71", kBareAmountColumn},
    {"398,19", kBareAmountColumn},
    {"969925028", kWideSheetScanned},
    {"2.073,09", kBareAmountColumn},
    {"450,51", kBareAmountColumn},
    {"ΓΚΙΚΑ", kWideSheetScanned},
    {"ΘΕΟΔΩΡΑ", kWideSheetScanned},
    {"873503974", kWideSheetScanned},
    {"3.108,94", kBareAmountColumn},
    {"750,05", kBareAmountColumn},
    {"2.358,89", kWideSheetScanned},
    {"ΡΑΠΤΗΣ", kWideSheetScanned},
    {"ΣΠΥΡΙΔΩΝ", kWideSheetScanned},
    {"1.183,46", kBareAmountColumn},
    {"195,21", kBareAmountColumn},
    {"988,25", kWideSheetScanned},
    {"267980625", kWideSheetScanned},
    {"2.401,55", kBareAmountColumn},
    {"576,99", kBareAmountColumn},
    {"2.368,80", kBareAmountColumn},
    {"460,27", kBareAmountColumn},
    {"1.908,53", kWideSheetScanned},
    {"ΒΟΥΛΓΑΡΗ", kWideSheetScanned},
    {"ΚΑΛΛΙΟΠΗ", kWideSheetScanned},
    {"1.138,70", kBareAmountColumn},
    {"202,22", kWideSheetScanned},
    {"936,48", kWideSheetScanned}};
const std::vector<KnownMiss> kRlStatementDotted = {
    {"1.811,96", kDottedLeader},
    {"7.176,50", kDottedLeader},
    {"4.646,94", kDottedLeader},
    {"4.341,52", kSummaryCopy}};
const std::vector<KnownMiss> kCalcBeneficiariesScanned = {
    {"Δρόσου Αγλαΐα", kBeneficiariesScanned},
    {"Καραμανλής Λεωνίδας", kBeneficiariesScanned},
    {"Οικονόμου Φίλιππος", kBeneficiariesScanned},
    {"Καψάλη Ραλλού", kBeneficiariesScanned},
    {"GR9101146220894622138167688", kBeneficiariesScanned},
    {"GR5801117042242297046188147", kBeneficiariesScanned},
    {"28/11/2025", kBeneficiariesScanned},
    {"1.229,06", kBeneficiariesScanned},
    {"901,04", kBeneficiariesScanned},
    {"Αθανασίου Βασίλειος", kBeneficiariesScanned},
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
const std::vector<KnownMiss> kRlPayslipTwocolScanned = {
    {"3.224,02", kFarTotal},
    {"980,26", kFarTotal},
    {"2.243,76", kFarTotal}};
const std::vector<KnownMiss> kRlStatementDottedScanned = {
    {"775380882", kLeaderReadIntoValue},
    {"GR88 0262 5867 7524 7399 5048 500", kLeaderReadIntoValue},
    {"1.811,96", kDottedLeader},
    {"7.176,50", kDottedLeader},
    {"4.646,94", kDottedLeader},
    {"4.341,52", kSummaryCopy},
    {"14/10/2025", kPaintedShortCell},
    {"14/11/2025", kPaintedShortCell}};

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
                      Document{"ledger_calc.pdf", true, kLedgerCalc},
                      Document{"wp_tax_statement.pdf", true},
                      Document{"wp_power_bill.pdf", true}, Document{"wp_phone_bill.pdf", true},
                      Document{"../office/l_contract.pdf", true, kContract},
                      Document{"../office/m_instalments.pdf", true},
                      Document{"calc_wide_payroll.pdf", true, kCalcWidePayroll},
                      Document{"calc_beneficiaries.pdf", true, kCalcBeneficiaries},
                      Document{"rl_payslip_twocol.pdf", true, kRlPayslipTwocol},
                      Document{"rl_statement_dotted.pdf", true, kRlStatementDotted},
                      Document{"rl_postal.pdf", true}, Document{"rl_remit.pdf", true},
                      Document{"calc_transfers.pdf",
                               true,
                               {{"100,68 €",
                                 "no debit cell of the text layer (\"-100,68 €\") is taken, its "
                                 "\"€\" going to the balance after it (\"€ 2.173,72\"); the "
                                 "debits are listed by the page's OCR alone, which reads this one "
                                 "with the rule after it (\"-100,686ε.\")"}}},
                      Document{"calc_rent_ledger.pdf", true},
                      Document{"rl_statement_signed.pdf", true}),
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
        Document{"wp_power_bill_scanned.pdf", true, kPowerBillScanned, "wp_power_bill.pdf", true},
        Document{"wp_phone_bill_scanned.pdf", true, kPhoneBillScanned, "wp_phone_bill.pdf", true},
        Document{"../office/l_contract_scanned.pdf", true, kContract, "../office/l_contract.pdf",
                 true},
        Document{"../office/m_instalments_scanned.pdf", true, kInstalmentsScanned,
                 "../office/m_instalments.pdf", true},
        Document{"calc_wide_payroll_scanned.pdf", true, kCalcWidePayrollScanned,
                 "calc_wide_payroll.pdf", true},
        Document{"calc_beneficiaries_scanned.pdf", true, kCalcBeneficiariesScanned,
                 "calc_beneficiaries.pdf", true},
        Document{"rl_payslip_twocol_scanned.pdf", true, kRlPayslipTwocolScanned,
                 "rl_payslip_twocol.pdf", true},
        Document{"rl_statement_dotted_scanned.pdf", true, kRlStatementDottedScanned,
                 "rl_statement_dotted.pdf", true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

}  // namespace
}  // namespace quorvel
