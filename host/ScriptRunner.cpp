/*
 * Runs a script line by line against a document and prints what came of it. RunLine trims a line,
 * counts it as a step and hands it to RunDirective when it starts with a dot, otherwise to
 * RunCommand, which finds the factory, replaces $names, builds the command and applies it. The
 * document, the step number, the bound names and the status carry over from line to line, so a
 * line can depend on those before it. A line that cannot be understood sets the status to 1 and
 * the script goes on; a command that is not created, not suitable or fails shows in the output
 * alone.
 */
#include "host/ScriptRunner.h"

#include <boost/make_shared.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "host/CommandRegistry.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/table/PageLayout.h"
#include "platform/model/surfaces/Surfaces.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/annotation/PropertyMonitors.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/annotation/Shapes.h"
#include "labels/Pointer3dUtils.h"

#include "fixtures/CrystalFixtures.h"
#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/drawing/Annotations2d.h"
#include "platform/model/drawing/TextBox.h"
#include "platform/model/drawing/TwoDView.h"
#include "platform/model/molecules/Molecule.h"

namespace {

const char* const Blanks = " \t";
// Holds CR because getline removes just the LF, which leaves a CR at the end of lines from a
// script with CRLF endings.
const char* const TrailingSpace = " \t\r\n";

std::string TrimLine(const std::string& line)
{
    const size_t first = line.find_first_not_of(Blanks);
    if (first == std::string::npos) return std::string();
    const size_t last = line.find_last_not_of(TrailingSpace);
    return line.substr(first, last - first + 1);
}

// Splits "word rest" at the first blank; the rest loses its leading blanks.
void SplitWord(const std::string& line, std::string& word, std::string& rest)
{
    // "Atom  5 x" gives the word "Atom" and the rest "5 x"; a line without a blank becomes the
    // word as a whole. `line` must not be the same string as `word` or `rest`, since both are
    // written while it is still being read.
    const size_t end = line.find_first_of(Blanks);
    word = line.substr(0, end);
    rest.clear();
    if (end == std::string::npos) return;
    const size_t restStart = line.find_first_not_of(Blanks, end);
    if (restStart != std::string::npos) rest = line.substr(restStart);
}

// Suitability is tested first because a command that was not suitable was never run, so its `ok`
// is false without meaning a failure.
const char* RunOutcome(bool suitable, bool ok)
{
    if (!suitable) return "not suitable";
    return ok ? "ok" : "failed";
}

void PrintStep(std::ostream& out, int step, const Veltrane::Command& command, const char* outcome)
{
    CString line;
    // Called after the run, so the name, hint and checkpoint wish are those the command reports
    // once Do has finished; a macro, for one, gathers its hint while it runs. GetString is needed
    // because a CString object must not go through a variable argument list to %s.
    line.Format("step %d: %s | %s | hint 0x%08X | checkpoint %d", step, command.GetName().GetString(), outcome,
                command.GetUpdateHint(), int(command.WantsCheckpoint()));
    out << line << '\n';
}

// One "  result:" line per line of the result text; nothing for an empty text.
void PrintResult(std::ostream& out, const CString& result)
{
    if (result.IsEmpty()) return;
    // "a\nb" gives two result lines, and a newline at the very end adds no empty one.
    std::istringstream lines(result.str());
    std::string line;
    while (std::getline(lines, line)) out << "  result: " << line << '\n';
}

bool ParseCount(const std::string& text, int& count)
{
    // from_chars takes no leading blank or plus sign and reports overflow, and the pointer test
    // refuses "12x". `count` may already be overwritten when this returns false, as with "12x" or
    // "-3", so callers must not go on with it.
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, count);
    return parsed.ec == std::errc() && parsed.ptr == end && count >= 0;
}

std::string Real(double value)
{
    CString text;
    // Three decimals hide small differences: 1.2336 and 1.2344 both print as 1.234.
    text.Format("%.3f", value);
    return text.str();
}

