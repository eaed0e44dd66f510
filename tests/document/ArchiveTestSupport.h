// Shared pieces of the stored-form tests: a document round trip through an archive, node
// positions in tree order, reading a forest, and walking and damaging its record frames.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/database/NodeArchive.h"
#include "platform/mfc/Archive.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace ArchiveTest {

// The document written to an archive and read into a new document.
inline std::unique_ptr<Veltrane::ChemDoc> RoundTrip(Veltrane::ChemDoc& doc)
{
    CMemFile out;
    {
        CArchive archive(&out, CArchive::store);
        doc.Serialize(archive);
    }
    std::string bytes(reinterpret_cast<const char*>(out.GetData()), size_t(out.GetLength()));
    CMemFile in(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive archive(&in, CArchive::load);
    auto read = std::make_unique<Veltrane::ChemDoc>();
    read->Serialize(archive);
    return read;
}

// The nodes under the root in tree order, with each one's position (-1 for other objects).
struct Positions {
    std::vector<Veltrane::TreeNode*> nodes;
    std::unordered_map<const Veltrane::Object*, long> at;
    explicit Positions(const Veltrane::TreeRoot* root)
    {
        Veltrane::ForEachNodeBelow(root, [&](Veltrane::TreeNode* n) {
            at[n] = long(nodes.size());
            nodes.push_back(n);
            return true;
        });
    }
    long operator()(const Veltrane::Object* o) const
    {
        const auto it = at.find(o);
        return it == at.end() ? -1 : it->second;
    }
};

// Reads a forest detached from any document; a read makes its nodes exactly when it succeeds.
inline bool ReadForest(const std::string& bytes, CString& error)
{
    size_t pos = 0;
    std::vector<std::unique_ptr<Veltrane::TreeNode>> tops;
    OstrelDatabase::NodeArchive::ReadOptions options;
    options.resolveOutside = false;
    const bool ok = OstrelDatabase::NodeArchive::Read(bytes, pos, tops, options, error);
    EXPECT_EQ(ok, !tops.empty());
    return ok;
}

// One record frame of a forest: where it starts, its body length and its class name.
struct Record {
    size_t at;
    uint32_t length;
    std::string className;
};

// The frames of a forest: class table, record count, then a u32 length and a body per record.
inline std::vector<Record> Records(const std::string& forest)
{
    size_t at = 0;
    uint16_t classes = 0;
    std::memcpy(&classes, &forest[at], 2);
    at += 2;
    std::vector<std::string> names;
    for (uint16_t c = 0; c < classes; ++c) {
        uint32_t length = 0;
        std::memcpy(&length, &forest[at], 4);
        names.push_back(forest.substr(at + 4, length));
        at += 4 + length;
    }
    uint32_t count = 0;
    std::memcpy(&count, &forest[at], 4);
    at += 4;
    std::vector<Record> records;
    for (uint32_t k = 0; k < count; ++k) {
        Record r{at, 0, ""};
        std::memcpy(&r.length, &forest[at], 4);
        uint16_t code = 0;
        std::memcpy(&code, &forest[at + 4], 2);
        r.className = names.at(code);
        records.push_back(r);
        at += 4 + r.length;
    }
    EXPECT_EQ(at, forest.size());
    return records;
}

// The record cut short at every byte (its frame shortened to match) must fail with a message;
// every word of it (one every `wordStep` bytes) set to a huge count must not crash. Returns the
// number of cuts tried.
inline size_t CheckDamagedRecord(const std::string& forest, const Record& record, size_t wordStep)
{
    const size_t body = record.at + 4;
    for (uint32_t cut = 0; cut < record.length; ++cut) {
        std::string bytes = forest;
        bytes.erase(body + cut, record.length - cut);
        std::memcpy(&bytes[record.at], &cut, 4);
        SCOPED_TRACE(record.className + " cut to " + std::to_string(cut));
        CString message;
        EXPECT_FALSE(ReadForest(bytes, message));
        EXPECT_FALSE(message.IsEmpty());
    }
    for (size_t word = body; word + 4 <= body + record.length; word += wordStep) {
        std::string bytes = forest;
        const uint32_t huge = 0xFFFFFFF0u;
        std::memcpy(&bytes[word], &huge, 4);
        CString message;
        ReadForest(bytes, message);
    }
    return record.length;
}

} // namespace ArchiveTest
