// Amounts of money written in Greek words («τετρακόσια πενήντα ευρώ»).
//
// A bounded grammar, not a number detector: a run of Greek number words is an
// amount only when a denomination follows it, when a cents word follows a
// value below 100 under a money context, or when the run closes its row under
// a money context. Words that also measure time («λεπτά» are cents and
// minutes) give nothing on rows that speak of durations.
//
// physical_page rebuilds a page with geometry as visual rows, so that the
// grammar reads words in the order in which they are seen, and glues back
// number words that the layout split into touching fragments.
//
// Every word is compared in the folded form of greek_cardinals::normalize;
// the tables hold their entries folded. They are built once and then only
// read, by any number of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/image.h"
#include "base/regex.h"
#include "money/money_core.h"
#include "ocr/ocr_runtime.h"

namespace quorvel::money {

// ---------------------------------------------------------------- vocabulary

// The tokenizer: a word (letters with combining accents), a number (digit
// groups joined by "." or ","), or one character that is neither a word
// character nor white space.
const Regex& LEXEMES();
const KeySet& EURO();           // the five euro denominations
const KeySet& DENOMINATIONS();  // EURO and the five dollar denominations
const KeySet& CENTS();          // the four cent words
const KeySet& CONTEXTS();       // the 13 money context phrases
const KeySet& TEMPORAL();       // the 8 duration words

// ---------------------------------------------------------------- pages

// The page rebuilt as visual cells, one line per cell, each followed by
// "\n"; number words split into two to four touching fragments are glued
// (no space between them, one token each). A "text" page comes back as it
// is; tokens without a usable box are left out. Number and provenance are
// kept; measured visual cells are not carried over.
Page physical_page(const Page& page);

// ---------------------------------------------------------------- bounds and context

// The span [start, end) of the page text lies in one bounded place: at most
// five rows, no blank line or wide run of blanks (on "text" pages), no wide
// word gap, no jump between rows and no other column between them.
bool bounded(const Page& page, std::ptrdiff_t start, std::ptrdiff_t end);

// The confidence that the text before a written amount starting at `start`
// gives it: "HIGH" under a strong money label, "REVIEW" under a money
// context phrase, none otherwise.
std::optional<std::string> context(const Page& page, std::ptrdiff_t start);

// A paint-sized gap must not hide a visible duration label on this row: the
// row holds a duration word, or a line that ends at most ten row heights to
// its left and overlaps it vertically does.
bool temporal_nearby(const Page& page, const Line& row);

// ---------------------------------------------------------------- grammar

// How a page is read: for analysis (the defaults), or as the re-scan of a
// written output, with the rendered output page when there is one.
struct WrittenScan {
  const Image* image = nullptr;
  bool residual = false;
};

// The amounts written in words on the page, in text order, each with four
// evidence records (WRITTEN_AMOUNT, GRAMMAR_VALID, CURRENCY_MARKER or
// FINANCIAL_LABEL, LAYOUT), "HIGH" or "REVIEW", and the boxes of the tokens
// it overlaps; on a re-scan followed by the damaged currency fields. An
// amount inside another is dropped.
std::vector<Resolution> resolutions(const Page& page, const WrittenScan& scan = {});

// ---------------------------------------------------------------- written outputs

// The explicit money fields of the page («Ποσό: ... ευρώ») whose value before
// a currency word holds letters and that no written amount of `found`
// covers: one "REVIEW" resolution each, without a number.
std::vector<Resolution> uncertain_fields(const Page& page, const std::vector<Resolution>& found);

// The amount whose token boxes are `boxes` (pixels of `image`) lies right
// under measured paint or right of a solid dark block.
bool painted_euros(const Image& image, const std::vector<LineBox>& boxes);

// Reads one RGB crop of an output page in Greek alone with the given page
// segmentation; rows in crop pixels. Replaceable so that the re-read can be
// driven without the engine.
using CentsReader = std::function<std::vector<TsvRow>(const Image& crop, PageSegMode psm)>;
std::vector<TsvRow> read_cents_crop(const Image& crop, PageSegMode psm);

// One re-read amount: its text as read and its boxes in page pixels.
struct ReadCents {
  std::u32string text;
  std::vector<LineBox> boxes;
  bool operator==(const ReadCents&) const = default;
};

// The cents of written amounts that paint left readable on an output page:
// right of measured paint that ends just before a visible number word, the
// area is read twice (one block, then one line), and an amount ending in a
// cents word that both readings give with equal boxes is kept, once per
// boxes. Rows near a duration word and words inside `existing` are not read.
// Polls cancellation before each reading.
std::vector<ReadCents> reread_painted_cents(const Image& image, const Page& page,
                                            const std::vector<Resolution>& existing,
                                            const CentsReader& read = read_cents_crop);

}  // namespace quorvel::money