// What a contact, property, tether or rotatable-bond monitor shows now.
void PrintMonitorValues(std::ostream& out, const Veltrane::Object& object)
{
    using namespace Veltrane;
    // The tests down to the contact count stand apart, so one object can print several of these
    // values. The chain that starts with TupleMonitor stops at the first class that fits, so its
    // order matters for a class that derives from another in it.
    if (const auto* geometry = ModelCast<GeometryMonitor>(&object)) out << " value=" << Real(geometry->GetValue());
    if (const auto* group = ModelCast<NamedCollection>(&object)) out << " members=" << group->GetNumMembers();
    for (uint16_t type : {BumpMonitor::classType, HBondMonitor::classType, NeighborMonitor::classType,
                          CAlphaMonitor::classType})
        if (object.IsA(type)) out << " contacts=" << static_cast<const ContactMonitor&>(object).GetNumContacts();
    if (const auto* tether = ModelCast<TupleMonitor>(&object)) {
        out << " items=" << tether->GetNumItemsMonitoring() << " lines=" << int(tether->GetDisplayLines());
    } else if (const auto* protein = ModelCast<ProteinTetherMonitor>(&object)) {
        out << " items=" << protein->GetNumItemsMonitoring() << " lines=" << int(protein->GetDisplayLines());
    } else if (const auto* torsion = ModelCast<RotatableBondMonitor>(&object)) {
        out << " torsion=" << Real(torsion->GetValue());
    } else if (const auto* structure = ModelCast<StructureMonitor>(&object)) {
        const StructureSummary summary = structure->GetSummary();
        out << " atoms=" << summary.atoms << " mass=" << Real(summary.mass) << " charge=" << summary.formalCharge
            << " formula=" << summary.formula.GetString();
    } else if (const auto* dipole = ModelCast<DipoleMomentMonitor>(&object)) {
        out << " debye=" << Real(dipole->GetDebye());
    } else if (const auto* centroid = ModelCast<CentroidMonitor>(&object)) {
        Geometry::Point3d c;
        // Nothing is printed when no centroid can be given, so the field is absent rather than
        // zero.
        if (centroid->GetCentroid(c)) out << " centroid=" << Real(c.x) << ',' << Real(c.y) << ',' << Real(c.z);
    } else if (const auto* chirality = ModelCast<ChiralityMonitor>(&object)) {
        std::vector<std::pair<Atom*, char>> centres;
        chirality->GetChiralCenters(centres);
        out << " centres=";
        // Two centres marked R and S print as centres=R,S; with none, nothing follows the equals
        // sign.
        for (size_t i = 0; i < centres.size(); ++i) out << (i ? "," : "") << centres[i].second;
    } else if (const auto* moments = ModelCast<HydrophobicMomentsMonitor>(&object)) {
        std::vector<std::pair<Chain*, Geometry::Point3d>> chains;
        moments->GetMoments(chains);
        out << " chains=" << chains.size();
    }
}

// The geometry of a sphere or cylinder, and the size and current items of the 3D pointer.
void PrintShapeValues(std::ostream& out, const Veltrane::Object& object)
{
    using namespace Veltrane;
    const auto point = [](const Geometry::Point3d& p) { return Real(p.x) + ',' + Real(p.y) + ',' + Real(p.z); };
    if (const auto* sphere = ModelCast<SphereObject>(&object)) {
        out << " radius=" << Real(sphere->GetRadius());
    } else if (const auto* cylinder = ModelCast<CylinderObject>(&object)) {
        out << " end1=" << point(cylinder->GetEnd1()) << " end2=" << point(cylinder->GetEnd2())
            << " radius=" << Real(cylinder->GetRadius()) << " color2=" << cylinder->GetColor2().ToHex();
    } else if (const auto* pointer = ModelCast<PointCursor>(&object)) {
        namespace P3 = Veltrane_Commands::Pointer3dUtils;
        out << " size=" << Real(pointer->GetSize()) << " fixed=" << int(pointer->IsSizeFixed());
        // The current label and residue are looked up in the tree the pointer itself belongs to. A
        // field is left out when its lookup gives null.
        const TreeRoot* root = pointer->GetRoot();
        if (const Annotation3d* label = P3::GetCurrentLabel(root, pointer))
            out << " label-current=\"" << label->GetLabel().GetString() << '"';
        if (const Residue* residue = P3::GetCurrentResidue(root, pointer))
            out << " residue-current=\"" << residue->GetLabel().GetString() << ' ' << residue->GetResidueNumber()
                << '"';
    }
}

