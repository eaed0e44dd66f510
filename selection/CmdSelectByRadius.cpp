/*
 * Takes the current selection as the centres of a distance search. One command selects what lies
 * inside or outside the radius, by giving a CmdSelectFiltered a radius filter and, if wanted, a
 * class filter, and can then extend the result to whole subunits. The other goes through the atoms
 * of the molecules it collects, showing the near ones and hiding the far ones. Both read the
 * centres before they change anything, and both can be built from text.
 */
#include "selection/CmdSelectByRadius.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/utils/StringUtils.h"
#include "selection/CmdFiltered.h"
#include "selection/CmdSelect.h"
#include "selection/detail/Visibility.h"

namespace Veltrane_Commands {

using detail::RootOf;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Filter;
using Veltrane::ModelCast;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace ClassTypes = Veltrane::ClassTypes;

namespace {
const CString kInside("inside");
const CString kOutside("outside");
} // namespace

// ---------------------------------------------------------------- SpecialRadiusFilter

SpecialRadiusFilter::SpecialRadiusFilter(const OrdCollection& centres, double radius, Filter::FilterMode mode)
    : FilterRadius(centres, radius, mode)
{
}

SpecialRadiusFilter::~SpecialRadiusFilter() = default;

Filter* SpecialRadiusFilter::Copy() const { return new SpecialRadiusFilter(*this); }

// An object is near when its own position is, or when one atom below it is. With a radius of 5, a
// molecule positioned 9 away still passes if one of its atoms is 4 away. Objects without children
// are decided by their own position alone.
bool SpecialRadiusFilter::DoTest(const Object* object) const
{
    if (TestPosition(object)) return true;
    const TreeNode* node = ModelCast<TreeNode>(object);
    if (!node || node->GetChildren().empty()) return false;
    for (const Veltrane::Atom* atom : Veltrane::Descendants<Veltrane::Atom>(node))
        if (TestPosition(atom)) return true;
    return false;
}

// ---------------------------------------------------------------- CmdSelectByRadius

CmdSelectByRadius::CmdSelectByRadius(bool outside, double radius, unsigned short targetClassType)
    : radius_(radius), outside_(outside), targetClassType_(targetClassType)
{
}

CmdSelectByRadius::CmdSelectByRadius(double radius, const CString& className, bool outside)
    : radius_(radius), outside_(outside), targetClassType_(Veltrane::Base::FindClassType(className))
{
}

CmdSelectByRadius::~CmdSelectByRadius() = default;

// Reads an optional inside or outside, a radius and an optional class name. "outside 5 Atom" gives
// the far side of radius 5 for that class, while "5" alone means inside with no class filter.
// Returns null for text it cannot use; otherwise the caller owns the command.
CmdSelectByRadius* CmdSelectByRadius::Create(const char* text)
{
    if (!text || !*text) return nullptr;
    detail::TextReader reader(text);
    CString word;
    if (!reader.Word(word)) return nullptr;
    bool outside = false;
    // A first word that is not one of the two keywords is kept and read as the radius, so a next
    // word is needed only after a keyword.
    if (word.CompareNoCase(kInside) == 0 || word.CompareNoCase(kOutside) == 0) {
        outside = word.CompareNoCase(kOutside) == 0;
        if (!reader.Word(word)) return nullptr;
    }
    double radius = 0;
    // The finite test is needed beside the sign test, because comparing NaN with 0 is false and
    // would let it through.
    if (!Veltrane::StringUtils::StringToReal(word, radius) || !std::isfinite(radius) || radius < 0) return nullptr;
    unsigned short classType = 0;
    CString className;
    if (reader.Word(className)) {
        classType = Veltrane::Base::FindClassType(className);
        // An unknown class name rejects the text. Passing its 0 on would mean no class filter and
        // select far more than was asked for.
        if (classType == 0) return nullptr;
    }
    return new CmdSelectByRadius(outside, radius, classType);
}

Command::UpdateHint CmdSelectByRadius::GetUpdateHint() const { return HintSelection; }

// Asks for a selected geometric object because Do fails without centres.
bool CmdSelectByRadius::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckTypeSelected(ClassTypes::Geometric, 0);
}

Command* CmdSelectByRadius::Copy() const { return new CmdSelectByRadius(*this); }

CString CmdSelectByRadius::GetName() const { return "Select"; }

bool CmdSelectByRadius::HiddenMoleculeExcluded(Object* object)
{
    return CmdSelectCore::IsInExcludedHiddenMolecule(object, false);
}

bool CmdSelectByRadius::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Collected before the filtered command runs, since that run changes the very selection the
    // centres come from.
    OrdCollection centres;
    root->GetSelectionSet(centres, uint16_t(ClassTypes::Geometric), 0, true);
    if (centres.IsEmpty()) return false;

    CmdSelectFiltered select(true);
    select.SetIncludeHiddenMolecules(includeHiddenMolecules_);
    select.AddFilter(SpecialRadiusFilter(centres, radius_, outside_ ? Filter::Block : Filter::Pass));
    // A class type of 0 means that objects are chosen by distance alone.
    if (targetClassType_ != 0) select.AddFilter(Veltrane::FilterType(targetClassType_, Filter::Pass));
    const bool ok = select.Execute(doc);
    if (ok && postProcess_) PostProcessSelect(doc, includeHiddenMolecules_);
    return ok;
}

