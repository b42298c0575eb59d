/*
 * Reads the game's Lua sources as text and checks that the prefabs and UI controls they name
 * really exist. CheckLuaPrefab drives the run: Init sets the Lua folder, the Collect methods fill
 * the tables of prefab paths, control ids and classes, and the Check methods then load prefabs and
 * compare them with those tables. The tables and _ErrorString belong to the shared LuaPrefabCheck
 * instance, so each run clears them before filling them again. Problems gather in _ErrorString,
 * which becomes the log, while the prefabs used by panel classes go to a CSV file. The Lua is not
 * executed: matching is line by line, so a statement spread over several lines is not recognised
 * as one.
 */
#include "datacheck/LuaPrefabCheck.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "datacheck/AssetBundleCheck.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/DataCheckUtility.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/ui/RectTransform.h"
#include "ui/GUILinkHolder.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// Values in _ResPathUIPrefabMap are relative to this folder. The two are simply joined, so the
// closing slash is needed.
constexpr std::string_view kInterfaces = "Assets/Outputs/Interfaces/";

// Strips spaces and tabs at both ends and nothing else; text made only of those gives an empty
// string.
std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A file that cannot be opened reads as empty text, so it adds nothing to the tables. Binary mode
// keeps the \r characters, which ParsedLines removes.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file name without folder and last extension: "a/Panel_Bag.prefab" gives "Panel_Bag". This is
// what ties a prefab to its ObjectCfg table and a class file to the quoted names that refer to it.
std::string StemOf(const std::string& path) { return fs::path(path).stem().string(); }

// Looks at the immediate parent folder only; a file in a subfolder of ObjectCfg does not count.
bool InObjectCfgFolder(const fs::path& file) { return file.parent_path().filename() == "ObjectCfg"; }

}  // namespace

// Splits the source into lines with Lua comments removed, as the common first step of all the
// parsers here. Lines inside a block comment are left out altogether, so positions in the result
// are not line numbers of the file. Empty source gives one empty line.
std::vector<std::string> LuaPrefabCheck::ParsedLines(std::string_view source) {
  std::vector<std::string> lines;
  bool inBlock = false;
  size_t at = 0;
  while (at <= source.size()) {
    size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    // The line that opens a block without closing it is dropped whole. A line holding "]]" ends
    // the block and goes on to the cut below, so "--[[ note ]]" on one line becomes an empty line
    // and the next line is read normally.
    inBlock = (Has(line, "--[[") || inBlock) && !Has(line, "]]");
    if (inBlock) continue;
    // Without a "--" the position is npos, and substr then keeps the whole line.
    const size_t comment = line.find("--");
    lines.emplace_back(line.substr(0, comment));
    if (end == source.size()) break;
  }
  return lines;
}

int LuaPrefabCheck::GetNumberOfChars(std::string_view text, char c) {
  int count = 0;
  for (const char x : text) count += x == c ? 1 : 0;
  return count;
}

// Finds the last quote of either kind before end. The position end must itself lie inside the
// text, so a path that runs to the very end of the line, with no closing quote after it, gives no
// result.
std::optional<size_t> LuaPrefabCheck::GetStartQuoteIndex(std::string_view text, size_t end) {
  if (end < 1 || end >= text.size()) return std::nullopt;
  const size_t q = text.substr(0, end).find_last_of("'\"");
  if (q == std::string_view::npos) return std::nullopt;
  return q;
}

// The empty last component makes the path end in a slash, which the Collect methods rely on when
// they append "GUI/" directly. This has to run before them.
void LuaPrefabCheck::Init() { _LuaBasePath = (DataCheckPaths::GameResPath() / "Lua" / "").generic_string(); }

// Compares the bare file name, so an entry in _IgnoreLuaFiles applies in whatever folder the file
// lies.
bool LuaPrefabCheck::IsIgnored(const fs::path& file) const {
  const std::string name = file.filename().string();
  for (const std::string& ignored : _IgnoreLuaFiles) {
    if (ignored == name) return true;
  }
  return false;
}