// The text, font, stickiness (and a callout's target) of a text on the 2D page.
void PrintPageText(std::ostream& out, const Veltrane::Object& object)
{
    using namespace Veltrane;
    if (const auto* string = ModelCast<TextStringAnnotation>(&object)) {
        const Geometry::Point2d size = string->GetSize();
        out << " size=" << Real(size.x) << ',' << Real(size.y) << " font=\"" << string->GetFont().GetFace() << "\","
            << string->GetFont().GetSize() << " sticky=" << int(string->GetSticky());
    }
    const auto* box = ModelCast<TextBoxAnnotation>(&object);
    if (!box) return;
    out << " text=\"" << box->GetText() << "\" font=\"" << box->GetFont().GetFace() << "\"," << box->GetFont().GetSize()
        << " sticky=" << int(box->GetSticky());
    // Reached past the text box test above, so a callout prints its text and font first and its
    // target last.
    if (const auto* callout = ModelCast<TextCalloutAnnotation>(&object)) {
        const Geometric* target = callout->GetTarget();
        // A missing target prints the bare word none, while a label is put in quotes, so a target
        // labelled none can still be told apart.
        out << " target=" << (target ? ("\"" + target->GetLabel().str() + "\"") : std::string("none"));
    }
}

// Writes one line for one object. The sections test the class for themselves, so an object gets
// those of every class it belongs to, in this fixed order. The helpers add to the same line and
// must not end it; the newline comes last, here.
void PrintObject(std::ostream& out, const Veltrane::Object& object)
{
    CString line;
    line.Format("%s label=\"%s\"", object.GetCommonName(), object.GetLabel().GetString());
    out << line;
    if (const auto* node = Veltrane::ModelCast<Veltrane::TreeNode>(&object))
        out << " selected=" << int(node->IsSelected()) << " visible=" << int(node->IsVisible());
    out << " style=" << object.GetDisplayStyle() << " color=" << object.GetColor().ToHex();
    if (const auto* flat = Veltrane::ModelCast<Veltrane::Geometric2d>(&object)) {
        const Geometry::Point2d xy = flat->GetXY();
        out << " xy=" << Real(xy.x) << ',' << Real(xy.y);
    }
    if (const auto* shape = Veltrane::ModelCast<Veltrane::Annotation2d>(&object)) {
        const Geometry::Point2d size = shape->GetSize();
        out << " size=" << Real(size.x) << ',' << Real(size.y);
    }
    if (object.IsA(Veltrane::Geometric3d::classType)) {
        const Geometry::Point3d xyz = static_cast<const Veltrane::Geometric3d&>(object).GetXYZ();
        out << " xyz=" << Real(xyz.x) << ',' << Real(xyz.y) << ',' << Real(xyz.z);
    }
    PrintPageText(out, object);
    // A surface is built here, so that its area and size (and their cost) show.
    if (const auto* surface = Veltrane::ModelCast<Veltrane::SolidSurface>(&object))
        out << " area=" << Real(surface->GetArea()) << " triangles=" << surface->GetNumTriangles();
    // A contour is built here too: its level and the triangles drawn.
    if (const auto* isosurface = Veltrane::ModelCast<Veltrane::IsosurfaceObject>(&object)) {
        Geometry::TagMesh drawn;
        isosurface->GetDisplayedContour(drawn);
        out << " level=" << Real(isosurface->GetIsoValue()) << " triangles=" << drawn.triangles.size();
    }
    if (const auto* label = Veltrane::ModelCast<Veltrane::AnnotationProperty>(&object))
        out << " text=\"" << label->GetText().GetString() << '"';
    PrintMonitorValues(out, object);
    PrintShapeValues(out, object);
    out << '\n';
}

