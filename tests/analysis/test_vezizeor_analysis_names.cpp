// The name coverage pass over native page texts, a real text layer and the
// cached words of scanned pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "lexicons/name_matching.h"
#include "pdf/pdf_engine.h"
#include "support/ocr_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;

// The source decides what part a NAME plays in the pass. In the cases below "ner",
// "name_heuristic" and "regex" names act as seeds, while "en_ner" and "name_coverage" names do
// not.
Finding name(const std::string& text, int page, const char* source) {
  return Finding(FindingType::NAME, text, page, source);
}

// The (text, page) of each finding added after the first `before`.
std::vector<std::pair<std::string, int>> added(const std::vector<Finding>& findings,
                                               std::size_t before) {
  // This relies on the pass appending its findings and leaving the given ones in front. If
  // `before` is not below the size, the result is empty.
  std::vector<std::pair<std::string, int>> out;
  for (std::size_t i = before; i < findings.size(); ++i) {
    out.emplace_back(findings[i].text, findings[i].page_number);
  }
  return out;
}

using Texts = std::vector<std::pair<std::u32string, int>>;

// The findings are taken by value, so the caller's case data stays untouched and its size still
// marks where the added findings begin. No geometry path is set here, so the pass works on text
// alone and reports a text once per page, however often it occurs.
std::vector<Finding> run_on_texts(std::vector<Finding> findings, const Texts& texts) {
  NameCoverageInputs inputs;
  inputs.native_page_texts = texts;
  add_name_coverage_findings(findings, inputs);
  return findings;
}

