#include "names/en_ner_detect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using text::u32;
namespace fs = std::filesystem;

// A recogniser that proposes fixed entities and counts its runs.
class FixedRecognizer : public EnRecognizer {
 public:
  explicit FixedRecognizer(std::vector<EnEntity> entities, std::atomic<int>* runs = nullptr)
      : entities_(std::move(entities)), runs_(runs) {}
  std::vector<EnEntity> entities(std::u32string_view) const override {
    if (runs_) ++*runs_;
    return entities_;
  }

 private:
  std::vector<EnEntity> entities_;
  std::atomic<int>* runs_;
};

EnRecognizerLoader fixed(std::vector<EnEntity> entities, std::atomic<int>* runs = nullptr,
                         std::atomic<int>* loads = nullptr) {
  return [entities, runs, loads]() -> std::unique_ptr<const EnRecognizer> {
    if (loads) ++*loads;
    return std::make_unique<FixedRecognizer>(entities, runs);
  };
}

// The entity over the first occurrence of `part` in `text`.
EnEntity person(std::u32string_view text, std::u32string_view part, std::string label = "PERSON") {
  const std::size_t at = text.find(part);
  EXPECT_NE(at, std::u32string_view::npos);
  return {std::move(label), at, at + part.size()};
}

std::vector<std::string> names_of(const std::vector<EnNameSpan>& spans) {
  std::vector<std::string> out;
  for (const EnNameSpan& s : spans) out.push_back(s.name);
  return out;
}

class EnNerDetect : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_en_ner_for_tests();
  }
  void TearDown() override {
    reset_en_ner_for_tests();
    set_resource_dir_for_tests({});
  }
};

// ---------------------------------------------------------------- loading

TEST_F(EnNerDetect, WithoutARecogniserEveryCallReturnsNothingAndLoadsOnce) {
  std::atomic<int> loads = 0;
  reset_en_ner_for_tests([&loads]() -> std::unique_ptr<const EnRecognizer> {
    ++loads;
    throw RecognizerUnavailable("no data");
  });
  const std::u32string text = U"The agreement was signed by John Smith.";
  EXPECT_TRUE(detect_en_ner_spans(text).empty());
  EXPECT_FALSE(is_available());
  EXPECT_TRUE(detect_en_ner_spans(text, text).empty());
  EXPECT_TRUE(detect_en_ner_names({{text, 1}, {text, 2}}).empty());
  EXPECT_EQ(loads.load(), 1);
}

TEST_F(EnNerDetect, AMissingNameListTurnsRecognitionOff) {
  fixtures::TempDir empty;
  set_resource_dir_for_tests(empty.path());
  reset_en_ner_for_tests();
  EXPECT_TRUE(detect_en_ner_spans(U"Signed by John Smith").empty());
  EXPECT_FALSE(is_available());
  // Settled for good: the list appearing later changes nothing.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  EXPECT_FALSE(is_available());
}

TEST_F(EnNerDetect, OtherLoadErrorsPassToTheCallerAndAreRetried) {
  std::atomic<int> loads = 0;
  reset_en_ner_for_tests([&loads]() -> std::unique_ptr<const EnRecognizer> {
    if (++loads == 1) throw std::runtime_error("broken list");
    return std::make_unique<FixedRecognizer>(std::vector<EnEntity>{});
  });
  EXPECT_THROW(detect_en_ner_spans(U"John Smith"), std::runtime_error);
  EXPECT_TRUE(is_available());
  EXPECT_EQ(loads.load(), 2);

  fixtures::TempDir dir;
  fixtures::write_file(dir.path() / "bad.txt", "\xff\xfe");
  EXPECT_THROW(GivenNameRecognizer::from_file(dir.path() / "bad.txt"), std::runtime_error);
  fixtures::write_file(dir.path() / "blank.txt", "# nothing\n\n");
  EXPECT_THROW(GivenNameRecognizer::from_file(dir.path() / "blank.txt"), std::runtime_error);
  EXPECT_THROW(GivenNameRecognizer::from_file(dir.path() / "missing.txt"), RecognizerUnavailable);
}

