#pragma once

class Tfrmmain;
class TdmMailSend;

// The one sending module, created on its first use and owned by Window
// (freed with it); every sending entry point calls it first.
TdmMailSend* CreatedmMailSend(Tfrmmain& Window);
// The sending module once created, else null.
TdmMailSend* dmMailSend();

// Installs what the sending module provides to the layers below: the
// sending log of the merge and the automation's sending module. The module
// is created on first use.
void InstallSendingProgramServices(Tfrmmain& Window);
