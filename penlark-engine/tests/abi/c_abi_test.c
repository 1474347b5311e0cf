/* A C11 host of penlark-engine that knows only the header: it loads the
 * library with dlopen, reaches every export through dlsym and drives a j3
 * session and a penlark_mobile session through their main road and their
 * refusals, last errors per thread and family, and the buffer rules.
 *   penlark-engine-c-abi-test <libpenlark-engine.so> <a .docx> <a file that is not a package> */
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <threads.h>
#include <unistd.h>

#include "penlark-engine/penlark_engine.h"

static int failures = 0;

#define CHECK(cond)                                                             \
  do {                                                                          \
    if (!(cond)) {                                                              \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                               \
    }                                                                           \
  } while (0)

static struct {
  j3_session* (*session_new)(void);
  j3_session* (*session_open)(const uint8_t*, size_t, const char*, size_t);
  EngineBuffer (*handshake)(j3_session*);
  EngineBuffer (*execute)(j3_session*, const char*, size_t);
  EngineBuffer (*save)(j3_session*);
  void (*session_free)(j3_session*);
  void (*buffer_free)(uint8_t*, size_t);
  EngineBuffer (*last_error)(void);
  penlark_mobile_session* (*mobile_open)(void);
  EngineBuffer (*mobile_ready)(penlark_mobile_session*);
  EngineBuffer (*mobile_execute)(penlark_mobile_session*, const char*, size_t);
  void (*mobile_free)(penlark_mobile_session*);
  void (*mobile_buffer_free)(uint8_t*, size_t);
  EngineBuffer (*mobile_last_error)(void);
} api;

static int load(void* library, void* slot, const char* name) {
  void* symbol = dlsym(library, name);
  if (!symbol) {
    fprintf(stderr, "missing export %s\n", name);
    return 0;
  }
  memcpy(slot, &symbol, sizeof symbol);
  return 1;
}

#define COMMANDS \
  "\"ping\",\"apply-concurrent-text-transaction\",\"note-operation-order\"," \
  "\"note-operation-baseline\",\"note-tracked-revision-range\",\"open\",\"print\"," \
  "\"print-summary\",\"print-window\",\"print-delta\",\"compatibility-inspect\"," \
  "\"vba-inspect\",\"vba-plan\",\"vba-preview\",\"vba-trust\",\"vba-commit\"," \
  "\"vba-document-event\",\"report\",\"review\",\"style\",\"model\",\"model-hash\"," \
  "\"spelling-check\",\"compose\",\"compose-delta\",\"paginate\",\"track-revisions-state\"," \
  "\"simple-field-inventory\",\"mutate\",\"apply-text-transaction\",\"propose\"," \
  "\"commit-proposal\",\"set-selection\",\"apply-composition\",\"commit-snapshot\"," \
  "\"commit-structural-snapshot\",\"squash-history\",\"undo\",\"redo\",\"save\"," \
  "\"save-checkpoint\",\"snapshot-checkpoint\",\"status\",\"shutdown\""

static const char* const kReady =
    "{\"ready\":true,\"schema\":\"penlark.session-serve.v1\",\"session_kind\":\"native-mobile-library-document-"
    "session\",\"stage_id\":\"D7\",\"supported_commands\":[" COMMANDS "]}";
static const char* const kFreshHandshake =
    "{\"documentOpen\":false,\"engine\":\"j3\",\"kind\":\"j3_session_ready\",\"ready\":true,\"schema\":\"penlark."
    "session-serve.v1\",\"session_kind\":\"native-mobile-library-document-session\",\"stage_id\":\"D7\","
    "\"supported_commands\":[" COMMANDS "]}";

/* The buffer's bytes hold `text` somewhere. */
static int contains(EngineBuffer b, const char* text) {
  size_t n = strlen(text);
  if (!b.data || b.len < n) return 0;
  for (size_t i = 0; i + n <= b.len; ++i)
    if (memcmp(b.data + i, text, n) == 0) return 1;
  return 0;
}

static int equals(EngineBuffer b, const char* text) {
  int same = b.data && b.len == strlen(text) && memcmp(b.data, text, b.len) == 0;
  if (!same && b.data) fprintf(stderr, "got: %.*s\n", (int)b.len, (const char*)b.data);
  return same;
}

/* Checks one returned buffer against `text` and frees it. */
static int take_equals(EngineBuffer b, const char* text) {
  int same = equals(b, text);
  api.buffer_free(b.data, b.len);
  return same;
}

static int take_contains(EngineBuffer b, const char* text) {
  int found = contains(b, text);
  if (!found && b.data) fprintf(stderr, "got: %.*s\n", (int)b.len, (const char*)b.data);
  api.buffer_free(b.data, b.len);
  return found;
}

static int last_error_is(const char* text) { return take_equals(api.last_error(), text); }

