#pragma once

// Installs the automated-message senders behind the member database's hooks:
// the subscribe, unsubscribe and address-update acknowledgements, the
// welcome message and the acknowledgement texts of "Localize.txt". They work
// over the installed automated-message services (SetAutomatedMessageServices).
void InstallAutomatedMessageSenders();
