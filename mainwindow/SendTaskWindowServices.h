#pragma once

class Tfrmmain;
struct TSendTaskWindowServices;

// Installs what the sending-task windows give the program: the task
// properties frame of the properties area, the deletion of old tasks for the
// database clean-up, the archived-tasks node, the message window in
// task-editing mode, and the manual bounce of a task's recipient through the
// bounce policy, and the sending log of a run in the task window.
void InstallSendTaskWindowServices(Tfrmmain& Window);
// What the sending-task window reads of the program.
TSendTaskWindowServices SendTaskWindowServicesOf(Tfrmmain& Window);
