// The per-user word list: phrases the user keeps from one run to the next,
// stored as a JSON array in "wordlist.json" inside the per-user settings
// folder, seeded once from the default list installed with the program.
// Entries are kept as typed (trimmed), one per folded form.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::config {

inline constexpr const char* WORDLIST_FILENAME = "wordlist.json";

// The seed file: the installation folder joined with "resources" and
// "default_wordlist.json".
std::filesystem::path DEFAULT_WORDLIST_RESOURCE();

// platform::get_config_dir() joined with WORDLIST_FILENAME.
std::filesystem::path get_wordlist_path();

using WordList = std::vector<std::string>;
using OptionalPath = std::optional<std::filesystem::path>;

// The strings of a JSON array file, trimmed, empty ones dropped, in order.
// A missing file, text that is not JSON (a leading byte-order mark included)
// or a value that is not an array read as an empty list. A file that exists
// but cannot be read, or whose bytes are not UTF-8, throws
// std::runtime_error. Elements that are not strings are read as their JSON
// text.
WordList _read_json_list(const std::filesystem::path& path);

// The trimmed, non-empty entries of `words`, the first of each folded form
// (normalize_word), in order.
WordList _dedupe_preserving_order(const std::vector<std::string>& words);

// The saved list; when no file exists yet, the seed's entries (and the seed,
// de-duplicated, is written to the file when it holds any).
WordList load_wordlist(const OptionalPath& path = std::nullopt);

// Writes the de-duplicated `words`, creating the folder when needed. The new
// content replaces the file in one rename, so an interrupted write leaves
// the former list. A former file that read as no list at all (not UTF-8, a
// byte-order mark, not JSON, not an array) is first copied beside it as
// "<file>.damaged" (or "<file>.damaged-2", ...), so that words it may hold
// are not lost. Throws std::filesystem::filesystem_error on failure.
void save_wordlist(const std::vector<std::string>& words, const OptionalPath& path = std::nullopt);

WordList add_word(std::string_view word, const OptionalPath& path = std::nullopt);
WordList remove_word(std::string_view word, const OptionalPath& path = std::nullopt);
void clear_wordlist(const OptionalPath& path = std::nullopt);

// The JSON text that save_wordlist writes for an already de-duplicated list.
std::string format_wordlist(const std::vector<std::string>& words);

// `s` as a JSON string literal: quote and backslash escaped, U+0000 to
// U+001F escaped (short forms where JSON has them), everything else as is.
std::string json_string(std::string_view s);

}  // namespace quorvel::config
