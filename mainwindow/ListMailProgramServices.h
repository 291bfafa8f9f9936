#pragma once

#include "incoming/classify/ListMailServices.h"

class Tfrmmain;
struct TSettingsRecords;

// The list-mail settings from the stored settings records; nobody is asked.
TListMailProgramSettings ListMailProgramSettingsOf(const TSettingsRecords& Records);

// Wires the classification of list mail, its commands and web-form
// submissions into the running program: the settings and the open database
// of the window, installed as the retrieval pipeline's list-mail try and as
// the auto-responder rules' web-form processor.
void InstallListMailProgramServices(Tfrmmain& Window);
