/*
 * Runs each test against a temporary resources folder and builds positioned tokens from words,
 * lines or OCR output. SetUp fills the folder and writes an empty tax-office list, a test may call
 * write again with its own entries, and TearDown returns to the packaged folder. Wherever the
 * resource folder is set, both index resets follow, because the lexicons are process-wide state
 * that outlives a single test. line_tokens goes through glyph_token or word_token, so its tokens
 * have the same shape as those built singly.
 */
#include "support/tax_office_fixtures.h"

#include "fields/tax_offices.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel::fixtures {

namespace fs = std::filesystem;

nlohmann::json office(const std::string& canonical, std::vector<std::string> aliases,
                      const std::string& kind) {
  return {{"canonical", canonical}, {"aliases", aliases}, {"kind", kind}};
}

void TaxLexicon::SetUp() {
  root_.emplace();
  fs::create_directories(root_->path() / "lexicons");
  const fs::path shipped = fs::path(QUORVEL_RESOURCES_DIR) / "lexicons";
  for (const char* name : {"pii_context.json", "greek_given_names.json"}) {
    fs::copy_file(shipped / name, root_->path() / "lexicons" / name);
  }
  // Besides creating an empty tax_offices.json, this call is what makes the new folder the current
  // one, so it comes after the copies.
  write(nlohmann::json::array());
}

void TaxLexicon::TearDown() {
  // The lexicons are pointed away from the temporary folder before root_.reset() deletes it.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  reset_context_lexicon_for_tests();
  reset_tax_offices_for_tests();
  root_.reset();
}

void TaxLexicon::write(const nlohmann::json& entries, const nlohmann::json& legacy) {
  nlohmann::json doc = {{"schema_version", 1}, {"entries", entries}};
  // A null `legacy` leaves the key out of the file altogether, which differs from writing an empty
  // list.
  if (!legacy.is_null()) doc["legacy_entries"] = legacy;
  write_file(root_->path() / "lexicons" / "tax_offices.json", doc.dump());
  set_resource_dir_for_tests(root_->path());
  reset_context_lexicon_for_tests();
  reset_tax_offices_for_tests();
}

FieldToken glyph_token(const std::string& word, TokenBox box) {
  const std::u32string text = text::u32(word);
  std::vector<std::optional<TokenBox>> glyphs;
  // The share is per UTF-32 character, not per byte: a five-letter Greek word in a box from 0 to
  // 30 gets a step of 6, and its third glyph spans 12 to 18. The word must not be empty, since its
  // length is the divisor.
  const double step = (box[2] - box[0]) / static_cast<double>(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    glyphs.push_back(TokenBox{box[0] + step * static_cast<double>(k), box[1],
                              box[0] + step * static_cast<double>(k + 1), box[3]});
  }
  return FieldToken(text, box, RowKey(0), {}, std::move(glyphs));
}

FieldToken word_token(const std::string& word, TokenBox box) {
  return FieldToken(text::u32(word), box, RowKey(0));
}

std::vector<FieldToken> line_tokens(const std::string& line, double x, double top, double height,
                                    double advance, bool glyphs) {
  // With x 0 and advance 6, "ΑΦΜ 094" gives boxes 0 to 18 and 24 to 42; the 6 between them is the
  // one-character gap.
  std::vector<FieldToken> out;
  for (const std::u32string& word : text::split(text::u32(line))) {
    const double width = advance * static_cast<double>(word.size());
    const TokenBox box{x, top, x + width, top + height};
    out.push_back(glyphs ? glyph_token(text::to_utf8(word), box)
                         : word_token(text::to_utf8(word), box));
    x += width + advance;
  }
  return out;
}

std::vector<FieldToken> ocr_tokens(const Image& image) {
  std::vector<FieldToken> out;
  for (const OcrWord& w : ocr_words(image)) {
    // The row key keeps block and paragraph beside the line number, so equal line numbers in
    // different blocks do not merge into one row.
    const auto [block, paragraph, line] = w.line_key;
    out.emplace_back(
        text::to_u32(w.text),
        TokenBox{double(w.left), double(w.top), double(w.left + w.width), double(w.top + w.height)},
        RowKey{block, paragraph, line}, BlockKey{block});
  }
  return out;
}

}  // namespace quorvel::fixtures
