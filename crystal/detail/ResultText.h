#pragma once
// The result text of the crystal commands that report a run.
#include <initializer_list>

#include "platform/mfc/CString.h"

namespace Veltrane_Commands::detail {

// "Results of NAME Command", the separator, each line followed by the separator, then "Done".
// A null separator counts as an empty one.
inline CString ResultText(const CString& name, std::initializer_list<CString> lines, const char* separator)
{
    const CString sep(separator ? separator : "");
    CString text = "Results of " + name + " Command" + sep;
    for (const CString& line : lines) text += line + sep;
    text += "Done";
    return text;
}

} // namespace Veltrane_Commands::detail
