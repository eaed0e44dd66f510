/*
 * Commands that show how the current receptor interacts with the other molecules. Each Do looks up
 * the receptor, adds monitors to the tree and tags them with a property; IsMonitorEnabled later
 * searches the tree for that tag, so the tree is the only record that a display is on. The
 * hydrogen-bond, bump and pi commands leave finding the contacts to the monitors. The listed-bond
 * command instead reads atom numbers from a text property of each visible ligand, turns them into
 * points and distance monitors, then makes the points visible.
 */
#include "monitors/CmdReceptorDisplays.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "monitors/ReceptorUtils.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/annotation/PiMonitors.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;

namespace Veltrane_Commands {

namespace {

// Do writes these tags and IsMonitorEnabled looks for them, so both must use the same constant.
const char* const kHBondTag = "RLX_HBondMonitorTag";
const char* const kBumpTag = "RLX_BumpMonitorTag";
const char* const kPiTag = "RLX_PiMonitorTag";
const char* const kPelvoTag = "RLX_PelvoHBondMonitorTag";
// Serves twice: as the ligand's property name and as the label by which ShowPelvoHBonds recognises
// its points.
const char* const kPelvoHBond = "PelvoHBond";

void Tag(Object* monitor, const char* tag) { monitor->SetProperty(tag, long(1), 1); }

OrdCollection Atoms3dOf(const TreeNode* top)
{
    // The order of the tree walk is kept, and AddPelvoInteractions relies on it: listed atom
    // numbers are positions in this collection.
    OrdCollection atoms;
    for (Atom3d* atom : detail::Descendants<Atom3d>(top)) atoms.Add(atom);
    return atoms;
}

Molecule* ReceptorOf(const ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    return root ? ReceptorUtils::GetCurrentReceptor(*root) : nullptr;
}

// Whether a monitor of `type` under the root carries `tag`.
bool AnyTagged(const ChemDoc* doc, uint16_t type, const char* tag, bool askTypeFirst)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (askTypeFirst && !root->CheckTypeExists(type, 1, INT_MAX)) return false;
    // IsA has to accept derived classes: the pi display is searched for as PiInteractionMonitor,
    // while the tagged objects are pi-pi, pi-sigma and pi-cation monitors.
    for (Monitor* monitor : detail::Descendants<Monitor>(root))
        if (monitor->IsA(type) && monitor->HasProperty(tag)) return true;
    return false;
}

// The visible molecules that carry "PelvoHBond".
std::vector<Molecule*> PelvoLigands(const TreeRoot* root)
{
    std::vector<Molecule*> out;
    for (Molecule* molecule : detail::Descendants<Molecule>(root))
        if (molecule->IsVisible() && molecule->HasProperty(kPelvoHBond)) out.push_back(molecule);
    return out;
}

// A reader that follows the conversions of "%s %d %s %d ! %s %d ! %f %f" one by one and stops at
// the first that fails; words are taken whole, whatever their length.
class LineScanner {
public:
    explicit LineScanner(const std::string& line) : s_(line) {}
    bool Word()
    {
        SkipBlanks();
        const size_t start = pos_;
        while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        // False only at the end of the line. A word runs to the next blank, so in "O1!" the
        // exclamation mark belongs to the word and a following Literal('!') does not find it.
        return pos_ > start;
    }
    bool Integer(int& out)
    {
        SkipBlanks();
        size_t end = pos_;
        if (end < s_.size() && (s_[end] == '+' || s_[end] == '-')) ++end;
        const size_t digits = end;
        while (end < s_.size() && std::isdigit(static_cast<unsigned char>(s_[end]))) ++end;
        // Needs at least one digit after the optional sign and takes no more than ten, leading
        // zeros included: "00000000001" is refused though its value is 1.
        if (end == digits || end - digits > 10) return false;
        const long value = std::strtol(s_.substr(pos_, end - pos_).c_str(), nullptr, 10);
        if (value < INT_MIN || value > INT_MAX) return false;
        out = int(value);
        // Moves past the number only on success; after a failure `out` is unchanged and just the
        // leading blanks have been skipped.
        pos_ = end;
        return true;
    }
    bool Literal(char c)
    {
        SkipBlanks();
        if (pos_ >= s_.size() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }

private:
    void SkipBlanks()
    {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // A reference, not a copy: the string given to the constructor must outlive the scanner.
    const std::string& s_;
    size_t pos_ = 0;
};

} // namespace

// ---------------------------------------------------------------- hydrogen bonds

IMPLEMENT_DYNAMIC(CmdShowHBonds, Command)

CmdShowHBonds* CmdShowHBonds::Create(const char*) { return new CmdShowHBonds(); }
Command* CmdShowHBonds::Copy() const { return new CmdShowHBonds(*this); }
CString CmdShowHBonds::GetName() const { return "Show Hydrogen Bonds"; }
bool CmdShowHBonds::IsSuitable(const ChemDoc* doc) const { return ReceptorOf(doc) != nullptr; }

bool CmdShowHBonds::Do(ChemDoc* doc)
{
    Molecule* receptor = ReceptorOf(doc);
    if (!receptor) return false;
    // The receptor's bonds with the rest of the tree: the monitor's flag off takes every bond
    // with an end among the receptor's atoms.
    auto* monitor = new HBondMonitor(receptor->GetRoot(), Atoms3dOf(receptor), false);
    Tag(monitor, kHBondTag);
    return true;
}

bool CmdShowHBonds::IsMonitorEnabled(const ChemDoc* doc) const
{
    return AnyTagged(doc, HBondMonitor::classType, kHBondTag, true);
}

// ---------------------------------------------------------------- bumps

IMPLEMENT_DYNAMIC(CmdShowBumps, Command)

CmdShowBumps* CmdShowBumps::Create(const char*) { return new CmdShowBumps(); }
Command* CmdShowBumps::Copy() const { return new CmdShowBumps(*this); }
CString CmdShowBumps::GetName() const { return "Show Bumps"; }
bool CmdShowBumps::IsSuitable(const ChemDoc* doc) const { return ReceptorOf(doc) != nullptr; }

bool CmdShowBumps::Do(ChemDoc* doc)
{
    Molecule* receptor = ReceptorOf(doc);
    if (!receptor) return false;
    // With its surroundings: the bumps between the receptor and the other molecules.
    auto* monitor = new BumpMonitor(receptor->GetRoot(), Atoms3dOf(receptor), true);
    monitor->ShowIntermolecularBumpsOnly(true);
    Tag(monitor, kBumpTag);
    return true;
}

bool CmdShowBumps::IsMonitorEnabled(const ChemDoc* doc) const
{
    return AnyTagged(doc, BumpMonitor::classType, kBumpTag, true);
}

// ---------------------------------------------------------------- pi interactions

IMPLEMENT_DYNAMIC(CmdShowPiInteractions, Command)

CmdShowPiInteractions* CmdShowPiInteractions::Create(const char*) { return new CmdShowPiInteractions(); }
Command* CmdShowPiInteractions::Copy() const { return new CmdShowPiInteractions(*this); }
CString CmdShowPiInteractions::GetName() const { return "Show Pi Interactions"; }
bool CmdShowPiInteractions::IsSuitable(const ChemDoc* doc) const { return ReceptorOf(doc) != nullptr; }

bool CmdShowPiInteractions::Do(ChemDoc* doc)
{
    Molecule* receptor = ReceptorOf(doc);
    if (!receptor) return false;
    TreeRoot* root = receptor->GetRoot();
    // The walk over the root meets the receptor's atoms as well, and the set lets each be dropped
    // with one lookup. With 3000 atoms in the tree and 2500 in the receptor, 500 go into `others`.
    std::unordered_set<const Object*> inReceptor;
    for (Atom3d* atom : detail::Descendants<Atom3d>(receptor)) inReceptor.insert(atom);
    OrdCollection others;
    for (Atom3d* atom : detail::Descendants<Atom3d>(root))
        if (!inReceptor.count(atom)) others.Add(atom);
    Tag(new PiPiMonitor(root, others), kPiTag);
    Tag(new PiSigmaMonitor(root, others), kPiTag);
    Tag(new PiCationMonitor(root, others), kPiTag);
    return true;
}

bool CmdShowPiInteractions::IsMonitorEnabled(const ChemDoc* doc) const
{
    return AnyTagged(doc, PiInteractionMonitor::classType, kPiTag, true);
}

// ---------------------------------------------------------------- listed hydrogen bonds

IMPLEMENT_DYNAMIC(CmdShowPelvoHBonds, Command)

CmdShowPelvoHBonds* CmdShowPelvoHBonds::Create(const char*) { return new CmdShowPelvoHBonds(); }
Command* CmdShowPelvoHBonds::Copy() const { return new CmdShowPelvoHBonds(*this); }
CString CmdShowPelvoHBonds::GetName() const { return "Pelvo Hydrogen Bonds"; }

bool CmdShowPelvoHBonds::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && ReceptorUtils::GetCurrentReceptor(*root) && !PelvoLigands(root).empty();
}

bool CmdShowPelvoHBonds::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    Molecule* receptor = ReceptorUtils::GetCurrentReceptor(*root);
    for (Molecule* ligand : PelvoLigands(root)) {
        if (ligand == receptor) continue;
        // Points first, then visibility: ShowPelvoHBonds searches the tree below the ligand and
        // can only find what already stands there.
        GetPelvoHBondData(receptor, ligand);
        ShowPelvoHBonds(ligand, true);
    }
    return true;
}

