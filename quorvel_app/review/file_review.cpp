/*
 * Builds, copies and compares the review record of one document, and derives from it the findings
 * that will be painted. Constructing and copying both draw a serial from one process-wide counter,
 * while a move carries the serial along, so copies that share findings and selection can still be
 * told apart. confirmed_findings walks findings and checks side by side and sends the checked ones
 * through with_boxes_of_same_value, which borrows boxes from findings on the same page that print
 * the same value.
 */
#include "review/file_review.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/text.h"
#include "pdf/source_version.h"
#include "review/review_selection.h"

namespace quorvel {

namespace {

std::uint64_t next_serial() {
  // Atomic, so records built on different threads still get distinct serials; the first one handed
  // out is 1.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

FileReview::FileReview(std::filesystem::path path_, ReviewFindings findings_,
                       std::vector<bool> checked_, std::optional<std::string> source_version_,
                       std::optional<DetectionOptions> analysis_options_)
    : path(std::move(path_)),
      findings(std::move(findings_)),
      checked(std::move(checked_)),
      source_version(std::move(source_version_)),
      selection(std::make_shared<ReviewSelection>()),
      analysis_options(std::move(analysis_options_)),
      serial_(next_serial()) {}

FileReview::FileReview(std::filesystem::path path_, const std::vector<Finding>& findings_,
                       std::vector<bool> checked_, std::optional<std::string> source_version_,
                       std::optional<DetectionOptions> analysis_options_)
    : FileReview(std::move(path_), share_findings(AnalysisFindings<Finding>(findings_)),
                 std::move(checked_), std::move(source_version_), std::move(analysis_options_)) {}

// A defaulted copy would repeat the serial, so the fields are listed by hand. A field added to the
// record must be added here too, or copies silently get its default value.
FileReview::FileReview(const FileReview& other)
    : path(other.path),
      findings(other.findings),
      checked(other.checked),
      source_version(other.source_version),
      augmentation_status(other.augmentation_status),
      selection(other.selection),
      analysis_options(other.analysis_options),
      serial_(next_serial()) {}

FileReview& FileReview::operator=(const FileReview& other) {
  // Self-assignment must do nothing: without this test the record would come out with a new
  // serial.
  if (this != &other) {
    // The copy draws the new serial and the move hands it to this record. If copying throws, this
    // record is still as it was.
    FileReview copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// A moved record is the same record under a new name: it keeps its serial.
FileReview::FileReview(FileReview&& other) noexcept = default;
FileReview& FileReview::operator=(FileReview&& other) noexcept = default;
FileReview::~FileReview() = default;

FileReview FileReview::deep_copy() const {
  FileReview copy(*this);
  // Replaces the pointer that the copy constructor shared, so the two records no longer point at
  // one selection object. The selection must not be null here.
  copy.selection = std::make_shared<ReviewSelection>(*selection);
  return copy;
}

std::string FileReview::validate_source() const {
  if (source_version) assert_version(path, source_version);
  return validate_findings(path, findings);
}

namespace {

// printed_value_key without its blanks.
std::u32string value_key(std::string_view text) {
  std::u32string key = printed_value_key(text::to_u32(text));
  std::erase_if(key, [](char32_t c) { return text::is_space(c); });
  return key;
}

}  // namespace

Finding with_boxes_of_same_value(const Finding& target, const SharedFindings& findings) {
  if (target.bbox || target.visibility == Visibility::NON_RENDERING) return target;
  const std::u32string value = value_key(target.text);
  // Without this, a target with a blank text would match the other blank texts on its page and
  // take their boxes.
  if (value.empty()) return target;
  std::vector<BBox> rects;
  for (const SharedFinding& other : findings) {
    if (!other->bbox || other->page_number != target.page_number) continue;
    if (value_key(other->text) != value) continue;
    for (const BBox& r : other->rectangles()) {
      // A rectangle listed by two findings is kept once, in the order first met.
      if (std::find(rects.begin(), rects.end(), r) == rects.end()) rects.push_back(r);
    }
  }
  if (rects.empty()) return target;
  Finding copy = target;
  // Rectangles (10, 10, 50, 20) and (10, 22, 30, 32) give the box (10, 10, 50, 32) and stay listed
  // as two parts.
  BBox env = rects.front();
  for (const BBox& r : rects) env = envelope(env, r);
  copy.bbox = env;
  if (rects.size() >= 2) copy.bbox_parts = std::move(rects);
  return copy;
}

std::vector<Finding> FileReview::confirmed_findings() const {
  std::vector<Finding> out;
  const std::size_t n = std::min(findings.size(), checked.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The whole list is searched for boxes, so an unchecked finding can lend its boxes to a
    // checked one.
    if (checked[i]) out.push_back(with_boxes_of_same_value(*findings[i], findings));
  }
  return out;
}

bool FileReview::operator==(const FileReview& other) const {
  // Tested first because the loop indexes both lists by the size of this one.
  if (findings.size() != other.findings.size()) return false;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (!(*findings[i] == *other.findings[i])) return false;
  }
  return path == other.path &&
         findings.structured_regions() == other.findings.structured_regions() &&
         checked == other.checked && source_version == other.source_version &&
         augmentation_status == other.augmentation_status &&
         analysis_options == other.analysis_options;
}

}  // namespace quorvel
