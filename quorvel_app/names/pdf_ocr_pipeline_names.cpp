// Person-name evidence on OCR words: script tests, name targets, mixed-script
// links, replays of found name parts and English recognition on OCR text.
#include "names/pdf_ocr_pipeline_names.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "names/en_ner_detect.h"
#include "names/first_name_detect.h"
#include "records/detector_keys.h"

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
                 union_box(one(word)),
                 {},
                 {},
                 {},
                 {},
                 false};
  return out;
}

}  // namespace

// ---------------------------------------------------------------- script tests

bool has_latin_char(std::u32string_view s) {
  // Only the 52 unaccented ASCII letters count. "José" passes on its J, while a lone "é", a Greek
  // word, digits or empty text give false.
  return std::any_of(s.begin(), s.end(), [](char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
  });
}

bool has_latin_char(std::string_view utf8) { return has_latin_char(u32(utf8)); }

// ---------------------------------------------------------------- word ownership
namespace {

// A missing association context is read as empty text. The test is on the prefix, so a longer
// context that begins with MIXED_PERSON_CONTEXT counts as well.
bool mixed(const OcrFinding& d) {
  return d.finding.association_context.value_or("").starts_with(MIXED_PERSON_CONTEXT);
}

}  // namespace

// Maps findings back to the words they lie on. The sets hold indices into `words` as passed in,
// and one word can stand in both names and conflicts when findings of both kinds cover it.
NameOwners ocr_name_owners(std::span<const OcrWord> words,
                           std::span<const OcrFinding> discoveries) {
  NameOwners owners;
  std::vector<std::size_t> order(words.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting by top lets each rectangle find its words by binary search instead of a full scan.
  // `order` leads from a sorted position back to the caller's index, so `tops` must be filled in
  // exactly this order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].top < words[b].top; });
  std::vector<double> tops;
  double max_height = 0;
  for (std::size_t i : order) tops.push_back(words[i].top);
  for (const OcrWord& w : words) max_height = std::max(max_height, w.height);

  for (const OcrFinding& d : discoveries) {
    const Finding& f = d.finding;
    if (f.visibility != Visibility::VISIBLE) continue;
    std::set<std::size_t>* target = nullptr;
    if (f.type == FindingType::NAME) {
      // A mixed-script name claims no word. The replay below takes owners.names as its anchors, so
      // without this skip a mixed find could vouch for the word beside it, or for itself.
      if (f.association_context.value_or("").starts_with(MIXED_PERSON_CONTEXT)) continue;
      target = &owners.names;
    } else if (f.type == FindingType::ADDRESS || f.type == FindingType::COMPANY_NAME) {
      target = &owners.conflicts;
    } else {
      continue;
    }
    // When a finding has parts, only the parts claim words. The outer box of a name broken over
    // two lines would also cover unrelated words between its pieces.
    const std::vector<Box> rects = d.box_parts.empty() ? std::vector<Box>{d.box} : d.box_parts;
    for (const Box& r : rects) {
      // Only words that start at most one word height above the rectangle
      // and above its bottom can overlap it.
      const auto lo = std::lower_bound(tops.begin(), tops.end(), r.y0 - max_height);
      // With a tallest word of 12 and a rectangle from y 100 to 110, the search keeps tops from 88
      // up to but not including 110. Anything higher ends at or above 100, and anything lower
      // starts at or below the bottom edge.
      const auto hi = std::lower_bound(tops.begin(), tops.end(), r.y1);
      for (auto it = lo; it < hi; ++it) {
        const std::size_t i = order[static_cast<std::size_t>(it - tops.begin())];
        const OcrWord& w = words[i];
        // Both comparisons are strict, so touching is not overlapping: a word spanning x 10 to 20
        // is not claimed by a rectangle starting at 20. A word of zero width or height is never
        // claimed.
        if (std::min(r.x1, w.left + w.width) > std::max(r.x0, w.left) &&
            std::min(r.y1, w.top + w.height) > std::max(r.y0, w.top))
          target->insert(i);
      }
    }
  }
  return owners;
}

// Works in two steps whose order matters. Mixed findings on conflict words go first, then mixed
// replays whose text no surviving seed carries, so a seed lost in the first step takes its replays
// with it. Findings that are not mixed all pass through, in their order.
std::vector<OcrFinding> filter_mixed_name_conflicts(std::span<const OcrWord> words,
                                                    const std::vector<OcrFinding>& discoveries) {
  if (std::none_of(discoveries.begin(), discoveries.end(), mixed)) return discoveries;
  std::vector<Box> conflict_boxes;
  // The default padding must stay the one word_finding uses. The test below compares boxes for
  // exact equality, and that is how a finding is recognised as lying on this very word.
  for (std::size_t i : ocr_name_owners(words, discoveries).conflicts)
    conflict_boxes.push_back(union_box(words.subspan(i, 1)));

  std::vector<OcrFinding> retained;
  for (const OcrFinding& d : discoveries) {
    const bool owned = mixed(d) && std::find(conflict_boxes.begin(), conflict_boxes.end(), d.box) !=
                                       conflict_boxes.end();
    if (!owned) retained.push_back(d);
  }
  const auto replay = [](const OcrFinding& d) {
    return d.finding.source == finding_source::name_evidence_replay;
  };
  // Seeds come from `retained`, not from the input, and replays are left out. Otherwise two
  // replays of the same text would keep each other alive after their source was dropped.
  std::unordered_set<std::string> seeds;
  for (const OcrFinding& d : retained) {
    if (mixed(d) && !replay(d)) seeds.insert(normalize_word(d.finding.text, true));
  }
  std::vector<OcrFinding> result;
  for (OcrFinding& d : retained) {
    if (mixed(d) && replay(d) && !seeds.count(normalize_word(d.finding.text, true))) continue;
    result.push_back(std::move(d));
  }
  return result;
}

// ---------------------------------------------------------------- name targets

std::optional<OcrFinding> ocr_name_target(const OcrWord& word, const NameTargets* targets,
                                          int page_number, const OcrNameTargetOptions& options) {
  const std::u32string text = u32(word.text);
  std::optional<std::string> context;
  // Null or empty targets are no error: the word simply has no exact match and may still qualify
  // through the lookalike targets below.
  const bool exact = targets != nullptr && !targets->empty() &&
                     matches_target(text, *targets, options.preserve_accents);
  if (!exact) {
    // Lookalike matching is open only to the plain name source. The replay pass calls with its own
    // source, so it gets exact matches or nothing.
    if (options.source != finding_source::name || options.explicit_ocr_targets == nullptr) {
      return std::nullopt;
    }
    const std::optional<std::u32string> matched = options.explicit_ocr_targets->match(text);
    // Both spellings are vetoed: the matched name against the non-name words, and the text as read
    // against the English list. An ordinary English word thus does not become a name merely
    // because its letters resemble one.
    if (!matched || matched->empty() || word_blocklisted(std::u32string_view(*matched)) ||
        EN_BLOCKLIST().count(normalize_word(text))) {
      return std::nullopt;
    }
    context = std::string(OCR_VISUAL_CONFUSABLE_CONTEXT);
  }
  if (word_blocklisted(std::u32string_view(text))) return std::nullopt;
  // The finding carries the text as OCR read it, even when a lookalike target matched. The context
  // set next is what tells the two routes apart.
  OcrFinding out = word_finding(word, word.text, page_number, options.source);
  out.finding.association_context = std::move(context);
  // The content box has no padding, unlike the finding's own box. Replay tests conflicts against
  // it, so padding that spills onto a neighbouring address does not count as a clash.
  out.content_box_parts = {union_box(one(word), 0)};
  return out;
}

// ---------------------------------------------------------------- mixed-script links

ContextIndex build_context_index(std::span<const OcrWord> words,
                                 std::span<const OcrFinding> discoveries) {
  ContextIndex index;
  index.conflicts = ocr_name_owners(words, discoveries).conflicts;
  index.blocked = blocked_ocr_lines(words);
  index.positions.resize(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    std::vector<std::size_t>& row = index.rows[w.line_key];
    // The row size before the push is the word's position in its row. Rows A, A, B give positions
    // 0, 1, 0. The texts and boxes of row_data grow in the same step, so one position serves all
    // three lists.
    index.positions[i] = row.size();
    row.push_back(i);
    auto& [texts, boxes] = index.row_data[w.line_key];
    texts.push_back(u32(w.text));
    const Box b = union_box(one(w), 0);
    boxes.push_back(LineBox{b.x0, b.y0, b.x1, b.y1});
  }
  return index;
}

namespace {

std::u32string edge_stripped(std::string_view raw) {
  return std::u32string(text::strip(u32(raw), OCR_NAME_EDGE_CHARS));
}

// The candidate's own vetoes: conflict, blocked line, shape, capitals and
// the non-name lists.
bool admissible_candidate(std::size_t i, const OcrWord& w, const ContextIndex& tables,
                          const std::set<LineKey>& blocked) {
  // `blocked` is passed apart from `tables` because the caller extends its own copy with label
  // rows. Testing tables.blocked here would miss those rows.
  if (tables.conflicts.count(i) || blocked.count(w.line_key)) return false;
  const std::u32string stripped = edge_stripped(w.text);
  if (!MIXED_NAME_SHAPE().fullmatch(stripped)) return false;
  // Full lower case with accents kept: the accent-free form is not what this
  // list is read with here.
  return !text::is_upper(stripped) && !EN_BLOCKLIST().count(text::lower(stripped)) &&
         !word_blocklisted(std::u32string_view(stripped)) && !name_anti_context(stripped);
}

// Geometry of the pair a (lower index), b: same-line adjacency with a gap of
// 0 to 1.5 h and a vertical overlap of at least h / 2, h the smaller height.
bool adjacent_pair(const OcrWord& a, const OcrWord& b) {
  // With heights 10 and 12, h is 10: the gap may be 0 to 15 and the shared vertical extent must be
  // at least 5. A word ending at x 140 links to one starting at 150, but not to one starting at
  // 156.
  const double h = std::min(a.height, b.height);
  if (h <= 0 || a.width <= 0 || b.width <= 0) return false;
  const std::u32string raw_a = u32(a.text);
  // Only the end of the first word is tested, since a mark there stands between the two words.
  // Punctuation after the second word does not separate the pair.
  if (!raw_a.empty() &&
      MIXED_LINK_TRAILING_PUNCTUATION.find(raw_a.back()) != std::u32string::npos) {
    return false;
  }
  const double gap = b.left - (a.left + a.width);
  if (gap < 0 || gap > 1.5 * h) return false;
  const double overlap = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
  return overlap >= 0.5 * h;
}

}  // namespace

WordIndexSet mixed_person_links(std::span<const OcrWord> words, const WordIndexSet& candidates,
                                const MixedAnchors& anchors,
                                std::span<const OcrFinding> discoveries,
                                const MixedLinkOptions& options) {
  // Either form of anchors may be empty, the shared set or the per-word map, and without anchors
  // nothing can be accepted. Returning here also avoids building the index for nothing.
  const bool no_anchors = std::visit([](const auto& a) { return a.empty(); }, anchors);
  if (candidates.empty() || no_anchors) return {};

  std::optional<ContextIndex> built;
  if (options.context_index == nullptr) built = build_context_index(words, discoveries);
  // A supplied index must have been built from these same words, because its positions and row
  // keys are used unchecked below. `discoveries` is then not read at all; conflicts come from the
  // index.
  const ContextIndex& tables = options.context_index ? *options.context_index : *built;
  // Labels found below add to the blocked lines; the caller's set stays.
  std::set<LineKey> blocked = tables.blocked;
  std::set<LineKey> person_rows;

  std::set<LineKey> candidate_rows;
  for (std::size_t i : candidates) candidate_rows.insert(words[i].line_key);
  for (const LineKey& key : candidate_rows) {
    const std::u32string row_text = text::join(tables.row_data.at(key).first, U" ");
    const std::optional<LabelPrefix> label = strong_label_prefix(row_text);
    // A row whose label has no type is neither blocked nor taken as a person row. These rows must
    // be settled before the candidate loop, which reads both sets.
    if (!label || !label->record->type) continue;
    const std::string& type = *label->record->type;
    if (type == "ADDRESS" || type == "COMPANY_NAME") blocked.insert(key);
    if (type == "NAME") person_rows.insert(key);
  }

  static const WordIndexSet kNone;
  WordIndexSet accepted;
  for (std::size_t i : candidates) {
    const OcrWord& w = words[i];
    if (!admissible_candidate(i, w, tables, blocked)) continue;
    const WordIndexSet* local = std::get_if<WordIndexSet>(&anchors);
    if (local == nullptr) {
      // With a map each candidate has its own anchors, and a candidate without an entry has none.
      // With a plain set all candidates share the same anchors.
      const AnchorMap& map = std::get<AnchorMap>(anchors);
      const auto found = map.find(i);
      local = found == map.end() ? &kNone : &found->second;
    }
    // Neighbours are the previous and next word by index. The line_key test below keeps the end of
    // one row from pairing with the start of the next, and one good neighbour is enough.
    for (const std::ptrdiff_t step : {-1, 1}) {
      const std::ptrdiff_t signed_j = static_cast<std::ptrdiff_t>(i) + step;
      if (signed_j < 0 || signed_j >= static_cast<std::ptrdiff_t>(words.size())) continue;
      const std::size_t j = static_cast<std::size_t>(signed_j);
      if (!local->count(j) || tables.conflicts.count(j)) continue;
      const OcrWord& other = words[j];
      const std::u32string neighbor = edge_stripped(other.text);
      // The neighbour must hold Greek and no Latin letter, so two mixed-script words cannot
      // confirm each other.
      if (other.line_key != w.line_key || !has_greek_char(neighbor) || has_latin_char(neighbor) ||
          word_blocklisted(std::u32string_view(neighbor)) || name_anti_context(neighbor)) {
        continue;
      }
      // The pair is put in index order because adjacent_pair measures from the end of the first
      // word to the start of the second. A candidate to the right of its anchor would otherwise
      // give a negative gap.
      const std::size_t ia = std::min(i, j);
      const std::size_t ib = std::max(i, j);
      const OcrWord& a = words[ia];
      const OcrWord& b = words[ib];
      if (!adjacent_pair(a, b)) continue;
      // Two words that pass one by one can still form a phrase that speaks against a name, so the
      // pair is tested joined.
      if (name_anti_context(u32(a.text) + U" " + u32(b.text))) continue;
      const auto& [texts, boxes] = tables.row_data.at(w.line_key);
      const bool person_context =
          options.structured_context.count(i) || known_given(std::u32string_view(neighbor)) ||
          person_rows.count(w.line_key) ||
          heuristic_context(texts, tables.positions[ia], tables.positions[ib],
                            RoleProof{std::nullopt, std::span<const LineBox>(boxes)})
              .has_value();
      if (person_context) {
        accepted.insert(i);
        break;
      }
    }
  }
  return accepted;
}

// ---------------------------------------------------------------- replay

namespace {

BBox as_bbox(const Box& b) { return BBox{b.x0, b.y0, b.x1, b.y1}; }

// A prior finding's rectangle as a pixel box, fractions kept: a word
// overlaps it with positive area exactly when it overlaps the rectangle.
Box owner_box(const BBox& b) { return Box{b.x0, b.y0, b.x1, b.y1}; }

// A prior finding wrapped for the ownership tests of the mixed-script
// admission.
OcrFinding wrapped_prior(const Finding& f) {
  // Dereferences the optional box, so the finding must have one. The replay meets this by
  // collecting only priors with a bbox.
  OcrFinding out{f, owner_box(*f.bbox), {}, {}, {}, {}, false};
  for (const BBox& part : f.bbox_parts) out.box_parts.push_back(owner_box(part));
  return out;
}

// One seed or prior record of phase A, rectangles in paint pixels.
struct EvidenceRecord {
  // Points into the replay's `kept` list or at a prior finding, so neither may be changed while
  // records are in use.
  const Finding* finding;
  BBox box;
  std::vector<BBox> box_parts;
  bool prior;
};

bool starts_with(const std::optional<std::string>& context, std::string_view prefix) {
  return context.value_or("").starts_with(prefix);
}

// The part may name a person elsewhere: a key of at least four letters, the
// raw part not a non-name word.
bool replayable_part(const std::u32string& key, const std::u32string& raw) {
  return key.size() >= MIN_NAME_PART_LENGTH && text::is_alpha(key) &&
         !word_blocklisted(std::u32string_view(raw));
}

// Records named here start no replay, which keeps replays from breeding further replays. They
// still mark places as covered and, by type, as conflicts.
bool seeds_nothing(const EvidenceRecord& r) {
  const Finding& f = *r.finding;
  return r.prior || f.source == finding_source::name_evidence_replay ||
         f.source == finding_source::name_local_component_review ||
         starts_with(f.association_context, MIXED_LOCAL_COMPLETE_PREFIX);
}

}  // namespace

std::vector<OcrFinding> replay_ocr_name_evidence(std::span<const OcrWord> words,
                                                 std::span<const OcrFinding> discoveries,
                                                 const ReplayOptions& options) {
  const int page = options.page_number;

  // Phase A: the seed snapshot, read once before any word.
  std::vector<OcrFinding> kept;
  for (const OcrFinding& d : discoveries) {
    if (d.finding.page_number == page) kept.push_back(d);
  }
  std::vector<const Finding*> priors;
  for (const Finding& f : options.prior_findings) {
    if (f.bbox && f.page_number == page) priors.push_back(&f);
  }
  std::vector<EvidenceRecord> records;
  for (const OcrFinding& d : kept) {
    std::vector<BBox> parts;
    for (const Box& p : d.box_parts) parts.push_back(as_bbox(p));
    records.push_back({&d.finding, as_bbox(d.box), std::move(parts), false});
  }
  for (const Finding* f : priors) records.push_back({f, *f->bbox, f->bbox_parts, true});

  NameTargets targets;
  NameTargets mixed_targets;
  std::unordered_map<std::u32string, std::vector<Finding>> covered;
  std::vector<BBox> conflict_rects;
  for (const EvidenceRecord& r : records) {
    const Finding& f = *r.finding;
    if (f.visibility != Visibility::VISIBLE) continue;
    if (f.type == FindingType::COMPANY_NAME || f.type == FindingType::ADDRESS) {
      if (r.box_parts.empty()) {
        conflict_rects.push_back(r.box);
      } else {
        conflict_rects.insert(conflict_rects.end(), r.box_parts.begin(), r.box_parts.end());
      }
    }
    if (f.type != FindingType::NAME) continue;
    // The copy takes the record's rectangles so that covers_discovery compares boxes in the same
    // pixels as the OCR words.
    Finding physical = f;
    physical.bbox = r.box;
    physical.bbox_parts = r.box_parts;
    const bool seeds = !seeds_nothing(r);
    const bool mixed = starts_with(f.association_context, MIXED_PERSON_CONTEXT);
    for (const std::u32string& part : text::split(u32(f.text))) {
      const std::u32string key = normalize_word(part, true);
      if (!replayable_part(key, part)) continue;
      if (seeds) {
        // A mixed key enters both sets, so mixed_targets is always a subset of `targets`. Under
        // mixed_only a plain name adds no target but is still recorded as covered.
        if (mixed) mixed_targets.insert(key);
        if (mixed || !options.mixed_only) targets.insert(key);
      }
      covered[key].push_back(physical);
    }
  }
  if (targets.empty()) return {};

  // Phase B: the words of the page.
  const std::set<LineKey> blocked = blocked_ocr_lines(words);
  std::set<std::pair<std::u32string, std::array<double, 4>>> seen;
  std::vector<OcrFinding> results;
  for (const OcrWord& w : words) {
    if (w.width <= 0 || w.height <= 0 || blocked.count(w.line_key)) continue;
    std::optional<OcrFinding> extra =
        ocr_name_target(w, &targets, page,
                        {.source = finding_source::name_evidence_replay, .preserve_accents = true});
    if (!extra) continue;
    Finding physical = extra->finding;
    physical.bbox = as_bbox(extra->box);
    const std::u32string key = normalize_word(u32(w.text), true);
    const std::vector<Finding>& found = covered.at(key);  // every target key has an entry
    const bool is_covered = std::any_of(found.begin(), found.end(), [&](const Finding& old) {
      // The earlier finding may hold a full name while the word is one part of it. Giving it the
      // word's text leaves the other fields, such as the boxes, to decide whether the place is
      // already covered.
      Finding as_word = old;
      as_word.text = w.text;
      return covers_discovery(as_word, physical);
    });
    if (is_covered) continue;
    const BBox content = as_bbox(extra->content_box_parts.front());
    if (std::any_of(conflict_rects.begin(), conflict_rects.end(),
                    [&](const BBox& r) { return overlaps(content, r); })) {
      continue;
    }
    const Box& b = extra->box;
    // The same normalised text at the same box is reported once, while the same name elsewhere on
    // the page gets its own finding.
    if (!seen.insert({normalize_word(u32(w.text)), {b.x0, b.y0, b.x1, b.y1}}).second) continue;
    extra->finding.association_context = std::string(
        mixed_targets.count(key) ? MIXED_REPLAY_CONTEXT : OCR_EXACT_NAME_COMPONENT_CONTEXT);
    results.push_back(std::move(*extra));
  }

  // Phase C: a mixed-script part stays only beside Greek person evidence.
  if (mixed_targets.empty()) return results;
  // Fresh replays join the evidence, so an exact Greek name replayed above can anchor the mixed
  // word beside it.
  std::vector<OcrFinding> evidence = kept;
  for (const Finding* f : priors) evidence.push_back(wrapped_prior(*f));
  evidence.insert(evidence.end(), results.begin(), results.end());
  const WordIndexSet anchors = ocr_name_owners(words, evidence).names;
  WordIndexSet candidates;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (mixed_targets.count(normalize_word(u32(words[i].text), true))) candidates.insert(i);
  }
  std::vector<Box> allowed;
  // No context index is passed, so the links are worked out from `evidence` and conflicts from
  // prior findings count too.
  for (std::size_t i : mixed_person_links(words, candidates, anchors, evidence)) {
    allowed.push_back(union_box(one(words[i])));
  }
  // Only results with a mixed key can be removed. The box comparison is exact and relies on the
  // default padding used for both `allowed` and word_finding.
  std::erase_if(results, [&](const OcrFinding& r) {
    return mixed_targets.count(normalize_word(u32(r.finding.text), true)) &&
           std::find(allowed.begin(), allowed.end(), r.box) == allowed.end();
  });
  return results;
}

