/*
 * Brings molecules into a document from text, either straight from SMILES or from a positioned
 * fragment block. Both commands clear the old error message, feed the text to a reader through
 * ReadText and pass on the reader's message when it fails. The fragment is read, checked and
 * placed inside a temporary document first, and only the last steps move it under the real root,
 * so an early return leaves the target tree as it was.
 */
#include "exchange/CmdEditSmiles.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/import_export/ImportOptions.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Exceptions.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Geometry::Matrix4x4;
using Geometry::Point3d;
using Veltrane::ChemDoc;
using Veltrane::Command;

namespace {

constexpr int kArchiveBufferSize = 4096;
constexpr double kMaxCoordinate = 1e6;

bool Finite(const Point3d& p)
{
    // NaN and infinity fail the first tests; a coordinate of exactly 1e6 still passes. The matrix
    // overload checks finiteness alone, with no size limit.
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate && std::fabs(p.z) <= kMaxCoordinate;
}

bool Finite(const Matrix4x4& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i])) return false;
    return true;
}

// Reads `text` (without a terminating zero) with the reader under `parent`.
template <class Reader> bool ReadText(Reader& reader, const std::string& text, Veltrane::Object* parent)
{
    // The memory file works on a writable buffer owned by the caller, hence the copy. The
    // declaration order matters: the archive is destroyed before the file, and the file before the
    // bytes.
    std::vector<BYTE> bytes(text.begin(), text.end());
    CMemFile file(bytes.data(), UINT(bytes.size()), 0);
    CArchive archive(&file, CArchive::load, kArchiveBufferSize);
    return reader.Import(archive, parent, nullptr);
}

// The translation sits in the fourth row, as fits points multiplied from the left as row vectors.
void WithoutTranslation(Matrix4x4& m) { m(3, 0) = m(3, 1) = m(3, 2) = 0.0; }

} // namespace

// ---- CmdEditSmiles ----

CmdEditSmiles::~CmdEditSmiles() = default;

CmdEditSmiles* CmdEditSmiles::Create(const char* text) { return new CmdEditSmiles(text ? CString(text) : CString()); }

bool CmdEditSmiles::Do(ChemDoc* doc)
{
    SetErrorMessage(CString());
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root || smiles_.IsEmpty()) return false;
    Veltrane::ImportSMI reader;
    const bool read = ReadText(reader, std::string(smiles_.GetString(), size_t(smiles_.GetLength())), root);
    if (!read) SetErrorMessage(reader.GetErrorMessage());
    return read;
}

CString CmdEditSmiles::GetName() const { return "Insert String"; }

// ---- CmdDropFragment ----

CmdDropFragment::CmdDropFragment(const CString& text) : text_(text) {}

CmdDropFragment::CmdDropFragment(const CString& text, FragmentFormat format) : text_(text), format_(format) {}

// An int as second argument means the style, an enumerator the format: passing 1 sets atomStyle_
// to 1, while passing TriposFormat sets format_ and leaves the style at its default.
CmdDropFragment::CmdDropFragment(const CString& text, int atomStyle) : text_(text), atomStyle_(atomStyle) {}

CmdDropFragment::CmdDropFragment(const CString& text, FragmentFormat format, int atomStyle)
    : text_(text), format_(format), atomStyle_(atomStyle)
{
}

CmdDropFragment& CmdDropFragment::operator=(const CmdDropFragment& other)
{
    if (this == &other) return *this;
    // A hand-written assignment does not copy the base part by itself, so this call has to stay.
    CommandWithUpdateHint::operator=(other);
    text_ = other.text_;
    format_ = other.format_;
    atomStyle_ = other.atomStyle_;
    return *this;
}

CmdDropFragment::~CmdDropFragment() = default;

CmdDropFragment* CmdDropFragment::Create(const char* text)
{
    return new CmdDropFragment(text ? CString(text) : CString());
}

bool CmdDropFragment::IsSuitable(const ChemDoc* doc) const { return detail::RootOf(doc) != nullptr; }

CString CmdDropFragment::GetName() const { return "Drop Fragment"; }

bool CmdDropFragment::Do(ChemDoc* doc)
{
    SetErrorMessage(CString());
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    ChemDoc fragmentDoc;
    Veltrane::TreeRoot* fragmentRoot = fragmentDoc.GetTreeRoot();
    if (!fragmentRoot) return false;

    // The block: P, Q, M, n, anything up to "[", then n characters taken literally.
    const std::string block(text_.GetString(), size_t(text_.GetLength()));
    std::istringstream in(block);
    Point3d drop, offset;
    Matrix4x4 orientation;
    long long length = -1;
    if (!(in >> drop >> offset >> orientation >> length)) return false;
    if (!Finite(drop) || !Finite(offset) || !Finite(orientation)) return false;
    // The search starts behind the number. If the number ended the text, tellg gives -1, which as
    // a size_t lies past the end, so find reports npos.
    const size_t open = block.find('[', size_t(in.tellg()));
    if (open == std::string::npos) return false;
    // The length is checked against what follows before anything is allocated.
    if (length < 0 || static_cast<unsigned long long>(length) > block.size() - open - 1) return false;
    // Further brackets inside the n characters are plain text, and whatever follows them is
    // ignored. With 30 characters and the bracket at index 19, a length of 10 passes the check
    // above and 11 does not.
    const std::string fileText = block.substr(open + 1, size_t(length));

    bool read = false;
    try {
        // Any other format value matches neither branch and leaves read false.
        if (format_ == MolFormat) {
            Veltrane::ImportMOL reader;
            read = ReadText(reader, fileText, fragmentRoot);
            if (!read) SetErrorMessage(reader.GetErrorMessage());
        } else if (format_ == TriposFormat) {
            Veltrane::ImportTripos reader;
            read = ReadText(reader, fileText, fragmentRoot);
            if (!read) SetErrorMessage(reader.GetErrorMessage());
        }
    } catch (const std::exception&) {
        // A reader that throws a standard exception counts as a failed read, without a reader
        // message.
        read = false;
    }
    if (!read) return false;

    std::vector<Veltrane::Molecule*> molecules;
    for (Veltrane::Molecule* molecule : Descendants<Veltrane::Molecule>(fragmentRoot)) molecules.push_back(molecule);
    if (molecules.size() != 1) return false;
    Veltrane::Molecule* molecule = molecules.front();
    std::vector<Veltrane::Atom*> atoms;
    for (Veltrane::Atom* atom : Descendants<Veltrane::Atom>(molecule)) atoms.push_back(atom);
    if (atoms.empty()) return false;

    WithoutTranslation(orientation);
    Matrix4x4 view = doc->GetMatrix();
    WithoutTranslation(view);
    // With row vectors the left factor acts first: a point v becomes v M V^-1, and the view then
    // multiplies by V, which leaves v M on screen.
    const Matrix4x4 rotation = orientation * view.Inverse();
    // With no rotation, a drop point of (10,0,0) and an offset of (2,0,0) give a target of
    // (8,0,0). The centre lands there, and the point 2 beyond it lands on the drop point.
    const Point3d target = drop - rotation.Transform(offset);
    // The centre has to be taken before the loop, which moves the atoms it is calculated from.
    const Point3d centre = molecule->CalculateCenter();
    for (Veltrane::Atom* atom : atoms) {
        atom->SetXYZ(rotation.Transform(atom->GetXYZ() - centre) + target);
        atom->SetDisplayStyle(atomStyle_);
    }
    // The molecule must leave the temporary document before that document is destroyed on return.
    molecule->SetParent(root);
    SetUpdateHint(HintContent);
    return true;
}

} // namespace Veltrane_Commands
