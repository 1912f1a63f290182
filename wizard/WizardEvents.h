// The command events of the wizard: one event type, told apart by identifier. The dialog manager's worker
// threads post 4312 (initialisation done) and 4316 (step done) to the application object; the interface
// posts 4313 (progress value), 4314 (running text waiting), 4315 (status text) and 4317 (progress
// information text) to the main frame. All are posted as queued copies and handled on the main thread.
//
//   wxCommandEvent event(EVT_INSTALLER_COMMAND, kProgressEvent);
//   event.SetInt(42);
//   wxQueueEvent(frame, event.Clone());
#pragma once

#include <cstdint>

#include <wx/event.h>

wxDECLARE_EVENT(EVT_INSTALLER_COMMAND, wxCommandEvent);

inline constexpr int kInitialisedEvent = 4312;
inline constexpr int kProgressEvent = 4313;
inline constexpr int kRunningTextEvent = 4314;
inline constexpr int kStatusTextEvent = 4315;
inline constexpr int kStepDoneEvent = 4316;
inline constexpr int kProgressInfoEvent = 4317;

// Frame commands: 400 Enter, 401 the Alt toggle, 405 show and focus the first page, 406 one step forward.
inline constexpr int kEnterCommand = 400;
inline constexpr int kAltCommand = 401;
inline constexpr int kFirstShowCommand = 405;
inline constexpr int kStepForwardCommand = 406;
// The frame's one-second timer.
inline constexpr int kRefreshTimer = 403;

// Window identifiers of a page.
inline constexpr int kDialogButtonIds = 100;
inline constexpr int kSubDialogButtonIds = 150;
inline constexpr int kFieldIds = 200;
inline constexpr int kDialogControlIds = 300;
inline constexpr int kSubDialogControlIds = 350;
inline constexpr int kExitButtonIds = 500;
inline constexpr int kExitControlIds = 600;

// Where the first field of a page goes when its record gives no row, in description units.
inline constexpr int32_t kFirstFieldRow = 65;

// Alignment codes of the description.
inline constexpr uint32_t kAlignRight = 23;
inline constexpr uint32_t kAlignBottom = 24;
