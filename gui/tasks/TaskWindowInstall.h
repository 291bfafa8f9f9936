#pragma once

// Installs the windows of the sending tasks behind the hooks of the layers
// below: the sending-error window, the progress window, the summary window
// and the stagger countdown.
void InstallTaskWindowServices();
