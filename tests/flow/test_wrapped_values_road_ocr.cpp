// The main window's road over letters, leases, invoices and certificates
// whose postcodes, addresses and names are printed the ordinary ways: a
// postcode whose "Τ.Κ." ends one line and whose digits open the next, or
// whose digits the line breaks in two; a name broken by a line break of
// running text; a sender block whose street and number stand over (or
// before) the postcode and town with no label. Phase 1, the phase-2 sweep,
// every listed person confirmed, the export and its verification: every
// planted postcode, address and name is listed, and the verification of the
// copy reads none of them.
//
// With QUORVEL_KEEP_COPIES set to a folder, each copy is kept there under
// the source's name, so that outside checkers can judge its pixels; with
// QUORVEL_LIST_FINDINGS set, the ticked findings are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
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
    out += c == U'ς' ? U'σ' : c;
  }
  return out;
}

bool holds(const FileReview& review, std::string_view text) {
  const std::u32string want = folded(text);
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    if (!review.checked[i]) continue;
    if (folded(review.findings[i]->text).find(want) != std::u32string::npos) return true;
  }
  return false;
}

// A name may be listed word by word (given name and surname apart): it is
// listed when each of its words is.
bool listed(const FileReview& review, const fixtures::PlantedValue& value) {
  return fixtures::listed_word_by_word(value,
                                       [&](std::string_view text) { return holds(review, text); });
}

// Postcodes, addresses and names written in Greek letters (a Latin name of
// English prose is the English person search's).
bool must_be_listed(const fixtures::PlantedValue& value) {
  if (value.kind == "POSTAL_CODE" || value.kind == "ADDRESS") return true;
  return value.kind == "NAME" && std::any_of(value.text.begin(), value.text.end(), [](char c) {
           return static_cast<unsigned char>(c) == 0xCE || static_cast<unsigned char>(c) == 0xCF;
         });
}

// Values the road still misses, with why. Once one is listed, its entry goes.
struct KnownMiss {
  const char* file;
  const char* value;
  const char* why;
};
constexpr KnownMiss kKnownMisses[] = {
    {"lease_scanned.pdf", "Πατησίων 138", "the OCR reads the house number 138 as 128"},
};

const KnownMiss* known_miss(const fs::path& pdf, const fixtures::PlantedValue& value) {
  for (const KnownMiss& m : kKnownMisses) {
    if (pdf.filename() == m.file && value.text == m.value) return &m;
  }
  return nullptr;
}

// A document named "data:FOLDER/NAME" is one of this repository's own, in
// tests/data/FOLDER/.
std::optional<fs::path> document_file(const std::string& name) {
  return fixtures::own_or_corpus_file(name);
}

class WrappedValuesRoad : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  void walk(const fs::path& source) {
    const fs::path pdf = dir_.path() / source.filename();
    fs::copy_file(source, pdf);
    fs::copy_file(fs::path(source).replace_extension(".truth.json"),
                  fs::path(pdf).replace_extension(".truth.json"));
    fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options_);
    ASSERT_NE(a.review, nullptr);
    FileReview& review = *a.review;
    fixtures::confirm_persons(review);
    review.selection->apply(review);
    if (std::getenv("QUORVEL_LIST_FINDINGS") != nullptr) {
      for (std::size_t i = 0; i < review.findings.size(); ++i) {
        const Finding& f = *review.findings[i];
        std::cout << "FINDING " << pdf.filename().string() << " p" << f.page_number << " "
                  << to_string(f.type) << " \"" << f.text << "\" "
                  << (review.checked[i] ? "ticked" : "unticked") << "\n";
      }
    }
    std::vector<std::string> missed;
    for (const fixtures::PlantedValue& value : fixtures::planted_values(pdf)) {
      if (!must_be_listed(value)) continue;
      if (const KnownMiss* miss = known_miss(pdf, value)) {
        EXPECT_FALSE(listed(review, value)) << "listed now: drop the known miss (" << miss->why << ")";
      } else if (!listed(review, value)) {
        missed.push_back(value.kind + " \"" + value.text + "\"");
      }
    }
    EXPECT_TRUE(missed.empty()) << pdf.filename() << " unlisted: "
                                << testing::PrintToString(missed);
    const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options_, true);
    ASSERT_EQ(run.results.size(), 1u);
    const FileVezizeionResult& result = run.results[0];
    ASSERT_TRUE(result.succeeded()) << *result.error;
    ASSERT_TRUE(result.output_path.has_value());
    if (const char* keep = std::getenv("QUORVEL_KEEP_COPIES")) {
      fs::create_directories(keep);
      fs::copy_file(*result.output_path, fs::path(keep) / pdf.filename(),
                    fs::copy_options::overwrite_existing);
    }
    if (std::getenv("QUORVEL_LIST_FINDINGS") != nullptr && result.preflight) {
      std::cout << "VERDICT " << pdf.filename().string() << " "
                << result.preflight->value("preflight_status", "") << "\n"
                << fixtures::residual_hits_of(run) << "\n";
    }
    // The verification of the copy reads none of them.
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
    }
    EXPECT_TRUE(still_read.empty()) << pdf.filename() << ": " << testing::PrintToString(still_read)
                                    << fixtures::residual_hits_of(run);
  }
  fixtures::TestDigestKey key_;
  fixtures::EnvGuard env_;
  fixtures::TempDir dir_;
  const DetectionOptions options_ = fixtures::main_window_options();
};

TEST_P(WrappedValuesRoad, EveryPostcodeAddressAndNameIsListedAndNothingStaysReadable) {
  const std::optional<fs::path> pdf = document_file(GetParam());
  if (!pdf) GTEST_SKIP() << "corpus document missing: " << GetParam();
  walk(*pdf);
}

INSTANTIATE_TEST_SUITE_P(Documents, WrappedValuesRoad,
                         ::testing::Values("printed/lease.pdf", "printed/lease_scanned.pdf",
                                           "printed/invoice.pdf", "printed/invoice_scanned.pdf",
                                           "printed/letter_en.pdf",
                                           "printed/letter_en_scanned.pdf",
                                           "office/c_lease.pdf", "office/c_lease_scanned.pdf",
                                           "office/d_invoice.pdf", "office/d_invoice_scanned.pdf",
                                           "data:office/g_sender_letter.pdf",
                                           "data:office/g_sender_letter_scanned.pdf",
                                           "data:letters/h_invoice_letter.pdf",
                                           "data:letters/h_invoice_letter_scanned.pdf",
                                           "data:letters/i_names_letter.pdf",
                                           "data:letters/i_names_letter_scanned.pdf",
                                           "data:office/j_names_notice.pdf",
                                           "data:office/j_names_notice_scanned.pdf",
                                           "data:producers/rl_postal.pdf",
                                           "data:producers/rl_postal_scanned.pdf"),
                         [](const auto& info) {
                           std::string n = fs::path(info.param).stem().string();
                           for (char& c : n) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });

}  // namespace
}  // namespace quorvel
