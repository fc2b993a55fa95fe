// Host functions over the rest of the project's surroundings: the mouse, configuration
// variables and the input box.
#include "fns.hpp"
#include "project.hpp"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

void GetMousePosition(int* xOut, int* yOut) {
    LOG("GetMousePosition", xOut, yOut);
    // Both outputs are required: if either is null the test fails and neither is written, so the
    // valid one keeps its old content.
    if (!xOut || !yOut) {
        H().fail("GetMousePosition with a null output");
        return;
    }
    *xOut = M().mouse.x;
    *yOut = M().mouse.y;
}

void* get_config_var(const char* name, int* szOut) {
    LOG("get_config_var", name, szOut);
    static const char* const known[] = {"deffadelen", "defsplitxfadelen"};
    // A name outside the list fails the test, while a listed name that the model holds no value
    // for gives a quiet nullptr further down.
    if (!name || std::none_of(std::begin(known), std::end(known),
                              [&](const char* k) { return !std::strcmp(k, name); })) {
        H().fail(std::string("get_config_var of an unknown name: ") + (name ? name : "(null)"));
        return nullptr;
    }
    Model& m = M();
    // The doubles are searched first, so they win over an entry of the same name in
    // otherConfigVars. The pointer leads into the model itself: a write through it changes what
    // later calls read.
    if (auto it = m.configVars.find(name); it != m.configVars.end()) {
        if (szOut) *szOut = sizeof(double);
        return &it->second;
    }
    auto other = m.otherConfigVars.find(name);
    if (other == m.otherConfigVars.end()) return nullptr;
    if (szOut) *szOut = static_cast<int>(other->second.size());
    return other->second.data();
}

bool GetUserInputs(const char* title, int num_inputs, const char* captions_csv, char* retvals_csv,
                   int retvals_csv_sz) {
    LOG("GetUserInputs", title, num_inputs, captions_csv, retvals_csv, retvals_csv_sz);
    Model& m = M();
    if (!retvals_csv || retvals_csv_sz <= 0) {
        H().fail("GetUserInputs without an answer buffer");
        return false;
    }
    // Recorded before the script is consulted, so a call without a scripted answer still shows up.
    // The buffer's incoming text has to be copied here, before the answer overwrites it, and
    // strnlen stops at the buffer's size if no terminator is found.
    m.userInputsCalls.push_back({title ? title : "", num_inputs, captions_csv ? captions_csv : "",
                                 std::string(retvals_csv, strnlen(retvals_csv, retvals_csv_sz)),
                                 retvals_csv_sz});
    if (m.userInputs.empty()) {
        H().fail("GetUserInputs without a scripted answer");
        return false;
    }
    // A copy, because pop_front destroys the queued element.
    const UserInputsAnswer a = m.userInputs.front();
    m.userInputs.pop_front();
    // A refused answer is used up as well, and leaves the buffer as the caller filled it.
    if (!a.ok) return false;
    // A longer answer is cut without a failure: a buffer of 8 takes 7 characters and the
    // terminator.
    const size_t n = std::min(a.text.size(), static_cast<size_t>(retvals_csv_sz - 1));
    std::memcpy(retvals_csv, a.text.data(), n);
    retvals_csv[n] = '\0';
    return true;
}

} // namespace

void registerProjectInfo(Host& h) {
    SIM_REGISTER(h, GetMousePosition);
    SIM_REGISTER(h, get_config_var);
    SIM_REGISTER(h, GetUserInputs);
}

} // namespace sim