// The quoted template path that ends a ".prefab" on the line, if the line has an opening quote.
static std::optional<std::string> QuotedPrefab(const std::string& line) {
  const size_t at = line.find(".prefab");
  if (at == std::string::npos) return std::nullopt;
  // 7 is the length of ".prefab". In Load("UI/a.prefab") the extension starts at 10, so e is 17;
  // the quote before it is at 5, and the 11 characters from 6 on are UI/a.prefab.
  const size_t e = at + 7;
  const std::optional<size_t> q = LuaPrefabCheck::GetStartQuoteIndex(line, e);
  if (!q) return std::nullopt;
  return line.substr(*q + 1, e - *q - 1);
}

// Sorts the prefab lines of ResPath.lua. A plain assignment, with one '=' and exactly two quotes
// of one kind, becomes a named UI path if it mentions Panel_ or UI_, and is otherwise passed over.
// Lines of another shape give their quoted path to _ResPathNoUIPrefabSet, which CheckLuaPrefab
// loads directly.
void LuaPrefabCheck::ParseResPath(std::string_view source) {
  for (const std::string& line : ParsedLines(source)) {
    if (!Has(line, ".prefab")) continue;
    const int doubles = GetNumberOfChars(line, '"');
    const int singles = GetNumberOfChars(line, '\'');
    if (GetNumberOfChars(line, '=') == 1 && (doubles == 2 || singles == 2)) {
      if (!Has(line, "Panel_") && !Has(line, "UI_")) continue;
      const size_t eq = line.find('=');
      const size_t quote = doubles > 0 ? line.find('"') : line.find('\'');
      const size_t end = line.find(".prefab");
      // An extension that stands before the quote is not part of the quoted path, and the unsigned
      // length computed below would wrap around.
      if (end < quote) continue;
      // The key is the constant's name, which classes later refer to as PATH.name. For Panel_Bag =
      // "Panel_Bag.prefab" the quote is at 12 and the extension at 22, so 22 + 7 - 12 - 1 = 16
      // characters are taken.
      _ResPathUIPrefabMap.TryAdd(Trim(std::string_view(line).substr(0, eq)),
                                 Trim(std::string_view(line).substr(quote + 1, end + 7 - quote - 1)));
      continue;
    }
    if (const std::optional<std::string> path = QuotedPrefab(line)) _ResPathNoUIPrefabSet.Add(*path);
  }
}

// Outside ResPath.lua no names are kept: a quoted prefab path is only remembered so that loading
// it can be tried.
void LuaPrefabCheck::ParseOtherLuaFile(std::string_view source) {
  for (const std::string& line : ParsedLines(source)) {
    if (!Has(line, ".prefab")) continue;
    if (const std::optional<std::string> path = QuotedPrefab(line)) _LuaPrefabSet.Add(*path);
  }
}

// Reads one table of control ids, where a line such as Btn_OK = 12, gives Btn_OK the id 12. Only
// lines with exactly one '=' and one ',' are taken for entries, which passes over headers, braces
// and entries without a comma. The name is the file's stem, under which the Check methods look the
// table up.
void LuaPrefabCheck::ParseObjectCfg(const std::string& name, std::string_view source) {
  OrderedMap<int32_t> ids;
  for (const std::string& line : ParsedLines(source)) {
    if (GetNumberOfChars(line, '=') != 1 || GetNumberOfChars(line, ',') != 1) continue;
    if (Has(line, "\"") && Has(line, "'")) continue;
    const size_t eq = line.find('=');
    const size_t comma = line.rfind(',');
    if (comma < eq) continue;
    const std::string control = Trim(std::string_view(line).substr(0, eq));
    const std::string idText = Trim(std::string_view(line).substr(eq + 1, comma - eq - 1));
    int32_t id = 0;
    const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // Testing end as well as error refuses text with a number only at its start, such as 12a.
    // Empty text and a number too large for int32_t are refused through error.
    if (error != std::errc() || end != idText.data() + idText.size()) {
      // A control without its id would be checked as missing from every panel that names it, so
      // the table is refused and the run ends here.
      throw std::runtime_error("ObjectCfg " + name + ": the id of " + control + " is not an integer: " + idText);
    }
    // A control repeated with the same id is accepted quietly. With a different id the first one
    // stands, and the conflict goes to the engine log, not to _ErrorString.
    if (const int32_t* known = ids.Find(control)) {
      if (*known != id) engine::Log::Error("ObjectCfg Error!");
      continue;
    }
    ids.TryAdd(control, id);
  }
  if (_ObjectCfgMap.Contains(name)) {
    // Tables are found by name alone: with two of one name a panel would be checked against
    // whichever was listed first, so the run ends here.
    throw std::runtime_error("ObjectCfg " + name + " is given twice, in two folders");
  }
  _ObjectCfgMap.TryAdd(name, std::move(ids));
}

