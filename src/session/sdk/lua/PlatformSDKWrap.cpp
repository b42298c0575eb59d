/*
 * Binds the publisher's SDK to Lua scripts: small handlers read a call's arguments by position
 * from 1, pass them to PlatformControl or straight to the shared PVPlatformBase object, and push
 * any answer on the Lua stack. Script functions travel the other way, wrapped in a shared
 * ScriptCallback inside a C++ delegate, so a late SDK result can find its script or be dropped
 * once that script's Lua state has closed. A handler becomes visible to scripts through a
 * constexpr description, which Row turns into an entry of kRows. Install hands Register to the
 * script manager, and Register and PrepareRows work on one shared list built from those rows.
 */
#include "session/sdk/PlatformSDKWrap.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaFunction.h"
#include "scripting/gameutil/ModuleRows.h"
#include "session/sdk/FileBilling.h"
#include "session/sdk/PlatformControl.h"

namespace client {
namespace {

using namespace SDK;

// A script function held by a delegate. The reference is freed as soon as nothing can call the
// function any more, not when the collector happens to run.
class ScriptCallback {
 public:
  // Stamps the callback with the Lua state generation current at registration; Call compares the
  // stamp when the result comes in.
  explicit ScriptCallback(LuaFunctionPtr function)
      : function_(std::move(function)), generation_(LuaScriptMgr::LiveGeneration()) {}
  // Takes over an older stamp instead of reading the live one. CallOnce needs this: a fresh stamp
  // would match the current state and let a function of a closed state through the check in Call.
  ScriptCallback(LuaFunctionPtr function, std::uint64_t generation)
      : function_(std::move(function)), generation_(generation) {}
  // The object owns one registry reference and releases it in its destructor, so a copy would
  // release the same reference twice.
  ScriptCallback(const ScriptCallback&) = delete;
  ScriptCallback& operator=(const ScriptCallback&) = delete;
  // Runs when the last copy of the delegate holding this object goes. After CallOnce the member is
  // empty, and the reference has already been released by the temporary owner.
  ~ScriptCallback() {
    if (function_) function_->Release();
  }

  // A script error is thrown on to whoever delivered the result.
  template <class... Args>
  void Call(const Args&... args) const {
    // Empty after CallOnce has run, so a one-shot delegate that fires a second time does nothing.
    if (!function_) return;
    // The SDK outlives the Lua state: a result that arrives after the state that registered the
    // callback has closed has no script left to go to.
    if (generation_ != LuaScriptMgr::LiveGeneration()) {
      // The log facade drops warnings; lost or refused input still leaves a trace here.
      engine::Log::Warning("PlatformSDK: a result arrived for a callback of a closed Lua state; dropped");
      // Returns normally, so the SDK code delivering the result sees no error. In CallOnce the
      // reference is still let go afterwards.
      return;
    }
    function_->Invoke(args...);
  }
  // Calls the function and lets its reference go, even when the call fails.
  template <class... Args>
  void CallOnce(const Args&... args) {
    // Moves the function into a local owner whose destructor releases it on return and also when
    // Invoke throws. The delegate may live on in the SDK long after that without holding the
    // script function.
    const std::unique_ptr<ScriptCallback> last(new ScriptCallback(std::move(function_), generation_));
    // The member has to be empty before the script runs: if the script makes the same delegate
    // fire again, the inner call finds no function and ends there.
    function_.reset();
    last->Call(args...);
  }

