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
  const std::vector<LineBox> amount = {LineBox{200, 50, 260, 70}};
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
                             {LineBox{200, 50, 260, 60}, LineBox{270, 40, 300, 70}}));
  EXPECT_TRUE(painted_euros(page_with_bar(130, 150, 50, 70), amount));
  // At the left page edge the strip is empty; a first box of zero height
  // has no rows.
  EXPECT_FALSE(painted_euros(page_with_bar(0, 400, 50, 70), {LineBox{0.5, 50, 60, 70}}));
  EXPECT_FALSE(painted_euros(bar, {LineBox{200, 50, 260, 50}, LineBox{200, 50, 260, 70}}));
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

namespace quorvel::money {
namespace {

// An output page with a black bar at x 100 to 190 over rows 50 to 70, and
// the model page of the words read after it, each word 20 high.
struct PaintedCents {
  Image image = page_with_bar(100, 190, 50, 70);
  std::vector<std::pair<std::string, LineBox>> words = {{"πενήντα", LineBox{200, 50, 270, 70}},
                                                    {"λεπτά", LineBox{275, 50, 325, 70}}};
  Page page() const {
    Page p{{}, {}, 3, "output", {}};
    Line line;
    for (const auto& [w, box] : words) {
      const auto start = static_cast<std::ptrdiff_t>(p.text.size());
      p.text += text::to_u32(w) + U" ";
      line.tokens.push_back(
          Token{start, static_cast<std::ptrdiff_t>(p.text.size()) - 1, box, std::nullopt});
    }
    line.end = static_cast<std::ptrdiff_t>(p.text.size());
    p.lines.push_back(line);
    return physical_page(p);
  }
};

// A reader that gives, per mode, the words as read with their page boxes
// moved into the crop at `origin`.
struct FakeReader {
  std::vector<std::pair<std::string, LineBox>> block;
  std::vector<std::pair<std::string, LineBox>> line;
  std::vector<PageSegMode>* calls;
  std::vector<TsvRow> operator()(const Image&, PageSegMode psm) const {
    calls->push_back(psm);
    // The crop of the words above starts at (192, 43).
    std::vector<TsvRow> rows = {TsvRow{1, 1, 0, 0, 0, 0, 0, 0, 138, 34, -1, ""}};
    for (const auto& [w, b] : psm == PageSegMode::SingleBlock ? block : line) {
      rows.push_back(TsvRow{5, 1, 1, 1, 1, 1, static_cast<int>(b[0]) - 192,
                            static_cast<int>(b[1]) - 43, static_cast<int>(b[2] - b[0]),
                            static_cast<int>(b[3] - b[1]), 90, " " + w + " "});
    }
    return rows;
  }
};

TEST(WrittenOutputs, PaintedCentsReadTwiceAndAgreeing) {
  const PaintedCents sheet;
  const Page page = sheet.page();
  std::vector<PageSegMode> calls;
  const auto found =
      reread_painted_cents(sheet.image, page, {}, FakeReader{sheet.words, sheet.words, &calls});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, text::to_u32("πενήντα λεπτά"));
  EXPECT_EQ(found[0].boxes, (std::vector<LineBox>{sheet.words[0].second, sheet.words[1].second}));
  EXPECT_EQ(calls, (std::vector<PageSegMode>{PageSegMode::SingleBlock, PageSegMode::SingleLine}));

  // Accents and case do not matter; one pixel of the boxes does.
  auto shouting = sheet.words;
  shouting[0].first = "ΠΕΝΗΝΤΑ";
  calls.clear();
  EXPECT_EQ(
      reread_painted_cents(sheet.image, page, {}, FakeReader{sheet.words, shouting, &calls}).size(),
      1u);
  auto moved = sheet.words;
  moved[1].second[2] += 1;
  EXPECT_TRUE(
      reread_painted_cents(sheet.image, page, {}, FakeReader{sheet.words, moved, &calls}).empty());
  // A reading that ends in a currency word is no cents amount.
  auto euros = sheet.words;
  euros[1].first = "ευρώ";
  EXPECT_TRUE(
      reread_painted_cents(sheet.image, page, {}, FakeReader{euros, euros, &calls}).empty());
}

TEST(WrittenOutputs, PaintedCentsAreReadOnlyRightOfMeasuredPaint) {
  const PaintedCents sheet;
  const Page page = sheet.page();
  std::vector<PageSegMode> calls;
  const FakeReader reader{sheet.words, sheet.words, &calls};
  const auto reads = [&](const Image& image, const Page& p,
                         const std::vector<Resolution>& existing) {
    calls.clear();
    reread_painted_cents(image, p, existing, reader);
    return calls.size();
  };
  EXPECT_EQ(reads(sheet.image, page, {}), 2u);
  // No paint, a run of 11 columns (h 20 needs 12), and a run of 12.
  EXPECT_EQ(reads(page_with_bar(0, 0, 0, 0), page, {}), 0u);
  EXPECT_EQ(reads(page_with_bar(179, 190, 50, 70), page, {}), 0u);
  EXPECT_EQ(reads(page_with_bar(178, 190, 50, 70), page, {}), 2u);
  // Paint reaching the word's left edge ends at the band's edge.
  EXPECT_EQ(reads(page_with_bar(150, 200, 50, 70), page, {}), 2u);
  // A word inside an amount already found is no anchor; one that only
  // overlaps it is.
  EXPECT_EQ(reads(sheet.image, page, {Resolution{0, 13, {}, "REVIEW", {}}}), 0u);
  EXPECT_EQ(reads(sheet.image, page, {Resolution{1, 13, {}, "REVIEW", {}}}), 2u);
  // A duration word on the row keeps it unread.
  PaintedCents timed;
  timed.words.push_back({"διάρκεια", LineBox{330, 50, 400, 70}});
  EXPECT_EQ(reads(timed.image, timed.page(), {}), 0u);
  // Two anchors that give the same crop read it once.
  PaintedCents two;
  two.words = {{"πενήντα", LineBox{200, 50, 270, 70}},
               {"πέντε", LineBox{275, 50, 320, 70}},
               {"λεπτά", LineBox{325, 50, 375, 70}}};
  EXPECT_EQ(reads(two.image, two.page(), {}), 2u);
  // A page without number words reads nothing.
  EXPECT_EQ(reads(sheet.image, text_page(U"λεπτά"), {}), 0u);
}

}  // namespace
}  // namespace quorvel::money
