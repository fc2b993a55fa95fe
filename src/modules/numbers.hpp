// Numbers read from and written to host texts (razor edits, ExtState), independent of the
// C locale: REAPER's texts always use a point for the decimal separator.
#pragma once
#include <cstddef>

namespace modules::numbers {

// Reads [begin, end) as one decimal floating-point number; the whole range must be used.
// A single leading '+' is accepted, blanks are not. Infinities and NaN parse, and so does a
// number too large for a double, as an infinity of its sign (callers that must not see them
// test std::isfinite); one too small for a double reads as a zero of its sign.
bool parseWhole(const char* begin, const char* end, double* out);

// Writes the shortest decimal text that reads back to the same double, never with an
// exponent (2 -> "2", 0.5 -> "0.5"), NUL-terminated. Returns its length, or 0 when v is not
// finite or the text and its NUL do not fit in cap bytes (nothing useful is written then).
size_t formatShortest(double v, char* out, size_t cap);

} // namespace modules::numbers
