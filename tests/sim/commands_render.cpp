// The render command, 41824: a real silent WAV file where the render settings say, with the
// channels, rate, width and length they give (host choices in render.hpp).
#include "audio_file.hpp"
#include "host.hpp"
#include "project.hpp"
#include "render.hpp"

#include <algorithm>
#include <filesystem>

namespace sim {
namespace {

// A setting that was never stored reads as 0, which render relies on: an unset channel count or
// rate then takes its fallback.
double number(const Project& p, const char* name) {
    auto it = p.settings.numbers.find(name);
    return it == p.settings.numbers.end() ? 0.0 : it->second;
}

std::string text(const Project& p, const char* name) {
    auto it = p.settings.texts.find(name);
    return it == p.settings.texts.end() ? std::string() : it->second;
}

// Seconds the bounds take in, before the tail; false for bounds the sim does not model.
bool boundsLength(Project& p, int bounds, double* seconds) {
    switch (bounds) {
    case 0:
        *seconds = number(p, "RENDER_ENDPOS") - number(p, "RENDER_STARTPOS");
        return true;
    case 1:
        *seconds = p.length();
        return true;
    case 2:
        *seconds = p.timeSelection.end - p.timeSelection.start;
        return true;
    // The span runs from the earliest start to the latest end, gaps included: selected items at 1
    // to 3 and 5 to 6 give 5 seconds.
    case 4: {
        const std::vector<Item*> sel = p.selectedItems();
        if (sel.empty()) {
            *seconds = 0.0;
            return true;
        }
        double start = sel.front()->position, end = sel.front()->end();
        for (Item* it : sel) {
            start = std::min(start, it->position);
            end = std::max(end, it->end());
        }
        *seconds = end - start;
        return true;
    }
    default:
        return false;
    }
}

// Each way out appends exactly one RenderRun, failed runs included, so a test can see what the
// command read even when no file was written.
void render(Host& h, ReaProject* proj, int) {
    Project& p = *reinterpret_cast<Project*>(proj);
    RenderWorld& w = h.model->renders;
    RenderRun run;
    run.bounds = static_cast<int>(number(p, "RENDER_BOUNDSFLAG"));
    // Gathered before the checks below, so that a run which fails them still records its solo and
    // selection state.
    for (auto& t : p.tracks) {
        if (t->solo != 0) {
            run.soloed.push_back(t->name);
            run.soloValues.push_back(t->solo);
        }
        if (t->selected) run.selected.push_back(t->name);
    }
    const std::string format = text(p, "RENDER_FORMAT");
    // The length check also covers format[4], which is read further down as the bit depth.
    if (format.size() < 5 || format.compare(0, 4, "evaw") != 0) {
        h.fail("render: RENDER_FORMAT is not a WAV format the sim writes");
        w.runs.push_back(run);
        return;
    }
    double seconds = 0.0;
    if (!boundsLength(p, run.bounds, &seconds)) {
        h.fail("render: RENDER_BOUNDSFLAG " + std::to_string(run.bounds) + " is not modelled");
        w.runs.push_back(run);
        return;
    }
    const int tailFlag = static_cast<int>(number(p, "RENDER_TAILFLAG"));
    // Bit n of the flag turns the tail on for bounds n: bounds 2 with flag 4 gets it, with flag 1
    // it does not. The range check keeps the shift defined.
    if (run.bounds >= 0 && run.bounds < 31 && (tailFlag >> run.bounds) & 1)
        seconds += number(p, "RENDER_TAILMS") / 1000.0;
    const int channels = static_cast<int>(number(p, "RENDER_CHANNELS"));
    const double rate = number(p, "RENDER_SRATE");
    run.channels = channels > 0 ? channels : 2;
    run.sampleRate = static_cast<int>(rate > 0 ? rate : p.sampleRate);
    // Going through unsigned char keeps a byte of 128 or more from turning negative where char is
    // signed.
    run.bitsPerSample = static_cast<unsigned char>(format[4]);
    // An end before the start gives a negative length, which becomes an empty render.
    run.seconds = std::max(seconds, 0.0);

    const std::string base = text(p, "RENDER_FILE") + "/" + text(p, "RENDER_PATTERN");
    std::error_code ec;
    std::string path = base + ".wav";
    // The error_code overload keeps a failed file lookup from throwing.
    if (w.outcome == RenderWorld::Outcome::OnlyAlternative || std::filesystem::exists(path, ec))
        path = base + "-001.wav";
    // run.path is set only once a file has been written; the other fields of the run are filled in
    // either way.
    if (w.outcome != RenderWorld::Outcome::Nothing) {
        audio::Silence spec;
        spec.sampleRate = run.sampleRate;
        spec.channels = run.channels;
        spec.seconds = run.seconds;
        spec.bitsPerSample = run.bitsPerSample;
        // A folder that is not there gets no file, as a failed render leaves none.
        if (audio::writeSilence(path, spec)) run.path = path;
    }
    w.runs.push_back(run);
}

} // namespace

void registerRenderCommands(Host& h) {
    h.commandEffects[41824] = render;
}

} // namespace sim
