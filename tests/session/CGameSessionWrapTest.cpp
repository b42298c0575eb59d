// The scripts' CGameSession class: the singleton, its state queries, the pause switches and a
// connect made from Lua reaching a real server on loopback.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "gameserver/GameServer.h"
#include "nilo/LuaApi.h"
#include "scripting/BindRoutine.h"
#include "scripting/HostArray.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"
#include "session/CGameSession.h"
#include "session/CGameSessionWrap.h"

namespace client {
namespace {

// The session is a process-wide singleton that outlives the fixture, so whatever a test changes on
// it has to be undone in TearDown. The script manager is bound and started again for each test.
class CGameSessionWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("CLIENT_TEST_DATA");
    const std::filesystem::path lua =
        std::filesystem::path(data != nullptr ? data : ".") / ".." / ".." / "sample" / "res_base" / "Lua";
    // The path is captured by value because the loader is called after SetUp has returned and its
    // locals are gone.
    LuaStatic::Load = [lua](std::string_view name) { return LuaStatic::DefaultLoader((lua / std::string(name)).string()); };
    LuaScriptMgr::ClearBinders();
    CGameSessionWrap::Install();
    mgr = &LuaScriptMgr::Instance();
    // Binding is a routine that advances one step per MoveNext. No frame loop runs here, so it is
    // stepped to its end before Start, and the scripts find CGameSession already registered.
    BindRoutine bind = mgr->Bind();
    while (!bind.Done()) bind.MoveNext();
    mgr->Start();
  }
  void TearDown() override {
    CGameSession::Instance().Close();
    // Close does not stand in for these resets: a flag left true would carry over and break the
    // next test's check that IsSendingPaused is false.
    CGameSession::Instance().IsProcessingPaused = false;
    CGameSession::Instance().IsSendingPaused = false;
    LuaScriptMgr::Instance().Destroy();
    LuaScriptMgr::ClearBinders();
    LuaStatic::Load = &LuaStatic::DefaultLoader;
  }

  // False covers a missing result and a first value that is not a boolean, as well as a plain
  // false. Negative checks are therefore written in Lua, with "not" or "== false";
  // EXPECT_FALSE(Truth(...)) would also pass when the expression gave no usable answer.
  bool Truth(const std::string& expression) {
    const auto values = mgr->DoString("return " + expression);
    if (!values || values->empty()) return false;
    const bool* answer = std::get_if<bool>(&values->front());
    return answer != nullptr && *answer;
  }

  LuaScriptMgr* mgr = nullptr;
};

TEST_F(CGameSessionWrapTest, TheClassAnswersForTheOneSession) {
  EXPECT_TRUE(Truth("CGameSession.Instance == CGameSession.Instance"));
  // In Lua nil == false is false, so this form also rejects a method that returns nothing.
  EXPECT_TRUE(Truth("CGameSession.Instance:IsConnected() == false"));
  EXPECT_TRUE(Truth("CGameSession.Instance:IsConnecting() == false"));
}

TEST_F(CGameSessionWrapTest, IsValidIpAddressIsAMethodOfTheSession) {
  EXPECT_TRUE(Truth("CGameSession.Instance:IsValidIpAddress('1.2.3.4')"));
  EXPECT_TRUE(Truth("CGameSession.Instance:IsValidIpAddress('127.0.0.1')"));
  EXPECT_TRUE(Truth("CGameSession.Instance:IsValidIpAddress('[::1]')"));
  EXPECT_TRUE(Truth("not CGameSession.Instance:IsValidIpAddress('not an address')"));
  struct Case {
    const char* call;
    const char* error;
  };
  // The first two rows both arrive with one argument: the dot call passes just the address, the
  // colon call just the session. The third has the right count but nil in the session's place, so
  // it gets as far as the type check.
  const Case cases[] = {
      {"CGameSession.IsValidIpAddress('1.2.3.4')", "no overload for method 'CGameSession.IsValidIpAddress' takes '1' arguments"},
      {"CGameSession.Instance:IsValidIpAddress()", "no overload for method 'CGameSession.IsValidIpAddress' takes '1' arguments"},
      {"CGameSession.IsValidIpAddress(nil, '1.2.3.4')", "CGameSession expected, got nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // pcall returns a status and then the message; select(2, ...) keeps the message. A call that
    // wrongly succeeded would yield a non-string here and fail the null check below.
    const auto values = mgr->DoString("return select(2, pcall(function() return " + std::string(c.call) + " end))");
    ASSERT_TRUE(values && !values->empty());
    const std::string* error = std::get_if<std::string>(&values->front());
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->find(c.error), std::string::npos) << *error;
  }
}

