/*
 * Lets Lua scripts change what UI pictures show: sprites and icons, gray materials, alpha, native
 * size, image groups, frame animations, render textures and screenshots. The handlers read their
 * arguments through ModuleCall, look up the component they need on the SceneObject passed in, and
 * give up, mostly with a log line, when it is missing. Sprites come from the common atlas bundle,
 * from packaged PNG files or from a picture on disk, and are put on the image as its override
 * sprite. The gray material and its tinted copies are kept between calls. The constants near the
 * end bind handlers to names and argument patterns, and Rows hands out the finished table.
 */
#include "ui/GameUtilImages.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/bundles/ImageCodec.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/PngCodec.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaFunction.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "session/sdk/CScreenShotMan.h"
#include "ui/GNewUITools.h"
#include "ui/widgets/Images.h"

namespace client {
namespace {

namespace ui = engine::ui;

constexpr const char* kDefaultItemIconPath = "Assets/Outputs/CommonAtlas/Icon/Item/Img_Item_Mark.png";
constexpr const char* kCommonAtlasBundle = "commonatlas";

// The load is synchronous, so the caller has its sprite, or a null to act on, as soon as this
// returns.
std::shared_ptr<const engine::Sprite> AtlasSprite(const std::string& path) {
  return CAssetBundleManager::SyncLoadAssetFromBundle<engine::Sprite>(path, kCommonAtlasBundle, true);
}

// A file of the packaged resources below their root; nothing for a path that would leave it.
std::optional<std::vector<std::uint8_t>> PackagedBytes(const std::string& path, const char* extension) {
  engine::Engine* engine = engine::Engine::Current();
  // The tests run left to right: a null engine and an empty path have to be ruled out before
  // path.front() is read. The search for two dots is a plain text match, so a name such as
  // icons/a..b is refused too.
  if (engine == nullptr || path.empty() || path.find("..") != std::string::npos || path.front() == '/' ||
      path.front() == '\\') {
    return std::nullopt;
  }
  // Callers pass the path without its extension: "Icons/Star" with ".png" opens Icons/Star.png
  // below the resource root. Binary mode keeps the bytes as stored on platforms that translate
  // line ends.
  std::ifstream in(engine->GetResources().Root() / (path + extension), std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::shared_ptr<const engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture2D> texture, std::string name) {
  // The size has to be read before the texture is moved into the sprite, as the pointer is empty
  // afterwards. The texture must not be null. A 64 by 32 texture gives the rectangle {0, 0, 64,
  // 32}.
  const engine::SpriteRect rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return std::make_shared<engine::Sprite>(std::move(name), std::move(texture), rect);
}

std::shared_ptr<const engine::Sprite> ResourceSprite(const std::string& path) {
  const auto bytes = PackagedBytes(path, ".png");
  // A path that is missing or refused gives null without a message; only a file that opens but
  // does not decode is logged.
  if (!bytes) return nullptr;
  std::string error;
  auto texture = engine::DecodePNG(*bytes, path, error);
  if (!texture) {
    NiloDebuger::LogError("SetSpriteFromResources: " + path + " is unreadable: " + error);
    return nullptr;
  }
  return WholeSprite(std::move(texture), path);
}

ui::Image* ImageOf(engine::SceneObject* object) { return object != nullptr ? object->GetComponent<ui::Image>() : nullptr; }

// The image the function works on, or null after its warning; the sprite setters pass over a null
// object without one.
ui::Image* TargetImage(engine::SceneObject* object, const char* function, bool quietWhenNull) {
  if (object == nullptr) {
    if (!quietWhenNull) NiloDebuger::LogWarning(std::string(function) + ": param 1 must be SceneObject");
    return nullptr;
  }
  ui::Image* image = ImageOf(object);
  // quietWhenNull covers the null object only; an object that lacks an Image is warned about in
  // either case.
  if (image == nullptr) NiloDebuger::LogWarning(std::string("the SceneObject to ") + function + " must have Image component");
  return image;
}

// ---- Sprites ----

void SetSprite(lua_State*, const ModuleCall& call) {
  ui::Image* image = TargetImage(call.Object(1), "SetSprite", true);
  if (image == nullptr) return;
  // A sprite that does not load leaves the image as it was, because the override is replaced only
  // by a real sprite.
  if (auto sprite = AtlasSprite(call.String(2))) image->SetOverrideSprite(std::move(sprite));
}

void SetSpriteFromResources(lua_State*, const ModuleCall& call) {
  ui::Image* image = TargetImage(call.Object(1), "SetSpriteFromResources", true);
  if (image == nullptr) return;
  if (auto sprite = ResourceSprite(call.String(2))) image->SetOverrideSprite(std::move(sprite));
}

void CleanSprite(lua_State*, const ModuleCall& call) {
  ui::Image* image = TargetImage(call.Object(1), "CleanSprite", false);
  if (image == nullptr) return;
  // The override lies over the base sprite, so both are cleared; emptying one alone would leave
  // the other in place.
  image->SetSprite(nullptr);
  image->SetOverrideSprite(nullptr);
}

void SetItemIcon(lua_State*, const ModuleCall& call) {
  ui::Image* image = TargetImage(call.Object(1), "SetItemIcon", false);
  if (image == nullptr) return;
  std::string path = call.String(2);
  // The default icon stands in for an empty path here and, below, for a path that does not load.
  // If the default fails as well, sprite is null and the override is cleared, so unlike SetSprite
  // this leaves no earlier override icon behind.
  if (path.empty()) path = kDefaultItemIconPath;
  auto sprite = AtlasSprite(path);
  if (!sprite) sprite = AtlasSprite(kDefaultItemIconPath);
  image->SetOverrideSprite(std::move(sprite));
}

// The picture is read and decoded before the object is looked at, so a missing or empty file ends
// the call quietly even when the object is null. A GRawImage takes the texture as it is; an Image
// gets it wrapped in a sprite, with a PNG copy saved on the way.
void SetHeadIconfromImageFile(lua_State*, const ModuleCall& call) {
  std::string file = call.String(2);
  std::replace(file.begin(), file.end(), '\\', '/');
  const auto bytes = Util::ReadFile(file);
  if (!bytes || bytes->empty()) return;
  std::string error;
  std::shared_ptr<engine::Texture2D> texture = engine::DecodePicture(*bytes, file, error);
  if (!texture) {
    // The picture is the player's own file: saying why it shows nothing is all that can be done.
    engine::Log::Warning("head icon " + file + " is unreadable: " + error);
    return;
  }
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetSpriteFromImageFile: param 1 must be SceneObject");
    return;
  }
  // This test comes first and returns, so no HeadIcon.png is written for a GRawImage, and an
  // object with both components has only this one changed.
  if (auto* raw = object->GetComponent<GRawImage>()) {
    raw->SetTexture(std::move(texture));
    return;
  }
  ui::Image* image = ImageOf(object);
  if (image == nullptr) {
    NiloDebuger::LogWarning("the SceneObject to SetSpriteFromImageFile must have gRawImage component");
    return;
  }
  // Encoding has to happen before the texture is moved into the sprite below. A failure to encode
  // or write is logged and no more: the icon is shown all the same. The file is truncated on
  // opening, so a new head icon replaces the last one.
  if (auto png = engine::EncodeToPNG(*texture, error)) {
    const std::filesystem::path target = object->GetEngine().GetApplication().PersistentDataPath() / "HeadIcon.png";
    std::error_code ec;
    // The overload with an error code does not throw. If the directory cannot be made, the stream
    // fails to open and the test after the write reports it.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    if (!out) engine::Log::Error("HeadIcon.png could not be written to " + target.string());
  } else {
    engine::Log::Error("HeadIcon.png could not be encoded: " + error);
  }
  image->SetOverrideSprite(WholeSprite(std::move(texture), "HeadIcon"));
}

// ---- Looks ----

struct GrayMaterials {
  // Null until a load succeeds, and null again to the next caller after one that failed.
  std::shared_ptr<engine::Material> gray;
  // One copy per tint: a single shared copy would recolour every image tinted earlier.
  std::map<std::array<float, 3>, std::shared_ptr<engine::Material>> tinted;
};

// The function-local static is built on first use, so it does not depend on the order in which
// other globals are initialised.
GrayMaterials& Gray() {
  static GrayMaterials materials;
  return materials;
}

const std::shared_ptr<engine::Material>& GrayMaterial() {
  GrayMaterials& m = Gray();
  // Only success is remembered: after a failure the next call reads the resource again and logs
  // again.
  if (m.gray) return m.gray;
  engine::Engine* engine = engine::Engine::Current();
  const auto text = engine != nullptr ? engine->GetResources().LoadText("Gray") : std::nullopt;
  if (!text) {
    NiloDebuger::LogError("MakeImageGray: the material Gray is missing from the packaged resources");
    return m.gray;
  }
  std::string error;
  // With exceptions turned off, malformed text yields a discarded value instead of a throw.
  // FromJson is then skipped, so the message below ends without a detail; a detail appears only if
  // FromJson supplied one.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  m.gray = json.is_discarded() ? nullptr : engine::Material::FromJson("Gray", json, error);
  if (!m.gray) NiloDebuger::LogError("MakeImageGray: the material Gray is malformed " + error);
  return m.gray;
}

// With two arguments the image gets the shared gray material, or null for false. With three it
// gets a tinted copy of Gray: true uses the fixed 0.39 tint and ignores the third argument, false
// takes the tint from it. So (obj, false, (1, 0.5, 0)) gives a copy stored under {1, 0.5, 0} whose
// _Color is (1, 0.5, 0, 1).
void MakeImageGray(lua_State*, const ModuleCall& call) {
  ui::Image* image = TargetImage(call.Object(1), "MakeImageGray", false);
  if (image == nullptr) return;
  const bool gray = call.Bool(2);
  if (call.Count() == 2) {
    image->SetMaterial(gray ? GrayMaterial() : nullptr);
    return;
  }
  const std::shared_ptr<engine::Material>& source = GrayMaterial();
  if (!source) return;
  const glm::vec3 tint = gray ? glm::vec3(0.39f) : call.Vector(3);
  // Looking up a new tint inserts an empty slot, and the reference lets the code below fill it in
  // place. Keys compare as exact floats, so images share a copy only when their tints are equal in
  // all three channels.
  std::shared_ptr<engine::Material>& copy = Gray().tinted[{tint.x, tint.y, tint.z}];
  if (!copy) {
    copy = engine::Material::CopyOf(*source);
    copy->SetVector("_Color", {tint, 1.0f});
  }
  image->SetMaterial(copy);
}

void ChangeGraphicAlpha(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("ChangeGraphicAlpha: param 1 must be SceneObject");
    return;
  }
  auto* graphic = object->GetComponent<ui::Graphic>();
  if (graphic == nullptr) {
    NiloDebuger::LogWarning("the SceneObject to ChangeGraphicAlpha must have graphic component");
    return;
  }
  glm::vec4 colour = graphic->Color();
  // Red, green and blue keep their values; an alpha of 1.7 becomes 1 and -0.2 becomes 0.
  colour.a = std::clamp(call.Float(2), 0.0f, 1.0f);
  graphic->SetColor(colour);
}

void SetNativeSize(lua_State* L, const ModuleCall& call) {
  // The row accepts any arguments, so the check is made here. A wrong count or type is passed over
  // silently, while nil is let through to reach the error below.
  if (call.Count() != 1 || !(LuaDLL::lua_isuserdata(L, 1) || LuaDLL::lua_isnil(L, 1))) return;
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("SetNativeSize: param 1 can not be null");
    return;
  }
  ui::Image* image = ImageOf(object);
  if (image == nullptr) {
    NiloDebuger::LogError("SetNativeSize: param 1 has no Image Component");
    return;
  }
  // Calling through GImage starts the lookup of SetNativeSize in that class rather than in the
  // base.
  if (auto* own = dynamic_cast<GImage*>(image)) {
    own->SetNativeSize();
  } else {
    image->SetNativeSize();
  }
}

