#pragma once

class Tfrmmain;

// The sending-tasks grid as the content of the task views' side panel, and
// the task views' commands on it.
void InstallSendTasksGridServices(Tfrmmain& Window);
