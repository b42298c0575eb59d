#include "ClientBoot.h"

#include <memory>
#include <variant>

#include "camera/input/Joystick.h"
#include "camera/input/NewStandaloneInputModule.h"
#include "camera/shake/CameraShaker.h"
#include "core/DeviceLogger.h"
#include "diagnostics/CDebugUIMan.h"
#include "diagnostics/WorldObjectStatisticsPanel.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/DesktopJavaBridge.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/AndroidUtil.h"
#include "startup/ComponentTypes.h"
#include "startup/EntryPoint.h"
#include "ui/GButtonColor.h"
#include "ui/UISizeAdapter.h"
#include "ui/hud/HUDTextMan.h"
#include "world/ScreenFadeEffectManager.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// The start-up layer registers its component under this name.
constexpr const char* kStartupComponent = "EntryPoint";

// The Android paths run against the recording Java side, which plays back the answer file and
// writes each call to the device log with the device identifiers hidden.
bool InstallJavaBridge(const ClientBootSettings& settings, engine::Engine& engine, std::string& error) {
    if (settings.platform != engine::RuntimePlatform::Android) {
        platform::JavaBridge::Install(std::make_unique<platform::DesktopJavaBridge>());
        return true;
    }
    auto java = std::make_unique<platform::RecordingJavaBridge>(&engine);
    if (!settings.javaAnswers.empty() && !java->LoadAnswers(settings.javaAnswers, error)) return false;
    java->MaskResult("com.velmarstudio.applauncher.OpenUDID", "GetOpenUDID", "<device id>");
    java->MaskResult("com.velmarstudio.quen1.MainActivity", "getMAC", "<MAC>");
    java->SetCallLog([](const std::string& line) { DeviceLogger::Instance().WriteLog(line); });
    // The launcher's first-run copy really copies: what it copies is this machine's package.
    java->SetAnswer(AndroidUtil::kWrapperClass, "CopyAssetFileToPath", [](const platform::JavaArgs& args) {
        platform::JavaAnswer answer;
        const auto* name = args.size() == 4 ? std::get_if<std::string>(&args[1]) : nullptr;
        const auto* from = args.size() == 4 ? std::get_if<std::string>(&args[2]) : nullptr;
        const auto* to = args.size() == 4 ? std::get_if<std::string>(&args[3]) : nullptr;
        answer.result = name && from && to ? AndroidUtil::CopyPackagedFileHere(*name, *from, *to) : int64_t{-1};
        return answer;
    });
    platform::JavaBridge::Install(std::move(java));
    return true;
}

// The UI roots the start-up component looks up by name: the root canvas (scaled from the game's
// design resolution) with its panel root (and the input-blocking canvas under it), the HUD panel
// and the FPS panel, and the name-plate canvas; the developers' statistics panel; and the event
// system that turns input into UI events. The headless client draws nothing, so the root canvas
// is an overlay without a camera.
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 720.0f;

engine::SceneObject& StretchedChild(engine::Engine& engine, const char* name, engine::SceneObject& parent) {
    engine::SceneObject& object = engine.CreateObject(name, &parent.GetTransform());
    auto& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return object;
}

// The scene's own settings strip along the bottom of the root canvas: a sound toggle and a volume
// slider, for the sample game's scripts (and an input file) to use.
void BuildSettingsStrip(engine::Engine& engine, engine::SceneObject& rootCanvas) {
    engine::SceneObject& strip = engine.CreateObject("SettingsStrip", &rootCanvas.GetTransform());
    auto& stripRect = engine::ui::EnsureRectTransform(strip);
    stripRect.SetAnchorMin({0.0f, 0.0f});
    stripRect.SetAnchorMax({1.0f, 0.0f});
    stripRect.SetPivot({0.5f, 0.0f});
    stripRect.SetSizeDelta({0.0f, 80.0f});
    stripRect.SetAnchoredPosition({0.0f, 0.0f});

    engine::SceneObject& sound = engine.CreateObject("Toggle_Sound", &strip.GetTransform());
    auto& soundRect = engine::ui::EnsureRectTransform(sound);
    soundRect.SetAnchorMin({0.0f, 0.5f});
    soundRect.SetAnchorMax({0.0f, 0.5f});
    soundRect.SetSizeDelta({60.0f, 60.0f});
    soundRect.SetAnchoredPosition({60.0f, 0.0f});
    sound.AddComponent<engine::ui::Image>();
    sound.AddComponent<engine::ui::Toggle>();

    engine::SceneObject& volume = engine.CreateObject("Slider_Volume", &strip.GetTransform());
    auto& volumeRect = engine::ui::EnsureRectTransform(volume);
    volumeRect.SetAnchorMin({0.0f, 0.5f});
    volumeRect.SetAnchorMax({0.0f, 0.5f});
    volumeRect.SetSizeDelta({400.0f, 30.0f});
    volumeRect.SetAnchoredPosition({400.0f, 0.0f});
    volume.AddComponent<engine::ui::Image>();
    auto& slider = volume.AddComponent<engine::ui::Slider>();
    engine::SceneObject& fill = StretchedChild(engine, "Fill", volume);
    slider.SetFillRect(&static_cast<engine::ui::RectTransform&>(fill.GetTransform()));
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(5.0f);
}

