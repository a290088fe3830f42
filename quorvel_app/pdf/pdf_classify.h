// Page by page, whether a PDF page has a usable native text layer or is a
// scanned image, and the source analysis: one reading of a source's own text
// layer (the text of every page and whether it carries images), bound to the
// source's version and kept in a small process-wide memo cache, so that the
// classification and the text detection of one analysis share one parse.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_engine.h"

namespace quorvel {

inline constexpr int DEFAULT_MIN_CHARS = 20;

enum class PageKind { NATIVE_TEXT, SCANNED_IMAGE };

// "native_text" and "scanned_image".
std::string_view to_string(PageKind kind);
PageKind parse_page_kind(std::string_view value);  // throws ValueError

struct PageClassification {
  int page_number = 0;
  PageKind kind = PageKind::SCANNED_IMAGE;
  int char_count = 0;  // code points of the page text without surrounding white space
  bool operator==(const PageClassification&) const = default;
};

struct PdfClassification {
  std::vector<PageClassification> pages;

  bool is_fully_native() const;   // true without pages
  bool is_fully_scanned() const;  // true without pages
  bool is_mixed() const;          // at least one page of each kind
  std::vector<int> native_page_numbers() const;
  std::vector<int> scanned_page_numbers() const;
  bool operator==(const PdfClassification&) const = default;
};

// The page kind rule: NATIVE_TEXT when the page text, stripped of the
// white-space set at both ends, has at least `min_chars` code points.
PageClassification classify_page_text(int page_number, std::string_view text, int min_chars);

struct SourceAnalysis {
  std::string version;
  std::vector<std::string> texts;               // per page, as extracted, not stripped
  std::vector<std::optional<bool>> has_images;  // per page; absent: resources unreadable

  PdfClassification classification(int min_chars = DEFAULT_MIN_CHARS) const;
};

// The reading of the source at `path` (made absolute, links resolved), from
// the memo cache when its bytes were read before. With `expected_version`
// given, a file of other bytes raises SourceChangedError before it is read.
// The file is fingerprinted before and after, also on a cache hit. Reading
// calls check_cancelled before each page. Failures cache nothing.
std::shared_ptr<const SourceAnalysis> source_analysis(
    const std::filesystem::path& path, const std::optional<std::string>& expected_version = {});

// The classification of a file through its source analysis.
PdfClassification classify_pdf(const std::filesystem::path& path,
                               int min_chars = DEFAULT_MIN_CHARS);
// The classification of a document the caller has open: no cache, no
// fingerprint, no cancellation; the document stays the caller's.
PdfClassification classify_pdf(const pdf::Document& document, int min_chars = DEFAULT_MIN_CHARS);

// The page text as the text layer gives it: every character in engine order,
// the generated spaces included and each generated line break (CR LF on the
// text page) written as one line feed. A blank at a cell's edge
// (TextChar::column_gap) is written as a tab, so that the text detectors
// read the cells on either side as fields of their own; a tab character of
// the page that stands between two words of one cell is written as a space.
std::string page_text(const pdf::Page& page);

}  // namespace quorvel
