/*
 * Checks the picture, the Greek texts and the button states through which a user reviews possible
 * leftovers in a protected PDF. The rendering tests write a striped PDF, take its version, ask for
 * the alert's picture and compare pixels with a plain render of the same page, so the expected
 * outline and crop are worked out by hand at scale 3. The text and control tests need no PDF: they
 * build small JSON reports or a view value and compare whole strings and control values. The
 * fixture clears the render hook after its tests, because the hook is set outside the fixture
 * object. Several case tables also fix an order of precedence, so a row may combine conditions on
 * purpose to show which one wins.
 */
#include "residual/residual_review_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using fixtures::TempDir;

namespace {

// One page of `width` x `height` points with grey stripes of several levels
// over the whole page, so that any pixel the outline wrongly covered, or a
// shifted crop, differs from a plain render.
fs::path striped_page(const fs::path& path, double width, double height) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {0, 0, width, height};
  std::string content;
  int level = 0;
  // Stripes 3 points high start every 7 points and step through five greys, 0.2, 0.35, 0.5, 0.65
  // and 0.8, so a vertical shift by one stripe meets a different level.
  for (double y = 0; y < height; y += 7) {
    content += std::to_string(0.2 + 0.15 * (level++ % 5)) + " g 0 " + std::to_string(y) + " " +
               std::to_string(width) + " 3 re f\n";
  }
  // The vertical bars are painted after the horizontal stripes and cover them, which makes a
  // sideways shift visible too.
  for (double x = 0; x < width; x += 11) {
    content += "0.35 g " + std::to_string(x) + " 0 2 " + std::to_string(height) + " re f\n";
  }
  page.content = content;
  // The same page is added twice: page 2 is then a valid alert page, and 3 is the first page
  // number past the end.
  doc.add_page(page);
  doc.add_page(page);
  doc.save(path);
  return path;
}

// The page and the parts are taken as JSON values rather than as numbers, so that tests can pass a
// boolean, a text or null where a valid alert has a page number or a list of boxes.
ReportJson alert_on(ReportJson page, ReportJson parts) {
  ReportJson alert;
  alert["id"] = "a1";
  alert["page"] = std::move(page);
  alert["bbox_parts"] = std::move(parts);
  return alert;
}

// Corners are in points with y growing downwards from the top of the page: at scale 3 the box
// (100, 200, 150, 210) covers pixels from (300, 600) up to, but not including, (450, 630).
ReportJson box(double x0, double y0, double x1, double y1) {
  return ReportJson::array({x0, y0, x1, y1});
}

// The page counts from zero here, while an alert's page counts from one, so an alert on page 2 is
// compared with page 1 of this function.
Image plain_render(const fs::path& pdf, double scale, int page = 0) {
  return pdf::Document::open(pdf).load_page(page).render_at_scale(scale);
}

// Every pixel of `drawn` is red inside the 2-pixel band laid inside the
// inclusive corners and equal to `plain` everywhere else (band pixels
// beyond the image dropped).
struct Band {
  // Corners may lie outside the image, even below zero. Only pixels of the image are ever tested
  // against them, which is how the parts of a band beyond the edges drop out.
  int x0, y0, x1, y1;
  bool holds(int x, int y) const {
    const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
    // With x0 = 297 and x1 = 453 the vertical sides are columns 297, 298 and 452, 453. Both
    // corners belong to the band, hence the inclusive comparisons.
    return inside && (x <= x0 + 1 || x >= x1 - 1 || y <= y0 + 1 || y >= y1 - 1);
  }
};

void expect_outlined(const Image& drawn, const Image& plain, const std::vector<Band>& bands) {
  // The sizes must agree before the loop, since it reads both images at the same coordinates. A
  // fatal failure leaves only this helper, and the calling test goes on.
  ASSERT_EQ(drawn.width(), plain.width());
  ASSERT_EQ(drawn.height(), plain.height());
  // Differences are counted and reported once, because a failed expectation per pixel would flood
  // the output on an image of millions of pixels.
  int red = 0, wrong = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const bool band = std::any_of(bands.begin(), bands.end(),
                                    [&](const Band& b) { return b.holds(x, y); });
      const Rgb expected = band ? ALERT_OUTLINE_COLOUR : plain.rgb(x, y);
      if (drawn.rgb(x, y) != expected) ++wrong;
      // Counts the pixels where an outline is expected, not those found red. The check for more
      // than zero below keeps a band lying wholly outside the image from passing as a match with
      // the plain render.
      red += band;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(red, 0);
}

class RenderAlert : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file has to be written before its version is taken, as the version is what the render
    // calls later compare the file with.
    pdf = striped_page(dir / "out.pdf", 595, 842);
    version = document_version(pdf);
  }
  // Hooks set by the tests capture their local variables by reference, so a hook left in place
  // would touch dead variables at the next render.
  void TearDown() override { set_alert_render_hook_for_testing({}); }

  TempDir dir;
  fs::path pdf;
  std::string version;
};

}  // namespace

// ---------------------------------------------------------------- rendering

