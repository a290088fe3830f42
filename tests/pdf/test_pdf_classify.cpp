#include "pdf/pdf_classify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/analysis_control.h"
#include "base/errors.h"
#include "pdf/source_version.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;

// A document with one page per text, each drawn as one Helvetica line.
std::filesystem::path pages_pdf(const std::filesystem::path& path,
                                const std::vector<std::string>& texts) {
  FixtureDoc fx;
  for (const std::string& t : texts) {
    PageSpec p;
    if (!t.empty()) p.content = fx.latin(72, 700, 12, t);
    fx.add_page(p);
  }
  fx.save(path);
  return path;
}

TEST(PageKindRule, ThresholdOnStrippedCodePoints) {
  struct Case {
    std::string text;
    int min_chars;
    PageKind kind;
    int count;
  };
  const Case cases[] = {
      {"abcdefghijklmnopqrst", 20, PageKind::NATIVE_TEXT, 20},
      {"abcdefghijklmnopqrs", 20, PageKind::SCANNED_IMAGE, 19},
      {"  \r\n\u00a0 ", 20, PageKind::SCANNED_IMAGE, 0},
      {"\u200b\u200b", 2, PageKind::NATIVE_TEXT, 2},  // zero-width space is no white space
      {"ΑΒΓΔΕ ΖΗΘΙΚ ΛΜΝΞΟ ΠΡΣΤ", 20, PageKind::NATIVE_TEXT, 22},
      {" a b ", 20, PageKind::SCANNED_IMAGE, 3},
      {"", 0, PageKind::NATIVE_TEXT, 0},
  };
  for (const Case& c : cases) {
    const PageClassification p = classify_page_text(4, c.text, c.min_chars);
    EXPECT_EQ(p, (PageClassification{4, c.kind, c.count})) << c.text;
  }
  EXPECT_EQ(to_string(PageKind::NATIVE_TEXT), "native_text");
  EXPECT_EQ(to_string(PageKind::SCANNED_IMAGE), "scanned_image");
  EXPECT_EQ(parse_page_kind("scanned_image"), PageKind::SCANNED_IMAGE);
  EXPECT_THROW(parse_page_kind("SCANNED_IMAGE"), ValueError);
}

TEST(PdfClassification, DerivedFlagsAndPageLists) {
  const PdfClassification none;
  EXPECT_TRUE(none.is_fully_native());
  EXPECT_TRUE(none.is_fully_scanned());
  EXPECT_FALSE(none.is_mixed());
  EXPECT_TRUE(none.native_page_numbers().empty());

  SourceAnalysis analysis{"v", {std::string(25, 'x'), "short"}, {false, true}};
  const PdfClassification mixed = analysis.classification();
  EXPECT_TRUE(mixed.is_mixed());
  EXPECT_FALSE(mixed.is_fully_native());
  EXPECT_EQ(mixed.native_page_numbers(), std::vector<int>{0});
  EXPECT_EQ(mixed.scanned_page_numbers(), std::vector<int>{1});
  EXPECT_TRUE(analysis.classification(0).is_fully_native());
}

