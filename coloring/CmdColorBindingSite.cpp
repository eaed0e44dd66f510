/*
 * Colours three kinds of target: binding sites, crystal cells and labels. In each command
 * SetInitialValues collects the applicable objects, stores them for the host and defines a value
 * where the objects agree on it, or undefines it where they do not. Do collects the objects again
 * from the document it is given, writes the defined values and adds a colour update hint. What
 * counts as success differs: the binding-site command needs something applied, while the other two
 * need only a target.
 */
#include "coloring/CmdColorBindingSite.h"

#include "coloring/ColorAgreement.h"
#include "coloring/ColorSchemeLists.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/BindingSite.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ColorSchemes.h"

using namespace Veltrane;

namespace Veltrane_Commands {

// ---------------------------------------------------------------- binding sites

CmdColorBindingSite::CmdColorBindingSite(Coloring::BindingSiteColorScheme scheme)
    : partitioning_(-1, false), propertyCount_(0, false)
{
    // The scheme is kept by name, not as the enumerator, so it goes through the same path in Do as
    // a name read from existing sites.
    DefineScheme(Coloring::GetBindingSiteColorSchemeName(scheme));
}

CmdColorBindingSite::CmdColorBindingSite(const CmdColorBindingSite& other) = default;

CmdColorBindingSite& CmdColorBindingSite::operator=(const CmdColorBindingSite& other)
{
    CmdColorBase::operator=(other);
    // This test has to come before RemoveAll: on self-assignment the list would be emptied and
    // then appended from its own empty contents.
    if (this == &other) return *this;
    partitioning_ = other.partitioning_;
    propertyCount_ = other.propertyCount_;
    partitionList_.RemoveAll();
    partitionList_.Append(other.partitionList_);
    return *this;
}

CmdColorBindingSite::~CmdColorBindingSite() = default;

Command* CmdColorBindingSite::Copy() const { return new CmdColorBindingSite(*this); }

void CmdColorBindingSite::UndefineAll()
{
    CmdColorBase::UndefineAll();
    partitioning_.Undefine();
    propertyCount_.Undefine();
}

bool CmdColorBindingSite::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(BindingSite::classType, 1, 0x7FFFFFFF, 0);
}

bool CmdColorBindingSite::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection sites;
    root->GetApplicableObjects(sites, BindingSite::classType, false);
    if (sites.IsEmpty()) return false;
    bool result = false;
    // Partitioning and scheme are independent, so one run can apply both. Partitioning goes first,
    // which means a scheme applied below meets sites that already carry the new value.
    if (IsColorPartitioningDefined()) {
        for (Object* object : sites)
            if (BindingSite* site = detail::ModelCast<BindingSite>(object)) site->SetColorPartitioning(GetColorPartitioning());
        AddUpdateHint(HintColors);
        result = true;
    }
    // The name is tested first, so nothing is applied without a scheme. A scheme that fails to
    // apply adds no hint, but it does not cancel a true result from the partitioning above.
    if (IsSchemeDefined() && Coloring::ApplyBindingSiteColorScheme(root, sites, GetColoringState())) {
        AddUpdateHint(HintColors);
        result = true;
    }
    return result;
}

void CmdColorBindingSite::SetInitialValues(const TreeRoot* root)
{
    // Assembled before the test for an empty collection, so the scheme list is built even when
    // there is no site to read values from.
    AssembleSchemeList(Coloring::SchemeListAssembler(root, BindingSite::classType, Molecule::classType));
    OrdCollection sites;
    if (root) root->GetApplicableObjects(sites, BindingSite::classType, false);
    SetApplicableObjects(sites);
    if (sites.IsEmpty()) {
        UndefineAll();
        return;
    }
    ColorSchemeWrapper scheme;
    if (Coloring::IsColorSchemeDefined(sites, scheme)) DefineScheme(scheme.GetColorSchemeName());
    else UndefineScheme();
    int value = 0;
    if (Coloring::IsBindingSiteColorPartitioningDefined(sites, value)) DefineColorPartitioning(value);
    else UndefineColorPartitioning();
    partitionList_.RemoveAll();
    // With a shared count of 3 the loop adds "Partition 1", "Partition 2" and "Partition 3";
    // numbering starts at 1. A shared count of 0 is still defined and gives an empty list. The
    // return in this branch keeps the "Partition" scheme on offer.
    if (Coloring::IsBindingSitePropertyCountDefined(sites, value)) {
        DefinePropertyCount(value);
        for (int k = 1; k <= value; ++k) {
            CString name;
            name.Format("Partition %d", k);
            partitionList_.Add(name);
        }
        return;
    }
    UndefinePropertyCount();
    // Without a shared count there are no partitions to list, so "Partition" is taken out of the
    // schemes on offer. The reference is to the state's own array, so the change is seen through
    // GetSchemeList. The scheme currently defined is not touched.
    CStringArray& schemes = GetSchemeList();
    CStringArray kept;
    for (const CString& name : schemes)
        if (name.CompareNoCase("Partition") != 0) kept.Add(name);
    // The sizes differ exactly when a name was dropped: three names with one "Partition" among
    // them leave two, and the list is rewritten. Otherwise it stays as it is.
    if (kept.GetSize() != schemes.GetSize()) {
        schemes.RemoveAll();
        schemes.Append(kept);
    }
}

// ---------------------------------------------------------------- cells

