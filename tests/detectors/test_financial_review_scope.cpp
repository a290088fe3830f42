#include "detectors/financial_review_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "support/detector_support.h"

namespace quorvel::financial_review {
namespace {

using text::to_utf8;
using text::u32;

// A failed Greek value: a correct IBAN with its last digit changed.
constexpr const char* kFailed = "GR16 0110 1250 0000 0001 2300 696";
constexpr const char* kFailedToo = "GR16 0110 1250 0000 0001 2300 697";
constexpr const char* kValid = "GR16 0110 1250 0000 0001 2300 695";

std::string s(const char* a, const char* b = "", const char* c = "", const char* d = "") {
  return std::string(a) + b + c + d;
}

// The values of direct_failed_iban_spans, each checked against its text.
std::vector<std::string> direct_values(const std::u32string& t) {
  std::vector<std::string> out;
  for (const FailedIbanSpan& f : direct_failed_iban_spans(t)) {
    EXPECT_EQ(t.substr(f.start, f.end - f.start), f.text) << to_utf8(t);
    EXPECT_LT(f.anchor, f.start);
    out.push_back(to_utf8(f.text));
  }
  return out;
}

TEST(DirectFailedIbans, GreekCases) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      // A correct IBAN belongs to the IBAN detector, in groups or as one token.
      {s("IBAN: ", kValid), {}},
      {"IBAN: GR1601101250000000012300695", {}},
      // One digit changed: the value exactly as written.
      {s("IBAN: ", kFailed), {kFailed}},
      {"IBAN: GR1601101250000000012300696", {"GR1601101250000000012300696"}},
      // One look-alike letter among the last 23, Greek or Latin; not two, and
      // never in the check digits.
      {"IBAN: GR16 0110 1250 0000 0001 2300 69Ο", {"GR16 0110 1250 0000 0001 2300 69Ο"}},
      {"IBAN: GR16 0110 125O 0000 0001 2300 695", {"GR16 0110 125O 0000 0001 2300 695"}},
      {"IBAN: GR16 O110 125O 0000 0001 2300 695", {}},
      {"IBAN: GR1Ο 0110 1250 0000 0001 2300 695", {}},
      {"IBAN: GR16 Ο110 1250 0000 0001 2300 69Ι", {}},
      {"IBAN: GR160110125Ο0000000123OO695", {}},  // three in one token
      // A small look-alike in the first token is taken; in a later group it
      // ends the value, which is then too short.
      {"IBAN: GR160s10 1250 0000 0001 2300 695", {"GR160s10 1250 0000 0001 2300 695"}},
      {"IBAN: GR16 0110 1250 0000 0001 2300 6s5", {}},
      // A small country code is the capital one.
      {"IBAN: gr16 0110 1250 0000 0001 2300 696", {"gr16 0110 1250 0000 0001 2300 696"}},
      // The label in Greek capitals.
      {s("ΙΒΑΝ: ", kFailed), {kFailed}},
      // The break after the label belongs to it; the value takes one more.
      {"Λογαριασμός:\nGR16 0110 1250 0000\n0001 2300 696", {"GR16 0110 1250 0000\n0001 2300 696"}},
      {"Λογαριασμός:\nGR16 0110 1250\n0000 0001\n2300 696", {}},
      {"ΑΡΙΘΜΟΣ ΛΟΓΑΡΙΑΣΜΟΥ: GR16 0110 1250 0000 0001 2300 696",
       {"GR16 0110 1250 0000 0001 2300 696"}},
      // No label, and labels with a qualifier.
      {s("accountant: ", kFailed), {}},
      {s("IBAN 2: ", kFailed), {kFailed}},
      {s("IBAN δικαιούχου: ", kFailed), {kFailed}},
      {s("IBAN 2 ", kFailed), {}},
      // The value runs on into text, or stops at 27 compact characters.
      {s("IBAN: ", kFailed, "α"), {}},
      {s("IBAN: ", kFailed, " 1234"), {kFailed}},
      {"IBAN: 1234 5678 9012", {}},
      {"IBAN: G1601101250000000012300696", {}},
      // A label that the identifier anti-labels block.
      {s("ΚΑΕ λογαριασμού: ", kFailed), {}},
      // Two labels, two values in label order.
      {s("IBAN: ", kFailed, ", Λογαριασμός: ", kFailedToo), {kFailed, kFailedToo}},
      {"", {}},
      {"Καμία ετικέτα GR16 0110 1250 0000 0001 2300 696", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direct_values(u32(c.text)), c.want) << c.text;
  }
}

