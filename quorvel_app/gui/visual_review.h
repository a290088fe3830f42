// The page-image review window: every page of the analysed documents as an
// image with the boxes that the export will paint, page by page, with a side
// list of the page's findings. It is modal; the opener calls exec() and reads
// get_result() on the still living window once exec() has returned. In
// correction mode (residual alerts given) the same window asks the user to
// cover each alert with a manual box.
//
// The constructor builds the whole window without showing it; a failure
// while it builds (a document the engine cannot open) leaves nothing behind.
// Its first page request and the render poll start only when it is shown.
#pragma once

#include <QDialog>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/analysis_control.h"
#include "export/correction_geometry.h"
#include "lexicons/name_matching.h"
#include "pdf/pdf_classify.h"
#include "records/detector.h"
#include "records/manual_box.h"
#include "records/ocr_records.h"
#include "review/file_review.h"
#include "review/review_selection.h"
#include "review/visual_review_records.h"

class QComboBox;
class QGraphicsTextItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QWheelEvent;

namespace quorvel::gui {

// The window's three titles.
inline constexpr const char* REVIEW_TITLE = "Επεξεργασία ευρημάτων αρχικής ανάλυσης — QUORVEL";
inline constexpr const char* CORRECTION_TITLE_ONE = "Διόρθωση ευρήματος";
inline constexpr const char* CORRECTION_TITLE_MANY = "Διόρθωση ευρημάτων";

// The page canvas: a graphics view whose scene coordinates are canvas
// coordinates (pixels of the composite shown, its corner at (0, 0)). It hands
// the left button's press, motion and release to the window in those
// coordinates, scrolls one step per wheel event and draws the rubber band
// over the page without touching the page's picture.
class ReviewCanvas : public QGraphicsView {
  Q_OBJECT

 public:
  using PointHandler = std::function<void(QPointF)>;
  using WheelHandler = std::function<void(QWheelEvent*)>;

  explicit ReviewCanvas(QWidget* parent = nullptr);

  QSize sizeHint() const override;

  // The canvas point under a viewport position: the same mapping that places
  // the page's picture at scene (0, 0).
  QPointF canvas_point(QPoint viewport_pos) const;

  void set_press_handler(PointHandler handler) { press_ = std::move(handler); }
  void set_drag_handler(PointHandler handler) { drag_ = std::move(handler); }
  void set_release_handler(PointHandler handler) { release_ = std::move(handler); }
  // Ctrl with the wheel goes here alone; nothing scrolls.
  void set_ctrl_wheel_handler(WheelHandler handler) { ctrl_wheel_ = std::move(handler); }
  // Called on every resize of the view.
  void set_resize_handler(std::function<void()> handler) { resized_ = std::move(handler); }

