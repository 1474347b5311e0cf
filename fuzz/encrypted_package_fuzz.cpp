// Decrypts the input as a password-encrypted package with a fixed password.
// Whatever the container, descriptor or ciphertext hold, decryption must end
// with a result or an error, and never return more bytes than it was given.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "opc/agile_encryption.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto plain = opc::decrypt_agile_encrypted_package({data, size}, "penlark-test");
  if (plain && plain->size() > size) std::abort();
  return 0;
}
