// verify_export through fake services: every reason, its place in the
// report and the status words, with counters that show no check runs twice.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/record_stamps.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "review/review_selection.h"
#include "support/review_fixtures.h"

using namespace quorvel;
using Json = ReportJson;
namespace fs = std::filesystem;
namespace R = preflight_reasons;

namespace {

// Runs verify_export on paths that no fake opens. A Scenario holds the inputs and the answer of
// each service; its services() wraps the answers in lambdas that count calls and check arguments,
// while a few, such as the audit and the merge of regions, pass on to the real defaults. One table
// alters a fresh Scenario per case and compares reasons, verdict, status words and counters. The
// later tests cover key order, counting of occurrences, page classes, errors that must propagate
// and hits on unticked values. Each test holds a TestDigestKey while it builds reports.
const std::string kSource(64, 'a');
// Stamped on a finding or region to make it belong to another version of the source than kSource.
const std::string kOlder(64, 'c');
// Distinct from both source versions, so a check that mixed up the source and the output would
// fail the comparison in assert_version.
const std::string kOutputVersion(64, 'b');
const fs::path kSourcePath = "/docs/in/πηγή.pdf";
const fs::path kOutputPath = "/docs/out/πηγή_vezizeed.pdf";

// Pages are zero-based here and one-based in the report, so page 2 is reported as 3. The box is 50
// wide from `x`: findings at x 10 and x 100 span 10 to 60 and 100 to 150, and count as two
// occurrences even with equal type and page.
Finding finding(FindingType type, std::string text, int page, double x = 10) {
  Finding f(type, std::move(text), page, "regex");
  f.bbox = BBox{x, 10, x + 50, 20};
  f.source_version = kSource;
  return f;
}

// The status alone does not prove paint: with `boxes` at 0 the finding is still reported as not
// painted.
PaintOutcome painted(const Finding& f, int boxes = 1) {
  PaintOutcome outcome{f, PaintStatus::painted};
  outcome.box_count = boxes;
  return outcome;
}

// The box, x 10 to 40, lies inside that of a default finding, x 10 to 60. On page 0 the hit
// therefore falls on the painted AFM.
ResidualFinding hit(int page) {
  ResidualFinding h;
  h.page_number = page;
  h.text = "EL0000";
  h.label = "IBAN";
  h.bbox_parts = {BBox{10, 10, 40, 20}};
  return h;
}

// The two arguments drive two separate reasons. The status stays "completed" whatever they are, so
// a case with `failed` 1 (covered 0) proves that the verdict reads the counts and not only the
// status word.
Json coverage(int failed = 0, int missing = 0) {
  return Json{{"submitted_boxes", 1},
              {"acknowledged_boxes", 1},
              {"expected_parts", 1},
              {"missing_expected_parts", missing},
              {"rendered_boxes_covered", 1 - failed},
              {"rendered_boxes_failed", failed},
              {"status", "completed"},
              {"scope", "Submitted interiors and every expected occurrence part; independent "
                        "residual scan remains mandatory"}};
}

// `hits` is passed apart from the two lists so that a case can make them disagree: cleared {0},
// retained {} and 2 hits leave position 1 in neither list.
Json cleared_evidence(std::vector<int> cleared, std::vector<int> retained, int hits) {
  return Json{{"status", "completed"},
              {"raw_alerts", hits},
              {"verified_paint_artifacts", static_cast<int>(cleared.size())},
              {"remaining_alerts", static_cast<int>(retained.size())},
              {"retained_indices", retained},
              {"cleared_indices", cleared},
              {"verified_occurrences", Json::array()},
              {"verified_context_replays", Json::array()},
              {"decisions", Json::array()},
              {"blocking_groups", Json::array()}};
}

// The page is left at its default, which the report shows as page 1. Only the version differs
// between the cases that use this.
StructuredRegion region(const std::string& version) {
  StructuredRegion r;
  r.category = "MONEY_AMOUNT";
  r.region = {1, 2, 3, 4};
  r.source_version = version;
  r.reason = "unresolved_cell_evidence";
  return r;
}

// Text and no image on each page, which the verdict classes as native.
SourceAnalysis native_pages(int pages) {
  SourceAnalysis analysis;
  analysis.version = kSource;
  for (int i = 0; i < pages; ++i) {
    analysis.texts.push_back("Αριθμός φορολογικού μητρώου του δηλούντος " + std::to_string(i));
    analysis.has_images.push_back(false);
  }
  return analysis;
}

// One export and the answers of every fake service: by default a full
// export of one painted AFM that passes every check.
struct Scenario {
  // The base that each case departs from: one selected AFM on the first page, at the default x of
  // 10.
  std::vector<Finding> selected = {finding(FindingType::AFM, "123456789", 0)};
  // Built from `selected[0]`, so `selected` has to stay declared above it: members are initialised
  // in the order of declaration. A case that changes the finding later must also rebuild the
  // outcome if the two should agree.
  std::vector<PaintOutcome> outcomes = {painted(selected[0])};
  VerifyExportOptions options;
  std::set<std::string> authorized;  // texts whose person state is authorised
  std::set<std::string> uncovered;   // texts whose outcome does not cover them
  // Each flag makes one person validator throw. They are separate so that a case can tell whether
  // the second validator still runs after the first has refused.
  bool review_raises = false;
  bool geometry_raises = false;
  // A function and not a stored value, as are the answers below, so that a case can throw from the
  // service as well as return something else.
  std::function<Json()> inspect = [] { return coverage(); };
  std::set<fs::path> changed;  // files whose version check fails
  // The page count of the output. It has to equal the number of pages in `analysis`, one by
  // default, or the hidden-data step fails.
  std::function<int()> sanitized = [] { return 1; };
  std::function<SourceAnalysis()> analysis = [] { return native_pages(1); };
  // By default each hit is retained: two hits give retained {0, 1} and cleared {}. A case that
  // wants a hit cleared by adjudication must replace this.
  std::function<Json(const ResidualScanResult&)> assess = [](const ResidualScanResult& scan) {
    std::vector<int> all;
    for (std::size_t i = 0; i < scan.findings.size(); ++i) all.push_back(static_cast<int>(i));
    return cleared_evidence({}, all, static_cast<int>(scan.findings.size()));
  };