// `.fixture NAME`: adds a fixture molecule (water, ethanol, benzene, ethane, tripeptide, site,
// nucleic) or `synthetic N [PER]`, a synthetic system of N atoms in molecules of PER; `crystal`
// puts each molecule read with a crystal cell into a cell, `special` adds a P -1 cell with an atom
// on the inversion centre, `page` the 2D annotation layer (AnnotationAssembly), `diagram` a 2D
// diagram (TwoDView) of the first molecule; false when unknown.
bool BuildFixture(Veltrane::ChemDoc& doc, const std::string& text, std::ostream& out)
{
    std::string name, rest;
    SplitWord(text, name, rest);
    if (!doc.GetTreeRoot()) {
        out << "fixture " << name << " | no tree root\n";
        return false;
    }
    // The report is the difference between two atom counts: going from 9 to 12 prints "added 3
    // atoms". A fixture that adds other kinds of object and no atoms reports 0.
    const int before = doc.GetTreeRoot()->GetObjectCount(Veltrane::ClassTypes::Atom, 1);
    if (name == "water") Fixtures::AddWater(doc);
    else if (name == "ethanol") Fixtures::AddEthanol(doc);
    else if (name == "benzene") Fixtures::AddBenzene(doc);
    else if (name == "ethane") Fixtures::AddEthane(doc);
    else if (name == "tripeptide") Fixtures::AddTripeptide(doc);
    else if (name == "site") Fixtures::AddReceptorWithSite(doc);
    else if (name == "nucleic") Fixtures::AddNucleicAcid(doc, "ACGU");
    else if (name == "crystal") Fixtures::AddCrystalCells(doc);
    else if (name == "special") Fixtures::AddSpecialPositionCell(doc);
    else if (name == "page") Veltrane::AnnotationAssembly::GetAnnotationAssembly(doc.GetTreeRoot());
    else if (name == "diagram") {
        Veltrane::DescendentIterator molecules(doc.GetTreeRoot(), Veltrane::Molecule::classType);
        // In a document without molecules GetNext gives null. That null is passed on, and it is
        // the null result of Create that leads to the message.
        auto* molecule = static_cast<Veltrane::Molecule*>(molecules.GetNext());
        if (!Veltrane::TwoDView::Create(doc.GetTreeRoot(), molecule)) {
            out << "fixture diagram | no molecule to draw\n";
            return false;
        }
    }
    else if (name == "synthetic") {
        std::string countText, perText;
        SplitWord(rest, countText, perText);
        int count = 0, per = 100;
        // PER may be left out and is then 100. An N of 0 is accepted, but a PER of 0 is refused,
        // since molecules need at least one atom.
        if (!ParseCount(countText, count) || (!perText.empty() && (!ParseCount(perText, per) || per < 1))) {
            out << "fixture synthetic | bad size " << rest << '\n';
            return false;
        }
        Fixtures::AddSyntheticSystem(doc, count, per);
    } else {
        out << "fixture " << name << " | unknown\n";
        return false;
    }
    out << "fixture " << name << " | added " << doc.GetTreeRoot()->GetObjectCount(Veltrane::ClassTypes::Atom, 1) - before
        << " atoms\n";
    return true;
}

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Must agree with the scan in SubstituteNames, which also stops at other characters and does not
// take a leading digit. A name allowed here but not there could be bound and never reached.
bool IsName(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!IsNameCharacter(c)) return false;
    return true;
}

// The object at the end of a label path: each step is the first child with that label.
Veltrane::Object* FindByPath(const Veltrane::TreeRoot* root, const std::string& path)
{
    // For "A/B" the first round looks for A among the children of the root and the second for B
    // among the children of that A. There is no going back: when the first A has no B, a second
    // child labelled A is not tried. An empty step matches a child whose label is empty.
    const Veltrane::TreeNode* node = root;
    size_t start = 0;
    while (node) {
        const size_t end = path.find('/', start);
        const std::string step = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const Veltrane::TreeNode* next = nullptr;
        for (const Veltrane::TreeNode* child : node->GetChildren()) {
            if (child->GetLabel().str() == step) {
                next = child;
                break;
            }
        }
        node = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return node == root ? nullptr : const_cast<Veltrane::TreeNode*>(node);
}

// `selected CLASS [N]`: the N-th selected object of the class in tree order.
Veltrane::Object* FindSelected(const Veltrane::TreeRoot* root, const std::string& text)
{
    std::string className, countText;
    SplitWord(text, className, countText);
    const uint16_t type = Veltrane::Base::FindClassType(className.c_str());
    int wanted = 1;
    if (!type || (!countText.empty() && (!ParseCount(countText, wanted) || wanted < 1))) return nullptr;
    Veltrane::DescendentIterator it(root, type);
    while (Veltrane::Object* object = it.GetNext()) {
        const auto* node = Veltrane::ModelCast<Veltrane::TreeNode>(object);
        // The countdown comes last in the condition, so unselected objects do not use it up. With
        // N = 2 and the first and third objects selected, the first lowers `wanted` to 1 and the
        // third lowers it to 0 and is returned. Fewer than N selected objects give null.
        if (node && node->IsSelected() && --wanted == 0) return object;
    }
    return nullptr;
}

std::string HexId(uint64_t id)
{
    char text[24];
    // The width is fixed at 16 digits, so 255 becomes 0x00000000000000FF; with the prefix and the
    // final null that is 19 of the 24 bytes. The cast is there because uint64_t need not be the
    // type %llX expects.
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(id));
    return text;
}

} // namespace

