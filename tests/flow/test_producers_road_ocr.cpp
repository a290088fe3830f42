// Documents as spreadsheets and report generators print them (bank
// statements and a payroll sheet exported by a spreadsheet program, a
// statement and a payslip drawn run by run by a report generator, an invoice
// and a certificate printed from HTML), through the main window's own worker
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

// The planted kinds that the main window's selection ticks.
const std::set<std::string> kTicked = {"NAME", "AFM",   "AMKA",  "IBAN",       "ADDRESS", "POSTAL_CODE",
                                       "PHONE", "EMAIL", "DATE", "BIRTH_DATE", "AMOUNT",  "ADT"};

std::u32string folded(std::u32string_view s) { return fixtures::folded_letters_digits(s); }

using Word = fixtures::PageWord;

std::vector<Word> words_of(const pdf::TextPage& page) {
  std::vector<Word> out;
  Word current;
  bool open = false;
  for (const pdf::TextChar& c : page.chars()) {
    // A word ends at a blank and where the next glyph stands a gap away.
    const bool apart = open && (c.box.x0 - current.box.x1 > 0.6 * (c.box.y1 - c.box.y0) ||
                                c.box.y0 > current.box.y1 || c.box.y1 < current.box.y0);
    if (c.generated || c.unicode == 0 || is_space(c.unicode) || apart) {
      if (open) out.push_back(current);
      current = Word{};
      open = false;
      if (c.generated || c.unicode == 0 || is_space(c.unicode)) continue;
    }
    if (!open) {
      current.box = c.box;
      open = true;
    } else {
      current.box = {std::min(current.box.x0, c.box.x0), std::min(current.box.y0, c.box.y0),
                     std::max(current.box.x1, c.box.x1), std::max(current.box.y1, c.box.y1)};
    }
    current.text.push_back(c.unicode);
  }
  if (open) out.push_back(current);
  return out;
}

using fixtures::ink_and_light;

