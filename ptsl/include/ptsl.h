/* Call interface of the Pro Tools scripting client. Every call blocks until its exchange ends;
 * there is no time-out. Safe to call from several threads: calls are served one at a time. */
#ifndef PTSL_H
#define PTSL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PTSL_API __attribute__((visibility("default")))

/* Opens a new connection and registers; replaces the stored session only on success.
 * Returns 0 on success, -1 on failure (one line on standard error). */
PTSL_API int32_t ptsl_connect(void);

/* Sends one command with a JSON body (body_len bytes of UTF-8, no terminator needed).
 * Returns the reply (exactly *out_len bytes, never empty, no terminator) and sets
 * *out_is_error to 1 when the reply is the error JSON, else 0. On failure returns NULL with
 * *out_len = 0 and *out_is_error = 1. The buffer belongs to the caller until ptsl_free. */
PTSL_API uint8_t* ptsl_send(int32_t command_id, const uint8_t* body_json, size_t body_len,
                            size_t* out_len, uint32_t* out_is_error);

/* Releases a buffer from ptsl_send; len must be the *out_len it came with. NULL or 0: no-op. */
PTSL_API void ptsl_free(uint8_t* ptr, size_t len);

#ifdef __cplusplus
}
#endif

#endif
