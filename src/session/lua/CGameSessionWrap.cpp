#include "session/CGameSessionWrap.h"

#include <cstdint>
#include <string>

#include "core/NiloDebuger.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStack.h"
#include "session/CGameSession.h"

namespace client {
namespace {

CGameSession* Instance() { return &CGameSession::Instance(); }
// A method of the session as the scripts call it (`CGameSession.Instance:IsValidIpAddress(a)`);
// the answer does not depend on the session.
bool IsValidIpAddress(CGameSession*, std::string ipAddr) { return CGameSession::IsValidIpAddress(ipAddr); }

// The password is passed straight on: the session keeps it in memory only and never logs it.
void ConnectToServer(CGameSession* self, std::string address, std::int32_t port, std::string userName,
                     std::string password) {
  self->ConnectToServer(address, port, userName, password);
}
bool IsConnecting(CGameSession* self) { return self->IsConnecting(); }
bool IsConnected(CGameSession* self) { return self->IsConnected(); }
void Close(CGameSession* self) { self->Close(); }
void CheckConnection(CGameSession* self, std::int32_t seconds) { self->CheckConnection(seconds); }

bool GetProcessingPaused(CGameSession* self) { return self->IsProcessingPaused; }
void SetProcessingPaused(CGameSession* self, bool paused) { self->IsProcessingPaused = paused; }
bool GetSendingPaused(CGameSession* self) { return self->IsSendingPaused; }
void SetSendingPaused(CGameSession* self, bool paused) { self->IsSendingPaused = paused; }

// IntToBytes(value, bytes, offset): the four little-endian bytes go into the script's own byte
// array. A buffer that cannot take them at offset is left as it is and the call is logged.
int IntToBytes(lua_State* L) {
  LuaScriptMgr::CheckArgsCount(L, 3, "CGameSession.IntToBytes");
  const std::int32_t value = LuaScriptMgr::GetInt32(L, 1);
  const std::int32_t offset = LuaScriptMgr::GetInt32(L, 3);
  const HostArrayPtr bytes = LuaScriptMgr::GetByteArray(L, 2);
  if (bytes == nullptr || offset < 0 ||
      !CGameSession::IntToBytes(value, bytes->Bytes(), static_cast<std::size_t>(offset))) {
    NiloDebuger::LogErrorFormat("CGameSession.IntToBytes: 4 bytes do not fit at offset {0} of a buffer of {1}",
                                offset, bytes != nullptr ? bytes->Bytes().size() : 0);
  }
  return 0;
}

// TestBytes takes any arguments and does nothing.
int TestBytes(lua_State*) { return 0; }

const LuaMethod kMethods[] = {
    {"IntToBytes", &IntToBytes},
    {"TestBytes", &TestBytes},
    {"IsValidIpAddress", &LuaGlue::Method<&IsValidIpAddress>},
    {"ConnectToServer", &LuaGlue::Method<&ConnectToServer>},
    {"IsConnecting", &LuaGlue::Method<&IsConnecting>},
    {"IsConnected", &LuaGlue::Method<&IsConnected>},
    {"Close", &LuaGlue::Method<&Close>},
    {"CheckConnection", &LuaGlue::Method<&CheckConnection>},
};

const LuaField kFields[] = {
    {"Instance", &LuaGlue::StaticGetter<&Instance>, nullptr},
    {"IsProcessingPaused", &LuaGlue::Getter<"IsProcessingPaused", &GetProcessingPaused>,
     &LuaGlue::Setter<"IsProcessingPaused", &SetProcessingPaused>},
    {"IsSendingPaused", &LuaGlue::Getter<"IsSendingPaused", &GetSendingPaused>,
     &LuaGlue::Setter<"IsSendingPaused", &SetSendingPaused>},
};

void Register(lua_State* L) {
  const HostClass& type = LuaClassOf<CGameSession>::Type();
  LuaScriptMgr::RegisterLib(L, "CGameSession", type, kMethods, kFields, type.base);
}

}  // namespace

const HostClass& LuaClassOf<CGameSession>::Type() { return BoundClasses::Get("CGameSession"); }

void CGameSessionWrap::Install() { LuaScriptMgr::AddManualBinder(&Register); }

}  // namespace client
