// SHA-256 and HMAC-SHA-256 over bytes, written as 64 lower-case hexadecimal
// characters: the one digest of the system (file versions, review digests,
// report digests).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

// An incremental SHA-256 digest: feed bytes with update(), read the result
// once with hex_digest(). Throws std::runtime_error when the library fails.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(const void* data, std::size_t size);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // The digest of everything fed so far; the object takes no more bytes.
  std::string hex_digest();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// SHA-256 of `bytes`.
std::string sha256_hex(std::string_view bytes);

// HMAC-SHA-256 (RFC 2104) of `bytes` under `key` (any length).
std::string hmac_sha256_hex(std::string_view key, std::string_view bytes);

// `bytes` as lower-case hexadecimal, two characters per byte.
std::string to_hex(std::string_view bytes);

}  // namespace quorvel
