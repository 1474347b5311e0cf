// The eight exports: argument checks, the fault guard, exact-size buffers
// and the per-thread last error. No C++ exception crosses this boundary.

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/json/json.hpp"
#include "platform/text/utf8.hpp"
#include "q7-deck/q7_deck.h"
#include "slides-cli/session/deck_session.hpp"
#include "slides-cli/session/envelope.hpp"
#include "slides-model/document/media_payloads.hpp"

struct q7_session {
  q7::cli::DeckSession session;
};

namespace {

namespace json = platform::json;

std::string& last_error() {
  thread_local std::string text;
  return text;
}

void set_error(std::string_view text) { last_error().assign(text); }

// One buffer of exactly `bytes.size()` bytes; a placeholder for 0.
q7_buffer make_buffer(std::string_view bytes) {
  static std::uint8_t empty_placeholder;
  if (bytes.empty()) return q7_buffer{&empty_placeholder, 0};
  auto* data = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
  if (!data) throw std::bad_alloc();
  std::memcpy(data, bytes.data(), bytes.size());
  return q7_buffer{data, bytes.size()};
}

constexpr q7_buffer kNoBuffer{nullptr, 0};

// The host's bytes as UTF-8 text, or the reason they are not.
bool host_text(const char* data, std::size_t length, std::string_view& out) {
  if (!data && length > 0) {
    set_error("NULL-указатель при ненулевой длине");
    return false;
  }
  if (!data) {
    out = {};
    return true;
  }
  auto text = platform::text::validate_utf8(std::string_view(data, length));
  if (!text) {
    set_error("строка не UTF-8: " + text.error().describe());
    return false;
  }
  out = *text;
  return true;
}

template <class R, class F>
R guarded(R failure, F&& work) {
  try {
    return work();
  } catch (const std::exception& fault) {
    const std::string_view what = fault.what();
    set_error(std::string("паника ядра: ") + (what.empty() ? std::string("причина не названа") : std::string(what)));
  } catch (...) {
    set_error("паника ядра: причина не названа");
  }
  return failure;
}

std::string string_member(const q7::model::Reply& reply, std::string_view key) {
  const json::Value* value = reply.find(key);
  const std::string* text = value ? value->if_string() : nullptr;
  return text ? *text : std::string();
}

}  // namespace

extern "C" {

q7_session* q7_session_new(void) {
  last_error().clear();
  return guarded<q7_session*>(nullptr, [] { return new q7_session{q7::cli::new_deck_session()}; });
}

q7_session* q7_session_open(const uint8_t* pptx, size_t pptx_len, const char* file_name, size_t file_name_len) {
  last_error().clear();
  return guarded<q7_session*>(nullptr, [&]() -> q7_session* {
    if (!pptx && pptx_len > 0) {
      set_error("NULL-указатель при ненулевой длине");
      return nullptr;
    }
    std::string_view name;
    if (!host_text(file_name, file_name_len, name)) return nullptr;
    // Decks are read from PPTX packages by the reader, which this build does
    // not carry yet; opening fails closed.
    set_error(std::string(name) + ": чтение PPTX в этой сборке не собрано");
    return nullptr;
  });
}

q7_buffer q7_session_handshake(q7_session* session) {
  last_error().clear();
  if (!session) {
    set_error("сеанс NULL");
    return kNoBuffer;
  }
  return guarded<q7_buffer>(kNoBuffer, [&] {
    json::Object handshake = q7::cli::build_session_handshake(session->session);
    handshake.set("engine", json::Value("q7"));
    return make_buffer(q7::cli::serialize_reply(handshake));
  });
}

q7_buffer q7_session_execute_json(q7_session* session, const char* request, size_t request_len) {
  last_error().clear();
  if (!session) {
    set_error("сеанс NULL");
    return kNoBuffer;
  }
  std::string_view text;
  if (!host_text(request, request_len, text)) return kNoBuffer;
  return guarded<q7_buffer>(kNoBuffer, [&] {
    return make_buffer(q7::cli::serialize_reply(q7::cli::handle_request_envelope(session->session, text)));
  });
}

q7_buffer q7_session_save(q7_session* session) {
  last_error().clear();
  if (!session) {
    set_error("сеанс NULL");
    return kNoBuffer;
  }
  return guarded<q7_buffer>(kNoBuffer, [&]() -> q7_buffer {
    const q7::model::Reply reply = q7::cli::handle_request_envelope(session->session, R"({"op":"deck_save"})");
    const json::Value* ok = reply.find("ok");
    if (!ok || !ok->if_bool() || !*ok->if_bool()) {
      set_error(string_member(reply, "code") + ": " + string_member(reply, "reason"));
      return kNoBuffer;
    }
    auto bytes = q7::model::decode_base64_text(string_member(reply, "data"));
    if (!bytes) {
      set_error(bytes.error());
      return kNoBuffer;
    }
    return make_buffer(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  });
}

void q7_session_free(q7_session* session) {
  try {
    delete session;
  } catch (...) {
  }
}

void q7_buffer_free(uint8_t* data, size_t len) {
  if (!data || len == 0) return;
  std::free(data);
}

q7_buffer q7_last_error(void) {
  const std::string& text = last_error();
  if (text.empty()) return kNoBuffer;
  try {
    return make_buffer(text);
  } catch (...) {
    return kNoBuffer;
  }
}

}  // extern "C"
