// Local printed-name evidence below a bounded signature-role heading.
//
// Signed documents print the signer's role (secretary, dean, rector, the
// signing person, a deputy of a school or secretariat) above the printed
// name. `complete` reports the one short row of capitalised name words under
// each such heading as a REVIEW person name; `possible` is the cheap test on
// a page's text that such a heading may be there.
//
// Words are compared by their label keys (normalize_label). Tables are built
// when the module loads and only read afterwards; every function may run on
// any thread. Boxes are (left, top, right, bottom), y downwards, in the
// units of the tokens.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/regex.h"
#include "names/entity_spans.h"

namespace quorvel::signatory {

using entity_spans::FindingPtr;
using entity_spans::Token;

// One word is a role word: its label key is a role heading, or has the
// length of a heading of eight or more characters and differs from it in
// exactly one position.
bool role_word(std::u32string_view text);

// Some white-space-separated word of the text is a role word or has a label
// key that begins with "αναπληρ" (deputy).
bool possible(std::u32string_view text);

// The tokens of one row part, left to right, form a role heading: up to four
// tokens of role words and articles, or a deputy row "(article) deputy title,
// one to three words, της, school or secretariat".
bool heading(std::span<const Token> row);

// The given findings in order, then one NAME finding (source
// "name_span_review") for the single two- or three-word name row under each
// role heading that no existing NAME already covers, its box parts one per
// token widened by `padding` (left and top never below 0). Rows are grouped
// by `row`; the page number is left at 0 for the caller to set.
std::vector<FindingPtr> complete(std::span<const Token> tokens,
                                 std::span<const FindingPtr> findings, double padding = 0);

// One printed-name word: a capital and 1 to 30 Latin or Greek letters.
const Regex& ATOM();

}  // namespace quorvel::signatory
