// What one device session logs in with and what its replies fill in. The
// wizard talks to one device and keeps this set as part of g_Var; a front end
// that talks to several devices keeps one set per device.
#pragma once

#include "core/records.h"

#include <QString>

struct CDeviceRecords {
    QString Password;  // the cipher's key, read for every packet
    DeviceInfo Device; // the device to log in to
    int DeviceMode = 0;
    char APClientPIN[12] = {};
    IPSetting CurIP;
    _tag_AP_ROFIILE CurProfile;
};
