/*
 * Builds a metal complex from an atomic number and a geometry index, with one table behind
 * parsing, listing and building. Create turns text into those two numbers, and Do maps the index
 * to the builder's geometry type and has the complex built into a molecule it adds under the root.
 * The index doubles as the row number of the table, so the enum and the table have to keep the
 * same order.
 */
#include "editing/CmdCreateMetalTemplate.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/chemistry_services/TemplateBuilder.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::CoordinationGeometry;
using detail::RootOf;

namespace {

// Ties the command's own index to the platform's geometry type and to the name users see and type.
struct GeometryEntry {
    int geometry;
    int type;   // CoordinationGeometry::CoordinationGeometryType
    const char* name;
};

const std::vector<GeometryEntry>& GeometryTable()
{
    // Rows must stand in the order of the Geometry enum, because CoordinationType and Do pick a
    // row by position and do not look at its geometry field. A new geometry has to be inserted at
    // the same place in both, or the wrong shape is built under the wrong name.
    static const std::vector<GeometryEntry> table = {
        {CmdCreateMetalTemplate::Bent, CoordinationGeometry::Bent, "2-C2v Bent"},
        {CmdCreateMetalTemplate::Linear, CoordinationGeometry::Linear, "2-Dih Linear"},
        {CmdCreateMetalTemplate::Pyramidal, CoordinationGeometry::TrigonalPyramidal, "3-C3v Pyramidal"},
        {CmdCreateMetalTemplate::Trigonal, CoordinationGeometry::TrigonalPlanar, "3-D3h Trigonal"},
        {CmdCreateMetalTemplate::SquarePlanar, CoordinationGeometry::SquarePlanar, "4-D4h Square planar"},
        {CmdCreateMetalTemplate::Tetrahedral, CoordinationGeometry::Tetrahedral, "4-Td Tetrahedral"},
        {CmdCreateMetalTemplate::TrigonalBipyramidal, CoordinationGeometry::TrigonalBipyramidal, "5-D3h Trigonal bipyramidal"},
        {CmdCreateMetalTemplate::SquarePyramidal, CoordinationGeometry::SquarePyramidal, "5-D4h Square pyramidal"},
        {CmdCreateMetalTemplate::TrigonalAntiprismatic, CoordinationGeometry::TrigonalAntiprismatic, "6-D3d Trigonal antiprismatic"},
        {CmdCreateMetalTemplate::TrigonalPrismatic, CoordinationGeometry::TrigonalPrismatic, "6-D3h Trigonal prismatic"},
        {CmdCreateMetalTemplate::Octahedral, CoordinationGeometry::Octahedral, "6-Oh Octahedral"},
        {CmdCreateMetalTemplate::PentagonalBipyramidal, CoordinationGeometry::PentagonalBipyramidal, "7-D5h Pentagonal bipyramidal"},
    };
    return table;
}

// Display name to geometry index; names compare exactly, with case.
const std::map<CString, int>& GeometryByName()
{
    // Built once, on first use, from the table, so the names Create accepts cannot drift from
    // those GetGeometryValues offers.
    static const std::map<CString, int> byName = [] {
        std::map<CString, int> m;
        for (const GeometryEntry& e : GeometryTable()) m.emplace(e.name, e.geometry);
        return m;
    }();
    return byName;
}

// Gives 0 for an index outside the table, such as the -1 of the default constructor or 12, one
// past the last row. Do reads 0 as failure, so a table row with type 0 could never be built.
int CoordinationType(int geometry)
{
    const std::vector<GeometryEntry>& table = GeometryTable();
    return geometry >= 0 && size_t(geometry) < table.size() ? table[size_t(geometry)].type : 0;
}

} // namespace

CmdCreateMetalTemplate::CmdCreateMetalTemplate() : atomicNumber_(0), geometry_(-1), displayStyle_(0) {}

CmdCreateMetalTemplate::CmdCreateMetalTemplate(int atomicNumber, Geometry geometry)
    : atomicNumber_(atomicNumber), geometry_(geometry), displayStyle_(0)
{
}

