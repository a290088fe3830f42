// The records the main window keeps per document: the review of one
// analysed PDF and the export result of one document. No GUI toolkit here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/augmentation_merge.h"  // SharedFindings, share_findings
#include "analysis/structured_review.h"   // AnalysisFindings
#include "export/vezizeor.h"              // PaintOutcome
#include "lexicons/name_matching.h"       // NameTargets
#include "records/detector.h"

namespace quorvel {

class ReviewSelection;

// The findings of a review, shared by pointer: every list derived from them
// (a displayed list, a plan's candidates) holds the very same objects, and
// "the same finding" means the same pointer.
using ReviewFindings = SharedFindings;

inline constexpr const char* AUGMENTATION_NOT_VERIFIED = "not_verified";

// One analysed file: its findings paired with whether each is currently
// checked. `findings` and `checked` stay parallel; both are edited in place,
// never replaced. The other fields never change after construction, except
// `augmentation_status` (set by phase 2) and `selection` (set by
// ReviewSelection::apply).
// `target` as it is when it has a box or is proven not to render; otherwise
// a copy that takes the boxes of every finding of `findings` on its page that
// has boxes and prints the same value (the texts equal by printed_value_key
// with no blanks: blanks, letter case, accents and OCR look-alikes aside). One value found
// twice at one place, once with its boxes and once without, is then painted
// through both. The copy's box is the envelope, its parts every distinct
// rectangle of those findings when there are two or more. With no such
// finding the target stays without a box.
Finding with_boxes_of_same_value(const Finding& target, const SharedFindings& findings);

struct FileReview {
  std::filesystem::path path;
  ReviewFindings findings;
  // checked[i]: finding i will be painted.
  std::vector<bool> checked;
  // SHA-256 hex digest of the source taken before the analysis.
  std::optional<std::string> source_version;
  std::string augmentation_status = AUGMENTATION_NOT_VERIFIED;
  // The selection last applied to this record; a new record gets a fresh
  // one of its own. Not part of equality.
  std::shared_ptr<ReviewSelection> selection;
  std::optional<DetectionOptions> analysis_options;

  FileReview(std::filesystem::path path, ReviewFindings findings, std::vector<bool> checked,
             std::optional<std::string> source_version = std::nullopt,
             std::optional<DetectionOptions> analysis_options = std::nullopt);
  // A plain finding list is taken into an AnalysisFindings without regions.
  FileReview(std::filesystem::path path, const std::vector<Finding>& findings,
             std::vector<bool> checked, std::optional<std::string> source_version = std::nullopt,
             std::optional<DetectionOptions> analysis_options = std::nullopt);

  // A copy shares the findings' objects and the selection and gets a serial
  // of its own.
  FileReview(const FileReview& other);
  FileReview& operator=(const FileReview& other);
  FileReview(FileReview&& other) noexcept;
  FileReview& operator=(FileReview&& other) noexcept;
  ~FileReview();

  // A copy whose selection is a copy of this one's (nothing shared but the
  // immutable findings).
  FileReview deep_copy() const;

  // Identifies this record object: different for every construction and
  // copy, never reused within the process. Not part of equality.
  std::uint64_t serial() const { return serial_; }

  // When `source_version` is set, assert_version of the file against it;
  // then validate_findings of the file against every finding. Returns the
  // file's current version; raises SourceChangedError. Changes nothing.
  std::string validate_source() const;

  // Copies of the findings whose check is set, in order, pairing the two
  // lists up to the shorter one; a copy without a box of its own takes the
  // boxes of the same printed value (with_boxes_of_same_value).
  std::vector<Finding> confirmed_findings() const;

  // Every field but `selection` (and the serial); findings by value.
  bool operator==(const FileReview& other) const;

 private:
  std::uint64_t serial_;
};

// The export result of one document.
struct FileVezizeionResult {
  std::filesystem::path input_path;
  // The written copy; none when nothing was written.
  std::optional<std::filesystem::path> output_path;
  // The findings of the export; empty when it stopped before writing.
  std::vector<Finding> findings;
  // The user-facing reason why the export failed or is incomplete.
  std::optional<std::string> error;
  std::vector<PaintOutcome> outcomes{};
  // The post-export verification verdict, attached afterwards.
  std::optional<nlohmann::ordered_json> preflight{};

  // No error, whatever the output path says.
  bool succeeded() const { return !error.has_value(); }
  bool operator==(const FileVezizeionResult&) const = default;
};

}  // namespace quorvel
