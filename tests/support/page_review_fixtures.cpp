/*
 * Writes the lease PDF and builds a review whose findings are located in that file. The PDF must
 * exist before the findings are made, and review_lease passes one version string to the findings
 * and to the review so that they agree.
 */
#include "support/page_review_fixtures.h"

#include "pdf/source_version.h"
#include "support/corpus_fixtures.h"
#include "support/export_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

std::filesystem::path review_lease_pdf(const std::filesystem::path& path) {
  CorpusDocument lease = corpus_document(CorpusKind::lease);
  lease.pages[0].lines.push_back({72, 630, 11, {{"IBAN: "}, {kLeaseIban}}});
  lease.pages[1].lines.push_back({350, 700, 11, {{kLeaseTenant}}});
  write_file(path, corpus_pdf(lease, CorpusVariant::native));
  return path;
}

std::vector<Finding> review_lease_findings(const std::filesystem::path& pdf,
                                           const std::string& version) {
  // located_finding is not given a source, so it is set afterwards.
  const auto at = [&](int page, FindingType type, const char* text, const char* source) {
    Finding f = located_finding(pdf, page, type, text, version);
    f.source = source;
    return f;
  };
  // Built by hand because the page prints 094014249, not 094014299, so there is no place to
  // locate.
  Finding unplaced(FindingType::AFM, "094014299", 0, "regex");
  unplaced.source_version = version;
  // The order must match the LeaseFinding indices.
  return {
      at(0, FindingType::IBAN, kLeaseIban, "regex"),
      at(0, FindingType::AFM, "094014249", "regex"),
      at(0, FindingType::NAME, "Κωνσταντίνος Αλεξίου", "ner"),
      at(0, FindingType::ADDRESS, "οδός Σκουφά 12", "regex"),
      at(1, FindingType::NAME, kLeaseTenant, "ner"),
      at(1, FindingType::NAME, kLeaseTenant, "en_ner"),
      unplaced,
      at(0, FindingType::ADDRESS, "Σκουφά 12", "regex"),
  };
}

FileReview review_lease(const std::filesystem::path& pdf) {
  const std::string version = document_version(pdf);
  std::vector<Finding> findings = review_lease_findings(pdf, version);
  std::vector<bool> checked;
  // Ticks run parallel to findings, one per entry.
  for (const Finding& f : findings) checked.push_back(f.confidence() == Confidence::HIGH);
  return FileReview(pdf, findings, checked, version);
}

}  // namespace quorvel::fixtures