  // The rubber band in canvas coordinates, or none; drawn dashed over the
  // page.
  void set_rubber_band(std::optional<QRectF> rect);
  std::optional<QRectF> rubber_band() const { return band_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

 private:
  PointHandler press_;
  PointHandler drag_;
  PointHandler release_;
  WheelHandler ctrl_wheel_;
  std::function<void()> resized_;
  std::optional<QRectF> band_;
};

// Entries inserted whole by any thread and read by copy, each lookup and each
// insert under the cache's own lock; an entry never changes once stored.
template <class Value>
class PageCache {
 public:
  std::optional<Value> find(const visual_review::PageKey& key) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }
  // Keeps the first value stored under `key`.
  void insert(const visual_review::PageKey& key, Value value) {
    std::lock_guard lock(mutex_);
    entries_.emplace(key, std::move(value));
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::map<visual_review::PageKey, Value> entries_;
};

// A page rendered for display and its scale from paint pixels to it.
struct BaseImage {
  QImage image;
  double ocr_to_display = 0;
};

// One overlay entry of a page: a finding, its rectangle in paint pixels (none
// when it cannot be placed) and its index in the document's finding list.
struct OverlayBox {
  std::shared_ptr<const Finding> finding;
  std::optional<Box> box;
  int finding_index = 0;
};
using OverlayBoxes = std::vector<OverlayBox>;

// One message from a render worker to the GUI thread.
struct RenderMessage {
  int generation = 0;
  int review_idx = 0;
  int page_num = 0;
  std::string stage;  // "base", "overlays" or "error"
  BaseImage base;
  OverlayBoxes boxes;
  std::string message;
  std::string detail;
};

// A render worker that may still run: its thread, its cancel token and the
// flag its job clears as its very last act.
struct RenderWorker {
  std::thread thread;
  std::shared_ptr<CancelEvent> token;
  std::shared_ptr<std::atomic<bool>> running;
};

// What a review page's composite draws besides its findings' boxes.
struct CompositeMarks {
  double zoom = 1.0;
  const std::vector<bool>& checked;  // the document's ticks, by finding index
  std::span<const ManualBox> manual_boxes;
  std::span<const nlohmann::ordered_json> alerts;
  const std::optional<std::string>& focused_alert;
};

// The page image at `marks.zoom` (smoothly scaled unless it is 1.0) with,
// over it, the correction alerts of document 0, the findings' boxes and the
// manual boxes of page (ri, pg), each set on a transparent layer in that
// order (a later shape replaces an earlier one) and the layer then laid over
// the page once. `ocr_to_display` maps paint pixels onto the zoomed image.
QImage compose_review_page(const QImage& base, const OverlayBoxes& boxes, int ri, int pg,
                           double ocr_to_display, const CompositeMarks& marks);

// The "id" of a correction alert as text.
std::string correction_alert_id(const nlohmann::ordered_json& alert);

// The image at `zoom`: itself at 1.0, else smoothly scaled to the truncated
// sizes, each at least 1.
QImage zoomed_image(const QImage& image, double zoom);

// The text drawn on the canvas for a page that failed: "Σφάλμα: ", the
// message, an empty line and the first 800 code points of the detail.
QString error_canvas_text(const std::string& message, const std::string& detail);

// A zoom rounded to four decimal places (half to even on its decimal value).
double round_zoom(double zoom);
// The zoom label: zoom x 100 to the nearest integer, ties to even, and "%".
QString zoom_label(double zoom);

class VisualReviewWindow : public QDialog {
  Q_OBJECT

 public:
  using Alerts = std::vector<nlohmann::ordered_json>;

  // `reviews` is held, not copied, and must outlive the window. Correction
  // mode is on exactly when `correction_alerts` is not empty. The window
  // starts with `manual_boxes` in its list of manual boxes. Errors while the
  // window is built (a document whose pages cannot be counted, a missing
  // branding file) pass to the caller.
  VisualReviewWindow(QWidget* parent, std::vector<FileReview>& reviews,
                     DetectionOptions options, NameTargets name_targets,
                     std::string lang = std::string(DEFAULT_OCR_LANG),
                     Alerts correction_alerts = {}, std::vector<ManualBox> manual_boxes = {});
  ~VisualReviewWindow() override;

  // ---- the document maps (built once, in the constructor)
  std::map<visual_review::PageKey, std::vector<int>> build_page_finding_map() const;
  std::map<visual_review::PageKey, std::string> build_risk_map();
  // The number of pages of document `ri`, counted once; a failed count is
  // not stored. std::out_of_range for an index outside the documents.
  int get_page_count(int ri);
  // The classification of document `ri`, computed once.
  const PdfClassification& get_pdf_cls(int ri);

  // ---- ending the window
  // The close box and "Εφαρμογή & Κλείσιμο": not confirmed, then the window
  // ends.
  void on_close();
  // Stops every render worker and waits for it, stops the timers, drops
  // queued results and cached page images (once, however the window ends),
  // then takes the window off the screen, which ends exec(). The object
  // itself stays alive for get_result().
  void destroy();
  // What the window hands back; read after exec() has returned.
  visual_review::VisualReviewResult get_result() const;

  // Ends the modal loop, after destroy().
  void done(int result) override;

