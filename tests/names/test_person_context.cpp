/*
 * Checks when a native given-name finding counts as proven by its own fields and so earns HIGH
 * confidence. The tests start from one finding that passes, then spoil a single property or swap
 * the text and expect bound_evidence to refuse it. They share one temporary resources folder, set
 * up once for the suite, whose lexicon holds three names. A test that points the resource setting
 * elsewhere has to put it back for the others.
 */
#include "names/person_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "lexicons/lexicons.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A resources folder whose given-name lexicon holds a few names.
class BoundEvidence : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<fixtures::TempDir>();
    root_ = dir_->path();
    fs::create_directories(root_ / "lexicons");
    fixtures::write_file(root_ / "lexicons" / "greek_given_names.json",
                         R"({"schema_version": 1, "transliteration": {}, "names": [
                             {"name": "Μαρία", "gender": "female"},
                             {"name": "Ελένη", "gender": "female"},
                             {"name": "Γιώργος", "gender": "male"}]})");
    // A folder without a lexicon file, used to make the lexicon read fail.
    fs::create_directories(root_ / "empty" / "lexicons");
    set_resource_dir_for_tests(root_);
  }
  static void TearDownTestSuite() {
    // The setting is cleared before the folder is deleted, so it does not point at a path that is
    // gone.
    set_resource_dir_for_tests({});
    dir_.reset();
  }

  // A finding as the trusted native given-name pass builds it.
  static Finding trusted(std::string text) {
    Finding f(FindingType::NAME, std::move(text), 0, "native_given_name");
    f.bbox = BBox{10, 10, 50, 20};
    f.bbox_parts = {BBox{10, 10, 50, 20}};
    f.source_version = "3f2a";
    f.association_context = "trusted_native_given";
    return f;
  }

  // Held by pointer so that the suite set-up and tear-down decide when the folder is created and
  // deleted, not static initialisation.
  static std::unique_ptr<fixtures::TempDir> dir_;
  static fs::path root_;
};

std::unique_ptr<fixtures::TempDir> BoundEvidence::dir_;
fs::path BoundEvidence::root_;

// The baseline for the cases below. Without it they could pass simply because the starting finding
// was refused.
TEST_F(BoundEvidence, TheTrustedFindingPassesAndIsHigh) {
  const Finding f = trusted("Μαρία");
  EXPECT_TRUE(bound_evidence(f));
  EXPECT_EQ(f.confidence(), Confidence::HIGH);
}

TEST_F(BoundEvidence, CopiesThatLoseTheProofAreReview) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(Finding&);
  };
  const Case cases[] = {
      {"two parts",
       [](Finding& f) {
         // The second part repeats the first, so it is the number of parts that fails and not
         // their place.
         f.bbox_parts.push_back(BBox{10, 10, 50, 20});
       }},
      {"no parts", [](Finding& f) { f.bbox_parts.clear(); }},
      {"part differs from the box", [](Finding& f) { f.bbox_parts[0].x1 = 49; }},
      {"OCR flag", [](Finding& f) { f.ocr_only = true; }},
      {"not rendered", [](Finding& f) { f.visibility = Visibility::NON_RENDERING; }},
      {"other context", [](Finding& f) { f.association_context = "bounded_person_role"; }},
      {"no context", [](Finding& f) { f.association_context.reset(); }},
      {"zero width",
       [](Finding& f) {
         f.bbox = BBox{0, 0, 0, 10};
         // The part is set to the new box so that the two still agree and the bad edge is the sole
         // fault. The next cases do the same.
         f.bbox_parts = {*f.bbox};
       }},
      {"negative x0",
       [](Finding& f) {
         f.bbox = BBox{-1, 0, 10, 10};
         f.bbox_parts = {*f.bbox};
       }},
      {"not finite",
       [](Finding& f) {
         f.bbox = BBox{0, 0, std::numeric_limits<double>::infinity(), 10};
         f.bbox_parts = {*f.bbox};
       }},
      {"NaN",
       [](Finding& f) {
         f.bbox = BBox{0, 0, std::nan(""), 10};
         f.bbox_parts = {*f.bbox};
       }},
      {"no box", [](Finding& f) { f.bbox.reset(); }},
      {"no version", [](Finding& f) { f.source_version.reset(); }},
      {"empty version", [](Finding& f) { f.source_version = ""; }},
  };
  for (const Case& c : cases) {
    // A fresh finding for each case keeps one change from leaking into the next.
    Finding f = trusted("Μαρία");
    c.change(f);
    EXPECT_FALSE(bound_evidence(f)) << c.what;
    // The confidence falls with the proof: a copy that keeps its source and text but lost one
    // property is no longer HIGH.
    EXPECT_EQ(f.confidence(), Confidence::REVIEW) << c.what;
  }
}

TEST_F(BoundEvidence, TextMustBeAKnownGreekGivenNameInTitleOrUpperCase) {
  struct Case {
    std::string text;
    bool expected;
  };
  // Γιώργο passes as a declined form of Γιώργος. A hyphenated name needs both halves in the
  // lexicon, so Μαρία-Γιάννης fails because Γιάννης is not among the three names.
  const Case cases[] = {
      {"Μαρία", true},
      {"Μαρία,", true},  // cleaning strips the comma
      {"«Μαρία»", true},
      {"(Μαρία).", true},
      {"Μαρι\u0301α", true},  // a combining accent composes first
      {"ΜΑΡΙΑ", true},        // upper case
      {"Μαρίας", true},       // a declined form
      {"Γιώργο", true},
      {"Μαρία-Ελένη", true},       // both halves known
      {"Μαρία\u2011Ελένη", true},  // non-breaking hyphen joins
      {"μαρία", false},
      {"ΜαΡία", false},
      {"Μαρία-ελένη", false},       // not title case
      {"Μαρία\u2013Ελένη", false},  // an en dash does not join
      {"Μαρία-Γιάννης", false},     // second half unknown
      {"Αθηνά", false},             // not a given name of the lexicon
      {"Maria", false},             // Latin letters
      {"Μαρία Ελένη", false},       // two words
      {"Μ", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bound_evidence(trusted(c.text)), c.expected) << c.text;
  }
}

TEST_F(BoundEvidence, LexiconErrorsPropagate) {
  // The earlier tests have already used the good lexicon, so the throw also shows that a change of
  // folder is noticed.
  set_resource_dir_for_tests(root_ / "empty");
  EXPECT_ANY_THROW(bound_evidence(trusted("Μαρία")));
  // Earlier tests fail before the lexicon is read.
  Finding ocr = trusted("Μαρία");
  // The flag is refused first, so this returns false even though the lexicon cannot be read.
  ocr.ocr_only = true;
  EXPECT_FALSE(bound_evidence(ocr));
  set_resource_dir_for_tests(root_);
  // The failed read is not remembered: with the folder restored the same text passes again. The
  // restored setting also serves the tests that follow.
  EXPECT_TRUE(bound_evidence(trusted("Μαρία")));
}

}  // namespace
}  // namespace quorvel
