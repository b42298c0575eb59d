/*
 * Builds visible copies of the navigation mesh, one coloured object per mesh part, plus one line
 * object for showing a path, and switches them from a text command. CreateNavMesh makes everything
 * disabled, and ShowNavMesh then enables what was asked for. The objects are held through handles
 * that can come back null, so each use looks the object up again and skips it if it is gone.
 * DrawLine and IsLineRenderEnabled depend on the line object that CreateNavMesh makes.
 */
#include "world/NavMeshRenderer.h"

#include <string>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "engine/Engine.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/NavMeshManager.h"

namespace client {

namespace {

struct AreaLook {
  std::int32_t area;
  glm::vec4 color;
};
// Drawn in this order.
constexpr AreaLook kAreaLooks[] = {
    {SAMPLE_POLYAREA_GROUND, {0.0f, 0.75f, 1.0f, 1.0f}},
    {SAMPLE_POLYAREA_GRASS, {0.0f, 0.75f, 0.25f, 1.0f}},
    {SAMPLE_POLYAREA_ROAD, {0.75f, 0.25f, 0.0f, 1.0f}},
};

// Runs of blanks give no empty words: in "navmesh  1" the second blank yields stop == start and is
// skipped, leaving two words. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> SplitOnBlanks(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(" \t", start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (stop > start) words.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return words;
}

engine::LineRenderer* LineOf(engine::SceneObject* obj) {
  return obj != nullptr ? obj->GetComponent<engine::LineRenderer>() : nullptr;
}

}  // namespace

// "1" and "2" both rebuild and show mesh and line; "0" hides both but keeps the objects. "3" hides
// the mesh and shows the line without building, so it affects only what an earlier build left.
void NavMeshRenderer::OnDebugCmd(std::string_view cmd) {
  const auto words = SplitOnBlanks(cmd);
  if (words.size() < 2 || words[0] != "navmesh") return;
  if (words[1] == "1" || words[1] == "2") {
    ShowNavMesh(true, true, true);
    NiloDebuger::LogWarningFormat("navmesh: {0} display objects", _navMeshGameObjList.size());
  } else if (words[1] == "0") {
    ShowNavMesh(false, false, false);
  } else if (words[1] == "3") {
    ShowNavMesh(false, true, false);
  }
}

void NavMeshRenderer::ShowNavMesh(bool showNav, bool showLine, bool bCreate) {
  // Building has to come first, because new objects start disabled and the loop below is what
  // enables them.
  if (bCreate) CreateNavMesh();
  for (const auto& handle : _navMeshGameObjList) {
    if (engine::SceneObject* obj = handle.Get()) {
      if (auto* renderer = obj->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(showNav);
    }
  }
  if (engine::LineRenderer* line = LineOf(_LineGameObj.Get())) line->SetEnabled(showLine);
}

void NavMeshRenderer::Clear() {
  if (engine::SceneObject* line = _LineGameObj.Get()) engine::Object::Destroy(line);
  _LineGameObj = nullptr;
  for (const auto& handle : _navMeshGameObjList) {
    if (engine::SceneObject* obj = handle.Get()) engine::Object::Destroy(obj);
  }
  _navMeshGameObjList.clear();
}

void NavMeshRenderer::CreateNavMesh() {
  // Removes the previous set so that repeated commands do not pile up objects. It runs before the
  // engine check, so the old set goes even when nothing new can be built.
  Clear();
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return;
  engine::SceneObject& lineObj = engine->CreateObject("LineGameObj");
  auto& line = lineObj.AddComponent<engine::LineRenderer>();
  // World space makes the line use DrawLine's points as they are, not relative to this object.
  line.SetUseWorldSpace(true);
  line.SetWidth(0.05f, 0.05f);
  line.SetEnabled(false);
  line.SetUseLightProbes(false);
  line.SetShadowCasting(engine::ShadowCastingMode::Off);
  line.SetReceiveShadows(false);
  _LineGameObj = &lineObj;

  engine::MeshRenderer::RegisterType();
  NavMeshManager& nav = NavMeshManager::Instance();
  CEngineUtil::SMeshData data;
  std::vector<CEngineUtil::SMeshData> parts;
  for (const AreaLook& look : kAreaLooks) {
    std::int32_t vcount = 0, icount = 0;
    // An area that is absent or empty is skipped, and the remaining areas are still drawn.
    if (!nav.GetNavMeshVertexIndexCount(vcount, icount, look.area) || vcount == 0 || icount == 0) continue;
    if (!nav.FillNavMeshVertexIndexBuffer(data.vertices, vcount, data.indices, icount, look.area)) continue;
    if (!CEngineUtil::SplitMeshData(data, parts)) continue;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Area and part number keep the names apart: the first part of area 2 becomes
      // "NavMeshGameObj_2_0".
      const std::string suffix = std::to_string(look.area) + "_" + std::to_string(i);
      engine::SceneObject& obj = engine->CreateObject("NavMeshGameObj_" + suffix);
      auto material = std::make_shared<engine::Material>("MeshRenderer_" + suffix, "Legacy Shaders/Bumped Diffuse");
      material->SetVector("_Color", look.color);
      auto& renderer = obj.AddComponent<engine::MeshRenderer>();
      renderer.SetEnabled(false);
      renderer.SetSharedMaterial(std::move(material));
      renderer.SetUseLightProbes(false);
      renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
      renderer.SetReceiveShadows(false);
      // The indices are copied into the 32-bit list the mesh takes, while the vertices are moved
      // out, so parts[i] must not be read for them afterwards.
      std::vector<std::uint32_t> triangles(parts[i].indices.begin(), parts[i].indices.end());
      obj.AddComponent<engine::MeshFilter>().SetSharedMesh(std::make_shared<engine::Mesh>(
          "MeshFilterMesh_" + suffix, std::move(parts[i].vertices), std::move(triangles)));
      _navMeshGameObjList.emplace_back(&obj);
    }
  }
}

bool NavMeshRenderer::IsLineRenderEnabled() const {
  const engine::LineRenderer* line = LineOf(_LineGameObj.Get());
  return line != nullptr && line->Enabled();
}

// Gives the line its own copy of the points, so the span need only last for the call. It does not
// enable the line, and without a line object the points are dropped.
void NavMeshRenderer::DrawLine(std::span<const glm::vec3> points) {
  if (engine::LineRenderer* line = LineOf(_LineGameObj.Get())) {
    line->SetPositions(std::vector<glm::vec3>(points.begin(), points.end()));
  }
}

}  // namespace client
