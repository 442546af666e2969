// Names of the WPS progress codes that the device reports in its status
// events, for the debug log and for apsetup's progress lines.
#pragma once

// WPS status codes the pages act on.
constexpr int WPS_IDLE = 1;
constexpr int WPS_FAIL = 2;
constexpr int WPS_START = 3;
constexpr int WPS_CONFIGURED = 34;

// The name of a code; "Unknown" for codes without one.
const char *WPSStatusText(long code);
