// The seam to the model builder. The build defines PENLARK_CLI_HAS_MODEL_BUILDER
// once penlark-ooxml/model_builder.hpp exists; the adapter below accepts the
// builder's result as a model, or as an expected model whose error displays
// through `message()`, `message_text()` or a conversion to text.

#include "penlark-cli/package_model.hpp"

#include <concepts>
#include <type_traits>
#include <utility>

#if defined(PENLARK_CLI_HAS_MODEL_BUILDER)
#include "penlark-ooxml/model_builder.hpp"
#endif

namespace penlark::cli {
namespace {

[[maybe_unused]] std::string display_text(const std::string& text) { return text; }

template <class E>
[[maybe_unused]] std::string display_text(const E& error) {
  if constexpr (requires { { error.message() } -> std::convertible_to<std::string>; }) {
    return std::string(error.message());
  } else if constexpr (requires { { error.message_text() } -> std::convertible_to<std::string>; }) {
    return std::string(error.message_text());
  } else {
    return std::string(error);
  }
}

template <class Result>
[[maybe_unused]] std::expected<model::CanonicalDocument, std::string> adapt(Result&& result) {
  using R = std::remove_cvref_t<Result>;
  if constexpr (std::is_same_v<R, model::CanonicalDocument>) {
    return std::forward<Result>(result);
  } else {
    if (!result) return std::unexpected(display_text(result.error()));
    return model::CanonicalDocument(std::move(*result));
  }
}

}  // namespace

bool package_model_builder_available() {
#if defined(PENLARK_CLI_HAS_MODEL_BUILDER)
  return true;
#else
  return false;
#endif
}

std::expected<model::CanonicalDocument, std::string> build_package_document_model(const ooxml::DocxArchive& archive) {
#if defined(PENLARK_CLI_HAS_MODEL_BUILDER)
  return adapt(ooxml::build_canonical_document(archive));
#else
  (void)archive;
  return std::unexpected(std::string(kModelBuilderMissing));
#endif
}

}  // namespace penlark::cli
