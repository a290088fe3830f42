#include "ocr/image_detect.h"

#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

OcrWord W(std::string t, double left, double top, double width, double height, LineKey key) {
  return OcrWord{std::move(t), left, top, width, height, key, std::nullopt};
}

constexpr double kA4W = 595;
constexpr double kA4H = 842;

StampPage page_of(double w, double h, std::vector<PdfBox> images = {}, int* reads = nullptr,
                  OcrEvidence read_words = {}) {
  StampPage p;
  p.width = w;
  p.height = h;
  p.image_boxes = std::move(images);
  p.read_words = [reads, read_words] {
    if (reads != nullptr) ++*reads;
    return read_words;
  };
  return p;
}

// ---------------------------------------------------------------- the record

TEST(ImageFinding, PositionLabels) {
  EXPECT_EQ(position_label(IMAGE_LABEL_PREFIX, {100.5, 200.5, 250.49, 300.51}),
            "εικόνα στη θέση (100,200)–(250,301)");
  EXPECT_EQ(position_label(STAMP_LABEL_PREFIX, {358.2, 624.2, 505.8, 699.8}),
            "σφραγίδα στη θέση (358,624)–(506,700)");
  EXPECT_EQ(position_label(STAMP_LABEL_PREFIX, {-0.3, 1.5, 2.5, 3.5}),
            "σφραγίδα στη θέση (-0,2)–(2,4)");

  const ImageFinding f = image_finding(IMAGE_LABEL_PREFIX, {10, 20, 30, 40}, 3);
  EXPECT_EQ(f.finding.type, FindingType::STAMP);
  EXPECT_EQ(f.finding.page_number, 3);
  EXPECT_EQ(f.finding.source, "image_detect");
  EXPECT_FALSE(f.finding.ocr_only);
  EXPECT_FALSE(f.finding.bbox.has_value());
  EXPECT_TRUE(f.finding.bbox_parts.empty());

  // Same whole points: equal findings, different records.
  const ImageFinding g = image_finding(IMAGE_LABEL_PREFIX, {10.2, 20, 30, 40}, 3);
  EXPECT_EQ(f.finding, g.finding);
  EXPECT_NE(f, g);
  std::unordered_set<ImageFinding> set{f, f, g};
  EXPECT_EQ(set.size(), 2u);
}

// ---------------------------------------------------------------- image geometry

TEST(StampImages, GeometricRules) {
  struct Case {
    const char* name;
    PdfBox box;
    bool reported;
  };
  // Page 600 x 800: half the area is 240000 square points.
  const Case cases[] = {
      {"coverage exactly one half", {0, 0, 400, 600}, true},
      {"aspect exactly 10", {0, 0, 500, 50}, true},
      {"aspect exactly 0.1", {0, 0, 50, 500}, true},
      {"aspect above 10", {0, 0, 501, 50}, false},
      {"zero height", {10, 10, 60, 10}, false},
      {"negative width", {60, 10, 10, 60}, false},
      {"partly outside the page", {-20, 700, 80, 820}, true},
  };
  for (const auto& c : cases) {
    const auto found = find_stamp_images(page_of(600, 800, {c.box}), 0);
    ASSERT_EQ(found.size(), c.reported ? 1u : 0u) << c.name;
    if (c.reported) {
      EXPECT_EQ(found[0].pdf_box, c.box) << c.name;
      EXPECT_EQ(found[0].finding.text, position_label(IMAGE_LABEL_PREFIX, c.box)) << c.name;
    }
  }
}

