/*
 * Decides whether a correction of a written output may start and what a finished one has proved,
 * and turns its errors into fixed names and user texts. Before the work, correction_review reloads
 * the saved report, compares its review block with the caller's, and hands back a record plus the
 * confirmed alerts. After it, verified_correction_ids takes those alerts with the new output's
 * report and compares regions page by page. Both sides share the same readers for pages and
 * dispositions, and the functions keep no state between calls. Doubtful evidence ends in a refusal
 * or in fewer proved ids.
 */
#include "residual/residual_correction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <typeinfo>

#include "base/analysis_control.h"  // AnalysisCancelled
#include "base/count_words.h"
#include "base/image.h"             // ImageError
#include "base/install_secret.h"    // InstallSecretError
#include "base/json_text.h"
#include "base/regex.h"  // RegexError
#include "export/correction_geometry.h"
#include "ocr/ocr_runtime.h"  // OcrEngineError
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"  // PdfReadError
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "review/review_selection.h"  // ReviewRequiredError

namespace quorvel {

namespace fs = std::filesystem;
using json_text::find_member;
using json_text::member;
using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------- errors

CorrectionFailure::CorrectionFailure(std::string stage, std::vector<std::string> remaining,
                                     std::optional<fs::path> output_path,
                                     std::optional<std::string> exception_class)
    : ValueError("Correction failed at " + stage),
      stage_(std::move(stage)),
      remaining_(std::move(remaining)),
      output_path_(std::move(output_path)),
      exception_class_(std::move(exception_class)) {}

// The base is initialised first and gets the text as an lvalue; only then is the parameter moved
// into the member. Moving it in the base initialiser would leave user_message_ empty.
CorrectionPrerequisiteError::CorrectionPrerequisiteError(std::string user_message)
    : ValueError(user_message), user_message_(std::move(user_message)) {}

namespace {

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing. It also matches
// classes derived from T, which is why the order of kErrorNames matters.
template <class T>
bool is_a(const std::exception& error) {
  return dynamic_cast<const T*>(&error) != nullptr;
}

// Most derived first: the first row that matches names the error.
struct ErrorName {
  bool (*matches)(const std::exception&);
  const char* name;
};

// A row placed below one of its base classes can never match. CorrectionFailure is also a
// ValueError, filesystem_error is also a system_error and a runtime_error, and out_of_range is
// also a logic_error, so each stands above those rows. Insert a new type above every listed base
// it has.
constexpr ErrorName kErrorNames[] = {
    {is_a<CorrectionFailure>, "CorrectionFailure"},
    {is_a<CorrectionPrerequisiteError>, "CorrectionPrerequisiteError"},
    {is_a<SourceChangedError>, "SourceChangedError"},
    {is_a<ReviewRequiredError>, "ReviewRequiredError"},
    {is_a<ValueError>, "ValueError"},
    {is_a<KeyError>, "KeyError"},
    {is_a<AnalysisCancelled>, "AnalysisCancelled"},
    {is_a<LexiconFormatError>, "LexiconFormatError"},
    {is_a<install_secret::InstallSecretError>, "InstallSecretError"},
    {is_a<RegexError>, "RegexError"},
    {is_a<ImageError>, "ImageError"},
    {is_a<OcrEngineError>, "OcrEngineError"},
    {is_a<PdfReadError>, "PdfReadError"},
    {is_a<pdf::PageTooLargeError>, "PageTooLargeError"},
    {is_a<pdf::LoadError>, "LoadError"},
    {is_a<pdf::EngineError>, "EngineError"},
    {is_a<fs::filesystem_error>, "filesystem_error"},
    {is_a<nlohmann::json::exception>, "json_error"},
    {is_a<std::out_of_range>, "out_of_range"},
    {is_a<std::invalid_argument>, "invalid_argument"},
    {is_a<std::logic_error>, "logic_error"},
    {is_a<std::system_error>, "system_error"},
    {is_a<std::runtime_error>, "runtime_error"},
    {is_a<std::bad_alloc>, "bad_alloc"},
};

}  // namespace

std::string exception_class_name(const std::exception& error) {
  for (const ErrorName& row : kErrorNames) {
    if (row.matches(error)) return row.name;
  }
  // Reached only when no row matches. A type without its own row but with a listed base takes the
  // base's name: std::length_error gives "logic_error".
  return "exception";
}

CorrectionCopy correction_failure_copy(const CorrectionFailure& error) {
  static constexpr const char* kRecheck = "Το διορθωμένο αρχείο χρειάζεται νέο έλεγχο";
  static constexpr const char* kNotCreated = "Δεν ήταν δυνατή η δημιουργία του διορθωμένου αρχείου";
  const std::string& stage = error.stage();
  // The stage is a std::string, so these comparisons go by text, not by pointer. This is the only
  // stage whose text varies, with the number of remaining ids.
  if (stage == correction_stage::COVERAGE) {
    return {"Η διόρθωση δεν έχει ολοκληρωθεί",
            counted(static_cast<long long>(error.remaining().size()),
                    count_words::LEFT_UNCOVERED)};
  }
  // This stage and the next come after the export stage, so their title asks for a new check of
  // the corrected file instead of saying that none was created.
  if (stage == correction_stage::PAINT_VERIFICATION) {
    return {kRecheck, "Δεν επιβεβαιώθηκε η εφαρμογή των αποκρύψεων."};
  }
  if (stage == correction_stage::VERIFICATION) {
    return {kRecheck,
            "Η επαλήθευση αρχείου δεν ολοκληρώθηκε. Το αρχείο δεν θεωρείται επαληθευμένο."};
  }
  if (stage == correction_stage::GEOMETRY) {
    return {kNotCreated, "Η γεωμετρία των χειροκίνητων πλαισίων δεν είναι έγκυρη."};
  }
  if (stage == correction_stage::BINDING) {
    return {kNotCreated, "Το αρχείο ή ο έλεγχος άλλαξε. Ανοίξτε ξανά τον έλεγχο αποτελέσματος."};
  }
  // Takes the export and paint-application stages and also any stage text not compared above, so a
  // new stage gets this copy until it has its own branch.
  return {kNotCreated,
          "Η δημιουργία ή η εφαρμογή των αποκρύψεων απέτυχε. Το προηγούμενο αρχείο παραμένει "
          "αμετάβλητο."};
}

// ---------------------------------------------------------------- the gate

bool correction_decisions_ready(const Json& review) {
  // Reads the dispositions afresh on each call. With no entries any_of is false, so an empty
  // review is not ready.
  const auto current = dispositions(review);
  return std::any_of(current.begin(), current.end(),
                     [](const auto& entry) { return entry.second == CONFIRMED_RESIDUAL; });
}

std::optional<std::int64_t> alert_page_number(const Json& alert) {
  const Json* page = find_member(alert, "page");
  if (page == nullptr) return std::nullopt;
  // Must come before the is_number_integer test, which is also true for unsigned values. Without
  // the limit check, 9223372036854775808 (2^63) would turn negative in the cast; here it gives
  // none. Zero and negative pages are returned as they stand, so a caller that needs a real page
  // checks the range itself.
  if (page->is_number_unsigned()) {
    const std::uint64_t value = page->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
  }
  if (page->is_number_integer()) return page->get<std::int64_t>();
  return std::nullopt;
}

namespace {

using correction_gate_text::AMBIGUOUS_IDENTITY;
using correction_gate_text::DECISIONS_CHANGED;
using correction_gate_text::NOTHING_MARKED;
using correction_gate_text::PAGE_MISSING;
using correction_gate_text::REGION_INVALID;
using correction_gate_text::REPORT_UNAVAILABLE;

// The saved report beside `output`, or the one refusal for every way it is
// unavailable; the underlying error is not kept.
Json current_report(const fs::path& output) {
  try {
    return load_review(output);
  } catch (const std::exception&) {
    throw CorrectionPrerequisiteError(REPORT_UNAVAILABLE);
  }
}

// Each confirmed alert on an existing page with exact, valid regions for
// that page's size. The document and every page close on every way out.
void check_confirmed_geometry(const fs::path& output, const CorrectionAlerts& confirmed) {
  const pdf::Document document = pdf::Document::open(output);
  const int count = document.page_count();
  for (const Json& alert : confirmed) {
    const std::optional<std::int64_t> page = alert_page_number(alert);
    // Alerts count pages from 1 and load_page from 0: in a three-page file, page 3 loads index 2
    // and page 4 is refused. The range check also has to precede the narrowing to int below.
    if (!page || *page < 1 || *page > count) throw CorrectionPrerequisiteError(PAGE_MISSING);
    const pdf::Page loaded = document.load_page(static_cast<int>(*page - 1));
    try {
      // Called only for its check against this page's size; nothing it returns is used. Only
      // ValueError becomes the refusal, while errors of other types pass through.
      review_boxes(alert, loaded.width(), loaded.height());
    } catch (const ValueError&) {
      throw CorrectionPrerequisiteError(REGION_INVALID);
    }
  }
}

// The rectangles of a part list as four doubles each; none when the list
// is missing, empty or not a list, or any part is no valid rectangle.
std::optional<std::vector<correction_geometry::Rectangle>> exact_parts(const Json& alert) {
  const Json* parts = find_member(alert, "bbox_parts");
  if (parts == nullptr || !parts->is_array() || parts->empty()) return std::nullopt;
  std::vector<correction_geometry::Rectangle> rectangles;
  for (const Json& part : *parts) {
    // One bad part rejects the whole list. Skipping it would make the alert's region look smaller
    // than it is and could hide an overlap from verified_correction_ids.
    if (!part.is_array() || part.size() != 4) return std::nullopt;
    correction_geometry::Rectangle r{};
    for (std::size_t k = 0; k < 4; ++k) {
      // Integers and floats both pass; a boolean or a numeric text does not.
      if (!part[k].is_number()) return std::nullopt;
      r[k] = part[k].get<double>();
    }
    if (!correction_geometry::valid_rectangle(r)) return std::nullopt;
    rectangles.push_back(r);
  }
  return rectangles;
}

// Closed intervals: rectangles that only touch along an edge or at a corner
// intersect.
bool intersects(const correction_geometry::Rectangle& a, const correction_geometry::Rectangle& b) {
  // Indices 0 and 2 bound one axis, 1 and 3 the other. {0,0,10,10} and {10,10,20,20} share only a
  // corner and still intersect, since 10 <= 10 holds on both axes; with {11,10,20,20} the test 11
  // <= 10 fails. Counting contact as overlap makes the proof of a correction stricter.
  return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// JSON truth as the report's flags mean it: true, a non-zero number, a
// non-empty text, list or map.
bool truthy(const Json* value) {
  if (value == nullptr || value->is_null()) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  if (value->is_string() || value->is_array() || value->is_object()) return !value->empty();
  return true;
}

// A missing member or one that is not text never matches. A negated call therefore treats absence
// as failure, while a plain call for "failed" lets absence pass.
bool text_is(const Json& report, std::string_view key, std::string_view expected) {
  const Json* value = find_member(report, key);
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == expected;
}

// A technical or core failure that denies any local proof.
bool technical_failure(const Json& report) {
  if (truthy(find_member(report, "verification_error"))) return true;
  if (!text_is(report, "source_version_status", "valid")) return true;
  if (!text_is(report, "hidden_data_sanitization_status", "completed")) return true;
  if (!text_is(report, "ocr_augmentation_status", "completed")) return true;
  const Json* evidence = find_member(report, "residual_evidence");
  if (evidence == nullptr || !text_is(*evidence, "status", "completed")) return true;
  // Unlike the members above, the coverage block is optional, and so is its count. A count that is
  // present must be numeric zero: 0 and 0.0 pass, while 1, null or the text "0" is a failure.
  if (const Json* coverage = find_member(report, "pixel_coverage")) {
    if (text_is(*coverage, "status", "failed")) return true;
    const Json* failed = find_member(*coverage, "rendered_boxes_failed");
    if (failed != nullptr && !(failed->is_number() && failed->get<double>() == 0)) return true;
  }
  return false;
}

// A "FAIL" that only the residual scan's alerts caused.
bool failed_by_residual_alerts_alone(const Json& report) {
  if (!text_is(report, "preflight_status", "FAIL")) return false;
  if (!text_is(report, "residual_scan_status", "detected")) return false;
  const Json* reasons = find_member(report, "reasons");
  // The list must hold exactly this one reason. A second entry, even one that is only a warning,
  // makes the arrays unequal, and then no correction is proved under the FAIL.
  return reasons != nullptr && *reasons == Json::array({UNRESOLVED_RESIDUAL_REASON});
}

}  // namespace

std::pair<FileReview, CorrectionAlerts> correction_review(const fs::path& output,
                                                          const Json& report) {
  // Read anew from the saved report, because decisions may have changed since the caller obtained
  // `report`. Everything below works on this copy; `report` serves only for the comparison.
  const Json current = current_report(output);
  const Json& review = member(current, "residual_review");
  if (json_text::digest(review) != json_text::digest(member(report, "residual_review"))) {
    throw CorrectionPrerequisiteError(DECISIONS_CHANGED);
  }
  const auto current_dispositions = dispositions(review);
  const std::vector<const Json*> alerts = review_alerts(review);
  CorrectionAlerts confirmed;
  for (const Json* alert : alerts) {
    // An alert without a disposition is simply not confirmed. The push copies the alert, because
    // the list returned must outlive `current`, which is local to this call.
    const auto it = current_dispositions.find(member(*alert, "id").get<std::string>());
    if (it != current_dispositions.end() && it->second == CONFIRMED_RESIDUAL) {
      confirmed.push_back(*alert);
    }
  }
  if (!correction_decisions_ready(review)) throw CorrectionPrerequisiteError(NOTHING_MARKED);
  std::set<Json> ids;
  for (const Json* alert : alerts) ids.insert(member(*alert, "id"));
  // Decisions are looked up by id, so two alerts sharing one would share a decision too. Three
  // alerts with ids a, b, b give a set of two and are refused. All alerts count here, not just the
  // confirmed ones, and the check runs before the PDF is opened.
  if (ids.size() != alerts.size()) throw CorrectionPrerequisiteError(AMBIGUOUS_IDENTITY);
  check_confirmed_geometry(output, confirmed);

  const Json& bound = member(member(review, "binding"), "output");
  // The version comes from the review's own binding, not from a new reading of the file, so the
  // record stays tied to the output that the review describes.
  FileReview record(output, std::vector<Finding>{}, {}, bound.get<std::string>());
  if (const Json* status = find_member(current, "ocr_augmentation_status");
      status != nullptr && status->is_string()) {
    record.augmentation_status = status->get<std::string>();
  }
  return {std::move(record), std::move(confirmed)};
}

std::set<std::string> verified_correction_ids(const Json& report, const CorrectionAlerts& alerts) {
  // Comes before the PASS shortcut, so even a passing verdict proves nothing when one of these
  // checks fails.
  if (technical_failure(report)) return {};
  std::set<std::string> all;
  for (const Json& alert : alerts) all.insert(member(alert, "id").get<std::string>());
  if (text_is(report, "preflight_status", "PASS")) return all;
  // A WARNING verdict ends here as well, with an empty set.
  if (!failed_by_residual_alerts_alone(report)) return {};

  struct Pending {
    std::int64_t page;
    std::vector<correction_geometry::Rectangle> parts;
  };
  const Json& review = member(report, "residual_review");
  const auto current = dispositions(review);
  std::vector<Pending> pending;
  for (const Json* alert : review_alerts(review)) {
    // Throws when an alert of the new report has no disposition, unlike the tolerant lookup in
    // correction_review.
    const std::string& state = current.at(member(*alert, "id").get<std::string>());
    if (state != CONFIRMED_RESIDUAL && state != UNRESOLVED) continue;
    const std::optional<std::int64_t> page = alert_page_number(*alert);
    std::optional<std::vector<correction_geometry::Rectangle>> parts = exact_parts(*alert);
    // A pending alert that cannot be placed might lie on any of the corrected regions, so it
    // withdraws the proof for all of them, not just for itself.
    if (!page || *page < 1 || !parts) return {};
    pending.push_back({*page, std::move(*parts)});
  }

  std::set<std::string> corrected;
  for (const Json& alert : alerts) {
    const std::optional<std::int64_t> page = alert_page_number(alert);
    const std::optional<std::vector<correction_geometry::Rectangle>> parts = exact_parts(alert);
    // The gate admitted only exact geometry; anything else proves nothing.
    if (!page || !parts) continue;
    // For a confirmed part {10,10,50,20} on page 2, a pending part {40,15,90,30} on page 2 touches
    // it, so the id is left out; the same part on page 3 does not. One overlapping pair is enough,
    // and with no pending alerts nothing is touched.
    const bool touched = std::any_of(pending.begin(), pending.end(), [&](const Pending& p) {
      if (p.page != *page) return false;
      for (const auto& a : *parts) {
        for (const auto& b : p.parts) {
          if (intersects(a, b)) return true;
        }
      }
      return false;
    });
    // The ids come from the alerts passed in, not from the new report: alerts are matched across
    // the two by page and region, never by id.
    if (!touched) corrected.insert(member(alert, "id").get<std::string>());
  }
  return corrected;
}

}  // namespace quorvel
