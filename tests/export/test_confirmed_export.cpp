/*
 * Checks the way from confirmed findings to a painted PDF. resolve_targets gives a finding its
 * pixel boxes or a reason for having none, trying its own box, the text layer, an OCR scan or a
 * stamp scan; vezize_confirmed_findings resolves the same way and then writes a rebuilt copy with
 * those boxes painted. Tests replace the scans through the process's installed resolution
 * services, which a guard puts back at the end of its scope. A fixture gives each test its own
 * source file and that file's version, so a test may rewrite or bind to it freely. The export
 * tests build on this fixture and also compare the source bytes and look for leftover scratch
 * folders.
 */
#include "export/confirmed_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "base/analysis_control.h"
#include "base/errors.h"
#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;

// Pixels per point at the 200 DPI used throughout these tests: 72 points are 200 pixels, and 1
// point is about 2.78.
constexpr double kScale = 200.0 / 72.0;

// Installs fake services for one test and puts the previous ones back.
class ServicesGuard {
 public:
  // Installing hands back the services that were in place, which are kept for the destructor.
  // Fakes that capture locals by reference need those locals declared before the guard, so that
  // they are still alive until the fakes are taken out.
  explicit ServicesGuard(ResolutionServices services)
      : previous_(install_resolution_services(std::move(services))) {}
  // Runs on an early return from a failed ASSERT and on an exception too, so a fake does not leak
  // into the next test.
  ~ServicesGuard() { install_resolution_services(std::move(previous_)); }

 private:
  ResolutionServices previous_;
};

// Binds a cancel token to this thread for the life of the object.
class BoundToken {
 public:
  // The binding is given the address of `token_`, so the object must stay where it was built for
  // as long as it is in use.
  BoundToken() : binding_(&token_) {}
  void cancel() { token_.set(); }

 private:
  // Declared before the binding: members are built in this order and destroyed in reverse, so the
  // token exists for the whole life of the binding that points at it.
  CancelEvent token_;
  analysis_control_detail::SlotBinding binding_;
};

// Fakes the page classification: the listed pages count as text-layer pages and the others as
// scanned. The list is copied into the fake, but `calls` is a plain pointer and must outlive the
// guard; when given, it counts how often the classification is asked for.
ResolutionServices text_layer_pages(std::vector<int> pages, int* calls = nullptr) {
  ResolutionServices s;
  s.native_page_numbers = [pages, calls](const std::filesystem::path&) {
    if (calls) ++*calls;
    return pages;
  };
  return s;
}

// The source "regex" is fixed here; a test that needs another source sets it afterwards.
Finding finding(FindingType type, std::string text, int page = 0) {
  return Finding(type, std::move(text), page, "regex");
}

// Sets a box in points on a copy of the finding. The version is overwritten as well: leaving it
// out makes the finding unbound, even if `f` carried a version before.
Finding with_box(Finding f, BBox box, std::optional<std::string> version = std::nullopt) {
  f.bbox = box;
  f.source_version = std::move(version);
  return f;
}

// A finding as an OCR pass would report it, with boxes in pixels, not points. Where `parts` are
// given they are the areas to paint, and `box` is not used for the target.
OcrFinding ocr_finding(FindingType type, std::string text, Box box, std::vector<Box> parts = {}) {
  return OcrFinding{finding(type, std::move(text)), box, std::move(parts), {}, {}, {}, false};
}

// Gives each test a two-page PDF of its own in a temporary folder. `version_` is taken once at the
// start, so a finding that carries it becomes stale as soon as a test rewrites the file.
class ResolveTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf_ = fixtures::identity_pdf(dir_ / "identity.pdf");
    version_ = document_version(pdf_);
  }
  TempDir dir_;
  std::filesystem::path pdf_;
  std::string version_;
};

// ---------------------------------------------------------------- own boxes

TEST_F(ResolveTargets, AnOwnBoxIsPaddedAndTurnedIntoPixelsOutward) {
  // Nothing is drawn near (401, 101): no neighbour limits the margin.
  // pad 0.72 gives (400.28, 100.28, 417.72, 105.72) points, which is
  // (1111.9, 278.6, 1160.3, 293.7) pixels at 200 DPI.
  const Finding f = with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {401, 101, 417, 105}, version_);
  // Collects the reports as (done, total) pairs, so that both their number and their order can be
  // compared.
  std::vector<std::pair<int, int>> progress;
  const std::vector<PaintTarget> got =
      resolve_targets(pdf_, {f}, {}, std::nullopt, 200, "ell+eng",
                      [&](int done, int total) { progress.emplace_back(done, total); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].finding, f);
  EXPECT_EQ(got[0].reason, PaintStatus::resolved);
  // The pad of 0.72 is 0.18 of the box's height of 4 points. The near edges are rounded down
  // (1111.9 to 1111) and the far edges up (1160.3 to 1161), so rounding can widen the paint but
  // not cut into the padded box.
  EXPECT_EQ(got[0].boxes, (std::vector<Box>{{1111, 278, 1161, 294}}));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 1}}));
}

// One call resolves a target for each way of ending, so the table also shows that a target that
// fails does not disturb the ones after it.
TEST_F(ResolveTargets, ReasonsOfEveryRoute) {
  const ServicesGuard services(text_layer_pages({0, 1}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();

  // The first row is valid and the second starts 3 points left of the page. One bad row rejects
  // the whole target, since painting the good row alone would leave part of the value readable.
  Finding multi_row =
      with_box(finding(FindingType::ADDRESS, "ΚΕΝΟ"), {-3, 300, 100, 322}, version_);
  multi_row.bbox_parts = {{72, 300, 100, 310}, {-3, 312, 60, 322}};
  // Equal parts are merged, which is why the table expects one box for two entries.
  Finding same_parts = with_box(finding(FindingType::ADDRESS, "ΚΕΝΟ"), {400, 300, 450, 310});
  same_parts.bbox_parts = {{400, 300, 450, 310}, {400, 300, 450, 310}};
  // The box itself is valid and on the page, so the visibility mark alone must end this target.
  Finding hidden = with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310});
  hidden.visibility = Visibility::NON_RENDERING;
  // The name is printed twice on the page. Bound to a version, the finding stands for one exact
  // occurrence and two hits are ambiguous; the same name without a version takes both hits.
  Finding bound_name = finding(FindingType::NAME, std::string(fixtures::kPersonName));
  bound_name.source_version = version_;
  // The text is a word that the page does print, so a plain search would find it. The source span
  // marks an amount that must not be searched for by its text.
  Finding amount = finding(FindingType::MONEY_AMOUNT, "Ονοματεπώνυμο");
  amount.money = MoneyExtension{.money_evidence = {},
                                .source_span = std::make_pair(std::size_t{3}, std::size_t{9})};
  Finding ocr_only = finding(FindingType::AFM, std::string(fixtures::kTaxNumber));
  ocr_only.ocr_only = true;

  struct Case {
    const char* what;
    Finding f;
    const char* reason;
    std::size_t boxes;
  };
  // Two limits hold together for a box past the page edge: at most 2 points outside and at least
  // 95 % of the area inside. The box from -3 to 60 has 60 of 63 points inside, 95.2 %, and fails
  // on the distance; the box from -2 to 30 has 30 of 32, 93.75 %, and fails on the share.
  const Case cases[] = {
      {"own box on the page", with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310}),
       "resolved", 1},
      {"1 point past the left edge, 97.6 % inside",
       with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {-1, 300, 40, 310}, version_), "resolved", 1},
      {"3 points past the left edge",
       with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {-3, 300, 60, 310}, version_),
       "invalid_geometry", 0},
      {"2 points past the left edge, 96.8 % inside",
       with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {-2, 300, 60, 310}, version_), "resolved", 1},
      {"2 points past the left edge, 93.75 % inside",
       with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {-2, 300, 30, 310}, version_),
       "invalid_geometry", 0},
      {"one bad row of two", multi_row, "invalid_geometry", 0},
      {"a NaN coordinate", with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {nan, 300, 60, 310}),
       "invalid_geometry", 0},
      {"an infinite coordinate", with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {10, 300, inf, 310}),
       "invalid_geometry", 0},
      {"no width", with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {60, 300, 60, 310}),
       "invalid_geometry", 0},
      {"two identical parts", same_parts, "resolved", 1},
      {"page -1", with_box(finding(FindingType::AFM, "ΚΕΝΟ", -1), {400, 300, 450, 310}),
       "routing_failure", 0},
      {"page equal to the page count",
       with_box(finding(FindingType::AFM, "ΚΕΝΟ", 2), {400, 300, 450, 310}), "routing_failure", 0},
      {"marked not rendering", hidden, "non_rendering", 0},
      {"no box, printed twice, bound to the version", bound_name, "ambiguous_occurrence", 0},
      {"no box, printed twice, no version",
       finding(FindingType::NAME, std::string(fixtures::kPersonName)), "resolved", 2},
      {"no box, printed once", finding(FindingType::IBAN, std::string(fixtures::kIban)), "resolved",
       1},
      {"no box, not on the text layer", finding(FindingType::AFM, "ΑΝΥΠΑΡΚΤΟ"), "no_bbox", 0},
      {"no box, an amount with a source span (text on the page)", amount, "no_bbox", 0},
      {"no box, stamp without stamp detection", finding(FindingType::STAMP, "ΣΦΡΑΓΙΔΑ"),
       "stamp_geometry_failure", 0},
      {"no box, OCR only without an OCR scan", ocr_only, "ocr_rediscovery_failure", 0},
      {"no box, second page", finding(FindingType::NAME, "σελίδα", 1), "resolved", 1},
  };
  std::vector<Finding> confirmed;
  for (const Case& c : cases) confirmed.push_back(c.f);
  int reports = 0;
  const std::vector<PaintTarget> got =
      resolve_targets(pdf_, confirmed, {}, std::nullopt, 200, "ell+eng", [&](int done, int total) {
        ++reports;
        EXPECT_EQ(total, static_cast<int>(confirmed.size()));
        // `done` may run ahead of the number of reports, because a target that ends without a
        // report still counts as done when the next one reports.
        EXPECT_GE(done, reports);
      });
  ASSERT_EQ(got.size(), confirmed.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(to_string(got[i].reason), cases[i].reason) << cases[i].what;
    EXPECT_EQ(got[i].boxes.size(), cases[i].boxes) << cases[i].what;
    // Compared in text form: a NaN coordinate is not equal to itself, so comparing the findings
    // directly could fail for that case although nothing had changed.
    EXPECT_EQ(to_string(got[i].finding), to_string(cases[i].f)) << cases[i].what;
  }
  // Targets ending at the page check or the visibility mark report nothing.
  EXPECT_EQ(reports, static_cast<int>(confirmed.size()) - 3);
  // The clamped row starts at the page edge.
  EXPECT_EQ(got[1].boxes[0].x0, 0);
}

