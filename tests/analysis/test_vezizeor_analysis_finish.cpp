// The rules with which phase 1 finishes its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "names/en_ner_detect.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

const std::string kVersion(64, '7');

// Makes a finding on page 0 that is already bound to a place. The shared version keeps
// whole-finding comparisons from failing on anything but the member under test.
Finding located(FindingType type, std::string text, std::string source, BBox box,
                std::vector<BBox> parts = {}) {
  Finding f(type, std::move(text), 0, std::move(source));
  f.bbox = box;
  f.bbox_parts = std::move(parts);
  f.source_version = kVersion;
  return f;
}

// ---------------------------------------------------------------- structured fields

TEST(JoinStructuredField, MergesAtTheFirstFindingOfItsBoundPlace) {
  // Two places with no common point: `here` ends at y = 112 and `there` starts at y = 300.
  const BBox here{100, 100, 200, 112};
  const BBox there{100, 300, 200, 312};
  // "strong_field_uncertain" leaves an identifier for review.
  const Finding review_afm = located(FindingType::AFM, "045678912", "strong_field_uncertain", here);
  const Finding high_afm = located(FindingType::AFM, "045678912", "regex", here);
  // The table depends on these confidences, which follow from the sources. If the source rules
  // change, the test stops here instead of failing row by row.
  ASSERT_EQ(review_afm.confidence(), Confidence::REVIEW);
  ASSERT_EQ(high_afm.confidence(), Confidence::HIGH);
  // The fields carry a part box that the plain findings lack, so an expected list can tell a
  // replaced or enriched finding from an untouched one.
  const Finding field_high =
      located(FindingType::AFM, "045678912", "structured_field", here, {here});
  const Finding field_review =
      located(FindingType::AFM, "045678912", "strong_field_uncertain", here, {here});
  ASSERT_EQ(field_high.confidence(), Confidence::HIGH);
  const Finding other = located(FindingType::PHONE, "2101234567", "regex", there);

  struct Case {
    const char* name;
    std::vector<Finding> findings;
    Finding field;
    std::vector<Finding> expected;
  };
  // The expected outcome when a HIGH field meets a REVIEW finding: text, source and confidence
  // stay those of the finding, and only the part boxes are taken over. The doubt about the value
  // is not lifted by the field.
  Finding review_with_boxes = review_afm;
  review_with_boxes.bbox_parts = {here};
  // The expected outcome for an all-numbers field: the flag is set, and the finding keeps its own
  // source and boxes.
  Finding covered = high_afm;
  covered.all_numbers_covered = true;
  const Finding numbers = located(FindingType::AFM, "045678912", "all_numbers", here);
  // Replacement happens in place, so the order of the list is kept: {high_afm, other} becomes
  // {field_high, other}, not {other, field_high}. A field is appended only if its place is not in
  // the list yet.
  const std::vector<Case> cases = {
      {"nowhere yet: appended", {other}, field_high, {other, field_high}},
      {"a HIGH field over a REVIEW finding lends it its boxes",
       {other, review_afm},
       field_high,
       {other, review_with_boxes}},
      {"a HIGH finding is replaced by a HIGH field",
       {high_afm, other},
       field_high,
       {field_high, other}},
      {"a HIGH finding is replaced by a REVIEW field too",
       {high_afm},
       field_review,
       {field_review}},
      {"a REVIEW finding is replaced by a REVIEW field",
       {review_afm},
       field_review,
       {field_review}},
      {"an all-numbers field only marks the finding", {high_afm, other}, numbers, {covered, other}},
      {"of two at one place only the first is touched",
       {high_afm, high_afm},
       field_high,
       {field_high, high_afm}},
  };
  for (const Case& c : cases) {
    // The join edits the list it is given, so every row works on a copy.
    std::vector<Finding> findings = c.findings;
    join_structured_field(findings, c.field);
    ASSERT_EQ(findings.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < findings.size(); ++i) {
      EXPECT_EQ(findings[i], c.expected[i]) << c.name << " at " << i;
      // Confidence is computed by a method, so it is checked besides equality of the findings.
      EXPECT_EQ(findings[i].confidence(), c.expected[i].confidence()) << c.name << " at " << i;
    }
  }
}

