// What the user changes in the review: clicks that toggle a finding, drags
// that draw manual boxes, the list's toggles and deletions, person
// decisions and the document's authorization, the correction-mode walk over
// the alerts, and the repeated-name review over the shown document.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/count_words.h"
#include "gui/grouped_review_window.h"
#include "gui/theme.h"
#include "gui/ui_messages.h"
#include "gui/vezizeion_plan.h"
#include "gui/visual_review.h"
#include "review/printed_values.h"

namespace quorvel::gui {

namespace vr = visual_review;
namespace cg = correction_geometry;

namespace {

QString number(long long n) { return QString::number(n); }

// True for an empty map as well, since all_of finds no entry that fails. The one caller here asks
// only after it has seen a newly covered entry, so its map is not empty.
bool all_covered(const cg::CoverageMap& coverage) {
  return std::all_of(coverage.entries().begin(), coverage.entries().end(),
                     [](const auto& entry) { return entry.second; });
}

}  // namespace

void VisualReviewWindow::show_notice(bool error, const char* title, const char* text) {
  ui_messages::MessageOptions options;
  options.parent = this;
  (error ? ui_messages::showerror : ui_messages::showinfo)(QString::fromUtf8(title),
                                                           QString::fromUtf8(text), options);
}

// ---------------------------------------------------------------- canvas

void VisualReviewWindow::canvas_press(QPointF point) {
  // Every press starts afresh: the release of an earlier one may never
  // have come.
  drag_start_x_ = point.x();
  drag_start_y_ = point.y();
  is_dragging_ = false;
  canvas_->set_rubber_band(std::nullopt);
}

// Either axis passing DRAG_MIN_PX turns the gesture into a drag, and it stays one until release
// even if the pointer returns to its start. The rubber band is rebuilt from the fixed press point
// each time, with min and max putting its corners in order for a drag in any direction.
void VisualReviewWindow::canvas_drag(QPointF point) {
  const double dx = std::abs(point.x() - drag_start_x_);
  const double dy = std::abs(point.y() - drag_start_y_);
  if (!is_dragging_ && (dx > vr::DRAG_MIN_PX || dy > vr::DRAG_MIN_PX)) is_dragging_ = true;
  if (!is_dragging_) return;
  canvas_->set_rubber_band(QRectF(QPointF(std::min(drag_start_x_, point.x()), std::min(drag_start_y_, point.y())),
                                  QPointF(std::max(drag_start_x_, point.x()), std::max(drag_start_y_, point.y()))));
}

// Ends the gesture as either a box or a click, never both. A drag whose rectangle is too thin
// stores nothing and does not fall back to a click: were DRAG_MIN_PX 5, a 40 by 2 drag would show
// a band and then leave no trace.
void VisualReviewWindow::canvas_release(QPointF point) {
  canvas_->set_rubber_band(std::nullopt);
  if (is_dragging_) {
    is_dragging_ = false;
    const double x0 = std::min(drag_start_x_, point.x()), y0 = std::min(drag_start_y_, point.y());
    const double x1 = std::max(drag_start_x_, point.x()), y1 = std::max(drag_start_y_, point.y());
    if (x1 - x0 >= vr::DRAG_MIN_PX && y1 - y0 >= vr::DRAG_MIN_PX) add_manual_box(x0, y0, x1, y1);
    return;
  }
  // The press point is used, not the release point, so a small slip of the hand cannot move the
  // click to a neighbouring box. Clicks are dropped while a page is rendering, when the picture
  // may not yet match the current page number.
  if (!rendering_) click_at(drag_start_x_, drag_start_y_);
}

// Hit-tests the cached overlay boxes in their stored order, so where boxes overlap the earliest
// entry wins. A page whose boxes are not cached yet gives an empty list and the click does
// nothing.
void VisualReviewWindow::click_at(double cx, double cy) {
  const OverlayBoxes entries = bbox_entry({review_idx_, page_num_}).value_or(OverlayBoxes{});
  const double s = current_ocr_to_display_;
  for (const OverlayBox& entry : entries) {
    if (!entry.box) continue;
    // std::trunc in double: a cast of a NaN or huge product is undefined.
    const double x0 = std::trunc(entry.box->x0 * s), y0 = std::trunc(entry.box->y0 * s);
    // Paint pixels are scaled to the shown picture and cut to whole pixels: an edge at 10.6 with a
    // scale of 1.5 gives 15.9 and is tested as 15.
    const double x1 = std::trunc(entry.box->x1 * s), y1 = std::trunc(entry.box->y1 * s);
    if (x0 <= cx && cx <= x1 && y0 <= cy && cy <= y1) {
      toggle_finding(entry.finding_index);
      return;
    }
  }
}

// Clamps twice: first in canvas pixels to the shown picture, then in paint pixels to the page. A
// rectangle left without width or height by either step is dropped without a message.
void VisualReviewWindow::add_manual_box(double x0, double y0, double x1, double y1) {
  const double s = current_ocr_to_display_;
  // The scale is a divisor below, so zero or less must stop here, as must a canvas that holds no
  // picture to clamp against.
  if (s <= 0 || !current_photo_) return;
  const QSizeF shown = current_photo_->deviceIndependentSize();
  x0 = std::max(0.0, x0);
  y0 = std::max(0.0, y0);
  x1 = std::min(shown.width(), x1);
  y1 = std::min(shown.height(), y1);
  if (x1 <= x0 || y1 <= y0) return;
  // A page whose size is not known yet is still being rendered for the
  // first time, and the picture shown is another page's: a box measured on
  // it could leave this page, and the export would refuse it.
  const auto size = page_pdf_size({review_idx_, page_num_});
  if (!size) return;
  // Coverage has to be measured before the box is stored, because advance_newly_covered compares
  // the two states. Outside correction mode the map stays empty, which skips that step at the end.
  const cg::CoverageMap before = correction_mode() ? correction_coverage() : cg::CoverageMap{};
  const double X0 = std::max(0.0, x0 / s), Y0 = std::max(0.0, y0 / s);
  // The page size is in points, 72 to the inch, and is converted to paint pixels at OCR_DPI. With
  // an OCR_DPI of 144, for example, a page 600 points wide would end at 1200, and a box reaching
  // 1210 would be cut there.
  const double X1 = std::min(x1 / s, size->first * vr::OCR_DPI / 72);
  const double Y1 = std::min(y1 / s, size->second * vr::OCR_DPI / 72);
  if (X1 <= X0 || Y1 <= Y0) return;
  manual_boxes_.push_back({review_idx_, page_num_, {X0, Y0, X1, Y1}, true});
  sync_redraw();
  refresh_finding_list();
  if (!before.entries().empty()) advance_newly_covered(before);
}

// Flips one finding and gives its whole printed-value group the same new state, so members that
// differed before end up equal. An index outside the document's findings throws through at()
// before anything changes.
void VisualReviewWindow::toggle_finding(int fi) {
  const int ri = review_idx_;
  FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  const Finding& finding = *review.findings.at(static_cast<std::size_t>(fi));
  ReviewSelection& selection = *selection_for(review.selection);
  // A dismissed person finding must be reopened before it can be ticked; until then neither the
  // flags nor the counter change.
  if (selection.person_state(review, finding) == PersonState::DISMISSED) {
    show_notice(false, "Απορριφθείσα εμφάνιση",
                "Αναιρέστε πρώτα την απόφαση για να επιλέξετε απόκρυψη.");
    return;
  }
  std::vector<bool>& flags = checked_.at(ri);
  const bool flag = !flags.at(static_cast<std::size_t>(fi));
  flags[static_cast<std::size_t>(fi)] = flag;
  for (const std::size_t i : printed_value_group(review, finding)) {
    // Group indices are checked against the window's own flag list, which may be shorter than the
    // document's finding list.
    if (i < flags.size()) flags[i] = flag;
  }
  // For person findings the selection has the final word: the choice is recorded, applied to the
  // record and then read back into the window's flags. The order matters, since syncing before
  // apply would copy the old record over the new tick.
  if (requires_person_review(finding)) {
    selection.choose(review, finding, flag);
    selection.apply(review);
    sync_person_checks(ri);
  }
  // One click counts as one correction, however many findings its group holds.
  ++corrections_;
  sync_redraw();
  refresh_finding_list();
}

// The coverage is taken before the flag flips, so that switching a box back on can be seen to
// cover an alert and move the walk onward. A negative index becomes a huge unsigned value and at()
// throws.
void VisualReviewWindow::toggle_manual_box(int idx) {
  const cg::CoverageMap before = correction_mode() ? correction_coverage() : cg::CoverageMap{};
  ManualBox& box = manual_boxes_.at(static_cast<std::size_t>(idx));
  box.active = !box.active;
  ++corrections_;
  sync_redraw();
  refresh_finding_list();
  if (!before.entries().empty()) advance_newly_covered(before);
}

// The range is checked by hand because erase() on an iterator outside the vector is undefined.
// Later boxes move down by one, so an index taken before this call may name another box
// afterwards.
void VisualReviewWindow::delete_manual_box(int idx) {
  const auto at = static_cast<std::size_t>(idx);
  if (idx < 0 || at >= manual_boxes_.size()) throw std::out_of_range("manual box index out of range");
  manual_boxes_.erase(manual_boxes_.begin() + idx);
  ++corrections_;
  sync_redraw();
  refresh_finding_list();
}

// ---------------------------------------------------------------- person decisions

void VisualReviewWindow::confirm_person(int fi) { resolve_person(fi, PersonState::CONFIRMED); }
void VisualReviewWindow::dismiss_person(int fi) { resolve_person(fi, PersonState::DISMISSED); }
void VisualReviewWindow::reopen_person(int fi) { resolve_person(fi, PersonState::UNRESOLVED); }

void VisualReviewWindow::resolve_person(int fi, PersonState state) {
  const int ri = review_idx_;
  FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  const Finding& finding = *review.findings.at(static_cast<std::size_t>(fi));
  selection_for(review.selection)->resolve_person(review, finding, state);
  close_edit(ri, 1);
}

void VisualReviewWindow::authorize_review_candidates(int ri, std::uint64_t review_serial,
                                                     const VezizeionPlanSnapshot& snapshot) {
  if (ri != review_idx_ || ri < 0 || static_cast<std::size_t>(ri) >= reviews_.size()) return;
  FileReview& review = reviews_[static_cast<std::size_t>(ri)];
  // The index alone is not enough: another record may now stand at the same position, and the
  // snapshot was taken for the old one. A serial that differs drops the command silently.
  if (review.serial() != review_serial) return;
  const int n = vezizeion_plan::authorize_document(this, review, snapshot);
  close_edit(ri, n);
}

// Common ending of the person decisions. The flags are synced first so that the redraw and the
// rebuilt list both show the new state; `added` is the number of corrections to count.
void VisualReviewWindow::close_edit(int ri, int added) {
  sync_person_checks(ri);
  corrections_ += added;
  sync_redraw();
  refresh_finding_list();
}

// Only person findings are overwritten from the record. Ticks on other findings live in the
// window's flags alone, since toggle_finding does not write them to the record, and copying the
// whole list would lose them.
void VisualReviewWindow::sync_person_checks(int ri) {
  const FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  const std::vector<bool>& record = review.checked;
  const auto& findings = review.findings;
  if (record.size() != findings.size()) return;
  std::vector<bool>& window = checked_[ri];
  // Brings the window's list to the length of the finding list first: with 2 flags and 4 findings,
  // entries 2 and 3 are taken from the record, while surplus flags are cut off. The loop below can
  // then index every finding.
  for (std::size_t i = window.size(); i < record.size(); ++i) window.push_back(record[i]);
  if (window.size() > findings.size()) window.resize(findings.size());
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (requires_person_review(*findings[i])) window[i] = record[i];
  }
}

