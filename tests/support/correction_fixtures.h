// A written output to correct: the generated two-page bank statement (page 1
// on an A4 box whose corner is (100, 100), page 2 shown turned by
// /Rotate 90) exported for real with every value painted, and a safety
// report beside it whose residual-review block holds hand-placed alerts.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/geometry.h"
#include "records/manual_box.h"
#include "review/file_review.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

// One alert of the block: its 0-based page and regions in points.
struct AlertSpec {
  int page = 0;
  std::vector<BBox> parts;
};

struct SourceExport;

class CorrectionOutput {
 public:
  // The alerts in the block's order, each "unresolved"; the report says
  // "PASS" with the summary refreshed, and is written beside the output.
  explicit CorrectionOutput(const std::vector<AlertSpec>& alerts);
  // The same over the PDF `source_pdf`, exported with no findings.
  CorrectionOutput(const std::vector<AlertSpec>& alerts, const std::string& source_pdf);
  CorrectionOutput(const CorrectionOutput&) = delete;
  CorrectionOutput& operator=(const CorrectionOutput&) = delete;

  // The id of alert `i`.
  std::string id(std::size_t i) const;
  // Appends a decision event for alert `i` and writes the report again (the
  // caller's copy `report` follows).
  void decide(std::size_t i, std::string_view disposition);
  // Writes `report` beside the output as it stands.
  void save() const;
  // The pair the completed run holds for the output.
  std::pair<FileReview, FileVezizeionResult> context() const;
  // The (width, height) in points of the output's page `index`.
  std::pair<double, double> page_size(int index) const;
  // Files of the folder other than the source, the output and its report.
  std::vector<std::string> strays() const;

  TestDigestKey key;
  TempDir dir;
  std::filesystem::path source;
  std::filesystem::path output;
  FileReview review;
  FileVezizeionResult result;
  nlohmann::ordered_json report;

 private:
  void init(const SourceExport& made, const std::vector<AlertSpec>& alerts);
};

// The three alert regions in points that the correction tests place:
// two on page 0 and one on page 1.
inline constexpr BBox kFirstAlert{150.0, 300.0, 260.0, 312.0};   // page 0
inline constexpr BBox kSecondAlert{100.0, 100.0, 180.0, 112.0};  // page 1
inline constexpr BBox kThirdAlert{300.0, 500.0, 380.0, 512.0};   // page 0

// A drawn box over `part` in paint pixels (200 DPI), `margin` pixels wider on
// every side.
inline ManualBox box_over(const BBox& part, int page, double margin = 2) {
  ManualBox box;
  box.page_num = page;
  box.ocr_box = {part.x0 * 200 / 72 - margin, part.y0 * 200 / 72 - margin,
                 part.x1 * 200 / 72 + margin, part.y1 * 200 / 72 + margin};
  return box;
}

}  // namespace quorvel::fixtures