TEST_F(EnNerDetect, ConcurrentFirstCallsLoadOnce) {
  std::atomic<int> loads = 0;
  const std::u32string text = U"Signed by John Smith";
  reset_en_ner_for_tests(fixed({person(text, U"John Smith")}, nullptr, &loads));
  std::vector<std::thread> threads;
  std::atomic<int> found = 0;
  for (int k = 0; k < 8; ++k) {
    threads.emplace_back([&] { found += static_cast<int>(detect_en_ner_spans(text).size()); });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(loads.load(), 1);
  EXPECT_EQ(found.load(), 8);
}

TEST_F(EnNerDetect, OnlyTextsWithThreeAsciiLettersInARowReachTheRecogniser) {
  std::atomic<int> runs = 0;
  std::atomic<int> loads = 0;
  reset_en_ner_for_tests(fixed({}, &runs, &loads));
  struct Case {
    const char* text;
    bool latin;
  };
  const Case cases[] = {
      {"Ο Γιώργος Παπαδόπουλος, ΑΦΜ 123456789", false},
      {"ab 12 cd", false},
      {"aéb", false},  // an accented letter ends the run
      {"Σύμβαση abc μεταξύ", true},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(has_latin_text(u32(c.text)), c.latin) << c.text;
    const int before = runs.load();
    EXPECT_TRUE(detect_en_ner_spans(u32(c.text)).empty());
    EXPECT_EQ(runs.load() - before, c.latin ? 1 : 0) << c.text;
  }
  EXPECT_EQ(loads.load(), 1);  // the first call loaded, even without Latin text
}

// ---------------------------------------------------------------- the shipped recogniser

TEST_F(EnNerDetect, ShippedRecogniserFindsEnglishNames) {
  ASSERT_TRUE(is_available());
  const std::u32string text =
      U"Dear Sir,\n"
      U"The agreement was signed on 3 May by John Smith and Mary-Ann O'Neil in the presence of "
      U"Dr. Robert Brown, counsel before the Supreme Court of the United States.\n"
      U"Ο εκπρόσωπος κ. JAMES O\u2019BRIEN υπέγραψε για λογαριασμό της Ludwig van Beethoven GmbH "
      U"και "
      U"ο John F. Kennedy.\n";
  const std::vector<EnNameSpan> spans = detect_en_ner_spans(text);
  const std::vector<std::string> expected = {"John Smith",           "Mary-Ann O'Neil",
                                             "Robert Brown",         "JAMES O\u2019BRIEN",
                                             "Ludwig van Beethoven", "John F. Kennedy"};
  EXPECT_EQ(names_of(spans), expected);
  for (const EnNameSpan& s : spans) {
    EXPECT_EQ(text::to_utf8(text.substr(s.start, s.end - s.start)), s.name);
  }
}

TEST_F(EnNerDetect, ShippedRecogniserEntities) {
  const auto recognizer = load_english_recognizer();
  struct Case {
    const char* text;
    std::vector<std::string> entities;
  };
  const Case cases[] = {
      {"Dear Sir", {}},
      {"Supreme Court", {}},
      {"United States", {}},
      {"John", {}},         // a given name alone
      {"John\nSmith", {}},  // never across a line
      {"John, Smith", {}},
      {"John Paul Jones Smith", {"John Paul Jones"}},  // at most two words after the given name
      {"Leonardo da Vinci", {"Leonardo da Vinci"}},
      {"Mary and John Smith", {"John Smith"}},
      {"George The Third", {}},
      {"Georgios Papadopoulos", {"Georgios Papadopoulos"}},
      {"Mr. Smith met Anna Karenina", {"Anna Karenina"}},
      {"John Smith's car", {"John Smith's"}},
      {"John Smith Address", {"John Smith"}},  // a non-name word ends the name
      {"John Smith Ltd", {"John Smith"}},
      {"John Smith Διεύθυνση", {"John Smith"}},       // so does a Greek word
      {"John Smith Tel 2101234567", {"John Smith"}},  // and a field label
      {"John Smith Tax ID: 123", {"John Smith"}},
      {"Anna Passport AB123456", {}},
      {"Mary Court", {}},
  };
  for (const Case& c : cases) {
    const std::u32string text = u32(c.text);
    std::vector<std::string> got;
    for (const EnEntity& e : recognizer->entities(text)) {
      EXPECT_EQ(e.label, "PERSON");
      got.push_back(text::to_utf8(text.substr(e.start_char, e.end_char - e.start_char)));
    }
    EXPECT_EQ(got, c.entities) << c.text;
  }
}

// ---------------------------------------------------------------- filters

TEST_F(EnNerDetect, PersonWordRules) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"John Smith", true},       {"  John Smith \n", true}, {"John", false},  // one word
      {"John Court,", false},  // cleaned, lower case in the blocklist
      {"ABC DEF", false},      // capitals, six letters
      {"ABCD EFG", true},      // seven
      {"ABC\tDEF", true},      // a tab counts towards the length
      {"John Sm1th", false},      {"J. Smith", true},        {"Mary-Ann O\u2019Neil", true},
      {"Μαρία ΣΧΟΛΗΣ", false},                            // academic noun, in any case
      {"Σχολή Μαρία", false},     {"δύο τρία", false},    // only number words
      {"Δύο Παπαδόπουλος", true}, {"john smith", false},  // no capital
      {"(John \"Smith", false},                           // capitals only after punctuation
      {"John Δικαστήριο", false},                         // Greek blocklist word, as stored
      {"John Δικαστηριο", true},                          // without its accent it is not that word
      {"Jean-Luc Picard", true},  {"John Smith_", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_en_person(u32(c.name)), c.valid) << c.name;
  EXPECT_EQ(clean_en_token(U"(\"O'Neil\"),"), U"O'Neil");
  EXPECT_EQ(clean_en_token(U"-Smith\u2019"), U"-Smith\u2019");
}

