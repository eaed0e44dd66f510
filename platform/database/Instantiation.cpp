/*
 * Passes requests to load offline objects to listeners and tracks which ids are being handled. A
 * notification stores the request, counts its ids in a shared table, calls the listeners and then
 * releases the counts. InstantiationTracker looks in the same table, and the global broadcaster
 * starts with a listener that instantiates the requested ids.
 */
#include "platform/database/Instantiation.h"

#include <algorithm>
#include <unordered_map>

#include <boost/make_shared.hpp>

#include "platform/database/OfflineTransfer.h"

namespace Veltrane {

namespace {
// Ids of requests in progress, with how many requests hold each.
std::unordered_map<uint64_t, int>& Tracked()
{
    static std::unordered_map<uint64_t, int> tracked;
    return tracked;
}

void LoadRequested(const Ostrel::ObjectId&, const ZelSignalBroadcaster::IdListPtr& ids, bool)
{
    for (int i = 0, n = ids ? ids->GetSize() : 0; i < n; ++i) InstantiateOfflineObject(ids->GetAt(i));
}
} // namespace

ZelSignalBroadcaster::Ptr ZelSignalBroadcaster::GetGlobalBroadcaster()
{
    // The lambda runs once, so LoadRequested is registered a single time, ahead of later
    // listeners.
    static const Ptr broadcaster = [] {
        Ptr made = boost::make_shared<ZelSignalBroadcaster>();
        made->AddInstantiationListener(&LoadRequested);
        return made;
    }();
    return broadcaster;
}

int ZelSignalBroadcaster::AddInstantiationListener(Listener listener)
{
    listeners_.emplace_back(nextToken_, std::move(listener));
    return nextToken_++;
}

void ZelSignalBroadcaster::RemoveInstantiationListener(int token)
{
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void ZelSignalBroadcaster::NotifyRequestObjectsInstantiated(const Ostrel::ObjectId& rootId, const IdListPtr& ids,
                                                            bool report)
{
    Request request{rootId, {}, report};
    // The ids are copied so that the release below matches the counting even if a listener changes
    // the shared list.
    for (int i = 0, n = ids ? ids->GetSize() : 0; i < n; ++i) request.ids.push_back(ids->GetAt(i));
    requests_.push_back(request);
    // An id listed twice, or requested again from within a listener, counts to 2 and stays tracked
    // until both holds are released.
    for (const Ostrel::ObjectId& id : request.ids) ++Tracked()[id.GetValue()];
    const auto listeners = listeners_;   // a listener may remove itself
    for (const auto& entry : listeners) entry.second(rootId, ids, report);
    for (const Ostrel::ObjectId& id : request.ids)
        if (--Tracked()[id.GetValue()] <= 0) Tracked().erase(id.GetValue());
}

bool InstantiationTracker::CheckTrackingInstance(const Ostrel::ObjectId& id) const
{
    return Tracked().count(id.GetValue()) != 0;
}

} // namespace Veltrane