// The movement stick at the bottom left of the HUD: a square the finger grabs, the base that
// moves under the finger, and the knob on the base.
void BuildJoystick(engine::Engine& engine, engine::SceneObject& hud) {
    engine::SceneObject& area = engine.CreateObject("Joystick", &hud.GetTransform());
    auto& areaRect = engine::ui::EnsureRectTransform(area);
    areaRect.SetAnchorMin({0.0f, 0.0f});
    areaRect.SetAnchorMax({0.0f, 0.0f});
    areaRect.SetSizeDelta({240.0f, 240.0f});
    areaRect.SetAnchoredPosition({200.0f, 260.0f});
    area.AddComponent<engine::ui::Image>();
    engine::SceneObject& group = engine.CreateObject("Img_Base", &area.GetTransform());
    auto& groupRect = engine::ui::EnsureRectTransform(group);
    groupRect.SetSizeDelta({160.0f, 160.0f});
    engine::SceneObject& pole = engine.CreateObject("Img_Pole", &group.GetTransform());
    engine::ui::EnsureRectTransform(pole).SetSizeDelta({60.0f, 60.0f});
    area.AddComponent<Joystick>().SetJoystickGroup(&groupRect);
}

// The developers' frame-rate and ping labels at the top left of the FPS panel. Their manager sits
// on the root canvas, which stays active: the start-up component hides the FPS panel, and the
// scripts find the manager only on an active object.
void BuildDebugDisplay(engine::Engine& engine, engine::SceneObject& rootCanvas, engine::SceneObject& panel) {
    auto& display = rootCanvas.AddComponent<CDebugUIMan>();
    display.PanelRoot = &panel;
    const auto label = [&](const char* name, float y) -> engine::ui::Text& {
        engine::SceneObject& object = engine.CreateObject(name, &panel.GetTransform());
        auto& rect = engine::ui::EnsureRectTransform(object);
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({160.0f, 30.0f});
        rect.SetAnchoredPosition({10.0f, y});
        auto& text = object.AddComponent<engine::ui::Text>();
        text.SetRaycastTarget(false);
        return text;
    };
    display.FPSLabel = &label("Lab_FPS", -10.0f);
    display.PingLabel = &label("Lab_Ping", -40.0f);
}

// The developers' world statistics panel (Ctrl+F1 shows it, F1 turns its pages): its hidden
// container holds the page text over the right half of the screen and the scroll-mode button.
void BuildStatisticsPanel(engine::Engine& engine, engine::SceneObject& rootCanvas) {
    engine::SceneObject& panel = StretchedChild(engine, "Panel_Statistics", rootCanvas);
    engine::SceneObject& container = StretchedChild(engine, "Container", panel);
    engine::SceneObject& info = engine.CreateObject("Txt_Info", &container.GetTransform());
    auto& infoRect = engine::ui::EnsureRectTransform(info);
    infoRect.SetAnchorMin({0.5f, 0.0f});
    infoRect.SetAnchorMax({1.0f, 1.0f});
    infoRect.SetSizeDelta({0.0f, -100.0f});
    // The page lies over the game, so it lets touches through until the scroll-mode button asks
    // for them.
    auto& text = info.AddComponent<engine::ui::Text>();
    text.SetRaycastTarget(false);
    engine::SceneObject& button = engine.CreateObject("Btn_Mau", &container.GetTransform());
    auto& buttonRect = engine::ui::EnsureRectTransform(button);
    buttonRect.SetAnchorMin({1.0f, 1.0f});
    buttonRect.SetAnchorMax({1.0f, 1.0f});
    buttonRect.SetPivot({1.0f, 1.0f});
    buttonRect.SetSizeDelta({120.0f, 40.0f});
    button.AddComponent<engine::ui::Image>();
    StretchedChild(engine, "Label", button).AddComponent<engine::ui::Text>().SetRaycastTarget(false);
    auto& mau = button.AddComponent<GButtonColorElastic>();
    container.SetActive(false);
    auto& statistics = panel.AddComponent<WorldObjectStatisticsPanel>();
    statistics._Container = &container;
    statistics._Info = &text;
    statistics._MauBtn = &mau;
}