TEST(DirectFailedIbans, OtherCountries) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      // DE89 3704 0044 0532 0130 00 is correct.
      {"IBAN: DE89 3704 0044 0532 0130 01", {"DE89 3704 0044 0532 0130 01"}},
      {"IBAN: DE89 3704 0044 0532 0130 00", {}},
      // Groups until one holds other letters once 8 characters are in hand.
      {"IBAN: DE89 3704 0044 0532 0130 01 ABCD", {"DE89 3704 0044 0532 0130 01"}},
      // A bank code in letters is read whole (GB29 NWBK 6016 1331 9268 19 is
      // correct).
      {"IBAN: GB29 NWBK 6016 1331 9268 18", {"GB29 NWBK 6016 1331 9268 18"}},
      // One long token is never extended.
      {"IBAN: DE8937040044053201 3001", {"DE8937040044053201"}},
      // Fewer than 8 digits after the first four.
      {"IBAN: DE89 ABCD EFGH 1234 567", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direct_values(u32(c.text)), c.want) << c.text;
  }
}

TEST(DirectFailedIbans, OffsetsAnchorAndEarlyStop) {
  const std::u32string t = u32(s("Στοιχεία\nIBAN: ", kFailed));
  const std::vector<FailedIbanSpan> found = direct_failed_iban_spans(t);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].anchor, 9u);
  EXPECT_EQ(found[0].start, 15u);
  EXPECT_EQ(found[0].end, t.size());

  const std::u32string two = u32(s("IBAN: ", kFailed, ", IBAN: ", kFailedToo));
  int seen = 0;
  direct_failed_iban_spans(two, [&](const FailedIbanSpan&) {
    ++seen;
    return false;
  });
  EXPECT_EQ(seen, 1);
}

// ---------------------------------------------------------------- scopes

struct Hit {
  std::string text;
  std::string context;
  std::size_t anchor = 0;
  bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << "'" << h.text << "' " << h.context << " @" << h.anchor;
}

std::vector<FinancialLine> rows_of(const std::vector<std::string>& texts) {
  std::vector<FinancialLine> out;
  for (const std::string& t : texts) {
    FinancialLine line;
    line.text = u32(t);
    out.push_back(std::move(line));
  }
  return out;
}

// The matches over `lines`, each checked against the joined text.
std::vector<Hit> hits(const std::vector<FinancialLine>& lines) {
  std::u32string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined.push_back(U'\n');
    joined += lines[i].text;
  }
  std::vector<Hit> out;
  for (const FinancialMatch& m : financial_scope_matches(lines)) {
    EXPECT_EQ(joined.substr(m.start, m.end - m.start), m.text);
    out.push_back({to_utf8(m.text), m.context, m.anchor});
  }
  // The plain-text adapter gives the same values over the joined text.
  const std::vector<FailedIbanSpan> spans = failed_iban_spans(joined);
  EXPECT_EQ(spans.size(), out.size());
  for (std::size_t i = 0; i < std::min(spans.size(), out.size()); ++i) {
    EXPECT_EQ(to_utf8(spans[i].text), out[i].text);
    EXPECT_EQ(spans[i].anchor, out[i].anchor);
  }
  return out;
}

std::vector<Hit> hits(const std::vector<std::string>& texts) { return hits(rows_of(texts)); }

