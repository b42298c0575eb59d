/*
 * Computes what rotation, path, offset, text and sequence tweens write for a given progress. For
 * the kinds with a setter, CaptureValues reads the current value and prepares the data that
 * ApplyValue needs, so it must run first. ApplyValue then turns eased progress and a number of
 * whole repeats into the value to write. A sequence writes nothing itself: it turns progress into
 * a time and moves its children there, in start order going forward and in reverse going back.
 * ResetKind drops the stored callables and most of the captured data.
 */
#include "TweenKinds.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tween/MathUtil.h"

namespace engine::tween::detail {

// ---- quaternions -------------------------------------------------------------------------------

namespace {

// `eased` held to [0, 1], a NaN from an authored curve reading as 0.
float Unit(float eased) { return eased > 0.0f ? std::min(eased, 1.0f) : 0.0f; }

// q and -q are the same rotation, but slerp between quaternions with a negative dot product would
// take the long way round.
glm::quat Nearer(const glm::quat& from, const glm::quat& to) { return glm::dot(from, to) < 0.0f ? -to : to; }

// The whole turn from `from` to `to` repeated `times` times.
glm::quat Repeat(const glm::quat& from, const glm::quat& to, int times) {
    if (times == 0) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Flipping to the nearer form keeps the turn at 180 degrees or less. A 90 degree turn repeated
    // 3 times becomes one 270 degree turn about the same axis.
    const glm::quat delta = glm::normalize(Nearer(from, to) * glm::inverse(from));
    const float angle = glm::angle(delta);
    // A zero turn has no meaningful axis, so it returns the identity before asking for one.
    if (!(angle > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(angle * static_cast<float>(times), glm::axis(delta));
}

}  // namespace

void QuaternionTween::CaptureValues() {
    start_ = get();
    // A relative end is multiplied on the right, so it turns about the start rotation's own axes.
    end_ = Nearer(start_, relative ? start_ * endSetting : endSetting);
}

void QuaternionTween::ApplyValue(float eased, int increments) {
    // glm's slerp also serves eases that overshoot (t outside [0, 1]).
    glm::quat q = eased == 1.0f ? end_ : glm::normalize(glm::slerp(start_, end_, eased));
    // The repeats multiply on the left, matching the order in which Repeat builds its delta from
    // end and start.
    if (increments != 0) q = Repeat(start_, end_, increments) * q;
    set(q);
}

float QuaternionTween::ChangeSize() const { return glm::degrees(glm::angle(glm::normalize(end_ * glm::inverse(start_)))); }

void QuaternionTween::ResetKind() {
    get = nullptr;
    set = nullptr;
}

// ---- Euler rotations ---------------------------------------------------------------------------

void RotationTween::CaptureValues() {
    startRotation_ = get();
    startEuler_ = Transform::QuatToEuler(startRotation_);
    switch (mode) {
        case RotateMode::Fast: {
            const glm::vec3 end = relative ? startEuler_ + endSetting : endSetting;
            // Each axis goes through DeltaAngle on its own, whereas FastBeyond360 keeps the plain
            // difference: from 0 to 720 there is a change of 720, two full turns.
            for (int i = 0; i < 3; ++i) change_[i] = DeltaAngle(startEuler_[i], end[i]);
            break;
        }
        case RotateMode::FastBeyond360: change_ = relative ? endSetting : endSetting - startEuler_; break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: change_ = endSetting; break;
    }
}

void RotationTween::ApplyValue(float eased, int increments) {
    // Scaling the angles, not a quaternion, keeps turns beyond 360 degrees. A change of 90 at
    // eased 0.5 with 2 repeats gives 90 * 2.5 = 225.
    const glm::vec3 turn = change_ * (eased + static_cast<float>(increments));
    switch (mode) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360: set(Transform::EulerToQuat(startEuler_ + turn)); break;
        // Multiplying the turn on the left rotates about the fixed axes; the local mode puts it on
        // the right to rotate about the object's own axes.
        case RotateMode::WorldAxisAdd: set(glm::normalize(Transform::EulerToQuat(turn) * startRotation_)); break;
        case RotateMode::LocalAxisAdd: set(glm::normalize(startRotation_ * Transform::EulerToQuat(turn))); break;
    }
}

float RotationTween::ChangeSize() const { return glm::length(change_); }

void RotationTween::ResetKind() {
    get = nullptr;
    set = nullptr;
}

// ---- paths -------------------------------------------------------------------------------------

void PathTween::CaptureValues() {
    // The start becomes the first point, so points_ is never empty after a capture, even with no
    // waypoints. Relative waypoints are offsets from this start, not from one another.
    const glm::vec3 start = get();
    points_.clear();
    distances_.clear();
    points_.push_back(start);
    for (const glm::vec3& p : waypoints) points_.push_back(relative ? start + p : p);
    length_ = 0.0f;
    distances_.push_back(0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
        length_ += glm::distance(points_[i - 1], points_[i]);
        // Running totals, one per point: segments of 3 and 4 give 0, 3, 7. ApplyValue's binary
        // search relies on them never decreasing.
        distances_.push_back(length_);
    }
}

void PathTween::ApplyValue(float eased, int increments) {
    // A NaN would otherwise pass through the segment fraction into the written position.
    if (std::isnan(eased)) eased = 0.0f;
    // Each repeat shifts the path by its net travel, so a path that ends where it began stays in
    // place.
    const glm::vec3 lap = (points_.back() - points_.front()) * static_cast<float>(increments);
    if (points_.size() < 2 || !(length_ > 0.0f)) {
        set(points_.back() + lap);
        return;
    }
    if (eased == 1.0f) {
        set(points_.back() + lap);
        return;
    }
    // Eases that overshoot run on along the first or last segment.
    const float at = eased * length_;
    // With distances 0, 3, 7 and eased 0.5, `at` is 3.5, the search gives segment 2 and the
    // fraction is 0.5 / 4 = 0.125.
    size_t segment = static_cast<size_t>(std::upper_bound(distances_.begin(), distances_.end(), at) - distances_.begin());
    // Progress below 0 finds index 0 and progress past the end finds one beyond the last, so both
    // are pulled back to a real segment. The loop below then steps back over empty segments left
    // by repeated points, which have no direction to run along.
    segment = std::clamp<size_t>(segment, 1, points_.size() - 1);
    while (segment > 1 && distances_[segment] == distances_[segment - 1]) --segment;
    const float span = distances_[segment] - distances_[segment - 1];
    // The span can still be zero when the first waypoint equals the start and the ease dips below
    // 0; both ends are then the same point, so 1 serves.
    const float f = span > 0.0f ? (at - distances_[segment - 1]) / span : 1.0f;
    glm::vec3 value = points_[segment - 1] + (points_[segment] - points_[segment - 1]) * f + lap;
    if (snapping) value = glm::round(value);
    set(value);
}

void PathTween::ResetKind() {
    get = nullptr;
    set = nullptr;
    waypoints.clear();
    points_.clear();
    distances_.clear();
}

// ---- offsets (punch, shake) --------------------------------------------------------------------

void OffsetTween::ApplyValue(float eased, int) {
    glm::vec3 offset(0.0f);
    if (offsets.size() >= 2) {
        const size_t segments = offsets.size() - 1;
        const float at = Unit(eased) * static_cast<float>(segments);
        // At eased 1 with 4 segments, `at` is 4 and the cap gives i = 3 with a mix of 1, which is
        // the last key. Without the cap, offsets[i + 1] would read past the end.
        const size_t i = std::min(static_cast<size_t>(at), segments - 1);
        offset = glm::mix(offsets[i], offsets[i + 1], at - static_cast<float>(i));
    }
    glm::vec3 value = base_ + offset;
    if (snapping) value = glm::round(value);
    set(value);
}

float OffsetTween::ChangeSize() const {
    float largest = 0.0f;
    for (const glm::vec3& o : offsets) largest = std::max(largest, glm::length(o));
    return largest;
}

void OffsetTween::ResetKind() {
    get = nullptr;
    set = nullptr;
    offsets.clear();
}

// ---- typed text --------------------------------------------------------------------------------

namespace {

// Reads the length from the high bits of a UTF-8 lead byte: 0xC3 shifted right by 5 is 6, so two
// bytes. The bytes that follow are not checked.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}

const char* ScrambleSet(ScrambleMode mode) {
    switch (mode) {
        case ScrambleMode::Uppercase: return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        case ScrambleMode::Lowercase: return "abcdefghijklmnopqrstuvwxyz";
        case ScrambleMode::Numerals: return "0123456789";
        default: return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    }
}

}  // namespace

// Tokens are offsets into `text`, not copies, so the string must stay unchanged while they are in
// use. With rich on, "<b>Hi</b>" becomes a tag, H, i and a tag; a '<' that is never closed counts
// as an ordinary character.
void TextTween::Split(const std::string& text, bool rich, std::vector<Token>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                out.push_back({i, close + 1 - i, true});
                i = close + 1;
                continue;
            }
        }
        // Text cut off in the middle of a character must not yield a token that reaches past its
        // end.
        const size_t length = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back({i, length, false});
        i += length;
    }
}

