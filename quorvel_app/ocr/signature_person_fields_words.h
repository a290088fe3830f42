// Signature persons read from crops of a page image.
//
// recover_signature_words re-reads, on an OCR page, the first word of a
// signer-column cell that should be a slash-abbreviated given name but was
// misread («Γlος» for «Γ/ος»); signature_people_from_paint reads, on a
// written output, the abbreviation ink beside or above a painted surname
// that the page OCR left out. Both read small crops twice in Greek ("ell"),
// once as a block ("--psm 6") and once as a line ("--psm 7"), and take a
// reading only when the two agree exactly and spell an abbreviation: no
// letter is ever guessed, and the painted surname is never reconstructed.
//
// Cancellation is polled before every reading (and once per signer column
// of an output page); errors of the engine and the image library reach the
// caller unchanged.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "detectors/identifier_association.h"
#include "detectors/signature_person_fields.h"
#include "ocr/ocr_runtime.h"
#include "records/ocr_records.h"

namespace quorvel::signature_person_fields {

inline constexpr std::string_view INK_BESIDE_PAINT_CONTEXT =
    "typed_privacy_field:NAME:signature_person_block:output_ink_beside_paint";

// Reads one crop in Greek with the page segmentation mode and returns the
// engine's plain text as is. Replaceable so that the rules can be driven
// without the engine.
using CropTextReader = std::function<std::string(const Image& crop, PageSegMode psm)>;
std::string read_crop_text(const Image& crop, PageSegMode psm);

// The same for the engine's word table, in crop pixels.
using CropTableReader = std::function<std::vector<TsvRow>(const Image& crop, PageSegMode psm)>;
std::vector<TsvRow> read_crop_table(const Image& crop, PageSegMode psm);

// The words, one for each input word in input order, with the text of every
// re-read abbreviation replaced (box, line key and recovery note kept). A
// word is re-read only when its cell does not begin with an abbreviation
// already, it is 2 to 12 word characters or slashes and at most eight
// heights wide, and a surname after it, a surname cell below or surname-sized
// paint beside or below it supports it.
std::vector<OcrWord> recover_signature_words(const Image& image, std::span<const OcrWord> words,
                                             const CropTextReader& read = read_crop_text);

// Solid paint rectangles of surname size (1.5 to 18 heading heights wide,
// 0.6 to 1.8 high) in a signer column, from one heading height below the
// heading down to `bottom`; (x0, y0, x1, y1) in image pixels, x1 and y1
// exclusive, by bottom edge and then left edge.
std::vector<PixelRect> surname_paint_rectangles(const Image& image, const CellGeometry& header,
                                                double low, double high, double bottom);

// One NAME association (no token indices; the value boxes of the words
// read) for each abbreviation ink read beside or above a surname paint
// rectangle of a signer column of the output page `image`; `tokens` are the
// page OCR's words in the image's pixels.
std::vector<IdentifierAssociation> signature_people_from_paint(
    const Image& image, std::span<const FieldToken> tokens,
    const CropTableReader& read = read_crop_table);

}  // namespace quorvel::signature_person_fields