TEST_F(EnNerDetect, LabelsAndLines) {
  const std::u32string labelled = U"Ονοματεπώνυμο: John Smith";
  ASSERT_TRUE(strong_label_prefix(labelled).has_value());
  reset_en_ner_for_tests(fixed({{"PERSON", 0, labelled.size()}, person(labelled, U"John Smith")}));
  // The entity that starts inside the label goes; the value stays.
  std::vector<EnNameSpan> spans = detect_en_ner_spans(labelled);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0], (EnNameSpan{"John Smith", 15, 25}));

  // An entity running into a line that opens with another strong label goes.
  const std::u32string runs_on = U"John Smith\nΑΦΜ: 123456789";
  ASSERT_TRUE(strong_label_prefix(U"ΑΦΜ: 123456789").has_value());
  reset_en_ner_for_tests(fixed({{"PERSON", 0, 14}, {"PERSON", 0, 10}}));
  spans = detect_en_ner_spans(runs_on);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].name, "John Smith");

  // Non-name context.
  const std::u32string blocked = U"Επάγγελμα: John Smith";
  reset_en_ner_for_tests(fixed({person(blocked, U"John Smith")}));
  EXPECT_TRUE(detect_en_ner_spans(blocked).empty());

  // Other labels, blank names and spans outside the text.
  const std::u32string other = U"John  Smith";
  reset_en_ner_for_tests(
      fixed({{"ORG", 0, 11}, {"PERSON", 4, 6}, {"PERSON", 0, 99}, {"PERSON", 6, 4}}));
  EXPECT_TRUE(detect_en_ner_spans(other).empty());
}