  // ---- handlers of the layout's buttons and the canvas
  void prev_page();
  void next_page();
  void jump_to_next_high_risk();
  void change_zoom(double delta);
  void fit_page();
  void on_file_change(const QString& name);
  void on_ctrl_scroll(QWheelEvent* event);
  void on_viewport_resize();
  void navigate_to(int ri, int pg);
  void poll_render_results();

  // ---- rendering
  // Supersedes every earlier request and starts a worker for (ri, pg).
  void async_render_page(int ri, int pg);
  // Worker side: the page's display image from the cache or rendered under
  // ENGINE_LOCK; the source is validated first on every call.
  BaseImage get_base_image(int ri, int pg);
  // Worker side: the page's overlay boxes from the export's own target
  // resolution, cached; the source is validated first on every call.
  OverlayBoxes derive_bboxes(int ri, int pg);
  QImage build_composite(const QImage& base, const OverlayBoxes& boxes, int ri, int pg,
                         double ocr_to_display);
  // Redraws the shown page from the caches, without rendering.
  void sync_redraw();
  void update_fit(const QImage& base);
  void position_page(int width, int height);
  void update_status();

  // ---- editing and confirmation
  // Every edit changes only the window's flags, boxes and counter and, for a
  // person decision, the document's selection; it ends with a redraw of the
  // page and a rebuild of the finding list. Nothing here catches an error.

  // Rebuilds the side list of the shown page and configures the document's
  // authorization and repeated-name buttons. Takes ENGINE_LOCK (through the
  // plan snapshot) only when the document has undecided person findings.
  void refresh_finding_list();

  // The canvas gesture, in canvas coordinates: a press within DRAG_MIN_PX on
  // both axes is a click at the press point; beyond it a drag that stores a
  // manual box of at least DRAG_MIN_PX on each side.
  void canvas_press(QPointF point);
  void canvas_drag(QPointF point);
  void canvas_release(QPointF point);
  // Toggles the first finding of the page whose displayed box holds the
  // point, edges included.
  void click_at(double cx, double cy);
  // Stores the canvas rectangle as a manual box of the shown page, clamped
  // to the shown image and to the page; nothing is stored while the page's
  // size is unknown.
  void add_manual_box(double x0, double y0, double x1, double y1);
  void toggle_finding(int fi);
  void toggle_manual_box(int idx);
  void delete_manual_box(int idx);

  // Person decisions on finding `fi` of the shown document.
  void confirm_person(int fi);
  void dismiss_person(int fi);
  void reopen_person(int fi);
  // The authorization command bound when the list was built: ignored unless
  // document `ri` is still shown and is still the record of serial
  // `review_serial`.
  void authorize_review_candidates(int ri, std::uint64_t review_serial,
                                   const VezizeionPlanSnapshot& snapshot);
  // Copies the record's flags of the document's person findings into the
  // window's flags; a record whose lists differ in length changes nothing.
  void sync_person_checks(int ri);

  // Correction mode: coverage of every alert by the active manual boxes.
  correction_geometry::CoverageMap correction_coverage() const;
  // Brings the progress, the page count and the two buttons up to date and
  // returns the coverage it used.
  correction_geometry::CoverageMap refresh_correction_controls();
  // std::invalid_argument "Unknown correction occurrence." for an alert that
  // is not one of the window's.
  void focus_correction(const nlohmann::ordered_json& alert);
  void next_correction();
  void advance_newly_covered(const correction_geometry::CoverageMap& before);

  // The finalize button: coverage, then the person review of every
  // document, then the confirmation dialog (opened, not waited for).
  void on_finalize();
  void show_confirm_dialog();
  // The dialog's export button.
  void proceed();

  // The repeated-name review over the shown document, and its two
  // callbacks.
  void open_grouped_person_review();
  void grouped_review_changed(int ri);
  void grouped_review_view_page(int ri, int pg, std::optional<std::size_t> index);