// ---- Groups and frame animations ----

void SetGroupImg(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("GameUtil :: SetGroupImg -> the SceneObject is null.");
    return;
  }
  auto* group = object->GetComponent<GImageGroup>();
  if (group == nullptr) {
    NiloDebuger::LogError("GameUtil :: SetGroupImg -> the GImageGroup component is null.4593 At .../" +
                          GNewUITools::PrintScenePath(&object->GetTransform(), 5));
    return;
  }
  // lua_type reports the real type without conversion, so the number 3 selects by index while the
  // string "3" goes to SetImage.
  switch (LuaDLL::lua_type(L, 2)) {
    case LUA_TNUMBER: group->SetImageIndex(call.Int(2)); break;
    case LUA_TSTRING: group->SetImage(call.String(2)); break;
    default: ModuleBinder::LogParamError(kGameUtilModule, "SetGroupImg", 2); break;
  }
}

// Logs the reason itself, so callers only need to test the result for null.
GImageGroupPlayer* PlayerOf(engine::SceneObject* object, const char* function) {
  if (object == nullptr) {
    NiloDebuger::LogError(std::string(function) + " -> the SceneObject is null.");
    return nullptr;
  }
  auto* player = object->GetComponent<GImageGroupPlayer>();
  if (player == nullptr) {
    NiloDebuger::LogError(std::string("the SceneObject to ") + function + " has no GImageGroupPlayer component.");
  }
  return player;
}