TEST(RenderAlertScale, PageSizesAndRequestedScales) {
  // The scale is the requested one unless the longer side would pass 5000 pixels; then it is 5000
  // divided by that side. For 2000 x 1000 that gives 2.5 instead of 3, and for 1000 x 6000 the
  // height decides. A fractional pixel size is rounded up.
  struct Case {
    double width, height, scale;
    int out_w, out_h;
  } cases[] = {
      {595, 842, 3, 1785, 2526},   // A4 at the default scale
      {2000, 1000, 3, 5000, 2500},  // bounded: s = 2.5
      {1600, 1000, 3, 4800, 3000},  // under the bound: s = 3
      {595, 842, 1, 595, 842},      // a smaller requested scale is kept
      {1000, 6000, 3, 834, 5000},   // s = 5000 / 6000, width ceil(833.33)
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The cases overwrite one path, so the version is computed anew for each of them; the version
    // of the previous page would be refused as a changed file.
    const fs::path pdf = striped_page(dir / "page.pdf", c.width, c.height);
    const ReportJson alert = alert_on(1, ReportJson::array({box(10, 10, 20, 20)}));
    const Image whole = render_alert(pdf, alert, document_version(pdf), c.scale, true);
    EXPECT_EQ(whole.width(), c.out_w);
    EXPECT_EQ(whole.height(), c.out_h);
    EXPECT_EQ(whole.format(), Image::Format::Rgb);
  }
}

// The outline's corners lie 3 pixels outside the scaled region: 100 * 3 - 3 = 297 and 150 * 3 + 3
// = 453 across, 597 and 633 down.
TEST_F(RenderAlert, OutlineSitsOutsideTheRegionOnRealPixels) {
  const ReportJson alert = alert_on(1, ReportJson::array({box(100, 200, 150, 210)}));
  const Image whole = render_alert(pdf, alert, version, 3, true);
  const Image plain = plain_render(pdf, 3);
  // Corners (297, 597) and (453, 633); the region itself is 300..450 x 600..630.
  expect_outlined(whole, plain, {{297, 597, 453, 633}});
  // The band is 2 pixels wide and starts 3 pixels out, so column 299 stays free between the
  // outline and the region. The text under review must never be painted over.
  for (int y = 600; y < 630; ++y) {
    for (int x = 300; x < 450; ++x) ASSERT_EQ(whole.rgb(x, y), plain.rgb(x, y));
  }

  // Without the last two arguments the result is a crop at scale 3, reaching 90 pixels beyond the
  // region: 300 - 90 = 210 on the left and 450 + 90 = 540 on the right. Pixel 540 is still
  // included, so the exclusive end is 541 and the width is 331.
  const Image crop = render_alert(pdf, alert, version);
  EXPECT_EQ(crop.width(), 331);
  EXPECT_EQ(crop.height(), 211);
  EXPECT_EQ(crop, whole.crop(210, 510, 541, 721));
}

TEST_F(RenderAlert, FractionalCornersAreTruncatedAndTheCropKeepsTheFarEdge) {
  const ReportJson alert = alert_on(1, ReportJson::array({box(100.5, 200.25, 150.75, 210.5)}));
  const Image whole = render_alert(pdf, alert, version, 3, true);
  // (298.5, 597.75) to (455.25, 634.5), truncated by the primitive.
  expect_outlined(whole, plain_render(pdf, 3), {{298, 597, 455, 634}});
  EXPECT_EQ(render_alert(pdf, alert, version), whole.crop(211, 510, 543, 722));
}

TEST_F(RenderAlert, RegionsAtThePageCornersAndFarApart) {
  const Image plain = plain_render(pdf, 3);
  {
    SCOPED_TRACE("top-left corner: the outline starts outside the image");
    const ReportJson alert = alert_on(1, ReportJson::array({box(0, 0, 50, 20)}));
    const Image whole = render_alert(pdf, alert, version, 3, true);
    // The left and top sides fall on pixels -3 and -2 and vanish, leaving the right side at
    // columns 152 and 153 and the lower side at rows 62 and 63. The crop starts at 0 rather than
    // at -90.
    expect_outlined(whole, plain, {{-3, -3, 153, 63}});
    EXPECT_EQ(render_alert(pdf, alert, version), whole.crop(0, 0, 241, 151));
  }
  {
    SCOPED_TRACE("bottom-right corner: the crop ends at the image's edges");
    const ReportJson alert = alert_on(1, ReportJson::array({box(545, 822, 595, 842)}));
    const Image whole = render_alert(pdf, alert, version, 3, true);
    // The image ends at column 1784 and row 2525, so only the left and upper sides of this outline
    // can be seen. The crop is cut to the image size, 1785 x 2526, without the extra far pixel.
    expect_outlined(whole, plain, {{1632, 2463, 1788, 2529}});
    const Image crop = render_alert(pdf, alert, version);
    EXPECT_EQ(crop, whole.crop(1545, 2376, 1785, 2526));
  }
  {
    SCOPED_TRACE("two regions, each outlined, one crop over both");
    const ReportJson alert =
        alert_on(1, ReportJson::array({box(60, 100, 90, 110), box(400, 700, 480, 720)}));
    const Image whole = render_alert(pdf, alert, version, 3, true);
    // The regions keep separate outlines, but the crop spans both: from 60 * 3 - 90 = 90 and 100 *
    // 3 - 90 = 210 to 480 * 3 + 90 + 1 = 1531 and 720 * 3 + 90 + 1 = 2251.
    expect_outlined(whole, plain, {{177, 297, 273, 333}, {1197, 2097, 1443, 2163}});
    EXPECT_EQ(render_alert(pdf, alert, version), whole.crop(90, 210, 1531, 2251));
  }
}

