/*
 * Shows the pages of the reviewed documents in a modal window and collects the user's decisions.
 * `ReviewCanvas` translates mouse events into scene points and passes them to callbacks, while
 * `VisualReviewWindow` holds the state. The constructor prepares the page maps before the layout,
 * and the first show starts navigation and the polling of render results. Every way of ending the
 * window goes through `stop_rendering`, which joins the workers before shared state is dropped;
 * `get_result` can still be read afterwards.
 */
#include "gui/visual_review.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <stdexcept>

#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/theme.h"

namespace quorvel::gui {

namespace vr = visual_review;

namespace {

// Counted from the first show: polling begins after 20 ms, before the first page is requested at
// 100 ms.
constexpr int kFirstPageDelayMs = 100;
constexpr int kFirstPollDelayMs = 20;

}  // namespace

// A text id is returned without quotes and any other value as its JSON text, so the number 7 and
// the string "7" both give "7". A missing "id" throws.
std::string correction_alert_id(const nlohmann::ordered_json& alert) {
  const auto& id = alert.at("id");
  return id.is_string() ? id.get<std::string>() : id.dump();
}

// ---------------------------------------------------------------- canvas

ReviewCanvas::ReviewCanvas(QWidget* parent) : QGraphicsView(parent) {
  setFrameShape(QFrame::NoFrame);
  setBackgroundBrush(QColor(QString::fromLatin1(theme::CARD_ALT_BG)));
  setCursor(Qt::CrossCursor);
  // The viewport is a widget of its own with its own cursor, so it is set there too.
  viewport()->setCursor(Qt::CrossCursor);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A change of scale does not move the scroll position by itself.
  setTransformationAnchor(QGraphicsView::NoAnchor);
  // Left drags go to the callbacks, so the view must not use them for scrolling or selecting.
  setDragMode(QGraphicsView::NoDrag);
}

QSize ReviewCanvas::sizeHint() const { return {vr::CANVAS_W, vr::CANVAS_H}; }

// The result is in scene coordinates, with scrolling and scale already taken into account.
QPointF ReviewCanvas::canvas_point(QPoint viewport_pos) const { return mapToScene(viewport_pos); }

// Repaints only where the old and the new band lie, their pen included; the
// page's picture is not touched.
void ReviewCanvas::set_rubber_band(std::optional<QRectF> rect) {
  // Collects the old and the new band in one area. The margin of 3 pixels covers the 2 pixel pen
  // and rounding; a thicker pen would need more. With neither band present the area stays empty
  // and nothing is repainted.
  QRect dirty;
  for (const auto& band : {band_, rect}) {
    if (band) dirty |= mapFromScene(band->normalized()).boundingRect().adjusted(-3, -3, 3, 3);
  }
  band_ = rect;
  if (!dirty.isEmpty()) viewport()->update(dirty);
}

void ReviewCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QGraphicsView::mousePressEvent(event);
  if (press_) press_(canvas_point(event->position().toPoint()));
  event->accept();
}

void ReviewCanvas::mouseMoveEvent(QMouseEvent* event) {
  // A move event reports no single button, so the set of held buttons is tested instead.
  if (!(event->buttons() & Qt::LeftButton)) return QGraphicsView::mouseMoveEvent(event);
  if (drag_) drag_(canvas_point(event->position().toPoint()));
  event->accept();
}

void ReviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QGraphicsView::mouseReleaseEvent(event);
  if (release_) release_(canvas_point(event->position().toPoint()));
  event->accept();
}

// One single step per event, whatever its size: up for a positive vertical
// delta, else down. An event that only moves sideways (a tilt wheel, a
// touchpad) scrolls sideways instead.
void ReviewCanvas::wheelEvent(QWheelEvent* event) {
  event->accept();
  // With Ctrl held the event goes to the callback and does not scroll, even when no callback is
  // set.
  if (event->modifiers() & Qt::ControlModifier) {
    if (ctrl_wheel_) ctrl_wheel_(event);
    return;
  }
  // Only the sign matters: a vertical delta of 120 and one of 15 both scroll up by one step.
  const QPoint delta = event->angleDelta();
  if (delta.y() == 0 && delta.x() != 0) {
    horizontalScrollBar()->triggerAction(delta.x() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                       : QAbstractSlider::SliderSingleStepAdd);
    return;
  }
  verticalScrollBar()->triggerAction(delta.y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                   : QAbstractSlider::SliderSingleStepAdd);
}

// The base class runs first, so the callback sees the view after its own resize handling.
void ReviewCanvas::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  if (resized_) resized_();
}