  // Counters live in the Scenario and not in the services, so they add up over several runs of one
  // Scenario. Checks of call counts need a fresh one.
  std::map<std::string, int> calls;
  std::map<fs::path, int> version_checks;

  Scenario() {
    options.source_version = kSource;
    options.augmentation_status = "completed";
    // Clean, without hits, and bound to the output version; the binding is what lets the verdict
    // check that the output is still the scanned file.
    options.residual = ResidualScanResult{true, {}, kOutputVersion};
  }

  // The lambdas hold `this`, so the Scenario must outlive the returned services and stay where it
  // is. They read its fields when called, not when built, so a later change to an answer still
  // takes effect.
  VerdictServices services() {
    VerdictServices s;
    // A default VerdictServices holds the real implementations. The lambdas that forward to it
    // keep their own copy.
    const VerdictServices real;
    s.audit = [this, real](const ReviewSelection& selection, const FileReview& review) {
      ++calls["audit"];
      return real.audit(selection, review);
    };
    // Looked up by text alone, so findings with equal text share one state. What is not listed as
    // authorised is UNRESOLVED, which by itself adds no reason here, because the validators are
    // fakes too.
    s.person_state = [this](const ReviewSelection&, const FileReview&, const Finding& f) {
      ++calls["person_state"];
      return authorized.contains(f.text) ? PersonState::AUTHORIZED_FOR_VEZIZEION
                                         : PersonState::UNRESOLVED;
    };
    s.validate_person_review = [this](const FileReview&) {
      ++calls["validate_person_review"];
      // The message carries a person's name. The cases compare `reasons` with an exact list of
      // constants, so a reason built from the message would fail them.
      if (review_raises) throw ReviewRequiredError("PERSON REVIEW: Μαρία Παπαδοπούλου");
    };
    s.validate_person_geometry = [this](const FileReview&) {
      ++calls["validate_person_geometry"];
      if (geometry_raises) throw ReviewRequiredError("PERSON REVIEW: μη έγκυρη σελίδα.");
    };
    s.merge_regions = [this, real](std::span<const StructuredRegion> regions) {
      ++calls["merge_regions"];
      return real.merge_regions(regions);
    };
    s.aggregate = [this, real](std::span<const StructuredRegion> regions) {
      ++calls["aggregate"];
      return real.aggregate(regions);
    };
    // Geometry is ignored: coverage is whatever the case says, keyed by the finding's text.
    s.outcome_covers_finding = [this](const PaintOutcome&, const Finding& f) {
      ++calls["outcome_covers_finding"];
      return !uncovered.contains(f.text);
    };
    s.inspect_boxes = [this](const fs::path& output, const std::vector<PaintOutcome>&,
                             const std::vector<Finding>&) {
      ++calls["inspect_boxes"];
      EXPECT_EQ(output, kOutputPath);
      return inspect();
    };
    // Counted per path, because the source and the output are checked through the same service.
    s.assert_version = [this](const fs::path& path, const std::optional<std::string>& expected) {
      ++version_checks[path];
      // Ties each path to its own expected version. A call for the output without a version, as an
      // unbound scan might cause, would fail here.
      EXPECT_EQ(expected, path == kSourcePath ? options.source_version : kOutputVersion);
      if (changed.contains(path)) throw SourceChangedError();
    };
    // Either returns the output's page count or throws, depending on the case; both ways of
    // failing end in the same hidden-data reason.
    s.verify_sanitized = [this](const fs::path& output) {
      ++calls["verify_sanitized"];
      EXPECT_EQ(output, kOutputPath);
      return sanitized();
    };
    s.source_analysis = [this](const fs::path& source) {
      ++calls["source_analysis"];
      EXPECT_EQ(source, kSourcePath);
      // The answer is evaluated inside the call, so an `analysis` that throws does so from within
      // the service, as a failed read would.
      return std::make_shared<const SourceAnalysis>(analysis());
    };
    // Only the scan reaches the case's answer; the paths, findings and outcomes are dropped.
    s.assess_residuals = [this](const fs::path&, const fs::path&, const ResidualScanResult& scan,
                                const std::vector<Finding>&, const std::vector<PaintOutcome>&,
                                const std::vector<Finding>&) {
      ++calls["assess_residuals"];
      return assess(scan);
    };
    // The real function builds the review block, so the keys and the binding seen in the report
    // are not the fake's.
    s.make_review = [this, real](const ResidualScanOutcome& residual, const Json& evidence,
                                 const std::optional<std::string>& version) {
      ++calls["make_review"];
      return real.make_review(residual, evidence, version);
    };
    // Works on the report in place, so the call has to reach the real function for the summary to
    // appear.
    s.refresh_summary = [this, real](Json& report) {
      ++calls["refresh_summary"];
      real.refresh_summary(report);
    };
    return s;
  }