TEST_F(ResolveTargets, TextClippedAwayOffThePageIsNotRendering) {
  const ServicesGuard services(text_layer_pages({0, 1}));
  // The finding comes with a box and no visibility mark; that it does not render has to be found
  // out during the call.
  const Finding hidden = fixtures::located_finding(pdf_, 0, FindingType::NAME, "ΚΡΥΦΟΣ", version_);
  ASSERT_LT(hidden.bbox->x1, 0);  // drawn left of the page
  int reports = 0;
  const std::vector<PaintTarget> got = resolve_targets(pdf_, {hidden}, {}, std::nullopt, 200,
                                                       "ell+eng", [&](int, int) { ++reports; });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].reason, PaintStatus::non_rendering);
  EXPECT_TRUE(got[0].boxes.empty());
  // The returned copy of the finding carries the mark that the confirmed one did not have, so a
  // caller can see why nothing was painted.
  EXPECT_EQ(got[0].finding.visibility, Visibility::NON_RENDERING);
  // This target does report its progress, unlike one that was already marked as not rendering when
  // it came in.
  EXPECT_EQ(reports, 1);
}

// Text that never renders is painted where the page's OCR words spell it
// (an image of the page under invisible text), and nowhere else.
TEST_F(ResolveTargets, HiddenTextIsPaintedWhereThePageOcrWordsSpellIt) {
  // Each word is 100 by 40 pixels wherever it stands, so the left edge alone tells which word a
  // painted box belongs to.
  const auto word = [](std::string text, double left, double top) {
    return OcrWord{std::move(text), left, top, 100, 40, {}, {}};
  };
  const std::vector<OcrWord> words = {
      word("ΑΦΜ:", 200, 1000),         word("094014213", 320, 1000),    word("Γιάννης", 200, 1100),
      word("Παπαδόπουλος", 320, 1100), word("(123456789),", 200, 1200), word("123", 200, 1300)};
  // `lefts` gives the left edges of the words expected to be painted, in order; its length is also
  // the expected number of boxes.
  struct Case {
    const char* name;
    std::string text;
    PaintStatus reason;
    std::vector<double> lefts;  // of the words painted
  };
  // "123456789" is set apart by brackets and a comma inside its word, so the whole word at 200 is
  // painted. "0940" would cut the digits of "094014213" in two, and "12" is too short to be looked
  // for inside "123".
  const std::vector<Case> cases = {
      {"one word", "094014213", PaintStatus::resolved, {320}},
      {"two words, blanks aside", "Γιάννης Παπαδόπουλος", PaintStatus::resolved, {200, 320}},
      {"held inside a longer word", "123456789", PaintStatus::resolved, {200}},
      {"too short to be taken from a longer word", "12", PaintStatus::non_rendering, {}},
      {"a word's prefix is no spelling", "0940", PaintStatus::non_rendering, {}},
      {"not on the page", "999999999", PaintStatus::non_rendering, {}},
  };
  int reads = 0;
  ResolutionServices installed = text_layer_pages({0, 1});
  installed.page_ocr_words = [&](const std::filesystem::path&, int page, int dpi,
                                 std::string_view) {
    // Counts the reads of the page, to show that the words are kept for the later targets.
    ++reads;
    EXPECT_EQ(page, 0);
    EXPECT_EQ(dpi, 200);
    return words;
  };
  const ServicesGuard services(installed);
  std::vector<Finding> hidden;
  for (const Case& c : cases) {
    // This box starts at 400 points, about 1111 pixels, far from all the words. A paint taken from
    // the finding's own box instead of the words would therefore fail the edge checks below.
    Finding f = with_box(finding(FindingType::AFM, c.text), {400, 300, 450, 310}, version_);
    f.visibility = Visibility::NON_RENDERING;
    hidden.push_back(f);
  }
  const std::vector<PaintTarget> got = resolve_targets(pdf_, hidden, {}, std::nullopt, 200);
  ASSERT_EQ(got.size(), cases.size());
  EXPECT_EQ(reads, 1);  // one read of the page serves every target on it
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(got[i].reason, cases[i].reason);
    // The finding keeps its mark as not rendering even when it is resolved: it is the scanned
    // image that gets painted, not the hidden text.
    EXPECT_EQ(got[i].finding, hidden[i]);
    ASSERT_EQ(got[i].boxes.size(), cases[i].lefts.size());
    for (std::size_t k = 0; k < cases[i].lefts.size(); ++k) {
      // The paint holds the word, widened by the paint margin only.
      const Box& b = got[i].boxes[k];
      // The words are 40 pixels or 14.4 points high, and 0.18 of that exceeds the cap of 1.25
      // points. The margin is thus about 3.5 pixels, and 5 leaves room for rounding outward.
      EXPECT_LE(b.x0, cases[i].lefts[k]);
      EXPECT_GE(b.x0, cases[i].lefts[k] - 5);
      EXPECT_GE(b.x1, cases[i].lefts[k] + 100);
      EXPECT_LE(b.x1, cases[i].lefts[k] + 105);
    }
  }
}

TEST_F(ResolveTargets, HiddenTextWithoutThePageWordsServiceIsNotRendering) {
  ResolutionServices installed = text_layer_pages({0, 1});
  // An empty service must be taken as no words found, not called.
  installed.page_ocr_words = nullptr;
  const ServicesGuard services(installed);
  Finding f = with_box(finding(FindingType::AFM, "094014213"), {400, 300, 450, 310}, version_);
  f.visibility = Visibility::NON_RENDERING;
  const std::vector<PaintTarget> got = resolve_targets(pdf_, {f});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].reason, PaintStatus::non_rendering);
  EXPECT_TRUE(got[0].boxes.empty());
}

TEST_F(ResolveTargets, NeighbouringGlyphsLimitTheMargin) {
  // "23456789" measured from just right of the glyph "1" before it: the
  // left margin is taken back to the measured edge, so the paint stays off
  // the "1", while the right margin keeps its full pad.
  const pdf::Page page = pdf::Document::open(pdf_).load_page(0);
  const pdf::TextPage text_page = page.text_page();
  const std::vector<pdf::TextPage::Match> m = text_page.find_all(U"123456789");
  // The number must be printed exactly once, so that the first match and the envelope taken below
  // belong to the same glyphs.
  ASSERT_EQ(m.size(), 1u);
  const BBox one = text_page.at(m[0].start).box;
  const std::optional<BBox> all = fixtures::glyph_envelope(page, fixtures::kTaxNumber);
  // Starts 0.1 points right of the "1" and keeps the other edges of the whole number, which leaves
  // the "1" as the only close neighbour on that side.
  const BBox measured{one.x1 + 0.1, all->y0, all->x1, all->y1};
  // The margin rule as these tests expect it: 0.18 of the box's height, but at most 1.25 points.
  const double pad = std::min(1.25, 0.18 * (measured.y1 - measured.y0));
  ASSERT_GT(pad, 0.46);  // without the neighbour the margin would reach it

  const std::vector<PaintTarget> got =
      resolve_targets(pdf_, {with_box(finding(FindingType::AFM, "23456789"), measured, version_)});
  ASSERT_EQ(got[0].boxes.size(), 1u);
  const Box& b = got[0].boxes[0];
  // The left edge is the measured one rounded down to a pixel, with no pad at all, while the right
  // edge below includes the full pad.
  EXPECT_EQ(b.x0, static_cast<long long>(std::floor(measured.x0 * 200 / 72)));
  EXPECT_EQ(b.x1, static_cast<long long>(std::ceil((measured.x1 + pad) * 200 / 72)));
  // The gap of 0.1 points is only 0.28 pixels, so the check holds because a pixel boundary falls
  // inside it. Printing the number elsewhere on the fixture page can break this line without any
  // change to the margin rule.
  EXPECT_GT(b.x0, one.x1 * kScale);
}

