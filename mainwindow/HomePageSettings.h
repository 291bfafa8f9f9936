#pragma once

class Tfrmmain;

// "Home Page Settings": the home page's charts edited in the window's
// settings records, the home page redrawn after OK. The values reach
// "Settings.ini" with the window's next SaveEntries.
void ShowHomePageSettings(Tfrmmain& Window);
// The home page menu's "Home Page Settings..." item.
void InstallHomePageSettingsCommand(Tfrmmain& Window);