TEST_F(RenderAlert, SecondPageIsTheAlertsPage) {
  // Both pages are alike, so the outline on page 2 proves the page index.
  const ReportJson alert = alert_on(2, ReportJson::array({box(100, 200, 150, 210)}));
  expect_outlined(render_alert(pdf, alert, version, 3, true), plain_render(pdf, 3, 1),
                  {{297, 597, 453, 633}});
}

// Validation has to finish before rendering starts, which the hook's counter shows by staying at
// zero through all the refused alerts. A boolean or a fraction is refused as a page instead of
// being converted, and 595.01 is refused on a page 595 points wide, so there is no tolerance at
// the edge.
TEST_F(RenderAlert, BadPagesAndRegionsFailBeforeAnyPixel) {
  int renders = 0;
  set_alert_render_hook_for_testing([&] { ++renders; });
  struct Case {
    const char* name;
    ReportJson alert;
    const char* message;  // null: a KeyError
  } cases[] = {
      {"page 0", alert_on(0, ReportJson::array({box(1, 1, 2, 2)})), "Residual page is unavailable."},
      {"page count + 1", alert_on(3, ReportJson::array({box(1, 1, 2, 2)})),
       "Residual page is unavailable."},
      {"boolean page", alert_on(true, ReportJson::array({box(1, 1, 2, 2)})),
       "Residual page is unavailable."},
      {"float page", alert_on(1.5, ReportJson::array({box(1, 1, 2, 2)})),
       "Residual page is unavailable."},
      {"huge float page", alert_on(1e300, ReportJson::array({box(1, 1, 2, 2)})),
       "Residual page is unavailable."},
      {"text page", alert_on("1", ReportJson::array({box(1, 1, 2, 2)})),
       "Residual page is unavailable."},
      {"no parts", alert_on(1, ReportJson::array()),
       "Exact residual region unavailable. Recheck before acknowledgement."},
      {"null parts", alert_on(1, nullptr),
       "Exact residual region unavailable. Recheck before acknowledgement."},
      {"three values", alert_on(1, ReportJson::array({ReportJson::array({1, 2, 3})})),
       "Invalid residual region."},
      {"no width", alert_on(1, ReportJson::array({box(10, 10, 10, 20)})),
       "Residual region is outside the rendered page."},
      {"beyond the width", alert_on(1, ReportJson::array({box(10, 10, 595.01, 20)})),
       "Residual region is outside the rendered page."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      render_alert(pdf, c.alert, version);
      // Reached only when the call returned a picture. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "no error";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  ReportJson no_page = alert_on(1, ReportJson::array({box(1, 1, 2, 2)}));
  // A key that is absent is a different error from a key with a bad value: null parts give the
  // ValueError above, missing parts give a KeyError.
  no_page.erase("page");
  EXPECT_THROW(render_alert(pdf, no_page, version), KeyError);
  ReportJson no_parts = alert_on(1, nullptr);
  no_parts.erase("bbox_parts");
  EXPECT_THROW(render_alert(pdf, no_parts, version), KeyError);
  EXPECT_EQ(renders, 0);

  // The limits themselves are accepted: pages 1 and the count, x1 = width.
  for (int page : {1, 2}) {
    EXPECT_NO_THROW(render_alert(pdf, alert_on(page, ReportJson::array({box(500, 800, 595, 842)})),
                                 version));
  }
  // The hook runs once per accepted alert. This also shows that it was still in place during the
  // refused calls, so the zero above means something.
  EXPECT_EQ(renders, 2);
}

// The version is checked on both sides of the render. The first check refuses a file already
// changed; the second catches a file replaced while its page was being drawn, when the picture may
// no longer match the file on disk.
TEST_F(RenderAlert, AChangedFileGivesNoPicture) {
  const ReportJson alert = alert_on(1, ReportJson::array({box(100, 200, 150, 210)}));
  const std::string bytes = fixtures::read_file(pdf);
  int renders = 0;
  set_alert_render_hook_for_testing([&] { ++renders; });

  fixtures::write_file(pdf, bytes + "\n%changed");
  EXPECT_THROW(render_alert(pdf, alert, version), SourceChangedError);
  EXPECT_EQ(renders, 0) << "the first check comes before the file is opened";

  // Writing the same bytes back must make the old version valid again, otherwise the next call
  // would stop at the first check and never reach the hook.
  fixtures::write_file(pdf, bytes);
  // The hook is the only point at which the test can change the file between the two checks. The
  // count of 1 below proves that the error came from the second one.
  set_alert_render_hook_for_testing([&] {
    ++renders;
    fixtures::write_file(pdf, bytes + "\n%changed while rendering");
  });
  EXPECT_THROW(render_alert(pdf, alert, version), SourceChangedError);
  EXPECT_EQ(renders, 1);

  // A file that is gone is reported as a file system error and not as a changed source, so callers
  // have to expect both.
  fs::remove(pdf);
  EXPECT_THROW(render_alert(pdf, alert, version), fs::filesystem_error);
}

// ---------------------------------------------------------------- list rows

TEST(ReviewRows, StateLabelsAndRowTexts) {
  // The pairs u, v and a, b share a state and differ only in the inspected set: for unresolved and
  // automatically cleared alerts the label tells whether the user has looked, not what the state
  // is.
  const std::map<std::string, std::string> states{
      {"c", "confirmed_residual"}, {"k", "corrected"},    {"f", "acknowledged_false_alarm"},
      {"u", "unresolved"},         {"v", "unresolved"},   {"a", "auto_cleared"},
      {"b", "auto_cleared"},
  };
  const std::set<std::string> inspected{"c", "k", "f", "v", "b"};
  struct Case {
    const char* id;
    const char* label;
  } cases[] = {
      {"c", "Απαιτείται διόρθωση"}, {"k", "Διορθώθηκε"},     {"f", "Μη υπολειπόμενο"},
      {"u", "Δεν επιθεωρήθηκε"},    {"v", "Επιθεωρήθηκε"},   {"a", "Δεν επιθεωρήθηκε"},
      {"b", "Επιθεωρήθηκε"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(state_label(c.id, states, inspected), c.label) << c.id;
  }
  // An id without a state is an error; it is not shown as an alert nobody has inspected yet.
  EXPECT_THROW(state_label("missing", states, inspected), KeyError);

  EXPECT_EQ(row_text(alert_on(3, nullptr), "Επιθεωρήθηκε"), "Σελίδα 3 · Επιθεωρήθηκε");
  EXPECT_EQ(row_text(alert_on(12, nullptr), "Διορθώθηκε"), "Σελίδα 12 · Διορθώθηκε");
  // Row texts print the page as the report has it. The value 1.5 is shown here, though rendering
  // an alert with that page is refused.
  EXPECT_EQ(page_text(alert_on(1.5, nullptr)), "1.5");
  EXPECT_THROW(page_text(ReportJson::object()), KeyError);
}

// Rows that read alike on one page are told apart by their tooltips: the
// category and the place counted from the top, then from the left.
TEST(ReviewRows, HintsNameTheCategoryAndThePlaceOnThePage) {
  auto alert = [](int page, const char* category, std::vector<std::vector<double>> parts) {
    ReportJson a;
    a["page"] = page;
    a["category"] = category;
    a["bbox_parts"] = parts;
    return a;
  };
  // On page 1 the tops are 90 for phone, 100 for the two emails and 300 for IBAN, which gives
  // places 1, 2, 3 and 4; the emails tie and are ordered by their left edges, 72 before 300. The
  // phone alert lists its lower part first, so the order of parts must not matter. The alert
  // without a region gets no place and moves none of the others.
  const std::vector<ReportJson> listed = {
      alert(1, "IBAN", {{72, 300, 200, 312}}),
      alert(1, "email", {{72, 100, 200, 112}}),
      alert(1, "email", {{300, 100, 400, 112}}),          // same height, further right
      alert(2, "IBAN", {{72, 50, 200, 62}}),              // another page counts apart
      alert(1, "phone", {{72, 500, 90, 512}, {72, 90, 80, 95}}),  // its highest part counts
      alert(1, "AFM", {}),                                // no region: category only
  };
  const char* const expected[] = {
      "IBAN · 4ο από πάνω στη σελίδα 1", "email · 2ο από πάνω στη σελίδα 1",
      "email · 3ο από πάνω στη σελίδα 1", "IBAN · 1ο από πάνω στη σελίδα 2",
      "phone · 1ο από πάνω στη σελίδα 1", "AFM",
  };
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(row_hint(listed[i], listed), expected[i]) << i;
  }
}

// ---------------------------------------------------------------- headline

TEST(ReviewHeadline, StatusLinesInTheirOrder) {
  // A count passed as nullopt leaves its key out of the summary, which is not the same as a zero:
  // a missing corrected count reads as none, a missing confirmed count is a KeyError.
  const auto report = [](std::optional<int> confirmed, std::optional<int> corrected) {
    ReportJson r;
    r["residual_review_summary"] = ReportJson::object();
    if (confirmed) r["residual_review_summary"]["confirmed_residuals"] = *confirmed;
    if (corrected) r["residual_review_summary"]["corrected"] = *corrected;
    return r;
  };
  // Open confirmed findings come first, even in a finalized review, and they alone set the danger
  // flag. Then follows the finalized line, then the one for a correction not yet verified, then
  // the general instruction. The counts 1 and 3 cover the singular and plural wording.
  struct Case {
    std::optional<int> confirmed, corrected;
    bool finalized;
    const char* status;
    bool danger;
  } cases[] = {
      {1, 0, false, "1 επισημασμένο εύρημα απαιτεί διόρθωση.", true},
      {1, 2, true, "1 επισημασμένο εύρημα απαιτεί διόρθωση.", true},
      {3, std::nullopt, false, "3 επισημασμένα ευρήματα απαιτούν διόρθωση.", true},
      {0, 2, true, "Η οπτική επιβεβαίωση ολοκληρώθηκε.", false},
      {0, 2, false, "Η διόρθωση εφαρμόστηκε. Η επαλήθευση του αρχείου δεν έχει ολοκληρωθεί.",
       false},
      {0, std::nullopt, false, "Δείτε όλα τα ευρήματα και σημειώστε μόνο όσα παρέμειναν ορατά.",
       false},
      {0, 0, false, "Δείτε όλα τα ευρήματα και σημειώστε μόνο όσα παρέμειναν ορατά.", false},
  };
  for (const Case& c : cases) {
    const Headline h = headline(report(c.confirmed, c.corrected), c.finalized, "out.pdf");
    EXPECT_EQ(h.text, std::string("Οπτική επιβεβαίωση\n") + c.status + "\nΑρχείο: out.pdf");
    EXPECT_EQ(h.danger, c.danger) << c.status;
  }
  EXPECT_THROW(headline(report(std::nullopt, 0), false, "out.pdf"), KeyError);
  EXPECT_THROW(headline(ReportJson::object(), false, "out.pdf"), KeyError);
}

// A corrected copy is told that its verification is still to come only
// until its own scan has run; then the header names what that scan left to
// confirm, with the count of the report's block (not of a stale stored
// summary).
TEST(ReviewHeadline, ACorrectedCopyVerifiedAgainIsToldWhatItsScanFound) {
  // The cases below keep pointers into this string, so it has to outlive them.
  const std::string not_verified =
      "Η διόρθωση εφαρμόστηκε. Η επαλήθευση του αρχείου δεν έχει ολοκληρωθεί.";
  struct Case {
    const char* scan;  // residual_scan_status, or none
    int unresolved;
    const char* status;
  } cases[] = {
      {nullptr, 2, not_verified.c_str()},
      {"skipped", 2, not_verified.c_str()},
      {"failed", 2, not_verified.c_str()},
      {"detected", 2, "Η επαλήθευση εντόπισε 2 πιθανές υπολειπόμενες εμφανίσεις."},
      {"detected", 1, "Η επαλήθευση εντόπισε 1 πιθανή υπολειπόμενη εμφάνιση."},
      {"clean", 0, "Δείτε όλα τα ευρήματα και σημειώστε μόνο όσα παρέμειναν ορατά."},
  };
  for (const Case& c : cases) {
    ReportJson r;
    if (c.scan != nullptr) r["residual_scan_status"] = c.scan;
    // The block: one corrected alert and `unresolved` open ones.
    ReportJson raw = ReportJson::array();
    ReportJson events = ReportJson::array();
    // Runs one time more than the number of open alerts, because a0 receives the corrected event.
    // With unresolved = 2 the block holds a0, a1 and a2, of which two stay open.
    for (int i = 0; i <= c.unresolved; ++i) {
      const std::string id = "a" + std::to_string(i);
      raw.push_back({{"id", id}, {"automatic_disposition", "unresolved"}});
      if (i == 0) events.push_back({{"alert_id", id}, {"disposition", "corrected"}});
    }
    r["residual_review"] = {{"raw_alerts", raw}, {"events", events}};
    // A stored summary from before the scan, which the header must not read.
    r["residual_review_summary"] = {{"confirmed_residuals", 0}, {"corrected", 0}, {"unresolved", 7}};
    // Checks the fixture before the headline: were the event not counted as a correction, the
    // cases below would test another branch.
    ASSERT_EQ(review_summary(r["residual_review"])["corrected"], 1) << "the fixture's block";
    const Headline h = headline(r, false, "out_corrected.pdf");
    EXPECT_EQ(h.text, std::string("Οπτική επιβεβαίωση\n") + c.status + "\nΑρχείο: out_corrected.pdf")
        << (c.scan ? c.scan : "no scan");
    EXPECT_FALSE(h.danger);
  }
}

TEST(ReviewDetail, StatusByDisposition) {
  struct Case {
    const char* disposition;
    const char* status;
  } cases[] = {
      {"confirmed_residual", "Επισημάνθηκε — απαιτείται διόρθωση"},
      {"corrected", "Διορθώθηκε στο προστατευμένο αρχείο"},
      {"acknowledged_false_alarm", "Καταγράφηκε ως μη υπολειπόμενο"},
      {"unresolved", "Χρειάζεται οπτική επιβεβαίωση"},
  };
  // The status follows the disposition passed in, not anything stored in the alert. These alerts
  // have null parts, so the text must not depend on a region either.
  for (const Case& c : cases) {
    EXPECT_EQ(detail_text(alert_on(2, nullptr), c.disposition),
              std::string("Σελίδα 2 · ") + c.status +
                  "\nΤο κόκκινο περίγραμμα εντοπίζει το εύρημα. Ελέγξτε την περιοχή και τα "
                  "γύρω στοιχεία.");
  }
}

// ---------------------------------------------------------------- controls

namespace {

ReviewView view_of(std::vector<std::pair<std::string, std::string>> alerts,
                   std::set<std::string> inspected, bool finalized = false) {
  ReviewView view;
  for (auto& [id, state] : alerts) {
    view.alert_ids.push_back(id);
    view.states[id] = state;
  }
  view.inspected = std::move(inspected);
  // The test for an empty list is needed because all_of is true for no elements, and a review with
  // nothing listed must not count as complete.
  view.complete = !view.alert_ids.empty() &&
                  std::all_of(view.alert_ids.begin(), view.alert_ids.end(),
                              [&](const std::string& id) { return view.inspected.contains(id); });
  view.finalized = finalized;
  return view;
}

// The counter is held as a pointer, so it has to live as long as the returned function. Tests use
// it to see how often availability is asked.
std::function<Availability()> answer(Availability a, int* calls = nullptr) {
  return [a, calls] {
    if (calls != nullptr) ++*calls;
    return a;
  };
}

}  // namespace

TEST(ReviewControls, DecisionButtonsFollowTheShownDisposition) {
  // A decision needs a picture that was rendered and an alert that was inspected; if either is
  // missing, both buttons are off whatever the state. A false alarm can still be confirmed or
  // reopened, a confirmed one only reopened, and a corrected one neither. Verification stays
  // enabled throughout.
  struct Case {
    const char* state;
    bool rendered, inspected;
    bool confirm, reopen;
  } cases[] = {
      {"unresolved", true, true, true, false},
      {"confirmed_residual", true, true, false, true},
      {"acknowledged_false_alarm", true, true, true, true},
      {"corrected", true, true, false, false},
      {"unresolved", false, true, false, false},   // a failed render of a visited alert
      {"confirmed_residual", true, false, false, false},  // not yet presented
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.rendered ? " rendered" : "") +
                 (c.inspected ? " inspected" : ""));
    const ReviewView view =
        view_of({{"a", c.state}, {"b", "unresolved"}},
                c.inspected ? std::set<std::string>{"a"} : std::set<std::string>{});
    const Controls k = control_states(view, "a", c.rendered, false, answer({}));
    EXPECT_EQ(k.confirm, (ControlState{c.confirm, "danger", std::nullopt}));
    EXPECT_EQ(k.reopen, (ControlState{c.reopen, "secondary", std::nullopt}));
    EXPECT_EQ(k.verify, (ControlState{true, "secondary", std::nullopt}));
  }
}