// ---------------------------------------------------------------- page classification

TEST_F(ResolveTargets, TextLayerPagesComeFromThePageClassification) {
  // Without an installed classification the document's own is used: the
  // identity page is a text-layer page, the scanned page is not and goes to
  // the OCR route.
  const std::vector<PaintTarget> native =
      resolve_targets(pdf_, {finding(FindingType::IBAN, std::string(fixtures::kIban))});
  // The number is found by searching the text layer, which is done for pages that the
  // classification lists.
  EXPECT_EQ(native[0].reason, PaintStatus::resolved);
  EXPECT_EQ(native[0].boxes.size(), 1u);
  // The page holds an image of its text, so the same kind of finding is not searched for on a text
  // layer and needs an OCR scan to get a box.
  const std::filesystem::path scanned = fixtures::scanned_pdf(dir_ / "scan.pdf");
  const std::vector<PaintTarget> ocr =
      resolve_targets(scanned, {finding(FindingType::IBAN, std::string(fixtures::kIban))});
  EXPECT_EQ(ocr[0].reason, PaintStatus::ocr_rediscovery_failure);
}

TEST_F(ResolveTargets, AFailedClassificationIsARoutingFailureAndIsTriedAgain) {
  int calls = 0;
  ResolutionServices s;
  // Throws a runtime error, the kind that is turned into a reason on the target instead of ending
  // the call.
  s.native_page_numbers = [&](const std::filesystem::path&) -> std::vector<int> {
    ++calls;
    throw std::runtime_error("cannot read the text");
  };
  const ServicesGuard services(std::move(s));
  const std::vector<PaintTarget> got =
      resolve_targets(pdf_, {finding(FindingType::IBAN, std::string(fixtures::kIban)),
                             finding(FindingType::AFM, std::string(fixtures::kTaxNumber)),
                             // Off the page without a version: the off-page proof needs
                             // the classification, whose failure ends the routing before
                             // the box is taken.
                             with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {-1, 300, 40, 310}),
                             // On the page the classification is never asked.
                             with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310})});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].reason, PaintStatus::routing_failure);
  EXPECT_EQ(got[1].reason, PaintStatus::routing_failure);
  EXPECT_EQ(got[2].reason, PaintStatus::routing_failure);
  EXPECT_TRUE(got[2].boxes.empty());
  EXPECT_EQ(got[3].reason, PaintStatus::resolved);
  // Three of the four targets need the classification and each one asks again, since a failure is
  // not kept. The fourth has its box on the page and does not ask.
  EXPECT_EQ(calls, 3);
}

TEST_F(ResolveTargets, NoClassificationWhenEveryTargetIsAStampOrOcrOnly) {
  int calls = 0;
  ResolutionServices s = text_layer_pages({0, 1}, &calls);
  Finding ocr_only = finding(FindingType::AFM, std::string(fixtures::kTaxNumber));
  ocr_only.ocr_only = true;
  // Lies 1 point past the left edge with 40 of its 41 points inside, so the box is accepted within
  // the limits. For a kind other than a stamp this box would have asked for the classification.
  Finding off_page = with_box(finding(FindingType::STAMP, "ΣΦΡΑΓΙΔΑ"), {-1, 300, 40, 310});
  const ServicesGuard services(std::move(s));
  const std::vector<PaintTarget> got =
      resolve_targets(pdf_, {ocr_only, finding(FindingType::STAMP, "ΣΦΡΑΓΙΔΑ"), off_page});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(got[0].reason, PaintStatus::ocr_rediscovery_failure);
  EXPECT_EQ(got[1].reason, PaintStatus::stamp_geometry_failure);
  EXPECT_EQ(got[2].reason, PaintStatus::resolved);  // the off-page proof was not tried
}

// ---------------------------------------------------------------- OCR and stamp routes

// A value confirmed without boxes on a scanned page is bound to the scan's
// reading of the same printed value, whatever code points the engine picked
// for its blanks and letters; another value, or the value as another kind,
// is not.
TEST_F(ResolveTargets, OcrRouteBindsTheValueAsPrinted) {
  // One confirmed value against one value read by the scan; `bound` tells whether the two must be
  // taken as the same.
  struct Case {
    const char* what;
    FindingType confirmed_type;
    const char* confirmed;
    FindingType read_type;
    const char* read;
    bool bound;
  };
  // The first three pairs differ in code points but look alike in print, so both sides have to be
  // brought to one form before comparing. The last two show the limits: a similar surname and an
  // equal text of another kind stay apart.
  const Case cases[] = {
      {"micro sign read for mu", FindingType::NAME, "Μαρίνα Οικονομίδου", FindingType::NAME,
       "Μαρίνα Οικονοµίδου", true},
      {"no-break space read as a space", FindingType::MONEY_AMOUNT, "2.150,00\u00a0€",
       FindingType::MONEY_AMOUNT, "2.150,00 €", true},
      {"tab read as a space", FindingType::ADDRESS, "Αγίας Σοφίας\t15", FindingType::ADDRESS,
       "Αγίας Σοφίας 15", true},
      {"another surname", FindingType::NAME, "Μαρίνα Οικονομίδου", FindingType::NAME,
       "Μαρίνα Οικονόμου", false},
      {"another kind", FindingType::NAME, "Μαρίνα Οικονομίδου", FindingType::COMPANY_NAME,
       "Μαρίνα Οικονομίδου", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResolutionServices s;
    // Answers for the page it is asked about with a single finding, so a target that resolves can
    // have got its box from nowhere else.
    s.dual_pass_ocr_scan = [&](const std::filesystem::path&, const std::vector<int>& pages,
                               const DetectionOptions&, const std::optional<NameTargets>&, int,
                               std::string_view) {
      std::map<int, std::vector<OcrFinding>> out;
      out[pages[0]] = {ocr_finding(c.read_type, c.read, {1000, 1500, 1300, 1540})};
      return out;
    };
    const ServicesGuard services(std::move(s));
    Finding confirmed = finding(c.confirmed_type, c.confirmed);
    // Sends the target to the OCR scan although the page has a text layer.
    confirmed.ocr_only = true;
    const std::vector<PaintTarget> got = resolve_targets(pdf_, {confirmed});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reason,
              c.bound ? PaintStatus::resolved : PaintStatus::ocr_rediscovery_failure);
    EXPECT_EQ(got[0].boxes.empty(), !c.bound);
  }
}