TEST(StampImages, FullPageScanRunsTheContactStampSearch) {
  int reads = 0;
  // One page-sized image: no image finding, the page is a full-page scan and
  // the stamp search reads the page's words itself.
  EXPECT_TRUE(find_stamp_images(page_of(kA4W, kA4H, {{0, 0, kA4W, kA4H}}, &reads), 0).empty());
  EXPECT_EQ(reads, 1);

  // An image of exactly half the page does not make a full-page scan.
  reads = 0;
  EXPECT_EQ(find_stamp_images(page_of(600, 800, {{0, 0, 400, 600}}, &reads), 0).size(), 1u);
  EXPECT_EQ(reads, 0);
  // 401 x 600 does, and is not reported; given words (even none) are used as
  // they are.
  EXPECT_TRUE(
      find_stamp_images(page_of(600, 800, {{0, 0, 401, 600}}, &reads), 0, std::vector<OcrWord>{})
          .empty());
  EXPECT_EQ(reads, 0);

  // The same image drawn twice gives two equal records; a page of no area
  // gives nothing and reads nothing.
  const auto twice = find_stamp_images(page_of(600, 800, {{10, 10, 60, 60}, {10, 10, 60, 60}}), 1);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0], twice[1]);
  EXPECT_TRUE(find_stamp_images(page_of(0, 800, {{10, 10, 60, 60}}, &reads), 0).empty());
  EXPECT_TRUE(find_stamp_images(page_of(600, 0, {{0, 0, 600, 0}}, &reads), 0).empty());
  EXPECT_EQ(reads, 0);
}

// Words on `lines` lines inside the rectangle spanning rows top..top+span.
std::vector<OcrWord> body_words(int count, int lines, int top, int span, int height) {
  std::vector<OcrWord> out;
  for (int i = 0; i < count; ++i) {
    const int line = i % lines;
    const int y = lines > 1 ? top + line * (span - height) / (lines - 1) : top;
    out.push_back(W("w", 400 + 50 * (i / lines), y, 40, height, {1, 1, line + 1}));
  }
  return out;
}

TEST(StampImages, DocumentBodyTest) {
  const PdfBox body{0, 0, kA4W, kA4H};  // the whole page
  const auto outside = [](int n) {
    std::vector<OcrWord> out;
    for (int i = 0; i < n; ++i) out.push_back(W("x", 5000, 5000, 10, 10, {9, 9, i}));
    return out;
  };
  const auto with = [&](std::vector<OcrWord> inside, int n_out) {
    auto o = outside(n_out);
    inside.insert(inside.end(), o.begin(), o.end());
    return inside;
  };
  EXPECT_FALSE(document_body(body, kA4W, kA4H, std::nullopt));
  EXPECT_FALSE(document_body(body, kA4W, kA4H, std::vector<OcrWord>{}));
  EXPECT_FALSE(document_body(body, kA4W, kA4H, with(body_words(5, 4, 100, 1000, 30), 5)));
  EXPECT_TRUE(document_body(body, kA4W, kA4H, with(body_words(6, 4, 100, 1000, 30), 4)));
  EXPECT_FALSE(document_body(body, kA4W, kA4H, with(body_words(6, 3, 100, 1000, 30), 4)));
  // Threshold on an 842-point page with a median height of 30: max(467.78,
  // 120) pixels.
  EXPECT_FALSE(document_body(body, kA4W, kA4H, body_words(8, 4, 100, 467, 30)));
  EXPECT_TRUE(document_body(body, kA4W, kA4H, body_words(8, 4, 100, 468, 30)));

  // On a full-page scan the body image is dropped, a small logo is kept.
  const auto words = body_words(8, 4, 1000, 900, 30);  // inside (50, 100)-(545, 500)
  const auto found = find_stamp_images(
      page_of(kA4W, kA4H, {{0, 0, kA4W, kA4H}, {50, 100, 545, 500}, {400, 760, 500, 820}}), 0,
      words);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].pdf_box, (PdfBox{400, 760, 500, 820}));
  // Without words nothing is dropped by the body test.
  EXPECT_EQ(
      find_stamp_images(page_of(kA4W, kA4H, {{0, 0, kA4W, kA4H}, {50, 100, 545, 500}}), 0).size(),
      1u);
}

