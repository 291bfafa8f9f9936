#pragma once

class Tfrmmain;

// Wires "Export Members..." into the program: the export dialog over the
// window's view, selection and checked group, its export through the
// export module with the program's settings.
void InstallMemberExportProgramServices(Tfrmmain& Window);
