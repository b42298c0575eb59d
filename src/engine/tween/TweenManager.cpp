/*
 * Pools, builds, steps and controls tweens. A factory such as To or Shake takes a slot, fills in
 * getter, setter and end, and returns a Tween handle; Update then advances the tweens in active_,
 * and the Control, Kill and Goto calls walk that same list. A kill only marks the tween: what it
 * holds is released once no scope is open, and its slot returns to free_ in a later Compact. While
 * a walk may run game code, active_ can therefore grow but not shrink.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "TweenKinds.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/MathUtil.h"

namespace engine::tween {
namespace {

constexpr size_t kPrefetchAhead = 6;

bool Finite(float v) { return std::isfinite(v); }
template <class V>
bool Finite(const V& v) {
    for (int i = 0; i < V::length(); ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}
bool Finite(const glm::quat& q) { return Finite(glm::vec4(q.x, q.y, q.z, q.w)); }

// True tells the factory to return an empty Tween. Factories ask before they take a slot, so a
// refused call leaves the pool as it was. An end of (1, NaN, 0) is refused, (1, 0, 0) passes.
template <class V>
bool Refused(const char* what, const V& end) {
    if (Finite(end)) return false;
    Log::Error(std::string("Tween ") + what + ": the end value is not a finite number; no tween made");
    return true;
}

template <class State>
State& Begin(TweenManager& manager, float duration) {
    State& state = manager.Acquire<State>();
    state.duration = duration;
    return state;
}

// A random direction, evenly spread over the sphere.
glm::vec3 RandomDirection(Random& random) {
    // An even height plus an even angle gives equal areas of the sphere equal chances, where two
    // even angles would crowd the poles. At z = 0.6 the ring has radius sqrt(1 - 0.36) = 0.8.
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// `direction` turned by `degrees` about a random axis square to it.
glm::vec3 TurnAway(const glm::vec3& direction, float degrees, Random& random) {
    // The product is square to both inputs but nearly zero when they are parallel. Then the
    // vertical axis is tried, and x when the direction is itself vertical; otherwise normalize
    // would divide by almost nothing.
    glm::vec3 axis = glm::cross(direction, RandomDirection(random));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * direction);
}

// Room for each tween of a block on the default alignment, so the next one starts aligned too.
size_t Stride(size_t size) {
    constexpr size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    // Rounds up: with an alignment of 16, a size of 40 gives 55 / 16 * 16 = 48.
    return (size + kAlign - 1) / kAlign * kAlign;
}

// Turns swings per second into a count for the whole tween: vibrato 10 over 0.5 s gives 5. The
// floor of 2 makes sure that the loops in Punch and Shake, which start at 1, add at least one
// offset between the two zeros.
int Swings(int vibrato, float duration) {
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 1)) * std::max(duration, 0.0f))));
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    // The first tween of a kind often comes with a game event in the middle of play (a camera's
    // first glide, a panel's first fade): its block is made here, not in that frame.
    AddFirstBlocks<detail::ValueTween<float>, detail::ValueTween<glm::vec2>, detail::ValueTween<glm::vec3>,
                   detail::ValueTween<glm::vec4>, detail::QuaternionTween, detail::RotationTween, detail::TextTween,
                   detail::PathTween, detail::OffsetTween, detail::SequenceState>();
    // Likewise the set-up blocks of the first tweens that take callbacks; a tween keeps its own.
    constexpr size_t kSpareCold = 16;
    spareCold_.reserve(kSpareCold);
    for (size_t i = 0; i < kSpareCold; ++i) spareCold_.push_back(std::make_unique<detail::TweenCold>());
}

std::unique_ptr<detail::TweenCold> TweenManager::TakeCold() {
    if (spareCold_.empty()) return std::make_unique<detail::TweenCold>();
    std::unique_ptr<detail::TweenCold> cold = std::move(spareCold_.back());
    spareCold_.pop_back();
    return cold;
}

TweenManager::~TweenManager() {
    // The tweens were built in raw bytes, and freeing bytes runs no destructors, so each one is
    // ended by hand. The blocks are members and still exist while this body runs.
    for (detail::TweenState* state : owned_) state->~TweenState();
}

TweenManager& TweenManager::Of(Engine& engine) {
    // The cast gives null for an empty service slot and for a service of another type alike; in
    // both cases a new manager is put there. ref is taken first because the move empties manager.
    if (auto* existing = dynamic_cast<TweenManager*>(engine.TweenService())) return *existing;
    auto manager = std::make_unique<TweenManager>(engine);
    TweenManager& ref = *manager;
    engine.SetTweenService(std::move(manager));
    return ref;
}

Random& TweenManager::GetRandom() const { return engine_.GetRandom(); }

size_t TweenManager::NextKindIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

template <class... Kinds>
void TweenManager::AddFirstBlocks() {
    (AddBlock(KindOf<Kinds>(), sizeof(Kinds)), ...);
}

void TweenManager::AddBlock(size_t kind, size_t size) {
    if (free_.size() <= kind) free_.resize(kind + 1);
    if (blocks_.size() <= kind) blocks_.resize(kind + 1);
    std::vector<Block>& blocks = blocks_[kind];
    // Blocks double from 16 tweens up to 1024: 16, 32, 64 and so on. Older blocks stay where they
    // are, so pointers to their tweens remain valid.
    const size_t capacity = blocks.empty() ? 16 : std::min<size_t>(1024, blocks.back().capacity * 2);
    blocks.push_back({std::make_unique<std::byte[]>(capacity * Stride(size)), 0, capacity});
    size_t kindSlots = 0;
    // The free list can only hold tweens of its own kind, while the lists below mix kinds and need
    // room for all slots. Reserving now means that these lists need no new memory when tweens are
    // killed and recycled in the middle of a frame.
    for (const Block& block : blocks) kindSlots += block.capacity;
    free_[kind].reserve(kindSlots);
    slots_ += capacity;
    // Each tween sits in each list at most once.
    owned_.reserve(slots_);
    active_.reserve(slots_);
    retired_.reserve(slots_);
    releasePending_.reserve(slots_);
}

detail::TweenState* TweenManager::AcquireSlot(size_t kind, size_t size, detail::TweenState* (*build)(void* at)) {
    if (free_.size() <= kind) free_.resize(kind + 1);
    if (blocks_.size() <= kind) blocks_.resize(kind + 1);
    detail::TweenState* state = nullptr;
    if (!free_[kind].empty()) {
        state = free_[kind].back();
        free_[kind].pop_back();
    } else {
        std::vector<Block>& blocks = blocks_[kind];
        if (blocks.empty() || blocks.back().used == blocks.back().capacity) AddBlock(kind, size);
        Block& block = blocks.back();
        state = build(block.memory.get() + block.used * Stride(size));
        ++block.used;
        owned_.push_back(state);
        state->poolIndex = kind;
        state->manager = this;
    }
    state->inUse = true;
    ++live_;
    active_.push_back(state);
    return state;
}

void TweenManager::Retire(detail::TweenState& state) {
    needsCompact_ = true;
    --live_;
    // Outside all scopes the callbacks and getters can go now. Inside one, the function being run
    // may be among them, so the tween waits for LeaveCallback. The slot itself is not reused
    // before Compact.
    if (callDepth_ == 0) {
        state.ReleaseCallbacks();
        state.ResetKind();
    } else {
        releasePending_.push_back(&state);
    }
}

void TweenManager::LeaveCallback() {
    if (--callDepth_ > 0) return;
    // Releasing may run destructors of captured objects; keep them outside any callback frame.
    ++callDepth_;
    // Read by index with size() taken afresh: a destructor may kill further tweens, which Retire
    // appends here. The depth held at one keeps a nested scope from entering this loop again and
    // has those tweens released in this same pass.
    for (size_t i = 0; i < releasePending_.size(); ++i) {
        detail::TweenState& state = *releasePending_[i];
        state.ReleaseCallbacks();
        state.ResetKind();
    }
    releasePending_.clear();
    --callDepth_;
}

void TweenManager::Recycle(detail::TweenState& state) {
    state.RecycleChildren();
    state.Reset();
    state.inUse = false;
    free_[state.poolIndex].push_back(&state);
}

void TweenManager::Compact() {
    if (!needsCompact_ || callDepth_ > 0) return;
    needsCompact_ = false;
    size_t keep = 0;
    for (detail::TweenState* state : active_) {
        if (state->parent != nullptr) continue;  // its sequence runs it
        if (state->killed) {
            retired_.push_back(state);
            continue;
        }
        active_[keep++] = state;
    }
    active_.resize(keep);
    // Recycling waits for the loop to end because Reset clears killed and parent, which the loop
    // reads: a child recycled too early could pass for a tween of its own.
    for (detail::TweenState* state : retired_) Recycle(*state);
    retired_.clear();
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    Compact();
    {
        // The braces end this scope before the last Compact, which does nothing while callDepth_
        // is above zero. On leaving it, the tweens killed in this pass release what they hold.
        const detail::ReleaseScope scope(this);
        // Tweens made during the pass join the list behind it and first move next frame.
        const size_t count = active_.size();
        for (size_t i = 0; i < count; ++i) {
            // Tweens live apart on the heap: ask for one a few places ahead while this one runs.
            if (i + kPrefetchAhead < count) {
                const char* ahead = reinterpret_cast<const char*>(active_[i + kPrefetchAhead]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
                __builtin_prefetch(ahead + 128);
            }
            detail::TweenState* state = active_[i];
            // Killed tweens stay in the list until Compact, so one killed earlier in this pass is
            // met here. A tween with a parent is moved by its sequence instead.
            if (state->killed || state->parent != nullptr) continue;
            // hasTarget tells a tween that never had a target from one whose target is gone. The
            // check comes before Advance so that no setter runs for a missing object.
            if (state->hasTarget && state->target.Get() == nullptr) {
                state->KillSilently();
                continue;
            }
            // Call catches what callbacks throw, so what arrives here comes from elsewhere in the
            // step, such as a getter or setter.
            try {
                state->Advance(state->updateType == UpdateType::Unscaled ? unscaledDelta : scaledDelta);
            } catch (const std::exception& e) {
                // A getter or setter that throws would throw every frame: the tween ends here.
                Log::Exception(std::string("tween update: ") + e.what());
                state->KillSilently();
            } catch (...) {
                Log::Exception("tween update: unknown exception");
                state->KillSilently();
            }
        }
    }
    Compact();
}

void TweenManager::RunFrame() {
    const Time& time = engine_.GetTime();
    Update(time.DeltaTime(), time.UnscaledDeltaTime());
}

int TweenManager::ActiveCount() const { return live_; }

// Counts tweens used and given back, not places never built: a new manager answers 0 although its
// first blocks are there.
int TweenManager::PooledCount() const {
    size_t count = 0;
    for (const auto& list : free_) count += list.size();
    return static_cast<int>(count);
}

namespace {

void Apply(detail::TweenState& s, TweenControl control) {
    switch (control) {
        case TweenControl::Play: s.DoPlay(); break;
        case TweenControl::Pause: s.DoPause(); break;
        case TweenControl::TogglePause: s.playing ? s.DoPause() : s.DoPlay(); break;
        case TweenControl::Restart: s.DoRestart(true); break;
        case TweenControl::Rewind: s.DoRewind(true); break;
        case TweenControl::Complete: s.DoComplete(); break;
        case TweenControl::Kill: s.DoKill(false); break;
        case TweenControl::KillAndComplete: s.DoKill(true); break;
        case TweenControl::PlayForward: s.DoPlayForward(); break;
        case TweenControl::PlayBackwards: s.DoPlayBackwards(); break;
    }
}

bool HasTarget(const detail::TweenState& s, const ObjectRef& target) { return s.hasTarget && s.target == target; }
bool HasId(const detail::TweenState& s, const TweenId& id) { return s.cold && s.cold->id == id; }

}  // namespace

template <class Match, class Act>
int TweenManager::ForEachWhere(const Match& match, const Act& act) {
    // While this scope is open Compact does nothing, so act may kill tweens, its own included,
    // without shifting the indexes. killed is read at each place, and a tween killed by an earlier
    // callback is not touched.
    const detail::ReleaseScope scope(this);
    int affected = 0;
    // Tweens that the controls' callbacks make join behind the walk and are not touched.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenState* s = active_[i];
        if (s->killed || s->parent != nullptr || !match(*s)) continue;
        // Counts matches, not changes: pausing a paused tween still adds one.
        ++affected;
        act(*s);
    }
    return affected;
}

int TweenManager::Control(const ObjectRef& target, TweenControl control) {
    if (target.IsNull()) return 0;
    return ForEachWhere([&](const detail::TweenState& s) { return HasTarget(s, target); },
                        [control](detail::TweenState& s) { Apply(s, control); });
}

int TweenManager::Control(const TweenId& id, TweenControl control) {
    // Reset leaves a tween's id at monostate, and two monostates compare equal, so an empty id
    // would match every tween that has a cold block but no id.
    if (std::holds_alternative<std::monostate>(id)) return 0;
    return ForEachWhere([&](const detail::TweenState& s) { return HasId(s, id); },
                        [control](detail::TweenState& s) { Apply(s, control); });
}

int TweenManager::Control(const ObjectRef& target, const TweenId& id, TweenControl control) {
    if (target.IsNull() || std::holds_alternative<std::monostate>(id)) return 0;
    return ForEachWhere([&](const detail::TweenState& s) { return HasTarget(s, target) && HasId(s, id); },
                        [control](detail::TweenState& s) { Apply(s, control); });
}

int TweenManager::Kill(const ObjectRef& target, bool complete) {
    return Control(target, complete ? TweenControl::KillAndComplete : TweenControl::Kill);
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    return Control(id, complete ? TweenControl::KillAndComplete : TweenControl::Kill);
}

int TweenManager::Goto(const ObjectRef& target, float seconds, bool andPlay) {
    if (target.IsNull()) return 0;
    return ForEachWhere([&](const detail::TweenState& s) { return HasTarget(s, target); },
                        [&](detail::TweenState& s) { s.DoGoto(seconds, andPlay); });
}

int TweenManager::Goto(const TweenId& id, float seconds, bool andPlay) {
    if (std::holds_alternative<std::monostate>(id)) return 0;
    return ForEachWhere([&](const detail::TweenState& s) { return HasId(s, id); },
                        [&](detail::TweenState& s) { s.DoGoto(seconds, andPlay); });
}

std::vector<Tween> TweenManager::TweensOf(const ObjectRef& target) const {
    std::vector<Tween> tweens;
    if (target.IsNull()) return tweens;
    for (detail::TweenState* s : active_) {
        if (!s->killed && s->parent == nullptr && HasTarget(*s, target)) tweens.emplace_back(s);
    }
    return tweens;
}

bool TweenManager::IsTweening(const ObjectRef& target, bool playingOnly) const {
    if (target.IsNull()) return false;
    return std::any_of(active_.begin(), active_.end(), [&](const detail::TweenState* s) {
        return !s->killed && s->parent == nullptr && HasTarget(*s, target) &&
               (!playingOnly || (s->playing && !s->complete));
    });
}

void TweenManager::KillAll() {
    // Nothing is completed, but onKill still runs, and a tween made by such a callback lies beyond
    // the walk and survives.
    ForEachWhere([](const detail::TweenState&) { return true; }, [](detail::TweenState& s) { s.DoKill(false); });
}

// ---- making tweens -----------------------------------------------------------------------------

template <class T>
static Tween MakeValue(TweenManager& manager, Getter<T> get, Setter<T> set, const T& end, float duration) {
    // The start value is not read yet: CaptureOnce does that at the start, or earlier for a
    // from-tween, so a delayed tween sets out from the value of that moment.
    auto& s = Begin<detail::ValueTween<T>>(manager, duration);
    s.get = std::move(get);
    s.set = std::move(set);
    s.endSetting = end;
    return Tween(&s);
}

Tween TweenManager::To(Getter<float> get, Setter<float> set, float end, float duration) {
    if (Refused("To", end)) return {};
    return MakeValue<float>(*this, std::move(get), std::move(set), end, duration);
}

Tween TweenManager::To(Getter<int> get, Setter<int> set, int end, float duration) {
    return MakeValue<float>(
        *this, [get = std::move(get)] { return static_cast<float>(get()); },
        [set = std::move(set)](const float& v) { set(RoundToInt(v)); }, static_cast<float>(end), duration);
}

Tween TweenManager::To(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration) {
    if (Refused("To", end)) return {};
    return MakeValue<glm::vec2>(*this, std::move(get), std::move(set), end, duration);
}

Tween TweenManager::To(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration) {
    if (Refused("To", end)) return {};
    return MakeValue<glm::vec3>(*this, std::move(get), std::move(set), end, duration);
}

Tween TweenManager::To(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
    if (Refused("To", end)) return {};
    return MakeValue<glm::vec4>(*this, std::move(get), std::move(set), end, duration);
}

Tween TweenManager::To(Getter<glm::quat> get, Setter<glm::quat> set, const glm::quat& end, float duration) {
    if (Refused("To", end)) return {};
    auto& s = Begin<detail::QuaternionTween>(*this, duration);
    s.get = std::move(get);
    s.set = std::move(set);
    // Finite parts may still have any length, and only unit quaternions are rotations; an end of
    // (0, 0, 0, 2) is stored as (0, 0, 0, 1).
    s.endSetting = glm::normalize(end);
    return Tween(&s);
}

Tween TweenManager::ToColor(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
    if (Refused("ToColor", end)) return {};
    return MakeValue<glm::vec4>(*this, std::move(get), std::move(set), end, duration);
}

Tween TweenManager::ToAlpha(Getter<glm::vec4> get, Setter<glm::vec4> set, float endAlpha, float duration) {
    if (Refused("ToAlpha", endAlpha)) return {};
    // Only the alpha moves; the colour is read afresh each step, so a colour change shows through.
    return MakeValue<float>(
        *this, [get] { return get().a; },
        [get, set = std::move(set)](const float& a) {
            glm::vec4 c = get();
            c.a = a;
            set(c);
        },
        endAlpha, duration);
}

Tween TweenManager::ToRect(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration) {
    if (Refused("ToRect", end)) return {};
    return MakeValue<glm::vec4>(*this, std::move(get), std::move(set), end, duration);
}

Tween TweenManager::ToRotation(Getter<glm::quat> get, Setter<glm::quat> set, const glm::vec3& endEuler, float duration,
                               RotateMode mode) {
    if (Refused("ToRotation", endEuler)) return {};
    auto& s = Begin<detail::RotationTween>(*this, duration);
    s.get = std::move(get);
    s.set = std::move(set);
    // Kept as angles because a quaternion cannot tell a full extra turn from none.
    s.endSetting = endEuler;
    s.mode = mode;
    return Tween(&s);
}

Tween TweenManager::ToText(Getter<std::string> get, Setter<std::string> set, std::string end, float duration,
                           bool richText, ScrambleMode scramble, std::string scrambleChars) {
    auto& s = Begin<detail::TextTween>(*this, duration);
    s.get = std::move(get);
    s.set = std::move(set);
    s.endText = std::move(end);
    s.richText = richText;
    s.scramble = scramble;
    s.scrambleChars = std::move(scrambleChars);
    return Tween(&s);
}

Tween TweenManager::ToPath(Getter<glm::vec3> get, Setter<glm::vec3> set, std::vector<glm::vec3> points, float duration) {
    // All points are tested before a slot is taken, so one bad point refuses the whole path; an
    // empty list is not refused.
    for (const glm::vec3& p : points) {
        if (Refused("ToPath", p)) return {};
    }
    auto& s = Begin<detail::PathTween>(*this, duration);
    s.get = std::move(get);
    s.set = std::move(set);
    s.waypoints = std::move(points);
    return Tween(&s);
}

Tween TweenManager::Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& punch, float duration,
                          int vibrato, float elasticity) {
    if (Refused("Punch", punch)) return {};
    auto& s = Begin<detail::OffsetTween>(*this, duration);
    s.get = std::move(get);
    s.set = std::move(set);
    s.ease = Ease::Linear;
    const int swings = Swings(vibrato, duration);
    const float bounce = std::clamp(elasticity, 0.0f, 1.0f);
    // Offsets run from zero out and back to zero. With 5 swings and bounce 0.5 they are 0, 1,
    // -0.375, 0.5, -0.125 and 0 times punch: the sizes 1, 0.75, 0.5 and 0.25, with each even one
    // turned round and halved.
    s.offsets.assign(1, glm::vec3(0.0f));
    for (int i = 1; i < swings; ++i) {
        // Each swing smaller than the one before; every second one on the far side.
        const float size = static_cast<float>(swings - i) / static_cast<float>(swings - 1);
        s.offsets.push_back(punch * size * (i % 2 == 1 ? 1.0f : -bounce));
    }
    s.offsets.push_back(glm::vec3(0.0f));
    return Tween(&s);
}

Tween TweenManager::Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& strength, float duration,
                          int vibrato, float randomness, bool fadeOut) {
    if (Refused("Shake", strength)) return {};
    auto& s = Begin<detail::OffsetTween>(*this, duration);
    s.get = std::move(get);
    s.set = std::move(set);
    s.ease = Ease::Linear;
    Random& random = GetRandom();
    const int swings = Swings(vibrato, duration);
    const float turn = std::clamp(randomness, 0.0f, 180.0f);
    s.offsets.assign(1, glm::vec3(0.0f));
    glm::vec3 direction = RandomDirection(random);
    for (int i = 1; i < swings; ++i) {
        // Divides by swings where Punch divides by swings - 1, so with 4 swings the sizes are
        // 0.75, 0.5 and 0.25 and the first jump is already below full strength.
        const float size = fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        // Multiplied part by part: a strength of (1, 0, 0) shakes along x alone.
        s.offsets.push_back(direction * strength * size);
        // The next jump heads back across the rest point, off the straight line by up to `turn`.
        direction = TurnAway(-direction, random.Range(-turn, turn), random);
    }
    s.offsets.push_back(glm::vec3(0.0f));
    return Tween(&s);
}

Sequence TweenManager::NewSequence() {
    // Takes the slot without Begin, as a sequence is given no duration here and starts from 0.
    auto& s = Acquire<detail::SequenceState>();
    s.ease = Ease::Linear;
    return Sequence(&s);
}

}  // namespace engine::tween