// ---------------------------------------------------------------- contact stamps

// The worked example: a lawyer's stamp whose words span 1000-1400 by
// 400-600 pixels. The registry line is the anchor (h = 40).
std::vector<OcrWord> stamp_words(const std::string& contact = "Email:") {
  return {
      W("ΔΙΚΗΓΟΡΟΣ", 1000, 400, 300, 40, {1, 1, 1}), W("Α.Μ./ΔΣΑ:", 1000, 450, 200, 40, {1, 1, 2}),
      W("12345", 1210, 450, 100, 40, {1, 1, 2}),     W("Α.Φ.Μ.:", 1000, 500, 150, 40, {1, 1, 3}),
      W("123456789", 1160, 500, 240, 40, {1, 1, 3}), W(contact, 1000, 560, 120, 40, {1, 1, 4}),
      W("x@y.gr", 1130, 560, 200, 40, {1, 1, 4}),
  };
}

std::vector<ImageFinding> stamps(const std::vector<OcrWord>& words) {
  return professional_stamp_regions(page_of(kA4W, kA4H), 7, words);
}

TEST(ContactStamps, WorkedExample) {
  const auto found = stamps(stamp_words());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].finding.text, "σφραγίδα στη θέση (358,624)–(506,700)");
  EXPECT_EQ(found[0].finding.page_number, 7);
  EXPECT_EQ(found[0].finding.type, FindingType::STAMP);
  EXPECT_NEAR(found[0].pdf_box.left, 358.2, 1e-9);
  EXPECT_NEAR(found[0].pdf_box.bottom, 624.2, 1e-9);
  EXPECT_NEAR(found[0].pdf_box.right, 505.8, 1e-9);
  EXPECT_NEAR(found[0].pdf_box.top, 699.8, 1e-9);

  // Through find_stamp_images on a scanned page, after the image findings.
  const auto all = find_stamp_images(page_of(kA4W, kA4H, {{0, 0, kA4W, kA4H}}), 7, stamp_words());
  EXPECT_EQ(all, found);
}

TEST(ContactStamps, ContentTest) {
  struct Case {
    const char* name;
    std::string contact;
    bool found;
  };
  const Case cases[] = {
      {"Email", "Email:", true},
      {"E-MAIL", "E-MAIL:", true},
      {"e-mail", "e-mail", true},
      {"Greek iota", "emaιl", true},
      {"phone", "ΤΗΛ.:", true},
      {"phone in Latin look-alikes", "THΛ:", true},
      {"phone without colon", "ΤΗΛ", false},
      {"nothing", "Οδός", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stamps(stamp_words(c.contact)).size(), c.found ? 1u : 0u) << c.name;
  }

  // The lawyer title: plain capitals or unaccented lower case; the accented
  // form upper-cases to ΔΙΚΗΓΌΡΟΣ and fails.
  for (const auto& [title, ok] :
       std::vector<std::pair<std::string, bool>>{{"ΔΙΚΗΓΟΡΟΣ", true},
                                                 {"δικηγορος", true},
                                                 {"ΔΙΚΗΓΟΡΙΚΗ", true},
                                                 {"Δικηγόρος", false},
                                                 {"ΣΥΜΒΟΛΑΙΟΓΡΑΦΟΣ", false}}) {
    auto words = stamp_words();
    words[0].text = title;
    EXPECT_EQ(stamps(words).size(), ok ? 1u : 0u) << title;
  }
  // Without the tax label nothing.
  auto no_tax = stamp_words();
  no_tax[3].text = "Κωδ.:";
  EXPECT_TRUE(stamps(no_tax).empty());
  // Registry label in Latin capitals anchors; in Latin lower case it does not.
  auto latin = stamp_words();
  latin[1].text = "A.M./ΔΣA:";
  EXPECT_EQ(stamps(latin).size(), 1u);
  latin[1].text = "a.m./ΔΣΑ:";
  EXPECT_TRUE(stamps(latin).empty());
  // A page without a registry line gives nothing, whatever else it shows.
  auto no_registry = stamp_words();
  no_registry[1].text = "Οδός";
  EXPECT_TRUE(stamps(no_registry).empty());
}

