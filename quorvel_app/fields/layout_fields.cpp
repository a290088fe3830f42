/*
 * Gathers the tax-office and signer-name records of a page into one list. The tax pass and the
 * signer pass each run under their own switch. The signer pass works in the reading frame and its
 * records are turned back to device space, so both sets share one space when merge_fields removes
 * repeats. Order matters: tax records go in first, and merging keeps first places.
 */
#include "fields/layout_fields.h"

#include <map>
#include <utility>

#include "fields/tax_office_fields.h"

namespace quorvel::privacy_layout_fields {

std::vector<IdentifierAssociation> tax_fields(std::span<const FieldToken> tokens,
                                              const pdf::ReadingFrame& frame) {
  return quorvel::tax_fields(tokens, std::nullopt, {}, frame);
}

std::vector<IdentifierAssociation> layout_fields(
    std::span<const FieldToken> tokens, const DetectionOptions& options,
    const std::optional<std::vector<VisualCell>>& cells, std::optional<bool> tax_office_enabled,
    const pdf::ReadingFrame& frame) {
  std::vector<IdentifierAssociation> records;
  if (tax_office_enabled.value_or(options.tax_office())) records = tax_fields(tokens, frame);
  if (options.names || options.en_names) {
    const std::vector<FieldToken> framed = tax_office_fields::frame_tokens(tokens, frame);
    const std::vector<VisualCell> page_cells = cells ? *cells : visual_cells(framed);
    // The persons' value boxes come back from the frame into device space.
    std::vector<IdentifierAssociation> signers =
        tax_office_fields::device_records(signature_fields(framed, page_cells), frame);
    records.insert(records.end(), std::make_move_iterator(signers.begin()),
                   std::make_move_iterator(signers.end()));
  }
  return merge_fields(std::move(records));
}

std::vector<IdentifierAssociation> merge_fields(std::vector<IdentifierAssociation> records) {
  std::map<std::pair<FindingType, std::vector<std::size_t>>, std::size_t> place;
  std::vector<IdentifierAssociation> out;
  for (IdentifierAssociation& record : records) {
    // out.size() is read before the push, so it is the slot a new pair is about to take. With
    // records A, B, C where C repeats A's kind and indices, the result is C, B.
    const auto [it, fresh] = place.try_emplace({record.kind, record.indices}, out.size());
    if (fresh) {
      out.push_back(std::move(record));
    } else {
      out[it->second] = std::move(record);
    }
  }
  return out;
}

}  // namespace quorvel::privacy_layout_fields
