/*
 * Runs one cut-scene request at a time, either as a timeline or as a video inside a shared frame.
 * PlayCG records the request in _CgXmlConfig and starts it at once or after the mask has faded in.
 * Assets arrive through callbacks, which reach the manager by handle and look at the current
 * request again. Both routes set _CurCGGlobal and _CurCutscene and subscribe to the timeline
 * before playing it. OnCutsceneFinished is the usual end: it gives back camera and UI, tells Lua,
 * destroys the instance and resets the request.
 */
#include "cutscene/CGManager.h"

#include <exception>
#include <filesystem>

#include "timeline/CurrentCutscene.h"
#include "camera/input/InputManager.h"
#include "core/CTimerList.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "core/scene/PostProcessChainBase.h"
#include "cutscene/CutsceneItems.h"
#include "cutscene/CutsceneServices.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/bundles/TemplateAsset.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaScriptMgr.h"
#include "session/sdk/IVideoManager.h"
#include "world/WorldServices.h"

namespace client {

namespace {

template <class T>
T* ComponentAt(engine::SceneObject& root, std::string_view path) {
  // Null when the path finds nothing and also when the object found lacks the component.
  engine::Transform* found = root.GetTransform().Find(path);
  return found != nullptr ? found->GetSceneObject().GetComponent<T>() : nullptr;
}

}  // namespace

// `cg/intro.v2.asset` gives `intro.v2`, as only the last extension is cut. A path ending in a
// slash gives an empty name, which PlayCG refuses.
std::string CGManager::CgNameOf(std::string_view cgPath) {
  const size_t slash = cgPath.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? cgPath : cgPath.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

// Gives the timeline and input code a way to ask about cut-scenes. The hooks test HasInstance
// before they touch Instance, so they can be called while there is no manager.
void CGManager::InstallSeams() {
  Storyreel::RegisterCutsceneTypes();
  Storyreel::CurrentCutscene::CurCutscene = [] {
    return CGManager::HasInstance() ? CGManager::Instance()->CurCutscene() : nullptr;
  };
  InputManager::CGQueries.IsForbidInput = [] { return CGManager::HasInstance() && CGManager::Instance()->IsForbidInput(); };
  // With no manager yet, the last request is the empty one, which may be skipped.
  InputManager::CGQueries.CanSkip = [] { return !CGManager::HasInstance() || CGManager::Instance()->CanSkip(); };
}

void CGManager::RemoveSeams() {
  Storyreel::CurrentCutscene::CurCutscene = nullptr;
  InputManager::CGQueries = {};
}

// False while no cut-scene object is in place, for example while the first request is still
// loading its asset.
bool CGManager::IsOwnCamera() const {
  const CGGlobal* global = _CurCGGlobal.Get();
  return global != nullptr && global->cameraType == CGGlobal::CameraType::CGCamera;
}

bool CGManager::IsForbidInput() const { return IsOwnCamera(); }

// The result points into Dialogues, so it must not be kept beyond the request: Reset clears that
// map.
const CG::Dialogue* CGManager::GetDialogueById(std::string_view id) const {
  const auto found = _CgXmlConfig.Dialogues.find(id);
  return found != _CgXmlConfig.Dialogues.end() ? &found->second : nullptr;
}

void CGManager::PlayCG(std::string_view cgPath, int32_t priority, std::function<void()> callback, bool dontSkip) {
  // Asking again for the current path does nothing, and the new callback is not kept.
  if (_CgXmlConfig.Path && *_CgXmlConfig.Path == cgPath) return;
  // An equal priority takes over, a lower one is refused: with 5 in place, 4 returns here and 5
  // goes on. After a reset the stored value is 0, so a negative priority is refused even when
  // idle.
  if (priority < _CgXmlConfig.Priority) return;
  const std::string cgName = CgNameOf(cgPath);
  if (cgName.empty()) return;
  if (OnPlayCallback) OnPlayCallback();
  // The cut-scene in place ends first, so its handler gives the camera and the UI back.
  if (_CurCGGlobal.Get() != nullptr) StopRunning();
  // Must come before the new section is read: ParseSection keeps keys that already exist, so
  // leftover lines of the previous request would win over the new ones.
  _CgXmlConfig.Reset();
  _CgXmlConfig.Path = std::string(cgPath);
  _CgXmlConfig.Priority = priority;
  _CgXmlConfig.IsVideo = cgPath.find(VIDEO_CG_SUFFIX) != std::string_view::npos;
  _CgXmlConfig.StartCallback = std::move(callback);
  _CgXmlConfig.DontSkip = dontSkip;
  // Also sets IsMaskShown, so it has to run before the test below. If the file or section is
  // missing, the flag stays false and the request starts without a mask.
  ParseCgConfigFile(cgName, _CgXmlConfig.IsVideo);
  if (_CgXmlConfig.IsMaskShown) {
    engine::Handle<CGManager> self(this);
    const std::string path(cgPath);
    _CGMask.Show([self, path] {
      CGManager* manager = self.Get();
      // A later request took over while the mask faded in: that one goes on from here.
      if (manager != nullptr && manager->_CgXmlConfig.Path == path) manager->StartCutscene();
    });
  } else {
    StartCutscene();
  }
}

void CGManager::StopRunning() {
  // Remembered because the finished handler clears _CurCGGlobal. The comparison at the end then
  // destroys the object only if that cleanup did not happen and nothing else took its place.
  const engine::Handle<CGGlobal> running = _CurCGGlobal;
  if (_CgXmlConfig.IsVideo && !videoEnded_) {
    IVideoManager* videos = CutsceneServices::Current().videoManager ? CutsceneServices::Current().videoManager() : nullptr;
    if (videos != nullptr) videos->StopVideo();
    OnVideoEnded();
  }
  // Stop, unlike Skip, also ends a cut-scene that may not be skipped.
  if (Storyreel::Cutscene* cutscene = _CurCutscene.Get()) cutscene->Stop();
  // A cut-scene object without a timeline has no finished event to clean up after it.
  if (CGGlobal* global = running.Get(); global != nullptr && _CurCGGlobal.Get() == global) {
    _CurCutscene = nullptr;
    engine::Object::Destroy(&global->GetSceneObject());
    _CurCGGlobal = nullptr;
  }
}

void CGManager::StopCG() {
  if (_CgXmlConfig.IsVideo && !videoEnded_) {
    IVideoManager* videos = CutsceneServices::Current().videoManager ? CutsceneServices::Current().videoManager() : nullptr;
    if (videos != nullptr) videos->StopVideo();
    // The ended step skips the frame's timeline, which finishes the cut-scene.
    OnVideoEnded();
  }
  // For a video, OnVideoEnded has already skipped the timeline. The handle is read afresh because
  // the finished handler may have emptied it by now.
  if (Storyreel::Cutscene* cutscene = _CurCutscene.Get()) cutscene->Skip();
  if (OnStopCallback) OnStopCallback();
}

void CGManager::ParseCgConfigFile(const std::string& cgName, bool isVideo) {
  const CutsceneServices& services = CutsceneServices::Current();
  const std::string path = services.ResPath() + "/" + CG::CgConfigRelativePath(services.UserLanguageCode(), isVideo);
  const std::optional<std::string> text = services.ReadFile(path);
  // A missing config file is no error: the request plays on without subtitles or mask.
  if (!text) return;
  _CgXmlConfig.ParseSection(cgName, *text);
}

void CGManager::StartCutscene() {
  if (_CgXmlConfig.IsVideo) {
    StartVideoCutscene();
  } else {
    StartTimelineCutscene();
  }
}

void CGManager::FailRequest(std::string_view why) {
  // The order matters: Reset empties Path and turns IsMaskShown off, so the log line and the mask
  // test have to come first.
  NiloDebuger::LogErrorFormat("CGManager: {0} cannot be played: {1}", _CgXmlConfig.Path.value_or(""), why);
  if (_CgXmlConfig.IsMaskShown) _CGMask.Hide();
  _CgXmlConfig.Reset();
  if (OnStopCallback) OnStopCallback();
}

void CGManager::StartTimelineCutscene() {
  engine::Handle<CGManager> self(this);
  // Copied, because the request may be reset or replaced before the asset arrives. Path must be
  // set here; the dereference does not check it.
  const std::string path = *_CgXmlConfig.Path;
  CutsceneServices::Current().LoadAsset(path, "cg", [self, path](engine::Object* asset) {
    if (CGManager* manager = self.Get()) manager->TimelineArrived(asset, path);
  });
}

void CGManager::TimelineArrived(engine::Object* asset, const std::string& path) {
  // A failed load is reported only when it belongs to the request still in place; the failure of a
  // replaced one is dropped without ending its successor.
  const bool current = _CgXmlConfig.Path == path;
  if (asset == nullptr) {
    if (current) FailRequest("the asset did not load");
    return;
  }
  // The current path has to contain the asset's name: with `cg/intro.asset` in place, `intro` goes
  // on, while a late `outro` is dropped.
  if (!_CgXmlConfig.Path || _CgXmlConfig.Path->find(asset->Name()) == std::string::npos) return;
  const auto* templateAsset = dynamic_cast<const engine::TemplateAsset*>(asset);
  if (templateAsset == nullptr) {
    FailRequest("the asset is not a scene object");
    return;
  }
  engine::SceneObject& instance = templateAsset->Template().Instantiate(GetEngine());
  CGGlobal* global = instance.GetComponent<CGGlobal>();
  Storyreel::Cutscene* cutscene = instance.GetComponentInChildren<Storyreel::Cutscene>(false);
  if (global == nullptr || cutscene == nullptr) {
    // Destroyed before the failure is reported, since no member refers to the instance yet and
    // nothing else here would remove it.
    engine::Object::Destroy(&instance);
    FailRequest(global == nullptr ? "its root has no CGGlobal" : "it holds no active cut-scene");
    return;
  }
  _CurCGGlobal = global;
  _CurCutscene = cutscene;
  // Subscribing comes before the start callback and Play, so neither the started nor the finished
  // event can be missed.
  Subscribe(*cutscene);
  // The exchange empties the member before the call, so the callback runs once even if it leads
  // back into this manager.
  if (auto start = std::exchange(_CgXmlConfig.StartCallback, nullptr)) start();
  if (_CgXmlConfig.IsMaskShown) _CGMask.Hide();
  // Read from the handle again, because the start callback may have stopped or replaced this
  // cut-scene.
  if (Storyreel::Cutscene* playing = _CurCutscene.Get()) {
    playing->Optimize();
    playing->Play();
  }
}

void CGManager::StartVideoCutscene() {
  if (_CommonVideoFrame.Get() != nullptr) {
    PlayVideoInFrame();
    return;
  }
  // The load under way serves this request too: VideoFrameArrived plays whichever video request is
  // current when it completes.
  if (_IsCommonVideoFrameLoading) return;
  _IsCommonVideoFrameLoading = true;
  engine::Handle<CGManager> self(this);
  CutsceneServices::Current().LoadAsset(VIDEO_CG_COMMON_UI_PATH, "cg", [self](engine::Object* asset) {
    if (CGManager* manager = self.Get()) manager->VideoFrameArrived(asset);
  });
}

void CGManager::VideoFrameArrived(engine::Object* asset) {
  // Cleared before the failure test, so a later video request can try the load again.
  _IsCommonVideoFrameLoading = false;
  const auto* templateAsset = dynamic_cast<const engine::TemplateAsset*>(asset);
  if (templateAsset == nullptr) {
    NiloDebuger::LogErrorFormat("CGManager: the video frame {0} did not load", VIDEO_CG_COMMON_UI_PATH);
    // Fails the request only if a video is still wanted; a timeline request that took over
    // meanwhile is left alone.
    if (_CgXmlConfig.Path && _CgXmlConfig.IsVideo) FailRequest("the video frame did not load");
    return;
  }
  engine::SceneObject& frame = templateAsset->Template().Instantiate(GetEngine());
  _CommonVideoFrame = &frame;
  _VideoRawImage = ComponentAt<engine::ui::RawImage>(frame, "UICanvas/UI_Video/Img_Video");
  // A frame without this node still plays its video: the three subtitle handles stay null and the
  // timers skip them.
  engine::Transform* down = frame.GetTransform().Find("UICanvas/UIBasic/Down");
  _DialogueRoot = down != nullptr ? &down->GetSceneObject() : nullptr;
  _DialogueNameText = down != nullptr ? ComponentAt<engine::ui::Text>(down->GetSceneObject(), "Name") : nullptr;
  _DialogueContentText = down != nullptr ? ComponentAt<engine::ui::Text>(down->GetSceneObject(), "Content") : nullptr;
  // The request may have ended or changed to a timeline during the load. The frame then stays in
  // _CommonVideoFrame for the next video.
  if (_CgXmlConfig.Path && _CgXmlConfig.IsVideo) PlayVideoInFrame();
}

void CGManager::ClearDialogueTimers() {
  CTimerList* timers = CutsceneServices::Current().timerList ? CutsceneServices::Current().timerList() : nullptr;
  if (timers != nullptr) {
    // The timers go before the counter returns to 0, because their callbacks index _TimedLines,
    // whose slots the next video overwrites.
    for (const int32_t id : _DialogueTimerList) timers->RemoveTimer(id);
  }
  _DialogueTimerList.clear();
  _TimedLineCount = 0;
}

void CGManager::PlayVideoInFrame() {
  engine::SceneObject* frame = _CommonVideoFrame.Get();
  CGGlobal* global = frame != nullptr ? frame->GetComponent<CGGlobal>() : nullptr;
  if (global == nullptr) {
    FailRequest("the video frame has no CGGlobal");
    return;
  }
  _CurCGGlobal = global;
  // Unlike the timeline route, a missing cut-scene is accepted here, so the uses below test for
  // null.
  _CurCutscene = frame->GetComponentInChildren<Storyreel::Cutscene>(false);
  ClearDialogueTimers();
  if (engine::SceneObject* root = _DialogueRoot.Get()) root->SetActive(false);
  if (Storyreel::Cutscene* cutscene = _CurCutscene.Get()) Subscribe(*cutscene);
  if (!_CgXmlConfig.Path || _CgXmlConfig.Path->empty()) return;
  const CutsceneServices& services = CutsceneServices::Current();
  const std::string& name = *_CgXmlConfig.Path;
  // Set before PlayVideo, so that an end reported straight away is not taken by OnVideoEnded for
  // one already handled.
  videoEnded_ = false;
  std::string file;
  // A name that leads out of the video folder never becomes a path. `file` stays empty, and the
  // request runs through the start and end steps at the bottom.
  if (IsVideoNameInsideFolder(name)) {
    file = services.FullResPath("Video", name);
  } else {
    NiloDebuger::LogErrorFormat("CGManager: the video name {0} leaves the video folder; it is not played", name);
  }
  std::error_code error;
  IVideoManager* videos = services.videoManager ? services.videoManager() : nullptr;
  // With the error_code overload, a file system fault counts as no file instead of throwing.
  if (!file.empty() && videos != nullptr && std::filesystem::is_regular_file(file, error)) {
    engine::Handle<CGManager> self(this);
    videos->PlayVideo(
        file, _VideoRawImage.Get(),
        [self] {
          if (CGManager* manager = self.Get()) manager->OnVideoStarted();
        },
        [self] {
          if (CGManager* manager = self.Get()) manager->OnVideoEnded();
        },
        false, false, false, SizeMode::CG);
    return;
  }
  NiloDebuger::LogWarningFormat("CgPath does not exist! {0}", file.empty() ? name : file);
  // With nothing to play, both steps run back to back: the start callback is still called, the
  // mask goes away, and the timeline is skipped.
  OnVideoStarted();
  OnVideoEnded();
}

void CGManager::OnVideoStarted() {
  if (auto start = std::exchange(_CgXmlConfig.StartCallback, nullptr)) start();
  if (Storyreel::Cutscene* cutscene = _CurCutscene.Get()) {
    cutscene->Optimize();
    cutscene->Play();
  }
  if (_CgXmlConfig.IsMaskShown) _CGMask.Hide();
  CTimerList* timers = CutsceneServices::Current().timerList ? CutsceneServices::Current().timerList() : nullptr;
  if (timers == nullptr) return;
  engine::Handle<CGManager> self(this);
  for (const auto& [id, line] : _CgXmlConfig.Dialogues) {
    // An absent time is read as 0, so a line without `show` appears at time 0 and one without
    // `close` gets no hide timer. show=2 and close=5 add two timers; show=-1 and close=0 add none.
    const bool shows = line.ShowTime >= 0.0f;
    const bool hides = std::abs(line.HideTime) >= 1e-5f;
    if (!shows && !hides) continue;
    // The timers capture a slot index, not a reference, so they stay correct when _TimedLines
    // grows. Slots left from an earlier video are overwritten: after three lines, a video with two
    // reuses slots 0 and 1.
    const uint32_t slot = _TimedLineCount++;
    if (slot == _TimedLines.size()) _TimedLines.emplace_back();
    TimedLine& timed = _TimedLines[slot];
    timed.Id.assign(id);
    timed.Name.assign(line.Name);
    timed.Content.assign(line.Content);
    if (shows) {
      _DialogueTimerList.push_back(timers->AddTimer(line.ShowTime, true, [self, slot] {
        CGManager* manager = self.Get();
        if (manager == nullptr) return;
        const TimedLine& shown = manager->_TimedLines[slot];
        if (engine::SceneObject* root = manager->_DialogueRoot.Get(); root != nullptr && !root->ActiveSelf()) root->SetActive(true);
        if (engine::ui::Text* name = manager->_DialogueNameText.Get()) name->SetText(shown.Name);
        if (engine::ui::Text* content = manager->_DialogueContentText.Get()) content->SetText(shown.Content);
        NiloDebuger::LogFormat("CG subtitle shown: {0}{1}", shown.Name, shown.Content);
      }));
    }
    if (hides) {
      _DialogueTimerList.push_back(timers->AddTimer(line.HideTime, true, [self, slot] {
        CGManager* manager = self.Get();
        if (manager == nullptr) return;
        if (engine::SceneObject* root = manager->_DialogueRoot.Get(); root != nullptr && root->ActiveSelf()) root->SetActive(false);
        NiloDebuger::LogFormat("CG subtitle hidden: {0}", manager->_TimedLines[slot].Id);
      }));
    }
  }
}

void CGManager::OnVideoEnded() {
  // The player, StopCG, StopRunning and OnCutsceneFinished can all lead here, and only the first
  // call acts. The flag is set before Skip, because the finished handler would otherwise call back
  // into this method.
  if (videoEnded_) return;
  videoEnded_ = true;
  ClearDialogueTimers();
  if (Storyreel::Cutscene* cutscene = _CurCutscene.Get()) cutscene->Skip();
}

void CGManager::Subscribe(Storyreel::Cutscene& cutscene) {
  engine::Handle<CGManager> self(this);
  // The tokens are stored so that the handlers can be removed later. There is one of each, so they
  // belong to the cut-scene subscribed last.
  startedToken_ = cutscene.CutsceneStarted.Add([self](Storyreel::Cutscene& sender, const Storyreel::CutsceneEventArgs&) {
    if (CGManager* manager = self.Get()) manager->OnCutsceneStarted(sender);
  });
  finishedToken_ = cutscene.CutsceneFinished.Add([self](Storyreel::Cutscene& sender, const Storyreel::CutsceneEventArgs&) {
    if (CGManager* manager = self.Get()) manager->OnCutsceneFinished(sender);
  });
}

void CGManager::OnCutsceneStarted(Storyreel::Cutscene& sender) {
  // An event from a cut-scene that is no longer the current one must not change camera, UI or
  // weather.
  if (_CurCutscene.Get() == nullptr || _CurCutscene.Get() != &sender) {
    NiloDebuger::LogWarning("Logic Error: when call OnCutsceneStarted, another cg is playing");
    return;
  }
  const bool own = IsOwnCamera();
  if (own) {
    ChangeOtherSettings(false);
    CGGlobal& global = *_CurCGGlobal.Get();
    if (global.WeatherId > 0) {
      std::vector<PostProcessLook*> chains;
      const auto& lookOf = WorldServices::Current().postProcessLook;
      for (PostProcessChainBase* chain : global.GetSceneObject().GetComponentsInChildren<PostProcessChainBase>(true)) {
        // Without a look-up hook the list stays empty, and the weather effect is still entered.
        if (!lookOf) break;
        if (PostProcessLook* look = lookOf(chain->GetSceneObject())) chains.push_back(look);
      }
      CutsceneServices::Current().EnterCGEffect(global.WeatherId, chains);
    }
  }
  CallLua("OnCGStart", own);
  // The start is handled once per subscription; playing the same cut-scene again does not run this
  // handler.
  sender.CutsceneStarted.Remove(startedToken_);
}

void CGManager::OnCutsceneFinished(Storyreel::Cutscene& sender) {
  if (_CurCutscene.Get() == nullptr || _CurCutscene.Get() != &sender) {
    NiloDebuger::LogWarning("Logic Error: when call OnCutsceneFinished, another cg is playing");
    return;
  }
  // Read while _CurCGGlobal is still set: both this test and ChangeOtherSettings depend on it.
  const bool own = IsOwnCamera();
  if (own) {
    ChangeOtherSettings(true);
    CutsceneServices::Current().EnterCGEffect(-1, {});
  }
  CallLua("OnCGFinish", own);
  sender.CutsceneFinished.Remove(finishedToken_);
  // A started event that never came (a cut-scene stopped before it played) must not fire later.
  sender.CutsceneStarted.Remove(startedToken_);
  // Emptied before OnVideoEnded below, whose Skip would otherwise reach the cut-scene that is just
  // finishing.
  _CurCutscene = nullptr;
  if (_CgXmlConfig.IsVideo && !videoEnded_) {
    IVideoManager* videos = CutsceneServices::Current().videoManager ? CutsceneServices::Current().videoManager() : nullptr;
    if (videos != nullptr) videos->StopVideo();
    OnVideoEnded();
  }
  if (CGGlobal* global = _CurCGGlobal.Get()) {
    // In a video request the frame itself is the cut-scene object. It is forgotten before it is
    // destroyed, so the next video loads a new frame.
    if (&global->GetSceneObject() == _CommonVideoFrame.Get()) _CommonVideoFrame = nullptr;
    engine::Object::Destroy(&global->GetSceneObject());
  }
  _CurCGGlobal = nullptr;
  // Comes last, as the video test above still needs the request. With Path empty, the same
  // cut-scene can be asked for again.
  _CgXmlConfig.Reset();
}

// `beReset` is false when a cut-scene takes over and true when it gives back. The global must
// still be in place, or UseUICamera counts as false.
void CGManager::ChangeOtherSettings(bool beReset) {
  Main::EnableMainCamera(beReset, Main::UsingCGCamera);
  const CGGlobal* global = _CurCGGlobal.Get();
  Main::SetUIStateByCG(beReset, global != nullptr && global->UseUICamera, CGGUI_CAMERA_DEPTH);
}

void CGManager::CallLua(const char* global, bool isOwnCamera) {
  if (!LuaScriptMgr::HasInstance()) return;
  lua_State* L = LuaScriptMgr::Instance().GetL();
  if (L == nullptr) return;
  // The height is restored at the end, so whatever the call or a fault leaves on the stack is
  // dropped.
  const int top = LuaDLL::lua_gettop(L);
  try {
    // A missing global is called too: the script fault is logged like any other.
    LuaDLL::lua_getglobal(L, global);
    LuaDLL::lua_pushboolean(L, isOwnCamera);
    CallOnStack(L, 1, {LuaHandler::TraceBack, 0, nullptr});
  } catch (const std::exception& fault) {
    LuaScriptMgr::LogHostFault(L, fault);
  }
  LuaDLL::lua_settop(L, top);
}

void CGManager::OnDestroy() {
  // The subtitle timers wait in a list this manager does not own, so they have to be taken out of
  // it here.
  ClearDialogueTimers();
  _CGMask.Destroy();
}

}  // namespace client
