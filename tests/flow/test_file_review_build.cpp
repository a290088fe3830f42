// The review model's pure functions and the record built from an analysis.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/analysis_control.h"
#include "base/text.h"
#include "flow/file_review_build.h"
#include "pdf/source_version.h"
#include "review/file_review.h"
#include "support/cancel_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Checks the steps that lead from user input and a PDF to a FileReview. The pure functions come
// first: count labels, switches from flags, custom words, name targets and finding labels, mostly
// as tables of input and expected result. The fixture then runs build_file_review on a real Greek
// PDF and checks the finished record, followed by the ways in which it gives none: a source
// changed on the way, a cancelled analysis and a missing file.
TEST(FileCountLabel, IsSingularForOneOnly) {
  const std::vector<std::pair<long long, std::string>> cases = {
      {0, "0 αρχεία"}, {1, "1 αρχείο"}, {2, "2 αρχεία"}, {12, "12 αρχεία"}};
  for (const auto& [n, label] : cases) EXPECT_EQ(file_count_label(n), label) << n;
}

TEST(OptionsFromFlags, AMissingFlagIsAnUncheckedBox) {
  // An empty map turns every switch off; the defaults of DetectionOptions are not used to fill the
  // gaps.
  const DetectionOptions none = options_from_flags({});
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) EXPECT_FALSE(none.*field) << name;

  // An explicit false and a missing name give the same result, and an unknown name is ignored
  // without an error.
  const DetectionOptions some =
      options_from_flags({{"phones", true}, {"afm", false}, {"no_such_switch", true}});
  // The table pairs each name with a pointer to its member, so a switch added there is checked
  // here without a change to the test.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) {
    EXPECT_EQ(some.*field, name == std::string_view("phones")) << name;
  }

  std::map<std::string, bool, std::less<>> every;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) every[std::string(name)] = true;
  EXPECT_EQ(options_from_flags(every), fixtures::options_with_all(true));
}

