// The C exports: handle and text checks, fault guards, exact-size buffers and
// the two per-thread last errors (j3 and penlark_mobile, never mixed). No C++
// exception crosses this boundary.

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "penlark-cli/serve/session.hpp"
#include "penlark-engine/penlark_engine.h"
#include "platform/text/utf8.hpp"
#include "sdk/sdk_session.hpp"

struct j3_session {
  std::unique_ptr<penlark::engine::SdkSession> sdk;
};

struct penlark_mobile_session {
  penlark::cli::DocumentSession session;
};

namespace {

std::string& j3_error() {
  thread_local std::string text;
  return text;
}

std::string& mobile_error() {
  thread_local std::string text;
  return text;
}

constexpr EngineBuffer kNoBuffer{nullptr, 0};

// One block of exactly `bytes.size()` bytes; a placeholder for none.
EngineBuffer make_buffer(std::string_view bytes) {
  static std::uint8_t empty_placeholder;
  if (bytes.empty()) return EngineBuffer{&empty_placeholder, 0};
  auto* data = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
  if (data == nullptr) throw std::bad_alloc();
  std::memcpy(data, bytes.data(), bytes.size());
  return EngineBuffer{data, bytes.size()};
}

EngineBuffer make_buffer(const std::vector<std::uint8_t>& bytes) {
  return make_buffer(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string fault_text(const std::exception* fault) {
  if (fault == nullptr || fault->what()[0] == '\0') return {};
  return fault->what();
}

// Runs `work` with every fault turned into `failure` and a j3 error:
// "паника ядра: " and the fault's text, or `detailed` false for "паника ядра"
// alone.
template <class R, class F>
R j3_guarded(R failure, bool detailed, F&& work) {
  std::string text;
  try {
    return work();
  } catch (const std::exception& fault) {
    text = fault_text(&fault);
  } catch (...) {
  }
  j3_error() = !detailed ? "паника ядра" : "паника ядра: " + (text.empty() ? std::string("причина не названа") : text);
  return failure;
}

// The same for the penlark_mobile calls: "internal fault: " and the text.
template <class R, class F>
R mobile_guarded(R failure, F&& work) {
  std::string text;
  try {
    return work();
  } catch (const std::exception& fault) {
    text = fault_text(&fault);
  } catch (...) {
  }
  mobile_error() = "internal fault: " + (text.empty() ? std::string("no message") : text);
  return failure;
}

bool j3_text(const char* data, std::size_t length, std::string_view& out) {
  auto text = penlark::engine::check_request_text(data, length);
  if (!text) {
    j3_error() = std::move(text.error());
    return false;
  }
  out = *text;
  return true;
}

void free_buffer(uint8_t* data, size_t len) {
  if (data == nullptr || len == 0) return;
  std::free(data);
}

}  // namespace

extern "C" {

j3_session* j3_session_new(void) {
  j3_error().clear();
  return j3_guarded<j3_session*>(nullptr, true,
                                 [] { return new j3_session{std::make_unique<penlark::engine::SdkSession>()}; });
}

j3_session* j3_session_open(const uint8_t* docx, size_t docx_len, const char* name, size_t name_len) {
  j3_error().clear();
  return j3_guarded<j3_session*>(nullptr, false, [&]() -> j3_session* {
    if (docx == nullptr && docx_len > 0) {
      j3_error() = "NULL-указатель при ненулевой длине";
      return nullptr;
    }
    std::string_view display_name;
    if (!j3_text(name, name_len, display_name)) return nullptr;
    std::span<const std::uint8_t> bytes;
    if (docx != nullptr) bytes = {docx, docx_len};
    auto opened = penlark::engine::open_sdk_session(bytes, display_name);
    if (!opened) {
      j3_error() = std::move(opened.error());
      return nullptr;
    }
    return new j3_session{std::move(*opened)};
  });
}

EngineBuffer j3_session_handshake(j3_session* session) {
  j3_error().clear();
  if (session == nullptr) {
    j3_error() = "сеанс NULL";
    return kNoBuffer;
  }
  return j3_guarded<EngineBuffer>(kNoBuffer, true,
                                  [&] { return make_buffer(penlark::engine::build_sdk_handshake(*session->sdk)); });
}

EngineBuffer j3_session_execute_json(j3_session* session, const char* request, size_t request_len) {
  j3_error().clear();
  if (session == nullptr) {
    j3_error() = "сеанс NULL";
    return kNoBuffer;
  }
  std::string_view text;
  if (!j3_text(request, request_len, text)) return kNoBuffer;
  return j3_guarded<EngineBuffer>(kNoBuffer, true, [&] {
    return make_buffer(penlark::cli::execute_session_request(session->sdk->session, text));
  });
}

EngineBuffer j3_session_save(j3_session* session) {
  j3_error().clear();
  if (session == nullptr) {
    j3_error() = "сеанс NULL";
    return kNoBuffer;
  }
  return j3_guarded<EngineBuffer>(kNoBuffer, false, [&]() -> EngineBuffer {
    auto bytes = penlark::engine::save_sdk_session(*session->sdk);
    if (!bytes) {
      j3_error() = std::move(bytes.error());
      return kNoBuffer;
    }
    return make_buffer(*bytes);
  });
}

void j3_session_free(j3_session* session) {
  try {
    delete session;
  } catch (...) {
  }
}

void j3_buffer_free(uint8_t* data, size_t len) { free_buffer(data, len); }

EngineBuffer j3_last_error(void) {
  const std::string& text = j3_error();
  if (text.empty()) return kNoBuffer;
  try {
    return make_buffer(text);
  } catch (...) {
    return kNoBuffer;
  }
}

penlark_mobile_session* penlark_mobile_session_open(void) {
  mobile_error().clear();
  return mobile_guarded<penlark_mobile_session*>(nullptr, [] { return new penlark_mobile_session(); });
}

EngineBuffer penlark_mobile_session_ready(penlark_mobile_session* session) {
  mobile_error().clear();
  if (session == nullptr) {
    mobile_error() = "session handle is null";
    return kNoBuffer;
  }
  return mobile_guarded<EngineBuffer>(kNoBuffer, [] { return make_buffer(penlark::engine::build_native_ready_line()); });
}

EngineBuffer penlark_mobile_session_execute_json(penlark_mobile_session* session, const char* request,
                                                 size_t request_len) {
  mobile_error().clear();
  if (session == nullptr) {
    mobile_error() = "session handle is null";
    return kNoBuffer;
  }
  if (request == nullptr) {
    mobile_error() = "input pointer is null";
    return kNoBuffer;
  }
  auto text = platform::text::validate_utf8(std::string_view(request, request_len));
  if (!text) {
    mobile_error() = "session request is not UTF-8: " + text.error().describe();
    return kNoBuffer;
  }
  return mobile_guarded<EngineBuffer>(
      kNoBuffer, [&] { return make_buffer(penlark::cli::execute_session_request(session->session, *text)); });
}

void penlark_mobile_session_free(penlark_mobile_session* session) {
  try {
    delete session;
  } catch (...) {
  }
}

void penlark_mobile_buffer_free(uint8_t* data, size_t len) { free_buffer(data, len); }

EngineBuffer penlark_mobile_last_error(void) {
  try {
    return make_buffer(mobile_error());
  } catch (...) {
    return make_buffer(std::string_view());
  }
}

}  // extern "C"
