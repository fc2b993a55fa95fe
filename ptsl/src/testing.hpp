// Internal seams for the client's own tests; not exported from the plug-in.
#pragma once
#include <cstddef>

namespace ptsl::testing {

// Points every later connect at another loopback port (the plug-in keeps 31416).
void setPort(int port);

// Buffers handed out by ptsl_send and not yet given back to ptsl_free.
std::size_t liveBuffers();

} // namespace ptsl::testing
