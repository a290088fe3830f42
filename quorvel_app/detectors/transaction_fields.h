// The party references of money-transfer and payment forms, in Greek or in
// English: the fields that name the sender or the beneficiary of a transfer,
// and the reason of the transfer addressed to one of them.
//
// The module reads a value only where it stands in the field of a recognised
// label, in the rest of the label's own cell or in the single cell directly
// below it; it never looks for the same words elsewhere on the page. Every
// result owns the token positions of its value, so later stages act on
// exactly those tokens. One set of rules serves text-layer tokens, OCR words
// and the tokens of a written output.
//
// Boxes are those of the tokens (device space or OCR pixels); geometric rules
// read them in the page's reading frame, and every distance is a multiple of
// a height, so the unit never matters. Everything here is pure and may run on
// any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "detectors/identifier_association.h"
#include "records/detector.h"

namespace quorvel::transaction_fields {

// The label texts of each role, "party" (sender and beneficiary fields)
// first, then "purpose" (the transfer's reason), as written.
using RoleLabels = std::pair<std::string_view, std::vector<std::u32string_view>>;
const std::vector<RoleLabels>& ROLES();

// (role, normalize_label of the label) for the 18 labels of ROLES, in table
// order. Built on first use, once per process.
using RoleKey = std::pair<std::string, std::u32string>;
const std::vector<RoleKey>& role_keys();

// One labelled field of a transfer form.
struct PartyField {
  PartyField(std::string role, std::vector<std::size_t> indices, TokenBox box, BlockKey block,
             std::u32string text)
      : role(std::move(role)),
        indices(std::move(indices)),
        box(box),
        block(std::move(block)),
        text(std::move(text)) {}

  std::string role;                  // "party" or "purpose"
  std::vector<std::size_t> indices;  // the value's tokens, left to right; empty in a label record
  TokenBox box;                      // union of those tokens' boxes; the label cell's box in a
                                     // label record
  BlockKey block;                    // the block of the label cell's first token
  std::u32string text;               // the value's token texts joined by one space

  bool operator==(const PartyField&) const = default;
};

// The labelled party and purpose fields of one page's tokens, in cell order.
// A party label cell also yields a record with no value (empty indices and
// text) that marks where it stands, before its value record.
std::vector<PartyField> party_fields(std::span<const FieldToken> tokens,
                                     const pdf::ReadingFrame& frame = {});

// The kind a value is written as: COMPANY_NAME when it ends in a legal-form
// suffix after at least one other word, NAME when it is two to four
// capitalised name words of which one is a known Greek given name, nothing
// otherwise.
std::optional<FindingType> party_kind(std::u32string_view text);

// Whether the party field `seed` stands near enough to the purpose field
// `value` to back it: the same block, tops at most 8 times the larger of
// their heights apart and left edges at most 24 times the value's height
// apart (both limits included), read in `frame`.
bool nearby_seed(const PartyField& seed, const PartyField& value,
                 const pdf::ReadingFrame& frame = {});

// The purpose values that name a party: written as names, and backed by a
// sender or beneficiary field of the same block nearby, which either repeats
// the value or leaves it to its own typing. Each is reported as its typed
// kind, or as LABELED_IDENTIFIER when only the repetition backs it, with a
// context that begins with "transaction_party:"; a kind whose switch is off
// is not reported. Indices are positions in `tokens`.
std::vector<IdentifierAssociation> associate_parties(std::span<const FieldToken> tokens,
                                                     const DetectionOptions& options,
                                                     const pdf::ReadingFrame& frame = {});

inline constexpr std::string_view LOCAL_REPEAT_CONTEXT = "transaction_party:local_repeat";
inline constexpr std::string_view TYPED_VALUE_CONTEXT = "transaction_party:typed_value";

}  // namespace quorvel::transaction_fields

template <>
struct std::hash<quorvel::transaction_fields::PartyField> {
  std::size_t operator()(const quorvel::transaction_fields::PartyField& field) const;
};
