/*
 * Collects the function rows of the client's separate areas (camera, fx, ui, sound, world and
 * others) into the one list behind GameUtilWrap, group by group, and then installs the host
 * modules. Each group supplies its own rows through a static Rows(), so this code holds no
 * function names itself, and a new group reaches the list through one more AddRows call in
 * Install.
 */
#include "gameutil/GameUtilModule.h"

#include "camera/GameUtilCamera.h"
#include "camera/input/GameUtilInput.h"
#include "cutscene/GameUtilCutscene.h"
#include "entity/GameUtilEntity.h"
#include "appearance/GameUtilAppearance.h"
#include "diagnostics/GameUtilDiagnostics.h"
#include "fx/FxCacheWrap.h"
#include "fx/GameUtilFx.h"
#include "fx/GameUtilUISfx.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/modules/HostModules.h"
#include "session/GameUtilSession.h"
#include "sound/GameUtilSound.h"
#include "templates/GameUtilTemplates.h"
#include "ui/GameUtilUi.h"
#include "ui/GameUtilWidgets.h"
#include "ui/GameUtilFeedback.h"
#include "ui/GameUtilImages.h"
#include "ui/GameUtilText.h"
#include "ui/GameUtilPlacement.h"
#include "world/GameUtilNavigation.h"
#include "world/GameUtilWorld.h"

namespace client {

void GameUtilModule::Install() {
  GameUtilWrap::AddRows(GameUtilTemplates::Rows());
  GameUtilWrap::AddRows(GameUtilSession::Rows());
  GameUtilWrap::AddRows(GameUtilWorld::Rows());
  GameUtilWrap::AddRows(GameUtilNavigation::Rows());
  GameUtilWrap::AddRows(GameUtilEntity::Rows());
  GameUtilWrap::AddRows(GameUtilAppearance::Rows());
  GameUtilWrap::AddRows(GameUtilCamera::Rows());
  // The camera group has a second step besides its rows: it also installs hooks of its own.
  GameUtilCamera::InstallLuaHooks();
  GameUtilWrap::AddRows(GameUtilInput::Rows());
  GameUtilWrap::AddRows(GameUtilFx::Rows());
  GameUtilWrap::AddRows(FxCacheWrap::Rows());
  GameUtilWrap::AddRows(GameUtilUISfx::Rows());
  GameUtilWrap::AddRows(GameUtilUi::Rows());
  GameUtilWrap::AddRows(GameUtilWidgets::Rows());
  GameUtilWrap::AddRows(GameUtilFeedback::Rows());
  GameUtilWrap::AddRows(GameUtilImages::Rows());
  GameUtilWrap::AddRows(GameUtilText::Rows());
  GameUtilWrap::AddRows(GameUtilPlacement::Rows());
  GameUtilWrap::AddRows(GameUtilSound::Rows());
  // GameUtilFootstep, like GameUtilScreenEffects further down, has no header of its own name
  // above; its declaration arrives through another include.
  GameUtilWrap::AddRows(GameUtilFootstep::Rows());
  GameUtilWrap::AddRows(GameUtilDiagnostics::Rows());
  GameUtilWrap::AddRows(GameUtilCutscene::Rows());
  GameUtilWrap::AddRows(GameUtilScreenEffects::Rows());
  HostModules::Install();
}

}  // namespace client
