// A generated Greek employer form read end to end from its text layer:
// visual rows, field tokens and identifier association, upright and on
// turned pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/identifier_association.h"
#include "detectors/native_structured_fields.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"
#include "support/export_fixtures.h"
#include "support/form_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::FormPage;
using fixtures::FormRead;

// The form on `page`, written into `dir` under a name of its own.
std::filesystem::path write_form(const fixtures::TempDir& dir, const FormPage& page) {
  const std::string name = "form" + std::to_string(page.rotate) + (page.landscape ? "l" : "") +
                           "_" + std::to_string(static_cast<int>(page.media_box[0])) + "_" +
                           std::to_string(static_cast<int>(page.drawn)) + ".pdf";
  return fixtures::employer_form_pdf(dir / name, page);
}

FormRead read_form(const fixtures::TempDir& dir, const FormPage& page = {}) {
  return fixtures::read_form(write_form(dir, page));
}

std::vector<std::string> summary(const FormRead& form) {
  std::vector<std::string> out;
  for (const IdentifierAssociation& a : form.records) {
    std::string s = std::string(to_string(a.kind)) + " | " + text::to_utf8(a.text) + " | " +
                    a.context + " | " + a.validation_status.value_or("-") + " |";
    for (std::size_t i : a.indices) s += " " + text::to_utf8(form.tokens[i].text);
    out.push_back(s);
  }
  return out;
}

const std::vector<std::string> GOLDEN = {
    "AFM | 094014201 | strong_inline_label:afm | - | 094014201",
    "AMKA | 12345678901 | strong_inline_label:amka | - | 12345678901",
    "IBAN | GR16 0110 1250 0000 0001 2300 695 | strong_inline_label:iban | - | GR16 0110 1250 "
    "0000 0001 2300 695",
    // The value start passes over the opening bracket; the tokens keep it.
    "PHONE | 210) 1234567 | strong_inline_label:phone | - | (210) 1234567",
    "REGISTRY_NUMBER | 12345678 | strong_inline_label:registry | - | 12345678",
    "LABELED_IDENTIFIER | 094014202 | strong_inline_label:afm | afm_validation_failed | 094014202",
    // The tax number behind the activity code is cancelled by its clause.
    "LABELED_IDENTIFIER | 0123456789 | strong_inline_label:account_relation | - | 0123456789",
};

TEST(IdentifierForm, TheUprightFormGivesItsRecords) {
  fixtures::TempDir dir;
  const FormRead form = read_form(dir);
  EXPECT_TRUE(form.frame.is_identity());
  EXPECT_EQ(summary(form), GOLDEN);
  // Every record's value tokens carry boxes that lie on the page, top-down.
  for (const IdentifierAssociation& a : form.records) {
    for (std::size_t i : a.indices) {
      const TokenBox b = *form.tokens[i].box;
      EXPECT_GT(b[0], 0);
      EXPECT_LT(b[1], b[3]);
      EXPECT_LT(b[3], 842);
    }
  }
}

TEST(IdentifierForm, APageBoxThatDoesNotStartAtTheOriginKeepsDeviceBoxes) {
  fixtures::TempDir dir;
  const FormRead upright = read_form(dir);
  // The same form drawn from the corner of a box at (100, 100): device space
  // starts at the visible box's top-left corner, so every box is the same.
  const FormRead shifted = read_form(dir, {.media_box = {100, 100, 695, 942}});
  ASSERT_EQ(summary(shifted), GOLDEN);
  ASSERT_EQ(shifted.tokens.size(), upright.tokens.size());
  for (std::size_t i = 0; i < upright.tokens.size(); ++i) {
    const TokenBox a = *upright.tokens[i].box;
    const TokenBox b = *shifted.tokens[i].box;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[k], a[k], 1e-3) << i;
  }
}

// The form with its content upright in page space on /Rotate 90, 180 and 270,
// and drawn turned in a landscape box that /Rotate 90 shows upright.
struct TurnedForm {
  std::string name;
  FormPage page;
  int quarter_turns;
};

