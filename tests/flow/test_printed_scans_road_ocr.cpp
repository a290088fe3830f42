// The main window's road over pages printed from HTML and scanned as an
// office scanner scans them (200 DPI grey, turned 0.4 degree, noise, blur,
// JPEG): grey table rules, a serif font, a slight skew; one of them fed
// askew, turned 2.5 degrees. Phase 1, the
// phase-2 sweep, every listed person confirmed, the export and its
// verification: every planted identifier and amount and every value of a
// ruled cell is listed, and the verification of the copy reads none of them.
//
// With QUORVEL_KEEP_COPIES set to a folder, each copy is kept there under
// the source's name, so that outside checkers can judge its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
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

// Case, accents and blanks folded away, as a planted value is compared.
std::u32string folded(std::string_view utf8) {
  std::u32string out;
  for (const char32_t c : text::nfd(text::casefold(text::to_u32(utf8)))) {
    if (text::is_space(c) || text::is_mark_nonspacing(c)) continue;
    out += c;
  }
  return out;
}

bool holds(const FileReview& review, std::string_view text) {
  const std::u32string want = folded(text);
  for (const SharedFinding& f : review.findings) {
    if (folded(f->text).find(want) != std::u32string::npos) return true;
  }
  return false;
}

// The figures of a text, in order.
std::string figures_of(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

// A name read by OCR may be listed word by word (given name and surname
// apart): it is listed when each of its words is. An amount is listed when a
// money finding holds its figures: OCR may read its comma as a blank or a
// dot, and its "€" as a letter.
bool listed(const FileReview& review, const fixtures::PlantedValue& value) {
  if (value.kind == "AMOUNT") {
    const std::string want = figures_of(value.text);
    return std::any_of(review.findings.begin(), review.findings.end(), [&](const SharedFinding& f) {
      return f->type == FindingType::MONEY_AMOUNT && figures_of(f->text).find(want) != std::string::npos;
    });
  }
  return fixtures::listed_word_by_word(value,
                                       [&](std::string_view text) { return holds(review, text); });
}

// The identifiers, the IBANs and phone numbers (a paragraph may break one
// across two lines), the amounts, every value printed in a ruled cell, and
// every value printed in grey.
bool must_be_listed(const fixtures::PlantedValue& value) {
  return value.kind == "AFM" || value.kind == "AMKA" || value.kind == "IBAN" ||
         value.kind == "AMOUNT" ||
         value.kind == "PHONE" || value.how.starts_with("in a cell") ||
         value.how.starts_with("printed grey");
}

// Identifiers the road still misses on the scans, with why. The
// verification must read each one, so that its copy fails instead of passing
// over it; once it is listed, the entry goes.
struct KnownMiss {
  const char* file;
  const char* value;
  const char* why;
};
constexpr const char* kGreyWrappedTurned =
    "printed grey, running on to the next line, on a page turned some two and a half degrees: "
    "the second reading of the grey ink reads both lines, but the country code of the line's "
    "crop comes back as \"\u039f\u0392\u0031\u0399\u0030\", so no IBAN starts there";
constexpr KnownMiss kKnownMisses[] = {
    {"grey_certificate_askew_scanned.pdf", "GR10 0110 1250 0000 0012 3456 789", kGreyWrappedTurned},
};

const KnownMiss* known_miss(const fs::path& pdf, const fixtures::PlantedValue& value) {
  for (const KnownMiss& m : kKnownMisses) {
    if (pdf.filename() == m.file && value.text == m.value) return &m;
  }
  return nullptr;
}

// A scan named "data:NAME" is one of this repository's own, in tests/data/scans/.
std::optional<fs::path> scan_file(const std::string& name) {
  return fixtures::own_or_corpus_file(name, "scans");
}

class PrintedScanRoad : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  // The document is read from a folder of its own, where the copy is
  // written beside it.
  void walk(const fs::path& source) {
    const fs::path pdf = dir_.path() / source.filename();
    fs::copy_file(source, pdf);
    fs::copy_file(fs::path(source).replace_extension(".truth.json"),
                  fs::path(pdf).replace_extension(".truth.json"));
    fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options_);
    ASSERT_NE(a.review, nullptr);
    FileReview& review = *a.review;
    std::vector<std::string> missed;
    std::vector<fixtures::PlantedValue> known;
    for (const fixtures::PlantedValue& value : fixtures::planted_values(pdf)) {
      if (!must_be_listed(value)) continue;
      if (const KnownMiss* miss = known_miss(pdf, value)) {
        EXPECT_FALSE(listed(review, value)) << "listed now: drop the known miss (" << miss->why << ")";
        known.push_back(value);
      } else if (!listed(review, value)) {
        missed.push_back(value.kind + " \"" + value.text + "\"");
      }
    }
    EXPECT_TRUE(missed.empty()) << pdf.filename() << " unlisted: "
                                << testing::PrintToString(missed);
    fixtures::confirm_persons(review);
    review.selection->apply(review);
    const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options_, true);
    ASSERT_EQ(run.results.size(), 1u);
    const FileVezizeionResult& result = run.results[0];
    ASSERT_TRUE(result.succeeded()) << *result.error;
    ASSERT_TRUE(result.output_path.has_value());
    // Kept with the list of its ticked findings and the verification's
    // verdict.
    std::string listed;
    for (const Finding& f : review.confirmed_findings()) {
      listed += std::string(to_string(f.type)) + "\t" + std::to_string(f.page_number) + "\t" +
                f.text + "\n";
    }
    fixtures::keep_copy(*result.output_path, pdf, listed, fixtures::verdict_of(result, run));
    // The verification of the copy reads none of them either.
    std::vector<std::string> still_read;
    for (const auto& [path, outcome] : run.residual_results) {
      const auto* scan = std::get_if<ResidualScanResult>(&outcome);
      ASSERT_NE(scan, nullptr) << pdf.filename();
      for (const ResidualFinding& hit : scan->findings) {
        for (const fixtures::PlantedValue& value : fixtures::planted_values(pdf)) {
          if (must_be_listed(value) && !known_miss(pdf, value) &&
              folded(hit.text).find(folded(value.text)) != std::u32string::npos) {
            still_read.push_back(hit.text);
          }
        }
      }
      // What the analysis missed, the verification names: the whole value,
      // or the piece of it on one of its lines, half its characters or more.
      for (const fixtures::PlantedValue& value : known) {
        const std::u32string want = folded(value.text);
        const bool named = std::any_of(scan->findings.begin(), scan->findings.end(), [&](const ResidualFinding& hit) {
          const std::u32string read = folded(hit.text);
          return read.find(want) != std::u32string::npos ||
                 (2 * read.size() >= want.size() && want.find(read) != std::u32string::npos);
        });
        EXPECT_TRUE(named) << pdf.filename() << ": the verification does not name " << value.text
                           << fixtures::residual_hits_of(run);
      }
    }
    EXPECT_TRUE(still_read.empty()) << pdf.filename() << ": " << testing::PrintToString(still_read)
                                    << fixtures::residual_hits_of(run);
  }
  fixtures::TestDigestKey key_;
  fixtures::EnvGuard env_;
  fixtures::TempDir dir_;
  const DetectionOptions options_ = fixtures::main_window_options();
};

// A parameter "data:NAME" names a scan of the project's own test data.
TEST_P(PrintedScanRoad, EveryIdentifierAndNameIsListedAndNothingStaysReadable) {
  const std::optional<fs::path> pdf = scan_file(GetParam());
  if (!pdf) GTEST_SKIP() << "corpus document missing: " << GetParam();
  walk(*pdf);
}

INSTANTIATE_TEST_SUITE_P(Scans, PrintedScanRoad,
                         ::testing::Values("printed/earnings_certificate_scanned.pdf",
                                           "printed/earnings_certificate_2_scanned.pdf",
                                           "printed/lease_scanned.pdf",
                                           "data:grey_certificate_scanned.pdf",
                                           "data:grey_certificate_askew_scanned.pdf",
                                           "data:grey_notice_scanned.pdf"),
                         [](const auto& info) {
                           std::string n = fs::path(info.param).stem().string();
                           for (char& c : n) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });

}  // namespace
}  // namespace quorvel
