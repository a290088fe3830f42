// A two-page Greek letter read by real OCR: the typed name target, the
// labelled name replayed in prose, and an English party name, exported by
// the confirmed export with every found word painted and the labels left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "location/occurrences.h"
#include "names/en_ner_detect.h"
#include "names/pdf_ocr_pipeline_names.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The surname stands twice on page 1, once beside its label and once bare in prose, and the typed
// name stands twice in prose. The replay and the typed target depend on these repeats, so a change
// to the wording changes the expected lists below.
fs::path greek_letter_pdf(const fs::path& path) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec first;
  first.media_box = {0, 0, 595, 842};
  first.content = doc.text(72, 770, 14, "Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος") +
                  doc.text(72, 720, 12, "Με την παρούσα ο κύριος Κωνσταντίνου δηλώνει") +
                  doc.text(72, 700, 12, "ότι συμφωνεί με τους όρους της σύμβασης.") +
                  doc.text(72, 650, 12, "Την επιστολή υπογράφει ο Παπαδόπουλος") +
                  doc.text(72, 630, 12, "ενώπιον του μάρτυρα Κωνσταντίνου σήμερα.");
  doc.add_page(first);
  fixtures::PageSpec second;
  second.media_box = {0, 0, 595, 842};
  second.content = doc.text(72, 770, 14, "Αντισυμβαλλόμενος: John Smith") +
                   doc.text(72, 720, 12, "Η σύμβαση ισχύει από σήμερα.");
  doc.add_page(second);
  doc.save(path);
  return path;
}

std::vector<std::string> texts_of(const std::vector<OcrFinding>& found) {
  std::vector<std::string> out;
  for (const OcrFinding& f : found) out.push_back(f.finding.text);
  return out;
}

class GreekLetterOcr : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  // The recogniser is dropped as well as the folder, so one loaded from these resources does not
  // live on into the next test.
  void TearDown() override {
    reset_en_ner_for_tests();
    set_resource_dir_for_tests({});
  }
};

