// Nothing personal in the files the program writes: a bank statement of the
// corpus is analysed by the phase-1 worker with a word the user typed, its
// export is refused for a finding without a place (by the window's gate and
// by the worker's, each in an error box), it is exported and verified in full
// with the real scan, one value it left readable is corrected and verified
// again, and an error carrying a refusal goes through the crash handler and
// the debug log. Every file then found under a fresh home, state and config
// folder and beside the copy is read for each planted value as it is, by its
// digits alone, folded (case, accents, blanks) and JSON-escaped.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/user_logs.h"
#include "flow/analysis_runs.h"
#include "flow/export_run.h"
#include "flow/file_review_build.h"
#include "flow/output_state.h"
#include "flow/residual_correction_context.h"
#include "flow/residual_correction_export.h"
#include "gui/application.h"
#include "gui/gui_test_support.h"
#include "gui/quorvel_app.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"
#include "review/review_selection.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_checks.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel::gui_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kWaitMs = 120000;

// ---------------------------------------------------------------- the reader

// Lower case, without accents and without blanks of any kind.
QString folded(const QString& text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    if (c.isMark() || c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F)) continue;
    out += c;
  }
  return out;
}

std::string digits_of(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

// The value as a JSON writer escapes it: every character outside printable
// ASCII as \uXXXX (matched in either case of its hexadecimal digits).
std::string json_escaped(const QString& value) {
  std::string out;
  for (const QChar c : value) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7f && u != '"' && u != '\\') {
      out += static_cast<char>(u);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(u));
      out += buf;
    }
  }
  return out;
}

std::string lower_ascii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The text with its \uXXXX escapes read back, so that an escaped value can
// be folded too.
QString unescaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\\') && i + 5 < text.size() && text[i + 1] == QLatin1Char('u')) {
      bool ok = false;
      const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
      if (ok) {
        out += QChar(static_cast<char16_t>(code));
        i += 5;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Where and how a planted value was found.
struct Hit {
  fs::path file;
  std::string value;
  std::string how;
};

// A value is looked for when its form is long enough not to turn up by
// chance: a digit string of at least 8 digits (a report is full of
// coordinates), any other form of at least 5 characters.
constexpr std::size_t kShortestDigits = 8;
constexpr qsizetype kShortestText = 5;

bool all_digits(const QString& s) {
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

std::vector<Hit> hits_in(const fs::path& file, const std::string& bytes,
                         const std::vector<std::string>& values) {
  std::vector<Hit> hits;
  const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const std::string lower = lower_ascii(bytes);
  const QString folded_text = folded(text);
  const QString folded_unescaped = folded(unescaped(text));
  for (const std::string& value : values) {
    const QString v = QString::fromStdString(value);
    const auto found = [&](const char* how) { hits.push_back({file, value, how}); };
    if (value.size() >= static_cast<std::size_t>(kShortestText) &&
        bytes.find(value) != std::string::npos) {
      found("raw");
    }
    const std::string digits = digits_of(value);
    if (digits.size() >= kShortestDigits && bytes.find(digits) != std::string::npos) {
      found("digits alone");
    }
    const QString f = folded(v);
    const bool long_enough = all_digits(f) ? static_cast<std::size_t>(f.size()) >= kShortestDigits
                                           : f.size() >= kShortestText;
    if (long_enough && (folded_text.contains(f) || folded_unescaped.contains(f))) {
      found("folded");
    }
    const std::string escaped = lower_ascii(json_escaped(v));
    if (escaped != lower_ascii(value) && lower.find(escaped) != std::string::npos) {
      found("JSON-escaped");
    }
  }
  return hits;
}

// Every regular file under `roots` but those of `skipped`, read for `values`.
std::vector<Hit> scan_files(const std::vector<fs::path>& roots, const std::vector<fs::path>& skipped,
                            const std::vector<std::string>& values, std::vector<fs::path>* read) {
  std::vector<Hit> hits;
  for (const fs::path& root : roots) {
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      if (std::find(skipped.begin(), skipped.end(), entry.path()) != skipped.end()) continue;
      if (read != nullptr) read->push_back(entry.path());
      const std::vector<Hit> found = hits_in(entry.path(), fixtures::read_file(entry.path()), values);
      hits.insert(hits.end(), found.begin(), found.end());
    }
  }
  return hits;
}

std::string listed(const std::vector<Hit>& hits) {
  std::string out;
  for (const Hit& h : hits) out += "\n  " + h.file.string() + ": " + h.how + " \"" + h.value + "\"";
  return out;
}

// The reader finds a value in each of its forms, and nothing in a line
// without it.
TEST(PrivateFilesReader, FindsAValueInEachOfItsForms) {
  const std::vector<std::string> values = {"ΑΡΓΥΡΩ ΧΑΤΖΗΔΑΚΗ", "GR39 0118 9797 7023 9513 0307 007"};
  struct Case {
    const char* line;
    const char* how;  // the form it is found by; "" for none
  };
  const Case cases[] = {
      {"[2026-01-01 10:00:00] message box: ΑΡΓΥΡΩ ΧΑΤΖΗΔΑΚΗ", "raw"},
      {"IBAN no 3901189797702395130307007", "digits alone"},
      {"Όνομα: Αργυρώ  Χατζηδάκη", "folded"},
      {"{\"text\": \"\\u0391\\u03a1\\u0393\\u03a5\\u03a1\\u03a9 \\u03a7\\u0391\\u03a4\\u0396\\u0397"
       "\\u0394\\u0391\\u039a\\u0397\"}",
       "JSON-escaped"},
      {"{\"text\": \"\\u03b1\\u03c1\\u03b3\\u03c5\\u03c1\\u03ce\\u03c7\\u03b1\\u03c4\\u03b6\\u03b7"
       "\\u03b4\\u03ac\\u03ba\\u03b7\"}",
       "folded"},
      {"Διεύθυνση, σελίδα 1; IBAN, σελίδα 1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<Hit> hits = hits_in("log", c.line, values);
    if (std::string(c.how).empty()) {
      EXPECT_TRUE(hits.empty()) << listed(hits);
    } else {
      EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const Hit& h) { return h.how == c.how; }))
          << listed(hits);
    }
  }
}

