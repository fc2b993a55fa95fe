/*
 * Turns tables of actions into commands REAPER knows and keeps their live state. Each table row
 * has two halves built from the same id: the record the host reads, and an Action with its
 * handler, toggle and timer state. registerActions walks a list; for each row registerStep hands
 * over the record and stores a copy of the Action under the command number it gets back, and
 * restoreToggle then applies the saved on/off value to that copy. The rows stay constant, and
 * changes go to the copies in one process-wide map, which find reaches by command number.
 */
#include "actions.hpp"

#include "modules/handlers.hpp"
#include "modules/kit/settings.hpp"
#include "reaper/api.hpp"

#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

namespace actions {
namespace {

// Decides which optional state a row gets. Plain has neither toggle nor timer, Toggle has an
// on/off state only, and Background has an on/off state plus a handler that runs from the host's
// timer. The enum is unscoped so that the rows can write the bare names, and the unnamed namespace
// keeps those names inside this source.
enum Kind { Plain, Toggle, Background };

// Toggle and Background rows start with a state that is present and off, and Plain rows with none.
// registerActions uses that presence to decide whether a saved value is looked up, so a Plain row
// never reads a setting here.
constexpr OptBool toggleOf(Kind k) {
    return {false, k != Plain};
}
// Only Background gets a timer. restoreToggle requires this flag as well as an "on" value before
// it starts anything, so a Toggle row saved as "on" changes its state without any timer being
// registered.
constexpr OptBool timerOf(Kind k) {
    return {k == Background, k == Background};
}

// Every handler is also a host callback (timers call background toggles directly), so each
// action gets its own guarded entry, which knows the action's id for its console line.
// clang-format off
#define VX_ROW(id, desc, kind, handler, dev)                                                       \
    {{[] { guard(id, &handler); }, id, std::string_view(desc), toggleOf(kind), timerOf(kind),      \
      dev},                                                                                        \
     {0, id, desc "   //VX:", nullptr}}
// clang-format on
#define VX_ACTION(id, desc, kind, handler) VX_ROW(id, desc, kind, handler, false)
// Differs from VX_ACTION only in the last flag. In both, desc has to be a string literal, because
// VX_ROW joins it at compile time with a suffix to form the name the host gets, while the Action
// keeps desc without the suffix. The id should be a literal too: the lambda captures nothing,
// which is what lets it convert to a plain function pointer, so it could not carry a local
// variable. A handler is named without the ampersand, which the macro adds.
#define VX_DEV_ACTION(id, desc, kind, handler) VX_ROW(id, desc, kind, handler, true)

// clang-format off
const ActionDef kGroupA[] = {
    VX_ACTION("VX_ABOUT", "Vostrel: About ", Plain, modules::test::about_info),
    VX_ACTION("VX_SAVEALLDIRTY", "Project: Save All Open Dirty Projects", Plain, modules::projects::saveAllDirtyProjects),
    VX_ACTION("VX_HalfSpeedPlayback", "Transport: Playback at Halfspeed Once", Plain, modules::projects::halfSpeedPlayback),
    VX_ACTION("VX_SMARTCLEAR", "View: Smart Hide Envelopes or Windows based on current view (VX Escape Key Workflow)", Plain, modules::projects::smartClearSessionInfo),
    VX_ACTION("VX_CLOSECURRENTLAST", "File: Close all projects and Quit Reaper - Current project last", Plain, modules::projects::closeCurrentProjectLast),
    VX_ACTION("VX_RAZORUPONETRACK", "Razor Edit: Move Razor Edits Up One Track", Plain, modules::razor_edits::moveUp),
    VX_ACTION("VX_RAZORDOWNONETRACK", "Razor Edit: Move Razor Edits Down One Track", Plain, modules::razor_edits::moveDown),
    VX_ACTION("VX_EXPANDRAZORUP", "Razor Edit: Expand Razor Selection Up One Track", Plain, modules::razor_edits::expandUp),
    VX_ACTION("VX_EXPANDRAZORDOWN", "Razor Edit: Expand Razor Selection Down One Track", Plain, modules::razor_edits::expandDown),
    VX_ACTION("VX_RAZORSPLIT", "Razor Edit: Split Items that cross Edges", Plain, modules::razor_edits::splitItemsAtEdges),
    VX_ACTION("VX_ADDSTRETCH2RAZOR", "Razor Edit: Add Stretch Markers at Razor Edit Edges", Plain, modules::razor_edits::addStretchMarkers),
    VX_ACTION("VX_RAZORSELECT", "Razor Edit: Select Items within Razor Edits", Plain, modules::razor_edits::selectItemsInRazorEdits),
    VX_ACTION("VX_LINKRAZOR2FOLDER", "Options: Link Razor Edits to Folders (Item Grouping Enable Affects Behavior)", Background, modules::razor_edits::linkRazorToFolders),
    VX_ACTION("VX_AUTOSPLITRAZOR", "Razor Edit: Auto Split Items at Razor Edits", Background, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_LINKRAZORITEMS", "Options: Link Item Selection with Razor Edit", Background, modules::razor_edits::linkItemSelectionToRazor),
    VX_ACTION("VX_CLEAREMPTYTRACKS", "Track: Remove Empty Tracks from Session", Plain, modules::tracks::clearEmptyTracks),
    VX_ACTION("VX_GoToNextTrackLeaveSelected", "Track: Go to Next Track (leaving other tracks selected) KZW", Plain, modules::tracks::goToNextTrackKeepingSelection),
    VX_ACTION("VX_SOLOSELECTEDONLY", "Track: Solo All Selected Tracks (unsolo others)", Plain, modules::tracks::soloSelectedOnly),
    VX_ACTION("VX_INCREASETRACKHEIGHT", "Track: Increase Selected Track Heights more", Plain, modules::tracks::increaseSelectedHeights),
    VX_ACTION("VX_DECREASETRACKHEIGHT", "Track: Decrease Selected Track Heights", Plain, modules::tracks::decreaseSelectedHeights),
    VX_ACTION("VX_INCREASEallTRACKHEIGHT", "Track: Increase All Track Heights more", Plain, modules::tracks::increaseAllHeights),
    VX_ACTION("VX_DECREASEallTRACKHEIGHT", "Track: Decrease All Track Heights more", Plain, modules::tracks::decreaseAllHeights),
    VX_ACTION("VX_MINIMIZEallTRACKS", "Track: Minimize track heights & Add Spacers above folders", Plain, modules::tracks::minimizeAllHeights),
    VX_ACTION("VX_CYCLETRACKHEIGHTS", "Track: Cycle Selected Track Heights, Minimize Others", Plain, modules::tracks::cycleHeights),
    VX_ACTION("VX_CONFORMinsert", "Track: CONFORM - Insert Time Selection on ALL tracks or Razor edits (Move toward Dinner)", Plain, modules::tracks::conformAddTime),
    VX_ACTION("VX_CONFORMremove", "Track: CONFORM - Remove Time Selection on ALL tracks or Razor edits (Move everything toward Breakfast)", Plain, modules::tracks::conformRemoveTime),
    VX_ACTION("VX_CONFORMinsertSELECTED", "Track: CONFORM - Insert Time Selection on SELECTED tracks or Razor Edits (Move everything toward Dinner)", Plain, modules::tracks::conformAddTimeSelectedOnly),
    VX_ACTION("VX_CONFORMremoveSELECTED", "Track: CONFORM - Remove Time Selection on SELECTED tracks or Razor Edits (Move everything toward Breakfast)", Plain, modules::tracks::conformRemoveTimeSelectedOnly),
    VX_ACTION("VX_NUDGEVOLUP", "Item: Nudge Item Volume Up", Plain, modules::items::nudgeVolumeUp),
    VX_ACTION("VX_NUDGEVOLDOWN", "Item: Nudge Item Volume Down", Plain, modules::items::nudgeVolumeDown),
    VX_ACTION("VX_NUDGEVOLMOUSE", "Item: Nudge Item Volume (MIDI CC relative/mousewheel)", Plain, modules::items::nudgeVolumeMouse),
    VX_ACTION("VX_FADEIN", "Item: Fade In to Edit Cursor or Mouse Position (Hover Mode)", Plain, modules::items::fadeIn),
    VX_ACTION("VX_FADEOUT", "Item: Fade Out to Edit Cursor or Mouse Position (Hover Mode)", Plain, modules::items::fadeOut),
    VX_ACTION("VX_TRIMLEFT", "Item: Trim Item Left Edge to Edit Cursor or Mouse Position (Hover Mode)", Plain, modules::items::trimLeft),
    VX_ACTION("VX_TRIMRIGHT", "Item: Trim Item Right Edge to Edit Cursor or Mouse Position (Hover Mode)", Plain, modules::items::trimRight),
    VX_ACTION("VX_ADDSYNCPOINT", "Item: Add Sync Point to Edit Cursor or Mouse Position (Hover Mode)", Plain, modules::items::addSyncPoint),
    VX_ACTION("VX_HEALALLITEMS", "Item: Heal splits in all project items", Plain, modules::items::healAllItems),
    VX_ACTION("VX_SMARTFADE", "Item: Smart Fade Selected Items or Time/Razor Selection", Plain, modules::items::smartFade),
    VX_ACTION("VX_SMARTFADEADJUST", "Item: Smart Fade Option - Adjust Existing Fades to Default", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_SMARTFADEPRESPLICE", "Item: Smart Fade Option - Center Default Crossfades on Edit", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_SMARTFADETRIM", "Item: Smart Fade Option - Trim Items to Time/Razor Selection", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_MUTE", "Item: Toggle Mute Item or Track (All Mutes Match)", Plain, modules::items::toggleMute),
    VX_ACTION("VX_ITEMLOCK", "Item: Toggle Item Lock (All Items Match)", Plain, modules::items::toggleLock),
    VX_ACTION("VX_ITEMLOOP", "Item: Toggle Item Loop (All Items Match)", Plain, modules::items::toggleLoop),
    VX_ACTION("VX_STEREO_SWAP", "Item: Swap Stereo L/R Channels", Plain, modules::items::toggleStereoChannel),
    VX_ACTION("VX_CYCLECHANNELS", "Item: Cycle Through All Channels of Source as Mono Takes", Plain, modules::items::cycleChannelsMono),
    VX_ACTION("VX_CYCLECHANNELS2", "Item: Cycle Through All Channels of Source as Stereo Takes", Plain, modules::items::cycleChannelsStereo),
    VX_ACTION("VX_REVERSE01", "Item: Reverse Fades with Item", Plain, modules::items::reverseFadesWithItem),
    VX_ACTION("VX_REVERSE", "Item: Positional Reverse Time, Razor, or Edit Selection", Plain, modules::items::reverse),
    VX_ACTION("VX_REMOVEEMPTY", "Item: Remove Any Empty Space Between Items (Move Items Together)", Plain, modules::items::removeEmptySpace),
    VX_ACTION("VX_ITEMRESET", "Item: Reset Selected Items (remove all warp, stretch, pitch, fades)", Plain, modules::items::resetItems),
    VX_ACTION("VX_SPLIT", "Item: Split Items at Edit Cursor or Mouse Position (Hover Mode)", Plain, modules::items::splitAtEditCursor),
    VX_ACTION("VX_ADDSTRETCHMARKER", "Item: Add Stretch Marker at Edit Cursor or Mouse Position (Hover Mode)", Plain, modules::items::addStretchMarker),
    VX_ACTION("VX_PASTE", "Item: Paste Items/Tracks at Edit Cursor, Razor Edit, or Mouse Position (Hover Mode)", Plain, modules::items::pasteAtEditCursor),
    VX_ACTION("VX_HIDEENVELOPES", "Envelope: Hide All Envelopes", Plain, modules::envelopes::hideAll),
    VX_ACTION("VX_HIDETRACKENVELOPES", "Envelope: Hide All Track Envelopes", Plain, modules::envelopes::hideAllTrack),
    VX_ACTION("VX_HIDETAKEENVELOPES", "Envelope: Hide All Take Envelopes", Plain, modules::envelopes::hideAllTake),
    VX_ACTION("VX_VOLENVTOGGLE", "Envelope: Toggle Volume Envelopes", Plain, modules::envelopes::toggleVolumeEnvelopes),
    VX_ACTION("VX_VOLENVTOGGLE2", "Envelope: Toggle Volume Envelopes (Pre-FX)", Plain, modules::envelopes::toggleVolumeEnvelopesPreFX),
    VX_ACTION("VX_PANENVTOGGLE", "Envelope: Toggle Pan Envelopes", Plain, modules::envelopes::togglePanEnvelopes),
    VX_ACTION("VX_PANENVTOGGLE2", "Envelope: Toggle Pan Envelopes (Pre-FX)", Plain, modules::envelopes::togglePanEnvelopesPreFX),
    VX_ACTION("VX_PITCHENVTOGGLE", "Envelope: Toggle Pitch Envelopes (TakeFX Only)", Plain, modules::envelopes::togglePitchEnvelopes),
    VX_ACTION("VX_MUTEENVTOGGLE", "Envelope: Toggle Mute Envelopes", Plain, modules::envelopes::toggleMuteEnvelopes),
    VX_ACTION("VX_TOGGLELASTTOUCHEDFX", "Envelope: Toggle Last Touched FX Envelope", Plain, modules::envelopes::toggleLastTouchedFX),
    VX_ACTION("VX_PunchVisibleEnv", "Envelope: Punch Visible Envelopes for Razor Edit or Selected Items", Plain, modules::envelopes::punchVisibleEnvelopes),
    VX_ACTION("VX_PunchAllEnv", "Envelope: Punch All Envelopes for Razor Edit or Selected Items", Plain, modules::envelopes::punchAllEnvelopes),
    VX_ACTION("VX_PunchRazorEnv", "Envelope: Punch Only Envelopes selected via Razor Edit", Plain, modules::envelopes::punchRazorEnvelopes),
    VX_ACTION("VX_GlideVisibleEnv", "Envelope: Glide Visible Envelopes for Razor Edit or Selected Items", Plain, modules::envelopes::glideVisibleEnvelopes),
    VX_ACTION("VX_GlideAllEnv", "Envelope: Glide All Envelopes for Razor Edit or Selected Items", Plain, modules::envelopes::glideAllEnvelopes),
    VX_ACTION("VX_GlideRazorEnv", "Envelope: Glide Only Envelopes selected via Razor Edit", Plain, modules::envelopes::glideRazorEnvelopes),
    VX_ACTION("VX_HIDEOTHERENVELOPESOPTION", "Option: Hide current visible envelopes when selecting new envelope", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_PUNCHGLIDEFROMCURSOR", "Envelope: Option Use Value at Edit Cursor for Punch/Glide", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_COALESCETAKE2TRACK", "Envelope: Coalesce Take Volume to Track Volume", Plain, modules::envelopes::coalesceTakeToTrack),
    VX_ACTION("VX_COALESCETRACK2TAKE", "Envelope: Coalesce Track Volume to Take Volume", Plain, modules::envelopes::coalesceTrackToTake),
    VX_ACTION("VX_AUTOSHOWLASTTOUCHED", "Envelope: Auto Display Last Touched FX Envelope", Background, modules::envelopes::autoShowLastTouched),
    VX_ACTION("VX_NUDGELEFT", "Nudge: Nudge Time, Razor, Items, or Cursor Left by Grid amount", Plain, modules::nudge::gridNudgeLeft),
    VX_ACTION("VX_NUDGERIGHT", "Nudge: Nudge Time, Razor, Items, or Cursor Right by Grid amount", Plain, modules::nudge::gridNudgeRight),
    VX_ACTION("VX_QNUDGELEFT", "Nudge: Nudge Time, Razor, Items, or Cursor Left by 1/4 Grid amount", Plain, modules::nudge::quarterGridNudgeLeft),
    VX_ACTION("VX_QNUDGERIGHT", "Nudge: Nudge Time, Razor, Items, or Cursor Right by 1/4 Grid amount", Plain, modules::nudge::quarterGridNudgeRight),
    VX_ACTION("VX_NUDGEMOUSE", "Nudge: Nudge Time, Razor, Items, or Cursor (MIDI CC relative/mousewheel)", Plain, modules::nudge::nudgeMouse),
    VX_ACTION("VX_NUDGEFADEINplus", "Nudge: Increase Item Fade In by Grid Amount", Plain, modules::nudge::increaseFadeIn),
    VX_ACTION("VX_NUDGEFADEINminus", "Nudge: Decrease Item Fade In by Grid Amount", Plain, modules::nudge::decreaseFadeIn),
    VX_ACTION("VX_NUDGEFADEOUTplus", "Nudge: Increase Item Fade Out by Grid Amount", Plain, modules::nudge::increaseFadeOut),
    VX_ACTION("VX_NUDGEFADEOUTminus", "Nudge: Decrease Item Fade Out by Grid Amount", Plain, modules::nudge::decreaseFadeOut),
    VX_ACTION("VX_NUDGEBOTHFADESplus", "Nudge: Increase Both Item Fades by Grid Amount", Plain, modules::nudge::increaseBothFades),
    VX_ACTION("VX_NUDGEBOTHFADESminus", "Nudge: Decrease Both Item Fades by Grid Amount", Plain, modules::nudge::decreaseBothFades),
    VX_ACTION("VX_NUDGEFADEINMOUSE", "Nudge: Nudge Item Fade In by Grid Amount (MIDI CC relative/mousewheel)", Plain, modules::nudge::nudgeFadeInMouse),
    VX_ACTION("VX_NUDGEFADEOUTMOUSE", "Nudge: Nudge Item Fade Out by Grid Amount (MIDI CC relative/mousewheel)", Plain, modules::nudge::nudgeFadeOutMouse),
    VX_ACTION("VX_NUDGEFADEBOTHMOUSE", "Nudge: Nudge Both Item Fades by Grid Amount (MIDI CC relative/mousewheel)", Plain, modules::nudge::nudgeFadeBothMouse),
    VX_ACTION("VX_ZOOMIN", "Navigation: Smart Horizontal Zoom In", Plain, modules::navigation::smartZoomIn),
    VX_ACTION("VX_ZOOMOUT", "Navigation: Smart Horizontal Zoom Out", Plain, modules::navigation::smartZoomOut),
    VX_ACTION("VX_ZOOMMOUSE", "Navigation: Smart Horizontal Zoom (MIDI CC relative/mousewheel)", Plain, modules::navigation::smartZoomMouse),
    VX_ACTION("VX_ZOOMMOUSErev", "Navigation: Smart Horizontal Zoom (MIDI CC relative/mousewheel) Reversed", Plain, modules::navigation::smartZoomMouseRev),
    VX_ACTION("VX_TABRIGHT", "Navigation: Move Edit Cursor Right to Next Item or Transient (if enabled)", Plain, modules::navigation::moveRightToNextItem),
    VX_ACTION("VX_TABLEFT", "Navigation: Move Edit Cursor Left to Next Item or Transient (if enabled)", Plain, modules::navigation::moveLeftToNextItem),
    VX_ACTION("VX_SHIFTTABRIGHT", "Navigation: Move Edit Cursor Right to Next Item or Transient and Add Razor Edit", Plain, modules::navigation::moveRightAndAddRazor),
    VX_ACTION("VX_SHIFTTABLEFT", "Navigation: Move Edit Cursor Left to Next Item or Transient and Add Razor Edit", Plain, modules::navigation::moveLeftAndAddRazor),
    VX_ACTION("VX_TABpointRIGHT", "Navigation: Move Edit Cursor Right to next Point on Selected Envelope", Plain, modules::navigation::moveRightToNextPoint),
    VX_ACTION("VX_TABpointLEFT", "Navigation: Move Edit Cursor Left to next Point on Selected Envelope", Plain, modules::navigation::moveLeftToNextPoint),
    VX_ACTION("VX_CYCLEFOLDERSIZE", "Track: Cycle Folder Children Normal, Collapsed, Hidden", Plain, modules::navigation::cycleFolderSize),
    VX_ACTION("VX_HORIONTALSCROLL", "Navigation: Scroll Horizontally and seek Cursor (MIDI CC relative/mousewheel)", Plain, modules::navigation::horizontalScroll),
    VX_ACTION("VX_MOVECURSOR2START", "Navigation: Move Cursor to start of Time, Razor, or Item Selection", Plain, modules::navigation::smartMoveToStart),
    VX_ACTION("VX_MOVECURSOR2END", "Navigation: Move Cursor to end of Time, Razor, or Item Selection", Plain, modules::navigation::smartMoveToEnd),
    VX_ACTION("VX_SELECTPROJECTSTART", "Time selection: Select from beginning of session to current position/selection", Plain, modules::navigation::selectToProjectStart),
    VX_ACTION("VX_MOVEMODE", "Options: Toggle Move Mode", Plain, modules::options::toggleMoveMode),
    VX_ACTION("VX_SETVOLNUDGE", "Options: Set Volume Nudge Amount in dB", Plain, modules::options::setVolumeNudgeAmount),
    VX_ACTION("VX_HOVERMODE", "Options: Toggle Hover Mode", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_TAB2FADE", "Options: Toggle Tab to Fade (on items)", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_TAB2TRANSIENT", "Options: Toggle Tab to Transient", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_SHIFTTABMOVESCURSOR", "Options: Toggle Shift Tab Moves Cursor", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_LINKPLAYEDIT", "Options: Link Play and Edit Cursor", Background, modules::options::linkPlayAndEditCursor),
    VX_ACTION("VX_EDITINSERTION", "Options: Edit Insertion Follows Playback", Background, modules::options::editInsertionFollowsPlayback),
    VX_ACTION("VX_LINKEDITANDMOUSE", "Options: Link Edit and Mouse Cursor", Background, modules::options::linkEditAndMouseCursor),
    VX_ACTION("VX_LINKTRACKEDIT", "Options: Link Track and Edit Selection", Background, modules::options::linkTrackAndEditSelection),
    VX_ACTION("VX_LINKCURSORTOSELECTION", "Options: Link Edit Cursor to Start of Time, Razor, or Item Selection", Background, modules::options::linkEditCursorWithSelection),
    VX_ACTION("VX_LINKRAZOR2TIMESEL", "Options: Link Time Selection to Razor or Item Selection", Background, modules::options::linkTimeSelectionToRazorEdits),
    VX_ACTION("VX_OPTIONSMENU", "Options: Toggle Vostrel Options in Extensions menu or Separate Menu", Toggle, modules::envelopes::hideEnvelopesWhenSwitchingOption),
    VX_ACTION("VX_INCREASEPEAKS", "Peaks: Increase Project Peak Gain more", Plain, modules::peaks::increasePeakGain),
    VX_ACTION("VX_DECREASEPEAKS", "Peaks: Decrease Project Peak Gain more", Plain, modules::peaks::decreasePeakGain),
    VX_ACTION("VX_PEAKGAINMOUSE", "Peaks: Adjust Project Peak Gain (MIDI CC relative/mousewheel)", Plain, modules::peaks::adjustPeakGainMouse),
    VX_ACTION("VX_ADDFX", "FX: Add Selected FX to Take or Track (before ReaSurroundPan if it exists) assign as global hotkey", Plain, modules::fx::addSelectedFXToTakeOrTrack),
};

// All rows are Plain, so registering this group restores no settings and starts no timer. The id
// VX_EXPORTTOPROTOOLS here and VX_EXPORTTOPROTOLS in the next table differ by a single letter and
// are two separate actions with different handlers. REAPER refers to a custom action by its id in
// key maps and scripts, so changing either one breaks the bindings users have made to it.
const ActionDef kGroupB[] = {
    VX_ACTION("VX_EXPORTTOPROTOOLS", "Pro Tools: Export Selected Items to Pro Tools (GUI)", Plain, modules::protools::export_gui::start),
    VX_ACTION("VX_IMPORTPROTOOLS", "Pro Tools: Import Tracks from Pro Tools (GUI)", Plain, modules::protools::import_gui::startImport),
    VX_ACTION("VX_UPDATEPROTOOLS", "Pro Tools: Update Tracks from Pro Tools (GUI)", Plain, modules::protools::import_gui::startUpdate),
    VX_ACTION("VX_GoToTimecode", "Go To Timecode", Plain, modules::timecode::goToTimecode),
    VX_ACTION("VX_SpotToTimecode", "Spot Items to Timecode", Plain, modules::timecode::spotToTimecode),
    VX_ACTION("VX_EXPORTRAZOR", "File: Export Razor Edit to New Project", Plain, modules::export_razor::gui::start),
};

// Here the Pro Tools handlers come from import_ and export_, where the table above uses import_gui
// and export_gui. The trailing underscore has to stay on export_, since export alone is a C++
// keyword and cannot name a namespace. The two cursor actions are split by direction: the one that
// moves the Pro Tools cursor is in export_, the one that moves REAPER's is in import_.
const ActionDef kGroupC[] = {
    VX_ACTION("VX_IMPORTPTTRACKS", "Pro Tools: Import All Tracks", Plain, modules::protools::import_::importAllTracks),
    VX_ACTION("VX_IMPORTPTSELECTEDTRACKS", "Pro Tools Import: Selected Tracks", Plain, modules::protools::import_::importSelectedTracks),
    VX_ACTION("VX_IMPORTPTSELECTION", "Pro Tools Import: Selected Items on Selected Tracks", Plain, modules::protools::import_::importSelection),
    VX_ACTION("VX_EXPORTTOPROTOLS", "Pro Tools Export: Recreate Selected Items on New Pro Tools Tracks", Plain, modules::protools::export_::exportSelected),
    VX_ACTION("VX_RENDERTOPROTOOLS", "Pro Tools Export: Render Selected Items to Pro Tools selected Track", Plain, modules::protools::export_::renderSelected),
    VX_ACTION("VX_MATCHTIMELINEPROTOOLS", "Pro Tools: Match Pro Tools Cursor to REAPER", Plain, modules::protools::export_::matchPTCursorToReaper),
    VX_ACTION("VX_MATCHTIMELINEREAPER", "Pro Tools: Match REAPER Cursor to Pro Tools", Plain, modules::protools::import_::matchReaperCursorToPT),
};

// Each row uses the dev form, so the flag is true for the whole group, and a row added with
// VX_ACTION would be the odd one out. The rows are Plain: a call runs its handler and there is no
// state to restore.
const ActionDef kGroupD[] = {
    VX_DEV_ACTION("VX_addTREMOLATOR", "FX: Add/Recall Tremolator to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::addTremolator),
    VX_DEV_ACTION("VX_addMComb", "FX: Add/Recall MCombMB to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::addMComb),
    VX_DEV_ACTION("VX_addAltiverb", "FX: Add/Recall Altiverb to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::addAltiverb),
    VX_DEV_ACTION("VX_addValhallaDelay", "FX: Add/Recall Valhalla Delay to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::addValhallaDelay),
    VX_DEV_ACTION("VX_addValhallaVintageVerb", "FX: Add/Recall Valhalla Vintage Verb to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::addValhallaVintageVerb),
    VX_DEV_ACTION("VX_addProQ3", "FX: Add/Recall Pro-Q 3 to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::addProQ),
    VX_DEV_ACTION("VX_add6060", "FX: Add/Recall McDSP 6060 to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::add6060),
    VX_DEV_ACTION("VX_addSatin", "FX: Add/Recall u-he Satin to Take or Track (ReaSurroundPan aware)", Plain, modules::fx::addSatin),
};
// clang-format on

template <int N> constexpr ActionList listOf(const ActionDef (&rows)[N]) {
    // N is deduced from the array, so adding or removing a row needs no count to be changed by
    // hand. The list only points at the table and owns nothing, which works because the tables
    // have static storage.
    return {rows, N};
}

// Process-wide and never freed: the host may call into it until the process ends.
std::unordered_map<int, Action>& actionMap() {
    // Built on the first call. An unordered_map keeps its elements in place when it grows, so a
    // pointer from find stays good while later actions are inserted, as long as its entry is not
    // erased. No lock guards the map, so the code that uses it has to run on one thread.
    static auto* map = new std::unordered_map<int, Action>();
    return *map;
}

} // namespace

// This and the three functions after it are the way out for the tables, which have internal
// linkage. Each result can go straight to registerActions, and a caller can leave out a whole
// group by not passing its list on.
ActionList groupA() {
    return listOf(kGroupA);
}
ActionList groupB() {
    return listOf(kGroupB);
}
ActionList groupC() {
    return listOf(kGroupC);
}
ActionList groupD() {
    return listOf(kGroupD);
}

// Gives a pointer into the map, not a copy, so a change made through it is what the next lookup
// sees; restoreToggle relies on this. The result is null for a number that was never stored,
// including an action whose insertion ran out of memory, so callers have to test it.
Action* find(int command) {
    auto& map = actionMap();
    auto it = map.find(command);
    return it == map.end() ? nullptr : &it->second;
}

// Has to run before restoreToggle, which looks for the entry made here. If the host answers 53001
// for a Toggle row, the map then holds under 53001 a copy of the row's Action with its toggle off.
// A refused registration answers 0 and is stored under 0, where the next refused one replaces it.
int registerStep(const ActionDef& def) {
    // The address points into the static table, so the record stays in place after this call
    // returns. The const_cast is needed because plugin_register takes a pointer to non-const.
    const int command =
        reaper::plugin_register("custom_action", const_cast<custom_action_register_t*>(&def.reg));
    // The first call of actionMap allocates the map itself, so it belongs inside the try along
    // with the insertion. insert_or_assign also means that a number seen before gets the fresh
    // row, with its toggle back at the default.
    try {
        actionMap().insert_or_assign(command, def.action);
    } catch (const std::bad_alloc&) {
        // Running out of memory costs this action its entry but does not stop the loop in
        // registerActions. The command number is still returned; find then gives null for it and
        // restoreToggle leaves without doing anything.
        reaper::ShowConsoleMsg("Warning: failed to insert action\n");
    }
    return command;
}

// Being noexcept, it can be called while another failure is being handled without starting a
// second one. The id is the row's own literal, so it needs no lookup in the map, which might lack
// the entry.
void reportStopped(const char* id, bool outOfMemory) noexcept {
    // A fixed buffer: this may run because memory ran out.
    char line[128];
    // snprintf cuts at the buffer size and always terminates. The fixed words take 43 characters
    // with the longer reason, so ids of up to 84 characters fit; the longest in these tables,
    // VX_GoToNextTrackLeaveSelected with 29, gives a line of 72. A longer id would lose the end of
    // the line, including its line break.
    std::snprintf(line, sizeof line, "Vostrel: action %s failed (%s)\n", id,
                  outOfMemory ? "out of memory" : "unexpected error");
    reaper::ShowConsoleMsg(line);
}

// Brings one action back to its saved state. With "on" saved, a Toggle row ends with its state on,
// and a Background row also has its handler registered as a timer, so it runs again without the
// user starting it. The row itself is only read for its id; what changes is the copy in the map.
// The timer gets the guarded entry, and the same pointer is needed to remove it later.
void restoreToggle(const ActionDef& def, int command) {
    // A hit does not prove that the host accepted the action, because registerStep stores refused
    // ones under 0 as well. That is why the timer condition further down tests the command number
    // on its own.
    Action* a = find(command);
    if (!a) return;
    // The action id doubles as the settings key, so renaming an id also loses the state saved
    // under the old name. With nothing saved, the default from the table stays and no timer
    // starts.
    const char* saved = modules::kit::setting(def.action.id);
    if (!saved) return;
    // The match is exact and case-sensitive: "on" turns the action on, while "off", "On", "1" or
    // an empty value leave it off.
    a->toggle.value = saved && std::strcmp(saved, "on") == 0;
    a->toggle.present = true;
    // A refused registration (0) leaves no command to turn the routine off again, and the id
    // belongs to whoever registered it first (a second copy of this plug-in runs its own).
    if (a->toggle.value && a->timer.present && a->timer.value && command != 0)
        reaper::plugin_register("timer", reinterpret_cast<void*>(a->handler));
}

} // namespace actions

namespace vx_main {

// Takes the rows in table order and finishes each one before the next, so a timer may already be
// registered for an early row while later rows are still unknown to the host. A refused or failed
// row does not end the loop, and an empty list does nothing.
void registerActions(actions::ActionList list) {
    for (int i = 0; i < list.count; ++i) {
        // Must stay a reference: registerStep passes the address of the record inside def to the
        // host, and a copy made here would be gone at the end of the turn.
        const actions::ActionDef& def = list.rows[i];
        const int command = actions::registerStep(def);
        // The test reads the constant row, not the stored copy, so it gives the same answer
        // whether or not the insertion worked.
        if (def.action.toggle.present) actions::restoreToggle(def, command);
    }
}

} // namespace vx_main
