/*
 * Declares the sizes a UI object asks for and tells the layout code when they change. Writing a
 * declared field calls ValuesChanged, which lets the parent's layout groups mark their kept sizes
 * as out of date. Dirty does the same and also marks the rectangle for a rebuild.
 */
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ComponentCast.h"

#include <type_traits>
#include <utility>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutElement::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<LayoutElement>("LayoutElement");
        return true;
    }();
    (void)registered;
}

void LayoutElement::DeclareFields(FieldList<LayoutElement>& fields) {
    // Authored values are written as they are (no mark: as any template field), but the groups
    // keeping them hear of it.
    const auto value = [&fields](const char* name, auto LayoutElement::*member) {
        using T = std::remove_reference_t<decltype(std::declval<LayoutElement&>().*member)>;
        // T is deduced from the member, so one lambda serves members of different types. The
        // member pointer is captured by value because the accessors must not refer to a parameter
        // of a call that has returned.
        fields.Add<T>(name, [member](const LayoutElement& e) { return e.*member; },
                      [member](LayoutElement& e, const T& v) {
                          e.*member = v;
                          e.ValuesChanged();
                      });
    };
    value("ignoreLayout", &LayoutElement::ignoreLayout_);
    value("minWidth", &LayoutElement::minWidth_);
    value("minHeight", &LayoutElement::minHeight_);
    value("preferredWidth", &LayoutElement::preferredWidth_);
    value("preferredHeight", &LayoutElement::preferredHeight_);
    value("flexibleWidth", &LayoutElement::flexibleWidth_);
    value("flexibleHeight", &LayoutElement::flexibleHeight_);
    value("layoutPriority", &LayoutElement::priority_);
}

void LayoutElement::ValuesChanged() const {
    if (!IsAlive()) return;
    if (const SceneObject* parent = GetSceneObject().ParentObject()) {
        // Groups list their direct children, so looking one level up is enough. A group that does
        // not list this element ignores the call.
        parent->ForEachComponent([this](Component* c) {
            if (auto* group = ComponentCast<LayoutGroup>(c)) group->ElementChanged(*this);
        });
    }
}

void LayoutElement::Dirty() {
    if (!IsAlive()) return;
    // Done before the mark, so the groups already know which sizes to read again when the rebuild
    // comes.
    ValuesChanged();
    if (auto* rect = ComponentCast<RectTransform>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace engine::ui
