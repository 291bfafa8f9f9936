#pragma once

class Tfrmmain;

// The database maintenance in the running program: the properties window's
// "Optimize Now...", the daily run's automatic optimisation, and the
// clean-up services of sending logs and temporary retrieval folders.
void InstallMaintenanceProgramServices(Tfrmmain& Window);