void LuaPrefabCheck::CollectPrefabs() {
  // The instance outlives a run, so paths from an earlier one would otherwise be checked again.
  _ResPathNoUIPrefabSet.clear();
  _LuaPrefabSet.clear();
  _ResPathUIPrefabMap.clear();
  std::vector<std::string> files;
  DataCheckUtility::ListFiles(fs::path(_LuaBasePath), ".lua", files);
  for (const std::string& file : files) {
    const fs::path path = fs::path(file);
    if (IsIgnored(path)) continue;
    const std::string text = ReadText(path);
    if (path.filename() == "ResPath.lua") {
      ParseResPath(text);
    } else {
      ParseOtherLuaFile(text);
    }
  }
}

void LuaPrefabCheck::CollectObjectCfgs() {
  _ObjectCfgMap.clear();
  std::vector<std::string> files;
  // IsIgnored is not consulted here: each listed file is read as an id table.
  DataCheckUtility::ListFiles(fs::path(_LuaBasePath + "GUI/ObjectCfg/"), ".lua", files);
  for (const std::string& file : files) ParseObjectCfg(StemOf(file), ReadText(fs::path(file)));
}

void LuaPrefabCheck::CollectLuaClasses() {
  _MapLuaClass.clear();
  std::vector<std::string> files;
  DataCheckUtility::ListFiles(fs::path(_LuaBasePath + "GUI/"), ".lua", files);
  for (const std::string& file : files) {
    const fs::path path = fs::path(file);
    // The id tables below GUI are left to CollectObjectCfgs.
    if (IsIgnored(path) || InObjectCfgFolder(path)) continue;
    BuildLuaClass(file, _MapLuaClass);
  }
}

// Reads the file once and goes over its text twice, first for Lplus.Class declarations and then
// for Lplus.Extend.
void LuaPrefabCheck::BuildLuaClass(const std::string& fileName, OrderedMap<std::shared_ptr<CLuaClass>>& /*classes*/) {
  const std::string text = ReadText(fs::path(fileName));
  BuildLuaClass0(fileName, text);
  BuildLuaClass1(fileName, text);
}

void LuaPrefabCheck::BuildLuaClass0(const std::string& fileName, std::string_view source) {
  ParseClassLines(fileName, source, 0);
}
void LuaPrefabCheck::BuildLuaClass1(const std::string& fileName, std::string_view source) {
  ParseClassLines(fileName, source, 1);
}

// The pointer is owned by _MapLuaClass and must not be kept beyond the next CollectLuaClasses,
// which clears the map. An unknown name gives nullptr.
CLuaClass* LuaPrefabCheck::GetLuaClass(const std::string& name) {
  std::shared_ptr<CLuaClass>* found = _MapLuaClass.Find(name);
  return found != nullptr ? found->get() : nullptr;
}

// The new class starts without name or file; the caller fills in what it knows.
CLuaClass* LuaPrefabCheck::AddLuaClass(const std::string& name) {
  return _MapLuaClass.TryAdd(name, std::make_shared<CLuaClass>()).get();
}

