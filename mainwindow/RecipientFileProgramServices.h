#pragma once

// The recipients dialog's companion for the file source: one recipient-file
// dialog of the program, created and freed with the recipients dialog, and
// its rows as the send list's recipients file.
void InstallRecipientFileProgramServices();
