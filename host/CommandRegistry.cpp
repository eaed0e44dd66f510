#include "host/CommandRegistry.h"

#include <unordered_map>

#include "VeltraneCommands.h"

using namespace Veltrane_Commands;

namespace {

// Adapts a Create that returns a derived command type to the registry's factory type.
template <auto Create>
Veltrane::Command* Factory(const char* text)
{
    return Create(text);
}

// One line per command class with a text factory.
const std::vector<CommandRegistryEntry>& Entries()
{
    static const std::vector<CommandRegistryEntry> entries = {
        // framework
        {"Null", Factory<&CmdNull::Create>},
        {"Checkpoint", Factory<&CmdCheckpoint::Create>},
        {"FailWithCheckpoint", Factory<&CmdFailWithCheckpoint::Create>},
        // display styles
        {"DisplayStyleAtom", Factory<&CmdDisplayStyleAtom::Create>},
        {"DisplayStyleIsosurface", Factory<&CmdDisplayStyleIsosurface::Create>},
        {"DisplayStyleSurface", Factory<&CmdDisplayStyleSurface::Create>},
        // document: view fitting
        {"FitView", Factory<&CmdFitView::Create>},
        {"IsosurfaceCenter", Factory<&CmdIsosurfaceCenter::Create>},
        // selection
        {"SelectAll", Factory<&CmdSelectAll::Create>},
        {"UnSelectAll", Factory<&CmdUnSelectAll::Create>},
        {"InvertSelection", Factory<&CmdInvertSelection::Create>},
        // editing
        {"CreateAtom", Factory<&CmdCreateAtom::Create>},
        {"SketchAtom", Factory<&CmdSketchAtom::Create>},
        {"SketchBond", Factory<&CmdSketchBond::Create>},
        // labels
        {"Annotation3d", Factory<&CmdAnnotation3d::Create>},
        {"Annotation", Factory<&CmdAnnotation::Create>},
        // exchange: molecule import
        {"Import", [](const char* text) -> Veltrane::Command* { return CmdImport::Create(text); }},
        {"LoadUrl", [](const char* text) -> Veltrane::Command* { return CmdImport::CreateLoadUrl(text); }},
        // monitors
        {"DistanceMonitor", Factory<&CmdDistanceMonitor::Create>},
        {"AngleMonitor", Factory<&CmdAngleMonitor::Create>},
        {"DihedralMonitor", Factory<&CmdDihedralMonitor::Create>},
        {"TorsionMonitor", Factory<&CmdTorsionMonitor::Create>},
        // surfaces
        {"Surface", Factory<&CmdSurface::Create>},
    };
    return entries;
}

const std::unordered_map<std::string, CommandFactory>& FactoryMap()
{
    static const std::unordered_map<std::string, CommandFactory> map = [] {
        std::unordered_map<std::string, CommandFactory> byKeyword;
        for (const CommandRegistryEntry& entry : Entries()) byKeyword.emplace(entry.keyword, entry.factory);
        return byKeyword;
    }();
    return map;
}

} // namespace

CommandFactory CommandRegistry::Find(const std::string& keyword)
{
    const auto& map = FactoryMap();
    const auto it = map.find(keyword);
    return it == map.end() ? nullptr : it->second;
}

const std::vector<CommandRegistryEntry>& CommandRegistry::GetEntries()
{
    return Entries();
}
