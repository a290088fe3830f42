/*
 * Sorts the pages of a PDF into native text and scanned images by how much text each one yields. A
 * path goes through source_analysis, which ties a reading to the file's version and keeps it in a
 * small cache; the threshold is applied afterwards, so one reading serves different values of
 * min_chars. An already open document is read directly, without cache or version checks. Both
 * roads share page_text and classify_page_text, so they judge a page alike.
 */
#include "pdf/pdf_classify.h"

#include <utility>

#include "base/analysis_control.h"
#include "base/cell_edges.h"
#include "base/errors.h"  // ValueError
#include "base/lru_cache.h"
#include "base/text.h"
#include "pdf/source_version.h"

namespace quorvel {

std::string_view to_string(PageKind kind) {
  return kind == PageKind::NATIVE_TEXT ? "native_text" : "scanned_image";
}

// Inverse of to_string: the match is exact and case-sensitive, and any other spelling throws.
PageKind parse_page_kind(std::string_view value) {
  if (value == "native_text") return PageKind::NATIVE_TEXT;
  if (value == "scanned_image") return PageKind::SCANNED_IMAGE;
  throw ValueError("'" + std::string(value) + "' is not a valid PageKind");
}

// True for a document without pages, as is is_fully_scanned; is_mixed is therefore false for it.
bool PdfClassification::is_fully_native() const {
  for (const PageClassification& p : pages)
    if (p.kind != PageKind::NATIVE_TEXT) return false;
  return true;
}

bool PdfClassification::is_fully_scanned() const {
  for (const PageClassification& p : pages)
    if (p.kind != PageKind::SCANNED_IMAGE) return false;
  return true;
}

bool PdfClassification::is_mixed() const { return !is_fully_native() && !is_fully_scanned(); }

std::vector<int> PdfClassification::native_page_numbers() const {
  std::vector<int> out;
  for (const PageClassification& p : pages)
    if (p.kind == PageKind::NATIVE_TEXT) out.push_back(p.page_number);
  return out;
}

std::vector<int> PdfClassification::scanned_page_numbers() const {
  std::vector<int> out;
  for (const PageClassification& p : pages)
    if (p.kind == PageKind::SCANNED_IMAGE) out.push_back(p.page_number);
  return out;
}

PageClassification classify_page_text(int page_number, std::string_view text, int min_chars) {
  const std::u32string t = text::to_u32(text);
  // Counts code points, not UTF-8 bytes, after trimming the ends; whitespace between words still
  // counts. With min_chars 5, " ab cd " strips to 5 and is native, while " abcd " strips to 4 and
  // is scanned.
  const int count = static_cast<int>(text::strip(t).size());
  return {page_number, count >= min_chars ? PageKind::NATIVE_TEXT : PageKind::SCANNED_IMAGE, count};
}

PdfClassification SourceAnalysis::classification(int min_chars) const {
  PdfClassification c;
  c.pages.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Page numbers are zero-based, being the index into texts.
    c.pages.push_back(classify_page_text(static_cast<int>(i), texts[i], min_chars));
  }
  return c;
}

std::string page_text(const pdf::Page& page) {
  const pdf::TextPage tp = page.text_page();
  std::u32string out;
  out.reserve(static_cast<std::size_t>(tp.count()));
  const auto& chars = tp.chars();
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const pdf::TextChar& c = chars[i];
    // Characters without a Unicode value add nothing, so a page holding only such glyphs counts 0.
    if (c.unicode == 0) continue;
    // The text page's own line break (CR LF) is one line feed here, as plain
    // page-text extraction writes it.
    if (c.generated && c.unicode == U'\r' && i + 1 < chars.size() && chars[i + 1].generated &&
        chars[i + 1].unicode == U'\n') {
      continue;
    }
    // A cell's edge is a tab, and only a cell's edge: a tab character the
    // page draws between two words of one cell is a space.
    if (c.column_gap) {
      out.push_back(CELL_EDGE);
    } else {
      out.push_back(c.unicode == U'\t' ? U' ' : c.unicode);
    }
  }
  return text::to_utf8(out);
}

namespace {

// The memo cache of source readings, keyed by resolved path and version:
// four entries, least recently used dropped first. Lookups and insertions
// are locked; readings are not.
using ReadingKey = std::pair<std::string, std::string>;
// The shift keeps the two hashes from cancelling out when path and version are equal strings.
struct ReadingKeyHash {
  std::size_t operator()(const ReadingKey& key) const {
    return std::hash<std::string>()(key.first) ^ (std::hash<std::string>()(key.second) << 1);
  }
};
using ReadingCache = LruCache<ReadingKey, std::shared_ptr<const SourceAnalysis>, ReadingKeyHash>;

ReadingCache& reading_cache() {
  static ReadingCache* cache = new ReadingCache(4);  // lives to the process end
  return *cache;
}

std::shared_ptr<const SourceAnalysis> read_source(const std::string& path,
                                                  const std::string& version) {
  const pdf::Document doc = pdf::Document::open(path);
  auto reading = std::make_shared<SourceAnalysis>();
  reading->version = version;
  for (int i = 0; i < doc.page_count(); ++i) {
    check_cancelled();
    reading->texts.push_back(page_text(doc.load_page(i)));
  }
  for (int i = 0; i < doc.page_count(); ++i) {
    // Filled in page order like texts, so the same index means the same page in both.
    reading->has_images.push_back(doc.page_has_images(i));
  }
  // Checked after the last page is read, because the file may change while the loops run and the
  // texts would then mix two states under one version.
  assert_version(path, version);
  check_cancelled();
  return reading;
}

}  // namespace

std::shared_ptr<const SourceAnalysis> source_analysis(
    const std::filesystem::path& path, const std::optional<std::string>& expected_version) {
  // Different spellings of one path, relative or through a symlink, resolve to the same cache key.
  const std::string resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path)).string();
  const std::string version = document_version(resolved);
  if (expected_version && *expected_version != version) throw SourceChangedError();
  std::shared_ptr<const SourceAnalysis> reading = reading_cache().get_or_build(
      ReadingKey{resolved, version}, [&] { return read_source(resolved, version); });
  // Repeated here because a cache hit skips read_source and its check.
  assert_version(resolved, version);
  return reading;
}

PdfClassification classify_pdf(const std::filesystem::path& path, int min_chars) {
  return source_analysis(path)->classification(min_chars);
}

PdfClassification classify_pdf(const pdf::Document& document, int min_chars) {
  PdfClassification c;
  for (int i = 0; i < document.page_count(); ++i) {
    c.pages.push_back(classify_page_text(i, page_text(document.load_page(i)), min_chars));
  }
  return c;
}

}  // namespace quorvel