// `doc_` is a plain pointer into the document that `ownDoc_` keeps alive. Members are initialised
// in the order the class declares them, so `ownDoc_` has to be declared before `doc_`.
ScriptRunner::ScriptRunner()
    : ownDoc_(boost::make_shared<Veltrane::ChemDoc>()), doc_(ownDoc_.get()), lookup_(&CommandRegistry::Find)
{
}

// The document is borrowed: `ownDoc_` stays empty, and the caller must keep the document alive
// while the runner uses it. An empty lookup is allowed and makes RunCommand report every keyword
// as unknown.
ScriptRunner::ScriptRunner(Veltrane::ChemDoc& doc, FactoryLookup lookup) : doc_(&doc), lookup_(std::move(lookup)) {}

ScriptRunner::~ScriptRunner() = default;

// Does not stop at a bad line. The status it returns covers the runner's whole life, so an error
// in an earlier script still shows in the result of a later one.
int ScriptRunner::Run(std::istream& script, std::ostream& out)
{
    std::string line;
    while (std::getline(script, line)) RunLine(line, out);
    return status_;
}

int ScriptRunner::RunText(const std::string& text, std::ostream& out)
{
    std::istringstream script(text);
    return Run(script, out);
}

int ScriptRunner::RunLine(const std::string& rawLine, std::ostream& out)
{
    const std::string line = TrimLine(rawLine);
    if (line.empty() || line[0] == '#') return status_;
    // Directives count as steps although most do not print the number, while blank lines and #
    // lines do not count. After a single .fixture line the first command is therefore step 2.
    ++step_;
    std::string word, rest;
    SplitWord(line, word, rest);
    // `word` has at least one character here, because the line is not empty and its leading blanks
    // are gone.
    if (word[0] == '.')
        RunDirective(word.substr(1), rest, out);
    else
        RunCommand(word, rest, out);
    return status_;
}

void ScriptRunner::RunCommand(const std::string& keyword, const std::string& rawText, std::ostream& out)
{
    const CommandFactory factory = lookup_ ? lookup_(keyword) : nullptr;
    if (!factory) {
        out << "step " << step_ << ": " << keyword << " | unknown command\n";
        status_ = 1;
        return;
    }
    // Names are replaced in a copy before the factory is called, so a command sees plain ids and
    // paths and knows nothing of $names. The keyword is looked up first, so an unknown command is
    // reported as such even when its text holds an unknown name.
    std::string text = rawText, unknown;
    if (!SubstituteNames(text, unknown)) {
        out << "step " << step_ << ": " << keyword << " | unknown name $" << unknown << '\n';
        status_ = 1;
        return;
    }
    std::unique_ptr<Veltrane::Command> command(factory(text.c_str()));
    // A text the factory turns down is printed but leaves the status as it was, unlike an unknown
    // keyword or name.
    if (!command) {
        out << "step " << step_ << ": " << keyword << " | not created\n";
        return;
    }
    const bool suitable = command->IsSuitable(doc_);
    // The && keeps an unsuitable command from being applied to the document.
    const bool ok = suitable && doc_->ApplyCommand(*command);
    PrintStep(out, step_, *command, RunOutcome(suitable, ok));
    PrintResult(out, command->GetResultString("\n"));
    // Asked for whatever the outcome, so a message can also appear below a step that ended "ok" or
    // "not suitable".
    const CString error = command->GetErrorMessage();
    if (!error.IsEmpty()) out << "  error: " << error << '\n';
}

void ScriptRunner::RunDirective(const std::string& name, const std::string& text, std::ostream& out)
{
    // The name arrives without its dot. Most directives set the status themselves; BuildFixture
    // has no access to it and returns false instead, which is turned into a status below.
    if (name == "count")
        CountObjects(text, out);
    else if (name == "list")
        ListObjects(text, out);
    else if (name == "view")
        ViewDirective(text, out);
    else if (name == "load")
        LoadStructure(text, out);
    else if (name == "let")
        BindName(text, out);
    else if (name == "table")
        PrintTable(text, out);
    else if (name == "new")
        NewDocument(out);
    else if (name == "fixture") {
        if (!BuildFixture(*doc_, text, out)) status_ = 1;
    }
    else {
        out << "directive ." << name << " | unknown\n";
        status_ = 1;
    }
}

