/*
 * Records named startup steps with their frame numbers and can make chosen steps fail on purpose.
 * Call notes a step and then throws if FailOn has named it; Texts, FrameOf and Count read the
 * record back. All of it shares one static state, which Reset returns to its initial values.
 */
#include "startup/StartupTrace.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"

namespace client {

namespace {

struct TraceState {
  bool enabled = false;
  std::vector<StartupTraceEntry> entries;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::set<std::string, std::less<>> failing;
};

TraceState& State() {
  static TraceState state;
  return state;
}

std::int64_t CurrentFrame() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? static_cast<std::int64_t>(engine->GetTime().FrameCount()) : 0;
}

}  // namespace

void StartupTrace::Enable(bool on) { State().enabled = on; }

bool StartupTrace::Enabled() { return State().enabled; }

void StartupTrace::Record(std::string_view text) {
  // Recording is off until Enable(true).
  if (!State().enabled) return;
  State().entries.push_back({CurrentFrame(), std::string(text)});
}

void StartupTrace::Call(std::string_view name) {
  // Recorded before the throw, so a failing step still shows in the trace. The throw does not
  // depend on recording being enabled.
  Record(name);
  if (!State().failing.empty() && State().failing.contains(name)) {
    throw std::runtime_error(std::string(name) + " failed");
  }
}

void StartupTrace::FailOn(std::string_view name) { State().failing.emplace(name); }

void StartupTrace::StopFailing(std::string_view name) {
  const auto found = State().failing.find(name);
  // Erased through the iterator, as erasing by a string_view key would need C++23.
  if (found != State().failing.end()) State().failing.erase(found);
}

const std::vector<StartupTraceEntry>& StartupTrace::Entries() { return State().entries; }

std::vector<std::string> StartupTrace::Texts() {
  std::vector<std::string> texts;
  texts.reserve(State().entries.size());
  for (const StartupTraceEntry& entry : State().entries) texts.push_back(entry.text);
  return texts;
}

// Gives the frame of the first match, or -1 for none; 0 can also mean that no engine was running.
std::int64_t StartupTrace::FrameOf(std::string_view text) {
  for (const StartupTraceEntry& entry : State().entries) {
    if (entry.text == text) return entry.frame;
  }
  return -1;
}

std::size_t StartupTrace::Count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(State().entries.begin(), State().entries.end(),
                                                [text](const StartupTraceEntry& entry) { return entry.text == text; }));
}

void StartupTrace::Reset() {
  // Also switches recording off and forgets the failing names.
  State() = TraceState{};
}

}  // namespace client
