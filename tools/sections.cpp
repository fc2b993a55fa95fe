#include "demo.hpp"

namespace demo {

// New subsystems add their section here.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = {
        {"Extensions menu", &extensionsMenu},
        {"Editing", &editing},
        {"Tracks: CONFORM", &tracks},
        {"Envelope edits", &envelopeEdits},
        {"Navigation", &navigation},
        {"Timecode windows", &timecodeWindows},
        {"Pro Tools bridge", &protoolsBridge},
        {"Pro Tools import", &protoolsImport},
        {"Pro Tools render export", &protoolsRenderExport},
    };
    return all;
}

} // namespace demo