void CmdSelectByRadius::PostProcessSelect(ChemDoc* doc, bool includeHiddenMolecules)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return;
    OrdCollection selected;
    root->GetSelectionSet(selected, uint16_t(ClassTypes::Geometric), 0, true);
    // Subunits are first deselected as single nodes, leaving their atoms alone. The second pass
    // skips selected subunits, so without this step a subunit selected without all its atoms would
    // never be filled up.
    for (Object* o : selected)
        if (Veltrane::SubUnit* unit = ModelCast<Veltrane::SubUnit>(o)) unit->UnSelect(false);
    for (Object* o : selected) {
        if (!includeHiddenMolecules && HiddenMoleculeExcluded(o)) continue;
        if (Veltrane::SubUnit* unit = ModelCast<Veltrane::SubUnit>(o)) {
            if (!unit->IsSelected()) unit->Select(true);
        } else if (o->IsA(ClassTypes::Atom)) {
            // One selected atom brings in its whole subunit: with atoms A, B and C and only A
            // selected, selecting the parent adds B and C. Further atoms of the same subunit find
            // it selected and do nothing.
            Veltrane::SubUnit* parent = ModelCast<Veltrane::SubUnit>(o->GetParent());
            if (parent && !parent->IsSelected()) parent->Select(true);
        }
    }
}

} // namespace Veltrane_Commands

// ---------------------------------------------------------------- CmdShowByRadius

using Veltrane_Commands::detail::RootOf;

CmdShowByRadius::CmdShowByRadius(double radius) : radius_(radius) { SetUpdateHint(0); }

CmdShowByRadius& CmdShowByRadius::operator=(const CmdShowByRadius& other)
{
    CommandWithUpdateHint::operator=(other);
    radius_ = other.radius_;
    return *this;
}

CmdShowByRadius::~CmdShowByRadius() = default;

// Does not fail on bad text but falls back to 7.0. "12.5abc" gives 12.5, while "abc" or null text
// gives 7.0.
CmdShowByRadius* CmdShowByRadius::Create(const char* text)
{
    double radius = 7.0;
    const Veltrane_Commands::detail::TextReader reader(text ? text : "");
    const CString word = reader.PeekWord();
    if (!word.IsEmpty() && word.GetLength() < 256) {
        // The leading number of the first word, as a scan for a real reads it.
        const std::string first(word.GetString());
        char* end = nullptr;
        const double value = std::strtod(first.c_str(), &end);
        // An end pointer still at the start means no number was read. The finite test turns away
        // words such as "inf" and "nan", which strtod accepts.
        if (end != first.c_str() && std::isfinite(value)) radius = value;
    }
    return new CmdShowByRadius(radius);
}

bool CmdShowByRadius::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = RootOf(doc);
    return root && root->CheckAnySelected(1, Veltrane::TreeRoot::NoLimit, 0);
}

Veltrane::Command* CmdShowByRadius::Copy() const { return new CmdShowByRadius(*this); }

CString CmdShowByRadius::GetName() const { return "Show By Radius"; }

bool CmdShowByRadius::Do(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = RootOf(doc);
    if (!root) return false;
    Veltrane::OrdCollection centres;
    root->GetSelectionSet(centres, 0, false);
    const Veltrane::FilterType moleculeType(Veltrane::ClassTypes::Molecule, Veltrane::Filter::Pass);
    Veltrane::OrdCollection molecules;
    root->CollectObjects(molecules, Veltrane::FilterVisible(false, Veltrane::Filter::Pass, &moleculeType));

    // One test per atom: near atoms pass the radius filter in pass mode, far ones in block mode.
    const Veltrane::FilterRadius near(centres, radius_, Veltrane::Filter::Pass);
    bool anyFar = false;
    for (Veltrane::Object* m : molecules) {
        auto* molecule = Veltrane::ModelCast<Veltrane::TreeNode>(m);
        for (Veltrane::Atom* atom : Veltrane::Descendants<Veltrane::Atom>(molecule)) {
            if (near.Passes(atom)) {
                // Near atoms that are already visible are left alone and add no hint.
                if (!atom->IsVisible()) {
                    Veltrane_Commands::detail::SetShown(atom, true, true);
                    AddUpdateHint(HintVisibility);
                }
            } else {
                // Far atoms are hidden without asking for their present state, so one far atom is
                // enough for the visibility hint after the loop. With a radius of 7, an atom 3
                // away is shown and one 9 away is hidden.
                Veltrane_Commands::detail::SetShownNode(atom, false);
                anyFar = true;
            }
        }
    }
    if (anyFar) AddUpdateHint(HintVisibility);
    return true;
}