// ---------------------------------------------------------------- the road

// One message box as it was shown, answered with OK.
struct Shown {
  QString title;
  QString text;
};

class Boxes {
 public:
  Boxes()
      : every_(named("messageDialog"), [this](QWidget* d) {
          auto* text = d->findChild<QLabel*>(QStringLiteral("messageText"));
          seen_.push_back({d->windowTitle(), text != nullptr ? text->text() : QString()});
          if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"))) ok->click();
        }) {}
  const std::vector<Shown>& seen() const { return seen_; }

 private:
  std::vector<Shown> seen_;
  EveryShown every_;
};

// The statement's analysis as the phase-1 worker leaves it, with `typed` as
// the words the user typed (none saved).
std::shared_ptr<FileReview> analysed(const fs::path& pdf, const DetectionOptions& options,
                                     const NameTargets& targets) {
  AnalysisQueue queue;
  run_phase1({pdf}, options, targets, queue);
  while (std::optional<AnalysisMessage> message = queue.try_get()) {
    if (auto* done = std::get_if<AnalysisDone>(&*message)) {
      if (done->reviews.size() == 1) return done->reviews[0];
    }
    if (const auto* error = std::get_if<AnalysisError>(&*message)) {
      ADD_FAILURE() << error->trace;
    }
  }
  return nullptr;
}

// A record of `findings` with every person confirmed, both phases done; the
// findings of `left` start unticked, as nobody decided on them.
FileReview record_of(const FileReview& analysis, const std::vector<Finding>& findings,
                     const std::vector<FindingType>& left) {
  std::vector<bool> checked;
  for (const Finding& f : findings) {
    checked.push_back(std::find(left.begin(), left.end(), f.type) == left.end());
  }
  FileReview review(analysis.path, findings, checked, analysis.source_version,
                    analysis.analysis_options);
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    if (requires_person_review(*review.findings[i])) {
      review.selection->resolve_person(review, *review.findings[i], PersonState::CONFIRMED);
    }
  }
  review.selection->apply(review);
  review.augmentation_status = "completed";
  return review;
}

std::vector<Finding> values_of(const FileReview& review) {
  std::vector<Finding> out;
  for (const auto& f : review.findings) out.push_back(*f);
  return out;
}

using fixtures::intersects;

class PrivateFilesRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    // The program finds its folders from these on every call: set before
    // anything of it runs.
    env_.set("HOME", (dir_ / "home").string());
    env_.set("XDG_CONFIG_HOME", (dir_ / "config").string());
    env_.set("XDG_STATE_HOME", (dir_ / "state").string());
    env_.set("XDG_CACHE_HOME", (dir_ / "cache").string());
    env_.set("XDG_DATA_HOME", (dir_ / "data").string());
    env_.set("LOCALAPPDATA", nullptr);
    env_.set("APPDATA", nullptr);
    env_.set("QUORVEL_CORPUS_WORKER", nullptr);
    previous_box_ = application::set_crash_box(
        [this](const QString&, const QString& text) { crash_boxes_.push_back(text); });
  }
  void TearDown() override { application::set_crash_box(previous_box_); }

  fs::path logs() const { return dir_ / "state" / "QuorvelApp"; }

  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  application::CrashBox previous_box_;
  std::vector<QString> crash_boxes_;
};