namespace {

// A class named on a declaration line: a new one takes the name and file; an existing one
// without a name takes them; an existing named one stays as it is.
CLuaClass* Declare(LuaPrefabCheck& check, const std::string& name, const std::string& fileName) {
  CLuaClass* found = check.GetLuaClass(name);
  if (found == nullptr) found = check.AddLuaClass(name);
  if (found->strName.empty()) {
    found->strName = name;
    found->fileName = fileName;
  }
  return found;
}

// The text between `open` and the next `close` after it, trimmed.
std::optional<std::string> Between(const std::string& line, std::string_view open, std::string_view close) {
  const size_t at = line.find(open);
  if (at == std::string::npos) return std::nullopt;
  const size_t start = at + open.size();
  const size_t end = line.find(close, start);
  if (end == std::string::npos) return std::nullopt;
  return Trim(std::string_view(line).substr(start, end - start));
}

std::optional<std::string> QuotedControl(const std::string& line, std::string_view call) {
  // The line must contain the call, which both callers test first; otherwise npos plus the length
  // would wrap to a wrong position.
  const size_t i = line.find(call) + call.size();
  if (i >= line.size() || (line[i] != '"' && line[i] != '\'')) return std::nullopt;
  const size_t j = line.find(')', i);
  // The name has to be a single quoted literal, directly between the parentheses and not empty. In
  // self:GetUIObject("Btn_OK") the quotes are at 17 and 24 and the parenthesis at 25, which leaves
  // the six characters of Btn_OK.
  if (j == std::string::npos || j < 1 || (line[j - 1] != '"' && line[j - 1] != '\'') || j - 1 <= i + 1) {
    return std::nullopt;
  }
  std::string name = Trim(std::string_view(line).substr(i + 1, j - 1 - (i + 1)));
  // Two dots mean Lua concatenation, so the real name is known only when the script runs and
  // cannot be checked here.
  if (Has(name, "..")) return std::nullopt;
  return name;
}

}  // namespace

// Goes through the lines keeping the class declared last in current, and gives it the controls and
// prefab path found after that. Pass 0 changes current only at Lplus.Class, pass 1 only at
// Lplus.Extend, and lines before the first such declaration are passed over. Both passes collect
// uses, so a file with either kind of declaration is covered.
void LuaPrefabCheck::ParseClassLines(const std::string& fileName, std::string_view source, int pass) {
  CLuaClass* current = nullptr;
  for (const std::string& line : ParsedLines(source)) {
    if (pass == 0 && Has(line, "Lplus.Class(")) {
      std::optional<std::string> name = Between(line, "Lplus.Class(\"", "\")");
      if (!name) name = Between(line, "Lplus.Class('", "')");
      if (name) current = Declare(*this, *name, fileName);
    } else if (pass == 1 && Has(line, "Lplus.Extend(")) {
      // 13 is the length of "Lplus.Extend(". In Lplus.Extend(CPanelBase, "CPanelBag") the text up
      // to the comma is the base, and the quoted text after it is the derived class.
      const size_t s = line.find("Lplus.Extend(") + 13;
      const size_t c = line.find(',', s);
      if (c == std::string::npos) continue;
      const bool doubled = line.find('"', c) != std::string::npos && line.find("\")", c) != std::string::npos;
      const bool singled = !doubled && line.find('\'', c) != std::string::npos && line.find("')", c) != std::string::npos;
      if (!doubled && !singled) continue;
      const char quote = doubled ? '"' : '\'';
      const std::string baseName = Trim(std::string_view(line).substr(s, c - s));
      CLuaClass* base = GetLuaClass(baseName);
      // Files come in no order of inheritance, so a base may be named before its own file is read.
      // It is entered now to give the parent link a target.
      if (base == nullptr) {
        base = AddLuaClass(baseName);
        // Because the name is set here, a later Declare leaves the entry as it is and its fileName
        // stays empty; CheckReferencedText treats such classes separately.
        base->strName = baseName;
      }
      const size_t open = line.find(quote, c);
      const size_t close = line.find(std::string(1, quote) + ")", open + 1);
      if (close == std::string::npos) continue;
      CLuaClass* derived = Declare(*this, Trim(std::string_view(line).substr(open + 1, close - open - 1)), fileName);
      derived->parent = base;
      current = derived;
    } else if (Has(line, "self:GetUIObject(")) {
      if (current == nullptr) continue;
      if (std::optional<std::string> name = QuotedControl(line, "self:GetUIObject(")) current->uiOjbectSet.Add(*name);
    } else if (Has(line, "self._Parent:GetUIObject(")) {
      // These controls belong to the panel that hosts this class, so they are kept apart and
      // checked against that panel's prefab in CheckUIParentClass.
      if (current == nullptr) continue;
      if (std::optional<std::string> name = QuotedControl(line, "self._Parent:GetUIObject(")) {
        current->uiParentOjbectSet.Add(*name);
      }
    } else if (GetNumberOfChars(line, '=') == 1 && Has(line, "._PrefabPath") && Has(line, "PATH.")) {
      // Requiring a single '=' keeps comparisons with == out of this branch.
      if (current == nullptr) continue;
      std::string value = Trim(std::string_view(line).substr(line.find('=') + 1));
      // What remains is the key used in _ResPathUIPrefabMap: PATH.Panel_Bag becomes Panel_Bag. A
      // later assignment in the same class replaces this one.
      for (size_t at = value.find("PATH."); at != std::string::npos; at = value.find("PATH.")) value.erase(at, 5);
      current->prefabPath = value;
    }
  }
}