TEST(NameCoverageFindings, RepeatsOfContextNamesOnNativePages) {
  using Added = std::vector<std::pair<std::string, int>>;
  // `texts` pairs a page's text with its page number, and the numbers may have gaps. `expected`
  // lists only what the pass adds, in the order it adds it, so a change of order fails a case too.
  struct Case {
    const char* name;
    std::vector<Finding> findings;
    Texts texts;
    Added expected;
  };
  // Two rules interact in these cases. A seed's own text is blanked on the seed's page, and what
  // is left is searched for words that match a seed word, inflected forms included. With the seed
  // "Γεώργιος Παπαδόπουλος" on page 0, the full name there gives nothing, but "Παπαδόπουλου" on
  // page 2 gives one finding. Blanking follows the list order, so swapping two seeds that share a
  // word can change the result.
  const std::vector<Case> cases = {
      {"no context seed: nothing, however many names",
       {name("Γεώργιος Παπαδόπουλος", 0, "en_ner"), name("Μαρία Νικολάου", 0, "name_coverage")},
       {{U"Γεώργιος Παπαδόπουλος και Μαρία Νικολάου", 0}},
       {}},
      {"a genitive of the surname on a later page",
       {name("Γεώργιος Παπαδόπουλος", 0, "ner")},
       {{U"Ο Γεώργιος Παπαδόπουλος υπογράφει.", 0}, {U"Η σύμβαση του Παπαδόπουλου.", 2}},
       {{"Παπαδόπουλου", 2}}},
      {"the seed's own text is masked on its page, also where it was not found",
       {name("Γεώργιος Παπαδόπουλος", 0, "name_heuristic")},
       {{U"Γεώργιος Παπαδόπουλος, ξανά Γεώργιος Παπαδόπουλος.", 0}},
       {}},
      {"a seed word alone on the seed's page is a repeat",
       {name("Γεώργιος Παπαδόπουλος", 0, "ner")},
       {{U"Γεώργιος Παπαδόπουλος. Ο κ. Παπαδόπουλος δήλωσε.", 0}},
       {{"Παπαδόπουλος", 0}}},
      {"one finding per distinct token text and page; written forms apart",
       {name("Μαρία Νικολάου", 1, "ner")},
       {{U"Νικολάου, Νικολάου και ΝΙΚΟΛΑΟΥ.", 0}, {U"Νικολάου", 3}},
       {{"Νικολάου", 0}, {"ΝΙΚΟΛΑΟΥ", 0}, {"Νικολάου", 3}}},
      {"a NAME of the same text on the page blocks it; a company name does not",
       {name("Μαρία Νικολάου", 5, "ner"), name("Νικολάου", 0, "en_ner"),
        Finding(FindingType::COMPANY_NAME, "Νικολάου", 1, "regex")},
       {{U"Νικολάου", 0}, {U"Νικολάου", 1}},
       {{"Νικολάου", 1}}},
      {"masks run in list order: the one-word seed first breaks the two-word one",
       {name("Γιώργος", 0, "ner"), name("Γιώργος Δημητρίου", 0, "ner")},
       {{U"Γιώργος Δημητρίου", 0}},
       {{"Δημητρίου", 0}}},
      {"the two-word seed first blanks both words",
       {name("Γιώργος Δημητρίου", 0, "ner"), name("Γιώργος", 0, "ner")},
       {{U"Γιώργος Δημητρίου", 0}},
       {}},
      {"a label's name in capitals: its mixed-case writing with accents elsewhere is a repeat",
       {name("ΚΑΡΑΘΑΝΑΣΗ", 0, "regex")},
       {{U"Επώνυμο: ΚΑΡΑΘΑΝΑΣΗ\nΗ αιτούσα\nΆλκηστις Καραθανάση", 0}},
       {{"Καραθανάση", 0}}},
      {"the surname's and the given name's labels: their repeats side by side are also listed whole",
       {name("ΚΑΡΑΘΑΝΑΣΗ", 0, "regex"), name("ΑΛΚΗΣΤΙΣ", 0, "regex")},
       {{U"Επώνυμο: ΚΑΡΑΘΑΝΑΣΗ\nΌνομα: ΑΛΚΗΣΤΙΣ\nΗ αιτούσα\nΆλκηστις Καραθανάση\n"
         U"και πάλι Άλκηστις Καραθανάση",
         0}},
       {{"Άλκηστις", 0}, {"Καραθανάση", 0}, {"Άλκηστις Καραθανάση", 0}}},
      {"repeats of label names on two lines, after a comma, of one word twice: words only",
       {name("ΚΑΡΑΘΑΝΑΣΗ", 0, "regex"), name("ΑΛΚΗΣΤΙΣ", 0, "regex")},
       {{U"Άλκηστις\nΚαραθανάση, Άλκηστις, Καραθανάση Καραθανάση", 0}},
       {{"Άλκηστις", 0}, {"Καραθανάση", 0}}},
      {"a repeat of a context name beside a label name's: words only",
       {name("ΚΑΡΑΘΑΝΑΣΗ", 0, "regex"), name("Άλκηστις Μαυρίδου", 1, "ner")},
       {{U"Άλκηστις Καραθανάση", 0}},
       {{"Άλκηστις", 0}, {"Καραθανάση", 0}}},
      {"a label's two-word name is blanked on its page like a context name",
       {name("Κωνσταντινίδης Ορέστης", 0, "regex")},
       {{U"Κωνσταντινίδης Ορέστης", 0}, {U"του Κωνσταντινίδη", 1}},
       {{"Κωνσταντινίδη", 1}}},
      {"a finding of another kind from a label is no seed",
       {Finding(FindingType::ADDRESS, "Κολοκοτρώνη 61", 0, "regex")},
       {{U"Κολοκοτρώνη 61", 0}, {U"ο Κολοκοτρώνη", 1}},
       {}},
      {"a seed inside a longer word blanks only its part",
       {name("Μαρία", 0, "ner"), name("Ελένη Παπαδάκη", 4, "ner")},
       {{U"ΜαρίαΠαπαδάκη", 0}},
       {{"Παπαδάκη", 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Finding> out = run_on_texts(c.findings, c.texts);
    // Slicing at the input size compares the additions alone. The case name is printed on failure
    // because the loop runs all cases inside one test.
    EXPECT_EQ(added(out, c.findings.size()), c.expected) << c.name;
  }
}

TEST(NameCoverageFindings, CoverageFindingsAreReviewFindingsWithTheirSeedsLineage) {
  Finding seed = name("Γεώργιος Παπαδόπουλος", 0, "ner");
  // The seed gets a box and a version so that the checks below mean something: a coverage finding
  // that copied its seed would carry both.
  seed.bbox = BBox{72, 100, 200, 112};
  seed.source_version = std::string(64, 'd');
  const std::vector<Finding> out =
      run_on_texts({seed}, {{U"Γεώργιος Παπαδόπουλος", 0}, {U"του Παπαδόπουλου", 1}});
  // Entry 0 is the seed. Its full name on page 0 is blanked, so the genitive on page 1 is the one
  // addition, and the assertion protects the access to `out[1]`.
  ASSERT_EQ(out.size(), 2u);
  const Finding& covered = out[1];
  EXPECT_EQ(covered.type, FindingType::NAME);
  EXPECT_EQ(covered.source, "name_coverage");
  // A repeat is inferred from another finding, so it is left for a person to confirm.
  EXPECT_EQ(covered.confidence(), Confidence::REVIEW);
  EXPECT_FALSE(covered.ocr_only);
  EXPECT_FALSE(covered.bbox.has_value());
  EXPECT_FALSE(covered.source_version.has_value());
  // The new finding names its own source as "name_coverage" and keeps the seed's source here, so
  // the lineage from "ner" is not lost.
  ASSERT_EQ(covered.coverage_origins.size(), 1u);
  EXPECT_EQ(covered.coverage_origins[0].source, "ner");
}

TEST(NameCoverageFindings, ASeedWithANonNameWordGivesNoTargetsButIsStillMasked) {
  // "Σύνολο" is a non-name word: the seed is no seed, and with no other seed
  // nothing is added.
  const std::vector<Finding> alone =
      run_on_texts({name("Σύνολο Παπαδόπουλος", 0, "ner")}, {{U"Παπαδόπουλος", 1}});
  // The one finding is the input itself. Page 1 holds the surname, so an addition would show if
  // the blocked seed gave targets.
  EXPECT_EQ(alone.size(), 1u);
  // With a real seed of the same surname, the blocked seed's text is still
  // blanked on its own page, so only the other page gains a finding.
  const std::vector<Finding> both =
      run_on_texts({name("Σύνολο Παπαδόπουλος", 0, "ner"), name("Γεώργιος Παπαδόπουλος", 3, "ner")},
                   {{U"Σύνολο Παπαδόπουλος", 0}, {U"Παπαδόπουλος", 1}});
  // Both inputs stay in front, hence the 2. The surname on page 0 matches the real seed from page
  // 3, yet it lies inside the blocked seed's blanked text, which leaves page 1 alone.
  EXPECT_EQ(added(both, 2), (std::vector<std::pair<std::string, int>>{{"Παπαδόπουλος", 1}}));
}

// A page with "Παπαδόπουλος" three times on three lines, the first inside
// the seed's full name.
PageSpec three_repeats_page(FixtureDoc& doc, int rotate) {
  // Rotation is a property of the page and not of its content, so both pages of the test hold the
  // same text at the same content coordinates.
  PageSpec page;
  page.rotate = rotate;
  page.content = doc.text(72, 720, 12, "Γεώργιος Παπαδόπουλος") +
                 doc.text(72, 690, 12, "Ο Παπαδόπουλος δηλώνει") +
                 doc.text(72, 660, 12, "Παπαδόπουλος και πάλι") +
                 doc.text(72, 630, 12, "Παπαδόπουλος τέλος");
  return page;
}

// The page's text layer as the native detectors see it.
std::u32string page_text(const fs::path& path, int index) {
  // The document, page and text page are temporaries that live until the end of this expression.
  // Returning the string by value keeps the text after they are gone.
  return pdf::Document::open(path).load_page(index).text_page().text();
}

TEST(NameCoverageFindings, EachVisibleOccurrenceOnANativePageIsPlacedOnItsCharacters) {
  TempDir dir;
  FixtureDoc doc;
  doc.add_page(three_repeats_page(doc, 0));
  doc.add_page(three_repeats_page(doc, 90));
  const fs::path path = dir / "repeats.pdf";
  doc.save(path);
  // The texts are read back from the saved file, the same one given as the geometry path below.
  // Text and character positions therefore describe the same document.
  const Texts texts = {{page_text(path, 0), 0}, {page_text(path, 1), 1}};

  std::vector<Finding> findings = {name("Γεώργιος Παπαδόπουλος", 0, "ner")};
  NameCoverageInputs inputs;
  inputs.native_page_texts = texts;
  // With a geometry path the pass gives one finding for each place. Without it, the three surnames
  // left on page 0 would fold into a single finding.
  inputs.native_geometry_path = path;
  add_name_coverage_findings(findings, inputs);

  // Page 0: the seed's own occurrence is masked, the three others are placed.
  // Page 1 has no seed of its own, so nothing is masked: the first name and
  // the four surnames are all repeats, the first name discovered first.
  std::vector<Finding> page0;
  std::vector<std::string> page1_texts;
  // Index 0 is the seed that was passed in, so the additions start at 1.
  for (std::size_t i = 1; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].source, "name_coverage");
    if (findings[i].page_number == 0) {
      page0.push_back(findings[i]);
    } else {
      page1_texts.push_back(findings[i].text);
    }
  }
  ASSERT_EQ(page0.size(), 3u);
  // The index also gives the expected line. For a baseline of 690 the top of the box is near 792 -
  // 690 - 12 = 90, counted down from the top of the page, and the next two are near 120 and 150.
  // The findings must therefore come in reading order.
  for (std::size_t i = 0; i < page0.size(); ++i) {
    EXPECT_EQ(page0[i].text, "Παπαδόπουλος");
    ASSERT_TRUE(page0[i].bbox.has_value()) << i;
    // Lines at baselines 690, 660 and 630 points up a page 792 points high.
    EXPECT_NEAR(page0[i].bbox->y0, 792 - 690 - 12 + 30.0 * i, 6.0) << i;
    // The surname has 12 letters set at 12 points. A width above 40 points shows that the box
    // spans the word and not a single character.
    EXPECT_GT(page0[i].bbox->x1 - page0[i].bbox->x0, 40.0) << i;
  }
  EXPECT_EQ(page1_texts, (std::vector<std::string>{"Γεώργιος", "Παπαδόπουλος", "Παπαδόπουλος",
                                                   "Παπαδόπουλος", "Παπαδόπουλος"}));
}

// The OCR page detector as the pass uses it, over simple word lists: every
// word that is a target becomes a NAME finding, and every word "ΑΦΜ" an AFM
// finding that the pass must drop.
std::vector<OcrFinding> detect_targets(const OcrEvidence& words, const DetectionOptions&,
                                       const NameTargets& targets, int page) {
  // The signature is the one the pass expects of `detect_ocr_page`. The options parameter stays
  // unnamed because this stand-alone detector needs just the words, the targets and the page.
  std::vector<OcrFinding> out;
  for (const OcrWord& w : words) {
    // An OCR word stores its corner and its size, whereas a box takes two corners, so width and
    // height are added to left and top.
    const Box box{w.left, w.top, w.left + w.width, w.top + w.height};
    if (w.text == "ΑΦΜ") {
      out.push_back(OcrFinding{
          Finding(FindingType::AFM, w.text, page, "ocr_page"), box, {}, {}, {}, {}, false});
    } else if (matches_target(text::to_u32(w.text), targets)) {
      // The source is deliberately not "name_coverage": the test can then see that the pass
      // relabels what the detector returns.
      out.push_back(OcrFinding{
          Finding(FindingType::NAME, w.text, page, "name_heuristic"), box, {}, {}, {}, {}, false});
    }
  }
  return out;
}

TEST(NameCoverageFindings, ScannedPagesGiveTheNameResultsOfTheOcrDetector) {
  auto words = [](std::vector<std::string> texts) {
    // Words are 80 pixels wide and start 100 apart, so they stand on one row without overlapping.
    std::vector<OcrWord> list;
    int x = 10;
    for (std::string& t : texts) {
      list.push_back(fixtures::ocr_word(std::move(t), x, 10, 80, 20));
      x += 100;
    }
    return std::make_shared<const OcrEvidence>(std::move(list));
  };
  // The page order 4, 2, 6 is unsorted on purpose, since the result must follow this list and not
  // the page numbers. Page 4 mixes a word that is no target, a genitive that matches and an AFM
  // finding to drop. Page 2 holds the same name twice, and page 6 a name that is known already.
  const std::vector<std::pair<int, SharedOcrEvidence>> scanned = {
      {4, words({"του", "Παπαδόπουλου", "ΑΦΜ"})},
      {2, words({"Παπαδόπουλος", "Παπαδόπουλος"})},
      {6, words({"Παπαδόπουλος"})},
  };
  // The pages are detected on several threads when asked, and joined in
  // their order all the same.
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    // The first finding is the seed, on a page that is not among the scanned ones. The second has
    // the text and page of the word on page 6 and so blocks it.
    std::vector<Finding> findings = {name("Γεώργιος Παπαδόπουλος", 0, "ner"),
                                     name("Παπαδόπουλος", 6, "ocr_page")};
    findings[1].ocr_only = true;  // known already, OCR flag and all
    NameCoverageInputs inputs;
    inputs.scanned_words_by_page = scanned;
    inputs.detect_ocr_page = detect_targets;
    inputs.workers = workers;
    add_name_coverage_findings(findings, inputs);
    // Page 4 comes before page 2 as in the input. Two equal words on page 2 give one finding, and
    // page 6 adds nothing. Both worker counts have to meet the same list.
    EXPECT_EQ(added(findings, 2), (std::vector<std::pair<std::string, int>>{
                                      {"Παπαδόπουλου", 4}, {"Παπαδόπουλος", 2}}));
    for (std::size_t i = 2; i < findings.size(); ++i) {
      EXPECT_EQ(findings[i].source, "name_coverage");
      EXPECT_EQ(findings[i].coverage_origins.size(), 1u);
    }
  }
}

TEST(NameCoverageFindings, ScannedPagesWithoutADetectorAreAnError) {
  const std::vector<std::pair<int, SharedOcrEvidence>> scanned = {
      {0, std::make_shared<const OcrEvidence>()}};
  // The context name gives the pass something to look for. The scanned page has an empty word
  // list, but a missing detector is still reported and not passed over.
  std::vector<Finding> findings = {name("Γεώργιος Παπαδόπουλος", 1, "ner")};
  NameCoverageInputs inputs;
  inputs.scanned_words_by_page = scanned;
  inputs.detect_ocr_page = nullptr;
  EXPECT_THROW(add_name_coverage_findings(findings, inputs), std::logic_error);
}

}  // namespace
}  // namespace quorvel
