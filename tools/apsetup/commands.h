// apsetup's commands.
#pragma once

#include "options.h"

class CSession;

// Checks what can be checked before the network is touched; EXIT_OK or
// EXIT_USAGE (with the message on standard error).
int CheckInput(const Options &o);
// Runs the command; returns the exit status.
int RunCommand(CSession &session);