// Follows the parent links upwards and compares names; the class itself is not compared, only its
// bases.
bool LuaPrefabCheck::IsParentContains(const CLuaClass& luaClass, std::string_view name) const {
  std::set<const CLuaClass*> seen{&luaClass};
  for (const CLuaClass* p = luaClass.parent; p != nullptr; p = p->parent) {
    // Declarations in the scripts can form a circle, which would keep this walk going for good.
    // Meeting a class twice ends it with a log entry and the answer no.
    if (!seen.insert(p).second) {
      engine::Log::Error("LuaPrefabCheck: the base classes of " + luaClass.strName + " loop at " + p->strName);
      return false;
    }
    if (p->strName == name) return true;
  }
  return false;
}

// Tries a prefab by loading it and, if it is a template, making one copy and destroying it again.
// Only a failed load is entered in _ErrorString; without a GameDataCheck instance the load is the
// whole test.
void LuaPrefabCheck::LoadAsset(const std::string& path) {
  const std::shared_ptr<engine::Asset> asset = AssetBundleCheck::Instance().LoadAsset(path);
  if (!asset) {
    _ErrorString += "asset 加载失败: " + path + "\n";
    return;
  }
  const auto* prefab = dynamic_cast<const engine::TemplateAsset*>(asset.get());
  GameDataCheck* owner = GameDataCheck::_Instance;
  if (prefab != nullptr && owner != nullptr) {
    owner->DestroyObjectX(&prefab->Template().Instantiate(owner->GetEngine()));
  }
}

namespace {

// Puts the class line ahead of the first problem found and does nothing on later calls. A class
// without problems thus leaves _ErrorString untouched, which matters because an empty string is
// what counts as a pass at the end.
struct Header {
  std::string& out;
  std::string text;
  bool written = false;
  void operator()() {
    if (!written) out += text;
    written = true;
  }
};

}  // namespace