void PlaySequenceFrame(lua_State* L, const ModuleCall& call) {
  GImageGroupPlayer* player = PlayerOf(call.Object(1), "PlaySequenceFrame");
  if (player == nullptr) return;
  // Stays empty unless the second argument is a function; any other value plays without a
  // callback.
  std::function<void()> completion;
  if (LuaDLL::lua_isfunction(L, 2)) {
    // Called once and let go; a player stopped first drops it uncalled.
    completion = [callback = call.Function(2)]() mutable {
      // The callback is moved into a local before it runs, so the stored completion no longer
      // holds it if the script starts the player again from inside the call. std::function needs
      // copyable captures, so LuaFunctionPtr has to stay copyable.
      if (LuaFunctionPtr f = std::move(callback)) f->Call();
    };
  }
  // This only warns; the animation is played with its callback regardless.
  if (player->IsLoop && completion) {
    NiloDebuger::LogWarning("The SequenceFrame to play is loop, and the Complete callback should be null");
  }
  player->Play(std::move(completion));
}

void StopSequenceFrame(lua_State*, const ModuleCall& call) {
  if (GImageGroupPlayer* player = PlayerOf(call.Object(1), "StopSequenceFrame")) player->Stop();
}

// ---- Render textures and screenshots ----

void SetRenderTexture(lua_State*, const ModuleCall& call) {
  const int kind = call.Int(1);
  engine::SceneObject* image = call.Object(2);
  engine::SceneObject* source = call.Object(3);
  if (image == nullptr || source == nullptr) {
    NiloDebuger::LogError("null reference : obj_img or obj_src");
    return;
  }
  // Only kind 1 does anything. Null objects are reported before the kind is looked at, so they are
  // logged for other kinds too.
  if (kind != 1) return;
  engine::SceneObject* holder = image->GetEngine().GetSceneManager().FindObject("GUICamera");
  engine::Camera* camera = holder != nullptr ? holder->GetComponent<engine::Camera>() : nullptr;
  if (camera == nullptr) {
    NiloDebuger::LogError("SetRenderTexture: there is no camera on GUICamera");
    return;
  }
  engine::Transform& t = source->GetTransform();
  // The parent is set before the local position, so the offset counts from the camera: 1.1 down
  // and 5 along its z axis.
  t.SetParent(&holder->GetTransform(), false);
  t.SetLocalPosition({0.0f, -1.1f, 5.0f});
  t.Rotate({0.0f, 180.0f, 0.0f});
  Util::SetLayerRecursively(source, CEngineUtil::Layer_UI);
  auto* raw = image->GetComponent<ui::RawImage>();
  // GRawImage is a RawImage and also the type SetHeadIconfromImageFile looks for, so an image set
  // up here can take a head icon later.
  if (raw == nullptr) raw = &image->AddComponent<GRawImage>();
  raw->SetRenderTexture(camera->TargetTexture());
}

