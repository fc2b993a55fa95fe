// The model's default answers, one per command the bridge sends; tests add or replace them.
#pragma once
#include <map>

#include "fake_protools.hpp"

namespace fakept {

std::map<int, FakeProTools::Handler> defaultHandlers();

// The "session_id" a registration answer hands out, or "" when it hands out none.
std::string sessionIdOf(const Answer& registrationAnswer);

} // namespace fakept
