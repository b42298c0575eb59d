/*
 * Turns connection events into names for the log; a value outside the enum gives "UNKNOWN" rather
 * than failing.
 */
#include "session/GatewayEvent.h"

namespace client {

std::string_view EventName(const EVENT e) {
  switch (e) {
    case EVENT::NONE: return "NONE";
    case EVENT::CONNECTED: return "CONNECTED";
    case EVENT::DISCONNECTED: return "DISCONNECTED";
    case EVENT::ACCEPTED: return "ACCEPTED";
    case EVENT::CLOSED: return "CLOSED";
    case EVENT::CONNECT_FAILED: return "CONNECT_FAILED";
  }
  return "UNKNOWN";
}

}  // namespace client