// The worked example on an A4 page shown in landscape whose scan keeps the
// text turned: its lines are compared upright and the stamp comes back over
// the same words of the page as shown, whichever way the turn is known.
TEST(ContactStamps, TurnedScanGivesTheUprightStampTurned) {
  const std::vector<ImageFinding> upright = stamps(stamp_words());
  ASSERT_EQ(upright.size(), 1u);
  const double s = DEFAULT_DPI / 72.0;
  const PdfBox& u = upright[0].pdf_box;
  const Box upright_pixels{u.left * s, (kA4H - u.top) * s, u.right * s, (kA4H - u.bottom) * s};
  for (int turns = 1; turns < 4; ++turns) {
    SCOPED_TRACE(turns);
    const bool landscape = turns % 2 == 1;
    const double width = landscape ? kA4H : kA4W;
    const double height = landscape ? kA4W : kA4H;
    const RenderTurn turn(turns, landscape ? 2339 : 1653, landscape ? 1653 : 2339);
    OcrEvidence read;
    for (const OcrWord& w : stamp_words()) read.push_back(turn.to_render(w));
    read.turn = turn;

    const Box b = turn.to_render(upright_pixels);
    const PdfBox want{b.x0 / s, height - b.y1 / s, b.x1 / s, height - b.y0 / s};
    int reads = 0;
    const StampPage page = page_of(width, height, {}, &reads, read);
    // Read by the search itself: the evidence carries its turn.
    const std::vector<ImageFinding> found = professional_stamp_regions(page, 7);
    EXPECT_EQ(reads, 1);
    // Handed over: the caller names the turn.
    const std::vector<OcrWord> words(read);
    EXPECT_EQ(professional_stamp_regions(page, 7, words, turn), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].pdf_box.left, want.left, 1e-9);
    EXPECT_NEAR(found[0].pdf_box.bottom, want.bottom, 1e-9);
    EXPECT_NEAR(found[0].pdf_box.right, want.right, 1e-9);
    EXPECT_NEAR(found[0].pdf_box.top, want.top, 1e-9);
    // Compared as they lie, the sideways lines are no stamp.
    if (landscape) {
      EXPECT_TRUE(professional_stamp_regions(page, 7, words).empty());
    }
  }
}

TEST(ContactStamps, SingleLineCarriesAllLabels) {
  const std::vector<OcrWord> line = {
      W("ΔΙΚΗΓΟΡΟΣ", 100, 100, 150, 30, {1, 1, 1}), W("Α.Μ./ΔΣΑ:", 260, 100, 100, 30, {1, 1, 1}),
      W("1", 370, 100, 20, 30, {1, 1, 1}),          W("ΑΦΜ:", 400, 100, 60, 30, {1, 1, 1}),
      W("2", 470, 100, 20, 30, {1, 1, 1}),          W("ΤΗΛ:", 500, 100, 60, 30, {1, 1, 1}),
  };
  EXPECT_EQ(stamps(line).size(), 1u);
}

TEST(ContactStamps, WindowBounds) {
  // Anchor top 450, h 40: lines from 250 to 570 belong to the window.
  const auto with_title_at = [](int top, int left = 1000, int width = 300) {
    auto words = stamp_words();
    words[0] = W("ΔΙΚΗΓΟΡΟΣ", left, top, width, 40, {1, 1, 1});
    return words;
  };
  EXPECT_EQ(stamps(with_title_at(250)).size(), 1u);
  EXPECT_TRUE(stamps(with_title_at(249)).empty());
  auto below = stamp_words();
  below[0] = W("ΔΙΚΗΓΟΡΟΣ", 1000, 570, 300, 40, {1, 1, 9});
  EXPECT_EQ(stamps(below).size(), 1u);
  below[0].top = 571;
  EXPECT_TRUE(stamps(below).empty());
  // Left edge at most 2h left of the anchor; right edge at most 4h right of
  // the anchor's right (1310 + 160 = 1470).
  EXPECT_EQ(stamps(with_title_at(400, 920)).size(), 1u);
  EXPECT_TRUE(stamps(with_title_at(400, 919)).empty());
  EXPECT_EQ(stamps(with_title_at(400, 1000, 470)).size(), 1u);
  EXPECT_TRUE(stamps(with_title_at(400, 1000, 471)).empty());
}

