// The form-field pass over generated native pages: upright, on a box that does
// not start at (0, 0), on a page shown turned and on a turned page shown
// upright.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "fields/find_native_structured_fields.h"
#include "fields/typed_privacy_fields_association.h"
#include "support/detector_support.h"
#include "support/form_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel::native_structured_fields {
namespace {

using fixtures::FormPage;

// type, text, source, context and number of parts.
std::vector<std::string> records(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) {
    out.push_back(std::string(to_string(f.type)) + " " + f.text + " | " + f.source + " " +
                  f.association_context.value_or("-") + " " + std::to_string(f.bbox_parts.size()));
  }
  return out;
}

std::u32string without_spaces(std::u32string_view s) {
  std::u32string out;
  for (char32_t c : s) {
    if (!text::is_space(c)) out.push_back(c);
  }
  return out;
}

// Each box of the finding is the envelope of the tight boxes of exactly the
// page characters whose centres it holds, and those characters, box by box,
// spell the finding's text.
void expect_glyph_envelopes(const Finding& f, const pdf::TextPage& page) {
  SCOPED_TRACE(f.text);
  ASSERT_TRUE(f.bbox.has_value());
  const std::vector<BBox> parts = f.bbox_parts.empty() ? std::vector<BBox>{*f.bbox} : f.bbox_parts;
  std::u32string spelled;
  for (const BBox& part : parts) {
    std::optional<BBox> env;
    for (const pdf::TextChar& c : page.chars()) {
      if (c.generated || text::is_space(c.unicode)) continue;
      const double cx = (c.box.x0 + c.box.x1) / 2;
      const double cy = (c.box.y0 + c.box.y1) / 2;
      if (cx < part.x0 || cx > part.x1 || cy < part.y0 || cy > part.y1) continue;
      env = env ? envelope(*env, c.box) : c.box;
      spelled.push_back(c.unicode);
    }
    EXPECT_EQ(env, part);
  }
  EXPECT_EQ(text::to_utf8(spelled), text::to_utf8(without_spaces(text::to_u32(f.text))));
}

// The finding's one box holds every glyph of its text and no other glyph.
void expect_holds_glyphs(const Finding& f, const pdf::TextPage& page) {
  SCOPED_TRACE(f.text);
  ASSERT_TRUE(f.bbox.has_value());
  std::u32string held;
  for (const pdf::TextChar& c : page.chars()) {
    if (c.generated || text::is_space(c.unicode)) continue;
    if (overlaps(c.box, *f.bbox)) {
      EXPECT_EQ(envelope(c.box, *f.bbox), *f.bbox);
      held.push_back(c.unicode);
    }
  }
  EXPECT_EQ(text::to_utf8(held), text::to_utf8(without_spaces(text::to_u32(f.text))));
}

struct Variant {
  std::string name;
  FormPage page;
  int rotation;
};

const std::vector<Variant>& variants() {
  static const std::vector<Variant> v = {
      {"upright", {}, 0},
      {"box at (100, 100)", {.media_box = {100, 100, 695, 942}}, 0},
      {"rotate 90, content upright in page space", {.rotate = 90}, 90},
      {"turned landscape page shown upright", {.landscape = true}, 90},
  };
  return v;
}

TEST(FormFieldPage, TheFormsValuesOnEveryLayout) {
  // The inline AFM label of the token pass supersedes the label pass's AFM:
  // the same value moves to the end with the association's context.
  const std::vector<std::string> usual = {
      "NAME Γεώργιος Νικολάου | regex - 0",
      "NAME Κ. | regex - 0",
      "NAME Μαρία Οικονόμου | regex - 0",
      "AFM 094014201 | regex strong_inline_label:afm 0",
  };
  const std::vector<std::string> every = {
      "NAME Γεώργιος Νικολάου | regex - 0",
      "NAME Κ. | regex - 0",
      "NAME Μαρία Οικονόμου | regex - 0",
      "IBAN GR16 0110 1250 0000\n0001 2300 695 | regex - 2",
      "AFM 094014201 | regex strong_inline_label:afm 0",
      "AMKA 12345678901 | regex strong_inline_label:amka 0",
      "LABELED_IDENTIFIER GR16 0110 1250 0000 0001 2300 696 | financial_label_failed_iban "
      "strong_inline_label:account_number 7",
  };
  fixtures::TempDir dir;
  std::vector<BBox> upright_boxes;
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    const pdf::Document doc =
        pdf::Document::open(fixtures::colon_form_pdf(dir / "colon.pdf", v.page));
    const pdf::Page page = doc.load_page(0);
    ASSERT_EQ(page.rotation(), v.rotation);
    const pdf::TextPage text_page = page.text_page();
    EXPECT_EQ(records(find_native_structured_fields(page, {}, 3)), usual);
    const std::vector<Finding> found =
        find_native_structured_fields(page, fixtures::options_with_all(true), 3);
    EXPECT_EQ(records(found), every);
    std::vector<BBox> boxes;
    for (const Finding& f : found) {
      EXPECT_EQ(f.page_number, 3);
      // A name initial is boxed by its whole run, which holds its glyphs.
      if (f.text == "Κ.") {
        expect_holds_glyphs(f, text_page);
      } else {
        expect_glyph_envelopes(f, text_page);
      }
      boxes.push_back(*f.bbox);
    }
    // Device space starts at the visible box's corner: a box at (100, 100)
    // leaves every box where it was (up to the engine's float rounding).
    if (v.name == "upright") upright_boxes = boxes;
    if (v.name == "box at (100, 100)") {
      ASSERT_EQ(boxes.size(), upright_boxes.size());
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(boxes[i].x0, upright_boxes[i].x0, 1e-3);
        EXPECT_NEAR(boxes[i].y0, upright_boxes[i].y0, 1e-3);
        EXPECT_NEAR(boxes[i].x1, upright_boxes[i].x1, 1e-3);
        EXPECT_NEAR(boxes[i].y1, upright_boxes[i].y1, 1e-3);
      }
    }
  }
}