TEST(ReviewControls, NavigationCounterAndFinish) {
  int calls = 0;
  {
    SCOPED_TRACE("one alert, shown and visited, not finalized");
    const Controls k =
        control_states(view_of({{"a", "unresolved"}}, {"a"}), "a", true, false, answer({}, &calls));
    EXPECT_FALSE(k.previous.enabled);
    EXPECT_FALSE(k.next.enabled);
    EXPECT_EQ(k.counter, "Εύρημα 1 από 1 · Επιθεωρήθηκαν 1");
    EXPECT_EQ(k.finish, (ControlState{true, "primary", "Ολοκλήρωση επιβεβαίωσης"}));
    EXPECT_EQ(k.show_next_uninspected, false);
  }
  {
    // Next stays enabled on the last alert because navigation wraps round. Previous and next are
    // off only when there is no other alert to go to, as in the case of a single alert.
    SCOPED_TRACE("two alerts, the second shown, none visited");
    const Controls k = control_states(view_of({{"a", "unresolved"}, {"b", "unresolved"}}, {}), "b",
                                      true, false, answer({}, &calls));
    EXPECT_EQ(k.previous, (ControlState{true, "secondary", std::nullopt}));
    EXPECT_EQ(k.next, (ControlState{true, "secondary", std::nullopt}));
    EXPECT_EQ(k.counter, "Εύρημα 2 από 2 · Επιθεωρήθηκαν 0");
    EXPECT_FALSE(k.finish.enabled);
    EXPECT_EQ(k.show_next_uninspected, true);
    EXPECT_EQ(k.next_uninspected, (ControlState{true, "secondary", std::nullopt}));
  }
  {
    SCOPED_TRACE("finalized");
    const Controls k =
        control_states(view_of({{"a", "acknowledged_false_alarm"}}, {"a"}, true), "a", true, false,
                       answer({}, &calls));
    EXPECT_EQ(k.finish, (ControlState{false, "primary", "Η οπτική επιβεβαίωση ολοκληρώθηκε"}));
  }
  {
    // Having nothing listed must not look like a finished review: finish stays disabled, and no
    // alert is shown, so the decision buttons are off too.
    SCOPED_TRACE("every alert cleared automatically: nothing listed");
    const Controls k = control_states(view_of({}, {}), std::nullopt, false, false, answer({}, &calls));
    EXPECT_EQ(k.counter, "Εύρημα 0 από 0 · Επιθεωρήθηκαν 0");
    for (const ControlState* b : {&k.previous, &k.next, &k.finish, &k.confirm, &k.reopen}) {
      EXPECT_FALSE(b->enabled);
    }
    EXPECT_EQ(k.show_next_uninspected, false);
    EXPECT_EQ(k.correction_reason,
              "Επιθεωρήθηκαν: 0 από 0 · Προς διόρθωση: 0\nΔεν υπάρχει εύρημα που απαιτεί διόρθωση.");
  }
  EXPECT_EQ(calls, 4) << "availability is asked once per refresh";
}