void ReviewCanvas::drawForeground(QPainter* painter, const QRectF& rect) {
  QGraphicsView::drawForeground(painter, rect);
  if (!band_) return;
  // Dashes of 5 and 3 pixels at width 2: Qt counts dashes in pen widths.
  QPen pen(QColor(0x21, 0x96, 0xf3), 2);
  pen.setDashPattern({2.5, 1.5});
  // Qt's default square cap would lengthen each dash by 1 pixel at both ends and shrink the 3
  // pixel gaps to 1.
  pen.setCapStyle(Qt::FlatCap);
  // The pen stays 2 pixels wide at any scale, which the fixed repaint margin in `set_rubber_band`
  // relies on.
  pen.setCosmetic(true);
  painter->save();
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(band_->normalized());
  painter->restore();
}

// ---------------------------------------------------------------- window

VisualReviewWindow::VisualReviewWindow(QWidget* parent, std::vector<FileReview>& reviews,
                                       DetectionOptions options, NameTargets name_targets,
                                       std::string lang, Alerts correction_alerts,
                                       std::vector<ManualBox> manual_boxes)
    : QDialog(parent),
      reviews_(reviews),
      detect_opts_(std::move(options)),
      name_targets_(std::move(name_targets)),
      lang_(std::move(lang)),
      correction_alerts_(std::move(correction_alerts)) {
  setObjectName(QStringLiteral("visual_review_window"));
  if (correction_alerts_.empty()) {
    setWindowTitle(QString::fromUtf8(REVIEW_TITLE));
  } else {
    setWindowTitle(QString::fromUtf8(correction_alerts_.size() == 1 ? CORRECTION_TITLE_ONE
                                                                   : CORRECTION_TITLE_MANY));
  }

  // The size follows the parent's screen, else the primary one; 1366 by 768 stands in when there
  // is no screen.
  QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize screen_size = screen != nullptr ? screen->size() : QSize(1366, 768);
  // Qt's sizes are logical already, so the scale is 1.
  const vr::WindowSize size = vr::review_window_size(screen_size.width(), screen_size.height(), 1.0);
  resize(size.width, size.height);
  setMinimumSize(size.min_width, size.min_height);
  setSizeGripEnabled(true);

  branding::apply_window_branding(this);

  // Only the first alert is focused, and the test for "id" keeps `correction_alert_id` from
  // throwing here.
  if (!correction_alerts_.empty() && correction_alerts_.front().contains("id")) {
    focused_correction_id_ = correction_alert_id(correction_alerts_.front());
  }

  // The window works with its own copy of the checks, keyed by document index, which `get_result`
  // hands back.
  for (std::size_t d = 0; d < reviews_.size(); ++d) {
    checked_[static_cast<int>(d)] = reviews_[d].checked;
  }
  manual_boxes_ = std::move(manual_boxes);

  // The order matters: `build_risk_map` counts the findings through `page_finding_map_`.
  page_finding_map_ = build_page_finding_map();
  risk_map_ = build_risk_map();

  build_layout();

  // Modal only now that it is whole; exec() shows it.
  setWindowModality(Qt::ApplicationModal);
}

// The workers must be joined before the members go, since destroying a joinable std::thread ends
// the program. After an earlier close this call does nothing.
VisualReviewWindow::~VisualReviewWindow() { stop_rendering(); }

// The key is document index and page number; the values are positions in that document's findings,
// in ascending order. A page without findings has no entry.
std::map<vr::PageKey, std::vector<int>> VisualReviewWindow::build_page_finding_map() const {
  std::map<vr::PageKey, std::vector<int>> map;
  for (std::size_t d = 0; d < reviews_.size(); ++d) {
    const auto& findings = reviews_[d].findings;
    for (std::size_t fi = 0; fi < findings.size(); ++fi) {
      map[{static_cast<int>(d), findings[fi]->page_number}].push_back(static_cast<int>(fi));
    }
  }
  return map;
}

// Unlike the finding map, this one has an entry for each page. A page missing there is rated with
// a count of 0. The page counts are cached on the way.
std::map<vr::PageKey, std::string> VisualReviewWindow::build_risk_map() {
  std::map<vr::PageKey, std::string> map;
  for (std::size_t d = 0; d < reviews_.size(); ++d) {
    const int ri = static_cast<int>(d);
    const int pages = get_page_count(ri);
    for (int pg = 0; pg < pages; ++pg) {
      const auto it = page_finding_map_.find({ri, pg});
      const int n = it == page_finding_map_.end() ? 0 : static_cast<int>(it->second.size());
      map[{ri, pg}] = std::string(vr::page_risk(n));
    }
  }
  return map;
}

