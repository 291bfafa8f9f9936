#pragma once

class Tfrmmain;

// Installs what the sending-task windows give the program: the task
// properties frame of the properties area, the deletion of old tasks for the
// database clean-up, the archived-tasks node, the message window in
// task-editing mode, and the manual bounce of a task's recipient through the
// bounce policy.
void InstallSendTaskWindowServices(Tfrmmain& Window);
