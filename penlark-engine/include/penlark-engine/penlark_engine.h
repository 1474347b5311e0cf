/* penlark-engine: the word-processing engine's C interface.
 *
 * j3 sessions: a host creates a session (empty, or holding a DOCX document
 * given as bytes), exchanges JSON requests and replies of the session
 * protocol "penlark.session-serve.v1" with it, reads its handshake, saves the
 * document back to DOCX bytes and frees it. A session opened from bytes keeps
 * them in a private temporary folder (under TMPDIR, else /tmp) that only it
 * uses and that freeing the session removes.
 *
 * penlark_mobile sessions speak the same protocol without the folder: their
 * documents are opened and saved by path, through "open" and "save" requests.
 *
 * Every call runs on the calling thread; a session must not be used by two
 * threads at once. Texts handed in are (pointer, length) pairs of UTF-8
 * bytes, not NUL-terminated; the library does not keep them. Returned buffers
 * belong to the host until it passes them, with their exact length, to
 * j3_buffer_free (or penlark_mobile_buffer_free, the same routine); they stay
 * valid after the session is freed. A failed call returns a NULL handle or
 * the buffer (NULL, 0) and leaves its reason in the calling thread's last
 * error of its family (j3_last_error, penlark_mobile_last_error), which every
 * working call of that family empties first. Protocol failures are answered
 * inside the JSON reply and are not call failures. */
#ifndef PENLARK_ENGINE_H
#define PENLARK_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct j3_session j3_session;
typedef struct penlark_mobile_session penlark_mobile_session;

/* Bytes returned to the host: (NULL, 0) on failure; an empty success has a
 * non-NULL data pointer that must not be read through. */
typedef struct EngineBuffer {
  uint8_t* data;
  size_t len;
} EngineBuffer;

/* A session without a document; NULL only after an internal fault. */
j3_session* j3_session_new(void);
/* A session holding the DOCX document given as bytes; `name` names the
 * document (its last path component is kept, "document.docx" when empty).
 * NULL on failure, with no folder left behind. */
j3_session* j3_session_open(const uint8_t* docx, size_t docx_len, const char* name, size_t name_len);
/* The handshake JSON object: the ready descriptor with "documentOpen",
 * "engine" and "kind". */
EngineBuffer j3_session_handshake(j3_session* session);
/* The reply envelope to one request. A NULL request of length 0 is the empty
 * text. */
EngineBuffer j3_session_execute_json(j3_session* session, const char* request, size_t request_len);
/* The document saved as DOCX bytes; only for a session from j3_session_open. */
EngineBuffer j3_session_save(j3_session* session);
/* Frees a session and removes its folder; NULL is ignored. */
void j3_session_free(j3_session* session);
/* Frees a returned buffer; NULL or a length of 0 does nothing. */
void j3_buffer_free(uint8_t* data, size_t len);
/* A copy of the calling thread's last j3 error; (NULL, 0) when empty. */
EngineBuffer j3_last_error(void);

/* A session without a document. */
penlark_mobile_session* penlark_mobile_session_open(void);
/* The ready descriptor JSON object. */
EngineBuffer penlark_mobile_session_ready(penlark_mobile_session* session);
/* The reply envelope to one request; a NULL request is refused. */
EngineBuffer penlark_mobile_session_execute_json(penlark_mobile_session* session, const char* request,
                                                 size_t request_len);
/* Frees a session; NULL is ignored. */
void penlark_mobile_session_free(penlark_mobile_session* session);
/* Frees a returned buffer; NULL or a length of 0 does nothing. */
void penlark_mobile_buffer_free(uint8_t* data, size_t len);
/* A copy of the calling thread's last penlark_mobile error; an empty buffer
 * (never NULL) when there is none. */
EngineBuffer penlark_mobile_last_error(void);

#ifdef __cplusplus
}
#endif

#endif /* PENLARK_ENGINE_H */
