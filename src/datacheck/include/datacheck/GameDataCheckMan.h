// Drives the offline data check: runs the eleven steps one after another as one step routine,
// shows their progress on the update panel, and offers the report helpers every step uses
// (text reports through the text logger, CSV tables and the scene-configuration listing).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "datacheck/CLuaClass.h"
#include "datacheck/CultureOrder.h"
#include "datacheck/OrderedMap.h"
#include "datacheck/ResourceCheckRecords.h"
#include "datacheck/TextureInfo.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
class TemplateAsset;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace client {

class SceneConfig;
struct TemplateResourceRecord;

class GameDataCheckMan : public Singleton<GameDataCheckMan> {
 public:
  GameDataCheckMan();
  ~GameDataCheckMan();

  bool bIsUpdateSucceed = false;
  engine::Handle<engine::ui::Text> pTextDescription;
  engine::Handle<engine::ui::Slider> pSliderPart;
  engine::Handle<engine::ui::Slider> pSliderAll;
  engine::Handle<engine::SceneObject> Frame_EnterGame;
  bool _InCheckMissing = false;
  float _TotalCheck = 12.0f;

  engine::Routine UpdateRoutine();

  void SetPartProgress(float p);
  void SetAllProgress(float p);
  void SetDesc(const std::string& text);
  void SetUpdateSucceed() { bIsUpdateSucceed = true; }
  // What the panel shows, also when the run has no panel.
  float PartProgress() const { return partProgress_; }
  float AllProgress() const { return allProgress_; }
  const std::string& Desc() const { return desc_; }

  // What the run did, in order: the steps it ran with the overall progress each left behind,
  // and the pauses between steps.
  struct RunRecord {
    std::vector<int> steps;
    std::vector<float> overallAfterStep;
    int pauses = 0;
  };
  const RunRecord& Record() const { return record_; }
  // The step that is running (0 between steps), and the starter that runs step n ("" for none).
  int CurrentStep() const { return currentStep_; }
  static const char* StepStarter(int step);

  // Data files the template readers could not read whole during the run, by the readers' own
  // messages. The steps that read data files take the messages met since the last take into
  // their text report; the whole list stays for the program's exit status.
  const std::vector<std::string>& DamagedDataFiles() const { return damagedDataFiles_; }
  std::string TakeDataFileErrors();
  static bool IsDataFileError(const std::string& message);

  void ClearLogFile(const std::string& fileName);
  void LogReport(const std::string& text);
  void ProcessExceptionReport(const std::string& condition, const std::string& stackTrace, engine::LogType type);
  static bool IsPOT(uint32_t x) { return x != 0 && (x & (x - 1)) == 0; }

  engine::Routine CheckAssetBundle(int step, std::string logFile);
  engine::Routine CheckMissingComponent(int step, std::string logFile);
  engine::Routine CheckAnimatorUsed(int step, std::string csvFile);
  engine::Routine CheckLuaPrefab(int step, std::string logFile, std::string csvFile);
  engine::Routine CheckLuaQuest(int step, std::string logFile);
  engine::Routine CheckSceneResource(int step, std::string logFile, std::string terrainInfoCsvFile,
                                     std::string duplicateTextureFile);
  engine::Routine CheckSceneConfig(int step, std::string logFile, std::string sceneConfigOutputTxt);
  engine::Routine CheckStaticMeshResource(int step, std::string logFile, std::string csvFile, std::string csvFile2);
  engine::Routine CheckSceneAsset(std::string scenePath);
  engine::Routine CheckSceneConfigAsset(std::string scenePath);
  engine::Routine CheckStaticMeshAsset(std::string scenePath);
  engine::Routine CheckCharacterResource(int step, std::string logFile, std::string largeCsvFile,
                                         std::string noStandardCsvFile, std::string largeTextureCsvFile,
                                         std::string rwTextureCsvFile, std::string noCompressTextureFile,
                                         std::string duplicateTextureFile);
  engine::Routine CheckCharacterAsset(std::string assetPath);
  engine::Routine CheckSfxResource(int step, std::string logFile, std::string largeCsvFile,
                                   std::string noStandardCsvFile, std::string largeTextureCsvFile,
                                   std::string rwTextureCsvFile, std::string noCompressTextureFile,
                                   std::string duplicateTextureFile);
  engine::Routine CheckSfxAsset(std::string assetPath);
  engine::Routine CheckShaderResource(int step, std::string logFile_InternalError, std::string logFile_Standard,
                                      std::string logFile_GrabPass, std::string logFile_TessmarkParticle,
                                      std::string logFile_DistortionL3, std::string logFile_DistortionNoL3,
                                      std::string logFile_DepthTexture, std::string logFile_CutoutBorder,
                                      std::string logFile_NoOutput, std::string sceneCsv, std::string characterCsv,
                                      std::string sfxCsv, std::string csvFile);
  engine::Routine CheckShader_SceneAsset(std::string assetPath);
  engine::Routine CheckShader_CharacterAsset(std::string assetPath);
  engine::Routine CheckShader_SfxAsset(std::string assetPath);

