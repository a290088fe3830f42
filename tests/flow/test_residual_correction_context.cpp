// The exact completed-run snapshot of an output, found through a chain of
// windows: the first one that owns a run alone decides; without one, the
// first window that stored a context of the output's bound version.
#include "flow/residual_correction_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "pdf/source_version.h"
#include "residual/residual_correction.h"
#include "support/correction_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::CorrectionOutput;
using output_state::OutputRun;
using output_state::OutputRunFields;

const BBox kBox{150.0, 300.0, 260.0, 312.0};

// GoogleTest builds a new fixture object for each test, so a test may edit, move or delete the
// files behind out_ without affecting the next one.
class ContextTest : public ::testing::Test {
 protected:
  // A run with one document per result: the statement's review record each.
  std::shared_ptr<const OutputRun> run_of(std::vector<FileVezizeionResult> results,
                                          std::vector<std::optional<std::string>> versions) {
    OutputRunFields fields;
    // Reviews, results and output versions are parallel lists: index i of each describes the same
    // document. The caller must therefore pass as many versions as results. The loop has to run
    // before results is moved from on the next line, because its size can't be relied on
    // afterwards.
    for (std::size_t i = 0; i < results.size(); ++i) fields.reviews.push_back(out_.review);
    fields.results = std::move(results);
    fields.output_versions = std::move(versions);
    return std::make_shared<const OutputRun>(std::move(fields));
  }
  // The version that the report says its review belongs to. A recorded or stored version has to
  // equal this one for a lookup to succeed.
  std::string bound() const {
    return out_.report["residual_review"]["binding"]["output"].get<std::string>();
  }
  // Builds a map with one entry, filed under the key computed from the output path. The marker
  // replaces the whole preflight of a copied result, so a test can tell which entry a lookup
  // returned even when review and version are the same.
  CorrectionContexts stored(const fs::path& output, std::string version, std::string marker) {
    SourceContext context{out_.review, out_.result};
    context.result.preflight = nlohmann::ordered_json{{"marker", marker}};
    CorrectionContexts contexts;
    contexts.insert_or_assign(correction_context_key(output),
                              StoredCorrectionContext{std::move(version), std::move(context)});
    return contexts;
  }
  // An empty string means that no context was found, or one without a preflight. "report" means a
  // preflight that did not come from stored(), so neither outcome can be mistaken for a marked
  // entry.
  static std::string marker_of(const std::optional<SourceContext>& context) {
    if (!context || !context->result.preflight) return "";
    const auto* m = context->result.preflight->contains("marker")
                        ? &(*context->result.preflight)["marker"]
                        : nullptr;
    return m ? m->get<std::string>() : "report";
  }

  CorrectionOutput out_{{{0, {kBox}}}};
};