TEST_F(PrivateFilesRoad, NoFileTheProgramWritesHoldsAPlantedValue) {
  QUORVEL_CORPUS_FILE_OR_SKIP(corpus_pdf, "printed/bank_statement.pdf");
  std::vector<std::string> planted;
  std::string iban;
  for (const fixtures::PlantedValue& v : fixtures::planted_values(corpus_pdf)) {
    planted.push_back(v.text);
    if (v.kind == "IBAN" && iban.empty()) iban = v.text;
  }
  ASSERT_FALSE(iban.empty());
  // A word the user typed: a surname the statement prints.
  const std::string typed = "Σταυροπούλου";
  planted.push_back(typed);

  fs::create_directories(dir_ / "docs");
  const fs::path pdf = dir_ / "docs" / "statement.pdf";
  fs::copy_file(corpus_pdf, pdf);
  const std::vector<fs::path> sources = {pdf};

  QuorvelApp window(std::vector<std::string>{});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // ---- the analysis, on the phase-1 worker's body, with the window's
  // categories
  const DetectionOptions options = window.current_options();
  const NameTargets targets = combined_name_targets({}, {typed});
  const std::shared_ptr<FileReview> analysis = analysed(pdf, options, targets);
  ASSERT_NE(analysis, nullptr);
  const std::vector<Finding> found = values_of(*analysis);
  ASSERT_TRUE(std::any_of(found.begin(), found.end(),
                          [](const Finding& f) { return f.type == FindingType::IBAN; }));

  // ---- an export refused for a finding without a place, in error boxes
  // The persons are left out: their decisions are the window's list's, and
  // the refusal is for the place, not for them.
  std::vector<Finding> with_unplaced;
  for (const Finding& f : found) {
    if (!requires_person_review(f)) with_unplaced.push_back(f);
  }
  // The IBAN as a reading that took its label along gives it: no finding of
  // that value has a place to lend it.
  const std::string compact = "IBAN: " + iban;
  Finding unplaced(FindingType::IBAN, compact, 0, "regex");
  unplaced.source_version = *analysis->source_version;
  with_unplaced.push_back(unplaced);
  auto refused = std::make_shared<FileReview>(record_of(*analysis, with_unplaced, {}));
  {
    window.reviews = {refused};
    window.last_analysis_state = window.current_analysis_state();
    window.phase2_complete = true;
    window.analysis_attempted = true;
    window.render_findings();
    window.refresh_action_state();
    Boxes boxes;
    // The window's own gate refuses on the GUI thread.
    window.do_vezize(nullptr, true, true);
    ASSERT_FALSE(window.working);
    // The window's gate lets it pass, the worker's refuses.
    int gates = 0;
    window.export_seams.gate = [&gates](std::span<const FileReview> reviews,
                                        const std::optional<DetectionOptions>& o,
                                        const std::optional<NameTargets>& t) {
      if (++gates % 2 == 0) validate_review_batch(reviews, o, t);
    };
    window.do_vezize(nullptr, false, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen().size() == 2 && !window.working; },
                                kWaitMs));
    // The boxes show the user which value has no place.
    for (const Shown& box : boxes.seen()) {
      EXPECT_TRUE(box.text.contains(QString::fromStdString(compact))) << box.text.toStdString();
    }
    window.export_seams.gate = {};
  }
  const std::string error_log = fixtures::read_file(logs() / "error.log");
  EXPECT_NE(error_log.find("IBAN, σελίδα 1"), std::string::npos) << error_log;

  // ---- an export verified in full with the real scan, the IBAN left
  export_flow::ExportSnapshot snapshot;
  snapshot.options = options;
  snapshot.name_targets = targets;
  snapshot.reviews = {record_of(*analysis, found, {FindingType::IBAN})};
  snapshot.simple_mode = true;
  snapshot.full_verification = true;
  const std::optional<export_flow::ExportRun> run = export_flow::run_export(snapshot, {});
  ASSERT_TRUE(run && run->results.size() == 1 && run->results[0].output_path);
  const FileVezizeionResult& exported = run->results[0];
  const fs::path output = *exported.output_path;
  ASSERT_TRUE(fs::exists(safety_report_path(output)));

  // ---- a correction of the IBAN left readable, verified again
  const Json report = load_review(output);
  const Finding* left_iban = nullptr;
  for (const auto& f : snapshot.reviews[0].findings) {
    if (f->type == FindingType::IBAN && f->bbox) left_iban = f.get();
  }
  ASSERT_NE(left_iban, nullptr);
  std::string alert_id;
  for (const ReportJson* alert : review_alerts(report["residual_review"])) {
    if ((*alert)["page"] != left_iban->page_number + 1) continue;
    for (const Json& part : (*alert)["bbox_parts"]) {
      if (intersects(part, left_iban->rectangles().at(0))) alert_id = (*alert)["id"];
    }
  }
  ASSERT_FALSE(alert_id.empty()) << report.dump(1);
  ReviewSession session(output);
  for (const ReportJson* alert : session.alerts()) session.visit((*alert)["id"]);
  session.decide(alert_id, "confirmed_residual");
  const Json reviewed = session.finalize();
  const auto completed = std::make_shared<const output_state::OutputRun>(output_state::completed_run(
      snapshot.reviews, run->results, AnalysisInputs{}, snapshot.reviews));
  const std::vector<CorrectionLink> chain = {{completed, nullptr}};
  const std::optional<SourceContext> context = source_context_for(chain, output, reviewed);
  ASSERT_TRUE(context);
  visual_review::VisualReviewResult drawn;
  drawn.confirmed = true;
  for (const ReportJson* alert : review_alerts(reviewed["residual_review"])) {
    if ((*alert)["id"] == alert_id) drawn.manual_additions = {fixtures::box_over_alert(*alert)};
  }
  const FileVezizeionResult corrected = export_correction(output, reviewed, drawn, *context);
  ASSERT_TRUE(corrected.output_path);
  const auto advanced =
      std::make_shared<const output_state::OutputRun>(completed->advance_correction(output, corrected));
  ReviewSession again(*corrected.output_path);
  const std::vector<CorrectionLink> next_chain = {{advanced, nullptr}};
  const std::optional<SourceContext> next =
      source_context_for(next_chain, *corrected.output_path, again.report());
  ASSERT_TRUE(next);
  const FileVezizeionResult final_check = verify_review_output(again, *next);
  ASSERT_TRUE(final_check.preflight);

  // ---- the refusal as an error that escapes a worker, and in the debug log
  try {
    validate_review_batch(std::span<const FileReview>(refused.get(), 1), options, targets);
    ADD_FAILURE() << "the gate let a finding without a place pass";
  } catch (const ReviewRequiredError& e) {
    EXPECT_NE(std::string(e.what()).find(compact), std::string::npos);
    application::handle_crash(user_logs::current_error(),
                              application::background_thread_context("export"));
    user_logs::log_analyze_debug("phase1_done");
  }
  ASSERT_EQ(crash_boxes_.size(), 1u);
  for (const char* log : {"error.log", "crash.log", "analyze_debug.log"}) {
    EXPECT_TRUE(fs::exists(logs() / log)) << log;
  }
  EXPECT_NE(fixtures::read_file(logs() / "crash.log").find("IBAN, σελίδα 1"), std::string::npos);

  // ---- every file written, read for every planted value
  const std::vector<fs::path> roots = {dir_ / "home", dir_ / "config", dir_ / "state",
                                       dir_ / "cache", dir_ / "data",   dir_ / "docs"};
  std::vector<fs::path> read;
  const std::vector<Hit> hits = scan_files(roots, sources, planted, &read);
  EXPECT_TRUE(hits.empty()) << listed(hits);
  // The logs, the reports and both copies were among them.
  const auto was_read = [&](const fs::path& p) {
    return std::find(read.begin(), read.end(), p) != read.end();
  };
  EXPECT_TRUE(was_read(logs() / "error.log"));
  EXPECT_TRUE(was_read(safety_report_path(output)));
  EXPECT_TRUE(was_read(safety_report_path(*corrected.output_path)));
  EXPECT_TRUE(was_read(*corrected.output_path));

  // A value written into a log line by hand is found.
  user_logs::write_error_log("message box: test", "Χωρίς θέση στη σελίδα: IBAN, σελίδα 1: «" + iban + "»");
  const std::vector<Hit> planted_hits = scan_files(roots, sources, planted, nullptr);
  EXPECT_TRUE(std::any_of(planted_hits.begin(), planted_hits.end(), [&](const Hit& h) {
    return h.file == logs() / "error.log" && h.value == iban && h.how == "raw";
  })) << listed(planted_hits);
}

}  // namespace
}  // namespace quorvel::gui_test