std::vector<TurnedForm> turned_forms() {
  return {{"rotate 90", {.rotate = 90}, 1},
          {"rotate 180", {.rotate = 180}, 2},
          {"rotate 270", {.rotate = 270}, 3},
          {"landscape shown upright", {.landscape = true}, 0}};
}

TEST(IdentifierForm, TurnedPagesReadLikeTheUprightPage) {
  fixtures::TempDir dir;
  const FormRead upright = read_form(dir);
  for (const TurnedForm& t : turned_forms()) {
    SCOPED_TRACE(t.name);
    const FormRead turned = read_form(dir, t.page);
    EXPECT_EQ(turned.frame.quarter_turns(), t.quarter_turns);
    EXPECT_EQ(summary(turned), GOLDEN);
    ASSERT_EQ(turned.records.size(), upright.records.size());
    for (std::size_t r = 0; r < turned.records.size(); ++r)
      EXPECT_EQ(turned.records[r].indices, upright.records[r].indices) << r;
    ASSERT_EQ(turned.tokens.size(), upright.tokens.size());
    // Texts and rows as upright; frame boxes equal the upright ones up to
    // one translation.
    const TokenBox f0 = *frame_box(turned.tokens[0], turned.frame);
    const TokenBox u0 = *upright.tokens[0].box;
    for (std::size_t i = 0; i < turned.tokens.size(); ++i) {
      EXPECT_EQ(turned.tokens[i].text, upright.tokens[i].text);
      EXPECT_EQ(turned.tokens[i].row, upright.tokens[i].row);
      const TokenBox f = *frame_box(turned.tokens[i], turned.frame);
      const TokenBox u = *upright.tokens[i].box;
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(f[k] - f0[k % 2], u[k] - u0[k % 2], 1e-3)
            << "token " << i << " " << f[0] << "," << f[1] << "," << f[2] << "," << f[3]
            << " upright " << u[0] << "," << u[1] << "," << u[2] << "," << u[3];
      }
    }
  }
}

// The device boxes of every record's value tokens lie over the ink of the
// page's render: each box holds ink of the values, and no ink of the values
// lies outside the boxes.
TEST(IdentifierForm, ValueBoxesLieOverTheValuesInkOnEveryTurn) {
  constexpr int kDpi = 144;
  constexpr double kScale = kDpi / 72.0;
  fixtures::TempDir dir;
  std::vector<TurnedForm> forms = turned_forms();
  forms.insert(forms.begin(), TurnedForm{"upright", {}, 0});
  for (const TurnedForm& t : forms) {
    SCOPED_TRACE(t.name);
    const std::filesystem::path pdf = write_form(dir, t.page);
    const FormRead form = fixtures::read_form(pdf);
    ASSERT_EQ(summary(form), GOLDEN);
    FormPage labels_only = t.page;
    labels_only.drawn = fixtures::FormPieces::labels;
    const Image with = fixtures::renders(pdf, kDpi).at(0);
    const Image without = fixtures::renders(write_form(dir, labels_only), kDpi).at(0);
    const std::vector<fixtures::Ink> ink = fixtures::ink_of(with, without);
    ASSERT_GT(ink.size(), 500u);

    // The value tokens' boxes in whole pixels, one pixel wider on each side
    // for the glyphs' smoothed edges.
    std::vector<Box> boxes;
    for (const IdentifierAssociation& a : form.records) {
      for (std::size_t i : a.indices) {
        const TokenBox b = *form.tokens[i].box;
        boxes.push_back({std::floor(b[0] * kScale) - 1, std::floor(b[1] * kScale) - 1,
                         std::ceil(b[2] * kScale), std::ceil(b[3] * kScale)});
      }
    }
    for (const Box& b : boxes) {
      const auto over = std::count_if(ink.begin(), ink.end(),
                                      [&](const fixtures::Ink& px) { return inside(px, b); });
      EXPECT_GT(over, 10) << b.x0 << "," << b.y0 << "," << b.x1 << "," << b.y1;
    }
    std::size_t outside = 0;
    for (const fixtures::Ink& px : ink) {
      const bool covered =
          std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return inside(px, b); });
      if (!covered) ++outside;
    }
    EXPECT_EQ(outside, 0u);
  }
}

}  // namespace
}  // namespace quorvel
