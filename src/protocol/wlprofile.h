// Changes to a wireless profile that the profile pages and apsetup share.
#pragma once

#include "core/records.h"

// No security: the key fields back to their fresh values.
void ResetSecurityFields(_tag_AP_ROFIILE &p);