  Json run(const AnalysisFindings<Finding>& chosen) {
    return verify_export(kSourcePath, kOutputPath, chosen, outcomes, options, services());
  }
  // Reads the inputs at the time of the call and builds new services, so a test may alter the
  // Scenario between two runs.
  Json run() { return verify_export(kSourcePath, kOutputPath, selected, outcomes, options, services()); }
};

// Starts from an explicit array so that no reasons gives [] and not null; the report holds [] on
// PASS and the two would not compare equal.
Json names(std::vector<const char*> reasons) {
  Json list = Json::array();
  for (const char* reason : reasons) list.push_back(reason);
  return list;
}

// One row of the table: a change to a passing Scenario and what the report must then say.
// `reasons` is compared in order, so a row fixes the position of each reason as well as its
// presence.
struct ReasonCase {
  const char* name;
  std::function<void(Scenario&)> set_up;
  std::vector<const char*> reasons;
  const char* verdict;
  const char* version_status;
  const char* hidden;
  const char* residual_status;
  // Further expectations of the case, on the report and the fakes' counters.
  std::function<void(const Json&, Scenario&)> check = nullptr;
};

// Passing the list as a whole gives an array even for a single item, so one row becomes a list
// holding one object and not the object itself.
Json rows(std::initializer_list<Json> items) { return Json(items); }

// Each case names only its departure from the passing default, so an unexpected extra reason
// points to a side effect of that one change. The last case combines many of them to fix the order
// of the reasons.
TEST(VerifyExport, EachConditionGivesItsReasonsInPlace) {
  fixtures::TestDigestKey key;
  // Page 2 is reported as 3, and x 100 keeps its box clear of the AFM's. It has no outcome unless
  // a case adds one.
  const Finding second = finding(FindingType::IBAN, "GR1601101250000000012300695", 2, 100);
  const std::vector<ReasonCase> cases = {
      {"full export, clean scan bound to the output", [](Scenario&) {}, {}, "PASS", "valid",
       "completed", "clean"},
      {"quick export", [](Scenario& s) { s.options.residual = ResidualScanSkipped{}; },
       {R::RESIDUAL_SKIPPED}, "WARNING", "valid", "completed", "skipped"},
      {"no residual outcome", [](Scenario& s) { s.options.residual = std::monostate{}; },
       {R::RESIDUAL_MISSING}, "FAIL", "valid", "completed", "failed"},
      {"authorised occurrence without paint",
       [](Scenario& s) {
         // The name is known to the analysis but neither selected nor painted. It therefore gives
         // the reason for authorised findings and not NOT_PAINTED, which concerns selected ones.
         s.options.detected_findings = AnalysisFindings<Finding>(
             {s.selected[0], finding(FindingType::NAME, "Μαρία", 0, 200)});
         s.authorized = {"Μαρία"};
       },
       {R::AUTHORIZED_NOT_PAINTED}, "FAIL", "valid", "completed", "clean"},
      {"authorised occurrence with proven paint", [](Scenario& s) { s.authorized = {"123456789"}; },
       {}, "PASS", "valid", "completed", "clean"},
      {"person review refused", [](Scenario& s) { s.review_raises = true; }, {R::PERSON_REVIEW},
       "FAIL", "valid", "completed", "clean",
       [](const Json&, Scenario& s) {
         // A refusal by the first validator ends the step, so the geometry is not looked at. This
         // is also why two refusals give the reason once.
         EXPECT_EQ(s.calls["validate_person_review"], 1);
         EXPECT_EQ(s.calls["validate_person_geometry"], 0);
       }},
      {"person geometry refused", [](Scenario& s) { s.geometry_raises = true; },
       {R::PERSON_REVIEW}, "FAIL", "valid", "completed", "clean"},
      {"both validators refuse", [](Scenario& s) { s.review_raises = s.geometry_raises = true; },
       {R::PERSON_REVIEW}, "FAIL", "valid", "completed", "clean"},
      {"a rendered box is not dark", [](Scenario& s) { s.inspect = [] { return coverage(1, 0); }; },
       {R::RENDERED_COVERAGE_FAILED}, "FAIL", "valid", "completed", "clean",
       [](const Json& r, Scenario&) {
         // A failed inspection that did complete is kept in the report with all of its counts.
         EXPECT_EQ(r["pixel_coverage"], coverage(1, 0));
       }},
      {"an expected part is not acknowledged",
       [](Scenario& s) { s.inspect = [] { return coverage(0, 2); }; }, {R::EXPECTED_PARTS_FAILED},
       "FAIL", "valid", "completed", "clean"},
      {"the inspection raises",
       [](Scenario& s) { s.inspect = []() -> Json { throw ValueError("cannot render"); }; },
       {R::RENDERED_COVERAGE_UNVERIFIED}, "FAIL", "valid", "completed", "clean",
       [](const Json& r, Scenario&) {
         // When the inspection throws, a bare status takes the place of the map and the text of
         // the error is not carried over.
         EXPECT_EQ(r["pixel_coverage"], (Json{{"status", "failed"}}));
       }},
      {"the inspection's map lacks a count after a failed box",
       [](Scenario& s) {
         s.inspect = [] {
           // The failed box is judged before the missing key is noticed. The first reason has to
           // survive the error, so both are expected, in that order.
           Json map = coverage(1, 0);
           map.erase("missing_expected_parts");
           return map;
         };
       },
       {R::RENDERED_COVERAGE_FAILED, R::RENDERED_COVERAGE_UNVERIFIED}, "FAIL", "valid",
       "completed", "clean"},
      {"a structured region of this version",
       [](Scenario& s) {
         // A region of the current version asks for a look by a person and no more: the verdict
         // drops to WARNING, not FAIL.
         s.options.detected_findings = AnalysisFindings<Finding>(
             s.selected, std::vector<StructuredRegion>{region(kSource)});
       },
       {R::STRUCTURED_REGIONS}, "WARNING", "valid", "completed", "clean"},
      {"a structured region of an older version",
       [](Scenario& s) {
         // The same region with an older stamp adds a second reason, and that one makes the
         // verdict FAIL.
         s.options.detected_findings = AnalysisFindings<Finding>(
             s.selected, std::vector<StructuredRegion>{region(kOlder)});
       },
       {R::STRUCTURED_VERSION, R::STRUCTURED_REGIONS}, "FAIL", "valid", "completed", "clean",
       [](const Json& r, Scenario&) {
         // The outdated region is still counted and listed, so a wrong version does not hide it
         // from the report.
         EXPECT_EQ(r["unresolved_structured_regions"], 1);
         EXPECT_EQ(r["structured_review_regions"],
                   rows({{{"page", 1}, {"category", "MONEY_AMOUNT"}, {"count", 1}}}));
       }},
      {"painted with no boxes", [](Scenario& s) { s.outcomes[0].box_count = 0; },
       {R::NOT_PAINTED}, "FAIL", "valid", "completed", "clean",
       [](const Json& r, Scenario&) {
         // Zero boxes count as unpainted although the status says painted: of one selected
         // occurrence, none is painted and one is unresolved.
         EXPECT_EQ(r["issues"], rows({{{"page", 1}, {"category", "AFM"}, {"count", 1}}}));
         EXPECT_EQ(r["unresolved_occurrences"], 1);
         EXPECT_EQ(r["painted_occurrences"], 0);
         EXPECT_EQ(r["selected_occurrences"], 1);
       }},
      {"painted boxes that do not cover the finding",
       [](Scenario& s) { s.uncovered = {"123456789"}; }, {R::NOT_PAINTED}, "FAIL", "valid",
       "completed", "clean"},
      {"an outcome of another status",
       [](Scenario& s) { s.outcomes[0].status = PaintStatus::no_bbox; }, {R::NOT_PAINTED}, "FAIL",
       "valid", "completed", "clean"},
      {"no outcome for a second selected finding",
       [&](Scenario& s) { s.selected.push_back(second); }, {R::NOT_PAINTED}, "FAIL", "valid",
       "completed", "clean",
       [](const Json& r, Scenario&) {
         // Only the finding without an outcome becomes an issue; the AFM beside it keeps its proof
         // of paint.
         EXPECT_EQ(r["issues"], rows({{{"page", 3}, {"category", "IBAN"}, {"count", 1}}}));
         EXPECT_EQ(r["painted_occurrences"], 1);
       }},
      {"clipped finding bound to the source version",
       [](Scenario& s) {
         // A finding that does not render needs no paint as long as it comes from the verified
         // source version. It then has a counter of its own, so painted and unresolved are both 0.
         s.selected[0].visibility = Visibility::NON_RENDERING;
         // Rebuilt after the visibility is set, so that the outcome holds the changed finding.
         s.outcomes = {PaintOutcome{s.selected[0], PaintStatus::non_rendering}};
       },
       {}, "PASS", "valid", "completed", "clean",
       [](const Json& r, Scenario&) {
         EXPECT_EQ(r["non_rendering_occurrences"], 1);
         EXPECT_EQ(r["painted_occurrences"], 0);
         EXPECT_EQ(r["unresolved_occurrences"], 0);
       }},
      {"clipped finding bound to another version",
       [](Scenario& s) {
         s.selected[0].visibility = Visibility::NON_RENDERING;
         // The stamp no longer matches the version of the export, so the claim that the finding
         // does not render proves nothing and it counts as unpainted.
         s.selected[0].source_version = kOlder;
         s.outcomes = {};
       },
       {R::NOT_PAINTED}, "FAIL", "valid", "completed", "clean"},
      {"clipped finding without a source version",
       [](Scenario& s) {
         s.selected[0].visibility = Visibility::NON_RENDERING;
         s.outcomes = {PaintOutcome{s.selected[0], PaintStatus::non_rendering}};
         // Without a version to compare with, the finding's own stamp cannot be confirmed. One
         // missing value thus gives two reasons, and FAIL in place of the WARNING that a missing
         // version gives alone.
         s.options.source_version.reset();
       },
       {R::NOT_PAINTED, R::SOURCE_UNVERIFIED}, "FAIL", "not_verified", "completed", "clean"},
      {"manual pass failed with equal counts",
       [](Scenario& s) {
         // The flag is enough to fail, even with 2 boxes drawn and 2 painted.
         s.options.manual_ok = false;
         s.options.manual_selected = s.options.manual_painted = 2;
       },
       {R::MANUAL}, "FAIL", "valid", "completed", "clean"},
      {"three manual boxes drawn, two painted",
       [](Scenario& s) {
         // The opposite case: the flag keeps its default and the difference of 3 against 2 fails
         // alone.
         s.options.manual_selected = 3;
         s.options.manual_painted = 2;
       },
       {R::MANUAL}, "FAIL", "valid", "completed", "clean"},
      {"OCR pass failed", [](Scenario& s) { s.options.augmentation_status = "failed"; },
       {R::OCR_FAILED}, "FAIL", "valid", "completed", "clean"},
      {"OCR pass not verified", [](Scenario& s) { s.options.augmentation_status = "not_verified"; },
       {R::OCR_UNVERIFIED}, "WARNING", "valid", "completed", "clean"},
      {"no source version", [](Scenario& s) { s.options.source_version.reset(); },
       {R::SOURCE_UNVERIFIED}, "WARNING", "not_verified", "completed", "clean"},
      {"source changed, one residual hit",
       [](Scenario& s) {
         // Adjudication compares against the source, so it must not run once the source has
         // changed. The hit then stays an alert.
         s.changed = {kSourcePath};
         s.options.residual = ResidualScanResult{false, {hit(1)}, kOutputVersion};
       },
       {R::SOURCE_VERSION, R::RESIDUAL_ALERTS}, "FAIL", "failed", "completed", "detected",
       [](const Json& r, Scenario& s) {
         EXPECT_EQ(s.calls["assess_residuals"], 0);
         // The zeros mean that nothing was adjudicated, not that nothing was found: the hit still
         // shows in `residual_pages`, on page 2 for zero-based page 1.
         EXPECT_EQ(r["residual_evidence"], (Json{{"status", "not_verified"}, {"raw_alerts", 0},
                                                 {"remaining_alerts", 0},
                                                 {"verified_paint_artifacts", 0}}));
         EXPECT_EQ(r["residual_pages"], rows({{{"page", 2}, {"count", 1}}}));
       }},
      {"structure check raises",
       [](Scenario& s) { s.sanitized = []() -> int { throw ValueError("Hidden-data verification failed: text layer"); }; },
       {R::HIDDEN_DATA}, "FAIL", "valid", "failed", "clean",
       [](const Json& r, Scenario& s) {
         // The page count comes from the check that threw, so it stays 0, and the source is not
         // analysed at all.
         EXPECT_EQ(r["page_count"], 0);
         EXPECT_EQ(s.calls["source_analysis"], 0);
       }},
      {"source analysis raises",
       [](Scenario& s) { s.analysis = []() -> SourceAnalysis { throw std::runtime_error("unreadable"); }; },
       {R::HIDDEN_DATA}, "FAIL", "valid", "failed", "clean"},
      {"output with one page more", [](Scenario& s) { s.sanitized = [] { return 2; }; },
       {R::HIDDEN_DATA}, "FAIL", "valid", "failed", "clean",
       [](const Json& r, Scenario&) {
         // The output's count is recorded before it is compared with the source's single page. The
         // mismatch, 2 against 1, ends the step before a page is classed, so the classes stay 0.
         EXPECT_EQ(r["page_count"], 2);
         EXPECT_EQ(r["classification_counts"],
                   (Json{{"native", 0}, {"scanned", 0}, {"mixed", 0}}));
       }},
      {"residual scan without output version",
       [](Scenario& s) { s.options.residual = ResidualScanResult{true, {}, std::nullopt}; },
       {R::RESIDUAL_UNBOUND}, "WARNING", "valid", "completed", "clean"},
      {"output changed after the scan", [](Scenario& s) { s.changed = {kOutputPath}; },
       {R::OUTPUT_CHANGED}, "FAIL", "valid", "completed", "clean"},
      {"ink left unread on a page of a clean scan",
       [](Scenario& s) { s.options.residual = ResidualScanResult{true, {}, kOutputVersion, {1}}; },
       {R::UNREAD_INK}, "WARNING", "valid", "completed", "clean"},
      {"ink left unread says where",
       [](Scenario& s) {
         // The pages with unread ink come first and the places second. Both are zero-based.
         s.options.residual = ResidualScanResult{
             true, {}, kOutputVersion, {1, 3},
             {UnreadInk{1, BBox{72, 100.5, 300, 120}}, UnreadInk{3, BBox{60, 700, 200, 712}}}};
       },
       {R::UNREAD_INK}, "WARNING", "valid", "completed", "clean",
       [](const Json& r, Scenario&) {
         // Pages 1 and 3 are written as 2 and 4, with the coordinates unchanged.
         EXPECT_EQ(r["unread_ink"],
                   (Json::array({Json{{"page", 2}, {"bbox", Json::array({72, 100.5, 300, 120})}},
                                 Json{{"page", 4}, {"bbox", Json::array({60, 700, 200, 712})}}})));
       }},
      {"ink left unread beside a residual hit",
       [](Scenario& s) {
         // The two conditions are independent: the hit makes the verdict FAIL and the unread ink
         // is still named after it.
         s.options.residual = ResidualScanResult{false, {hit(0)}, kOutputVersion, {0, 2}};
       },
       {R::RESIDUAL_ALERTS, R::UNREAD_INK}, "FAIL", "valid", "completed", "detected"},
      {"ink left unread where every hit is cleared",
       [](Scenario& s) {
         // Clearing the hit says nothing about ink that the scan could not read, so the warning
         // remains while the scan status turns "clean".
         s.options.residual = ResidualScanResult{false, {hit(0)}, kOutputVersion, {0}};
         s.assess = [](const ResidualScanResult&) { return cleared_evidence({0}, {}, 1); };
       },
       {R::UNREAD_INK}, "WARNING", "valid", "completed", "clean"},
      {"scan not clean without findings",
       [](Scenario& s) { s.options.residual = ResidualScanResult{false, {}, kOutputVersion}; },
       {R::RESIDUAL_ALERTS}, "FAIL", "valid", "completed", "detected"},
      {"every hit cleared",
       [](Scenario& s) {
         // The scan itself is not clean, yet two hits with two cleared leave no alert, so the
         // status and the verdict are those of a clean scan.
         s.options.residual = ResidualScanResult{false, {hit(0), hit(0)}, kOutputVersion};
         s.assess = [](const ResidualScanResult&) { return cleared_evidence({0, 1}, {}, 2); };
       },
       {}, "PASS", "valid", "completed", "clean"},
      {"hits cleared but the count of cleared falls short",
       [](Scenario& s) {
         s.options.residual = ResidualScanResult{false, {hit(0), hit(0)}, kOutputVersion};
         // Nothing is retained, but only 1 of 2 hits is cleared. An empty retained list must not
         // be enough for a PASS.
         s.assess = [](const ResidualScanResult&) { return cleared_evidence({0}, {}, 2); };
       },
       {R::RESIDUAL_ALERTS}, "FAIL", "valid", "completed", "detected"},
      {"one hit retained",
       [](Scenario& s) {
         s.options.residual = ResidualScanResult{false, {hit(0), hit(4)}, kOutputVersion};
         s.assess = [](const ResidualScanResult&) { return cleared_evidence({0}, {1}, 2); };
       },
       {R::RESIDUAL_ALERTS}, "FAIL", "valid", "completed", "detected",
       [](const Json& r, Scenario&) {
         // The adjudication's answer enters the report as it was given.
         EXPECT_EQ(r["residual_evidence"], cleared_evidence({0}, {1}, 2));
         // Only the retained hit is listed: position 1, on zero-based page 4. The cleared hit on
         // page 0 is left out.
         EXPECT_EQ(r["residual_pages"], rows({{{"page", 5}, {"count", 1}}}));
       }},
      {"adjudication raises",
       [](Scenario& s) {
         s.options.residual = ResidualScanResult{false, {hit(0), hit(4)}, kOutputVersion};
         s.assess = [](const ResidualScanResult&) -> Json { throw ValueError("render failed"); };
       },
       {R::RESIDUAL_ALERTS}, "FAIL", "valid", "completed", "detected",
       [](const Json& r, Scenario&) {
         // On an error both hits remain alerts and none is cleared, so a failed adjudication can
         // only make the verdict stricter.
         EXPECT_EQ(r["residual_evidence"], (Json{{"status", "failed"}, {"raw_alerts", 2},
                                                 {"remaining_alerts", 2},
                                                 {"verified_paint_artifacts", 0}}));
         EXPECT_EQ(r["residual_pages"],
                   rows({{{"page", 1}, {"count", 1}}, {{"page", 5}, {"count", 1}}}));
       }},
      {"adjudication lists a position past the hits",
       [](Scenario& s) {
         s.options.residual = ResidualScanResult{false, {hit(0), hit(4)}, kOutputVersion};
         // With two hits the valid positions are 0 and 1, so a retained 2 refers to nothing.
         s.assess = [](const ResidualScanResult&) { return cleared_evidence({0}, {2}, 2); };
       },
       {R::RESIDUAL_ALERTS}, "FAIL", "valid", "completed", "detected",
       [](const Json& r, Scenario&) {
         // Such an answer is treated like an adjudication that threw: it is discarded whole, so
         // the page of the hit it had cleared is listed again.
         EXPECT_EQ(r["residual_evidence"]["status"], "failed");
         EXPECT_EQ(r["residual_pages"].size(), 2u);
       }},
      {"unbound scan, hits all cleared",
       [](Scenario& s) {
         s.options.residual = ResidualScanResult{false, {hit(0)}, std::nullopt};
         s.assess = [](const ResidualScanResult&) { return cleared_evidence({0}, {}, 1); };
       },
       {R::RESIDUAL_UNBOUND}, "WARNING", "valid", "completed", "clean",
       [](const Json& r, Scenario& s) {
         // A missing output version does not prevent adjudication. The hit is cleared and only the
         // missing binding is left as a reason.
         EXPECT_EQ(s.calls["assess_residuals"], 1);
         EXPECT_EQ(r["residual_pages"], Json::array());
       }},
      {"everything wrong at once",
       [&](Scenario& s) {
         // Added first, because the list of known findings below is built from `selected[0]` and
         // `second`.
         s.selected.push_back(second);
         s.options.detected_findings = AnalysisFindings<Finding>(
             {s.selected[0], second, finding(FindingType::NAME, "Μαρία", 0, 200)},
             std::vector<StructuredRegion>{region(kOlder)});
         s.authorized = {"Μαρία"};
         s.review_raises = true;
         // One failed box and one missing part, so both coverage reasons are expected side by
         // side.
         s.inspect = [] { return coverage(1, 1); };
         s.options.manual_ok = false;
         s.options.augmentation_status = "failed";
         // With the source changed as well, the hit set below is not adjudicated and stays an
         // alert.
         s.changed = {kSourcePath, kOutputPath};
         // Three pages against the single one of the source, which fails the hidden-data step.
         s.sanitized = [] { return 3; };
         s.options.residual = ResidualScanResult{false, {hit(0)}, kOutputVersion};
       },
       {R::AUTHORIZED_NOT_PAINTED, R::PERSON_REVIEW, R::RENDERED_COVERAGE_FAILED,
        R::EXPECTED_PARTS_FAILED, R::STRUCTURED_VERSION, R::NOT_PAINTED, R::MANUAL, R::OCR_FAILED,
        R::SOURCE_VERSION, R::HIDDEN_DATA, R::OUTPUT_CHANGED, R::RESIDUAL_ALERTS,
        R::STRUCTURED_REGIONS},
       "FAIL", "failed", "failed", "detected"},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Scenario per case, so that neither changes nor counters carry over to the next.
    Scenario s;
    c.set_up(s);
    const Json report = s.run();
    // Compares the whole list, so a missing, repeated, extra or misplaced reason fails.
    EXPECT_EQ(report["reasons"], names(c.reasons));
    EXPECT_EQ(report["preflight_status"], c.verdict);
    EXPECT_EQ(report["source_version_status"], c.version_status);
    EXPECT_EQ(report["hidden_data_sanitization_status"], c.hidden);
    EXPECT_EQ(report["residual_scan_status"], c.residual_status);
    // WARNING and FAIL share one message; only PASS has its own.
    EXPECT_EQ(report["message"], std::string(c.verdict) == "PASS"
                                     ? "No detected residual PII. Sanitization checks completed."
                                     : "Manual review required. Export is not fully verified.");
    if (c.check) c.check(report, s);
    // No check runs twice; the source and the output are each checked once
    // at most, a person state once per known finding, a cover test once per
    // outcome.
    const std::size_t known =
        s.options.detected_findings ? s.options.detected_findings->size() : s.selected.size();
    // Upper bounds only, since a failed step may rightly skip later services. In the last case the
    // analysis knows 3 findings and there is 1 outcome, so person_state may run 3 times and the
    // cover test once.
    for (const auto& [service, count] : s.calls) {
      const std::size_t bound = service == "person_state"             ? known
                                : service == "outcome_covers_finding" ? s.outcomes.size()
                                                                      : 1;
      EXPECT_LE(static_cast<std::size_t>(count), bound) << service;
    }
    // These run exactly once in each case, whatever else fails. Looking up a service that was not
    // called yields 0, so a skipped one fails here too.
    for (const char* once : {"audit", "merge_regions", "aggregate", "inspect_boxes",
                             "make_review", "refresh_summary"})
      EXPECT_EQ(s.calls[once], 1) << once;
    // The map holds only paths that were checked, so a check that is skipped passes and a second
    // one on the same file does not.
    for (const auto& [path, count] : s.version_checks) EXPECT_EQ(count, 1) << path;
  }
}

TEST(VerifyExport, BuildsTheRecordInFileOrder) {
  fixtures::TestDigestKey key;
  // A fixed time makes the stamp comparable. The 250 microseconds show that the fraction is padded
  // to six digits: ".000250".
  const record_stamps::Clock previous = record_stamps::install_clock([] {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1767225600) +
                                                 std::chrono::microseconds(250));
  });
  Scenario s;
  // AFM, IBAN, AFM: the counts must be 2 and 1 with AFM first, as it is seen first. The last two
  // are known but not selected, and the verdict still is PASS.
  s.options.detected_findings = AnalysisFindings<Finding>(
      {s.selected[0], finding(FindingType::IBAN, "GR16", 0, 100),
       finding(FindingType::AFM, "987654321", 1)});
  const Json report = s.run();
  // The earlier clock is put back before the checks, so that later tests do not run on the fixed
  // time.
  record_stamps::install_clock(previous);

  std::vector<std::string> keys;
  // Walks the report in its stored order; comparing two objects would not state the sequence as
  // plainly as a list of names.
  for (const auto& [name, value] : report.items()) keys.push_back(name);
  const std::vector<std::string> expected = {
      "input_filename", "output_filename", "timestamp_utc", "page_count",
      "classification_counts", "finding_counts_by_category", "selected_occurrences",
      "painted_occurrences", "non_rendering_occurrences", "unresolved_occurrences",
      "ocr_augmentation_status", "unresolved_structured_regions", "structured_review_regions",
      "manual_selected", "manual_painted", "source_version_status",
      "hidden_data_sanitization_status", "residual_scan_status", "preflight_status",
      "preflight_status_origin", "pixel_coverage", "residual_evidence", "message", "issues",
      "residual_pages", "reasons", "person_review", "residual_review",
      "residual_review_summary", "product_preflight_status"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(report["input_filename"], "πηγή.pdf");
  EXPECT_EQ(report["output_filename"], "πηγή_vezizeed.pdf");
  EXPECT_EQ(report["timestamp_utc"], "2026-01-01T00:00:00.000250+00:00");
  EXPECT_EQ(report["page_count"], 1);
  EXPECT_EQ(report["classification_counts"], (Json{{"native", 1}, {"scanned", 0}, {"mixed", 0}}));
  // Keys in order of each category's first known finding.
  EXPECT_EQ(report["finding_counts_by_category"].dump(), R"({"AFM":2,"IBAN":1})");
  // Compared as text, not as an object, the line above fixes the order of the keys too.
  EXPECT_EQ(report["ocr_augmentation_status"], "completed");
  EXPECT_EQ(report["unresolved_structured_regions"], 0);
  EXPECT_EQ(report["structured_review_regions"], Json::array());
  EXPECT_EQ(report["preflight_status_origin"], "automatic");
  EXPECT_EQ(report["person_review"]["source_version"], kSource);
  // The source half comes from the options and the output half from the scan's own version.
  EXPECT_EQ(report["residual_review"]["binding"],
            (Json{{"source", kSource}, {"output", kOutputVersion}}));
  EXPECT_EQ(report["product_preflight_status"], "PASS");
}

