/*
 * Creates the named mutex that keeps a second copy from running. If the name is already held, the
 * handle is closed and the call fails; a failed creation also fails.
 */
#include "startup.h"

#include "core/debug.h"

bool AcquireSingleInstance(CNamedMutex &mutex, const QString &name)
{
    switch (mutex.Create(name.toStdString())) {
    case CNamedMutex::Created:
        return true;
    case CNamedMutex::AlreadyExists:
        LogPrintf("FAIL another instance is running");
        mutex.Close();
        return false;
    case CNamedMutex::Failed:
        break;
    }
    LogPrintf("FAIL CreateMutex()");
    return false;
}
