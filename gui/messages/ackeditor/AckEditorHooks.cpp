/*
 * Connects the acknowledgement editor to the campaign window, the member table and the sending
 * method through five file-wide hooks, so none of them has to be included here. A setter stores
 * the function it is given, and the matching query tests that one was provided before calling it.
 * The hooks are shared by all editor windows, so a function belongs here only if it can serve any
 * of them.
 */
#include "gui/messages/ackeditor/AckEditorHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(const TAckPreviewRun&, bool&)> gCampaignPreview{"SetAckCampaignPreviewHook",
                                                                  "the campaign window's preview recipients"};
TServiceHook<bool(QString&, QString&, bool&)> gCampaignProfile{"SetAckCampaignProfileHook",
                                                               "the campaign window's profile"};
TServiceHook<bool(const TAckPreviewRun&, bool&)> gMemberPreview{"SetAckMemberPreviewHook",
                                                                "the selected groups' members for a preview"};
TServiceHook<QString()> gAutomatedProfile{"SetAckAutomatedProfileHook", "the automated messages' profile"};
TServiceHook<bool(const QString&)> gAttachmentCheck{"SetAckAttachmentCheckHook",
                                                    "the automated messages' attachment rule"};

}  // namespace

void SetAckCampaignPreviewHook(std::function<bool(const TAckPreviewRun&, bool&)> Hook) {
  gCampaignPreview.Set(std::move(Hook));
}
// The return value says whether a preview ran, and Result how it ended. Without a hook the call is
// skipped and Result keeps the caller's value.
bool RunAckCampaignPreview(const TAckPreviewRun& Run, bool& Result) {
  return gCampaignPreview.Provided() && gCampaignPreview(Run, Result);
}

void SetAckCampaignProfileHook(std::function<bool(QString&, QString&, bool&)> Hook) {
  gCampaignProfile.Set(std::move(Hook));
}
bool AckCampaignProfile(QString& Profile, QString& Sender, bool& IsDefault) {
  return gCampaignProfile.Provided() && gCampaignProfile(Profile, Sender, IsDefault);
}

void SetAckMemberPreviewHook(std::function<bool(const TAckPreviewRun&, bool&)> Hook) {
  gMemberPreview.Set(std::move(Hook));
}
bool RunAckMemberPreview(const TAckPreviewRun& Run, bool& Result) {
  return gMemberPreview.Provided() && gMemberPreview(Run, Result);
}

void SetAckAutomatedProfileHook(std::function<QString()> Hook) { gAutomatedProfile.Set(std::move(Hook)); }
// An empty string stands for no profile.
QString AckAutomatedProfile() { return gAutomatedProfile.Provided() ? gAutomatedProfile() : QString(); }

void SetAckAttachmentCheckHook(std::function<bool(const QString&)> Hook) { gAttachmentCheck.Set(std::move(Hook)); }
// The test is inverted here: without a hook the answer is true, so a missing rule blocks no file,
// while the other queries answer false or an empty string.
bool AckAttachmentAllowed(const QString& File) { return !gAttachmentCheck.Provided() || gAttachmentCheck(File); }
