#include "update/WaitForUserClick.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GButton.h"
#include "update/UpdateInfoUtil.h"
#include "update/UpdateScreenHost.h"

namespace client {

namespace {

engine::SceneObject* Child(engine::SceneObject* root, std::string_view path) {
  if (root == nullptr) return nullptr;
  engine::Transform* found = root->GetTransform().Find(path);
  return found != nullptr ? &found->GetSceneObject() : nullptr;
}

void Show(engine::SceneObject* object, bool show) {
  if (object != nullptr && object->ActiveSelf() != show) object->SetActive(show);
}

void SetText(engine::SceneObject* object, const std::string& text) {
  if (object == nullptr) return;
  if (auto* label = object->GetComponent<engine::ui::Text>()) label->SetText(text);
}

// A text that is shown only when it has something to say.
void ShowIfAny(engine::SceneObject* object, const std::string& text) {
  Show(object, !text.empty());
  if (!text.empty()) SetText(object, text);
}

void Caption(GButton* button, UPDATE_STATE key) {
  if (button == nullptr) return;
  const std::optional<std::string> text = UpdateInfoUtil::GetStateString(key);
  if (text && !text->empty()) button->set_text(*text);
}

}  // namespace

WaitForUserClick::WaitForUserClick(MessageBoxStyle style, const std::string& text, const std::string& title,
                                   const std::string& tips, const std::string& num)
    : _Title(title), _Text(text) {
  const UpdateScreenHost& host = UpdateScreenHost::Current();
  engine::SceneObject* panel = host.PanelMessageBox ? host.PanelMessageBox() : nullptr;
  engine::SceneObject* frame = Child(panel, "Frame_Message");
  _FrameMessage = frame;
  if (engine::SceneObject* yes = Child(frame, "Btn_Yes")) _BtnYes = yes->GetComponent<GButton>();
  if (engine::SceneObject* no = Child(frame, "Btn_No")) _BtnNo = no->GetComponent<GButton>();
  // The buttons answer whichever box was built last.
  if (GButton* yes = _BtnYes.Get()) yes->OnClick = [this](engine::SceneObject*) { OnClickYes(); };
  if (GButton* no = _BtnNo.Get()) no->OnClick = [this](engine::SceneObject*) { OnClickNo(); };
  ShowIfAny(Child(frame, "Lay_Content/Frame_Middle/Lab_DownloadTips"), tips);
  SetText(Child(frame, "Lab_MsgTitle"), title);
  SetText(Child(frame, "Lay_Content/Lab_Message"), text);
  ShowIfAny(Child(frame, "Lay_Content/Frame_Middle/Lab_Number"), num);
  Show(Child(frame, "Lay_Content/Frame_Middle"), !tips.empty() || !num.empty());
  RetCode = -1;
  _CurMsgBox = this;
  OnShow(style);
  // The run's output shows every question, answered or not.
  engine::Log::Info("message box: " + title + ": " + text + (num.empty() ? "" : " " + num));
}

bool WaitForUserClick::KeepWaiting() {
  if (RetCode == -1 && AutoAnswer >= 0 && _CurMsgBox == this) {
    engine::Log::Info(AutoAnswer == 1 ? "message box answered OK" : "message box answered Cancel");
    if (AutoAnswer == 1) {
      OnClickYes();
    } else {
      OnClickNo();
    }
  }
  return RetCode == -1;
}

WaitForUserClick::~WaitForUserClick() {
  if (_CurMsgBox != this) return;
  ClearHandlers();
  _CurMsgBox = nullptr;
}

void WaitForUserClick::OnShow(MessageBoxStyle style) {
  _BoxStyle = style;
  ShowMessageBox(true);
  GButton* yes = _BtnYes.Get();
  GButton* no = _BtnNo.Get();
  if (style == MessageBoxStyle::MB_OkCancel || style == MessageBoxStyle::MB_YesNo) {
    if (yes != nullptr && no != nullptr) {
      engine::ui::RectTransform& yesRect = yes->RectTrans();
      yesRect.SetAnchoredPosition({-no->RectTrans().AnchoredPosition().x, yesRect.AnchoredPosition().y});
    }
    Show(yes != nullptr ? &yes->GetSceneObject() : nullptr, true);
    Show(no != nullptr ? &no->GetSceneObject() : nullptr, true);
    const bool ok = style == MessageBoxStyle::MB_OkCancel;
    Caption(yes, ok ? UPDATE_STATE::UpdateString_Ok : UPDATE_STATE::UpdateString_Yes);
    Caption(no, ok ? UPDATE_STATE::UpdateString_Cancel : UPDATE_STATE::UpdateString_No);
    return;
  }
  if (yes != nullptr) {
    engine::ui::RectTransform& yesRect = yes->RectTrans();
    yesRect.SetAnchoredPosition({0.0f, yesRect.AnchoredPosition().y});
    Show(&yes->GetSceneObject(), true);
  }
  Show(no != nullptr ? &no->GetSceneObject() : nullptr, false);
  Caption(yes, UPDATE_STATE::UpdateString_Ok);
}

void WaitForUserClick::OnHide() {
  ShowMessageBox(false);
  if (GButton* yes = _BtnYes.Get()) Show(&yes->GetSceneObject(), false);
  if (GButton* no = _BtnNo.Get()) Show(&no->GetSceneObject(), false);
  if (_CurMsgBox == this) _CurMsgBox = nullptr;
}

void WaitForUserClick::Answer(int code) {
  OnHide();
  ClearHandlers();
  RetCode = code;
}

void WaitForUserClick::OnClickYes() { Answer(1); }
void WaitForUserClick::OnClickNo() { Answer(0); }

void WaitForUserClick::ClearHandlers() {
  if (GButton* yes = _BtnYes.Get()) yes->OnClick = nullptr;
  if (GButton* no = _BtnNo.Get()) no->OnClick = nullptr;
}

void WaitForUserClick::ShowMessageBox(bool isShowBox) { Show(_FrameMessage.Get(), isShowBox); }

bool WaitForUserClick::GetCurMsgBoxStyle(MessageBoxStyle& style) {
  style = _CurMsgBox != nullptr ? _CurMsgBox->_BoxStyle : MessageBoxStyle::MB_OK;
  return _CurMsgBox != nullptr;
}

}  // namespace client