TEST(FormFieldPage, ATypedNameEqualToALabelValueIsNotAddedAgain) {
  fixtures::TempDir dir;
  const std::filesystem::path pdf = fixtures::colon_form_pdf(dir / "colon.pdf");
  // The typed fields bind the same value that the label pass takes from the
  // run to the right of "Ονοματεπώνυμο".
  const fixtures::FormRead read = fixtures::read_form(pdf);
  bool typed = false;
  for (const IdentifierAssociation& a :
       typed_privacy_fields::associate_typed_fields(read.tokens, {}, std::nullopt, read.frame)) {
    typed = typed || (a.text == U"Μαρία Οικονόμου" && a.context == "typed_privacy_field:NAME");
  }
  EXPECT_TRUE(typed);
  const pdf::Document doc = pdf::Document::open(pdf);
  int names = 0;
  for (const Finding& f : find_native_structured_fields(doc.load_page(0), {}, 0)) {
    if (f.text != "Μαρία Οικονόμου") continue;
    ++names;
    EXPECT_EQ(f.source, "regex");
    EXPECT_FALSE(f.association_context.has_value());
  }
  EXPECT_EQ(names, 1);
}

TEST(FormFieldPage, AllNumbersAloneWidensTheIdentifierSwitches) {
  fixtures::TempDir dir;
  const pdf::Document doc = pdf::Document::open(fixtures::colon_form_pdf(dir / "colon.pdf"));
  DetectionOptions numbers = fixtures::options_with_all(false);
  numbers.all_numbers = true;
  const std::vector<Finding> found = find_native_structured_fields(doc.load_page(0), numbers, 0);
  // No name switch is on; the identifier labels bind, and every number they
  // own leaves no all-numbers finding of its own.
  std::vector<std::string> kinds;
  for (const Finding& f : found) {
    EXPECT_NE(f.type, FindingType::NAME) << f.text;
    if (f.source == "all_numbers") ADD_FAILURE() << "unowned number " << f.text;
    if (f.type == FindingType::AFM || f.type == FindingType::AMKA) {
      EXPECT_TRUE(f.all_numbers_covered) << f.text;
    }
    kinds.push_back(std::string(to_string(f.type)));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"IBAN", "AFM", "AMKA", "LABELED_IDENTIFIER"}));
}

TEST(FormFieldPage, OnlyLabelledIdentifiersOn) {
  fixtures::TempDir dir;
  const pdf::Document doc = pdf::Document::open(fixtures::colon_form_pdf(dir / "colon.pdf"));
  DetectionOptions labelled = fixtures::options_with_all(false);
  labelled.labeled_identifier = true;
  // The token stage runs for the identifier switch: the account label binds
  // the failed IBAN word by word, which supersedes the failed-IBAN finding of
  // the account scope inside it; no name or tax number is read.
  EXPECT_EQ(records(find_native_structured_fields(doc.load_page(0), labelled, 0)),
            (std::vector<std::string>{
                "LABELED_IDENTIFIER GR16 0110 1250 0000 0001 2300 696 | financial_label_failed_iban "
                "strong_inline_label:account_number 7"}));
}

