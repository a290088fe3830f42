// What the user is told about one written output: one of five result states,
// its Greek title and colour, a body text and two flags for the results
// window. Built only from fixed fragments, counts and the output's file name;
// never from a found value, an OCR reading or an error message. Nothing here
// changes a report: present_report only reads it, present_result works on a
// copy. No state; may run on any thread.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "residual/residual_scan.h"  // ResidualScanOutcome
#include "review/file_review.h"      // FileVezizeionResult

namespace quorvel {

// The result states, in the order of TITLES and COLORS.
enum class ResultState { EXPORTED, VERIFIED, REVIEW_REQUIRED, CONFIRMED_RESIDUAL, TECHNICAL_FAILURE };

// The value of a state: its name, except EXPORTED's
// "EXPORTED_WITHOUT_FINAL_SCAN".
std::string_view to_string(ResultState state);

// Title and title colour ("#RRGGBB") of every state, in declaration order.
extern const std::array<std::pair<ResultState, std::string_view>, 5> TITLES;
extern const std::array<std::pair<ResultState, std::string_view>, 5> COLORS;
std::string_view title_of(ResultState state);
std::string_view color_of(ResultState state);

struct Presentation {
  ResultState state;
  std::string title;
  // Paragraphs separated by one empty line.
  std::string text;
  // The output exists as a regular file.
  bool output_exists;
  // The results window offers to review the findings of this file.
  bool can_review;
  bool operator==(const Presentation&) const = default;
};

// The presentation of a safety report (absent or empty: an empty one) for
// `output`. A corrected output ("manual_correction" with the status
// "corrected") that is not VERIFIED and whose own residual scan has not
// completed has the correction's sentence before its body. A report carrying a residual-review block has its review counts
// computed afresh from the block. A report naming ink left unread
// ("unread_ink") has a paragraph after the counts with one line per place,
// its page and its box in whole points, the first five of them and a count
// of the others. An entry of an unexpected type (a
// pixel_coverage that is no object, a count that is no integer, a status that
// is no text) throws std::invalid_argument; errors of review_summary pass
// through.
Presentation present_report(const std::optional<nlohmann::ordered_json>& report,
                            const std::optional<std::filesystem::path>& output = std::nullopt);

// The presentation of one file's export result. Without a report in the
// result one is made from `residual`, which is read in that case only; a
// result with an error text counts as a failed verification. A corrected
// output that is not VERIFIED gets its own title while its verification is
// still to come: its own residual scan has not completed, or its
// correction's status is not "corrected". Once that scan has run, the
// corrected output is told what the scan found, as any other output is.
Presentation present_result(const FileVezizeionResult& result,
                            const ResidualScanOutcome& residual = {});

}  // namespace quorvel
