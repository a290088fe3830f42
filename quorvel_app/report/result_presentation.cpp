/*
 * Turns a safety report and the output path into what the user sees: a state, a title, a body text
 * and two flags. present_result first settles which report to use, building a small one from the
 * residual scan when the result carries none, and hands it to present_report. That reads the
 * counts, looks for technical failures, picks one state by fixed precedence and joins the
 * paragraphs. The typed getters throw on an entry of the wrong type, so a malformed report is
 * refused instead of being read as harmless.
 */
#include "report/result_presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "base/count_words.h"
#include "base/palette.h"
#include "report/safety_verdict.h"     // preflight_reasons
#include "residual/residual_review.h"  // review_summary

namespace quorvel {

using Json = nlohmann::ordered_json;

namespace {

constexpr std::string_view kSkippedScanReason = preflight_reasons::RESIDUAL_SKIPPED;

constexpr std::string_view kExportedText =
    "Δεν εκτελέστηκε η πρόσθετη επαλήθευση αρχείου.\n\nΤο αρχείο αποθηκεύτηκε ως:\n";
constexpr std::string_view kConfirmedBody =
    "Απαιτείται διόρθωση πριν το αρχείο θεωρηθεί ασφαλές για χρήση.";
constexpr std::string_view kConfirmedAndTechnical =
    "\nΕπιπλέον, δεν ολοκληρώθηκαν όλοι οι έλεγχοι επαλήθευσης.";
constexpr std::string_view kTechnicalBody =
    "Δεν ήταν δυνατή η ολοκλήρωση της επαλήθευσης. Απαιτείται επανάληψη του ελέγχου ή "
    "διόρθωση της εξαγωγής. Αυτό δεν αποτελεί επιβεβαίωση υπολειπόμενων προσωπικών στοιχείων.";
constexpr std::string_view kVerifiedBody =
    "Το αρχείο αποθηκεύτηκε και η επαλήθευση αρχείου ολοκληρώθηκε.";
constexpr std::string_view kPendingBody =
    "Η συνολική επαλήθευση παραμένει εκκρεμής. Ελέγξτε την αναφορά επαλήθευσης.";
constexpr std::string_view kAcknowledgedPrefix = "Ο έλεγχος των ειδοποιήσεων ολοκληρώθηκε. ";
constexpr std::string_view kCorrectionPrefix =
    "Η διόρθωση εφαρμόστηκε. Η επαλήθευση του αρχείου δεν έχει ολοκληρωθεί.\n";
constexpr std::string_view kSavedAs = "Το αρχείο αποθηκεύτηκε ως:\n";
constexpr std::string_view kNoOutput = "Δεν βρέθηκε αποθηκευμένο αρχείο εξόδου.";
constexpr std::string_view kNotYetVerified = "\n\nΔεν έχει ακόμη ολοκληρωθεί η επαλήθευσή του.";
constexpr std::string_view kCorrectedTitle = "Το διορθωμένο αρχείο χρειάζεται νέο έλεγχο";

[[noreturn]] void wrong_type(std::string_view key, std::string_view expected) {
  throw std::invalid_argument("report entry \"" + std::string(key) + "\" is not " +
                              std::string(expected));
}

// Typed getters over one level of a report. An absent or null entry gives
// the fallback; an entry of another type throws.
const Json& object_of(const Json& map, std::string_view key) {
  // Static because the function returns a reference, which must outlive the call.
  static const Json kEmpty = Json::object();
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return kEmpty;
  if (!it->is_object()) wrong_type(key, "an object");
  return *it;
}

std::int64_t count_of(const Json& map, std::string_view key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return 0;
  // The JSON library stores non-negative parsed integers as unsigned, so this is the usual branch
  // for a count.
  if (it->is_number_unsigned()) return static_cast<std::int64_t>(it->get<std::uint64_t>());
  if (!it->is_number_integer()) wrong_type(key, "an integer");
  return it->get<std::int64_t>();
}

std::optional<std::string> text_of(const Json& map, std::string_view key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) wrong_type(key, "a text");
  return it->get<std::string>();
}

bool flag_of(const Json& map, std::string_view key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return false;
  if (!it->is_boolean()) wrong_type(key, "a boolean");
  return it->get<bool>();
}

const Json& list_of(const Json& map, std::string_view key) {
  static const Json kEmpty = Json::array();
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return kEmpty;
  if (!it->is_array()) wrong_type(key, "a list");
  return *it;
}

// An absent or null entry matches no value; an entry that is not a text still throws.
bool text_is(const Json& map, std::string_view key, std::string_view value) {
  const std::optional<std::string> text = text_of(map, key);
  return text && *text == value;
}

// A reason that is not a text is neither, so technical() counts it as a failure of the check.
bool residual_or_warning(const Json& reason) {
  if (!reason.is_string()) return false;
  const std::string& text = reason.get_ref<const std::string&>();
  if (text == preflight_reasons::RESIDUAL_ALERTS) return true;
  return std::any_of(preflight_reasons::WARNINGS.begin(), preflight_reasons::WARNINGS.end(),
                     [&](const char* warning) { return text == warning; });
}

// True when the checks themselves broke down, as opposed to having found something. A missing
// output file is enough by itself. An absent status does not count as failed; only the text
// "failed" does.
bool technical(const Json& report, bool exists) {
  if (!exists) return true;
  if (flag_of(report, "verification_error")) return true;
  for (const char* key : {"source_version_status", "hidden_data_sanitization_status",
                          "residual_scan_status", "ocr_augmentation_status"}) {
    if (text_is(report, key, "failed")) return true;
  }
  const Json& pixels = object_of(report, "pixel_coverage");
  if (text_is(pixels, "status", "failed")) return true;
  if (count_of(pixels, "rendered_boxes_failed") > 0) return true;
  if (text_is(object_of(report, "residual_evidence"), "status", "failed")) return true;
  if (!list_of(report, "issues").empty()) return true;
  if (count_of(report, "unresolved_occurrences") > 0) return true;
  // A FAIL whose failures are the residual alerts alone is a completed
  // check that found something, whatever warnings come with it.
  if (text_is(report, "preflight_status", "FAIL")) {
    // With FAIL, a list holding only the residual alert and known warnings leaves the report
    // non-technical, and so does an empty list. One other reason, even beside the alert, makes it
    // technical.
    for (const Json& reason : list_of(report, "reasons"))
      if (!residual_or_warning(reason)) return true;
  }
  return false;
}

// The residual scan of the output ran to its end and was judged.
bool scan_completed(const Json& report, bool is_technical) {
  // A "skipped" scan does not count as completed, nor does any scan in a technically failed
  // report.
  return !is_technical && (text_is(report, "residual_scan_status", "clean") ||
                           text_is(report, "residual_scan_status", "detected"));
}

// Recognises a quick export that went entirely as planned, its skipped final scan being the sole
// reason for the warning. The reasons list must equal that single entry: a second reason, or any
// status other than those named, sends the report through the ordinary states.
bool quick_completed(const Json& report, bool is_technical, std::int64_t unresolved,
                     std::int64_t confirmed) {
  return text_is(report, "export_mode", "quick") && !is_technical && unresolved == 0 &&
         confirmed == 0 && text_is(report, "preflight_status", "WARNING") &&
         text_is(report, "product_preflight_status", "WARNING") &&
         text_is(report, "residual_scan_status", "skipped") &&
         text_is(report, "source_version_status", "valid") &&
         text_is(report, "hidden_data_sanitization_status", "completed") &&
         list_of(report, "reasons") == Json::array({kSkippedScanReason});
}

std::vector<std::string> count_lines(const Json& report, const Json& summary,
                                     std::int64_t unresolved, std::int64_t confirmed,
                                     std::int64_t acknowledged, std::int64_t cleared) {
  std::vector<std::string> lines;
  if (unresolved > 0) lines.push_back(counted(unresolved, count_words::NEED_VISUAL_CONFIRMATION));
  if (confirmed > 0)
    lines.push_back(counted(confirmed, count_words::CONFIRMED_RESIDUAL_FINDINGS));
  // The counts passed in were read from this same summary, so an empty summary yields no lines at
  // all.
  if (summary.empty()) return lines;
  if (const std::int64_t corrected = count_of(summary, "corrected"); corrected != 0)
    lines.push_back(counted(corrected, count_words::CORRECTED));
  // Shown even when it is zero, unlike the lines around it that depend on a count.
  lines.push_back(counted(cleared, count_words::CHECKED_AUTOMATICALLY));
  if (acknowledged > 0)
    lines.push_back(counted(acknowledged, count_words::DISMISSED_AFTER_CHECK));
  const std::int64_t raw = count_of(summary, "raw_alerts");
  // Carried alerts change how the raw count is worded. With 3 carried and 2 raw after a scan, the
  // lines give 3 carried and 2 new; after a skipped scan the raw count is replaced by the sentence
  // that no new scan ran. With none carried, the raw count appears as first alerts.
  if (const std::int64_t carried = count_of(summary, "carried_review_alerts"); carried != 0) {
    lines.push_back(counted(carried, count_words::CARRIED_ALERTS));
    if (text_is(report, "residual_scan_status", "skipped"))
      lines.emplace_back("Δεν εκτελέστηκε νέα σάρωση του αρχείου.");
    else
      lines.push_back(counted(raw, count_words::NEW_SCAN_ALERTS));
  } else {
    lines.push_back(counted(raw, count_words::FIRST_ALERTS));
  }
  return lines;
}

// A length in points as the unread-ink lines give it: whole points.
std::string points(const Json& value) {
  if (!value.is_number()) wrong_type("bbox", "a list of numbers");
  // lround takes halves away from zero, so 12.5 is shown as 13.
  return std::to_string(static_cast<long long>(std::lround(value.get<double>())));
}

// One line for each place where ink stayed unread (the report's
// "unread_ink": its page and its box in points), the first few of them.
std::vector<std::string> unread_ink_lines(const Json& report) {
  constexpr std::size_t kShown = 5;
  const Json& places = list_of(report, "unread_ink");
  std::vector<std::string> lines;
  for (const Json& place : places) {
    // Entries past the fifth are counted but not examined, so a malformed one there does not
    // throw.
    if (lines.size() == kShown) break;
    if (!place.is_object()) wrong_type("unread_ink", "a list of places");
    const Json& box = list_of(place, "bbox");
    if (box.size() != 4) wrong_type("bbox", "a list of four numbers");
    // The box is x0, y0, x1, y1: entries 0 and 2 give the horizontal range, 1 and 3 the vertical
    // one.
    lines.push_back("Μελάνι που δεν αναγνώστηκε: σελίδα " + std::to_string(count_of(place, "page")) +
                    ", περιοχή x " + points(box[0]) + "–" + points(box[2]) + ", y " +
                    points(box[1]) + "–" + points(box[3]) + " pt");
  }
  // Seven places give five lines and a last one that speaks of 2 more.
  if (places.size() > kShown) {
    lines.push_back("και " + std::to_string(places.size() - kShown) + " ακόμη περιοχές");
  }
  return lines;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    // Skipping empty parts avoids doubled separators; present_report passes its optional
    // paragraphs without testing them.
    if (part.empty()) continue;
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// Requires `output` to hold a path; callers reach this only after the file was found to exist.
std::string file_name(const std::optional<std::filesystem::path>& output) {
  const std::u8string name = output->filename().u8string();
  // u8string yields char8_t in C++20, which does not convert to std::string, so the UTF-8 bytes
  // are copied over one by one.
  return std::string(name.begin(), name.end());
}

template <class Table>
std::string_view lookup(const Table& table, ResultState state) {
  for (const auto& [key, value] : table)
    if (key == state) return value;
  // A state added to the enumeration needs an entry in both TITLES and COLORS, or this throws.
  throw std::out_of_range("no entry for result state");
}

}  // namespace

std::string_view to_string(ResultState state) {
  // Indexed by the enumerator's value, so the order must follow the declaration of ResultState.
  static constexpr std::array<std::string_view, 5> kValues = {
      "EXPORTED_WITHOUT_FINAL_SCAN", "VERIFIED", "REVIEW_REQUIRED", "CONFIRMED_RESIDUAL",
      "TECHNICAL_FAILURE"};
  return kValues.at(static_cast<std::size_t>(state));
}

const std::array<std::pair<ResultState, std::string_view>, 5> TITLES = {{
    {ResultState::EXPORTED, "Το προστατευμένο αρχείο αποθηκεύτηκε"},
    {ResultState::VERIFIED, "Το προστατευμένο αρχείο είναι έτοιμο"},
    {ResultState::REVIEW_REQUIRED, "Χρειάζεται επιβεβαίωση"},
    {ResultState::CONFIRMED_RESIDUAL, "Βρέθηκε στοιχείο που δεν έχει αποκρυφθεί"},
    {ResultState::TECHNICAL_FAILURE, "Η επαλήθευση δεν ολοκληρώθηκε"},
}};

const std::array<std::pair<ResultState, std::string_view>, 5> COLORS = {{
    {ResultState::EXPORTED, palette::PRIMARY},
    {ResultState::VERIFIED, palette::SUCCESS},
    {ResultState::REVIEW_REQUIRED, palette::WARNING},
    {ResultState::CONFIRMED_RESIDUAL, palette::DANGER},
    {ResultState::TECHNICAL_FAILURE, palette::TECHNICAL},
}};

std::string_view title_of(ResultState state) { return lookup(TITLES, state); }
std::string_view color_of(ResultState state) { return lookup(COLORS, state); }

// Chooses the state in a fixed order: a clean quick export first, then confirmed residuals,
// technical failure, unresolved alerts, and last the preflight verdict. The body is built along
// with the state; counts, unread ink and the file paragraph are added below it.
Presentation present_report(const std::optional<nlohmann::ordered_json>& given,
                            const std::optional<std::filesystem::path>& output) {
  // A missing report and a JSON null both read as an empty object.
  const Json report = given && !given->is_null() ? *given : Json::object();
  if (!report.is_object()) throw std::invalid_argument("report is not an object");

  Json summary = object_of(report, "residual_review_summary");
  // When the report carries the review itself, the counts are worked out from it, and the stored
  // summary is ignored.
  if (report.contains("residual_review")) summary = review_summary(report["residual_review"]);
  const std::int64_t unresolved = count_of(summary, "unresolved");
  const std::int64_t confirmed = count_of(summary, "confirmed_residuals");
  const std::int64_t acknowledged = count_of(summary, "manually_acknowledged");
  const std::int64_t cleared = count_of(summary, "auto_cleared");

  std::error_code error;
  // The overload with an error code does not throw on a file system error; the output then counts
  // as missing, which makes the report technical.
  const bool exists = output && std::filesystem::is_regular_file(*output, error);
  const bool is_technical = technical(report, exists);

  // A missing output makes is_technical true and so fails this test, which is why file_name may
  // read `output` here.
  if (quick_completed(report, is_technical, unresolved, confirmed)) {
    return {ResultState::EXPORTED, std::string(title_of(ResultState::EXPORTED)),
            std::string(kExportedText) + file_name(output), true, false};
  }

  ResultState state;
  std::string body;
  // Confirmed residuals outrank a technical failure, so a finding the user must act on is not
  // hidden behind an incomplete check; the failure is still mentioned in an added sentence.
  if (confirmed > 0) {
    state = ResultState::CONFIRMED_RESIDUAL;
    body = kConfirmedBody;
    if (is_technical) body += kConfirmedAndTechnical;
  } else if (is_technical) {
    state = ResultState::TECHNICAL_FAILURE;
    body = kTechnicalBody;
  } else if (unresolved > 0) {
    state = ResultState::REVIEW_REQUIRED;
    body = counted(unresolved, count_words::POSSIBLE_RESIDUALS);
  } else {
    const std::optional<std::string> status = text_of(report, "preflight_status");
    // Only an absent key falls back to the preflight status. A null entry gives no text, which
    // cannot equal "PASS" and so rules out VERIFIED.
    const std::optional<std::string> product = report.contains("product_preflight_status")
                                                   ? text_of(report, "product_preflight_status")
                                                   : status;
    // Both verdicts must be PASS: PASS with a product verdict of WARNING ends in REVIEW_REQUIRED,
    // and so do two equal WARNINGs.
    if (status == product && status == "PASS") {
      state = ResultState::VERIFIED;
      body = kVerifiedBody;
    } else {
      state = ResultState::REVIEW_REQUIRED;
      // Reached with nothing unresolved, so acknowledged alerts mean that the user has been
      // through them; the verification as a whole is still pending.
      body = std::string(acknowledged > 0 ? kAcknowledgedPrefix : "") + std::string(kPendingBody);
    }
  }
  // A corrected copy whose own scan has run is told what that scan found,
  // like any other output: the correction's note is for the copy that is
  // still to be verified.
  const bool scanned = scan_completed(report, is_technical);
  if (text_is(object_of(report, "manual_correction"), "status", "corrected") &&
      state != ResultState::VERIFIED && !scanned) {
    body = std::string(kCorrectionPrefix) + body;
  }

  std::string file_paragraph;
  if (exists) {
    file_paragraph = std::string(kSavedAs) + file_name(output);
    // A completed scan drops the note even when the state is not VERIFIED, because the body
    // already reports what the scan found.
    if (state != ResultState::VERIFIED && !scanned) {
      file_paragraph += kNotYetVerified;
    }
  } else {
    file_paragraph = kNoOutput;
  }

  const std::string lines =
      join(count_lines(report, summary, unresolved, confirmed, acknowledged, cleared), "\n");
  const std::string unread = join(unread_ink_lines(report), "\n");
  // The last flag needs both an existing output and a non-empty summary.
  return {state, std::string(title_of(state)),
          join({body, lines, unread, file_paragraph}, "\n\n"),
          exists, exists && !summary.empty()};
}

// Without a report of its own, the result gets one with status WARNING, so it cannot be shown as
// VERIFIED: a clean scan with no findings ends in REVIEW_REQUIRED with the pending text.
Presentation present_result(const FileVezizeionResult& result,
                            const ResidualScanOutcome& residual) {
  Json report;
  if (!result.preflight) {
    report = Json::object();
    report["preflight_status"] = "WARNING";
    if (const auto* scan = std::get_if<ResidualScanResult>(&residual)) {
      const auto n = static_cast<std::int64_t>(scan->findings.size());
      // Every finding counts as unresolved, as no review has judged it yet. Two findings give
      // unresolved 2 and raw_alerts 2, hence REVIEW_REQUIRED if the output exists.
      report["residual_review_summary"] = Json{{"unresolved", n},
                                               {"confirmed_residuals", 0},
                                               {"manually_acknowledged", 0},
                                               {"auto_cleared", 0},
                                               {"raw_alerts", n}};
      // Not clean, yet nothing found: the scan gives no usable answer, so it is treated as a
      // failed verification.
      if (!scan->clean && n == 0) report["verification_error"] = true;
    } else if (!std::holds_alternative<ResidualScanSkipped>(residual)) {
      // An outcome that is neither a scan result nor a skipped scan counts as a failed
      // verification; a skipped one leaves just the WARNING.
      report["verification_error"] = true;
    }
  } else {
    // A copy, so the flag set below does not alter the result's own report.
    report = *result.preflight;
  }
  // An error on the result makes even a passing report technical.
  if (result.error && !result.error->empty()) report["verification_error"] = true;

  Presentation view = present_report(report, result.output_path);
  // The corrected copy's own title while its verification is to come: its
  // scan has not run yet, or it has and did not prove every repainted alert.
  const Json& correction = object_of(report, "manual_correction");
  // Uses the existence that present_report found, so title and body rest on the same look at the
  // file system.
  const bool scanned = scan_completed(report, technical(report, view.output_exists));
  if (!correction.empty() && view.state != ResultState::VERIFIED &&
      (!scanned || !text_is(correction, "status", "corrected"))) {
    view.title = kCorrectedTitle;
  }
  return view;
}

}  // namespace quorvel