void BuildUiRoots(engine::Engine& engine) {
    // Templates and scripts name components by type before any is made.
    client::RegisterComponentTypes();
    engine::SceneObject& rootCanvas = engine.CreateObject("UIRootCanvas");
    rootCanvas.AddComponent<engine::ui::Canvas>();
    auto& scaler = rootCanvas.AddComponent<engine::ui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({kDesignWidth, kDesignHeight});
    scaler.SetMatchWidthOrHeight(1.0f);
    rootCanvas.AddComponent<engine::ui::GraphicRaycaster>();
    engine::SceneObject& panelRoot = StretchedChild(engine, "PanelRoot", rootCanvas);
    // The safe area of the panels sorted under the root.
    panelRoot.AddComponent<UISizeAdapter>();
    // The panel timeline's shake event and the scripts' screen shake move the root through this.
    panelRoot.AddComponent<Jolter::CameraShaker>();
    StretchedChild(engine, "BlockCanvas", panelRoot);
    engine::SceneObject& hud = StretchedChild(engine, "Panel_HUD", rootCanvas);
    // The floating combat text's layers come first: its manager takes child 0 as the normal layer
    // and child 1 as the top one. They measure from the bottom left, as screen points do.
    for (const char* layer : {"HUDTextLayer", "HUDTextTopLayer"}) {
        static_cast<engine::ui::RectTransform&>(StretchedChild(engine, layer, hud).GetTransform()).SetPivot({0.0f, 0.0f});
    }
    hud.AddComponent<HUDTextMan>();
    BuildJoystick(engine, hud);
    BuildDebugDisplay(engine, rootCanvas, StretchedChild(engine, "Panel_FPS", rootCanvas));
    BuildSettingsStrip(engine, rootCanvas);
    BuildStatisticsPanel(engine, rootCanvas);
    // The screen fader's full-screen image, last so it covers the rest; hidden and letting touches
    // through until a fade runs.
    engine::SceneObject& fade = StretchedChild(engine, "ScreenFade", rootCanvas);
    auto& fadeImage = fade.AddComponent<engine::ui::Image>();
    fadeImage.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    fadeImage.SetRaycastTarget(false);
    fadeImage.SetEnabled(false);
    fade.AddComponent<ScreenFadeEffectManager>();
    engine.CreateObject("TopPateCanvas");
    engine::SceneObject& events = engine.CreateObject("EventSystem");
    events.AddComponent<NewEventSystem>();
    events.AddComponent<NewStandaloneInputModule>();
}

}  // namespace

bool PrepareClientBoot(engine::Engine& engine, const ClientBootSettings& settings, std::string& error) {
    auto& app = engine.GetApplication();
    // The sample game's application version, which the update servers' base version is held against.
    app.SetVersion("1.0.0");
    EntryPoint::SkipUpdateByDefault = settings.skipUpdate;
    app.SetPlatform(settings.platform);
    if (!InstallJavaBridge(settings, engine, error)) return false;
    app.SetDataPath(fs::absolute(settings.dataDir));
    app.SetStreamingAssetsPath(fs::absolute(settings.dataDir / "streaming"));
    app.SetPersistentDataPath(fs::absolute(settings.runDir));
    app.SetTemporaryCachePath(fs::absolute(settings.runDir / "Cache"));
    engine.GetResources().SetRoot(fs::absolute(settings.dataDir / "app"));
    return true;
}

bool HasStartupComponent() {
    return engine::ComponentTypeRegistry::Instance().Find(kStartupComponent) != engine::kNoComponentType;
}

void LoadFirstScene(engine::Engine& engine) {
    engine::SceneDescription first;
    first.build = [&engine](engine::Scene&) {
        BuildUiRoots(engine);
        engine::SceneObject& entry = engine.CreateObject("EntryPoint");
        const auto type = engine::ComponentTypeRegistry::Instance().Find(kStartupComponent);
        if (type != engine::kNoComponentType) entry.AddComponent(type);
    };
    engine.GetSceneManager().Register("Main", std::move(first));
    engine.GetSceneManager().LoadScene("Main");
}

void EndClientBoot() { platform::JavaBridge::Install(nullptr); }

}  // namespace client
