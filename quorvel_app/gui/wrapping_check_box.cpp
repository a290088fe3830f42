/*
 * Breaks the check box's text greedily at white space and draws it joined by line feeds. Measuring
 * and painting both go through text_room and lines_in, so the height reported for a width and the
 * lines painted at that width come from the same breaks.
 */
#include "gui/wrapping_check_box.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace quorvel {

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  // The policy is changed on a copy and set back, which keeps the horizontal part. Vertical
  // Minimum treats the size hint as a lower bound, so a layout may make the box taller.
  QSizePolicy policy = sizePolicy();
  policy.setVerticalPolicy(QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int WrappingCheckBox::text_room(int width) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  option.rect.setWidth(width);
  return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
}

QStringList WrappingCheckBox::lines_in(int room) const {
  const QFontMetrics metrics = fontMetrics();
  QStringList lines;
  QString line;
  for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")),
                                          Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // A line's first word is taken whatever its width, so an overlong word never leaves an empty
    // line before it. With room 100, words of 60 and 30 and a blank of 5 share a line (95); a
    // further word starts the next.
    if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room) {
      line = longer;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  // Text without words still yields one empty line.
  if (!line.isEmpty() || lines.isEmpty()) lines.push_back(line);
  return lines;
}

QStringList WrappingCheckBox::shown_lines() const { return lines_in(text_room(width())); }

QSize WrappingCheckBox::size_for(const QStringList& lines) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = lines.join(QLatin1Char('\n'));
  const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, option.text);
  return style()->sizeFromContents(QStyle::CT_CheckBox, &option, text, this);
}

int WrappingCheckBox::heightForWidth(int width) const {
  return size_for(lines_in(text_room(width))).height();
}

QSize WrappingCheckBox::minimumSizeHint() const {
  QString widest;
  const QFontMetrics metrics = fontMetrics();
  for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")),
                                          Qt::SkipEmptyParts)) {
    if (metrics.horizontalAdvance(word) > metrics.horizontalAdvance(widest)) widest = word;
  }
  return size_for({widest});
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = shown_lines().join(QLatin1Char('\n'));
  painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace quorvel
