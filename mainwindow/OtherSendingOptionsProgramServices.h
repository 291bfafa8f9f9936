#pragma once

class Tfrmmain;

// "Other Sending Options" over the window's settings records: reminders in
// use on the open database, the mailer choice of the admin and automated
// profiles, and the settings saved after OK.
void InstallOtherSendingOptionsProgramServices(Tfrmmain& Window);