TEST_F(ResolveTargets, OcrRouteScansEachPageOnceAndConvertsItsBoxes) {
  // Keeps the arguments of one scan. The targets stay optional, because passing none differs from
  // passing an empty set.
  struct Call {
    std::vector<int> pages;
    std::optional<NameTargets> targets;
    int dpi;
    std::string lang;
  };
  std::vector<Call> calls;
  ResolutionServices s;
  s.dual_pass_ocr_scan = [&](const std::filesystem::path&, const std::vector<int>& pages,
                             const DetectionOptions&, const std::optional<NameTargets>& targets,
                             int dpi, std::string_view lang) {
    calls.push_back({pages, targets, dpi, std::string(lang)});
    std::map<int, std::vector<OcrFinding>> out;
    // The phone number has the digits of the tax number and comes first, so matching by text alone
    // would meet it first. The address has a tiny box beside two real parts, so one box in the
    // result would mean that its parts were ignored.
    out[pages[0]] = {
        ocr_finding(FindingType::PHONE, "2101234567", {1000, 1500, 1100, 1540}),  // other kind
        ocr_finding(FindingType::AFM, "2101234567", {1000, 1500, 1100, 1540}),
        ocr_finding(FindingType::ADDRESS, "Οδός Α 1", {0, 0, 1, 1},
                    {{1000, 1600, 1100, 1640}, {1000, 1660, 1050, 1700}}),
    };
    return out;
  };
  const ServicesGuard services(std::move(s));

  Finding afm = finding(FindingType::AFM, "2101234567");
  afm.ocr_only = true;
  Finding address = finding(FindingType::ADDRESS, "Οδός Α 1");
  address.ocr_only = true;
  // Same text as `address`, but bound to a version and so in need of one single place.
  Finding bound_address = address;
  bound_address.source_version = version_;
  // Has a box of its own and needs no scan; it is here because confirmed names are passed on to
  // the scan made for the other targets.
  const Finding name = with_box(finding(FindingType::NAME, std::string(fixtures::kPersonName)),
                                {400, 300, 450, 310});

  const std::vector<PaintTarget> got =
      resolve_targets(pdf_, {afm, address, bound_address, name}, {}, std::nullopt);
  // Three targets on page 0 need the scan and share the result of one call.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].pages, std::vector<int>{0});
  EXPECT_EQ(calls[0].dpi, 200);
  EXPECT_EQ(calls[0].lang, "ell+eng");
  // The confirmed name's forms are name targets of the scan.
  ASSERT_TRUE(calls[0].targets);
  // Looks for each expanded form by itself and does not compare the whole set, so further targets
  // would not fail the check.
  for (const std::u32string& form : expand_name_phrase(text::to_u32(fixtures::kPersonName))) {
    EXPECT_TRUE(calls[0].targets->count(form));
  }

  // (1000, 1500, 1100, 1540) pixels are (360, 540, 396, 554.4) points; with a
  // pad of 1.25 that is (358.75, 538.75, 397.25, 555.65), which is
  // (996.5, 1496.5, 1103.5, 1543.5) pixels.
  EXPECT_EQ(got[0].reason, PaintStatus::resolved);
  // The value is 14.4 points high, and 0.18 of that would be 2.59, so the cap of 1.25 points sets
  // the margin here.
  EXPECT_EQ(got[0].boxes, (std::vector<Box>{{996, 1496, 1104, 1544}}));
  EXPECT_EQ(got[1].reason, PaintStatus::resolved);
  EXPECT_EQ(got[1].boxes.size(), 2u);  // one box per part
  // Two parts of one occurrence are as ambiguous as two occurrences.
  EXPECT_EQ(got[2].reason, PaintStatus::ambiguous_occurrence);
  EXPECT_EQ(got[3].reason, PaintStatus::resolved);

  // Explicit name targets are kept beside the confirmed names' forms.
  calls.clear();
  const NameTargets explicit_targets{U"μαρία"};
  // With the tax number as the sole finding no name adds forms, so the scan must receive the
  // explicit set unchanged.
  resolve_targets(pdf_, {afm}, {}, explicit_targets);
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_TRUE(calls[0].targets);
  EXPECT_EQ(*calls[0].targets, explicit_targets);
  // No targets at all are passed as none.
  calls.clear();
  resolve_targets(pdf_, {afm});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].targets);
}

TEST_F(ResolveTargets, AFailedOcrScanIsTriedAgainByTheNextTarget) {
  int calls = 0;
  ResolutionServices s;
  s.dual_pass_ocr_scan = [&](const std::filesystem::path&, const std::vector<int>& pages,
                             const DetectionOptions&, const std::optional<NameTargets>&, int,
                             std::string_view) {
    // Fails just the first call, with the kind of error that is reported on the target and does
    // not end the run.
    if (++calls == 1) throw std::runtime_error("OCR engine failed");
    std::map<int, std::vector<OcrFinding>> out;
    out[pages[0]] = {ocr_finding(FindingType::AFM, "999999999", {1000, 1500, 1100, 1540})};
    return out;
  };
  const ServicesGuard services(std::move(s));
  Finding f = finding(FindingType::AFM, "999999999");
  f.ocr_only = true;
  // The same finding three times gives three targets: resolving does not merge equal findings,
  // while the export does.
  const std::vector<PaintTarget> got = resolve_targets(pdf_, {f, f, f});
  EXPECT_EQ(got[0].reason, PaintStatus::ocr_rediscovery_failure);
  EXPECT_EQ(got[1].reason, PaintStatus::resolved);
  EXPECT_EQ(got[2].reason, PaintStatus::resolved);
  EXPECT_EQ(calls, 2);  // the successful scan serves the third target
}

TEST_F(ResolveTargets, AFaultThatIsNoRouteFailureEndsTheCall) {
  // A route failure is a runtime error; a fault of the program is not
  // reported as a target without boxes.
  ResolutionServices s;
  s.dual_pass_ocr_scan = [](const std::filesystem::path&, const std::vector<int>&,
                            const DetectionOptions&, const std::optional<NameTargets>&, int,
                            std::string_view) -> std::map<int, std::vector<OcrFinding>> {
    throw std::logic_error("index out of range");
  };
  const ServicesGuard services(std::move(s));
  Finding f = finding(FindingType::AFM, "999999999");
  f.ocr_only = true;
  EXPECT_THROW(resolve_targets(pdf_, {f}), std::logic_error);
}

// The scan reports the stamp's words as a company name. Their kind is not compared, unlike on the
// OCR route, where another kind is no match; the text still has to agree, as the second stamp
// shows.
TEST_F(ResolveTargets, StampsAreMatchedByTextAlone) {
  int calls = 0;
  ResolutionServices s;
  s.stamp_ocr_findings_by_page = [&](const std::filesystem::path&, const std::vector<int>& pages,
                                     int dpi) {
    ++calls;
    EXPECT_EQ(dpi, 200);
    std::map<int, std::vector<OcrFinding>> out;
    out[pages[0]] = {ocr_finding(FindingType::COMPANY_NAME, "ΣΦΡΑΓΙΔΑ", {1000, 1500, 1100, 1540})};
    return out;
  };
  const ServicesGuard services(std::move(s));
  const std::vector<PaintTarget> got = resolve_targets(
      pdf_,
      {finding(FindingType::STAMP, "ΣΦΡΑΓΙΔΑ"), finding(FindingType::STAMP, "ΑΛΛΗ ΣΦΡΑΓΙΔΑ")});
  EXPECT_EQ(got[0].reason, PaintStatus::resolved);
  EXPECT_EQ(got[0].boxes, (std::vector<Box>{{996, 1496, 1104, 1544}}));
  EXPECT_EQ(got[1].reason, PaintStatus::stamp_geometry_failure);
  // Both stamps are on one page, so the second is answered from the scan already made, although it
  // finds no match there.
  EXPECT_EQ(calls, 1);
}

// The amount's text is a number that the page does print, so a search would succeed. An amount
// known by its geometry alone must not be placed that way, as the hit could be another number.
TEST_F(ResolveTargets, GeometryOnlyAmountsAreNotSearched) {
  int searched = 0;
  const ServicesGuard services(text_layer_pages({0, 1}, &searched));
  // Untranscribed ink makes an amount geometry only, whatever its source.
  Finding amount = finding(FindingType::MONEY_AMOUNT, std::string(fixtures::kTaxNumber));
  amount.source = "money_core";
  amount.money = MoneyExtension{};
  amount.money->money_evidence.push_back(
      MoneyEvidence{"UNTRANSCRIBED_INK", -1, -1, "strong", "", {}});
  Finding visual = amount;
  // Without the evidence the source is the only mark left, so each of the two conditions is tested
  // alone.
  visual.money->money_evidence.clear();
  visual.source = "money_core_visual_review";
  const std::vector<PaintTarget> got = resolve_targets(pdf_, {amount, visual});
  EXPECT_EQ(got[0].reason, PaintStatus::no_bbox);
  EXPECT_EQ(got[1].reason, PaintStatus::no_bbox);
  // Counts the classification, which a text search needs first; zero shows that neither amount got
  // that far.
  EXPECT_EQ(searched, 0);
}

// ---------------------------------------------------------------- thin single glyphs

TEST_F(ResolveTargets, AThinSingleGlyphRecoversItsInkFromTheRender) {
  // Located by the glyph itself, so `glyph` below is the true extent that the cut box is measured
  // against.
  const Finding seven = fixtures::located_finding(pdf_, 0, FindingType::ALL_NUMBERS, "7", version_);
  const BBox glyph = *seven.bbox;
  // Only the top bar of the glyph was measured, as OCR may measure it.
  const BBox bar{glyph.x0, glyph.y0, glyph.x1, glyph.y0 + 0.4 * (glyph.x1 - glyph.x0)};
  Finding cut = seven;
  cut.bbox = bar;
  // Same box with a text of two characters, so a difference between the two results comes from the
  // text alone.
  Finding two_chars = cut;
  two_chars.text = "7α";
  const std::vector<PaintTarget> got = resolve_targets(pdf_, {cut, two_chars});
  ASSERT_EQ(got[0].boxes.size(), 1u);
  ASSERT_EQ(got[1].boxes.size(), 1u);
  // The single character is painted down to the bottom of its stem.
  EXPECT_GE(got[0].boxes[0].y1, std::ceil(glyph.y1 * kScale));
  // "7α" is no single character: only the measured bar is padded.
  EXPECT_LT(got[1].boxes[0].y1, std::floor(glyph.y1 * kScale));
  // The recovery adds height at the bottom and leaves the left edge where the plain margin puts
  // it.
  EXPECT_EQ(got[0].boxes[0].x0, got[1].boxes[0].x0);
}

