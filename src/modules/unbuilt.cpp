// Handlers whose modules are not built yet: each does nothing, so its action is listed and
// runs but has no effect. A module moves its handlers out of here when it lands.
#include "modules/handlers.hpp"

namespace modules::export_razor::gui { // module export_razor::gui
void start() {}
} // namespace modules::export_razor::gui

namespace modules::fx { // module fx
void add6060() {}
void addAltiverb() {}
void addMComb() {}
void addProQ() {}
void addSatin() {}
void addSelectedFXToTakeOrTrack() {}
void addTremolator() {}
void addValhallaDelay() {}
void addValhallaVintageVerb() {}
} // namespace modules::fx

namespace modules::items { // module items
void addStretchMarker() {}
void cycleChannelsMono() {}
void cycleChannelsStereo() {}
void healAllItems() {}
void pasteAtEditCursor() {}
void removeEmptySpace() {}
void resetItems() {}
void reverse() {}
void reverseFadesWithItem() {}
void splitAtEditCursor() {}
void toggleLock() {}
void toggleLoop() {}
void toggleMute() {}
void toggleStereoChannel() {}
} // namespace modules::items

namespace modules::navigation { // module navigation
void cycleFolderSize() {}
void horizontalScroll() {}
void moveLeftAndAddRazor() {}
void moveLeftToNextItem() {}
void moveLeftToNextPoint() {}
void moveRightAndAddRazor() {}
void moveRightToNextItem() {}
void moveRightToNextPoint() {}
void selectToProjectStart() {}
void smartMoveToEnd() {}
void smartMoveToStart() {}
void smartZoomIn() {}
void smartZoomMouse() {}
void smartZoomMouseRev() {}
void smartZoomOut() {}
} // namespace modules::navigation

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

namespace modules::peaks { // module peaks
void adjustPeakGainMouse() {}
void decreasePeakGain() {}
void increasePeakGain() {}
} // namespace modules::peaks

namespace modules::projects { // module projects
void closeCurrentProjectLast() {}
void halfSpeedPlayback() {}
void saveAllDirtyProjects() {}
void smartClearSessionInfo() {}
} // namespace modules::projects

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

namespace modules::razor_edits { // module razor_edits
void addStretchMarkers() {}
void expandDown() {}
void expandUp() {}
void linkItemSelectionToRazor() {}
void linkRazorToFolders() {}
void moveDown() {}
void moveUp() {}
void selectItemsInRazorEdits() {}
void splitItemsAtEdges() {}
} // namespace modules::razor_edits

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
