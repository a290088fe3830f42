// The document and findings of the page-review editing tests: the corpus
// lease (its first page boxed at (100, 100), its second shown turned by
// /Rotate 90) with an IBAN line on the first page and the tenant's name
// signed on the second.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "records/detector.h"
#include "review/file_review.h"

namespace quorvel::fixtures {

inline constexpr const char* kLeaseIban = "GR16 0110 1250 0000 0001 2300 695";
inline constexpr const char* kLeaseTenant = "Μαρίνα Οικονομίδου";

// Indices of review_lease_findings.
enum LeaseFinding : int {
  kIbanFinding = 0,       // HIGH IBAN, page 0
  kTaxFinding = 1,        // HIGH tax number, page 0
  kLandlordFinding = 2,   // REVIEW NAME, page 0
  kAddressFinding = 3,    // HIGH address, page 0
  kTenantFinding = 4,     // REVIEW NAME, page 1
  kTenantAlias = 5,       // the same occurrence from a second source
  kUnplacedFinding = 6,   // a tax number the page does not print, no box
  kStreetFinding = 7,     // HIGH address inside finding 3's box
};

std::filesystem::path review_lease_pdf(const std::filesystem::path& path);

// The eight findings above, bound to `version`.
std::vector<Finding> review_lease_findings(const std::filesystem::path& pdf,
                                           const std::string& version);

// A review of the lease with those findings, every HIGH finding ticked and
// every REVIEW name not, bound to the file's current version.
FileReview review_lease(const std::filesystem::path& pdf);

}  // namespace quorvel::fixtures