TEST(SourceAnalysisReading, TextsImagesAndKinds) {
  TempDir dir;
  FixtureDoc fx;
  const int image = fx.add_grey_image(20, 20, 128);
  PageSpec under_image;  // 500 characters beneath a full-page image
  under_image.content = "q 612 0 0 792 0 0 cm /Im0 Do Q\n";
  for (int i = 0; i < 10; ++i)
    under_image.content += fx.latin(72, 700 - 14 * i, 10, std::string(50, 'x'));
  under_image.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
  fx.add_page(under_image);
  PageSpec few;  // five characters, no images
  few.content = fx.latin(72, 700, 12, "abcde");
  fx.add_page(few);
  const int form = fx.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im0 " +
          std::to_string(image) + " 0 R >> >>",
      "/Im0 Do");
  PageSpec via_form;  // an image only inside a form XObject
  via_form.content = "/Fm0 Do";
  via_form.extra_resources = "/XObject << /Fm0 " + std::to_string(form) + " 0 R >>";
  fx.add_page(via_form);
  PageSpec no_xobjects;
  fx.add_page(no_xobjects);
  fx.save(dir / "mix.pdf");

  const auto reading = source_analysis(dir / "mix.pdf");
  EXPECT_EQ(reading->version, document_version(dir / "mix.pdf"));
  ASSERT_EQ(reading->texts.size(), 4u);
  ASSERT_EQ(reading->has_images.size(), 4u);
  EXPECT_EQ(reading->has_images[0], std::optional<bool>(true));
  EXPECT_EQ(reading->has_images[1], std::optional<bool>(false));
  EXPECT_EQ(reading->has_images[2], std::optional<bool>(false));
  EXPECT_EQ(reading->has_images[3], std::optional<bool>(false));
  EXPECT_EQ(reading->texts[1], "abcde");
  const PdfClassification c = reading->classification();
  EXPECT_EQ(c.pages[0].kind, PageKind::NATIVE_TEXT);
  EXPECT_GE(c.pages[0].char_count, 500);
  EXPECT_EQ(c.pages[1], (PageClassification{1, PageKind::SCANNED_IMAGE, 5}));
  EXPECT_EQ(c.pages[3], (PageClassification{3, PageKind::SCANNED_IMAGE, 0}));

  // Resources that are no dictionary leave the flag absent; the reading goes on.
  fixtures::RawPdf raw;
  raw.add("<< /Type /Catalog /Pages 2 0 R >>");
  raw.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  raw.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources 7 >>");
  raw.add(
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject [1 2] >> >>");
  fixtures::write_file(dir / "odd.pdf", raw.bytes());
  const auto odd = source_analysis(dir / "odd.pdf");
  EXPECT_EQ(odd->has_images, (std::vector<std::optional<bool>>{std::nullopt, std::nullopt}));

  // Lines are separated by one line feed: two lines of nine characters make
  // nineteen.
  FixtureDoc lines;
  PageSpec two_lines;
  two_lines.content = lines.latin(72, 700, 12, "abcdefghi") + lines.latin(72, 680, 12, "jklmnopqr");
  lines.add_page(two_lines);
  lines.save(dir / "lines.pdf");
  EXPECT_EQ(source_analysis(dir / "lines.pdf")->texts[0], "abcdefghi\njklmnopqr");
  EXPECT_EQ(classify_pdf(dir / "lines.pdf").pages[0],
            (PageClassification{0, PageKind::SCANNED_IMAGE, 19}));

  // The greek fixture is native, the scanned one scanned.
  EXPECT_TRUE(classify_pdf(fixtures::greek_native_pdf(dir / "g.pdf")).is_fully_native());
  const PdfClassification scanned = classify_pdf(fixtures::scanned_pdf(dir / "s.pdf"));
  EXPECT_TRUE(scanned.is_fully_scanned());
  EXPECT_EQ(source_analysis(dir / "s.pdf")->has_images[0], std::optional<bool>(true));
}

TEST(SourceAnalysisReading, ExpectedVersionAndFingerprints) {
  TempDir dir;
  const auto path = pages_pdf(dir / "a.pdf", {"abcdefghijklmnopqrstuvwxyz"});
  const std::string v = document_version(path);
  EXPECT_EQ(source_analysis(path, v)->version, v);
  EXPECT_THROW(source_analysis(path, std::string("")), SourceChangedError);
  // A different expected version is refused before the file is parsed.
  fixtures::write_file(dir / "junk.pdf", "not a pdf");
  EXPECT_THROW(source_analysis(dir / "junk.pdf", v), SourceChangedError);
  EXPECT_THROW(source_analysis(dir / "junk.pdf"), pdf::LoadError);
  EXPECT_THROW(source_analysis(dir / "missing.pdf"), std::filesystem::filesystem_error);

  // A file rewritten in place is read again under its new version.
  EXPECT_TRUE(classify_pdf(path).is_fully_native());
  pages_pdf(path, {"short"});
  const PdfClassification again = classify_pdf(path);
  EXPECT_TRUE(again.is_fully_scanned());
  EXPECT_NE(source_analysis(path)->version, v);
}

