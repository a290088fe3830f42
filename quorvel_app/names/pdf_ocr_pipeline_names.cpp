// Person-name evidence on OCR words: script tests, name targets, mixed-script
// links, replays of found name parts and English recognition on OCR text.
#include "names/pdf_ocr_pipeline_names.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "names/en_ner_detect.h"
#include "names/first_name_detect.h"

namespace quorvel {

namespace {

std::u32string u32(std::string_view utf8) { return text::to_u32(utf8); }

// One word as a span of one, for the box helpers.
std::span<const OcrWord> one(const OcrWord& word) { return {&word, 1}; }

// The finding that every word-level pass builds: NAME, the given text, the
// word padded by DEFAULT_PAD.
OcrFinding word_finding(const OcrWord& word, std::string text, int page_number,
                        std::string_view source) {
  OcrFinding out{Finding(FindingType::NAME, std::move(text), page_number, std::string(source)),
                 union_box(one(word)), {}, {}, {}, {}, false};
  return out;
}

}  // namespace

// ---------------------------------------------------------------- script tests

bool has_latin_char(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
  });
}

bool has_latin_char(std::string_view utf8) { return has_latin_char(u32(utf8)); }

// ---------------------------------------------------------------- name targets

std::optional<OcrFinding> ocr_name_target(const OcrWord& word, const NameTargets* targets,
                                          int page_number, const OcrNameTargetOptions& options) {
  const std::u32string text = u32(word.text);
  std::optional<std::string> context;
  const bool exact = targets != nullptr && !targets->empty() &&
                     matches_target(text, *targets, options.preserve_accents);
  if (!exact) {
    if (options.source != finding_source::name || options.explicit_ocr_targets == nullptr) {
      return std::nullopt;
    }
    const std::optional<std::u32string> matched = options.explicit_ocr_targets->match(text);
    if (!matched || matched->empty() || word_blocklisted(std::u32string_view(*matched)) ||
        EN_BLOCKLIST().count(normalize_word(text))) {
      return std::nullopt;
    }
    context = std::string(OCR_VISUAL_CONFUSABLE_CONTEXT);
  }
  if (word_blocklisted(std::u32string_view(text))) return std::nullopt;
  OcrFinding out = word_finding(word, word.text, page_number, options.source);
  out.finding.association_context = std::move(context);
  out.content_box_parts = {union_box(one(word), 0)};
  return out;
}

// ---------------------------------------------------------------- English recognition

std::u32string ner_line_boundaries(std::u32string_view text, std::span<const OcrWord> words,
                                   std::span<const TextSpan> offsets) {
  std::u32string out(text);
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i - 1].line_key != words[i].line_key) {
      out[static_cast<std::size_t>(offsets[i].first) - 1] = U'\n';
    }
  }
  return out;
}

std::vector<OcrFinding> find_en_ner_ocr_findings(std::span<const OcrWord> words, int page_number) {
  if (words.empty()) return {};
  const LineText page = line_text_with_offsets(words);
  const std::u32string lines = ner_line_boundaries(page.text, words, page.offsets);
  const std::vector<EnNameSpan> spans = detect_en_ner_spans(page.text, std::u32string_view(lines));
  std::vector<OcrFinding> results;
  std::set<std::size_t> used;
  for (const EnNameSpan& span : spans) {
    const auto start = static_cast<std::ptrdiff_t>(span.start);
    const auto end = static_cast<std::ptrdiff_t>(span.end);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const auto [w_start, w_end] = page.offsets[i];
      if (!(w_start < end && w_end > start) || !used.insert(i).second) continue;
      const std::u32string clean(text::strip(u32(words[i].text), NER_WORD_EDGE_CHARS));
      if (clean.size() < NER_OCR_MIN_TOKEN_CHARS) continue;
      if (has_greek_char(clean) && !has_latin_char(clean)) continue;
      results.push_back(
          word_finding(words[i], text::to_utf8(clean), page_number, finding_source::en_ner));
    }
  }
  return results;
}

}  // namespace quorvel
