/*
 * Gives paint statuses their fixed texts, picks out of a summary the outcomes that were neither
 * painted nor non-rendering, and derives a default output path by working on the path text alone.
 * The confirmed export itself runs in confirmed_export; the entry here passes its arguments on
 * unchanged, including an empty output path. Status texts are looked up by enum value, so the
 * table and the enum must keep the same order.
 */
#include "export/vezizeor.h"

#include "export/confirmed_export.h"

namespace quorvel {

namespace {

// Indexed by the numeric value of PaintStatus: a status inserted in the enum needs its text at the
// same position here, or the later ones report the wrong name.
constexpr std::array<std::string_view, 9> kPaintStatusNames = {
    "painted",
    "non_rendering",
    "routing_failure",
    "no_bbox",
    "stamp_geometry_failure",
    "ocr_rediscovery_failure",
    "ambiguous_occurrence",
    "invalid_geometry",
    "resolved",
};

}  // namespace

std::string_view to_string(PaintStatus status) {
  // at() throws std::out_of_range for a value outside the enum instead of reading past the table.
  return kPaintStatusNames.at(static_cast<std::size_t>(status));
}

std::ostream& operator<<(std::ostream& os, PaintStatus status) { return os << to_string(status); }

std::vector<PaintOutcome> VezizeionSummary::unresolved() const {
  std::vector<PaintOutcome> out;
  for (const PaintOutcome& outcome : outcomes) {
    if (outcome.status != PaintStatus::painted && outcome.status != PaintStatus::non_rendering) {
      out.push_back(outcome);
    }
  }
  return out;
}

std::filesystem::path default_output_path(const std::filesystem::path& input_path) {
  std::filesystem::path path = input_path;
  // "folder/" names the folder itself, as the last component of the path.
  while (!path.empty() && !path.has_filename() && path.has_relative_path()) {
    // "docs/folder/" has an empty last component, and its parent is "docs/folder". A bare root
    // such as "/" is its own parent, so the has_relative_path test is what ends the loop there.
    path = path.parent_path();
  }
  const std::string name = path.filename().string();
  // Splits at the last dot: "a.tar.gz" gives "a.tar_vezizeed.gz", while ".profile" has its dot at
  // 0 and becomes ".profile_vezizeed".
  const std::size_t dot = name.rfind('.');
  std::string stem = name;
  std::string extension;
  if (dot != std::string::npos && dot != 0) {
    stem = name.substr(0, dot);
    extension = name.substr(dot);
  }
  return path.parent_path() / (stem + std::string(OUTPUT_SUFFIX) + extension);
}

const std::array<std::pair<std::string_view, bool DetectionOptions::*>, 19> REGEX_OPTION_FLAGS = {{
    {"afm", &DetectionOptions::afm},
    {"amka", &DetectionOptions::amka},
    {"adt", &DetectionOptions::adt},
    {"passport", &DetectionOptions::passport},
    {"license_plate", &DetectionOptions::license_plate},
    {"postal_code", &DetectionOptions::postal_code},
    {"phones", &DetectionOptions::phones},
    {"emails", &DetectionOptions::emails},
    {"iban", &DetectionOptions::iban},
    {"ip_address", &DetectionOptions::ip_address},
    {"dates", &DetectionOptions::dates},
    {"birth_date", &DetectionOptions::birth_date},
    {"address", &DetectionOptions::address},
    {"money_amount", &DetectionOptions::money_amount},
    {"company_name", &DetectionOptions::company_name},
    {"gak_eak", &DetectionOptions::gak_eak},
    {"registry_number", &DetectionOptions::registry_number},
    {"card_number", &DetectionOptions::card_number},
    {"labeled_identifier", &DetectionOptions::labeled_identifier},
}};

VezizeionSummary vezize_confirmed_findings(const std::filesystem::path& input_path,
                                           const std::optional<std::filesystem::path>& output_path,
                                           const std::vector<Finding>& confirmed_findings,
                                           const DetectionOptions& options,
                                           const std::optional<NameTargets>& name_targets, int dpi,
                                           std::string_view lang,
                                           const ProgressCallback& progress_callback) {
  return confirmed_export::vezize_confirmed_findings(input_path, output_path, confirmed_findings,
                                                     options, name_targets, dpi, lang,
                                                     progress_callback);
}

}  // namespace quorvel
