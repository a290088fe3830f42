/*
 * Splices a number into whichever of two text forms suits it.
 */
#include "base/count_words.h"

namespace quorvel {

std::string counted(long long n, const CountWords& words) {
  const std::string_view form = n == 1 ? words.one : words.many;
  const std::size_t at = form.find("{}");
  if (at == std::string_view::npos) return std::string(form);
  // Only the first "{}" is replaced; any later one stays as text.
  return std::string(form.substr(0, at)) + std::to_string(n) + std::string(form.substr(at + 2));
}

}  // namespace quorvel
