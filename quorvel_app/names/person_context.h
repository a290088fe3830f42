// Persons in context: the proof test of trusted native given names.
//
// A NAME finding read as a Greek given name from visible text-layer glyphs is
// HIGH only while its own record still shows that proof; any later copy that
// merged its boxes, marked it OCR, changed its visibility or context, or
// changed its text to something that is no longer a known given name in title
// or upper case loses it.
#pragma once

#include "records/detector.h"

namespace quorvel {

// True when the finding's record still carries trusted native given-name
// proof: a non-empty source version, native and visible, the context
// "trusted_native_given", a valid box with exactly one equal part, and a
// cleaned text that is a Greek name word in title or upper case and a known
// given name. Reads the given-name lexicon; its load errors propagate.
bool bound_evidence(const Finding& finding);

}  // namespace quorvel