// A word's box without the punctuation before or after the value ("169,"
// for "169"), each such character's share of the box from its side.
BBox without_outer_punctuation(const Word& word, const std::u32string& value, bool first,
                               bool last) {
  const auto punct = [](char32_t c) { return general_category(c).starts_with("P"); };
  const std::size_t n = word.text.size();
  std::size_t lead = 0;
  while (first && lead + 1 < n && punct(word.text[lead]) && !punct(value.front())) ++lead;
  std::size_t trail = 0;
  while (last && trail + 1 < n - lead && punct(word.text[n - 1 - trail]) && !punct(value.back())) {
    ++trail;
  }
  const double w = (word.box.x1 - word.box.x0) / static_cast<double>(std::max<std::size_t>(1, n));
  return BBox{word.box.x0 + static_cast<double>(lead) * w, word.box.y0,
              word.box.x1 - static_cast<double>(trail) * w, word.box.y1};
}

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
    if (!kTicked.contains(v.kind)) continue;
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
      const auto carried = [&](const BBox& b) {
        if (!map) return b;
        BBox out{1e9, 1e9, -1e9, -1e9};
        for (const double x : {b.x0, b.x1}) {
          for (const double y : {b.y0, b.y1}) {
            const auto [u, w] = (*map)(x, y);
            out = {std::min(out.x0, u), std::min(out.y0, w), std::max(out.x1, u),
                   std::max(out.y1, w)};
          }
        }
        return out;
      };
      for (const auto& [first, last] : fixtures::word_runs_of(page_words, key)) {
        std::size_t ink = 0;
        std::size_t light = 0;
        for (std::size_t w = first; w <= last; ++w) {
          const auto [i, l] =
              ink_and_light(source_grey, copy_grey,
                            carried(without_outer_punctuation(page_words[w], to_u32(v.text),
                                                              w == first, w == last)));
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
                      Document{"rl_statement_signed.pdf", true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

// What the scans still leave readable, with why.
constexpr const char* kLatinName =
    "a given name outside a name column read in Latin look-alikes is found and painted by the "
    "line's name rules but listed as read (\"ANNA\", \"MAPIA\"), or the name is run "
    "together with the next word (\"ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ\") and left readable";
const std::vector<KnownMiss> kCalcBankScanned = {
    {"17/07/2025", "the row's date read cut (\"17/07/2025\" over \"12025\" in a block of its own)"},
    {"ΑΝΝΑ ΣΤΑΥΡΟΠΟΥΛΟΥ", kLatinName}, {"ΤΣΑΚΙΡΗ ΑΓΓΕΛΙΚΗ", kLatinName}};
// What the scanned statement of our own still leaves readable, with why.
constexpr const char* kTableInPieces =
    "the rule search breaks the table where the scan turns a grey rule's pixels grey over a "
    "band of rows, and ends the pieces a row short: the rows between and after the pieces (and "
    "the row above them) are read by the page read with their rules in the words, as noise";
constexpr const char* kEuroReadAsMark =
    "the row is read whole, but its \"€\" read as a bracket or a letter (\"405,30)\", "
    "\"1414ε\", \"134,92 ε\"), so no amount is taken";
constexpr const char* kAmountBesideDamagedBalance =
    "the row's balance read damaged (\"489,71 θ.34646ε\"), and the amount beside it is not "
    "taken";
constexpr const char* kPaintedShort = "listed, but painted over only part of the amount's ink";
const std::vector<KnownMiss> kStatementCalcScanned = {
    {"3.053,23 €", kTableInPieces},   {"23,88 €", kTableInPieces},
    {"4.685,81 €", kTableInPieces},   {"1.406,74 €", kTableInPieces},
    {"5.979,94 €", kTableInPieces},   {"136,17 €", kTableInPieces},
    {"5.843,77 €", kTableInPieces},   {"1.806,90 €", kTableInPieces},
    {"7.340,86 €", kTableInPieces},   {"354,19 €", kTableInPieces},
    {"7.992,49 €", kTableInPieces},   {"300,16 €", kTableInPieces},
    {"8.292,65 €", kTableInPieces},   {"116,64 €", kTableInPieces},
    {"8.176,01 €", kTableInPieces},   {"22,66 €", kTableInPieces},
    {"8.153,35 €", kTableInPieces},   {"7.744,98 €", kTableInPieces},
    {"422,96 €", kTableInPieces},     {"7.006,22 €", kTableInPieces},
    {"31/10/2025", kTableInPieces},   {"3,01 €", kTableInPieces},
    {"7.003,21 €", kTableInPieces},   {"ΑΙΚΑΤΕΡΙΝΗ ΣΤΑΜΟΥ", kTableInPieces},
    {"405,30 €", kEuroReadAsMark},    {"14,14 €", kEuroReadAsMark},
    {"580,36 €", kEuroReadAsMark},    {"134,92 €", kEuroReadAsMark},
    {"489,71 €", kAmountBesideDamagedBalance},
    {"6.346,46 €", kAmountBesideDamagedBalance},
    {"46,02 €", kPaintedShort},       {"5,97 €", kPaintedShort},
    {"ΒΑΣΙΛΙΚΗ ΤΡΙΑΝΤΗ", kLatinName}};
// The same documents scanned (200 DPI grey, turned 0.4 degree, noise, blur,
// JPEG), each judged by its native page's words carried onto the scan.
INSTANTIATE_TEST_SUITE_P(
    Scans, ProducersRoad,
    ::testing::Values(
        Document{"producers/a_calc_bank_scanned.pdf", false, kCalcBankScanned,
                 "producers/a_calc_bank.pdf", true},
        Document{"producers/c_rl_bank_scanned.pdf", false, {}, "producers/c_rl_bank.pdf", true},
        Document{"producers/e_wp_invoice_scanned.pdf", false, {}, "producers/e_wp_invoice.pdf", true},
        Document{"calc_staff_scanned.pdf", true, {}, "calc_staff.pdf", true},
        Document{"rl_payslip_scanned.pdf", true, {}, "rl_payslip.pdf", true},
        Document{"wp_certificate_scanned.pdf", true, {}, "wp_certificate.pdf", true},
        Document{"wp_earnings_scanned.pdf", true, {}, "wp_earnings.pdf", true},
        Document{"printed/bank_statement_scanned.pdf", false, {}, "printed/bank_statement.pdf", true},
        Document{"rl_cells_scanned.pdf",
                 true,
                 {{"ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ", kLatinName}},
                 "rl_cells.pdf",
                 true},
        Document{"calc_cells_scanned.pdf", true, {}, "calc_cells.pdf", true},
        Document{"statement_calc_scanned.pdf", true, kStatementCalcScanned, "statement_calc.pdf",
                 true},
        Document{"rl_statement_scanned.pdf", true, {}, "rl_statement.pdf", true},
        Document{"rl_statement_signed_scanned.pdf", true, {}, "rl_statement_signed.pdf", true},
        Document{"calc_low_rows_scanned.pdf",
                 true,
                 {{"751,29 €",
                   "OCR reads the amount's 7 as a 1 (\"151,29 €\"): its cell is painted as read, "
                   "but the list holds the misread figure"}},
                 "calc_low_rows.pdf",
                 true}),
    [](const auto& info) {
      std::string name = fs::path(info.param.name).stem().string();
      return name;
    });

}  // namespace
}  // namespace quorvel