// A "7" alone in 14 pt above a line of words, both upright in the page's own
// space, on a page of `media_box` shown by /Rotate `rotate`; or, with
// `turned_content`, that page drawn turned in a landscape box that /Rotate 90
// shows upright.
std::filesystem::path lone_seven_pdf(const std::filesystem::path& path,
                                     std::array<double, 4> media_box, int rotate,
                                     bool turned_content) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = media_box;
  // The words below give the page text from which a reading direction can be told, and they stand
  // apart from the "7" so that its stem stays free.
  page.content = doc.text(72, 500, 14, "7") + doc.text(72, 460, 12, "Αριθμός μητρώου");
  // `rotate` is used in the other branch alone; here the turning is left to landscape_turned.
  if (turned_content) {
    page = fixtures::landscape_turned(std::move(page));
  } else {
    page.rotate = rotate;
  }
  doc.add_page(page);
  doc.save(path);
  return path;
}

TEST_F(ResolveTargets, AThinSingleGlyphIsPaintedDownItsWholeStemHoweverThePageIsTurned) {
  // The measured box is the glyph's top bar as the page reads it, in device
  // space like every box; the paint of the export must cover every ink
  // pixel of the whole glyph.
  struct Case {
    const char* what;
    std::array<double, 4> media_box;
    int rotate;
    bool turned_content;
    // Counted clockwise, so /Rotate 270 is expected to give 3. The case of turned content gives 0
    // although its page box is landscape, since it reads upright when shown.
    int quarter_turns;  // of the page's reading frame
  };
  const Case cases[] = {
      {"upright", {0, 0, 612, 792}, 0, false, 0},
      {"/Rotate 90, the text running down", {0, 0, 612, 792}, 90, false, 1},
      {"/Rotate 270, the text running up", {0, 0, 612, 792}, 270, false, 3},
      {"a landscape box shown portrait by /Rotate 90", {0, 0, 792, 612}, 90, false, 1},
      {"turned content in a landscape box shown upright", {0, 0, 612, 792}, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `c` refers into the array, so the difference of the addresses is its index and the files are
    // named seven0 to seven4. With a copy in the loop this would not work.
    const std::string name = "seven" + std::to_string(&c - cases);
    const std::filesystem::path pdf =
        lone_seven_pdf(dir_ / (name + ".pdf"), c.media_box, c.rotate, c.turned_content);
    const pdf::Page page = pdf::Document::open(pdf).load_page(0);
    const pdf::ReadingFrame frame = page.text_page().frame();
    ASSERT_EQ(frame.quarter_turns(), c.quarter_turns);
    Finding seven =
        fixtures::located_finding(pdf, 0, FindingType::ALL_NUMBERS, "7", document_version(pdf));
    const BBox glyph = *seven.bbox;
    // The cut is made in the frame in which the text is read, where the bar is on top, and then
    // turned back. On the page turned by 90 degrees the top bar is an upright strip in device
    // space, so shortening the device height would cut the wrong side.
    const BBox read = frame.to_frame(glyph);
    seven.bbox = frame.to_device(
        BBox{read.x0, read.y0, read.x1, read.y0 + 0.4 * (read.x1 - read.x0)});

    const std::filesystem::path output = dir_ / (name + "_out.pdf");
    const VezizeionSummary summary = vezize_confirmed_findings(pdf, output, {seven});
    ASSERT_EQ(summary.outcomes.size(), 1u);
    EXPECT_EQ(summary.outcomes[0].status, PaintStatus::painted);
    ASSERT_EQ(summary.outcomes[0].painted_boxes.size(), 1u);
    const Box& box = summary.outcomes[0].painted_boxes[0];
    // The glyph's own ink is dark in the output too: the paint is what must
    // cover it, black under the whole box.
    const Image painted = pdf::Document::open(output).load_page(0).render(200);
    EXPECT_LE(fixtures::brightest_inside(painted, box, 2), 40);
    const Image source = page.render(200);
    int ink = 0;
    int unpainted = 0;
    // Walks the pixels of the whole glyph, rounded outward, not just those of the measured bar;
    // the stem is what a missed recovery would leave unpainted.
    for (int y = static_cast<int>(std::floor(glyph.y0 * kScale));
         y < static_cast<int>(std::ceil(glyph.y1 * kScale)); ++y) {
      for (int x = static_cast<int>(std::floor(glyph.x0 * kScale));
           x < static_cast<int>(std::ceil(glyph.x1 * kScale)); ++x) {
        // Light pixels are paper or faint edges and are skipped; the rest counts as ink that the
        // painted box must contain.
        if (luma(source.rgb(x, y)) >= 160) continue;
        ++ink;
        if (!fixtures::inside({x, y}, box)) ++unpainted;
      }
    }
    // Makes sure that the glyph was really found in the render, as no ink at all would also give
    // no unpainted pixels.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(unpainted, 0) << "of " << ink << " ink pixels";
  }
}

// ---------------------------------------------------------------- versions and cancellation

TEST_F(ResolveTargets, NoFindingsOpensAndChecksTheDocument) {
  EXPECT_TRUE(resolve_targets(pdf_, {}).empty());
  fixtures::write_file(dir_ / "not.pdf", "not a pdf");
  // An empty list of findings is no shortcut: a file that cannot be loaded still fails.
  EXPECT_THROW(resolve_targets(dir_ / "not.pdf", {}), pdf::LoadError);
}

TEST_F(ResolveTargets, AFindingOfAnotherVersionStopsBeforeAnythingIsOpened) {
  fixtures::write_file(dir_ / "not.pdf", "not a pdf");
  Finding f = with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310}, version_);
  // The file is no PDF, so opening it would raise a load error. Getting the version error instead
  // shows that the versions are compared first.
  EXPECT_THROW(resolve_targets(dir_ / "not.pdf", {f}), SourceChangedError);
}

// The callback adds one byte to the source while the call runs. The result is dropped because the
// version is checked again after the targets are done.
TEST_F(ResolveTargets, ASourceRewrittenDuringTheCallGivesNoResult) {
  const Finding f = with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310}, version_);
  EXPECT_THROW(resolve_targets(
                   pdf_, {f}, {}, std::nullopt, 200, "ell+eng",
                   [&](int, int) { fixtures::write_file(pdf_, fixtures::read_file(pdf_) + "\n"); }),
               SourceChangedError);
}

// An OCR scan that cancels the run it belongs to while it runs.
ResolutionServices cancelling_scan(BoundToken& token) {
  ResolutionServices s;
  s.dual_pass_ocr_scan = [&token](const std::filesystem::path&, const std::vector<int>&,
                                  const DetectionOptions&, const std::optional<NameTargets>&, int,
                                  std::string_view) -> std::map<int, std::vector<OcrFinding>> {
    // Sets the token and then raises through the regular check, so the token must be the one bound
    // to the thread that runs the scan. The return below is there for the return type.
    token.cancel();
    check_cancelled();
    return {};
  };
  return s;
}

// The token stays set after the exception has been absorbed, so a check after the last target can
// still find it. Without that check a cancelled run would return a result that looks like a failed
// scan.
TEST_F(ResolveTargets, ACancellationDuringTheLastTargetIsNotLost) {
  Finding ocr_only = finding(FindingType::AFM, "999999999");
  ocr_only.ocr_only = true;
  const Finding boxed = with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310});
  {
    // The routing guard absorbs the cancellation raised inside the scan;
    // there is no next target to raise it.
    BoundToken token;
    const ServicesGuard services(cancelling_scan(token));
    EXPECT_THROW(resolve_targets(pdf_, {boxed, ocr_only}), AnalysisCancelled);
  }
  {
    // With a next target, that target raises it.
    BoundToken token;
    const ServicesGuard services(cancelling_scan(token));
    int reports = 0;
    EXPECT_THROW(resolve_targets(pdf_, {ocr_only, boxed}, {}, std::nullopt, 200, "ell+eng",
                                 [&](int, int) { ++reports; }),
                 AnalysisCancelled);
    // The first target is reported after its scan was cancelled; the second raises the
    // cancellation before it reports.
    EXPECT_EQ(reports, 1);
  }
}

// ---------------------------------------------------------------- reading ahead

