#include "settings/config.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "base/platform.h"
#include "base/resource_paths.h"
#include "base/text.h"
#include "lexicons/name_matching.h"

namespace quorvel::config {

namespace fs = std::filesystem;

namespace {

fs::path chosen(const OptionalPath& path) { return path ? *path : get_wordlist_path(); }

std::string trimmed(std::string_view s) {
  std::u32string u = text::to_u32(s);
  return text::to_utf8(text::strip(u));
}

// The whole file, or nullopt when nothing exists at the path. Other failures
// (no permission, a folder in its place) throw.
std::optional<std::string> read_file(const fs::path& path) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return std::nullopt;
  // Something is there but cannot be looked at (no permission on the way to
  // it, a loop of links): a read failure, not a missing file.
  if (ec) throw fs::filesystem_error("cannot read word list", path, ec);
  if (fs::is_directory(st)) {
    throw fs::filesystem_error("cannot read word list", path,
                               std::make_error_code(std::errc::is_a_directory));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw fs::filesystem_error("cannot read word list", path,
                               std::error_code(errno ? errno : EACCES, std::generic_category()));
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    throw fs::filesystem_error("cannot read word list", path,
                               std::make_error_code(std::errc::io_error));
  }
  return ss.str();
}

// Whether `bytes` read as a word list at all: UTF-8 without a byte-order
// mark holding a JSON array.
bool holds_a_list(const std::string& bytes) {
  if (!text::valid_utf8(bytes) || bytes.rfind("\xEF\xBB\xBF", 0) == 0) return false;
  nlohmann::json value = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  return !value.is_discarded() && value.is_array();
}

// A file that reads as no list (not UTF-8, a byte-order mark, not JSON, not
// an array) may still hold the user's words, typed by hand or written by
// another program. Before it is replaced, its bytes are copied aside
// (platform::keep_damaged_copy); when that copy fails the error propagates
// and the file stays as it was.
void keep_damaged_content(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::status(path, ec))) return;
  std::optional<std::string> bytes = read_file(path);
  if (!bytes || bytes->find_first_not_of(" \t\r\n") == std::string::npos) return;
  if (holds_a_list(*bytes)) return;
  platform::keep_damaged_copy(path);
}

}  // namespace

fs::path DEFAULT_WORDLIST_RESOURCE() {
  return package_base_folder() / "resources" / "default_wordlist.json";
}

fs::path get_wordlist_path() { return platform::get_config_dir() / WORDLIST_FILENAME; }

WordList _read_json_list(const fs::path& path) {
  std::optional<std::string> bytes = read_file(path);
  if (!bytes) return {};
  if (!text::valid_utf8(*bytes)) {
    throw std::runtime_error("word list is not valid UTF-8: " + platform::path_to_utf8(path));
  }
  // A byte-order mark makes the text invalid JSON (the parser would skip it).
  if (bytes->rfind("\xEF\xBB\xBF", 0) == 0) return {};
  nlohmann::json value = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !value.is_array()) return {};
  WordList out;
  for (const nlohmann::json& element : value) {
    std::string s = element.is_string() ? element.get<std::string>() : element.dump();
    s = trimmed(s);
    if (!s.empty()) out.push_back(std::move(s));
  }
  return out;
}

WordList _dedupe_preserving_order(const std::vector<std::string>& words) {
  WordList out;
  std::unordered_set<std::string> seen;
  for (const std::string& word : words) {
    std::string s = trimmed(word);
    if (s.empty()) continue;
    if (!seen.insert(normalize_word(std::string_view(s))).second) continue;
    out.push_back(std::move(s));
  }
  return out;
}

WordList load_wordlist(const OptionalPath& path) {
  const fs::path p = chosen(path);
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  if (ec && st.type() != fs::file_type::not_found) {
    throw fs::filesystem_error("cannot read word list", p, ec);
  }
  if (fs::exists(st)) return _read_json_list(p);
  WordList seed = _read_json_list(DEFAULT_WORDLIST_RESOURCE());
  if (!seed.empty()) save_wordlist(seed, p);
  return seed;
}

std::string json_string(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string format_wordlist(const std::vector<std::string>& words) {
  if (words.empty()) return "[]";
  const std::string nl(platform::kLineSeparator);
  std::string out = "[" + nl;
  for (size_t i = 0; i < words.size(); ++i) {
    out += "  " + json_string(words[i]);
    if (i + 1 < words.size()) out += ",";
    out += nl;
  }
  out += "]";
  return out;
}

void save_wordlist(const std::vector<std::string>& words, const OptionalPath& path) {
  const fs::path p = chosen(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  keep_damaged_content(p);
  platform::replace_file_contents(p, format_wordlist(_dedupe_preserving_order(words)));
}

WordList add_word(std::string_view word, const OptionalPath& path) {
  WordList words = _dedupe_preserving_order(load_wordlist(path));
  words.emplace_back(word);
  WordList result = _dedupe_preserving_order(words);
  save_wordlist(result, path);
  return result;
}

WordList remove_word(std::string_view word, const OptionalPath& path) {
  const std::string target = normalize_word(word);
  WordList kept;
  for (std::string& entry : load_wordlist(path)) {
    if (normalize_word(std::string_view(entry)) != target) kept.push_back(std::move(entry));
  }
  save_wordlist(kept, path);
  return kept;
}

void clear_wordlist(const OptionalPath& path) { save_wordlist({}, path); }

}  // namespace quorvel::config
