#pragma once
// Requests sent through the session's single entry, with the replies read
// back as value trees, and the sample documents of testdata/docx.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli_fixtures.hpp"
#include "penlark-cli/serve/session.hpp"
#include "platform/json/json.hpp"

namespace penlark::cli::fixture {

// The serialised reply parsed back.
inline platform::json::Object send(DocumentSession& session, std::string_view request) {
  auto parsed = platform::json::parse(execute_session_request(session, request));
  if (!parsed || !parsed->if_object()) {
    ADD_FAILURE() << "reply is not a JSON object";
    return {};
  }
  return std::move(*parsed->if_object());
}

inline const platform::json::Value& member(const platform::json::Object& object, std::string_view key) {
  static const platform::json::Value missing("<missing>");
  const platform::json::Value* value = object.find(key);
  return value ? *value : missing;
}

inline std::string error_of(const platform::json::Object& reply) {
  const std::string* text = member(reply, "error").if_string();
  return text ? *text : std::string("<no error>");
}

inline const platform::json::Object& result_of(const platform::json::Object& reply) {
  static const platform::json::Object empty;
  const platform::json::Object* result = member(reply, "result").if_object();
  if (!result) ADD_FAILURE() << "no result object: " << platform::json::to_compact(platform::json::Value(reply));
  return result ? *result : empty;
}

inline std::string json_text(std::string_view text) { return platform::json::to_compact(platform::json::Value(text)); }

inline std::string open_request(std::string_view path) {
  return R"({"cmd":"open","path":)" + json_text(path) + "}";
}

inline std::string testdata(std::string_view name) { return std::string(PENLARK_TESTDATA_DIR) + "/" + std::string(name); }

inline std::vector<std::string> sample_documents() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(testdata("docx")))
    if (entry.path().extension() == ".docx") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace penlark::cli::fixture
