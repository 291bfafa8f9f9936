#pragma once

class Tfrmmain;

// Tfrmmain.SetUpWizard: the setup wizard over the program's settings, shown
// modally (FirstRun: from its Intro page).
void SetUpWizard(Tfrmmain& Window, bool FirstRun);
// The wizard's providers, and the main window's first-start hook opening it.
void InstallSetupWizardProgramServices(Tfrmmain& Window);