 private:
  LuaFunctionPtr function_;
  // Generation of the Lua state that function_ belongs to, not of the state alive when the result
  // arrives.
  std::uint64_t generation_;
};

// Wraps the script function at position `pos`, or answers null when there is none. The pointer is
// shared because std::function copies its target while ScriptCallback cannot be copied; copies of
// a delegate thus share one reference, released with the last of them.
std::shared_ptr<ScriptCallback> Hold(const ModuleCall& call, int pos) {
  // Optional trailing callbacks end here: EnablePush called with two arguments asks for position
  // 3, and 3 > 2 gives null without touching the argument.
  if (pos > call.Count()) return nullptr;
  LuaFunctionPtr function = call.Function(pos);
  return function ? std::make_shared<ScriptCallback>(std::move(function)) : nullptr;
}

// Makes a delegate that calls the script function at most once. Without a function the delegate is
// empty, not a do-nothing lambda, so an SDK method must test it before calling; invoking an empty
// std::function throws.
PV_RESULT_NOTIFICATION_DELEGATE OneShotResult(const ModuleCall& call, int pos) {
  std::shared_ptr<ScriptCallback> callback = Hold(call, pos);
  if (!callback) return nullptr;
  return [callback](bool ok) { callback->CallOnce(ok); };
}

// The same as OneShotResult for results that carry a URL, with the same empty delegate when no
// function was given.
PV_URL_NOTIFICATION_DELEGATE OneShotUrl(const ModuleCall& call, int pos) {
  std::shared_ptr<ScriptCallback> callback = Hold(call, pos);
  if (!callback) return nullptr;
  return [callback](const std::string& url) { callback->CallOnce(url); };
}

// Builds the three long-lived delegates. They use Call, not CallOnce, because login, logout and
// purchase results can come many times in one session.
void RegisterCallback(lua_State*, const ModuleCall& call) {
  PV_LOGIN_NOTIFICATION_DELEGATE login;
  PV_LOGOUT_NOTIFICATION_DELEGATE logout;
  PV_BUY_NOTIFICATION_DELEGATE buy;
  if (std::shared_ptr<ScriptCallback> f = Hold(call, 1)) {
    login = [f](LOGIN_STATE state, const USER_INFO& user) {
      // The state goes over as its number, so a script can tell a cancel (1) from a time-out (5).
      // The order of these five values is what script callbacks rely on; nickname, game id and
      // channel id are not passed.
      f->Call(static_cast<std::int32_t>(state), user.strUserName, user.strAccessToken, user.strUserID, user.bGuest);
    };
  }
  if (std::shared_ptr<ScriptCallback> f = Hold(call, 2)) {
    // Scripts get a plain boolean here, unlike the numeric state of the login callback.
    logout = [f](LOGOUT_STATE state) { f->Call(state == PV_LOGOUT_SUCCEED); };
  }
  if (std::shared_ptr<ScriptCallback> f = Hold(call, 3)) {
    buy = [f](BUY_STATE state, const BUY_INFO& info) {
      // The state shrinks to success or not: a user cancel (1) and a network failure (2) both
      // arrive as false. The product id is left out, so a script has to match the purchase by
      // order id.
      f->Call(state == PV_BUY_SUCCEED, info.iBillingType, info.strOrderId, info.strTransactionId, info.strReceipt);
    };
  }
  // All three are handed over together, so a position without a function passes an empty delegate.
  PlatformControl::RegisterCallback(std::move(login), std::move(logout), std::move(buy));
}

void GetPlatformType(lua_State* L, const ModuleCall&) {
  // The enum value goes over as a number; with PVSorrel as the shared object a script sees 32.
  LuaDLL::lua_pushnumber(L, static_cast<double>(PlatformControl::GetPlatformType()));
}
void Initialize(lua_State*, const ModuleCall& call) { PlatformControl::Init(OneShotResult(call, 1)); }
void Login(lua_State*, const ModuleCall& call) {
  // The argument count picks the overload, and the two are separate virtual methods: PVSorrel
  // overrides the one without a type, while Login(type) keeps the empty base body there.
  if (call.Count() == 0) {
    PlatformControl::Login();
  } else {
    PlatformControl::Login(call.Int(1));
  }
}
void GetLoginStatus(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, PlatformControl::IsLogined()); }
void CheckLoginStatus(lua_State*, const ModuleCall&) { PlatformControl::CheckLoginStatus(); }
void CheckAutoLogin(lua_State*, const ModuleCall&) { PlatformControl::CheckAutoLogin(); }
void Logout(lua_State*, const ModuleCall&) { PlatformControl::Logout(); }
void LogoutDirectly(lua_State*, const ModuleCall&) { PlatformControl::LogoutDirectly(); }
void AccountConversion(lua_State*, const ModuleCall& call) { PlatformControl::AccountConversion(OneShotResult(call, 1)); }
void Unregister(lua_State*, const ModuleCall& call) { PlatformControl::Unregister(OneShotResult(call, 1)); }
// The callback is optional; with two arguments the SDK receives an empty delegate.
void EnablePush(lua_State*, const ModuleCall& call) {
  PlatformControl::EnablePush(call.Bool(1), call.Int(2), OneShotResult(call, 3));
}
void GetPushStatus(lua_State* L, const ModuleCall& call) {
  LuaDLL::lua_pushboolean(L, PlatformControl::GetPushStatus(call.Int(1)));
}
void ShowCustomerCenter(lua_State*, const ModuleCall& call) { PlatformControl::ShowCustomerCenter(OneShotUrl(call, 1)); }
void ShowAnnouncement(lua_State*, const ModuleCall& call) { PlatformControl::ShowAnnouncement(OneShotUrl(call, 1)); }
void ShowInAppWeb(lua_State*, const ModuleCall& call) {
  PlatformControl::ShowInAppWeb(call.String(1), OneShotUrl(call, 2));
}
void ShowFeskCafe(lua_State*, const ModuleCall& call) {
  PlatformControl::ShowFeskCafe(call.String(1), OneShotUrl(call, 2));
}
void ShowPromotion(lua_State*, const ModuleCall& call) { PlatformControl::ShowPromotion(OneShotUrl(call, 1)); }
void ShowGachaOdds(lua_State*, const ModuleCall& call) { PlatformControl::ShowGachaOdds(OneShotUrl(call, 1)); }
void ShowCoupon(lua_State*, const ModuleCall& call) { PlatformControl::ShowCoupon(OneShotResult(call, 1)); }
void GetCustomData(lua_State* L, const ModuleCall& call) {
  const std::string data = PlatformControl::GetCustomData(call.String(1));
  // Pushed with its length, so zero bytes inside the data do not cut the text short.
  LuaDLL::lua_pushlstring(L, data.data(), data.size());
}
void IsGoogleGameLogined(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushboolean(L, PlatformControl::IsGoogleGameLogined());
}
void GoogleGameLogin(lua_State*, const ModuleCall& call) { PlatformControl::GoogleGameLogin(OneShotResult(call, 1)); }
void GoogleGameLogout(lua_State*, const ModuleCall& call) { PlatformControl::GoogleGameLogout(OneShotResult(call, 1)); }
void ShowGoogleAchievementView(lua_State*, const ModuleCall&) { PlatformControl::ShowGoogleAchievementView(); }
void CompleteGoogleAchievement(lua_State*, const ModuleCall& call) {
  PlatformControl::CompleteGoogleAchievement(call.String(1));
}
void SetGoogleAchievementCompletionLevel(lua_State*, const ModuleCall& call) {
  PlatformControl::SetGoogleAchievementCompletionLevel(call.String(1), call.Int(2));
}
void GetLoginJson(lua_State* L, const ModuleCall&) {
  const std::string json = PlatformControl::GetLoginJson();
  LuaDLL::lua_pushlstring(L, json.data(), json.size());
}
void UploadRoleInfo(lua_State*, const ModuleCall& call) {
  // The argument order is that of ROLE_INFO's constructor and of the "iisiiissnn" signature, and
  // the three must change together. The two times are read as doubles, the type the role keeps
  // them in.
  PlatformControl::UploadRoleInfo(call.Int(1), call.Int(2), call.String(3), call.Int(4), call.Int(5), call.Int(6),
                                  call.String(7), call.String(8), call.Number(9), call.Number(10));
}
void SetBreakPoint(lua_State*, const ModuleCall& call) {
  // Both forms take one argument, so the count cannot separate them. Overload is the position of
  // the matching signature in kSetBreakPoint: 0 for "i", otherwise "s".
  if (call.Overload() == 0) {
    PlatformControl::SetBreakPoint(call.Int(1));
  } else {
    PlatformControl::SetBreakPoint(std::string_view(call.String(1)));
  }
}
void IsPlatformExitGame(lua_State* L, const ModuleCall&) {
  LuaDLL::lua_pushboolean(L, PlatformControl::IsPlatformExitGame());
}
void ExitGame(lua_State*, const ModuleCall&) { PlatformControl::ExitGame(); }
// The analytics of this name have no receiver on any platform the client ships on.
void CheckedOnly(lua_State*, const ModuleCall&) {}
// Goes to the shared object directly because PlatformControl has no such operation; DoPurchase and
// ShowQA do the same. PVSorrel leaves the base body in place, so with it the call has no effect.
void InitializeIAP(lua_State*, const ModuleCall& call) { PVPlatformBase::ShareInstance().InitializeIAP(call.Int(1)); }
// Fills a purchase request from the script's arguments. The record lives on this stack frame, so
// Buy may use the pointer only during the call and must copy what it wants to keep.
void DoPurchase(lua_State*, const ModuleCall& call) {
  BUY_INFO info;
  info.iBillingType = call.Int(1);
  info.strOrderId = call.String(2);
  info.strProductId = call.String(3);
  // The fourth argument exists only in the "isss" form, and one without a text counts as empty.
  // With three arguments the transaction id keeps its empty default.
  if (call.Count() == 4) info.strTransactionId = call.OptString(4).value_or("");
  PVPlatformBase::ShareInstance().Buy(&info);
}
// A constant: no SDK state is read, so the answer is the same before and after InitializeIAP.
void IsIapInitialized(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, true); }
// With a text, stores it as the receipt of record 1 in the billing file; without one, reads the
// file back and logs a description of that record. Both branches must use the same key for the
// second call to find what the first wrote.
void DoFillBillTest(lua_State*, const ModuleCall& call) {
  FileBilling& billing = FileBilling::Instance();
  if (call.Count() == 1) {
    // Reading comes before the update and writing after it, so the change is applied to what the
    // file held.
    billing.ReadFile();
    FileBilling::CReceiptInfo record;
    record.BillingType = 1;
    record.Receipt = call.String(1);
    billing.Update(1, std::move(record));
    billing.WriteFile();
    NiloDebuger::Log("Write DoFillBillTest======================");
    return;
  }
  NiloDebuger::Log("Read DoFillBillTest=======================");
  billing.ReadFile();
  // Null when there is no record 1; then only the "Read" line above is logged.
  if (const FileBilling::CReceiptInfo* record = billing.Get(1)) {
    // The receipt proves a purchase to the server, so only its size and digest are shown.
    NiloDebuger::LogFormat("Read Bill : {0}", FileBilling::DescribeReceipt(record->Receipt));
  }
}
void ShowQA(lua_State*, const ModuleCall&) { PVPlatformBase::ShareInstance().ShowQA(); }

