/*
 * Finds the review and export result behind a written output, and hands out a detached copy only
 * while the recorded version equals the one bound in the report. Completed runs are searched
 * first; stored contexts count only when no link holds a run. The requiring variant turns a
 * missing context or changed source into a prerequisite error.
 */
#include "flow/residual_correction_context.h"

#include "base/errors.h"
#include "base/json_text.h"
#include "residual/residual_correction.h"

namespace quorvel {

namespace fs = std::filesystem;
using json_text::member;

fs::path correction_context_key(const fs::path& output) {
  // Without absolute, a relative path of which nothing exists could stay relative and miss its
  // stored entry.
  return fs::weakly_canonical(fs::absolute(output));
}

namespace {

bool same_version(const std::optional<std::string>& recorded, const nlohmann::ordered_json& bound) {
  // An output recorded without a version never matches.
  return recorded && bound.is_string() && *recorded == bound.get_ref<const std::string&>();
}

}  // namespace

std::optional<SourceContext> source_context_for(std::span<const CorrectionLink> chain,
                                                const fs::path& output,
                                                const nlohmann::ordered_json& report) {
  const nlohmann::ordered_json& bound =
      member(member(member(report, "residual_review"), "binding"), "output");
  for (const CorrectionLink& link : chain) {
    if (!link.run) continue;
    std::size_t index = 0;
    try {
      index = link.run->output_index(output);
    } catch (const ValueError&) {
      return std::nullopt;
    }
    if (!same_version(link.run->output_versions().at(index), bound)) return std::nullopt;
    return SourceContext{link.run->reviews().at(index), link.run->results().at(index)}.deep_copy();
  }
  const fs::path key = correction_context_key(output);
  for (const CorrectionLink& link : chain) {
    if (link.contexts == nullptr) continue;
    const auto it = link.contexts->find(key);
    // A stale entry does not end the search: with B bound, a link storing A is passed over for a
    // later one storing B.
    if (it != link.contexts->end() && bound.is_string() &&
        it->second.output_version == bound.get_ref<const std::string&>()) {
      return it->second.context.deep_copy();
    }
  }
  return std::nullopt;
}

SourceContext require_correction_context(std::span<const CorrectionLink> chain,
                                         const fs::path& output,
                                         const nlohmann::ordered_json& report) {
  std::optional<SourceContext> context = source_context_for(chain, output, report);
  if (!context) throw CorrectionPrerequisiteError(NO_STORED_PLAN_TEXT);
  try {
    // Checked after the lookup, so a missing plan is reported ahead of a changed source.
    context->review.validate_source();
  } catch (const std::exception&) {
    throw CorrectionPrerequisiteError(SOURCE_CHANGED_TEXT);
  }
  return std::move(*context);
}

}  // namespace quorvel