TEST(SourceAnalysisReading, MemoCacheOfFourReadings) {
  TempDir dir;
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 5; ++i) {
    files.push_back(pages_pdf(dir / ("f" + std::to_string(i) + ".pdf"),
                              {"document number " + std::to_string(i) + " with enough text"}));
  }
  const auto first = source_analysis(files[0]);
  // Another spelling of the same path hits the same entry.
  EXPECT_EQ(source_analysis(dir / "." / "f0.pdf"), first);
  for (int i = 1; i < 4; ++i) source_analysis(files[i]);
  EXPECT_EQ(source_analysis(files[0]), first);  // a hit makes it the most recent
  source_analysis(files[4]);                    // drops f1, the least recent
  EXPECT_EQ(source_analysis(files[0]), first);
  const auto f2 = source_analysis(files[2]);
  EXPECT_EQ(source_analysis(files[2]), f2);

  // Identical bytes under another path are read again.
  std::filesystem::copy_file(files[0], dir / "copy.pdf");
  const auto copy = source_analysis(dir / "copy.pdf");
  EXPECT_NE(copy, first);
  EXPECT_EQ(copy->texts, first->texts);
}

// Set from the n-th question on.
class CountingToken final : public CancelToken {
 public:
  explicit CountingToken(int set_from) : set_from_(set_from) {}
  bool is_set() const override { return ++asked_ >= set_from_; }

 private:
  int set_from_;
  mutable int asked_ = 0;
};

TEST(SourceAnalysisReading, CancellationCachesNothing) {
  TempDir dir;
  const auto path =
      pages_pdf(dir / "five.pdf", {"p0 text", "p1 text", "p2 text", "p3 text", "p4 text"});
  // Asked once when the scope opens, then before pages 0, 1, 2 and 3.
  CountingToken token(5);
  EXPECT_THROW(analysis_scope(&token, [&] { source_analysis(path); }), AnalysisCancelled);
  const auto reading = source_analysis(path);
  EXPECT_EQ(reading->texts.size(), 5u);
  EXPECT_EQ(source_analysis(path), reading);
}