// ---------------------------------------------------------------- English recognition

std::u32string ner_line_boundaries(std::u32string_view text, std::span<const OcrWord> words,
                                   std::span<const TextSpan> offsets) {
  std::u32string out(text);
  for (std::size_t i = 1; i < words.size(); ++i) {
    // Overwrites the character just before the first word of a new line. If that word starts at
    // offset 20, index 19 becomes the newline. The length does not change, so offsets and spans
    // hold for both texts.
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
      // Ranges are half-open: a span 0 to 4 does not reach a word starting at 5. A word is marked
      // used on its first overlap, before the checks below, so a rejected word is not tried again
      // for a later span.
      if (!(w_start < end && w_end > start) || !used.insert(i).second) continue;
      const std::u32string clean(text::strip(u32(words[i].text), NER_WORD_EDGE_CHARS));
      if (clean.size() < NER_OCR_MIN_TOKEN_CHARS) continue;
      // Purely Greek words are left out of the English results. A word mixing both scripts stays,
      // and so does one with neither, if it is long enough.
      if (has_greek_char(clean) && !has_latin_char(clean)) continue;
      results.push_back(
          word_finding(words[i], text::to_utf8(clean), page_number, finding_source::en_ner));
    }
  }
  return results;
}

}  // namespace quorvel
