// Registers the timeline's component kinds with the component registry (idempotent).
#pragma once

namespace client::Storyreel {

void RegisterTimelineTypes();

}  // namespace client::Storyreel