void TextTween::CaptureValues() {
    startText_ = get();
    // Must come before Split, since the end tokens index the joined string.
    if (relative) endText = startText_ + endText;
    Split(endText, richText, endTokens_);
    Split(startText_, richText, startTokens_);
    visible_ = static_cast<size_t>(std::count_if(endTokens_.begin(), endTokens_.end(), [](const Token& p) { return !p.tag; }));
    if (scramble == ScrambleMode::Custom) Split(scrambleChars, false, scrambleTokens_);
    // Room for either tail, the old text or scrambled characters of up to 4 bytes, so frames can
    // refill the buffer without growing it.
    shown_.reserve(endText.size() + startText_.size() + visible_ * 4);
}

void TextTween::AppendScramble(size_t count) {
    Random& random = manager->GetRandom();
    if (scramble == ScrambleMode::Custom) {
        if (scrambleTokens_.empty()) return;
        for (size_t i = 0; i < count; ++i) {
            // Picks whole tokens, so a multi-byte character is never cut. Indexing here relies on
            // Range leaving out its upper bound.
            const Token& p = scrambleTokens_[static_cast<size_t>(random.Range(0, static_cast<int>(scrambleTokens_.size())))];
            shown_.append(scrambleChars, p.offset, p.length);
        }
        return;
    }
    const char* set = ScrambleSet(scramble);
    const int size = static_cast<int>(std::char_traits<char>::length(set));
    for (size_t i = 0; i < count; ++i) shown_.push_back(set[random.Range(0, size)]);
}

