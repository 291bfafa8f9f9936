#pragma once

#include <functional>

class TdmML;

// Installs the group pickers for the lower layers: the group chooser of the
// subscribe command and group checks. Database gives the open database
// (null: the chooser answers as cancelled).
void InstallGroupPickerServices(std::function<TdmML*()> Database);
