// A check box whose text, in a cell narrower than its one line, breaks at
// its blanks into as many lines as the width needs: the box grows in height
// for the width it is given, and its text is always drawn whole.
#pragma once

#include <QCheckBox>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quorvel {

class WrappingCheckBox : public QCheckBox {
 public:
  // Its height is that of its lines (a check box is otherwise held to
  // the height of one).
  explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

  // The lines the text is drawn in at the box's present width: each as wide
  // as the room beside the indicator allows, a word wider than that room
  // alone on its line. Joined with blanks they give text().
  QStringList shown_lines() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // As narrow as its widest word allows, one line high.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The room for the text beside the indicator in a box `width` wide.
  int text_room(int width) const;
  QStringList lines_in(int room) const;
  // The box's size for its text drawn in `lines`.
  QSize size_for(const QStringList& lines) const;
};

}  // namespace quorvel
