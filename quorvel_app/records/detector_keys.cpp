/*
 * Builds comparison keys from findings and decides, from text, page, source version and boxes,
 * when two findings are one occurrence, when one covers another, and which entries of a list are
 * redundant. The small box predicates feed the pair tests, and the mask builders further down run
 * pair tests or grouping keys over a whole list. A mask runs parallel to the vector it was
 * computed from, with true meaning keep, so it must be applied to that same vector in the same
 * order. The findings themselves are read and never altered. Exact, 0.001-point and 2-point
 * comparisons coexist here, and each test depends on its own choice.
 */
#include "records/detector_keys.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "records/finding_sources.h"

namespace quorvel {

// ---------------------------------------------------------------- keys

FindingKey finding_key(const Finding& f) {
  // The OCR flag is part of the key, so the same text on the same page gives two keys when one
  // finding came from OCR and the other from the text layer.
  return FindingKey{f.type, f.text, f.page_number, f.ocr_only};
}

OccurrenceKey occurrence_key(const Finding& f) {
  OccurrenceGeometry geometry;
  // Parts win over the envelope, and with neither the geometry stays monostate. A finding with the
  // single part B and one with just the bbox B therefore get different keys, although rectangles()
  // returns the same list for both.
  if (!f.bbox_parts.empty()) {
    geometry = f.bbox_parts;
  } else if (f.bbox) {
    geometry = *f.bbox;
  }
  return OccurrenceKey{finding_key(f), std::move(geometry), f.source_version};
}

namespace {

// Box x contains box y, edges included, no tolerance.
bool contains_exact(const BBox& x, const BBox& y) {
  return x.x0 <= y.x0 && x.y0 <= y.y0 && x.x1 >= y.x1 && x.y1 >= y.y1;
}

// Every rectangle of `inner` lies inside at least one rectangle of `outer`.
bool all_inside(const std::vector<BBox>& outer, const std::vector<BBox>& inner) {
  return std::all_of(inner.begin(), inner.end(), [&](const BBox& b) {
    return std::any_of(outer.begin(), outer.end(),
                       [&](const BBox& a) { return contains_exact(a, b); });
  });
}

// covers_discovery with the retained finding's kind and text taken as
// `type` and `text`.
bool covers_as(const Finding& retained, FindingType type, const std::string& text,
               const Finding& discovered) {
  // Kind and text arrive as arguments so that a caller can relax one of them by passing the
  // discovered finding's own value. Source versions are not compared here; callers that care must
  // check them first.
  if (type != discovered.type || text != discovered.text ||
      retained.page_number != discovered.page_number) {
    return false;
  }
  // With a bbox on both sides rectangles() cannot be empty, so the all_of test behind the next
  // call never passes for lack of boxes.
  if (!retained.bbox || !discovered.bbox) return false;
  // Each discovered box must fit inside one single retained box. With retained parts spanning x
  // 0–50 and 50–100, a discovered box spanning 40–60 is not covered, even though the two parts
  // together enclose it.
  return all_inside(retained.rectangles(), discovered.rectangles());
}

// Text cut at every run of white space, pieces joined with one space.
std::u32string fold_white_space(std::string_view utf8) {
  return text::join(text::split(text::to_u32(utf8)), U" ");
}

bool close(const BBox& x, const BBox& y) {
  return std::abs(x.x0 - y.x0) <= 0.001 && std::abs(x.y0 - y.y0) <= 0.001 &&
         std::abs(x.x1 - y.x1) <= 0.001 && std::abs(x.y1 - y.y1) <= 0.001;
}

// Every rectangle of `parts` overlaps some rectangle of `other` with
// positive area.
bool supported(const std::vector<BBox>& parts, const std::vector<BBox>& other) {
  return std::all_of(parts.begin(), parts.end(), [&](const BBox& p) {
    return std::any_of(other.begin(), other.end(), [&](const BBox& q) { return overlaps(p, q); });
  });
}

// One horizontal line crosses every part: the greatest top lies strictly
// above the least bottom. False for an empty sequence.
bool single_row(const std::vector<BBox>& parts) {
  if (parts.empty()) return false;
  double max_y0 = parts.front().y0;
  double min_y1 = parts.front().y1;
  for (const BBox& p : parts) {
    max_y0 = std::max(max_y0, p.y0);
    min_y1 = std::min(min_y1, p.y1);
  }
  // Parts at y 10–20 and 14–24 share a row because 14 < 20; parts at 10–20 and 20–30 merely touch,
  // 20 < 20 fails, and they count as two rows.
  return max_y0 < min_y1;
}

// Orders boxes by left edge first and then the other coordinates, so that two part lists holding
// the same boxes in different order line up index by index.
bool by_coordinates(const BBox& a, const BBox& b) {
  return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
}

}  // namespace

// ---------------------------------------------------------------- equivalence

bool same_bound_occurrence(const Finding& a, const Finding& b) {
  // Source and OCR flag are left out of this comparison, so hits from different detection paths
  // can be the same occurrence. An absent source version matches only another absent one.
  if (a.type != b.type || a.page_number != b.page_number || a.source_version != b.source_version ||
      a.visibility != b.visibility || fold_white_space(a.text) != fold_white_space(b.text)) {
    return false;
  }
  // Equal text is not enough: without an envelope on both sides there is no proof that the two are
  // at one place.
  if (!a.bbox || !b.bbox) return false;
  std::vector<BBox> parts_a = a.rectangles();
  std::vector<BBox> parts_b = b.rectangles();
  const auto all_well_formed = [](const std::vector<BBox>& boxes) {
    return std::all_of(boxes.begin(), boxes.end(), [](const BBox& x) { return well_formed(x); });
  };
  if (!well_formed(*a.bbox) || !well_formed(*b.bbox) || !all_well_formed(parts_a) ||
      !all_well_formed(parts_b)) {
    return false;
  }
  const bool same_envelope = close(*a.bbox, *b.bbox);
  // First route: the same number of parts, each pair equal within 0.001 on every edge. It does not
  // look at rows, so it is the route by which values spread over several rows can match.
  if (same_envelope && parts_a.size() == parts_b.size()) {
    std::vector<BBox> sorted_a = parts_a;
    std::vector<BBox> sorted_b = parts_b;
    std::sort(sorted_a.begin(), sorted_a.end(), by_coordinates);
    std::sort(sorted_b.begin(), sorted_b.end(), by_coordinates);
    bool all_close = true;
    for (std::size_t i = 0; i < sorted_a.size() && all_close; ++i)
      all_close = close(sorted_a[i], sorted_b[i]);
    if (all_close) return true;
  }
  // Second route, for one row cut up differently: a single box spanning x 0–100 against parts 0–40
  // and 45–100. Support is required both ways, so a part that has no counterpart on the other side
  // defeats the match.
  if (!single_row(parts_a) || !single_row(parts_b)) return false;
  if (!supported(parts_a, parts_b) || !supported(parts_b, parts_a)) return false;
  // Overlapping parts alone do not suffice. The envelopes must also agree or nest, which rejects
  // two boxes that merely overlap at their ends.
  return same_envelope || contains_exact(*a.bbox, *b.bbox) || contains_exact(*b.bbox, *a.bbox);
}

// The test has a direction: `discovered` must lie within `retained`, and swapping the arguments
// can change the answer.
bool covers_discovery(const Finding& retained, const Finding& discovered) {
  return covers_as(retained, retained.type, retained.text, discovered);
}

bool covers_validation_evidence(const Finding& retained, const Finding& discovered) {
  if (retained.source_version != discovered.source_version) return false;
  constexpr std::string_view kFailedAfm = "afm_validation_failed";
  // An absent validation status also differs from the failed one, so the ordinary cover test
  // applies unless at least one side failed the AFM check.
  if (retained.validation_status() != kFailedAfm && discovered.validation_status() != kFailedAfm) {
    return covers_discovery(retained, discovered);
  }
  const auto afm_like = [](FindingType t) {
    return t == FindingType::AFM || t == FindingType::LABELED_IDENTIFIER;
  };
  if (!afm_like(retained.type) || !afm_like(discovered.type)) return false;
  // Passing the discovered kind makes the kind test succeed, so an AFM and a LABELED_IDENTIFIER
  // can cover each other here. Text, page and boxes must still agree.
  return covers_as(retained, discovered.type, retained.text, discovered);
}

bool same_position(const Finding& a, const Finding& b) {
  if (a.page_number != b.page_number) return false;
  if (a.source_version != b.source_version) return false;
  // Two unlocated findings on one page of one version count as being at the same position, unless
  // either is a person or company name. Text is not compared, so callers must do that themselves.
  if (!a.bbox && !b.bbox) {
    const auto name_like = [](FindingType t) {
      return t == FindingType::NAME || t == FindingType::COMPANY_NAME;
    };
    return !name_like(a.type) && !name_like(b.type);
  }
  if (!a.bbox || !b.bbox) return false;
  // covers_discovery also demands equal kind and text, so once either side has parts, findings of
  // different kinds are never at the same position.
  if (!a.bbox_parts.empty() || !b.bbox_parts.empty()) {
    return covers_discovery(a, b) || covers_discovery(b, a);
  }
  const BBox& A = *a.bbox;
  const BBox& B = *b.bbox;
  constexpr double pad = 2.0;
  const bool a_in_b =
      A.x0 >= B.x0 - pad && A.y0 >= B.y0 - pad && A.x1 <= B.x1 + pad && A.y1 <= B.y1 + pad;
  const bool b_in_a =
      B.x0 >= A.x0 - pad && B.y0 >= A.y0 - pad && B.x1 <= A.x1 + pad && B.y1 <= A.y1 + pad;
  if (a_in_b || b_in_a) {
    // The 2-point padding would let a box without width or height pass as contained, so both boxes
    // need a positive area.
    return A.x1 > A.x0 && A.y1 > A.y0 && B.x1 > B.x0 && B.y1 > B.y0;
  }
  const double overlap = std::max(0.0, std::min(A.x1, B.x1) - std::max(A.x0, B.x0)) *
                         std::max(0.0, std::min(A.y1, B.y1) - std::max(A.y0, B.y0));
  // The shared area is measured against the smaller box. For two boxes of equal height spanning x
  // 0–100 and 15–125, the overlap is 85 of 100 and passes; spanning 30–130 it is 70 of 100 and
  // fails. The area > 0 test also guards the division.
  const double area = std::min((A.x1 - A.x0) * (A.y1 - A.y0), (B.x1 - B.x0) * (B.y1 - B.y0));
  return area > 0 && overlap / area >= 0.8;
}

// ---------------------------------------------------------------- overlap mask

bool is_word_boundary_containment(std::u32string_view shorter, std::u32string_view longer) {
  // Blank text is refused first, because an empty string would be found at index 0 and front() and
  // back() need at least one character.
  if (text::strip(shorter).empty() || text::strip(longer).empty()) return false;
  const std::size_t start = longer.find(shorter);
  if (start == std::u32string_view::npos) return false;
  // A boundary is demanded only where the shorter text itself begins or ends with a letter or
  // digit. "12" is accepted in "A-12" but not in "412". Equal texts have no neighbours to check
  // and are accepted.
  if (text::is_alnum(shorter.front()) && start > 0 && text::is_alnum(longer[start - 1]))
    return false;
  const std::size_t end = start + shorter.size();
  if (text::is_alnum(shorter.back()) && end < longer.size() && text::is_alnum(longer[end]))
    return false;
  return true;
}

bool is_word_boundary_containment(std::string_view shorter, std::string_view longer) {
  // Works on code points rather than UTF-8 bytes, so the neighbour tests see whole characters,
  // Greek letters included.
  return is_word_boundary_containment(text::to_u32(shorter), text::to_u32(longer));
}

namespace {

bool is_edge_noise(char32_t c) {
  if (text::is_space(c)) return true;
  // Printable ASCII that is neither a letter, a digit nor the space.
  if (c > 0x20 && c < 0x7F && !(c >= U'0' && c <= U'9') && !(c >= U'A' && c <= U'Z') &&
      !(c >= U'a' && c <= U'z')) {
    return true;
  }
  // Catches currency signs outside ASCII, such as the euro sign. Other non-ASCII punctuation is
  // not noise and stays part of the text.
  return text::general_category(c) == "Sc";
}

}  // namespace

// Returns a view into the caller's text, which must outlive it. " €120.50, " becomes "120.50": the
// inner point survives because trimming stops at the first digit from each end. Text made of noise
// alone gives an empty view.
std::u32string_view strip_dedup_edge_noise(std::u32string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && is_edge_noise(s[begin])) ++begin;
  while (end > begin && is_edge_noise(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

bool covered_name_component(const Finding& component, const Finding& full) {
  if (component.type != full.type ||
      (component.type != FindingType::NAME && component.type != FindingType::ADDRESS)) {
    return false;
  }
  if (component.bbox_parts.empty() && full.bbox_parts.empty()) return false;
  if (component.visibility != Visibility::VISIBLE || full.visibility != Visibility::VISIBLE)
    return false;
  if (component.ocr_only != full.ocr_only) return false;
  // Versions conflict only when both are known and differ; a missing version on either side is
  // accepted.
  if (component.source_version && full.source_version &&
      *component.source_version != *full.source_version) {
    return false;
  }
  // The component's own text stands in for the full text, so the text test always succeeds and
  // page and boxes decide. The caller must already have established that the shorter text is
  // contained in the longer.
  return covers_as(full, full.type, component.text, component);
}

namespace {

// The finiteness checks come first, and the chained comparisons then demand a non-negative origin
// and a positive width and height.
bool valid_address_box(const BBox& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1) &&
         0 <= b.x0 && b.x0 < b.x1 && 0 <= b.y0 && b.y0 < b.y1;
}

// `outer` contains `inner` within 0.001 and the two share positive area.
bool contains_within_tolerance(const BBox& outer, const BBox& inner) {
  constexpr double tolerance = 0.001;
  // The overlap test matters for slivers: with an outer right edge at 10, an inner box spanning
  // 10.0002–10.0008 passes the widened edges but shares no area.
  return outer.x0 - tolerance <= inner.x0 && outer.y0 - tolerance <= inner.y0 &&
         outer.x1 + tolerance >= inner.x1 && outer.y1 + tolerance >= inner.y1 &&
         overlaps(outer, inner);
}

bool well_located(const Finding& f) {
  if (!f.bbox || !valid_address_box(*f.bbox)) return false;
  // Parts must lie within the finding's own envelope. A finding without parts passes on its
  // envelope alone.
  return std::all_of(f.bbox_parts.begin(), f.bbox_parts.end(), [&](const BBox& part) {
    return valid_address_box(part) && contains_within_tolerance(*f.bbox, part);
  });
}

}  // namespace

bool name_inside_address(const Finding& name, const Finding& address) {
  if (name.type != FindingType::NAME || address.type != FindingType::ADDRESS) return false;
  if (name.page_number != address.page_number) return false;
  // Stricter than covered_name_component: a known version does not match an absent one.
  if (name.source_version != address.source_version) return false;
  if (name.visibility != Visibility::VISIBLE || address.visibility != Visibility::VISIBLE)
    return false;
  if (!well_located(name) || !well_located(address)) return false;
  const std::vector<BBox> outer = address.rectangles();
  const std::vector<BBox> inner = name.rectangles();
  return std::all_of(inner.begin(), inner.end(), [&](const BBox& b) {
    return std::any_of(outer.begin(), outer.end(),
                       [&](const BBox& a) { return contains_within_tolerance(a, b); });
  });
}

namespace {

bool physically_owned(const Finding& component, const Finding& full) {
  const bool name_address_pair =
      (component.type == FindingType::NAME && full.type == FindingType::ADDRESS) ||
      (component.type == FindingType::ADDRESS && full.type == FindingType::NAME);
  // The call keeps the argument order, so a NAME can be owned by an ADDRESS, while an ADDRESS is
  // refused as a component of a NAME by the first kind test in there.
  if (name_address_pair) return name_inside_address(component, full);
  // An unlocated component is owned on the strength of its text alone, but a located one needs a
  // located owner.
  if (!component.bbox) return true;
  if (!full.bbox) return false;
  if (!contains_exact(*full.bbox, *component.bbox)) return false;
  // same_position demands equal text once parts are present, so shorter names and addresses with
  // parts rely on the second test.
  return same_position(component, full) || covered_name_component(component, full);
}

bool all_numbers_finding(const Finding& f) {
  return f.type == FindingType::ALL_NUMBERS || f.source == finding_source::all_numbers;
}

}  // namespace

KeepMask dedupe_overlapping_findings(const std::vector<Finding>& findings) {
  KeepMask keep(findings.size(), true);
  std::vector<std::u32string> texts;
  std::vector<std::u32string> keys;
  texts.reserve(findings.size());
  keys.reserve(findings.size());
  for (const Finding& f : findings) {
    // Both forms are kept: the full text drives length order and containment, the trimmed key only
    // recognises texts that are equal apart from their edges.
    texts.push_back(text::to_u32(f.text));
    keys.emplace_back(strip_dedup_edge_noise(texts.back()));
  }

  std::map<int, std::vector<std::size_t>> by_page;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    // All-numbers findings stay out of the comparison altogether: they are neither dropped here
    // nor able to drop another finding.
    if (all_numbers_finding(findings[i])) continue;
    by_page[findings[i].page_number].push_back(i);
  }

  for (auto& [page, indices] : by_page) {
    // Longest first, so a containing text has been judged before its pieces are. The stable sort
    // leaves texts of equal length in input order.
    std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
      return texts[a].size() > texts[b].size();
    });
    std::vector<std::size_t> kept;
    for (std::size_t i : indices) {
      const Finding& f = findings[i];
      bool dropped = false;
      for (std::size_t k : kept) {
        const Finding& longer = findings[k];
        // A postal code inside an address remains a finding of its own.
        if (f.type == FindingType::POSTAL_CODE && longer.type == FindingType::ADDRESS) continue;
        // Texts that differ only at their edges are not part and whole, so "€120" and "120" both
        // survive this pass.
        if (keys[i] == keys[k]) continue;
        if (texts[i].size() > texts[k].size()) continue;
        if (!is_word_boundary_containment(texts[i], texts[k])) continue;
        if (!physically_owned(f, longer)) continue;
        dropped = true;
        break;
      }
      if (dropped) {
        keep[i] = false;
      } else {
        // Only survivors enter this list, so a finding is never dropped on account of one that was
        // itself dropped.
        kept.push_back(i);
      }
    }
  }
  return keep;
}

