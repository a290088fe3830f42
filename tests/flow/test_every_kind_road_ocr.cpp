// The main window's road over the printed, word-processor and report
// documents and their scans with every category ticked, as the "Όλα" button
// ticks them (tax offices, company names and payment cards among them), and
// with the recommended-for-AI selection: phase 1, the phase-2 sweep folded
// into the record, every person confirmed, the export and its verification.
// Every planted value of a ticked kind is listed and its ink lies under solid
// paint in the copy, judged by the source's own words and the copy's pixels
// (on a scan, the native page's words carried onto it); the values the road
// still misses are listed with their cause, and a listed miss that is mended
// fails until its entry goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
#include "pdf/pdf_engine.h"
#include "report/safety_verdict.h"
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

// Every switch on, as the main window's "Όλα" button leaves them.
DetectionOptions every_option() {
  DetectionOptions o;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) o.*field = true;
  return o;
}

std::u32string folded(std::u32string_view s) { return fixtures::folded_letters_digits(s); }

using Word = fixtures::PageWord;
using fixtures::words_of;
using fixtures::box_without_outer_punctuation;

struct KnownMiss {
  const char* text;
  const char* cause;
};

// One document ("data:FOLDER/NAME" for one of this repository's own, else
// the corpus's): its name, for a scan the native document it was made
// from (whose words carried onto the scan judge the copy), and the planted
// values the road still misses (their text as planted), each with its cause.
struct Document {
  const char* name;
  const char* native = nullptr;
  std::vector<KnownMiss> open = {};
};

struct Selection {
  const char* label;
  DetectionOptions options;
  // When not empty, only these planted kinds are judged.
  std::set<std::string> kinds = {};
  // Whether QUORVEL_KEEP_COPIES receives the copies (one selection only, so
  // that no copy takes the place of another of the same name).
  bool keep = false;
};

using Param = std::tuple<Selection, Document>;

class EveryKindRoad : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
};

// The titles that documents of this road set after their issuer's name and a
// dash on one line ("ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε. - ΚΑΤΑΣΤΑΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ"):
// a title is no company.
const std::vector<std::string_view> kTitles = {"ΚΑΤΑΣΤΑΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ",
                                               "ΚΑΤΑΣΤΑΣΗ ΠΡΟΣΩΠΙΚΟΥ"};

TEST_P(EveryKindRoad, EveryPlantedValueOfATickedKindIsListedAndPainted) {
  const auto& [selection, d] = GetParam();
  const std::optional<fs::path> found_file = fixtures::own_or_corpus_file(d.name);
  if (!found_file) GTEST_SKIP() << "corpus document missing: " << d.name;
  const fs::path original = *found_file;
  const fs::path pdf = dir_.path() / original.filename();
  fs::copy_file(original, pdf);
  const std::vector<fixtures::PlantedValue> planted = fixtures::planted_values(original);
  const DetectionOptions& options = selection.options;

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
  std::string titles;
  for (const Finding& f : review.confirmed_findings()) {
    if (f.type != FindingType::COMPANY_NAME) continue;
    const std::u32string text = folded(to_u32(f.text));
    if (std::any_of(kTitles.begin(), kTitles.end(),
                    [&](std::string_view t) { return folded(to_u32(t)) == text; })) {
      titles += "\n  \"" + f.text + "\" " + f.source;
    }
  }
  EXPECT_EQ(titles, "") << "a document's title listed as a company";
  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << (result.error ? *result.error : std::string());
  ASSERT_TRUE(result.output_path.has_value());
  // QUORVEL_KEEP_COPIES names a folder that receives each copy, the list of
  // its ticked findings and the verification's verdict, for judging the
  // copies by other means.
  if (const char* keep = std::getenv("QUORVEL_KEEP_COPIES"); selection.keep && keep && *keep) {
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
    const std::optional<fs::path> native = fixtures::own_or_corpus_file(d.native);
    if (!native) GTEST_SKIP() << "corpus document missing: " << d.native;
    judged = *native;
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
    // Every switch on ticks every kind of the corpus.
    if (!fixtures::kind_ticked(every_option(), v.kind)) {
      ADD_FAILURE() << "a planted kind no switch ticks: " << v.kind;
    }
    if (!fixtures::kind_ticked(options, v.kind)) continue;
    if (!selection.kinds.empty() && !selection.kinds.contains(v.kind)) continue;
    const std::u32string key = folded(to_u32(v.text));
    const auto holds = [&](std::string_view text) {
      const std::u32string want = folded(to_u32(text));
      return std::any_of(found.begin(), found.end(), [&](const std::u32string& f) {
        return f.find(want) != std::u32string::npos;
      });
    };
    // OCR lists a name's words apart (given name and surname): on a scan a
    // name is held when each of its words is.
    const bool held = d.native != nullptr ? fixtures::listed_word_by_word(v, holds) : holds(v.text);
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
              fixtures::ink_and_light(source_grey, copy_grey,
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
      if (miss) mended.erase(v.text);
      continue;
    }
    if (!held) missed += "\n  " + v.kind + " \"" + v.text + "\"";
    if (light_somewhere) readable += "\n  " + v.kind + " \"" + v.text + "\" light" + where;
  }
  EXPECT_EQ(missed, "") << "planted values no ticked finding holds; the list:\n" << listed;
  EXPECT_EQ(readable, "") << "planted values readable in the copy";
  for (const std::string& m : mended) ADD_FAILURE() << "a known miss is mended: " << m;
  // A copy that leaves a planted value readable never passes.
  if (!readable.empty()) {
    EXPECT_NE(result.preflight->value("preflight_status", ""), "PASS");
  }
}

