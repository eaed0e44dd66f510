// The document's own archive form (docs/document-archive.md): "VDOC", a u16 version, a u64
// payload length, a u32 CRC-32 of the payload, then the payload: the options, the view, the table layout, the tree root's
// label and properties (each a framed section), and one forest of the root's children in the
// shared node form.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/database/NodeArchive.h"
#include "platform/database/detail/ByteStream.h"
#include "platform/mfc/Archive.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

using OstrelDatabase::NodeArchive;
using OstrelDatabase::detail::ByteReader;
using OstrelDatabase::detail::ByteWriter;

namespace {

const char kMagic[4] = {'V', 'D', 'O', 'C'};
// Serialize accepts this value alone, so raising it after a format change also shuts out the
// archives written before.
constexpr uint16_t kVersion = 1;
// The unit, 65536 bytes, in which the payload is written and read back.
constexpr size_t kReadChunk = 1 << 16;

// CRC-32 (IEEE 802.3, reflected, as zlib computes it) of the payload.
uint32_t Checksum(const std::string& bytes)
{
    // Built once, on the first call. Each entry is the remainder for one byte value: 128 shifts
    // right seven times to 1, and the eighth step gives 0xEDB88320.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Leaves a load through an exception, so callers need no return after it.
[[noreturn]] void Damaged(const std::string& what)
{
    throw CArchiveException(CArchiveException::badSchema, nullptr, "document archive: " + what);
}

void PutColor(ByteWriter& w, const Common::Color& c)
{
    for (uint8_t b : {c.GetRedByte(), c.GetGreenByte(), c.GetBlueByte(), c.GetAlphaByte()}) w.Put<uint8_t>(b);
}

// Leaves color as it was unless all four bytes were there.
bool GetColor(ByteReader& r, Common::Color& color)
{
    uint8_t rgba[4];
    for (uint8_t& b : rgba)
        if (!r.Get(b)) return false;
    color = Common::Color::FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

void PutMatrix(ByteWriter& w, const Geometry::Matrix4x4& m)
{
    for (int i = 0; i < 16; ++i) w.Put<double>(m.m[i / 4][i % 4]);
}

bool ReadMatrixFrom(ByteReader& r, Geometry::Matrix4x4& m)
{
    for (int i = 0; i < 16; ++i)
        if (!r.GetReal(m.m[i / 4][i % 4])) return false;
    return true;
}

// Takes 0 or 1 and refuses other byte values, so a reader that is out of step with the data is
// likely to be noticed. The value is set only on success.
bool GetFlag(ByteReader& r, bool& value)
{
    uint8_t b = 0;
    if (!r.Get(b) || b > 1) return false;
    value = b != 0;
    return true;
}

// Fields carry no tags, so ReadOptionsFrom must take them in this same order and width; a field
// added, dropped or moved here needs the same change there and a new kVersion.
void PutOptions(ByteWriter& w, const DataModelOptions& o)
{
    w.Put<int32_t>(o.graphicsQuality);
    PutColor(w, o.backgroundColor);
    w.PutText(o.backgroundTexture);
    for (bool flag : {o.perspective, o.depthCue, o.showHydrogens, o.updateHydrogens}) w.Put<uint8_t>(flag);
    w.Put<double>(o.perspectiveAngle);
    w.Put<double>(o.lineWidth);
    w.Put<int32_t>(o.materialProperty);
    w.Put<uint8_t>(uint8_t(o.lights.size()));
    for (const DataModelOptions::Light& light : o.lights) {
        w.Put<uint8_t>(light.enabled);
        w.Put<double>(light.direction.x);
        w.Put<double>(light.direction.y);
        w.Put<double>(light.direction.z);
        PutColor(w, light.color);
    }
    for (double v : {o.ambientOcclusionLevel, o.shadowLevel, o.circleOfConfusion, o.focusPlane, o.brightness,
                     o.contrast, o.viewSize, o.zFarAdj, o.zNearAdj})
        w.Put<double>(v);
    PutMatrix(w, o.modelMatrix);
}

// The chain stops at the first field that fails and leaves o half filled, which is why Serialize
// hands in a temporary. A light count other than the one a DataModelOptions holds is refused.
bool ReadOptionsFrom(ByteReader& r, DataModelOptions& o)
{
    uint8_t lights = 0;
    if (!r.Get(o.graphicsQuality) || !GetColor(r, o.backgroundColor) || !r.GetText(o.backgroundTexture, 4096) ||
        !GetFlag(r, o.perspective) || !GetFlag(r, o.depthCue) || !GetFlag(r, o.showHydrogens) ||
        !GetFlag(r, o.updateHydrogens) || !r.GetReal(o.perspectiveAngle) || !r.GetReal(o.lineWidth) ||
        !r.Get(o.materialProperty) || !r.Get(lights) || lights != o.lights.size())
        return false;
    for (DataModelOptions::Light& light : o.lights)
        if (!GetFlag(r, light.enabled) || !r.GetReal(light.direction.x) || !r.GetReal(light.direction.y) ||
            !r.GetReal(light.direction.z) || !GetColor(r, light.color))
            return false;
    for (double* v : {&o.ambientOcclusionLevel, &o.shadowLevel, &o.circleOfConfusion, &o.focusPlane, &o.brightness,
                      &o.contrast, &o.viewSize, &o.zFarAdj, &o.zNearAdj})
        if (!r.GetReal(*v)) return false;
    return ReadMatrixFrom(r, o.modelMatrix);
}

void PutTable(ByteWriter& w, const TableLayout& table)
{
    w.Put<uint16_t>(uint16_t(table.GetNumPages()));
    for (int i = 0; i < table.GetNumPages(); ++i) {
        const PageLayout& page = table.GetPage(i);
        w.PutText(page.GetName());
        // Stored by name, so an archive does not depend on the numbers in the ClassTypes enum.
        w.PutText(CString(ClassRegistry::GetName(page.GetRowClass())));
        w.Put<uint16_t>(uint16_t(page.GetNumColumns()));
        for (const TableColumn& column : page.GetColumns()) {
            w.PutText(column.name);
            w.Put<int32_t>(column.width);
            w.Put<uint8_t>(column.hidden);
        }
    }
    w.PutText(table.GetCurrentPage());
}

bool GetTable(ByteReader& r, TableLayout& table)
{
    uint16_t pages = 0;
    // Bounds the count by the bytes left before anything is built from it: with 50 bytes left, at
    // most 5 pages are accepted. The column count below is held to one per 9 bytes in the same
    // way.
    if (!r.Get(pages) || pages > r.Left() / 10) return false;
    TableLayout read;
    std::vector<PageLayout> made;
    for (uint16_t i = 0; i < pages; ++i) {
        CString name, rowClass;
        uint16_t columns = 0;
        if (!r.GetText(name, 1024) || !r.GetText(rowClass, 64) || !r.Get(columns) || columns > r.Left() / 9) return false;
        const uint16_t type = ClassRegistry::FindClassType(rowClass);
        // A row class missing from the registry refuses the whole table, not just its page.
        if (!type) return false;
        PageLayout page(name, type);
        for (uint16_t c = 0; c < columns; ++c) {
            CString column;
            int32_t width = 0;
            bool hidden = false;
            if (!r.GetText(column, 1024) || !r.Get(width) || width < 0 || !GetFlag(r, hidden)) return false;
            const int index = page.AddColumn(column, width);
            if (hidden) page.HideColumn(index);
        }
        made.push_back(std::move(page));
    }
    CString current;
    if (!r.GetText(current, 1024)) return false;
    // The layout read is exactly the pages read.
    table.ClearPages();
    for (const PageLayout& page : made) table.AddPageLayout(page);
    // Set after the pages are in, since it refers to one of them by name.
    table.SetCurrentPage(current);
    return true;
}

// Runs `section` over a framed part of the payload: a u32 length, then exactly that many bytes.
template <class Section>
void ReadSection(ByteReader& r, const char* what, Section section)
{
    uint32_t length = 0;
    // The length is checked against what is left before the slice is taken, and the section reads
    // from that slice, so a malformed section does not run into the next one.
    if (!r.Get(length) || length > r.Left()) Damaged(std::string("the ") + what + " section is cut short");
    ByteReader part = r.Slice(length);
    if (!section(part)) Damaged(std::string("the ") + what + " section is malformed");
}

// Builds the whole payload in memory first, because its length and checksum go ahead of it in the
// archive. A failure in NodeArchive::Write therefore throws before the first byte reaches the
// archive.
void Store(const ChemDoc& doc, CArchive& archive)
{
    std::string payload;
    ByteWriter w(payload);
    size_t frame = w.BeginFrame();
    PutOptions(w, doc.GetOptions());
    w.EndFrame(frame);
    frame = w.BeginFrame();
    PutMatrix(w, doc.GetMatrix());
    w.Put<double>(doc.GetViewSize());
    w.EndFrame(frame);
    frame = w.BeginFrame();
    PutTable(w, doc.GetTableLayout());
    w.EndFrame(frame);
    const TreeRoot* root = doc.GetTreeRoot();
    frame = w.BeginFrame();
    // NodeArchive appends to payload directly while w has a frame open on the same string, so
    // these bytes count towards that frame. Without a tree the frame is empty.
    if (root) NodeArchive::WriteLabelAndProperties(*root, payload);
    w.EndFrame(frame);
    std::vector<const TreeNode*> tops;
    if (root) tops.assign(root->GetChildren().begin(), root->GetChildren().end());
    NodeArchive::WriteOptions options;
    options.skipUnkept = true;
    CString error;
    if (!NodeArchive::Write(tops, payload, options, &error))
        throw CArchiveException(CArchiveException::genericException, nullptr, std::string(error.GetString()));

    // The header takes 4 + 2 + 8 + 4 = 18 bytes; Serialize reads it back field by field in this
    // order.
    archive.Write(kMagic, 4);
    archive << WORD(kVersion);
    archive << LONGLONG(payload.size());
    archive << DWORD(Checksum(payload));
    for (size_t at = 0; at < payload.size(); at += kReadChunk) {
        const size_t n = std::min(kReadChunk, payload.size() - at);
        archive.Write(payload.data() + at, UINT(n));
    }
}

} // namespace

// Stores, or loads in two stages: first the header and the checksum are verified, then the content
// is parsed and swapped in. Loading needs an existing root_, which is kept and refilled rather
// than replaced. A refused archive throws CArchiveException.
void ChemDoc::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        Store(*this, archive);
        return;
    }
    if (!root_) Damaged("the document has no tree to read into");
    char magic[4] = {};
    if (archive.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) Damaged("not a document archive");
    uint16_t version = 0;
    uint64_t length = 0;
    uint32_t checksum = 0;
    if (archive.Read(&version, sizeof(version)) != sizeof(version) || archive.Read(&length, sizeof(length)) != sizeof(length) ||
        archive.Read(&checksum, sizeof(checksum)) != sizeof(checksum))
        Damaged("the header is cut short");
    if (version != kVersion) Damaged("version " + std::to_string(version) + " is not read by this version");
    // Grows only as bytes arrive, so a length larger than the data costs nothing.
    std::string payload;
    // A length of 150000 is read as 65536, 65536 and 18928 bytes.
    while (payload.size() < length) {
        const size_t n = size_t(std::min<uint64_t>(kReadChunk, length - payload.size()));
        const size_t at = payload.size();
        payload.resize(at + n);
        if (archive.Read(payload.data() + at, UINT(n)) != n) Damaged("the archive is cut short");
    }
    if (Checksum(payload) != checksum) Damaged("the checksum does not match: the archive was changed or damaged");

