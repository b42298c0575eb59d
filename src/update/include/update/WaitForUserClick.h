// The one modal message box of the update screens and of start-up's error boxes. Building a box
// fills and shows it; a step routine then waits on it (co_await box) until a button is pressed,
// and reads the answer in RetCode. A newer box takes over the buttons and resets the answer, so
// every routine still waiting resumes with the newer box's answer. Main thread only.
#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/Wait.h"

namespace engine {
class SceneObject;
}

namespace client {

class GButton;

enum class MessageBoxStyle : int { MB_OK = 0, MB_YesNo = 1, MB_OkCancel = 2 };

class WaitForUserClick final : public engine::CustomWait {
 public:
  WaitForUserClick(MessageBoxStyle style, const std::string& text, const std::string& title, const std::string& tips,
                   const std::string& num);
  // A routine stopped while its box is up takes the box's bindings along, so no click reaches a
  // destroyed box.
  ~WaitForUserClick() override;
  WaitForUserClick(const WaitForUserClick&) = delete;
  WaitForUserClick& operator=(const WaitForUserClick&) = delete;

  void OnShow(MessageBoxStyle style);
  void OnHide();
  void OnClickYes();
  void OnClickNo();
  void ShowMessageBox(bool isShowBox);
  MessageBoxStyle BoxStyle() const { return _BoxStyle; }
  // What the box says, for a run that has to report the box it stopped at.
  const std::string& Title() const { return _Title; }
  const std::string& Text() const { return _Text; }

  bool KeepWaiting() override;
  // The waitable item's value: -1 while pending, else the answer.
  int Current() const { return RetCode; }
  void Reset() { RetCode = -1; }

  static inline int RetCode = -1;
  // Developers' unattended runs: 1 presses OK/Yes and 0 Cancel/No on the first poll after a box
  // appears; -1 waits for a click.
  static inline int AutoAnswer = -1;
  static WaitForUserClick* CurMsgBox() { return _CurMsgBox; }
  static bool GetCurMsgBoxStyle(MessageBoxStyle& style);

 private:
  void Answer(int code);
  void ClearHandlers();

  engine::Handle<engine::SceneObject> _FrameMessage;
  engine::Handle<GButton> _BtnYes, _BtnNo;
  MessageBoxStyle _BoxStyle = MessageBoxStyle::MB_OK;
  std::string _Title, _Text;
  static inline WaitForUserClick* _CurMsgBox = nullptr;
};

}  // namespace client
