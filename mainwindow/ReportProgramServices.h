#pragma once

class Tfrmmain;

// Installs the PDF reports into the windows that call them: the task
// window's sending report and its page preview, the statistics view's
// group report with its settings and PDF properties, the member report.
void InstallReportProgramServices(Tfrmmain& Window);