// ---------------------------------------------------------------- correction mode

cg::CoverageMap VisualReviewWindow::correction_coverage() const {
  return cg::correction_coverage(correction_alerts_, manual_boxes_);
}

// Derives every control from one coverage map, so the texts and buttons cannot disagree. With 5
// entries of which 3 are covered, 2 remain: the progress text gets its second part, finalize stays
// disabled and the next button is enabled.
cg::CoverageMap VisualReviewWindow::refresh_correction_controls() {
  ++correction_refreshes_;
  const cg::CoverageMap coverage = correction_coverage();
  const auto total = static_cast<long long>(coverage.entries().size());
  const auto covered = static_cast<long long>(
      std::count_if(coverage.entries().begin(), coverage.entries().end(),
                    [](const auto& entry) { return entry.second; }));
  const long long remaining = total - covered;
  QString progress = number(covered) + QStringLiteral(" ") +
                     QString::fromStdString(counted(total, count_words::OF_CORRECTIONS_COVERED));
  if (remaining > 0) {
    progress += QStringLiteral(" · ") +
                QString::fromStdString(counted(remaining, count_words::LEFT_TO_CORRECT));
  }
  if (correction_progress_ != nullptr) {
    correction_progress_->setText(progress);
    theme::set_text_color(correction_progress_, remaining != 0 ? theme::WARNING : theme::SUCCESS);
  }
  long long on_page = 0;
  for (const auto& alert : correction_alerts_) {
    // Alerts number their pages from 1, the window from 0. An alert whose id has no coverage entry
    // counts as uncovered.
    if (alert.at("page").get<int>() != page_num_ + 1) continue;
    if (!coverage.find(correction_alert_id(alert)).value_or(false)) ++on_page;
  }
  risk_lbl_->setText(QStringLiteral("Περιοχές για διόρθωση στη σελίδα: ") + number(on_page));
  theme::set_text_color(risk_lbl_, on_page != 0 ? theme::DANGER : theme::SUCCESS);
  theme::button_state(finalize_btn_,
                      total != 0 && remaining == 0 ? theme::ButtonState::normal
                                                   : theme::ButtonState::disabled,
                      "primary");
  if (next_correction_btn_ != nullptr) {
    theme::button_state(next_correction_btn_,
                        remaining != 0 ? theme::ButtonState::normal : theme::ButtonState::disabled,
                        "secondary");
  }
  return coverage;
}