  int corrections() const { return corrections_; }
  bool confirmed() const { return confirmed_; }
  std::optional<int> focused_person_index() const { return focused_person_index_; }
  QScrollArea* finding_frame() const { return finding_frame_; }
  QDialog* confirm_dialog() const { return confirm_dialog_; }

  // ---- state, read by the opener and by tests
  bool correction_mode() const { return !correction_alerts_.empty(); }
  const std::vector<FileReview>& reviews() const { return reviews_; }
  const std::map<int, std::vector<bool>>& checked() const { return checked_; }
  const std::set<visual_review::PageKey>& visited() const { return visited_; }
  const std::vector<ManualBox>& manual_boxes() const { return manual_boxes_; }
  const std::map<visual_review::PageKey, std::vector<int>>& page_finding_map() const {
    return page_finding_map_;
  }
  const std::map<visual_review::PageKey, std::string>& risk_map() const { return risk_map_; }
  const Alerts& correction_alerts() const { return correction_alerts_; }
  const std::optional<std::string>& focused_correction_id() const {
    return focused_correction_id_;
  }
  bool closing() const { return closing_; }
  bool destroyed() const { return destroyed_; }
  int correction_refreshes() const { return correction_refreshes_; }
  ReviewCanvas* canvas() const { return canvas_; }
  int review_idx() const { return review_idx_; }
  int page_num() const { return page_num_; }
  double zoom() const { return zoom_; }
  bool fit_mode() const { return fit_mode_; }
  bool rendering() const { return rendering_; }
  double current_ocr_to_display() const { return current_ocr_to_display_; }
  QString load_text() const;
  QString zoom_text() const;
  // The picture on the canvas, or none; the error text on the canvas, or
  // empty.
  std::optional<QImage> shown_image() const;
  QString error_text() const;
  std::optional<OverlayBoxes> bbox_entry(const visual_review::PageKey& key) const {
    return bbox_cache_.find(key);
  }
  std::optional<std::pair<double, double>> page_pdf_size(const visual_review::PageKey& key) const {
    return page_pdf_sizes_.find(key);
  }
  std::optional<BaseImage> base_entry(const visual_review::PageKey& key) const {
    return base_img_cache_.find(key);
  }
  std::size_t worker_count() const { return render_workers_.size(); }
  std::size_t queued_results() {
    std::lock_guard lock(render_results_mutex_);
    return render_results_.size();
  }
  // Documents opened to render a page, and redraws from the caches.
  int document_opens() const { return document_opens_.load(); }
  int redraws() const { return redraws_; }
  // Runs before every composite is drawn; a test makes it fail.
  void set_composite_hook(std::function<void()> hook) { composite_hook_ = std::move(hook); }
  // Runs on the render worker between posting a page's image and deriving
  // its boxes; a test holds a page's overlays back with it. Set it while no
  // worker runs.
  void set_overlay_hook(std::function<void()> hook) { overlay_hook_ = std::move(hook); }
  // Replaces the alerts and manual boxes the page is drawn with.
  void set_marks(Alerts alerts, std::vector<ManualBox> boxes) {
    correction_alerts_ = std::move(alerts);
    manual_boxes_ = std::move(boxes);
  }
  // The first page shown once the window is up: document 0, the first
  // alert's page in correction mode, else page 0.
  visual_review::PageKey first_page() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape does not end the window: one stray key would lose the review.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build_layout();
  QWidget* build_navigation_bar();
  QWidget* build_status_bar();
  QWidget* build_canvas_area();
  QWidget* build_document_actions();
  QWidget* build_sidebar();
  QWidget* build_bottom_bar();

  void post(RenderMessage message);
  void prune_workers();
  void render_job(int generation, int ri, int pg, const CancelEvent& token);
  void handle_render_message(const RenderMessage& message);
  void clear_canvas();
  void show_image(const QImage& image);
  void show_error(const std::string& message, const std::string& detail);
  void resize_preview();
  int pending_corrections_on(int pg) const;