// Checks a panel class against its prefab: the path is known, the asset loads, the root has a
// RectTransform, and each control has an id that the GUILinkHolder resolves. The result is the
// asset path, given even when the load fails, so the prefab still counts as used; it is empty if
// the class is no panel or its path is unknown.
std::string LuaPrefabCheck::CheckUIClass(const std::string& className, CLuaClass& luaClass) {
  if (!IsParentContains(luaClass, "CPanelBase") || luaClass.prefabPath.empty()) return {};
  const std::string* relative = _ResPathUIPrefabMap.Find(luaClass.prefabPath);
  if (relative == nullptr) {
    _ErrorString += "class: " + className + "\n";
    _ErrorString += "\tUI缺失prefab! class: " + className + ", PATH: " + luaClass.prefabPath + "\n";
    return {};
  }
  const std::string assetPath = std::string(kInterfaces) + *relative;
  const std::shared_ptr<engine::Asset> asset = AssetBundleCheck::Instance().LoadAsset(assetPath);
  // The cast of a null asset is null too, so a failed load and an asset of another type share one
  // message. The pointer is valid only as long as asset is held.
  const auto* prefab = dynamic_cast<const engine::TemplateAsset*>(asset.get());
  if (prefab == nullptr) {
    _ErrorString += "class: " + className + "\n";
    _ErrorString += "\tprefab asset 加载失败! class: " + className + ", PATH: " + luaClass.prefabPath +
                    ", prefab: " + assetPath + "\n";
    return assetPath;
  }
  Header header{_ErrorString, "class: " + className + "\n"};
  GameDataCheck* owner = GameDataCheck::_Instance;
  engine::SceneObject* copy = owner != nullptr ? &prefab->Template().Instantiate(owner->GetEngine()) : nullptr;
  // With no engine to make a copy in, the transform type recorded in the template's root is used
  // instead.
  const bool hasRect = copy != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&copy->GetTransform()) != nullptr
                                       : prefab->Template().Root().transformType == "RectTransform";
  if (!hasRect) {
    header();
    _ErrorString += "\tprefab asset 没有RectTransform! class: " + className + ", PATH: " + luaClass.prefabPath +
                    ", prefab: " + assetPath + "\n";
  }
  // A panel that asks for no controls needs neither an id table nor a holder.
  if (!luaClass.uiOjbectSet.empty()) {
    // The table has the same stem as the prefab: Panel_Bag.prefab is checked with
    // ObjectCfg/Panel_Bag.lua.
    const std::string cfgName = StemOf(assetPath);
    const OrderedMap<int32_t>* ids = _ObjectCfgMap.Find(cfgName);
    if (ids == nullptr) {
      header();
      _ErrorString += "\t找不到对应的ObjectCfg文件! class: " + className + ", cfgPath: " + cfgName + "\n";
    } else if (GUILinkHolder* holder = copy != nullptr ? copy->GetComponent<GUILinkHolder>() : nullptr; holder == nullptr) {
      header();
      _ErrorString += "\tprefab没有GUILinkHolder! class: " + className + ", prefab: " + assetPath + "\n";
    } else {
      for (const std::string& control : luaClass.uiOjbectSet) {
        const int32_t* id = ids->Find(control);
        if (id == nullptr) {
          header();
          _ErrorString += "\t找不到ObjectCfg项! class: " + className + ", uiObj: " + control + "\n";
        } else if (holder->GetUIObject(*id) == nullptr) {
          header();
          _ErrorString += "\tLinkHolder GetUIObject失败! class: " + className + ", uiObj: " + control +
                          ", id: " + std::to_string(*id) + "\n";
        }
      }
    }
  }
  // The holder belongs to the copy, so this has to come after the last GetUIObject.
  if (copy != nullptr) owner->DestroyObjectX(copy);
  return assetPath;
}

// Checks the controls a class requests through self._Parent, using the prefab and id table of its
// host panel. A class with no such controls, no listed host, or a host without a prefab path is
// passed over without a message.
void LuaPrefabCheck::CheckUIParentClass(const std::string& className, CLuaClass& luaClass) {
  if (luaClass.uiParentOjbectSet.empty()) return;
  const std::string* hostName = nullptr;
  // _ParentPairClass is a flat list, the class at even positions and its host right after it. The
  // bound i + 1 ignores an unpaired last entry, and if a class is listed twice the later host is
  // used.
  for (size_t i = 0; i + 1 < _ParentPairClass.size(); i += 2) {
    if (_ParentPairClass[i] == className) hostName = &_ParentPairClass[i + 1];
  }
  if (hostName == nullptr) return;
  CLuaClass* host = GetLuaClass(*hostName);
  if (host == nullptr || host->prefabPath.empty()) return;
  const std::string* relative = _ResPathUIPrefabMap.Find(host->prefabPath);
  if (relative == nullptr) {
    _ErrorString += "parent class: " + *hostName + "\n";
    _ErrorString += "\tUI缺失prefab! class: " + *hostName + ", PATH: " + host->prefabPath + "\n";
    return;
  }
  // The header is made only after the host's path is found; a missing path is reported above under
  // the host's name alone.
  Header header{_ErrorString, "class: " + className + " parent class: " + *hostName + "\n"};
  const std::string assetPath = std::string(kInterfaces) + *relative;
  const std::shared_ptr<engine::Asset> asset = AssetBundleCheck::Instance().LoadAsset(assetPath);
  if (dynamic_cast<const engine::TemplateAsset*>(asset.get()) == nullptr) {
    header();
    _ErrorString += "\tprefab asset 加载失败! class: " + *hostName + ", PATH: " + host->prefabPath +
                    ", prefab: " + assetPath + "\n";
    return;
  }
  const std::string cfgName = StemOf(assetPath);
  const OrderedMap<int32_t>* ids = _ObjectCfgMap.Find(cfgName);
  if (ids == nullptr) {
    header();
    _ErrorString += "\t找不到对应的ObjectCfg文件! class: " + className + ", parentClass: " + *hostName +
                    ", cfgPath: " + cfgName + "\n";
    return;
  }
  GameDataCheck* owner = GameDataCheck::_Instance;
  const auto* prefab = dynamic_cast<const engine::TemplateAsset*>(asset.get());
  engine::SceneObject* copy = owner != nullptr ? &prefab->Template().Instantiate(owner->GetEngine()) : nullptr;
  GUILinkHolder* holder = copy != nullptr ? copy->GetComponent<GUILinkHolder>() : nullptr;
  if (holder == nullptr) {
    header();
    _ErrorString += "\tprefab没有GUILinkHolder! class: " + className + ", parentClass: " + *hostName +
                    ", prefab: " + assetPath + "\n";
  } else {
    for (const std::string& control : luaClass.uiParentOjbectSet) {
      const int32_t* id = ids->Find(control);
      if (id == nullptr) {
        header();
        _ErrorString += "\t找不到ObjectCfg项! class: " + className + ", parentClass: " + *hostName +
                        ", uiObj: " + control + "\n";
      } else if (holder->GetUIObject(*id) == nullptr) {
        header();
        _ErrorString += "\tLinkHolder GetUIObject失败! class: " + className + ", parentClass: " + *hostName +
                        ", uiObj: " + control + ", id: " + std::to_string(*id) + "\n";
      }
    }
  }
  if (copy != nullptr) owner->DestroyObjectX(copy);
}