TEST(ReviewControls, ReasonLinesInTheirOrder) {
  // The count line comes first in every case. Below it, readiness wins over a problem text, and a
  // problem wins over the state of the review: the second case is complete and not finalized, yet
  // shows the problem. An empty view is also not complete, so the check for no alerts has to come
  // before the one for incomplete reviews.
  struct Case {
    const char* name;
    ReviewView view;
    Availability availability;
    std::string reason;
  } cases[] = {
      {"ready wins over a problem", view_of({{"a", "confirmed_residual"}}, {}), {true, "x"},
       "Επιθεωρήθηκαν: 0 από 1 · Προς διόρθωση: 1\nΜπορείτε να διορθώσετε τώρα τα επισημασμένα "
       "ευρήματα ή να συνεχίσετε την οπτική επιβεβαίωση."},
      {"a problem", view_of({{"a", "confirmed_residual"}}, {"a"}), {false, "Το αρχείο λείπει."},
       "Επιθεωρήθηκαν: 1 από 1 · Προς διόρθωση: 1\nΤο αρχείο λείπει."},
      {"no alert", view_of({}, {}), {},
       "Επιθεωρήθηκαν: 0 από 0 · Προς διόρθωση: 0\nΔεν υπάρχει εύρημα που απαιτεί διόρθωση."},
      {"not complete", view_of({{"a", "unresolved"}, {"b", "unresolved"}}, {"a"}), {},
       "Επιθεωρήθηκαν: 1 από 2 · Προς διόρθωση: 0\nΓια διόρθωση, σημειώστε πρώτα το εύρημα που "
       "παρέμεινε ορατό."},
      {"complete, not finalized", view_of({{"a", "unresolved"}, {"b", "unresolved"}}, {"a", "b"}),
       {},
       "Επιθεωρήθηκαν: 2 από 2 · Προς διόρθωση: 0\nΈχουν επιθεωρηθεί 2 από 2.\nΠατήστε "
       "«Ολοκλήρωση επιβεβαίωσης» για να αποθηκευτούν οι αποφάσεις."},
      {"finalized", view_of({{"a", "acknowledged_false_alarm"}}, {"a"}, true), {},
       "Επιθεωρήθηκαν: 1 από 1 · Προς διόρθωση: 0\nΔεν σημειώθηκε εύρημα που απαιτεί διόρθωση."},
  };
  for (const Case& c : cases) {
    // No alert is shown and nothing is rendered, so the reason and the correct button are seen to
    // depend on the view and on availability alone.
    const Controls k = control_states(c.view, std::nullopt, false, false, answer(c.availability));
    EXPECT_EQ(k.correction_reason, c.reason) << c.name;
    EXPECT_EQ(k.correct.enabled, c.availability.ready) << c.name;
  }
}

