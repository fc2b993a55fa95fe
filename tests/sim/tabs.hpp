// Project tabs: what a tab keeps besides its contents (its file, its play rate and peak
// display gain), saving a tab to a real file, and closing one.
//
// Host choices, so tests know what they rely on:
// - a save writes a small text file at the tab's path: one "<REAPER_PROJECT" block with a
//   "<TRACK" block per track (its NAME) holding an "<ITEM" block per item (POSITION, LENGTH);
//   only the sim reads it, so it is no full project file;
// - a tab that was never saved gets the path "untitled-N.RPP" (N counting from 1 over the
//   host's saves) in Tabs::saveFolder, which a test that saves such a tab must set (to a
//   scratch folder it owns); saving without one fails the test;
// - a save clears the dirty flag and leaves the change count and the current tab alone;
// - the play rate and the peak display gain are the current tab's, read and written through
//   SWS's configuration functions; such a write goes to REAPER's memory behind its back, so
//   it neither counts as a change nor marks the tab dirty;
// - closing a tab invalidates its handles (project, tracks, items, takes); when it was the
//   current one, the tab after it becomes current (the one before, when it was the last);
//   closing the only tab leaves one new empty tab, as REAPER always shows one. No prompt to
//   save is modelled: Tabs::closed records each closed tab with its dirty flag.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct Model;
struct Project;

struct TabState {
    std::string path; // the project file; empty when never saved
    int saves = 0;
    double playRate = 1.0;  // "playrate"
    double peaksGain = 1.0; // "projpeaksgain"
};

struct Tabs {
    std::string saveFolder; // where never-saved tabs go
    int untitled = 0;       // the last N given to an untitled tab
    struct Closed {
        std::unique_ptr<Project> project; // kept (dead) so a stale handle never aliases
        bool wasDirty;
    };
    std::vector<Closed> closed;
};

// Saves the tab as Main_SaveProject does (see above); false (and a test failure) when it has
// no path and there is no save folder, or the file cannot be written.
bool saveTab(Model& m, Project& p);

// Closes the tab as REAPER does (see above).
void closeTab(Model& m, Project& p);

} // namespace sim