// Each description gives the script name, the accepted argument signatures, a result text, the
// number of results and the handler. In the signatures, F is read as a function, i as an integer,
// b as a boolean, s as a string and n as a number. The result count must equal what the handler
// pushes: 1 for the getters here, 0 for the rest.
constexpr ModuleFunction kRegisterCallback{"RegisterCallback", {"FFF"}, "", 0, &RegisterCallback};
constexpr ModuleFunction kGetPlatformType{"GetPlatformType", {""}, "m", 1, &GetPlatformType};
constexpr ModuleFunction kInitialize{"Initialize", {"F"}, "", 0, &Initialize};
// The two signatures match the two branches of the handler: no argument, or one integer.
constexpr ModuleFunction kLogin{"Login", {"", "i"}, "", 0, &Login};
constexpr ModuleFunction kGetLoginStatus{"GetLoginStatus", {""}, "f", 1, &GetLoginStatus};
constexpr ModuleFunction kCheckLoginStatus{"CheckLoginStatus", {""}, "", 0, &CheckLoginStatus};
constexpr ModuleFunction kCheckAutoLogin{"CheckAutoLogin", {""}, "", 0, &CheckAutoLogin};
constexpr ModuleFunction kLogout{"Logout", {""}, "", 0, &Logout};
constexpr ModuleFunction kLogoutDirectly{"LogoutDirectly", {""}, "", 0, &LogoutDirectly};
constexpr ModuleFunction kAccountConversion{"AccountConversion", {"F"}, "", 0, &AccountConversion};
constexpr ModuleFunction kUnregister{"Unregister", {"F"}, "", 0, &Unregister};
constexpr ModuleFunction kEnablePush{"EnablePush", {"bi", "biF"}, "", 0, &EnablePush};
constexpr ModuleFunction kGetPushStatus{"GetPushStatus", {"i"}, "f", 1, &GetPushStatus};
constexpr ModuleFunction kShowCustomerCenter{"ShowCustomerCenter", {"", "F"}, "", 0, &ShowCustomerCenter};
constexpr ModuleFunction kShowAnnouncement{"ShowAnnouncement", {"", "F"}, "", 0, &ShowAnnouncement};
constexpr ModuleFunction kShowInAppWeb{"ShowInAppWeb", {"s", "sF"}, "", 0, &ShowInAppWeb};
constexpr ModuleFunction kShowFeskCafe{"ShowFeskCafe", {"s", "sF"}, "", 0, &ShowFeskCafe};
constexpr ModuleFunction kShowPromotion{"ShowPromotion", {"", "F"}, "", 0, &ShowPromotion};
constexpr ModuleFunction kShowGachaOdds{"ShowGachaOdds", {"", "F"}, "", 0, &ShowGachaOdds};
constexpr ModuleFunction kShowCoupon{"ShowCoupon", {"", "F"}, "", 0, &ShowCoupon};
constexpr ModuleFunction kGetCustomData{"GetCustomData", {"s"}, "e", 1, &GetCustomData};
constexpr ModuleFunction kIsGoogleGameLogined{"IsGoogleGameLogined", {""}, "f", 1, &IsGoogleGameLogined};
constexpr ModuleFunction kGoogleGameLogin{"GoogleGameLogin", {"F"}, "", 0, &GoogleGameLogin};
constexpr ModuleFunction kGoogleGameLogout{"GoogleGameLogout", {"F"}, "", 0, &GoogleGameLogout};
constexpr ModuleFunction kShowGoogleAchievementView{"ShowGoogleAchievementView", {""}, "", 0,
                                                    &ShowGoogleAchievementView};