TEST(FinancialScopes, PlainRows) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Hit> want;
  };
  const std::string eighteen_words =
      "Η τράπεζα μας ενημερώνει ότι η κίνηση αυτή αφορά τον μήνα που πέρασε και τίποτε "
      "άλλο";
  const Case cases[] = {
      {"empty", {}, {}},
      {"direct label", {s("Κίνηση\tIBAN: ", kFailed)}, {{kFailed, "direct_label", 7}}},
      {"valid after label, then a failed one",
       {s("IBAN: ", kValid, ", ", kFailed)},
       {{kFailed, "labeled_list", 0}}},
      {"valid alone", {s("IBAN: ", kValid)}, {}},
      {"numbered list under a label",
       {"IBAN:", s("1) ", kFailed), s("2. ", kFailedToo)},
       {{kFailed, "direct_label", 0}, {kFailedToo, "labeled_list", 0}}},
      {"another word before the value", {"IBAN:", s("Ποσό ", kFailed)}, {}},
      {"fifth row after the label refused",
       {"IBAN:", s("1) ", kValid), s("2) ", kValid), s("3) ", kValid), s("4) ", kFailed),
        s("5) ", kFailedToo)},
       {{kFailed, "labeled_list", 0}}},
      {"blank row closes", {"IBAN:", "  ", s("1) ", kFailed)}, {}},
      {"strong label of another kind closes", {"IBAN:", "ΑΦΜ: 094014201", s("1) ", kFailed)}, {}},
      {"one description row",
       {"IBAN:", "Alpha Bank κατάστημα Πειραιά", kFailed},
       {{kFailed, "financial_description", 0}}},
      {"two description rows close",
       {"IBAN:", "Alpha Bank κατάστημα Πειραιά", "Alpha Bank κατάστημα Αθηνών", kFailed},
       {}},
      {"prose closes", {"IBAN:", eighteen_words, kFailed}, {}},
      {"a description with a colon closes", {"IBAN:", "Τράπεζα: Alpha Bank", kFailed}, {}},
      {"remainder conjunction keeps the list",
       {s("IBAN: ", kFailed, " και"), kFailedToo},
       {{kFailed, "direct_label", 0}, {kFailedToo, "labeled_list", 0}}},
      {"other remainder closes",
       {s("IBAN: ", kFailed, " Alpha"), kFailedToo},
       {{kFailed, "direct_label", 0}}},
      {"CR remainder closes",
       {s("IBAN: ", kFailed, "\r"), kFailedToo},
       {{kFailed, "direct_label", 0}}},
      {"two labels on one row",
       {s("IBAN: ", kFailed, " και IBAN 2: ", kFailedToo)},
       {{kFailed, "direct_label", 0}, {kFailedToo, "direct_label", 44}}},
      {"label and action word on the row",
       {s("Λογαριασμός πληρωμής ", kFailed)},
       {{kFailed, "financial_sentence", 0}}},
      {"wrapped value",
       {"IBAN: GR16 0110 1250 0000", "0001 2300 696"},
       {{"GR16 0110 1250 0000\n0001 2300 696", "direct_label", 0}}},
      {"no wrap into a strong label", {"IBAN: GR16 0110 1250 0000", "ΑΦΜ: 0001 2300 696"}, {}},
      {"no wrap into a blocked row", {"IBAN: GR16 0110 1250 0000", "ΚΑΕ 0001 2300 696"}, {}},
      {"compact length differs from the country's", {"IBAN: DE89 3704 0044 0532 0130 0"}, {}},
      {"country not in the table", {"IBAN: US12 3456 7890 1234 5678"}, {}},
      {"other country",
       {"IBAN: DE89 3704 0044 0532 0130 01"},
       {{"DE89 3704 0044 0532 0130 01", "direct_label", 0}}},
      {"glued candidate start", {"IBAN: 9GR16 0110 1250 0000 0001 2300 696"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hits(c.rows), c.want) << c.name;
  }
}

TEST(FinancialScopes, TransferSentences) {
  const std::string sentence = s("Μεταφορά 500 EUR από ", kValid, " σε ", kFailed);
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Hit> want;
  };
  const std::string filler(300, 'x');
  const Case cases[] = {
      {"transfer", {sentence}, {{kFailed, "financial_sentence", 0}}},
      {"after another row", {"Κινήσεις", sentence}, {{kFailed, "financial_sentence", 9}}},
      {"micro sign for mu",
       {s("Η µεταφορά 500 EUR από ", kValid, " σε ", kFailed)},
       {{kFailed, "financial_sentence", 0}}},
      {"no valid IBAN", {s("Μεταφορά 500 EUR από ", kFailedToo, " σε ", kFailed)}, {}},
      {"no currency", {s("Μεταφορά 500 από ", kValid, " σε ", kFailed)}, {}},
      {"no action word", {s("Ποσό 500 EUR από ", kValid, " σε ", kFailed)}, {}},
      {"longer than 320",
       {s("Μεταφορά 500 EUR ", filler.c_str(), " από ", kValid) + s(" σε ", kFailed)},
       {}},
      {"a transfer scope takes a prose row as its description",
       {s("Μεταφορά 500 EUR από ", kValid, " σε"),
        "η εντολή εκτελέστηκε σήμερα από το κατάστημα της οδού Σταδίου στην Αθήνα κατόπιν "
        "αιτήματος σας",
        kFailed},
       {{kFailed, "financial_sentence", 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hits(c.rows), c.want) << c.name;
  }
}

// Rows with boxes and blocks, as the text-layer and OCR passes build them.
TEST(FinancialScopes, RowsWithBoxesAndBlocks) {
  auto row = [](const std::string& t, double top, std::vector<std::int64_t> block = {}) {
    FinancialLine line;
    line.text = u32(t);
    line.box = LineBox{72, top, 300, top + 10};
    line.block = std::move(block);
    return line;
  };
  // Adjacent rows carry the list and the wrap.
  EXPECT_EQ(hits({row("IBAN:", 100), row(s("1) ", kFailed), 112)}),
            (std::vector<Hit>{{kFailed, "direct_label", 0}}));
  EXPECT_EQ(hits({row("IBAN: GR16 0110 1250 0000", 100), row("0001 2300 696", 112)}),
            (std::vector<Hit>{{"GR16 0110 1250 0000\n0001 2300 696", "direct_label", 0}}));
  // A row too far below, or in another block, is not adjacent: it closes
  // the scope and takes no wrap.
  const std::vector<FinancialLine> far = {row("IBAN:", 100), row(s("1) ", kFailed), 140)};
  EXPECT_TRUE(financial_scope_matches(far).empty());
  const std::vector<FinancialLine> other_block = {row("IBAN:", 100, {1, 0}),
                                                  row(s("1) ", kFailed), 112, {2, 0})};
  EXPECT_TRUE(financial_scope_matches(other_block).empty());
  const std::vector<FinancialLine> far_wrap = {row("IBAN: GR16 0110 1250 0000", 100),
                                               row("0001 2300 696", 140)};
  EXPECT_TRUE(financial_scope_matches(far_wrap).empty());
  // A row with a box and one without are never adjacent.
  std::vector<FinancialLine> mixed = {row("IBAN:", 100)};
  mixed.push_back(rows_of({s("1) ", kFailed)})[0]);
  EXPECT_TRUE(financial_scope_matches(mixed).empty());
  // Offsets are those of the joined rows.
  const std::vector<FinancialLine> offset = {row("Κίνηση", 80), row(s("IBAN: ", kFailed), 92)};
  const std::vector<FinancialMatch> m = financial_scope_matches(offset);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].anchor, 7u);
  EXPECT_EQ(m[0].start, 13u);
  EXPECT_EQ(m[0].end, 13u + u32(kFailed).size());
}

