/*
 * Copies a command by duplicating its colouring state and, where one exists, the collection of
 * applicable objects behind the shared pointer. Copies therefore do not share a collection, and
 * one is created only when there are objects to store.
 */
#include "coloring/CmdColorBase.h"

namespace Veltrane_Commands {

CmdColorBase::CmdColorBase() = default;

CmdColorBase::CmdColorBase(Coloring::SpectrumType spectrum, int bands, bool clip) : state_(spectrum, bands, clip) {}

CmdColorBase::CmdColorBase(Coloring::SpectrumType spectrum, int bands, float min, float max, bool clip)
    : state_(spectrum, bands, min, max, clip)
{
}

CmdColorBase::CmdColorBase(const CmdColorBase& other) : CommandWithUpdateHint(other), state_(other.state_)
{
    // Copying the pointer alone would leave both commands with one collection, and
    // SetApplicableObjects, which writes through an existing pointer, would then change both.
    if (other.applicableObjects_) applicableObjects_ = std::make_shared<Veltrane::OrdCollection>(*other.applicableObjects_);
}

CmdColorBase& CmdColorBase::operator=(const CmdColorBase& other)
{
    CommandWithUpdateHint::operator=(other);
    if (this == &other) return *this;
    state_ = other.state_;
    if (other.applicableObjects_) applicableObjects_ = std::make_shared<Veltrane::OrdCollection>(*other.applicableObjects_);
    return *this;
}

CmdColorBase::~CmdColorBase() = default;

void CmdColorBase::SetApplicableObjects(const Veltrane::OrdCollection& objects)
{
    if (applicableObjects_) *applicableObjects_ = objects;
    else applicableObjects_ = std::make_shared<Veltrane::OrdCollection>(objects);
}

void CmdColorBase::GetApplicableObjects(Veltrane::OrdCollection& out) const
{
    if (applicableObjects_) out = *applicableObjects_;
    else out.RemoveAll();
}

} // namespace Veltrane_Commands
