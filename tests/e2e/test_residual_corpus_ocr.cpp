// The residual scan over exports of the corpus documents with the real OCR
// engine. On every page one value (a tax number or an IBAN, else a phone or
// an e-mail) is left out of the export and the others are confirmed and
// painted; on the invoice and the form one value of each page (a labelled
// name, an e-mail) is painted through a box that covers part of its glyphs
// alone, as a location fault leaves it. The scan is given every value as
// confirmed. It reports the value left out and the part left readable on
// their pages, and no hit holds the text of a painted value, but for those
// the export is listed as leaving readable; every other hit is listed as
// read inside a painted value. One text-layer file (a native
// source read as an output) covers the text-layer road.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "export/vezizeor.h"
#include "residual/residual_scan.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/printed_text.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::CorpusCase;
using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;

// The value of each page that the export leaves readable: its first tax
// number or IBAN, else (a page without one) its first phone or e-mail.
std::vector<std::size_t> left_out(const fixtures::CorpusDocument& document) {
  std::vector<std::size_t> out;
  const auto pick = [&](std::initializer_list<FindingType> kinds) {
    for (std::size_t i = 0; i < document.values.size(); ++i) {
      const CorpusValue& v = document.values[i];
      if (std::find(kinds.begin(), kinds.end(), v.type) == kinds.end()) continue;
      const bool page_done = std::any_of(
          out.begin(), out.end(), [&](std::size_t j) { return document.values[j].page == v.page; });
      if (!page_done) out.push_back(i);
    }
  };
  pick({FindingType::AFM, FindingType::IBAN});
  pick({FindingType::PHONE, FindingType::EMAIL});
  return out;
}

using fixtures::as_printed;
using fixtures::printed_letters;

// The test's own comparison: what OCR may read differently compares equal,
// and a different digit or letter does not.
TEST(AsPrinted, TakesReadingsOfOnePrintedTextAsOne) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"GR16 0110 1250", "gr1601101250", true},
      {"6912\u00A0345\u2009678", "6912345678", true},
      {"\u00B5aria@example.gr", "μaria@example.gr", true},
      {"ΑΒΕ 12", "ABE12", true},
      {"Παπαδόπουλος", "ΠΑΠΑΔΟΠΟΥΛΟΣ", true},
      {"GR16 0110 1250", "GR16 0110 1251", false},
      {"ΑΦΜ", "ΑΘΜ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(as_printed(c.a) == as_printed(c.b), c.same) << c.a << " / " << c.b;
  }
  // Its letters and digits alone: the signs around and inside a value go.
  const Case letters[] = {
      {"ΑΦΜ: 123456789.", "αφμ 123456789", true},
      {"Α.Φ.Μ.", "ΑΦΜ", true},
      {"(GR16-0110)", "GR16 0110", true},
      {"Ιωάννης,", "ΙΩΑΝΝΗΣ", true},
      {"6912-345-678", "6912-345-679", false},
      {"12.345,60 €", "12.345,66 €", false},
  };
  for (const Case& c : letters) {
    EXPECT_EQ(printed_letters(c.a) == printed_letters(c.b), c.same) << c.a << " / " << c.b;
  }
}

// A hit on the value's page that holds its text (blanks aside).
bool reported(const ResidualScanResult& result, const CorpusValue& v) {
  return std::any_of(result.findings.begin(), result.findings.end(), [&](const ResidualFinding& h) {
    return h.page_number == v.page &&
           as_printed(h.text).find(as_printed(v.text)) != std::u32string::npos;
  });
}

std::string hits_of(const ResidualScanResult& result) {
  std::string out;
  for (const ResidualFinding& h : result.findings) {
    out += "\n  p" + std::to_string(h.page_number) + " " + h.label + " \"" + h.text + "\"";
  }
  return out;
}

std::vector<Finding> as_findings(const std::vector<CorpusValue>& values) {
  std::vector<Finding> out;
  for (const CorpusValue& v : values) out.emplace_back(v.type, v.text, v.page, "regex");
  return out;
}

// A value painted through a box over the glyphs of `painted` alone, so that
// what stays readable is a value of its own whose core is `readable`: a
// labelled name whose surname is painted, an e-mail with part of its local
// part painted. The lease has neither on its pages.
struct PartBoxed {
  CorpusKind kind;
  std::string text;
  int page = 0;
  std::string painted;
  std::string readable;
};

const std::vector<PartBoxed>& part_boxed() {
  static const std::vector<PartBoxed> list = {
      {CorpusKind::invoice, "Ελένη Καραγιάννη", 0, "Καραγιάννη", "Ελένη"},
      {CorpusKind::invoice, "info@deltaemporiki.gr", 1, "in", "o@deltaemporiki.gr"},
      {CorpusKind::filled_form, "Ελένη Καραγιάννη", 0, "Καραγιάννη", "Ελένη"},
      {CorpusKind::filled_form, "e.karagianni@example.gr", 1, "e.kara", "ianni@example.gr"},
  };
  return list;
}

