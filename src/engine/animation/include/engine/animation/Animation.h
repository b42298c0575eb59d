// The legacy animation component: named clips in layers, each with its own weight, speed, time
// and wrap mode. Playing a clip stops the others of its layer (or all); a cross-fade ramps the
// weights over the fade time, both clips counting as playing meanwhile; queued plays start when
// the others complete. The headless engine has no skeleton to pose, so playing only advances the
// clips' times, and Sample records the times it would apply.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/animation/AnimationState.h"

namespace engine {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };
enum class AnimationCullingType { BasedOnRenderers, AlwaysAnimate };

// A clip as a template authors it on the component (a UI stage's channel has no model asset to
// take its clips from): its name, length, whether it loops, and its events.
struct AuthoredClipEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    static void DeclareFields(RecordFieldList<AuthoredClipEvent>& fields);
};
struct AuthoredClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AuthoredClipEvent> events;
    static void DeclareFields(RecordFieldList<AuthoredClip>& fields);
};

class Animation final : public Component {
public:
    // "clips": reading gives every state as a clip; writing adds (or updates) each clip given.
    static void DeclareFields(FieldList<Animation>& fields);

    // Adds a clip (or answers the one of that name, its length updated). States keep their
    // addresses for the component's life.
    AnimationState& AddClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default);
    // Adds the clip of `source` again under `newName`: a second state a playing clip can fade into.
    AnimationState* AddClip(std::string_view source, std::string newName);
    // The state of a clip, or null when the component has no clip of that name.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    const std::deque<AnimationState>& States() const { return states_; }

    // Plays the clip from its current time at full weight and stops the others of its layer (or
    // all); false for an unknown name.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the clip in and the others of its layer (or all) out over `fadeLength` seconds.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Moves the clip's weight to `targetWeight` over `fadeLength` seconds (at once for 0 or less),
    // leaving the other clips as they are; the clip plays meanwhile. False for an unknown name.
    bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Plays or cross-fades the clip once the others of its layer (or all) have completed.
    bool PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                    PlayMode mode = PlayMode::StopSameLayer);
    bool CrossFadeQueued(std::string_view name, float fadeLength = 0.3f, QueueMode queue = QueueMode::CompleteOthers,
                         PlayMode mode = PlayMode::StopSameLayer);
    size_t QueuedCount() const { return queue_.size(); }

    // Stops and rewinds one clip, or every clip; pending queued plays are dropped by Stop().
    void Stop(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    // The first playing clip, or null.
    const AnimationState* Current() const;

    // Applies the current state of every clip at once, even while the component is off.
    void Sample();
    int SampleCount() const { return sampleCount_; }

    AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;
    // How the clips whose own wrap mode is Default wrap.
    WrapMode wrapMode = WrapMode::Default;
    WrapMode EffectiveWrapMode(const AnimationState& state) const {
        return state.wrapMode != WrapMode::Default ? state.wrapMode : wrapMode;
    }

protected:
    void Update() override;
    void FireEvents(const AnimationState& state, float before);

private:
    struct Queued {
        std::string name;
        float fadeLength;  // 0 plays without a fade
        PlayMode mode;
    };
    void StopOthers(const AnimationState& chosen, PlayMode mode);
    bool OthersComplete(const AnimationState& chosen, PlayMode mode) const;
    void Step(AnimationState& state, float dt);
    void StartDueQueued();

    std::deque<AnimationState> states_;
    std::vector<Queued> queue_;
    int sampleCount_ = 0;
};

}  // namespace engine
