// Trusted native given names: known Greek given names standing as words of
// their own on visibly painted text-layer glyphs become HIGH NAME findings
// (source "native_given_name") whose proof bound_evidence tests again each
// time their confidence is read.
//
// The evidence is local to one occurrence: the word is a known given name in
// title or upper case, the page view accepts it as a person word, no label or
// typed field owns it, it is no place's name alone in its cell ("ΑΘΗΝΑ",
// a town that is also a given name), the glyphs under it spell exactly that
// word and are all painted visibly, and no NAME finding at its place speaks
// against it.
// What this finds is never a seed for anything else.
//
// Boxes are in the engine layer's device space (points, top-left origin of
// the visible page box, rotation applied): the findings lie over the render.
// The page view's geometric rules read them in the page's reading frame, so
// a page shown turned gives the names its upright reading gives.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "names/person_context.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"

namespace quorvel::native_given_names {

// One non-blank character of a page's text layer.
struct Glyph {
  std::u32string character;
  TokenBox box;  // the tight glyph box, device space
  // Painted plainly: at page level (not inside a form XObject), render mode
  // fill, fill alpha exactly 255, a colour fill (no pattern or shading), no
  // clipping path in force. Clips by glyph shapes alone do not count.
  bool visible = false;
  bool operator==(const Glyph&) const = default;
};

// Every character of the text page that is neither empty nor white space, in
// text-page order.
std::vector<Glyph> visible_glyphs(const pdf::TextPage& page);

// The glyphs of which strictly more than half lies inside `box`, in order.
std::vector<Glyph> physical(std::span<const Glyph> glyphs, const TokenBox& box);

// Folded words of businesses, products, headings and labels, tables,
// streets, institutions, days and months, whose value a name never is.
const person_context::WordSet& VALUE_OWNERS();

// Whether `ids` (an ascending run of one row) holds a typed negative: a
// suffix phrase that is a blocked line or an address or company label, or a
// word that is a component anti-head or a value owner.
bool negative(const person_context::Page& context, std::span<const std::size_t> ids);

// Whether a label or typed field owns token i as its value: its joined run on
// its row is negative, its text ends like a label (":", "=", "："), or the
// joined run from a token aligned right above it (within 3 heights below it,
// left edges within 2 heights) is negative.
bool owned(const person_context::Page& context, std::size_t i);

using Findings = std::shared_ptr<const std::vector<Finding>>;

// What the trusted given names of one page change in a list of findings:
// the positions of the replaced aliases (same folded text, 98% both ways, at
// most one part, not HIGH), ascending, and the new findings in token order.
// Only findings of that page are read or replaced, so the changes of
// several pages worked out on one list apply together as they would one
// page after the other.
struct PageNames {
  std::vector<std::size_t> replaced;
  std::vector<Finding> added;
};

// The changes of `page` to `findings`; none (not even an empty change) when
// `source_version` is empty or a token box of the page is not valid. Engine
// and lexicon errors propagate.
std::optional<PageNames> page_names(const pdf::Page& page, const std::vector<Finding>& findings,
                                    int page_number, const std::string& source_version);

// `findings` less every replaced alias of `pages`, then the findings each
// page adds, page after page.
std::vector<Finding> apply(const std::vector<Finding>& findings, std::span<const PageNames> pages);

// The findings with the trusted given names of `page` added: the input in
// its order less the replaced aliases, then the new findings in token order.
// Returns `findings` itself when page_names has no change.
Findings recover_native(const pdf::Page& page, const Findings& findings, int page_number,
                        const std::string& source_version);

}  // namespace quorvel::native_given_names
