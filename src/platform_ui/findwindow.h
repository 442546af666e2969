// Looks for a top-level window by its title (used to watch an installer
// that runs in its own process). Under X11 the titles of the managed
// windows are read; elsewhere (Wayland, offscreen) no other program's
// windows can be seen.
#pragma once

#include <QString>
#include <functional>

bool FindTopLevelWindow(const QString &title);
// Whether FindTopLevelWindow can see other programs' windows here.
bool CanFindWindows();

// Tests replace the lookup; an empty function restores the real one.
void SetFindWindowHook(std::function<bool(const QString &title)> hook);