TEST(JoinStructuredField, ANameReplacesTheNamesThatCoverIt) {
  // `wide` covers the field on every side: 90 to 300 around 100 to 280, and 95 to 115 around 100
  // to 112. `narrow` starts at x = 150 and misses the stretch from 100 to 150, so it does not
  // cover it.
  const Finding wide = located(FindingType::NAME, "Ελένη Κωνσταντίνου", "ner", {90, 95, 300, 115});
  const Finding narrow =
      located(FindingType::NAME, "Ελένη Κωνσταντίνου", "ner", {150, 95, 300, 115});
  const Finding field =
      located(FindingType::NAME, "Ελένη Κωνσταντίνου", "structured_field", {100, 100, 280, 112});
  const Finding afm = located(FindingType::AFM, "045678912", "regex", {100, 100, 280, 112});
  std::vector<Finding> findings = {wide, afm, narrow};
  join_structured_field(findings, field);
  // `wide` is removed and the field goes to the end instead of taking its index. `afm` stays
  // although its box equals the field's, because it is of another kind.
  EXPECT_EQ(findings, (std::vector<Finding>{afm, narrow, field}));
}

// ---------------------------------------------------------------- native person entities

// The lexicons of the person rules, from the source tree.
class WithLexicons : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  // The override is taken back after each test, so it does not reach tests that need no lexicons.
  void TearDown() override { set_resource_dir_for_tests({}); }
};

using NativePersonEntities = WithLexicons;
using ReplayMixedPersonSpans = WithLexicons;

TEST_F(NativePersonEntities, SwitchesDecideWhichEvidenceIsBound) {
  fixtures::TempDir dir;
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  // One sentence with a Greek given name after a profession and an English full name, so each
  // switch has exactly one person to find.
  page.content = doc.text(72, 720, 12, "Η δικηγόρος Μαρία δήλωσε στον John Smith.");
  doc.add_page(page);
  const fs::path path = dir / "persons.pdf";
  doc.save(path);
  // The text is read back from the saved file, so the entities are searched in the same text layer
  // in which their boxes are looked up.
  const std::vector<std::pair<std::u32string, int>> texts = {
      {pdf::Document::open(path).load_page(0).text_page().text(), 0}};

  std::vector<Finding> none;
  // With both kinds of names off the call has to return before it opens the document. The path
  // does not exist, so an attempt to open it would show.
  add_native_person_entities(none, texts,
                             DetectionOptions{.afm = false, .adt = false, .names = false},
                             "/nonexistent/never-opened.pdf");
  EXPECT_TRUE(none.empty());

  std::vector<Finding> greek;
  add_native_person_entities(greek, texts, DetectionOptions{}, path);
  // The default options find the Greek name and leave "John Smith" out; the English recogniser has
  // its own switch.
  ASSERT_EQ(greek.size(), 1u);
  EXPECT_EQ(greek[0].text, "Μαρία");
  EXPECT_EQ(greek[0].source, "name_heuristic");
  ASSERT_TRUE(greek[0].bbox.has_value());
  // The text baseline is 720 points above the bottom of a 792 point page, which is 72 from the
  // top, where boxes are measured. The tolerance of 4 allows for the part of the glyph box below
  // the baseline.
  EXPECT_NEAR(greek[0].bbox->y1, 792 - 720, 4.0);

  // The Greek checks come first so that they run even where the English recogniser is missing.
  if (!is_available()) GTEST_SKIP() << "no English recogniser";
  std::vector<Finding> english;
  // The switches are reversed: Greek names off, English names on. A single finding shows that
  // neither switch brings in the other's evidence.
  add_native_person_entities(english, texts, DetectionOptions{.names = false, .en_names = true},
                             path);
  ASSERT_EQ(english.size(), 1u);
  EXPECT_EQ(english[0].text, "John Smith");
  EXPECT_EQ(english[0].source, "en_ner");
  EXPECT_TRUE(english[0].bbox.has_value());
}

// ---------------------------------------------------------------- the OCR occurrence record