TEST_F(ContextTest, TheOwnersRunAloneDecides) {
  FileVezizeionResult other = out_.result;
  other.output_path = out_.dir / "other.pdf";
  const CorrectionContexts matching = stored(out_.output, bound(), "stored");
  struct Case {
    const char* name;
    std::vector<FileVezizeionResult> results;
    std::vector<std::optional<std::string>> versions;
    bool found;
  };
  // A context is found only when exactly one result has the output's path and the version at that
  // same index equals bound(). In the first row index 0 is other.pdf without a version and index 1
  // is the output with the bound version, so it matches. In the fourth row both entries would
  // match, and that ambiguity counts as a miss.
  const std::vector<Case> cases = {
      {"one result, same version", {other, out_.result}, {std::nullopt, bound()}, true},
      {"another version recorded", {out_.result}, {std::string(64, 'e')}, false},
      {"no version recorded", {out_.result}, {std::nullopt}, false},
      {"two results on the output", {out_.result, out_.result}, {bound(), bound()}, false},
      {"no result on the output", {other}, {bound()}, false},
  };
  for (const Case& c : cases) {
    // The stored context of the asking window is never consulted once a
    // window up the chain owns a run, even when it matches exactly.
    const std::vector<CorrectionLink> chain = {{nullptr, &matching},
                                               {run_of(c.results, c.versions), nullptr},
                                               {run_of({out_.result}, {bound()}), nullptr}};
    // The first link has no run and is passed over, so the second link decides. The third link
    // would match in every row, which means a miss here also proves that the search does not go on
    // past the first run.
    const std::optional<SourceContext> context = source_context_for(chain, out_.output, out_.report);
    EXPECT_EQ(context.has_value(), c.found) << c.name;
    if (context) {
      EXPECT_EQ(context->result.output_path, out_.output) << c.name;
      EXPECT_EQ(context->review, out_.review) << c.name;
    } else {
      try {
        // The throwing variant must fail wherever the optional one comes back empty, with the same
        // user message for each kind of miss.
        require_correction_context(chain, out_.output, out_.report);
        ADD_FAILURE() << c.name;
      } catch (const CorrectionPrerequisiteError& e) {
        EXPECT_EQ(e.user_message(), NO_STORED_PLAN_TEXT) << c.name;
      }
    }
  }
}

TEST_F(ContextTest, WithoutAnOwnerTheFirstMatchingStoredEntryIsTaken) {
  // Filed under the right key with a version other than the bound one, so only the version
  // comparison can reject it. The entry for other.pdf below is the reverse: right version, wrong
  // key.
  const CorrectionContexts stale = stored(out_.output, std::string(64, 'a'), "stale");
  const CorrectionContexts exact = stored(out_.output, bound(), "exact");
  const CorrectionContexts later = stored(out_.output, bound(), "later");
  const CorrectionContexts elsewhere = stored(out_.dir / "other.pdf", bound(), "elsewhere");
  struct Case {
    const char* name;
    std::vector<CorrectionLink> chain;
    std::string marker;
  };
  // In the first row the stale entry matches by path, but its version of 64 times 'a' is not the
  // bound one, so the search moves on to the next link and returns "exact". A mismatch in a stored
  // entry does not end the search, unlike a mismatch in a run.
  const std::vector<Case> cases = {
      {"stale entry, then the master's", {{nullptr, &stale}, {nullptr, &exact}}, "exact"},
      {"first exact entry wins", {{nullptr, &exact}, {nullptr, &later}}, "exact"},
      {"no contexts, then one", {{nullptr, nullptr}, {nullptr, &later}}, "later"},
      {"another output only", {{nullptr, &elsewhere}}, ""},
      {"stale only", {{nullptr, &stale}}, ""},
      {"an empty chain", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(marker_of(source_context_for(c.chain, out_.output, out_.report)), c.marker) << c.name;
  }

  // A relative path and a link to the same file find the entry.
  const fs::path link = out_.dir / "link.pdf";
  fs::create_symlink(out_.output, link);
  const std::vector<CorrectionLink> chain = {{nullptr, &exact}};
  EXPECT_EQ(marker_of(source_context_for(chain, link, out_.report)), "exact");
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow. The check in between is an EXPECT, which lets the restoring line run even when the
  // comparison fails.
  const fs::path previous = fs::current_path();
  fs::current_path(out_.dir.path());
  EXPECT_EQ(marker_of(source_context_for(chain, "statement_vezizeed.pdf", out_.report)), "exact");
  fs::current_path(previous);
}

TEST_F(ContextTest, ContextsAreDeepCopies) {
  const auto run = run_of({out_.result}, {bound()});
  const CorrectionContexts exact = stored(out_.output, bound(), "exact");
  // Both routes are covered: a context taken from a run and one taken from a stored entry.
  for (const std::vector<CorrectionLink>& chain :
       {std::vector<CorrectionLink>{{run, nullptr}}, std::vector<CorrectionLink>{{nullptr, &exact}}}) {
    std::optional<SourceContext> first = source_context_for(chain, out_.output, out_.report);
    ASSERT_TRUE(first);
    // Copied before the edits below, so it keeps the values that the second lookup has to
    // reproduce.
    const std::optional<SourceContext> untouched = first;
    first->review.findings.clear();
    first->review.checked.clear();
    (*first->result.preflight)["added"] = true;
    first->result.findings.clear();
    // Had the first lookup shared its lists or preflight with the run or the map, the clearing and
    // the added key would show up here.
    const std::optional<SourceContext> second = source_context_for(chain, out_.output, out_.report);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->review, untouched->review);
    EXPECT_EQ(second->result, untouched->result);
    // The reviews compare equal just above while their selections must differ, so this is a check
    // of identity and not of content: each lookup has to hand out a selection object of its own.
    EXPECT_NE(second->review.selection, untouched->review.selection);
    EXPECT_NE(second->review.selection, run->reviews()[0].selection);
  }
  EXPECT_FALSE(run->reviews()[0].findings.empty());
}

