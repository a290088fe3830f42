// The name coverage pass of the document analysis.
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "detectors/detector_finders.h"
#include "detectors/detector_patterns.h"
#include "lexicons/ner_detect.h"
#include "location/occurrences.h"
#include "pdf/pdf_engine.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

bool context_name(const Finding& f) {
  return f.type == FindingType::NAME &&
         std::find(CONTEXT_NAME_SOURCES.begin(), CONTEXT_NAME_SOURCES.end(), f.source) !=
             CONTEXT_NAME_SOURCES.end();
}

// A name a field's label gives ("Επώνυμο:" and its value, a name column's
// cell) is a person's as surely as one found in context: its words written
// again in another case or with their accents ("Καραθανάση" under a
// signature after "ΚΑΡΑΘΑΝΑΣΗ" on the surname's line) are the same person's.
bool seed_name(const Finding& f) {
  return context_name(f) || (f.type == FindingType::NAME && f.source == finding_source::regex);
}

// (type, text, page): the OCR flag is left out, so a finding of either flag
// blocks a coverage finding of the same value on its page.
using CoverageKey = std::tuple<FindingType, std::string, int>;

CoverageKey coverage_key(const Finding& f) { return {f.type, f.text, f.page_number}; }

// The page text with the texts of the page's seed names blanked, one
// after the other in list order.
std::u32string masked_page_text(const std::u32string& text, int page,
                                const std::vector<Finding>& findings) {
  std::u32string masked = text;
  for (const Finding& f : findings) {
    if (seed_name(f) && f.page_number == page) {
      masked = blank_occurrences(std::move(masked), text::to_u32(f.text));
    }
  }
  return masked;
}

// Whether a coverage target word repeats a name that a field's label gave
// (a seed of source "regex").
bool repeats_label_name(const CoverageIndex& index, std::u32string_view token) {
  const std::vector<NameCoverageOrigin>* found = index.origins(normalize_word(token));
  return found != nullptr && std::any_of(found->begin(), found->end(), [](const NameCoverageOrigin& o) {
           return o.source == finding_source::regex;
         });
}

// Two repeats of label names side by side on one line of `masked`, one
// blank between them, two different words ("Άλκηστις Καραθανάση" under a
// signature, after "ΚΑΡΑΘΑΝΑΣΗ" and "ΑΛΚΗΣΤΙΣ" on the surname's and the given
// name's lines): the person's name written whole, listed whole beside its
// words. `tokens` are the page's coverage words.
std::vector<std::pair<std::size_t, std::size_t>> label_name_pairs(
    std::u32string_view masked, const std::vector<std::u32string>& tokens,
    const CoverageIndex& index) {
  const auto repeat = [&](const std::u32string& word) {
    return std::find(tokens.begin(), tokens.end(), word) != tokens.end() &&
           repeats_label_name(index, word);
  };
  std::vector<std::pair<std::size_t, std::size_t>> out;
  const std::vector<Match> words = NAME_TOKEN_RE().finditer(masked);
  for (std::size_t k = 0; k + 1 < words.size(); ++k) {
    const Match& first = words[k];
    const Match& second = words[k + 1];
    const auto gap_start = static_cast<std::size_t>(first.end());
    const auto gap_end = static_cast<std::size_t>(second.start());
    if (masked.substr(gap_start, gap_end - gap_start) != U" ") continue;
    if (normalize_word(first.group()) == normalize_word(second.group())) continue;
    if (!repeat(first.group()) || !repeat(second.group())) continue;
    out.emplace_back(static_cast<std::size_t>(first.start()), static_cast<std::size_t>(second.end()));
  }
  return out;
}

}  // namespace

std::u32string blank_occurrences(std::u32string text, std::u32string_view needle) {
  if (needle.empty()) return text;
  for (std::size_t at = text.find(needle); at != std::u32string::npos;
       at = text.find(needle, at + needle.size())) {
    std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(at), needle.size(), U' ');
  }
  return text;
}

void add_name_coverage_findings(std::vector<Finding>& findings, const NameCoverageInputs& inputs) {
  std::vector<Finding> seeds;
  for (const Finding& f : findings) {
    if (seed_name(f) && !word_blocklisted(std::string_view(f.text))) seeds.push_back(f);
  }
  const CoverageIndex index(seeds, inputs.ocr_by_page, inputs.dpi, inputs.source_version);
  const NameTargets& targets = index.targets();
  if (targets.empty()) return;

  std::set<CoverageKey> existing;
  for (const Finding& f : findings) existing.insert(coverage_key(f));

  // Native pages: the distinct new token texts of each page, and, with a
  // geometry source, one span per visible occurrence of each.
  std::map<int, std::vector<SpanDiscovery>> spans_by_page;
  for (const auto& [text, page] : inputs.native_page_texts) {
    const std::u32string masked = masked_page_text(text, page, findings);
    const std::vector<std::u32string> tokens = find_names(masked, targets);
    for (const std::u32string& token : tokens) {
      Finding found(FindingType::NAME, text::to_utf8(token), page,
                    std::string(finding_source::name_coverage));
      if (!existing.insert(coverage_key(found)).second) continue;
      Finding covered = index.finding(found);
      if (!inputs.native_geometry_path) {
        findings.push_back(std::move(covered));
        continue;
      }
      std::vector<SpanDiscovery>& spans = spans_by_page[page];
      for (const Match& m : NAME_TOKEN_RE().finditer(masked)) {
        if (m.group() == token) spans.push_back({covered, m.start(), m.end()});
      }
    }
    // Each whole name of two repeats once per page, placed at each of its
    // occurrences.
    std::map<std::u32string, Finding> whole;
    for (const auto& [start, end] : label_name_pairs(masked, tokens, index)) {
      const std::u32string name = masked.substr(start, end - start);
      auto it = whole.find(name);
      if (it == whole.end()) {
        Finding found(FindingType::NAME, text::to_utf8(name), page,
                      std::string(finding_source::name_coverage));
        if (!existing.insert(coverage_key(found)).second) continue;
        it = whole.emplace(name, index.finding(found)).first;
        if (!inputs.native_geometry_path) findings.push_back(it->second);
      }
      if (inputs.native_geometry_path) {
        spans_by_page[page].push_back(
            {it->second, static_cast<std::ptrdiff_t>(start), static_cast<std::ptrdiff_t>(end)});
      }
    }
  }
  if (!spans_by_page.empty()) {
    const pdf::Document doc = pdf::Document::open(*inputs.native_geometry_path);
    for (const auto& [text, page] : inputs.native_page_texts) {
      const auto spans = spans_by_page.find(page);
      if (spans == spans_by_page.end()) continue;
      const pdf::Page engine_page = doc.load_page(page);
      for (Finding& bound : bind_native_spans(engine_page, text, spans->second)) {
        findings.push_back(std::move(bound));
      }
    }
  }

  // Scanned pages: the NAME results of the OCR detector over the cached words.
  if (!inputs.scanned_words_by_page.empty() && !inputs.detect_ocr_page) {
    throw std::logic_error("name coverage of scanned pages needs the OCR page detector");
  }
  const std::vector<std::vector<OcrFinding>> detected =
      detect_coverage_pages(inputs.scanned_words_by_page, inputs.detect_ocr_page, inputs.options,
                            targets, inputs.workers);
  for (const std::vector<OcrFinding>& results : detected) {
    for (const OcrFinding& result : results) {
      const Finding& f = result.finding;
      if (f.type != FindingType::NAME || !existing.insert(coverage_key(f)).second) continue;
      findings.push_back(index.finding(f));
    }
  }
}

}  // namespace quorvel