std::string param_name(const ::testing::TestParamInfo<Param>& info) {
  std::string name = std::string(std::get<0>(info.param).label) + "_" +
                     fs::path(std::get<1>(info.param).name).stem().string();
  return name;
}

const Selection kEvery{"every", every_option(), {}, true};

// What the scans still miss with every category ticked, with why.
constexpr const char* kLatinTwins =
    "painted, but listed as OCR reads it, Latin capitals for their Greek twins (\"HX 450253\", "
    "\"A' ΠΑΤΡΩΝ\", \"I' ΑΘΗΝΩΝ\")";
constexpr const char* kLatinName =
    "a name read in Latin look-alikes is painted by the line's name rules but listed as read "
    "(\"OIKONOMOY\", \"ANNA\"), or run together with the next word (\"ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ\") "
    "and left readable";
constexpr const char* kMisreadFigure =
    "painted as read, but listed with a figure OCR misreads (\"1.998,79\" for \"1.598,79\", "
    "\"Πατησίων 128\" for \"Πατησίων 138\")";
constexpr const char* kDamagedTaxLabel =
    "OCR reads the grey label \"Δ.Ο.Υ.\" damaged (\"Αα ΟΥ.:\", \"Ά ΟΥ.\"), so no tax-office "
    "label owns the value and the bare office name stays readable";

INSTANTIATE_TEST_SUITE_P(
    Natives, EveryKindRoad,
    ::testing::Combine(::testing::Values(kEvery),
                       ::testing::Values(Document{"printed/bank_statement.pdf"},
                                         Document{"printed/bank_statement_turned.pdf"},
                                         Document{"printed/earnings_certificate.pdf"},
                                         Document{"printed/earnings_certificate_2.pdf"},
                                         Document{"printed/earnings_certificate_turned.pdf"},
                                         Document{"printed/invoice.pdf"},
                                         Document{"printed/lease.pdf"},
                                         Document{"printed/letter_en.pdf"},
                                         Document{"office/a_payslip.pdf"},
                                         Document{"office/b_bank.pdf"},
                                         Document{"office/c_lease.pdf"},
                                         Document{"office/d_invoice.pdf"},
                                         Document{"producers/a_calc_bank.pdf"},
                                         Document{"producers/b_calc_payroll.pdf"},
                                         Document{"producers/c_rl_bank.pdf"},
                                         Document{"producers/e_wp_invoice.pdf"},
                                         Document{"data:producers/wp_tax_rows.pdf"},
                                         Document{"data:office/v_staff_roll.pdf"})),
    param_name);

