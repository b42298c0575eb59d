// The panels' own nested layout: every node places its child nodes on a grid that starts in one
// corner and fills rows or columns first, then takes the size that fits them, up to an optional
// maximum. Changes mark the nodes up the tree; each marked node lays out once, in its late frame.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/GNewUIBase.h"

namespace client {

class GLayout : public GBase {
 public:
  enum class SortType { Position = 0, Priority = 1 };
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Mode { Both = 0, ParentOnly = 1, SelfAndLower = 2 };
  struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
  };
  // Layout runs only in the late frame, never at the moment of a change.
  static constexpr bool USE_DELAY_UPDATE = true;

  bool TicksEachFrame() const override { return true; }
  static void DeclareFields(engine::FieldList<GLayout>& fields);

  int Priority() const { return _Priority; }
  void SetPriority(int v) { _Priority = v; }
  glm::vec2 Size() const { return _Size; }
  void SetSizeValue(glm::vec2 v) { _Size = v; }
  glm::vec2 Spacing() const { return _Spacing; }
  void SetSpacing(glm::vec2 v) { _Spacing = v; }
  const Padding& GetPadding() const { return _Padding; }
  void SetPadding(Padding v) { _Padding = v; }
  SortType SortedType() const { return _SortType; }
  void SetSortedType(SortType v) { _SortType = v; }
  Corner StartCorner() const { return _StartCorner; }
  void SetStartCorner(Corner v) { _StartCorner = v; }
  Axis StartAxis() const { return _StartAxis; }
  void SetStartAxis(Axis v) { _StartAxis = v; }
  Mode GetMode() const { return _Mode; }
  void SetMode(Mode v) { _Mode = v; }
  bool IsSelfIncluded() const { return _Mode == Mode::Both || _Mode == Mode::SelfAndLower; }
  bool IsParentIncluded() const { return _Mode == Mode::Both || _Mode == Mode::ParentOnly; }
  bool IsDirty() const { return _IsDirty; }
  bool ShouldBeUpdated() const { return _ShouldBeUpdated; }
  GLayout* ParentLayout() const { return _ParentLayout.Get(); }
  const std::vector<engine::Handle<GLayout>>& ChildNodes() const { return _ChildNodes; }

  void LayoutChange() { LayoutChange(false); }
  // Marks the nodes this change concerns; with notDirty the node itself is passed over.
  virtual void LayoutChange(bool notDirty);
  virtual void Layout();
  void CheckGText();
  virtual void UpdateChildren();
  virtual void SortChildren();
  virtual void LayoutChildren();

  void UpdateParent(bool active);
  void RegisterChild(GLayout& child);
  void UnRegisterChild(GLayout& child);
  void UpdateChildAnchors();
  void ApplyLayoutToChild(GLayout& child, float x, float y);
  // Sizes the node, kept within its restriction when it has one.
  void SetSize(float width, float height);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  int _Priority = 0;
  glm::vec2 _Size{1.0f, 1.0f};
  glm::vec2 _Spacing{5.0f, 5.0f};
  Padding _Padding;
  SortType _SortType = SortType::Priority;
  Corner _StartCorner = Corner::UpperLeft;
  Axis _StartAxis = Axis::Horizontal;
  std::vector<engine::Handle<GLayout>> _ChildNodes;
  engine::Handle<GLayout> _ParentLayout;
  bool _IsDirty = false;
  // A new node lays out once in its first late frame.
  bool _ShouldBeUpdated = true;
  Mode _Mode = Mode::Both;

 private:
  void Mark() { _IsDirty = _ShouldBeUpdated = true; }
};

// A node that marks itself when enabled or disabled, resized, or its children change.
class GLayoutAuto : public GLayout {
 public:
  static void DeclareFields(engine::FieldList<GLayoutAuto>& fields);

  bool watchEnable = true;
  bool watchSize = true;
  bool watchChildren = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformChildrenChanged() override;
};

// The largest size a layout node may take.
class GLayoutSizeRestriction : public GBase {
 public:
  static void DeclareFields(engine::FieldList<GLayoutSizeRestriction>& fields);

  bool _UseDefaultSize = true;
  glm::vec2 _Value{0.0f, 0.0f};
  glm::vec2 _FirstGetter{0.0f, 0.0f};

  // With the default size, the size the object had when first asked.
  glm::vec2 GetRestrictionSize();
};

// Lets a text grow with its content up to a width and a height, then fixes that axis's size.
class GContentSizeFitterSizeRestriction : public GBase {
 public:
  static void DeclareFields(engine::FieldList<GContentSizeFitterSizeRestriction>& fields);

  // A component of 0 or less leaves that axis to the fitter.
  glm::vec2 _RestrictionSize{1.0f, 1.0f};

 protected:
  void OnRectTransformDimensionsChange() override;

 private:
  engine::Handle<engine::ui::ContentSizeFitter> _ContentSizeFitter;
  engine::Handle<engine::ui::Text> _FitterText;
};

}  // namespace client