TEST_F(GreekLetterOcr, NameEvidenceIsFoundAndPainted) {
  fixtures::TempDir dir;
  const fs::path pdf = greek_letter_pdf(dir / "letter.pdf");
  const std::vector<Image> renders = fixtures::renders(pdf, DEFAULT_DPI);
  ASSERT_EQ(renders.size(), 2u);
  const std::vector<OcrWord> page1 = ocr_words(renders[0]);
  const std::vector<OcrWord> page2 = ocr_words(renders[1]);
  // Returns the first exact match at or after from. A miss records a failure without stopping the
  // test and gives words.size(), so a caller must check the index before reading through it.
  const auto index_of = [&](const std::vector<OcrWord>& words, std::string_view text,
                            std::size_t from = 0) {
    for (std::size_t i = from; i < words.size(); ++i) {
      if (words[i].text == text) return i;
    }
    ADD_FAILURE() << "not read: " << text;
    return words.size();
  };

  // The labelled value stands for the detection of page 1.
  const std::size_t given = index_of(page1, "Γεώργιος");
  // Stops the test before the next line reads past the end, which covers a missed word too, since
  // index_of then returns page1.size().
  ASSERT_LT(given + 1, page1.size());
  ASSERT_EQ(page1[given + 1].text, "Παπαδόπουλος");
  const std::vector<OcrWord> value(page1.begin() + given, page1.begin() + given + 2);
  // Built by hand on page 0 with the union of both word boxes, in the pixels of the render. The
  // surname inside it is what the replay has to find again further down.
  OcrFinding labelled{Finding(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "regex"),
                      union_box(value),
                      {},
                      {},
                      {},
                      {},
                      false};

  // The typed target, on every word of the page.
  const NameTargets targets = build_targets(std::vector<std::string>{"Κωνσταντίνου"});
  const ExplicitOcrNameTargets index(targets);
  std::vector<OcrFinding> typed;
  for (const OcrWord& w : page1) {
    // Each word is tested alone and an empty optional means no match. The list therefore follows
    // the order in which OCR returned the words.
    if (auto f = ocr_name_target(w, &targets, 0, {.explicit_ocr_targets = &index})) {
      typed.push_back(*f);
    }
  }
  // One hit comes from the line with the gentleman and one from the line with the witness. A third
  // entry would mean that some other word matched the target.
  ASSERT_EQ(texts_of(typed), (std::vector<std::string>{"Κωνσταντίνου", "Κωνσταντίνου"}));
  for (const OcrFinding& f : typed) {
    EXPECT_EQ(f.finding.confidence(), Confidence::HIGH);
    EXPECT_EQ(f.finding.source, finding_source::name);
  }

  std::vector<OcrFinding> discoveries = typed;
  discoveries.push_back(labelled);
  // The replay is given the typed and the labelled findings together. The bare surname in prose
  // comes back, while words that already belong to a finding are not returned a second time.
  const std::vector<OcrFinding> replayed = replay_ocr_name_evidence(page1, discoveries, {});
  ASSERT_EQ(texts_of(replayed), (std::vector<std::string>{"Παπαδόπουλος"}));
  // The search starts at given + 2 to pass over the surname in the labelled value, which would
  // otherwise be the first match.
  const std::size_t prose = index_of(page1, "Παπαδόπουλος", given + 2);
  EXPECT_EQ(replayed[0].box, union_box(std::span(&page1[prose], 1)));
  // A replayed surname rests on a match with another finding, so it ranks below the typed hits,
  // which are HIGH.
  EXPECT_EQ(replayed[0].finding.confidence(), Confidence::REVIEW);

  reset_en_ner_for_tests();  // the shipped given-name recogniser
  // The page number 1 counts from zero. It is stored in the findings and later picks the render
  // and the label page.
  const std::vector<OcrFinding> english = find_en_ner_ocr_findings(page2, 1);
  ASSERT_EQ(texts_of(english), (std::vector<std::string>{"John", "Smith"}));

  // Converted to points and exported.
  std::vector<OcrFinding> all = typed;
  all.push_back(labelled);
  all.insert(all.end(), replayed.begin(), replayed.end());
  all.insert(all.end(), english.begin(), english.end());
  const std::string version = document_version(pdf);
  std::vector<Finding> findings;
  for (const OcrFinding& of : all) {
    Finding f = from_ocr(of, DEFAULT_DPI, true);
    // The findings carry the version of the very file that is exported, taken before the export
    // writes its output.
    f.source_version = version;
    findings.push_back(f);
  }
  const fs::path output = dir / "letter_out.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(pdf, output, findings);
  // Guards the loops below, which index outcomes by the position in all.
  ASSERT_EQ(summary.outcomes.size(), findings.size());
  const std::vector<Image> written = fixtures::renders(output, DEFAULT_DPI);
  ASSERT_EQ(written.size(), 2u);

  // Every ink pixel of each found word lies in a painted box.
  for (std::size_t k = 0; k < all.size(); ++k) {
    const PaintOutcome& o = summary.outcomes[k];
    ASSERT_EQ(o.status, PaintStatus::painted) << o.finding;
    const Image& source = renders[static_cast<std::size_t>(all[k].finding.page_number)];
    // Compares the source render with the painted boxes in the same pixel frame. An empty result
    // means that no ink of the found box was left outside them; otherwise it holds the place of a
    // missed pixel.
    const std::optional<fixtures::Ink> missed =
        fixtures::unpainted_ink(source, all[k].box, o.painted_boxes);
    ASSERT_FALSE(missed) << o.finding << " at " << missed->x << "," << missed->y;
  }
  // The labels stay readable: no painted box touches a label word, and the
  // copy's OCR still reads the first one.
  const auto untouched = [&](const std::vector<OcrWord>& words, std::string_view label, int page) {
    const OcrWord& w = words[index_of(words, label)];
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (all[k].finding.page_number != page) continue;
      for (const Box& p : summary.outcomes[k].painted_boxes) {
        // The right and bottom edges of a painted box count as covered pixels, while a word ends
        // just before left + width. For a word at left 100 and width 40, a box ending at 99 or
        // starting at 140 is clear, and one ending at 100 touches it.
        EXPECT_TRUE(p.x1 < w.left || p.x0 >= w.left + w.width || p.y1 < w.top ||
                    p.y0 >= w.top + w.height)
            << label;
      }
    }
  };
  untouched(page1, "Ονοματεπώνυμο:", 0);
  untouched(page2, "Αντισυμβαλλόμενος:", 1);
  const std::vector<OcrWord> after1 = ocr_words(written[0]);
  const std::vector<OcrWord> after2 = ocr_words(written[1]);
  // Beside a painted box OCR may read a label's capital in lower case.
  const auto read = [](const std::vector<OcrWord>& words, std::string_view text) {
    // Both sides are normalised, so a name that survived in another letter case would still be
    // found by the negative checks below.
    return std::any_of(words.begin(), words.end(), [&](const OcrWord& w) {
      return normalize_word(w.text) == normalize_word(text);
    });
  };
  EXPECT_TRUE(read(after1, "Ονοματεπώνυμο:"));
  EXPECT_FALSE(read(after1, "Παπαδόπουλος"));
  EXPECT_FALSE(read(after1, "Κωνσταντίνου"));
  EXPECT_FALSE(read(after2, "Smith"));
}

}  // namespace
}  // namespace quorvel
