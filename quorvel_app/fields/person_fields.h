// Person fields of repeated forms on OCR pages whose separator OCR damaged.
//
// A form of typed person rows ("Ονοματεπώνυμο : Γεώργιος Παπαδόπουλος")
// sometimes comes out of OCR with one row's colon read as a narrow digit
// and colon ("1:"). Such a row alone proves nothing; its name is offered for
// review only when at least two neighbouring rows of the same form, with an
// intact colon, stand in the same label, separator and value columns. The
// value words are returned exactly as OCR read them, never corrected and
// never completed from a lexicon.
#pragma once

#include <span>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel {

// The value words of every damaged person-field row that its intact
// neighbours support, in row order: for each, the run from the word after
// the separator to the row's last word, a view into `rows` (the page's words
// grouped by line, as group_words_by_line gives them). The views stay valid
// as long as `rows` is unchanged.
std::vector<std::span<const OcrWord>> uncertain_separator_values(
    std::span<const std::vector<OcrWord>> rows);

}  // namespace quorvel
