// Shared helpers of the client tests: standard error captured at the descriptor, one send with
// its buffer handed back, and the fake service the client is pointed at.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ptsltest {

// Everything written to descriptor 2 while alive; text() stops the capture.
class StderrCapture {
  public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        std::FILE* f = std::tmpfile();
        file_ = ::dup(::fileno(f));
        std::fclose(f);
        ::dup2(file_, 2);
    }
    ~StderrCapture() {
        text();
    }
    std::string text() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
            ::lseek(file_, 0, SEEK_SET);
            char buf[4096];
            for (ssize_t n; (n = ::read(file_, buf, sizeof buf)) > 0;)
                text_.append(buf, n);
            ::close(file_);
        }
        return text_;
    }

  private:
    int saved_ = -1, file_ = -1;
    std::string text_;
};

using SendFn = uint8_t* (*)(int32_t, const uint8_t*, size_t, size_t*, uint32_t*);
using FreeFn = void (*)(uint8_t*, size_t);

struct Sent {
    bool null = true;
    std::string text;
    size_t len = 99;       // what out_len received (starts at a value the call must change)
    uint32_t isError = 77; // what out_is_error received
};

inline Sent sendWith(SendFn send, FreeFn release, int32_t command, std::string_view body) {
    Sent s;
    uint8_t* p = send(command, reinterpret_cast<const uint8_t*>(body.data()), body.size(), &s.len,
                      &s.isError);
    s.null = p == nullptr;
    if (p) {
        s.text.assign(reinterpret_cast<const char*>(p), s.len);
        release(p, s.len);
    }
    return s;
}

} // namespace ptsltest