void LuaPrefabCheck::CheckReferenced(const std::string& fileName, OrderedMap<std::shared_ptr<CLuaClass>>& /*classes*/) {
  const fs::path path = fs::path(fileName);
  // The same files are left out as in CollectLuaClasses, so a mention in an ignored file or an id
  // table does not count as a use.
  if (IsIgnored(path) || InObjectCfgFolder(path)) return;
  CheckReferencedText(ReadText(path));
}

// Marks the classes that this text refers to. The index is rebuilt for each file from classes that
// have a prefab path and are not yet marked, so it shrinks as the run goes on.
void LuaPrefabCheck::CheckReferencedText(std::string_view source) {
  // A line names a class when its file stem stands between two quotes of one kind. Stems are
  // looked up by the text between consecutive quotes, so each line is read once whatever the
  // number of classes; a stem that itself holds a quote is searched for directly.
  std::unordered_map<std::string, std::vector<CLuaClass*>> byStem;
  std::vector<std::pair<CLuaClass*, std::pair<std::string, std::string>>> quotedStems;
  std::vector<CLuaClass*> withoutFile;
  for (auto& [name, luaClass] : _MapLuaClass) {
    if (luaClass->prefabPath.empty() || luaClass->isReferenced) continue;
    if (luaClass->fileName.empty()) {
      withoutFile.push_back(luaClass.get());
      continue;
    }
    const std::string stem = StemOf(luaClass->fileName);
    if (stem.find_first_of("'\"") == std::string::npos) {
      // A stem can stand for several classes, as one file may declare more than one, so a match
      // marks them all.
      byStem[stem].push_back(luaClass.get());
    } else {
      quotedStems.push_back({luaClass.get(), {"'" + stem + "'", "\"" + stem + "\""}});
    }
  }
  if (byStem.empty() && quotedStems.empty() && withoutFile.empty()) return;
  for (const std::string& line : ParsedLines(source)) {
    // A declaration quotes the class's own name, often the same as its file stem, and would make
    // the class count as used by itself.
    if (Has(line, "Lplus.Class") || Has(line, "Lplus.Extend")) continue;
    // A class whose declaring file is unknown cannot be told apart from any other: it counts
    // as referenced by every line that is looked at.
    for (CLuaClass* luaClass : withoutFile) luaClass->isReferenced = true;
    withoutFile.clear();
    // The two kinds of quote are searched separately, so each text looked up has the same quote on
    // both sides.
    for (const char quote : {'\'', '"'}) {
      size_t open = line.find(quote);
      while (open != std::string::npos) {
        const size_t close = line.find(quote, open + 1);
        if (close == std::string::npos) break;
        const auto found = byStem.find(line.substr(open + 1, close - open - 1));
        if (found != byStem.end()) {
          for (CLuaClass* luaClass : found->second) luaClass->isReferenced = true;
        }
        // The closing quote also serves as the next opening one. For "a","b" the texts looked up
        // are a, then the comma, then b, so a match does not depend on which quotes really open a
        // string.
        open = close;
      }
    }
    for (auto& [luaClass, quoted] : quotedStems) {
      if (Has(line, quoted.first) || Has(line, quoted.second)) luaClass->isReferenced = true;
    }
  }
}

