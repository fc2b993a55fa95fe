/*
 * Holds the ordered table of demo sections, each a title and a function taking the host. The
 * runner calls them from first to last on one host, so a section starts from the state earlier
 * ones left.
 */
#include "demo.hpp"

namespace demo {

// New subsystems add their section here.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = {
        {"Extensions menu", &extensionsMenu},
        {"Editing", &editing},
        {"Razor split and positional reverse", &razorReverse},
        {"Tracks: CONFORM", &tracks},
        {"Envelope edits", &envelopeEdits},
        {"Navigation", &navigation},
        {"Timecode windows", &timecodeWindows},
        {"Export to a new project", &exportRazor},
        {"Pro Tools bridge", &protoolsBridge},
        {"Pro Tools import", &protoolsImport},
        {"Pro Tools export (recreate)", &protoolsExport},
        {"Pro Tools render export", &protoolsRenderExport},
    };
    return all;
}

} // namespace demo