TEST(FinancialScopes, DescriptionAndAdjacency) {
  EXPECT_TRUE(description(U"Alpha Bank κατάστημα Πειραιά"));
  EXPECT_TRUE(description(u32("Τράπεζα Πειραιώς")));
  EXPECT_TRUE(description(u32("Μεταφορά χρημάτων")));
  EXPECT_FALSE(description(u32("Τράπεζα: Πειραιώς")));
  EXPECT_FALSE(description(u32("Κατάστημα Πειραιά")));
  EXPECT_FALSE(description(u32("bank a b c d e f g h i j k l")));  // 13 words
  EXPECT_TRUE(description(u32("bank a b c d e f g h i j k")));
  EXPECT_FALSE(description(u32("bank " + std::string(96, 'x'))));
  EXPECT_TRUE(description(u32("  bank " + std::string(95, 'x') + "  ")));

  FinancialLine a;
  a.text = U"IBAN:";
  FinancialLine b = a;
  EXPECT_TRUE(adjacent(a, b));
  b.block = {1};
  EXPECT_FALSE(adjacent(a, b));
}

TEST(FinancialScopes, PatternTexts) {
  EXPECT_TRUE(ACTION().search(U"η μεταφορα ποσου"));
  EXPECT_TRUE(ACTION().search(U"TRANSFERRED"));
  EXPECT_FALSE(ACTION().search(U"transferable"));
  EXPECT_TRUE(MONEY().search(U"500 eur"));
  EXPECT_TRUE(MONEY().search(U"500€"));
  EXPECT_FALSE(MONEY().search(U"eurozone"));
  EXPECT_TRUE(DETAIL().search(U"δικαιουχου"));
  EXPECT_FALSE(DETAIL().search(U"banking"));
}

// The three account ids exist as strong labels of the packaged lexicon; a
// row of any other id is incompatible with an account scope.
TEST(FinancialScopes, AccountLabelIdsOfTheLexicon) {
  for (const char* id : {"iban", "account_number", "account_number_en"}) {
    const auto& rows = trigger_records();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const LabelRecordPtr& r) {
      return r->id == id;
    })) << id;
  }
  const std::pair<const char*, const char*> labels[] = {
      {"IBAN: x", "iban"},
      {"Αριθμός Λογαριασμού: x", "account_number"},
      {"Account Number: x", "account_number_en"}};
  for (const auto& [label, id] : labels) {
    const auto prefix = strong_label_prefix(u32(label));
    ASSERT_TRUE(prefix) << label;
    EXPECT_EQ(prefix->record->id, id);
  }
  EXPECT_EQ(hits({s("Αριθμός Λογαριασμού: ", kFailed)}).size(), 1u);
  EXPECT_EQ(hits({s("Account Number: ", kFailed)}).size(), 1u);
}

}  // namespace
}  // namespace quorvel::financial_review
