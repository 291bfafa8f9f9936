#pragma once

#include <QString>

#include <functional>

class IPreviewRecipients;

// What the acknowledgement editor takes from later subsystems: the
// recipients a preview steps through, the profile it previews with and the
// attachment rule of the automated messages' sending method. Each hook
// unset logs once and answers the safe way (no campaign, no members, the
// file accepted only by the editor's own rules).

// The recipients of a preview. Recipients is not owned and lives only
// during the run.
struct TAckPreviewSource {
  QString Description;
  int RecipientsPerMessage = 1;
  int RecipientCount = 0;
  IPreviewRecipients* Recipients = nullptr;
};
// Runs the preview over a source; its result is the preview's.
using TAckPreviewRun = std::function<bool(const TAckPreviewSource& Source)>;

// An open campaign window: runs Run over its recipients and gives true
// (Result the preview's); false while no campaign window is open.
void SetAckCampaignPreviewHook(std::function<bool(const TAckPreviewRun& Run, bool& Result)> Hook);
bool RunAckCampaignPreview(const TAckPreviewRun& Run, bool& Result);
// An open campaign window's chosen profile, whether it is the default and
// its sender override; false while none is open.
void SetAckCampaignProfileHook(std::function<bool(QString& Profile, QString& Sender, bool& IsDefault)> Hook);
bool AckCampaignProfile(QString& Profile, QString& Sender, bool& IsDefault);
// The members of the selected groups, one recipient per message (the
// recipient dialog pair made for the run and freed after it); false while
// the member table is not open or holds no members.
void SetAckMemberPreviewHook(std::function<bool(const TAckPreviewRun& Run, bool& Result)> Hook);
bool RunAckMemberPreview(const TAckPreviewRun& Run, bool& Result);

// The profile of the automated messages: its ID ('' none).
void SetAckAutomatedProfileHook(std::function<QString()> Hook);
QString AckAutomatedProfile();
// Whether a file may be attached: false for a file type the automated
// messages' sending method refuses (shown); true without the hook.
void SetAckAttachmentCheckHook(std::function<bool(const QString& File)> Hook);
bool AckAttachmentAllowed(const QString& File);
