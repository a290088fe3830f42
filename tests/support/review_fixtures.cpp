/*
 * Gives tests a fixed digest key for the life of an object, short ways to make findings and file
 * reviews, a field-by-field comparison of two selections, and a ready JSON block for one retained
 * hit.
 */
#include "support/review_fixtures.h"

#include "base/install_secret.h"

namespace quorvel::fixtures {

// The setter hands back the key it replaces, which is kept for the destructor; nested objects must
// therefore end in reverse order of creation.
TestDigestKey::TestDigestKey()
    : previous_(install_secret::set_digest_key_for_testing(std::string(32, '\x5a'))) {}

TestDigestKey::~TestDigestKey() { install_secret::set_digest_key_for_testing(previous_); }

Finding person_finding(std::string text, int page, BBox box, std::optional<std::string> version,
                       FindingType type) {
  // The source label follows from the type: names get the one label, every other type the second.
  Finding f(type, std::move(text), page,
            type == FindingType::NAME ? "ner" : "label_context_review");
  f.bbox = box;
  f.source_version = std::move(version);
  return f;
}

FileReview review_of(const std::filesystem::path& path, const std::vector<Finding>& findings,
                     std::optional<std::string> version, std::vector<bool> checked) {
  // An empty list means nothing is checked; a list given by the caller is passed on as it is.
  if (checked.empty()) checked.assign(findings.size(), false);
  return FileReview(path, findings, std::move(checked), std::move(version));
}

std::vector<std::shared_ptr<const Finding>> pointers_of(const FileReview& review) {
  return {review.findings.begin(), review.findings.end()};
}

namespace {

template <class Map>
bool same_keyed(const Map& a, const Map& b) {
  // With equal sizes, finding each key of a in b with an equal value proves equality both ways,
  // whatever order the maps iterate in.
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    auto it = b.find(key);
    if (it == b.end() || !(it->second == value)) return false;
  }
  return true;
}

}  // namespace

// Revisions and the session id count as well, so two selections with the same choices but
// different revisions are not the same.
bool same_selection(const ReviewSelection& a, const ReviewSelection& b) {
  return a.bulk == b.bulk && same_keyed(a.overrides, b.overrides) && a.revision == b.revision &&
         a.bulk_revision == b.bulk_revision && same_keyed(a.revisions, b.revisions) &&
         a.person_decisions == b.person_decisions &&
         a.person_authorizations == b.person_authorizations &&
         a.authorization_batches == b.authorization_batches && a.session_id == b.session_id;
}

// The parts must agree with each other: one raw alert, one remaining, none cleared, and index 0
// both in the retained list and in the only decision.
nlohmann::ordered_json block_retaining_one_hit() {
  nlohmann::ordered_json decision = nlohmann::ordered_json::object();
  decision["index"] = 0;
  decision["disposition"] = "unresolved";
  nlohmann::ordered_json block = nlohmann::ordered_json::object();
  block["status"] = "completed";
  block["raw_alerts"] = 1;
  block["remaining_alerts"] = 1;
  block["retained_indices"] = nlohmann::ordered_json::array({0});
  block["cleared_indices"] = nlohmann::ordered_json::array();
  block["decisions"] = nlohmann::ordered_json::array({decision});
  block["blocking_groups"] = nlohmann::ordered_json::array();
  return block;
}

}  // namespace quorvel::fixtures
