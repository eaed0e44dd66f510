// Host adapters of the selection family (grammars in docs/selection.md).
#include <memory>

#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Object.h"
#include "selection/CmdFiltered.h"
#include "selection/CmdSelect.h"
#include "selection/CmdShowOffline.h"

namespace VhostAdapters {

namespace {

// "CLASS [LABEL]" into the command's filters; false when the class is unknown or words are left.
bool ReadTypeAndLabel(Veltrane_Commands::detail::TextReader& reader, Veltrane_Commands::CmdFiltered& command)
{
    CString className, label;
    if (!reader.Word(className)) return false;
    const uint16_t type = Veltrane::Base::FindClassType(className);
    // Type 0 stands for a class name that was not found, so no filter is ever built from it.
    if (type == 0) return false;
    // The class filter is added before the label is parsed, so a false return can leave the
    // command with part of its filters. Both callers then drop the whole command.
    command.AddFilter(Veltrane::FilterType(type, Veltrane::Filter::Pass));
    if (!reader.AtEnd()) {
        if (!reader.QuotedWord(label)) return false;
        command.AddFilter(Veltrane::FilterLabel(label, Veltrane::Filter::Pass));
    }
    // One label at most: a further word after it makes the whole text invalid.
    return reader.AtEnd();
}

} // namespace

// SelectFiltered [deselect] [replace] CLASS [LABEL]
Veltrane::Command* SelectFiltered(const char* text)
{
    Veltrane_Commands::detail::TextReader reader(text);
    // The order of the optional words matters. In "replace deselect CLASS" the first Accept finds
    // no "deselect", "replace" is taken next, and "deselect" is then looked up as the class name.
    const bool deselect = reader.Accept("deselect");
    // The constructor takes the selecting sense, hence the negation: with "deselect" present it
    // receives false.
    auto command = std::make_unique<Veltrane_Commands::CmdSelectFiltered>(!deselect);
    command->ReplaceSelection(reader.Accept("replace"));
    // The unique_ptr frees the command when parsing fails; release() hands ownership to the caller
    // only on success.
    return ReadTypeAndLabel(reader, *command) ? command.release() : nullptr;
}

// VisibleFiltered show|hide CLASS [LABEL]
Veltrane::Command* VisibleFiltered(const char* text)
{
    Veltrane_Commands::detail::TextReader reader(text);
    bool show = true;
    // Unlike the optional words of SelectFiltered, show or hide must be given, so the initial true
    // is never used as a default.
    if (!reader.Keyword<bool>({{"show", true}, {"hide", false}}, show)) return nullptr;
    auto command = std::make_unique<Veltrane_Commands::CmdVisibleFiltered>(show);
    return ReadTypeAndLabel(reader, *command) ? command.release() : nullptr;
}

// SelectOfflineObjects true|false
Veltrane::Command* ReadSelectOfflineObjects(const char* text)
{
    Veltrane_Commands::detail::TextReader reader(text);
    bool select = true;
    // The value is mandatory and must be the last word; an empty text gives null.
    if (!reader.Boolean(select) || !reader.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdSelectOfflineObjects(select);
}

// SelectOfflineParents
Veltrane::Command* ReadSelectOfflineParents(const char* text)
{
    return Veltrane_Commands::detail::TextReader(text).AtEnd() ? new Veltrane_Commands::CmdSelectOfflineParents()
                                                               : nullptr;
}

// ShowMixedObjects show|all|only
Veltrane::Command* ReadShowMixedObjects(const char* text)
{
    using Veltrane_Commands::CmdShowMixedObjects;
    Veltrane_Commands::detail::TextReader reader(text);
    CmdShowMixedObjects::CommandType type = CmdShowMixedObjects::Show;
    // The initial Show only gives the variable a value: one of the three words is required, and
    // nothing may follow it.
    if (!reader.Keyword<CmdShowMixedObjects::CommandType>(
            {{"show", CmdShowMixedObjects::Show}, {"all", CmdShowMixedObjects::ShowAll}, {"only", CmdShowMixedObjects::ShowOnly}},
            type) ||
        !reader.AtEnd())
        return nullptr;
    return new CmdShowMixedObjects(type);
}

} // namespace VhostAdapters
