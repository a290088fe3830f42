// OCR words that hold a field's label and its value as one word.
//
// A form that draws its label and value against each other ("Α.Φ.Μ." right
// before "158309261", "Πελάτης" before "Ευαγγελία") is read by the engine as
// one word: "Α.Φ.Μ.158309261", "ΠελάτηςΕυαγγελία", "ΑΦΜ:099870528". No rule
// that reads words finds a value inside such a word, and the paint of a word
// covers its label too. The words are cut at the join, each part with the box
// of its own symbols, so that every later reader sees a label and a value.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel {

// Where the word `text` (one OCR word, as read) is a label glued to its
// value, the offset in code points at which the value begins; nothing
// otherwise. `before` and `after` are the texts of the words read before
// and after it on its line (empty for none): a label of two words ("Αρ.
// Τηλεφώνου") begins with the word before. A join is one of
//  - a colon after a letter, before a digit or a capital ("ΑΦΜ:099870528",
//    "Όνομα:ΑΝΝΑ");
//  - the last full stop of a dotted abbreviation of two letters or more,
//    or of a label the lexicon knows, before a digit ("Α.Φ.Μ.158309261",
//    "Τ.Κ.262", "Τηλ.2310");
//  - a small letter of a word of three letters or more before two digits
//    ("Τηλέφωνο2610", "σύνδεσης27210");
//  - a small letter before a capital opening a word of three letters or
//    more, where the text before it is a known label ("ΠελάτηςΕυαγγελία")
//    or both sides are Greek, whose words never hold a capital inside;
//  - the end of a whole label of figures (a phone, ΑΦΜ, ΑΜΚΑ) before at
//    most four letters, before two figures or more that end the word or
//    make the next word:
//    the value's first figures read as letters ("Κινητόθθ77", "Κινητόθθάς"
//    before "812"; "Κινητότητα" stays).
//  - one sign or letter before a whole date ("Ά14/10/2025", "|14/10/2025"):
//    a cell's rule read against the date that follows it.
// Figures ("12:30", "1.250,00"), units after figures ("612kWh"), a single
// letter's abbreviation before a number ("ν.4172") and Latin words of mixed
// case ("PayPal") stay whole.
std::optional<std::size_t> glued_value_start(std::u32string_view text,
                                             std::u32string_view before = {},
                                             std::u32string_view after = {});

// The words with every glued label and value (glued_value_start) cut into
// two words at the join, each keeping the word's line, top and height; a
// part's left and width are those of its symbols (OcrWord::glyphs) where the
// word has one box per code point, a share of the word's width by its count
// of code points otherwise. Other words are passed on unchanged, in order.
std::vector<OcrWord> split_glued_label_words(std::span<const OcrWord> words);

// Every paint box of `found` (its box and its row parts) that begins on the
// value part of a word split by split_glued_label_words (a word with
// OcrWord::glued_label), widened to take in the label part too: the pair
// was printed as one word, and a text page's paint of a value covers the
// words glued to it. A box that does not start at the value part's left
// edge (a value further inside the part) or that already reaches the label
// is left as it is; the content boxes, which measure the value's own
// characters, never change.
void cover_glued_labels(std::vector<OcrFinding>& found, std::span<const OcrWord> words);

// Whether `text` (one OCR word) is a dotted leader as the engine reads one:
// full stops and the thin or round letters it takes a row of dots for
// ("ι", "ν", "ω", "e", "s"), eight or more of them with three full stops in
// a row, or of six different characters at most, one of them two fifths of
// the word or more (".......ιιιιινινωωνων", "ceeeeseeseeseseeres"). Words
// ("οικονομικών", "sentences", "retention") are none.
bool leader_read_as_letters(std::u32string_view text);

// The words with every dotted leader that the engine read as letters
// (leader_read_as_letters), and every word of at most three such
// characters between two of them, written as full stops, one for each code
// point (boxes and symbols stay): the label before a leader and the value
// after it then stand as they do on a page that prints the dots.
std::vector<OcrWord> with_leaders_as_dots(std::vector<OcrWord> words);

// The part of code points [from, to) of the word `w` (its text `t`) as a
// word of its own: its symbols' span across where the word has one symbol
// per code point, else its share of the word's width; the word's own top
// and height.
OcrWord glued_word_part(const OcrWord& w, const std::u32string& t, std::size_t from,
                        std::size_t to);

}  // namespace quorvel