void TextTween::ApplyValue(float eased, int) {
    const float clamped = Unit(eased);
    // Rounds down, so a character shows only once fully reached: 10 visible characters at 0.35
    // reveal 3. Tags are not counted.
    const size_t reveal = clamped >= 1.0f ? visible_ : std::min(visible_, static_cast<size_t>(clamped * static_cast<float>(visible_)));
    shown_.clear();
    size_t revealed = 0;
    size_t token = 0;
    for (; token < endTokens_.size(); ++token) {
        const Token& p = endTokens_[token];
        // Tags right after the last revealed character belong to it; the next character waits.
        if (!p.tag && revealed == reveal) break;
        shown_.append(endText, p.offset, p.length);
        if (!p.tag) ++revealed;
    }
    if (reveal < visible_) {
        if (scramble != ScrambleMode::None) {
            // Fills up to the final number of visible characters, with a fresh random pick on each
            // call.
            AppendScramble(visible_ - reveal);
        } else {
            // The old text shows beyond the typed part.
            size_t seen = 0;
            for (const Token& p : startTokens_) {
                // Skips as many old characters as were typed, with the tags among them. With
                // "ABCD" turning into "xyz", one revealed character shows "xBCD".
                if (seen < reveal) {
                    if (!p.tag) ++seen;
                    continue;
                }
                shown_.append(startText_, p.offset, p.length);
            }
        }
    }
    set(shown_);
}

void TextTween::ResetKind() {
    get = nullptr;
    set = nullptr;
    endText.clear();
    scrambleChars.clear();
    startText_.clear();
}

// ---- sequences ---------------------------------------------------------------------------------

bool SequenceState::Place(TweenState& tween, double start, const char* operation, bool joinHere) {
    const std::string what = std::string("Sequence.") + operation;
    // The refusals come before any change, so a false return leaves both the tween and the
    // sequence as they were.
    if (&tween == this || tween.killed) {
        Log::Warning(what + ": the tween is null, killed or the sequence itself");
        return false;
    }
    if (tween.parent != nullptr) {
        Log::Warning(what + ": the tween is already inside a sequence");
        return false;
    }
    if (tween.started) {
        Log::Warning(what + ": the tween has already started");
        return false;
    }
    if (tween.loops < 0) {
        Log::Warning(what + ": an endless tween cannot go inside a sequence; it plays once");
        tween.loops = 1;
    }
    tween.parent = this;
    // From here on Render moves the child, so it must not also play by itself.
    tween.playing = false;
    manager->NoteAdopted();
    Insert({&tween, start, nullptr});
    if (joinHere) lastStart_ = start;
    // The child's length is read once, here. Inserting 2 seconds at 1 into a 5 second sequence
    // leaves it at 5.
    length_ = std::max(length_, start + tween.FullDuration());
    duration = static_cast<float>(length_);
    return true;
}

