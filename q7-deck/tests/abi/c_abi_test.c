/* A C11 host of q7-deck: every export, the argument checks, last errors per
 * thread and the buffer rules, seen from C through the shared library. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <threads.h>

#include "q7-deck/q7_deck.h"

static int failures = 0;

#define CHECK(cond)                                                  \
  do {                                                               \
    if (!(cond)) {                                                   \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                    \
    }                                                                \
  } while (0)

/* The buffer's bytes hold `text` somewhere. */
static int buffer_contains(q7_buffer b, const char* text) {
  size_t n = strlen(text);
  if (!b.data || b.len < n) return 0;
  for (size_t i = 0; i + n <= b.len; ++i)
    if (memcmp(b.data + i, text, n) == 0) return 1;
  return 0;
}

static int last_error_is(const char* text) {
  q7_buffer e = q7_last_error();
  int same = e.data && e.len == strlen(text) && memcmp(e.data, text, e.len) == 0;
  if (!same && e.data) fprintf(stderr, "last error: %.*s\n", (int)e.len, (const char*)e.data);
  q7_buffer_free(e.data, e.len);
  return same;
}

static int last_error_starts(const char* text) {
  q7_buffer e = q7_last_error();
  int same = e.data && e.len >= strlen(text) && memcmp(e.data, text, strlen(text)) == 0;
  q7_buffer_free(e.data, e.len);
  return same;
}

static q7_buffer run(q7_session* s, const char* request) { return q7_session_execute_json(s, request, strlen(request)); }

static int thread_with_null_handle(void* arg) {
  (void)arg;
  q7_buffer b = q7_session_handshake(NULL);
  int ok = b.data == NULL && b.len == 0 && last_error_is("сеанс NULL");
  return ok ? 0 : 1;
}

static int thread_with_success(void* arg) {
  q7_session* s = (q7_session*)arg;
  q7_buffer b = q7_session_handshake(s);
  int ok = b.data != NULL;
  q7_buffer_free(b.data, b.len);
  q7_buffer e = q7_last_error();
  ok = ok && e.data == NULL && e.len == 0;
  return ok ? 0 : 1;
}

int main(void) {
  q7_session* s = q7_session_new();
  CHECK(s != NULL);
  CHECK(q7_last_error().data == NULL);

  /* Handshake: no document key before a deck exists. */
  q7_buffer h = q7_session_handshake(s);
  CHECK(buffer_contains(h, "\"engine\":\"q7\""));
  CHECK(buffer_contains(h, "\"kind\":\"slides_session_ready\""));
  CHECK(!buffer_contains(h, "documentKey"));
  q7_buffer_free(h.data, h.len);

  /* Requests: malformed text, empty text, no deck, a new deck. */
  q7_buffer r = run(s, "{");
  CHECK(buffer_contains(r, "\"code\":\"invalid-request\""));
  q7_buffer_free(r.data, r.len);
  r = q7_session_execute_json(s, NULL, 0);
  CHECK(buffer_contains(r, "\"code\":\"invalid-request\""));
  q7_buffer_free(r.data, r.len);
  r = run(s, "{\"op\":\"deck_snapshot\",\"requestId\":7}");
  CHECK(buffer_contains(r, "\"code\":\"no-deck\""));
  CHECK(buffer_contains(r, "\"requestId\":7"));
  q7_buffer_free(r.data, r.len);
  r = run(s, "{\"op\":\"deck_new\"}");
  CHECK(buffer_contains(r, "\"ok\":true"));
  CHECK(buffer_contains(r, "\"documentKey\":\"doc-"));
  q7_buffer_free(r.data, r.len);
  h = q7_session_handshake(s);
  CHECK(buffer_contains(h, "\"documentKey\":\"doc-"));
  q7_buffer_free(h.data, h.len);

  /* Text checks of the exports: NULL with a length, bytes not UTF-8. */
  r = q7_session_execute_json(s, NULL, 5);
  CHECK(r.data == NULL && r.len == 0);
  CHECK(last_error_is("NULL-указатель при ненулевой длине"));
  CHECK(last_error_is("NULL-указатель при ненулевой длине")); /* reading keeps it */
  r = q7_session_execute_json(s, "{\"op\":\"\xC0\"}", 9);
  CHECK(r.data == NULL);
  CHECK(last_error_starts("строка не UTF-8: "));
  r = run(s, "{\"op\":\"history_state\"}");
  CHECK(r.data != NULL);
  q7_buffer_free(r.data, r.len);
  CHECK(q7_last_error().data == NULL); /* cleared by the successful call */

  /* NULL handles. */
  CHECK(q7_session_execute_json(NULL, "{}", 2).data == NULL);
  CHECK(last_error_is("сеанс NULL"));
  CHECK(q7_session_save(NULL).data == NULL);
  CHECK(last_error_is("сеанс NULL"));

  /* Saving needs a package to write over, or the writer. */
  q7_buffer saved = q7_session_save(s);
  CHECK(saved.data == NULL && saved.len == 0);
  CHECK(last_error_starts("save-no-source: "));
  q7_session* empty = q7_session_new();
  CHECK(q7_session_save(empty).data == NULL);
  CHECK(last_error_is("no-deck: open or create a deck first"));
  q7_session_free(empty);

  /* Opening fails closed, naming the file; NULL bytes of length 0 are
   * empty bytes, NULL bytes with a length are refused. */
  CHECK(q7_session_open(NULL, 0, "deck.pptx", 9) == NULL);
  CHECK(last_error_starts("deck.pptx: "));
  CHECK(q7_session_open(NULL, 3, "deck.pptx", 9) == NULL);
  CHECK(last_error_is("NULL-указатель при ненулевой длине"));
  CHECK(q7_session_open((const uint8_t*)"x", 1, "\xFF", 1) == NULL);
  CHECK(last_error_starts("строка не UTF-8: "));

  /* Last errors are per thread. */
  r = run(s, "{\"op\":\"history_state\"}");
  q7_buffer_free(r.data, r.len);
  thrd_t a, b;
  int ra = 1, rb = 1;
  CHECK(thrd_create(&a, thread_with_null_handle, NULL) == thrd_success);
  CHECK(thrd_join(a, &ra) == thrd_success);
  CHECK(ra == 0);
  CHECK(q7_last_error().data == NULL); /* the other thread's error is its own */
  CHECK(q7_session_handshake(NULL).data == NULL);
  CHECK(thrd_create(&b, thread_with_success, s) == thrd_success);
  CHECK(thrd_join(b, &rb) == thrd_success);
  CHECK(rb == 0);
  CHECK(last_error_is("сеанс NULL"));

  /* Buffer edges: NULL with a length and a pointer with length 0 are no-ops;
   * an empty result is a placeholder that must not be read. */
  q7_buffer_free(NULL, 5);
  r = run(s, "{\"op\":\"history_state\"}");
  q7_buffer_free(r.data, 0);
  q7_buffer_free(r.data, r.len);

  q7_session_free(NULL);
  q7_session_free(s);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
