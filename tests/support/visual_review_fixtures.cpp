/*
 * Builds a numbered multi-page document and matching findings and reviews; the page numbers given
 * to afm_on and review_with_pages count from 1 as the printed ones do only if the caller keeps to
 * that.
 */
#include "support/visual_review_fixtures.h"

#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

std::filesystem::path paged_pdf(const std::filesystem::path& path, int pages) {
  FixtureDoc doc;
  for (int k = 1; k <= pages; ++k) {
    PageSpec page;
    page.media_box = {0, 0, 595, 842};
    page.content = doc.text(72, 760, 16, "Σελίδα " + std::to_string(k)) +
                   doc.text(72, 720, 12, "ΑΦΜ 123456789 Οδός Πανεπιστημίου 42 Αθήνα");
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

Finding afm_on(int page, std::string text) {
  return Finding(FindingType::AFM, std::move(text), page, "regex");
}

FileReview review_with_pages(const std::filesystem::path& path, const std::vector<int>& pages,
                             std::vector<bool> checked) {
  std::vector<Finding> findings;
  for (int page : pages) findings.push_back(afm_on(page));
  // Repeated pages are kept: pages {1, 1, 3} give three findings, so an empty `checked` becomes
  // three true values.
  if (checked.empty()) checked.assign(findings.size(), true);
  return FileReview(path, findings, std::move(checked));
}

}  // namespace quorvel::fixtures
