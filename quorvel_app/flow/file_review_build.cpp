// The review model's functions: inputs, labels, and building and extending
// one document's record.
#include <string>
#include <utility>

#include "analysis/vezizeor_analysis.h"
#include "base/count_words.h"
#include "base/text.h"
#include "flow/file_review_build.h"
#include "pdf/source_version.h"
#include "review/file_review.h"

namespace quorvel {

std::string file_count_label(long long n) {
  return counted(n, count_words::FILES);
}

// Looping over the field table rather than over the flags is what drops keys that name no switch.
// Each switch is written whether or not its flag was found, so nothing from the DetectionOptions
// defaults survives.
DetectionOptions options_from_flags(const std::map<std::string, bool, std::less<>>& flags) {
  DetectionOptions options;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) {
    const auto flag = flags.find(name);
    options.*field = flag != flags.end() && flag->second;
  }
  return options;
}

std::vector<std::string> parse_custom_words(std::string_view raw_text) {
  const std::u32string text = text::to_u32(raw_text);
  std::vector<std::string> phrases;
  std::size_t start = 0;
  // The bound is inclusive: with start equal to the size, one last empty segment is cut and then
  // dropped. When no separator is left, end becomes the size and start the size plus one, which
  // ends the loop. "a,;b" is cut into "a", "" and "b" and gives the two phrases a and b.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(U"\n,;", start);
    if (end == std::u32string::npos) end = text.size();
    const std::u32string_view phrase =
        text::strip(std::u32string_view(text).substr(start, end - start));
    if (!phrase.empty()) phrases.push_back(text::to_utf8(phrase));
    start = end + 1;
  }
  return phrases;
}

NameTargets combined_name_targets(const std::vector<std::string>& saved_words,
                                  const std::vector<std::string>& custom_words) {
  std::vector<std::u32string> phrases;
  for (const auto* words : {&saved_words, &custom_words}) {
    for (const std::string& word : *words) phrases.push_back(text::to_u32(word));
  }
  NameTargets targets = build_targets(phrases);
  // The second pass adds whole words to what build_targets returned. The saved phrase "Li" splits
  // into one word, so its normalized form goes in; "Li Wu" splits into two and gets nothing here
  // beyond what build_targets made of it.
  for (const std::u32string& phrase : phrases) {
    if (text::split(phrase).size() != 1) continue;
    std::u32string whole = normalize_word(phrase);
    if (!whole.empty()) targets.insert(std::move(whole));
  }
  return targets;
}

std::string format_finding_label(const Finding& finding) {
  std::string suffix;
  if (finding.confidence() == Confidence::REVIEW) suffix += " — REVIEW";
  if (const auto status = finding.validation_status(); status && !status->empty()) {
    suffix += " — Χρειάζεται οπτική επιβεβαίωση";
  }
  std::string shown = finding.text;
  // Only an empty text is replaced; a footer finding whose text was read shows that text.
  if (shown.empty() && finding.association_context == "numeric_footer_uncertain") {
    shown = "Αριθμός σελίδας — μη αναγνώσιμος";
  }
  return std::string(finding_type_label(finding.type)) + ":  " + shown + "   (σελ. " +
         std::to_string(finding.page_number + 1) + ")" + suffix;
}

FileReview build_file_review(const std::filesystem::path& path, const DetectionOptions& options,
                             const NameTargets& name_targets,
                             const std::function<void(int, int)>& progress_callback) {
  // The version is taken before the analysis and asserted after it, so the findings cannot belong
  // to another state of the file than the version stored with them.
  const std::string version = document_version(path);
  const AnalysisFindings<Finding> findings =
      analyze_pdf(path, options, name_targets, DEFAULT_DPI, DEFAULT_OCR_LANG, progress_callback);
  assert_version(path, version);
  std::vector<bool> checked;
  checked.reserve(findings.size());
  // checked runs parallel to findings: entry i is the check of finding i, so both must keep the
  // same length and order.
  for (const Finding& f : findings) checked.push_back(default_finding_checked(f, options));
  return FileReview(path, share_findings(findings), std::move(checked), version, options);
}

int merge_new_findings(FileReview& review, const SharedFindings& new_findings,
                       const SavedChecks& saved_checked,
                       const std::optional<DetectionOptions>& selection_options) {
  // The first argument is the finding list and not the record, so this picks the overload over two
  // lists and does not call itself.
  return merge_new_findings(review.findings, review.checked, new_findings, saved_checked,
                            selection_options);
}

}  // namespace quorvel
