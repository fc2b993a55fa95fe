// REAPER's built-in command numbers that the modules run (Main_OnCommand) or whose toggle
// state they read. Every number lives here once; modules use the names.
#pragma once

namespace reaper::command {

// View and transport.
inline constexpr int kZoomOut = 1011; // horizontally, around the edit cursor
inline constexpr int kZoomIn = 1012;
inline constexpr int kEditCursorToPlayCursor = 40434;
inline constexpr int kEditCursorToMouse = 40513;
inline constexpr int kEditCursorToMouseNoSnap = 40514;
inline constexpr int kCursorToTimeSelectionStart = 40630;
inline constexpr int kCursorToTimeSelectionEnd = 40631;
inline constexpr int kCursorToItemsStart = 41173; // the start of the selected items
inline constexpr int kCursorToItemsEnd = 41174;

// Time selection, razor edits, selection.
inline constexpr int kRemoveTimeSelection = 40020;  // and the loop points
inline constexpr int kTimeSelectionToItems = 40290; // the span of the selected items
inline constexpr int kClearRazorEdits = 42406;
inline constexpr int kUnselectAllItems = 40289;
inline constexpr int kSelectItemsInTimeSelection = 40717; // on every track
inline constexpr int kSelectItemUnderMouse = 40528;
inline constexpr int kSaveSelectionSet = 41229;       // tracks and items, as set 1
inline constexpr int kRestoreSelectionSet = 41239;    // what kSaveSelectionSet saved
inline constexpr int kNextTrackKeepSelection = 40287; // the others stay selected

// Items.
inline constexpr int kSplitAtTimeSelection = 40061;
inline constexpr int kSplitAtEditCursor = 40759;
inline constexpr int kHealSplits = 40116; // in all items of the project
inline constexpr int kResetItemRate = 40652;
inline constexpr int kResetItemPitch = 40653;
inline constexpr int kRemoveStretchMarkers = 41844;
inline constexpr int kRemoveItemFades = 41193;
inline constexpr int kStretchMarkerAtCursor = 41842;
inline constexpr int kStretchMarkersAtTimeSelection = 41843; // at its edges
inline constexpr int kPasteAtEditCursor = 42398;
inline constexpr int kReverseTakes = 41051; // of the selected items
inline constexpr int kFadeInToCursor = 40509;
inline constexpr int kFadeOutFromCursor = 40510;
inline constexpr int kTrimLeftOfCursor = 40511;
inline constexpr int kTrimRightOfCursor = 40512;
inline constexpr int kTrimLeftEdgeToCursor = 41305;
inline constexpr int kTrimRightEdgeToCursor = 41311;
inline constexpr int kSnapOffsetToCursor = 40541; // the items' sync point
inline constexpr int kMoveItemsToEditCursor = 41205;
inline constexpr int kCutRazorContents = 40699;
inline constexpr int kCopyRazorContents = 41383;   // the razor contents, else the selected items
inline constexpr int kRemoveRazorContents = 41384; // the same contents, removed

// Grid nudge.
inline constexpr int kTrimBehindItems = 41117; // a toggle: only its state is read
inline constexpr int kAfterGridNudge = 41121;  // a nudge's last step while trim-behind is off

// Move mode: the settings it switches. Steps are numbered by their place in the turn-on
// sequence, which runs them in that order; only the order is relied on.
inline constexpr int kMoveModeOn = 40569; // its toggle state reads as "move mode is on"
inline constexpr int kMoveModeOff = 40570;
inline constexpr int kMoveModeToggle = 42307; // on while move mode is on
inline constexpr int kMoveModeStep2 = 40595;
inline constexpr int kMoveModeStep3 = 40598;
inline constexpr int kMoveModeStep4 = 41852;
inline constexpr int kMoveModeStep5 = 41849;
inline constexpr int kMoveModeStep6 = 40572;
inline constexpr int kMoveModeStep8 = 40578;
inline constexpr int kMoveModeStep9 = 40581;

// Envelope visibility toggles (each creates the envelope where it is missing).
inline constexpr int kToggleTrackVolumeEnvelope = 40406;
inline constexpr int kToggleTrackPanEnvelope = 40407;
inline constexpr int kToggleTrackPreFxVolumeEnvelope = 40408;
inline constexpr int kToggleTrackPreFxPanEnvelope = 40409;
inline constexpr int kToggleTrackMuteEnvelope = 41871;
inline constexpr int kToggleTakeVolumeEnvelope = 40693; // of the selected items' active takes
inline constexpr int kToggleTakePanEnvelope = 40694;
inline constexpr int kToggleTakePitchEnvelope = 41612;

// Smart clear: the first and last steps, and one run only while its toggle state is on.
inline constexpr int kSmartClearFirst = 42372;
inline constexpr int kSmartClearIfOn = 41679;
inline constexpr int kSmartClearLast = 40279; // when nothing else applied

// Projects, rendering, peaks.
inline constexpr int kCloseOtherProjects = 41922; // closing all, the current one last
inline constexpr int kQuit = 40004;
inline constexpr int kNewProjectTab = 40859;
inline constexpr int kCloseProjectTab = 40860;
inline constexpr int kSaveAndRenderSubproject = 42332;
inline constexpr int kRenderProject = 41824; // with the current settings; returns when done
inline constexpr int kBuildMissingPeaks = 40047;

} // namespace reaper::command