void ScriptRunner::NewDocument(std::ostream& out)
{
    // The assignment can destroy the old document, so `doc_` has to be pointed at the new one at
    // once. The names go too, because they hold ids of objects in the old document. The step
    // number and the status carry on. A runner that was given an outside document works on its own
    // from here and leaves the other as it is.
    ownDoc_ = boost::make_shared<Veltrane::ChemDoc>();
    doc_ = ownDoc_.get();
    names_.clear();
    out << "new document\n";
}

void ScriptRunner::PrintTable(const std::string& text, std::ostream& out)
{
    std::string page, limitText;
    SplitWord(text, page, limitText);
    if (page.size() >= 2 && page.front() == '"' && page.back() == '"') page = page.substr(1, page.size() - 2);
    int limit = Veltrane::TreeRoot::NoLimit;
    const Veltrane::TableLayout& table = doc_->GetTableLayout();
    const Veltrane::PageLayout* layout = table.FindPageLayout(CString(page));
    // One test covers both failures, and the message tells them apart by whether the page was
    // found. The count is not parsed for an unknown page.
    if (!layout || (!limitText.empty() && !ParseCount(limitText, limit))) {
        out << "table " << text << " | " << (layout ? "bad count" : "no such page") << '\n';
        status_ = 1;
        return;
    }
    // The rows are asked for under the page's stored name, not the name typed in the script.
    // `rows=` gives the full number even when the limit cuts the printing: a limit of 2 on 5 rows
    // prints rows=5 and then rows 1 and 2.
    const std::vector<Veltrane::Object*> rows = table.GetRows(doc_->GetTreeRoot(), layout->GetName());
    out << "table \"" << layout->GetName() << "\" current=" << int(table.GetCurrentPage().CompareNoCase(layout->GetName()) == 0)
        << " rows=" << rows.size() << " columns:";
    for (const Veltrane::TableColumn& column : layout->GetColumns())
        out << " \"" << column.name << "\"(" << column.width << (column.hidden ? ",hidden" : "") << ')';
    out << '\n';
    // Holds the indexes of the columns to print. The heading above names the hidden columns as
    // well and marks them, so a row can have fewer cells than the heading has names.
    const std::vector<int> shown = layout->GetShownColumns();
    for (int row = 0; row < int(rows.size()) && row < limit; ++row) {
        out << "  row " << row + 1 << ':';
        for (int column : shown) out << " | " << rows[size_t(row)]->GetPropertyAsString(layout->GetColumn(column)->name);
        out << '\n';
    }
}

void ScriptRunner::CountObjects(const std::string& text, std::ostream& out)
{
    std::string className, rest;
    SplitWord(text, className, rest);
    const uint16_t type = Veltrane::Base::FindClassType(className.c_str());
    // A class type of 0 stands for a name that is not known.
    if (!type) {
        out << "count " << className << " | unknown class\n";
        status_ = 1;
        return;
    }
    int total = 0, selected = 0, visible = 0;
    if (const Veltrane::TreeRoot* root = doc_->GetTreeRoot()) {
        Veltrane::DescendentIterator it(root, type);
        while (Veltrane::Object* object = it.GetNext()) {
            ++total;
            // An object that is not a tree node has no selection or visibility to ask for, so it
            // adds to the total alone. A document without a root prints three zeros.
            const auto* node = Veltrane::ModelCast<Veltrane::TreeNode>(object);
            if (node && node->IsSelected()) ++selected;
            if (node && node->IsVisible()) ++visible;
        }
    }
    out << "count " << className << " total=" << total << " selected=" << selected << " visible=" << visible
        << '\n';
}

