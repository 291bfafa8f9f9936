#pragma once

class Tfrmmain;
class TMailingListDataModule;

// Wires the message code to the running program: the settings it reads come
// from the main window's loaded settings (the editor parts also change
// theirs there), and the recipient field values
// read the member database of the program's data module (when it is the
// member database's). Uninstall before the data module goes.
void InstallMessageServices(Tfrmmain& MainWindow, TMailingListDataModule& DataModule);
void UninstallMessageServices(TMailingListDataModule& DataModule);
