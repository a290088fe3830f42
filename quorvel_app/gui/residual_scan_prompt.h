// The question asked after a long document was exported: run the residual
// scan of the written copy now, or skip it. Running it is the default:
// closing the window counts as running it.
#pragma once

#include <QDialog>

class QCloseEvent;
class QKeyEvent;

namespace quorvel {

inline constexpr const char* RESIDUAL_SCAN_PROMPT_TITLE = "Επαλήθευση αρχείου";

// An application-modal window of fixed size 480 x 360, transient for
// `parent`, shown by its constructor. `result()` is true from construction;
// "Παράλειψη" sets it false, "Επαλήθευση αρχείου" and the close box true, and
// each of them closes the window (finished() is emitted) and deletes it
// later. No key is bound: Return and Escape do nothing. GUI thread only.
class ResidualScanPromptDialog : public QDialog {
  Q_OBJECT

 public:
  ResidualScanPromptDialog(QWidget* parent, int page_count);

  // true: run the residual scan; false: skip it. Hides QDialog::result(),
  // whose accept/reject code this window does not use.
  bool result() const { return result_; }

  // The prompt's text for `page_count` pages.
  static QString message(int page_count);

 signals:
  // Emitted once, as the window closes, with the answer.
  void answered(bool run_scan);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void on_run_scan();
  void on_skip();
  void close_window();

  bool result_ = true;
  bool closing_ = false;
};

}  // namespace quorvel
