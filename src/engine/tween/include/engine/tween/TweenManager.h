// The runner of an engine's tweens: creates them, updates them once a frame (in the engine's tween
// update, after Update and before LateUpdate; scaled tweens on game time, unscaled ones on real
// frame time) and controls them one by one or by target or id. Tweens created in a callback start
// moving in the next frame; tweens killed in a callback stop at once; no other tween of the frame
// is skipped or updated twice. Killed tweens go back to a pool, so a warm frame allocates nothing.
//
//   TweenManager& tweens = TweenManager::Of(engine);
//   tweens.To([&] { return t.LocalPosition(); }, [&](const glm::vec3& p) { t.SetLocalPosition(p); },
//             glm::vec3(0, 2, 0), 0.5f).SetTarget(t);
#pragma once

#include <cstdint>
#include <functional>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Random;
}

namespace engine::tween {

namespace detail {
class TweenState;
struct TweenCold;
}

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

// What a typed-text tween shows in the part not yet revealed.
enum class ScrambleMode { None, All, Uppercase, Lowercase, Numerals, Custom };

enum class TweenControl { Play, Pause, TogglePause, Restart, Rewind, Complete, Kill, KillAndComplete, PlayForward, PlayBackwards };

class TweenManager final : public FrameService {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The engine's manager, made and hooked into its frame on first use.
    static TweenManager& Of(Engine& engine);

    Engine& GetEngine() const { return engine_; }
    Random& GetRandom() const;

    // Value tweens from the getter's value at start to `end` over `duration` seconds. An end value
    // that is not finite is refused with a logged error and answers a null tween.
    Tween To(Getter<float> get, Setter<float> set, float end, float duration);
    // Rounded half to even at every step.
    Tween To(Getter<int> get, Setter<int> set, int end, float duration);
    Tween To(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration);
    Tween To(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration);
    Tween To(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration);
    // The shortest turn between two rotations.
    Tween To(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end, float duration);
    // A colour (r, g, b, a); only its alpha.
    Tween ToColor(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration);
    Tween ToAlpha(Getter<glm::vec4> get, Setter<glm::vec4> set, float endAlpha, float duration);
    // A rectangle (x, y, width, height).
    Tween ToRect(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration);
    // A rotation to Euler angles (degrees) turned as `mode` says.
    Tween ToRotation(Getter<glm::quat> get, Setter<glm::quat> set, const glm::vec3& endEuler, float duration,
                     RotateMode mode = RotateMode::Fast);
    // Types `end` out character by character over the old text. With `richText` a tag "<...>" is
    // written whole and counts as no character. A scramble fills the part not yet revealed with
    // characters drawn (from `scrambleChars` for Custom) by the engine's seeded random.
    Tween ToText(Getter<std::string> get, Setter<std::string> set, std::string end, float duration,
                 bool richText = true, ScrambleMode scramble = ScrambleMode::None, std::string scrambleChars = {});
    // Along straight segments from the getter's value through `points`, at an even speed along
    // the path's length.
    Tween ToPath(Getter<glm::vec3> get, Setter<glm::vec3> set, std::vector<glm::vec3> points, float duration);

    // Offsets around the value the tween starts from, which it returns to at the end. A punch
    // springs toward `punch` and back, `vibrato` swings a second, each swing `elasticity` (0..1)
    // of the last one's size on the far side. A shake jumps between random offsets within
    // `strength`, `vibrato` a second, each turned away from the last by up to `randomness`
    // degrees; `fadeOut` shrinks them to nothing by the end. Both draw from the engine's seeded
    // random when made, so the same seed gives the same motion.
    Tween Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& punch, float duration, int vibrato = 10,
                float elasticity = 1.0f);
    Tween Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& strength, float duration,
                int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // Sequences: filled with Append and the like, played and killed as one tween.
    Sequence NewSequence();

    // Every tween (sequences count as one) whose target or id matches; answers how many.
    int Control(const ObjectRef& target, TweenControl control);
    int Control(const TweenId& id, TweenControl control);
    // Only the tweens of `target` that carry `id`.
    int Control(const ObjectRef& target, const TweenId& id, TweenControl control);
    int Kill(const ObjectRef& target, bool complete = false);
    int Kill(const TweenId& id, bool complete = false);
    int Goto(const ObjectRef& target, float seconds, bool andPlay = false);
    int Goto(const TweenId& id, float seconds, bool andPlay = false);
    // The live tweens of a target, or whether it has one (playing ones only, when asked).
    std::vector<Tween> TweensOf(const ObjectRef& target) const;
    bool IsTweening(const ObjectRef& target, bool playingOnly = false) const;
    // Kills every tween, completing none.
    void KillAll();

    // One frame of every tween: the frame's scaled and unscaled steps.
    void Update(float scaledDelta, float unscaledDelta);
    void RunFrame() override;

    // Live tweens (sequences and their tweens each count), and recycled ones waiting for reuse.
    int ActiveCount() const;
    int PooledCount() const;

    // For the kinds of tween: a fresh or recycled tween state of type T, live and listed.
    template <class T>
    T& Acquire();
    // Called by a tween as it is killed, and as a sequence takes a tween in.
    void Retire(detail::TweenState& state);
    void NoteAdopted() { needsCompact_ = true; }
    // Back to the pool (the manager's own compaction, and sequences for their tweens).
    void Recycle(detail::TweenState& state);
    // Callbacks and getters are released only when no callback is running.
    void EnterCallback() { ++callDepth_; }
    void LeaveCallback();
    // A tween's block of set-up and callbacks, made when the manager started while spares last.
    std::unique_ptr<detail::TweenCold> TakeCold();

private:
    // A fresh tween of a kind is built in place in that kind's current block of memory, so the
    // tweens a frame walks lie side by side.
    detail::TweenState* AcquireSlot(size_t kind, size_t size, detail::TweenState* (*build)(void* at));
    // The next block of a kind, with room in the lists for every tween it can hold, so that
    // making, killing and recycling those tweens grows no list.
    void AddBlock(size_t kind, size_t size);
    template <class... Kinds>
    void AddFirstBlocks();
    void Compact();
    template <class Match, class Act>
    int ForEachWhere(const Match& match, const Act& act);
    static size_t NextKindIndex();
    template <class T>
    static size_t KindOf() {
        static const size_t kind = NextKindIndex();
        return kind;
    }

    Engine& engine_;
    struct Block {
        std::unique_ptr<std::byte[]> memory;
        size_t used = 0;
        size_t capacity = 0;
    };
    std::vector<std::vector<Block>> blocks_;  // by kind
    size_t slots_ = 0;                        // tweens all blocks can hold
    std::vector<detail::TweenState*> owned_;
    std::vector<std::vector<detail::TweenState*>> free_;
    std::vector<detail::TweenState*> active_;
    std::vector<detail::TweenState*> releasePending_;
    std::vector<detail::TweenState*> retired_;
    std::vector<std::unique_ptr<detail::TweenCold>> spareCold_;
    int live_ = 0;
    int callDepth_ = 0;
    bool needsCompact_ = false;
};

template <class T>
T& TweenManager::Acquire() {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "tween kinds sit in plain blocks");
    return static_cast<T&>(
        *AcquireSlot(KindOf<T>(), sizeof(T), [](void* at) -> detail::TweenState* { return new (at) T(); }));
}

}  // namespace engine::tween