static int last_error_starts(const char* text) {
  EngineBuffer e = api.last_error();
  int same = e.data && e.len >= strlen(text) && memcmp(e.data, text, strlen(text)) == 0;
  if (!same && e.data) fprintf(stderr, "last error: %.*s\n", (int)e.len, (const char*)e.data);
  api.buffer_free(e.data, e.len);
  return same;
}

static int no_last_error(void) {
  EngineBuffer e = api.last_error();
  return e.data == NULL && e.len == 0;
}

static int mobile_error_is(const char* text) {
  EngineBuffer e = api.mobile_last_error();
  int same = e.data != NULL && e.len == strlen(text) && memcmp(e.data, text, e.len) == 0;
  if (!same && e.data) fprintf(stderr, "mobile last error: %.*s\n", (int)e.len, (const char*)e.data);
  api.mobile_buffer_free(e.data, e.len);
  return same;
}

static EngineBuffer run(j3_session* s, const char* request) { return api.execute(s, request, strlen(request)); }

static uint8_t* read_file(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  uint8_t* bytes = malloc(n > 0 ? (size_t)n : 1);
  *size = fread(bytes, 1, (size_t)n, f);
  fclose(f);
  return bytes;
}

/* Entries of a folder, "." and ".." aside. */
static int entries(const char* folder) {
  DIR* dir = opendir(folder);
  if (!dir) return -1;
  int n = 0;
  for (struct dirent* e; (e = readdir(dir));)
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ++n;
  closedir(dir);
  return n;
}

