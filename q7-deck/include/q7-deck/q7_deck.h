/* q7-deck: the presentation engine's C interface.
 *
 * A host creates a session (empty, or from PPTX bytes), exchanges JSON
 * request envelopes and replies with it, reads its handshake, saves the deck
 * as PPTX bytes and frees what it was given. Every call runs on the calling
 * thread. Texts handed in are (pointer, length) pairs of UTF-8 bytes, not
 * NUL-terminated; the library does not keep them.
 *
 * Returned buffers belong to the host until it passes them, with their
 * exact length, to q7_buffer_free; they stay valid after q7_session_free.
 * A failed call returns a NULL handle or the buffer (NULL, 0) and leaves its
 * reason in the calling thread's last error, which q7_last_error copies out.
 * A session must not be used by two threads at the same time. */
#ifndef Q7_DECK_H
#define Q7_DECK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct q7_session q7_session;

typedef struct q7_buffer {
  uint8_t* data; /* NULL on failure; never read through for a length of 0 */
  size_t len;
} q7_buffer;

/* A session without a deck; NULL only after an internal fault. */
q7_session* q7_session_new(void);
/* A session holding the deck read from PPTX bytes; NULL on failure. */
q7_session* q7_session_open(const uint8_t* pptx, size_t pptx_len, const char* file_name, size_t file_name_len);
/* The handshake JSON text. */
q7_buffer q7_session_handshake(q7_session* session);
/* The reply JSON text to one request envelope; protocol failures are
 * answered inside the reply. */
q7_buffer q7_session_execute_json(q7_session* session, const char* request, size_t request_len);
/* The saved PPTX package. */
q7_buffer q7_session_save(q7_session* session);
/* Frees a session; NULL is ignored. */
void q7_session_free(q7_session* session);
/* Frees a returned buffer; NULL or a length of 0 does nothing. */
void q7_buffer_free(uint8_t* data, size_t len);
/* A copy of the calling thread's last error; (NULL, 0) when it is empty.
 * Reading it does not clear it. */
q7_buffer q7_last_error(void);

#ifdef __cplusplus
}
#endif

#endif /* Q7_DECK_H */
