// A corpus of generated Greek documents of five kinds (an earnings
// certificate with tables, a lease in prose, a bank statement, an invoice and
// a filled form), each with the values a person would mark on it, written as
// a native file, a scan, a mixed file, a file with an OCR sandwich page and,
// for the form, a filled AcroForm.
//
// Every document has two pages: the first on an A4 box whose corner is
// (100, 100), the second an A4 page shown turned by /Rotate 90. Every
// variant shows each page as the native file shows it, so one set of road
// pages describes them all.
#pragma once

#include <array>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/detector.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

// The ruled table is a payments list ruled between every row and column,
// with the dates, payees' names and amounts in its cells. The ruled
// statement is no kind of the corpus roads (kCorpusKinds): a bank statement
// whose movements stand in a table ruled in four columns (date, description
// naming the other party, debit, credit) below the holder's name, address,
// IBAN, phone and card; see ruled_statements.
enum class CorpusKind {
  earnings_certificate,
  lease,
  bank_statement,
  invoice,
  filled_form,
  ruled_table,
  ruled_statement
};
inline constexpr std::array<CorpusKind, 6> kCorpusKinds = {
    CorpusKind::earnings_certificate, CorpusKind::lease,
    CorpusKind::bank_statement,       CorpusKind::invoice,
    CorpusKind::filled_form,          CorpusKind::ruled_table};
std::string_view to_string(CorpusKind kind);

// How the pages of a document are written.
enum class CorpusVariant {
  // Text in DejaVu Sans on every page.
  native,
  // Every page a 300 DPI render of the native page, as a scanner gives it
  // back (scanner_image), with no text layer.
  scanned,
  // The same at 200 DPI.
  scanned_200dpi,
  // A worn scan at 200 or 300 DPI: grey, skewed by 0.4 degrees, lightly
  // blurred, with light noise, JPEG-coded (scanner_image with ScanFlaws).
  worn_200dpi,
  worn_300dpi,
  // The first page scanned, the other native.
  mixed,
  // The first page native, the other scanned.
  second_scanned,
  // The first page its scan under the same text drawn invisibly (render
  // mode 3) where the native page prints it, as OCR tools write a searchable
  // copy; the other page native.
  sandwich,
  // The labels native, every value the appearance of a filled text field of
  // an AcroForm and nowhere in the page contents.
  acroform,
};
std::string_view to_string(CorpusVariant variant);

// One value a person would mark: its kind, its text as printed, its page,
// and the index of the pieces that print it (its place in `values`).
struct CorpusValue {
  FindingType type;
  std::string text;
  int page = 0;
};

// Hands out value pieces in order, each value kept with its kind and page.
class Marks {
 public:
  explicit Marks(std::vector<CorpusValue>& values) : values_(values) {}
  void on_page(int page) { page_ = page; }
  Piece operator()(FindingType type, std::string text) {
    values_.push_back({type, text, page_});
    return {std::move(text), static_cast<int>(values_.size()) - 1};
  }

 private:
  std::vector<CorpusValue>& values_;
  int page_ = 0;
};

struct CorpusDocument {
  CorpusKind kind;
  std::vector<RoadPage> pages;
  // Value i is printed by the pieces of index i.
  std::vector<CorpusValue> values;
};

CorpusDocument corpus_document(CorpusKind kind);

// A document of `pages` A4 pages (box at the origin, upright), each a ruled
// statement of one of three holders by turns, 30 values a page: the holder's
// name, address, IBAN, phone and card, the statement's date, and the date,
// the other party's name and the amount of each of its eight movements.
// Page i is the same whatever `pages` is; its kind is ruled_statement, and
// corpus_document(ruled_statement) is ruled_statements(1).
CorpusDocument ruled_statements(int pages);

// The document's bytes as `variant` writes it, the pieces of index `omit`
// left out (their glyphs still go into the font; a left-out value of a
// scanned page is left out of the render that is scanned).
std::string corpus_pdf(const CorpusDocument& document, CorpusVariant variant, int omit = -1);

// A finding of `value` whose box covers the glyphs of `part` of its text
// (a part alone, as a location fault leaves it, or the whole text): measured
// on the document's native file, which prints every value where every
// variant shows it.
Finding located_value(const CorpusDocument& document, const CorpusValue& value,
                      std::string_view part);

// One document of the corpus in one variant, as the end-to-end roads take it.
struct CorpusCase {
  CorpusKind kind;
  CorpusVariant variant;
};

// Every kind native, scanned (at 300 and 200 DPI), mixed and with a sandwich
// page; then the form
// as it is filled in a viewer, and the certificate too, whose short second
// page is shown turned.
std::vector<CorpusCase> corpus_cases();
// "kind_variant", the name of a case's test.
std::string corpus_case_name(const CorpusCase& c);
void PrintTo(const CorpusCase& c, std::ostream* os);

// The entry of a road's list of misses for `value` of one case (an entry
// names its kind, variant, text and page), or null.
template <class Miss>
const Miss* listed_miss(const std::vector<Miss>& misses, CorpusKind kind, CorpusVariant variant,
                        const CorpusValue& value) {
  for (const Miss& m : misses) {
    if (m.kind == kind && m.variant == variant && m.text == value.text && m.page == value.page) {
      return &m;
    }
  }
  return nullptr;
}

// A finding of the value's kind on its page with its text (blanks and line
// breaks aside), or one such finding for each of its words (a name found
// word by word).
bool is_found(const CorpusValue& value, const std::vector<Finding>& findings);

// The analysis of a document as the main window runs it: phase 1, then the
// OCR pass over its native pages with phase 1's findings held, the two lists
// one after the other.
std::vector<Finding> road_findings(const std::filesystem::path& pdf,
                                   const DetectionOptions& options);

// A case's document written into a temporary folder of its own.
struct CorpusFile {
  explicit CorpusFile(const CorpusCase& c);
  CorpusFile(const CorpusFile&) = delete;
  CorpusFile& operator=(const CorpusFile&) = delete;

  // The copy passes the structure check with the document's page count and
  // holds no text, the source is untouched, and every ink pixel of every
  // value but those of `readable` is dark in it (those keep some ink light).
  void expect_sound_copy(const std::filesystem::path& output, const std::set<int>& readable) const;

  CorpusDocument document;
  RoadDrawing draw;
  TempDir dir;
  std::filesystem::path pdf;
  std::string source_bytes;
};

// Why the corpus roads leave a value unfound on the 200 DPI scans; the roads'
// lists of expected misses share these texts.
namespace low_scan {
inline constexpr const char* kLowPostal = "no OCR pass takes the postal code on the 200 DPI scan";
inline constexpr const char* kLowIban = "OCR of the 200 DPI scan gives no valid IBAN on its line";
}  // namespace low_scan

}  // namespace quorvel::fixtures
