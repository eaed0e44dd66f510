#include "platform/import_export/detail/RecordChecks.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/import_export/detail/TextLines.h"

namespace Veltrane::ImportExport {

namespace {

bool ToReal(std::string_view text)
{
    text = TrimView(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

bool CheckPdbRecords(const std::string& text, CString& detail)
{
    TextLines lines(text);
    std::string_view line;
    long lineNumber = 0, firstModelAtoms = -1, modelAtoms = 0, model = 0;
    bool inModel = false;
    while (lines.Next(line)) {
        ++lineNumber;
        if (StartsWith(line, "MODEL ")) {
            inModel = true;
            ++model;
            modelAtoms = 0;
        } else if (StartsWith(line, "ENDMDL")) {
            if (firstModelAtoms < 0) firstModelAtoms = modelAtoms;
            if (inModel && modelAtoms != firstModelAtoms) {
                detail.Format("model %ld has %ld atoms, but the first model has %ld", model, modelAtoms, firstModelAtoms);
                return false;
            }
            inModel = false;
        } else if (StartsWith(line, "ATOM  ") || StartsWith(line, "HETATM")) {
            ++modelAtoms;
            if (line.size() < 54) {
                const std::string record(TrimView(line.substr(0, 6)));
                detail.Format("line %ld: the %s record ends before its coordinates", lineNumber, record.c_str());
                return false;
            }
            if (!ToReal(line.substr(30, 8)) || !ToReal(line.substr(38, 8)) || !ToReal(line.substr(46, 8))) {
                detail.Format("line %ld: the coordinates are not numbers", lineNumber);
                return false;
            }
        }
    }
    return true;
}

} // namespace Veltrane::ImportExport
