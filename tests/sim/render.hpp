// What renders need beyond the tab's render settings (the RENDER_* numbers and texts, kept in
// its ProjectSettings, project_settings.hpp): the project's folder, folders made through the host,
// and the render command 41824, which writes a real silent WAV file where the render settings say
// (commands_render.cpp).
//
// Host choices, so tests know what they rely on:
// - a new project's RENDER_* numbers read 0 and its texts read empty;
// - the render writes RENDER_FILE + "/" + RENDER_PATTERN + ".wav", or "...-001.wav" when that
//   file is there already (RenderWorld::outcome can make it write only the second, or
//   nothing at all);
// - channels from RENDER_CHANNELS (0 counts as 2), the rate from RENDER_SRATE (0 is the
//   project rate), the sample width from the fifth byte of an "evaw" RENDER_FORMAT; another
//   format fails the test;
// - length by RENDER_BOUNDSFLAG: 0 the custom range RENDER_STARTPOS to RENDER_ENDPOS, 1 the
//   whole project (to the end of its last item), 2 the time selection, 4 the span of the
//   selected items; the tail RENDER_TAILMS is added only when RENDER_TAILFLAG has the bit of
//   those bounds (1 << bounds), as REAPER does; other bounds fail the test; a render into a
//   folder that is not there writes nothing;
// - RecursiveCreateDirectory makes real folders, but only under RenderWorld::writableRoots
//   (the system's temporary folder by default); any other path is refused and recorded.
#pragma once
#include <string>
#include <vector>

namespace sim {

struct RenderSettings {
    std::string projectPath; // GetProjectPath; may be empty
};

// One run of the render command as it went.
struct RenderRun {
    std::string path; // the file written; empty when it wrote none
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    double seconds = 0.0;
    int bounds = 0;
    std::vector<std::string> soloed;   // names of the tracks soloed at the time, with I_SOLO
    std::vector<double> soloValues;    // ... and their I_SOLO values
    std::vector<std::string> selected; // names of the selected tracks
};

struct RenderWorld {
    enum class Outcome { Write, OnlyAlternative, Nothing };
    Outcome outcome = Outcome::Write;
    std::vector<RenderRun> runs;
    std::vector<std::string> writableRoots;      // empty: the system's temporary folder
    std::vector<std::string> refusedDirectories; // RecursiveCreateDirectory calls refused
    std::vector<std::string> createdDirectories; // and those it made or found
};

} // namespace sim

namespace sim {

class Host;
struct Project;

void registerRender(Host& h);         // the project path, folders
void registerRenderCommands(Host& h); // 41824

} // namespace sim