TEST(ReviewControls, CorrectTextCountsEveryMarkOfTheBlock) {
  struct Case {
    int marked;
    const char* text;
  } cases[] = {{0, "Διόρθωση επισημασμένου ευρήματος"},
               {1, "Διόρθωση επισημασμένου ευρήματος"},
               {2, "Διόρθωση επισημασμένων ευρημάτων"}};
  for (const Case& c : cases) {
    ReviewView view = view_of({{"a", "unresolved"}}, {"a"});
    // Marks on alerts that are not listed count too: the map covers the block.
    for (int i = 0; i < c.marked; ++i) view.states["m" + std::to_string(i)] = "confirmed_residual";
    const Controls k = control_states(view, "a", true, false, answer({true, ""}));
    EXPECT_EQ(k.correct, (ControlState{true, "primary", c.text}));
    EXPECT_EQ(count_disposition(view.states, "confirmed_residual"), c.marked);
  }
}

// Availability would answer ready here, but running wins and the question is not even asked. The
// counter and the reason carry no value, which differs from an empty text that would overwrite
// what is displayed.
TEST(ReviewControls, RunningDisablesEveryButtonAndLeavesTheRest) {
  int calls = 0;
  const Controls k = control_states(view_of({{"a", "unresolved"}, {"b", "unresolved"}}, {"a"}), "a",
                                    true, true, answer({true, ""}, &calls));
  for (const ControlState* b : {&k.verify, &k.finish, &k.confirm, &k.reopen, &k.correct,
                                &k.previous, &k.next, &k.next_uninspected}) {
    EXPECT_EQ(*b, (ControlState{false, "primary", std::nullopt}));
  }
  EXPECT_FALSE(k.counter);
  EXPECT_FALSE(k.correction_reason);
  EXPECT_FALSE(k.show_next_uninspected);
  EXPECT_EQ(calls, 0);
}