// Four text-layer pages, one line each.
std::filesystem::path four_page_pdf(const std::filesystem::path& path) {
  fixtures::FixtureDoc doc;
  for (const char* line : {"Page one.", "Page two.", "Page three.", "Page four."}) {
    fixtures::PageSpec page;
    page.content = doc.latin(72, 700, 14, line);
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

// What one page's n-th scan (1-based) does.
enum class ScanStep { found, route_failure, program_fault };

// A value of its own for each page, such as "999999992" for page 2, so a finding taken from the
// wrong page's scan cannot match.
std::string value_of(int page) { return "99999999" + std::to_string(page); }

// What resolve_targets gave, and how it called the scan.
struct Resolution {
  // Empty when a program fault ended the call, because then no result was returned.
  std::vector<PaintTarget> targets;
  bool program_fault = false;
  // Filled by the callback as the targets finish, so it also holds what was reported before a
  // fault.
  std::vector<std::pair<int, int>> progress;
  std::map<int, int> scans;  // per page
  int scans_off_the_calling_thread = 0;
};

// Runs one resolution with a scripted scan: `step` decides from the page and the number of its
// scan whether that scan finds the page's value, fails or throws a program fault. The same script
// can thus be run with one worker and with several, and the records compared.
Resolution resolve_with(const std::filesystem::path& pdf, const std::vector<Finding>& confirmed,
                        const std::function<ScanStep(int page, int call)>& step, int workers) {
  Resolution got;
  // The scan may run on several pool threads at once, and the counters are shared between them.
  std::mutex mutex;
  const std::thread::id caller = std::this_thread::get_id();
  ResolutionServices s = text_layer_pages({});  // every page is scanned
  s.dual_pass_ocr_scan = [&](const std::filesystem::path&, const std::vector<int>& pages,
                             const DetectionOptions&, const std::optional<NameTargets>&, int,
                             std::string_view) {
    const int p = pages.at(0);
    int call = 0;
    {
      // Held for the counters alone, so that the scans themselves can overlap.
      std::lock_guard lock(mutex);
      call = ++got.scans[p];
      if (std::this_thread::get_id() != caller) ++got.scans_off_the_calling_thread;
    }
    switch (step(p, call)) {
      case ScanStep::route_failure:
        throw std::runtime_error("OCR engine failed");
      case ScanStep::program_fault:
        throw std::logic_error("index out of range");
      case ScanStep::found:
        break;
    }
    // Moves the value down by 100 pixels a page, from 1000 on page 0 to 1300 on page 3, so the
    // boxes of two pages differ and a mix-up shows.
    const double y = 1000 + 100 * p;
    std::map<int, std::vector<OcrFinding>> out;
    out[p] = {ocr_finding(FindingType::AFM, value_of(p), {1000, y, 1100, y + 40})};
    return out;
  };
  const ServicesGuard services(std::move(s));
  try {
    got.targets = resolve_targets(pdf, confirmed, {}, std::nullopt, 200, "ell+eng",
                                  [&](int done, int total) { got.progress.emplace_back(done, total); },
                                  workers);
  } catch (const std::logic_error&) {
    // A logic error is the expected way for a program fault to leave the call. Other exceptions
    // are not caught and fail the test.
    got.program_fault = true;
  }
  return got;
}

TEST_F(ResolveTargets, ScanningThePagesAheadOnThePoolGivesWhatOneWorkerGives) {
  const std::filesystem::path pdf = four_page_pdf(dir_ / "four.pdf");
  std::vector<Finding> confirmed;
  // Pages 0, 1 and 2 come up twice and not in page order, so a later target can meet a scan that
  // was kept or one that failed.
  for (const int p : {0, 1, 2, 1, 3, 0, 2}) {
    Finding f = finding(FindingType::AFM, value_of(p), p);
    f.ocr_only = true;
    confirmed.push_back(f);
  }
  // A text-layer finding on a page that the classification calls scanned
  // routes to the scan as well.
  confirmed.push_back(finding(FindingType::AFM, value_of(3), 3));

  struct Case {
    const char* name;
    std::function<ScanStep(int, int)> step;
    bool program_fault;
  };
  // The scripts depend on the page and its scan number alone, not on timing, so both runs of a
  // case can be expected to agree exactly.
  const std::vector<Case> cases = {
      {"every scan finds its value", [](int, int) { return ScanStep::found; }, false},
      {"the first scan of a page fails, the next one finds",
       [](int p, int call) { return p == 1 && call == 1 ? ScanStep::route_failure : ScanStep::found; },
       false},
      {"every scan of a page fails",
       [](int p, int) { return p == 2 ? ScanStep::route_failure : ScanStep::found; }, false},
      {"a program fault ends the call",
       [](int p, int) { return p == 3 ? ScanStep::program_fault : ScanStep::found; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Resolution serial = resolve_with(pdf, confirmed, c.step, 1);
    // Three workers for four pages, so not all first scans can run at the same time.
    const Resolution pooled = resolve_with(pdf, confirmed, c.step, 3);
    EXPECT_EQ(serial.program_fault, c.program_fault);
    EXPECT_EQ(pooled.program_fault, serial.program_fault);
    EXPECT_EQ(pooled.targets, serial.targets);
    // Equal progress means that work done ahead stays unseen: targets are still reported in their
    // own order, and a fault met early does not surface before the turn of its target.
    EXPECT_EQ(pooled.progress, serial.progress);
    // A scan made ahead takes the place of the page's first scan and does not add to it.
    EXPECT_EQ(pooled.scans, serial.scans);
    // One worker scans on the calling thread; the pool scanned each page's
    // first scan ahead.
    EXPECT_EQ(serial.scans_off_the_calling_thread, 0);
    // One first scan for each of the four pages. The second scan of a failed page is made on the
    // calling thread when its next target comes up, so it does not raise this number.
    EXPECT_EQ(pooled.scans_off_the_calling_thread, 4);
    if (!c.program_fault) {
      ASSERT_EQ(serial.targets.size(), confirmed.size());
      EXPECT_EQ(serial.targets[0].reason, PaintStatus::resolved);
    }
  }
  // The cases differ where they should: a page's failed first scan is
  // retried by its next target; a page that always fails paints nothing.
  const Resolution retried = resolve_with(pdf, confirmed, cases[1].step, 3);
  // Targets 1 and 3 are the two on page 1: the first takes the failed scan, the second causes the
  // retry, which makes two scans in all.
  EXPECT_EQ(retried.targets[1].reason, PaintStatus::ocr_rediscovery_failure);
  EXPECT_EQ(retried.targets[3].reason, PaintStatus::resolved);
  EXPECT_EQ(retried.scans.at(1), 2);
  const Resolution failing = resolve_with(pdf, confirmed, cases[2].step, 3);
  EXPECT_EQ(failing.targets[2].reason, PaintStatus::ocr_rediscovery_failure);
  EXPECT_EQ(failing.targets[6].reason, PaintStatus::ocr_rediscovery_failure);
  // Targets 2 and 6 are on page 2, and a failure is not kept, so each of them costs a scan.
  EXPECT_EQ(failing.scans.at(2), 2);
}

TEST_F(ResolveTargets, APageThatIsNotKnownToBeScannedIsNotScannedAhead) {
  // The classification has not run when the first scan is made (its target
  // holds an OCR-only value), so a later text-layer finding is left to its
  // own turn; on a text-layer page it never reaches the scan.
  const std::filesystem::path pdf = four_page_pdf(dir_ / "four.pdf");
  // Marked as OCR only, so the scan is needed whatever the classification says, and it need not be
  // asked.
  Finding ocr_only = finding(FindingType::AFM, value_of(0), 0);
  ocr_only.ocr_only = true;
  Finding second = ocr_only;
  second.page_number = 1;
  second.text = value_of(1);
  const Finding text_layer = finding(FindingType::AFM, value_of(2), 2);
  int classified = 0;
  // Lists all four pages as text-layer pages, so the third finding belongs to the text search.
  ResolutionServices s = text_layer_pages({0, 1, 2, 3}, &classified);
  std::mutex mutex;
  std::map<int, int> scans;
  s.dual_pass_ocr_scan = [&](const std::filesystem::path&, const std::vector<int>& pages,
                             const DetectionOptions&, const std::optional<NameTargets>&, int,
                             std::string_view) {
    std::lock_guard lock(mutex);
    ++scans[pages.at(0)];
    return std::map<int, std::vector<OcrFinding>>{};
  };
  const ServicesGuard services(std::move(s));
  const std::vector<PaintTarget> got =
      resolve_targets(pdf, {ocr_only, second, text_layer}, {}, std::nullopt, 200, "ell+eng", {}, 3);
  // Page 1 may be scanned ahead because its finding is OCR only. Page 2 does not appear, although
  // a worker was free to scan it.
  EXPECT_EQ(scans, (std::map<int, int>{{0, 1}, {1, 1}}));
  // Asked once, for the third finding; the two OCR-only ones do without it.
  EXPECT_EQ(classified, 1);
  EXPECT_EQ(got[2].reason, PaintStatus::no_bbox);
}

// ---------------------------------------------------------------- the export

class ConfirmedExport : public ResolveTargets {
 protected:
  // The base class must run first, as it creates the file whose bytes are kept here. They are
  // compared at the end of a test to show that the source was left alone.
  void SetUp() override {
    ResolveTargets::SetUp();
    source_bytes_ = fixtures::read_file(pdf_);
  }
  // No scratch folder of the export is left beside the output or in the
  // system's temporary folder.
  void expect_no_scratch(const std::filesystem::path& output_folder) {
    // In the output folder entries are looked for by prefix, because the test's own files are
    // there. The temporary folder belongs to this test and must be empty altogether.
    EXPECT_TRUE(fixtures::entries_with_prefix(output_folder, "vezize-").empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp_.path()));
  }
  // Stands in for the system's temporary folder during the test, so files of other running
  // programs cannot disturb the check for an empty folder.
  fixtures::PrivateTempDir tmp_;
  std::string source_bytes_;
};

TEST_F(ConfirmedExport, PaintsTheConfirmedValuesOfANativeGreekPage) {
  const std::vector<Finding> confirmed{
      fixtures::located_finding(pdf_, 0, FindingType::NAME, fixtures::kPersonName, version_),
      fixtures::located_finding(pdf_, 0, FindingType::AFM, fixtures::kTaxNumber, version_),
      fixtures::located_finding(pdf_, 0, FindingType::IBAN, fixtures::kIban, version_),
  };
  std::vector<std::pair<int, int>> progress;
  // Without an output path the result goes beside the source, with a suffix added to its name:
  // identity.pdf gives identity_vezizeed.pdf.
  const VezizeionSummary summary = vezize_confirmed_findings(
      pdf_, std::nullopt, confirmed, {}, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
      [&](int done, int total) { progress.emplace_back(done, total); });

  const std::filesystem::path output = dir_ / "identity_vezizeed.pdf";
  EXPECT_EQ(summary.output_path, output);
  ASSERT_TRUE(std::filesystem::exists(output));
  EXPECT_EQ(summary.findings, confirmed);
  ASSERT_EQ(summary.outcomes.size(), 3u);
  EXPECT_TRUE(summary.unresolved().empty());
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

  // The check returns the number of pages it went through, so 2 also shows that no page was lost.
  EXPECT_EQ(verify_sanitized(output), 2);
  const pdf::Document out = pdf::Document::open(output);
  for (int p = 0; p < out.page_count(); ++p) {
    // The pages hold no characters at all: a value cannot be copied out from under its black box,
    // and neither can the rest of the text.
    EXPECT_TRUE(out.load_page(p).text_page().chars().empty()) << "page " << p;
  }
  const Image page = out.load_page(0).render(200);
  const Image source_page = pdf::Document::open(pdf_).load_page(0).render(200);
  for (std::size_t i = 0; i < summary.outcomes.size(); ++i) {
    const PaintOutcome& o = summary.outcomes[i];
    EXPECT_EQ(o.status, PaintStatus::painted);
    EXPECT_EQ(o.finding, confirmed[i]);
    EXPECT_EQ(o.paint_dpi, 200);
    ASSERT_EQ(o.box_count, 1);
    // What was asked for and what was painted must agree, so a box that was dropped or clipped on
    // the way shows up here.
    EXPECT_EQ(o.submitted_boxes, o.painted_boxes);
    const Box& b = o.painted_boxes[0];
    const BBox& glyphs = *confirmed[i].bbox;
    // The painted box must reach at least the glyph box rounded outward on all four sides; by how
    // much it exceeds that is left to the margin tests.
    EXPECT_LE(b.x0, std::floor(glyphs.x0 * kScale));
    EXPECT_LE(b.y0, std::floor(glyphs.y0 * kScale));
    EXPECT_GE(b.x1, std::ceil(glyphs.x1 * kScale));
    EXPECT_GE(b.y1, std::ceil(glyphs.y1 * kScale));
    // Black under the whole box, apart from the JPEG's edge ringing.
    EXPECT_LE(fixtures::brightest_inside(page, b, 2), 40) << o.finding.text;
    // Every ink pixel of the value's glyphs in the source is dark in the
    // output.
    int ink = 0;
    for (long long y = static_cast<long long>(std::floor(glyphs.y0 * kScale));
         y < static_cast<long long>(std::ceil(glyphs.y1 * kScale)); ++y) {
      for (long long x = static_cast<long long>(std::floor(glyphs.x0 * kScale));
           x < static_cast<long long>(std::ceil(glyphs.x1 * kScale)); ++x) {
        const int xi = static_cast<int>(x), yi = static_cast<int>(y);
        // Source pixels of 160 or more are paper or faint edges. The rest must come out below 80,
        // which leaves some room for the lossy image.
        if (luma(source_page.rgb(xi, yi)) >= 160) continue;
        ++ink;
        ASSERT_LT(luma(page.rgb(xi, yi)), 80) << o.finding.text << " at " << x << "," << y;
      }
    }
    // Without enough ink in the source the loop above would have compared nothing.
    EXPECT_GT(ink, 50) << o.finding.text;
  }
  EXPECT_EQ(fixtures::read_file(pdf_), source_bytes_);
  expect_no_scratch(dir_.path());
}

TEST_F(ConfirmedExport, BoxesArePaintedOnTheirOwnPages) {
  const Finding first =
      fixtures::located_finding(pdf_, 0, FindingType::AFM, fixtures::kTaxNumber, version_);
  const Finding second = fixtures::located_finding(pdf_, 1, FindingType::NAME, "σελίδα", version_);
  const std::filesystem::path output = dir_ / "out.pdf";
  // Given in reverse page order, and the outcomes keep that order: outcome 0 is the one on page 1.
  // Painting by position in the list instead of by page number would swap the boxes.
  const VezizeionSummary summary = vezize_confirmed_findings(pdf_, output, {second, first});
  ASSERT_EQ(summary.outcomes.size(), 2u);
  const pdf::Document out = pdf::Document::open(output);
  const Image page0 = out.load_page(0).render(200);
  const Image page1 = out.load_page(1).render(200);
  const Box& on1 = summary.outcomes[0].painted_boxes.at(0);
  const Box& on0 = summary.outcomes[1].painted_boxes.at(0);
  EXPECT_LE(fixtures::brightest_inside(page1, on1, 2), 40);
  EXPECT_LE(fixtures::brightest_inside(page0, on0, 2), 40);
  // Neither page carries the other page's box: both places are blank there.
  EXPECT_GE(fixtures::brightest_inside(page0, on1, 2), 200);
  EXPECT_GE(fixtures::brightest_inside(page1, on0, 2), 200);
}

TEST_F(ConfirmedExport, WithoutFindingsEveryPageIsStillRebuilt) {
  const std::filesystem::path output = dir_ / "out.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(pdf_, output);
  // The path is the only thing to report: both lists are empty, yet the file is written with its
  // two pages.
  EXPECT_EQ(summary, (VezizeionSummary{output, {}, {}}));
  EXPECT_EQ(verify_sanitized(output), 2);
  expect_no_scratch(dir_.path());
}

// The source of a finding is not part of its key, so these two stand for one occurrence. The later
// one in the list wins, which is why the outcome carries "regex" and not "label", and the box is
// painted once.
TEST_F(ConfirmedExport, OneOutcomePerOccurrenceKey) {
  const Finding afm =
      fixtures::located_finding(pdf_, 0, FindingType::AFM, fixtures::kTaxNumber, version_);
  Finding again = afm;
  again.source = "label";  // same key: the later finding takes the place
  const VezizeionSummary summary = vezize_confirmed_findings(pdf_, dir_ / "out.pdf", {again, afm});
  ASSERT_EQ(summary.outcomes.size(), 1u);
  EXPECT_EQ(summary.outcomes[0].finding.source, "regex");
  EXPECT_EQ(summary.outcomes[0].box_count, 1);
}

TEST_F(ConfirmedExport, UnpaintableTargetsAreOutcomesAndTheFileIsWritten) {
  const ServicesGuard services(text_layer_pages({0, 1}));
  Finding hidden = with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 320, 450, 330});
  hidden.visibility = Visibility::NON_RENDERING;
  // Five findings that cannot be painted and one that can, which is put last so that the order of
  // the outcomes can be told from the order of the input.
  const std::vector<Finding> confirmed{
      with_box(finding(FindingType::AFM, "ΚΕΝΟ", 7), {400, 300, 450, 310}),
      hidden,
      with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {-3, 300, 60, 310}),
      // Within 2 points of the page but less than 95 % of its area on it.
      with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {-2, 300, 30, 310}),
      finding(FindingType::AFM, "ΑΝΥΠΑΡΚΤΟ"),
      with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310}),
  };
  const std::filesystem::path output = dir_ / "out.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(pdf_, output, confirmed);
  EXPECT_EQ(verify_sanitized(output), 2);
  ASSERT_EQ(summary.outcomes.size(), 6u);
  // Painted first, then the others in resolution order.
  std::vector<std::string> statuses;
  for (const PaintOutcome& o : summary.outcomes)
    statuses.push_back(std::string(to_string(o.status)));
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"painted", "routing_failure", "non_rendering",
                                      "invalid_geometry", "invalid_geometry", "no_bbox"}));
  // Lists what was painted and nothing else, so it is shorter than the outcomes.
  EXPECT_EQ(summary.findings, std::vector<Finding>{confirmed[5]});
  // Five outcomes carry no paint but four are listed here, so this is not simply the rest beside
  // the painted ones.
  EXPECT_EQ(summary.unresolved().size(), 4u);
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(summary.outcomes[i].box_count, 0);
    EXPECT_TRUE(summary.outcomes[i].submitted_boxes.empty());
    // The resolution is filled in for targets without paint as well.
    EXPECT_EQ(summary.outcomes[i].paint_dpi, 200);
  }
}