constexpr ModuleFunction kCompleteGoogleAchievement{"CompleteGoogleAchievement", {"s"}, "", 0,
                                                    &CompleteGoogleAchievement};
constexpr ModuleFunction kSetGoogleAchievementCompletionLevel{"SetGoogleAchievementCompletionLevel", {"si"}, "", 0,
                                                              &SetGoogleAchievementCompletionLevel};
constexpr ModuleFunction kGetLoginJson{"GetLoginJson", {""}, "e", 1, &GetLoginJson};
constexpr ModuleFunction kUploadRoleInfo{"UploadRoleInfo", {"iisiiissnn"}, "", 0, &UploadRoleInfo};
// The order matters: the handler takes signature 0 as the numeric form, so swapping "i" and "s"
// would read a text as a number.
constexpr ModuleFunction kSetBreakPoint{"SetBreakPoint", {"i", "s"}, "", 0, &SetBreakPoint};
constexpr ModuleFunction kIsPlatformExitGame{"IsPlatformExitGame", {""}, "f", 1, &IsPlatformExitGame};
constexpr ModuleFunction kExitGame{"ExitGame", {""}, "", 0, &ExitGame};
// Accepts 1, 3, 5 or 7 strings, a first one followed by up to three pairs. Other counts match no
// signature.
constexpr ModuleFunction kSendSingularEvent{"SendSingularEvent", {"s", "sss", "sssss", "sssssss"}, "", 0, &CheckedOnly};
// Its parameter error has always carried the shorter name.
constexpr ModuleFunction kInitializeIAP{"InitIAP", {"i"}, "", 0, &InitializeIAP};
constexpr ModuleFunction kDoPurchase{"DoPurchase", {"iss", "isss"}, "", 0, &DoPurchase};
// CheckedOnly does nothing with the arguments, so for this entry and the next three no SDK method
// is reached, even where PVPlatformBase has one of the same name.
constexpr ModuleFunction kCleanPurchaseInfo{"CleanPurchaseInfo", {"n"}, "", 0, &CheckedOnly};
constexpr ModuleFunction kProcessPurchaseCache{"ProcessPurchaseCache", {""}, "", 0, &CheckedOnly};
constexpr ModuleFunction kSetPostType{"SetPostType", {"n"}, "", 0, &CheckedOnly};
constexpr ModuleFunction kSetProductIds{"SetProductIds", {"t"}, "", 0, &CheckedOnly};
constexpr ModuleFunction kIsIapInitialized{"IsIapInitialized", {""}, "f", 1, &IsIapInitialized};
constexpr ModuleFunction kDoFillBillTest{"DoFillBillTest", {"", "s"}, "", 0, &DoFillBillTest};
constexpr ModuleFunction kShowQA{"ShowQA", {""}, "", 0, &ShowQA};

