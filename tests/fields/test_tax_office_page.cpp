// A generated tax-office page read from its text layer: labelled values, a
// value wrapped onto the label's margin, an office name in prose; upright,
// drawn from a box at (100, 100) and on turned pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/image.h"
#include "base/text.h"
#include "fields/official_tax_units.h"
#include "fields/tax_office_fields.h"
#include "fields/tax_offices.h"
#include "lexicons/lexicons.h"
#include "support/export_fixtures.h"
#include "support/form_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::FormPage;
using fixtures::FormPieces;
using fixtures::FormRead;

class TaxPage : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_tax_offices_for_tests();
  }

  std::filesystem::path write(const FormPage& page) {
    const std::string name = "tax" + std::to_string(page.rotate) + "_" +
                             std::to_string(static_cast<int>(page.media_box[0])) + "_" +
                             std::to_string(static_cast<int>(page.drawn)) + ".pdf";
    return fixtures::tax_office_form_pdf(dir_ / name, page);
  }

  fixtures::TempDir dir_;
};

struct TaxRead {
  FormRead form;
  std::vector<IdentifierAssociation> records;
};

TaxRead read_tax(const std::filesystem::path& pdf) {
  TaxRead out{fixtures::read_form(pdf), {}};
  out.records = tax_fields(out.form.tokens, std::nullopt, {}, out.form.frame);
  return out;
}

std::vector<std::string> summary(const TaxRead& read) {
  std::vector<std::string> out;
  for (const IdentifierAssociation& a : read.records) {
    std::string s = text::to_utf8(a.text) + " | " + a.context + " |";
    for (std::size_t i : a.indices) s += " " + text::to_utf8(read.form.tokens[i].text);
    out.push_back(s);
  }
  return out;
}

const std::vector<std::string> GOLDEN = {
    "Α\u0384 ΑΘΗΝΩΝ | typed_privacy_field:TAX_OFFICE:complete | Α\u0384 ΑΘΗΝΩΝ",
    // The second row starts at the label's margin, so no indent test joins
    // it: only the office name does.
    "Νέας Ιωνίας | typed_privacy_field:TAX_OFFICE:complete | Νέας Ιωνίας",
    // The comma shares the last token and stays out of the value.
    "Δ.Ο.Υ. Καλαμαριάς | typed_privacy_field:TAX_OFFICE:official_unit | Δ.Ο.Υ. Καλαμαριάς,",
};

TEST_F(TaxPage, TheUprightPageGivesItsValues) {
  const TaxRead read = read_tax(write({}));
  EXPECT_TRUE(read.form.frame.is_identity());
  EXPECT_EQ(summary(read), GOLDEN);
  // One value box per value token.
  for (const IdentifierAssociation& a : read.records)
    EXPECT_EQ(a.value_boxes.size(), a.indices.size());
}

TEST_F(TaxPage, APageBoxAwayFromTheOriginKeepsDeviceBoxes) {
  const TaxRead upright = read_tax(write({}));
  const TaxRead shifted = read_tax(write({.media_box = {100, 100, 695, 942}}));
  ASSERT_EQ(summary(shifted), GOLDEN);
  for (std::size_t r = 0; r < upright.records.size(); ++r) {
    const auto& a = upright.records[r].value_boxes;
    const auto& b = shifted.records[r].value_boxes;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[i][k], a[i][k], 1e-3) << r << " " << i;
    }
  }
}

struct Variant {
  std::string name;
  FormPage page;
  int quarter_turns;
};

std::vector<Variant> variants() {
  return {{"upright", {}, 0},
          {"box at (100, 100)", {.media_box = {100, 100, 695, 942}}, 0},
          {"rotate 90", {.rotate = 90}, 1},
          {"rotate 180", {.rotate = 180}, 2},
          {"rotate 270", {.rotate = 270}, 3}};
}

// Whole pixels of a device box at `scale`, outward, `margin` pixels more on
// each side (inclusive corners, as painted).
Box pixels(const TokenBox& b, double scale, double margin) {
  return {std::floor(b[0] * scale) - margin, std::floor(b[1] * scale) - margin,
          std::ceil(b[2] * scale) + margin, std::ceil(b[3] * scale) + margin};
}

// Value boxes read in the page's frame and stored in device space lie over
// the values' ink on the render and over no other ink: each box holds ink of
// the values, no ink of the values lies outside the boxes, and no ink of the
// labels or the prose around them lies inside one.
TEST_F(TaxPage, ValueBoxesEncloseJustTheValueGlyphsOnEveryTurn) {
  constexpr int kDpi = 144;
  constexpr double kScale = kDpi / 72.0;
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    const std::filesystem::path pdf = write(v.page);
    const TaxRead read = read_tax(pdf);
    EXPECT_EQ(read.form.frame.quarter_turns(), v.quarter_turns);
    ASSERT_EQ(summary(read), GOLDEN);
    // The unit pass alone, over the cells of the page's frame (device boxes
    // in the frame's order), gives the prose record.
    const std::vector<TaxCell> cells = tax_cells(read.form.tokens, {}, read.form.frame);
    EXPECT_EQ(official_units(read.form.tokens, cells, read.form.frame),
              std::vector<IdentifierAssociation>{read.records.back()});

    FormPage labels = v.page;
    labels.drawn = FormPieces::labels;
    FormPage values = v.page;
    values.drawn = FormPieces::values;
    const Image all = fixtures::renders(pdf, kDpi).at(0);
    const std::vector<fixtures::Ink> value_ink =
        fixtures::ink_of(all, fixtures::renders(write(labels), kDpi).at(0));
    const std::vector<fixtures::Ink> label_ink =
        fixtures::ink_of(all, fixtures::renders(write(values), kDpi).at(0));
    ASSERT_GT(value_ink.size(), 300u);
    ASSERT_GT(label_ink.size(), 300u);

    // The boxes as painted, and one pixel wider for the glyphs' smoothed
    // edges.
    std::vector<Box> boxes, wide;
    for (const IdentifierAssociation& a : read.records) {
      for (const TokenBox& b : a.value_boxes) {
        boxes.push_back(pixels(b, kScale, 0));
        wide.push_back(pixels(b, kScale, 1));
      }
    }
    const auto in_any = [](const std::vector<Box>& set) {
      return [&set](const fixtures::Ink& px) {
        return std::any_of(set.begin(), set.end(),
                           [&](const Box& b) { return fixtures::inside(px, b); });
      };
    };
    for (const Box& b : boxes) {
      const auto over = std::count_if(value_ink.begin(), value_ink.end(),
                                      [&](const fixtures::Ink& px) { return inside(px, b); });
      EXPECT_GT(over, 10) << b.x0 << "," << b.y0 << "," << b.x1 << "," << b.y1;
    }
    EXPECT_EQ(std::count_if(value_ink.begin(), value_ink.end(), std::not_fn(in_any(wide))), 0);
    EXPECT_EQ(std::count_if(label_ink.begin(), label_ink.end(), in_any(boxes)), 0);
  }
}

}  // namespace
}  // namespace quorvel