// ---------------------------------------------------------------- name sources

const std::vector<std::pair<std::string_view, int>> NAME_SOURCE_PRIORITY = {
    {finding_source::name_heuristic, 3},
    {finding_source::name_coverage, 2},
    {finding_source::ner, 1},
    {finding_source::en_ner, 1},
    {finding_source::name_evidence_replay, 0},
};

namespace {

// An unlisted source gives no rank, which is distinct from rank 0, the lowest listed rank.
std::optional<int> name_source_rank(std::string_view source) {
  for (const auto& [name, rank] : NAME_SOURCE_PRIORITY) {
    if (name == source) return rank;
  }
  return std::nullopt;
}

// The OCR flag is not part of this key, so OCR and text-layer hits with the same text and geometry
// fall into one group.
struct NameGroupKey {
  std::string text;
  int page_number;
  OccurrenceGeometry geometry;
  std::optional<std::string> source_version;
  bool operator==(const NameGroupKey&) const = default;
};

struct NameGroupKeyHash {
  std::size_t operator()(const NameGroupKey& k) const {
    // The geometry and version hash like those of an occurrence key.
    OccurrenceKey as_key{FindingKey{FindingType::NAME, k.text, k.page_number, false}, k.geometry,
                         k.source_version};
    return std::hash<OccurrenceKey>{}(as_key);
  }
};

// bbox_parts when not empty, else the bbox alone, else nothing.
std::vector<BBox> layout_parts(const Finding& f) { return f.rectangles(); }

}  // namespace

