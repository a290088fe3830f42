// The Greek towns that an address prints after its street.
//
// The `towns` list of the pii_context lexicon: towns, municipalities and
// districts in the nominative and the common genitives, compared in the
// lexicon folding with every run of blanks one space.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace quorvel {

// The folded towns, built on first use from the lexicon and then shared;
// empty when the lexicon has no `towns` list.
const std::unordered_set<std::u32string>& known_towns();

// True when `value` folds to a known town ("ΠΕΙΡΑΙΑΣ", "Νέα  Σμύρνη").
bool known_town(std::u32string_view value);

// Tests only: forgets the built set, so that the next use builds it again
// from the lexicon as load_resource then returns it; set_resource_dir_for_tests
// calls it.
void reset_towns_for_tests();

}  // namespace quorvel
