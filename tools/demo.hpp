// Sections of the headless demo; each subsystem adds its own in its own file.
#pragma once
#include "host.hpp"

#include <string>
#include <vector>

namespace demo {

struct Section {
    const char* name;
    void (*run)(sim::Host& host); // prints what REAPER would show
};

// Every section, in the order the demo runs them (defined in sections.cpp).
const std::vector<Section>& sections();

void printActions(const sim::Host& host);
// Writes a picture of each tool window into dir (screenshots.cpp); 0 when all were written.
int screenshots(sim::Host& host, const std::string& dir);
// The arrangement under a "-- what" heading (demo_editing.cpp).
void show(sim::Host& host, const char* what);
// What the plug-in printed to the console and put in message boxes, then both cleared
// (demo_protools.cpp).
void printConsole(sim::Host& host);

void extensionsMenu(sim::Host& host);
void editing(sim::Host& host);
void envelopeEdits(sim::Host& host);
void exportRazor(sim::Host& host);
void navigation(sim::Host& host);
void protoolsBridge(sim::Host& host);
void protoolsImport(sim::Host& host);
void protoolsExport(sim::Host& host);
void protoolsRenderExport(sim::Host& host);
void razorReverse(sim::Host& host);
void timecodeWindows(sim::Host& host);
void tracks(sim::Host& host);

} // namespace demo