const PartBoxed* part_boxed_of(CorpusKind kind, const CorpusValue& v) {
  for (const PartBoxed& b : part_boxed()) {
    if (b.kind == kind && b.text == v.text && b.page == v.page) return &b;
  }
  return nullptr;
}

// A hit on the page that holds `core` (blanks aside) but not all of `text`.
bool reported_part(const ResidualScanResult& result, int page, const std::string& core,
                   const std::string& text) {
  return std::any_of(result.findings.begin(), result.findings.end(), [&](const ResidualFinding& h) {
    const std::u32string got = as_printed(h.text);
    return h.page_number == page && got.find(as_printed(core)) != std::u32string::npos &&
           got.find(as_printed(text)) == std::u32string::npos;
  });
}

// A confirmed value that the export leaves readable: confirmed here by its
// text alone, it is painted only where the export's own search binds it.
struct Unpainted {
  CorpusKind kind;
  CorpusVariant variant;
  std::string text;
  int page = 0;
  const char* cause;
};

const std::vector<Unpainted>& unpainted() {
  static const std::vector<Unpainted> list = {
      {CorpusKind::lease, CorpusVariant::scanned, "Κωνσταντίνος Αλεξίου", 0,
       "the export's OCR re-scan of the scan does not bind the name confirmed without boxes"},
      {CorpusKind::lease, CorpusVariant::scanned, "Μαρίνα Οικονομίδου", 0,
       "the export's OCR re-scan of the scan finds the name word by word and binds no phrase "
       "confirmed without boxes"},
  };
  return list;
}

const char* const kLoneGivenName =
    "«Πελάτης:» labels a company name; the field pass takes no value from it when only a "
    "given name follows, and no other check knows a lone given name";

// A value left readable that the scan does not see, and why.
const std::vector<Unpainted>& unseen() {
  static const std::vector<Unpainted> list = {
      {CorpusKind::invoice, CorpusVariant::native, "Ελένη Καραγιάννη", 0, kLoneGivenName},
      {CorpusKind::invoice, CorpusVariant::sandwich, "Ελένη Καραγιάννη", 0, kLoneGivenName},
      {CorpusKind::invoice, CorpusVariant::mixed, "Ελένη Καραγιάννη", 0, kLoneGivenName},
  };
  return list;
}

// A hit read inside a painted value: the OCR's reading of the paint or of
// its edge, which the residual evidence has to clear.
struct InsidePaint {
  CorpusKind kind;
  CorpusVariant variant;
  int page = 0;
  std::string label;
  std::string text;
  const char* cause;
};

const std::vector<InsidePaint>& inside_paint() {
  static const std::vector<InsidePaint> list = {
      {CorpusKind::invoice, CorpusVariant::sandwich, 0, "ADDRESS", "ΕΕ 8",
       "the page OCR reads the paint over «Ακτή Μιαούλη 21» as «ΕΕ 8», which the field pass "
       "takes for the value of «Διεύθυνση:»"},
  };
  return list;
}

const InsidePaint* listed_inside_paint(CorpusKind kind, CorpusVariant variant,
                                       const ResidualFinding& h) {
  for (const InsidePaint& p : inside_paint()) {
    if (p.kind == kind && p.variant == variant && p.page == h.page_number && p.label == h.label &&
        p.text == h.text) {
      return &p;
    }
  }
  return nullptr;
}

class ResidualCorpus : public ::testing::TestWithParam<CorpusCase> {
 protected:
  // The export's OCR re-scan of a page, as the program installs it.
  void SetUp() override { install_analysis_services(); }
};

