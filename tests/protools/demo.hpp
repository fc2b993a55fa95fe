// A small Pro Tools session for the demo and for tests that just need something to talk to.
#pragma once
#include <memory>
#include <string>

#include "fake_protools.hpp"

namespace fakept {

// Three tracks (one selected), an edit selection at 01:00:10:00 and a session path.
void seedDemoSession(FakeProTools& fake);

// One line per request for a demo log: sequence, connection, command, session id and body.
std::string describe(const Request& r);

// The session as Pro Tools would list it: each track with its format, the clips spotted on it
// (id, timecode, file, channels, length), then its volume breakpoints.
std::string listSession(const Model& m);

// The fake on loopback port 31416 with the demo session; null when the port is taken.
std::unique_ptr<FakeProTools>
startDemoService(std::chrono::seconds maxLifetime = std::chrono::seconds(600));

} // namespace fakept
