/*
 * Runs a correction from the review window's request to its shown outcome, in two halves.
 * open_correction works on the GUI thread: it gathers the review and its context, waits for the
 * page-image review, then hands the export to background_run and returns. The second half starts
 * when the worker's outcome comes back: show_corrected publishes it and tells the parent window,
 * while show_failure picks a message or the coverage dialog, whose button starts open_correction
 * again. The parent may close at several points in between, so later steps hold it through a
 * QPointer. The services in installed() are the one piece of state that outlasts a correction.
 */
#include "gui/residual_correction_flow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "flow/residual_correction_export.h"
#include "gui/guarded.h"
#include "gui/output_state_gui.h"
#include "gui/residual_correction_context_gui.h"
#include "gui/residual_correction_run.h"
#include "gui/result_presentation_gui.h"
#include "gui/theme.h"
#include "gui/ui_messages.h"
#include "gui/visual_review.h"
#include "pdf/source_version.h"
#include "records/ocr_records.h"  // DEFAULT_OCR_LANG
#include "residual/residual_correction.h"

namespace quorvel::gui {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using visual_review::VisualReviewResult;

namespace {

// The slot holds empty functions until set_correction_flow_services fills it; open_correction
// tests each member on its own, so replacing just one leaves the other at its built-in.
CorrectionFlowServices& installed() {
  static CorrectionFlowServices services;
  return services;
}

VisualReviewResult run_review_window(QWidget* parent, std::vector<FileReview>& reviews,
                                     const CorrectionAlertList& alerts) {
  VisualReviewWindow window(parent, reviews, DetectionOptions{}, NameTargets{},
                            std::string(DEFAULT_OCR_LANG), alerts);
  window.exec();
  return window.get_result();
}

FileVezizeionResult run_export(const fs::path& output, const Json& report,
                               const VisualReviewResult& result, const SourceContext& context) {
  return export_correction(output, report, result, context);
}

// The member `key` of the report's "manual_correction" block, or null.
const Json* correction_value(const FileVezizeionResult& result, std::string_view key) {
  // Every level is tested before it is entered, so a missing report, a block of another type and
  // an absent key all give null instead of throwing. The pointer reaches into result.preflight and
  // is valid while `result` lives unchanged.
  if (!result.preflight || !result.preflight->is_object()) return nullptr;
  const auto block = result.preflight->find("manual_correction");
  if (block == result.preflight->end() || !block->is_object()) return nullptr;
  const auto value = block->find(key);
  return value == block->end() ? nullptr : &*value;
}

void show_error(QWidget* parent, const std::string& title, const std::string& text) {
  ui_messages::MessageOptions options;
  options.parent = parent;
  ui_messages::showerror(QString::fromStdString(title), QString::fromStdString(text), options);
}

void show_failure(QWidget* parent, const fs::path& output, const Json& report,
                  const CorrectionFailure& failure) {
  const CorrectionCopy copy = correction_failure_copy(failure);
  const std::string text = with_saved_file_note(copy.text, failure.output_path());
  // A coverage failure gets a dialog with a way back into the review; the other stages get a plain
  // message. The dialog returns at once, so the closure owns copies of the output and report, and
  // the guard turns a late click into nothing once the parent is gone. The reopened correction
  // passes no selected alert, so the alerts keep the gate's order.
  if (failure.stage() == correction_stage::COVERAGE) {
    QPointer<QWidget> guard(parent);
    show_coverage_failure(parent, QString::fromStdString(copy.title), QString::fromStdString(text),
                          [guard, output, report] {
                            if (guard) open_correction(guard, output, report);
                          });
    return;
  }
  show_error(parent, copy.title, text);
}

void show_corrected(QWidget* parent, const fs::path& output, const SourceContext& context,
                    const FileVezizeionResult& result) {
  const Json* status = correction_value(result, "status");
  // A result without the exact status "corrected", including one with no status at all, is shown
  // but not published: no context is stored and the parent is not told that a correction
  // completed.
  if (status == nullptr || *status != "corrected") {
    show_results(parent, {result}, {});
    return;
  }
  try {
    // Publication comes before every other effect. If it throws, the refusal is shown and the
    // function returns, so neither a stored context nor correction_completed can refer to an
    // output that was not published.
    output_state::publish_output_update(parent, output, result, /*correction=*/true);
  } catch (const std::exception&) {
    show_error(parent, PUBLISH_REFUSED_TITLE, PUBLISH_REFUSED_TEXT);
    return;
  }
  QPointer<QWidget> guard(parent);
  // With no window owning a run, the new output would have no source context for a later
  // correction. The entry is keyed by the corrected file and its present version, and pairs the
  // original review with the new result, so corrections can follow one another.
  if (output_state::output_owner(parent) == nullptr) {
    if (auto* holder = dynamic_cast<CorrectionContextHolder*>(parent)) {
      holder->store_correction_context(*result.output_path, document_version(*result.output_path),
                                       SourceContext{context.review, result});
    }
  }
  if (auto* completion = dynamic_cast<CorrectionCompletion*>(parent)) {
    completion->correction_completed(result);
  }
  const Json* deferred = correction_value(result, "full_verification_deferred");
  // The guard is read again here because correction_completed may have closed the parent. A
  // missing "full_verification_deferred" counts as not deferred, so the results are shown.
  if (guard && !(deferred != nullptr && *deferred == true)) show_results(guard, {result}, {});
}

}  // namespace

CorrectionFlowServices set_correction_flow_services(CorrectionFlowServices services) {
  // The old services are moved out before the new ones are moved in; passing the returned value
  // back to this function restores them.
  CorrectionFlowServices previous = std::move(installed());
  installed() = std::move(services);
  return previous;
}

std::string with_saved_file_note(std::string text, const std::optional<fs::path>& saved) {
  std::error_code error;
  // The error_code overload makes a file that cannot be examined count as not saved, so building a
  // failure message does not itself fail on the file system.
  if (saved && fs::is_regular_file(*saved, error)) {
    text += "\n\n";
    text += SAVED_FILE_NOTE;
    text += "\n";
    // The name is taken as UTF-8 and copied byte by byte, since u8string may not convert to
    // std::string directly; the rest of the text is UTF-8 too.
    const std::u8string name = saved->filename().u8string();
    text += std::string(name.begin(), name.end());
    text += "\n";
    text += NOT_VERIFIED_NOTE;
  }
  return text;
}

void open_correction(QWidget* parent, const fs::path& output, const Json& report,
                     const std::optional<std::string>& selected_id) {
  auto [record, alerts] = correction_review(output, report);
  // The selected alert sorts ahead of the others and stability keeps the rest in order: a1, a2, a3
  // with a2 selected becomes a2, a1, a3. With no selection, or an id that matches nothing, all
  // compare equal and the order stays.
  std::stable_sort(alerts.begin(), alerts.end(), [&](const Json& a, const Json& b) {
    const auto differs = [&](const Json& alert) {
      return !selected_id || correction_alert_id(alert) != *selected_id;
    };
    return !differs(a) && differs(b);
  });
  SourceContext context = require_correction_context(parent, output, report);

  const CorrectionFlowServices& services = installed();
  std::vector<FileReview> reviews{std::move(record)};
  const VisualReviewResult result = services.review ? services.review(parent, reviews, alerts)
                                                    : run_review_window(parent, reviews, alerts);
  if (!result.confirmed) return;

  // The exporter is copied here on the GUI thread, so the worker does not read the shared services
  // while they might be replaced.
  auto exporter = services.export_correction ? services.export_correction : run_export;
  QPointer<QWidget> guard(parent);
  // Both closures capture by value because this function returns, and its locals end, while the
  // export is still running.
  background_run<FileVezizeionResult>(
      parent, QString::fromUtf8(CORRECTION_PROGRESS_TITLE),
      QString::fromUtf8(CORRECTION_PROGRESS_TEXT), "correction",
      [exporter, output, report, result, context] {
        return exporter(output, report, result, context);
      },
      [guard, output, report, context](RunOutcome<FileVezizeionResult> outcome) {
        if (!guard) return;
        if (outcome.index() == 0) {
          show_corrected(guard, output, context, std::get<0>(outcome));
          return;
        }
        try {
          std::rethrow_exception(std::get<1>(outcome));
        } catch (const CorrectionFailure& failure) {
          show_failure(guard, output, report, failure);
        } catch (...) {
          // Not a failure the export could name: the general text, and no
          // file is named.
          show_failure(guard, output, report, CorrectionFailure(""));
        }
      });
}

QDialog* show_coverage_failure(QWidget* parent, const QString& title, const QString& text,
                               std::function<void()> reopen) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QStringLiteral("coverage_dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  dialog->resize(620, 310);
  dialog->setWindowModality(Qt::ApplicationModal);
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header_row = new QVBoxLayout();
  header_row->setContentsMargins(20, 12, 20, 12);
  header_row->addWidget(theme::brand_header(dialog));
  column->addLayout(header_row);

  auto* label = new QLabel(text, dialog);
  label->setObjectName(QStringLiteral("coverage_text"));
  // Plain text keeps a file name containing angle brackets from being read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setMaximumWidth(560);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* label_row = new QVBoxLayout();
  label_row->setContentsMargins(20, 12, 20, 12);
  label_row->addWidget(label, 1);
  column->addLayout(label_row, 1);

  auto* go = new QPushButton(QString::fromUtf8(COVERAGE_NEXT_TEXT), dialog);
  go->setObjectName(QStringLiteral("coverage_next_button"));
  auto* button_row = new QVBoxLayout();
  button_row->setContentsMargins(0, 16, 0, 16);
  button_row->addWidget(go, 0, Qt::AlignHCenter);
  column->addLayout(button_row);
  QObject::connect(go, &QPushButton::clicked, dialog, guarded([dialog, reopen = std::move(reopen)] {
    // Closing also schedules the dialog's deletion. The reopen call is therefore queued on the
    // application object, since a call queued on the dialog would be dropped with it, and it runs
    // after this click handler has returned rather than inside it.
    dialog->close();
    QMetaObject::invokeMethod(QCoreApplication::instance(), guarded(reopen), Qt::QueuedConnection);
  }));
  dialog->show();
  return dialog;
}

}  // namespace quorvel::gui