TEST_F(ContextTest, AChangedSourceIsRefusedOnEitherRoute) {
  const auto run = run_of({out_.result}, {bound()});
  const CorrectionContexts exact = stored(out_.output, bound(), "exact");
  // Kept in memory because two of the edits take the file away from its path; each round writes
  // these bytes back.
  const std::string bytes = fixtures::read_file(out_.source);
  using Edit = std::function<void()>;
  const std::vector<std::pair<const char*, Edit>> edits = {
      {"edited", [&] { fixtures::write_file(out_.source, bytes + "%"); }},
      {"moved", [&] { fs::rename(out_.source, out_.dir / "moved.pdf"); }},
      {"deleted", [&] { fs::remove(out_.source); }},
  };
  for (const auto& [name, edit] : edits) {
    for (const std::vector<CorrectionLink>& chain : {std::vector<CorrectionLink>{{run, nullptr}},
                                                     std::vector<CorrectionLink>{{nullptr, &exact}}}) {
      // Shows that the chain is accepted before the edit, so the refusal below can only come from
      // the edit. It also confirms that the previous round restored the source properly.
      EXPECT_NO_THROW(require_correction_context(chain, out_.output, out_.report)) << name;
      edit();
      try {
        require_correction_context(chain, out_.output, out_.report);
        ADD_FAILURE() << name;
      } catch (const CorrectionPrerequisiteError& e) {
        // The output and its plan still match, so the message must name the changed source and not
        // a missing plan.
        EXPECT_EQ(e.user_message(), SOURCE_CHANGED_TEXT) << name;
      }
      // Only the "moved" edit leaves this file behind. Writing the source afterwards undoes all
      // three edits, whether the path holds altered bytes or nothing.
      if (fs::exists(out_.dir / "moved.pdf")) fs::remove(out_.dir / "moved.pdf");
      fixtures::write_file(out_.source, bytes);
    }
  }
}

TEST_F(ContextTest, AReportWithoutABoundOutputIsTheCallersError) {
  const CorrectionContexts exact = stored(out_.output, bound(), "exact");
  const std::vector<CorrectionLink> chain = {{nullptr, &exact}};
  nlohmann::ordered_json report = out_.report;
  report["residual_review"]["binding"].erase("output");
  // A missing key raises KeyError and not the prerequisite error, so a malformed report is not
  // presented to the user as a missing plan.
  EXPECT_THROW(source_context_for(chain, out_.output, report), KeyError);
  EXPECT_THROW(require_correction_context(chain, out_.output, nlohmann::ordered_json::object()),
               KeyError);
  // A key that is present but null is a different case: it equals no stored version, so the lookup
  // comes back empty without throwing.
  report["residual_review"]["binding"]["output"] = nullptr;
  EXPECT_FALSE(source_context_for(chain, out_.output, report));
}

}  // namespace
}  // namespace quorvel
