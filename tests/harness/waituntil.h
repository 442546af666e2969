// Bounded waits that keep the event loop running (sockets, timers and
// posted messages are handled meanwhile).
#pragma once

#include <functional>

// Runs the event loop until `done` holds or `timeoutMs` passed; returns done().
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);
// Runs the event loop for `ms` milliseconds (to see that nothing arrives).
void PumpEvents(int ms);