TEST_F(ConfirmedExport, AnOlderVersionStopsBeforeAnyOutputOrFolderExists) {
  const std::filesystem::path output = dir_ / "out.pdf";
  // The box is valid and the page exists; the version, which is not that of the source, is the one
  // thing to object to.
  Finding stale =
      with_box(finding(FindingType::AFM, "ΚΕΝΟ"), {400, 300, 450, 310}, std::string(64, 'a'));
  try {
    vezize_confirmed_findings(pdf_, output, {stale});
    FAIL() << "no error";
  } catch (const SourceChangedError& e) {
    EXPECT_STREQ(e.what(), "Source PDF changed. Re-analysis is required.");
  }
  EXPECT_FALSE(std::filesystem::exists(output));
  // Runs after the error, so it covers both places where a half-done export could have left a
  // folder.
  expect_no_scratch(dir_.path());
  // Without a version a finding passes.
  stale.source_version.reset();
  EXPECT_EQ(vezize_confirmed_findings(pdf_, output, {stale}).outcomes[0].status,
            PaintStatus::painted);
}

TEST_F(ConfirmedExport, AnOutputThatIsTheSourceIsRefused) {
  try {
    vezize_confirmed_findings(pdf_, pdf_);
    FAIL() << "no error";
  } catch (const ValueError& e) {
    EXPECT_STREQ(e.what(), "Output must be a separate file from the source PDF");
  }
  // The same file named another way.
  EXPECT_THROW(vezize_confirmed_findings(pdf_, dir_.path() / "." / "identity.pdf"), ValueError);
  // The refusal comes before anything is written, so the source is still byte for byte what it
  // was.
  EXPECT_EQ(fixtures::read_file(pdf_), source_bytes_);
  expect_no_scratch(dir_.path());
}