void VisualReviewWindow::focus_correction(const nlohmann::ordered_json& alert) {
  // The whole JSON value is compared, not just its id, so a changed copy of a known alert is
  // rejected too, before the focus moves.
  if (std::find(correction_alerts_.begin(), correction_alerts_.end(), alert) ==
      correction_alerts_.end()) {
    throw std::invalid_argument("Unknown correction occurrence.");
  }
  focused_correction_id_ = correction_alert_id(alert);
  navigate_to(0, alert.at("page").get<int>() - 1);
}

// Searches in a circle for the next uncovered alert, starting after the focused one. With 3 alerts
// and the focus at position 1 it tries 2, 0 and then 1 itself, so a sole uncovered alert is found
// again. Without a match for the focus, position is -1 and the search starts at 0. If all are
// covered, the focus stays.
void VisualReviewWindow::next_correction() {
  const cg::CoverageMap coverage = refresh_correction_controls();
  const auto n = static_cast<long long>(correction_alerts_.size());
  long long position = -1;
  for (long long i = 0; i < n; ++i) {
    if (focused_correction_id_ && correction_alert_id(correction_alerts_[static_cast<std::size_t>(i)]) == *focused_correction_id_) {
      position = i;
      break;
    }
  }
  for (long long step = 1; step <= n; ++step) {
    const auto& alert = correction_alerts_[static_cast<std::size_t>((position + step) % n)];
    if (!coverage.find(correction_alert_id(alert)).value_or(false)) {
      focus_correction(alert);
      return;
    }
  }
}