OcrFinding ocr(FindingType type, std::string text, int page, Box box,
               std::string source = "ocr_page", std::optional<std::string> context = std::nullopt) {
  // Boxes are in image pixels, and the members are given by position as OcrFinding declares them.
  OcrFinding f{Finding(type, std::move(text), page, std::move(source)), box, {}, {}, {}, {}, false};
  f.finding.association_context = std::move(context);
  return f;
}

TEST(ExtendOccurrenceRecord, CoverageMatchesJoinTheRecordOnceEach) {
  const std::vector<std::pair<int, SharedOcrEvidence>> scanned = {
      {2, std::make_shared<const OcrEvidence>()}};
  // What the OCR detector reports on page 2 with the coverage targets.
  const std::vector<OcrFinding> reported = {
      ocr(FindingType::NAME, "Παπαδόπουλου", 2, {10, 10, 90, 30}),
      ocr(FindingType::NAME, "Παπαδόπουλου", 2, {10, 60, 90, 80}),
      ocr(FindingType::ADDRESS, "Ερμού 25", 2, {10, 110, 190, 130}),
  };
  // Counts the pages handed to the detector; one scanned page must give one call.
  int calls = 0;
  NameTargets seen_targets;
  // Stands in for the real detector: it ignores the words, which is why the evidence above can be
  // empty, and keeps the targets for the checks below.
  const CoverageOcrDetector detector = [&](const OcrEvidence&, const DetectionOptions&,
                                           const NameTargets& targets, int page) {
    ++calls;
    seen_targets = targets;
    EXPECT_EQ(page, 2);
    return reported;
  };
  CoverageIndex::OcrByPage record;
  // The first reported match is already recorded at the same box, but from another source.
  record[2] = {ocr(FindingType::NAME, "Παπαδόπουλου", 2, {10, 10, 90, 30}, "name_heuristic")};
  // The name is in the nominative while the page shows the genitive, so a match needs targets that
  // include inflected forms.
  const std::vector<Finding> findings = {
      Finding(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "ner")};
  // A target asked for by the user, unrelated to any finding.
  const std::optional<NameTargets> user = NameTargets{U"σμιθ"};
  extend_occurrence_record(findings, record, scanned, user, DetectionOptions{}, 200, kVersion,
                           detector);
  EXPECT_EQ(calls, 1);
  // The detector gets the user's targets joined with those derived from the findings. The derived
  // one is the genitive in lower case without accents.
  EXPECT_TRUE(seen_targets.count(U"σμιθ"));
  EXPECT_TRUE(seen_targets.count(U"παπαδοπουλου"));
  ASSERT_EQ(record[2].size(), 3u);  // the match at the known box is not added twice
  // The known entry keeps its place and source; a repeated match does not turn it into a coverage
  // finding.
  EXPECT_EQ(record[2][0].finding.source, "name_heuristic");
  EXPECT_EQ(record[2][1].box, (Box{10, 60, 90, 80}));
  // Added matches are relabelled: the detector reported "ocr_page", and the record says
  // "name_coverage".
  EXPECT_EQ(record[2][1].finding.source, "name_coverage");
  // An added name also records which finding it was derived from.
  EXPECT_FALSE(record[2][1].finding.coverage_origins.empty());
  EXPECT_EQ(record[2][2].finding.type, FindingType::ADDRESS);
  EXPECT_EQ(record[2][2].finding.source, "name_coverage");
}

TEST(ExtendOccurrenceRecord, NoTargetsLeaveTheRecordAlone) {
  const std::vector<std::pair<int, SharedOcrEvidence>> scanned = {
      {0, std::make_shared<const OcrEvidence>()}};
  CoverageIndex::OcrByPage record;
  record[0] = {ocr(FindingType::AFM, "045678912", 0, {1, 1, 2, 2})};
  // A copy made before the call, since the record is changed in place.
  const CoverageIndex::OcrByPage before = record;
  // A tax number yields no name target, and the user gives none either.
  const std::vector<Finding> findings = {Finding(FindingType::AFM, "045678912", 0, "regex")};
  // No detector: it would be an error to need one.
  extend_occurrence_record(findings, record, scanned, std::nullopt, DetectionOptions{}, 200,
                           kVersion, {});
  EXPECT_EQ(record, before);
}

