// The values that each native page's text layer holds, and the confirmed
// names that the text-layer search finds there.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "lexicons/lexicons.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Tax numbers only: the detectors report no name on identity_pdf.
const DetectionOptions kTaxOnly{.afm = true, .adt = false, .names = false};

// Googletest builds a new fixture object for each test, so a test gets its own temporary directory
// and its own copy of the document. `dir_` is already constructed when SetUp writes the PDF into
// it.
class NativeKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    pdf_ = fixtures::identity_pdf(dir_ / "identity.pdf");
  }
  // An empty path undoes the setting made in SetUp, so it does not carry over into tests that
  // follow.
  void TearDown() override { set_resource_dir_for_tests({}); }
  fixtures::TempDir dir_;
  fs::path pdf_;
};

TEST_F(NativeKeys, EveryListedPageHasTheKeysOfItsDetectorsWithoutTheOcrFlag) {
  const std::vector<int> pages = {0, 1};
  const auto keys = native_detect_keys_by_page(pdf_, pages, kTaxOnly, std::nullopt);
  // Page 1 has to be in the map even though nothing is found there: a caller may use `at()` on a
  // listed page, and `at()` throws for a missing key.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys.at(0).contains(NativeKey{FindingType::AFM, "123456789", 0}));
  EXPECT_TRUE(keys.at(1).empty());  // a page without values has its empty entry
  // An OCR-only twin has the same key.
  Finding twin(FindingType::AFM, "123456789", 0, "ocr");
  // The twin differs from the native finding in source and flag alone. A key is made of type, text
  // and page, so both collapse to the same key.
  twin.ocr_only = true;
  EXPECT_TRUE(keys.at(0).contains(native_key(twin)));
}

TEST_F(NativeKeys, ConfirmedNamesJoinOnlyWhenTheTextLayerSearchFindsThem) {
  const auto name = [](std::string text, int page, bool ocr_only = false) {
    Finding f(FindingType::NAME, std::move(text), page, "ner");
    f.ocr_only = ocr_only;
    return f;
  };
  struct Case {
    const char* what;
    Finding confirmed;
    bool added;
  };
  const std::vector<Case> cases = {
      {"two words the detectors do not report, found by the search",
       name("Γεώργιος Παπαδόπουλος", 0), true},
      {"a name the search does not find", name("Ανδρομάχη Ζερβουδάκη", 0), false},
      {"an OCR-only name, even where the text layer holds it",
       name("Γεώργιος Παπαδόπουλος", 0, true), false},
  };
  const std::vector<int> pages = {0, 1};
  const auto detected = native_detect_keys_by_page(pdf_, pages, kTaxOnly, std::nullopt);
  for (const Case& c : cases) {
    // Starting from a copy of the detected keys and comparing whole maps proves two things: the
    // confirmed name was added where expected, and no other key appeared or vanished on either
    // page.
    auto expected = detected;
    if (c.added) expected[0].insert(native_key(c.confirmed));
    EXPECT_EQ(native_detect_keys_by_page(pdf_, pages, kTaxOnly, std::nullopt,
                                         std::vector<Finding>{c.confirmed}),
              expected)
        << c.what;
  }
}

TEST_F(NativeKeys, OnlyNamesOfListedPagesAreTried) {
  // A name of an unlisted page and a value of another kind change nothing.
  const Finding elsewhere(FindingType::NAME, "Δεύτερη σελίδα", 1, "ner");
  const Finding iban(FindingType::IBAN, "GR1601101250000000012300695", 0, "regex");
  const std::vector<int> first = {0};
  // The two values are dropped for different reasons: the name is on page 1, which is not listed,
  // and the IBAN is on listed page 0 but is not a NAME.
  const auto keys = native_detect_keys_by_page(pdf_, first, kTaxOnly, std::nullopt,
                                               std::vector<Finding>{elsewhere, iban});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys, native_detect_keys_by_page(pdf_, first, kTaxOnly, std::nullopt));
  EXPECT_FALSE(keys.at(0).contains(native_key(iban)));
}

TEST_F(NativeKeys, NoPagesOpenNothingAndAPageOutsideTheDocumentFails) {
  const Finding confirmed(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "ner");
  // No file named missing.pdf is created, so an attempt to open it could not succeed. The empty
  // result shows that an empty page list returns early, even with a confirmed name waiting.
  EXPECT_TRUE(native_detect_keys_by_page(dir_ / "missing.pdf", {}, kTaxOnly, std::nullopt,
                                         std::vector<Finding>{confirmed})
                  .empty());
  // Pages count from 0 and the document ends at page 1. The valid page 0 in front does not rescue
  // the call: it throws and gives no partial map.
  const std::vector<int> beyond = {0, 2};
  EXPECT_THROW(native_detect_keys_by_page(pdf_, beyond, kTaxOnly, std::nullopt), std::out_of_range);
}

}  // namespace
}  // namespace quorvel
