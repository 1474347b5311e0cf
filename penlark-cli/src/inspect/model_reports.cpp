// Compact JSON of the canonical model, streamed through a writer.

#include "inspect/model_reports.hpp"

#include <optional>
#include <string>

#include "penlark-model/records/record_tables.hpp"
#include "platform/json/json.hpp"
#include "platform/json/record.hpp"

namespace penlark::cli {
namespace {

// Hands the compact writer's bytes to a command writer, in pieces of a few
// kilobytes so that the writer sees few calls, and keeps the first failure.
class WriterSink {
 public:
  explicit WriterSink(CliWriter& out) : out_(&out) { pending_.reserve(kPieceBytes); }
  void append(const char* p, std::size_t n) {
    pending_.append(p, n);
    if (pending_.size() >= kPieceBytes) send();
  }
  void put(char c) {
    pending_.push_back(c);
    if (pending_.size() >= kPieceBytes) send();
  }
  WriteResult finish() {
    send();
    if (failure_) return std::unexpected(*failure_);
    return {};
  }

 private:
  static constexpr std::size_t kPieceBytes = 4096;
  void send() {
    if (!failure_ && !pending_.empty()) {
      if (auto written = out_->write(pending_); !written) failure_ = std::move(written.error());
    }
    pending_.clear();
  }
  CliWriter* out_;
  std::string pending_;
  std::optional<std::string> failure_;
};

}  // namespace

WriteResult write_canonical_model_compact_json(const model::CanonicalDocument& document, CliWriter& out) {
  platform::json::BasicCompactWriter<WriterSink> writer{WriterSink(out)};
  platform::json::write_json(writer, document);
  return writer.sink().finish();
}

}  // namespace penlark::cli
