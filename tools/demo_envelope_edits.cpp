// Envelope edits on a small project: a punch over the time selection, and a take volume
// envelope folded into its track's pre-FX volume.
#include "demo.hpp"

#include "envelopes.hpp"
#include "project.hpp"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace demo {
namespace {

// Prints a missing envelope and one without points differently, so a null env is a normal argument
// here.
void printPoints(const char* what, const sim::Envelope* env) {
    std::printf("   %s:", what);
    if (!env) {
        std::printf(" (no envelope)\n");
        return;
    }
    if (env->points.empty()) std::printf(" (no points)");
    for (const sim::EnvPoint& p : env->points) {
        // Stored values are fader-scaled, so they are turned back into amplitudes before the
        // decibel formula: 0.5 gives -6.02 dB.
        const double amp = sim::scaleFromEnvelope(1, p.value);
        // Silence has no finite decibel value, hence the separate text for it.
        if (amp > 0)
            std::printf(" %.3f s %+.2f dB;", p.time, 20 * std::log10(amp));
        else
            std::printf(" %.3f s -inf dB;", p.time);
    }
    std::printf("\n");
}

// Points given in decibels, stored fader-scaled as every volume envelope holds them.
sim::Envelope& inDecibels(sim::Envelope& env,
                          const std::vector<std::pair<double, double>>& points) {
    // Decibels become an amplitude first, then the stored scale: -20 dB is 10^(-1) = 0.1 before
    // scaling.
    for (const auto& [t, db] : points)
        env.add(t, sim::scaleToEnvelope(1, std::pow(10.0, db / 20)));
    return env;
}

} // namespace

void envelopeEdits(sim::Host& host) {
    sim::Project& p = host.project();
    sim::Track& dialog = p.addTrack("Dialog");
    dialog.selected = true;
    sim::Envelope& volume =
        inDecibels(sim::trackEnvelope(dialog, "Volume"), {{0.0, -12.0}, {4.0, 0.0}});
    p.timeSelection = {1.0, 2.0};
    // Outside the time selection and three quarters along the ramp, so the held value differs from
    // what the selection had and the punch shows in the printout.
    p.cursor = 3.0;
    std::printf("-- track \"Dialog\", its volume envelope ramping from -12 dB to 0 dB over 4 s; "
                "time selection 1 s to 2 s, edit cursor at 3 s\n");
    printPoints("Volume", &volume);
    host.runAction("VX_PunchVisibleEnv");
    // back() must not be called on an empty list, so with no undo point an empty name is printed.
    std::printf("-- Envelope: Punch Visible Envelopes for Razor Edit or Selected Items: the value "
                "at the cursor held over the time selection, guard points 1 ms outside it "
                "(undo point \"%s\")\n",
                p.undo.empty() ? "" : p.undo.back().name.c_str());
    printPoints("Volume", &volume);

    // Clears the selection and time range of the first half, so they play no part in the second
    // action.
    dialog.selected = false;
    p.timeSelection = {};
    sim::Track& music = p.addTrack("Music");
    sim::Item& bed = music.addItem(1.0, 3.0, "bed");
    bed.selected = true;
    sim::Take& take = bed.addTake("bed");
    // Times count from the item start. With the item at 1 s, the points at 0, 1 and 2.5 s lie at
    // 1, 2 and 3.5 s in the project, all within its 3 s length.
    sim::Envelope& takeVolume =
        inDecibels(sim::takeEnvelope(take, "Volume"), {{0.0, -6.0}, {1.0, 0.0}, {2.5, -20.0}});
    std::printf("-- item \"bed\" on \"Music\" from 1 s to 4 s with a take volume envelope (times "
                "from the item start); the track has no pre-FX volume envelope yet\n");
    printPoints("take Volume", &takeVolume);
    // Looked up with byName, as trackEnvelope would create the envelope and spoil the "before"
    // picture. It is looked up afresh after the action, since a null from here would say nothing
    // about an envelope made since.
    printPoints("track Volume (Pre-FX)", music.envelopes.byName("Volume (Pre-FX)"));
    host.runAction("VX_COALESCETAKE2TRACK");
    std::printf("-- Envelope: Coalesce Take Volume to Track Volume: the take's volume moved into "
                "the track over the item, the take left at unity (undo point \"%s\")\n",
                p.undo.empty() ? "" : p.undo.back().name.c_str());
    printPoints("take Volume", &takeVolume);
    printPoints("track Volume (Pre-FX)", music.envelopes.byName("Volume (Pre-FX)"));

    // Leave the project empty for the sections that follow.
    while (!p.tracks.empty())
        host.model->kill(p.tracks.back().get());
    // The envelope references above belong to the tracks just killed and must not be used after
    // this point. Cursor and time selection are not part of a track, so they are reset separately.
    p.cursor = 0;
    p.timeSelection = {};
}

} // namespace demo
