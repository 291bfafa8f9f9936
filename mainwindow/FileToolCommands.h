#pragma once

class Tfrmmain;

// The window's commands whose work lives in the lower layers: copying the
// mailing list and the settings to a folder, the group finder and the group
// tree's export, the about box and the key folders of the Tools menu.
void InstallFileToolCommands(Tfrmmain& Window);
