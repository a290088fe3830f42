// Phase 2 over a real document: its early returns, its two version checks
// and the words it commits to the cache.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/source_version.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A native page (page 0) with a tax number and a phone number, and a page
// without text (page 1).
fs::path native_then_blank_pdf(const fs::path& path) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec native;
  // CountingDetector compares whole words with these two numbers, so a change to either must be
  // made in both places.
  native.content = doc.text(72, 720, 14, "Βεβαίωση αποδοχών του έτους 2024") +
                   doc.text(72, 690, 14, "ΑΦΜ 045678912 Τηλέφωνο 2101234567");
  doc.add_page(native);
  doc.add_page(fixtures::PageSpec{});
  doc.save(path);
  return path;
}

// The words "045678912" and "2101234567" as AFM and PHONE findings.
struct CountingDetector {
  // Counts detector runs, which shows how many pages reached detection.
  int calls = 0;
  // An optional hook that runs in the middle of a scan, after the page's words have been read and
  // before any finding is returned.
  std::function<void()> during;
  // The returned callback captures `this`, so the detector must outlive every use of the services
  // made from it.
  PageScanServices services() {
    PageScanServices s;
    s.find_ocr_findings = [this](const OcrEvidence& words, const DetectionOptions&,
                                 const std::optional<NameTargets>&, int page) {
      ++calls;
      // Calling an empty std::function throws, so tests that set no hook depend on this check.
      if (during) during();
      std::vector<OcrFinding> out;
      for (const OcrWord& w : words) {
        // ALL_NUMBERS serves here as the mark for "neither number"; words with that type are
        // skipped below and never reported.
        const FindingType type = w.text == "045678912"    ? FindingType::AFM
                                 : w.text == "2101234567" ? FindingType::PHONE
                                                          : FindingType::ALL_NUMBERS;
        if (type == FindingType::ALL_NUMBERS) continue;
        // The one-word span gives the finding the box of that word alone, not of its line.
        out.push_back({Finding(type, w.text, page, "ocr_page"),
                       union_box(std::span<const OcrWord>(&w, 1)),
                       {},
                       {},
                       {},
                       {},
                       false});
      }
      return out;
    };
    return s;
  }
};

// Names and identity-card numbers are off, which leaves the two kinds that CountingDetector can
// report.
DetectionOptions numbers_only() {
  DetectionOptions o{.afm = true, .adt = false, .names = false};
  o.phones = true;
  return o;
}

// googletest builds a new fixture object for each test, so the cache starts empty and its engine
// count starts at zero every time.
class PhaseTwo : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    path_ = native_then_blank_pdf(dir_ / "doc.pdf");
    // Taken after the document is saved and before a test touches it. It stays the version of the
    // unchanged file even when a test later rewrites that file.
    version_ = document_version(path_);
  }
  // Clears the resource override, so that tests running later in the same process do not inherit
  // it.
  void TearDown() override { set_resource_dir_for_tests({}); }
  fixtures::TempDir dir_;
  fs::path path_;
  std::string version_;
  OcrCache cache_{8};
};

TEST_F(PhaseTwo, NewDiscoveriesAreReturnedAndThePageWordsCommitted) {
  // The tax number is held already, located over the place OCR reads it.
  Finding known(FindingType::AFM, "045678912", 0, "regex");
  // The box spans the whole 612 by 792 point page, so it contains the tax number wherever OCR
  // places it. The phone number is of another kind and is not hidden.
  known.bbox = BBox{0, 0, 612, 792};
  known.source_version = version_;
  CountingDetector detector;
  const auto result = analyze_pdf_ocr_augment(path_, numbers_only(), std::nullopt, {known}, 200,
                                              DEFAULT_OCR_LANG, {}, detector.services(), cache_);
  EXPECT_EQ(detector.calls, 1);  // the native page only
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].type, FindingType::PHONE);
  EXPECT_TRUE(result[0].ocr_only);
  EXPECT_EQ(result[0].source_version, version_);
  // The words are stored under the file version, page, resolution and language of this call, so a
  // lookup with the same key finds them.
  EXPECT_NE(cache_.find({version_, 0, 200, std::string(DEFAULT_OCR_LANG), 0}), nullptr);
  EXPECT_EQ(cache_.engine_calls(), 1u);
}

TEST_F(PhaseTwo, EarlyReturnsScanNothingButTheHeldVersionIsCheckedFirst) {
  fixtures::FixtureDoc blank_doc;
  blank_doc.add_page(fixtures::PageSpec{});
  const fs::path blank = dir_ / "blank.pdf";
  blank_doc.save(blank);
  // With these switches phase 2 has nothing to look for on a page image, even though all_numbers
  // is on.
  DetectionOptions stamp_only{.afm = false, .adt = false, .names = false};
  stamp_only.stamp = true;
  stamp_only.all_numbers = true;
  CountingDetector detector;
  EXPECT_TRUE(analyze_pdf_ocr_augment(path_, stamp_only, std::nullopt, {}, 200, DEFAULT_OCR_LANG,
                                      {}, detector.services(), cache_)
                  .empty());
  // The second early return: numbers are wanted, but the document has no native page.
  EXPECT_TRUE(analyze_pdf_ocr_augment(blank, numbers_only(), std::nullopt, {}, 200,
                                      DEFAULT_OCR_LANG, {}, detector.services(), cache_)
                  .empty());
  EXPECT_EQ(detector.calls, 0);
  EXPECT_EQ(cache_.engine_calls(), 0u);

  Finding stale(FindingType::AFM, "045678912", 0, "regex");
  stale.source_version = std::string(64, '0');
  // The options that returned an empty result above now throw, which proves that the version of
  // the held findings is compared before the early return.
  EXPECT_THROW(analyze_pdf_ocr_augment(path_, stamp_only, std::nullopt, {stale}, 200,
                                       DEFAULT_OCR_LANG, {}, detector.services(), cache_),
               SourceChangedError);
  // A held finding that carries no version makes no claim about the file and passes the check.
  const Finding unversioned(FindingType::AFM, "045678912", 0, "regex");
  EXPECT_NO_THROW(analyze_pdf_ocr_augment(path_, stamp_only, std::nullopt, {unversioned}, 200,
                                          DEFAULT_OCR_LANG, {}, detector.services(), cache_));
}

TEST_F(PhaseTwo, AFileChangedDuringTheScanGivesNoResultAndLeavesNoWords) {
  CountingDetector detector;
  // The temporary stream is closed at the end of this statement, so the appended bytes are in the
  // file before the detector returns and the closing version check runs.
  detector.during = [&] { std::ofstream(path_, std::ios::app) << "\n% changed\n"; };
  EXPECT_THROW(analyze_pdf_ocr_augment(path_, numbers_only(), std::nullopt, {}, 200,
                                       DEFAULT_OCR_LANG, {}, detector.services(), cache_),
               SourceChangedError);
  EXPECT_EQ(detector.calls, 1);
  // The engine did read the page. The missing entry below therefore means that the words were
  // withheld, not that there were none.
  EXPECT_EQ(cache_.engine_calls(), 1u);
  // version_ is the version from before the change, the one under which the words would have been
  // stored.
  EXPECT_EQ(cache_.find({version_, 0, 200, std::string(DEFAULT_OCR_LANG), 0}), nullptr);
}

}  // namespace
}  // namespace quorvel