// Two runs on one line, "AAA" ending at x = 96 and "BBB" set a blank away,
// with what the page draws around them: the page text parts them with a
// space where the blank is a word's, with a tab where it is a column's gap
// or an upright rule runs through it.
TEST(PageText, ACellsEdgeIsATabAndAWordSpaceASpace) {
  struct Case {
    const char* what;
    double second_x;    // where "BBB" starts; 100 leaves a narrow blank of 4 points
    const char* drawn;  // paths drawn with the runs
    const char* text;
  };
  const Case cases[] = {
      {"a narrow blank", 100, "", "AAA BBB"},
      {"a column's gap", 140, "", "AAA\tBBB"},
      {"a stroked rule in the blank", 100, "0.5 w 98 690 m 98 715 l S\n", "AAA\tBBB"},
      {"a thin filled box in the blank", 100, "97.6 690 0.8 25 re f\n", "AAA\tBBB"},
      {"a cell's outline drawn as one path", 100, "0.5 w 40 690 58 25 re S\n", "AAA\tBBB"},
      {"a rule beside the words, not between", 100, "0.5 w 150 690 m 150 715 l S\n",
       "AAA BBB"},
      {"a horizontal rule under the row", 100, "0.5 w 72 697 m 200 697 l S\n", "AAA BBB"},
      {"a tick too short for a rule", 100, "0.5 w 98 700 m 98 702 l S\n", "AAA BBB"},
      {"a rule that ends below the words", 100, "0.5 w 98 670 m 98 699 l S\n", "AAA BBB"},
      {"a thick bar", 100, "90 690 16 25 re f\n", "AAA BBB"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    FixtureDoc fx;
    PageSpec page;
    page.content = std::string(c.drawn) + fx.latin(72, 700, 12, "AAA") +
                   fx.latin(c.second_x, 700, 12, "BBB");
    fx.add_page(page);
    fx.save(dir / "runs.pdf");
    const pdf::Document doc = pdf::Document::open(dir / "runs.pdf");
    EXPECT_EQ(page_text(doc.load_page(0)), c.text) << c.what;
  }
  // A space the page draws between two words is a word space; one before a
  // word a column's gap away is a cell's edge.
  FixtureDoc fx;
  PageSpec page;
  page.content = fx.latin(72, 700, 12, "AAA BBB") + fx.latin(72, 680, 12, "AAA ") +
                 fx.latin(140, 680, 12, "BBB");
  fx.add_page(page);
  fx.save(dir / "spaces.pdf");
  EXPECT_EQ(page_text(pdf::Document::open(dir / "spaces.pdf").load_page(0)),
            "AAA BBB\nAAA\tBBB");
}

// One line of 12-point Helvetica words, each set `gaps[k]` points after the
// advance of the word before it ("A", "B" and the figures are 0.667 and 0.556
// of an em wide, "+" 0.584, "(" 0.333 and "," 0.278), as a justified line or a
// table row places them: a blank of
// 20 points is wider than a cell's edge at this size.
TEST(PageText, FigureGroupsOnASpreadLineReadAsOneNumber) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::vector<double> gaps;  // before each word after the first
    const char* text;
  };
  const Case cases[] = {
      {"a justified line spreads the phone's groups like its words",
       {"AAA", "BBB", "AAA", "697", "415", "2038", "BBB", "AAA"},
       {20, 20, 20, 20, 20, 20, 20},
       "AAA\tBBB\tAAA\t697 415 2038\tBBB\tAAA"},
      {"word gaps a little uneven, as justification leaves them",
       {"AAA", "BBB", "+30", "697", "415", "2038", "AAA", "BBB"},
       {19.5, 20.5, 20, 19.5, 20.5, 20.5, 20},
       "AAA\tBBB\t+30 697 415 2038\tAAA\tBBB"},
      {"the last group closed by a comma, the first opened by a bracket",
       {"AAA", "BBB", "AAA", "(2410", "553", "219,", "BBB", "AAA"},
       {20, 20, 20, 20, 20, 20, 20},
       "AAA\tBBB\tAAA\t(2410 553 219,\tBBB\tAAA"},
      {"the groups stand wider apart than the line's words",
       {"AAA", "BBB", "AAA", "697", "415", "2038", "BBB", "AAA"},
       {20, 20, 20, 45, 45, 20, 20},
       "AAA\tBBB\tAAA\t697\t415\t2038\tBBB\tAAA"},
      {"a label and three figure cells",
       {"AAA", "697", "415", "2038"},
       {40, 40, 40},
       "AAA\t697\t415\t2038"},
      {"a row of figures alone",
       {"120", "340", "560", "780", "900"},
       {20, 20, 20, 20},
       "120\t340\t560\t780\t900"},
      {"other blanks of unlike widths, as a table's cells leave them",
       {"AAA", "BBB", "AAA", "697", "415", "2038", "BBB", "AAA"},
       {20, 60, 20, 20, 20, 20, 90},
       "AAA\tBBB\tAAA\t697\t415\t2038\tBBB\tAAA"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ASSERT_EQ(c.gaps.size() + 1, c.words.size()) << c.what;
    FixtureDoc fx;
    PageSpec page;
    double x = 40;
    for (std::size_t k = 0; k < c.words.size(); ++k) {
      page.content += fx.latin(x, 700, 12, c.words[k]);
      double advance = 0;
      for (char ch : c.words[k]) {
        advance += ch == 'A' || ch == 'B' ? 0.667
                   : ch == '+'            ? 0.584
                   : ch == '(' || ch == ','
                       ? (ch == '(' ? 0.333 : 0.278)
                       : 0.556;
      }
      x += 12 * advance + (k < c.gaps.size() ? c.gaps[k] : 0);
    }
    fx.add_page(page);
    fx.save(dir / "spread.pdf");
    EXPECT_EQ(page_text(pdf::Document::open(dir / "spread.pdf").load_page(0)), c.text) << c.what;
  }
}

TEST(ClassifyPdf, OpenDocumentRouteAgreesWithThePathRoute) {
  TempDir dir;
  const auto path =
      pages_pdf(dir / "m.pdf", {"a page with more than twenty characters", "tiny", ""});
  const pdf::Document doc = pdf::Document::open(path);
  EXPECT_EQ(classify_pdf(doc), classify_pdf(path));
  EXPECT_EQ(classify_pdf(doc).scanned_page_numbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(classify_pdf(doc, 0).native_page_numbers(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace quorvel
