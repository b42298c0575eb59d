// The report writers: every table is rewritten whole, UTF-8 with a byte-order mark, one row per
// line with the Windows line ending the reports have always had.
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "datacheck/DataCheckPaths.h"
#include "datacheck/GameDataCheckMan.h"
#include "world/SceneConfig.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// The report stream is opened in binary mode, so these two characters reach the file as written; a
// text-mode stream on Windows would expand the \n again and leave \r\r\n.
constexpr const char* kLineEnd = "\r\n";

// A cell as RFC 4180 wants it: a comma, a quote or a line break would otherwise split or shift
// the row, so such a cell is quoted with its quotes doubled; every other cell stays as it is.
std::string Cell(const std::string& value) {
  // An empty value has nothing to quote and comes back empty, so a blank column shows as two
  // commas side by side. A value a,b becomes "a,b", and say "hi" becomes "say ""hi""".
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string Cell(int32_t value) { return std::to_string(value); }

// Floats in the shortest general form, as 1000 or 512.5.
std::string Cell(float value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: 512.5 stays 512.5, while 1234567
  // becomes 1.23457e+06. Sign and exponent included, that fits well within 32 characters.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// One report being written: the constructor replaces the file, Row and Line append to it, and
// Close tells whether the writing worked. A writer has to end with Close, because the stream's
// destructor would drop a late write error silently.
class CsvFile {
 public:
  explicit CsvFile(const std::string& fileName) {
    const fs::path folder = DataCheckPaths::ReportFolder();
    std::error_code ec;
    // The result is not tested here, and the remove below overwrites ec; a folder that could not
    // be made shows up when the file cannot be opened.
    fs::create_directories(folder, ec);
    path_ = folder / fs::path(fileName);
    // Removing a file that does not exist leaves ec clear, so a first run passes. An old report
    // that cannot be deleted stops the run here, with the system's reason in the message.
    fs::remove(path_, ec);
    if (ec) throw std::runtime_error("cannot replace the report " + path_.string() + ": " + ec.message());
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot write the report " + path_.string());
    // The byte-order mark has to be the first three bytes of the file, so it is written before a
    // row can be.
    out_ << "\xEF\xBB\xBF";
  }
  // Joins the cells with commas and ends the line. Nothing is escaped here, so callers pass free
  // text through Cell first; text that is already quoted or is a plain constant can go in
  // directly.
  void Row(std::initializer_list<std::string> cells) {
    bool first = true;
    for (const std::string& cell : cells) {
      if (!first) out_ << ',';
      out_ << cell;
      first = false;
    }
    out_ << kLineEnd;
  }
  // Writes the text as it stands, without quoting. It serves the fixed header rows and the
  // plain-text report.
  void Line(const std::string& text) { out_ << text << kLineEnd; }
  bool Close() {
    // Closing flushes what is still buffered, and the stream keeps the failure state of earlier
    // writes, so the single test after it covers the whole file. The result is true or an
    // exception, not false.
    out_.close();
    if (!out_) throw std::runtime_error("cannot write the report " + path_.string());
    return true;
  }

 private:
  fs::path path_;
  std::ofstream out_;
};

// Gives nullptr for a value outside the four enumerators, which scene data can hold as a bare
// number; WriteText then prints the number instead.
const char* SceneTypeName(SceneType type) {
  switch (type) {
    case SceneType::ENSceneType_Neither: return "ENSceneType_Neither";
    case SceneType::ENSceneType_RegionSplit: return "ENSceneType_RegionSplit";
    case SceneType::ENSceneType_BlockSplit: return "ENSceneType_BlockSplit";
    case SceneType::ENSceneType_Both: return "ENSceneType_Both";
  }
  return nullptr;
}

}  // namespace

// Writes key and number without a header row. Entries with an empty key are left out, and an empty
// map still replaces the old report with a file holding just the byte-order mark.
bool GameDataCheckMan::WriteCsvFile(const std::string& fileName, const OrderedMap<int32_t>& map) {
  CsvFile file(fileName);
  for (const auto& [key, value] : map) {
    if (!key.empty()) file.Row({Cell(key), Cell(value)});
  }
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName, const OrderedMap<std::string>& map) {
  CsvFile file(fileName);
  for (const auto& [key, value] : map) {
    if (!key.empty()) file.Row({Cell(key), Cell(value)});
  }
  return file.Close();
}

// Rows are the key, the class name and a 1 or 0 for isReferenced. The flag is read at the time of
// writing, so the reference search has to be finished before this is called.
bool GameDataCheckMan::WriteCsvFile(const std::string& fileName,
                                    const std::map<std::string, std::shared_ptr<CLuaClass>, CultureLess>& list) {
  CsvFile file(fileName);
  for (const auto& [key, luaClass] : list) {
    if (key.empty()) continue;
    // An entry without a class still gets its row, with an empty name and 0.
    const bool referenced = luaClass && luaClass->isReferenced;
    file.Row({Cell(key), Cell(luaClass ? luaClass->strName : std::string()), referenced ? "1" : "0"});
  }
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName,
                                    const std::vector<StaticMeshResourceCheck::CMeshEntry>& list) {
  CsvFile file(fileName);
  file.Line("meshName,parent,meshFaces");
  for (const auto& mesh : list) {
    if (!mesh.name.empty()) file.Row({Cell(mesh.name), Cell(mesh.parent), Cell(mesh.faces)});
  }
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName,
                                    const OrderedMap<StaticMeshResourceCheck::CBlockMeshInfo>& prefabs,
                                    const OrderedMap<StaticMeshResourceCheck::CBlockMeshInfo>& blocks) {
  CsvFile file(fileName);
  file.Line("meshName,meshFaces");
  // The loop runs over pointers so that neither map is copied. Prefab rows come first, and a key
  // present in both maps gives two rows.
  for (const auto* map : {&prefabs, &blocks}) {
    for (const auto& [key, info] : *map) {
      if (!key.empty()) file.Row({Cell(key), Cell(info.CalcTotalFaces())});
    }
  }
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName, const std::vector<CDetailTextureInfo>& list) {
  CsvFile file(fileName);
  file.Line("prefabName,gameobjName,textureName,width,height");
  for (const auto& t : list) {
    if (!t.textureName.empty()) {
      file.Row({Cell(t.prefabName), Cell(t.goName), Cell(t.textureName), Cell(t.width), Cell(t.height)});
    }
  }
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName, const std::vector<CSimpleTextureInfo>& list) {
  CsvFile file(fileName);
  file.Line("texName,width,height");
  for (const auto& t : list) {
    if (!t.textureName.empty()) file.Row({Cell(t.textureName), Cell(t.width), Cell(t.height)});
  }
  return file.Close();
}

// Writes one row per shader, with the keyword lists folded into a single cell. The lists {A, B},
// {} and {C} become "A B ", a line break, then "C ".
bool GameDataCheckMan::WriteCsvFile(const std::string& fileName,
                                    const std::map<std::string, ShaderResourceCheck::CShaderEntry, CultureLess>& map) {
  CsvFile file(fileName);
  for (const auto& [key, entry] : map) {
    std::string keywords;
    for (size_t i = 0; i < entry.keywordList.size(); ++i) {
      bool took = false;
      for (const std::string& keyword : entry.keywordList[i]) {
        // An empty keyword would add a stray blank, and one holding a line break would look like
        // the start of another list, so both are passed over.
        if (keyword.empty() || keyword.find_first_of("\r\n") != std::string::npos) continue;
        keywords += keyword + " ";
        took = true;
      }
      // A break is added only after a list that gave at least one keyword and is not the last, so
      // an empty list leaves no blank line in the cell.
      if (took && i + 1 < entry.keywordList.size()) keywords += "\n";
    }
    // The keyword cell is always quoted: it spans one physical line per keyword list.
    file.Row({Cell(key), "\"" + keywords + "\""});
  }
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName,
                                    const std::vector<ShaderResourceCheck::CUsedShaderEntry>& list) {
  CsvFile file(fileName);
  file.Line("shaderName,matName,goName,prefabName");
  // Unlike the mesh and texture writers, this one keeps entries whose names are empty.
  for (const auto& e : list) file.Row({Cell(e.shaderName), Cell(e.matName), Cell(e.goName), Cell(e.prafabName)});
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName, const std::vector<OrderedMap<STextureInfo2Set>>& list) {
  CsvFile file(fileName);
  file.Line("texName,prefabName,gameobjName,materialName,shaderName");
  for (const auto& map : list) {
    for (const auto& [texture, uses] : map) {
      // One row per use: a texture with no uses gives no row, and a texture found in several maps
      // of the list is written again for each of them.
      for (const STextureInfo2& use : uses) {
        file.Row({Cell(texture), Cell(use._PrefabName), Cell(use._GoName), Cell(use._MaterialName),
                  Cell(use._ShaderName)});
      }
    }
  }
  return file.Close();
}

bool GameDataCheckMan::WriteCsvFile(const std::string& fileName,
                                    const std::map<std::string, std::vector<CDetailTerrainInfo>, CultureLess>& map) {
  CsvFile file(fileName);
  file.Line("PrefabName,TerrainName,terrainX,terrainZ,basemapResolution,alphamapResolution");
  for (const auto& [key, terrains] : map) {
    for (const CDetailTerrainInfo& t : terrains) {
      // terrainSize has two components, and its y fills the terrainZ column. The key is repeated
      // on the row of each of its terrains.
      file.Row({Cell(key), Cell(t.terrainName), Cell(t.terrainSize.x), Cell(t.terrainSize.y),
                Cell(t.terrainBaseTexResolution), Cell(t.terrainAlphaTexResolution)});
    }
  }
  return file.Close();
}

// Writes an indented text listing rather than a table: the key on its own line, the settings one
// tab in, and list elements two tabs in. Nothing is quoted, so a comma or line break in a name
// appears as it is.
bool GameDataCheckMan::WriteText(const std::string& fileName,
                                 const std::map<std::string, const SceneConfig*, CultureLess>& map) {
  CsvFile file(fileName);
  for (const auto& [key, config] : map) {
    file.Line(key);
    // A key without a config keeps its line, so the scene is still visible in the report.
    if (config == nullptr) continue;
    const SceneConfig& c = *config;
    const char* type = SceneTypeName(c._SceneType);
    file.Line("\t BundleName: " + c.BundleName);
    file.Line("\t SceneType: " + (type != nullptr ? std::string(type) : std::to_string(static_cast<int>(c._SceneType))));
    file.Line("\t LightRegionName: " + c._LightRegionName);
    file.Line("\t TexCount: " + std::to_string(c._TexCount));
    // Modes 0 and 1 are written by name; another value is written as its number, so unexpected
    // data stays readable.
    const int mode = c._LightmapConfig._LightmapMode;
    file.Line("\t LightmapsConfig._LightmapMode: " +
              (mode == 0 ? std::string("NonDirectional") : mode == 1 ? std::string("CombinedDirectional") : std::to_string(mode)));
    file.Line("\t LightmapsConfig._LightmapBundleName: " + c._LightmapConfig._LightmapBundleName);
    file.Line("\t LightmapsConfig._LightmapAssetName: " + c._LightmapConfig._LightmapAssetName);
    file.Line("\t LightmapsConfig._MeshLightmapInfos: " + std::to_string(c._LightmapConfig._MeshLightmapInfos.size()));
    file.Line("\t LightmapsConfig._TerrainLightmapInfos: " + std::to_string(c._LightmapConfig._TerrainLightmapInfos.size()));
    file.Line("\t _RegionIdGroup.Count: " + std::to_string(c._RegionIdGroup.size()));
    // The elements follow directly after the line with their count, one per line, their ids in the
    // order morning, day, dusk, night, rain, snow.
    for (const RegionWeatherConfig& g : c._RegionIdGroup) {
      std::ostringstream line;
      line << "\t\t " << g.MorningID << ',' << g.DayID << ',' << g.DuskID << ',' << g.NightID << ',' << g.RainID << ','
           << g.SnowID;
      file.Line(line.str());
    }
    file.Line("\t _BlockPositionList.Count: " + std::to_string(c._BlockPositionList.size()));
    for (const CPositionSetting& b : c._BlockPositionList) {
      std::ostringstream line;
      // The light index and region arrays are given by size only, which keeps each block on one
      // line.
      line << "\t\t " << b._BlockName << ',' << b._ShowDistance << ',' << b._SceneQuality << ','
           << b._LightIndexArray.size() << ',' << b._RegionArray.size() << ',' << b._EffectiveType;
      file.Line(line.str());
    }
  }
  return file.Close();
}

}  // namespace client