// Moves on only when some alert went from uncovered to covered. An id absent from `before` yields
// no value, which differs from false, and so does not count. Once everything is covered the view
// stays where it is.
void VisualReviewWindow::advance_newly_covered(const cg::CoverageMap& before) {
  const cg::CoverageMap now = correction_coverage();
  bool newly = false;
  for (const auto& [id, covered] : now.entries()) {
    if (covered && before.find(id) == std::optional<bool>(false)) newly = true;
  }
  if (newly && !all_covered(now)) next_correction();
}

// ---------------------------------------------------------------- repeated names

void VisualReviewWindow::open_grouped_person_review() {
  const int ri = review_idx_;
  FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  // The dialog works on this very record, which outlives the window; the
  // pointer owns nothing.
  const std::shared_ptr<FileReview> shared(std::shared_ptr<FileReview>{}, &review);
  open_grouped_review(
      this, shared, [this, ri] { grouped_review_changed(ri); },
      [this, ri](int pg, std::optional<std::size_t> index) { grouped_review_view_page(ri, pg, index); });
}

// A decision of the dialog, or its bulk confirmation of a whole group,
// counts one correction.
void VisualReviewWindow::grouped_review_changed(int ri) { close_edit(ri, 1); }

// Checks the page against the document's page count before touching any state, so a bad binding
// leaves both the focus and the shown page as they were.
void VisualReviewWindow::grouped_review_view_page(int ri, int pg, std::optional<std::size_t> index) {
  if (pg < 0 || pg >= get_page_count(ri)) {
    show_notice(true, "PERSON review required",
                "Invalid page binding. Re-analysis is required; export remains blocked.");
    return;
  }
  // A call without an index clears the focus left by an earlier one.
  focused_person_index_ = index ? std::optional<int>(static_cast<int>(*index)) : std::nullopt;
  navigate_to(ri, pg);
  finding_frame_->verticalScrollBar()->setValue(0);
}

}  // namespace quorvel::gui
