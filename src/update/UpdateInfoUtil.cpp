#include "update/UpdateInfoUtil.h"

#include "core/NiloText.h"
#include "update/Patcher.h"

namespace client {
namespace {

std::function<const UpdateStringConfigParams*()>& Source() {
  static std::function<const UpdateStringConfigParams*()> source;
  return source;
}

std::string TextOf(UPDATE_STATE state) { return UpdateInfoUtil::GetStateString(state).value_or(std::string()); }

}  // namespace

void UpdateInfoUtil::SetStringSource(std::function<const UpdateStringConfigParams*()> source) {
  Source() = std::move(source);
}

std::optional<std::string> UpdateInfoUtil::GetStateString(UPDATE_STATE state) {
  const int n = static_cast<int>(state);
  const UpdateStringConfigParams* texts = Source() ? Source()() : nullptr;
  if (texts == nullptr || n < 1 || n > 48) return std::string();
  return texts->Field(state);
}

std::string UpdateInfoUtil::GetKeyString(std::string_view key) {
  const UpdateStringConfigParams* texts = Source() ? Source()() : nullptr;
  return texts != nullptr ? texts->Get(key) : std::string();
}

void UpdateInfoUtil::SetStatus(const std::string& strMsg) { GetUpdateInfo().strUpdateInfo = strMsg; }

void UpdateInfoUtil::SetStateString(UPDATE_STATE state) { SetStatus(TextOf(state)); }

void UpdateInfoUtil::SetDownStatusString(float progress) {
  if (!bShowProgress) return;
  SetStatus(NiloText::Format("{0}: {1:P}", TextOf(UPDATE_STATE::UpdateStatus_Downloading), progress));
}

void UpdateInfoUtil::SetPrepareWritingPack() {
  if (!bShowWritingPack) return;
  SetStatus(NiloText::Format("{0}", TextOf(UPDATE_STATE::UpdateStatus_PrepareWritingPack)));
}

CUpdateInfo& UpdateInfoUtil::GetUpdateInfo() { return Patcher::Instance().UpdateInfo; }

void UpdateInfoUtil::AddDownloadedSize(std::int64_t lsize) { GetUpdateInfo().curUpdateFileSize += lsize; }

void UpdateInfoUtil::SetDownloadTotalSize(std::int64_t lsize) { GetUpdateInfo().totalUpdateFileSize = lsize; }

void UpdateInfoUtil::SetVersion(UPDATE_VERSION which, const TORVEN_VER& version) {
  if (which == UPDATE_VERSION::Local) GetUpdateInfo().curVersion = version.ToShortString();
  if (which == UPDATE_VERSION::Server) GetUpdateInfo().serverVersion = version.ToShortString();
}

void UpdateInfoUtil::SetProgress(UPDATE_PROGRESS which, float progress) {
  if (which == UPDATE_PROGRESS::File) GetUpdateInfo().curUpdateProgress = progress;
  if (which == UPDATE_PROGRESS::Total) GetUpdateInfo().totalUpdateProgress = progress;
}

void UpdateInfoUtil::SetCanPlay(bool bCanPlay) { GetUpdateInfo().bCanPlay = bCanPlay; }

}  // namespace client
