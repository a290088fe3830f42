// The person-span grammar: local REVIEW person names bound by a closed role
// grammar over one page's physical word tokens.
//
// A representative verb or noun, an honorific, a review role word or a role
// label followed by a one- or two-word name; a two-word name with a genitive
// article and the father's given name on the same row or at the start of the
// next line of the paragraph; an accusative article before a name pair that
// a further name word adjoins. Every span found is a new NAME finding of
// source "name_span_review" whose association context names the rule; it
// replaces the REVIEW names it covers and never a HIGH one. Nothing here
// expands a lexicon or moves confidence from one finding to another.
//
// Word sets hold folded words (`fold`); words are maximal letter runs
// ("[^\W\d_]+"). The tables are built once and then only read; the two sets
// derived from lexicons are built by their first caller, and a failed build
// keeps nothing, so every function may run on any thread.
//
// Boxes are (left, top, right, bottom) with y growing downwards, in the units
// of the page source; every threshold is a multiple of a token height.
#pragma once

#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/regex.h"
#include "names/entity_spans.h"
#include "records/detector.h"

namespace quorvel::name_spans {

using entity_spans::FindingPtr;
using entity_spans::Token;
using WordSet = std::unordered_set<std::u32string>;

// A page's finding list as one shared value, so that a caller can tell by
// the pointer whether the grammar handed back its very input.
using FindingList = std::shared_ptr<const std::vector<FindingPtr>>;

// ---------------------------------------------------------------- vocabulary

// One capitalised name word, case-sensitive, matched whole: a Latin or
// Greek capital, 1 to 30 letters, and optionally one joiner (- ' ’) followed
// by 2 to 30 letters.
//   matches "Αλφα", "ΑΛΦΑ", "Αλφα-Βήτα"; not "D'Alfa", "Ν.Αλφα", "Ελένη-Μ"
const Regex& ATOM();
// The twelve representative verb and noun forms, for one folded word.
//   matches "εκπροσωπειται", "representative"; not "εκπροσωπουμενοι"
const Regex& REPRESENTATIVE();
// Folded honorifics: κ, κα, κοσ, κυριοσ, κυριου, κυριο, κυρια, κυριασ, mr,
// mrs, ms, dr.
const WordSet& HONORIFIC();
// Folded words that may stand between an anchor and the name it governs:
// articles, from/through/by, legally, and their English counterparts.
const WordSet& FUNCTION_WORDS();

// The maximal runs of letters of any script ("[^\W\d_]+"), in text order.
std::vector<std::u32string> letter_runs(std::u32string_view text);

// The folded letter runs of four or more characters (counted before
// folding) of every alias of every name anti-context entry of the context
// lexicon: words that are never part of a local name. Built on the first
// call; a lexicon failure (a missing file, a missing key) reaches the caller
// and keeps nothing.
const WordSet& institutional_components();

// Tests only: forgets both lexicon sets of this module, so that the next
// call builds them again from the lexicon as load_resource then returns it.
// Sets handed out before stay valid. Call it with set_resource_dir_for_tests.
void reset_name_spans_for_tests();

// The person introducers that anchor a review span: the folded single-word
// introducers less FUNCTION_WORDS and "τη". Built on the first call.
const WordSet& review_person_roles();

// Whether the words after a role word in a heading close it with the board
// tail: the article "του" or "της" and "ΔΣ" (one edit allowed in the
// article only), "of (the) board", or the article and two to five capitals.
// `supported_pair` also accepts a one- to three-character article with a
// digit in it, for a heading whose person pair has support of its own.
bool role_heading_tail(std::span<const std::u32string> tail, bool supported_pair = false);

// ---------------------------------------------------------------- native pages

// Whether a native page's extracted text holds one anchor word of the
// grammar, or two neighbouring capitalised words of which one is a known
// given name. A cheap admission test; the grammar stays authoritative.
bool person_relation_possible(std::u32string_view text);

// ---------------------------------------------------------------- grammar

// A token's text without the characters . , ; : ! ? " « » ( ) and the space
// at either end.
std::u32string clean(std::u32string_view text);

// The page's findings after the grammar: the kept input findings in input
// order, then the spans added, in the order the rules emitted them. Each
// row box of a span is widened by `padding`. The very input comes back when
// there are no tokens, when the findings carry more than one source version,
// or when no span was added.
FindingList contextual_person_spans(std::span<const Token> tokens, const FindingList& findings,
                                    double padding = 0);

// The positions, in order, of the token sets that are no strict subset of
// another set sharing one of their tokens: the spans the grammar keeps of
// those it added. Equal sets keep each other.
std::vector<std::size_t> outermost_spans(std::span<const std::set<std::size_t>> token_sets);

// ---------------------------------------------------------------- document

// The document's findings without the REVIEW NAME components that a longer,
// visible complete span ("name_span_review") of the same page and version
// contains at word boundaries and covers; the kept findings in input order.
std::vector<Finding> prefer_complete(std::span<const Finding> findings);

}  // namespace quorvel::name_spans
