// The chain of windows that a correction searches for an output's source
// context: the asking window first, then each parent; a run owner decides
// alone, otherwise the stored contexts of the windows are read.
#include "gui/residual_correction_context_gui.h"

#include <QDialog>
#include <QWidget>
#include <memory>

#include "gui/gui_test_support.h"
#include "gui/run_owner.h"
#include "residual/residual_correction.h"
#include "support/correction_fixtures.h"

namespace quorvel {
namespace {

using gui_test::app;
using output_state::OutputRun;

class OwnerWindow : public QWidget, public RunOwner {
 public:
  std::shared_ptr<const OutputRun> run;
  std::shared_ptr<const OutputRun> output_run() const override { return run; }
  void set_output_run(std::shared_ptr<const OutputRun> next) override { run = std::move(next); }
  void refresh_action_state() override {}
};

class HolderDialog : public QDialog, public CorrectionContextHolder {
 public:
  using QDialog::QDialog;
};

TEST(CorrectionChain, WalksTheParentsAndReadsTheirContexts) {
  app();
  const BBox box{150.0, 300.0, 260.0, 312.0};
  fixtures::CorrectionOutput out({{0, {box}}});
  const std::string bound = out.report["residual_review"]["binding"]["output"];

  OwnerWindow owner;
  auto* middle = new HolderDialog(&owner);
  auto* plain = new QDialog(middle);
  auto* asking = new HolderDialog(plain);

  const std::vector<CorrectionLink> empty_chain = correction_chain(asking);
  ASSERT_EQ(empty_chain.size(), 4u);
  for (const CorrectionLink& link : empty_chain) {
    EXPECT_FALSE(link.run);
    EXPECT_EQ(link.contexts, nullptr);
  }
  EXPECT_FALSE(source_context_for(asking, out.output, out.report));

  // The asking window's stale entry, its grandparent's exact one.
  asking->store_correction_context(out.output, std::string(64, 'a'), {out.review, out.result});
  FileVezizeionResult marked = out.result;
  marked.error = "marked";
  middle->store_correction_context(out.output, bound, {out.review, marked});
  const std::vector<CorrectionLink> chain = correction_chain(asking);
  EXPECT_EQ(chain[0].contexts, asking->correction_contexts());
  EXPECT_EQ(chain[1].contexts, nullptr);
  EXPECT_EQ(chain[2].contexts, middle->correction_contexts());
  std::optional<SourceContext> found = source_context_for(asking, out.output, out.report);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->result.error, "marked");

  // A later store for the same output replaces the entry.
  asking->store_correction_context(out.dir / "." / "statement_vezizeed.pdf", bound,
                                   {out.review, out.result});
  EXPECT_EQ(asking->correction_contexts()->size(), 1u);
  found = source_context_for(asking, out.output, out.report);
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->result.error);

  // Once the top window holds a run, its run alone decides: it names
  // another output, so there is no context.
  FileVezizeionResult other = out.result;
  other.output_path = out.dir / "other.pdf";
  output_state::OutputRunFields fields;
  fields.reviews = {out.review};
  fields.results = {other};
  fields.output_versions = {bound};
  owner.run = std::make_shared<const OutputRun>(std::move(fields));
  EXPECT_EQ(correction_chain(asking)[3].run, owner.run);
  EXPECT_FALSE(source_context_for(asking, out.output, out.report));
  try {
    require_correction_context(asking, out.output, out.report);
    ADD_FAILURE();
  } catch (const CorrectionPrerequisiteError& e) {
    EXPECT_EQ(e.user_message(), NO_STORED_PLAN_TEXT);
  }
}

}  // namespace
}  // namespace quorvel