TEST(ReviewControls, AvailabilityErrorsPass) {
  // The return type must be written out: the body only throws, so it would be deduced as void and
  // the lambda would not convert to this function type.
  const std::function<Availability()> failing = []() -> Availability {
    throw ValueError("broken");
  };
  EXPECT_THROW(control_states(view_of({{"a", "unresolved"}}, {}), "a", true, false, failing),
               ValueError);
}

// ---------------------------------------------------------------- navigation

TEST(ReviewNavigation, ForwardSkipsInspectedBackwardNever) {
  const std::vector<std::string> ids{"a", "b", "c"};
  // Forward tries the following alerts in a circle and the shown one last: from index 1 with a and
  // c inspected it passes 2 and 0 and returns to 1. If all are inspected it moves one step, so the
  // button still works. Backward takes exactly one step, and from index 0 it goes to 2.
  struct Case {
    const char* name;
    int index, step;
    std::set<std::string> inspected;
    int target;
  } cases[] = {
      {"forward over the inspected one", 0, +1, {"b"}, 2},
      {"forward, all inspected: the next", 0, +1, {"a", "b", "c"}, 1},
      {"forward from the last, all inspected: wraps", 2, +1, {"a", "b", "c"}, 0},
      {"forward, only the shown one left: itself", 1, +1, {"a", "c"}, 1},
      {"forward wraps to the first uninspected", 2, +1, {"b", "c"}, 0},
      {"backward from the first: the last", 0, -1, {}, 2},
      {"backward does not skip", 2, -1, {"b"}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(navigation_target(ids, c.index, c.step, c.inspected), c.target) << c.name;
  }
  for (int step : {-1, +1}) EXPECT_EQ(navigation_target({"only"}, 0, step, {"only"}), 0);
  // With no alerts there is no index to return, so the answer is nullopt and callers must check
  // for it.
  EXPECT_EQ(navigation_target({}, 0, +1, {}), std::nullopt);
}

// The length is the width less 40, but at least 240. Width 280 is where the two meet, and width
// 100 would give 60 without the lower limit.
TEST(ReviewHeader, WrapLength) {
  EXPECT_EQ(header_wrap_length(1040), 1000);
  EXPECT_EQ(header_wrap_length(281), 241);
  EXPECT_EQ(header_wrap_length(280), 240);
  EXPECT_EQ(header_wrap_length(100), 240);
}

// ---------------------------------------------------------------- completion

TEST(CompletionTexts, EveryForm) {
  // No visited count means that all alerts were inspected. The remainder is the total less the
  // confirmed and the already corrected ones, so 5 - 1 - 2 = 2 in the fourth case. With a visited
  // count the review is unfinished: 5 - 3 = 2 are left, and the forward button leads to the next
  // uninspected alert instead of finishing.
  struct Case {
    int total, confirmed;
    std::optional<int> visited;
    int corrected;
    const char* title;
    const char* text;
    const char* forward;
  } cases[] = {
      {4, 0, std::nullopt, 0, "Η οπτική επιβεβαίωση ολοκληρώθηκε",
       "Επιθεωρήθηκαν 4 από 4 ευρήματα.\n\nΔεν εκκρεμεί επισημασμένο υπολειπόμενο στοιχείο.\nΤα 4 "
       "ευρήματα θα καταγραφούν ως μη υπολειπόμενα.",
       "Ολοκλήρωση"},
      {4, 1, std::nullopt, 0, "Η οπτική επιβεβαίωση ολοκληρώθηκε",
       "Επιθεωρήθηκαν 4 από 4 ευρήματα.\n\n1 σημειώθηκε ως υπολειπόμενο στοιχείο.\nΤα υπόλοιπα 3 "
       "θα καταγραφούν ως μη υπολειπόμενα.",
       "Ολοκλήρωση"},
      {4, 2, std::nullopt, 0, "Η οπτική επιβεβαίωση ολοκληρώθηκε",
       "Επιθεωρήθηκαν 4 από 4 ευρήματα.\n\n2 σημειώθηκαν ως υπολειπόμενα στοιχεία.\nΤα υπόλοιπα 2 "
       "θα καταγραφούν ως μη υπολειπόμενα.",
       "Ολοκλήρωση"},
      {5, 1, std::nullopt, 2, "Η οπτική επιβεβαίωση ολοκληρώθηκε",
       "Επιθεωρήθηκαν 5 από 5 ευρήματα.\n\n1 σημειώθηκε ως υπολειπόμενο στοιχείο.\nΤα υπόλοιπα 2 "
       "θα καταγραφούν ως μη υπολειπόμενα.\n2 ευρήματα διορθώθηκαν ήδη στο προστατευμένο αρχείο.",
       "Ολοκλήρωση"},
      {5, 0, 3, 0, "Η οπτική επιβεβαίωση δεν ολοκληρώθηκε",
       "Έχουν επιθεωρηθεί 3 από 5 ευρήματα.\nΑπομένουν 2 για επιθεώρηση.",
       "Μετάβαση στο επόμενο μη επιθεωρημένο"},
  };
  for (const Case& c : cases) {
    const CompletionText t = completion_text(c.total, c.confirmed, c.visited, c.corrected);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.forward, c.forward);
  }
}
