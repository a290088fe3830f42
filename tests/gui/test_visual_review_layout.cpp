// The review window on a laptop screen: at the size its screen allows, the
// side list's cards keep their texts and buttons whole.
#include <QLabel>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/clipping_test_support.h"
#include "page_review_test_support.h"
#include "review/visual_review_records.h"

using namespace quorvel;
using namespace quorvel::fixtures;

namespace {

constexpr const char* kAmount = "19.068,05 €";

class LaptopReviewTest : public gui_test::PageReviewTest {
 protected:
  void SetUp() override {
    PageReviewTest::SetUp();
    // An amount the page does not print: its card carries the long
    // manual-check suffix after the value.
    FileReview& review = reviews_.front();
    std::vector<Finding> findings;
    std::vector<bool> checked;
    for (std::size_t i = 0; i < review.findings.size(); ++i) {
      findings.push_back(*review.findings[i]);
      checked.push_back(review.checked.at(i));
    }
    Finding amount(FindingType::MONEY_AMOUNT, kAmount, 0, "regex");
    amount.source_version = review.source_version.value_or(std::string());
    findings.push_back(amount);
    checked.push_back(true);
    reviews_.front() = FileReview(review.path, findings, checked, review.source_version);
  }
};

struct Screen {
  const char* name;
  int width, height;
  double scale;
};
constexpr Screen kLaptopScreens[] = {
    {"1024x768", 1024, 768, 1.0},
    {"1366x768_at_125", 1366, 768, 1.25},
};

// The line of a wrapped card text that holds the whole `value` (its
// non-breaking spaces read as spaces), or an empty text when none does.
QString line_with(const QLabel& label, const QString& value) {
  for (const QString& line : gui_test::wrapped_lines(label)) {
    QString plain = line;
    plain.replace(QChar(0x00A0), QLatin1Char(' '));
    if (plain.contains(value)) return line;
  }
  return {};
}

TEST_F(LaptopReviewTest, CardsKeepTheirTextsAndButtonsWholeOnALaptopScreen) {
  for (const Screen& s : kLaptopScreens) {
    SCOPED_TRACE(s.name);
    gui::VisualReviewWindow& w = open();
    const visual_review::WindowSize size = visual_review::review_window_size(s.width, s.height, s.scale);
    w.setMinimumSize(size.min_width, size.min_height);
    w.resize(size.min_width, size.min_height);
    QApplication::processEvents();
    ASSERT_EQ(w.width(), size.min_width);
    for (int page : {0, 1}) {
      w.navigate_to(0, page);
      ASSERT_TRUE(settled());
      QApplication::processEvents();
      screenshot((std::string("page_review_") + s.name + "_page" + std::to_string(page)).c_str());
      const std::vector<std::string> clipped = gui_test::clipped_texts(w);
      EXPECT_TRUE(clipped.empty()) << "page " << page << ": " << ::testing::PrintToString(clipped);
      // A card breaks its text between words, never inside the value.
      for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->objectName().startsWith(QStringLiteral("finding_label_"))) continue;
        const auto fi = label->objectName().mid(14).toULong();
        const QString value = QString::fromStdString(reviews_.front().findings.at(fi)->text);
        EXPECT_FALSE(line_with(*label, value).isEmpty())
            << "page " << page << ": " << label->text().toStdString() << " in "
            << label->contentsRect().width() << " needs "
            << label->fontMetrics().horizontalAdvance(value);
      }
    }
    window_.reset();
  }
}

}  // namespace