TEST_F(CGameSessionWrapTest, PauseSwitchesReadAndWriteTheSession) {
  mgr->DoString("CGameSession.Instance.IsProcessingPaused = true");
  EXPECT_TRUE(CGameSession::Instance().IsProcessingPaused);
  // Catches a setter wired to the other flag.
  EXPECT_FALSE(CGameSession::Instance().IsSendingPaused);
  CGameSession::Instance().IsSendingPaused = true;
  EXPECT_TRUE(Truth("CGameSession.Instance.IsSendingPaused"));
}

TEST_F(CGameSessionWrapTest, AConnectFromLuaReachesTheServer) {
  gameserver::GameServer server(gameserver::GameServer::Options{});
  ASSERT_TRUE(server.Start());
  mgr->DoString("CGameSession.Instance:ConnectToServer('127.0.0.1', " + std::to_string(server.Port()) +
                ", 'hero', 'secret')");
  // Either state is accepted, since the test does not control how far the connect has got by now.
  EXPECT_TRUE(Truth("CGameSession.Instance:IsConnecting() or CGameSession.Instance:IsConnected()"));
  EXPECT_TRUE(server.WaitForAccepted(1, std::chrono::seconds(30)));
  mgr->DoString("CGameSession.Instance:Close()");
  EXPECT_TRUE(Truth("not CGameSession.Instance:IsConnected()"));
  server.Stop();
}

TEST_F(CGameSessionWrapTest, IntToBytesWritesIntoTheScriptsByteArray) {
  // The 0xEE bytes at both ends are guards: four bytes written at offset 1 fill indexes 1 to 4 and
  // must leave 0 and 5 alone. The test keeps its own reference to the array, so it sees what the
  // script writes.
  const auto buffer = std::make_shared<HostArray>(std::vector<std::uint8_t>(6, 0xEE));
  LuaScriptMgr::PushArray(mgr->GetL(), buffer);
  lua_setglobal(mgr->GetL(), "buffer");
  mgr->DoString("CGameSession.IntToBytes(0x01020304, buffer, 1); CGameSession.Instance:TestBytes(buffer, 'x')");
  EXPECT_EQ(std::vector<std::uint8_t>(buffer->Bytes().begin(), buffer->Bytes().end()),
            (std::vector<std::uint8_t>{0xEE, 4, 3, 2, 1, 0xEE}));
  // Script indexes start at zero: index 4 holds 1, while one-based indexing would give 2.
  EXPECT_EQ(std::get<double>(mgr->DoString("return buffer[4]")->front()), 1);
  // The offset check: three bytes left, a negative offset, no buffer at all; nothing is written.
  for (const char* call : {"CGameSession.IntToBytes(-1, buffer, 3)", "CGameSession.IntToBytes(-1, buffer, -1)",
                           "CGameSession.IntToBytes(-1, nil, 0)"}) {
    SCOPED_TRACE(call);
    mgr->DoString(call);
    // A write of -1 would put 0xFF into the array: from offset 3 it would reach index 5, from
    // offset -1 index 0. These calls return quietly, unlike the missing argument below, which
    // raises an error.
    EXPECT_EQ(buffer->Bytes()[5], 0xEE);
    EXPECT_EQ(buffer->Bytes()[0], 0xEE);
  }
  EXPECT_THROW(mgr->DoString("CGameSession.IntToBytes(1, buffer)"), std::exception);
}

TEST_F(CGameSessionWrapTest, AWrongCallIsALuaError) {
  EXPECT_THROW(mgr->DoString("CGameSession.Instance:ConnectToServer('127.0.0.1')"), std::exception);
  // The argument error must come before any connect is started.
  EXPECT_FALSE(CGameSession::Instance().IsConnecting());
}

}  // namespace
}  // namespace client
