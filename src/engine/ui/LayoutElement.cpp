#include "engine/ui/LayoutElement.h"
#include "engine/ui/ComponentCast.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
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
    fields.Add("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Add("minWidth", &LayoutElement::minWidth_)
        .Add("minHeight", &LayoutElement::minHeight_)
        .Add("preferredWidth", &LayoutElement::preferredWidth_)
        .Add("preferredHeight", &LayoutElement::preferredHeight_)
        .Add("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Add("flexibleHeight", &LayoutElement::flexibleHeight_)
        .Add("layoutPriority", &LayoutElement::priority_);
}

void LayoutElement::Dirty() {
    if (!IsAlive()) return;
    if (auto* rect = ComponentCast<RectTransform>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace engine::ui