// The count is stored only on success, so a failed read throws and the next call tries again.
int VisualReviewWindow::get_page_count(int ri) {
  if (const auto it = page_counts_.find(ri); it != page_counts_.end()) return it->second;
  if (ri < 0 || static_cast<std::size_t>(ri) >= reviews_.size()) {
    throw std::out_of_range("document index out of range");
  }
  const int count = vr::pdf_page_count(reviews_[static_cast<std::size_t>(ri)].path);
  page_counts_.emplace(ri, count);
  return count;
}

// Classifies a document on first request only. The returned reference points into `pdf_cls_`, so
// it lasts only as long as that entry.
const PdfClassification& VisualReviewWindow::get_pdf_cls(int ri) {
  if (const auto it = pdf_cls_.find(ri); it != pdf_cls_.end()) return it->second;
  if (ri < 0 || static_cast<std::size_t>(ri) >= reviews_.size()) {
    throw std::out_of_range("document index out of range");
  }
  return pdf_cls_.emplace(ri, classify_pdf(reviews_[static_cast<std::size_t>(ri)].path))
      .first->second;
}

// Alerts count pages from 1 and the window from 0, so page 5 becomes index 4. The document is
// index 0 in both cases.
vr::PageKey VisualReviewWindow::first_page() const {
  if (correction_alerts_.empty()) return {0, 0};
  const auto& first = correction_alerts_.front();
  return {0, first.at("page").get<int>() - 1};
}

void VisualReviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once; the flag keeps the start-up from being repeated.
  if (started_ || closing_) return;
  started_ = true;
  // The window may be closed within the delay while the object still exists, hence the check
  // inside.
  QTimer::singleShot(kFirstPageDelayMs, this, guarded([this] {
    if (closing_) return;
    const auto [ri, pg] = first_page();
    navigate_to(ri, pg);
  }));
  render_poll_ = new QTimer(this);
  // One timeout per start: polling continues only if the timer is started again.
  render_poll_->setSingleShot(true);
  connect(render_poll_, &QTimer::timeout, this, guarded([this] { poll_render_results(); }));
  render_poll_->start(kFirstPollDelayMs);
}

// The first close request is ignored as an event and ends the dialog through `on_close` instead.
// Once rendering has stopped, the base class handles it.
void VisualReviewWindow::closeEvent(QCloseEvent* event) {
  if (destroyed_) return QDialog::closeEvent(event);
  event->ignore();
  on_close();
}

void VisualReviewWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog would turn Escape into a reject, so the key is consumed here and does not end the
  // review.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Closing withdraws any confirmation; the collected data remains readable, marked as not
// confirmed.
void VisualReviewWindow::on_close() {
  confirmed_ = false;
  destroy();
}

// QDialog's `accept` and `reject` both arrive here, so those paths stop the workers too.
void VisualReviewWindow::done(int result) {
  stop_rendering();
  QDialog::done(result);
}

void VisualReviewWindow::destroy() {
  stop_rendering();
  QDialog::done(confirmed_ ? QDialog::Accepted : QDialog::Rejected);
}

// The generation is raised before the tokens are set and the queue is
// drained only after the last join, so nothing a worker posts is handled
// once this has begun. The GUI thread holds no engine lock here, and a set
// token stops a worker inside the engine's page run.
void VisualReviewWindow::stop_rendering() {
  // Several closing paths lead here, some of them one after another; only the first call does the
  // work.
  if (destroyed_) return;
  destroyed_ = true;
  closing_ = true;
  ++render_generation_;
  // All tokens are set before the first join, so the workers wind down together and not one after
  // another.
  for (RenderWorker& worker : render_workers_) {
    if (worker.token) worker.token->set();
  }
  for (RenderWorker& worker : render_workers_) {
    if (worker.thread.joinable()) worker.thread.join();
  }
  render_workers_.clear();
  // `deleteLater` allows this to run from within a timer's own timeout, where an immediate delete
  // would destroy the sender.
  for (QTimer** timer : {&render_poll_, &resize_after_}) {
    if (*timer != nullptr) {
      (*timer)->stop();
      (*timer)->deleteLater();
      *timer = nullptr;
    }
  }
  {
    std::lock_guard lock(render_results_mutex_);
    render_results_.clear();
  }
  base_img_cache_.clear();
  current_photo_.reset();
}

// Returns the collected state. The values are positional, so their order must match the fields of
// the result type.
vr::VisualReviewResult VisualReviewWindow::get_result() const {
  return {checked_, visited_, corrections_, manual_boxes_, confirmed_};
}

QString VisualReviewWindow::load_text() const { return load_lbl_->text(); }
QString VisualReviewWindow::zoom_text() const { return zoom_lbl_->text(); }

}  // namespace quorvel::gui
