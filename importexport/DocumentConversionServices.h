#pragma once

// Installs the conversion of word-processor documents for the message and
// letter editors: ".docx" read by the program, ".doc" through the office
// converter named by [Toolbox] WordConverter of "Settings.ini" (default
// "soffice").
void InstallDocumentConversionServices();
