// An undo block that closes under its name however the handler leaves it, an allocation that
// fails half-way included: the host never sees a block left open.
#pragma once
#include "reaper/api.hpp"

namespace modules::kit {

class UndoBlock {
  public:
    explicit UndoBlock(const char* name, int flags = -1) : name_(name), flags_(flags) {
        reaper::Undo_BeginBlock();
    }
    ~UndoBlock() {
        reaper::Undo_EndBlock(name_, flags_);
    }
    UndoBlock(const UndoBlock&) = delete;
    UndoBlock& operator=(const UndoBlock&) = delete;

  private:
    const char* name_;
    int flags_;
};

} // namespace modules::kit
