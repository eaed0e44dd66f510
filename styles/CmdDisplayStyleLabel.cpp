/*
 * Moves label settings in both directions: SetInitialValues reads what the labels of a document
 * have in common into the command, and Execute writes the defined settings back. Both gather their
 * targets through the same helper, so they work on the same labels. The font is one object with
 * separate flags for face and size, which lets Execute change one and leave the other as each
 * label has it. A custom colour is tested before the default label scheme, so a label gets at most
 * one of the two.
 */
#include "styles/CmdDisplayStyleLabel.h"

#include <climits>

#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/presentation/ColorSchemes.h"

using Veltrane::Annotation;
using Veltrane::OrdCollection;
using Veltrane::TextStringAnnotation;

namespace Veltrane_Commands {

using detail::ModelCast;

IMPLEMENT_DYNAMIC(CmdDisplayStyleLabel, CmdDisplayStyle)

namespace {

// Built once during static initialisation. Default colouring has no flag of its own: it is on when
// the command's scheme name equals this text, ignoring case.
const CString kDefaultLabelScheme = Veltrane::ColorSchemeLabelDefault().GetName();

// The annotations, then the text-string annotations (which are annotations too, so the first
// list leaves them out and each label is styled once).
void Labels(const Veltrane::TreeRoot* root, OrdCollection& out)
{
    OrdCollection annotations, texts;
    root->GetApplicableObjects(annotations, Annotation::classType, false);
    root->GetApplicableObjects(texts, TextStringAnnotation::classType, false);
    for (Veltrane::Object* object : annotations)
        if (!object->IsA(TextStringAnnotation::classType)) out.Add(object);
    out.Add(texts);
}

} // namespace

CmdDisplayStyleLabel::CmdDisplayStyleLabel() : font_(Veltrane::Font::DefaultFont) { SetStyle(0); }
CmdDisplayStyleLabel::CmdDisplayStyleLabel(const CmdDisplayStyleLabel& other) = default;
CmdDisplayStyleLabel::~CmdDisplayStyleLabel() = default;
CmdDisplayStyleLabel& CmdDisplayStyleLabel::operator=(const CmdDisplayStyleLabel& other) = default;

Veltrane::Command* CmdDisplayStyleLabel::Copy() const { return new CmdDisplayStyleLabel(*this); }

void CmdDisplayStyleLabel::SetFontFace(const CString& face)
{
    font_.SetFace(face);
    fontFaceDefined_ = true;
}

void CmdDisplayStyleLabel::SetFontSize(long size)
{
    font_.SetSize(size);
    fontSizeDefined_ = true;
}

bool CmdDisplayStyleLabel::GetDefaultColor() { return GetSchemeName().CompareNoCase(kDefaultLabelScheme) == 0; }

void CmdDisplayStyleLabel::SetDefaultColor(bool on)
{
    if (on) SetSchemeName(kDefaultLabelScheme);
    else if (GetDefaultColor()) UndefineScheme();
}

bool CmdDisplayStyleLabel::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && (root->CheckTypeApplicable(Annotation::classType, 1, INT_MAX, 0) ||
                    root->CheckTypeApplicable(TextStringAnnotation::classType, 1, INT_MAX, 0));
}

bool CmdDisplayStyleLabel::Execute(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection labels;
    Labels(root, labels);
    // The name alone is not enough, since the scheme must also be defined. The answer is the same
    // for each label, so it is worked out before the loop.
    const bool useDefault = IsSchemeDefined() && GetDefaultColor();
    for (Veltrane::Object* object : labels) {
        Annotation* label = ModelCast<Annotation>(object);
        if (!label) continue;
        if (IsStyleDefined()) label->SetDisplayStyle(int(GetStyle()));
        // Work on a copy of the label's own font and overlay the defined parts. With size 14
        // defined and no face defined, a label keeps its face and gets size 14; with neither
        // defined it gets its own font back.
        Veltrane::Font font = label->GetFont();
        if (fontFaceDefined_) font.SetFace(font_.GetFace());
        if (fontSizeDefined_) font.SetSize(font_.GetSize());
        label->SetFont(font);
        if (IsColorDefined()) {
            Veltrane::CustomColorScheme(GetColor()).ApplyScheme(label, true);
            UpdateUpdateHint(HintColors, false);
        } else if (useDefault) {
            Veltrane::ColorSchemeLabelDefault().ApplyScheme(label, true);
            UpdateUpdateHint(HintColors, false);
        }
    }
    return true;
}

void CmdDisplayStyleLabel::SetInitialValues(const Veltrane::TreeRoot* root)
{
    if (!root) return;
    // `labels` drives the comparison below, while `both` is gathered with one filter over the two
    // types and becomes the command's object list.
    OrdCollection labels, both;
    Labels(root, labels);
    root->GetApplicableObjects(both, Veltrane::FilterType(std::vector<uint16_t>{Annotation::classType, TextStringAnnotation::classType}),
                               false);
    SetObjectList(both);

    bool first = true, styleCommon = false, faceCommon = false, sizeCommon = false, colorCommon = false,
         schemeCommon = false;
    int style = 0;
    Veltrane::Font font;
    Common::Color color;
    Veltrane::ColorSchemeWrapper scheme;
    for (Veltrane::Object* object : labels) {
        const Annotation* label = ModelCast<Annotation>(object);
        if (!label) continue;
        if (first) {
            style = label->GetDisplayStyle();
            font = label->GetFont();
            color = label->GetColor();
            // Without a valid scheme on the first label this starts false and the later ANDs keep
            // it false, so no scheme name is offered.
            schemeCommon = label->HasValidColorScheme();
            if (schemeCommon) scheme = label->GetColorSchemeWrapper();
            styleCommon = faceCommon = sizeCommon = colorCommon = true;
            first = false;
            continue;
        }
        // Each flag can only fall from here on. With sizes 10, 10 and 12 the size is still common
        // after the second label and no longer after the third, so it is not set, while a shared
        // face still is.
        styleCommon = styleCommon && label->GetDisplayStyle() == style;
        faceCommon = faceCommon && label->GetFont().GetFace() == font.GetFace();
        sizeCommon = sizeCommon && label->GetFont().GetSize() == font.GetSize();
        colorCommon = colorCommon && label->GetColor() == color;
        schemeCommon = schemeCommon && label->GetColorSchemeWrapper() == scheme;
        // Nothing is left to compare once all five flags are down.
        if (!styleCommon && !faceCommon && !sizeCommon && !colorCommon && !schemeCommon) break;
    }
    // No annotation was met, so the locals hold no label's values and the settings stay as they
    // were.
    if (first) return;
    if (styleCommon) SetStyle(style);
    if (faceCommon) SetFontFace(font.GetFace());
    if (sizeCommon) SetFontSize(font.GetSize());
    if (schemeCommon) SetSchemeName(scheme.GetColorSchemeName());
    if (colorCommon) SetColor(color);
}

} // namespace Veltrane_Commands