void ScriptRunner::ListObjects(const std::string& text, std::ostream& out)
{
    std::string className, limitText;
    SplitWord(text, className, limitText);
    const uint16_t type = Veltrane::Base::FindClassType(className.c_str());
    if (!type) {
        out << "list " << className << " | unknown class\n";
        status_ = 1;
        return;
    }
    int limit = Veltrane::TreeRoot::NoLimit;
    if (!limitText.empty() && !ParseCount(limitText, limit)) {
        out << "list " << className << " | bad count " << limitText << '\n';
        status_ = 1;
        return;
    }
    const Veltrane::TreeRoot* root = doc_->GetTreeRoot();
    if (!root) return;
    Veltrane::DescendentIterator it(root, type);
    // The limit is tested before the next object is fetched, so a count of 0 lists nothing.
    // Without a count the loop ends when the iterator runs out.
    for (int listed = 0; listed < limit; ++listed) {
        const Veltrane::Object* object = it.GetNext();
        if (!object) break;
        PrintObject(out, *object);
    }
}

namespace {

CString CameraText(const Veltrane::Camera& camera)
{
    CString line;
    line.Format("size=%.4f matrix=", camera.size);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // row + col is 0 for the first element alone, so the 16 numbers are joined by commas
            // with none in front. They are written row by row.
            line.AppendFormat("%s%.4f", row + col ? "," : "", camera.matrix(row, col));
        }
    }
    return line;
}

CString PointText(const Geometry::Point3d& p)
{
    CString text;
    text.Format("%.4f,%.4f,%.4f", p.x, p.y, p.z);
    return text;
}

// The options with the view transformation and the hydrogen switches of a new document, so
// that only the view options are compared.
Veltrane::DataModelOptions ViewOptionsOf(Veltrane::DataModelOptions options)
{
    // `options` is a copy passed by value, so resetting its fields does not touch the document's
    // own settings.
    const Veltrane::DataModelOptions defaults;
    options.objectId = defaults.objectId;
    options.modelMatrix = defaults.modelMatrix;
    options.viewSize = defaults.viewSize;
    options.showHydrogens = defaults.showHydrogens;
    options.updateHydrogens = defaults.updateHydrogens;
    return options;
}

} // namespace

void ScriptRunner::ViewDirective(const std::string& text, std::ostream& out)
{
    if (text.empty()) {
        PrintView(out);
    } else if (text == "open") {
        out << "view opened " << doc_->OpenView() << '\n';
    } else if (text == "save") {
        doc_->SaveView();
        out << "view saved\n";
    } else {
        out << "view " << text << " | unknown\n";
        status_ = 1;
    }
}

void ScriptRunner::PrintView(std::ostream& out) const
{
    // The camera line is always printed. The view state and the options follow when they differ
    // from their defaults, so a plain document gives a single line.
    out << "view " << CameraText(doc_->GetCamera()) << '\n';
    const Veltrane::ViewState& view = doc_->GetViewState();
    if (!view.IsDefault()) {
        out << "view state synced=" << view.GetSynchronizedViews() << " update=" << view.GetUpdateView()
            << " stereo=" << view.GetStereo() << " tile=" << view.GetTileView() << " overview=" << view.GetOverViewTile()
            << " home=" << (view.HasHome() ? "saved" : "fit") << " views=" << view.GetNumViews() << '\n';
        for (int i = 0; i < view.GetNumViews(); ++i) out << "view " << i << ' ' << CameraText(view.GetView(i)) << '\n';
        for (const Veltrane::ClipPlane& plane : view.GetClipPlanes()) {
            out << "view plane " << plane.index << " at=" << PointText(plane.position)
                << " normal=" << PointText(plane.normal) << " clips=" << plane.clippedObjects << '\n';
        }
    }
    const Veltrane::DataModelOptions options = ViewOptionsOf(doc_->GetOptions());
    // Both sides go through ViewOptionsOf, which makes the fields it resets equal, so a turned or
    // zoomed view does not bring up the options line by itself.
    if (!(options == ViewOptionsOf(Veltrane::DataModelOptions()))) {
        CString line;
        // The string from ToHex is a temporary that lives until the end of this full statement,
        // which is long enough for Format to read it through c_str. Storing that pointer for later
        // use would leave it dangling.
        line.Format("view options background=%s projection=%d quality=%d material=%d znear=%.4f zfar=%.4f",
                    options.GetBackgroundColor().ToHex().c_str(), options.GetProjectionMode(),
                    options.GetGraphicsQuality(), options.GetMaterialProperty(), options.GetZNearAdj(),
                    options.GetZFarAdj());
        out << line << '\n';
    }
}

