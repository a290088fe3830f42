/*
 * Gives the export verdicts their texts and builds the detection preset for AI tools by setting
 * each listed option from a fixed set of names.
 */
#include "report/preflight_verdict.h"

#include <algorithm>
#include <array>

namespace quorvel {

std::string_view to_string(PreflightStatus status) {
  // Indexed by the enumerator's value, so the order must follow the declaration.
  static constexpr std::array<std::string_view, 3> kNames = {"PASS", "WARNING", "FAIL"};
  return kNames.at(static_cast<std::size_t>(status));
}

DetectionOptions prepare_for_ai_options() {
  static constexpr std::array<std::string_view, 16> kOn = {
      "afm",       "adt",        "names",    "amka",         "passport",
      "license_plate", "phones", "emails",   "iban",         "ip_address",
      "birth_date", "address",   "en_names", "gak_eak",      "card_number",
      "labeled_identifier"};
  DetectionOptions options;
  // A name in kOn that matches no option field has no effect.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS)
    options.*field = std::find(kOn.begin(), kOn.end(), name) != kOn.end();
  return options;
}

}  // namespace quorvel