TEST_F(ConfirmedExport, AFailedRenameLeavesTheOutputPathAsItWas) {
  // A folder cannot be replaced by the written file.
  const std::filesystem::path output = dir_ / "held.pdf";
  // The folder is given content, so replacing it would lose something that the test can look for
  // afterwards.
  std::filesystem::create_directory(output);
  fixtures::write_file(output / "inside.txt", "earlier");
  const Finding afm =
      fixtures::located_finding(pdf_, 0, FindingType::AFM, fixtures::kTaxNumber, version_);
  EXPECT_THROW(vezize_confirmed_findings(pdf_, output, {afm}), std::filesystem::filesystem_error);
  EXPECT_TRUE(std::filesystem::is_directory(output));
  EXPECT_EQ(fixtures::read_file(output / "inside.txt"), "earlier");
  // The written file was waiting in a scratch folder when the rename failed, and that folder has
  // to go on the error path as well.
  expect_no_scratch(dir_.path());
}

TEST_F(ConfirmedExport, ASourceChangedDuringTheExportLeavesTheEarlierOutput) {
  const std::filesystem::path output = dir_ / "out.pdf";
  // Stands for the result of an earlier run, which must survive because the output path is
  // replaced only after the last check of the source.
  fixtures::write_file(output, "earlier output");
  const Finding afm =
      fixtures::located_finding(pdf_, 0, FindingType::AFM, fixtures::kTaxNumber, version_);
  EXPECT_THROW(vezize_confirmed_findings(
                   pdf_, output, {afm}, {}, std::nullopt, 200, "ell+eng",
                   [&](int, int) { fixtures::write_file(pdf_, source_bytes_ + "\n% edit\n"); }),
               SourceChangedError);
  EXPECT_EQ(fixtures::read_file(output), "earlier output");
  expect_no_scratch(dir_.path());
}

TEST_F(ConfirmedExport, ACancellationDuringTheLastTargetWritesNothing) {
  // Declared before the services that refer to it, so the guard takes them out while the token
  // still exists.
  BoundToken token;
  ResolutionServices s;
  s.dual_pass_ocr_scan = [&](const std::filesystem::path&, const std::vector<int>&,
                             const DetectionOptions&, const std::optional<NameTargets>&, int,
                             std::string_view) -> std::map<int, std::vector<OcrFinding>> {
    // The token is set before the exception is thrown. If resolving absorbs the exception as a
    // failed scan, the token is what still tells the export to stop.
    token.cancel();
    throw AnalysisCancelled();
  };
  const ServicesGuard services(std::move(s));
  const std::filesystem::path output = dir_ / "out.pdf";
  fixtures::write_file(output, "earlier output");
  Finding ocr_only = finding(FindingType::AFM, "999999999");
  ocr_only.ocr_only = true;
  const Finding afm =
      fixtures::located_finding(pdf_, 0, FindingType::AFM, fixtures::kTaxNumber, version_);
  // The first finding resolves and could be painted, so without the late check an export with just
  // that one box would replace the earlier output.
  EXPECT_THROW(vezize_confirmed_findings(pdf_, output, {afm, ocr_only}), AnalysisCancelled);
  EXPECT_EQ(fixtures::read_file(output), "earlier output");
  expect_no_scratch(dir_.path());
}

TEST_F(ConfirmedExport, ResolutionReadsTheSnapshotBeforeTheExportFolderExists) {
  // The page scans are handed the private copy of the source, and while
  // targets are resolved nothing has been created beside the output yet.
  std::vector<std::filesystem::path> scanned;
  ResolutionServices s;
  s.stamp_ocr_findings_by_page = [&](const std::filesystem::path& path, const std::vector<int>&,
                                     int) -> std::map<int, std::vector<OcrFinding>> {
    // Keeps the path that the scan was given, to show afterwards that it is not the one of the
    // source.
    scanned.push_back(path);
    EXPECT_EQ(fixtures::read_file(path), source_bytes_);
    // Finding nothing is a valid answer: the stamp ends without geometry, and the export still
    // writes its file.
    return {};
  };
  const ServicesGuard services(std::move(s));
  const std::filesystem::path output = dir_ / "out.pdf";
  int reports = 0;
  const VezizeionSummary summary = vezize_confirmed_findings(
      pdf_, output, {finding(FindingType::STAMP, "ΣΦΡΑΓΙΔΑ")}, {}, std::nullopt, 200, "ell+eng",
      [&](int, int) {
        ++reports;
        EXPECT_TRUE(fixtures::entries_with_prefix(dir_.path(), "vezize-").empty());
        EXPECT_FALSE(std::filesystem::exists(output));
        // The private copy exists in the temporary folder at this moment, while nothing has
        // appeared beside the output.
        EXPECT_EQ(fixtures::entries_with_prefix(tmp_.path(), "vezize-source-").size(), 1u);
      });
  EXPECT_EQ(reports, 1);
  ASSERT_EQ(scanned.size(), 1u);
  EXPECT_EQ(scanned[0].filename(), "source.pdf");
  // The copy lies one folder deep, as vezize-source-…/source.pdf under the temporary folder, so
  // its parent's parent is that folder.
  EXPECT_EQ(scanned[0].parent_path().parent_path(), tmp_.path());
  EXPECT_TRUE(scanned[0].parent_path().filename().string().starts_with("vezize-source-"));
  ASSERT_EQ(summary.outcomes.size(), 1u);
  EXPECT_EQ(summary.outcomes[0].status, PaintStatus::stamp_geometry_failure);
  EXPECT_EQ(verify_sanitized(output), 2);
  expect_no_scratch(dir_.path());
}

TEST_F(ConfirmedExport, AMissingOutputFolderStopsBeforeAnythingIsWritten) {
  const std::filesystem::path output = dir_ / "missing" / "out.pdf";
  const Finding afm =
      fixtures::located_finding(pdf_, 0, FindingType::AFM, fixtures::kTaxNumber, version_);
  EXPECT_THROW(vezize_confirmed_findings(pdf_, output, {afm}), std::filesystem::filesystem_error);
  // The export does not create the folder it was asked to write into; doing so would hide a
  // mistyped path.
  EXPECT_FALSE(std::filesystem::exists(output.parent_path()));
  EXPECT_EQ(fixtures::read_file(pdf_), source_bytes_);
  expect_no_scratch(dir_.path());
}

TEST_F(ConfirmedExport, AnExistingOutputIsReplacedWhole) {
  const std::filesystem::path output = dir_ / "out.pdf";
  // One mebibyte of a single letter, so leftovers from writing over the file in place would be
  // easy to find.
  fixtures::write_file(output, std::string(1 << 20, 'x'));
  vezize_confirmed_findings(pdf_, output);
  EXPECT_EQ(verify_sanitized(output), 2);
  // Looks for a run of the old content, which would remain at the end if the new file were shorter
  // and the old one not cut off.
  EXPECT_EQ(fixtures::read_file(output).find("xxxx"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
