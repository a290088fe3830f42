#include "pdf/pdf_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "base/text.h"
#include "support/pdf_fixtures.h"

namespace quorvel::pdf {
namespace {

using fixtures::TempDir;
using text::u32;

int dark_pixels(const Image& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x)
      n += luma(img.rgb(x, y)) < 128;
  return n;
}

// The first match of `needle`, which the test expects to exist.
TextPage::Match first_match(const TextPage& tp, std::string_view needle) {
  const auto matches = tp.find_all(u32(needle));
  EXPECT_FALSE(matches.empty()) << needle;
  return matches.empty() ? TextPage::Match{} : matches.front();
}

// Where a call's advance ends: the right of its last glyph's loose box, 12 pt
// at (72, 700) on a page of it alone.
double advance_end(const TempDir& dir, const char* text) {
  fixtures::FixtureDoc fx;
  fixtures::PageSpec alone;
  alone.content = fx.text(72, 700, 12, text);
  fx.add_page(alone);
  fx.save(dir / "alone.pdf");
  const TextPage tp = Document::open(dir / "alone.pdf").load_page(0).text_page();
  EXPECT_GT(tp.count(), 0);
  return tp.count() > 0 ? tp.at(tp.count() - 1).loose_box.x1 : 0;
}

TEST(PdfEngineOpen, LoadErrors) {
  TempDir dir;
  EXPECT_THROW(Document::open(dir / "missing.pdf"), LoadError);
  fixtures::write_file(dir / "junk.pdf", "this is not a PDF at all");
  EXPECT_THROW(Document::open(dir / "junk.pdf"), LoadError);
  // A well-formed document whose page tree is empty.
  fixtures::RawPdf raw;
  raw.add("<< /Type /Catalog /Pages 2 0 R >>");
  raw.add("<< /Type /Pages /Kids [] /Count 0 >>");
  fixtures::write_file(dir / "empty.pdf", raw.bytes());
  EXPECT_THROW(Document::open(dir / "empty.pdf"), LoadError);
  // Encrypted with a user password that the empty password does not open.
  fixtures::write_file(dir / "locked.pdf", fixtures::password_locked_pdf());
  try {
    Document::open(dir / "locked.pdf");
    ADD_FAILURE() << "opened";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
  }
}

TEST(PdfEngineOpen, EmptyHandlesRefuseUse) {
  const Document doc;
  EXPECT_THROW(doc.page_count(), std::logic_error);
  const Page page;
  EXPECT_THROW(page.render(72), std::logic_error);
  EXPECT_THROW(page.text_page(), std::logic_error);
}

TEST(PdfEngineGeometry, PageSizeRotationAndRenderSize) {
  TempDir dir;
  struct Case {
    std::filesystem::path file;
    double width, height;
    int rotation;
    int raster_w, raster_h;  // at 200 DPI
  };
  const Case cases[] = {
      {fixtures::greek_native_pdf(dir / "a4.pdf"), 595.276, 841.89, 0, 1654, 2339},
      {fixtures::two_page_pdf(dir / "letter.pdf"), 612, 792, 0, 1700, 2200},
      {fixtures::rotated_pdf(dir / "r90.pdf", 90), 792, 612, 90, 2200, 1700},
      {fixtures::rotated_pdf(dir / "r270.pdf", -90), 792, 612, 270, 2200, 1700},
      {fixtures::rotated_pdf(dir / "r180.pdf", 180), 612, 792, 180, 1700, 2200},
      {fixtures::offset_box_pdf(dir / "offset.pdf"), 612, 792, 0, 1700, 2200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    const Document doc = Document::open(c.file);
    const Page page = doc.load_page(0);
    EXPECT_NEAR(page.width(), c.width, 1e-3);
    EXPECT_NEAR(page.height(), c.height, 1e-3);
    EXPECT_EQ(page.rotation(), c.rotation);
    const Image img = page.render(200);
    EXPECT_EQ(img.width(), c.raster_w);
    EXPECT_EQ(img.height(), c.raster_h);
    EXPECT_EQ(img.format(), Image::Format::Rgb);
    // White first: the corners hold no drawing.
    EXPECT_EQ(img.rgb(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(img.rgb(img.width() - 1, img.height() - 1), (Rgb{255, 255, 255}));
  }

  // The crop box clipped to the media box is the visible page.
  fixtures::FixtureDoc fx;
  fixtures::PageSpec layout;
  layout.media_box = {0, 0, 300, 400};
  layout.crop_box = {-50, 100, 200, 900};
  fx.add_page(layout);
  fx.save(dir / "crop.pdf");
  const Page cropped = Document::open(dir / "crop.pdf").load_page(0);
  EXPECT_NEAR(cropped.width(), 200, 1e-6);
  EXPECT_NEAR(cropped.height(), 300, 1e-6);
  EXPECT_EQ(cropped.render(72).width(), 200);
}

TEST(PdfEngineRender, RenderingIntoAnImageReusesOnlyARasterOfTheRightSize) {
  TempDir dir;
  const Document two = Document::open(fixtures::two_page_pdf(dir / "two.pdf"));
  const Image first = two.load_page(0).render(100);
  const Image second = two.load_page(1).render(100);
  ASSERT_NE(first, second);
  Image raster = first;
  const std::uint8_t* pixels = raster.data();
  two.load_page(1).render_into(100, raster);  // same size: drawn over, white first
  EXPECT_EQ(raster, second);
  EXPECT_EQ(raster.data(), pixels);
  two.load_page(1).render_into(50, raster);  // another size: a raster of its own
  EXPECT_EQ(raster, two.load_page(1).render(50));
  Image grey(raster.width(), raster.height(), Image::Format::Grey);
  two.load_page(1).render_into(50, grey);
  EXPECT_EQ(grey, raster);
}

TEST(PdfEngineRender, DrawsContentsInDeviceSpace) {
  TempDir dir;
  // "OFFSET" stands 72 points right of the page box's left edge and its
  // baseline 100 points below its top, although the media box starts at
  // (100, 200).
  const Page page = Document::open(fixtures::offset_box_pdf(dir / "o.pdf")).load_page(0);
  const Image img = page.render(72);
  EXPECT_GT(dark_pixels(img, 72, 84, 140, 101), 20);
  EXPECT_EQ(dark_pixels(img, 0, 0, 60, 792), 0);

  const Page scanned = Document::open(fixtures::scanned_pdf(dir / "s.pdf")).load_page(0);
  const Image raster = scanned.render(100);
  // The dark band of the scanned image covers the middle of the page.
  EXPECT_LT(luma(raster.rgb(raster.width() / 2, raster.height() / 2)), 64);
  EXPECT_GT(luma(raster.rgb(raster.width() / 2, raster.height() / 8)), 200);
}

TEST(PdfEngineRender, FormFieldsAreDrawnAndFormTypesKnown) {
  TempDir dir;
  const Document acro = Document::open(fixtures::acroform_pdf(dir / "acro.pdf"));
  EXPECT_EQ(acro.form_type(), FormType::AcroForm);
  const Image img = acro.load_page(0).render(72);
  // Field rectangle [72 640 400 670] in PDF space is rows 122..152 in device space.
  EXPECT_GT(dark_pixels(img, 72, 122, 400, 152), 30);
  // The field value is no part of the page's own text layer.
  EXPECT_TRUE(acro.load_page(0).text_page().find_all(U"FILLED").empty());

  EXPECT_EQ(Document::open(fixtures::xfa_pdf(dir / "full.pdf", true)).form_type(),
            FormType::XfaFull);
  EXPECT_EQ(Document::open(fixtures::xfa_pdf(dir / "fg.pdf", false)).form_type(),
            FormType::XfaForeground);
  EXPECT_EQ(Document::open(fixtures::two_page_pdf(dir / "plain.pdf")).form_type(), FormType::None);

  // An /XFA entry of any value but null makes an XFA form.
  struct Case {
    const char* acro_form;
    FormType expected;
  };
  const Case cases[] = {
      {"<< /Fields [] /XFA [] >>", FormType::XfaForeground},
      {"<< /Fields [] /XFA (packet) >>", FormType::XfaForeground},
      {"<< /Fields [] /XFA 99 0 R >>", FormType::XfaForeground},
      {"<< /Fields [] /XFA null >>", FormType::AcroForm},
      {"<< /Fields [] >>", FormType::AcroForm},
      {"42", FormType::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acro_form);
    fixtures::FixtureDoc fx;
    fx.add_page({});
    fx.catalog_extra = std::string("/AcroForm ") + c.acro_form;
    fx.save(dir / "form.pdf");
    EXPECT_EQ(Document::open(dir / "form.pdf").form_type(), c.expected);
  }
}

TEST(PdfEngineText, GreekCharactersWithBoxesAndGeneratedBreaks) {
  TempDir dir;
  const Page page = Document::open(fixtures::greek_native_pdf(dir / "g.pdf")).load_page(0);
  const TextPage tp = page.text_page();
  const std::u32string all = tp.text();
  EXPECT_NE(all.find(u32("ΑΦΜ 123456789\r\nΟδός Πανεπιστημίου 42 Αθήνα\r\n")),
            std::u32string::npos);

  const auto m = first_match(tp, "ΑΦΜ");
  ASSERT_EQ(m.count, 3);
  const double baseline = 841.89 - 720;
  for (int i = m.start; i < m.start + m.count; ++i) {
    const TextChar& c = tp.at(i);
    EXPECT_FALSE(c.generated);
    EXPECT_GT(c.box.width(), 0);
    EXPECT_GT(c.box.height(), 0);
    EXPECT_LE(c.box.y1, baseline + 0.5);  // capitals sit on the baseline
    EXPECT_GT(c.box.y0, baseline - 12);
    EXPECT_NEAR(c.font_size, 12, 1e-4);
    EXPECT_NEAR(c.angle, 0, 1e-6);
    EXPECT_EQ(c.render_mode, RenderMode::Fill);
    EXPECT_TRUE(c.visibly_filled());
    EXPECT_EQ(c.form_depth, 0);
    EXPECT_FALSE(c.clips);
  }
  // Characters move right along the line.
  EXPECT_LT(tp.at(m.start).box.x1, tp.at(m.start + 2).box.x0);

  // Line breaks are generated as CR LF without boxes.
  const int line_end = m.start + 13;  // "ΑΦΜ 123456789" is 13 characters
  ASSERT_LT(line_end + 1, tp.count());
  EXPECT_EQ(tp.at(line_end).unicode, U'\r');
  EXPECT_TRUE(tp.at(line_end).generated);
  EXPECT_EQ(tp.at(line_end + 1).unicode, U'\n');
  EXPECT_EQ(tp.at(line_end).box, BBox{});
}

TEST(PdfEngineText, LooseBoxIsOneEmFromTheFontMetrics) {
  TempDir dir;
  // The descriptor's ascent and descent split the em: once as the font
  // program has them, once with values of the descriptor's own.
  const fixtures::DejaVuFont probe;
  const int program_ascent = static_cast<int>(probe.ascent_em() * 1000 + 0.5);
  const int program_descent = static_cast<int>(probe.descent_em() * 1000 - 0.5);
  ASSERT_EQ(program_ascent, 928);
  ASSERT_EQ(program_descent, -236);
  const std::pair<int, int> metrics[] = {{program_ascent, program_descent}, {800, -200}};
  for (const auto& [ascent, descent] : metrics) {
    SCOPED_TRACE(ascent);
    fixtures::FixtureDoc fx;
    fx.font().descriptor_metrics = std::make_pair(ascent, descent);
    fixtures::PageSpec layout;
    layout.content = fx.text(100, 500, 24, "ΑΒ") + fx.text(300, 500, 24, "Ωy");
    fx.add_page(layout);
    fx.save(dir / "loose.pdf");
    const TextPage tp = Document::open(dir / "loose.pdf").load_page(0).text_page();
    const double asc = ascent / 1000.0;
    const double desc = descent / 1000.0;
    const double oy = 792 - 500;
    struct Case {
      std::string needle;
      double origin_x;
    };
    const Case cases[] = {{"ΑΒ", 100}, {"Ωy", 300}};
    for (const Case& c : cases) {
      const auto m = first_match(tp, c.needle);
      double x = c.origin_x;
      for (int i = m.start; i < m.start + m.count; ++i) {
        const TextChar& ch = tp.at(i);
        const double adv = fx.font().advance_em(ch.unicode) * 24;
        EXPECT_NEAR(ch.loose_box.x0, x, 1e-3);
        EXPECT_NEAR(ch.loose_box.x1, x + adv, 1e-3);
        EXPECT_NEAR(ch.loose_box.y0, oy - asc * 24 / (asc - desc), 1e-3);
        EXPECT_NEAR(ch.loose_box.y1, oy - desc * 24 / (asc - desc), 1e-3);
        EXPECT_NEAR(ch.loose_box.height(), 24, 1e-3);
        EXPECT_NEAR(ch.origin_x, x, 1e-3);
        EXPECT_NEAR(ch.origin_y, oy, 1e-3);
        x += adv;
      }
    }
    // The descender of "y" reaches below the baseline in the tight box.
    const auto y = first_match(tp, "Ωy");
    EXPECT_GT(tp.at(y.start + 1).box.y1, oy + 2);
    EXPECT_LT(tp.at(y.start).box.y1, oy + 0.5);
  }
}

// Text drawn turned a quarter in a landscape box that /Rotate 90 shows
// upright, where the upright page shows it: in the page's frame every
// character's tight box, loose box (one em tall) and matrix are the upright
// page's, spaces and kerned glyphs of a Helvetica line without font program
// as well as a DejaVu line.
TEST(PdfEngineText, BoxesOfTextTurnedInPageSpaceAreTheUprightOnes) {
  struct Line {
    const char* name;
    double size;
    std::string (*content)(fixtures::FixtureDoc&);
  };
  const Line lines[] = {
      {"DejaVu", 24, [](fixtures::FixtureDoc& fx) { return fx.text(100, 500, 24, "ΑΒ Ωy"); }},
      {"Helvetica", 10,
       [](fixtures::FixtureDoc&) {
         return std::string("BT /FH 10 Tf 100 400 Td [(Na) 80 (me W) -250 (AVy)] TJ ET\n");
       }},
  };
  TempDir dir;
  for (const Line& line : lines) {
    SCOPED_TRACE(line.name);
    std::vector<TextPage> pages;
    for (const bool landscape : {false, true}) {
      fixtures::FixtureDoc fx;
      fixtures::PageSpec layout;
      layout.content = line.content(fx);
      fx.add_page(landscape ? fixtures::landscape_turned(std::move(layout)) : std::move(layout));
      const std::filesystem::path path =
          dir / (std::string(line.name) + (landscape ? "_landscape.pdf" : "_upright.pdf"));
      fx.save(path);
      pages.push_back(Document::open(path).load_page(0).text_page());
    }
    const TextPage& upright = pages[0];
    const TextPage& turned = pages[1];
    EXPECT_TRUE(turned.frame().is_identity());
    ASSERT_EQ(turned.count(), upright.count());
    ASSERT_EQ(turned.text(), upright.text());
    int spaces = 0;
    for (int i = 0; i < upright.count(); ++i) {
      if (upright.at(i).generated) continue;
      SCOPED_TRACE(i);
      spaces += upright.at(i).unicode == U' ';
      const std::pair<BBox, BBox> boxes[] = {
          {upright.frame_box(i), turned.frame_box(i)},
          {upright.frame_loose_box(i), turned.frame_loose_box(i)}};
      for (const auto& [u, t] : boxes) {
        EXPECT_GT(u.width(), 0);
        EXPECT_GT(u.height(), 0);
        EXPECT_NEAR(t.x0, u.x0, 1e-3);
        EXPECT_NEAR(t.y0, u.y0, 1e-3);
        EXPECT_NEAR(t.x1, u.x1, 1e-3);
        EXPECT_NEAR(t.y1, u.y1, 1e-3);
      }
      EXPECT_NEAR(turned.frame_loose_box(i).height(), line.size, 1e-3);
      const Matrix u = upright.frame_matrix(i);
      const Matrix t = turned.frame_matrix(i);
      for (const auto& [a, b] :
           {std::pair{u.a, t.a}, {u.b, t.b}, {u.c, t.c}, {u.d, t.d}, {u.e, t.e}, {u.f, t.f}}) {
        EXPECT_NEAR(b, a, 1e-3);
      }
    }
    EXPECT_EQ(spaces, 1);
  }
}

TEST(PdfEngineText, VisibilityFactsPerCharacter) {
  TempDir dir;
  const TextPage tp =
      Document::open(fixtures::hidden_text_pdf(dir / "h.pdf")).load_page(0).text_page();
  const auto visible = first_match(tp, "VISIBLE");
  const auto clipped = first_match(tp, "CLIPPED");
  const auto hidden = first_match(tp, "HIDDEN");
  const auto inform = first_match(tp, "INFORM");

  EXPECT_TRUE(tp.at(visible.start).visibly_filled());
  EXPECT_FALSE(tp.at(visible.start).clips);
  EXPECT_FALSE(tp.at(visible.start).path_clipped);
  EXPECT_TRUE(tp.at(clipped.start).path_clipped);
  EXPECT_FALSE(tp.at(hidden.start).path_clipped);  // the clip ended with its Q

  const TextChar& c = tp.at(clipped.start);
  ASSERT_TRUE(c.clips);
  ASSERT_EQ(c.clips->size(), 1u);
  EXPECT_NEAR((*c.clips)[0].x0, 0, 1e-3);
  EXPECT_NEAR((*c.clips)[0].y0, 782, 1e-3);
  EXPECT_NEAR((*c.clips)[0].x1, 10, 1e-3);
  EXPECT_NEAR((*c.clips)[0].y1, 792, 1e-3);
  EXPECT_TRUE(c.visibly_filled());

  EXPECT_EQ(tp.at(hidden.start).render_mode, RenderMode::Invisible);
  EXPECT_FALSE(tp.at(hidden.start).visibly_filled());

  EXPECT_EQ(tp.at(inform.start).form_depth, 1);
  EXPECT_EQ(tp.at(visible.start).form_depth, 0);
  // The form's bounding box clips its contents.
  ASSERT_TRUE(tp.at(inform.start).clips);

  // Each text-showing call is its own text object.
  EXPECT_EQ(tp.at(visible.start).text_object, tp.at(visible.start + 6).text_object);
  EXPECT_NE(tp.at(visible.start).text_object, tp.at(clipped.start).text_object);
}

// Text filled or stroked with a pattern or a shading reaches the engine as a
// clip with the paint drawn through it; it is still filled (or stroked) text.
TEST(PdfEngineText, PatternPaintedTextIsPaintedText) {
  TempDir dir;
  fixtures::FixtureDoc fx;
  const std::string shading =
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 612 0] /Function << /FunctionType 2 "
      "/Domain [0 1] /C0 [0 0 0] /C1 [0 0 0.5] /N 1 >> >>";
  const int shade = fx.raw().add(shading);
  const int shade_pattern =
      fx.raw().add("<< /PatternType 2 /Shading " + std::to_string(shade) + " 0 R >>");
  const int tiles = fx.raw().add_stream(
      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4 /Resources << "
      ">>",
      "0 0 0 rg 0 0 3 3 re f");
  fixtures::PageSpec layout;
  layout.extra_resources = "/Pattern << /S0 " + std::to_string(shade_pattern) + " 0 R /T0 " +
                           std::to_string(tiles) + " 0 R >> /Shading << /Sh " +
                           std::to_string(shade) + " 0 R >>";
  layout.content = "q /Pattern cs /S0 scn " + fx.latin(72, 700, 20, "SHADED") + "Q\n" +
                   "q /Pattern cs /T0 scn " + fx.latin(72, 650, 20, "TILED") + "Q\n" +
                   "q /Pattern CS /S0 SCN 1 Tr " + fx.latin(72, 600, 20, "OUTLINED") + "Q\n" +
                   "q 7 Tr " + fx.latin(72, 550, 20, "CLIPONLY") + "Q\n" + "q 7 Tr " +
                   fx.latin(72, 500, 20, "THROUGH") + "/Sh sh Q\n" + "q 7 Tr " +
                   fx.latin(72, 450, 20, "BOXED") + "0 0 10 10 re W n /Sh sh Q\n" +
                   fx.latin(72, 400, 20, "PLAIN");
  fx.add_page(layout);
  fx.save(dir / "patterns.pdf");
  const TextPage tp = Document::open(dir / "patterns.pdf").load_page(0).text_page();
  struct Case {
    const char* word;
    RenderMode mode;
    bool pattern_painted;
  };
  const Case cases[] = {
      {"SHADED", RenderMode::Fill, true},     {"TILED", RenderMode::Fill, true},
      {"OUTLINED", RenderMode::Stroke, true}, {"CLIPONLY", RenderMode::Clip, false},
      {"THROUGH", RenderMode::Fill, true},  // a shading painted through the glyphs
      {"BOXED", RenderMode::Clip, false},   // another clip lies between
      {"PLAIN", RenderMode::Fill, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const auto m = first_match(tp, c.word);
    for (int i = m.start; i < m.start + m.count; ++i) {
      EXPECT_EQ(tp.at(i).render_mode, c.mode);
      EXPECT_EQ(tp.at(i).fill_alpha, 255);
      EXPECT_EQ(tp.at(i).pattern_painted, c.pattern_painted);
    }
  }
}

// Only the W and W* operators make a clipping path: text drawn under a clip by
// glyph shapes is clipped, but not by a path.
TEST(PdfEngineText, PathClipsAreToldApartFromOtherClips) {
  TempDir dir;
  fixtures::FixtureDoc fx;
  fixtures::PageSpec layout;
  layout.content = "q 7 Tr " + fx.latin(72, 700, 20, "SHAPES") + "0 Tr " +
                   fx.latin(72, 700, 20, "UNDER") + "Q\n" + "q 0 0 612 792 re W n " +
                   fx.latin(72, 650, 20, "WHOLEPAGE") + "Q\n" + "q 0 0 612 792 re W* n 7 Tr " +
                   fx.latin(72, 600, 20, "BOTH") + "0 Tr " + fx.latin(72, 600, 20, "INNER") +
                   "Q\n" + fx.latin(72, 550, 20, "FREE");
  fx.add_page(layout);
  fx.save(dir / "clips.pdf");
  const TextPage tp = Document::open(dir / "clips.pdf").load_page(0).text_page();
  struct Case {
    const char* word;
    bool clipped;
    bool path_clipped;
  };
  const Case cases[] = {
      {"UNDER", true, false},
      {"WHOLEPAGE", true, true},
      {"INNER", true, true},
      {"FREE", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const auto m = first_match(tp, c.word);
    for (int i = m.start; i < m.start + m.count; ++i) {
      EXPECT_EQ(static_cast<bool>(tp.at(i).clips), c.clipped);
      EXPECT_EQ(tp.at(i).path_clipped, c.path_clipped);
    }
  }
}

TEST(PdfEngineText, RotatedAndOffsetPagesUseTheVisiblePageBox) {
  TempDir dir;
  const TextPage offset =
      Document::open(fixtures::offset_box_pdf(dir / "o.pdf")).load_page(0).text_page();
  const auto o = first_match(offset, "OFFSET");
  EXPECT_NEAR(offset.at(o.start).origin_x, 72, 1e-3);
  EXPECT_NEAR(offset.at(o.start).origin_y, 100, 1e-3);
  EXPECT_NEAR(offset.at(o.start).loose_box.x0, 72, 1e-3);

  // A page shown turned by 90 degrees: PDF (72, 700) is device (700, 72) and
  // the line runs downwards.
  const TextPage r90 =
      Document::open(fixtures::rotated_pdf(dir / "r.pdf", 90)).load_page(0).text_page();
  const auto r = first_match(r90, "ROTATED");
  const TextChar& first = r90.at(r.start);
  EXPECT_NEAR(first.origin_x, 700, 1e-3);
  EXPECT_NEAR(first.origin_y, 72, 1e-3);
  EXPECT_NEAR(first.angle, -90, 1e-4);
  EXPECT_GT(r90.at(r.start + 1).box.y0, first.box.y0);
  // The loose box is still one em across the baseline.
  EXPECT_NEAR(first.loose_box.width(), 20, 1e-3);
}

TEST(PdfEngineSearch, CaseInsensitiveWholeWords) {
  TempDir dir;
  const TextPage tp =
      Document::open(fixtures::greek_native_pdf(dir / "g.pdf")).load_page(0).text_page();
  struct Case {
    std::string needle;
    std::size_t matches;
  };
  const Case cases[] = {
      {"ΑΦΜ", 1},
      {"αφμ", 1},  // case folded
      {"123456789", 1},
      {"2345678", 0},  // inside a longer number
      {"ΑΦ", 0},       // inside a longer word
      {"Πανεπιστημίου", 1},
      {"ΠΑΝΕΠΙΣΤΗΜΙΟΥ", 0},  // accents are not folded away
      {"42 Αθήνα", 1},
      {"Αθήνα\r\nΟ", 1},  // across the generated line break
      {"Αθήνα Ο", 0},
      {"ο", 1},  // the article "Ο" of the last line only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tp.find_all(u32(c.needle)).size(), c.matches) << c.needle;
  }
  EXPECT_THROW(tp.find_all(U""), std::invalid_argument);

  // Each next match starts after the end of the previous one.
  fixtures::FixtureDoc fx;
  fixtures::PageSpec layout;
  layout.content = fx.latin(72, 700, 12, "aa aa aa xaa aax aa");
  fx.add_page(layout);
  fx.save(dir / "rep.pdf");
  const TextPage rep = Document::open(dir / "rep.pdf").load_page(0).text_page();
  const auto hits = rep.find_all(U"AA");
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0], (TextPage::Match{0, 2}));
  EXPECT_EQ(hits[1], (TextPage::Match{3, 2}));
  EXPECT_EQ(hits[3], (TextPage::Match{17, 2}));
  EXPECT_EQ(rep.find_all(U"aa aa").size(), 1u);
}

// A word drawn twice a little apart, as generators draw fake bold, reads
// once and is found whole; its box covers both copies. Copies further apart,
// or drawn another way, stay characters of their own.
// Two text-showing calls drawn against each other, the second starting
// where the first one's last advance ends: a label's end and its value's
// start read as two words with a glued space between, and a value's box
// takes in the label glued to it; figures or words split between calls stay
// one word.
TEST(PdfEngineText, ValueDrawnAgainstItsLabelIsAWordOfItsOwn) {
  TempDir dir;
  struct Case {
    const char* first;
    const char* second;
    const char* text;     // the text page's text
    const char* value;    // a whole-word match of it, or ""
  };
  const Case cases[] = {
      {"Τηλέφωνο", "2610348127", "Τηλέφωνο 2610348127", "2610348127"},
      {"Α.Φ.Μ.", "158309261", "Α.Φ.Μ. 158309261", "158309261"},
      {"Πελάτης", "Ευαγγελία", "Πελάτης Ευαγγελία", "Ευαγγελία"},
      {"ΑΦΜ:", "046376150", "ΑΦΜ: 046376150", "046376150"},
      {"Α.", "Φ.Μ.", "Α.Φ.Μ.", ""},
      {"10:", "45", "10:45", ""},
      {"12.", "345,67", "12.345,67", ""},
      {"ΑΦΜ", "ΒΓΔ", "ΑΦΜΒΓΔ", ""},
      {"Ευαγ", "γελία", "Ευαγγελία", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const double end = advance_end(dir, c.first);
    fixtures::FixtureDoc fx;
    fixtures::PageSpec layout;
    layout.content = fx.text(72, 700, 12, c.first) + fx.text(end, 700, 12, c.second);
    fx.add_page(layout);
    fx.save(dir / "glued.pdf");
    const TextPage tp = Document::open(dir / "glued.pdf").load_page(0).text_page();
    EXPECT_EQ(text::to_utf8(tp.text()), c.text);
    if (*c.value == '\0') {
      for (int i = 0; i < tp.count(); ++i) EXPECT_FALSE(tp.at(i).glued);
      continue;
    }
    const TextPage::Match m = first_match(tp, c.value);
    const TextPage::Match word = tp.with_glued_words(m);
    EXPECT_EQ(word.start, 0);
    EXPECT_EQ(word.count, tp.count());
    EXPECT_TRUE(tp.at(m.start - 1).glued);
    EXPECT_TRUE(tp.at(m.start - 1).generated);
  }
}

// A label, a dotted leader and a value, each drawn by its own call against
// the one before, as a word processor fills a tab up to its stop: the three
// read as words apart with glued spaces between, and the value's box takes
// in the leader and the label glued to it. Two dots, or dots with a letter
// in their call, are no leader and the calls stay one word.
TEST(PdfEngineText, DottedLeaderBetweenLabelAndValueIsAWordOfItsOwn) {
  TempDir dir;
  struct Case {
    const char* label;
    const char* leader;
    const char* value;
    const char* text;  // the text page's text
    bool apart;        // the value a whole word of its own
  };
  const Case cases[] = {
      {"Όνομα", "..........", "ΦΙΛΙΠΠΟΣ", "Όνομα .......... ΦΙΛΙΠΠΟΣ", true},
      {"ΑΜΚΑ", "......", "14071208533", "ΑΜΚΑ ...... 14071208533", true},
      {"γέννησης", "....", "14-07-2012", "γέννησης .... 14-07-2012", true},
      {"Σύνολο", "..", "ΠΟΣΟ", "Σύνολο..ΠΟΣΟ", false},
      {"Όνομα", "...Α", "ΒΓ", "Όνομα...ΑΒΓ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double leader_at = advance_end(dir, c.label);
    const double value_at = leader_at + (advance_end(dir, c.leader) - 72);
    fixtures::FixtureDoc fx;
    fixtures::PageSpec layout;
    layout.content = fx.text(72, 700, 12, c.label) + fx.text(leader_at, 700, 12, c.leader) +
                     fx.text(value_at, 700, 12, c.value);
    fx.add_page(layout);
    fx.save(dir / "leader.pdf");
    const TextPage tp = Document::open(dir / "leader.pdf").load_page(0).text_page();
    EXPECT_EQ(text::to_utf8(tp.text()), c.text);
    if (!c.apart) {
      for (int i = 0; i < tp.count(); ++i) EXPECT_FALSE(tp.at(i).glued);
      continue;
    }
    const TextPage::Match m = first_match(tp, c.value);
    ASSERT_GT(m.start, 0);
    EXPECT_TRUE(tp.at(m.start - 1).glued);
    EXPECT_TRUE(tp.at(m.start - 1).generated);
    const TextPage::Match word = tp.with_glued_words(m);
    EXPECT_EQ(word.start, 0);
    EXPECT_EQ(word.count, tp.count());
  }
}

// A cell's text clipped at the cell's edge, then the next cell's text drawn
// from that edge over the clipped glyph's advance: the two cells' words read
// apart, a glued space that stands for the cell's edge between them; without
// the clip, or where the next call lies inside it, the calls stay one word.
TEST(PdfEngineText, CellClippedAgainstTheNextCellIsAWordApart) {
  TempDir dir;
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    double clip_right;  // from the first call's advance end; 0: no clip
    const char* text;   // the text page's text
  };
  const Case cases[] = {
      {"small letters, then capitals", "Τύρναβος", "ΦΩΤΕΙΝΟΥ", -3, "Τύρναβος ΦΩΤΕΙΝΟΥ"},
      {"capitals, then capitals", "ΛΑΡΙΣΑ", "ΦΩΤΕΙΝΟΥ", -3, "ΛΑΡΙΣΑ ΦΩΤΕΙΝΟΥ"},
      {"figures, then figures", "12345", "678", -3, "12345 678"},
      {"no clip", "Τύρναβος", "ΦΩΤΕΙΝΟΥ", 0, "ΤύρναβοςΦΩΤΕΙΝΟΥ"},
      {"the next call inside the clip", "ΛΑΡΙΣΑ", "ΦΩΤΕΙΝΟΥ", 200, "ΛΑΡΙΣΑΦΩΤΕΙΝΟΥ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double end = advance_end(dir, c.first);
    const double edge = end - 3;  // the next cell opens over the last advance
    fixtures::FixtureDoc fx;
    fixtures::PageSpec layout;
    std::string first = fx.text(72, 700, 12, c.first);
    if (c.clip_right != 0) {
      first = "q 40 680 " + std::to_string(end + c.clip_right - 40) + " 40 re W n\n" + first + "Q\n";
    }
    layout.content = first + fx.text(edge + 0.5, 700, 12, c.second);
    fx.add_page(layout);
    fx.save(dir / "cells.pdf");
    const TextPage tp = Document::open(dir / "cells.pdf").load_page(0).text_page();
    EXPECT_EQ(text::to_utf8(tp.text()), c.text);
    const auto gap = std::find_if(tp.chars().begin(), tp.chars().end(),
                                  [](const TextChar& ch) { return ch.generated; });
    const bool apart = std::string(c.text).find(' ') != std::string::npos;
    ASSERT_EQ(gap != tp.chars().end(), apart);
    if (apart) {
      EXPECT_TRUE(gap->column_gap);
      EXPECT_TRUE(gap->glued);
    }
  }
}

TEST(PdfEngineText, OverdrawnGlyphsReadOnce) {
  TempDir dir;
  struct Case {
    const char* name;
    double x, y;                // where the second drawing starts
    const char* second;         // drawn after "ΑΦΜ" at (72, 700), 12 pt
    const char* operators;      // set before the second drawing
    const char* text;           // the text page's text
    std::size_t whole_matches;  // of "ΑΦΜ"
  };
  const std::string once = "ΑΦΜ";
  const Case cases[] = {
      {"fake bold, 0.4 pt right", 72.4, 700, "ΑΦΜ", "", "ΑΦΜ", 1},
      {"fake bold, 0.5 pt down", 72, 699.5, "ΑΦΜ", "", "ΑΦΜ", 1},
      {"apart", 112, 700, "ΑΦΜ", "", "ΑΦΜ ΑΦΜ", 2},
      {"1 pt right, beyond 0.07 em", 73, 700, "ΑΦΜ", "", "ΑΦΜΑΦΜ", 0},
      {"other letters", 72.4, 700, "ΒΓΔ", "", "ΑΦΜΒΓΔ", 0},
      {"invisible copy", 72.4, 700, "ΑΦΜ", "3 Tr ", "ΑΦΜΑΦΜ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::FixtureDoc fx;
    fixtures::PageSpec layout;
    layout.content = fx.text(72, 700, 12, once) + c.operators + fx.text(c.x, c.y, 12, c.second);
    fx.add_page(layout);
    const auto path = dir / "bold.pdf";
    fx.save(path);
    const TextPage tp = Document::open(path).load_page(0).text_page();
    EXPECT_EQ(text::to_utf8(tp.text()), c.text);
    EXPECT_EQ(tp.find_all(u32(once)).size(), c.whole_matches);
  }

  // The merged glyph's box is the union of both copies' boxes.
  fixtures::FixtureDoc single;
  fixtures::PageSpec one;
  one.content = single.text(72, 700, 12, "Μ");
  single.add_page(one);
  single.save(dir / "one.pdf");
  const BBox first = Document::open(dir / "one.pdf").load_page(0).text_page().at(0).box;
  fixtures::FixtureDoc twice;
  fixtures::PageSpec two;
  two.content = twice.text(72, 700, 12, "Μ") + twice.text(72.6, 700, 12, "Μ");
  twice.add_page(two);
  twice.save(dir / "two.pdf");
  const TextPage merged = Document::open(dir / "two.pdf").load_page(0).text_page();
  ASSERT_EQ(merged.count(), 1);
  EXPECT_NEAR(merged.at(0).box.x0, first.x0, 1e-3);
  EXPECT_NEAR(merged.at(0).box.x1, first.x1 + 0.6, 1e-3);
  EXPECT_NEAR(merged.at(0).box.y0, first.y0, 1e-3);
  EXPECT_NEAR(merged.at(0).box.y1, first.y1, 1e-3);
}

// Everything written to standard error (file descriptor 2) while `work` runs.
template <class Work>
std::string standard_error_of(const std::filesystem::path& capture, Work work) {
  std::fflush(stderr);
  const int saved = ::dup(2);
  std::FILE* file = std::fopen(capture.c_str(), "w");
  ::dup2(::fileno(file), 2);
  work();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(file);
  return fixtures::read_file(capture);
}

TEST(PdfEngineMessages, NothingReachesTheTerminal) {
  TempDir dir;
  fixtures::write_file(dir / "junk.pdf", "this is not a PDF at all");
  // A cross-reference offset that points into nothing: the engine repairs it.
  std::string damaged = fixtures::read_file(fixtures::greek_native_pdf(dir / "g.pdf"));
  damaged.replace(damaged.rfind("startxref\n") + 10, 1, "9");
  fixtures::write_file(dir / "damaged.pdf", damaged);
  fixtures::FixtureDoc fx;
  fixtures::PageSpec page;
  page.content = "BI /W 100000 /H 1 /BPC 8 /CS /G ID x EI";
  fx.add_page(page);
  fx.save(dir / "bad-image.pdf");

  const auto exercise = [&] {
    EXPECT_THROW(Document::open(dir / "junk.pdf"), LoadError);
    const Image repaired = Document::open(dir / "damaged.pdf").load_page(0).render(50);
    EXPECT_GT(repaired.width(), 0);
    EXPECT_THROW(Document::open(dir / "bad-image.pdf").load_page(0).render(50), EngineError);
  };
  const std::string printed = standard_error_of(dir / "stderr.txt", [&] {
    exercise();
    std::thread(exercise).join();  // a worker's own engine context
  });
  EXPECT_EQ(printed, "");
}

TEST(PdfEngineThreads, DocumentsOnTwoThreadsRenderAlike) {
  TempDir dir;
  const auto path = fixtures::greek_native_pdf(dir / "g.pdf");
  const Image expected = Document::open(path).load_page(0).render(50);
  Image a, b;
  std::thread ta([&] { a = Document::open(path).load_page(0).render(50); });
  std::thread tb([&] { b = Document::open(path).load_page(0).render(50); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, expected);
  EXPECT_EQ(b, expected);
}

}  // namespace
}  // namespace quorvel::pdf
