#pragma once

class Tfrmmain;

// The main window's automated work, installed at start-up: the delivery of
// queued automated messages (the send tick and closing) and the backup of
// the mailing list (on close of a database with [BackUp] AutomaticBackUp 1,
// and by command).
void InstallAutomationServices(Tfrmmain& Window);

// The installed backup (ShowMessages, ShowErrors, AsCommandReply); false,
// logged once, when nothing is installed.
bool RunBackUpMailingList(bool ShowMessages, bool ShowErrors, bool AsCommandReply);
// The members of Group ('' all) exported and queued to Address as the
// running program's SendMailingList (a command reply when asked); false
// without a window.
bool SendProgramMailingList(const QString& Address, const QString& Group, bool AsCommandReply);
// [BackUp] AutomaticBackUp of the running program (0 without a window).
int ProgramAutomaticBackUp();