void ShowScreenShot(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("ShowScreenShot: SceneObject got null");
    return;
  }
  auto* raw = object->GetComponent<ui::RawImage>();
  if (raw == nullptr) {
    NiloDebuger::LogError("ShowScreenShot: SceneObject has no RawImage component");
    return;
  }
  raw->SetTexture(CScreenShotMan::Instance().ScreenShot());
}

// The pattern letters match the way a handler reads its arguments: o with Object, s with String, b
// with Bool, v with Vector, f with Float, i with Int. An a leaves the type of that argument to the
// handler. The pattern and the handler have to be changed together.
constexpr ModuleFunction kSetSprite{"SetSprite", {"os"}, "", 0, &SetSprite};
constexpr ModuleFunction kSetSpriteFromResources{"SetSpriteFromResources", {"os"}, "", 0, &SetSpriteFromResources};
constexpr ModuleFunction kCleanSprite{"CleanSprite", {"o"}, "", 0, &CleanSprite};
constexpr ModuleFunction kSetItemIcon{"SetItemIcon", {"os"}, "", 0, &SetItemIcon};
// Its parameter error has always named the function by its older name.
constexpr ModuleFunction kSetHeadIcon{"SetSpriteFromImageFile", {"os"}, "", 0, &SetHeadIconfromImageFile};
// Two patterns are accepted, and the handler tells them apart by call.Count().
constexpr ModuleFunction kMakeImageGray{"MakeImageGray", {"ob", "obv"}, "", 0, &MakeImageGray};
constexpr ModuleFunction kChangeGraphicAlpha{"ChangeGraphicAlpha", {"of"}, "", 0, &ChangeGraphicAlpha};
constexpr ModuleFunction kSetNativeSize{"SetNativeSize", {"*"}, "", 0, &SetNativeSize};
constexpr ModuleFunction kSetGroupImg{"SetGroupImg", {"oa"}, "", 0, &SetGroupImg};
constexpr ModuleFunction kPlaySequenceFrame{"PlaySequenceFrame", {"oa"}, "", 0, &PlaySequenceFrame};
constexpr ModuleFunction kStopSequenceFrame{"StopSequenceFrame", {"o"}, "", 0, &StopSequenceFrame};
constexpr ModuleFunction kSetRenderTexture{"SetRenderTexture", {"ioo"}, "", 0, &SetRenderTexture};
constexpr ModuleFunction kShowScreenShot{"ShowScreenShot", {"o"}, "", 0, &ShowScreenShot};