    // Everything is read into temporaries; the document changes only once all of it was read.
    ByteReader r(payload);
    DataModelOptions options;
    Geometry::Matrix4x4 matrix;
    double viewSize = 0;
    TableLayout table;
    // Sections carry no names, so these calls must follow the order in which Store wrote them; the
    // text serves only the error message.
    ReadSection(r, "options", [&](ByteReader& part) { return ReadOptionsFrom(part, options); });
    ReadSection(r, "view", [&](ByteReader& part) {
        // The comparison also turns away NaN, as NaN > 0 is false.
        return ReadMatrixFrom(part, matrix) && part.GetReal(viewSize) && viewSize > 0;
    });
    ReadSection(r, "table", [&](ByteReader& part) { return GetTable(part, table); });
    TreeNode rootState;
    uint32_t rootLength = 0;
    if (!r.Get(rootLength) || rootLength > r.Left()) Damaged("the root section is cut short");
    // From here pos, an offset into the payload, does the advancing and r stays put. With the
    // section starting at 300 and 40 bytes long, the label and properties must end at exactly 340.
    size_t pos = r.Position();
    CString error;
    if (!NodeArchive::ReadLabelAndProperties(payload, pos, rootState, error) || pos != r.Position() + rootLength)
        Damaged(std::string(error.IsEmpty() ? "the root section is malformed" : error.GetString()));
    // Owns the nodes until they join the tree, so a throw below frees them.
    std::vector<std::unique_ptr<TreeNode>> tops;
    NodeArchive::ReadOptions readOptions;
    readOptions.resolveOutside = false;
    if (!NodeArchive::Read(payload, pos, tops, readOptions, error)) Damaged(error.GetString());
    if (pos != payload.size()) Damaged("bytes follow the object records");

    // Replace the content.
    TreeNode::DeleteSubtrees(std::vector<TreeNode*>(root_->GetChildren().begin(), root_->GetChildren().end()));
    root_->SetLabel(rootState.GetLabel());
    // Walks a copy, because RemoveProperty changes the list being walked.
    for (const Property& p : std::vector<Property>(root_->GetProperties())) root_->RemoveProperty(p.name);
    root_->CopyProperties(rootState);
    // The options hold a matrix and a view size too, but GetOptions overwrites both with the live
    // values, so the ones set below from the view section are those that count.
    options_ = DataModelOptions(options, modelId_);
    SetMatrix(matrix);
    SetViewSize(viewSize);
    table_ = table;
    // Ownership passes from the unique_ptr to the tree here.
    for (std::unique_ptr<TreeNode>& top : tops) top.release()->SetParent(root_.get());
}

} // namespace Veltrane