TEST(VerifyExport, CountsEachOccurrenceOnceAndSortsIssues) {
  fixtures::TestDigestKey key;
  Scenario s;
  const Finding iban = finding(FindingType::IBAN, "GR16", 2);
  const Finding amka = finding(FindingType::AMKA, "01017012345", 0, 300);
  // Same type and page as the next one, and only the box differs, so the two are separate
  // occurrences that share one row of issues.
  const Finding afm_a = finding(FindingType::AFM, "111111111", 0, 100);
  const Finding afm_b = finding(FindingType::AFM, "222222222", 0, 200);
  // The painted AFM twice, and the unpainted ones out of page and category
  // order, one of them twice.
  s.selected = {s.selected[0], iban, amka, afm_a, s.selected[0], afm_b, iban};
  const Json report = s.run();
  // Seven entries make five occurrences, since the painted AFM and the IBAN are each given twice.
  // One is painted, which leaves four unresolved.
  EXPECT_EQ(report["selected_occurrences"], 5);
  EXPECT_EQ(report["painted_occurrences"], 1);
  EXPECT_EQ(report["unresolved_occurrences"], 4);
  // Rows are ordered by page and then by category, not by the order of selection, where the IBAN
  // of page 3 came first.
  EXPECT_EQ(report["issues"],
            rows({{{"page", 1}, {"category", "AFM"}, {"count", 2}},
                  {{"page", 1}, {"category", "AMKA"}, {"count", 1}},
                  {{"page", 3}, {"category", "IBAN"}, {"count", 1}}}));
}