KeepMask dedupe_duplicate_name_sources(const std::vector<Finding>& findings) {
  KeepMask keep(findings.size(), true);

  // Ranked name sources at identical bound occurrences.
  std::unordered_map<NameGroupKey, std::size_t, NameGroupKeyHash> group_of;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    if (f.type != FindingType::NAME || !name_source_rank(f.source) || !f.bbox) continue;
    NameGroupKey key{f.text, f.page_number, occurrence_key(f).geometry, f.source_version};
    // The next free group index is offered to the map; if the key already exists, its stored index
    // is kept and no new group is opened.
    auto [it, inserted] = group_of.try_emplace(std::move(key), groups.size());
    if (inserted) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  for (const auto& members : groups) {
    bool several_sources = false;
    for (std::size_t m : members) {
      if (findings[m].source != findings[members.front()].source) several_sources = true;
    }
    // Repeats from one and the same source are left alone here.
    if (!several_sources) continue;
    int best_priority = -1;
    for (std::size_t m : members)
      best_priority = std::max(best_priority, *name_source_rank(findings[m].source));
    bool kept_best = false;
    for (std::size_t m : members) {
      // The first member with the best rank stays. For ner, en_ner and name_evidence_replay the
      // ranks are 1, 1 and 0, so ner survives and the other two are cleared.
      if (!kept_best && *name_source_rank(findings[m].source) == best_priority) {
        kept_best = true;
      } else {
        keep[m] = false;
      }
    }
  }

  // Duplicates of a typed layout-field finding at the same place.
  constexpr std::string_view kTypedPrefix = "typed_privacy_field:";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& ref = findings[i];
    // Findings cleared by the group pass, or by an earlier reference in this loop, cannot clear
    // others. Of two matching typed findings, the earlier one therefore wins.
    if (!keep[i]) continue;
    if (!ref.association_context || !ref.association_context->starts_with(kTypedPrefix)) continue;
    const std::vector<BBox> parts = layout_parts(ref);
    const bool ref_single_row = single_row(parts);
    for (std::size_t j = 0; j < findings.size(); ++j) {
      if (j == i || !keep[j]) continue;
      const Finding& other = findings[j];
      // The envelopes must be exactly equal here, without tolerance, and the OCR flags must agree
      // as well.
      if (other.type != ref.type || other.text != ref.text ||
          other.page_number != ref.page_number || other.source_version != ref.source_version ||
          other.bbox != ref.bbox || other.ocr_only != ref.ocr_only) {
        continue;
      }
      const std::vector<BBox> other_parts = layout_parts(other);
      // With equal envelopes, a different cut into parts is still a duplicate if both lie on a
      // single row; values over several rows need identical parts.
      if (other_parts == parts ||
          (ref_single_row && !other_parts.empty() && single_row(other_parts))) {
        keep[j] = false;
      }
    }
  }
  return keep;
}

KeepMask company_name_matching_person_name_mask(const std::vector<Finding>& findings) {
  KeepMask keep(findings.size(), true);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& company = findings[i];
    if (company.type != FindingType::COMPANY_NAME) continue;
    for (const Finding& person : findings) {
      // The texts must be identical, and the person finding is never cleared. Since same_position
      // refuses unlocated names, a company without a box is kept.
      if (person.type == FindingType::NAME && person.text == company.text &&
          same_position(person, company)) {
        keep[i] = false;
        break;
      }
    }
  }
  return keep;
}

// Copies the kept findings into a new vector in their original order; the input is left as it was.
std::vector<Finding> filter_company_names_matching_person_names(
    const std::vector<Finding>& findings) {
  const KeepMask keep = company_name_matching_person_name_mask(findings);
  std::vector<Finding> out;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (keep[i]) out.push_back(findings[i]);
  }
  return out;
}

}  // namespace quorvel
