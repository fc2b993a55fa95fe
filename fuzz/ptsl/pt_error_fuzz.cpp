// The error text of a PTSL error reply on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <memory_resource>
#include <string>

#include "modules/protools/ptsl_send.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reply in memory of its exact size, as the send wrapper leaves it.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::pmr::monotonic_buffer_resource scratch;
    const auto m = ptsl::PtError::message(bytes, scratch);
    ptsl::PtError e;
    const auto r = ptsl::PtError::read(bytes, scratch, &e);
    // The message is the first entry's, exactly when the whole text reads.
    const bool expect = r == modules::protools::reply::Read::Ok && e.errors && !e.errors->empty() &&
                        e.errors->front().command_error_message;
    if (m.has_value() != expect) std::abort();
    if (m && *m != *e.errors->front().command_error_message) std::abort();
    return 0;
}
