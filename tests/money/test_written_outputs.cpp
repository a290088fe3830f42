#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "money/written_money.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::MoneySheet;

std::vector<std::string> kinds(const Resolution& r) {
  std::vector<std::string> out;
  for (const Evidence& e : r.evidence) out.push_back(e.kind);
  return out;
}

Page output_line(const std::string& text) {
  MoneySheet sheet;
  sheet.line(0, {{0, text}});
  Page page = sheet.page();
  page.provenance = "output";
  return page;
}

TEST(WrittenOutputs, DamagedCurrencyFields) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
  const std::string twelve = "α β γ δ ε ζ η θ ι κ λ μ";
  const std::vector<Case> cases = {
      {"Ποσό: 1.250,00 ευρώ", {}},
      {"Ποσό: 1.2Ο5,ΟΟ ευρώ", {"1.2Ο5,ΟΟ ευρώ"}},
      {"Ποσό = 1x5 €", {"1x5 €"}},
      {"Ποσό: 1x5 $", {"1x5 $"}},
      {"Σύνολο: 1x5 ευρώ", {}},
      {"Ποσό 1x5 ευρώ", {}},
      {"Ποσό; 1x5 ευρώ", {}},
      {"Ποσό: 1x5 % ευρώ", {}},
      {"Ποσό: 1x5 ; ευρώ", {}},
      {"Ποσό: " + twelve + " ευρώ", {twelve + " ευρώ"}},
      {"Ποσό: " + twelve + " ν ευρώ", {}},
      {"Ποσό: 1x5 ευρώ και 2y EUR", {"1x5 ευρώ", "1x5 ευρώ και 2y EUR"}},
      {"Ποσό:", {}},
  };
  for (const Case& c : cases) {
    const Page page = output_line(c.line);
    std::vector<std::string> fields;
    for (const Resolution& r : uncertain_fields(page, {})) {
      fields.push_back(text::to_utf8(span_text(page, *r.start, *r.end)));
      EXPECT_EQ(r.confidence, "REVIEW");
      EXPECT_EQ(kinds(r), (std::vector<std::string>{"GRAMMAR_UNCERTAIN", "CURRENCY_MARKER"}));
      EXPECT_EQ(r.evidence[0].strength, "weak");
      EXPECT_EQ(r.evidence[1].end, *r.end);
      EXPECT_FALSE(r.boxes.empty());
    }
    EXPECT_EQ(fields, c.fields) << c.line;
  }
}

TEST(WrittenOutputs, AWrittenAmountOverTheValueSuppressesTheField) {
  const Page page = output_line("Ποσό: 1x5 ευρώ");
  const auto fields = uncertain_fields(page, {});
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(*fields[0].start, 6);  // after the label, its colon and the blank
  const std::ptrdiff_t value = 6;
  const auto cover = [&](std::ptrdiff_t start) {
    return Resolution{start, *fields[0].end, {}, "HIGH", {}};
  };
  EXPECT_TRUE(uncertain_fields(page, {cover(value)}).empty());
  EXPECT_EQ(uncertain_fields(page, {cover(value + 1)}).size(), 1u);
  // Only a re-scan reads damaged fields.
  EXPECT_TRUE(resolutions(page).empty());
  EXPECT_EQ(resolutions(page, {.image = nullptr, .residual = true}), fields);
}

// A white output page with a black bar from x0 to x1 over rows y0 to y1.
Image page_with_bar(int x0, int x1, int y0, int y1, std::uint8_t grey = 0) {
  Image image(400, 200, Image::Format::Rgb, 255);
  if (x1 > x0) image.fill_rect(x0, y0, x1 - 1, y1 - 1, Rgb{grey, grey, grey});
  return image;
}

TEST(WrittenOutputs, PaintedEuros) {
  // The amount (200, 50, 260, 70), h 20: the strip left of it runs from 40
  // to 200 over rows 50 to 70; a block counts within 4 h of its right end.
  const std::vector<Box> amount = {Box{200, 50, 260, 70}};
  struct Case {
    std::string name;
    Image image;
    bool painted;
  };
  const std::vector<Case> cases = {
      {"bar beside", page_with_bar(180, 200, 50, 70), true},
      {"bar narrower than h", page_with_bar(181, 200, 50, 70), false},
      {"bar too far left", page_with_bar(101, 121, 50, 70), false},
      {"bar near enough", page_with_bar(102, 122, 50, 70), true},
      {"17 of 20 rows", page_with_bar(180, 200, 53, 70), true},
      {"16 of 20 rows", page_with_bar(180, 200, 54, 70), false},
      {"grey 65", page_with_bar(180, 200, 50, 70, 65), false},
      {"grey 64", page_with_bar(180, 200, 50, 70, 64), true},
      {"white space", page_with_bar(0, 0, 0, 0), false},
      {"paint above", page_with_bar(200, 260, 26, 46), true},
  };
  for (const Case& c : cases) EXPECT_EQ(painted_euros(c.image, amount), c.painted) << c.name;
  const Image bar = page_with_bar(180, 200, 50, 70);
  EXPECT_FALSE(painted_euros(bar, {}));
  // The first box sets the unit: h 10 wants the block within 40 of the
  // amount, which a bar 60 away is not.
  EXPECT_FALSE(painted_euros(page_with_bar(130, 150, 50, 70),
                             {Box{200, 50, 260, 60}, Box{270, 40, 300, 70}}));
  EXPECT_TRUE(painted_euros(page_with_bar(130, 150, 50, 70), amount));
  // At the left page edge the strip is empty; a first box of zero height
  // has no rows.
  EXPECT_FALSE(painted_euros(page_with_bar(0, 400, 50, 70), {Box{0.5, 50, 60, 70}}));
  EXPECT_FALSE(painted_euros(bar, {Box{200, 50, 260, 50}, Box{200, 50, 260, 70}}));
}

TEST(WrittenOutputs, CentsBesidePaintOnARescan) {
  MoneySheet sheet;
  sheet.line(50, {{200, "πενήντα λεπτά"}});
  Page page = sheet.page();
  page.provenance = "output";
  const Image bar = page_with_bar(150, 195, 50, 60);
  EXPECT_TRUE(resolutions(page).empty());
  EXPECT_TRUE(resolutions(page, {.image = nullptr, .residual = true}).empty());
  const auto found = resolutions(page, {.image = &bar, .residual = true});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].confidence, "REVIEW");
  EXPECT_EQ(found[0].evidence[0].semantic, "50");
  // A duration label to the left keeps the cents out.
  sheet.line(50, {{100, "Διάρκεια:"}});
  Page timed = sheet.page();
  timed.provenance = "output";
  EXPECT_TRUE(resolutions(timed, {.image = &bar, .residual = true}).empty());
}

}  // namespace
}  // namespace quorvel::money
