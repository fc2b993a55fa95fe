// Handlers whose modules are not built yet: each does nothing, so its action is listed and
// runs but has no effect. A module moves its handlers out of here when it lands.
#include "modules/handlers.hpp"

namespace modules::envelopes { // module envelopes
void autoShowLastTouched() {}
void coalesceTakeToTrack() {}
void coalesceTrackToTake() {}
void glideAllEnvelopes() {}
void glideRazorEnvelopes() {}
void glideVisibleEnvelopes() {}
void hideAll() {}
void hideAllTake() {}
void hideAllTrack() {}
void punchAllEnvelopes() {}
void punchRazorEnvelopes() {}
void punchVisibleEnvelopes() {}
void toggleLastTouchedFX() {}
void toggleMuteEnvelopes() {}
void togglePanEnvelopes() {}
void togglePanEnvelopesPreFX() {}
void togglePitchEnvelopes() {}
void toggleVolumeEnvelopes() {}
void toggleVolumeEnvelopesPreFX() {}
} // namespace modules::envelopes

namespace modules::items { // module items
void reverse() {}
void reverseFadesWithItem() {}
} // namespace modules::items

namespace modules::nudge { // module nudge
void decreaseBothFades() {}
void decreaseFadeIn() {}
void decreaseFadeOut() {}
void gridNudgeLeft() {}
void gridNudgeRight() {}
void increaseBothFades() {}
void increaseFadeIn() {}
void increaseFadeOut() {}
void nudgeFadeBothMouse() {}
void nudgeFadeInMouse() {}
void nudgeFadeOutMouse() {}
void nudgeMouse() {}
void quarterGridNudgeLeft() {}
void quarterGridNudgeRight() {}
} // namespace modules::nudge

namespace modules::protools::export_ { // module protools::export
void exportSelected() {}
void renderSelected() {}
} // namespace modules::protools::export_

namespace modules::protools::export_gui { // module protools::export_gui
void start() {}
} // namespace modules::protools::export_gui

namespace modules::protools::import_gui { // module protools::import_gui
void startImport() {}
void startUpdate() {}
} // namespace modules::protools::import_gui

namespace modules::tracks { // module tracks
void clearEmptyTracks() {}
void conformAddTime() {}
void conformAddTimeSelectedOnly() {}
void conformRemoveTime() {}
void conformRemoveTimeSelectedOnly() {}
void cycleHeights() {}
void decreaseAllHeights() {}
void decreaseSelectedHeights() {}
void goToNextTrackKeepingSelection() {}
void increaseAllHeights() {}
void increaseSelectedHeights() {}
void minimizeAllHeights() {}
void soloSelectedOnly() {}
} // namespace modules::tracks
