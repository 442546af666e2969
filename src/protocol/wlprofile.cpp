/*
 * Puts a wireless profile's authentication, WEP and WPA fields back to their no-security starting
 * values.
 */
#include "wlprofile.h"

#include <cstring>

void ResetSecurityFields(_tag_AP_ROFIILE &p)
{
    p.WL_AUTH_MODE = 0;
    p.WL_WEPKEY_LEN = 0;
    p.WL_WEPKEY_INDEX = 1;
    std::memset(p.WL_WEPKEY, 0, sizeof p.WL_WEPKEY);
    p.WL_WPA_MODE = 2;
    p.WL_WPA_CIPHER = 2;
    std::memset(p.WL_WPA_PSK, 0, sizeof p.WL_WPA_PSK);
}