static int thread_with_null_handle(void* arg) {
  (void)arg;
  EngineBuffer b = api.handshake(NULL);
  return b.data == NULL && b.len == 0 && last_error_is("сеанс NULL") ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s <library> <docx> <not-a-package>\n", argv[0]);
    return EXIT_FAILURE;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return EXIT_FAILURE;
  }
  int loaded = load(library, &api.session_new, "j3_session_new") &
               load(library, &api.session_open, "j3_session_open") &
               load(library, &api.handshake, "j3_session_handshake") &
               load(library, &api.execute, "j3_session_execute_json") &
               load(library, &api.save, "j3_session_save") &
               load(library, &api.session_free, "j3_session_free") &
               load(library, &api.buffer_free, "j3_buffer_free") &
               load(library, &api.last_error, "j3_last_error") &
               load(library, &api.mobile_open, "penlark_mobile_session_open") &
               load(library, &api.mobile_ready, "penlark_mobile_session_ready") &
               load(library, &api.mobile_execute, "penlark_mobile_session_execute_json") &
               load(library, &api.mobile_free, "penlark_mobile_session_free") &
               load(library, &api.mobile_buffer_free, "penlark_mobile_buffer_free") &
               load(library, &api.mobile_last_error, "penlark_mobile_last_error");
  if (!loaded) return EXIT_FAILURE;

  /* A private TMPDIR, so that the spool folders can be counted. */
  char tmpdir[] = "/tmp/penlark-engine-c-abi-XXXXXX";
  if (!mkdtemp(tmpdir) || setenv("TMPDIR", tmpdir, 1) != 0) return EXIT_FAILURE;
  size_t docx_len = 0, text_len = 0;
  uint8_t* docx = read_file(argv[2], &docx_len);
  uint8_t* text = read_file(argv[3], &text_len);
  if (!docx || !text) return EXIT_FAILURE;

  /* A new session: exact handshake, ping, save refused. */
  j3_session* fresh = api.session_new();
  CHECK(fresh != NULL && no_last_error());
  CHECK(take_equals(api.handshake(fresh), kFreshHandshake));
  CHECK(take_contains(run(fresh, "{\"cmd\":\"ping\",\"id\":1}"), "\"id\":1,\"ok\":true,\"result\":{\"pong\":true}}"));
  CHECK(api.save(fresh).data == NULL);
  CHECK(last_error_is("no-document: в сеансе нет открытого документа"));

  /* Opened from bytes: one spool folder holding the document under its name. */
  j3_session* s = api.session_open(docx, docx_len, "reports/q1.docx", 15);
  CHECK(s != NULL && no_last_error());
  CHECK(entries(tmpdir) == 1);
  CHECK(take_contains(api.handshake(s), "{\"documentOpen\":true,\"engine\":\"j3\",\"kind\":\"j3_session_ready\","));
  EngineBuffer status = run(s, "{\"cmd\":\"status\",\"id\":\"st\"}");
  CHECK(contains(status, "\"ok\":true"));
  CHECK(contains(status, "/q1.docx\",\"print_cached\":false"));
  CHECK(contains(status, "\"path\":\"/tmp/penlark-engine-c-abi-"));
  api.buffer_free(status.data, status.len);
  CHECK(take_contains(run(s, "{\"cmd\":\"model-hash\"}"), "\"model_hash\":\"fnv1a64:"));
  EngineBuffer saved = api.save(s);
  CHECK(saved.data != NULL && saved.len == docx_len && memcmp(saved.data, docx, docx_len) == 0);
  api.buffer_free(saved.data, saved.len);
  saved = api.save(s); /* twice: the same bytes again */
  CHECK(saved.len == docx_len);
  api.buffer_free(saved.data, saved.len);

  /* Texts the j3 calls refuse, and the one they pass on. */
  CHECK(api.execute(s, NULL, 5).data == NULL);
  CHECK(last_error_is("NULL-указатель при ненулевой длине"));
  CHECK(take_equals(api.execute(s, NULL, 0),
                    "{\"error\":\"each request line must be a JSON object with a string cmd field\",\"id\":null,"
                    "\"ok\":false}"));
  CHECK(no_last_error());
  CHECK(api.execute(s, "{\"c\xFF\":1}", 8).data == NULL);
  CHECK(last_error_is("строка не UTF-8: invalid utf-8 sequence of 1 bytes from index 3"));
  CHECK(api.execute(s, "{\"cmd\":\"\xD0", 9).data == NULL);
  CHECK(last_error_is("строка не UTF-8: incomplete utf-8 byte sequence from index 8"));
  CHECK(api.handshake(NULL).data == NULL);
  CHECK(last_error_is("сеанс NULL"));
  CHECK(api.execute(NULL, "{}", 2).data == NULL);
  CHECK(last_error_is("сеанс NULL"));
  CHECK(api.save(NULL).data == NULL);
  CHECK(last_error_is("сеанс NULL"));
  CHECK(api.session_open(NULL, 3, "a.docx", 6) == NULL);
  CHECK(last_error_is("NULL-указатель при ненулевой длине"));
  CHECK(api.session_open(docx, docx_len, "\xFF", 1) == NULL);
  CHECK(last_error_starts("строка не UTF-8: "));

  /* Bytes that are no package: refused, and no folder is left. */
  CHECK(api.session_open(text, text_len, NULL, 0) == NULL);
  CHECK(last_error_starts("open: unable to open DOCX package: "));
  CHECK(api.session_open(NULL, 0, "empty.docx", 10) == NULL);
  CHECK(last_error_starts("open: unable to open DOCX package: "));
  CHECK(entries(tmpdir) == 1);

  /* Last errors belong to their thread and their family. */
  CHECK(api.handshake(NULL).data == NULL);
  thrd_t other;
  int other_result = 1;
  CHECK(thrd_create(&other, thread_with_null_handle, NULL) == thrd_success);
  CHECK(thrd_join(other, &other_result) == thrd_success);
  CHECK(other_result == 0);
  CHECK(last_error_is("сеанс NULL"));
  CHECK(mobile_error_is("")); /* an empty mobile slot reads as a placeholder, never NULL */
  CHECK(take_contains(run(s, "{\"cmd\":\"ping\"}"), "\"ok\":true"));
  CHECK(no_last_error());

  /* The mobile session: the ready line, the same protocol, its own errors. */
  penlark_mobile_session* m = api.mobile_open();
  CHECK(m != NULL);
  EngineBuffer ready = api.mobile_ready(m);
  CHECK(equals(ready, kReady));
  api.mobile_buffer_free(ready.data, ready.len);
  CHECK(take_contains(api.mobile_execute(m, "{\"cmd\":\"status\"}", 16), "no document is open in this session"));
  CHECK(api.mobile_execute(m, NULL, 0).data == NULL);
  CHECK(mobile_error_is("input pointer is null"));
  CHECK(api.mobile_execute(m, "\xFF", 1).data == NULL);
  CHECK(mobile_error_is("session request is not UTF-8: invalid utf-8 sequence of 1 bytes from index 0"));
  CHECK(api.mobile_ready(NULL).data == NULL);
  CHECK(mobile_error_is("session handle is null"));
  CHECK(api.mobile_execute(NULL, "{}", 2).data == NULL);
  CHECK(mobile_error_is("session handle is null"));
  CHECK(no_last_error()); /* the j3 slot is untouched */
  api.mobile_free(m);
  api.mobile_free(NULL);

  /* Buffer edges: NULL with any length and a block with length 0 are no-ops. */
  api.buffer_free(NULL, 0);
  api.buffer_free(NULL, 5);
  EngineBuffer pong = run(s, "{\"cmd\":\"ping\"}");
  api.buffer_free(pong.data, 0);
  api.buffer_free(pong.data, pong.len);

  /* Freeing removes the spool folder. */
  api.session_free(s);
  api.session_free(fresh);
  api.session_free(NULL);
  CHECK(entries(tmpdir) == 0);
  rmdir(tmpdir);
  free(docx);
  free(text);
  dlclose(library);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