// Runs the whole check as a routine spread over frames. The strings are taken by value because
// they are still needed after the caller's own may be gone. Each wait comes after the description
// is set, so the text can be shown before the slow work starts.
engine::Routine GameDataCheckMan::CheckLuaPrefab(int step, std::string logFile, std::string csvFile) {
  SetPartProgress(0.0f);
  SetDesc("检查LuaPrefab...");
  co_await engine::NextFrame{};

  ClearLogFile(logFile);
  LuaPrefabCheck& check = LuaPrefabCheck::Instance();
  check.Init();
  // The text of an earlier run would otherwise appear again in this report and prevent a pass.
  check._ErrorString.clear();
  // The checks below read all three sets of tables, so collecting has to be complete before the
  // first of them. Each method fills its own tables from the files.
  check.CollectPrefabs();
  check.CollectObjectCfgs();
  check.CollectLuaClasses();

  std::vector<std::string> prefabs(check._ResPathNoUIPrefabSet.begin(), check._ResPathNoUIPrefabSet.end());
  // A path found both in ResPath.lua and in another script appears twice and is tried twice.
  prefabs.insert(prefabs.end(), check._LuaPrefabSet.begin(), check._LuaPrefabSet.end());
  for (size_t i = 0; i < prefabs.size(); ++i) {
    SetDesc("正在检查 prefab： " + prefabs[i]);
    // With four prefabs the progress goes 0.25, 0.5, 0.75, 1; an empty list skips the loop, so
    // there is no division by zero.
    SetPartProgress(static_cast<float>(i + 1) / static_cast<float>(prefabs.size()));
    co_await engine::NextFrame{};
    check.LoadAsset(prefabs[i]);
  }

  std::map<std::string, std::shared_ptr<CLuaClass>, CultureLess> used;
  const size_t classCount = check._MapLuaClass.size();
  size_t count = 0;
  // The checks in this loop look classes up without adding any, so the map stays as it is across
  // the waits and count ends at classCount.
  for (auto& [name, luaClass] : check._MapLuaClass) {
    ++count;
    SetDesc("正在检查 UI： " + name);
    SetPartProgress(static_cast<float>(count) / static_cast<float>(classCount));
    co_await engine::NextFrame{};
    const std::string assetPath = check.CheckUIClass(name, *luaClass);
    // If several classes share a prefab, the first one keeps the row. The entry shares the class
    // object, so a reference found in the later loop still shows in the CSV file.
    if (!assetPath.empty()) used.try_emplace(assetPath, luaClass);
    check.CheckUIParentClass(name, *luaClass);
  }

  SetDesc("正在检查UI使用...");
  co_await engine::NextFrame{};
  std::vector<std::string> files;
  // The whole Lua folder is searched, not just GUI, since a panel can be opened from other
  // scripts.
  DataCheckUtility::ListFiles(fs::path(check._LuaBasePath), ".lua", files);
  for (size_t i = 0; i < files.size(); ++i) {
    SetDesc("正在检查UI使用： " + files[i]);
    SetPartProgress(static_cast<float>(i + 1) / static_cast<float>(files.size()));
    co_await engine::NextFrame{};
    check.CheckReferenced(files[i], check._MapLuaClass);
  }

  // The copies made by the tests are gone; what only they used goes with them.
  engine::AssetBundleSystem::Instance().CollectUnusedAssets();
  // This has to follow the reference search, which sets the flags it writes. It throws if the file
  // cannot be written, and the log below is then not reached.
  WriteCsvFile(csvFile, used);
  LogReport(check._ErrorString.empty() ? std::string("检查通过!") : check._ErrorString);
  co_await FinishStep(step, "检查LuaPrefab完毕!");
}

}  // namespace client