TEST(FormFieldPage, TaxOfficesOnlyUnderTheCompleteSelection) {
  fixtures::TempDir dir;
  const pdf::Document doc = pdf::Document::open(fixtures::typed_form_pdf(dir / "typed.pdf"));
  const auto offices = [&](const DetectionOptions& options) {
    std::vector<std::string> out;
    for (const Finding& f : find_native_structured_fields(doc.load_page(0), options, 0)) {
      if (f.type == FindingType::TAX_OFFICE) out.push_back(f.text);
    }
    return out;
  };
  DetectionOptions all = fixtures::options_with_all(true);
  EXPECT_EQ(offices(all), (std::vector<std::string>{"Α\u0384 ΑΘΗΝΩΝ"}));
  // The all-numbers switch widens the identifier switches but never makes
  // the selection complete.
  DetectionOptions almost = all;
  almost.afm = false;
  EXPECT_TRUE(offices(almost).empty());
}

// A table whose street cell is clipped at the name column's edge, the
// surname drawn from that edge against the town: the name cell is listed
// apart from the town, and its box takes in the town glued to it, as a
// reader of the page sees one word there; a cell with a blank before it
// keeps its own box.
TEST(FormFieldPage, ANameCellTakesInTheTownClippedAgainstIt) {
  fixtures::TempDir dir;
  const std::vector<std::array<const char*, 3>> rows = {
      {"Ηπείρου 8, Λάρισα", "ΓΡΗΓΟΡΙΑΔΟΥ ΠΗΝΕΛΟΠΗ", "114014100"},
      {"Ρούσβελτ 22, Λάρισα", "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ", "909499873"},
      {"Ολύμπου 135, Τύρναβος", "ΦΩΤΕΙΝΟΥ ΑΛΚΗΣΤΗ", "492712137"},
      {"Βόλου 63, Λάρισα", "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", "787249219"},
  };
  // The name column opens 3 points before the longest street ends.
  double edge = 0;
  {
    fixtures::FixtureDoc fx;
    fixtures::PageSpec alone;
    alone.content = fx.text(72, 700, 10, rows[2][0]);
    fx.add_page(alone);
    fx.save(dir.path() / "street.pdf");
    const pdf::TextPage tp = pdf::Document::open(dir.path() / "street.pdf").load_page(0).text_page();
    ASSERT_GT(tp.count(), 0);
    edge = tp.at(tp.count() - 1).loose_box.x1 - 3;
  }
  fixtures::FixtureDoc fx;
  fixtures::PageSpec layout;
  layout.content = fx.text(edge - 62, 760, 10, "Ακίνητο") + fx.text(edge + 1, 760, 10, "Μισθωτής") +
                 fx.text(330, 760, 10, "ΑΦΜ μισθωτή");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double y = 740 - 16.0 * static_cast<double>(r);
    layout.content += "q 60 " + std::to_string(y - 4) + " " + std::to_string(edge - 60) +
                    " 16 re W n\n" + fx.text(72, y, 10, rows[r][0]) + "Q\n";
    layout.content += fx.text(edge + 1, y, 10, rows[r][1]) + fx.text(330, y, 10, rows[r][2]);
  }
  fx.add_page(layout);
  const std::filesystem::path pdf = dir.path() / "leases.pdf";
  fx.save(pdf);
  const pdf::Document doc = pdf::Document::open(pdf);
  const pdf::Page page = doc.load_page(0);
  const pdf::TextPage text = page.text_page();
  const auto word_box = [&](std::string_view word) {
    const pdf::TextPage::Match m = text.find_all(text::to_u32(word)).at(0);
    BBox b = text.at(m.start).box;
    for (int i = m.start; i < m.start + m.count; ++i) b = envelope(b, text.at(i).box);
    return b;
  };
  DetectionOptions options;
  std::vector<const Finding*> names;
  const std::vector<Finding> found = find_native_structured_fields(page, options, 0);
  for (const Finding& f : found) {
    if (f.type == FindingType::NAME) names.push_back(&f);
  }
  ASSERT_EQ(names.size(), rows.size()) << testing::PrintToString(records(found));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r][1]);
    EXPECT_EQ(names[r]->text, rows[r][1]);
    ASSERT_TRUE(names[r]->bbox.has_value());
    const BBox surname = word_box(text::to_utf8(text::split(text::to_u32(rows[r][1])).at(0)));
    const bool glued = std::string_view(rows[r][0]).ends_with("Τύρναβος");
    const BBox town = word_box(glued ? "Τύρναβος" : "Λάρισα");
    EXPECT_LE(names[r]->bbox->x0, surname.x0);
    EXPECT_EQ(names[r]->bbox->x0 <= town.x0, glued);
  }
}

TEST(FormFieldPage, EverySwitchOffReadsNothing) {
  fixtures::TempDir dir;
  const pdf::Document doc = pdf::Document::open(fixtures::colon_form_pdf(dir / "colon.pdf"));
  EXPECT_TRUE(find_native_structured_fields(doc.load_page(0), fixtures::options_with_all(false), 0)
                  .empty());
}

}  // namespace
}  // namespace quorvel::native_structured_fields