TEST_P(ResidualCorpus, TheValueLeftOutIsReportedAndNoPaintedValueIs) {
  const fixtures::CorpusFile file(GetParam());
  const fixtures::CorpusDocument& document = file.document;
  const std::vector<std::size_t> readable = left_out(document);
  ASSERT_EQ(readable.size(), document.pages.size());
  const auto [kind, variant] = GetParam();
  std::vector<CorpusValue> painted;
  std::vector<Finding> to_paint;
  std::size_t part_boxed_values = 0;
  for (std::size_t i = 0; i < document.values.size(); ++i) {
    if (std::find(readable.begin(), readable.end(), i) != readable.end()) continue;
    const CorpusValue& v = document.values[i];
    painted.push_back(v);
    if (const PartBoxed* b = part_boxed_of(kind, v)) {
      to_paint.push_back(fixtures::located_value(document, v, b->painted));
      ++part_boxed_values;
    } else if (variant == CorpusVariant::acroform) {
      // No text search sees a field's value: the analysis's OCR gives it
      // with its box.
      to_paint.push_back(fixtures::located_value(document, v, v.text));
    } else {
      // Bound by the export's own search.
      to_paint.emplace_back(v.type, v.text, v.page, "regex");
    }
  }
  const bool has_part_boxed = kind == CorpusKind::invoice || kind == CorpusKind::filled_form;
  ASSERT_EQ(part_boxed_values, has_part_boxed ? document.pages.size() : 0u);
  const DetectionOptions options = fixtures::main_window_options();
  const VezizeionSummary summary =
      vezize_confirmed_findings(file.pdf, file.dir / "document_out.pdf", to_paint, options);

  const std::vector<Finding> confirmed = as_findings(document.values);
  ResidualScanArgs args;
  args.options = options;
  const ResidualScanResult result = scan_vezizeed_pdf(summary.output_path, confirmed, args);
  EXPECT_FALSE(result.clean);
  for (const std::size_t i : readable) {
    const CorpusValue& v = document.values[i];
    const Unpainted* listed = fixtures::listed_miss(unseen(), kind, variant, v);
    EXPECT_EQ(reported(result, v), listed == nullptr)
        << v.text << " p" << v.page << (listed ? listed->cause : "") << hits_of(result);
  }
  for (const CorpusValue& v : painted) {
    const PartBoxed* b = part_boxed_of(kind, v);
    if (b == nullptr) continue;
    const Unpainted* listed = fixtures::listed_miss(unseen(), kind, variant, v);
    EXPECT_EQ(reported_part(result, v.page, b->readable, v.text), listed == nullptr)
        << b->readable << " of " << v.text << " p" << v.page << (listed ? listed->cause : "")
        << hits_of(result);
  }
  for (const CorpusValue& v : painted) {
    // What the export leaves readable the scan reports; nothing else.
    const Unpainted* listed = fixtures::listed_miss(unpainted(), kind, variant, v);
    EXPECT_EQ(reported(result, v), listed != nullptr)
        << v.text << " p" << v.page << (listed ? listed->cause : "") << hits_of(result);
  }
  for (const ResidualFinding& h : result.findings) {
    EXPECT_EQ(h.extraction, Extraction::OCR) << h.text;
    // Every hit is one of the values left readable, or listed as read
    // inside a painted value.
    const auto holds = [&](const std::string& text) {
      return as_printed(h.text).find(as_printed(text)) != std::u32string::npos;
    };
    bool accounted = false;
    for (const CorpusValue& v : document.values) {
      if (v.page != h.page_number) continue;
      const bool left = std::any_of(readable.begin(), readable.end(), [&](std::size_t i) {
        return document.values[i].text == v.text && document.values[i].page == v.page;
      });
      const PartBoxed* b = part_boxed_of(kind, v);
      accounted =
          accounted || (left && holds(v.text)) || (b != nullptr && holds(b->readable)) ||
          (fixtures::listed_miss(unpainted(), kind, variant, v) != nullptr && holds(v.text));
    }
    const InsidePaint* inside = listed_inside_paint(kind, variant, h);
    EXPECT_NE(accounted, inside != nullptr)
        << "p" << h.page_number << " " << h.label << " \"" << h.text << "\""
        << (inside ? inside->cause : "") << hits_of(result);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, ResidualCorpus,
    ::testing::Values(CorpusCase{CorpusKind::lease, CorpusVariant::native},
                      CorpusCase{CorpusKind::lease, CorpusVariant::scanned},
                      CorpusCase{CorpusKind::earnings_certificate, CorpusVariant::native},
                      CorpusCase{CorpusKind::bank_statement, CorpusVariant::native},
                      CorpusCase{CorpusKind::invoice, CorpusVariant::native},
                      CorpusCase{CorpusKind::invoice, CorpusVariant::sandwich},
                      CorpusCase{CorpusKind::invoice, CorpusVariant::mixed},
                      CorpusCase{CorpusKind::filled_form, CorpusVariant::scanned},
                      CorpusCase{CorpusKind::filled_form, CorpusVariant::mixed},
                      CorpusCase{CorpusKind::filled_form, CorpusVariant::acroform}),
    [](const auto& info) { return fixtures::corpus_case_name(info.param); });

// A file whose pages keep their text layer is read from it: every value is
// reported on its glyphs, known to the scan.
TEST(ResidualCorpusTextLayer, ANativeFileIsReadFromItsTextLayer) {
  const fixtures::CorpusFile file(CorpusCase{CorpusKind::invoice, CorpusVariant::native});
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  const ResidualScanResult result =
      scan_vezizeed_pdf(file.pdf, as_findings(file.document.values), args);
  EXPECT_EQ(cache.engine_calls(), 0u);
  for (const CorpusValue& v : file.document.values) {
    EXPECT_TRUE(reported(result, v)) << v.text << " p" << v.page << hits_of(result);
  }
  const bool located =
      std::any_of(result.findings.begin(), result.findings.end(), [](const ResidualFinding& h) {
        return h.extraction == Extraction::NATIVE && !h.bbox_parts.empty();
      });
  EXPECT_TRUE(located);
}

}  // namespace
}  // namespace quorvel