TEST_F(EnNerDetect, ContextLinesAreReadAndNamesCutFromTheText) {
  // On the context's lines the entity runs into a line that opens with a
  // strong label; on the text's single line it does not.
  const std::u32string text = U"John Smith ΑΦΜ 123456789";
  std::u32string context = text;
  context[10] = U'\n';
  reset_en_ner_for_tests(fixed({{"PERSON", 0, 14}}));
  EXPECT_EQ(names_of(detect_en_ner_spans(text)), std::vector<std::string>{"John Smith ΑΦΜ"});
  EXPECT_TRUE(detect_en_ner_spans(text, context).empty());

  // The name comes from the text, not from the context.
  reset_en_ner_for_tests(fixed({{"PERSON", 0, 10}}));
  EXPECT_EQ(detect_en_ner_spans(U"John Smith", std::u32string_view(U"John\nSmith")),
            (std::vector<EnNameSpan>{{"John Smith", 0, 10}}));
  // A shorter context still ends the line walk.
  EXPECT_EQ(detect_en_ner_spans(U"John Smith", std::u32string_view(U"Jo")).size(), 1u);
}

TEST_F(EnNerDetect, OcrLinesJoinedBySpaces) {
  // An OCR page's words joined by spaces, the context with line feeds
  // between its lines: the name stops before the label of the next line.
  const std::u32string text = U"John Smith Address: 5 Main Street";
  std::u32string context = text;
  context[10] = U'\n';
  EXPECT_EQ(detect_en_ner_spans(text, context), (std::vector<EnNameSpan>{{"John Smith", 0, 10}}));

  // A next line that opens with a label the name words do not already stop
  // at: the name still ends before it and is kept.
  for (const std::u32string next :
       {U"Tel 2101234567", U"Mobile 6971234567", U"IBAN GR1601101250000000012300695",
        U"Passport AB1234567", U"Email: john@example.com"}) {
    const std::u32string joined = U"John Smith " + next;
    std::u32string lines = joined;
    lines[10] = U'\n';
    EXPECT_EQ(detect_en_ner_spans(joined, lines), (std::vector<EnNameSpan>{{"John Smith", 0, 10}}))
        << text::to_utf8(joined);
  }
}

TEST_F(EnNerDetect, TypedFieldLabelLineCutsTheEntity) {
  struct Case {
    const char* text;
    const char* entity;  // the recogniser's span, from the start of the text
    std::vector<EnNameSpan> expected;
  };
  const Case cases[] = {
      // The next line opens with a typed-field label: cut at that line.
      {"John Smith\nΟνοματεπώνυμο: Μαρία Οικονόμου",
       "John Smith\nΟνοματεπώνυμο",
       {{"John Smith", 0, 10}}},
      {"John Smith  \nΔ . Ο . Υ .: Αθηνών", "John Smith  \nΔ", {{"John Smith", 0, 10}}},
      {"John Smith\nCompany name= ACME", "John Smith\nCompany", {{"John Smith", 0, 10}}},
      // A strong label without a separator is no typed label: the entity
      // starts before its value and is dropped, as without the cut.
      {"John Smith\nΟνοματεπώνυμο Μαρία", "John Smith\nΟνοματεπώνυμο", {}},
      // On the entity's own line a typed label never cuts.
      {"Company: John Smith", "Company: John Smith", {}},
  };
  for (const Case& c : cases) {
    const std::u32string text = u32(c.text);
    reset_en_ner_for_tests(fixed({person(text, u32(c.entity))}));
    EXPECT_EQ(detect_en_ner_spans(text), c.expected) << c.text;
  }
}

TEST_F(EnNerDetect, NamesPairedWithTheirPages) {
  ASSERT_TRUE(is_available());
  const std::vector<std::pair<std::u32string, int>> pages = {{U"John Smith met John Smith.", 0},
                                                             {U"Καμία λατινική λέξη", 1},
                                                             {U"Witness: Anna Karenina", 2}};
  const std::vector<std::pair<std::string, int>> expected = {
      {"John Smith", 0}, {"John Smith", 0}, {"Anna Karenina", 2}};
  EXPECT_EQ(detect_en_ner_names(pages), expected);
}

}  // namespace
}  // namespace quorvel
