// Findings, review records and checks for the review-model tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "records/detector.h"
#include "review/file_review.h"
#include "review/review_selection.h"

namespace quorvel::fixtures {

// Keyed digests under a fixed key of the test's own while the object lives,
// so that no test reads or writes the user's settings folder.
class TestDigestKey {
 public:
  TestDigestKey();
  ~TestDigestKey();
  TestDigestKey(const TestDigestKey&) = delete;
  TestDigestKey& operator=(const TestDigestKey&) = delete;

 private:
  std::optional<std::string> previous_;
};

// A finding that needs person review: a REVIEW finding of `type` (NAME from
// source "ner", COMPANY_NAME from "label_context_review") at `box` on `page`.
Finding person_finding(std::string text, int page, BBox box, std::optional<std::string> version,
                       FindingType type = FindingType::NAME);

// A review of `findings` at `path`, every check as given (all false when
// `checked` is empty), with `version` and its selection held by pointer.
FileReview review_of(const std::filesystem::path& path, const std::vector<Finding>& findings,
                     std::optional<std::string> version, std::vector<bool> checked = {});

// The pointers of a review's findings, in order.
std::vector<std::shared_ptr<const Finding>> pointers_of(const FileReview& review);

// Every attribute of the two selections is equal (keys by key equality).
bool same_selection(const ReviewSelection& a, const ReviewSelection& b);

// A completed residual evidence block that retains its one hit, undecided.
nlohmann::ordered_json block_retaining_one_hit();

}  // namespace quorvel::fixtures