TEST(ParseCustomWords, SplitsAtNewlinesCommasAndSemicolons) {
  struct Case {
    const char* raw;
    std::vector<std::string> phrases;
  };
  // Empty pieces are dropped and each phrase is trimmed, but duplicates stay. A tab within a
  // phrase does not split it, and the \r of a Windows line end goes with the trimming.
  const std::vector<Case> cases = {
      {"", {}},
      {" ,;\n\n ; \r\t,", {}},
      {" Γιώργος , Μαρία;;Κώστας\n\n Ελένη Παππά ", {"Γιώργος", "Μαρία", "Κώστας", "Ελένη Παππά"}},
      {"Νίκος\tΠαππάς", {"Νίκος\tΠαππάς"}},
      {"Άννα\r\nΆννα", {"Άννα", "Άννα"}},
      // The white-space set of strip(): a no-break space and an ideographic
      // space go, U+001C counts as white space too.
      {"\u00a0Ζωή\u3000,\x1c\x1fΛένα", {"Ζωή", "Λένα"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_custom_words(c.raw), c.phrases) << c.raw;
}

TEST(CombinedNameTargets, AddsALoneShortWordWhole) {
  const NameTargets short_word = combined_name_targets({"Ίων"}, {});
  NameTargets expected = build_targets(std::vector<std::string>{"Ίων"});
  EXPECT_TRUE(expected.empty()) << "build_targets skips words under four letters";
  // "Ίων" has three letters, so build_targets gives nothing for it. The normalised word is added
  // whole, or the user's entry would match nothing.
  expected.insert(normalize_word(std::u32string(U"Ίων")));
  EXPECT_EQ(short_word, expected);

  const NameTargets phrase = combined_name_targets({}, {"Ίων Δραγούμης"});
  EXPECT_EQ(phrase, build_targets(std::vector<std::string>{"Ίων Δραγούμης"}));
  // The exception is for an entry that is a single word. Inside a phrase the short word is still
  // skipped.
  EXPECT_FALSE(phrase.contains(normalize_word(std::u32string(U"Ίων"))));

  const NameTargets both = combined_name_targets({"Δραγούμης"}, {"Ίων", "Παύλος Μελάς"});
  NameTargets union_of = build_targets(std::vector<std::string>{"Δραγούμης", "Ίων", "Παύλος Μελάς"});
  union_of.insert(normalize_word(std::u32string(U"Ίων")));
  // Single words are added whole from either list and whatever their length, so "Δραγούμης" is
  // inserted as well as "Ίων". "Παύλος Μελάς" adds only what build_targets makes of it.
  union_of.insert(normalize_word(std::u32string(U"Δραγούμης")));
  EXPECT_EQ(both, union_of);
  EXPECT_TRUE(combined_name_targets({}, {}).empty());
}

TEST(FormatFindingLabel, WritesKindTextPageAndSuffixes) {
  auto finding = [](FindingType type, std::string text, int page, std::string source,
                    std::optional<std::string> context = std::nullopt) {
    Finding f(type, std::move(text), page, std::move(source));
    f.association_context = std::move(context);
    return f;
  };
  // The kind's name is taken from finding_type_label, so the cases check the layout of the label
  // and not the wording of the kinds.
  const std::string afm(finding_type_label(FindingType::AFM));
  const std::string phone(finding_type_label(FindingType::PHONE));
  const std::string number(finding_type_label(FindingType::ALL_NUMBERS));
  struct Case {
    Finding f;
    std::string label;
  };
  // Pages are stored from 0 and shown from 1, so page 2 reads σελ. 3. An uncertain context adds
  // REVIEW, and a tax number that failed its check also asks for a visual confirmation. An empty
  // text gets a placeholder only in the uncertain footer case; with the plain footer context it
  // stays blank.
  const std::vector<Case> cases = {
      {finding(FindingType::AFM, "094012345", 0, "regex"), afm + ":  094012345   (σελ. 1)"},
      {finding(FindingType::PHONE, "2101234567", 2, "regex", "numeric_column_uncertain"),
       phone + ":  2101234567   (σελ. 3) — REVIEW"},
      {finding(FindingType::AFM, "094012346", 1, "tax_label_failed_afm"),
       afm + ":  094012346   (σελ. 2) — REVIEW — Χρειάζεται οπτική επιβεβαίωση"},
      {finding(FindingType::ALL_NUMBERS, "", 0, "all_numbers", "numeric_footer_uncertain"),
       number + ":  Αριθμός σελίδας — μη αναγνώσιμος   (σελ. 1) — REVIEW"},
      {finding(FindingType::ALL_NUMBERS, "", 4, "all_numbers", "footer"),
       number + ":     (σελ. 5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_finding_label(c.f), c.label) << c.f;
}

// ---------------------------------------------------------------- the record

class BuildFileReview : public ::testing::Test {
 protected:
  // Must stay above pdf_: members are initialised in the order they are declared, and pdf_ writes
  // its file into this directory.
  fixtures::TempDir dir_;
  const fs::path pdf_ = fixtures::greek_native_pdf(dir_ / "doc.pdf");
  // Every switch but the stamp search, which reads the page's pictures.
  const DetectionOptions options_ = [] {
    DetectionOptions o = fixtures::options_with_all(true);
    o.stamp = false;
    return o;
  }();
};

TEST_F(BuildFileReview, TakesTheVersionTheFindingsAndTheirDefaults) {
  int calls = 0;
  const FileReview review =
      build_file_review(pdf_, options_, {}, [&calls](int, int) { ++calls; });

  EXPECT_GT(calls, 0);
  EXPECT_EQ(review.path, pdf_);
  EXPECT_EQ(review.source_version, document_version(pdf_));
  EXPECT_EQ(review.analysis_options, options_);
  EXPECT_EQ(review.augmentation_status, "not_verified");
  ASSERT_FALSE(review.findings.empty());
  // The ticks belong to the findings by index, so the loop below may run only if both lists have
  // the same length.
  ASSERT_EQ(review.checked.size(), review.findings.size());
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    EXPECT_EQ(review.checked[i], default_finding_checked(*review.findings[i], options_))
        << *review.findings[i];
    // Each finding carries the record's version too, which ties it to the exact bytes that were
    // analysed.
    EXPECT_EQ(review.findings[i]->source_version, review.source_version);
  }
}

TEST_F(BuildFileReview, AFileChangedDuringTheAnalysisGivesNoRecord) {
  const std::string bytes = fixtures::read_file(pdf_);
  bool rewritten = false;
  EXPECT_THROW(build_file_review(pdf_, options_, {},
                                 [&](int, int) {
                                   // Progress may be reported several times; the file is rewritten
                                   // at the first call only. By then the analysis is under way, so
                                   // the change falls between its start and its end.
                                   if (rewritten) return;
                                   rewritten = true;
                                   fixtures::write_file(pdf_, bytes + "\n% changed\n");
                                 }),
               SourceChangedError);
  // Shows that the callback really ran and the exception was not raised before the file was
  // touched.
  EXPECT_TRUE(rewritten);
}

TEST_F(BuildFileReview, ASetTokenCancelsTheAnalysis) {
  // Unset when the scope opens, set at the analysis's first question.
  fixtures::SetAfterQueries token(2);
  // The outer check alone would pass on the exception the scope throws as it closes. This flag
  // shows that the analysis itself stopped.
  bool cancelled_inside = false;
  // The scope asks once more as it closes, and the token is set by then.
  EXPECT_THROW(analysis_scope(&token,
                              [&] {
                                // The first exception is swallowed here, so the one that leaves
                                // analysis_scope comes from its closing check.
                                try {
                                  build_file_review(pdf_, options_, {});
                                } catch (const AnalysisCancelled&) {
                                  cancelled_inside = true;
                                }
                              }),
               AnalysisCancelled);
  EXPECT_TRUE(cancelled_inside);
}

TEST_F(BuildFileReview, AFileThatCannotBeReadGivesTheFileSystemsError) {
  // Any standard exception will do; what matters is that a missing file does not come back as an
  // empty record.
  EXPECT_THROW(build_file_review(dir_ / "missing.pdf", options_, {}), std::exception);
}

}  // namespace
}  // namespace quorvel