// Takes the description as a template argument, which is why the descriptions are constexpr
// objects at namespace scope, and why the whole table can be built at compile time.
template <const ModuleFunction& Function>
constexpr LuaMethod Row() {
  return ModuleBinder::Row<kPlatformSDKModule, Function>();
}

// The table scripts are bound from; a description without a row here stays invisible to them.
// InitializeIAP is written out by hand because its description is named "InitIAP": the row borrows
// only the function and sets the name scripts call.
constexpr LuaMethod kRows[] = {
    Row<kRegisterCallback>(),
    Row<kGetPlatformType>(),
    Row<kInitialize>(),
    Row<kLogin>(),
    Row<kGetLoginStatus>(),
    Row<kCheckLoginStatus>(),
    Row<kCheckAutoLogin>(),
    Row<kLogout>(),
    Row<kLogoutDirectly>(),
    Row<kAccountConversion>(),
    Row<kUnregister>(),
    Row<kEnablePush>(),
    Row<kGetPushStatus>(),
    Row<kShowCustomerCenter>(),
    Row<kShowAnnouncement>(),
    Row<kShowInAppWeb>(),
    Row<kShowFeskCafe>(),
    Row<kShowPromotion>(),
    Row<kShowGachaOdds>(),
    Row<kShowCoupon>(),
    Row<kGetCustomData>(),
    Row<kIsGoogleGameLogined>(),
    Row<kGoogleGameLogin>(),
    Row<kGoogleGameLogout>(),
    Row<kShowGoogleAchievementView>(),
    Row<kCompleteGoogleAchievement>(),
    Row<kSetGoogleAchievementCompletionLevel>(),
    Row<kGetLoginJson>(),
    Row<kUploadRoleInfo>(),
    Row<kSetBreakPoint>(),
    Row<kIsPlatformExitGame>(),
    Row<kExitGame>(),
    Row<kSendSingularEvent>(),
    LuaMethod{"InitializeIAP", Row<kInitializeIAP>().func},
    Row<kDoPurchase>(),
    Row<kCleanPurchaseInfo>(),
    Row<kProcessPurchaseCache>(),
    Row<kSetPostType>(),
    Row<kSetProductIds>(),
    Row<kIsIapInitialized>(),
    Row<kDoFillBillTest>(),
    Row<kShowQA>(),
};
// Stops the build when a row is added or lost by accident; a deliberate change has to update the
// number too. It counts rows only, so it does not notice a description that was never listed.
static_assert(std::size(kRows) == 42);

// Built from kRows on first use and kept for the life of the process, so PrepareRows and Register
// see the same list.
ModuleRows& List() {
  static ModuleRows rows(kRows);
  return rows;
}

}  // namespace

// Only passes on the address of Register; nothing is added to a Lua state until the script manager
// calls it.
void PlatformSDKWrap::Install() { LuaScriptMgr::AddManualBinder(&PlatformSDKWrap::Register); }
void PlatformSDKWrap::Register(lua_State* L) { List().Register(L, "PlatformSDK"); }
// Answers the constant table, not the list behind Register, so the span stays valid for the whole
// run and PrepareRows does not affect it.
std::span<const LuaMethod> PlatformSDKWrap::Rows() { return kRows; }
// Acts on the list Register reads, so for a new Lua state it belongs before that state's Register
// call.
void PlatformSDKWrap::PrepareRows() { List().Prepare(); }

}  // namespace client