bool ScriptRunner::LoadStructure(const std::string& path, std::ostream& out)
{
    // The path is the whole rest of the line, so blanks inside it are kept and quotes are taken as
    // part of it. A failure prints the reader's message and returns false without setting the
    // status.
    Veltrane::MoleculeIO reader;
    if (!reader.ImportFile(doc_, CString(path), nullptr)) {
        out << "load " << path << " | failed\n  error: " << reader.GetErrorMessage() << '\n';
        return false;
    }
    out << "load " << path << " | ok | molecules " << reader.GetNumMoleculesRead();
    if (reader.GetNumMapsRead() > 0) out << " | maps " << reader.GetNumMapsRead();
    out << '\n';
    return true;
}

void ScriptRunner::BindName(const std::string& text, std::ostream& out)
{
    std::string name, rest;
    // For "a = selected Atom 2" the two splits give the name "a", the sign "=" and the selector
    // "selected Atom 2". The blanks around the sign are required: "a=b" is taken as one word and
    // fails the name test.
    SplitWord(text, name, rest);
    std::string equals, selector;
    SplitWord(rest, equals, selector);
    if (!IsName(name) || equals != "=" || selector.empty()) {
        out << "let " << text << " | bad form, want .let NAME = SELECTOR\n";
        status_ = 1;
        return;
    }
    const Veltrane::TreeRoot* root = doc_->GetTreeRoot();
    Veltrane::Object* object = nullptr;
    std::string word, selectorRest;
    SplitWord(selector, word, selectorRest);
    // A first word that is exactly `selected` picks the selection form, so a label path that
    // begins with that word and a blank has to be put in quotes.
    if (root && word == "selected")
        object = FindSelected(root, selectorRest);
    else if (root) {
        std::string path = selector;
        // The quotes are taken off the selector as a whole, not off single steps, so "A/B C" is
        // the path A, then B C.
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        object = FindByPath(root, path);
    }
    if (!object) {
        out << "let " << name << " | not found: " << selector << '\n';
        status_ = 1;
        return;
    }
    // The id is stored, not the pointer, so a name does not dangle when a later command deletes
    // the object. Binding a name again replaces its id.
    names_[name] = object->GetObjectId().GetValue();
    out << "let " << name << " = " << object->GetCommonName() << " label=\"" << object->GetLabel() << "\"\n";
}

std::string ScriptRunner::OutputDirectory() const
{
    // Worked out on the first call and then kept, so every $OUTDIR of one runner gives the same
    // directory and later changes to the environment are not seen. A directory named by
    // VHOST_OUTDIR is used as given and is not created here.
    if (outputDir_.empty()) {
        const char* given = std::getenv("VHOST_OUTDIR");
        if (given && *given) {
            outputDir_ = given;
        } else {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vhost.XXXXXX";
            // mkdtemp creates the directory and overwrites the six X characters in place, so
            // `pattern` needs a writable buffer and afterwards holds the real name. When it fails,
            // the current directory is used.
            if (mkdtemp(pattern.data())) outputDir_ = pattern;
            else outputDir_ = ".";
        }
    }
    return outputDir_;
}

bool ScriptRunner::SubstituteNames(std::string& text, std::string& unknown) const
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // A $ that does not start a name is copied as it is, so "$5", "$ " and a $ at the end of
        // the text come through unchanged.
        if (text[i] != '$' || i + 1 >= text.size() || !IsNameCharacter(text[i + 1]) ||
            (text[i + 1] >= '0' && text[i + 1] <= '9')) {
            result += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsNameCharacter(text[end])) ++end;
        // The longest run of name characters is taken: with `a` bound, "$ab" looks for `ab` and
        // fails if that is not bound, while "$a-b" replaces the `a`.
        const std::string name = text.substr(i + 1, end - i - 1);
        const auto found = names_.find(name);
        // Bound names are tried first, so a script that binds OUTDIR itself gets its object's id
        // instead of the directory.
        if (found != names_.end()) {
            result += HexId(found->second);
        } else if (name == "OUTDIR") {
            result += OutputDirectory();
        } else {
            unknown = name;
            return false;
        }
        // The scan goes on behind the name in the source text, so a $ inside an inserted directory
        // path is not expanded again. `text` is replaced once the whole scan has succeeded and
        // keeps its old value when a name is unknown.
        i = end;
    }
    text = std::move(result);
    return true;
}
