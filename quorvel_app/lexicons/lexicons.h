// Packaged lexicons and the lexicon folding.
//
// Three JSON lexicons ship in resources/lexicons beside the executable:
// greek_given_names, tax_offices and pii_context. load_resource reads one,
// checks its container (strict UTF-8, a top-level object, schema_version 1)
// and keeps the parsed document for the life of the process. fold is the one
// folding in which every lexicon key is compared with page text.
//
// The given-name questions (is this word a form of a Greek given name, is this
// Latin word a transliteration of one) are answered from greek_given_names.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/errors.h"

namespace quorvel {

// ---------------------------------------------------------------- locations

// The installation's `resources` folder, bundled_resource("resources") (or
// the folder a test set).
std::filesystem::path resources_dir();

// RESOURCE_DIR: the lexicon folder, resources_dir() / "lexicons". Every
// lexicon has exactly one place: lexicon_dir() / (name + ".json").
std::filesystem::path lexicon_dir();

// Tests only: makes `resources_folder` (a folder with a `lexicons` folder
// inside) stand in for the resources beside the executable, and forgets every
// cached lexicon and every set derived from one. Documents handed out before
// stay valid (they are retired, not freed). An empty path restores the
// folder beside the executable.
void set_resource_dir_for_tests(const std::filesystem::path& resources_folder);

// ---------------------------------------------------------------- loading

// Returns the parsed document of the lexicon `name`, one of
// "greek_given_names", "tax_offices", "pii_context". Every caller receives
// the same shared document, which stays valid until the process ends.
// Throws ValueError "Unknown lexicon resource" for any other name (before
// any path is built) and "Unsupported lexicon schema" when schema_version is
// missing or is not the number 1. A failed load caches nothing.
const nlohmann::json& load_resource(std::string_view name);

// ---------------------------------------------------------------- folding

// Full case folding, NFD, every nonspacing mark (Mn) removed, final sigma to
// σ. The length may change, so offsets in the result do not map back.
std::u32string fold(std::u32string_view value);
std::string fold(std::string_view utf8);

// ---------------------------------------------------------------- given names

using StringSet = std::unordered_set<std::u32string>;

// The `name` of every row of `names`, in lexicon order, exactly as written.
std::vector<std::string> canonical_names();

// The folded forms of one row of `names`: the name, the forms its ending
// rule adds, and its folded irregular forms. Throws when `name` or `gender`
// is missing or not a text.
StringSet given_forms(const nlohmann::json& row);

// Every form of every row (built once, then shared).
const StringSet& greek_given_forms();

// True when `value` folds to a known form, or to two or three known forms
// joined by hyphen-minus, U+2010 or U+2011.
bool known_given(std::u32string_view value);
bool known_given(std::string_view utf8);

// The Latin spellings of `value` under the lexicon's transliteration table:
// at most 64 variants per step, each also with its doubled a-z letters
// collapsed.
StringSet transliterations(std::u32string_view value);

// Every transliteration of every Greek form (built once, then shared).
const StringSet& latin_given_forms();

// True when the case-folded `value` is a known Latin variant, or two or three
// of them joined by hyphens. Accents are not removed.
bool known_latin_given(std::u32string_view value);
bool known_latin_given(std::string_view utf8);

}  // namespace quorvel
