// The review record of one document built from the main window's inputs:
// the options and name targets of its check boxes and typed words, the
// finding list's labels, and the record built from an analysis or extended
// by the OCR augmentation. No GUI toolkit here.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review/file_review.h"

namespace quorvel {

// The main window's decisions that need no GUI toolkit: its inputs turned
// into analysis inputs, findings into list labels, and one document's record
// built from its analysis or extended by the OCR augmentation.

// "1 αρχείο" for one, "<n> αρχεία" otherwise (0 included).
std::string file_count_label(long long n);

// Every switch from the flag of its field name; a missing flag is off (the
// record's own defaults are not used), and keys that name no switch are
// ignored.
DetectionOptions options_from_flags(const std::map<std::string, bool, std::less<>>& flags);

// Splits free text into phrases, one per line or comma/semicolon-separated:
// cut at every run of newlines, commas and semicolons, each phrase stripped
// of white space at its ends, empty ones dropped; order and duplicates
// kept, inner white space (tabs included) left alone.
std::vector<std::string> parse_custom_words(std::string_view raw_text);

// The name targets of the saved and the typed phrases: build_targets of all
// of them, and the normalize_word form of every phrase of exactly one word
// (so that a word shorter than four letters still counts), when not empty.
NameTargets combined_name_targets(const std::vector<std::string>& saved_words,
                                  const std::vector<std::string>& custom_words);

// The finding list's label: the kind's Greek label, ":  ", the text (or
// "Αριθμός σελίδας — μη αναγνώσιμος" for an unreadable page-number footer),
// "   (σελ. ", page + 1, ")", then " — REVIEW" for a REVIEW finding and
// " — Χρειάζεται οπτική επιβεβαίωση" for one with a validation status.
std::string format_finding_label(const Finding& finding);

// The review record of one document: its version, its analysis (analyze_pdf
// with `options`, `name_targets` and `progress_callback`), the version again,
// and every finding's default check under `options`. Catches nothing: a
// file that cannot be read, a cancelled analysis (AnalysisCancelled) and a
// file changed during the analysis (SourceChangedError) give no record.
FileReview build_file_review(const std::filesystem::path& path, const DetectionOptions& options,
                             const NameTargets& name_targets,
                             const std::function<void(int, int)>& progress_callback = {});

// merge_new_findings over the record's two lists (its other fields are left
// alone).
int merge_new_findings(FileReview& review, const SharedFindings& new_findings,
                       const SavedChecks& saved_checked = SavedChecks{},
                       const std::optional<DetectionOptions>& selection_options = {});

}  // namespace quorvel
