/*
 * Keeps correction contexts per output on a holder, and gathers the runs and contexts found from a
 * window up through its parents, as the chain that both lookups below search.
 */
#include "gui/residual_correction_context_gui.h"

#include <QWidget>

#include "gui/run_owner.h"

namespace quorvel {

void CorrectionContextHolder::store_correction_context(const std::filesystem::path& output,
                                                       std::string output_version,
                                                       SourceContext context) {
  // The map is created by the first store. A later store under the same key replaces version and
  // context together, so the pair always comes from one call.
  if (!contexts_) contexts_.emplace();
  contexts_->insert_or_assign(correction_context_key(output),
                              StoredCorrectionContext{std::move(output_version), std::move(context)});
}

std::vector<CorrectionLink> correction_chain(QWidget* window) {
  std::vector<CorrectionLink> chain;
  // The order is nearest first: a dialog whose parent is a top-level window gives two links, its
  // own at index 0. A null window gives an empty chain.
  for (QWidget* w = window; w != nullptr; w = w->parentWidget()) {
    CorrectionLink link;
    // The casts are independent, as a widget may be an owner, a holder, both or neither; with
    // neither, its link is still added with nothing set.
    if (const auto* owner = dynamic_cast<const RunOwner*>(w)) link.run = owner->output_run();
    if (const auto* holder = dynamic_cast<const CorrectionContextHolder*>(w)) {
      link.contexts = holder->correction_contexts();
    }
    chain.push_back(std::move(link));
  }
  return chain;
}

std::optional<SourceContext> source_context_for(QWidget* window,
                                                const std::filesystem::path& output,
                                                const nlohmann::ordered_json& report) {
  // The chain is rebuilt on each call, so it follows the current parents and runs.
  return source_context_for(correction_chain(window), output, report);
}

SourceContext require_correction_context(QWidget* window, const std::filesystem::path& output,
                                         const nlohmann::ordered_json& report) {
  return require_correction_context(correction_chain(window), output, report);
}

}  // namespace quorvel
