// A text view of the current project for failure messages and the demo: a timeline per
// track (items, fades, selection, razor areas), the cursor and time selection, then the
// exact numbers.
#pragma once
#include <string>

namespace sim {

class Host;
struct Project;

std::string arrangement(const Project& p);
std::string arrangement(Host& h); // the current tab

} // namespace sim
