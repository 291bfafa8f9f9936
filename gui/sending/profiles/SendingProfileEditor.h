#pragma once

struct TSendingProfile;

// Opens the profile editor in wizard mode on a cleared record (a new
// random ID); True on Finish, Profile then holding the entered profile.
bool NewSendingProfile(TSendingProfile& Profile);
// Opens the editor in dialog mode on an existing profile; True on OK with
// the record updated.
bool EditSendingProfile(TSendingProfile& Profile);
// Both: the form over the active window, the whole record loaded, shown
// modally. On OK the collected record replaces Profile with its ID kept,
// its sender (when given) becomes the profile set's default sender and the
// dialog's program-wide settings are stored; Cancel stores nothing.
bool ShowSendingProfileEditor(TSendingProfile& Profile, bool Existing);