void SequenceState::PlaceCallback(TweenCallback callback, double start) {
    Insert({nullptr, start, std::move(callback)});
    length_ = std::max(length_, start);
    duration = static_cast<float>(length_);
}

void SequenceState::Extend(double seconds) {
    // An interval becomes the join point too: after a 2 second tween and a 1 second interval, Join
    // starts at 2 and Append at 3. A negative interval adds no time.
    lastStart_ = length_;
    length_ += std::max(0.0, seconds);
    duration = static_cast<float>(length_);
}

void SequenceState::Insert(Item item) {
    // upper_bound places an item after those with the same start, which keeps placing order among
    // ties.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                     [](double t, const Item& i) { return t < i.start; });
    items_.insert(at, std::move(item));
}

void SequenceState::Render(double time, bool forward) {
    const size_t count = items_.size();
    // A callback or child can kill the sequence during the loop, so the flag is tested before each
    // item.
    for (size_t n = 0; n < count && !killed; ++n) {
        // Going back in reverse means that, where two tweens write the same property, the earlier
        // one writes last and its value stands.
        Item& item = items_[forward ? n : count - 1 - n];
        if (item.tween == nullptr) {
            // Fires for starts after lastTime_ and up to `time`: moving from 1.0 to 1.5 fires one
            // at 1.5 but not one at 1.0 again. The rendered_ test lets a callback at 0 fire on the
            // first pass. Going backwards fires none.
            const bool crossed = forward && item.start <= time && (item.start > lastTime_ || !rendered_);
            if (crossed) Call(item.callback);
            continue;
        }
        TweenState& child = *item.tween;
        if (child.killed) continue;
        const double local = time - item.start;
        // An unstarted child is left alone until its time comes, so it captures its start value
        // after earlier tweens have written theirs. One already started goes on and is clamped
        // back to its beginning.
        if (local < 0.0 && !child.started) continue;
        // A tween whose target is gone writes nothing more.
        if (child.hasTarget && !child.target.Get()) continue;
        if (!child.started) {
            // The delay is marked as used up because it is taken off the local time below: a child
            // at 2 with delay 0.5 is moved to 0.5 when the sequence is at 3.
            child.delayElapsed = child.delay;
            child.Startup();
        }
        child.backwards = !forward;
        child.MoveTo(std::clamp(local - child.delay, 0.0, child.TotalDuration()), true);
    }
    lastTime_ = time;
    // Back at the very start, a callback placed at 0 is due again.
    rendered_ = forward || time > 0.0;
}

void SequenceState::ApplyValue(float eased, int) {
    const double time = static_cast<double>(eased) * length_;
    // In a 2 second sequence going from 1.9 to 0.1 of the next cycle, this renders 2, then 0
    // backwards, then 0.1 forwards. Without it, the drop in time would look like playing backwards
    // and skip the callbacks.
    if (loopType == LoopType::Restart && cycle != lastCycle_) {
        // Into a new cycle: finish the last one, then every tween back to its start.
        if (cycle > lastCycle_) Render(length_, true);
        Render(0.0, false);
        lastCycle_ = cycle;
        rendered_ = false;
    }
    lastCycle_ = cycle;
    Render(time, time >= lastTime_);
}

void SequenceState::ResetKind() {
    // The items themselves stay, because RecycleChildren still needs their tween pointers.
    for (Item& item : items_) item.callback = nullptr;
}

void SequenceState::KillChildren(bool silently) {
    for (Item& item : items_) {
        if (item.tween == nullptr) continue;
        if (silently) {
            item.tween->KillSilently();
        } else {
            item.tween->DoKill(false);
        }
    }
}

// Hands each child back to the manager before forgetting it, then clears the timeline so that the
// state starts out empty when used again.
void SequenceState::RecycleChildren() {
    for (Item& item : items_) {
        if (item.tween != nullptr) manager->Recycle(*item.tween);
    }
    items_.clear();
    length_ = lastStart_ = lastTime_ = 0.0;
    lastCycle_ = 0;
    rendered_ = false;
}

}  // namespace engine::tween::detail
