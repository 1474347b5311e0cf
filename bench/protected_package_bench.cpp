// Decryption of a 20 MB agile-encrypted package (SHA-512, AES-256, 100,000
// spins, with the integrity HMAC), next to what it cannot beat: the key
// derivation alone (a wrong password stops right after the verifier) and
// libcrypto decrypting the same ciphertext in one AES-256-CBC call.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "opc/agile_encryption.hpp"
#include "penlark-testing/encrypted_package_fixture.hpp"

namespace {

constexpr std::size_t kPackageBytes = 20u << 20;
constexpr std::string_view kPassword = "penlark-bench";

const std::vector<std::uint8_t>& container() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> plain(kPackageBytes);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    penlark::fixtures::AgileOptions options;
    options.spin_count = 100000;
    return penlark::fixtures::agile_encrypt(plain, kPassword, options).container();
  }();
  return bytes;
}

void BM_DecryptPackage(benchmark::State& state) {
  const auto& bytes = container();
  for (auto _ : state) {
    auto plain = opc::decrypt_agile_encrypted_package(bytes, kPassword);
    if (!plain) state.SkipWithError("decryption failed");
    benchmark::DoNotOptimize(plain);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_DecryptPackage)->Unit(benchmark::kMillisecond);

void BM_KeyDerivationOnly(benchmark::State& state) {
  const auto& bytes = container();
  for (auto _ : state) {
    auto refused = opc::decrypt_agile_encrypted_package(bytes, "wrong password");
    benchmark::DoNotOptimize(refused);
  }
}
BENCHMARK(BM_KeyDerivationOnly)->Unit(benchmark::kMillisecond);

void BM_LibcryptoAesCbc(benchmark::State& state) {
  std::vector<std::uint8_t> cipher(kPackageBytes, 0x5A), plain(kPackageBytes + 16);
  const std::uint8_t key[32] = {1}, iv[16] = {2};
  for (auto _ : state) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_CIPHER_CTX_set_padding(context, 0);
    int written = 0;
    EVP_DecryptUpdate(context, plain.data(), &written, cipher.data(), static_cast<int>(cipher.size()));
    EVP_CIPHER_CTX_free(context);
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_LibcryptoAesCbc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