bool CmdShowPelvoHBonds::IsMonitorEnabled(const ChemDoc* doc) const
{
    return AnyTagged(doc, DistanceMonitor::classType, kPelvoTag, false);
}

void CmdShowPelvoHBonds::GetPelvoReceptorLigandDataPairs(const std::string& line, int& receptor, int& ligand)
{
    // For "LYS 45 NZ 712 ! O1 9 ! 2.8 160.0" the receptor number is 712 and the ligand number 9.
    // The 45 is read only to get past it, and nothing after the 9 is looked at. A line that ends
    // after 712 has already set the receptor number.
    LineScanner in(line);
    int first = 0;
    if (!in.Word() || !in.Integer(first) || !in.Word() || !in.Integer(receptor)) return;
    if (!in.Literal('!') || !in.Word()) return;
    in.Integer(ligand);
}

void CmdShowPelvoHBonds::GetPelvoHBondData(Molecule* receptor, Molecule* ligand)
{
    if (!receptor || !ligand) return;
    CString value;
    ligand->GetProperty(kPelvoHBond, value);
    std::string text = value.str();
    // The property may hold line breaks as the two characters backslash and n. Each pair shrinks
    // to one newline, so the next search starts at the character right after it.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    std::vector<int> receptorNumbers, ligandNumbers;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Empty lines take no position: for "a", "", "b" the third line gets index 1, which
        // becomes the ID of any point and monitor made from it.
        if (line.empty()) continue;
        int r = -1, l = -1;
        GetPelvoReceptorLigandDataPairs(line, r, l);
        // Unreadable lines are stored too, as -1, so that they use up an index like the others.
        receptorNumbers.push_back(r);
        ligandNumbers.push_back(l);
    }
    if (receptorNumbers.size() == ligandNumbers.size())
        AddPelvoInteractions(receptor, ligand, receptorNumbers, ligandNumbers);
}