  void LoadShaderList();
  void BuildShaderList(const engine::TemplateAsset* shaderListObj);

  // The report writers: each replaces the file in the report folder and answers true.
  bool WriteCsvFile(const std::string& fileName, const OrderedMap<int32_t>& map);                             // 1
  bool WriteCsvFile(const std::string& fileName, const OrderedMap<std::string>& map);                         // 2
  bool WriteCsvFile(const std::string& fileName,
                    const std::map<std::string, std::shared_ptr<CLuaClass>, CultureLess>& list);              // 3
  bool WriteCsvFile(const std::string& fileName, const std::vector<StaticMeshResourceCheck::CMeshEntry>& list);  // 4
  bool WriteCsvFile(const std::string& fileName, const OrderedMap<StaticMeshResourceCheck::CBlockMeshInfo>& prefabs,
                    const OrderedMap<StaticMeshResourceCheck::CBlockMeshInfo>& blocks);                     // 5
  bool WriteCsvFile(const std::string& fileName, const std::vector<CDetailTextureInfo>& list);                 // 6
  bool WriteCsvFile(const std::string& fileName, const std::vector<CSimpleTextureInfo>& list);                 // 7
  bool WriteCsvFile(const std::string& fileName,
                    const std::map<std::string, ShaderResourceCheck::CShaderEntry, CultureLess>& map);        // 8
  bool WriteCsvFile(const std::string& fileName, const std::vector<ShaderResourceCheck::CUsedShaderEntry>& list);  // 9
  bool WriteCsvFile(const std::string& fileName, const std::vector<OrderedMap<STextureInfo2Set>>& list);        // 10
  bool WriteCsvFile(const std::string& fileName,
                    const std::map<std::string, std::vector<CDetailTerrainInfo>, CultureLess>& map);         // 11
  bool WriteText(const std::string& fileName, const std::map<std::string, const SceneConfig*, CultureLess>& map);  // 12

 private:
  float partProgress_ = 0.0f;
  float allProgress_ = 0.0f;
  std::string desc_;
  engine::Log::HandlerId logHook_ = 0;
  engine::Log::Subscription dataFileHook_;
  std::vector<std::string> damagedDataFiles_;
  size_t dataFileErrorsTaken_ = 0;
  int currentStep_ = 0;
  RunRecord record_;

  engine::Routine RunStep(int step, engine::Routine routine);
  // The walk of the scene steps: each scene of `paths` in turn, with its status line and progress.
  engine::Routine WalkScenes(OrderedSet paths, std::function<engine::Routine(std::string)> perScene);
  // One scene of a walk: its load (or the load failure in `errors`), its working copy and check,
  // then `after` while the copy still lives.
  engine::Routine WalkOneScene(std::string scenePath, std::string& errors,
                               std::function<engine::Routine(std::string, engine::SceneObject*)> check,
                               std::function<void()> after);
  // The walk of the template steps: each asset of `paths` in turn, its status line named by the
  // file name after `desc`.
  engine::Routine WalkAssets(std::vector<std::string> paths, std::string desc,
                             std::function<engine::Routine(std::string)> perAsset);
  // One template of a walk: its working copy handed to `check`. An asset that does not load is
  // named in `failures` when one is given; one that is no template is handed over as null when
  // `examineOthers`, skipped otherwise.
  engine::Routine WithTemplateCopy(std::string path, std::string* failures, bool examineOthers,
                                   std::function<engine::Routine(engine::SceneObject*)> check);
  // The frame of the character and effect steps; the reports are named in the order they are written.
  struct TemplateStepTexts {
    std::string first, perAsset, last;
  };
  struct TemplateReports {
    std::string log, large, noStandard, largeTexture, readWrite, noCompress, duplicate;
  };
  engine::Routine RunTemplateStep(int step, TemplateStepTexts texts, TemplateResourceRecord& record,
                                  std::function<void()> init, std::function<engine::Routine(std::string)> perAsset,
                                  TemplateReports files);
  // The step ends of the scene walk: the copies' assets released, then the text report.
  engine::Routine EndSceneStep(int step, const std::string& errors, std::string endText);
 public:
  // The end every step shares: the overall progress of step n is n / 12, the step slider full.
  engine::Routine FinishStep(int step, std::string endText);
 private:
  engine::Routine Pause();
};

}  // namespace client