  // ---- rendering (set first: destroy() reads them)
  std::mutex render_results_mutex_;
  std::deque<RenderMessage> render_results_;
  std::vector<RenderWorker> render_workers_;
  int render_generation_ = 0;
  bool closing_ = false;
  QTimer* render_poll_ = nullptr;
  QTimer* resize_after_ = nullptr;

  // ---- inputs
  std::vector<FileReview>& reviews_;
  DetectionOptions detect_opts_;
  NameTargets name_targets_;
  std::string lang_;
  Alerts correction_alerts_;
  std::optional<std::string> focused_correction_id_;

  // ---- review state
  std::map<int, std::vector<bool>> checked_;
  std::set<visual_review::PageKey> visited_;
  int corrections_ = 0;
  bool confirmed_ = false;
  std::vector<ManualBox> manual_boxes_;

  // ---- drag state
  double drag_start_x_ = 0;
  double drag_start_y_ = 0;
  bool is_dragging_ = false;

  // ---- caches
  std::map<int, int> page_counts_;
  std::map<int, PdfClassification> pdf_cls_;
  PageCache<OverlayBoxes> bbox_cache_;
  PageCache<BaseImage> base_img_cache_;
  PageCache<std::pair<double, double>> page_pdf_sizes_;

  // ---- document maps
  std::map<visual_review::PageKey, std::vector<int>> page_finding_map_;
  std::map<visual_review::PageKey, std::string> risk_map_;

  // ---- view state
  int review_idx_ = 0;
  int page_num_ = 0;
  bool rendering_ = false;
  double zoom_ = 1.0;
  bool fit_mode_ = true;
  double current_ocr_to_display_ = 1.0;
  std::optional<QPixmap> current_photo_;

  // ---- widgets
  QComboBox* file_menu_ = nullptr;
  QPushButton* prev_btn_ = nullptr;
  QPushButton* next_btn_ = nullptr;
  QPushButton* risk_btn_ = nullptr;
  QLabel* zoom_lbl_ = nullptr;
  QLabel* page_lbl_ = nullptr;
  QLabel* risk_lbl_ = nullptr;
  QLabel* visit_lbl_ = nullptr;
  QWidget* canvas_frame_ = nullptr;
  ReviewCanvas* canvas_ = nullptr;
  QGraphicsScene* scene_ = nullptr;
  QLabel* load_lbl_ = nullptr;
  QPushButton* document_authorize_btn_ = nullptr;
  QLabel* correction_progress_ = nullptr;
  QWidget* sidebar_ = nullptr;
  QScrollArea* finding_frame_ = nullptr;
  QVBoxLayout* finding_rows_ = nullptr;
  QPushButton* finalize_btn_ = nullptr;
  QPushButton* next_correction_btn_ = nullptr;

  QGraphicsTextItem* error_item_ = nullptr;
  std::atomic<int> document_opens_{0};
  int redraws_ = 0;
  std::function<void()> composite_hook_;
  std::function<void()> overlay_hook_;

  bool started_ = false;
  bool destroyed_ = false;
  int correction_refreshes_ = 0;

  // ---- editing and confirmation
  void clear_finding_rows();
  void add_finding_row(QWidget* row, int top, int bottom);
  // The width a finding card's text wraps at: the whole room the card
  // leaves beside the list's scroll bar.
  int card_text_room() const;
  void add_finding_card(int fi);
  void add_manual_card(int position, int number);
  void add_alert_rows(const correction_geometry::CoverageMap& coverage);
  void configure_document_buttons(int ri);
  void resolve_person(int fi, PersonState state);
  void close_edit(int ri, int added);
  void stop_rendering();
  // A modal notice (or error) over the window, returning when it is closed.
  void show_notice(bool error, const char* title, const char* text);

  QPushButton* grouped_review_btn_ = nullptr;
  QMetaObject::Connection authorize_command_;
  QPointer<QDialog> confirm_dialog_;
  std::optional<int> focused_person_index_;
};

}  // namespace quorvel::gui
