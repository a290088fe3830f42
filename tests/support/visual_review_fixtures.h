// Documents and findings for the page-image review's tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "records/detector.h"
#include "review/file_review.h"

namespace quorvel::fixtures {

// An A4 document of `pages` pages, page k (from 1) showing the Greek line
// "Σελίδα k" and the tax number line in DejaVu Sans.
std::filesystem::path paged_pdf(const std::filesystem::path& path, int pages);

// A HIGH tax-number finding on `page`.
Finding afm_on(int page, std::string text = "123456789");

// A review of `path` holding one tax-number finding for each entry of
// `pages` (the finding's page), every finding ticked unless `checked` says
// otherwise.
FileReview review_with_pages(const std::filesystem::path& path, const std::vector<int>& pages,
                             std::vector<bool> checked = {});

}  // namespace quorvel::fixtures