// The descriptors are template arguments of Row, which is why they must be constexpr. A LuaMethod
// written out by hand gives the script a name other than the one in the descriptor.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kSetSprite>(),
    ModuleBinder::Row<kGameUtilModule, kSetSpriteFromResources>(),
    ModuleBinder::Row<kGameUtilModule, kCleanSprite>(),
    ModuleBinder::Row<kGameUtilModule, kSetItemIcon>(),
    LuaMethod{"SetHeadIconfromImageFile", ModuleBinder::Row<kGameUtilModule, kSetHeadIcon>().func},
    ModuleBinder::Row<kGameUtilModule, kMakeImageGray>(),
    ModuleBinder::Row<kGameUtilModule, kChangeGraphicAlpha>(),
    ModuleBinder::Row<kGameUtilModule, kSetNativeSize>(),
    ModuleBinder::Row<kGameUtilModule, kSetGroupImg>(),
    ModuleBinder::Row<kGameUtilModule, kPlaySequenceFrame>(),
    ModuleBinder::Row<kGameUtilModule, kStopSequenceFrame>(),
    ModuleBinder::Row<kGameUtilModule, kSetRenderTexture>(),
    ModuleBinder::Row<kGameUtilModule, kShowScreenShot>(),
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for as long as the
// program runs.
std::span<const LuaMethod> GameUtilImages::Rows() { return kRows; }

}  // namespace client
