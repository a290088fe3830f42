// A generated Greek employer form read end to end from its text layer:
// visual rows, field tokens and identifier association, upright and on
// turned pages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/identifier_association.h"
#include "detectors/native_structured_fields.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

std::string form_content(fixtures::FixtureDoc& fx) {
  std::string c;
  c += fx.text(72, 760, 10, "ΑΦΜ: 094014201");
  c += fx.text(72, 740, 10, "ΑΜΚΑ: 12345678901");
  c += fx.text(72, 720, 10, "IBAN: GR16 0110 1250 0000 0001 2300 695");
  c += fx.text(72, 700, 10, "Τηλ. (210) 1234567");
  c += fx.text(300, 680, 10, "Αριθμός Μητρώου Εργοδότη");
  c += fx.text(300, 668, 10, "12345678");
  c += fx.text(72, 640, 10, "ΑΦΜ Εργοδότη: 094014202");
  c += fx.text(72, 620, 10, "ΚΑΔ ΑΦΜ 123456789");
  c += fx.text(72, 600, 10, "Πληρωμή με αριθμό 0123456789 του λογαριασμού");
  return c;
}

struct FormRead {
  std::vector<FieldToken> tokens;
  pdf::ReadingFrame frame;
  std::vector<IdentifierAssociation> records;
};

FormRead read_form(const fixtures::TempDir& dir, int rotate, std::array<double, 4> media) {
  fixtures::FixtureDoc fx;
  fixtures::PageSpec spec;
  spec.media_box = media;
  spec.rotate = rotate;
  spec.content = form_content(fx);
  fx.add_page(std::move(spec));
  const std::filesystem::path path = dir / ("form" + std::to_string(rotate) + ".pdf");
  fx.save(path);
  const pdf::TextPage page = pdf::Document::open(path).load_page(0).text_page();
  const VisualRows rows = visual_rows(page, {.glyph_geometry = true});
  FormRead out{field_tokens(rows), rows.frame, {}};
  out.records =
      associate_identifiers(out.tokens, fixtures::options_with_all(true), {}, out.frame);
  return out;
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
  const FormRead form = read_form(dir, 0, {0, 0, 595, 842});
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
  const FormRead upright = read_form(dir, 0, {0, 0, 595, 842});
  // The same content on a box shifted by (100, 100): device space starts at
  // the visible box's top-left corner, so every glyph lies 100 further left
  // and 100 further down than on the box at the origin.
  const FormRead shifted = read_form(dir, 0, {100, 100, 695, 942});
  ASSERT_EQ(summary(shifted), GOLDEN);
  ASSERT_EQ(shifted.tokens.size(), upright.tokens.size());
  for (std::size_t i = 0; i < upright.tokens.size(); ++i) {
    const TokenBox a = *upright.tokens[i].box;
    const TokenBox b = *shifted.tokens[i].box;
    EXPECT_NEAR(b[0], a[0] - 100, 1e-6);
    EXPECT_NEAR(b[1], a[1] + 100, 1e-6);
  }
}

TEST(IdentifierForm, TurnedPagesReadLikeTheUprightPage) {
  fixtures::TempDir dir;
  const FormRead upright = read_form(dir, 0, {0, 0, 595, 842});
  for (int rotate : {90, 180, 270}) {
    const FormRead turned = read_form(dir, rotate, {0, 0, 595, 842});
    EXPECT_EQ(turned.frame.quarter_turns(), rotate / 90) << rotate;
    EXPECT_EQ(summary(turned), GOLDEN) << rotate;
    ASSERT_EQ(turned.tokens.size(), upright.tokens.size()) << rotate;
    // Frame boxes equal the upright ones up to one translation.
    const TokenBox f0 = *frame_box(turned.tokens[0], turned.frame);
    const TokenBox u0 = *upright.tokens[0].box;
    for (std::size_t i = 0; i < turned.tokens.size(); ++i) {
      EXPECT_EQ(turned.tokens[i].text, upright.tokens[i].text);
      const TokenBox f = *frame_box(turned.tokens[i], turned.frame);
      const TokenBox u = *upright.tokens[i].box;
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(f[k] - f0[k % 2], u[k] - u0[k % 2], 1e-3)
            << rotate << " token " << i << " " << f[0] << "," << f[1] << "," << f[2] << "," << f[3]
            << " upright " << u[0] << "," << u[1] << "," << u[2] << "," << u[3];
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