CmdColorCell::CmdColorCell() = default;
CmdColorCell::CmdColorCell(const CmdColorCell& other) = default;
CmdColorCell& CmdColorCell::operator=(const CmdColorCell& other) = default;
CmdColorCell::~CmdColorCell() = default;

Command* CmdColorCell::Copy() const { return new CmdColorCell(*this); }

bool CmdColorCell::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Cell::classType, 1, 0x7FFFFFFF, 0);
}

bool CmdColorCell::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection cells;
    root->GetApplicableObjects(cells, Cell::classType, false);
    if (cells.IsEmpty()) return false;
    // Without a defined colour the cells stay as they are and no hint is added, though the result
    // is still true.
    if (IsColorDefined()) {
        CustomColorScheme(GetColor()).ApplyScheme(cells, true);
        AddUpdateHint(HintColors);
    }
    return true;
}

void CmdColorCell::SetInitialValues(const TreeRoot* root)
{
    OrdCollection cells;
    if (root) root->GetApplicableObjects(cells, Cell::classType, false);
    SetApplicableObjects(cells);
    if (cells.IsEmpty()) {
        // This command has no values of its own, so the inherited UndefineAll is enough.
        UndefineAll();
        return;
    }
    Common::Color color;
    if (Coloring::IsColorDefined(cells, color)) DefineColor(color);
    else UndefineColor();
}

// ---------------------------------------------------------------- labels

namespace {

// The annotations that are not text-string annotations (which are annotations too), and the
// text-string annotations, so that each label is coloured once.
void Labels(const TreeRoot* root, OrdCollection& annotations, OrdCollection& texts)
{
    // With no root both collections stay as passed in. The callers pass new ones, so they see no
    // labels.
    if (!root) return;
    OrdCollection all;
    root->GetApplicableObjects(all, Annotation::classType, false);
    for (Object* object : all)
        if (!object->IsA(TextStringAnnotation::classType)) annotations.Add(object);
    root->GetApplicableObjects(texts, TextStringAnnotation::classType, false);
}

const CString& DefaultLabelSchemeName()
{
    // Built on the first call and kept for the rest of the run, which is what makes returning a
    // reference valid.
    static const CString name = ColorSchemeLabelDefault().GetName();
    return name;
}

} // namespace

CmdColorLabel::CmdColorLabel() = default;
CmdColorLabel::CmdColorLabel(const CmdColorLabel& other) = default;
CmdColorLabel& CmdColorLabel::operator=(const CmdColorLabel& other) = default;
CmdColorLabel::~CmdColorLabel() = default;

Command* CmdColorLabel::Copy() const { return new CmdColorLabel(*this); }

// This compares names without asking whether the scheme is defined, so Do tests IsSchemeDefined
// separately.
bool CmdColorLabel::GetUseDefaultScheme() const { return GetScheme().CompareNoCase(DefaultLabelSchemeName()) == 0; }

void CmdColorLabel::SetUseDefaultScheme(bool on)
{
    if (on) DefineScheme(DefaultLabelSchemeName());
    else if (GetUseDefaultScheme()) UndefineScheme();
}

bool CmdColorLabel::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && (root->CheckTypeApplicable(Annotation::classType, 1, 0x7FFFFFFF, 0) ||
                    root->CheckTypeApplicable(TextStringAnnotation::classType, 1, 0x7FFFFFFF, 0));
}

bool CmdColorLabel::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection annotations, texts;
    Labels(root, annotations, texts);
    if (annotations.IsEmpty() && texts.IsEmpty()) return false;
    // Takes an rvalue reference so that a temporary scheme can be passed directly. Each kind is
    // coloured in its own call, and an empty collection is skipped.
    auto apply = [&](ColorScheme&& scheme) {
        if (!annotations.IsEmpty()) scheme.ApplyScheme(annotations, true);
        if (!texts.IsEmpty()) scheme.ApplyScheme(texts, true);
        AddUpdateHint(HintColors);
    };
    // A custom colour wins: with both a colour and the default scheme defined, only the colour is
    // applied. A scheme other than the default is ignored, yet the result is true.
    if (IsColorDefined()) apply(CustomColorScheme(GetColor()));
    else if (IsSchemeDefined() && GetUseDefaultScheme()) apply(ColorSchemeLabelDefault());
    return true;
}

void CmdColorLabel::SetInitialValues(const TreeRoot* root)
{
    OrdCollection annotations, texts;
    Labels(root, annotations, texts);
    OrdCollection both;
    both.Add(annotations);
    both.Add(texts);
    SetApplicableObjects(both);
    if (both.IsEmpty()) {
        UndefineAll();
        return;
    }
    // The annotations supply the values when there are any; otherwise the text strings do.
    const OrdCollection& first = annotations.IsEmpty() ? texts : annotations;
    Common::Color color;
    if (Coloring::IsColorDefined(first, color)) DefineColor(color);
    else UndefineColor();
    ColorSchemeWrapper scheme;
    if (Coloring::IsColorSchemeDefined(first, scheme)) {
        DefineScheme(scheme.GetColorSchemeName());
    } else {
        UndefineScheme();
        if (!annotations.IsEmpty()) UndefineColorMap();
    }
    // Without annotations the text strings were already read as the first collection. With
    // annotations, the text strings can only withdraw a colour or scheme in the two checks below,
    // never define one.
    if (annotations.IsEmpty()) return;
    if (!Coloring::HasDefinedColor(texts, color)) UndefineColor();
    if (!Coloring::HasDefinedColorScheme(texts, scheme)) UndefineScheme();
}

} // namespace Veltrane_Commands
