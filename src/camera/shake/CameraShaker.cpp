/*
 * Owns the running shakes and writes their sum over a rest pose to the object's transform.
 * OnEnable records that pose, ShakeOnce or AddShakeItem files a shake, and Update passes the clock
 * to ShakeFrame, which drops finished shakes and adds up the others. The list holds pool handles,
 * so erasing a node is also what frees its shake for reuse.
 */
#include "camera/shake/CameraShaker.h"

#include <algorithm>

#include "timeline/Registration.h"
#include "camera/shake/DoShake.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Transform.h"

namespace client::Jolter {

CameraShaker::CameraShaker()
    : cameraShakeInstancePool(kPoolMinimum, kPoolMaximum, [] { return std::make_unique<CameraShakeInstance>(); }) {
  // Up to kPoolMaximum running shakes fit without the list reallocating during play.
  cameraShakeInstances.reserve(kPoolMaximum);
}

void CameraShaker::DeclareFields(engine::FieldList<CameraShaker>& fields) {
  fields.Add("DefaultPosInfluence", &CameraShaker::DefaultPosInfluence)
      .Add("DefaultRotInfluence", &CameraShaker::DefaultRotInfluence);
}

void CameraShaker::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CameraShaker>("CameraShaker");
    return true;
  }();
  (void)registered;
}

void RegisterShakeTypes() {
  // The one-time guard also covers DoShake::RegisterType, which has none of its own.
  static const bool registered = [] {
    Storyreel::RegisterTimelineTypes();
    CameraShaker::RegisterType();
    Storyreel::DoShake::RegisterType();
    return true;
  }();
  (void)registered;
}

// The returned reference is good only while the shake stays in the list; once its node is erased,
// the instance may be serving another shake. Keys aren't checked for duplicates, so a second shake
// under the same key runs beside the first.
CameraShakeInstance& CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                                             float keepTime, std::string key) {
  ShakeHandle shake = cameraShakeInstancePool.GetObject();
  shake->Set(magnitude, roughness, fadeInTime, fadeOutTime, keepTime, GetEngine().GetRandom());
  shake->PositionInfluence = DefaultPosInfluence;
  shake->RotationInfluence = DefaultRotInfluence;
  shake->SetTimer(GetEngine().GetTime().RealtimeSinceStartup());
  // Taken before the handle is moved into the node, since the moved-from handle can't be used for
  // it afterwards.
  CameraShakeInstance& started = *shake;
  cameraShakeInstances.push_back({std::move(key), std::move(shake)});
  return started;
}

// An empty handle is ignored. The shake keeps the influences and timer its caller gave it; the
// defaults are applied only in ShakeOnce.
void CameraShaker::AddShakeItem(std::string key, ShakeHandle shake) {
  if (!shake) return;
  cameraShakeInstances.push_back({std::move(key), std::move(shake)});
}

// Removes the first shake filed under the key, so two shakes sharing a key take two calls. Answers
// false when none matches.
bool CameraShaker::RemoveShakeNodeByKey(std::string_view key) {
  const auto it = std::find_if(cameraShakeInstances.begin(), cameraShakeInstances.end(),
                               [key](const ShakeNode& node) { return node.key == key; });
  if (it == cameraShakeInstances.end()) return false;
  // Erasing the node hands its shake back to the pool.
  cameraShakeInstances.erase(it);
  // With other shakes still running, the next ShakeFrame rewrites the pose anyway; after the last
  // one goes, ShakeFrame returns early and would leave the old offset in place.
  if (cameraShakeInstances.empty()) WriteRestPose();
  return true;
}

void CameraShaker::ClearShakes() {
  if (cameraShakeInstances.empty()) return;
  cameraShakeInstances.clear();
  // Without this the object would stay at the offset of the last shaken frame.
  WriteRestPose();
}

// Keys are copied, but the shake pointers don't own anything and are valid only until their nodes
// are removed.
std::vector<CameraShaker::ShakeView> CameraShaker::ShakeInstances() const {
  std::vector<ShakeView> views;
  views.reserve(cameraShakeInstances.size());
  for (const ShakeNode& node : cameraShakeInstances) views.push_back({node.key, node.sk.get()});
  return views;
}

// Whatever pose the object has on enabling becomes the base for every later frame, so a move made
// elsewhere while shakes run is overwritten.
void CameraShaker::OnEnable() {
  StartPositon_ = GetTransform().LocalPosition();
  EularAngles_ = GetTransform().LocalEulerAngles();
}

void CameraShaker::Update() {
  const engine::Time& time = GetEngine().GetTime();
  ShakeFrame(time.RealtimeSinceStartup(), time.DeltaTime());
}

void CameraShaker::ShakeFrame(float now, float deltaTime) {
  // An idle shaker leaves the transform alone.
  if (cameraShakeInstances.empty()) return;
  posAddShake = StartPositon_;
  rotAddShake = EularAngles_;
  for (size_t i = 0; i < cameraShakeInstances.size();) {
    CameraShakeInstance& shake = *cameraShakeInstances[i].sk;
    if (shake.currentFadeTime <= 0.0f && !shake.sustain) {
      if (shake.DeleteOnInactive) {
        // Erasing shifts the next node into slot i, so the index stays put; advancing it would
        // skip that node.
        cameraShakeInstances.erase(cameraShakeInstances.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        // Kept in the list without adding any offset, so StartFadeIn can bring it back by setting
        // sustain.
        ++i;
      }
      continue;
    }
    posAddShake += shake.UpdateShake(now, deltaTime) * shake.PositionInfluence;
    rotAddShake += shake.UpdateShake(now, deltaTime) * shake.RotationInfluence;
    ++i;
  }
  engine::Transform& transform = GetTransform();
  // Written even if the loop has just removed the last shake: the sums then equal the rest pose,
  // so the object returns to it before the early exit takes over.
  transform.SetLocalPosition(posAddShake);
  transform.SetLocalEulerAngles(rotAddShake);
}

void CameraShaker::WriteRestPose() {
  engine::Transform& transform = GetTransform();
  transform.SetLocalPosition(StartPositon_);
  transform.SetLocalEulerAngles(EularAngles_);
}

}  // namespace client::Jolter