TEST(ContactStamps, SizeGate) {
  // A4 at 200 dpi: at most 743.75 pixels wide and 467.8 tall, margins
  // included.
  const auto tall = [](int height) {
    // A registry line 60 pixels high lets the window reach 3 x 60 below it;
    // the title sets the top and the contact line the bottom.
    return std::vector<OcrWord>{
        W("ΔΙΚΗΓΟΡΟΣ", 1000, 200, 300, 40, {1, 1, 1}),
        W("Α.Μ./ΔΣΑ:", 1000, 450, 200, 60, {1, 1, 2}),
        W("Α.Φ.Μ.:", 1000, 520, 150, 40, {1, 1, 3}),
        W("Email:", 1000, 200 + height - 10 - 40, 120, 40, {1, 1, 4}),
    };
  };
  EXPECT_EQ(stamps(tall(467)).size(), 1u);  // grown rectangle 467 pixels tall
  EXPECT_TRUE(stamps(tall(468)).empty());
  // One line carrying every label, as wide as the case asks.
  const auto wide = [](int width) {
    std::vector<OcrWord> line = {
        W("ΔΙΚΗΓΟΡΟΣ", 100, 100, 150, 30, {1, 1, 1}),
        W("Α.Μ./ΔΣΑ:", 260, 100, 100, 30, {1, 1, 1}),
        W("ΑΦΜ:", 400, 100, 60, 30, {1, 1, 1}),
        W("ΤΗΛ:", 470, 100, width - 10 - 370, 30, {1, 1, 1}),
    };
    return line;
  };
  EXPECT_EQ(stamps(wide(743)).size(), 1u);
  EXPECT_TRUE(stamps(wide(744)).empty());
}

TEST(ContactStamps, RepeatsAndEdges) {
  // A second registry line in the same stamp gathers the same lines: one
  // finding.
  auto two = stamp_words();
  two.push_back(W("Α.Μ./ΑΣΑ:", 1000, 530, 310, 40, {1, 1, 5}));
  EXPECT_EQ(stamps(two).size(), 1u);

  // Two stamps far apart: two findings in anchor order.
  auto far = stamp_words();
  for (auto w : stamp_words()) {
    w.top += 1500;
    std::get<0>(w.line_key) = 2;
    far.push_back(w);
  }
  const auto both = stamps(far);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_GT(both[0].pdf_box.top, both[1].pdf_box.top);

  // Words at the page's left edge: the box keeps its negative left.
  auto edge = stamp_words();
  for (auto& w : edge) w.left -= 1000;
  const auto at_edge = stamps(edge);
  ASSERT_EQ(at_edge.size(), 1u);
  EXPECT_LT(at_edge[0].pdf_box.left, 0);
  EXPECT_NE(at_edge[0].finding.text.find("(-2,"), std::string::npos);

  // No words supplied: the page is read; an empty list is taken as given.
  int reads = 0;
  EXPECT_EQ(
      professional_stamp_regions(page_of(kA4W, kA4H, {}, &reads, OcrEvidence(stamp_words())), 0)
          .size(),
      1u);
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(professional_stamp_regions(page_of(kA4W, kA4H, {}, &reads), 0, std::vector<OcrWord>{})
                  .empty());
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace quorvel