// ---------------------------------------------------------------- mixed-span replay

OcrWord word(std::string text, double left, double top, LineKey line) {
  // Every word is 50 wide and 20 high. With lefts of 100, 160 and 220 there is a gap of 10 between
  // neighbours, so their boxes never overlap.
  return OcrWord{std::move(text), left, top, 50, 20, line, std::nullopt};
}

TEST_F(ReplayMixedPersonSpans, OnlyPagesWithAMixedSpanAreReplayed) {
  // Line 1: "Γιώργος Smith Ηλίας", Smith found as part of a mixed-script
  // person; line 2 the same again, with its Γιώργος found already.
  std::vector<OcrWord> words;
  // Words are numbered 3 * line + position: 0 to 2 on the line at y = 100, 3 to 5 on the line at y
  // = 300. Index 4 is therefore the second "Smith".
  for (int line = 0; line < 2; ++line) {
    const int top = 100 + 200 * line;
    // The line number is part of the key, so the two rows count as separate lines.
    const LineKey key{1, line + 1, 1};
    words.push_back(word("Γιώργος", 100, top, key));
    words.push_back(word("Smith", 160, top, key));
    words.push_back(word("Ηλίας", 220, top, key));
  }
  auto box_of = [&](int i) {
    return union_box(std::span<const OcrWord>(&words[static_cast<std::size_t>(i)], 1));
  };
  // Records a word as a name at its own box. The page is always 0, so entries for another page
  // need their number set afterwards.
  auto name_at = [&](int i, std::string source = "name_heuristic",
                     std::optional<std::string> context = std::nullopt) {
    return ocr(FindingType::NAME, words[static_cast<std::size_t>(i)].text, 0, box_of(i),
               std::move(source), std::move(context));
  };
  const auto evidence = std::make_shared<const OcrEvidence>(words);
  // Both pages share the same words, so a different outcome can come only from their records.
  const std::vector<std::pair<int, SharedOcrEvidence>> scanned = {{0, evidence}, {1, evidence}};
  CoverageIndex::OcrByPage record;
  // The context on "Smith" marks it as part of a mixed-script person. On the second line just
  // "Γιώργος" (index 3) is recorded, and the "Smith" there is left for the replay to find.
  record[0] = {name_at(0), name_at(1, "ner", "ocr_mixed_person_span:mixed"), name_at(2),
               name_at(3)};
  // Page 1: the same names, no mixed span.
  for (int i : {0, 2, 3}) {
    OcrFinding f = name_at(i);
    // name_at() wrote page 0; the entry must name the page it is filed under.
    f.finding.page_number = 1;
    record[1].push_back(f);
  }
  // The marked context on a single entry is enough to qualify a page.
  EXPECT_TRUE(has_mixed_person_span(record[0]));
  EXPECT_FALSE(has_mixed_person_span(record[1]));

  std::vector<Finding> findings;
  replay_mixed_person_spans(findings, record, scanned, 200);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].text, "Smith");
  EXPECT_EQ(findings[0].page_number, 0);
  // A replayed name is not flagged as OCR-only, although its box comes from OCR words.
  EXPECT_FALSE(findings[0].ocr_only);
  ASSERT_TRUE(findings[0].bbox.has_value());
  const Box replayed = box_of(4);
  // The finding is in points: the left edge 160 becomes 57.6, and the bottom edge 300 + 20 = 320
  // becomes 115.2 at 200 dpi.
  EXPECT_DOUBLE_EQ(findings[0].bbox->x0, replayed.x0 * 72.0 / 200);
  EXPECT_DOUBLE_EQ(findings[0].bbox->y1, replayed.y1 * 72.0 / 200);
  // The pixel record of the replay stays in the page's record.
  ASSERT_EQ(record[0].size(), 5u);
  // The new entry is appended after the four known ones and keeps its box in pixels.
  EXPECT_EQ(record[0][4].box, replayed);
  // Page 1 contains the same unrecorded "Smith", but without a mixed span its three entries stay
  // as they were.
  EXPECT_EQ(record[1].size(), 3u);
}

}  // namespace
}  // namespace quorvel
