// The repeated-person review window: one group of a document's repeated
// person occurrences at a time, one card per occurrence with its crop. A
// card's decision buttons are enabled only once a visibility poll has found
// the card wholly inside the card area; every decision goes at once into the
// document's ReviewSelection. Any failure stops the window: no decision is
// taken in its place.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "review/grouped_review.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quorvel::gui {

inline constexpr const char* GROUPED_STOP_NOTICE =
    "Source or geometry changed, or rendering failed. Close and reopen review. No automatic "
    "resolution.";

class GroupedReviewWindow : public QDialog {
  Q_OBJECT

 public:
  using Changed = std::function<void()>;
  // (page_number as the finding carries it, occurrence index or none)
  using ViewPage = std::function<void(int, std::optional<std::size_t>)>;
  // How the window reads an occurrence's PERSON state.
  using StateReader = std::function<PersonState(const FileReview&, const Finding&)>;

  // The state the review's selection holds.
  static PersonState selection_state(const FileReview& review, const Finding& finding);

  GroupedReviewWindow(QWidget* parent, std::shared_ptr<FileReview> review, Changed changed,
                      ViewPage view_page, StateReader state = selection_state);

  void next_group();
  void refresh();
  bool can_confirm() const;
  void observe();
  void decide(std::size_t index, PersonState state);
  void confirm();
  void page(int page_number);
  void individual(std::size_t index);
  void stop();

  bool failed() const { return failed_; }
  const DisplayedGroup* current() const { return current_ ? &*current_ : nullptr; }
  const PageCache& page_cache() const { return page_cache_; }
  QScrollArea* card_area() const { return scroll_; }
  // Whether the next visibility poll is armed.
  bool polling() const { return poll_->isActive(); }

 protected:
  // Escape and the close box end the review like "Close".
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Row {
    QWidget* card = nullptr;
    QLabel* state = nullptr;
    std::vector<QPushButton*> buttons;  // Confirm, Dismiss, Unresolved
  };

  void clear_cards();
  void add_card(std::size_t position, std::size_t index);
  void end_review();
  bool wholly_visible(QWidget* card) const;
  PersonState state_of(std::size_t index) const;
  bool pending(const ReviewGroup& group) const;

  QWidget* parent_window_;
  std::shared_ptr<FileReview> review_;
  Changed changed_;
  ViewPage view_page_;
  StateReader state_;

  QLabel* heading_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* cards_ = nullptr;
  QVBoxLayout* cards_layout_ = nullptr;
  QPushButton* bulk_ = nullptr;
  QLabel* notice_ = nullptr;

  std::optional<DisplayedGroup> current_;
  std::map<std::size_t, Row> rows_;
  std::vector<QPixmap> photos_;
  PageCache page_cache_;
  QTimer* poll_ = nullptr;
  bool failed_ = false;
  bool closing_ = false;
};

// Builds the window over `parent`, shows it application-modal and returns
// at once. The window reads the states from the review's selection unless
// given another reader.
GroupedReviewWindow* open_grouped_review(
    QWidget* parent, std::shared_ptr<FileReview> review, GroupedReviewWindow::Changed changed,
    GroupedReviewWindow::ViewPage view_page,
    GroupedReviewWindow::StateReader state = GroupedReviewWindow::selection_state);

}  // namespace quorvel::gui