CmdCreateMetalTemplate::CmdCreateMetalTemplate(int atomicNumber, Geometry geometry, int displayStyle)
    : atomicNumber_(atomicNumber), geometry_(geometry), displayStyle_(displayStyle)
{
}

CmdCreateMetalTemplate::CmdCreateMetalTemplate(const CmdCreateMetalTemplate& other)
    : Command(other), atomicNumber_(other.atomicNumber_), geometry_(other.geometry_), displayStyle_(other.displayStyle_)
{
}

CmdCreateMetalTemplate::~CmdCreateMetalTemplate() = default;

CmdCreateMetalTemplate& CmdCreateMetalTemplate::operator=(const CmdCreateMetalTemplate& other)
{
    atomicNumber_ = other.atomicNumber_;
    geometry_ = other.geometry_;
    displayStyle_ = other.displayStyle_;
    return *this;
}

CmdCreateMetalTemplate* CmdCreateMetalTemplate::Create(const char* text)
{
    detail::TextReader in(text);
    CString token, name;
    if (!in.Word(token) || !in.QuotedWord(name)) return nullptr;
    Veltrane::ElementFactory* table = Veltrane::ElementFactory::GetElementFactory();
    // The token is tried as a symbol, then as a name, then as a number, so "Fe", "Iron" and "26"
    // all lead to atomic number 26. atoi gives 0 for text that is no number, which the test for 1
    // or more rejects.
    const Veltrane::Element* element = table->FindElement(token);
    if (!element) element = table->FindElementByName(token);
    if (!element) {
        const int z = std::atoi(token.GetString());
        if (z >= 1) element = table->FindElementByAtomicNumber(z);
    }
    if (!element) return nullptr;
    // "4-Td Tetrahedral" gives index 5, while "Tetrahedral" or a different case finds nothing.
    const auto found = GeometryByName().find(name);
    if (found == GeometryByName().end()) return nullptr;
    // Uses the constructor without a display style, so a command made from text leaves the atoms'
    // style as built.
    return new CmdCreateMetalTemplate(element->GetAtomicNumber(), Geometry(found->second));
}

void CmdCreateMetalTemplate::GetElementValues(CStringArray& values)
{
    // These are suggestions and not a limit: Create takes whatever element the factory finds.
    for (const char* symbol : {"Sc", "Ti", "V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn"}) values.Add(symbol);
}

void CmdCreateMetalTemplate::GetGeometryValues(CStringArray& values)
{
    values.RemoveAll();
    for (const GeometryEntry& e : GeometryTable()) values.Add(e.name);
}

// No selection is needed, since the complex is built from scratch.
bool CmdCreateMetalTemplate::IsSuitable(const ChemDoc* doc) const { return RootOf(doc) != nullptr; }

Command* CmdCreateMetalTemplate::Copy() const { return new CmdCreateMetalTemplate(*this); }

CString CmdCreateMetalTemplate::GetName() const { return "Create Metal Template"; }

bool CmdCreateMetalTemplate::Do(ChemDoc* doc)
{
    Veltrane::TreeRoot* root = RootOf(doc);
    if (!root) return false;
    // Checked before the molecule is created, so a bad index leaves the document as it was.
    const int type = CoordinationType(geometry_);
    if (type == 0) return false;
    // The molecule is attached to the root from the start, so a failed build has to delete it or
    // an unfinished molecule would stay in the document.
    auto* molecule = new Veltrane::Molecule(root);
    const Veltrane::TemplateBuilder::CoordinationComplexBuildSpecification request(atomicNumber_, type, molecule, true);
    if (!Veltrane::TemplateBuilder::BuildCoordinationComplex(request)) {
        delete molecule;
        return false;
    }
    // The type was not 0, which proves the index lies inside the table, so this access needs no
    // second range check.
    molecule->SetLabel(GeometryTable()[size_t(geometry_)].name);
    // A style of 0, the default, or below keeps what the builder set.
    if (displayStyle_ > 0)
        for (Veltrane::Atom* atom : detail::Descendants<Veltrane::Atom>(molecule)) atom->SetDisplayStyle(displayStyle_);
    return true;
}

} // namespace Veltrane_Commands