TEST(VerifyExport, AnOccurrenceGivenTwiceHoldsItsLastFinding) {
  fixtures::TestDigestKey key;
  Scenario s;
  Finding clipped = s.selected[0];
  clipped.visibility = Visibility::NON_RENDERING;  // same occurrence key
  // Both orders are tried, so that neither "first wins" nor "clipped wins" could pass.
  for (const bool last_clipped : {true, false}) {
    SCOPED_TRACE(last_clipped);
    // Without outcomes the occurrence can only be resolved by not rendering, so the result shows
    // which of the two findings was kept.
    s.outcomes = {};
    s.selected = last_clipped ? std::vector<Finding>{s.selected[0], clipped}
                              : std::vector<Finding>{clipped, s.selected[0]};
    const Json report = s.run();
    EXPECT_EQ(report["selected_occurrences"], 1);
    EXPECT_EQ(report["non_rendering_occurrences"], last_clipped ? 1 : 0);
    EXPECT_EQ(report["reasons"], last_clipped ? Json::array() : names({R::NOT_PAINTED}));
  }
}

TEST(VerifyExport, ClassifiesSourcePagesUntilOneCannotBeRead) {
  fixtures::TestDigestKey key;
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    // No value stands for a page whose images could not be read.
    std::vector<std::optional<bool>> images;
    Json classes;
    bool fails;
  };
  const std::string text = "Αριθμός φορολογικού μητρώου του δηλούντος";
  // A page with text is native without images and mixed with them; a page without text is scanned
  // either way. The last two cases stop at a page whose images are unknown, once by an empty entry
  // and once because the list is too short.
  const std::vector<Case> cases = {
      {"native, scanned, mixed", {text, "", text}, {false, true, true},
       Json{{"native", 1}, {"scanned", 1}, {"mixed", 1}}, false},
      {"a scan with images counts as scanned", {"", ""}, {true, false},
       Json{{"native", 0}, {"scanned", 2}, {"mixed", 0}}, false},
      {"unreadable images on the third page", {text, "", text}, {false, true, std::nullopt},
       Json{{"native", 1}, {"scanned", 1}, {"mixed", 0}}, true},
      {"fewer image entries than pages", {text, text}, {false},
       Json{{"native", 1}, {"scanned", 0}, {"mixed", 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    const int pages = static_cast<int>(c.texts.size());
    // The output's count follows the source's, so a mismatch of pages cannot be what fails here.
    s.sanitized = [pages] { return pages; };
    s.analysis = [&c] {
      SourceAnalysis analysis;
      analysis.texts = c.texts;
      analysis.has_images = c.images;
      return analysis;
    };
    const Json report = s.run();
    // Pages classed before the failure keep their counts: in the third case the first two give one
    // native and one scanned, and the third page is in no class.
    EXPECT_EQ(report["classification_counts"], c.classes);
    EXPECT_EQ(report["page_count"], pages);
    EXPECT_EQ(report["hidden_data_sanitization_status"], c.fails ? "failed" : "completed");
    EXPECT_EQ(report["reasons"], c.fails ? names({R::HIDDEN_DATA}) : Json::array());
  }
}

// Not a std::exception: the guards let it through.
struct ExitRequest {};

// Some steps have no guard, because an error there leaves no sound report to return; the others
// turn a std::exception into a reason. An object of another type must pass through even a guarded
// step.
TEST(VerifyExport, UnguardedStepsAndForeignErrorsPropagate) {
  fixtures::TestDigestKey key;
  const std::vector<std::pair<const char*, std::function<void(VerdictServices&)>>> cases = {
      {"audit", [](VerdictServices& s) {
         s.audit = [](const ReviewSelection&, const FileReview&) -> Json { throw KeyError("x"); };
       }},
      {"person state", [](VerdictServices& s) {
         s.person_state = [](const ReviewSelection&, const FileReview&, const Finding&)
             -> PersonState { throw std::runtime_error("x"); };
       }},
      {"merge of regions", [](VerdictServices& s) {
         s.merge_regions = [](std::span<const StructuredRegion>)
             -> std::vector<StructuredRegion> { throw std::runtime_error("x"); };
       }},
      {"review block", [](VerdictServices& s) {
         s.make_review = [](const ResidualScanOutcome&, const Json&,
                            const std::optional<std::string>&) -> Json {
           throw std::runtime_error("x");
         };
       }},
      {"exit request in a guarded step", [](VerdictServices& s) {
         // The same service throwing ReviewRequiredError gives PERSON_REVIEW in the table above;
         // only the type of what is thrown differs.
         s.validate_person_review = [](const FileReview&) { throw ExitRequest{}; };
       }},
      {"exit request in the inspection", [](VerdictServices& s) {
         s.inspect_boxes = [](const fs::path&, const std::vector<PaintOutcome>&,
                              const std::vector<Finding>&) -> Json { throw ExitRequest{}; };
       }},
  };
  for (const auto& [name, replace] : cases) {
    SCOPED_TRACE(name);
    Scenario s;
    VerdictServices services = s.services();
    // Replaces one service after the set is built, so the others still answer as in a passing
    // export and the error can only come from this one.
    replace(services);
    // Accepts a thrown object of whatever type, as ExitRequest does not derive from
    // std::exception.
    EXPECT_ANY_THROW(
        verify_export(kSourcePath, kOutputPath, s.selected, s.outcomes, s.options, services));
  }
}

// A residual hit reads a value of the analysis that the export left
// unpainted (an IBAN at x 200 on page 1; the selected AFM lies at x 10).
TEST(VerifyExport, AHitOnAValueTheUserUntickedIsKeptNotAnAlert) {
  fixtures::TestDigestKey key;
  const Finding iban = finding(FindingType::IBAN, "EL0000", 0, 200);
  // The box is 30 wide. At 205 it spans 205 to 235, inside the IBAN's 200 to 250 and clear of the
  // AFM's 10 to 60. At 40 it spans 40 to 70, which overlaps the AFM and does not reach the IBAN.
  const auto at = [](double x, std::string text) {
    ResidualFinding h = hit(0);
    h.text = std::move(text);
    h.bbox_parts = {BBox{x, 10, x + 30, 20}};
    return h;
  };
  struct Case {
    const char* what;
    bool unticked_by_user;
    ResidualFinding hit;
    const char* verdict;
  };
  // A hit is kept only if the user decided against the value, the hit lies on it and reads the
  // same text. Each failing case breaks one of these. The first case also shows that the space in
  // "EL 0000" does not matter.
  const Case cases[] = {
      {"unticked in the review, read where it is", true, at(205, "EL 0000"), "PASS"},
      {"never decided on, only unticked from the start", false, at(205, "EL0000"), "FAIL"},
      {"unticked, but the hit also lies on the painted AFM", true, at(40, "EL0000"), "FAIL"},
      {"unticked, but the hit reads another value there", true, at(205, "EL9999"), "FAIL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    s.options.detected_findings = AnalysisFindings<Finding>({s.selected[0], iban});
    s.options.residual = ResidualScanResult{false, {c.hit}, kOutputVersion};
    auto selection = std::make_shared<ReviewSelection>();
    if (c.unticked_by_user) {
      // The IBAN starts out ticked, so that choose(..., false) records a decision by the user. In
      // the second case the selection stays empty, and an IBAN that merely was not exported is
      // still an alert.
      const FileReview review(kSourcePath, {s.selected[0], iban}, {true, true}, kSource);
      selection->choose(review, iban, false);
    }
    s.options.review_selection = selection;
    const Json report = s.run();
    EXPECT_EQ(report["preflight_status"], c.verdict);
    const Json& decision = report["residual_evidence"]["decisions"];
    if (std::string(c.verdict) == "PASS") {
      EXPECT_EQ(report["reasons"], Json::array());
      EXPECT_EQ(report["residual_scan_status"], "clean");
      EXPECT_EQ(report["residual_evidence"]["kept_by_review"], 1);
      // The fake adjudication retains position 0, so it is verify_export that moves the hit to the
      // cleared ones on account of the review.
      EXPECT_EQ(report["residual_evidence"]["cleared_indices"], Json::array({0}));
    } else {
      EXPECT_EQ(report["reasons"], names({R::RESIDUAL_ALERTS}));
      // The counter is absent, not 0, when nothing was kept.
      EXPECT_FALSE(report["residual_evidence"].contains("kept_by_review")) << decision.dump();
    }
  }
}

TEST(VerifyExport, AnEmptySelectionLeavesAPersonOfTheAnalysisUnresolved) {
  fixtures::TestDigestKey key;
  Scenario s;
  s.options.detected_findings = AnalysisFindings<Finding>(
      {s.selected[0], fixtures::person_finding("Μαρία Παπαδοπούλου", 0, {100, 10, 200, 20}, kSource)});
  VerdictServices services = s.services();
  const VerdictServices real;
  // The real person checks replace the two fakes, which would otherwise accept a person nobody has
  // decided on. The other services stay fakes.
  services.validate_person_review = real.validate_person_review;
  services.person_state = real.person_state;
  const Json report =
      verify_export(kSourcePath, kOutputPath, s.selected, s.outcomes, s.options, services);
  // The person is not among the selected findings, so nothing counts as unpainted and the open
  // decision is the only reason.
  EXPECT_EQ(report["reasons"], names({R::PERSON_REVIEW}));
  ASSERT_EQ(report["person_review"]["occurrences"].size(), 1u);
  EXPECT_EQ(report["person_review"]["occurrences"][0]["state"], "UNRESOLVED");
  EXPECT_EQ(report["person_review"]["occurrences"][0]["page"], 1);
  // The report names the person by page and state only; the search covers the whole serialised
  // text, not just the audit entry.
  EXPECT_EQ(report.dump().find("Μαρία"), std::string::npos);
}

}  // namespace
