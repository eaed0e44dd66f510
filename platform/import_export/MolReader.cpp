// MDL MOL files (V2000 and V3000) and SD files: one molecule per record, records separated by
// "$$$$" lines; the data fields after a record's "M  END" become text properties.
#include <GraphMol/FileParsers/FileParsers.h>

#include "platform/import_export/detail/RecordChecks.h"
#include "platform/import_export/detail/TextLines.h"
#include "platform/import_export/detail/ToolkitConversion.h"

namespace Veltrane::ImportExport {

namespace {

struct Record {
    std::string text;
    int firstLine = 1;
};

// The records of an SD text; blank records (after the last "$$$$") are dropped.
std::vector<Record> SplitRecords(const std::string& text)
{
    std::vector<Record> records;
    Record current;
    int lineNumber = 0;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        ++lineNumber;
        if (TrimView(line) == "$$$$") {
            records.push_back(std::move(current));
            current = Record();
            current.firstLine = lineNumber + 1;
            continue;
        }
        current.text.append(line.data(), line.size());
        current.text.push_back('\n');
    }
    records.push_back(std::move(current));
    while (!records.empty() && IsBlank(records.back().text)) records.pop_back();
    return records;
}

// "> <name>" (or ">  <name>", "> 1 <name>") header lines, each followed by value lines up to a
// blank line.
void ReadDataFields(const std::string& record, Molecule& molecule)
{
    const size_t end = record.find("M  END");
    if (end == std::string::npos) return;
    TextLines lines(std::string_view(record).substr(end));
    std::string_view line;
    lines.Next(line);   // "M  END"
    CString name, value;
    bool inField = false;
    auto flush = [&] {
        if (inField && !name.IsEmpty()) molecule.SetProperty(name, value);
        inField = false;
        value.Empty();
    };
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimView(line);
        if (!trimmed.empty() && trimmed.front() == '>') {
            flush();
            const size_t open = trimmed.find('<');
            const size_t close = trimmed.find('>', open == std::string_view::npos ? 0 : open);
            if (open == std::string_view::npos || close == std::string_view::npos) continue;
            name = CString(std::string(trimmed.substr(open + 1, close - open - 1)));
            inField = true;
        } else if (trimmed.empty()) {
            flush();
        } else if (inField) {
            if (!value.IsEmpty()) value += "\n";
            value += CString(std::string(trimmed));
        }
    }
    flush();
}

CString RecordError(size_t index, size_t count, int firstLine, const CString& detail)
{
    CString text;
    if (count == 1)
        text.Format("cannot read the MOL data: %s", detail.GetString());
    else
        text.Format("cannot read record %zu of %zu (from line %d): %s", index + 1, count, firstLine, detail.GetString());
    return text;
}

std::unique_ptr<RDKit::RWMol> ParseRecord(const std::string& text, CString& detail)
{
    if (!CheckMolBondAtoms(text, detail)) return nullptr;
    try {
        ToolkitLogSilencer silence;
        std::unique_ptr<RDKit::RWMol> mol(RDKit::MolBlockToMol(text, false, false, true));
        if (!mol) detail = "no molecule in the record";
        else if (mol->getNumAtoms() == 0) detail = "the record holds no atoms";
        else return mol;
    } catch (const std::exception& e) {
        detail = ToolkitErrorText(e);
    }
    return nullptr;
}

} // namespace

bool ReadMolText(const std::string& text, const ReadContext& context, MoleculeList& out, CString& error)
{
    const std::vector<Record> records = SplitRecords(text);
    if (records.empty()) {
        error = "no molecule found";
        return false;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        CString detail;
        std::unique_ptr<RDKit::RWMol> mol = ParseRecord(records[i].text, detail);
        if (!mol) {
            error = RecordError(i, records.size(), records[i].firstLine, detail);
            return false;
        }
        CString fallback = context.title;
        if (records.size() > 1) fallback.AppendFormat(" %zu", i + 1);
        std::unique_ptr<Molecule> molecule = MoleculeFromToolkit(*mol, ToolkitMoleculeName(*mol, fallback));
        ReadDataFields(records[i].text, *molecule);
        out.push_back(std::move(molecule));
        if (context.Progress((long long)(i + 1), (long long)records.size())) {
            error = "the import was cancelled";
            return false;
        }
    }
    return true;
}

} // namespace Veltrane::ImportExport
