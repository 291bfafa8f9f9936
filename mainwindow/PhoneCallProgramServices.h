#pragma once

class Tfrmmain;

// "Call Member" behind "Phone Member...": the current member's numbers, the
// dialing settings of [Sending] (the history choice kept for saving).
void InstallPhoneCallServices(Tfrmmain& Window);
