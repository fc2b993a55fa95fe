// Host functions over the undo history and the project's state change count.
#include "fns.hpp"
#include "handles.hpp"
#include "project.hpp"

namespace sim {
namespace {

void Undo_BeginBlock() {
    LOG("Undo_BeginBlock");
    Host& h = H();
    Project& p = *M().current;
    // Only the outermost begin clears the inner names and stores the count baseline. The flush
    // runs first, so selection changes made before the block stay out of its difference.
    if (h.undoDepth++ == 0) {
        p.flushSelection();
        p.openInner.clear();
        p.openStartCount = p.changeCount;
    }
}

void Undo_EndBlock(const char* descchange, int extraflags) {
    LOG("Undo_EndBlock", descchange, extraflags);
    Host& h = H();
    Project& p = *M().current;
    if (h.undoDepth == 0) {
        h.fail("Undo_EndBlock without an open block");
        return;
    }
    const std::string name = descchange ? descchange : "";
    // Begin, Begin, End "a", End "b": the first end lowers the depth from 2 to 1 and files "a" as
    // an inner name. The second reaches 0 and pushes one entry "b" holding {"a"}.
    if (--h.undoDepth > 0) {
        p.openInner.push_back(name);
        return;
    }
    // Flushed before the subtraction, so that selection changes made inside the block count
    // towards its entry.
    p.flushSelection();
    p.undo.push_back({name, extraflags, false, p.openInner, p.changeCount - p.openStartCount});
    p.openInner.clear();
    p.changed();
}

void Undo_OnStateChange(const char* descchange) {
    LOG("Undo_OnStateChange", descchange);
    Project& p = *M().current;
    // The depth is not consulted: the entry is pushed at once even while a block is open.
    p.undo.push_back({descchange ? descchange : "", 0, true, {}, 0});
    p.changed();
}

int GetProjectStateChangeCount(ReaProject* p) {
    SIM_ENTER(pr, proj, p, 0);
    pr->flushSelection();
    return pr->changeCount;
}

} // namespace

void registerUndo(Host& h) {
    SIM_REGISTER(h, Undo_BeginBlock);
    SIM_REGISTER(h, Undo_EndBlock);
    SIM_REGISTER(h, Undo_OnStateChange);
    SIM_REGISTER(h, GetProjectStateChangeCount);

    // After every action and tick: the selection's net change is counted.
    h.balanceChecks.push_back([](Host& host) {
        for (auto& p : host.model->projects)
            p->flushSelection();
    });
}

} // namespace sim