INSTANTIATE_TEST_SUITE_P(
    Scans, EveryKindRoad,
    ::testing::Combine(
        ::testing::Values(kEvery),
        ::testing::Values(
            Document{"printed/bank_statement_scanned.pdf", "printed/bank_statement.pdf"},
            Document{"printed/earnings_certificate_scanned.pdf", "printed/earnings_certificate.pdf"},
            Document{"printed/earnings_certificate_2_scanned.pdf",
                     "printed/earnings_certificate_2.pdf"},
            Document{"printed/invoice_scanned.pdf", "printed/invoice.pdf"},
            Document{"printed/lease_scanned.pdf",
                     "printed/lease.pdf",
                     {{"ΗΧ 450253", kLatinTwins},
                      {"Α' ΠΑΤΡΩΝ", kLatinTwins},
                      {"Πατησίων 138", kMisreadFigure}}},
            Document{"printed/letter_en_scanned.pdf", "printed/letter_en.pdf"},
            Document{"office/a_payslip_scanned.pdf",
                     "office/a_payslip.pdf",
                     {{"ΚΗΦΙΣΙΑΣ", kDamagedTaxLabel}}},
            Document{"office/b_bank_scanned.pdf",
                     "office/b_bank.pdf",
                     {{"ΙΩΑΝΝΗΣ ΟΙΚΟΝΟΜΟΥ", kLatinName},
                      {"ΣΟΦΙΑ ΧΑΤΖΗΔΑΚΗ", kLatinName},
                      {"ΔΕΣΠΟΙΝΑ ΚΑΡΑΓΙΑΝΝΗ", kLatinName},
                      {"ΑΝΝΑ ΣΤΑΥΡΟΠΟΥΛΟΥ", kLatinName},
                      {"ΠΕΤΡΟΣ ΔΗΜΗΤΡΙΟΥ", kLatinName},
                      {"1.598,79", kMisreadFigure}}},
            Document{"office/c_lease_scanned.pdf",
                     "office/c_lease.pdf",
                     {{"ΕΡ 933604", kLatinTwins}}},
            Document{"office/d_invoice_scanned.pdf",
                     "office/d_invoice.pdf",
                     {{"Ι' ΑΘΗΝΩΝ", kLatinTwins}}},
            Document{"producers/a_calc_bank_scanned.pdf", "producers/a_calc_bank.pdf"},
            Document{"producers/b_calc_payroll_scanned.pdf", "producers/b_calc_payroll.pdf"},
            Document{"producers/c_rl_bank_scanned.pdf", "producers/c_rl_bank.pdf"},
            Document{"producers/e_wp_invoice_scanned.pdf", "producers/e_wp_invoice.pdf"},
            Document{"data:producers/wp_tax_rows_scanned.pdf",
                     "data:producers/wp_tax_rows.pdf",
                     {{"ΧΑΛΑΝΔΡΙΟΥ", kDamagedTaxLabel}}})),
    param_name);

// The recommended-for-AI selection with amounts, dates and postcodes added:
// the payment card, passport, IP address and English names it ticks.
DetectionOptions ai_preset_and_more() {
  DetectionOptions o = prepare_for_ai_options();
  o.money_amount = true;
  o.dates = true;
  o.postal_code = true;
  return o;
}
const Selection kAiPreset{
    "ai", ai_preset_and_more(), {"CARD_NUMBER", "PASSPORT", "IP_ADDRESS", "NAME"}};

INSTANTIATE_TEST_SUITE_P(
    AiPreset, EveryKindRoad,
    ::testing::Combine(
        ::testing::Values(kAiPreset),
        ::testing::Values(
            Document{"printed/bank_statement.pdf"},
            Document{"printed/bank_statement_scanned.pdf", "printed/bank_statement.pdf"},
            Document{"printed/letter_en.pdf"},
            Document{"printed/letter_en_scanned.pdf", "printed/letter_en.pdf"},
            Document{"data:producers/wp_tax_rows.pdf"},
            Document{"data:producers/wp_tax_rows_scanned.pdf", "data:producers/wp_tax_rows.pdf"})),
    param_name);

}  // namespace
}  // namespace quorvel
