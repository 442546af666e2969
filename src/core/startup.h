// The single-instance check of the program's entry.
#pragma once

#include "platform/singleinstance.h"

#include <QString>

// Takes the mutex `name`; false (with the reason in the debug log) when it
// cannot be created or another copy of the product already holds it.
bool AcquireSingleInstance(CNamedMutex &mutex, const QString &name);
