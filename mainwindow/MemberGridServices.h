#pragma once

class Tfrmmain;

// Installs the member grid's services: the window's SaveGridPositions and
// ReadGridColumnData work ("GridLayouts.ddt", layout handling switched on),
// the custom-field column update the layout routines ask for, and the
// usage settings and member count of the grid-cache rule.
void InstallMemberGridServices(Tfrmmain& Window);
