// Script readers for the queries commands built only by their typed constructors.
// Grammars: docs/pharmacophore.md.
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "host/adapters/ObjectWords.h"
#include "queries/CmdCreateLigandGroups.h"
#include "queries/CmdMergeQueries.h"

namespace VhostAdapters {

using Veltrane_Commands::detail::TextReader;

// MergeQueries [TARGET MERGEE...]
Veltrane::Command* ReadMergeQueries(const char* text)
{
    TextReader in(text);
    // The bare keyword is a complete command of its own; once any word follows, a target and at
    // least one mergee are required.
    if (in.AtEnd()) return new Veltrane_Commands::CmdMergeQueries();
    uint32_t number = 0;
    if (!ReadObjectNumber(in, number)) return nullptr;
    // The target is fixed here because the loop below reuses number: "5 7 9" gives target 5 and
    // mergees 7 and 9.
    const Veltrane::OIV target(number, 0);
    Veltrane::OIV::Array mergees;
    while (!in.AtEnd()) {
        if (!ReadObjectNumber(in, number)) return nullptr;
        mergees.Add(Veltrane::OIV(number, 0));
    }
    // A target with nothing to merge, such as "5" alone, is refused rather than treated like the
    // bare keyword.
    if (mergees.GetSize() == 0) return nullptr;
    if (mergees.GetSize() == 1) return new Veltrane_Commands::CmdMergeQueries(target, mergees[0]);
    return new Veltrane_Commands::CmdMergeQueries(target, mergees);
}

// CreateLigandGroups create|remove|next [COUNT [BOOL BOOL]]
Veltrane::Command* ReadCreateLigandGroups(const char* text)
{
    using Cmd = Veltrane_Commands::CmdCreateLigandGroups;
    TextReader in(text);
    Cmd::GroupingType operation = Cmd::CreateGroups;
    if (!in.Keyword<Cmd::GroupingType>(
            {{"create", Cmd::CreateGroups}, {"remove", Cmd::RemoveGroups}, {"next", Cmd::SelectNextGroup}}, operation))
        return nullptr;
    if (in.AtEnd()) return new Cmd(operation);
    int count = 0;
    bool first = true, second = true;
    if (!in.Integer(count, 0, 1000000)) return nullptr;
    // The two flags come as a pair, so giving only the first one fails; with neither, both stay
    // true.
    if (!in.AtEnd() && (!in.Boolean(first) || !in.Boolean(second))) return nullptr;
    if (!in.AtEnd()) return nullptr;
    // The range check above starts at 0, so the conversion to unsigned cannot wrap a negative
    // count.
    return new Cmd(operation, unsigned(count), first, second);
}

} // namespace VhostAdapters
