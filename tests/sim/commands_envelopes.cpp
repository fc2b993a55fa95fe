// Built-in commands that show envelopes: each toggles the named envelope of the selected
// tracks (40406 "Volume", 40407 "Pan", 40408 "Volume (Pre-FX)", 40409 "Pan (Pre-FX)", 41871
// "Mute") or of the selected items' active takes (40693 "Volume", 40694 "Pan", 41612
// "Pitch"). Host choice: where the envelope is missing it is created visible, without
// points; where it exists its own visibility flips (each one on its own). Items without a
// take are passed over.
#include "envelopes.hpp"
#include "host.hpp"
#include "project.hpp"

namespace sim {
namespace {

void toggle(Envelope& e) {
    e.visible = !e.visible;
    e.project()->changed();
}

} // namespace

void registerEnvelopeCommands(Host& h) {
    const std::pair<int, const char*> trackCommands[] = {
        {40406, "Volume"},       {40407, "Pan"},  {40408, "Volume (Pre-FX)"},
        {40409, "Pan (Pre-FX)"}, {41871, "Mute"},
    };
    for (const auto& [command, name] : trackCommands)
        h.commandEffects[command] = [envName = std::string(name)](Host&, ReaProject* proj, int) {
            for (Track* t : reinterpret_cast<Project*>(proj)->selectedTracks()) {
                if (Envelope* e = t->envelopes.byName(envName))
                    toggle(*e);
                else
                    trackEnvelope(*t, envName);
            }
        };
    const std::pair<int, const char*> takeCommands[] = {
        {40693, "Volume"}, {40694, "Pan"}, {41612, "Pitch"}};
    for (const auto& [command, name] : takeCommands)
        h.commandEffects[command] = [envName = std::string(name)](Host&, ReaProject* proj, int) {
            for (Item* it : reinterpret_cast<Project*>(proj)->selectedItems()) {
                Take* t = it->active();
                if (!t) continue;
                if (Envelope* e = t->envelopes.byName(envName))
                    toggle(*e);
                else
                    takeEnvelope(*t, envName);
            }
        };
}

} // namespace sim
