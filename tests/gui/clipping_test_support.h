// Finds the texts of a window that do not fit their widgets: buttons and
// check boxes narrower than their texts (a wrapping check box: a line wider
// than its room, a word left out, or lines higher than the box), labels
// narrower or lower than their lines, and widgets that reach under the edge
// of the scroll area they sit in (behind its scroll bar).
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QRegularExpression>
#include <QTextOption>
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/gui_test_support.h"
#include "gui/wrapping_check_box.h"

namespace quorvel::gui_test {

// The lines a word-wrapped label breaks its text into at its present width.
inline std::vector<QString> wrapped_lines(const QLabel& label) {
  std::vector<QString> lines;
  const int width = label.contentsRect().width();
  for (const QString& paragraph : label.text().split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines.push_back(paragraph.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
  }
  return lines;
}

namespace clipping_detail {

inline std::string describe(const QWidget& w, const QString& text, int has, int needs) {
  return w.objectName().toStdString() + ": " + text.toStdString() + " (" + std::to_string(has) +
         " < " + std::to_string(needs) + ")";
}

// A text that ends in "…" and is given whole as its widget's tooltip is
// shortened on purpose.
inline bool elided_with_tooltip(const QWidget& w, const QString& text) {
  return text.endsWith(QChar(0x2026)) && w.toolTip().startsWith(text.chopped(1));
}

// The scroll area whose viewport holds `w`, if any.
inline QScrollArea* scroll_area_of(const QWidget& w) {
  for (QWidget* p = w.parentWidget(); p != nullptr; p = p->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      return area->widget() != nullptr && area->widget()->isAncestorOf(&w) ? area : nullptr;
    }
  }
  return nullptr;
}

}  // namespace clipping_detail

// The visible texts of `window` that do not fit: a button narrower than its
// text needs, a check box whose text is wider than the room beside its
// indicator, a one-line label narrower than its longest line, a wrapped
// label narrower than one of its words or lower than its lines need, and a
// text widget whose right edge lies past the visible width of the scroll
// area it sits in. A text that ends in "…" with the whole text as tooltip
// counts as fitting. Each entry names the widget and its text.
inline std::vector<std::string> clipped_texts(QWidget& window) {
  using namespace clipping_detail;
  std::vector<std::string> clipped;
  const auto off_the_scroll_area = [&](QWidget& w, const QString& text) {
    QScrollArea* area = scroll_area_of(w);
    // Past the right edge is cut, or reached only by scrolling sideways.
    if (area == nullptr) return;
    const int right = w.mapTo(area->viewport(), QPoint(w.width(), 0)).x();
    if (right > area->viewport()->width()) {
      clipped.push_back(describe(w, text, area->viewport()->width(), right) + " under the scroll bar");
    }
  };
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&window) || b->text().isEmpty()) continue;
    off_the_scroll_area(*b, b->text());
    if (const auto* wrapping = dynamic_cast<const WrappingCheckBox*>(b)) {
      // Every word drawn, each line in the room beside the indicator, the
      // lines inside the box's height.
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const QRect room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, b);
      const QStringList lines = wrapping->shown_lines();
      if (lines.join(QLatin1Char(' ')) != b->text().simplified()) {
        clipped.push_back(b->objectName().toStdString() + ": " + b->text().toStdString() +
                          " drawn as " + lines.join(QLatin1Char('|')).toStdString());
      }
      for (const QString& line : lines) {
        const int needed = b->fontMetrics().horizontalAdvance(line);
        if (needed > room.width()) clipped.push_back(describe(*b, line, room.width(), needed));
      }
      const int needed_height = static_cast<int>(lines.size()) * b->fontMetrics().lineSpacing() -
                                b->fontMetrics().leading();
      if (b->height() < needed_height) {
        clipped.push_back(describe(*b, b->text(), b->height(), needed_height) + " high");
      }
      continue;
    }
    if (elided_with_tooltip(*b, b->text())) continue;
    if (qobject_cast<QCheckBox*>(b) != nullptr) {
      // The room beside the indicator, as the style lays the box out.
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const int room =
          b->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, b).width();
      const int needed = b->fontMetrics().horizontalAdvance(b->text());
      if (b->toolTip() != b->text() && needed > room) {
        clipped.push_back(describe(*b, b->text(), room, needed));
      }
      continue;
    }
    if (b->width() < b->sizeHint().width()) {
      clipped.push_back(describe(*b, b->text(), b->width(), b->sizeHint().width()));
    }
  }
  for (QLabel* l : window.findChildren<QLabel*>()) {
    if (!l->isVisibleTo(&window) || l->text().isEmpty() || l->textFormat() == Qt::RichText) {
      continue;
    }
    off_the_scroll_area(*l, l->text());
    if (elided_with_tooltip(*l, l->text())) continue;
    const int width = l->contentsRect().width();
    if (l->wordWrap()) {
      int widest_word = 0;
      for (const QString& word : l->text().split(QRegularExpression(QStringLiteral("\\s")),
                                                 Qt::SkipEmptyParts)) {
        widest_word = std::max(widest_word, l->fontMetrics().horizontalAdvance(word));
      }
      const int lines = static_cast<int>(wrapped_lines(*l).size());
      const int needed_height = lines * l->fontMetrics().lineSpacing() - l->fontMetrics().leading();
      if (width < widest_word) clipped.push_back(describe(*l, l->text(), width, widest_word));
      if (l->contentsRect().height() < needed_height) {
        clipped.push_back(describe(*l, l->text(), l->contentsRect().height(), needed_height) +
                          " high");
      }
      continue;
    }
    int needed = 0;
    for (const QString& line : l->text().split(QLatin1Char('\n'))) {
      needed = std::max(needed, l->fontMetrics().horizontalAdvance(line));
    }
    if (width < needed) clipped.push_back(describe(*l, l->text(), width, needed));
  }
  return clipped;
}

// Laptop screens in logical pixels: 1024x768, and 1366x768 at 125%.
struct LaptopScreen {
  const char* name;
  QSize size;
};
inline constexpr LaptopScreen kLaptopScreens[] = {
    {"1024x768", {1024, 768}},
    {"1366x768_at_125", {1093, 614}},
};

// Shows `window` at the size that `screen` leaves of `default_size`, then at
// its minimum, writes a screenshot "<prefix><screen>[_minimum]" of each, and
// expects no clipped text at either.
inline void expect_whole_on_screen(QWidget& window, QSize default_size, const LaptopScreen& screen,
                                   const QString& prefix) {
  SCOPED_TRACE(screen.name);
  const QSize size = default_size.boundedTo(screen.size).expandedTo(window.minimumSize());
  for (const auto& [label, at] :
       {std::pair{"", size}, std::pair{"_minimum", window.minimumSize()}}) {
    window.resize(at);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), at) << label;
    screenshot(&window, prefix + QString::fromLatin1(screen.name) + QString::fromLatin1(label));
    const std::vector<std::string> clipped = clipped_texts(window);
    EXPECT_TRUE(clipped.empty()) << label << ": " << ::testing::PrintToString(clipped);
  }
}

}  // namespace quorvel::gui_test