void CmdShowPelvoHBonds::AddPelvoInteractions(Molecule* receptor, Molecule* ligand,
                                              const std::vector<int>& receptorNumbers,
                                              const std::vector<int>& ligandNumbers)
{
    if (!receptor || !ligand || receptorNumbers.size() != ligandNumbers.size()) return;
    const OrdCollection receptorAtoms = Atoms3dOf(receptor), ligandAtoms = Atoms3dOf(ligand);
    auto at = [](const OrdCollection& atoms, int number) -> Atom3d* {
        // Numbers count from 1, so 1 gives index 0; 0, -1 and size + 1 give null. The cast holds
        // because Atoms3dOf collects only Atom3d objects.
        return number >= 1 && number <= atoms.GetSize() ? static_cast<Atom3d*>(atoms.GetAt(number - 1)) : nullptr;
    };
    for (size_t i = 0; i < receptorNumbers.size(); ++i) {
        Atom3d* ligandAtom = at(ligandAtoms, ligandNumbers[i]);
        Atom3d* receptorAtom = at(receptorAtoms, receptorNumbers[i]);
        // Skips the pair but not its index: if the second of three fails, the IDs made are 0 and
        // 2.
        if (!ligandAtom || !receptorAtom) continue;
        // Stands for the receptor atom, so that both ends of the distance monitor lie below the
        // ligand.
        auto* point = new PointObject(ligand);
        point->SetXYZ(receptorAtom->GetXYZ());
        point->SetDisplayStyle(2);
        point->SetLabel(kPelvoHBond);
        point->SetID(int(i));
        OrdCollection ends;
        ends.Add(ligandAtom);
        ends.Add(point);
        auto* monitor = new DistanceMonitor(ligand, ends, Ostrel::NullObjectId);
        monitor->SetID(int(i));
        Tag(monitor, kPelvoTag);
    }
}

bool CmdShowPelvoHBonds::ShowPelvoHBonds(Molecule* molecule, bool show)
{
    if (!molecule) return false;
    // Collects the matches first and changes visibility after the walk. Points of earlier runs
    // match as well, and a molecule without points still gives true.
    std::vector<PointObject*> points;
    for (PointObject* point : detail::Descendants<PointObject>(molecule))
        if (point->GetLabel() == kPelvoHBond) points.push_back(point);
    for (PointObject* point : points) {
        if (show)
            point->SetVisible(true);
        else
            point->SetInvisible(true);
    }
    return true;
}

} // namespace Veltrane_Commands
